// Level styling, free styling, the customer's arrival and the result dialog on a running stage
// of the virtual clock, with a headless GL context for the asset tree's pictures. Scenes are
// entered through the scene switch as the game enters them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/media/Label.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/Common.h"
#include "game/data/FontsLabelBackendEngine.h"
#include "game/data/FontsSingle.h"
#include "game/data/MessageTemplate.h"
#include "game/dialogs/KVToolbar.h"
#include "game/layout/TGLayerJson.h"
#include "game/platform/BridgeTransport.h"
#include "game/platform/TGUtils.h"
#include "game/salon/Model.h"
#include "game/salon/ToolScrollView.h"
#include "game/scenes/CompleteDialog.h"
#include "game/scenes/Loading.h"
#include "game/scenes/P003Free.h"
#include "game/scenes/P004Copy.h"
#include "game/scenes/P006.h"
#include "game/scenes/PPlaceholder.h"
#include "game/scenes/PUtils.h"
#include "game/scenes/SceneGlobals.h"
#include "game/toolkit/TGSprite.h"
#include "support/HeadlessGl.h"

namespace fs = std::filesystem;

namespace {

// Plays the styling scenes on the real Director while time is moved by hand. SetUp resets the
// shared singletons and starts an empty scene; enter() then asks Loading for a scene and steps
// frames until it stands, and styling() and finish() carry level styling on to the cornered target
// and the result dialog. Nothing in a scene advances unless a test calls frames(), seconds() or
// until(). Outcomes are read from the nodes, the stored settings and the log of played sound keys.
// The transport class stands for the device side and does nothing.
class QuietTransport : public BridgeTransport {
public:
    void actionVoid(int, const std::string&) override {}
    void actionVoidCallback(int, int, const std::string&) override {}
    std::string actionRetString(int, const std::string&) override { return ""; }
};

// Asks for the instance on each call instead of keeping a reference, because resetInstance() is
// also called in the middle of a test.
engine::Settings& store() { return engine::Settings::getInstance(); }

class StylingStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::headlessGl(768, 1363);
        // The process id and the test's name keep runs side by side out of each other's folders;
        // removing the folder first clears what an aborted run with the same name left.
        folder = fs::temp_directory_path() / ("frostlocks-styling-stage-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        const char* assets = std::getenv("FROSTLOCKS_ASSETS");
        auto& files = engine::Files::getInstance();
        files.setResourceRoot(std::string(assets ? assets : FROSTLOCKS_ASSETS_FALLBACK) + "/");
        files.setSearchPaths({""});
        files.setWritablePath((folder / "data").string());
        engine::Settings::resetInstance();
        engine::Clock::setCurrent(&clock);
        engine::Director::getInstance().setFrameSize(768, 1363);
        updateSceneScales();
        TGUtils::resetForTests();
        KVToolbar::resetKeyTimes();
        Loading::resetForTests();
        FontsLabelBackendEngine::install();
        FontsSingle::getInstance()->loadStyleFile();
        BridgeTransport::install(std::make_unique<QuietTransport>());
        // The salon stands in by its placeholder here.
        PPlaceholder::registerMissing();
        // The log of played keys is shared by the tests in a process, and played() counts from its
        // beginning by default, so entries of an earlier test would be counted here.
        Common::sound->forgetPlayedKeys();
        // Gives the Director a running scene, which the first gotoScene() then replaces.
        engine::Director::getInstance().runWithScene(engine::Scene::create());
    }

    void TearDown() override
    {
        Common::sound->stopAllExcept({});
        Common::sound->clearAllExcept({});
        // The stage is ended while the clock, transport and folder are still in place; emptying
        // the pool afterwards lets go of what was still waiting in it. Only then are the things
        // the scenes relied on taken away.
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().clear();
        BridgeTransport::install(nullptr);
        Loading::resetForTests();
        // The clock is a member of this fixture, so the global pointer to it has to be cleared
        // before the fixture is destroyed.
        engine::Clock::setCurrent(nullptr);
        engine::Settings::resetInstance();
        ConfigDataTemplate<MessageTemplate>::Release();
        engine::Files::getInstance().purgeCachedEntries();
        fs::remove_all(folder);
    }

    // The clock moves before the step, so code that reads the time during a frame sees the new
    // one. The pool is emptied after each frame as in a game loop: a node that nothing retains is
    // gone by the next frame, so tests should keep pointers only to nodes the stage holds.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock.advanceFrame();
            engine::Director::getInstance().stepTime(1.0f / 60.0f);
            engine::AutoreleasePool::getInstance().clear();
            // The layout preloader reads files on worker threads, in real time.
            if (Loading::isLoading())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Rounds to whole frames: 0.1 seconds become 6. Plain truncation could lose a frame when the
    // product falls just below a whole number.
    void seconds(float s) { frames(int(std::lround(s * 60.0f))); }
    template <typename Condition>
    bool until(Condition condition, float limit)
    {
        // The limit is in stage seconds, so 6 seconds are at most 360 frames. The condition is
        // asked before each frame, and one that already holds costs no time.
        for (int i = 0; i < int(limit * 60.0f); ++i) {
            if (condition())
                return true;
            frames(1);
        }
        // The loop ends on a frame, so what that last frame changed still has to be looked at.
        return condition();
    }

    // Switches to the scene with the level and waits until it stands (its entering fade done).
    template <typename Scene>
    Scene* enter(int id, int* level)
    {
        Loading::gotoScene(id, level);
        Scene* found = nullptr;
        const bool ok = until(
            [&] {
                // Looked up anew on each call: until the switch is through, the running scene is
                // still the old one and the cast gives null or an outgoing scene.
                found = dynamic_cast<Scene*>(PBase::getRunningSceneBase());
                return found && !Loading::isLoading() && !engine::Director::getInstance().isInTransition();
            },
            6.0f);
        // After a timeout `found` may point to a scene that is still fading in, so null is
        // returned then and the caller's assertion stops the test.
        return ok ? found : nullptr;
    }

    // How often the key was played since `sinceMs` (engine clock).
    static int played(const std::string& key, int64_t sinceMs = 0)
    {
        int n = 0;
        // The log is filtered by key and time; with the default of 0 the whole test counts, as
        // SetUp emptied the log.
        for (const auto& entry : Common::sound->getPlayedKeys())
            n += entry.key == key && entry.ms >= sinceMs ? 1 : 0;
        return n;
    }

    // Calls the node's own handler without a touch, so visibility and position play no part. A
    // failed assertion leaves only this helper, and the calling test goes on.
    static void click(engine::Node* node)
    {
        TGBase* base = TGBase::convertToTGBase(node);
        ASSERT_TRUE(base && base->getOnClick());
        base->getOnClick()(node, nullptr);
    }

    // Level styling of `level` with the target already in its corner.
    P004Copy* styling(int level)
    {
        levelData = level;
        P004Copy* copy = enter<P004Copy>(GameNumberCopy, &levelData);
        // The target card shrinks by itself after its delay; waiting for delay and move plus a
        // tenth of a second puts it at rest in the corner.
        if (copy)
            seconds(P004Copy::kShrinkDelay + P004Copy::kMoveSeconds + 0.1f);
        return copy;
    }

    // Presses done and waits for the result dialog to finish coming in.
    CompleteDialog* finish(P004Copy* copy)
    {
        copy->onClickCompleted(copy->getDoneButton(), nullptr);
        seconds(P004Copy::kDialogDelay + 0.1f);
        CompleteDialog* dialog = dynamic_cast<CompleteDialog*>(copy->getChildByName("completeDialog"));
        // The result of the wait is not used: a dialog that has not come in after two seconds is
        // returned all the same. Null means that no dialog was added.
        if (dialog)
            until([&] { return dialog->isShown(); }, 2.0f);
        return dialog;
    }

    static bool starShown(CompleteDialog* dialog, int i)
    {
        // Room for "star01" with its terminator, 7 characters.
        char name[8];
        std::snprintf(name, sizeof name, "star%02i", i);
        engine::Node* star = dialog->getLayerJson()->getSubNode(name);
        // A star that the layout does not have counts as not shown.
        return star && star->isVisible();
    }

    fs::path folder;
    engine::VirtualClock clock;
    // gotoScene() takes the level by address and the switch goes on over later frames; as a member
    // the value stays valid for the whole test.
    int levelData = 1;
};

// ---- the progress rule -----------------------------------------------------------------------

TEST_F(StylingStage, ResultStoresTheBestStarsAndOpensTheNextLevelOnlyFromTheFront)
{
    struct Case {
        const char* what;
        int storedStars; // of the level before
        int nowLevel;    // "nowGameLevel" before
        int level;
        int stars;
        int wantStars;
        int wantNow;
        bool wantNewFlag; // "new_level<level + 1>"
    };
    // The stars kept are the larger of stored and won. The next level opens only with at least one
    // star, on a level not below "nowGameLevel" and before level 18. With 2 stored there, winning
    // level 7 moves it to 8 and sets "new_level8"; with 5 stored, winning level 2 changes nothing
    // but its stars.
    const Case cases[] = {
        {"0 stars stores nothing", 0, 1, 1, 0, 0, 1, false},
        {"the front level won opens the next", 0, 1, 1, 2, 2, 2, true},
        {"a 1-star replay of a 3-star level keeps 3", 3, 5, 4, 1, 3, 5, false},
        {"a better replay of an older level stores it, flags nothing", 1, 5, 2, 3, 3, 5, false},
        {"the last level opens nothing", 0, 18, 18, 3, 3, 18, false},
        {"a level past the front (hand-edited progress) still moves it on", 0, 2, 7, 1, 1, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings and folder are both renewed, so no case starts from the progress of the one
        // before.
        engine::Settings::resetInstance();
        fs::remove_all(folder / "data");
        fs::create_directories(folder / "data");
        PUtils::setGameLevelStar(c.level, c.storedStars);
        store().setIntegerForKey("nowGameLevel", c.nowLevel);
        CompleteDialog::storeProgress(c.level, c.stars);
        EXPECT_EQ(PUtils::getGameLevelStar(c.level), c.wantStars);
        EXPECT_EQ(store().getIntegerForKey("nowGameLevel", 1), c.wantNow);
        EXPECT_EQ(store().getBoolForKey("new_level" + std::to_string(c.level + 1), false), c.wantNewFlag);
        // 18 is the last level, so no case may announce a nineteenth.
        EXPECT_FALSE(store().getBoolForKey("new_level19", false));
    }
}

// ---- the result dialog -------------------------------------------------------------------------

TEST_F(StylingStage, PerfectCopyPopsThreeStarsWinsAndOpensLevelTwo)
{
    P004Copy* copy = styling(1);
    ASSERT_NE(copy, nullptr);
    // Gives the model the target look of level 1, which the next line confirms to be worth all
    // three stars before the dialog is involved.
    copy->getModel()->refreshModelObject(1, false);
    ASSERT_EQ(CompleteDialog::getStarNumber(copy), 3);
    // Taken just before done is pressed, so that sounds from the styling before it are not
    // counted.
    const int64_t doneMs = TGUtils::millisecond();
    CompleteDialog* dialog = finish(copy);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(played("P003:model03", doneMs), 1);
    // The stars pop one after another once the dialog is in; three seconds are enough for all of
    // them and their sounds.
    seconds(3.0f);
    EXPECT_EQ(dialog->getStarNum(), 3);
    EXPECT_EQ(dialog->getStarsPopped(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(starShown(dialog, i)) << i;
    EXPECT_EQ(played("Common:cheer", doneMs), 1);
    EXPECT_EQ(played("Common:star", doneMs), 3);
    EXPECT_EQ(played("P003:result03", doneMs), 1);
    EXPECT_TRUE(dialog->getLayerJson()->getSubNode("win_icon")->isVisible());
    // The one label "lose_text" carries the winning text as well as the losing one, so its string
    // has to be compared and not its visibility.
    EXPECT_EQ(dialog->getLayerJson()->getSubLabel("lose_text")->getString(),
              FontsSingle::getInstance()->getValueFromFontsTemplate("fid_p002_win"));
    EXPECT_EQ(PUtils::getGameLevelStar(1), 3);
    EXPECT_EQ(store().getIntegerForKey("nowGameLevel", 1), 2);
    EXPECT_TRUE(store().getBoolForKey("new_level2", false));
    // The photo of the result took the place of the layout's picture, flipped upright.
    auto* photo = dynamic_cast<engine::Sprite*>(dialog->getLayerJson()->getSubNode("current_photo"));
    ASSERT_NE(photo, nullptr);
    EXPECT_LT(photo->getScaleY(), 0.0f);
}

TEST_F(StylingStage, TwoStarsPopTwoAndStop)
{
    P004Copy* copy = styling(1);
    ASSERT_NE(copy, nullptr);
    copy->getModel()->refreshModelObject(1, false);
    copy->getModel()->setHeadwearKey(""); // 23 of 24 points
    // The full look gives three stars and one point less gives two, so the third star takes all 24
    // points.
    ASSERT_EQ(CompleteDialog::getStarNumber(copy), 2);
    CompleteDialog* dialog = finish(copy);
    ASSERT_NE(dialog, nullptr);
    seconds(3.0f);
    EXPECT_EQ(dialog->getStarsPopped(), 2);
    EXPECT_TRUE(starShown(dialog, 1));
    EXPECT_TRUE(starShown(dialog, 2));
    EXPECT_FALSE(starShown(dialog, 3));
    EXPECT_EQ(PUtils::getGameLevelStar(1), 2);
}

TEST_F(StylingStage, NoStarsShowNoStarTheLoseTextAndStoreNothing)
{
    P004Copy* copy = styling(2);
    ASSERT_NE(copy, nullptr);
    Model* model = copy->getModel();
    for (const auto& hair : model->getHairs())
        hair->setHairColorKey("");
    // Goes through the setters as pointers to members. The parentheses in the call are needed
    // because a call binds tighter than ->*. Together with the hair colours above, this brings the
    // score down to no star.
    for (void (Model::*set)(const std::string&) :
         {&Model::setEyeKey, &Model::setHeadwearKey, &Model::setClothKey, &Model::setMakeupKey, &Model::setEarnKey,
          &Model::setNecklaceKey, &Model::setParticleKey})
        (model->*set)("");
    ASSERT_EQ(CompleteDialog::getStarNumber(copy), 0);
    const int64_t doneMs = TGUtils::millisecond();
    CompleteDialog* dialog = finish(copy);
    ASSERT_NE(dialog, nullptr);
    seconds(3.0f);
    EXPECT_EQ(played("P003:model00", doneMs), 1);
    EXPECT_EQ(dialog->getStarsPopped(), 0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(starShown(dialog, i)) << i;
    for (const char* name : {"win01", "win02", "win_icon"})
        EXPECT_FALSE(dialog->getLayerJson()->getSubNode(name)->isVisible()) << name;
    EXPECT_EQ(played("P003:result00", doneMs), 1);
    EXPECT_EQ(played("Common:cheer", doneMs), 0);
    EXPECT_EQ(dialog->getLayerJson()->getSubLabel("lose_text")->getString(),
              FontsSingle::getInstance()->getValueFromFontsTemplate("fid_p002_lose"));
    // Reading the key with its default of 1 could not tell an untouched entry from a stored 1, so
    // its presence is asked instead.
    EXPECT_FALSE(store().hasKey("nowGameLevel"));
    EXPECT_EQ(PUtils::getGameLevelStar(2), 0);
}

TEST_F(StylingStage, RetryPlaysTheLevelAgainAndExitGoesToTheSalonOnce)
{
    P004Copy* copy = styling(5);
    ASSERT_NE(copy, nullptr);
    CompleteDialog* dialog = finish(copy);
    ASSERT_NE(dialog, nullptr);
    engine::Node* retry = dialog->getLayerJson()->getSubNode("retry");
    click(retry);
    click(retry); // the dialog has gone quiet: the second press does nothing
    ASSERT_TRUE(until([] { return !Loading::isLoading() && Loading::getLastSwitch().shownMs >= 0; }, 6.0f));
    // Two presses of retry led to a single new scene.
    EXPECT_EQ(Loading::getLastSwitch().scenesBuilt, 1);
    auto* again = dynamic_cast<P004Copy*>(PBase::getRunningSceneBase());
    ASSERT_NE(again, nullptr);
    // The rebuilt scene keeps the level that was being played.
    EXPECT_EQ(again->getLevelIndex(), 5);
}

// ---- level styling -------------------------------------------------------------------------------

TEST_F(StylingStage, ToolLayoutPerLevel)
{
    // Levels 1 and 3 have tool layouts of their own; the other levels listed share the general
    // one.
    const std::pair<int, const char*> cases[] = {{0, "game/json/p002_tool_copy.json"},
                                                 {1, "game/json/p002_tool_level1.json"},
                                                 {3, "game/json/p002_tool_level3.json"},
                                                 {4, "game/json/p002_tool_copy.json"},
                                                 {18, "game/json/p002_tool_copy.json"}};
    for (const auto& [level, file] : cases)
        EXPECT_EQ(P004Copy::toolJsonForLevel(level), file) << level;
}

TEST_F(StylingStage, TargetShrinksAfterItsDelayAndTwoQuickTapsMoveItOnce)
{
    levelData = 3;
    // Entered directly and not through styling(), which would wait until the large target has
    // already shrunk.
    P004Copy* copy = enter<P004Copy>(GameNumberCopy, &levelData);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isTargetLarge());
    EXPECT_FALSE(copy->getToolScrollView()->isVisible());
    EXPECT_FALSE(copy->getDoneButton()->isVisible());
    seconds(P004Copy::kShrinkDelay + P004Copy::kMoveSeconds + 0.1f);
    TGLayerJson* tip = copy->getTargetTip();
    EXPECT_NEAR(tip->getPositionX(), P004Copy::kCornerX, 0.5f);
    EXPECT_NEAR(tip->getPositionY(), P004Copy::kCornerY, 0.5f);
    EXPECT_NEAR(tip->getScaleX(), P004Copy::kCornerScale, 1e-3f);
    EXPECT_TRUE(copy->getToolScrollView()->isVisible());
    EXPECT_TRUE(copy->getDoneButton()->isVisible());

    // The picture and the card around it each have a click handler. The picture's works in both
    // directions, the card's only shrinks the large target.
    engine::Node* picture = tip->getSubNode("target");
    click(picture);
    EXPECT_TRUE(copy->isTargetMoving());
    seconds(0.1f);
    click(picture); // within 500 ms of the first tap
    seconds(P004Copy::kMoveSeconds + 0.05f);
    EXPECT_FALSE(copy->isTargetMoving());
    EXPECT_TRUE(copy->isTargetLarge());
    // The one shrinking sound is from the automatic move at the start and the one growing sound
    // from the first tap; the quick second tap added neither.
    EXPECT_EQ(played("Common:besmall"), 1);
    EXPECT_EQ(played("Common:bebig"), 1);
    // A tap on the large card (which no 500 ms rule holds back) shrinks it, but not while it
    // is still moving.
    seconds(0.5f);
    click(picture);
    ASSERT_TRUE(copy->isTargetMoving());
    // Still within the move, so the tap on the card that follows must be ignored.
    seconds(0.3f);
    click(tip);
    seconds(P004Copy::kMoveSeconds);
    // The automatic move and the tap on the picture make two; the tap during the move adds none.
    EXPECT_EQ(played("Common:besmall"), 2);
    EXPECT_NEAR(tip->getPositionX(), P004Copy::kCornerX, 0.5f);
    click(tip); // in the corner the card itself takes no tap
    seconds(0.1f);
    EXPECT_FALSE(copy->isTargetMoving());
    EXPECT_EQ(played("Common:bebig"), 1);
}

TEST_F(StylingStage, TipReminderRepeatsEveryTenSecondsUntilDone)
{
    P004Copy* copy = styling(1);
    ASSERT_NE(copy, nullptr);
    // Counts back over the wait inside styling() to the moment the scene stood, so a reminder
    // played during that wait would be included.
    const int64_t startMs = TGUtils::millisecond() - int64_t((P004Copy::kShrinkDelay + P004Copy::kMoveSeconds + 0.1f) * 1000);
    // Without a mixer a voice would sound forever and hold the next tip back; here each ends
    // within its second.
    const auto voicesEnding = [this](float total) {
        // Runs whole seconds only; a fraction in `total` is dropped.
        for (int s = 0; s < int(total); ++s) {
            Common::sound->stopAllExcept({});
            seconds(1.0f);
        }
    };
    // Together with the wait in styling() this comes to 31 seconds less the dropped fraction, so
    // more than 30 have passed: reminders at 10, 20 and 30 seconds, and none for a fourth.
    voicesEnding(31.0f - (P004Copy::kShrinkDelay + P004Copy::kMoveSeconds + 0.1f));
    EXPECT_EQ(played("P003:tip04", startMs), 3);
    EXPECT_TRUE(copy->isTipRepeating());
    copy->onClickCompleted(copy->getDoneButton(), nullptr);
    EXPECT_FALSE(copy->isTipRepeating());
    const int64_t doneMs = TGUtils::millisecond();
    // Twelve seconds are longer than one ten-second period, so a reminder still running would be
    // heard.
    voicesEnding(12.0f);
    EXPECT_EQ(played("P003:tip04", doneMs), 0);
}

// ---- free styling and the arrival ----------------------------------------------------------------

TEST_F(StylingStage, FreeStylingHintsOnlyOnTheFirstEntryAndDoneGoesBackToTheSalon)
{
    // The flag is static and outlives a scene, so an earlier visit in this process would have used
    // it up.
    P003Free::resetFirstEntryForTests();
    P003Free* free = enter<P003Free>(GameNumberFree, nullptr);
    ASSERT_NE(free, nullptr);
    // Entering the scene is itself what uses up the first entry, so the flag is already down here.
    EXPECT_FALSE(P003Free::isFirstEntry());
    EXPECT_EQ(played("P003:tip01"), 1);
    free->onClickCompleted(free->getDoneButton(), nullptr);
    free->onClickCompleted(free->getDoneButton(), nullptr);
    EXPECT_EQ(g_playMainSoundIndex, 2);
    // The salon is recognised by its number because a placeholder class stands on the stage. The
    // null check covers moments when no such scene is running.
    ASSERT_TRUE(until([] { return PBase::getRunningSceneBase() &&
                                  PBase::getRunningSceneBase()->getGameNumber() == GameNumberMain &&
                                  !Loading::isLoading(); },
                      8.0f));
    // Done was pressed twice, yet only one scene was built for the switch.
    EXPECT_EQ(Loading::getLastSwitch().scenesBuilt, 1);
    P003Free* second = enter<P003Free>(GameNumberFree, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(P003Free::isFirstEntry());
}

TEST_F(StylingStage, ArrivalSwitchesOnceWhenTheButtonMeetsTheTimer)
{
    levelData = 7;
    P006* arrival = enter<P006>(GameNumberCustomer, &levelData);
    ASSERT_NE(arrival, nullptr);
    EXPECT_EQ(arrival->getLevelIndex(), 7);
    seconds(P006::kAutoNextSeconds - 0.05f);
    // Makes sure the timer has not fired yet, so the switch counted below can be put down to the
    // button.
    ASSERT_EQ(arrival->getSwitchCount(), 0);
    click(arrival->getNextButton());
    // The press came 0.05 seconds before the timer was due, so this wait carries the scene past
    // that moment and a second switch would show in the count.
    seconds(0.2f); // the timer fires now too
    EXPECT_EQ(arrival->getSwitchCount(), 1);
    ASSERT_TRUE(until([] { return dynamic_cast<P004Copy*>(PBase::getRunningSceneBase()) && !Loading::isLoading(); },
                      6.0f));
    // The wait above has just confirmed the type with no frame in between, so a static cast is
    // enough. The level chosen for the arrival has to reach the styling scene.
    EXPECT_EQ(static_cast<P004Copy*>(PBase::getRunningSceneBase())->getLevelIndex(), 7);
}

} // namespace
