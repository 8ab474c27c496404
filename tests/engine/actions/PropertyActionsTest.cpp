/*
 * Runs actions on nodes through the fixture's manager and checks the properties they leave behind.
 * A test makes a node, hands an action to run(), steps time with frames() at 60 frames a second,
 * and reads the node partway or at the end. Partway reads pin down the path taken, and the
 * manager's count of running actions shows whether an action ended on time.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/ActionFixture.h"
#include "engine/scene/Sprite.h"

namespace engine::testing {
namespace {

using PropertyActionsTest = ActionFixture;

// Each action, run to its end on a node that starts from a known state, leaves the node where
// the action says. The start state is not the default, so "To" and "By" differ.
TEST_F(PropertyActionsTest, EachActionEndsWhereItSays)
{
    // The action is built by a function, so it is created when its own case runs and not while the
    // table is filled.
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<void(const Node&)> check;
    };
    // The last point is the end of the curve: BezierTo lands on (40, 0) itself, BezierBy on (10,
    // 20) + (40, 0) = (50, 20).
    const BezierCurve curve{Vec2(0.0f, 50.0f), Vec2(40.0f, 50.0f), Vec2(40.0f, 0.0f)};
    // Expected values follow from the start state set in the loop below. MoveBy adds: 10 + 7 and
    // 20 + 9. ScaleBy multiplies: 2 * 3 = 6. RotateBy keeps whole turns: 30 + 360 = 390. TintBy's
    // blue would be 250 + 10 = 260, past the top of its channel.
    const Case cases[] = {
        {"MoveTo", [] { return MoveTo::create(0.5f, Vec2(7.0f, 9.0f)); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(7.0f, 9.0f)); }},
        {"MoveBy", [] { return MoveBy::create(0.5f, Vec2(7.0f, 9.0f)); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(17.0f, 29.0f)); }},
        {"JumpTo", [] { return JumpTo::create(0.5f, Vec2(7.0f, 9.0f), 30.0f, 3); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(7.0f, 9.0f)); }},
        {"JumpBy", [] { return JumpBy::create(0.5f, Vec2(7.0f, 9.0f), 30.0f, 3); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(17.0f, 29.0f)); }},
        {"BezierTo", [curve] { return BezierTo::create(0.5f, curve); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(40.0f, 0.0f)); }},
        {"BezierBy", [curve] { return BezierBy::create(0.5f, curve); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(50.0f, 20.0f)); }},
        {"ScaleTo", [] { return ScaleTo::create(0.5f, 3.0f, 0.5f); },
         [](const Node& n) { EXPECT_EQ(n.getScaleX(), 3.0f); EXPECT_EQ(n.getScaleY(), 0.5f); }},
        {"ScaleBy", [] { return ScaleBy::create(0.5f, 3.0f); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.getScaleX(), 6.0f); EXPECT_FLOAT_EQ(n.getScaleY(), 6.0f); }},
        {"RotateBy", [] { return RotateBy::create(0.5f, 360.0f); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 390.0f); }},
        {"RotateTo", [] { return RotateTo::create(0.5f, 90.0f); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 90.0f); }},
        {"SkewTo", [] { return SkewTo::create(0.5f, 10.0f, -5.0f); },
         [](const Node& n) { EXPECT_EQ(n.getSkewX(), 10.0f); EXPECT_EQ(n.getSkewY(), -5.0f); }},
        {"SkewBy", [] { return SkewBy::create(0.5f, 10.0f, -5.0f); },
         [](const Node& n) { EXPECT_EQ(n.getSkewX(), 12.0f); EXPECT_EQ(n.getSkewY(), -3.0f); }},
        {"FadeTo", [] { return FadeTo::create(0.5f, 40); },
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 40); }},
        {"FadeIn", [] { return FadeIn::create(0.5f); }, [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"FadeOut", [] { return FadeOut::create(0.5f); }, [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"TintTo", [] { return TintTo::create(0.5f, 125, 125, 125); },
         [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(125, 125, 125)); }},
        {"TintBy", [] { return TintBy::create(0.5f, 100, -50, 10); },
         [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(200, 50, 255)); }},   // blue held at 255
        {"Place", [] { return Place::create(Vec2(-4.0f, 4.0f)); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(-4.0f, 4.0f)); }},
        {"Hide", [] { return Hide::create(); }, [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"ToggleVisibility", [] { return ToggleVisibility::create(); },
         [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = makeNode(Vec2(10.0f, 20.0f));
        node->setScale(2.0f);
        node->setRotation(30.0f);
        node->setSkewX(2.0f);
        node->setSkewY(2.0f);
        node->setOpacity(128);
        node->setColor(Color3B(100, 100, 250));
        // Started after the state is set, since the relative actions build on what the node holds.
        run(c.make(), node.get());
        // 30 frames are the full 0.5 s; instant actions such as Place are long done by then.
        frames(30);
        // An action could pass through its goal and still be running, so its removal is checked
        // too.
        EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 0u);
        c.check(*node);
    }
}

// From 350 to 10 the turn is +20, not -340, so halfway is 350 + 10 = 360. Taking the angle modulo
// 360 accepts an end of 370 as well as 10.
TEST_F(PropertyActionsTest, RotateToTurnsTheShortWayRound)
{
    RefPtr<Node> node = makeNode();
    node->setRotation(350.0f);
    run(RotateTo::create(0.5f, 10.0f), node.get());
    frames(15);
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.0f), 0.0f, 1e-3f);   // through 360, not back through 180
    frames(15);
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.0f), 10.0f, 1e-3f);
}

// Two hops in 1 s take 30 frames each, so the tops fall at frames 15 and 45 and the landing
// between them at frame 30. The move itself is zero, which leaves y as the bare hop height.
TEST_F(PropertyActionsTest, JumpsPeakAtHalfOfEachHop)
{
    RefPtr<Node> node = makeNode();
    run(JumpBy::create(1.0f, Vec2(), 50.0f, 2), node.get());
    frames(15);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3f);
    frames(15);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3f);
    frames(15);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3f);
}

// "Shrink while moving up" and "jump while sliding": moves on one node add up.
TEST_F(PropertyActionsTest, MovesRunningTogetherAddUp)
{
    RefPtr<Node> node = makeNode(Vec2(5.0f, 5.0f));
    // The actions have to add their own change to the position. If each wrote its start plus its
    // own offset, the last to run would win, and halfway the node would stand at (5, 25) instead
    // of (55, 75).
    run(MoveBy::create(0.5f, Vec2(100.0f, 0.0f)), node.get());
    run(MoveBy::create(0.5f, Vec2(0.0f, 100.0f)), node.get());
    run(JumpBy::create(0.5f, Vec2(), 20.0f, 1), node.get());
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 55.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 75.0f, 1e-3f);   // 5 + 50 + the hop's top
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 105.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 105.0f, 1e-3f);
}

TEST_F(PropertyActionsTest, AnEasedMoveOvershootsAndStillLandsExactlyOnTime)
{
    RefPtr<Node> node = makeNode();
    run(EaseBackOut::create(MoveTo::create(0.5f, Vec2(100.0f, 0.0f))), node.get());
    float furthest = 0.0f;
    // Stops one frame short of the 30 that make 0.5 s: the ease has passed 100 by then, yet the
    // action must still be running.
    for (int i = 0; i < 29; ++i) {
        frames(1);
        furthest = std::max(furthest, node->getPositionX());
    }
    EXPECT_GT(furthest, 100.0f);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(100.0f, 0.0f));
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
}

// Eased progress below 0 must hold the opacity at 255, not wrap it round to a small value.
TEST_F(PropertyActionsTest, EasedFadesAndTintsHoldTheirChannelsInRange)
{
    RefPtr<Node> node = makeNode();
    node->setColor(Color3B(0, 0, 0));
    // The back curve dips to about -0.088 at half time. Opacity would then be 255 * 1.088 = 277,
    // which wraps to 21 in eight bits, and red would fall below 0.
    run(EaseBackIn::create(FadeOut::create(1.0f)), node.get());
    run(EaseBackIn::create(TintTo::create(1.0f, Color3B::WHITE)), node.get());
    int lastOpacity = 255;
    int lastRed = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        // Comparing with the frame before catches a wrap at any point: opacity may not rise again,
        // nor red drop back.
        EXPECT_LE(node->getOpacity(), lastOpacity) << "frame " << i;
        EXPECT_GE(node->getColor().r, lastRed) << "frame " << i;
        lastOpacity = node->getOpacity();
        lastRed = node->getColor().r;
    }
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getColor(), Color3B::WHITE);
}

TEST_F(PropertyActionsTest, AReversedEaseRetracesThePathAtTheSamePace)
{
    RefPtr<Node> node = makeNode(Vec2(100.0f, 0.0f));
    RefPtr<ActionEase> there(EaseSineIn::create(MoveBy::create(1.0f, Vec2(100.0f, 0.0f))));
    // A reversed ease plays its curve backwards, so at a quarter of the time x is 100 *
    // sineIn(0.75) = 61.7. Easing the way back with sineIn afresh would give 92.4.
    run(there->reverse(), node.get());
    frames(15);
    // A quarter of the way back is three quarters of the way there.
    EXPECT_NEAR(node->getPositionX(), 100.0f * easing::sineIn(0.75f), 1e-3f);
    frames(45);
    EXPECT_EQ(node->getPosition(), Vec2());
}

TEST_F(PropertyActionsTest, CallsSeeTheirTargetAndShowActsOnTheRunningNode)
{
    RefPtr<Node> node = makeNode();
    node->setVisible(false);
    Node* seen = nullptr;
    // Both are instant, so one frame is enough for the whole sequence, and `seen` is written while
    // it is still in scope.
    run(Sequence::create(Show::create(), CallFuncN::create([&](Node* target) { seen = target; })), node.get());
    frames(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(seen, node.get());
}

TEST_F(PropertyActionsTest, FlipsMirrorSpritesAndLeavePlainNodesAlone)
{
    RefPtr<Sprite> sprite(Sprite::create());
    RefPtr<Node> plain = makeNode();
    run(Sequence::create(FlipX::create(true), FlipY::create(true)), sprite.get());
    // A plain node can't be flipped; the actions must pass over it and still finish, which the
    // count of 0 below confirms.
    run(Sequence::create(FlipX::create(true), FlipY::create(true)), plain.get());
    frames(1);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_EQ(manager.getNumberOfRunningActions(), 0u);
}

} // namespace
} // namespace engine::testing
