// Node effects under their action tags and lengths, stepped frame by frame on the virtual clock,
// and the placement helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/scenes/PUtils.h"
#include "game/toolkit/TGLayer.h"
#include "game/toolkit/TGSprite.h"

using engine::Vec2;

namespace {

// The length of one step. The tests of effect lengths use it to look just before and just after an
// end.
constexpr float kFrame = 1.0f / 60.0f;

// A scene on a virtual clock, stepped directly through the director's stepTime. Effects that act
// at once are checked right after the call, and the others after run has stepped the frames; no
// files or settings are involved.
class Effects : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Clock::setCurrent(&clock);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override
    {
        // The director ends while the clock still exists, and the pointer to the member clock is
        // dropped before the fixture goes.
        engine::Director::getInstance().end();
        engine::Clock::setCurrent(nullptr);
    }

    // A toolkit sprite on the stage that has saved scale 2, rotation 30 and position (100, 200).
    TGSprite* savedSprite()
    {
        TGSprite* sprite = TGSprite::create();
        sprite->setContentSize(engine::Size(40, 40));
        sprite->setScale(2.0f);
        sprite->setRotation(30.0f);
        sprite->setPosition(100, 200);
        // Has to come after the setters, because it records the values that the effects later
        // start from and return to. What a test changes afterwards alters the live values but not
        // the saved ones.
        sprite->saveCurrentProperties();
        scene->addChild(sprite);
        return sprite;
    }

    // Steps whole frames, rounded to the nearest: 0.3 s is 18 frames and 0.15 s is 9. The pool is
    // emptied after each step, so an object that nothing holds any more is gone by the next frame
    // and must not be read by the test.
    void run(float seconds)
    {
        const int count = int(std::lround(seconds / kFrame));
        for (int i = 0; i < count; ++i) {
            clock.advanceFrame();
            engine::Director::getInstance().stepTime(kFrame);
            engine::AutoreleasePool::getInstance().clear();
        }
    }

    engine::VirtualClock clock;
    engine::Scene* scene = nullptr;
};

// Each effect runs under its tag for exactly its length and leaves the node as saved.
TEST_F(Effects, FiniteEffectsRunUnderTheirTagForTheirLength)
{
    struct Case {
        const char* name;
        std::function<void(engine::Node*)> play;
        int tag;
        // In seconds, counted from the call.
        float length;
    };
    // Each length is built from the arguments. A bounce takes 4.667 times its unit, so 0.3 gives
    // 1.4001 s; a wave takes 0.2 s plus 0.8 s a round; a jump takes 0.5 s a hop; a pulse takes 0.9
    // s plus its pause, so two with 0.5 s pauses make 2.8 s.
    const std::vector<Case> cases = {
        {"bounce", [](engine::Node* n) { PUtils::playItemBounceEffect(n, 0.3f); }, 1013, 0.3f * 4.667f},
        {"bounce twice", [](engine::Node* n) { PUtils::playItemBounceEffect(n, 2, 0.3f); }, 1013, 2 * 0.3f * 4.667f},
        {"wave", [](engine::Node* n) { PUtils::playNodeWaveEffect(n, 2); }, 1136, 0.2f + 2 * 0.8f},
        {"jump", [](engine::Node* n) { PUtils::playNodeJumpEffect(n, 3); }, 1137, 1.5f},
        {"jump low", [](engine::Node* n) { PUtils::playNodeJumpEffectWithHeight(n, 2, 30.0f); }, 1137, 1.0f},
        {"pulse", [](engine::Node* n) { PUtils::playNodeScaleAni(n, 2, 0.5f); }, 1012, 2 * (0.9f + 0.5f)},
        {"pulse max", [](engine::Node* n) { PUtils::playNodeScaleAniWithMaxScale(n, 1, 0.0f, 1.5f); }, 1012, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGSprite* sprite = savedSprite();
        c.play(sprite);
        // Stops two frames before the end, where the tag must still be found. Three more frames
        // lead to one frame past the end, where it must be gone, so an effect of the wrong length
        // fails on one side or the other.
        run(c.length - 2 * kFrame);
        EXPECT_NE(sprite->getActionByTag(c.tag), nullptr);
        run(3 * kFrame);
        EXPECT_EQ(sprite->getActionByTag(c.tag), nullptr);
        // The values to return to are the saved ones: scale 2, rotation 30 and height 200.
        EXPECT_NEAR(sprite->getScaleX(), 2.0f, 1e-3);
        EXPECT_NEAR(sprite->getScaleY(), 2.0f, 1e-3);
        EXPECT_NEAR(sprite->getRotation(), 30.0f, 1e-3);
        EXPECT_NEAR(sprite->getPositionY(), 200.0f, 1e-3);
        sprite->removeFromParent();
    }
}

TEST_F(Effects, ForeverEffectsKeepTheirTag)
{
    struct Case {
        const char* name;
        std::function<void(engine::Node*)> play;
        int tag;
    };
    const std::vector<Case> cases = {
        {"float", [](engine::Node* n) { PUtils::playSuspenEffect(n); }, 1138},
        {"float later", [](engine::Node* n) { PUtils::playSuspenEffect(n, 3.0f); }, 1138},
        {"pulse forever", [](engine::Node* n) { PUtils::playNodeScaleAniForever(n, 1.0f); }, 1012},
        {"pulse forever first", [](engine::Node* n) { PUtils::playNodeScaleAniForeverFirst(n, 1.0f); }, 1012},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGSprite* sprite = savedSprite();
        c.play(sprite);
        // Eight seconds outlast the 3 s delay of the second case. The tag is checked every second,
        // so it must be present during the delay as well as in the movement.
        for (int second = 0; second < 8; ++second) {
            run(1.0f);
            EXPECT_NE(sprite->getActionByTag(c.tag), nullptr) << "after " << second + 1 << " s";
        }
        sprite->removeFromParent();
    }
}

TEST_F(Effects, BounceIsRelativeToTheSavedScaleAndOnlyForToolkitNodes)
{
    TGSprite* sprite = savedSprite();
    // The live scale now differs from the saved 2. A bounce based on the live value would peak at
    // 1.2 rather than at 2.4.
    sprite->setScale(1.0f);
    // The returned value is the length of the whole effect, 0.3 * 4.667 = 1.4001 s.
    EXPECT_NEAR(PUtils::playItemBounceEffect(sprite, 0.3f), 1.4001f, 1e-4);
    run(0.3f);
    // The first step goes up to 2 * 1.2 and the second down to 2 * 0.8, each taking one unit of
    // 0.3 s.
    EXPECT_NEAR(sprite->getScaleX(), 2.4f, 1e-3);
    run(0.3f);
    EXPECT_NEAR(sprite->getScaleX(), 1.6f, 1e-3);

    engine::Node* plain = engine::Node::create();
    scene->addChild(plain);
    // A node outside the toolkit has no saved scale and gets no action, yet the length is returned
    // all the same, so a caller that waits for it still goes on.
    EXPECT_NEAR(PUtils::playItemBounceEffect(plain, 0.3f), 1.4001f, 1e-4);
    EXPECT_NEAR(PUtils::playItemBounceEffect(plain, 3, 0.5f), 3 * 0.5f * 4.667f, 1e-4);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(Effects, FloatingStartsFromTheSavedPositionSoRepeatsDoNotDrift)
{
    TGSprite* sprite = savedSprite();
    sprite->setPositionY(260.0f);
    PUtils::playSuspenEffect(sprite);
    // The jump from 260 to the saved 200 happens in the call itself, before any frame is stepped.
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 200.0f);
    run(1.0f);
    // The node rises 15 in the first second and is back down after the second one.
    EXPECT_NEAR(sprite->getPositionY(), 215.0f, 1e-3);
    run(0.5f);
    PUtils::playSuspenEffect(sprite); // mid-way: back to the saved height, one float only
    run(1.0f);
    EXPECT_NEAR(sprite->getPositionY(), 215.0f, 1e-3);
    run(1.0f);
    EXPECT_NEAR(sprite->getPositionY(), 200.0f, 1e-3);

    // With a delay it waits in place; stopping the tag during the wait stops it for good.
    PUtils::playSuspenEffect(sprite, 1.0f);
    // Still inside the 1 s wait. The next 0.6 s end half a second into the rise, well above the
    // start.
    run(0.9f);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 200.0f);
    run(0.6f);
    EXPECT_GT(sprite->getPositionY(), 205.0f);
    // The float from the call before is still running here. The new call puts the node back at
    // 200, and the tag is then stopped before the wait ends; two seconds later nothing has moved,
    // so the wait must run under the same tag as the float.
    PUtils::playSuspenEffect(sprite, 1.0f);
    sprite->stopAllActionsByTag(PUtils::kTagSuspend);
    run(2.0f);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 200.0f);
}

TEST_F(Effects, WaveAndJumpAreNotRestartedWhileTheyRun)
{
    TGSprite* waving = savedSprite();
    PUtils::playNodeWaveEffect(waving, 1); // 0.2 + 0.8
    run(0.5f);
    PUtils::playNodeWaveEffect(waving, 1);
    // Now 1.05 s after the first call. That wave ended at 1.0 s, while one restarted by the second
    // call would run until 1.5 s and still hold the tag.
    run(0.55f);
    EXPECT_EQ(waving->getActionByTag(PUtils::kTagWave), nullptr);

    TGSprite* jumping = savedSprite();
    PUtils::playNodeJumpEffect(jumping, 1);
    run(0.125f); // the top of the first hop
    const float midJump = jumping->getPositionY();
    EXPECT_GT(midJump, 200.0f);
    PUtils::playNodeJumpEffect(jumping, 4); // ignored: no jump back to the saved position
    EXPECT_FLOAT_EQ(jumping->getPositionY(), midJump);
    // At 0.55 s the single hop of 0.5 s is over. Had the second call been taken, its four hops
    // would keep the tag for two seconds.
    run(0.425f);
    EXPECT_EQ(jumping->getActionByTag(PUtils::kTagJump), nullptr);
}

TEST_F(Effects, PulsesReachTheMaximumAndStopRestoresTheSavedScaleAtOnce)
{
    TGSprite* sprite = savedSprite();
    // The maximum multiplies the saved scale: 2 * 1.5 = 3, reached after 0.15 s.
    PUtils::playNodeScaleAniWithMaxScale(sprite, 3, 1.0f, 1.5f);
    run(0.15f);
    EXPECT_NEAR(sprite->getScaleX(), 3.0f, 1e-3);
    // At 0.25 s the 0.9 s pulse is still under way, so the stop meets a scale between its ends. No
    // frame is stepped before the checks, which shows that the saved scale is set in the call.
    run(0.1f);
    PUtils::stopNodeScaleAction(sprite);
    EXPECT_EQ(sprite->getActionByTag(PUtils::kTagScaleAni), nullptr);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 2.0f);

    // The forever form waits first; the "first" form pulses first.
    PUtils::playNodeScaleAniForever(sprite, 1.0f);
    run(0.15f);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    // Called while the other form is still waiting under the same tag. Without a given maximum the
    // peak is 1.1 times the saved scale, 2.2.
    PUtils::playNodeScaleAniForeverFirst(sprite, 1.0f);
    run(0.15f);
    EXPECT_NEAR(sprite->getScaleX(), 2.2f, 1e-3);
}

TEST_F(Effects, BubbleSqueezesEachAxisInTurnAndStopsOtherActions)
{
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    // A move that would have carried the node 20 to the right after two seconds. Its x stays 0
    // because the bubble stops it.
    node->runAction(engine::MoveBy::create(10.0f, Vec2(100, 0)));
    PUtils::playBubbleEffect(node);
    // In the first second the width shrinks to 0.95. In the next one the width returns to 1 while
    // the height shrinks.
    run(1.0f);
    EXPECT_NEAR(node->getScaleX(), 0.95f, 1e-3);
    EXPECT_NEAR(node->getScaleY(), 1.0f, 1e-3);
    run(1.0f);
    EXPECT_NEAR(node->getScaleX(), 1.0f, 1e-3);
    EXPECT_NEAR(node->getScaleY(), 0.95f, 1e-3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);

    // Uneven on purpose: each axis must be squeezed from its own scale, 2 * 0.95 = 1.9 across and
    // 3 * 0.95 = 2.85 upwards.
    node->setScale(2.0f, 3.0f);
    PUtils::playBubbleEffectWithCurrentScale(node);
    run(1.0f);
    EXPECT_NEAR(node->getScaleX(), 1.9f, 1e-3);
    EXPECT_NEAR(node->getScaleY(), 3.0f, 1e-3);
    run(1.0f);
    EXPECT_NEAR(node->getScaleX(), 2.0f, 1e-3);
    EXPECT_NEAR(node->getScaleY(), 2.85f, 1e-3);
}

TEST_F(Effects, CircleTipBlinksFourTimesThenWaits)
{
    engine::Node* tip = engine::Node::create();
    scene->addChild(tip);
    // Four blinks of 1.0 s and a wait of 1.0 s make a round of 5 s. The checks below fall at 0.3,
    // 0.8, 4.3 and 5.3 s.
    PUtils::playNodeCircleTipForever(tip, 1.0f, 0.2f, false); // one blink: 0.3 + 0.2 + 0.3 + 0.2
    // The tip is hidden in the call itself, so it does not flash up for a frame before the first
    // fade in.
    EXPECT_EQ(tip->getOpacity(), 0);
    run(0.3f);
    EXPECT_EQ(tip->getOpacity(), 255);
    run(0.5f);
    EXPECT_EQ(tip->getOpacity(), 0);
    // At 4.3 s a fifth blink would be at full opacity, so a value of 0 here proves that the wait
    // has begun.
    run(3.2f + 0.3f); // past the fourth blink, inside the wait
    EXPECT_EQ(tip->getOpacity(), 0);
    run(1.0f);        // second round, first fade in done
    EXPECT_EQ(tip->getOpacity(), 255);
}

TEST_F(Effects, FadeAndRemoveAndDelayedCall)
{
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    int calls = 0;
    // Both run on the same node: the delayed call must come through even though the node is
    // already on its way out.
    PUtils::delayPlayFunc(node, [&calls] { ++calls; }, 0.4f);
    PUtils::fadeAndRemoveSelf(node, 0.5f);
    run(0.35f);
    EXPECT_EQ(calls, 0);
    run(0.1f);
    EXPECT_EQ(calls, 1);
    // At 0.95 s the node is nearly faded but still a child, so its opacity can be read. The
    // removal comes by 1.05 s, about one second after the call although the argument is 0.5; from
    // then on only the scene's child count is checked, because the node may no longer exist.
    run(0.5f);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_LT(node->getOpacity(), 40);
    run(0.1f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Effects, ErasedPhotoIsDisabledShrunkUpwardsAndHidden)
{
    TGSprite* photo = savedSprite();
    TGSprite* badge = TGSprite::create();
    photo->addChild(badge);
    // Returns the length of the animation in seconds, which the second run below steps through.
    EXPECT_FLOAT_EQ(PUtils::ereasePhotLikeIphone(photo), 0.5f);
    run(kFrame);
    EXPECT_FALSE(photo->isEnabled());
    // Children are disabled along with the photo, so a badge on it cannot be touched while it
    // shrinks.
    EXPECT_FALSE(badge->isEnabled());
    EXPECT_TRUE(photo->isVisible());
    run(0.5f);
    EXPECT_FALSE(photo->isVisible());
    // The end scale is 0.1 outright and not a tenth of the saved 2, and the photo ends 100 above
    // its saved height.
    EXPECT_NEAR(photo->getScaleX(), 0.1f, 1e-3);
    EXPECT_NEAR(photo->getPositionY(), 300.0f, 1e-3);
}

TEST_F(Effects, MoveToAWorldPointEnablesAgainAndCallsBackHalfASecondLater)
{
    TGLayer* parent = TGLayer::create();
    // The parent's offset makes world and local positions differ: the world target (250, 150) is
    // (200, 100) for the piece.
    parent->setPosition(50, 50);
    scene->addChild(parent);
    TGSprite* piece = TGSprite::create();
    parent->addChild(piece);
    // A move already running. If it were not stopped, it would add 50 to the height in the half
    // second of the new move.
    piece->runAction(engine::MoveBy::create(5.0f, Vec2(0, 500)));

    engine::Node* arrived = nullptr;
    PUtils::runActionMoveToWithCallBack(
        piece, Vec2(250, 150), [&arrived](engine::Node* n) { arrived = n; }, false, true);
    // The piece takes no touches on its way and is enabled again on arrival, half a second before
    // the callback.
    EXPECT_FALSE(piece->isEnabled());
    run(0.5f);
    EXPECT_NEAR(piece->getPositionX(), 200.0f, 1e-3);
    EXPECT_NEAR(piece->getPositionY(), 100.0f, 1e-3); // the stopped move adds nothing
    EXPECT_TRUE(piece->isEnabled());
    // At 0.95 s the callback is still due; 0.1 s later it has been made, with the moved node as
    // its argument.
    run(0.45f);
    EXPECT_EQ(arrived, nullptr);
    run(0.1f);
    EXPECT_EQ(arrived, piece);

    // World (50, 50) is the parent's own origin, so the piece ends at local 0.
    PUtils::runActionMoveTo(piece, Vec2(50, 50), false, false);
    run(0.55f);
    EXPECT_NEAR(piece->getPositionX(), 0.0f, 1e-3);
    EXPECT_TRUE(piece->isEnabled());
}

TEST_F(Effects, ReparentingKeepsTheWorldPointAndTheTouchRegistration)
{
    engine::Node* from = engine::Node::create();
    from->setPosition(100, 100);
    engine::Node* to = engine::Node::create();
    to->setPosition(300, 0);
    // The scale makes the new parent's space differ by more than an offset, so simply subtracting
    // positions would give a wrong place.
    to->setScale(2.0f);
    scene->addChild(from);
    scene->addChild(to);
    TGSprite* piece = TGSprite::create();
    piece->setPosition(10, 10);
    from->addChild(piece);
    // With null as the first argument the result is in world space: 100 + 10 on each axis.
    EXPECT_EQ(PUtils::getPositionWorld(nullptr, piece), Vec2(110, 110));
    // The point is taken in the space of the piece's parent, so (0, 0) gives the parent's position
    // and not the piece's.
    EXPECT_EQ(PUtils::getPositionInWorldFromPoint(piece, Vec2(0, 0)), Vec2(100, 100));

    PUtils::addTGChildToAnotherParent(piece, to, 7, Vec2(110, 110));
    EXPECT_EQ(piece->getParent(), to);
    EXPECT_EQ(piece->getLocalZOrder(), 7);
    // World (110, 110) seen from a parent at (300, 0) with scale 2: (110 - 300) / 2 = -95 and 110
    // / 2 = 55.
    EXPECT_EQ(piece->getPosition(), Vec2(-95, 55));
    EXPECT_EQ(PUtils::getPositionWorld(nullptr, piece), Vec2(110, 110));
    // Given a node, the result is in that node's space, even though the piece is no longer its
    // child.
    EXPECT_EQ(PUtils::getPositionWorld(from, piece), Vec2(10, 10));
    // The flag must be on again after the change of parent, or the piece would stay without its
    // automatic touch registration.
    EXPECT_TRUE(piece->isAutoRegisterTouchEventListener());
}

TEST_F(Effects, LayoutHelpersFindNodesByName)
{
    TGLayer* layout = TGLayer::create();
    engine::Node* group = engine::Node::create();
    // The named nodes sit one level below the layout, so a search of its direct children alone
    // would not find them.
    layout->addChild(group);
    TGSprite* hair = TGSprite::create();
    hair->setName("hair");
    engine::Node* shadow = engine::Node::create();
    // The shadow is tied to its node by name alone: the node's name followed by _shadow.
    shadow->setName("hair_shadow");
    group->addChild(hair);
    group->addChild(shadow);
    PUtils::setNodeShadowVisible(layout, hair, false);
    EXPECT_FALSE(shadow->isVisible());
    PUtils::setNodeShadowVisible(layout, hair, true);
    EXPECT_TRUE(shadow->isVisible());

    std::vector<TGSprite*> buttons;
    // btn003 is left out on purpose. The range 1 to 4 has a gap that must be passed over without
    // ending the search.
    for (const char* name : {"btn001", "btn002", "btn004"}) {
        TGSprite* button = TGSprite::create();
        button->setName(name);
        // The size is read before the button is added, so the buttons stand at x 0, 10 and 20 and
        // a mixed up saved position would show.
        button->setPosition(float(buttons.size()) * 10.0f, 5.0f);
        group->addChild(button);
        buttons.push_back(button);
    }
    PUtils::addListenerWithKey(layout, "btn", 1, 4, nullptr, nullptr, nullptr, [](engine::Node*, TGTouchEvent*) {});
    // The tag is the number in the name and not a running count: the third button found has tag 4.
    const std::vector<float> tags{1, 2, 4};
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(buttons[i]->getUserTag(), tags[i]);
        EXPECT_TRUE(buttons[i]->isClickAble());
        EXPECT_FALSE(buttons[i]->getClickEffect());
        EXPECT_TRUE(buttons[i]->isTouchSwallowsTouches());
        // Setting the listeners also saves each button's position.
        EXPECT_EQ(buttons[i]->getSavedPosition(), buttons[i]->getPosition());
    }
}

// Boxes: a covers (0,0)-(100,100), b covers (150,0)-(250,100).
TEST(Collision, BoxesPointsAndCentres)
{
    // No scene holds these nodes, so the RefPtrs keep them alive until the test ends.
    engine::RefPtr<engine::Node> a(engine::Node::create());
    engine::RefPtr<engine::Node> b(engine::Node::create());
    a->setContentSize(engine::Size(100, 100));
    b->setContentSize(engine::Size(100, 100));
    b->setPosition(150, 0);

    // The points are exactly 5 apart, and a distance equal to the limit still counts as a hit.
    EXPECT_TRUE(PUtils::isOneCollideWithOne(Vec2(0, 0), Vec2(3, 4), 5.0f));
    EXPECT_FALSE(PUtils::isOneCollideWithOne(Vec2(0, 0), Vec2(3, 4), 4.9f));

    EXPECT_FALSE(PUtils::isOneCollideWithOne(a.get(), b.get()));
    // This form compares centres, which lie 150 apart. Shifting a by 130 leaves 20, which counts;
    // shifting it by 129 leaves 21, which does not. The boxes themselves would already touch after
    // a shift of 50.
    EXPECT_TRUE(PUtils::isOneCollideWithOne(a.get(), b.get(), true, Vec2(130, 0), Vec2()));
    EXPECT_FALSE(PUtils::isOneCollideWithOne(a.get(), b.get(), true, Vec2(129, 0), Vec2()));
    // The two offsets add up: 65 from each side closes the same 130.
    EXPECT_TRUE(PUtils::isOneCollideWithOne(a.get(), b.get(), true, Vec2(65, 0), Vec2(-65, 0)));

    EXPECT_TRUE(PUtils::isOneCollideWithOne(Vec2(50, 50), a.get()));
    EXPECT_FALSE(PUtils::isOneCollideWithOne(Vec2(120, 50), a.get()));
    // The point lies 20 to the right of the box, so a margin of 25 reaches it and one of 15 does
    // not.
    EXPECT_TRUE(PUtils::isOneCollideWithOne(Vec2(120, 50), a.get(), true, 25.0f, 5.0f));
    EXPECT_FALSE(PUtils::isOneCollideWithOne(Vec2(120, 50), a.get(), true, 15.0f, 5.0f));

    // The gap between the boxes is 50. A shift of -60 brings b's left edge to 90, inside a, while
    // -40 only brings it to 110.
    EXPECT_TRUE(PUtils::isOneCollideWithOne(a.get(), b.get(), -60.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(PUtils::isOneCollideWithOne(a.get(), b.get(), -40.0f, 0.0f, 0.0f, 0.0f));
    // With the order swapped, 60 more width lets a reach 160, past b's edge at 150. The 200 in the
    // next check lifts a clear of b, so the width no longer helps.
    EXPECT_TRUE(PUtils::isOneCollideWithOne(b.get(), a.get(), 0.0f, 0.0f, 60.0f, 0.0f));
    EXPECT_FALSE(PUtils::isOneCollideWithOne(b.get(), a.get(), 0.0f, 200.0f, 60.0f, 0.0f));

    // The same adjustments with a point at x 120: shifted by 30 the box covers 30 to 130, widened
    // by 25 it covers 0 to 125, and unchanged it ends at 100.
    EXPECT_TRUE(PUtils::isOneCollideWithOne(Vec2(120, 50), a.get(), 30.0f, 0.0f, 0.0f, 0.0f, false, 0.0f, 0.0f));
    EXPECT_TRUE(PUtils::isOneCollideWithOne(Vec2(120, 50), a.get(), 0.0f, 0.0f, 25.0f, 0.0f, false, 0.0f, 0.0f));
    EXPECT_FALSE(PUtils::isOneCollideWithOne(Vec2(120, 50), a.get(), 0.0f, 0.0f, 0.0f, 0.0f, false, 0.0f, 0.0f));

    // Anchors in different parents: the world distance counts.
    engine::RefPtr<engine::Node> holder(engine::Node::create());
    holder->setPosition(40, 30);
    engine::Node* c = engine::Node::create();
    holder->addChild(c);
    // The world offset is (40, 30), so the distance is 50. Read in its own parent, c would be at 0
    // and the distance would be 0.
    EXPECT_FLOAT_EQ(PUtils::GetDistance(a.get(), c), 50.0f);
    EXPECT_TRUE(PUtils::isOneCollideWithAnotherOne(a.get(), c, 50.0f));
    EXPECT_FALSE(PUtils::isOneCollideWithAnotherOne(a.get(), c, 49.0f));
    engine::AutoreleasePool::getInstance().clear();   // the frame ends: nothing is left behind
}

TEST(PictureTests, TransparencyReadsRowsFromTheTopAndIgnoresAlpha)
{
    // White all over, so each case that hits an untouched pixel gives false. Three pixels are then
    // set: a dark one at the limit of 10, one just above it in red alone, and a black one in the
    // bottom row.
    engine::Image image(4, 4, engine::Color4B(255, 255, 255, 255));
    image.set(2, 1, engine::Color4B(10, 10, 10, 255));
    image.set(1, 2, engine::Color4B(11, 0, 0, 0));
    image.set(3, 3, engine::Color4B(0, 0, 0, 255));
    struct Case {
        Vec2 p;
        bool transparent;
    };
    // A point's y counts from the bottom, rows from the top. Points on or beyond an edge count as
    // transparent without a pixel being read. Every comparison with NaN is false, so the bounds
    // test must accept only what is inside. In float, 4 - 1e-7 rounds to 4, one row too far, so
    // the row has to be held at 3.
    const std::vector<Case> cases = {
        {{2.5f, 2.5f}, true},   // row 4 - 2.5 = 1: the dark pixel
        {{1.5f, 1.5f}, false},  // row 2: red 11 counts, alpha 0 does not
        {{0.5f, 0.5f}, false},
        {{3.9f, 3.9f}, false},
        {{0.0f, 2.0f}, true},
        {{4.0f, 2.0f}, true},
        {{2.0f, 0.0f}, true},
        {{2.0f, 4.0f}, true},
        {{-3.0f, 9.0f}, true},
        {{std::nanf(""), 2.0f}, true}, // a point through a scale-0 node: never read
        {{2.0f, std::nanf("")}, true},
        {{3.5f, 1e-7f}, true},  // just above the bottom edge: the bottom row, never past it
        {{1.5f, 1e-7f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.x) + "," + std::to_string(c.p.y));
        EXPECT_EQ(PUtils::getPointImageIsTransparent(image, c.p), c.transparent);
    }
}

TEST(PictureTests, BlankSpaceSamplesEveryFourthPixelOfEveryFourthRow)
{
    // Four samples with alpha 0, 30, 31 and 255: up to 30 counts as blank and 31 does not, so 2 of
    // 4 give 0.5.
    engine::Image image(5, 5, engine::Color4B(0, 0, 0, 0)); // samples at columns and rows 0 and 4
    image.set(4, 0, engine::Color4B(0, 0, 0, 30));
    image.set(0, 4, engine::Color4B(0, 0, 0, 31));
    image.set(4, 4, engine::Color4B(0, 0, 0, 255));
    EXPECT_FLOAT_EQ(PUtils::getImgBlankspace(image), 0.5f);
    // An image without pixels has no samples, and the result must be 0 and not a division by zero.
    EXPECT_FLOAT_EQ(PUtils::getImgBlankspace(engine::Image()), 0.0f);
}

TEST(PictureTests, DirectionFromTheSecondPointToTheFirst)
{
    // The angle is that of the first point minus the second, counted anticlockwise from the x
    // axis. (0, 0) minus (1, 0) points left, hence 180, and (5, -2) minus (5, 0) points down,
    // hence -90 rather than 270.
    EXPECT_NEAR(PUtils::getDegree(Vec2(1, 1), Vec2(0, 0)), 45.0f, 1e-4);
    EXPECT_NEAR(PUtils::getDegree(Vec2(0, 0), Vec2(1, 0)), 180.0f, 1e-4);
    EXPECT_NEAR(PUtils::getDegree(Vec2(5, -2), Vec2(5, 0)), -90.0f, 1e-4);
    // The same direction rule in radians: (0, 2) points straight up, a quarter turn.
    EXPECT_NEAR(PUtils::getRadain(Vec2(0, 3), Vec2(0, 1)), float(M_PI / 2), 1e-5);
}

} // namespace
