#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/ActionFixture.h"

namespace engine::testing {
namespace {

using ActionManagerTest = ActionFixture;

// An action of duration d ends on the frame where the elapsed time reaches d: not one frame
// early, and not one late because summed float frame times fall a hair short.
TEST_F(ActionManagerTest, AMoveEndsExactlyOnTheFrameItsDurationIsReached)
{
    struct Case {
        float duration;
        float dt;
        int frames;
    };
    const Case cases[] = {
        {0.5f, 1.0f / 60.0f, 30}, {1.0f, 1.0f / 60.0f, 60}, {0.3f, 1.0f / 60.0f, 18},
        {2.0f, 1.0f / 60.0f, 120}, {0.1f, 1.0f / 30.0f, 3}, {1.4f, 0.7f, 2},
        // Summed frame times that fall a hair short of the duration in float.
        {0.1f, 1.0f / 50.0f, 5}, {0.3f, 1.0f / 50.0f, 15}, {4.9f, 0.7f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.duration << " s in steps of " << c.dt);
        RefPtr<Node> node = makeNode();
        const Vec2 end(300.0f, -120.0f);
        run(MoveTo::create(c.duration, end), node.get());

        frames(c.frames - 1, c.dt);
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 1u);
        EXPECT_NE(node->getPosition(), end);

        frames(1, c.dt);
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 0u);
        EXPECT_EQ(node->getPosition(), end);
    }
}

TEST_F(ActionManagerTest, TheFirstFrameAlreadyMovesTheNode)
{
    RefPtr<Node> node = makeNode();
    run(MoveBy::create(0.5f, Vec2(30.0f, 0.0f)), node.get());
    frames(1);
    EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-4f);
}

TEST_F(ActionManagerTest, IsDoneOnlyAtTheEnd)
{
    RefPtr<Node> node = makeNode();
    RefPtr<Action> move(MoveBy::create(0.1f, Vec2(10.0f, 0.0f)));
    run(move.get(), node.get());
    frames(5);
    EXPECT_FALSE(move->isDone());
    frames(1);
    EXPECT_TRUE(move->isDone());
    EXPECT_EQ(move->getTarget(), nullptr);   // stopped and let go of the node
}

TEST_F(ActionManagerTest, StoppingByTagStopsOnlyThatTagOnThatNode)
{
    RefPtr<Node> node = makeNode();
    RefPtr<Node> other = makeNode();
    auto tagged = [](int tag) {
        Action* action = RepeatForever::create(RotateBy::create(1.0f, 90.0f));
        action->setTag(tag);
        return action;
    };
    run(tagged(8892), node.get());
    run(tagged(8893), node.get());
    run(tagged(8892), node.get());
    run(tagged(8892), other.get());

    manager.removeActionByTag(8892, node.get());   // the first one only
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 2u);
    ASSERT_NE(manager.getActionByTag(8892, node.get()), nullptr);

    manager.removeAllActionsByTag(8892, node.get());
    EXPECT_EQ(manager.getActionByTag(8892, node.get()), nullptr);
    EXPECT_NE(manager.getActionByTag(8893, node.get()), nullptr);
    EXPECT_NE(manager.getActionByTag(8892, other.get()), nullptr);

    manager.removeActionByTag(12345, node.get());   // no such tag: nothing happens
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 1u);
}

TEST_F(ActionManagerTest, StopAllLeavesTheNodeWhereItIsAndOtherNodesRunning)
{
    RefPtr<Node> node = makeNode();
    RefPtr<Node> other = makeNode();
    run(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)), node.get());
    run(ScaleTo::create(1.0f, 2.0f), node.get());
    run(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)), other.get());
    frames(30);

    node->stopAllActions();
    const Vec2 stoppedAt = node->getPosition();
    frames(30);
    EXPECT_EQ(node->getPosition(), stoppedAt);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(other->getPositionX(), 60.0f, 1e-3f);
}

TEST_F(ActionManagerTest, APausedTargetDoesNotAdvanceUntilResumed)
{
    RefPtr<Node> node = makeNode();
    RefPtr<Node> waiting = makeNode();
    run(MoveTo::create(0.5f, Vec2(100.0f, 0.0f)), node.get());
    manager.addAction(MoveTo::create(0.5f, Vec2(100.0f, 0.0f)), waiting.get(), /*paused*/ true);
    frames(10);
    manager.pauseTarget(node.get());
    const Vec2 pausedAt = node->getPosition();
    frames(60);
    EXPECT_EQ(node->getPosition(), pausedAt);
    EXPECT_EQ(waiting->getPosition(), Vec2());

    manager.resumeTarget(node.get());
    manager.resumeTarget(waiting.get());
    frames(20);
    EXPECT_EQ(node->getPosition(), Vec2(100.0f, 0.0f));
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(waiting.get()), 1u);
    frames(10);
    EXPECT_EQ(waiting->getPosition(), Vec2(100.0f, 0.0f));
}

TEST_F(ActionManagerTest, PausingANodeBeforeItGetsActionsHoldsThemToo)
{
    RefPtr<Node> node = makeNode();
    manager.pauseTarget(node.get());
    run(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)), node.get());
    frames(40);
    EXPECT_EQ(node->getPosition(), Vec2());
    EXPECT_TRUE(manager.isTargetPaused(node.get()));
}

TEST_F(ActionManagerTest, RefusesAMissingActionOrTargetAndAnActionAlreadyRunning)
{
    RefPtr<Node> node = makeNode();
    RefPtr<Node> other = makeNode();
    manager.addAction(nullptr, node.get(), false);
    manager.addAction(MoveBy::create(1.0f, Vec2(1.0f, 0.0f)), nullptr, false);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);

    Action* move = MoveBy::create(1.0f, Vec2(60.0f, 0.0f));
    run(move, node.get());
    run(move, other.get());
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(other.get()), 0u);
    EXPECT_EQ(move->getTarget(), node.get());
}

TEST_F(ActionManagerTest, AStoppedActionCanBeRunAgain)
{
    RefPtr<Node> node = makeNode();
    RefPtr<Action> move(MoveBy::create(0.5f, Vec2(30.0f, 0.0f)));
    run(move.get(), node.get());
    frames(30);
    run(move.get(), node.get());
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(60.0f, 0.0f));
}

// ---- changes made from inside a step -------------------------------------------------------

TEST_F(ActionManagerTest, ANodeRemovedMidSequenceStopsItsActionsWithoutACrash)
{
    RefPtr<Node> parent = makeNode();
    Node* child = Node::create();
    parent->addChild(child);
    bool reachedAfterRemoval = false;
    run(Sequence::create(MoveBy::create(0.1f, Vec2(5.0f, 0.0f)),
                         CallFunc::create([child] { child->removeFromParent(); }),
                         MoveBy::create(0.1f, Vec2(5.0f, 0.0f)),
                         CallFunc::create([&] { reachedAfterRemoval = true; })),
        child);
    run(RepeatForever::create(RotateBy::create(1.0f, 360.0f)), child);
    frames(1);   // the pool lets go of the child: the parent is its only owner now

    frames(30, 0.01f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_FALSE(reachedAfterRemoval);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RemoveSelfInASequenceEndsTheSequenceThere)
{
    RefPtr<Node> parent = makeNode();
    Node* child = Node::create();
    parent->addChild(child);
    int calls = 0;
    run(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++calls; })), child);
    frames(1);
    frames(60);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ANodeReleasedBetweenFramesTakesItsActionsWithIt)
{
    RefPtr<Node> node = makeNode();
    int calls = 0;
    run(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })), node.get());
    frames(5);
    node.reset();   // the last owner goes: the node's destructor removes its actions
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
    frames(60);
    EXPECT_EQ(calls, 0);
}

// A call that stops actions of nodes stepped before and after it in the same frame, and its own.
TEST_F(ActionManagerTest, ACallMayStopAnyActionIncludingItsOwn)
{
    RefPtr<Node> before = makeNode();
    RefPtr<Node> caller = makeNode();
    RefPtr<Node> after = makeNode();
    run(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)), before.get());
    int calls = 0;
    run(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
            ++calls;
            before->stopAllActions();
            after->stopAllActions();
            caller->stopAllActions();
        }), MoveBy::create(1.0f, Vec2(60.0f, 0.0f))),
        caller.get());
    run(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)), after.get());

    frames(6);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
    const float afterX = after->getPositionX();
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(caller->getPosition(), Vec2());
    EXPECT_EQ(after->getPositionX(), afterX);
}

// An action started from inside a step takes its first step in the next frame.
TEST_F(ActionManagerTest, AnActionStartedFromACallBeginsInTheNextFrame)
{
    RefPtr<Node> node = makeNode();
    RefPtr<Node> other = makeNode();
    run(CallFunc::create([&] {
            run(MoveBy::create(0.5f, Vec2(30.0f, 0.0f)), node.get());
            run(MoveBy::create(0.5f, Vec2(30.0f, 0.0f)), other.get());
        }),
        node.get());
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2());
    EXPECT_EQ(other->getPosition(), Vec2());
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(30.0f, 0.0f));
    EXPECT_EQ(other->getPosition(), Vec2(30.0f, 0.0f));
}

} // namespace
} // namespace engine::testing

namespace engine::testing {
namespace {

// Targets that leave in bulk (a scene ending) are dropped in batches; the ones that stay must
// keep their actions, their pauses and their order through every batch.
TEST_F(ActionManagerTest, TargetsLeavingInBulkLeaveTheOthersRunning)
{
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 100; ++i) {
        nodes.push_back(makeNode());
        run(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)), nodes.back().get());
    }
    manager.pauseTarget(nodes[99].get());
    // Ends ninety of them, one at a time, as destroyed nodes do.
    for (int i = 0; i < 90; ++i)
        nodes[size_t(i)]->stopAllActions();
    EXPECT_EQ(manager.getNumberOfRunningActions(), 10u);

    frames(30);
    for (int i = 90; i < 99; ++i)
        EXPECT_NEAR(nodes[size_t(i)]->getPositionX(), 30.0f, 1e-3f) << i;
    EXPECT_EQ(nodes[99]->getPositionX(), 0.0f);
    EXPECT_TRUE(manager.isTargetPaused(nodes[99].get()));
    EXPECT_EQ(nodes[0]->getPositionX(), 0.0f);

    // A target that left can come back and gets a fresh entry.
    run(MoveBy::create(0.5f, Vec2(0.0f, 30.0f)), nodes[0].get());
    manager.resumeTarget(nodes[99].get());
    frames(30);
    EXPECT_NEAR(nodes[0]->getPositionY(), 30.0f, 1e-3f);
    EXPECT_NEAR(nodes[99]->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 1u);   // node 99's second half
}

// Stopping an action by itself finds it wherever it runs, after others came and went.
TEST_F(ActionManagerTest, StoppingOneActionFindsItAmongMany)
{
    std::vector<RefPtr<Node>> nodes;
    std::vector<RefPtr<Action>> moves;
    for (int i = 0; i < 20; ++i) {
        nodes.push_back(makeNode());
        moves.emplace_back(MoveBy::create(1.0f, Vec2(60.0f, 0.0f)));
        run(moves.back().get(), nodes.back().get());
    }
    for (int i = 0; i < 15; ++i)
        nodes[size_t(i)]->stopAllActions();
    manager.removeAction(moves[17].get());
    frames(1);
    EXPECT_EQ(nodes[17]->getPositionX(), 0.0f);
    EXPECT_GT(nodes[18]->getPositionX(), 0.0f);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 4u);
    // A removed action can run again.
    run(moves[17].get(), nodes[17].get());
    EXPECT_EQ(manager.getNumberOfRunningActions(), 5u);
}

} // namespace
} // namespace engine::testing
