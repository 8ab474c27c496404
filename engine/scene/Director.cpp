#include "engine/scene/Director.h"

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
    scene->retain();
    _scenes.push_back(scene);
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
    scene->retain();
    if (_nextScene)
        _nextScene->release();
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
    scene->retain();
    if (_nextScene)
        _nextScene->release();
    _nextScene = scene;
    _pending = Pending::Push;
}

void Director::popScene()
{
    if (_scenes.size() < 2)
        return;
    Scene* below = _scenes[_scenes.size() - 2];
    below->retain();
    if (_nextScene)
        _nextScene->release();
    _nextScene = below;
    _pending = Pending::Pop;
}

void Director::setNextScene()
{
    Scene* next = _nextScene;
    const Pending op = _pending;
    _nextScene = nullptr;
    _pending = Pending::None;

    Scene* old = _runningScene;
    FadeTransition* transition = next->isTransition() ? static_cast<FadeTransition*>(next) : nullptr;
    const bool keepOld = op == Pending::Push;
    if (old) {
        if (transition) {
            // The transition shows the old scene fading out and takes it off the stage itself.
            transition->setOutScene(old, !keepOld);
        } else {
            old->onExitTransitionDidStart();
            old->onExit();
            if (!keepOld)
                old->cleanup();
        }
    }

    switch (op) {
    case Pending::Replace:
        if (!_scenes.empty()) {
            _scenes.back()->release();
            _scenes.pop_back();
        }
        _scenes.push_back(next); // takes the pending reference
        break;
    case Pending::Push:
        _scenes.push_back(next);
        break;
    case Pending::Pop:
        _scenes.back()->release();
        _scenes.pop_back();
        next->release(); // the stack holds it already
        break;
    case Pending::None:
        break;
    }
    _runningScene = next;
    next->onEnter();
    if (!transition)
        next->onEnterTransitionDidFinish();
}

void Director::finishTransition(Scene* inScene)
{
    if (!_runningScene || !_runningScene->isTransition() || _scenes.empty())
        return;
    Scene* transition = _runningScene;
    inScene->retain();
    _scenes.back() = inScene;
    _runningScene = inScene;
    transition->onExit();
    transition->cleanup();
    // The transition is still on the call stack (its own update ends here): let the pool drop
    // the stack's reference at the end of the frame.
    transition->autorelease();
    inScene->onEnterTransitionDidFinish();
}

bool Director::isInTransition() const { return _runningScene && _runningScene->isTransition(); }

void Director::end()
{
    if (_nextScene) {
        _nextScene->release();
        _nextScene = nullptr;
        _pending = Pending::None;
    }
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene = nullptr;
    }
    while (!_scenes.empty()) {
        Scene* scene = _scenes.back();
        _scenes.pop_back();
        scene->cleanup();
        scene->release();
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

void Director::mainLoop(float dt)
{
    if (_animating) {
        stepTime(dt);
        drawScene();
        ++_totalFrames;
    }
    AutoreleasePool::getInstance().clear();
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
    _frameSize = Size(float(widthPixels), float(heightPixels));
    _visibleSize = Size(_designSize.width, _designSize.width * float(heightPixels) / float(widthPixels));
}

void Director::setDesignResolutionSize(float width, float height)
{
    if (width <= 0.0f || height <= 0.0f)
        return;
    _designSize = Size(width, height);
    setFrameSize(int(_frameSize.width), int(_frameSize.height));
}

} // namespace engine
