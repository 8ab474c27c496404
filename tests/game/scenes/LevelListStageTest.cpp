// The level list and the customer's request on a running stage of the virtual clock, built from
// the generated layouts, with the progress written straight into the settings store.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/media/Label.h"
#include "engine/media/ParticleSystem.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/Common.h"
#include "game/data/FontsSingle.h"
#include "game/platform/BridgeTransport.h"
#include "game/platform/TGUtils.h"
#include "game/scenes/LevelChooseLayer.h"
#include "game/scenes/LevelPreDiaLayer.h"
#include "game/scenes/Loading.h"
#include "game/layout/TGLayerJson.h"
#include "game/scenes/P002.h"
#include "game/scenes/PhotoDialog.h"
#include "game/scenes/PhotoPicture.h"
#include "game/scenes/PUtils.h"
#include "game/toolkit/TGBase.h"
#include "game/toolkit/TGScrollLayer.h"
#include "support/HeadlessGl.h"

namespace fs = std::filesystem;

namespace {

// Every test starts from its own folder, emptied settings instance, virtual clock and running
// scene, so progress written by one test cannot reach the next. Time moves only through frames and
// seconds; a test that steps nothing sees the stage as it was just after its last call.
class LevelListStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The surface has the same 768 by 1363 size that the director gets as its frame size
        // further down.
        testsupport::headlessGl(768, 1363);
        // The process id keeps test runs in parallel processes apart, and the test name keeps the
        // tests of one process apart.
        folder = fs::temp_directory_path() / ("frostlocks-levellist-stage-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        // getenv returns null when the variable is not set, and then the path built into the test
        // is used instead.
        const char* assets = std::getenv("FROSTLOCKS_ASSETS");
        auto& files = engine::Files::getInstance();
        files.setResourceRoot(std::string(assets ? assets : FROSTLOCKS_ASSETS_FALLBACK) + "/");
        files.setSearchPaths({""});
        files.setWritablePath((folder / "data").string());
        engine::Settings::resetInstance();
        // The clock is a member of the fixture, so the pointer set here must be taken back in
        // TearDown before the fixture is destroyed.
        engine::Clock::setCurrent(&clock);
        engine::Director::getInstance().setFrameSize(768, 1363);
        TGUtils::resetForTests();
        Loading::resetForTests();
        // With the flag left on, a list would start with its sweep from the last page, and the
        // tests of pages and buttons would look at a moving list. The sweep test turns it on again
        // for itself.
        LevelChooseLayer::setFirstLevelListEntry(false);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }

    void TearDown() override
    {
        Common::sound->stopAllExcept({});
        Common::sound->clearAllExcept({});
        // The scene goes first, while the fixture's clock and settings are still in place, and
        // only then are they detached and the folder deleted.
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().clear();
        Loading::resetForTests();
        LevelChooseLayer::setFirstLevelListEntry(true);
        engine::Clock::setCurrent(nullptr);
        engine::Settings::resetInstance();
        fs::remove_all(folder);
    }

    // The clock is advanced before each main loop pass, so code that reads the time and code that
    // takes the frame step both see one sixtieth of a second go by.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advanceFrame();
            engine::Director::getInstance().mainLoop(1.0f / 60.0f);
        }
    }
    // Rounds to whole frames: 0.05 s gives 3 frames and 1.2 s gives 72.
    void seconds(double s) { frames(int(std::lround(s * 60.0))); }

    // Opens the list as the salon does, and lets its entrance finish.
    LevelChooseLayer* openList(double settle = 1.0)
    {
        // ASSERT_NE cannot be used in a function that returns a value, so a failed creation is
        // recorded here and null is returned. The caller has to stop on it before using the list.
        LevelChooseLayer* list = LevelChooseLayer::create();
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        scene->addChild(list, 1000);
        list->show(2);
        seconds(settle);
        return list;
    }

    // The pointer turns into a bool: a button counts as grey when it has a child under the grey
    // frame's name.
    static bool isGrey(const LevelInfo& info) { return info.button->getChildByName(LevelChooseLayer::kGrayFrameName); }
    // A null entry among the stars counts as a star that is not shown.
    static int visibleStars(const LevelInfo& info)
    {
        int n = 0;
        for (engine::Node* star : info.stars)
            n += star && star->isVisible() ? 1 : 0;
        return n;
    }
    // Counts a key in the log of played sounds from index since onwards. The caller notes the
    // log's size before the step under test, so sounds from earlier openings are left out.
    int timesPlayed(const std::string& key, size_t since) const
    {
        const auto& played = Common::sound->getPlayedKeys();
        int n = 0;
        for (size_t i = since; i < played.size(); ++i)
            n += played[i].key == key ? 1 : 0;
        return n;
    }

    fs::path folder;
    engine::VirtualClock clock;
    engine::Scene* scene = nullptr;
};

// The number of open levels is one more than the unbroken run of levels with stars from level 1,
// up to 18. With stars {2, 0, 3, 3} the run ends at level 2, which is itself open, while 3 and 4
// stay closed despite their stored stars.
TEST_F(LevelListStage, TheFirstLevelWithoutAStarClosesEveryLaterLevel)
{
    struct Case {
        const char* name;
        std::vector<int> stars; // levels 1.. in order; the rest have none
        int openLevels;
    };
    const Case cases[] = {
        {"no stars anywhere", {}, 1},
        {"stars after a gap", {2, 0, 3, 3}, 2},
        {"three levels done", {1, 2, 3}, 4},
        {"every level done", std::vector<int>(18, 3), 18},
    };
    for (const Case& c : cases) {
        // All 18 levels are written, zeros included, because the cases share one settings store
        // and stars from the case before would otherwise remain.
        for (int level = 1; level <= 18; ++level)
            PUtils::setGameLevelStar(level, size_t(level) <= c.stars.size() ? c.stars[size_t(level - 1)] : 0);
        LevelChooseLayer* list = openList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getLevels().size(), 18u) << c.name;
        for (const auto& [level, info] : list->getLevels()) {
            const bool open = level <= c.openLevels;
            EXPECT_EQ(info.open, open) << c.name << " level " << level;
            EXPECT_EQ(isGrey(info), !open) << c.name << " level " << level;
            const TGBase* base = TGBase::convertToTGBase(info.button);
            ASSERT_NE(base, nullptr);
            // A closed level is not just painted grey, it also has no click handler.
            EXPECT_EQ(bool(base->getOnClick()), open) << c.name << " level " << level;
            // Stored stars and shown stars differ on a closed level: in the second case level 3
            // has 3 stored and must show none.
            const int stars = size_t(level) <= c.stars.size() ? c.stars[size_t(level - 1)] : 0;
            EXPECT_EQ(visibleStars(info), open ? stars : 0) << c.name << " level " << level;
        }
        // The list leaves the stage before the next case writes its stars, so two lists never
        // overlap.
        list->removeFromParent();
        seconds(0.1);
    }
}

// The newest level reached picks the page the list opens on, and pulses when it exists.
TEST_F(LevelListStage, TheNewestLevelPicksThePageAndPulses)
{
    struct Case {
        int now;
        int page;
        bool pulses;
    };
    // The cases sit on both sides of each page border: six levels to a page, so 6 is still on page
    // 1 and 7 is on page 2. A value of 19 stays on page 3, and as there is no button for it
    // nothing pulses.
    const Case cases[] = {{1, 1, true}, {6, 1, true}, {7, 2, true}, {12, 2, true}, {13, 3, true}, {18, 3, true},
                          {19, 3, false}};
    for (const Case& c : cases) {
        engine::Settings::resetInstance();
        // The value has to be stored before the list is created, since the list takes its page
        // from it.
        engine::Settings::getInstance().setIntegerForKey("nowGameLevel", c.now);
        LevelChooseLayer* list = openList(2.0);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getMarkedPage(), c.page) << c.now;
        // The loop checks that a pulse sits on no other level than the newest one; the flag then
        // tells whether there was a pulse at all, which the loop alone would not notice.
        bool pulsing = false;
        for (const auto& [level, info] : list->getLevels())
            if (info.button->getActionByTag(LevelChooseLayer::kPulseTag)) {
                pulsing = true;
                EXPECT_EQ(level, c.now);
            }
        EXPECT_EQ(pulsing, c.pulses) << c.now;
        list->removeFromParent();
        seconds(0.1);
    }
    // Values below the first level still give a valid page.
    EXPECT_EQ(LevelChooseLayer::startingPage(0), 1);
    EXPECT_EQ(LevelChooseLayer::startingPage(-5), 1);
}

TEST_F(LevelListStage, LevelsOpenedTogetherBothGetTheirEffectAndLoseTheirFlag)
{
    auto& settings = engine::Settings::getInstance();
    // Stars on levels 1 and 2 open levels 2 and 3, so both flagged levels are open when the list
    // appears.
    PUtils::setGameLevelStar(1, 2);
    PUtils::setGameLevelStar(2, 1);
    settings.setBoolForKey("new_level2", true);
    settings.setBoolForKey("new_level3", true);
    const size_t before = Common::sound->getPlayedKeys().size();
    LevelChooseLayer* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(timesPlayed("Common:new", before), 2);
    // The default passed is true, so a result of false proves that false was really stored; a
    // missing key would give true and fail.
    EXPECT_FALSE(settings.getBoolForKey("new_level2", true));
    EXPECT_FALSE(settings.getBoolForKey("new_level3", true));
    for (int level : {2, 3}) {
        const LevelInfo& info = list->getLevels().at(level);
        // The effect is looked for among the children of the level's target node, not of its
        // button.
        bool sparkles = false;
        for (engine::Node* child : info.target->getChildren())
            sparkles = sparkles || dynamic_cast<engine::ParticleSystem*>(child);
        EXPECT_TRUE(sparkles) << level;
    }
    // Shown once: a second opening plays nothing new.
    list->removeFromParent();
    const size_t again = Common::sound->getPlayedKeys().size();
    openList();
    EXPECT_EQ(timesPlayed("Common:new", again), 0);
}

// The first opening in a run shows the last page and sweeps back to the first.
TEST_F(LevelListStage, TheFirstOpeningSweepsToTheFirstPage)
{
    LevelChooseLayer::setFirstLevelListEntry(true);
    // Three frames are enough to have the list on stage but not for the sweep to leave the last
    // page.
    LevelChooseLayer* list = openList(0.05);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getMarkedPage(), 3);
    seconds(3);
    EXPECT_EQ(list->getMarkedPage(), 1);
    // The opening has used up the flag, so later lists in the same run go straight to their page.
    EXPECT_FALSE(LevelChooseLayer::isFirstLevelListEntry());
    // A short way still takes 0.3 s and a very long one 1.5 s. The distance of -800 gives a
    // positive 1.0 s, so the direction does not matter.
    EXPECT_FLOAT_EQ(LevelChooseLayer::sweepSeconds(100), 0.3f);
    EXPECT_FLOAT_EQ(LevelChooseLayer::sweepSeconds(-800), 1.0f);
    EXPECT_FLOAT_EQ(LevelChooseLayer::sweepSeconds(5000), 1.5f);
}

TEST_F(LevelListStage, TheRequestShowsTheWishAndSpeaksIt)
{
    struct Case {
        int level;
        bool voiced;
    };
    // Level 19 has neither a wish nor a voice: the bubble stays, silent and empty.
    const Case cases[] = {{1, true}, {18, true}, {19, false}};
    for (const Case& c : cases) {
        LevelPreDiaLayer* request = LevelPreDiaLayer::create();
        ASSERT_NE(request, nullptr);
        ASSERT_NE(request->getText(), nullptr);
        request->initShowInfo(c.level);
        EXPECT_EQ(request->getText()->getString(),
                  FontsSingle::getInstance()->getValueFromFontsTemplate(LevelPreDiaLayer::textId(c.level)))
            << c.level;
        // The comparison above would also hold if both texts were empty by mistake, so emptiness
        // is checked on its own.
        EXPECT_EQ(request->getText()->getString().empty(), !c.voiced) << c.level;
        // The mark is set before the request joins the stage, because the voice is expected within
        // the first frame there.
        const size_t before = Common::sound->getPlayedKeys().size();
        scene->addChild(request, 200);
        frames(1);
        EXPECT_EQ(timesPlayed(LevelPreDiaLayer::voiceKey(c.level), before), c.voiced ? 1 : 0) << c.level;

        int closed = 0;
        request->setCloseCallback([&] { ++closed; });
        // Closing twice, as a double tap would, must still call back only once.
        request->close();
        request->close();
        seconds(1.2);
        EXPECT_EQ(closed, 1) << c.level;
        EXPECT_EQ(request->getParent(), nullptr) << c.level;
    }
}

// The salon and the wall dialog on the same stage.
using SalonStage = LevelListStage;

// A wall photo whose file is gone: the salon keeps the frame's layout picture and the dialog
// shows the frame's default picture; a photo whose file is there shows that file.
TEST_F(SalonStage, AWallPhotoWithoutItsFileShowsTheFramesOwnPicture)
{
    engine::Image photo;
    photo.width = 96;
    photo.height = 128;
    // Four bytes for each of the 96 by 128 pixels.
    photo.pixels.assign(size_t(96 * 128 * 4), 200);
    ASSERT_TRUE(engine::ImageCodec::writeFile(photo, (folder / "data" / "saveToApp003.png").string(),
                                              engine::ImageFormat::Png));
    // Frame 1 gets photo 3, which matches the number in saveToApp003.png. Nothing was written for
    // photo 4.
    PUtils::savedWallPhotos(1, 3); // its file exists
    PUtils::savedWallPhotos(2, 4); // its file does not

    PBase* salon = P002::createSceneNode(nullptr);
    ASSERT_NE(salon, nullptr);
    scene->addChild(salon);
    // The album photo is 96 pixels wide, the frames' own pictures 240.
    const auto pictureWidth = [](engine::Node* node) {
        // A missing node, a node of another type and a sprite without a texture all give -1, so
        // the width check fails plainly instead of crashing.
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPixelsWide() : -1;
    };
    const auto* layout = salon->getSceneJson();
    ASSERT_NE(layout, nullptr);
    engine::Node* frame1 = layout->getSubNode("photo_1");
    engine::Node* frame2 = layout->getSubNode("photo_2");
    EXPECT_EQ(pictureWidth(frame1), 96);
    EXPECT_EQ(pictureWidth(frame2), 240);
    // The photo fills the frame's place on the wall, whatever its own size.
    EXPECT_NEAR(PhotoPicture::displayedSize(frame1).width, PhotoPicture::displayedSize(frame2).width, 0.5);
    EXPECT_NEAR(PhotoPicture::displayedSize(frame1).height, PhotoPicture::displayedSize(frame2).height, 0.5);

    for (const auto& [frame, width] : {std::pair{1, 96}, std::pair{2, 240}}) {
        PhotoDialog* dialog = PhotoDialog::showDialog(salon, frame);
        ASSERT_NE(dialog, nullptr);
        auto* large = dynamic_cast<engine::Sprite*>(dialog->getLayerJson()->getSubNode("photo"));
        // Width 240 alone cannot tell the frames' own pictures apart, since they are equally wide.
        // That is why frame 2 also gets a comparison of textures.
        EXPECT_EQ(pictureWidth(large), width) << frame;
        // Not the picture the layout gave the large photo (frame 1's), but this frame's.
        if (frame == 2)
            EXPECT_NE(large->getTexture(),
                      engine::TextureCache::getInstance().addImage("game/p001_main/photowall/photo01.png"));
        EXPECT_EQ(dialog->getAlbumCount(), 0);
        dialog->removeFromParent();
    }
}

// These functions are static and need no stage. The index runs 1, 2, 3 and back to 1; both 0 and
// an out of range 7 lead to the first hint.
TEST(SalonHint, TheHintsGoRoundAndPointAtTheirButtons)
{
    struct Case {
        int before, after;
        const char* voice;
        const char* sparkle;
    };
    const Case cases[] = {
        {0, 1, "P002:click02", "copy_mode_particle"},
        {1, 2, "P002:click01", "free_mode_particle"},
        {2, 3, "P002:click03", "photo04_particle"},
        {3, 1, "P002:click02", "copy_mode_particle"},
        {7, 1, "P002:click02", "copy_mode_particle"},
    };
    for (const Case& c : cases) {
        const int index = P002::nextHintIndex(c.before);
        EXPECT_EQ(index, c.after) << c.before;
        EXPECT_EQ(P002::hintVoice(index), c.voice) << c.before;
        // The second argument, 4, shows up only in the third hint's name, photo04_particle; the
        // other two names do not depend on it.
        EXPECT_EQ(P002::hintParticle(index, 4), c.sparkle) << c.before;
    }
}

} // namespace
