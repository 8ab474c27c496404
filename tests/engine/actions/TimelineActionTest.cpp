// The editor timeline: easing numbers, key-frame tracks, plays once and looping, jumps, event
// frames passed in long steps, and copies.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/actions/ActionManager.h"
#include "engine/actions/TimelineAction.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

// Root runs the timeline while its child is the node being animated. The child's user data holds
// the number 3 itself, not an address, and the tracks find the child by that key.
class TimelineActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = Node::create();
        // Kept alive by hand until TearDown releases it; the child is held through root.
        root->retain();
        root->onEnter();
        child = Node::create();
        child->setUserData(reinterpret_cast<void*>(intptr_t(3)));
        root->addChild(child);
    }
    void TearDown() override
    {
        // The ActionManager and the pool are shared with the other tests, so root leaves and is
        // cleaned up before its reference is dropped, and the pool is emptied last.
        root->onExit();
        root->cleanup();
        root->release();
        AutoreleasePool::getInstance().clear();
    }

    // A position track for key 3: x goes 0 -> 100 over frames 0..10, events at 4 and 8.
    TimelineAction* makeTimeline(int duration = 10)
    {
        TimelineAction* timeline = TimelineAction::create(duration);
        TimelineTrack* track = TimelineTrack::create();
        track->setActionTag(3);
        for (const auto& [index, x] : {std::pair{0, 0.0f}, std::pair{10, 100.0f}}) {
            PositionFrame* frame = PositionFrame::create();
            frame->setFrameIndex(index);
            frame->setPosition(Vec2(x, 0));
            track->addFrame(frame);
        }
        timeline->addTimeline(track);
        TimelineTrack* events = TimelineTrack::create();
        events->setActionTag(3);
        for (const char* name : {"four", "eight"}) {
            EventFrame* frame = EventFrame::create();
            // The first letter picks the index: "four" goes to frame 4, "eight" to frame 8.
            frame->setFrameIndex(name[0] == 'f' ? 4 : 8);
            frame->setEvent(name);
            events->addFrame(frame);
        }
        timeline->addTimeline(events);
        // The cast holds because the event track contains nothing but EventFrames. The callback
        // captures the fixture, so the timeline must not run on after the test.
        timeline->setFrameEventCallFunc(
            [this](TimelineFrame* f) { fired.push_back(static_cast<EventFrame*>(f)->getEvent()); });
        return timeline;
    }
    // At speed 1 a step of 1/60 s is one timeline frame.
    static void step(float seconds) { ActionManager::getInstance().update(seconds); }

    Node* root = nullptr;
    Node* child = nullptr;
    std::vector<std::string> fired;
};

TEST(TweenProgress, EveryTypeRunsFromZeroToOne)
{
    // Relies on the enumerators being consecutive; a type placed after BounceInOut would not be
    // covered.
    for (int type = int(TweenType::Linear); type <= int(TweenType::BounceInOut); ++type) {
        EXPECT_NEAR(tweenProgress(TweenType(type), {}, 0.0f), 0.0f, 1e-5f) << type;
        EXPECT_NEAR(tweenProgress(TweenType(type), {}, 1.0f), 1.0f, 1e-5f) << type;
    }
}

TEST(TweenProgress, CustomCurvesFollowTheirControlPoints)
{
    // Control points on the diagonal: linear.
    const std::vector<float> straight{0, 0, 0.25f, 0.25f, 0.75f, 0.75f, 1, 1};
    // The values are x, y pairs, and progress is looked up by x. Reading y directly at curve
    // parameter 0.3 would give 0.279, outside the tolerance.
    EXPECT_NEAR(tweenProgress(TweenType::Custom, straight, 0.3f), 0.3f, 1e-3f);
    // Both inner points at the top: a fast start.
    const std::vector<float> fast{0, 0, 0, 1, 0, 1, 1, 1};
    // Here x is s^3 and y is 1 - (1 - s)^3, so x = 0.2 means s = 0.585 and y is about 0.93.
    EXPECT_GT(tweenProgress(TweenType::Custom, fast, 0.2f), 0.5f);
    // Too few values: linear.
    EXPECT_FLOAT_EQ(tweenProgress(TweenType::Custom, {0, 0, 1, 1}, 0.4f), 0.4f);
    EXPECT_NEAR(tweenProgress(TweenType::QuadIn, {}, 0.5f), 0.25f, 1e-6f);
}

TEST_F(TimelineActionTest, APlayOnceTweensAndRestsOnItsLastFrame)
{
    TimelineAction* timeline = makeTimeline();
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 10, false);
    EXPECT_EQ(child->getPositionX(), 0.0f);
    for (int i = 0; i < 5; ++i)
        step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(child->getPositionX(), 50.0f);
    // Ten more steps make 15 in all, five past the end: x must stay at 100 and the events must not
    // fire again.
    for (int i = 0; i < 10; ++i)
        step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(child->getPositionX(), 100.0f);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_TRUE(timeline->isReachedEnd());
    // The editor timeline stays on its node after a play.
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(fired, (std::vector<std::string>{"four", "eight"}));
}

TEST_F(TimelineActionTest, ALongStepStillFiresTheEventsItPassed)
{
    TimelineAction* timeline = makeTimeline();
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 10, false);
    // Nine frames in one step land on 9, past both events. Checking only the frame landed on would
    // fire neither.
    step(9.0f / 60.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"four", "eight"}));
    EXPECT_FLOAT_EQ(child->getPositionX(), 90.0f);
}

TEST_F(TimelineActionTest, AJumpFiresNoEventsAndHoldsTheFrame)
{
    TimelineAction* timeline = makeTimeline();
    root->runAction(timeline);
    // Frame 6 lies beyond the event at 4, but a jump doesn't play the frames between. The full
    // second stepped afterwards must not move a paused timeline.
    timeline->gotoFrameAndPause(6);
    step(1.0f);
    EXPECT_FLOAT_EQ(child->getPositionX(), 60.0f);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimelineActionTest, ALoopWrapsAndFiresItsEventsEveryRound)
{
    TimelineAction* timeline = makeTimeline();
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 10, true);
    // A round is 10 frames long, so 23 steps are two rounds and 3 frames: x is 30. Two events in
    // each full round make 4, and the third round hasn't reached frame 4 yet.
    for (int i = 0; i < 23; ++i)
        step(1.0f / 60.0f);
    EXPECT_EQ(timeline->getCurrentFrame(), 3);
    EXPECT_FLOAT_EQ(child->getPositionX(), 30.0f);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(TimelineActionTest, SpeedScalesTimeAndNamedRangesPlayByName)
{
    TimelineAction* timeline = makeTimeline();
    timeline->setTimeSpeed(2.0f);
    timeline->addAnimationInfo({"half", 0, 5});
    // The name is taken, so this second range is ignored and "half" still ends at 5, not 10.
    timeline->addAnimationInfo({"half", 5, 10});
    root->runAction(timeline);
    EXPECT_FALSE(timeline->play("missing", false));
    ASSERT_TRUE(timeline->play("half", false));
    EXPECT_EQ(timeline->getEndFrame(), 5);
    // At double speed one 1/60 s step covers 2 frames.
    step(1.0f / 60.0f);
    EXPECT_EQ(timeline->getCurrentFrame(), 2);
    timeline->setTimeSpeed(-1.0f);
    EXPECT_FLOAT_EQ(timeline->getTimeSpeed(), 1.0f);
}

TEST_F(TimelineActionTest, ACopyHasItsOwnFramesAndBindsAnew)
{
    TimelineAction* timeline = makeTimeline();
    timeline->addAnimationInfo({"all", 0, 10});
    // The original is never run here. The copy starts with no node in its tracks and finds the
    // child by key once root runs it.
    TimelineAction* copy = timeline->clone();
    ASSERT_EQ(copy->getTimelines().size(), 2u);
    EXPECT_NE(copy->getTimelines()[0], timeline->getTimelines()[0]);
    EXPECT_EQ(copy->getTimelines()[0]->getNode(), nullptr);
    EXPECT_TRUE(copy->isAnimationInfoExists("all"));
    // Frame 1 is the key at x = 100. Moving it in the copy would show up in the original if the
    // two shared frames.
    static_cast<PositionFrame*>(copy->getTimelines()[0]->getFrames()[1].get())->setPosition(Vec2(10, 0));
    EXPECT_FLOAT_EQ(static_cast<PositionFrame*>(timeline->getTimelines()[0]->getFrames()[1].get())->getPosition().x,
                    100.0f);
    root->runAction(copy);
    EXPECT_EQ(copy->getTimelines()[0]->getNode(), child);
}

TEST_F(TimelineActionTest, FramesWithoutTweenHoldTheirValueUntilTheNext)
{
    TimelineAction* timeline = makeTimeline();
    // The flag on the key that opens a span governs the whole span, so frame 7 shows 0, not 70,
    // and the value changes at frame 10.
    timeline->getTimelines()[0]->getFrames()[0]->setTween(false);
    root->runAction(timeline);
    timeline->gotoFrameAndPause(7);
    EXPECT_FLOAT_EQ(child->getPositionX(), 0.0f);
    timeline->gotoFrameAndPause(10);
    EXPECT_FLOAT_EQ(child->getPositionX(), 100.0f);
}

} // namespace
