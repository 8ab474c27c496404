// The headless host in this process: background picture loads finish on fixed frames of the
// engine clock, spread by the upload budget; a second start in one process draws what the
// first did, with cached textures and programs rebuilt and nodes told so; a host that draws only
// every Nth frame still runs every frame, and draws fresh for a shot or a state.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Image.h"
#include "engine/platform/BackgroundQueue.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/media/Label.h"
#include "engine/platform/Files.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/app/HeadlessHost.h"

namespace fs = std::filesystem;

namespace {

// Counts the frames it is updated in and the times it is drawn.
class CountingNode : public engine::Node {
public:
    static CountingNode* create()
    {
        return engine::finishCreate(new CountingNode(), [](CountingNode* node) { return node->init(); });
    }
    void update(float) override { ++updates; }
    void draw(engine::Renderer&, const engine::AffineTransform&, uint32_t) override { ++draws; }
    int updates = 0;
    int draws = 0;
};

class HeadlessHostTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("headless-host-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        engine::Files::getInstance().addSearchPath(folder.string(), true);
    }
    void TearDown() override
    {
        host.stop();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::Files::getInstance().removeSearchPath(folder.string());
        fs::remove_all(folder);
    }

    // Pictures of `side` x `side` pixels with a little noise, so they decode like art does.
    std::vector<std::string> writePictures(int count, int side)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            engine::Image picture(side, side, engine::Color4B(uint8_t(i * 5), 90, 200, 255));
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; x += 7)
                    picture.at(x, y) = engine::Color4B(uint8_t(x * y + i), uint8_t(x), uint8_t(y), 255);
            names.push_back("picture" + std::to_string(i) + ".png");
            engine::ImageCodec::writeFile(picture, (folder / names.back()).string(), engine::ImageFormat::Png);
        }
        return names;
    }

    fs::path folder;
    host::HeadlessHost host;
};

TEST_F(HeadlessHostTest, ABackgroundLoadFinishesOnFixedFramesSpreadByTheUploadBudget)
{
    constexpr int kPictures = 40;
    constexpr int kSide = 640; // three pictures fit the default budget of a frame
    const auto names = writePictures(kPictures, kSide);
    ASSERT_EQ(host.start(64, 64), "");
    host.runFrames(1);
    const auto& clock = host.getClock();
    const uint64_t asked = uint64_t(clock.getFrames());
    std::vector<uint64_t> answered(kPictures, 0);
    for (int i = 0; i < kPictures; ++i)
        engine::TextureCache::getInstance().addImageAsync(names[size_t(i)], [&answered, &clock, i](engine::Texture*) {
            answered[size_t(i)] = uint64_t(clock.getFrames());
        });
    host.runFrames(20);

    const size_t perFrame = engine::BackgroundQueue::kDefaultFrameBudget / size_t(kSide * kSide) + 1;
    for (int i = 0; i < kPictures; ++i)
        EXPECT_EQ(answered[size_t(i)], asked + uint64_t(engine::BackgroundQueue::kDefaultLatencyFrames) + uint64_t(i) / perFrame)
            << "picture " << i;
}

// One picture on a scene: the left half with the picture as it is, the right half through a
// cached program that paints the texel's green into blue.
engine::Scene* pictureScene(const std::string& file)
{
    engine::Scene* scene = engine::Scene::create();
    for (int half = 0; half < 2; ++half) {
        engine::Sprite* sprite = engine::Sprite::create(file);
        sprite->setAnchorPoint(engine::Vec2(0, 0));
        sprite->setPosition(float(half) * engine::Director::kDesignWidth / 2, 0);
        sprite->setScale(engine::Director::kDesignWidth / 2 / 8.0f, 4000.0f / 8.0f);
        if (half == 1)
            sprite->setProgram(engine::ProgramCache::getInstance().getProgram("test_swap"));
        scene->addChild(sprite);
    }
    return scene;
}

TEST_F(HeadlessHostTest, ASecondStartInOneProcessDrawsWhatTheFirstDid)
{
    engine::ImageCodec::writeFile(engine::Image(8, 8, engine::Color4B(200, 120, 0, 255)), (folder / "orange.png").string(),
                                  engine::ImageFormat::Png);
    std::vector<std::array<int, 4>> seen;
    int recreated = 0;
    // A label lives through both starts: its picture was in the first context only.
    engine::RefPtr<engine::Label> label;
    std::vector<uint64_t> labelRenders;
    for (int start = 0; start < 2; ++start) {
        recreated = 0;
        ASSERT_EQ(host.start(16, 16), "");
        if (start == 0) {
            engine::Program* swap = engine::Program::createWithFragmentSource(
                "varying vec4 v_color; varying vec2 v_texCoord; uniform sampler2D u_texture; uniform float u_gain;\n"
                "void main() { vec4 c = texture2D(u_texture, v_texCoord); gl_FragColor = vec4(c.r, 0.0, c.g * u_gain, c.a); }");
            ASSERT_TRUE(swap);
            swap->setUniform("u_gain", 2.0f);
            engine::ProgramCache::getInstance().addProgram("test_swap", swap);
        }
        auto* listener = engine::EventDispatcher::getInstance().addCustomEventListener(
            engine::Renderer::kContextRecreatedEvent, [&recreated](engine::EventCustom*) { ++recreated; });
        engine::Scene* scene = pictureScene("orange.png");
        if (!label)
            label = engine::RefPtr<engine::Label>(engine::Label::createWithSystemFont("Hello", "", 20));
        ASSERT_TRUE(label);
        scene->addChild(label.get());
        engine::Director::getInstance().runWithScene(scene);
        host.runFrames(2);
        labelRenders.push_back(label->getRenderCount());
        const engine::Image screen = engine::Renderer::getInstance().readScreen();
        // The middle of each half of the picture (a square screen is letterboxed to the design).
        for (const int x : {screen.width / 4, screen.width * 3 / 4}) {
            const engine::Color4B c = screen.at(x, screen.height / 2);
            seen.push_back({c.r, c.g, c.b, c.a});
        }
        engine::EventDispatcher::getInstance().removeEventListener(listener);
        host.stop();
    }
    const std::array<int, 4> expected[] = {{200, 120, 0, 255}, {200, 0, 240, 255}};
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], expected[i % 2]) << "start " << i / 2 << ", half " << i % 2;
    EXPECT_EQ(recreated, 1); // the second start's, once
    EXPECT_EQ(labelRenders, (std::vector<uint64_t>{1, 2}));
}

TEST_F(HeadlessHostTest, DrawingEveryNthFrameRunsEveryFrameAndDrawsFreshForAShotOrAState)
{
    ASSERT_EQ(host.start(64, 64), "");
    engine::Scene* scene = engine::Scene::create();
    CountingNode* node = CountingNode::create();
    ASSERT_TRUE(node);
    scene->addChild(node);
    node->scheduleUpdate();
    engine::Director::getInstance().runWithScene(scene);
    host.runFrames(4); // the scene is on the stage
    const auto since = [node, updates = node->updates, draws = node->draws] {
        return std::array<int, 2>{node->updates - updates, node->draws - draws};
    };

    host.runFrames(3);
    EXPECT_EQ(since(), (std::array<int, 2>{3, 3})) << "by default every frame is drawn";
    host.buildState();
    EXPECT_EQ(since()[1], 3) << "a drawn screen is not drawn again for a state";

    host.setDrawEvery(4);
    host.runFrames(12);
    EXPECT_EQ(since(), (std::array<int, 2>{15, 6})) << "every frame runs, every 4th is drawn";
    host.buildState();
    EXPECT_EQ(since()[1], 7) << "the last frame was not drawn: a state draws the screen fresh";
    host.buildState();
    EXPECT_EQ(since()[1], 7);
    EXPECT_TRUE(host.writeShot((folder / "shot.png").string()));
    EXPECT_EQ(since()[1], 8) << "a shot always draws the screen fresh";
}

} // namespace
