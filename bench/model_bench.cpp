// The customer model on the game's own layout and pictures: making a customer and giving her a
// level's look (what a styling scene does on entry and the target picture maker per level),
// rendering one target picture, and scoring a look against its level (the result dialog).
//
// Headless GLES2 (Mesa's software renderer). The asset tree comes from FROSTLOCKS_ASSETS, or
// the build's own. Pictures stay in the texture cache between runs, as in a running game.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/salon/Model.h"
#include "game/salon/ModelTargetPicture.h"

namespace {

bool startEngine()
{
    static std::unique_ptr<engine::HeadlessContext> context;
    if (context)
        return true;
    context = engine::HeadlessContext::create(768, 1363);
    if (!context || !engine::Renderer::getInstance().init())
        return false;
    engine::Director::getInstance().setFrameSize(768, 1363);
    const char* assets = std::getenv("FROSTLOCKS_ASSETS");
    engine::Files::getInstance().setResourceRoot(assets ? assets : FROSTLOCKS_BENCH_ASSETS);
    engine::Files::getInstance().setSearchPaths({""});
    return true;
}

// Level 4 wears the most: bangs, a bun, patterns, make-up and three accessories.
constexpr int kLevel = 4;

void BM_ModelCreateWithLevelLook(benchmark::State& state)
{
    if (!startEngine()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const bool target = state.range(0) == 1;
    for (auto _ : state) {
        const engine::RefPtr<Model> model(Model::createWithSkin(1));
        model->refreshModelObject(kLevel, !target);
        benchmark::DoNotOptimize(model.get());
        engine::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_ModelCreateWithLevelLook)->Arg(0)->Arg(1)->ArgName("target")->Unit(benchmark::kMillisecond);

void BM_ModelTargetPicture(benchmark::State& state)
{
    if (!startEngine()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    for (auto _ : state) {
        const engine::Image picture = ModelTargetPicture::render(kLevel);
        benchmark::DoNotOptimize(picture.width);
        engine::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_ModelTargetPicture)->Unit(benchmark::kMillisecond);

void BM_ModelCompareCount(benchmark::State& state)
{
    if (!startEngine()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const engine::RefPtr<Model> model(Model::createWithSkin(1));
    model->refreshModelObject(kLevel, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(model->getCompareCount(kLevel));
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_ModelCompareCount)->Unit(benchmark::kMicrosecond);

// One frame of a customer in level 4's start look on the screen: what a styling scene draws
// sixty times a second, with the GL state changes it costs.
void BM_ModelFrame(benchmark::State& state)
{
    if (!startEngine()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    auto* scene = engine::Scene::create();
    Model* model = Model::createWithSkin(1);
    model->refreshModelObject(kLevel, true);
    scene->addChild(model);
    director.runWithScene(scene);
    director.mainLoop(1.0f / 60.0f);
    engine::AutoreleasePool::getInstance().clear();
    engine::Renderer& renderer = engine::Renderer::getInstance();
    for (auto _ : state) {
        director.mainLoop(1.0f / 60.0f);
        renderer.finish();
    }
    const engine::RenderStats& stats = renderer.getStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    state.counters["program_switches"] = stats.programSwitches;
    state.counters["buffer_uploads"] = stats.bufferUploads;
    director.end();
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_ModelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
