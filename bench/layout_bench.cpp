// The showcase layout (every node kind, 34 named nodes, a 170-frame timeline): reading it into
// a layer with its pictures already in the texture cache, as after the preloader, and playing
// its looping loading animation (with the nested badge's own timeline) frame by frame. A scene's layout is built between two frames, so reading
// has to stay well below one frame (16.7 ms); a timeline step runs every frame.
//
// Headless GLES2 (Mesa's software renderer). The asset tree comes from FROSTLOCKS_ASSETS, or
// the build's own.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "game/layout/TGLayerJson2x.h"

namespace {

constexpr const char* kLayout = "game/json/testbed_layout.json";

bool startEngine()
{
    static std::unique_ptr<engine::HeadlessContext> context;
    if (context)
        return true;
    context = engine::HeadlessContext::create(768, 1363);
    if (!context || !engine::Renderer::getInstance().init())
        return false;
    const char* assets = std::getenv("FROSTLOCKS_ASSETS");
    engine::Files::getInstance().setResourceRoot(std::string(assets ? assets : FROSTLOCKS_BENCH_ASSETS) + "/");
    engine::Files::getInstance().setSearchPaths({""});
    return true;
}

void BM_ReadShowcaseLayout(benchmark::State& state)
{
    if (!startEngine()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const std::string text = TGLayerJson::readJsonFileData(kLayout);
    // The first build loads the pictures; the measured ones find them in the cache.
    TGLayerJson2x::createWithJsonText(text, kLayout);
    engine::AutoreleasePool::getInstance().clear();
    for (auto _ : state) {
        TGLayerJson2x* layout = TGLayerJson2x::createWithJsonText(text, kLayout);
        benchmark::DoNotOptimize(layout->getSubNodeCount());
        engine::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_ReadShowcaseLayout)->Unit(benchmark::kMillisecond);

void BM_StepLoadingTimeline(benchmark::State& state)
{
    if (!startEngine()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    TGLayerJson2x* layout = TGLayerJson2x::create(kLayout);
    layout->retain();
    layout->onEnter();
    engine::AutoreleasePool::getInstance().clear();
    layout->playAnimation("aniLoading", true, true);
    for (auto _ : state)
        engine::ActionManager::getInstance().update(1.0f / 60.0f);
    layout->onExit();
    layout->cleanup();
    layout->release();
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_StepLoadingTimeline)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
