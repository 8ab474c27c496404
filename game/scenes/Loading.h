#pragma once
// The scene switch and its loading screen. Loading::gotoScene stops the music and every sound
// but the click, fades (0.8 s through black) to a scene holding only the loading layer, and
// there, once the fade has ended and 0.1 s more have passed: releases what the old scene
// left (unused skeleton data, the last screenshot, cached data, unused textures, every sound
// but the click), has the next scene's layout files preloaded in the background, preloads its
// sounds, builds the scene through its registry entry and fades to it. The loading screen
// stays at least 500 ms after its fade-in, and a preload that has not completed within 10 s
// of the last completed one is given up (logged) and the scene shown anyway.
//
// The loading layer swallows every touch, and the back key is off for the whole switch.

#include <cstdint>
#include <functional>

#include "engine/base/Ref.h"
#include "game/toolkit/TGLayer.h"

namespace engine {
class EventListenerCustom;
}

class PBase;
class TGLayerJson;

class Loading : public TGLayer {
public:
    enum LoadingType { LoadingTypeScene = 1 };
    enum Phase { PhaseLoading = 1 };

    static constexpr const char* kLayoutFile = "game/json/loading.json";
    static constexpr const char* kLayoutAnimation = "aniLoading";
    static constexpr float kFadeSeconds = 0.8f;
    static constexpr int64_t kPhaseDelayMs = 100;
    static constexpr int64_t kMinimumShowMs = 500;
    static constexpr int kTimeoutTicks = 10;
    static constexpr float kTickSeconds = 1.0f;
    static constexpr int kTickActionTag = 1287;
    static constexpr const char* kKeptSound = "Common:button";

    // Switches to the registered scene `id`, handing it `data`. An id without a registry
    // entry, or a switch while one is under way, changes nothing (logged).
    static void gotoScene(int id, void* data);

    // What the last switch did, on the engine clock (-1: not yet), for tools and tests.
    struct SwitchRecord {
        int id = 0;
        bool preloaded = false; // the scene had a resource function
        bool timedOut = false;
        int64_t requestMs = -1;    // gotoScene
        int64_t phaseStartMs = -1; // the fade to the loading screen had ended
        int64_t builtMs = -1;      // the scene was built
        int64_t shownMs = -1;      // the scene was handed to the fade
        int scenesBuilt = 0;
    };
    static const SwitchRecord& getLastSwitch() { return s_lastSwitch; }

    static bool isLoading() { return s_isLoading; }
    // Forgets a switch left unfinished (the stage was torn down under it): a fresh process.
    static void resetForTests();
    static int getLoadingType() { return s_loadingType; }
    // The loading layer on the stage (a fade bringing it in counts), or null.
    static Loading* getRunningLoading();

    int getTargetId() const { return _id; }
    int getRunningTaskCount() const { return _taskCount; }
    int getTickCount() const { return _ticks; }
    // The time the loading phase started (engine clock), -1 before.
    int64_t getPhaseStartMs() const { return _phaseStart; }
    TGLayerJson* getLoadingLayout() const { return _layout; }

    void onEnterTransitionDidFinish() override;
    void onExit() override;

protected:
    Loading() = default;
    bool init(int id, void* data);

private:
    static Loading* create(int id, void* data);

    void runLoadingPhase();
    void releaseResources();
    void loadNextSceneResources();
    void preloadSounds();
    void listenForPreloads();
    void removeListeners();
    void onTick();
    void createAndShowNextScene();
    // Shows the built scene once the loading screen has stood its minimum time.
    void showWhenDue();
    // Runs fn once the engine clock has reached dueMs (at once when it has).
    void runAtClock(int64_t dueMs, std::function<void()> fn);
    void showNextScene();

    static bool s_isLoading;
    static int s_loadingType;
    static SwitchRecord s_lastSwitch;

    int _id = 0;
    void* _data = nullptr;
    int _phase = PhaseLoading;
    int64_t _phaseStart = -1;
    int _taskCount = 0;
    engine::EventListenerCustom* _startListener = nullptr;    // registered while on stage
    engine::EventListenerCustom* _completeListener = nullptr; // registered while on stage
    TGLayerJson* _layout = nullptr; // a child
    engine::RefPtr<PBase> _nextScene;
    int _ticks = 0;
    bool _sceneCreated = false;
    bool _handedOver = false;
};
