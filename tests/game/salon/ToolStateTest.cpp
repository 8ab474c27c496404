// The tool states on the game's own customer: what each hair tool does at the end of its
// animation, the item lists they open and mark, the colour choice that outlives a state, and
// the tool coming back to where it was lifted.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/platform/Clock.h"
#include "game/platform/TGUtils.h"
#include "game/salon/MakeItem.h"
#include "game/salon/ModelColorStates.h"
#include "game/salon/ModelFixture.h"
#include "game/salon/ModelItemStates.h"
#include "game/salon/ModelStateFactory.h"
#include "game/salon/ToolItem.h"
#include "game/salon/ToolScrollView.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGVScrollLayer.h"

namespace {

using engine::Vec2;

// Drives the tool states through a picker attached to the stage's customer. A test makes a tool's
// state current with carry, starts its effect with drop, lets time pass with run, then checks the
// hair, the tool or the item list. The picker is rebuilt for each test, but the chosen dye and
// colour keys are static members of the state classes and outlive it. carry has to come first,
// because drop and state() work on whatever state the picker holds at that moment.
class ToolStateTest : public salon_test::ModelStage {
protected:
    void SetUp() override
    {
        ModelStage::SetUp();
        picker = ToolScrollView::create("");
        ASSERT_NE(picker, nullptr);
        scene->addChild(picker, 50);
        picker->Attach(model);
    }

    // The tool lifted out of the picker and carried onto the customer, its state current.
    ToolItem* carry(const std::string& key)
    {
        // The result is null if the tool can't be created. drop uses its tool without a check, so
        // a null must not be passed on to it.
        ToolItem* tool = ToolItem::create(key, 1, nullptr);
        if (!tool)
            return nullptr;
        tool->setPosition(kLifted);
        scene->addChild(tool, ToolItem::kOnSceneZOrder);
        // Called after the position is set, so the properties current here include kLifted, the
        // place the scissors test expects the tool to return to.
        tool->saveCurrentProperties();
        tool->Attach(picker);
        tool->setMoveBeginPosWorld(kLifted);
        // From here on state() returns this tool's state. Carrying another tool replaces it, which
        // is how the tests with loops move from one tool to the next.
        picker->setModelState(tool->createStateFromToolType(), tool);
        return tool;
    }

    // Lets go of the tool over the part, as the picker does when the part is highlighted.
    void drop(ToolItem* tool, Hair* target)
    {
        // Clearing every part first leaves the target as the only highlighted one. With a null
        // target nothing is highlighted at all.
        for (const auto& hair : model->getHairs())
            hair->setIsHairSelected(false);
        if (target)
            target->setIsHairSelected(true);
        // The tool is hidden before the state is told of the drop, so a later isVisible() check
        // proves that the state brought it back.
        tool->setVisible(false);
        picker->getNowModelState()->onScrollItemCollisonEndedCallBack(tool, nullptr);
    }

    ModelState* state() const { return picker->getNowModelState(); }

    static constexpr Vec2 kLifted{300.0f, 150.0f};
    ToolScrollView* picker = nullptr;
};

TEST_F(ToolStateTest, EveryToolRecordGetsTheStateOfItsNumber)
{
    // The listed numbers with a state of their own give that same number back; 0, 9, 21 to 23 and
    // the unknown 99 fall to state 0.
    const struct {
        int stateType;
        int expected;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {8, 8}, {9, 0}, {10, 10}, {11, 11}, {12, 12},
                 {17, 17}, {20, 20}, {21, 0}, {22, 0}, {23, 0}, {0, 0}, {99, 0}};
    for (const auto& c : cases) {
        engine::RefPtr<ModelState> made(createModelState(c.stateType));
        EXPECT_EQ(made->getModelStateType(), c.expected) << "stateType " << c.stateType;
    }
}

TEST_F(ToolStateTest, ScissorsOnTheShortestPartPlayAndChangeNothing)
{
    Hair* target = part("hairMid_left");
    // Length 1 is the shortest. The type index is passed back unchanged, so only the length
    // differs from the customer's starting hair.
    target->setHariLengthAndStyle(1, target->getHairTypeIndex());
    ToolItem* scissors = carry("tool_2");
    ASSERT_NE(scissors, nullptr);
    drop(scissors, target);
    EXPECT_TRUE(state()->getIsPlayAni());
    EXPECT_FALSE(target->getIsHairSelected()) << "highlights go at once";
    run(3.0f);
    EXPECT_FALSE(state()->getIsPlayAni());
    EXPECT_EQ(target->getHairLenIndex(), 1);
    EXPECT_TRUE(scissors->isVisible());
    EXPECT_TRUE(scissors->getIsSelected());
    EXPECT_NEAR(scissors->getPositionWorld().x, kLifted.x, 0.5f);
    EXPECT_NEAR(scissors->getPositionWorld().y, kLifted.y, 0.5f);
}

TEST_F(ToolStateTest, ScissorsCutOneStepAtTheEndOfTheirRun)
{
    Hair* target = part("hairBot");
    ASSERT_EQ(target->getHairLenIndex(), 4);
    drop(carry("tool_2"), target);
    // Two looks at one cut: at 0.05 s the length is still 4, and 3 s later it is 3, so exactly one
    // step was taken.
    run(0.05f);
    EXPECT_EQ(target->getHairLenIndex(), 4) << "not before the scissors are across";
    run(3.0f);
    EXPECT_EQ(target->getHairLenIndex(), 3);
}

TEST_F(ToolStateTest, TheGrowSprayTakesAboutTwoThirdsOfASecondAndStopsAtTheLongest)
{
    Hair* shortPart = part("hairBot");
    shortPart->setHariLengthAndStyle(2, shortPart->getHairTypeIndex());
    ToolItem* spray = carry("tool_3");
    drop(spray, shortPart);
    // The checks at 0.5 s and 0.8 s bracket the moment of growth: length 2 at the first, 3 at the
    // second.
    run(0.5f);
    EXPECT_EQ(shortPart->getHairLenIndex(), 2);
    run(0.3f);
    EXPECT_EQ(shortPart->getHairLenIndex(), 3);

    Hair* longPart = part("hairMid_right");
    ASSERT_EQ(longPart->getHairLenIndex(), 4);
    // The same spray is dropped again without a new carry, so its state must accept a second drop.
    // At length 4 the animation still runs but the length stays.
    drop(spray, longPart);
    EXPECT_TRUE(state()->getIsPlayAni());
    run(1.0f);
    EXPECT_FALSE(state()->getIsPlayAni());
    EXPECT_EQ(longPart->getHairLenIndex(), 4);
    EXPECT_TRUE(spray->isVisible());
}

TEST_F(ToolStateTest, TheStraightenerOnTheBangsTakesThemOffAndStraightensTheTop)
{
    model->refreshBang("Bangs005");
    // Without this check the later test for hidden bangs could pass on bangs that were never
    // shown.
    ASSERT_TRUE(part("bangs")->isVisible());
    drop(carry("tool_4"), part("bangs"));
    run(5.0f);
    EXPECT_FALSE(state()->getIsPlayAni());
    EXPECT_FALSE(part("bangs")->isVisible());
    EXPECT_EQ(model->getBangsKey(), "");
    EXPECT_EQ(part("hairTop_left")->getHairTypeIndex(), 2);
    EXPECT_EQ(part("hairTop_right")->getHairTypeIndex(), 2);
}

TEST_F(ToolStateTest, EachIronGivesItsStyle)
{
    const struct {
        const char* tool;
        int style;
    } cases[] = {{"tool_4", 2}, {"tool_5", 3}, {"tool_6", 4}, {"tool_7", 5}, {"tool_8", 6}};
    for (const auto& c : cases) {
        // The irons share one part, so each starts from the style the one before it left. As the
        // expected styles differ, a later iron that did nothing would fail.
        Hair* target = part("hairMid_left");
        drop(carry(c.tool), target);
        run(5.0f);
        EXPECT_EQ(target->getHairTypeIndex(), c.style) << c.tool;
        EXPECT_FALSE(state()->getIsPlayAni()) << c.tool;
    }
}

TEST_F(ToolStateTest, TheBrushTravelsHalfASecondBeforeItTestsTheHair)
{
    ModelDyeingState::s_strHslKey = "Dyeing007";
    Hair* target = part("hairBot");
    const std::string before = target->getHairColorKey();
    ToolItem* brush = carry("tool_10");
    // Over the tip from the start: only the half-second wait keeps the dye from going on.
    drop(brush, target);
    // Stopping the brush's own travel and placing it by hand fixes where it is, so the wait alone
    // decides when the dye goes on: not yet at 0.45 s, done by 0.65 s.
    brush->stopAllActions();
    brush->setPositionWorld(Vec2(brush->getPositionWorld().x, -500.0f));
    run(0.45f);
    EXPECT_TRUE(state()->getIsPlayAni());
    EXPECT_EQ(target->getHairColorKey(), before);
    run(0.2f);
    EXPECT_FALSE(state()->getIsPlayAni());
    EXPECT_EQ(target->getHairColorKey(), "Dyeing007");
    run(0.5f);
    EXPECT_TRUE(brush->isVisible());
}

TEST_F(ToolStateTest, TheColourSprayPutsTheChosenPatternOn)
{
    ModelColorState::s_colorKey = "Color003";
    Hair* target = part("hairMid_right");
    drop(carry("tool_11"), target);
    run(4.0f);
    EXPECT_FALSE(state()->getIsPlayAni());
    EXPECT_EQ(target->getHairColorKey(), "Color003");
}

TEST_F(ToolStateTest, ADropWithNoHighlightedPartDoesNothing)
{
    for (const char* key : {"tool_2", "tool_3", "tool_4", "tool_10", "tool_11"}) {
        drop(carry(key), nullptr);
        EXPECT_FALSE(state()->getIsPlayAni()) << key;
    }
}

TEST_F(ToolStateTest, AThreeItemListIsSpreadOverTheWindow)
{
    float spacing = 0, start = 0;
    ToolScrollView::listSpread(3, 560.0f, spacing, start);
    EXPECT_FLOAT_EQ(spacing, 51.5f);
    EXPECT_FLOAT_EQ(start, 51.5f);
    ToolScrollView::listSpread(3, 500.0f, spacing, start);
    // The window is 60 shorter and the start falls by 30, from 51.5 to 21.5: the loss is shared
    // between both ends.
    EXPECT_FLOAT_EQ(start, 21.5f);
    // Five items get no spreading, so both values come back as 0.
    ToolScrollView::listSpread(5, 560.0f, spacing, start);
    EXPECT_EQ(spacing, 0.0f);
    EXPECT_EQ(start, 0.0f);

    // The skin list has three tones.
    carry("tool_1");
    const auto items = picker->getMakeItems();
    ASSERT_EQ(items.size(), 3u);
    // Taking off the item height leaves only the empty space between neighbours. The order of the
    // subtraction expects the list to run downwards.
    const float gap = items[0]->getPositionWorld().y - items[1]->getPositionWorld().y - MakeItem::kHeight;
    EXPECT_NEAR(gap, 51.5f, 0.01f);
    EXPECT_NEAR(items[1]->getPositionWorld().y - items[2]->getPositionWorld().y - MakeItem::kHeight, 51.5f, 0.01f);
}

TEST_F(ToolStateTest, ItemListsMarkWhatTheCustomerWears)
{
    model->refreshNecklace("Necklace004");
    carry("tool_19");
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(picker->getMakeItems().empty());
    for (MakeItem* item : picker->getMakeItems())
        EXPECT_EQ(item->getItemIsSelected(), item->getItemKey() == "Necklace004") << item->getItemKey();
    // Nothing worn: the "none" item is marked.
    carry("tool_17");
    EXPECT_TRUE(picker->getMakeItems().front()->getItemIsSelected());
    EXPECT_TRUE(picker->getMakeItems().front()->getIsCancel());
}

TEST_F(ToolStateTest, TheNoneSparkleHidesEveryEffectAndClearsTheKey)
{
    carry("tool_12");
    const auto items = picker->getMakeItems();
    ASSERT_GE(items.size(), 4u);
    // A sparkle is put on first, so that the none item has a key to clear and an effect to hide.
    picker->applyMakeItem(items[3]);
    EXPECT_EQ(model->getParticleKey(), items[3]->getItemKey());
    EXPECT_TRUE(shown(items[3]->getItemValue().c_str()));
    picker->applyMakeItem(items[0]);
    ASSERT_TRUE(items[0]->getIsCancel());
    EXPECT_EQ(model->getParticleKey(), "");
    for (int i = 1; i <= Model::kSparkleCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "special%02d", i);
        EXPECT_FALSE(shown(name)) << name;
    }
}

TEST_F(ToolStateTest, ADyeChosenInOneSceneIsStillChosenInTheNext)
{
    carry("tool_10");
    const auto items = picker->getMakeItems();
    ASSERT_GE(items.size(), 5u);
    picker->applyMakeItem(items[4]);
    EXPECT_EQ(ModelDyeingState::s_strHslKey, items[4]->getItemKey());

    // A fresh picker, as the next styling scene builds it.
    picker->removeFromParent();
    // The member is reassigned because carry and state() go through it. Only the static key links
    // the new picker to the choice made in the old one.
    picker = ToolScrollView::create("");
    scene->addChild(picker);
    picker->Attach(model);
    carry("tool_10");
    for (MakeItem* item : picker->getMakeItems())
        EXPECT_EQ(item->getItemIsSelected(), item->getItemKey() == ModelDyeingState::s_strHslKey) << item->getItemKey();
}

TEST_F(ToolStateTest, ChoosingAnotherToolDropsTheLiftedOne)
{
    ToolItem* first = carry("tool_2");
    // The lifted look is set by hand, selected and kLift above the resting place, so the return to
    // kLifted is a real move.
    first->setIsSelected(true);
    first->setPosition(kLifted + Vec2(0.0f, ToolItem::kLift));
    state()->gotoNormalState();
    run(0.4f);
    EXPECT_FALSE(first->getIsSelected());
    EXPECT_NEAR(first->getPositionWorld().y, kLifted.y, 0.5f);
}

} // namespace

namespace {

using salon_test::ModelStage;

TEST_F(ToolStateTest, TheSalonPictureButtonsCycleAndCountQuickPressesOnce)
{
    // The count is the number of pictures in the cycle, after which the tag goes back to 1.
    const struct {
        const char* tool;
        const char* picture;
        int count;
    } cases[] = {{"tool_23", "bg", 18}, {"tool_22", "bg_frame", 8}};
    // The throttle reads the engine clock.
    engine::VirtualClock clock;
    engine::Clock::setCurrent(&clock);
    TGUtils::resetForTests();
    // Moves the engine clock by the full time but the stage by only 0.02 s. The throttle follows
    // the clock, so long waits need no long run.
    auto wait = [&](int ms) {
        clock.advanceMicros(int64_t(ms) * 1000);
        run(0.02f);
    };
    for (const auto& c : cases) {
        ToolItem* button = ToolItem::create(c.tool, 1, nullptr);
        ASSERT_NE(button, nullptr);
        scene->addChild(button);
        button->Attach(picker);
        TGSprite* picture = model->getPicture(c.picture);
        ASSERT_NE(picture, nullptr);
        auto press = [&] {
            if (std::string(c.tool) == "tool_23")
                button->_onClickBackGroundToolItem();
            else
                button->_onClickFrameToolItem();
        };
        // The first press is expected to give tag 2, so 17 presses bring bg to 18 and the next one
        // wraps it to 1. Waiting 550 ms keeps each press outside the 500 ms throttle.
        for (int expected = 2; expected <= c.count; ++expected) {
            wait(550);
            press();
            EXPECT_EQ(int(picture->getUserTag()), expected) << c.tool;
        }
        wait(550);
        press();
        EXPECT_EQ(int(picture->getUserTag()), 1) << c.tool << " starts again after the last";
        // Only 100 ms after the press that wrapped, so this one is ignored and the tag stays 1.
        // The press after another 550 ms counts again and gives 2.
        wait(100);
        press();
        EXPECT_EQ(int(picture->getUserTag()), 1) << c.tool << ": a second press within 500 ms counts once";
        wait(550);
        press();
        EXPECT_EQ(int(picture->getUserTag()), 2) << c.tool;
    }
    engine::Clock::setCurrent(nullptr);
}

} // namespace
