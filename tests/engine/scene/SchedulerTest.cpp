/*
 * Drives a Scheduler by hand, one update() of 1/60 s per frame, and checks on which frames and in
 * what order callbacks run. The first tests each own a Scheduler and use the addresses of plain
 * ints as targets, so no scene is needed. The callbacks write into locals of the test, which the
 * assertions then read. The last tests go through Node and the Director's shared scheduler, where
 * onEnter, onExit and cleanup decide whether a schedule runs; that scheduler outlives a test and
 * has to be emptied after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace {

// At this step 0.1 s is 6 frames, 0.25 s is 15 and 0.5 s is 30, which is where the expected frame
// numbers below come from.
constexpr float kFrame = 1.0f / 60.0f;

// The frames (1-based) on which a callback ran.
struct Calls {
    std::vector<int> frames;
    int frame = 0;
};

void run(Scheduler& scheduler, Calls& calls, int frames)
{
    for (int i = 0; i < frames; ++i) {
        // Counted before the update, so a callback in the first update records frame 1, not 0.
        ++calls.frame;
        scheduler.update(kFrame);
    }
}

int target;  // any address serves as a target
int other;

} // namespace

struct TimingCase {
    const char* what;
    float interval;
    // Runs after the first one: 0 means a single call, 2 means three.
    unsigned int repeat;
    float delay;
    int frames;
    std::vector<int> expected;
};

TEST(Scheduler, IntervalRepeatAndDelayFollowTheFrameClock)
{
    const TimingCase cases[] = {
        {"every frame", 0.0f, Scheduler::kRepeatForever, 0.0f, 3, {1, 2, 3}},
        {"every 0.1 s is every 6th frame", 0.1f, Scheduler::kRepeatForever, 0.0f, 30, {6, 12, 18, 24, 30}},
        {"repeat 2 runs three times", 0.1f, 2, 0.0f, 60, {6, 12, 18}},
        {"delay first, then the interval", 0.25f, 2, 0.5f, 120, {30, 45, 60}},
        {"one shot after a delay", 0.0f, 0, 0.5f, 60, {30}},
        {"one shot without delay runs on the next frame", 0.0f, 0, 0.0f, 10, {1}},
        {"an interval of 0.11 s does not drift", 0.11f, Scheduler::kRepeatForever, 0.0f, 66, {7, 14, 20, 27, 33, 40, 47, 53, 60, 66}},
    };
    for (const TimingCase& c : cases) {
        Scheduler scheduler;
        Calls calls;
        // The delay replaces the first interval: 0.5 s then 0.25 s gives frames 30, 45 and 60. An
        // interval of 0.11 s is 6.6 frames, so the calls fall due at 6.6, 13.2, 19.8 and so on and
        // run on the next whole frame: 7, 14, 20. Restarting the count at each call would give 7,
        // 14, 21 instead.
        scheduler.schedule([&](float) { calls.frames.push_back(calls.frame); }, &target, c.interval, c.repeat,
                           c.delay, false, "key");
        run(scheduler, calls, c.frames);
        EXPECT_EQ(calls.frames, c.expected) << c.what;
    }
}

TEST(Scheduler, CallbackReceivesTheTimeSinceItsPreviousCall)
{
    Scheduler scheduler;
    std::vector<float> dts;
    scheduler.schedule([&](float dt) { dts.push_back(dt); }, &target, 0.1f, 1, 0.5f, false, "key");
    for (int i = 0; i < 60; ++i)
        scheduler.update(kFrame);
    // One second leaves room for a third call at 0.7 s, so the count of two also checks the repeat
    // limit.
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_NEAR(dts[0], 0.5f, 1e-4f);
    EXPECT_NEAR(dts[1], 0.1f, 1e-4f);
}

TEST(Scheduler, UnscheduleFromInsideTheCallbackStopsAtOnce)
{
    Scheduler scheduler;
    int mine = 0, neighbour = 0;
    // Scheduled ahead of the neighbour, so in the first frame it runs while the neighbour is still
    // due.
    scheduler.schedule([&](float) {
        ++mine;
        scheduler.unschedule("self", &target);
        scheduler.unschedule("neighbour", &target); // later in the same frame: must not run
    }, &target, 0.0f, false, "self");
    scheduler.schedule([&](float) { ++neighbour; }, &target, 0.0f, false, "neighbour");
    for (int i = 0; i < 5; ++i)
        scheduler.update(kFrame);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(neighbour, 0);
    EXPECT_FALSE(scheduler.isScheduled("self", &target));
}

TEST(Scheduler, SchedulesAddedDuringAFrameStartWithTheNextFrame)
{
    Scheduler scheduler;
    Calls calls;
    scheduler.schedule([&](float) {
        scheduler.schedule([&](float) { calls.frames.push_back(calls.frame); }, &other, 0.0f, 0, 0.0f, false, "late");
    }, &target, 0.0f, 0, 0.0f, false, "first");
    run(scheduler, calls, 3);
    // No 1, because the new schedule sits out the frame that added it; no 3, because repeat 0 is a
    // single call.
    EXPECT_EQ(calls.frames, (std::vector<int>{2}));
}

TEST(Scheduler, SchedulingAKeyAgainReplacesIt)
{
    Scheduler scheduler;
    int oldCalls = 0, newCalls = 0;
    scheduler.schedule([&](float) { ++oldCalls; }, &target, 0.0f, false, "key");
    scheduler.schedule([&](float) { ++newCalls; }, &target, 0.0f, false, "key");
    scheduler.schedule([&](float) {}, &other, 0.0f, false, "key"); // same key, other target
    scheduler.update(kFrame);
    EXPECT_EQ(oldCalls, 0);
    // The last schedule shares the key but not the target, so it must leave this one in place.
    EXPECT_EQ(newCalls, 1);
}

TEST(Scheduler, PausedTargetsStandStillAndResumeWhereTheyWere)
{
    Scheduler scheduler;
    Calls calls;
    int updates = 0;
    scheduler.schedule([&](float) { calls.frames.push_back(calls.frame); }, &target, 0.1f, false, "key");
    scheduler.scheduleUpdate([&](float) { ++updates; }, &target, 0, false);
    run(scheduler, calls, 3);
    scheduler.pauseTarget(&target);
    // The frame counter goes on during the pause while the target's time does not, hence 36 = 3 +
    // 30 + 3 below.
    run(scheduler, calls, 30);
    EXPECT_TRUE(calls.frames.empty());
    EXPECT_EQ(updates, 3);
    scheduler.resumeTarget(&target);
    run(scheduler, calls, 3);
    EXPECT_EQ(calls.frames, (std::vector<int>{36})); // 3 + 3 frames of its own time
    EXPECT_EQ(updates, 6);

    // A target scheduled as paused stays paused until resumed.
    int pausedCalls = 0;
    scheduler.schedule([&](float) { ++pausedCalls; }, &other, 0.0f, true, "key");
    scheduler.update(kFrame);
    EXPECT_EQ(pausedCalls, 0);
    EXPECT_TRUE(scheduler.isTargetPaused(&other));
}

TEST(Scheduler, UpdatesRunByPriorityThenInOrderOfScheduling)
{
    Scheduler scheduler;
    std::string order;
    // Only the addresses are used, as targets, so the values are left unset.
    int a, b, c, d;
    scheduler.scheduleUpdate([&](float) { order += "a"; }, &a, 5, false);
    scheduler.scheduleUpdate([&](float) { order += "b"; }, &b, -1, false);
    scheduler.scheduleUpdate([&](float) { order += "c"; }, &c, 5, false);
    scheduler.scheduleUpdate([&](float) { order += "d"; }, &d, 0, false);
    scheduler.schedule([&](float) { order += "t"; }, &a, 0.0f, false, "timer");
    scheduler.update(kFrame);
    // Priority -1 comes first, then 0, then the two with 5 in the order they were scheduled.
    EXPECT_EQ(order, "bdact"); // updates first, then keyed callbacks

    // An update scheduled during a frame takes its place by priority from the next frame on.
    order.clear();
    int e;
    // The same target again replaces its update, so b still appears once per frame.
    scheduler.scheduleUpdate([&](float) {
        order += "b";
        // Keeps e from being scheduled anew in every later frame.
        if (!scheduler.isUpdateScheduled(&e))
            scheduler.scheduleUpdate([&](float) { order += "e"; }, &e, -9, false);
    }, &b, -1, false);
    scheduler.update(kFrame);
    scheduler.update(kFrame);
    // One literal per frame: e is added during the first and leads the second with priority -9.
    EXPECT_EQ(order, "bdact" "ebdact");
}

TEST(Scheduler, UnscheduleAllForTargetLeavesOthersRunning)
{
    Scheduler scheduler;
    int mine = 0, theirs = 0;
    scheduler.schedule([&](float) { ++mine; }, &target, 0.0f, false, "a");
    scheduler.scheduleUpdate([&](float) { ++mine; }, &target, 0, false);
    scheduler.schedule([&](float) { ++theirs; }, &other, 0.0f, false, "a");
    scheduler.unscheduleAllForTarget(&target);
    scheduler.update(kFrame);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 1);
}

TEST(Scheduler, FunctionsFromOtherThreadsRunAtTheStartOfTheNextFrame)
{
    Scheduler scheduler;
    std::string order;
    scheduler.scheduleUpdate([&](float) { order += "u"; }, &target, 0, false);
    // Queued after the update was scheduled, yet it runs before it, and only in the first of the
    // two frames.
    scheduler.performFunctionInMainThread([&] { order += "f"; });
    scheduler.update(kFrame);
    scheduler.update(kFrame);
    EXPECT_EQ(order, "fuu");
}

// ---- through nodes ---------------------------------------------------------------------------

class NodeScheduleTest : public ::testing::Test {
protected:
    // The callbacks hold references to locals of the finished test, so nothing may stay in the
    // shared scheduler for a later test to run.
    void TearDown() override
    {
        Director::getInstance().getScheduler()->unscheduleAll();
        AutoreleasePool::getInstance().clear();
    }
    void step(int frames)
    {
        for (int i = 0; i < frames; ++i)
            Director::getInstance().getScheduler()->update(kFrame);
    }
};

TEST_F(NodeScheduleTest, NodeSchedulesWaitForTheStageAndStopAtCleanup)
{
    Node* node = Node::create();
    // Keeps the node alive independently of the pool; the release at the end of the test balances
    // it.
    node->retain();
    int calls = 0, once = 0;
    node->schedule([&](float) { ++calls; }, 0.0f, "tick");
    node->scheduleOnce([&](float) { ++once; }, 0.0f, "once");
    step(3);
    EXPECT_EQ(calls, 0); // not on the stage yet

    node->onEnter();
    step(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(once, 1);
    // A finished one-shot also gives up its key.
    EXPECT_FALSE(node->isScheduled("once"));

    node->onExit();
    step(3);
    EXPECT_EQ(calls, 3);
    // Back on the stage before cleanup, so the silence that follows comes from the removed
    // schedule and not from the pause of onExit.
    node->onEnter();
    node->cleanup();
    step(3);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(node->isScheduled("tick"));
    node->onExit();
    node->release();
}

TEST_F(NodeScheduleTest, DestroyedNodesLeaveNoSchedulesBehind)
{
    int calls = 0;
    {
        // Not retained, so the pool's hold is the only thing keeping the node alive.
        Node* node = Node::create();
        node->onEnter();
        node->schedule([&](float) { ++calls; }, 0.0f, "tick");
        // Takes the schedule through one pause and resume, and leaves the node on the stage when
        // it dies.
        node->onExit();
        node->onEnter();
    }
    AutoreleasePool::getInstance().clear(); // the node goes away while scheduled
    step(3);
    EXPECT_EQ(calls, 0);
}
