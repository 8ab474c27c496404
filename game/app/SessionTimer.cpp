/*
 * Delays the session work through the engine's scheduler. The start and resume calls each register
 * a one-shot callback under their own key, and both end in runSessionWork, which reads the app id
 * and store link from the settings table.
 */
#include "game/app/SessionTimer.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/data/CommonTemplate.h"
#include "game/platform/TGUtils.h"

namespace {

std::string platformSetting(const char* name)
{
    // The name "THIS_APP_ID" is looked up as "Google:THIS_APP_ID"; a key without a row gives an
    // empty text.
    const CommonTemplate* record =
        ConfigDataTemplate<CommonTemplate>::Tem(std::string(CommonTemplate::kPlatform) + ":" + name);
    return record ? record->text : "";
}

void scheduleOnce(SessionTimer* timer, void (SessionTimer::*handler)(float), const char* key)
{
    // The callback holds a bare pointer to the timer. Registering the timer as the target lets the
    // destructor remove whatever is still pending before that pointer goes stale.
    engine::Director::getInstance().getScheduler()->schedule([timer, handler](float dt) { (timer->*handler)(dt); },
                                                             timer, 0.0f, 0, SessionTimer::kDelaySeconds, false, key);
}

} // namespace

SessionTimer::~SessionTimer() { engine::Director::getInstance().getScheduler()->unscheduleAllForTarget(this); }

void SessionTimer::sessionStart() { scheduleOnce(this, &SessionTimer::onSessionStartTimer, "sessionStart"); }

void SessionTimer::sessionResume() { scheduleOnce(this, &SessionTimer::onSessionResumeTimer, "sessionResume"); }

void SessionTimer::onSessionStartTimer(float) { runSessionWork(); }

void SessionTimer::onSessionResumeTimer(float) { runSessionWork(); }

void SessionTimer::runSessionWork()
{
    if (TGUtils::getPlatformStoreName() == "Huawei_InTouch")
        return;
    TGUtils::updateMoreGameData("", true, platformSetting("THIS_APP_ID"));
    TGUtils::checkRatingOnStartup("", "", platformSetting("THIS_APP_STORE_URL"), false);
}
