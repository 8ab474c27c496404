// Buttons and layers through touches: click animations and their tags, idle animations, and
// layer hit areas made of toolkit children. No pictures are needed.

#include "ToolkitStage.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/TGButton.h"
#include "game/toolkit/TGLayer.h"

using engine::Vec2;
using toolkittest::ToolkitStage;

namespace {

// Counts the clicks of the buttons it makes. A tap sends down and up with no clock step between
// them, so animations move on only through frames(), where 6 frames are 0.1 s.
class TGWidgetTouchTest : public ToolkitStage {
protected:
    // The touch points in the tests are chosen against this 120 x 60 box: centred on (200, 200) it
    // spans 140..260 by 170..230, so (205, 202) is inside and (400, 400) outside.
    TGButton* button(Vec2 centre, TGButton::ClickAniType type)
    {
        TGButton* b = TGButton::create();
        b->setContentSize({120, 60});
        b->setPosition(centre);
        b->setClickAniType(type);
        b->setOnClick([this](engine::Node*, TGTouchEvent*) { ++clicks; });
        scene->addChild(b);
        return b;
    }
    int clicks = 0;
};

} // namespace

TEST_F(TGWidgetTouchTest, AButtonClickedDuringItsBounceGivesNoClick)
{
    TGButton* b = button({200, 200}, TGButton::ClickAniScale);
    tap({200, 200});
    EXPECT_EQ(clicks, 1);
    // Looked up before any frame has run: the lift itself starts the bounce.
    EXPECT_NE(b->getActionByTag(TGButton::kTagClickBounce), nullptr);
    frames(6);
    EXPECT_NEAR(b->getScale(), 1.2f, 1e-4f);

    frames(12); // 0.3 s in: still bouncing
    // This tap must not restart the bounce either. A restart at 0.3 s would run until 0.9 s, and
    // the tag check below, 48 frames or 0.8 s after the first tap, would still find it.
    tap({200, 200});
    EXPECT_EQ(clicks, 1);

    frames(30); // the 0.6 s bounce is over
    EXPECT_EQ(b->getActionByTag(TGButton::kTagClickBounce), nullptr);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    tap({200, 200});
    EXPECT_EQ(clicks, 2);
}

TEST_F(TGWidgetTouchTest, APressButtonSquashesWhileHeldNeverMovesAndBouncesBack)
{
    TGButton* b = button({200, 200}, TGButton::ClickAniPress);
    // Without move reports the button could not notice the finger leaving it, which the rest of
    // this test relies on.
    ASSERT_TRUE(b->isMoveAble()) << "a press button reports moves";
    down(1, {200, 200});
    frames(6);
    EXPECT_NEAR(b->getScaleX(), 1.1f, 1e-4f);
    EXPECT_NEAR(b->getScaleY(), 0.8f, 1e-4f);

    move(1, {205, 202}); // inside: stays squashed
    move(1, {400, 400}); // outside: springs back
    // Taking moves does not mean following them: a stray of 200 points leaves the button where it
    // was.
    EXPECT_EQ(b->getPosition(), Vec2(200, 200));
    EXPECT_NE(b->getActionByTag(TGButton::kTagReleaseBounce), nullptr);
    // 40 frames are 0.67 s, enough for the spring back to finish and leave the scale at exactly 1.
    frames(40);
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
    move(1, {200, 200}); // back inside: squashed again
    frames(6);
    EXPECT_NEAR(b->getScaleY(), 0.8f, 1e-4f);
    up(1, {200, 200});
    // Leaving the button once spoils the click for the whole touch, even though the finger is
    // lifted inside.
    EXPECT_EQ(clicks, 0) << "the finger strayed: no click";
    frames(40);
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(b->getScaleY(), 1.0f);

    tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(TGWidgetTouchTest, APressButtonLiftedOutsideGetsItsIdleAnimationBack)
{
    TGButton* b = button({200, 200}, TGButton::ClickAniPress);
    b->setNormalAniType(TGButton::NormalAniBreath);
    down(1, {200, 200});
    EXPECT_EQ(b->getActionByTag(TGButton::kTagNormalAni), nullptr) << "held: no idle animation";
    move(1, {400, 400}); // outside: springs back
    // No frame runs between the move out and this lift, so the spring back is timed from here: 30
    // frames reach 0.5 s, 40 reach 0.67 s.
    up(1, {400, 400});
    frames(30); // the spring back is still running
    EXPECT_EQ(b->getActionByTag(TGButton::kTagNormalAni), nullptr);
    frames(10);
    EXPECT_NE(b->getActionByTag(TGButton::kTagNormalAni), nullptr);
    // 40 + 56 frames are 1.6 s after the lift, which is 1 s into breathing that restarted at 0.6
    // s.
    frames(56); // breathing from 0.6 s on: 0.8 x after 1 s
    EXPECT_NEAR(b->getScaleX(), 0.8f, 0.01f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TGWidgetTouchTest, APressButtonWhoseTouchIsRefusedIsNotLeftSquashed)
{
    TGButton* b = button({200, 200}, TGButton::ClickAniPress);
    b->setOnTouchAble([](engine::Node*, TGTouchEvent*) { return false; });
    down(1, {200, 200});
    frames(10);
    // The scale is read straight after the lift with no frame in between, so a squash begun during
    // the 10 held frames would still show.
    up(1, {200, 200});
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(b->getScaleY(), 1.0f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TGWidgetTouchTest, IdleAnimationsRunUnderTheirTagFromTheSavedScale)
{
    struct Case {
        TGButton::NormalAniType type;
        int frame;
        float scaleX, scaleY;
    };
    // Each frame count is measured from addChild at 60 frames a second. The bounce row's 306
    // frames are 5.1 s: the 5 s wait plus 0.1 s, when the scale peaks at 1.2 x 2 = 2.4.
    const Case cases[] = {
        {TGButton::NormalAniBreath, 60, 1.6f, 1.6f},     // 0.8 x the saved 2
        {TGButton::NormalAniSqueeze, 60, 1.9f, 2.0f},    // (0.95 s, s)
        {TGButton::NormalAniSqueeze, 120, 2.0f, 1.9f},   // then (s, 0.95 s)
        {TGButton::NormalAniBounce, 306, 2.4f, 2.4f},    // waits 5 s, then 1.2 s
    };
    for (const Case& c : cases) {
        TGButton* b = TGButton::create();
        b->setContentSize({50, 50});
        // Set before addChild, which is when the scale is saved. The expected values are all
        // multiples of this 2.
        b->setScale(2.0f);
        b->setNormalAniType(c.type);
        scene->addChild(b); // the entering transition is over: saves the scale and starts
        EXPECT_NE(b->getActionByTag(TGButton::kTagNormalAni), nullptr);
        frames(c.frame);
        EXPECT_NEAR(b->getScaleX(), c.scaleX, 1e-3f) << "type " << c.type << " frame " << c.frame;
        EXPECT_NEAR(b->getScaleY(), c.scaleY, 1e-3f) << "type " << c.type << " frame " << c.frame;
        b->removeFromParent();
    }
}

TEST_F(TGWidgetTouchTest, ClassDefaultsAreTakenByNewButtons)
{
    TGButton::setDefaultClickAniType(TGButton::ClickAniScale);
    TGButton::setDefaultClickSoundName("Common:button");
    TGButton* b = TGButton::create();
    // The defaults are static and outlive the test, so they are put back for later ones. Doing it
    // before the checks also shows that a button takes its values at creation and keeps them.
    TGButton::setDefaultClickAniType(TGButton::ClickAniNone);
    TGButton::setDefaultClickSoundName("");
    EXPECT_EQ(b->getClickAniType(), TGButton::ClickAniScale);
    EXPECT_EQ(b->getClickSoundName(), "Common:button");
    EXPECT_EQ(TGButton::create()->getClickAniType(), TGButton::ClickAniNone);
}

TEST_F(TGWidgetTouchTest, ALayerIsTouchedWhereItsToolkitChildrenAre)
{
    TGLayer* layer = TGLayer::create();
    layer->setContentSize({400, 400});
    layer->setPosition(100, 100);
    scene->addChild(layer);
    int layerClicks = 0;
    layer->setOnClick([&layerClicks](engine::Node*, TGTouchEvent*) { ++layerClicks; });

    box({50, 50}, {40, 40}, layer);         // world 130..170
    box({350, 350}, {20, 20}, layer);       // world 440..460
    // Neither child covers this point. The children span 130..170 and 440..460 on both axes, and
    // the hit area is the one rectangle around them, 130..460.
    tap({300, 300});
    EXPECT_EQ(layerClicks, 1) << "inside the union of the children, between them";
    tap({120, 450});
    EXPECT_EQ(layerClicks, 1) << "inside the layer but outside the children's union";
    // Origin and size, not two corners: 460 - 130 = 330.
    EXPECT_EQ(layer->getContentRectInWorld(), engine::Rect(130, 130, 330, 330));
    EXPECT_EQ(layer->getContentScaleSize(), engine::Size(330, 330));
}

TEST_F(TGWidgetTouchTest, ALayerWithOnlyPlainChildrenIsTouchedOnItsOwnRectangle)
{
    TGLayer* layer = TGLayer::create();
    layer->setContentSize({200, 200});
    layer->setPosition(100, 100);
    scene->addChild(layer);
    engine::Sprite* plain = engine::Sprite::create();
    plain->setContentSize({10, 10});
    layer->addChild(plain);
    int layerClicks = 0;
    layer->setOnClick([&layerClicks](engine::Node*, TGTouchEvent*) { ++layerClicks; });
    // The layer spans 100..300, so 290 is inside and 310 outside. The small plain sprite is
    // nowhere near this point, so the hit comes from the layer's own rectangle.
    tap({290, 290});
    EXPECT_EQ(layerClicks, 1);
    tap({310, 150});
    EXPECT_EQ(layerClicks, 1);
}
