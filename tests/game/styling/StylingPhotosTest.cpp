// The two pictures level styling can make of a customer on a running stage: the photo frame
// (the customer alone, as big as the design screen) and the result dialog's target picture
// (the level's target look, saved as "target%02i.png").

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "engine/render/ImageCodec.h"
#include "engine/scene/Director.h"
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
#include "game/scenes/CompleteDialog.h"
#include "game/scenes/Loading.h"
#include "game/scenes/P004Copy.h"
#include "game/scenes/PPlaceholder.h"
#include "game/scenes/SceneGlobals.h"
#include "game/toolkit/TGSprite.h"
#include "support/HeadlessGl.h"

namespace fs = std::filesystem;

namespace {

// A device side without a temporary folder: the frame goes to the game's own folder.
class QuietTransport : public BridgeTransport {
public:
    void actionVoid(int, const std::string&) override {}
    void actionVoidCallback(int, int, const std::string&) override {}
    std::string actionRetString(int, const std::string&) override { return ""; }
};

std::optional<engine::Image> readPicture(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::ImageCodec::decode(bytes);
}

const uint8_t* pixel(const engine::Image& image, int x, int yFromBottom)
{
    return image.row(image.height - 1 - yFromBottom) + size_t(x) * 4;
}

// Pixels in the box (design units, y up) whose colour passes the test.
template <typename Test>
int countIn(const engine::Image& image, int left, int bottom, int right, int top, Test test)
{
    int n = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x)
            n += test(pixel(image, x, y)) ? 1 : 0;
    return n;
}

bool blue(const uint8_t* p) { return p[3] > 200 && p[2] > p[0] + 40 && p[2] > 120; }
bool green(const uint8_t* p) { return p[3] > 200 && p[1] > p[0] + 40 && p[1] > p[2] + 20; }

class StylingPhotos : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::headlessGl(768, 1363);
        folder = fs::temp_directory_path() / ("frostlocks-styling-photos-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        const char* assets = std::getenv("FROSTLOCKS_ASSETS");
        assetRoot = std::string(assets ? assets : FROSTLOCKS_ASSETS_FALLBACK);
        auto& files = engine::Files::getInstance();
        files.setResourceRoot(assetRoot + "/");
        files.setSearchPaths({""});
        files.setWritablePath((folder / "data").string() + "/");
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
        PPlaceholder::registerMissing();
        engine::Director::getInstance().runWithScene(engine::Scene::create());
    }

    void TearDown() override
    {
        Common::sound->stopAllExcept({});
        Common::sound->clearAllExcept({});
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().clear();
        BridgeTransport::install(nullptr);
        Loading::resetForTests();
        engine::Clock::setCurrent(nullptr);
        engine::Settings::resetInstance();
        ConfigDataTemplate<MessageTemplate>::Release();
        engine::Files::getInstance().purgeCachedEntries();
        fs::remove_all(folder);
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock.advanceFrame();
            engine::Director::getInstance().stepTime(1.0f / 60.0f);
            engine::AutoreleasePool::getInstance().clear();
            if (Loading::isLoading())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void seconds(float s) { frames(int(std::lround(s * 60.0f))); }

    // Level styling of level 1 with the target in its corner and the picker shown.
    P004Copy* styling()
    {
        Loading::gotoScene(GameNumberCopy, &level);
        for (int i = 0; i < 6 * 60; ++i) {
            auto* copy = dynamic_cast<P004Copy*>(PBase::getRunningSceneBase());
            if (copy && !Loading::isLoading() && !engine::Director::getInstance().isInTransition()) {
                seconds(P004Copy::kShrinkDelay + P004Copy::kMoveSeconds + 0.1f);
                return copy;
            }
            frames(1);
        }
        return nullptr;
    }

    fs::path folder;
    std::string assetRoot;
    engine::VirtualClock clock;
    int level = 1;
};

TEST_F(StylingPhotos, PhotoFrameHoldsTheWholeCustomerAndNothingOfTheControls)
{
    P004Copy* copy = styling();
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->getDoneButton()->isVisible());
    const std::string path = copy->savePhotoFrame();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::path(path).filename(), "photo_frame.png");
    const auto frame = readPicture(path);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 768);
    EXPECT_EQ(frame->height, 1363);
    // Her picture fills it: no hole anywhere along the middle column and row.
    int holes = 0;
    for (int y = 0; y < frame->height; ++y)
        holes += pixel(*frame, 384, y)[3] < 255 ? 1 : 0;
    for (int x = 0; x < frame->width; ++x)
        holes += pixel(*frame, x, 681)[3] < 255 ? 1 : 0;
    EXPECT_EQ(holes, 0);
    // Both blue eyes, where they are on the stage (y 912, 56 either side of the middle) ...
    EXPECT_GT(countIn(*frame, 308, 892, 348, 932, blue), 100);
    EXPECT_GT(countIn(*frame, 420, 892, 460, 932, blue), 100);
    // ... and not the green done button of the top right corner, nor the menu button.
    EXPECT_EQ(countIn(*frame, 545, 1265, 755, 1345, green), 0);
    const auto red = [](const uint8_t* p) { return p[3] > 200 && p[0] > 180 && p[1] < 90 && p[2] < 90; };
    EXPECT_LT(countIn(*frame, 20, 1265, 100, 1345, red), 50);
}

TEST_F(StylingPhotos, TargetPictureShowsTheTargetLookInTheDialogsFrameAndIsSaved)
{
    P004Copy* copy = styling();
    ASSERT_NE(copy, nullptr);
    copy->onClickCompleted(copy->getDoneButton(), nullptr);
    seconds(P004Copy::kDialogDelay + 1.0f);
    auto* dialog = dynamic_cast<CompleteDialog*>(copy->getChildByName("completeDialog"));
    ASSERT_NE(dialog, nullptr);
    auto* placeholder = dynamic_cast<engine::Sprite*>(dialog->getLayerJson()->getSubNode("target_photo"));
    ASSERT_NE(placeholder, nullptr);
    const engine::Size size = placeholder->getContentSize();

    dialog->initTargetPhotoTexture(copy, placeholder);
    const auto saved = readPicture(folder / "data" / "target01.png");
    ASSERT_TRUE(saved) << "no target01.png in the game's folder";
    EXPECT_EQ(saved->width, int(size.width));
    EXPECT_EQ(saved->height, int(size.height));
    EXPECT_LT(saved->width, 768);
    // The dialog shows the new picture in the placeholder's place, upright.
    engine::Node* shown = dialog->getLayerJson()->getSubNode("target_photo");
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, placeholder);
    EXPECT_LT(shown->getScaleY(), 0.0f);

    // It is the target look: close to the shipped target picture of the level, which frames
    // her the same way, and far from a blank or black picture.
    const auto shipped = readPicture(fs::path(assetRoot) / "game/p002_hair/target/target01.png");
    ASSERT_TRUE(shipped);
    ASSERT_EQ(shipped->width, saved->width);
    ASSERT_EQ(shipped->height, saved->height);
    double difference = 0, fromBlack = 0;
    for (size_t i = 0; i < saved->pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c) {
            difference += std::abs(int(saved->pixels[i + c]) - int(shipped->pixels[i + c]));
            fromBlack += saved->pixels[i + c];
        }
    const double values = double(saved->pixels.size() / 4 * 3);
    EXPECT_LT(difference / values, 20.0);
    EXPECT_GT(fromBlack / values, 80.0);
}

} // namespace
