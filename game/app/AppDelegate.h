#pragma once
// The application object: the engine calls it at start, when the app goes to the background and
// when it returns. At start it sets up the view, the language, the start screen, the session
// timer, the common sounds and the promotion panel's sounds; around the background it pauses
// sound, schedules the reminders and decides whether a return is a new session.

#include <cstdint>
#include <functional>

#include "engine/platform/Application.h"
#include "game/app/SessionTimer.h"
#include "game/app/Splash.h"

namespace engine {
class EventListenerCustom;
}

class AppDelegate : public engine::Application {
public:
    static constexpr int64_t kNewSessionMs = 90000;
    static constexpr const char* kMoreGameEvent = "kvMoreGameEvent";

    // What the start needs from the scenes: the two scene scales set from the view, and the
    // welcome scene's layer that the start screen shows.
    struct Scenes {
        std::function<void()> updateScales;
        Splash::SceneBuilder buildWelcome;
    };

    explicit AppDelegate(Scenes scenes);
    ~AppDelegate() override;

    engine::SurfaceFormat getSurfaceFormat() const override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // When the app last went to the background; 0 until then.
    int64_t getBackgroundTime() const { return _backgroundTime; }
    // Whether a return after `awayMs` starts a new session.
    static bool isNewSession(int64_t awayMs) { return awayMs >= kNewSessionMs; }

private:
    Scenes _scenes;
    SessionTimer _sessionTimer;
    int64_t _backgroundTime = 0;
    engine::EventListenerCustom* _moreGameListener = nullptr;
};
