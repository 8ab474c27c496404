// A background load of 40 of the game's hair pictures as the headless host runs it: decodes on
// the background queue's workers, uploads on the main thread within the per-frame budget of
// pixels, one frame at a time on the engine clock. Reports how many frames the load takes and
// the longest frame while it uploads, for the default budget and for no budget at all.
// Back to back, as the headless host runs, a due frame also waits for decodes still under way;
// paced (second argument 1), frames start 1/60 s apart as in a window, so the longest frame is
// the upload alone.
//
// Headless GLES2 (Mesa's software renderer). The asset tree comes from FROSTLOCKS_ASSETS, or
// the build's own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/BackgroundQueue.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kPictures = 40;

bool startEngine()
{
    static std::unique_ptr<engine::HeadlessContext> context;
    if (context)
        return true;
    context = engine::HeadlessContext::create(432, 768);
    if (!context || !engine::Renderer::getInstance().init())
        return false;
    const char* assets = std::getenv("FROSTLOCKS_ASSETS");
    engine::Files::getInstance().setResourceRoot(assets ? assets : FROSTLOCKS_BENCH_ASSETS);
    engine::Files::getInstance().setSearchPaths({""});
    engine::Director& director = engine::Director::getInstance();
    director.setScreenFramebuffer(context->getFramebuffer());
    director.setFrameSize(432, 768);
    director.runWithScene(engine::Scene::create());
    return true;
}

std::vector<std::string> hairPictures()
{
    std::vector<std::string> paths;
    engine::Files& files = engine::Files::getInstance();
    const std::string root = files.getResourceRoot() + "game/p002_hair/hair/";
    for (const std::string& part : files.listFolder(root))
        for (const std::string& name : files.listFolder(root + part))
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 && paths.size() < size_t(kPictures))
                paths.push_back("game/p002_hair/hair/" + part + "/" + name);
    return paths;
}

void BM_BackgroundLoad40Pictures(benchmark::State& state)
{
    if (!startEngine()) {
        state.SkipWithError("no headless GLES2 context");
        return;
    }
    const auto paths = hairPictures();
    if (paths.size() < size_t(kPictures)) {
        state.SkipWithError("the hair pictures are missing (build target assets)");
        return;
    }
    engine::BackgroundQueue& queue = engine::BackgroundQueue::getInstance();
    queue.setMode(engine::BackgroundQueue::Mode::EngineClock);
    queue.setFrameBudget(size_t(state.range(0)));
    const bool paced = state.range(1) != 0;
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    engine::Director& director = engine::Director::getInstance();
    double frames = 0, longestMs = 0;
    for (auto _ : state) {
        int answered = 0;
        for (const std::string& path : paths)
            cache.addImageAsync(path, [&answered](engine::Texture*) { ++answered; });
        int frame = 0;
        double longest = 0;
        while (answered < kPictures) {
            const auto begin = std::chrono::steady_clock::now();
            director.mainLoop(1.0f / 60.0f);
            engine::Renderer::getInstance().finish();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
            longest = std::max(longest, took.count());
            ++frame;
            if (paced)
                std::this_thread::sleep_until(begin + std::chrono::microseconds(16667));
        }
        frames += frame;
        longestMs += longest;
        state.PauseTiming();
        cache.removeAllTextures();
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["longest_frame_ms"] = benchmark::Counter(longestMs, benchmark::Counter::kAvgIterations);
    queue.setFrameBudget(engine::BackgroundQueue::kDefaultFrameBudget);
    queue.setMode(engine::BackgroundQueue::Mode::Asynchronous);
}

BENCHMARK(BM_BackgroundLoad40Pictures)
    ->ArgsProduct({{int64_t(engine::BackgroundQueue::kDefaultFrameBudget), 0}, {0, 1}})
    ->ArgNames({"budget", "paced"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
