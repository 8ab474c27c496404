// The tool picker on the game's own layouts: its pages and their tools, a layout missing a
// page, lifting and dropping tools with clicks, the one-time list preview, and every level's
// target look made with only the tools that level's picker offers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/input/EventDispatcher.h"
#include "engine/media/ParticleSystem.h"
#include "game/data/LevelTemplate.h"
#include "game/platform/TGUtils.h"
#include "game/salon/ModelFixture.h"
#include "game/salon/MakeItem.h"
#include "game/salon/ModelState.h"
#include "game/salon/PageItem.h"
#include "game/salon/ToolItem.h"
#include "game/salon/ToolScrollView.h"
#include "game/scenes/PUtils.h"
#include "game/toolkit/TGScrollLayer.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGTrackBar.h"
#include "game/toolkit/TGVScrollLayer.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFreeLayout = "game/json/p002_tool.json";

// Levels 1 to 3 have a layout each and the others share one: level 2 gives p002_tool_level2.json,
// level 7 gives p002_tool_copy.json.
std::string levelLayout(int level)
{
    return level >= 1 && level <= 3 ? "game/json/p002_tool_level" + std::to_string(level) + ".json"
                                     : "game/json/p002_tool_copy.json";
}

// The stage, the scene and the customer come from the base class. The tests here call the picker
// directly and move time on with run(), so animations advance just as far as a test asks.
class ToolPicker : public salon_test::ModelStage {
protected:
    ToolScrollView* makePicker(const std::string& layout)
    {
        ToolScrollView* made = ToolScrollView::create(layout);
        // A layout that gives no picker is passed back as null, so each caller has to check the
        // result before using it.
        if (made) {
            made->setPosition(Model::kWidth / 2.0f, 0.0f);
            scene->addChild(made, 100);
            made->Attach(model);
        }
        return made;
    }

    // The set drops order and repeats, so two layouts offering the same tools on different pages
    // compare equal.
    static std::set<int> toolTypes(const ToolScrollView& picker)
    {
        std::set<int> types;
        for (PageItem* page : picker.getPages())
            for (ToolItem* tool : page->getToolItems())
                types.insert(tool->getToolType());
        return types;
    }

    // The number is the type of the chosen tool, such as 2 for tool_2, and 0 while none is chosen.
    int stateType(const ToolScrollView& picker) const { return picker.getNowModelState()->getModelStateType(); }
};

TEST_F(ToolPicker, TheFreeLayoutGivesEveryToolOnPagesWithItsShadowAndParticle)
{
    ToolScrollView* picker = makePicker(kFreeLayout);
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->getPageScrollLayer(), nullptr);
    // Pages, dots and scroll items are counted separately because a mismatch would leave a dot
    // without a page or a page that cannot be reached.
    EXPECT_EQ(picker->getPageCount(), 6);
    ASSERT_NE(picker->getPageTrackBar(), nullptr);
    EXPECT_EQ(picker->getPageTrackBar()->getCount(), 6);
    EXPECT_EQ(picker->getPageScrollLayer()->getItemCount(), 6);

    // Every tool of the table but the unused fifth iron.
    std::set<int> expected;
    for (int type = 1; type <= 23; ++type)
        if (type != 9)
            expected.insert(type);
    EXPECT_EQ(toolTypes(*picker), expected);

    for (PageItem* page : picker->getPages())
        for (ToolItem* tool : page->getToolItems()) {
            // The node name has to equal the key, since tools are looked up by names such as
            // tool_2.
            EXPECT_EQ(tool->getName(), tool->getToolKey());
            EXPECT_EQ(tool->getToolPageNo(), page->getItemPageNo());
            EXPECT_EQ(tool->getToolScrollView(), picker);
            EXPECT_EQ(tool->getPageItemNode(), page);
            EXPECT_NE(tool->getShadowSp(), nullptr) << tool->getToolKey();
        }
    // Only the page in the window shows, so scripts find the tools the player sees.
    EXPECT_TRUE(TGUtils::isVisibleInParent(picker->getToolItem("tool_2")));
    // tool_5 is on the second page, outside the window at the start.
    EXPECT_FALSE(TGUtils::isVisibleInParent(picker->getToolItem("tool_5")));

    ToolItem* brush = picker->getToolItem("tool_10");
    ASSERT_NE(brush, nullptr);
    ASSERT_NE(brush->getChildParticle(), nullptr);
    EXPECT_EQ(brush->getChildParticle()->getParent(), brush);
    // The particle hangs on the brush from the beginning but stays hidden while the brush is at
    // rest.
    EXPECT_FALSE(brush->getChildParticle()->isVisible());
    ASSERT_NE(brush->getSprite(), nullptr);
    EXPECT_NE(brush->getSprite()->getChildByName("tool_10c"), nullptr) << "the brush tip shows the dye";
    EXPECT_EQ(stateType(*picker), 0);
}

TEST_F(ToolPicker, ALayoutWithoutAPageGivesTheOtherPagesAndAsManyDots)
{
    rapidjson::Document doc;
    const std::string text = engine::Files::getInstance().getStringFromFile(kFreeLayout);
    doc.Parse(text.c_str(), text.size());
    ASSERT_FALSE(doc.HasParseError());
    // Find "PageView" anywhere and take its second page away.
    bool removed = false;
    // The walk goes down through objects and arrays until the page is gone. It is a std::function
    // because a lambda cannot call itself by its own name.
    std::function<void(rapidjson::Value&)> walk = [&](rapidjson::Value& node) {
        if (!node.IsObject() || removed)
            return;
        if (node.HasMember("Name") && std::string(node["Name"].GetString()) == "PageView") {
            auto& children = node["Children"];
            for (auto it = children.Begin(); it != children.End(); ++it)
                if (std::string((*it)["Name"].GetString()) == "page_2") {
                    // Erase shifts the later elements and invalidates the iterators, so the walk
                    // has to return at once. The flag then stops the calls still open further up.
                    children.Erase(it);
                    removed = true;
                    return;
                }
        }
        for (auto& member : node.GetObject())
            if (member.value.IsObject())
                walk(member.value);
            else if (member.value.IsArray())
                for (auto& child : member.value.GetArray())
                    walk(child);
    };
    walk(doc);
    // If the layout's names changed, nothing would be removed and the checks below would be run on
    // the full layout.
    ASSERT_TRUE(removed);
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    const fs::path file = fs::path(::testing::TempDir()) / ("p002_tool_no_page2_" + std::to_string(getpid()) + ".json");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the picker reads it.
    std::ofstream(file) << out.GetString();

    ToolScrollView* picker = makePicker(file.string());
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->getPageCount(), 5);
    EXPECT_EQ(picker->getPageTrackBar()->getCount(), 5);
    EXPECT_EQ(picker->getPageScrollLayer()->getItemCount(), 5);
    EXPECT_EQ(picker->getPageScrollLayer()->getPageCount(), 5.0f) << "no empty page where the second was";
    // The page keeps its number from the layout, so after the removal index 1 holds page 3. Code
    // must not take the index for the page number.
    EXPECT_EQ(picker->getPages()[1]->getItemPageNo(), 3);
    // tool_5 went with its page, while tool_11 from another page must still be found.
    EXPECT_EQ(picker->getToolItem("tool_5"), nullptr);
    EXPECT_NE(picker->getToolItem("tool_11"), nullptr);
}

TEST_F(ToolPicker, AClickLiftsTheToolAndASecondClickOrAnotherToolDropsIt)
{
    ToolScrollView* picker = makePicker(kFreeLayout);
    ASSERT_NE(picker, nullptr);
    ToolItem* scissors = picker->getToolItem("tool_2");
    ToolItem* spray = picker->getToolItem("tool_3");
    ASSERT_NE(scissors, nullptr);
    ASSERT_NE(spray, nullptr);
    // The resting place is copied before anything moves. It serves for both tools, since the
    // scissors and the spray rest at the same height.
    const engine::Vec2 place = scissors->getPosition();

    scissors->onClickScrollItemCheckMode();
    // The state changes within the click itself; the 0.4 s that follow are for the movement.
    EXPECT_EQ(stateType(*picker), 2);
    run(0.4f);
    EXPECT_TRUE(scissors->getIsSelected());
    EXPECT_NEAR(scissors->getPositionY(), place.y + ToolItem::kLift, 0.01f);

    // Choosing another tool takes a single click: the state goes straight from 2 to 3, and the
    // first tool is put down on the way.
    spray->onClickScrollItemCheckMode();
    EXPECT_EQ(stateType(*picker), 3);
    run(0.4f);
    EXPECT_FALSE(scissors->getIsSelected()) << "the scissors went back when the spray was chosen";
    EXPECT_NEAR(scissors->getPositionY(), place.y, 0.01f);
    EXPECT_TRUE(spray->getIsSelected());

    // A second click on the chosen tool drops it and leaves no tool chosen, so the state returns
    // to 0.
    spray->onClickScrollItemCheckMode();
    EXPECT_EQ(stateType(*picker), 0);
    run(0.4f);
    EXPECT_FALSE(spray->getIsSelected());
    EXPECT_NEAR(spray->getPositionY(), place.y, 0.01f);
}

TEST_F(ToolPicker, TheListPreviewPlaysOncePerKindOfList)
{
    ToolScrollView* picker = makePicker(kFreeLayout);
    ASSERT_NE(picker, nullptr);
    // Necklaces: a long list, which the preview runs to the end and back. The name is this
    // test's own: other tests of the program open necklace lists too.
    const std::string name = "NecklacePreviewOnce";
    // The record of previews already shown is kept for the whole program and not per picker, so a
    // name used elsewhere could already be marked.
    ASSERT_FALSE(ToolScrollView::isDemoed(name));
    picker->initToolItemScroll(19, true);
    TGVScrollLayer* list = picker->getItemScroll();
    ASSERT_NE(list, nullptr);
    const engine::Vec2 start = list->getPosition();
    picker->showScrollMenuDemo(list, ToolScrollView::kDemoDelay, name);
    // While the preview runs the list is paused, so the player's finger and the preview do not
    // both move it.
    EXPECT_TRUE(list->isScrollPaused());
    EXPECT_GT(std::fabs(list->getPositionY() - start.y), 100.0f) << "jumped to the last item";
    // Delay and greatest running time are added up with 0.3 s to spare, so the preview is over
    // whatever the length of the list.
    run(ToolScrollView::kDemoDelay + ToolScrollView::kDemoMaxSeconds + 0.3f);
    EXPECT_FALSE(list->isScrollPaused());
    EXPECT_NEAR(list->getPositionY(), start.y, 0.5f);
    EXPECT_TRUE(ToolScrollView::isDemoed(name));

    picker->initToolItemScroll(19, true);
    // The list is fetched again because it was set up anew; the earlier pointer is not used beyond
    // this point.
    list = picker->getItemScroll();
    const engine::Vec2 again = list->getPosition();
    picker->showScrollMenuDemo(list, ToolScrollView::kDemoDelay, name);
    // The first preview moved the list within the call itself, so a second one would show here
    // without any time passing.
    EXPECT_NEAR(list->getPositionY(), again.y, 0.01f) << "no second preview";
}

// The item list clips its icons to its window; an icon pushed out of it lies under the
// customer or the tool tray, where a tap is meant for them and must not put the item on.
TEST_F(ToolPicker, OnlyTheIconsInsideTheListWindowTakeATap)
{
    ToolScrollView* picker = makePicker(kFreeLayout);
    ASSERT_NE(picker, nullptr);
    ToolItem* makeup = picker->getToolItem("tool_16");
    ASSERT_NE(makeup, nullptr);
    makeup->onClickScrollItemCheckMode();
    // Opening the list by a click starts its preview, and the list has to be free again before it
    // is moved by hand.
    run(ToolScrollView::kDemoDelay + ToolScrollView::kDemoMaxSeconds + 0.5f);
    TGVScrollLayer* list = picker->getItemScroll();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->isScrollPaused());
    // Pushed up by three and a half items: the first three lie above the window.
    list->setPositionY(list->getPositionY() + 3.5f * MakeItem::kHeight);

    const engine::Rect& window = list->getScrollRect();
    // The window rectangle is given in the coordinates of the list's parent. Both corners are
    // turned into world coordinates, the ones the icons and the touches are compared in.
    const engine::Vec2 windowBottom = list->getParent()->convertToWorldSpace(window.origin);
    const engine::Vec2 windowTop =
        list->getParent()->convertToWorldSpace(window.origin + engine::Vec2(window.size.width, window.size.height));
    const auto iconCentre = [](const MakeItem* item) {
        const TGSprite* icon = item->getIcon();
        return icon->getParent()->convertToWorldSpace(icon->getPosition());
    };
    // The finger goes down and up at the same point with a little time after each step, so the
    // scroll layer sees a tap and not a drag.
    const auto tap = [this](engine::Vec2 at) {
        engine::EventDispatcher& fingers = engine::EventDispatcher::getInstance();
        fingers.dispatchTouchesBegan({{1, at}});
        run(0.05f);
        fingers.dispatchTouchesEnded({{1, at}});
        run(0.05f);
    };
    const MakeItem* outside = nullptr;
    const MakeItem* inside = nullptr;
    for (const auto& entry : list->getItems()) {
        const auto* item = dynamic_cast<const MakeItem*>(entry->getContentNode());
        ASSERT_NE(item, nullptr);
        const float y = iconCentre(item).y;
        // The whole height of the item must lie above the window: its centre less half an item is
        // still over the top edge. An item cut by the edge would not be a clear case.
        if (!outside && y - MakeItem::kHeight / 2.0f > windowTop.y && item->getItemKey() != "Makeup001")
            outside = item;
        // Less than half an item from the middle of the window is well within it.
        if (!inside && std::fabs(y - (windowBottom.y + windowTop.y) / 2.0f) < MakeItem::kHeight / 2.0f)
            inside = item;
    }
    ASSERT_NE(outside, nullptr);
    ASSERT_NE(inside, nullptr);

    // The outside tap has to come first, while the makeup key is still empty; after the inside tap
    // a wrongly accepted one would be harder to tell.
    tap(iconCentre(outside));
    EXPECT_EQ(model->getMakeupKey(), "") << outside->getItemKey() << " was put on from outside the list";
    tap(iconCentre(inside));
    EXPECT_EQ(model->getMakeupKey(), inside->getItemKey());
}

// Every level: from its start look, only what the tools of its picker do makes the target.
class LevelTools : public ToolPicker, public ::testing::WithParamInterface<int> {};

// The test plays the level by calling the customer's methods directly, each guarded by whether the
// picker has the tool for it. A tool absent from the layout leaves its part of the look undone,
// and the count at the end falls short.
TEST_P(LevelTools, TheLevelsPickerOffersEveryToolItsTargetNeeds)
{
    const int level = GetParam();
    const LevelTemplate* record = ConfigDataTemplate<LevelTemplate>::Tem("Level" + std::to_string(level));
    ASSERT_NE(record, nullptr);
    ToolScrollView* picker = makePicker(levelLayout(level));
    ASSERT_NE(picker, nullptr);
    const std::set<int> offered = toolTypes(*picker);
    const auto has = [&offered](int type) { return offered.count(type) > 0; };
    model->refreshModelObject(level, true);

    // The prefix of the key decides which tool is needed: Dyeing keys take the dye tool, 10, and
    // Color keys the pattern tool, 11. A colour the hair already has needs neither.
    const auto colour = [&](Hair* hair, const std::string& key) {
        if (key == hair->getHairColorKey())
            return;
        if (TGUtils::startWith(key, "Dyeing") && has(10))
            hair->dyeingHairAndAttachHair(key);
        else if (TGUtils::startWith(key, "Color") && has(11))
            hair->refreshHairTextureFromColor(key);
    };
    if (has(1))
        model->changeSkin("Skin00" + record->skin);
    for (const auto& hair : model->getHairs()) {
        // A negative index marks a part that is not scored; for the others it is the position in
        // the record's comma separated lists.
        const int index = hair->getScoreIndex();
        if (index < 0)
            continue;
        const int length = PUtils::getTemplateIntValue(record->hairLengths, index, ",");
        const int style = PUtils::getTemplateIntValue(record->hairTypes, index, ",");
        // One call shortens by one step, so going from 4 to 2 takes two. The limit of four steps
        // ends the loop even if a cut changes nothing, and a length of 0 in the record asks for no
        // change.
        for (int step = 0; step < 4 && length > 0 && has(2) && hair->getHairLenIndex() > length; ++step)
            hair->cutHairLengthAndAttachHair();
        // Growing works the same way upwards; a part already at the wanted length passes both
        // loops untouched.
        for (int step = 0; step < 4 && length > 0 && has(3) && hair->getHairLenIndex() < length; ++step)
            hair->growHairLengthAndAttachHair();
        // The straightener gives style 2, the irons 3 to 6 (tools 5 to 8).
        if (style >= 2 && style <= 6 && hair->getHairTypeIndex() != style && has(style + 2))
            hair->permHairAndAttachHair(style);
        colour(hair.get(), PUtils::getTemplateStringValue(record->hairColors, index, ","));
    }
    // An empty key means that the target has no bangs. The bangs are put on before colouring, so
    // that the colour goes to the new style; the bun below follows the same order.
    if (has(13) && !record->bangs.empty()) {
        model->refreshBang(record->bangs);
        colour(part("bangs"), record->bangsColor);
    }
    if (has(14) && !record->bun.empty()) {
        model->refreshBun(record->bun);
        colour(part("bun"), record->bunColor);
    }
    // Each entry pairs a tool type with the method that puts its item on. The array of keys below
    // is matched by position, so a new entry has to go into both at the same place.
    const std::pair<int, void (Model::*)(const std::string&)> dressing[] = {
        {15, &Model::refreshEye},      {16, &Model::refreshMakeup},   {17, &Model::refreshHeadWear},
        {18, &Model::refreshEarring}, {19, &Model::refreshNecklace}, {20, &Model::refreshClothes}};
    const std::string* keys[] = {&record->eyes,    &record->makeup,   &record->headwear,
                                 &record->earring, &record->necklace, &record->cloth};
    for (size_t i = 0; i < std::size(dressing); ++i)
        if (has(dressing[i].first))
            (model->*dressing[i].second)(*keys[i]);

    // The record states how many points a finished look scores, so an equal count shows that the
    // tools on offer are enough for the target.
    EXPECT_EQ(model->getCompareCount(level), record->compareCount) << levelLayout(level);
}

// The end of Range is exclusive, so this covers levels 1 to 18. The suffix makes a failure show
// the level's number, such as Level7.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelTools, ::testing::Range(1, 19),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

} // namespace
