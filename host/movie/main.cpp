// frostlocks-gen-movie: renders the pictures of the intro movie with the engine, headless, as
// numbered PNG files ("frame000.png", ...); the build encodes them into "movie/cg.mp4".
// A snowy salon evening: the title drops in, three customers' looks pop up, snow falls.
//
//   frostlocks-gen-movie --assets DIR --frames DIR

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/media/Label.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kWidth = 384, kHeight = 682; // even sides for the encoder
constexpr int kFps = 24;
// 96 pictures make 4 seconds. pose() takes the start of the closing fade from this, and its snow
// formula depends on the length as well.
constexpr int kFrames = 4 * kFps;
constexpr int kSnowflakes = 36;
constexpr int kLooks = 3;

float clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

// 0 before `start`, 1 after `start + length`, an overshooting ease in between.
float popIn(float t, float start, float length)
{
    // x runs from -1 at the start to 0 at the end. At -1 the cubic gives 1 + (-2.70158 + 1.70158)
    // = 0, at 0 it gives 1, and halfway, at -0.5, about 1.09; the peak is about 1.1.
    const float x = clamp01((t - start) / length) - 1.0f;
    const float s = 1.70158f;
    return 1.0f + x * x * ((s + 1.0f) * x + s);
}

// A fixed pseudo-random number in [0, 1) for the index and salt.
float hash01(int index, int salt)
{
    // Unsigned arithmetic wraps by definition, so the same index and salt give the same value on
    // each run and the movie can be rendered again unchanged. Only the low 16 bits are used, so
    // the largest result is 65535 / 65536, below 1.
    uint32_t h = uint32_t(index) * 2654435761u ^ uint32_t(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffffu) / 65536.0f;
}

// Plain pointers that own nothing: pose() relies on the scene tree to keep the nodes alive. The
// background and title may be null, while looks and snow hold only sprites that loaded.
struct Stage {
    engine::Scene* scene = nullptr;
    engine::Sprite* background = nullptr;
    engine::Label* title = nullptr;
    std::vector<engine::Sprite*> looks;
    std::vector<engine::Sprite*> snow;
    engine::ColorLayer* cover = nullptr;
};

Stage buildStage(const engine::Size& visible)
{
    Stage stage;
    stage.scene = engine::Scene::create();
    stage.background = engine::Sprite::create("game/p002_hair/bg/bg001.png");
    if (stage.background) {
        const engine::Size size = stage.background->getContentSize();
        // The larger ratio covers the whole view and crops the rest. For a view of 400 x 800 and a
        // picture of 800 x 1000 the ratios are 0.5 and 0.8; 0.8 fills the height and leaves 640
        // units of width, centred.
        stage.background->setScale(std::max(visible.width / size.width, visible.height / size.height));
        stage.background->setPosition(engine::Vec2(visible.width / 2.0f, visible.height / 2.0f));
        stage.scene->addChild(stage.background);
    }
    stage.scene->addChild(engine::ColorLayer::create(engine::Color4B(20, 30, 70, 110)));

    for (int i = 1; i <= kLooks; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "game/p002_hair/target/target%02d.png", i);
        if (engine::Sprite* look = engine::Sprite::create(path)) {
            stage.scene->addChild(look, 2);
            // A picture that fails to load leaves no gap: the later ones move up an index, and
            // with it take an earlier place and start time in pose().
            stage.looks.push_back(look);
        }
    }
    stage.title = engine::Label::createWithTTF("Frostlocks", "fonts/lobster.otf", 150.0f);
    if (stage.title) {
        stage.title->setTextColor(engine::Color4B(255, 255, 255, 255));
        stage.title->enableOutline(engine::Color4B(190, 40, 70, 255), 6);
        stage.scene->addChild(stage.title, 3);
    }
    for (int i = 0; i < kSnowflakes; ++i) {
        if (engine::Sprite* flake = engine::Sprite::create("particles/snowflake.png")) {
            stage.scene->addChild(flake, 4);
            stage.snow.push_back(flake);
        }
    }
    // Has the highest z-order, so changing its opacity alone fades the whole picture.
    stage.cover = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 255));
    stage.scene->addChild(stage.cover, 5);
    return stage;
}

// Works out each position from t alone and keeps nothing from the picture before, so a picture
// looks the same whatever was rendered ahead of it.
void pose(Stage& stage, float t, const engine::Size& visible)
{
    const float duration = float(kFrames) / float(kFps);
    // In from black over 0.5 s, out to black over the last 0.5 s.
    const float fade = std::max(clamp01(1.0f - t / 0.5f), clamp01((t - (duration - 0.5f)) / 0.5f));
    // fade stays within 0 and 1, so the rounded value fits a byte. The first picture is fully
    // black; the last, at t = 95 / 24, has a fade of about 0.917 and an opacity of 234.
    stage.cover->setOpacity(uint8_t(std::lround(255.0f * fade)));

    if (stage.title) {
        const float drop = popIn(t, 0.3f, 0.8f);
        // Starts above the view at 1.1 heights and settles at 0.78; the overshoot carries it down
        // to about 0.75 on the way.
        stage.title->setPosition(engine::Vec2(visible.width / 2.0f, visible.height * (1.1f - 0.32f * drop)));
        stage.title->setRotation(std::sin(t * 2.0f) * 3.0f);
    }
    for (size_t i = 0; i < stage.looks.size(); ++i) {
        engine::Sprite* look = stage.looks[i];
        // The looks start at 1.1, 1.45 and 1.8 s. Before its start the ease is 0 up to rounding,
        // and the lower bound keeps a tiny negative value from mirroring the sprite.
        const float grow = std::max(0.0f, popIn(t, 1.1f + 0.35f * float(i), 0.5f));
        const float fit = 205.0f / std::max(1.0f, look->getContentSize().width);
        look->setScale(fit * grow);
        look->setPosition(engine::Vec2(visible.width * (0.2f + 0.3f * float(i)),
                                       visible.height * 0.42f + std::sin(t * 3.0f + float(i)) * 12.0f));
    }
    for (size_t i = 0; i < stage.snow.size(); ++i) {
        engine::Sprite* flake = stage.snow[i];
        const float speed = 120.0f + 160.0f * hash01(int(i), 1);
        // Wraps each flake from 30 units below the view to 30 above it. With height 1000, hash
        // 0.5, speed 200 and t = 3: 500 - 600 + 2000 = 1900, modulo 1060 is 840, less 30 is 810.
        // fmod keeps the sign of its input, so the two added heights must outweigh the fall, which
        // stays under about 1110 units; a longer movie needs more.
        const float y = std::fmod(visible.height * hash01(int(i), 2) - speed * t + visible.height * 2.0f,
                                  visible.height + 60.0f) - 30.0f;
        const float x = visible.width * hash01(int(i), 3) + std::sin(t * 1.5f + float(i)) * 25.0f;
        flake->setPosition(engine::Vec2(x, y));
        flake->setScale(0.4f + 0.8f * hash01(int(i), 4));
        // Up to 30 degrees per second, in either direction depending on the hash.
        flake->setRotation(t * 60.0f * (hash01(int(i), 5) - 0.5f));
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string assets, frames;
    // Options are read in pairs. A last option without its value is not looked at, and an unknown
    // pair is skipped; a path left empty that way leads to the usage message.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--assets") == 0)
            assets = argv[i + 1];
        else if (std::strcmp(argv[i], "--frames") == 0)
            frames = argv[i + 1];
    }
    if (assets.empty() || frames.empty()) {
        std::fprintf(stderr, "usage: %s --assets DIR --frames DIR\n", argv[0]);
        return 2;
    }
    // The context comes first because the renderer's setup needs GL, and it has to live until the
    // last readScreen().
    const auto context = engine::HeadlessContext::create(kWidth, kHeight);
    if (!context || !engine::Renderer::getInstance().init()) {
        std::fprintf(stderr, "%s: no headless GL context on this machine\n", argv[0]);
        return 1;
    }
    auto& director = engine::Director::getInstance();
    director.setScreenFramebuffer(context->getFramebuffer());
    director.setFrameSize(kWidth, kHeight);
    auto& files = engine::Files::getInstance();
    files.setResourceRoot(std::filesystem::absolute(assets).string() + "/");
    files.setSearchPaths({""});
    // An existing directory is fine; a failure to create one throws.
    std::filesystem::create_directories(frames);

    const engine::Size visible = director.getVisibleSize();
    Stage stage = buildStage(visible);
    director.runWithScene(stage.scene);
    for (int frame = 0; frame < kFrames; ++frame) {
        pose(stage, float(frame) / float(kFps), visible);
        // A step of zero lets the director run without moving time on, as pose() has already
        // placed everything for this picture.
        director.stepTime(0.0f);
        director.drawScene();
        const engine::Image picture = context->readScreen();
        char name[32];
        // The name brings its own slash, so "out" and picture 7 give "out/frame007.png".
        std::snprintf(name, sizeof name, "/frame%03d.png", frame);
        if (!engine::ImageCodec::writeFile(picture, frames + name, engine::ImageFormat::Png, false)) {
            std::fprintf(stderr, "%s: could not write %s\n", argv[0], name);
            return 1;
        }
        // This loop stands in for the usual main loop, so it empties the pool itself; otherwise
        // released objects would pile up over all the pictures.
        engine::AutoreleasePool::getInstance().clear();
    }
    director.end();
    std::printf("intro movie: %d pictures rendered\n", kFrames);
    return 0;
}
