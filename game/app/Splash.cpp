/*
 * Builds the welcome scene behind the start screen and swaps it in. The steps run in order: init
 * notes the time, the end of the enter transition schedules the build, and the finished scene
 * waits in _nextScene until the hold time is over.
 */
#include "game/app/Splash.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/platform/TGUtils.h"

namespace {
// Tells the device side that the first scene has replaced the start screen.
constexpr int kFirstSceneShownAction = 14;
} // namespace

engine::Scene* Splash::createScene(SceneBuilder buildWelcome)
{
    engine::Scene* scene = engine::Scene::create();
    Splash* splash = create(std::move(buildWelcome));
    if (!scene || !splash)
        return nullptr;
    scene->addChild(splash);
    return scene;
}

Splash* Splash::create(SceneBuilder buildWelcome)
{
    auto* splash = new Splash();
    splash->_buildWelcome = std::move(buildWelcome);
    if (!splash->init()) {
        delete splash;
        return nullptr;
    }
    splash->autorelease();
    return splash;
}

bool Splash::init()
{
    if (!Layer::init())
        return false;
    // Counting starts here, so the transition and the build both use up part of the hold time.
    _startTime = TGUtils::millisecond();
    return true;
}

void Splash::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    scheduleOnce([this](float) { buildNextScene(); }, 0.0f, "buildNextScene");
}

void Splash::buildNextScene()
{
    engine::Node* layer = _buildWelcome ? _buildWelcome() : nullptr;
    if (!layer) {
        // The start screen stays; there is nothing to show instead.
        engine::Log::error("TGUtils", "%s: %s", "Splash::buildNextScene", "the welcome scene could not be built");
        return;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    // This reference keeps the scene alive while it waits, as no parent or director holds it yet.
    _nextScene = scene;

    // A build finished 1200 ms after init leaves 1800, scheduled as 1.8 seconds; one finished
    // after 3500 ms gives -500 and shows at once.
    const int64_t remaining = _startTime + kHoldMs - TGUtils::millisecond();
    if (remaining > 0)
        scheduleOnce([this](float) { showNextScene(); }, float(double(remaining) / 1000.0), "showNextScene");
    else
        showNextScene();
}

void Splash::showNextScene()
{
    engine::Director::getInstance().replaceScene(_nextScene.get());
    TGUtils::callaction_void(kFirstSceneShownAction, "");
    // Released only after the director has been given the scene.
    _nextScene.reset();
}
