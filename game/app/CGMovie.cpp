/*
 * Wraps the intro video in a scene of its own. The layer waits for its enter transition to finish,
 * then hands the device side the movie's path, the skip button and a callback. That callback runs
 * the function given at creation, so this code never needs to know which scene follows.
 */
#include "game/app/CGMovie.h"

#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/platform/TGUtils.h"

engine::Scene* CGMovie::createScene(NextScene next)
{
    engine::Scene* scene = engine::Scene::create();
    CGMovie* movie = create(std::move(next));
    if (!scene || !movie)
        return nullptr;
    scene->addChild(movie);
    return scene;
}

CGMovie* CGMovie::create(NextScene next)
{
    auto* movie = new CGMovie();
    movie->_next = std::move(next);
    // Until autorelease the new object belongs to this function alone, so a failed init must
    // delete it by hand.
    if (!movie->init()) {
        delete movie;
        return nullptr;
    }
    movie->autorelease();
    return movie;
}

bool CGMovie::init()
{
    if (!Layer::init())
        return false;
    addChild(engine::ColorLayer::create(engine::Color4B(0, 0, 0, 255)));
    return true;
}

void CGMovie::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    playCGMovie();
}

CGMovie::SkipButton CGMovie::skipButton(bool firstRun, float visibleWidth)
{
    if (firstRun)
        return {};
    SkipButton button;
    button.picture = engine::Files::getInstance().fullPathForFilename(kSkipButtonFile);
    engine::Size size;
    if (const auto image = engine::ImageCodec::readFile(button.picture))
        size = engine::Size(float(image->width), float(image->height));
    // The button keeps the margin from the right edge: at a visible width of 800, a 100 by 60
    // picture gives x = 800 - 100 - 20 = 680 and y = 20.
    button.rect = engine::Rect(visibleWidth - size.width - kSkipButtonMargin, kSkipButtonMargin, size.width,
                               size.height);
    return button;
}

void CGMovie::playCGMovie()
{
    const SkipButton button =
        skipButton(TGUtils::isFirstRunAfterInstall(), engine::Director::getInstance().getVisibleSize().width);
    // The callback captures this reference, so the layer outlives any wait for the device side's
    // report.
    engine::RefPtr<CGMovie> self(this);
    // Whatever the movie reports (ended, skipped, failed), the game goes on.
    TGUtils::playVideo(engine::Files::getInstance().fullPathForFilename(kMovieFile),
                       [self](int, const std::string&) { self->gotoNextScene(); }, button.picture, button.rect,
                       engine::Rect());
}

void CGMovie::gotoNextScene()
{
    if (_next)
        _next();
}
