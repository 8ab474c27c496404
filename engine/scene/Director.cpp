#include "engine/scene/Director.h"

#include <utility>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/BackgroundQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

Director& Director::getInstance()
{
    // Never destroyed: nodes released late in the process still reach the scheduler.
    static Director* director = new Director();
    return *director;
}

Director::Director() : _scheduler(new Scheduler()) {}

Director::~Director() { delete _scheduler; }

EventDispatcher* Director::getEventDispatcher() const { return &EventDispatcher::getInstance(); }

// ---- scenes ------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        Log::warn("TGUtils", "%s: %s", "Director::runWithScene", "null scene");
        return;
    }
    if (_runningScene || _nextScene) {
        replaceScene(scene);
        return;
    }
    _scenes.emplace_back(scene);
    _runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene)
        return;
    if (!_runningScene && !_nextScene) {
        runWithScene(scene);
        return;
    }
    _nextScene = scene;
    _pending = Pending::Replace;
}

void Director::pushScene(Scene* scene)
{
    if (!scene)
        return;
    if (!_runningScene && !_nextScene) {
        runWithScene(scene);
        return;
    }
    _nextScene = scene;
    _pending = Pending::Push;
}

void Director::popScene()
{
    if (_scenes.size() < 2)
        return;
    _nextScene = _scenes[_scenes.size() - 2];
    _pending = Pending::Pop;
}

Director::LeavingScene Director::takeLeavingScene(bool keepOld)
{
    if (!_runningScene || !_runningScene->isTransition())
        return LeavingScene{RefPtr<Scene>(_runningScene), !keepOld, false};
    // A switch while a fade runs: the fade stops where it stands and its own scene takes its
    // place in the stack (where a later pop finds it); the switch then takes whatever the fade
    // shows off the stage.
    RefPtr<FadeTransition> fade(static_cast<FadeTransition*>(_runningScene));
    FadeTransition::Shown shown = fade->cutShort(keepOld);
    _scenes.back() = RefPtr<Scene>(fade->getInScene());
    _runningScene = nullptr;
    fade->onExit();
    fade->cleanup();
    return LeavingScene{std::move(shown.scene), shown.cleanup, shown.leaving, shown.cover, shown.color};
}

void Director::setNextScene()
{
    const RefPtr<Scene> next = std::move(_nextScene);
    const Pending op = _pending;
    _pending = Pending::None;

    const LeavingScene old = takeLeavingScene(op == Pending::Push);
    auto* transition = next->isTransition() ? static_cast<FadeTransition*>(next.get()) : nullptr;
    if (old.scene) {
        if (transition) {
            // The transition shows the old scene fading out and takes it off the stage itself.
            transition->setOutScene(old.scene.get(), old.cleanup, old.leaving);
            transition->startCovered(old.cover, old.coverColor);
        } else {
            if (!old.leaving)
                old.scene->onExitTransitionDidStart();
            old.scene->onExit();
            if (old.cleanup)
                old.scene->cleanup();
        }
    }

    switch (op) {
    case Pending::Replace:
        if (_scenes.empty())
            _scenes.push_back(next);
        else
            _scenes.back() = next;
        break;
    case Pending::Push:
        _scenes.push_back(next);
        break;
    case Pending::Pop:
        // The scene below is `next` already.
        if (_scenes.size() > 1)
            _scenes.pop_back();
        break;
    case Pending::None:
        break;
    }
    _runningScene = next.get();
    next->onEnter();
    if (!transition)
        next->onEnterTransitionDidFinish();
}

void Director::finishTransition(FadeTransition* transition)
{
    // A fade that is no longer the running scene has been cut short; its end changes nothing.
    if (_runningScene != transition || _scenes.empty())
        return;
    const RefPtr<Scene> inScene(transition->getInScene());
    // The transition is still on the call stack (its own update ends here): the pool lets go
    // of it at the end of the frame.
    transition->retain();
    transition->autorelease();
    _scenes.back() = inScene;
    _runningScene = inScene.get();
    transition->onExit();
    transition->cleanup();
    inScene->onEnterTransitionDidFinish();
}

bool Director::isInTransition() const { return _runningScene && _runningScene->isTransition(); }

void Director::end()
{
    _nextScene.reset();
    _pending = Pending::None;
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene = nullptr;
    }
    while (!_scenes.empty()) {
        const RefPtr<Scene> scene = std::move(_scenes.back());
        _scenes.pop_back();
        scene->cleanup();
    }
    AutoreleasePool::getInstance().clear();
}

// ---- frames ------------------------------------------------------------------------------

void Director::stepTime(float dt)
{
    // A wall clock set back must not run time backwards (timers would wait the difference
    // out); such a frame simply stands still.
    if (!(dt > 0.0f))
        dt = 0.0f;
    _deltaTime = dt;
    if (Renderer::getInstance().takeContextRecreated())
        EventDispatcher::getInstance().dispatchCustomEvent(Renderer::kContextRecreatedEvent);
    BackgroundQueue::getInstance().update();
    if (!_paused) {
        _scheduler->update(dt);
        ActionManager::getInstance().update(dt * _scheduler->getTimeScale());
    }
    if (_nextScene)
        setNextScene();
}

void Director::drawScene()
{
    Renderer& renderer = Renderer::getInstance();
    if (!renderer.isInitialized())
        return;
    renderer.setScreen(_framebuffer, static_cast<int>(_frameSize.width), static_cast<int>(_frameSize.height),
                       Rect(getVisibleOrigin(), _visibleSize));
    renderer.setScreenOffset(int(_viewportOffset.x), int(_viewportOffset.y));
    renderer.beginFrame();
    renderer.clear(_clearColor);
    if (_runningScene)
        _runningScene->visit(renderer, AffineTransform::identity(), 0);
    renderer.render();
}

bool Director::mainLoop(float dt, bool draw)
{
    bool drawn = false;
    if (_animating) {
        stepTime(dt);
        if (draw) {
            drawScene();
            drawn = true;
        }
        ++_totalFrames;
    }
    AutoreleasePool::getInstance().clear();
    return drawn;
}

void Director::purgeCachedData()
{
    SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
    if (Renderer::getInstance().isInitialized())
        TextureCache::getInstance().removeUnusedTextures();
}

// ---- view --------------------------------------------------------------------------------

void Director::setFrameSize(int widthPixels, int heightPixels)
{
    if (widthPixels <= 0 || heightPixels <= 0) {
        Log::warn("TGUtils", "%s: %s %d", "Director::setFrameSize", "ignored a frame of width", widthPixels);
        return;
    }
    setFrameSize(widthPixels, heightPixels,
                 Size(_designSize.width, _designSize.width * float(heightPixels) / float(widthPixels)));
}

void Director::setFrameSize(int widthPixels, int heightPixels, const Size& visibleSize)
{
    if (widthPixels <= 0 || heightPixels <= 0 || !(visibleSize.width > 0.0f) || !(visibleSize.height > 0.0f)) {
        Log::warn("TGUtils", "%s: %s %d", "Director::setFrameSize", "ignored a frame of width", widthPixels);
        return;
    }
    _frameSize = Size(float(widthPixels), float(heightPixels));
    _frameVisibleSize = visibleSize;
    updateVisibleSize();
}

void Director::updateVisibleSize()
{
    // The host's area as it is when the design width is the one it fitted, otherwise the same
    // aspect at the design width.
    if (_frameVisibleSize.width == _designSize.width)
        _visibleSize = _frameVisibleSize;
    else
        _visibleSize =
            Size(_designSize.width, _designSize.width * _frameVisibleSize.height / _frameVisibleSize.width);
}

void Director::setDesignResolutionSize(float width, float height)
{
    if (width <= 0.0f || height <= 0.0f)
        return;
    _designSize = Size(width, height);
    updateVisibleSize();
}

} // namespace engine
