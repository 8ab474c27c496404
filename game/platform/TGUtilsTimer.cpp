// TGUtilsTimer: one-shot tasks on the engine scheduler, each under a name of its own so that
// tasks never replace each other.
#include "game/platform/TGUtils.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace {

int& timerCounter()
{
    static int counter = 0;
    return counter;
}

TGUtilsTimer*& sharedTimer()
{
    static TGUtilsTimer* timer = nullptr;
    return timer;
}

} // namespace

TGUtilsTimer* TGUtilsTimer::create()
{
    auto* timer = new TGUtilsTimer();
    timer->autorelease();
    return timer;
}

// Tasks still waiting go with their timer, because the scheduler keeps them with this object as
// the target.
TGUtilsTimer::~TGUtilsTimer() { engine::Director::getInstance().getScheduler()->unscheduleAllForTarget(this); }

void TGUtilsTimer::execute(float seconds, std::function<void()> task)
{
    // The counter is shared by all timers and rises before use, so the first task is
    // "_utilsTimer1" and the next "_utilsTimer2", whichever timer runs them.
    const std::string name = "_utilsTimer" + std::to_string(++timerCounter());
    // The wait goes in as the delay, with interval and repeat count both 0, so the task runs once
    // after `seconds`.
    engine::Director::getInstance().getScheduler()->schedule([task = std::move(task)](float) { task(); }, this, 0.0f,
                                                             0, seconds, false, name);
}

void TGUtilsTimer::delayExecute(float seconds, std::function<void()> task)
{
    TGUtils::getSharedTimer()->execute(seconds, std::move(task));
}

TGUtilsTimer* TGUtils::getSharedTimer()
{
    if (!sharedTimer()) {
        sharedTimer() = TGUtilsTimer::create();
        // create() returns an autoreleased object, so without this reference the static pointer
        // would soon dangle.
        sharedTimer()->retain(); // lives for the process
    }
    return sharedTimer();
}

void TGUtils::delayExecute(float seconds, std::function<void()> task)
{
    TGUtilsTimer::delayExecute(seconds, std::move(task));
}
