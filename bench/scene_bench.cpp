// Building a scene of N sprites, putting it on the stage and ending it: entering and leaving
// the stage pause and resume every node, and destroying each node drops its actions,
// callbacks and listeners. Both must grow in line with N.
//
// Headless GLES2 (Mesa's software renderer); the sprites have no picture, so the figures are
// the scene graph's own bookkeeping.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

bool startEngine()
{
    static std::unique_ptr<engine::HeadlessContext> context;
    if (context)
        return true;
    context = engine::HeadlessContext::create(768, 1363);
    return context && engine::Renderer::getInstance().init();
}

// A scene of `count` sprites, every fourth one with a running action, as scenes are.
engine::Scene* makeScene(int count)
{
    auto* scene = engine::Scene::create();
    for (int i = 0; i < count; ++i) {
        auto* sprite = engine::Sprite::create();
        sprite->setPosition(float(i % 768), float(i / 768));
        if (i % 4 == 0)
            sprite->runAction(engine::RotateBy::create(10.0f, 360.0f));
        scene->addChild(sprite);
    }
    return scene;
}

void BM_SceneEnd(benchmark::State& state)
{
    if (!startEngine()) {
        state.SkipWithError("no headless GLES2 context");
        return;
    }
    auto& director = engine::Director::getInstance();
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        director.runWithScene(makeScene(count));
        director.mainLoop(1.0f / 60.0f);
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
        director.end();
        engine::AutoreleasePool::getInstance().clear();
    }
}

void BM_SceneEnter(benchmark::State& state)
{
    if (!startEngine()) {
        state.SkipWithError("no headless GLES2 context");
        return;
    }
    auto& director = engine::Director::getInstance();
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        engine::Scene* scene = makeScene(count);
        state.ResumeTiming();
        director.runWithScene(scene);
        director.mainLoop(1.0f / 60.0f);
        state.PauseTiming();
        director.end();
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_SceneEnd)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneEnter)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
