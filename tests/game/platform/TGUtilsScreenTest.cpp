// Screenshots through a real GLES2 context: capture a scene, save it as a file and into the album.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/platform/BridgeTransport.h"
#include "game/platform/TGUtils.h"
#include "support/HeadlessGl.h"

namespace fs = std::filesystem;
using engine::Color4B;

namespace {

// Size of the context, the frame and the captured image alike. The two colours of the test scene
// meet at x = 384.
constexpr int kWidth = 768, kHeight = 1024;

engine::HeadlessContext& context()
{
    return testsupport::headlessGl(kWidth, kHeight);
}

// A device side whose album is a temporary folder.
class AlbumDevice : public BridgeTransport {
public:
    // The log is borrowed, not owned: it has to outlive this device, which the installed transport
    // owns.
    explicit AlbumDevice(std::string folder, std::vector<std::string>* log) : _folder(std::move(folder)), _log(log) {}
    // Logged as the number, a space and the text, so an action with empty text leaves a trailing
    // space, as in "34 ".
    void actionVoid(int id, const std::string& text) override { _log->push_back(std::to_string(id) + " " + text); }
    void actionVoidCallback(int, int, const std::string&) override {}
    // Questions are logged with a question mark to tell them from plain actions. Number 5 is
    // answered with the album folder, any other with an empty string.
    std::string actionRetString(int id, const std::string& text) override
    {
        _log->push_back(std::to_string(id) + "? " + text);
        return id == 5 ? _folder : "";
    }

private:
    std::string _folder;
    std::vector<std::string>* _log;
};

// Gives each test a two-coloured scene and an empty album folder behind a fake device. The scene
// is captured directly and is not handed to the director to run.
class Screenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        context();
        // The director is shared by the tests of the process, so the frame size is set again for
        // each one.
        engine::Director::getInstance().setFrameSize(kWidth, kHeight);
        album = fs::temp_directory_path() / ("album-" + std::to_string(::getpid()));
        fs::remove_all(album);
        fs::create_directories(album);
        // From here on the device writes to the member sent, which the tests compare with the
        // expected traffic.
        BridgeTransport::install(std::make_unique<AlbumDevice>(album.string(), &sent));

        scene = engine::Scene::create();
        // No director holds this scene, so the fixture keeps a reference of its own; without it,
        // emptying the autorelease pool could free the scene during a test. TearDown gives it
        // back.
        scene->retain();
        // Left half opaque red, right half half-transparent blue.
        auto* red = engine::ColorLayer::create(Color4B(255, 0, 0, 255), kWidth / 2.0f, float(kHeight));
        auto* blue = engine::ColorLayer::create(Color4B(0, 0, 255, 128), kWidth / 2.0f, float(kHeight));
        blue->setPosition(kWidth / 2.0f, 0.0f);
        scene->addChild(red);
        scene->addChild(blue);
    }
    void TearDown() override
    {
        // The screenshot is kept in TGUtils between calls and would otherwise be carried into the
        // next test. The scene's own reference goes before the pool is emptied, and the device is
        // uninstalled while its log still exists.
        TGUtils::releaseLastScreenShot();
        scene->release();
        engine::AutoreleasePool::getInstance().clear();
        BridgeTransport::install(nullptr);
        fs::remove_all(album);
    }

    fs::path album;
    std::vector<std::string> sent;
    engine::Scene* scene = nullptr;
};

TEST_F(Screenshot, CaptureKeepsTheNodeWhereItWasAndTheFrameAsDrawn)
{
    // A position other than the origin, so that a capture which moves the node for drawing has to
    // put it back.
    scene->setPosition(5, 7);
    ASSERT_NE(TGUtils::captureScreen(scene, false), nullptr);
    EXPECT_EQ(scene->getPosition(), engine::Vec2(5, 7));
    const engine::Image* image = TGUtils::getLastScreenShotImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, kWidth);
    EXPECT_EQ(image->height, kHeight);
    EXPECT_EQ(image->at(10, 10), Color4B(255, 0, 0, 255));
    // Blue 255 at alpha 128 is drawn as 255 * 128 / 255 = 128, so colour and alpha come out equal.
    // The tolerance of 2 covers rounding.
    const Color4B blue = image->at(kWidth - 10, kHeight - 10); // premultiplied as drawn
    EXPECT_NEAR(blue.b, 128, 2);
    EXPECT_NEAR(blue.a, 128, 2);
    EXPECT_NE(TGUtils::getLastScreenShotTexture(), nullptr);
}

// The slash is dropped from the name, or the file would land in a subfolder. "Frost/locks" becomes
// "Frostlocks" followed by fourteen digits and .jpg.
TEST_F(Screenshot, SavedToTheAlbumUnderACleanNameWithTheLocalTime)
{
    engine::VirtualClock clock;
    engine::Clock::setCurrent(&clock);
    ASSERT_NE(TGUtils::captureScreen(scene, false), nullptr);
    const std::string path = TGUtils::saveLastScreenShotToSystemAlbum("Frost/locks", true, false);
    // Taken back before the checks below, which may leave the test early: the clock is a local
    // variable and must not stay current after it.
    engine::Clock::setCurrent(nullptr);

    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::path(path).parent_path(), album);
    EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(), std::regex("Frostlocks[0-9]{14}\\.jpg")))
        << path;
    const auto saved = engine::ImageCodec::readFile(path);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->width, kWidth);
    EXPECT_EQ(saved->height, kHeight);
    const Color4B red = saved->at(10, 10);
    // JPEG is lossy, so the red is checked by bounds rather than exactly.
    EXPECT_GT(red.r, 240);
    EXPECT_LT(red.g + red.b, 20);
    // Order and text both count: the folder is asked for with the name as given, slash included,
    // then 17 carries the finished path, and 34 follows with empty text.
    EXPECT_EQ(sent, (std::vector<std::string>{"5? Frost/locks", "17 " + path, "34 "}));
}

// The capture holds premultiplied colour while PNG stores straight alpha, so saving divides by
// alpha: 128 * 255 / 128 = 255. Without that step the half-transparent blue would read back as 128
// and look too dark.
TEST_F(Screenshot, PngWithAlphaIsUnpremultiplied)
{
    ASSERT_NE(TGUtils::captureScreen(scene, false), nullptr);
    const std::string path = (album / "shot.png").string();
    ASSERT_TRUE(TGUtils::saveLastScreenShot(path, false, true));
    const auto saved = engine::ImageCodec::readFile(path);
    ASSERT_TRUE(saved.has_value());
    const Color4B blue = saved->at(kWidth - 10, 10);
    EXPECT_NEAR(blue.b, 255, 2); // straight alpha again
    EXPECT_NEAR(blue.a, 128, 2);
}

TEST_F(Screenshot, AScreenshotFileFoundThroughTheSearchPathsIsSaved)
{
    const fs::path shots = album / "shots";
    fs::create_directories(shots);
    // At 4 x 2 the picture can't be mistaken for a capture of the 768 x 1024 scene.
    engine::Image picture(4, 2, Color4B(10, 200, 30, 255));
    ASSERT_TRUE(engine::ImageCodec::writeFile(picture, (shots / "frame.png").string(), engine::ImageFormat::Png));
    auto& files = engine::Files::getInstance();
    files.addSearchPath(album.string() + "/", true);
    ASSERT_NE(TGUtils::captureScreenFromFile("shots/frame.png"), nullptr);

    const fs::path copy = album / "copy.png", jpeg = album / "copy.jpg";
    // The same format without alpha handling gives a plain copy, checked below by file size.
    // Asking for JPEG makes the picture be decoded and encoded anew.
    EXPECT_TRUE(TGUtils::saveLastScreenShot(copy.string(), false, false)); // byte for byte
    EXPECT_TRUE(TGUtils::saveLastScreenShot(jpeg.string(), true, false));  // converted
    // Files outlives this test, so the path is removed after both saves but before the assertions
    // that may return early.
    files.removeSearchPath(album.string() + "/");
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(fs::file_size(copy), fs::file_size(shots / "frame.png"));
    const auto converted = engine::ImageCodec::readFile(jpeg.string());
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(converted->width, 4);
}

TEST_F(Screenshot, SavingWithoutAScreenshotFails)
{
    // Makes sure nothing is held from earlier. TearDown releases once more, so a release with
    // nothing held has to be harmless.
    TGUtils::releaseLastScreenShot();
    EXPECT_FALSE(TGUtils::saveLastScreenShot((album / "none.png").string(), false, false));
    // With nothing to save, the album call reports failure by an empty path, where the plain save
    // returns false.
    EXPECT_EQ(TGUtils::saveLastScreenShotToSystemAlbum("x", true, false), "");
}

} // namespace
