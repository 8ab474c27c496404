// Labels and particles: the cost of a frame with 2 000 live particles (update, quad building and
// drawing, separately and together), and of a label whose text changes every frame (layout,
// painting and upload) against one that does not (one quad).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/media/Label.h"
#include "engine/media/ParticleSystem.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// The particle runs take a filled system from fullSystem and time its update, its drawing or both,
// while the label runs take a label from benchLabel and either change its text or leave it alone.
// Whatever needs GL first asks the MediaBench singleton whether it is ready, and the first such
// question builds the context, the file paths and the renderer's screen. Drawing goes through
// drawNode, which runs one complete frame and waits for it. The update run needs no GL and never
// asks.
constexpr int kWidth = 768;
constexpr int kHeight = 1024;
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kFont = "fonts/DejaVuSans-Bold.ttf";

class MediaBench {
public:
    // The instance is built on the first call and kept until the process exits, so every run draws
    // with the same context.
    static MediaBench& get()
    {
        static MediaBench bench;
        return bench;
    }
    // The constructor drops the context when the renderer fails to start, so a non-null pointer
    // means that both succeeded.
    bool ready() const { return _context != nullptr; }

private:
    MediaBench()
    {
        Log::setMinimumLevel(LogLevel::Warn);
        std::string assets = FROSTLOCKS_BENCH_ASSETS;
        if (const char* env = std::getenv("FROSTLOCKS_ASSETS"))
            assets = env;
        Files::getInstance().setResourceRoot(withTrailingSlash(assets));
        Files::getInstance().setSearchPaths({""});
        // The check needs the root and search paths set above; the scratch folder is added only
        // when the asset tree lacks the font.
        if (!Files::getInstance().isFileExist(kFont))
            Files::getInstance().addSearchPath(makeFontFolder());
        _context = HeadlessContext::create(kWidth, kHeight);
        if (!_context || !Renderer::getInstance().init()) {
            _context.reset();
            return;
        }
        Renderer::getInstance().setScreen(_context->getFramebuffer(), kWidth, kHeight,
                                          Rect(0, 0, float(kWidth), float(kHeight)));
    }
    // Without a built asset tree: a scratch folder whose fonts/ holds the system's DejaVu copy.
    static std::string makeFontFolder()
    {
        namespace fs = std::filesystem;
        const fs::path folder = fs::temp_directory_path() / "frostlocks-media-bench";
        fs::create_directories(folder / "fonts");
        std::error_code ec;
        // With an error code the copy doesn't throw, so a system without this font still gets
        // through the constructor, and the label runs then stop with "no font". A copy left by an
        // earlier run is kept.
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", folder / kFont,
                      fs::copy_options::skip_existing, ec);
        return folder.string() + "/";
    }
    std::unique_ptr<HeadlessContext> _context;
};

// One whole frame: the node is visited between beginFrame and render, and finish comes last so
// that the time covers GL's work as well as the calls that send it.
void drawNode(Node* node)
{
    Renderer& renderer = Renderer::getInstance();
    renderer.beginFrame();
    renderer.clear(Color4F(0.1f, 0.1f, 0.2f, 1.0f));
    node->visit(renderer, AffineTransform::identity(), 0);
    renderer.render();
    renderer.finish();
}

// An endless emitter whose 2 000 particles drift and fade over a long life, filled up front.
RefPtr<ParticleSystem> fullSystem()
{
    ParticleConfig config;
    config.maxParticles = 2000;
    // At 2000 particles a second the 2000 places fill in about one second, some 60 updates of
    // about 33 each. A life of 1000 seconds lasts 60 000 such updates, so the count holds steady
    // while a run measures.
    config.life = 1000.0f;
    config.emissionRate = 2000.0f;
    config.angleVariance = 180.0f;
    config.speed = 20.0f;
    config.speedVariance = 10.0f;
    config.gravity = Vec2(0.0f, -1.0f);
    config.sourcePositionVariance = Vec2(300.0f, 400.0f);
    config.startSize = 24.0f;
    config.endSize = 8.0f;
    config.startSpinVariance = 180.0f;
    config.endSpin = 360.0f;
    config.endColor = Color4F(1.0f, 0.8f, 0.9f, 0.2f);
    config.blend = BlendFunc::ADDITIVE;
    RefPtr<ParticleSystem> system(ParticleSystem::createWithConfig(config));
    system->setPosition(kWidth * 0.5f, kHeight * 0.5f);
    // A fixed seed, set before the first update, gives each run the same particles and so
    // comparable times.
    system->setRandomSeed(1);
    while (!system->isFull())
        system->update(kFrame);
    // The RefPtr keeps its own hold on the system, so emptying the pool here only drops what the
    // setup left behind.
    AutoreleasePool::getInstance().clear();
    return system;
}

void BM_Particles2000Update(benchmark::State& state)
{
    RefPtr<ParticleSystem> system = fullSystem();
    for (auto _ : state)
        system->update(kFrame);
    state.counters["particles"] = system->getParticleCount();
}

void BM_Particles2000Draw(benchmark::State& state)
{
    if (!MediaBench::get().ready())
        return state.SkipWithError("no headless GL context");
    RefPtr<ParticleSystem> system = fullSystem();
    // One frame ahead of the loop takes the first-use costs out of the timing. The loop never
    // updates the system, so it draws the same particles each time.
    drawNode(system.get());
    for (auto _ : state)
        drawNode(system.get());
    state.counters["particles"] = system->getParticleCount();
    state.counters["draw_calls"] = Renderer::getInstance().getStats().drawCalls;
}

void BM_Particles2000Frame(benchmark::State& state)
{
    if (!MediaBench::get().ready())
        return state.SkipWithError("no headless GL context");
    RefPtr<ParticleSystem> system = fullSystem();
    for (auto _ : state) {
        // Updating before drawing means each frame shows particles that have just moved, as in a
        // running game.
        system->update(kFrame);
        drawNode(system.get());
    }
    state.counters["particles"] = system->getParticleCount();
}

// Returns null when no label can be made from the font, so callers have to check before use. The
// outline and shadow are set before the first paint.
RefPtr<Label> benchLabel(bool effects)
{
    RefPtr<Label> label(Label::createWithTTF("Level 1 of 18", kFont, 52));
    if (label && effects) {
        label->enableOutline(Color4B(200, 40, 60, 255), 4);
        label->enableShadow(Color4B(0, 0, 0, 255), Vec2(3, -3));
    }
    if (label)
        label->setPosition(kWidth * 0.5f, kHeight * 0.5f);
    AutoreleasePool::getInstance().clear();
    return label;
}

// The text changes every iteration: layout, painting the picture and uploading it.
void runRelayout(benchmark::State& state, bool effects)
{
    if (!MediaBench::get().ready())
        return state.SkipWithError("no headless GL context");
    RefPtr<Label> label = benchLabel(effects);
    if (!label)
        return state.SkipWithError("no font");
    int n = 0;
    for (auto _ : state) {
        // The number runs from 0 to 999 and starts again, so two neighbouring iterations never
        // share a text and no iteration can reuse the previous picture.
        label->setString("Stars: " + std::to_string(n++ % 1000) + " / 54");
        // This loop never visits the label, so the picture is brought up to date by an explicit
        // call and no drawing is timed.
        label->updatePicture();
    }
    state.counters["paints"] = double(label->getRenderCount());
}

void BM_LabelRelayout(benchmark::State& state) { runRelayout(state, false); }
void BM_LabelRelayoutOutlineShadow(benchmark::State& state) { runRelayout(state, true); }

// The same text every frame: nothing is painted again; the frame draws one quad.
void BM_LabelUnchangedDraw(benchmark::State& state)
{
    if (!MediaBench::get().ready())
        return state.SkipWithError("no headless GL context");
    RefPtr<Label> label = benchLabel(true);
    if (!label)
        return state.SkipWithError("no font");
    // The first frame paints the text with its outline and shadow; doing it here leaves only the
    // unchanged case in the loop.
    drawNode(label.get());
    for (auto _ : state) {
        // Has to match the text given in benchLabel, or the first timed iteration would include a
        // repaint.
        label->setString("Level 1 of 18");
        drawNode(label.get());
    }
    state.counters["paints"] = double(label->getRenderCount());
    state.counters["quads"] = Renderer::getInstance().getStats().quads;
}

} // namespace

BENCHMARK(BM_Particles2000Update)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles2000Draw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles2000Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelRelayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelRelayoutOutlineShadow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelUnchangedDraw)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
