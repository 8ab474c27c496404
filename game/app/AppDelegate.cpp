/*
 * Brings the game up in a fixed order and pairs the work of leaving the foreground with that of
 * coming back. Launch settles the design size, language and label styles before the splash scene
 * is built, and starts the session timer and the event listener only once that scene is running.
 * The background and foreground calls share _backgroundTime: one stamps it, the other measures the
 * time away from it. The listener pointer is kept so that a repeated launch or the destructor can
 * take the listener off the dispatcher.
 */
#include "game/app/AppDelegate.h"

#include "engine/base/Log.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/Common.h"
#include "game/data/ConfigLanguageSetting.h"
#include "game/data/FontsLabelBackendEngine.h"
#include "game/data/FontsSingle.h"
#include "game/platform/KVLocalNotification.h"
#include "game/platform/TGUtils.h"

namespace {
constexpr const char* kTag = "TGUtils";
}

AppDelegate::AppDelegate(Scenes scenes) : _scenes(std::move(scenes)) {}

AppDelegate::~AppDelegate()
{
    // The dispatcher is a shared instance that can outlive this object, so the listener is taken
    // off explicitly. The pointer is null if launch never got that far.
    if (_moreGameListener)
        engine::EventDispatcher::getInstance().removeEventListener(_moreGameListener);
}

engine::SurfaceFormat AppDelegate::getSurfaceFormat() const
{
    return engine::SurfaceFormat{8, 8, 8, 8, 24, 8};
}

bool AppDelegate::applicationDidFinishLaunching()
{
    // The host has made the view before this call, and the engine draws in 2D only.
    engine::Director& director = engine::Director::getInstance();
    // Set before updateScales, which derives the scene scales from the view.
    director.setDesignResolutionSize(engine::Director::kDesignWidth, engine::Director::kDesignHeight);
    if (_scenes.updateScales)
        _scenes.updateScales();
    // Has to precede loadStyleFile below, since the style file belongs to the chosen language.
    ConfigLanguageSetting::instance()->chooseStartLanguage();
    // Styled labels are drawn by the engine, in the styles of the language's style file.
    FontsLabelBackendEngine::install();
    FontsSingle::getInstance()->loadStyleFile();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / 60.0f);

    // If no scene comes back, launch reports failure here, before the session timer, the common
    // sounds and the listener are started.
    engine::Scene* splash = Splash::createScene(_scenes.buildWelcome);
    if (!splash)
        return false;
    director.runWithScene(splash);

    TGUtils::start();
    TGUtils::randomize();
    _sessionTimer.sessionStart();
    Common::loadCommonEffect();

    TGUtils::setMoreGameEventCallbackEnabled();
    // A second launch replaces the earlier listener instead of adding another, so one event is not
    // handled twice.
    if (_moreGameListener)
        engine::EventDispatcher::getInstance().removeEventListener(_moreGameListener);
    _moreGameListener =
        engine::EventDispatcher::getInstance().addCustomEventListener(kMoreGameEvent, [](engine::EventCustom* event) {
            // The event's user data must be a zero-terminated string or null; null is passed on as
            // empty text.
            const auto* text = static_cast<const char*>(event->getUserData());
            Common::onMoreGameEvent(text ? text : "");
        });

    KVLocalNotification::clearLocalNotification();
    engine::Log::debug(kTag, "%s: %s", "applicationDidFinishLaunching", "-- APP TARGET Google --");
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    engine::Director::getInstance().stopAnimation();
    TGUtils::pauseSound3x();
    // The stamp that applicationWillEnterForeground subtracts from the clock to get the time away.
    _backgroundTime = TGUtils::millisecond();
    KVLocalNotification::setLocalNotification();
}

void AppDelegate::applicationWillEnterForeground()
{
    engine::Director::getInstance().startAnimation();
    TGUtils::resumeSound();
    const int64_t away = TGUtils::millisecond() - _backgroundTime;
    // The limit itself counts as a new session: 90000 ms away resumes the timer, 89999 only writes
    // the log line.
    if (isNewSession(away))
        _sessionTimer.sessionResume();
    else
        engine::Log::debug(kTag, "%s: %s %d", "applicationWillEnterForeground", "session resume less than:",
                           int(kNewSessionMs));
    // Takes back the reminders set on the way to the background, now that the player has returned.
    KVLocalNotification::clearLocalNotification();
}
