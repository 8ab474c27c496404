// The toolbar's back and menu keys and music switch, and the popup menu's folding.

#include "DialogStage.h"

#include <memory>
#include <vector>

#include "game/dialogs/KVPopupMenu.h"
#include "game/platform/BridgeTransport.h"
#include "game/toolkit/TGButton.h"

namespace dialogtest {
namespace {

using engine::Vec2;

// Toolbars made here stay on the scene until a test removes them. That matters because the topmost
// one takes the key, so tests that loop over cases remove each bar before the next.
class ToolbarTest : public DialogStage {
protected:
    KVToolbar* makeToolbar()
    {
        KVToolbar* bar = KVToolbar::create([this](engine::Node* node, TGTouchEvent*) { clicks.push_back(node->getTag()); });
        scene->addChild(bar);
        return bar;
    }
    std::vector<int> clicks;
};

TEST_F(ToolbarTest, BackKeyActsAtMostOncePer800Ms)
{
    // The limit itself still counts as too soon: a second press after 800 ms is ignored, and one
    // after 900 ms acts.
    const struct {
        int gapMs;
        int actions;
    } cases[] = {{500, 1}, {800, 1}, {900, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gapMs);
        KVToolbar::resetKeyTimes();
        int actions = 0;
        // This toolbar has no buttons; the key runs the given action directly.
        KVToolbar* bar = KVToolbar::createBackKey([&] { ++actions; });
        scene->addChild(bar);
        backKey();
        // Moves the clock without running the scene. The cast widens the number before
        // milliseconds become microseconds, so 500 gives 500,000.
        clock.advanceMicros(int64_t(c.gapMs) * 1000);
        backKey();
        EXPECT_EQ(actions, c.actions);
        bar->removeFromParent();
    }
}

TEST_F(ToolbarTest, DisabledBackKeysDoNothingEvenWithAnAction)
{
    int actions = 0;
    KVToolbar* bar = makeToolbar();
    bar->setOnBackKey([&] { ++actions; });
    bar->addButton("button/back.png", 100, 100, KVToolbar::kTagBack);
    // The switch is static and so holds for every toolbar, not just this one.
    KVToolbar::setBackKeyEnabled(false);
    backKey();
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(clicks.empty());
    // Left off, the switch would carry over into later tests. The checks above are EXPECTs, which
    // let the test go on, so this line is reached even when they fail.
    KVToolbar::setBackKeyEnabled(true);
    // The key times are not reset here, so this also shows that a press ignored while keys are off
    // does not start the 800 ms wait.
    backKey();
    EXPECT_EQ(actions, 1);
    // One press does both: it runs the action and reports the back button.
    EXPECT_EQ(clicks, std::vector<int>{KVToolbar::kTagBack});
}

TEST_F(ToolbarTest, BackKeyPressesBackThenHomeThenClose)
{
    // The tags are added in the reverse of their rank, so a toolbar that simply pressed its first
    // button would fail the first two cases.
    const struct {
        std::vector<int> tags;
        int pressed;
    } cases[] = {
        {{KVToolbar::kTagClose, KVToolbar::kTagHome, KVToolbar::kTagBack}, KVToolbar::kTagBack},
        {{KVToolbar::kTagClose, KVToolbar::kTagHome}, KVToolbar::kTagHome},
        {{KVToolbar::kTagClose}, KVToolbar::kTagClose},
    };
    for (const auto& c : cases) {
        KVToolbar::resetKeyTimes();
        clicks.clear();
        KVToolbar* bar = makeToolbar();
        for (const int tag : c.tags)
            ASSERT_NE(bar->addButton("button/home.png", 100, 100, tag), nullptr);
        backKey();
        EXPECT_EQ(clicks, std::vector<int>{c.pressed});
        bar->removeFromParent();
    }
}

TEST_F(ToolbarTest, HiddenOrInvisibleToolbarsIgnoreTheBackKey)
{
    KVToolbar* bar = makeToolbar();
    TGButton* back = bar->addButton("button/back.png", 100, 100, KVToolbar::kTagBack);
    back->setVisible(false);
    backKey();
    EXPECT_TRUE(clicks.empty());
    // Each press in this test starts with fresh key times, so a press without effect can be put
    // down to visibility and not to the 800 ms limit.
    KVToolbar::resetKeyTimes();
    // Lets the key press a button that is hidden itself. It does not help when the whole toolbar
    // is hidden, as the last press shows.
    bar->setInvisibleBackKey(true);
    backKey();
    EXPECT_EQ(clicks.size(), 1u);
    KVToolbar::resetKeyTimes();
    bar->setVisible(false);
    backKey();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ToolbarTest, OnlyTheTopMostToolbarTakesOnePress)
{
    KVToolbar* below = makeToolbar();
    below->addButton("button/home.png", 100, 100, KVToolbar::kTagHome);
    int actions = 0;
    // Order 5 puts this toolbar above the first one, which was added with the default order. The
    // lower one must not hear the press at all.
    scene->addChild(KVToolbar::createBackKey([&] { ++actions; }), 5);
    backKey();
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(clicks.empty());
}

// Stands in for the device side and notes each void action with its text. Both void calls write to
// the same list, so a test need not know which of them the toolbar uses.
class RecordingBridge final : public BridgeTransport {
public:
    explicit RecordingBridge(std::vector<std::pair<int, std::string>>& sent) : _sent(sent) {}
    void actionVoid(int actionId, const std::string& text) override { _sent.emplace_back(actionId, text); }
    void actionVoidCallback(int actionId, int, const std::string& text) override { _sent.emplace_back(actionId, text); }
    std::string actionRetString(int, const std::string&) override { return ""; }

private:
    // The list belongs to the test, so the bridge must be uninstalled before the list goes out of
    // scope.
    std::vector<std::pair<int, std::string>>& _sent;
};

TEST_F(ToolbarTest, MenuKeyAsksTheDeviceSideAtMostOncePer800Ms)
{
    std::vector<std::pair<int, std::string>> sent;
    BridgeTransport::install(std::make_unique<RecordingBridge>(sent));
    // The toolbar itself is not needed further on, but one must be on the scene to hear the key.
    makeToolbar();
    menuKey();
    // The presses come at 0, 500 and 1400 ms. The second falls within the limit and is dropped,
    // the third is far enough from both, so two requests are sent.
    clock.advanceMicros(500'000);
    menuKey();
    clock.advanceMicros(900'000);
    menuKey();
    // Done before the assertion, which may leave the test early and would then leave a bridge
    // holding a reference to a dead list.
    BridgeTransport::install(nullptr);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (std::pair<int, std::string>{KVToolbar::kMenuKeyAction, ""}));
}

TEST_F(ToolbarTest, MusicSwitchMutesMusicAndEffectsTogether)
{
    KVToolbar* bar = makeToolbar();
    TGButton* music = bar->addButton("button/music_def_on.png", 100, 100, KVToolbar::kTagMusic);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getSpriteFileName(), KVToolbar::kDefaultMusicOn);
    // The handler is called directly with no touch event, so it has to work with a null one.
    bar->onMenuButtonClick(music, nullptr);
    EXPECT_TRUE(TGUtils::getIsBGMusicMute());
    EXPECT_TRUE(TGUtils::getIsEffectMute());
    EXPECT_EQ(music->getSpriteFileName(), KVToolbar::kDefaultMusicOff);
    EXPECT_EQ(clicks, std::vector<int>{KVToolbar::kTagMusic});
    // The second click also puts the mute state back, which is kept outside the toolbar and would
    // otherwise outlast the test.
    bar->onMenuButtonClick(music, nullptr);
    EXPECT_FALSE(TGUtils::getIsBGMusicMute());
    EXPECT_FALSE(TGUtils::getIsEffectMute());
    EXPECT_EQ(music->getSpriteFileName(), KVToolbar::kDefaultMusicOn);
    bar->setMusicButtonFile("button/music_on.png", "button/music_off.png");
    // New files take effect at once and follow the present state: the sound is on, so the first of
    // the two is shown.
    EXPECT_EQ(music->getSpriteFileName(), "button/music_on.png");
}

// ---- popup menu ------------------------------------------------------------------------------

class PopupMenuTest : public DialogStage {
protected:
    static constexpr int kMain = 3101, kMusic = 3102, kHome = 3105, kBack = 3103, kCamera = 109, kGift = 120;

    // Music and home form the row, back and camera the column. The gift button is fixed and comes
    // last in the column, so it lies farthest from the main button when the menu is open.
    KVPopupMenu* makeMenu(Vec2 at)
    {
        KVPopupMenu* menu = KVPopupMenu::create([this](engine::Node* node, TGTouchEvent*) { clicks.push_back(node->getTag()); });
        menu->setMainButton("button/menu.png", at.x, at.y, kMain);
        menu->addHorizontalButton("button/music_def_on.png", kMusic);
        menu->addHorizontalButton("button/home.png", kHome);
        menu->addVerticalButton("button/back.png", kBack);
        menu->addVerticalButton("button/camera.png", kCamera);
        menu->addFixedVerticalButton("button/rate.png", kGift);
        scene->addChild(menu);
        return menu;
    }
    std::vector<int> clicks;
};

TEST_F(PopupMenuTest, UnfoldsAwayFromTheNearestEdges)
{
    // The main button stands near each of the four corners. From 690,1285 the row has to run left
    // and the column down, from 80,80 right and up.
    const struct {
        Vec2 main;
        float dx, dy; // the direction of the row and of the column
    } cases[] = {{{690, 1285}, -1, -1}, {{80, 80}, 1, 1}, {{690, 80}, -1, 1}, {{80, 1285}, 1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.main.x << "," << c.main.y);
        KVPopupMenu* menu = makeMenu(c.main);
        const TGButton* main = menu->getButtonByTag(kMain);
        // The distance from one button to the next, used for the row and the column alike.
        const float step = float(menu->getButtonSpace()) + main->getContentSize().width;
        menu->openMenu(false);
        seconds(0.3f);
        EXPECT_TRUE(menu->isOpened());
        const struct {
            int tag;
            float x, y;
        } expected[] = {{kMusic, 1, 0}, {kHome, 2, 0}, {kBack, 0, 1}, {kCamera, 0, 2}, {kGift, 0, 3}};
        // Places are counted in steps from the main button. With the main button at 80,80 the gift
        // button is expected at x 80 and y 80 + 3 * step.
        for (const auto& e : expected) {
            const TGButton* b = menu->getButtonByTag(e.tag);
            EXPECT_TRUE(b->isVisible()) << e.tag;
            EXPECT_NEAR(b->getPositionX(), c.main.x + c.dx * step * e.x, 0.5f) << e.tag;
            EXPECT_NEAR(b->getPositionY(), c.main.y + c.dy * step * e.y, 0.5f) << e.tag;
        }
        menu->removeFromParent();
    }
}

TEST_F(PopupMenuTest, FoldingHidesAllButTheFixedButtonBesideTheMain)
{
    const Vec2 at{690, 1285};
    KVPopupMenu* menu = makeMenu(at);
    const TGButton* main = menu->getButtonByTag(kMain);
    const float step = float(menu->getButtonSpace()) + main->getContentSize().width;
    // Folded at once on entering the stage: the gift button lies one step below, the rest under the main.
    for (const int tag : {kMusic, kHome, kBack, kCamera}) {
        EXPECT_FALSE(menu->getButtonByTag(tag)->isVisible()) << tag;
        // Folded buttons share the main button's place, so they must be drawn beneath it.
        EXPECT_LT(menu->getButtonByTag(tag)->getLocalZOrder(), main->getLocalZOrder()) << tag;
    }
    const TGButton* gift = menu->getButtonByTag(kGift);
    EXPECT_TRUE(gift->isVisible());
    EXPECT_NEAR(gift->getPositionY(), at.y - step, 0.5f);

    menu->onMenuButtonClick(menu->getButtonByTag(kMain), nullptr); // a tap on the main button
    seconds(0.3f);
    EXPECT_TRUE(menu->isOpened());
    // Opening pushes the gift button from one step to three, which makes room for back and camera
    // in between.
    EXPECT_NEAR(gift->getPositionY(), at.y - 3 * step, 0.5f);
    // makeMenu() names just button/menu.png, so the menu finds the picture for its open state
    // without being told.
    EXPECT_EQ(main->getSpriteFileName(), "button/menu_opened.png");
    menu->toggleMenu(true);
    seconds(0.3f);
    EXPECT_FALSE(menu->isOpened());
    EXPECT_EQ(main->getSpriteFileName(), "button/menu.png");
    for (const int tag : {kMusic, kHome, kBack, kCamera}) {
        EXPECT_FALSE(menu->getButtonByTag(tag)->isVisible()) << tag;
        EXPECT_NEAR(menu->getButtonByTag(tag)->getPositionX(), at.x, 0.5f) << tag;
    }
    EXPECT_TRUE(gift->isVisible());
    EXPECT_NEAR(gift->getPositionY(), at.y - step, 0.5f);
    // One entry comes from the tap and one from toggleMenu(true), which reports the main button as
    // if it had been tapped.
    EXPECT_EQ(clicks, (std::vector<int>{kMain, kMain}));
}

TEST_F(PopupMenuTest, BackKeyPressesTheFoldedBackButtonOrElseHome)
{
    KVPopupMenu* menu = makeMenu({690, 1285});
    // Makes sure the button is hidden: unlike on a plain toolbar, the key must reach it here
    // without setInvisibleBackKey().
    ASSERT_FALSE(menu->getButtonByTag(kBack)->isVisible());
    backKey();
    EXPECT_EQ(clicks, std::vector<int>{kBack});
    menu->removeItem(kBack);
    EXPECT_EQ(menu->getButtonByTag(kBack), nullptr);
    // Camera and gift are left, so the fixed button counts as part of the column.
    EXPECT_EQ(menu->getVerticalButtonCount(), 2);
    KVToolbar::resetKeyTimes();
    backKey();
    EXPECT_EQ(clicks, (std::vector<int>{kBack, kHome}));
}

TEST_F(PopupMenuTest, RemovingFromAnOpenMenuFoldsItFirst)
{
    KVPopupMenu* menu = makeMenu({80, 80});
    menu->openMenu(false);
    seconds(0.3f);
    // On an open menu the removal waits for the folding. The menu counts as closed at once, but
    // the button can still be found after 0.4 s and is gone by 0.6 s, so a caller must not take it
    // for removed right away.
    menu->removeItem(kCamera);
    EXPECT_FALSE(menu->isOpened());
    // The index counts from zero within the list passed in, whatever the menu holds.
    EXPECT_EQ(KVPopupMenu::getTagIndex({kBack, kCamera}, kCamera), 1);
    seconds(0.4f);
    EXPECT_NE(menu->getButtonByTag(kCamera), nullptr);
    seconds(0.2f);
    EXPECT_EQ(menu->getButtonByTag(kCamera), nullptr);
}

TEST_F(PopupMenuTest, AutoCloseFoldsOnATouchElsewhereAndLetsItThrough)
{
    int behind = 0;
    TGSprite* sceneButton = box({384, 600}, {120, 120});
    sceneButton->setOnClick([&](engine::Node*, TGTouchEvent*) { ++behind; });
    // Placed below the menu, so the click can arrive only if the menu folds without swallowing the
    // touch.
    scene->addChild(sceneButton, -1);
    KVPopupMenu* menu = makeMenu({690, 1285});
    menu->setAutoCloseMenu(true);
    menu->openMenu(false);
    seconds(0.3f);
    tap({384, 600});
    EXPECT_FALSE(menu->isOpened());
    EXPECT_EQ(behind, 1);
}

} // namespace
} // namespace dialogtest
