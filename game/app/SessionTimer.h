#pragma once
// Runs the session work two seconds after the game starts and after a return that counts as a
// new session: the promotion panel's data is refreshed and the device side may ask for a rating.

#include "engine/base/Ref.h"

class SessionTimer : public engine::Ref {
public:
    static constexpr float kDelaySeconds = 2.0f;

    SessionTimer() = default;
    ~SessionTimer() override;
    SessionTimer(const SessionTimer&) = delete;
    SessionTimer& operator=(const SessionTimer&) = delete;

    // Each schedules one call of its handler kDelaySeconds later.
    void sessionStart();
    void sessionResume();

    void onSessionStartTimer(float dt);
    void onSessionResumeTimer(float dt);

    // The work itself; nothing on the "Huawei_InTouch" store.
    static void runSessionWork();
};
