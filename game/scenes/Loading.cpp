/*
 * Carries the game from one scene to another by way of a loading layer that cleans up, preloads
 * and then builds the target. gotoScene() puts the layer on the stage; the end of its fade-in
 * starts the clock from which the loading phase and the minimum display time are measured. Preload
 * events, a one-second tick and the direct path without preloads all meet in
 * createAndShowNextScene(), which builds once per layer. The static s_isLoading admits one switch
 * at a time, and each way out has to clear it and turn the back key on again.
 */
#include "game/scenes/Loading.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/Scene.h"
#include "game/data/Common.h"
#include "game/dialogs/KVToolbar.h"
#include "game/layout/TGLayerJson.h"
#include "game/layout/TGLayerJsonPreload.h"
#include "game/platform/TGUtils.h"
#include "game/scenes/PBase.h"
#include "game/scenes/PLoader.h"
#include "game/toolkit/TGSkeletonDataCache.h"

bool Loading::s_isLoading = false;
int Loading::s_loadingType = Loading::LoadingTypeScene;
Loading::SwitchRecord Loading::s_lastSwitch;

namespace {

void replaceWithFade(engine::Scene* scene)
{
    engine::Director& director = engine::Director::getInstance();
    engine::FadeTransition* fade = engine::FadeTransition::create(Loading::kFadeSeconds, scene);
    // The first switch after launch has no running scene to replace, so the fade itself starts the
    // director.
    if (!director.getRunningScene())
        director.runWithScene(fade);
    else
        director.replaceScene(fade);
}

} // namespace

// ---- the switch ----------------------------------------------------------------------------

void Loading::gotoScene(int id, void* data)
{
    // Both refusals come before anything is touched, so a rejected request leaves music, sounds
    // and back key as they were.
    if (!PLoader::getLoader(id)) {
        engine::Log::debug("TGUtils", "%s: %s %d", "gotoScene", "no scene registered for", id);
        return;
    }
    if (s_isLoading) {
        // Two switches at once would build two loading screens racing for the stage.
        engine::Log::debug("TGUtils", "%s: %s %d", "gotoScene", "a switch is under way; ignored", id);
        return;
    }
    // The click that asked for the switch is still heard.
    TGUtils::stopBackgroundMusic();
    Common::sound->stopAllExcept({kKeptSound});

    s_isLoading = true;
    s_loadingType = LoadingTypeScene;
    KVToolbar::setBackKeyEnabled(false);

    Loading* loading = create(id, data);
    engine::Scene* scene = engine::Scene::create();
    // Music and sounds are already stopped here, but the flag and the back key are restored so
    // that another switch can be asked for.
    if (!loading || !scene) {
        engine::Log::debug("TGUtils", "%s: %s %d", "gotoScene", "the loading screen could not be built", id);
        s_isLoading = false;
        KVToolbar::setBackKeyEnabled(true);
        return;
    }
    // The record restarts only once the loading layer exists; a request that fails earlier leaves
    // the record of the previous switch readable.
    s_lastSwitch = SwitchRecord();
    s_lastSwitch.id = id;
    s_lastSwitch.requestMs = TGUtils::millisecond();
    scene->addChild(loading);
    replaceWithFade(scene);
}

void Loading::resetForTests()
{
    s_isLoading = false;
    s_lastSwitch = SwitchRecord();
    KVToolbar::setBackKeyEnabled(true);
}

Loading* Loading::getRunningLoading()
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // During a fade the running scene is the transition, and the loading layer hangs in the scene
    // being brought in. The cast relies on transitions being FadeTransition objects.
    if (scene && scene->isTransition())
        scene = static_cast<engine::FadeTransition*>(scene)->getInScene();
    if (!scene)
        return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* loading = dynamic_cast<Loading*>(child))
            return loading;
    return nullptr;
}

Loading* Loading::create(int id, void* data)
{
    auto* loading = new Loading();
    if (!loading->init(id, data)) {
        delete loading;
        return nullptr;
    }
    loading->autorelease();
    return loading;
}

bool Loading::init(int id, void* data)
{
    if (!TGLayer::init())
        return false;
    _id = id;
    _data = data;
    _phase = PhaseLoading;
    setName("loading");

    // Every touch ends here while the switch runs.
    const engine::Size win = engine::Director::getInstance().getWinSize();
    setClickAble(true);
    noClickMoveEffect();
    setTouchSwallowsTouches(true);
    setCustomizeTouchRect(engine::Rect(0.0f, 0.0f, win.width, win.height), false);

    _layout = TGLayerJson::create(kLayoutFile);
    if (_layout) {
        // With the anchor honoured and set to the middle, the position below is the layout's
        // centre, which keeps it centred at any window size.
        _layout->setIgnoreAnchorPointForPosition(false);
        _layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        _layout->setPosition(engine::Vec2(win.width / 2, win.height / 2));
        addChild(_layout);
        _layout->playAnimation(kLayoutAnimation, true, true);
    } else {
        // A bare black screen still switches.
        engine::Log::debug("TGUtils", "%s: %s", "Loading", kLayoutFile);
    }
    return true;
}

// ---- the loading phase ---------------------------------------------------------------------

void Loading::onEnterTransitionDidFinish()
{
    TGLayer::onEnterTransitionDidFinish();
    _phaseStart = TGUtils::millisecond();
    s_lastSwitch.phaseStartMs = _phaseStart;
    runAtClock(_phaseStart + kPhaseDelayMs, [this] { runLoadingPhase(); });
}

void Loading::runLoadingPhase()
{
    // Cleaning has to come first: run later, it would clear the sounds just preloaded and could
    // drop textures the next scene has not used yet.
    releaseResources();
    loadNextSceneResources();
    preloadSounds();
}

void Loading::releaseResources()
{
    TGSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    TGUtils::releaseLastScreenShot();
    engine::Director::getInstance().purgeCachedData();
    engine::TextureCache::getInstance().removeUnusedTextures();
    Common::sound->clearAllExcept({kKeptSound});
}

void Loading::loadNextSceneResources()
{
    const PLoader* entry = PLoader::getLoader(_id);
    PLoader::AsyncLoadSceneSelector load = entry ? entry->getAsyncLoadSceneSelector() : nullptr;
    if (!load) {
        createAndShowNextScene();
        return;
    }
    s_lastSwitch.preloaded = true;
    _taskCount = 0;
    // The listeners must stand before load() runs, or a start event raised inside it would be
    // missing from _taskCount.
    listenForPreloads();
    load();
    // The tick is needed only while preloads are outstanding. With none left the scene is built
    // directly, and if a completion inside load() has already built it, that call does nothing
    // more.
    if (TGLayerJsonPreload::getInstance()->getTaskCount() > 0 && !_sceneCreated) {
        _ticks = 0;
        auto* tick = engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(kTickSeconds), engine::CallFunc::create([this] { onTick(); })));
        tick->setTag(kTickActionTag);
        runAction(tick);
    } else {
        createAndShowNextScene();
    }
}

void Loading::preloadSounds()
{
    Common::loadCommonEffect();
    // Every id other than the welcome and main scenes shares the "P003" sounds.
    Common::sound->preload(_id == GameNumberWelcome ? "P001" : _id == GameNumberMain ? "P002" : "P003");
}

void Loading::listenForPreloads()
{
    engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
    if (!dispatcher)
        return;
    // Old listeners go first; a second pair would count each event twice.
    removeListeners();
    _startListener = dispatcher->addCustomEventListener(TGLayerJsonPreload::kStartEvent,
                                                        [this](engine::EventCustom*) { ++_taskCount; });
    _completeListener = dispatcher->addCustomEventListener(TGLayerJsonPreload::kCompleteEvent,
                                                           [this](engine::EventCustom*) {
                                                               // Each completion restarts the time-out, so a long
                                                               // list of files may take more than ten seconds in
                                                               // total as long as single files keep arriving.
                                                               _ticks = 0;
                                                               // The test sees the count before it is lowered: with
                                                               // three preloads started, the completions see 3, 2
                                                               // and 1, and the third builds the scene.
                                                               if (_taskCount-- == 1)
                                                                   createAndShowNextScene();
                                                           });
}

void Loading::removeListeners()
{
    engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
    for (engine::EventListenerCustom** listener : {&_startListener, &_completeListener}) {
        if (*listener && dispatcher)
            dispatcher->removeEventListener(*listener);
        *listener = nullptr;
    }
}

void Loading::onTick()
{
    // Ticks 1 to 9 return here and the tenth in a row without a completion gives up. The exact
    // comparison lets the time-out act once per count.
    if (++_ticks != kTimeoutTicks)
        return;
    engine::Log::debug("TGUtils", "%s: %s", "Loading", "loading error, wait async callback timeout.");
    s_lastSwitch.timedOut = true;
    createAndShowNextScene();
}

void Loading::createAndShowNextScene()
{
    stopActionByTag(kTickActionTag);
    // A preload that completes after the time-out, or a stray completion, builds nothing more.
    if (_sceneCreated)
        return;
    // Set before the factory runs, so a completion arriving during the build cannot build a second
    // scene.
    _sceneCreated = true;
    const PLoader* entry = PLoader::getLoader(_id);
    PBase* scene = entry ? entry->getCreateSceneSelector()(_data) : nullptr;
    if (!scene) {
        engine::Log::debug("TGUtils", "%s: %s %d", "Loading", "the scene could not be built", _id);
        // The flag has to be down before the fallback below, because gotoScene() refuses while a
        // switch is under way. A welcome scene that cannot be built is not retried, which would
        // otherwise loop.
        s_isLoading = false;
        KVToolbar::setBackKeyEnabled(true);
        // Never stay on the loading screen: the welcome scene is the way back in.
        if (_id != GameNumberWelcome)
            gotoScene(GameNumberWelcome, nullptr);
        return;
    }
    // The reference keeps the finished scene alive while it waits off the stage for the minimum
    // time to pass.
    _nextScene = scene;
    s_lastSwitch.builtMs = TGUtils::millisecond();
    ++s_lastSwitch.scenesBuilt;
    showWhenDue();
}

// With a phase start of 2000 ms the scene is due at 2500: built at 2380 it waits 0.12 s, built at
// 2700 it is shown at once.
void Loading::showWhenDue() { runAtClock(_phaseStart + kMinimumShowMs, [this] { showNextScene(); }); }

void Loading::runAtClock(int64_t dueMs, std::function<void()> fn)
{
    // Checked on the clock each time: a delay that ends a frame early waits once more.
    const int64_t left = dueMs - TGUtils::millisecond();
    if (left <= 0) {
        fn();
        return;
    }
    runActionDelay(float(left) / 1000.0f, [this, dueMs, fn = std::move(fn)]() mutable { runAtClock(dueMs, std::move(fn)); });
}

void Loading::showNextScene()
{
    // The pointer is emptied at the end of the first run, so a repeated call shows nothing twice.
    if (!_nextScene)
        return;
    s_isLoading = false;
    KVToolbar::setBackKeyEnabled(true);
    // Tells onExit() that the switch ended normally. By the time this layer leaves, s_isLoading
    // may belong to a newer switch, which must not be ended from here.
    _handedOver = true;
    s_lastSwitch.shownMs = TGUtils::millisecond();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(_nextScene.get());
    replaceWithFade(scene);
    // Released only after addChild(), so the scene node has an owner throughout.
    _nextScene = nullptr;
}

void Loading::onExit()
{
    removeListeners();
    // Taken off the stage before its scene was shown (another scene replaced it): the switch
    // is over all the same, and the back key must not stay off.
    if (!_handedOver && s_isLoading) {
        s_isLoading = false;
        KVToolbar::setBackKeyEnabled(true);
    }
    TGLayer::onExit();
}
