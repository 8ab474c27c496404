// Through a real GLES2 context: the album cut of a screenshot and the particle helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/media/ParticleSystem.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/platform/TGUtils.h"
#include "game/scenes/PUtils.h"
#include "support/HeadlessGl.h"

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Vec2;

namespace {

// The design width and a visible height of 1364: the centred 1024 rows are 170..1193.
constexpr int kWidth = 768, kHeight = 1364;
// One step of the virtual stage; run() turns seconds into a whole number of these, so one second
// is 60 steps.
constexpr float kFrame = 1.0f / 60.0f;

engine::HeadlessContext& context()
{
    return testsupport::headlessGl(kWidth, kHeight);
}

class Stage : public ::testing::Test {
protected:
    // The folder name carries the process id, so test processes running side by side do not share
    // files, and remove_all drops leftovers of an earlier run that had the same id. The file
    // roots, frame size and clock are in place before the scene starts to run.
    void SetUp() override
    {
        context();
        folder = fs::temp_directory_path() / ("putils-stage-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "particles");
        auto& files = engine::Files::getInstance();
        files.setResourceRoot(folder.string() + "/");
        files.setSearchPaths({""});
        files.setWritablePath(folder.string());
        engine::Director::getInstance().setFrameSize(kWidth, kHeight);
        // The clock belongs to the fixture while the engine keeps a plain pointer to it, so
        // TearDown has to take it out again before the fixture is destroyed.
        engine::Clock::setCurrent(&clock);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    // The director ends while the clock is still installed, so anything its shutdown reads or
    // releases still finds one. The folder goes last, after the nodes that were loaded from it.
    void TearDown() override
    {
        TGUtils::releaseLastScreenShot();
        engine::Director::getInstance().end();
        engine::Clock::setCurrent(nullptr);
        fs::remove_all(folder);
    }

    // Edges are heights counted from the bottom of the scene: band(green, 180, 1184) is a layer
    // 1004 high placed at y = 180. The scene owns the returned layer.
    engine::ColorLayer* band(Color4B colour, float bottom, float top)
    {
        auto* layer = engine::ColorLayer::create(colour, float(kWidth), top - bottom);
        layer->setPosition(0.0f, bottom);
        scene->addChild(layer);
        return layer;
    }

    // A short burst of a few long-lived dots (no texture: the engine draws soft dots).
    void writeParticle(const std::string& name, float duration = 0.2f)
    {
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and can be loaded at once. With the default duration, 20 dots a second for 0.2 s give
        // about 4 dots, the last of them gone about 0.5 s after the start.
        std::ofstream(folder / "particles" / name)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            << "<key>maxParticles</key><integer>10</integer>\n"
            << "<key>duration</key><real>" << duration << "</real>\n"
            << "<key>emissionRate</key><real>20</real>\n"
            << "<key>particleLifespan</key><real>0.3</real>\n"
            << "<key>startParticleSize</key><real>8</real>\n"
            << "<key>finishParticleSize</key><real>-1</real>\n"
            << "<key>speed</key><real>0</real>\n"
            << "<key>startColorAlpha</key><real>1</real>\n"
            << "<key>finishColorAlpha</key><real>1</real>\n"
            << "<key>blendFuncSource</key><integer>770</integer>\n"
            << "<key>blendFuncDestination</key><integer>771</integer>\n"
            << "</dict>\n</plist>\n";
    }

    // The clock moves before the director steps, so code that reads the time within a step sees
    // the new frame. Clearing the pool after each step frees the nodes that were dropped in it,
    // which is why raw node pointers may dangle after this call.
    void run(float seconds)
    {
        for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) {
            clock.advanceFrame();
            engine::Director::getInstance().stepTime(kFrame);
            engine::AutoreleasePool::getInstance().clear();
        }
    }

    fs::path folder;
    engine::VirtualClock clock;
    engine::Scene* scene = nullptr;
};

bool isColour(Color4B pixel, Color4B wanted)
{
    // Alpha is left out of the comparison, and 3 levels per channel allow for rounding on the way
    // through the GPU and the image file.
    return std::abs(pixel.r - wanted.r) <= 3 && std::abs(pixel.g - wanted.g) <= 3 && std::abs(pixel.b - wanted.b) <= 3;
}

// Red below row 180, green up to 1184, blue above: the centred cut shows 10 rows of red at its
// bottom and 10 rows of blue at its top; the lowest 1024 rows would show 180 rows of red.
TEST_F(Stage, AlbumPhotoIsTheCentred768By1024CutOfTheScreenshot)
{
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    band(red, 0, 180);
    band(green, 180, 1184);
    band(blue, 1184, float(kHeight));
    // This has to come before the save, which takes no image of its own and works from the last
    // screenshot held by TGUtils.
    ASSERT_NE(TGUtils::captureScreen(scene, false), nullptr);

    const std::string path = (folder / PUtils::getPhotoFileName(1)).string();
    ASSERT_TRUE(PUtils::savedToAlbumPhoto(path));
    const auto photo = engine::ImageCodec::readFile(path);
    ASSERT_TRUE(photo.has_value());
    EXPECT_EQ(photo->width, 768);
    EXPECT_EQ(photo->height, 1024);
    // Photo rows run from the top, so row r shows scene row 1193 - r: row 8 is 1185 and still
    // blue, row 12 is 1181 and green, row 1010 is 183 and green, row 1016 is 177 and red. A cut
    // shifted by a few rows fails on one of these.
    for (const auto& [row, colour] : std::vector<std::pair<int, Color4B>>{
             {0, blue}, {8, blue}, {12, green}, {512, green}, {1010, green}, {1016, red}, {1023, red}}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(isColour(photo->at(384, row), colour));
        // Column 2 catches a photo that is padded or shifted sideways, which the middle column
        // would miss.
        EXPECT_TRUE(isColour(photo->at(2, row), colour));
        EXPECT_EQ(photo->at(384, row).a, 255); // saved without alpha
    }
}

TEST_F(Stage, AlbumPhotoOfAScreenshotAtAnotherWidthIsScaledTo768)
{
    // A half-size screenshot (384 x 682) of a top half white and a bottom half black.
    band(Color4B(0, 0, 0, 255), 0, 682);
    band(Color4B(255, 255, 255, 255), 682, float(kHeight));
    scene->setScale(0.5f);
    ASSERT_NE(TGUtils::captureScreen(scene, engine::Rect(0, 0, 384, 682), false), nullptr);
    scene->setScale(1.0f);
    const std::string path = (folder / "half.png").string();
    ASSERT_TRUE(PUtils::savedToAlbumPhoto(path));
    const auto photo = engine::ImageCodec::readFile(path);
    ASSERT_TRUE(photo.has_value());
    EXPECT_EQ(photo->width, 768);
    EXPECT_EQ(photo->height, 1024);
    // Widening 384 to 768 doubles the 682 rows to 1364, and the centred cut drops 170 from each
    // end. The edge between white and black, at row 682 of the enlarged picture, lands on row 512;
    // the two probes lie 12 rows to either side, clear of the blur of the scaling.
    EXPECT_GT(photo->at(384, 500).r, 240); // the middle of the frame stays in the middle
    EXPECT_LT(photo->at(384, 524).r, 15);
}

TEST_F(Stage, AlbumCaptureWithTheViewScaleHasDevicePixelsAndLeavesTheNodeAsItWas)
{
    band(Color4B(255, 0, 0, 255), 0, 100);
    // A frame twice the design size makes the view scale 2, so the 100 x 50 rectangle has to come
    // out as 200 x 100 pixels.
    engine::Director::getInstance().setFrameSize(kWidth * 2, kHeight * 2);
    // Values other than the defaults, so that a capture which moves or scales the node and then
    // resets it to 0 and 1 is noticed.
    scene->setPosition(3, 4);
    scene->setScale(1.5f);
    const std::string path = (folder / "device.png").string();
    ASSERT_TRUE(PUtils::captureScreenWithToAlbum(scene, engine::Rect(0, 0, 100, 50), true, path));
    EXPECT_EQ(scene->getPosition(), Vec2(3, 4));
    EXPECT_FLOAT_EQ(scene->getScaleX(), 1.5f);
    const auto photo = engine::ImageCodec::readFile(path);
    ASSERT_TRUE(photo.has_value());
    EXPECT_EQ(photo->width, 200);
    EXPECT_EQ(photo->height, 100);

    EXPECT_FALSE(PUtils::captureScreenWithToAlbum(nullptr, engine::Rect(), false, path));
    // Without a held screenshot the save has to report failure and leave no empty file behind.
    TGUtils::releaseLastScreenShot();
    EXPECT_FALSE(PUtils::savedToAlbumPhoto((folder / "none.png").string()));
    EXPECT_FALSE(fs::exists(folder / "none.png"));
}

TEST_F(Stage, ParticlesAreTaggedPlacedAndRemoveThemselves)
{
    writeParticle("snow.plist");
    engine::Node* holder = engine::Node::create();
    holder->setContentSize(engine::Size(200, 100));
    scene->addChild(holder);

    engine::ParticleSystem* direct = PUtils::playParticle("particles/snow.plist", scene, Vec2(30, 40), 10, 77);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->getFile(), "particles/snow.plist"); // the folder is not doubled
    EXPECT_EQ(direct->getParent(), scene);
    EXPECT_EQ(direct->getTag(), 77);
    EXPECT_EQ(direct->getLocalZOrder(), 10);
    EXPECT_EQ(direct->getPosition(), Vec2(30, 40));

    // A bare file name is accepted as well as one with its folder, and half of the 200 x 100
    // holder gives the position (100, 50).
    engine::ParticleSystem* centred = PUtils::playParticelFromNodeCenter("snow.plist", holder, 9999, -1);
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->getParent(), holder);
    EXPECT_EQ(centred->getPosition(), Vec2(100, 50));

    EXPECT_EQ(PUtils::playParticle("missing.plist", scene, Vec2(), 0, 1), nullptr);
    // One second is well past the burst of about 0.5 s, so both systems should have removed
    // themselves. From here on they are looked up through their parents, since direct and centred
    // may point to freed nodes.
    run(1.0f);
    EXPECT_EQ(scene->getChildByTag(77), nullptr);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

TEST_F(Stage, ShownParticleIsAddedOnceAndHidden)
{
    // A negative duration keeps the emitter running, so the node does not remove itself while the
    // test shows and hides it.
    writeParticle("glow.plist", -1.0f);
    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);
    PUtils::showParticelFromNodeCenter(true, "glow.plist", holder, 3);
    // The repeated call has to find the child that is named after its file instead of adding a
    // second one.
    PUtils::showParticelFromNodeCenter(true, "glow.plist", holder, 3);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    engine::Node* glow = holder->getChildByName("glow.plist");
    ASSERT_NE(glow, nullptr);
    PUtils::showParticelFromNodeCenter(false, "glow.plist", holder, 3);
    EXPECT_FALSE(glow->isVisible());
    PUtils::showParticelFromNodeCenter(true, "glow.plist", holder, 3);
    EXPECT_TRUE(glow->isVisible());
    EXPECT_EQ(holder->getChildrenCount(), 1u);
}

TEST_F(Stage, ThreeFilesPlayInTurn)
{
    for (const char* name : {"a.plist", "b.plist", "c.plist"})
        writeParticle(name);
    // The index is static and outlives a test, so it is set back here; from -1 the first play
    // takes the first file.
    PUtils::s_prePlayParticleIndex = -1;
    std::vector<std::string> played;
    for (int i = 0; i < 5; ++i) {
        engine::ParticleSystem* system =
            PUtils::playParticleForThreeFile("a.plist", "b.plist", "c.plist", scene, Vec2(), 0, i);
        ASSERT_NE(system, nullptr);
        played.push_back(system->getFile());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"particles/a.plist", "particles/b.plist", "particles/c.plist",
                                                "particles/a.plist", "particles/b.plist"}));
    // After the fifth play, which was b.plist, the index stands at 2, the place of c.plist.
    EXPECT_EQ(PUtils::s_prePlayParticleIndex, 2);
}

} // namespace
