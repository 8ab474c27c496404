// The scene switch and the scene base on a running stage of the virtual clock, with a headless
// GL context for the pictures of the asset tree and a recording device side.

#include <chrono>
#include <thread>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/Label.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/Scene.h"
#include "game/data/Common.h"
#include "game/data/FontsLabelBackendEngine.h"
#include "game/data/FontsSingle.h"
#include "game/data/MessageTemplate.h"
#include "game/dialogs/KVModalDialog.h"
#include "game/dialogs/KVPopupMenu.h"
#include "game/toolkit/TGButton.h"
#include "game/dialogs/KVToolbar.h"
#include "game/layout/TGLayerJson.h"
#include "game/layout/TGLayerJsonPreload.h"
#include "game/platform/BridgeTransport.h"
#include "game/platform/TGUtils.h"
#include "game/scenes/Loading.h"
#include "game/scenes/PPlaceholder.h"
#include "game/scenes/PUtils.h"
#include "game/scenes/SceneGlobals.h"
#include "game/scenes/TestGameMenu.h"
#include "support/HeadlessGl.h"

namespace fs = std::filesystem;

namespace {

// Ids the game does not use (stand-ins go up to 20); each test that switches registers its own.
constexpr int kPlainId = 17, kHangingId = 18, kSoundId = 19;

// What the device side was asked, answering album and platform questions.
class RecordingTransport : public BridgeTransport {
public:
    // The log is borrowed, not owned: it must outlive the transport. The fixture passes its own
    // vector and installs a null transport in TearDown before that vector is destroyed.
    RecordingTransport(std::vector<std::pair<int, std::string>>* log, std::string album, std::string store = "",
                       bool moreGames = false)
        : _log(log), _album(std::move(album)), _store(std::move(store)), _moreGames(moreGames)
    {
    }
    void actionVoid(int actionId, const std::string& text) override { _log->emplace_back(actionId, text); }
    // The callback number is dropped and no callback is ever made, so code that waits for an
    // answer gets none from this transport.
    void actionVoidCallback(int actionId, int, const std::string& text) override { _log->emplace_back(actionId, text); }
    std::string actionRetString(int actionId, const std::string& text) override
    {
        // Questions are logged like commands, so actions() counts both kinds. Ids other than the
        // three below get an empty answer.
        _log->emplace_back(actionId, text);
        if (actionId == 5)
            return _album;
        if (actionId == 78)
            return _store;
        if (actionId == 79)
            return _moreGames ? "1" : "0";
        return "";
    }

private:
    std::vector<std::pair<int, std::string>>* _log;
    std::string _album;
    std::string _store;
    bool _moreGames;
};

// The start event is sent by hand with no completion to match it, so a switch using this preload
// keeps waiting until it times out or a test sends the completion itself. The placeholder layout
// is then preloaded in the normal way.
void hangingPreload()
{
    engine::Director::getInstance().getEventDispatcher()->dispatchCustomEvent(TGLayerJsonPreload::kStartEvent);
    PPlaceholder::preloadLayout();
}

// One class stands in for any scene: its number is a static that is set before the node is
// created. Since it is shared, changing it also changes what instances that are still alive
// report.
class TestScene : public PBase {
public:
    static int s_id;
    static PBase* createSceneNode(void* data) { return PBase::createSceneNodeOf<TestScene>(data); }
    int getGameNumber() const override { return s_id; }
};
int TestScene::s_id = GameNumberFree;

class SceneFlowStage : public ::testing::Test {
protected:
    // Static state of the game is reset before the scene starts, because earlier tests in the same
    // process may have left a switch, key times or a screenshot behind. The files and the clock
    // come first, so the later steps already use this test's folder and virtual time.
    void SetUp() override
    {
        testsupport::headlessGl(768, 1363);
        // The test's name is part of the folder as well as the process id, so neither another test
        // nor another process shares it.
        folder = fs::temp_directory_path() / ("frostlocks-sceneflow-stage-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        fs::create_directories(folder / "album");
        // The environment variable overrides the asset path that was fixed at build time.
        const char* assets = std::getenv("FROSTLOCKS_ASSETS");
        auto& files = engine::Files::getInstance();
        files.setResourceRoot(std::string(assets ? assets : FROSTLOCKS_ASSETS_FALLBACK) + "/");
        // The test's own files come first.
        files.setSearchPaths({folder.string() + "/", ""});
        files.setWritablePath((folder / "data").string());
        engine::Settings::resetInstance();
        engine::Clock::setCurrent(&clock);
        engine::Director::getInstance().setFrameSize(768, 1363);
        TGUtils::resetForTests();
        KVToolbar::resetKeyTimes();
        Loading::resetForTests();
        FontsLabelBackendEngine::install();
        FontsSingle::getInstance()->loadStyleFile();
        // Calls to the device side end up in the fixture's log, and the album question is answered
        // with a folder that exists.
        BridgeTransport::install(std::make_unique<RecordingTransport>(&bridge, (folder / "album").string()));
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }

    void TearDown() override
    {
        // A preload still on the workers would report into the next test's switch.
        drainPreloads();
        // An empty list keeps nothing: all sounds are stopped first and then unloaded, the click
        // included, so none carries over into the next test.
        Common::sound->stopAllExcept({});
        Common::sound->clearAllExcept({});
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().clear();
        // This has to happen while the log still exists, since the transport writes into it
        // through a plain pointer. The director and the pool are emptied before, so nodes that
        // call the device side while being destroyed still find a transport.
        BridgeTransport::install(nullptr);
        Loading::resetForTests();
        engine::Clock::setCurrent(nullptr);
        engine::Settings::resetInstance();
        // The table is static and may hold texts read from this test's folder; releasing it makes
        // the next test load it again.
        ConfigDataTemplate<MessageTemplate>::Release();
        auto& files = engine::Files::getInstance();
        files.setSearchPaths({""});
        // File lookups remembered from this test could point into the folder that is deleted next.
        files.purgeCachedEntries();
        fs::remove_all(folder);
    }

    // Each frame moves the clock, steps the director and then clears the pool, in that order. A
    // node without an owner does not survive this call.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock.advanceFrame();
            engine::Director::getInstance().stepTime(1.0f / 60.0f);
            engine::AutoreleasePool::getInstance().clear();
        }
    }
    void seconds(float s) { frames(int(std::lround(s * 60.0f))); }
    // Steps frames until the preloader's workers have nothing left (at most 20 s of real time).
    void drainPreloads()
    {
        // Real time is used because the workers run on real threads; the virtual clock moves with
        // each step and says nothing about their progress. The deadline keeps a stuck task from
        // hanging the test run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((TGLayerJsonPreload::getInstance()->getTaskCount() > 0 || TGLayerJsonPreload::getInstance()->isBusy()) &&
               std::chrono::steady_clock::now() < deadline) {
            frames(1);
            // The short sleep leaves the processor to the workers, instead of spinning through
            // thousands of frames while they load.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Steps frames until the condition holds, at most the seconds; whether it held.
    template <typename Condition>
    bool until(Condition condition, float limit)
    {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // once more after the last step. A limit of 4 s allows 240 frames; a limit of 0 still
        // tests once.
        for (int i = 0; i < int(limit * 60.0f); ++i) {
            if (condition())
                return true;
            frames(1);
        }
        return condition();
    }

    int actions(int id) const
    {
        int n = 0;
        for (const auto& [action, text] : bridge)
            n += action == id ? 1 : 0;
        return n;
    }

    static int runningId()
    {
        const PBase* base = PBase::getRunningSceneBase();
        // Zero stands for no scene base on the stage, which is the case while the fixture's plain
        // scene runs.
        return base ? base->getGameNumber() : 0;
    }

    // A loading layer in the running scene, or in either scene of a running fade.
    static bool loadingOnStage()
    {
        engine::Scene* running = engine::Director::getInstance().getRunningScene();
        std::vector<engine::Scene*> scenes{running};
        if (running && running->isTransition()) {
            // The cast is unchecked: it relies on every transition used in these tests being a
            // fade. Another kind of transition would need its own branch here.
            auto* fade = static_cast<engine::FadeTransition*>(running);
            scenes = {fade->getInScene(), fade->getOutScene()};
        }
        // Either scene of a fade may be null, hence the check. Direct children are searched, not
        // deeper levels, so a loading layer has to hang on the scene itself to be found.
        for (engine::Scene* s : scenes)
            if (s)
                for (engine::Node* child : s->getChildren())
                    if (dynamic_cast<Loading*>(child))
                        return true;
        return false;
    }

    static bool isPlaying(const std::string& key)
    {
        const ConParam* param = Common::sound->findConParam(key);
        // A negative effect id counts as not playing. A paused effect counts as playing, so a
        // false result means that the sound was stopped or has ended.
        return param && param->effectId >= 0 && TGUtils::isEffectPlayingOrPaused(param->effectId);
    }
    // The key here is the bare effect name, such as "button", and not the "Common:button" form
    // that isPlaying() takes.
    static bool isLoaded(const std::string& effectKey)
    {
        const std::vector<std::string> keys = TGUtils::getEffectKeys();
        return std::find(keys.begin(), keys.end(), effectKey) != keys.end();
    }

    fs::path folder;
    engine::VirtualClock clock;
    engine::Scene* scene = nullptr;
    std::vector<std::pair<int, std::string>> bridge;
};

// ---- the switch ------------------------------------------------------------------------------

TEST_F(SceneFlowStage, SwitchToAnUnregisteredIdChangesNothing)
{
    // A refused switch must leave no trace: had it set the loading flag or disabled the back key
    // first, the player would be locked in the current scene.
    Loading::gotoScene(999, nullptr);
    frames(2);
    EXPECT_FALSE(Loading::isLoading());
    EXPECT_TRUE(KVToolbar::isBackKeyEnabled());
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), scene);
}

TEST_F(SceneFlowStage, SecondSwitchWhileOneRunsIsIgnored)
{
    PPlaceholder::registerStandIn(kPlainId, nullptr);
    Loading::gotoScene(kPlainId, nullptr);
    // The second call comes before a single frame has passed, so the guard has to be set by
    // gotoScene itself and not by a later step.
    Loading::gotoScene(kPlainId, nullptr);
    EXPECT_TRUE(Loading::isLoading());
    EXPECT_FALSE(KVToolbar::isBackKeyEnabled());
    // The wait goes on until the fade has ended as well, because the new scene may already count
    // as running while the old one is still being faded out. The checks below describe the state
    // after the whole switch.
    ASSERT_TRUE(until([] { return runningId() == kPlainId && !engine::Director::getInstance().isInTransition(); }, 4.0f));
    EXPECT_EQ(Loading::getLastSwitch().scenesBuilt, 1);
    EXPECT_FALSE(Loading::isLoading());
    EXPECT_TRUE(KVToolbar::isBackKeyEnabled());
    EXPECT_EQ(Loading::getRunningLoading(), nullptr);
}

TEST_F(SceneFlowStage, LoadingScreenReplacedBeforeItsSceneEndsTheSwitch)
{
    PPlaceholder::registerStandIn(kHangingId, &hangingPreload);
    Loading::gotoScene(kHangingId, nullptr);
    // Two seconds are enough for the loading screen to arrive and too short for the 10 s time-out,
    // so the switch is still open when its scene is replaced.
    seconds(2.0f);
    ASSERT_TRUE(loadingOnStage());
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    seconds(0.5f);
    EXPECT_FALSE(loadingOnStage());
    EXPECT_FALSE(Loading::isLoading());
    EXPECT_TRUE(KVToolbar::isBackKeyEnabled());
    PPlaceholder::registerStandIn(kPlainId, nullptr);
    // A fresh switch that arrives proves that the abandoned one released the guard, since a second
    // switch is ignored while one runs.
    Loading::gotoScene(kPlainId, nullptr);
    EXPECT_TRUE(until([] { return runningId() == kPlainId; }, 4.0f));
}

TEST_F(SceneFlowStage, CompletionAfterTheTimeOutBuildsNothingMore)
{
    PPlaceholder::registerStandIn(kHangingId, &hangingPreload);
    Loading::gotoScene(kHangingId, nullptr);
    // The layout the stuck switch also preloads completes on a worker, whenever the machine
    // gets to it, and a completion starts the 10 s wait again: allow for one such restart.
    ASSERT_TRUE(until([] { return Loading::getLastSwitch().builtMs >= 0; }, 24.0f));
    // A built time of 0 or more means that the scene was created. Here it was the time-out that
    // created it, because the hand-made start event had no completion yet.
    EXPECT_TRUE(Loading::getLastSwitch().timedOut);
    // The stuck task reports back while the loading screen is still on the stage.
    ASSERT_TRUE(loadingOnStage());
    // Two late completions are sent to show that neither builds a second scene on top of the one
    // made by the time-out. Frames must pass afterwards, since a wrong build might not start
    // within the event itself.
    engine::Director::getInstance().getEventDispatcher()->dispatchCustomEvent(TGLayerJsonPreload::kCompleteEvent);
    engine::Director::getInstance().getEventDispatcher()->dispatchCustomEvent(TGLayerJsonPreload::kCompleteEvent);
    seconds(2.0f);
    EXPECT_EQ(Loading::getLastSwitch().scenesBuilt, 1);
    EXPECT_EQ(runningId(), kHangingId);
}

TEST_F(SceneFlowStage, SwitchStopsAndUnloadsEverySoundButTheClick)
{
    PPlaceholder::registerStandIn(kSoundId, nullptr);
    // The sound lasts far longer than the two frames that follow, so when it is found silent after
    // the switch it was stopped and did not simply end.
    Common::sound->play("P002:add_photo"); // 3.3 s
    Common::sound->play("Common:button");
    frames(2);
    ASSERT_TRUE(isPlaying("P002:add_photo"));
    ASSERT_TRUE(isPlaying("Common:button"));

    Loading::gotoScene(kSoundId, nullptr);
    // No frame has passed since gotoScene, so stopping happens within the call. Unloading comes
    // later, which is why the loaded keys are checked after the new scene has been built.
    EXPECT_FALSE(isPlaying("P002:add_photo"));
    EXPECT_TRUE(isPlaying("Common:button"));
    // Once the old scene's things are released, the click's file is the one kept of them.
    ASSERT_TRUE(until([] { return Loading::getLastSwitch().builtMs >= 0; }, 3.0f));
    EXPECT_TRUE(isLoaded("button"));
    EXPECT_FALSE(isLoaded("add_photo"));
}

TEST_F(SceneFlowStage, SceneLayoutsHaveTheNodesTheScenesLookUp)
{
    // Scenes find these nodes and animations by name at run time, so a renamed entry in an asset
    // file shows up here and not as a null pointer in the game.
    const struct {
        const char* file;
        std::vector<std::string> nodes;
        std::vector<std::string> animations;
    } cases[] = {
        {Loading::kLayoutFile, {"flake", "title", "dot1", "dot2", "dot3"}, {Loading::kLayoutAnimation}},
        {PBase::kInfoDialogFile, {"close", "contact_us", "like_us", "rate_us", "text_limited"}, {}},
        {PPlaceholder::kLayoutFile, {"title", "goto1", "goto2", "goto3", "goto4", "goto5", "goto6"}, {}},
        {PBase::kSnapshotFile,
         {"pic", "mainLayer", "bg", "close", "button1", "button2", "button3", "button4", "text1", "text2", "text3",
          "text4"},
         {"aniFlash", "aniShow", "aniClose"}},
    };
    for (const auto& c : cases) {
        // The reference keeps the layout alive for one pass of the loop and frees it before the
        // next file is loaded. A missing file ends the test, since the lookups below need the
        // layout.
        const engine::RefPtr<TGLayerJson> layout(TGLayerJson::create(c.file));
        ASSERT_TRUE(layout) << c.file;
        for (const std::string& name : c.nodes)
            EXPECT_NE(layout->getSubNode(name), nullptr) << c.file << ": " << name;
        // A length above 0 is required, so an animation that exists but has no running time fails
        // as well.
        for (const std::string& animation : c.animations)
            EXPECT_GT(layout->getAnimationDuration(animation), 0.0f) << c.file << ": " << animation;
    }
    // Each information button holds its own label.
    const engine::RefPtr<TGLayerJson> info(TGLayerJson::create(PBase::kInfoDialogFile));
    // The three labels share the name "text", so each is looked up through its own button and not
    // from the root of the layout.
    for (const char* holder : {"contact_us", "like_us", "rate_us"})
        EXPECT_NE(dynamic_cast<engine::Label*>(info->getSubNode(holder)->getChildByName("text")), nullptr) << holder;
}

// ---- the scene base ----------------------------------------------------------------------------

class SceneBaseStage : public SceneFlowStage {
protected:
    // The id is set before the node is created, so code that asks for the game number during
    // creation gets the right one. The scene owns the result, which keeps the pointer valid
    // through the frame stepped here and until removeFromParent().
    PBase* addScene(int id)
    {
        TestScene::s_id = id;
        PBase* base = TestScene::createSceneNode(nullptr);
        scene->addChild(base);
        frames(1);
        return base;
    }
    // A node that stands for a tapped button of the photo frame.
    static engine::Node* named(const char* name)
    {
        // The node has no parent, so it has to be used before the next frame clears the
        // autorelease pool.
        engine::Node* node = engine::Node::create();
        node->setName(name);
        return node;
    }
};

TEST_F(SceneBaseStage, PhotoWithAFramePictureCoversTheSceneForTheShotOnly)
{
    PBase* base = addScene(GameNumberCopy);
    // A 64 x 32 green frame: stretched to the visible width, it covers the lowest 384 units.
    engine::Image green(64, 32, engine::Color4B(20, 200, 60, 255));
    const std::string frame = (folder / "frame.png").string();
    ASSERT_TRUE(engine::ImageCodec::writeFile(green, frame, engine::ImageFormat::Png));
    // Counted before the shot, so that a frame or logo left in the scene shows up as a difference
    // afterwards.
    const size_t children = base->getChildren().size();

    base->showSnapshot(frame.c_str());
    const engine::Image* shot = TGUtils::getLastScreenShotImage();
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->height, 1363);
    // Image rows run from the top, so 1363 - 100 is 100 units above the bottom. The frame is
    // enlarged 12 times, from 64 x 32 to 768 x 384: height 100 lies within it and height 500 above
    // it.
    const engine::Color4B low = shot->at(100, 1363 - 100), high = shot->at(100, 1363 - 500);
    EXPECT_TRUE(low.g > 180 && low.r < 60) << int(low.r) << "," << int(low.g) << "," << int(low.b);
    EXPECT_FALSE(high.g > 180 && high.r < 60);
    // The logo is in the lower right corner of the shot, over the frame.
    const engine::Color4B corner = shot->at(768 - 40, 1363 - 40);
    // The corner lies in the area of the green frame, so a colour other than green there means
    // that the logo was drawn after the frame.
    EXPECT_FALSE(corner.g > 180 && corner.r < 60);
    // Frame and logo are gone again, and so is the frame's texture.
    EXPECT_EQ(base->getChildren().size(), children);
    EXPECT_EQ(engine::TextureCache::getInstance().getTextureForKey(frame), nullptr);
    // The menu stays hidden while the photo is on show, and closing the photo has to bring it
    // back; otherwise the scene would be left without its buttons.
    EXPECT_FALSE(base->getPopupMenu()->isVisible());
    base->onSnapshotClick(named("close"), nullptr);
    EXPECT_TRUE(base->getPopupMenu()->isVisible());
}

TEST_F(SceneBaseStage, AlbumSaveThatFailsPutsTheAlbumBack)
{
    PBase* base = addScene(GameNumberFree);
    base->showSnapshot(nullptr);
    frames(2);
    ASSERT_NE(TGUtils::getLastScreenShotImage(), nullptr);
    // The album starts with two photos and free slots, so a number entered for the failed photo
    // would show up as a third entry.
    PUtils::savedSequenece({3, 5, 0, 0, 0, 0});

    // The writable folder cannot hold the photo: a file stands where its folder should be.
    std::ofstream(folder / "blocked") << "x";
    // A folder cannot be created below a plain file, so writing the photo fails whatever rights
    // the user running the test has.
    engine::Files::getInstance().setWritablePath((folder / "blocked" / "data").string());
    base->onSnapshotClick(named("button4"), nullptr);
    EXPECT_EQ(PUtils::getSavedPhotoSequence(), (std::vector<int>{3, 5, 0, 0, 0, 0}));
    EXPECT_EQ(actions(7), 0); // no "saved" message

    engine::Files::getInstance().setWritablePath((folder / "data").string());
    seconds(2.1f);
    base->onSnapshotClick(named("button4"), nullptr);
    // Number 1 is the smallest free one and goes behind the photos already there, giving 3, 5, 1
    // and the file name saveToApp001.png. The failed attempt has not used up a number.
    EXPECT_EQ(PUtils::getSavedPhotoSequence(), (std::vector<int>{3, 5, 1, 0, 0, 0}));
    EXPECT_TRUE(fs::exists(folder / "data" / "saveToApp001.png"));
    EXPECT_EQ(actions(7), 1);
}

TEST_F(SceneBaseStage, InformationLabelsAreFittedIntoTheLimit)
{
    // Texts far wider than the dialog's 176 x 64 label limit.
    fs::create_directories(folder / "configXml");
    // The test's folder is first in the search paths, so this table is found before the one among
    // the assets. The stream closes with the statement, and the file is complete before anything
    // reads it.
    std::ofstream(folder / "configXml" / "MessageTemplate.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_TABLE>\n"
        << "<MessageTemplate Key=\"info:contact_us\" Text=\"Write to the snow salon's friendly helpers\"/>\n"
        << "<MessageTemplate Key=\"info:like_us\" Text=\"Like\"/>\n"
        << "<MessageTemplate Key=\"info:rate_us\" Text=\"Rate the salon with five golden stars\"/>\n"
        << "</XML_TABLE>\n";
    // A table loaded earlier would hide the new file, so it is released after the file is written
    // and before the dialog asks for its texts.
    ConfigDataTemplate<MessageTemplate>::Release();
    PBase* base = addScene(GameNumberMain);
    base->showInfoDialog();
    frames(2);
    KVModalDialog* dialog = base->getInfoDialog();
    ASSERT_NE(dialog, nullptr);
    auto* layout = dynamic_cast<TGLayerJson*>(dialog->getContentNode());
    ASSERT_NE(layout, nullptr);
    const engine::Node* limit = layout->getSubNode("text_limited");
    ASSERT_NE(limit, nullptr);
    // The close button carries the dialog's own tag, by which a tap on it is taken as closing the
    // dialog.
    EXPECT_EQ(layout->getSubNode("close")->getTag(), KVModalDialog::kTagOwnerClose);
    const struct {
        const char* holder;
        const char* text;
        bool shrunk;
    } cases[] = {{"contact_us", "Write to the snow salon's friendly helpers", true},
                 {"like_us", "Like", false},
                 {"rate_us", "Rate the salon with five golden stars", true}};
    for (const auto& c : cases) {
        auto* label = dynamic_cast<engine::Label*>(layout->getSubNode(c.holder)->getChildByName("text"));
        ASSERT_NE(label, nullptr) << c.holder;
        EXPECT_EQ(label->getString(), c.text);
        // The content size does not include the node's scale, so both are multiplied to get the
        // size within the button.
        const float width = label->getContentSize().width * label->getScaleX();
        const float height = label->getContentSize().height * label->getScaleY();
        EXPECT_LE(width, limit->getContentSize().width + 0.5f) << c.holder;
        EXPECT_LE(height, limit->getContentSize().height + 0.5f) << c.holder;
        if (c.shrunk) {
            // The larger of the two ratios has to be about 1: the text is shrunk until its tighter
            // side fits and no further. For example, a label of 352 x 40 in a limit of 176 x 64
            // needs the scale 0.5, giving the ratios 1.0 and 0.31. A short text such as "Like" is
            // exempt, as it need not fill the limit.
            EXPECT_NEAR(std::max(width / limit->getContentSize().width, height / limit->getContentSize().height), 1.0f,
                        0.01f)
                << c.holder;
        }
    }
}

TEST_F(SceneBaseStage, MenuFollowsTheStoreAndThePromotionPanel)
{
    // The information button depends on the store name and the "More Games" button on the separate
    // yes or no answer, so the cases combine both answers with and without an information button.
    const struct {
        const char* store;
        bool moreGames;
        bool info;
    } cases[] = {{"Google", false, true}, {"Huawei_InTouch", false, false}, {"China_Telecom", true, false},
                 {"XIAOMI", true, true}};
    for (const auto& c : cases) {
        TGUtils::resetForTests(); // forgets the store asked before
        // The new transport must be in place before the scene base is created, since the menu is
        // built from its answers. Its album answer is empty, as no photo is saved here.
        BridgeTransport::install(std::make_unique<RecordingTransport>(&bridge, "", c.store, c.moreGames));
        PBase* base = addScene(GameNumberFree);
        const KVPopupMenu* menu = base->getPopupMenu();
        ASSERT_NE(menu, nullptr) << c.store;
        EXPECT_EQ(menu->getButtonByTag(PBase::kTagMenuInfo) != nullptr, c.info) << c.store;
        const TGButton* more = menu->getButtonByTag(PBase::kTagMenuMoreGame);
        EXPECT_EQ(more != nullptr, c.moreGames) << c.store;
        if (more) {
            EXPECT_FALSE(more->getChildren().empty()) << c.store; // its "More Games" label
        }
        // The scene base leaves together with its menu, so each store starts with a single one on
        // the stage.
        base->removeFromParent();
    }
}

TEST_F(SceneBaseStage, BackFromAStylingSceneSetsTheSalonHint)
{
    PPlaceholder::registerMissing(); // the salon has a stand-in unless its scene is linked
    const struct {
        int from;
        int hint;
    } cases[] = {{GameNumberCopy, 1}, {GameNumberCustomer, 1}, {GameNumberFree, 2}};
    for (const auto& c : cases) {
        // The previous pass left its switch open, and a new one would be ignored; the reset also
        // clears the record of the last switch that is checked below.
        Loading::resetForTests();
        // Set to a value that none of the cases expects, so a hint left from the previous pass
        // cannot make this one succeed.
        g_playMainSoundIndex = 0;
        PBase* base = addScene(c.from);
        engine::Node* back = named("back");
        back->setTag(PBase::kTagMenuBack);
        // The menu handler goes by the tag, so a bare node with the right tag is enough for a tap.
        // No frame follows: the hint and the start of the switch are both expected within this
        // call.
        base->onPopupMenuClick(back, nullptr);
        EXPECT_EQ(g_playMainSoundIndex, c.hint) << c.from;
        EXPECT_TRUE(Loading::isLoading()) << c.from;
        EXPECT_EQ(Loading::getLastSwitch().id, GameNumberMain) << c.from;
        base->removeFromParent();
    }
}

TEST_F(SceneBaseStage, DeveloperSceneListEntersOnlyRegisteredScenes)
{
    PPlaceholder::registerStandIn(kPlainId, nullptr);
    const engine::RefPtr<KVModalDialog> dialog(TestGameMenu::show());
    ASSERT_TRUE(dialog);
    // The dialog needs time to open, and it counts as shown once that has finished.
    seconds(1.0f);
    ASSERT_TRUE(dialog->isShown());
    // Kept: the closed dialog leaves the stage with its list.
    const engine::RefPtr<TestGameMenu> menu(dynamic_cast<TestGameMenu*>(dialog->getContentNode()));
    ASSERT_TRUE(menu);
    // Four columns 250 apart, rows 60 apart from b = (height + 300) / 2; "Back" 100 below the last row.
    const float b = (1363.0f + 300.0f) / 2.0f;
    // Item n stands in column (n - 1) % 4 and row (n - 1) / 4, with the first column at 9. Item 20
    // is therefore in column 3 and row 4, at x = 9 + 750 = 759 and y = b - 240. "Back" is centred
    // in the 768 units of width, 100 below that row at b - 340.
    const struct {
        const char* name;
        float x, y;
    } places[] = {{"testMenu1", 9, b},          {"testMenu4", 759, b},        {"testMenu5", 9, b - 60},
                  {"testMenu20", 759, b - 240}, {"testMenuBack", 384, b - 340}};
    for (const auto& p : places) {
        const engine::Node* item = menu->getChildByName(p.name);
        ASSERT_NE(item, nullptr) << p.name;
        EXPECT_NEAR(item->getPositionX(), p.x, 0.01f) << p.name;
        EXPECT_NEAR(item->getPositionY(), p.y, 0.01f) << p.name;
    }
    // The handler is called directly, without a touch, so an item can be clicked even after the
    // dialog has closed. A failed assertion leaves this lambda and not the test around it.
    auto click = [&menu](const std::string& name) {
        auto* item = dynamic_cast<TGBase*>(menu->getChildByName(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->getOnClick()) << name;
        item->getOnClick()(menu->getChildByName(name), nullptr);
    };
    // An id without a registered scene must start no switch, so the developer list stays usable
    // after the click.
    click("testMenu16"); // nothing registered there
    EXPECT_FALSE(Loading::isLoading());
    click("testMenuBack");
    seconds(1.0f);
    EXPECT_FALSE(dialog->isShowing());
    // The menu is no longer on the stage, and the reference taken above is what keeps it and its
    // items alive for this click.
    click("testMenu" + std::to_string(kPlainId));
    EXPECT_TRUE(Loading::isLoading());
    EXPECT_EQ(Loading::getLastSwitch().id, kPlainId);
}

} // namespace
