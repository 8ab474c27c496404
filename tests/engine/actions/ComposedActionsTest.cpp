/*
 * Tests the actions that are built from other actions: sequences, spawns, repeats, speed and
 * easing. Calls placed between timed steps write to a log or a counter, and the tests step the
 * manager by hand and compare what ran, in which order and on which frame. At 1/60 s a frame, 0.1
 * s is 6 frames, and the expected frame numbers are worked out from that. Several cases use a
 * single very long frame or steps without length, where one update has to run several steps.
 */
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/ActionFixture.h"

namespace engine::testing {
namespace {

using ComposedActionsTest = ActionFixture;

// A wait that grows by 0.1 s each time it starts, like a random wait that draws a new length
// on every run: composed actions must read a step's length when the step starts.
class GrowingDelay final : public DelayTime {
public:
    static GrowingDelay* create() { return autoreleased(new GrowingDelay()); }
    void startWithTarget(Node* target) override
    {
        // The length grows before the base class starts the wait, so the first start already waits
        // 0.1 s, the second 0.2 s and the third 0.3 s.
        _length += 0.1f;
        setDuration(_length);
        DelayTime::startWithTarget(target);
    }

private:
    // Kept from one run to the next: a repeat that starts the same object again finds the previous
    // length here.
    float _length = 0.0f;
};

// The log is captured by reference and must outlive the action; the text is copied into the call,
// so a temporary will do.
CallFunc* record(std::vector<std::string>& log, const std::string& what)
{
    return CallFunc::create([&log, what] { log.push_back(what); });
}

TEST_F(ComposedActionsTest, SequenceRunsEachCallOnceOnItsFrame)
{
    RefPtr<Node> node = makeNode();
    std::vector<std::string> log;
    std::vector<int> frameOfCall;
    int frame = 0;
    run(Sequence::create(record(log, "start"), DelayTime::create(0.2f), record(log, "middle"),
                         MoveBy::create(0.3f, Vec2(10.0f, 0.0f)), record(log, "end")),
        node.get());
    // The frame counter starts at 1, so a call made in the very first update is noted as frame 1.
    for (frame = 1; frame <= 60; ++frame) {
        const size_t before = log.size();
        frames(1);
        // Notes a frame once if the log grew in it, however many calls were made; the log itself
        // shows that each call ran once.
        if (log.size() != before)
            frameOfCall.push_back(frame);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"start", "middle", "end"}));
    // "start" has nothing before it and runs in frame 1. The 0.2 s wait ends on frame 12, and the
    // 0.3 s move 18 frames later, on frame 30.
    EXPECT_EQ(frameOfCall, (std::vector<int>{1, 12, 30}));
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 0.0f));
}

TEST_F(ComposedActionsTest, OneLongFrameRunsEveryStepItJumpsOverOnceAndInOrder)
{
    RefPtr<Node> node = makeNode();
    std::vector<std::string> log;
    run(Sequence::create(DelayTime::create(0.2f), record(log, "a"), MoveBy::create(0.3f, Vec2(10.0f, 0.0f)),
                         record(log, "b"), Spawn::create(record(log, "c"), DelayTime::create(0.1f)), record(log, "d")),
        node.get());
    // The steps last 0.2 + 0.3 + 0.1 = 0.6 s, so one 5 s update jumps over all of them. The five
    // normal frames after it would show up a call that runs a second time.
    frames(1, 5.0f);
    frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(node->getPosition(), Vec2(10.0f, 0.0f));
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
}

TEST_F(ComposedActionsTest, SequenceOfOnlyCallsRunsThemAllInTheFirstFrame)
{
    RefPtr<Node> node = makeNode();
    std::vector<std::string> log;
    // The null stands in the middle on purpose: the calls after it must still run, so it can't be
    // taken for the end of the list.
    run(Sequence::create({record(log, "1"), nullptr, record(log, "2"), record(log, "3")}), node.get());
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3"}));   // the missing step is left out
}

TEST_F(ComposedActionsTest, SpawnRunsItsActionsTogetherForTheLongestLength)
{
    RefPtr<Node> node = makeNode();
    int calls = 0;
    RefPtr<Spawn> spawn(Spawn::create(MoveBy::create(0.25f, Vec2(50.0f, 0.0f)), ScaleTo::create(0.5f, 3.0f),
                                      CallFunc::create([&] { ++calls; })));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    run(spawn.get(), node.get());
    // 15 frames are 0.25 s: the move has reached its end while the scaling is only halfway, so the
    // spawn must hold the finished move in place until frame 30.
    frames(15);
    EXPECT_EQ(node->getPosition(), Vec2(50.0f, 0.0f));
    EXPECT_LT(node->getScaleX(), 3.0f);
    frames(15);
    EXPECT_EQ(node->getScaleX(), 3.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
}

TEST_F(ComposedActionsTest, RepeatRunsItsCountAndEndsOnTime)
{
    struct Case {
        const char* name;
        float dt;
        int frames;
    };
    // Three runs of 0.1 s take 0.3 s, or 18 frames. The 10 s frame must fit all three into one
    // update and give the same result.
    const Case cases[] = {{"frame by frame", kFrame, 18}, {"one long frame", 10.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = makeNode();
        int calls = 0;
        run(Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2(1.0f, 0.0f)), CallFunc::create([&] { ++calls; })), 3),
            node.get());
        frames(c.frames - 1, c.dt);
        // After 17 frames the runs ending on frames 6 and 12 have made their calls, and the third
        // is due on frame 18. In the one-frame case nothing has been stepped yet, so the count is
        // 0.
        EXPECT_EQ(calls, c.frames == 1 ? 0 : 2);
        frames(1, c.dt);
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(node->getPosition(), Vec2(3.0f, 0.0f));
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 0u);
    }
}

TEST_F(ComposedActionsTest, RepeatOfACallRunsItEveryTime)
{
    RefPtr<Node> node = makeNode();
    int calls = 0;
    // A call has no length, so all four runs fall into the first update instead of being spread
    // over four frames.
    run(Repeat::create(CallFunc::create([&] { ++calls; }), 4), node.get());
    frames(1);
    EXPECT_EQ(calls, 4);
}

TEST_F(ComposedActionsTest, RepeatForeverIsNeverDoneAndKeepsItsPace)
{
    RefPtr<Node> node = makeNode();
    int calls = 0;
    RefPtr<Action> forever(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }))));
    run(forever.get(), node.get());
    // One run takes 6 frames, so 600 frames must give exactly 100 calls. If each run began late by
    // a rounding error or a leftover part of a frame, the count would fall short.
    frames(600);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 1u);
    EXPECT_EQ(calls, 100);   // 10 s of 0.1 s runs: no run lost to float drift
}

TEST_F(ComposedActionsTest, AStepThatPicksItsLengthOnStartGetsAFreshLengthEveryRun)
{
    RefPtr<Node> node = makeNode();
    std::vector<int> callFrames;
    // Declared outside the loop because the call captures it by reference and reads the current
    // frame number when it runs.
    int frame = 0;
    run(RepeatForever::create(Sequence::create(GrowingDelay::create(), CallFunc::create([&] { callFrames.push_back(frame); }))),
        node.get());
    // The fourth wait lasts 0.4 s, or 24 frames, and would end on frame 60, so 40 frames show
    // exactly three calls.
    for (frame = 1; frame <= 40; ++frame)
        frames(1);
    // Waits of 0.1, 0.2 and 0.3 s: calls on frames 6, 6 + 12 and 18 + 18.
    EXPECT_EQ(callFrames, (std::vector<int>{6, 18, 36}));
}

TEST_F(ComposedActionsTest, SpeedScalesTime)
{
    RefPtr<Node> node = makeNode();
    // At double speed the 1 s move needs 0.5 s, so it must be unfinished after 29 frames and
    // exactly at its end after 30.
    run(Speed::create(MoveTo::create(1.0f, Vec2(40.0f, 0.0f)), 2.0f), node.get());
    frames(29);
    EXPECT_NE(node->getPosition(), Vec2(40.0f, 0.0f));
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(40.0f, 0.0f));
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
}

TEST_F(ComposedActionsTest, AReversedSequenceRetracesItsSteps)
{
    RefPtr<Node> node = makeNode(Vec2(10.0f, 10.0f));
    RefPtr<Sequence> there(Sequence::create(MoveBy::create(0.2f, Vec2(30.0f, 0.0f)), RotateBy::create(0.2f, 90.0f),
                                            ScaleBy::create(0.2f, 2.0f)));
    // Both halves take 0.6 s, together 1.2 s or 72 frames. The way back has to undo the move, the
    // turn and the scaling; the small tolerances allow for rounding in the relative steps.
    run(Sequence::create(there.get(), there->reverse()), node.get());
    frames(72);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4f);
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-4f);
    EXPECT_NEAR(node->getScaleX(), 1.0f, 1e-5f);

    // A step without a reverse (a MoveTo does not know where it came from) gives none.
    RefPtr<Sequence> absolute(Sequence::create(MoveTo::create(0.2f, Vec2()), DelayTime::create(0.1f)));
    EXPECT_EQ(absolute->reverse(), nullptr);
}

TEST_F(ComposedActionsTest, AClonedSequenceRunsOnItsOwn)
{
    RefPtr<Node> first = makeNode();
    RefPtr<Node> second = makeNode();
    RefPtr<Sequence> original(Sequence::create(MoveBy::create(0.5f, Vec2(20.0f, 0.0f)), ScaleTo::create(0.5f, 2.0f)));
    run(original.get(), first.get());
    frames(30);
    // The clone is taken while the original is halfway, with its move done and its scaling still
    // to come. It must nevertheless start from the beginning: its 1 s takes all of the 60 frames
    // below, while the original needs only 30 of them.
    run(original->clone(), second.get());
    frames(60);
    EXPECT_EQ(first->getPosition(), Vec2(20.0f, 0.0f));
    EXPECT_EQ(second->getPosition(), Vec2(20.0f, 0.0f));
    EXPECT_EQ(second->getScaleX(), 2.0f);
}

TEST_F(ComposedActionsTest, AnEasedSequenceStillRunsItsCallOnce)
{
    RefPtr<Node> node = makeNode();
    int calls = 0;
    // This easing swings below 0 near the start and beyond 1 near the end, so the time passed to
    // the sequence also runs backwards. The call in the middle must still run once, and the node
    // must stop at exactly 20 + 20 = 40.
    run(EaseBackInOut::create(Sequence::create(MoveBy::create(0.5f, Vec2(20.0f, 0.0f)), CallFunc::create([&] { ++calls; }),
                                               MoveBy::create(0.5f, Vec2(20.0f, 0.0f)))),
        node.get());
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(40.0f, 0.0f));
}

} // namespace
} // namespace engine::testing
