/*
 * Keeps a state's update registered with the engine scheduler from enterState to exitState.
 */
#include "game/salon/StateBase.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

StateBase::~StateBase()
{
    // The scheduled function holds a bare this pointer, so a state that dies while still current
    // must be taken off the scheduler first.
    if (_ticking)
        engine::Director::getInstance().getScheduler()->unscheduleUpdate(this);
}

void StateBase::enterState()
{
    engine::Director::getInstance().getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, false);
    _ticking = true;
    execute();
}

void StateBase::exitState()
{
    elapsed = 0.0f;
    engine::Director::getInstance().getScheduler()->unscheduleUpdate(this);
    _ticking = false;
}
