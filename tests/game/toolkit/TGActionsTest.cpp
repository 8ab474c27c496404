// The instant and random-delay actions inside real sequences, stepped at 1/60 s.

#include <set>

#include "ToolkitStage.h"
#include "engine/actions/Actions.h"
#include "game/toolkit/TGActions.h"

using engine::Vec2;
using toolkittest::ToolkitStage;

namespace {
// Runs the toolkit's actions on nodes of a test stage and checks the nodes after an exact number
// of frames. At 1/60 s a frame, half a second is 30 frames, so the tests look just before and just
// after a step is due. The actions sit in sequences with engine actions, which also shows that an
// instant step hands over to the next one.
class TGActionsTest : public ToolkitStage {};
} // namespace

TEST_F(TGActionsTest, ARandomDelayWithEqualBoundsWaitsExactlyThatLong)
{
    TGSprite* node = box({100, 100});
    int calls = 0;
    node->runAction(engine::Sequence::create(TGActionDelayTimeRandom::create(0.5f, 0.5f),
                                             engine::CallFunc::create([&calls] { ++calls; })));
    // 29 frames are 0.483 s, still short of the 0.5 s; the 30th completes the wait and the
    // callback runs in that same frame.
    frames(29);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TGActionsTest, ARepeatedRandomDelayDrawsAFreshLengthEachTime)
{
    TGSprite* node = box({100, 100});
    auto* wait = TGActionDelayTimeRandom::create(0.5f, 1.5f);
    std::vector<float> lengths;
    std::vector<uint64_t> callFrames;
    uint64_t frame = 0;
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(wait, engine::CallFunc::create([&] {
        // The duration is read at the end of each round, before the next round draws another, so
        // it belongs to the wait that has just passed.
        lengths.push_back(wait->getDuration());
        callFrames.push_back(frame);
    }))));
    for (; frame < 60 * 20; ++frame)
        frames(1);

    // 1200 frames are 20 s, and a round stays under 1.5 s, so at least 20 / 1.5 = 13 whole rounds
    // fit.
    ASSERT_GE(lengths.size(), 13u);
    std::set<float> distinct(lengths.begin(), lengths.end());
    // Asking for more than half leaves room for a length that happens to be drawn twice.
    EXPECT_GT(distinct.size(), lengths.size() / 2) << "each run waits a length of its own";
    for (size_t i = 0; i < lengths.size(); ++i) {
        EXPECT_GE(lengths[i], 0.5f);
        EXPECT_LT(lengths[i], 1.5f);
        if (i > 0) { // the wait between two calls is the length drawn for it, to a frame
            // Waits end on whole frames, hence one frame of tolerance; the extra 1e-4 absorbs
            // float rounding.
            EXPECT_NEAR(float(callFrames[i] - callFrames[i - 1]) / 60.0f, lengths[i], 1.0f / 60.0f + 1e-4f);
        }
    }
}

TEST_F(TGActionsTest, ShowAndHideActOnTheNodeTheyWereGivenNotOnTheRunner)
{
    TGSprite* runner = box({100, 100});
    TGSprite* other = box({300, 100});
    other->setVisible(false);
    // The runner only carries the action; its own visibility is checked to stay as it was.
    runner->runAction(TGActionShow::create(other));
    frames(1);
    EXPECT_TRUE(other->isVisible());
    EXPECT_TRUE(runner->isVisible());
    runner->runAction(TGActionHide::create(other));
    frames(1);
    EXPECT_FALSE(other->isVisible());
    EXPECT_TRUE(runner->isVisible());
}

TEST_F(TGActionsTest, EnabledStepsAroundAMoveDisableTheNodeAndItsToolkitChildrenForTheMove)
{
    TGSprite* node = box({100, 100});
    TGSprite* child = box({10, 10}, {10, 10}, node);
    node->runAction(engine::Sequence::create(TGActionSetEnabled::create(false, true),
                                             engine::MoveBy::create(0.5f, Vec2(100, 0)),
                                             TGActionSetEnabled::create(true, true)));
    frames(1);
    EXPECT_FALSE(node->isEnabled());
    EXPECT_FALSE(child->isEnabled());
    // 29 of the move's 30 frames have passed, so the lock must still hold; the next frame finishes
    // the move and runs the enabling step as well.
    frames(28);
    EXPECT_FALSE(child->isEnabled());
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(200, 100));
    EXPECT_TRUE(node->isEnabled());
    EXPECT_TRUE(child->isEnabled());
}

TEST_F(TGActionsTest, ZOrderUserTagAndEnabledReachTheRunnerAndLeavePlainNodesAlone)
{
    TGSprite* node = box({100, 100});
    node->runAction(engine::Sequence::create(TGActionSetZOrder::create(7), TGActionSetUserTag::create(2.5f)));
    engine::Node* plain = engine::Node::create();
    scene->addChild(plain);
    // A plain node has neither a user tag nor an enabled flag. The z order comes last, so reaching
    // 3 proves that the two steps before it passed without stopping the sequence.
    plain->runAction(engine::Sequence::create(TGActionSetUserTag::create(1.0f), TGActionSetEnabled::create(false, true),
                                              TGActionSetZOrder::create(3)));
    frames(1);
    EXPECT_EQ(node->getLocalZOrder(), 7);
    EXPECT_FLOAT_EQ(node->getUserTag(), 2.5f);
    EXPECT_EQ(plain->getLocalZOrder(), 3);
}
