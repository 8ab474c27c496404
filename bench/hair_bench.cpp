// One scissor cut of "hairBotFront_left" on the game's own pictures: the left front half and
// its two attached parts (the right front half and the back hair) each take their shorter
// picture, re-render it into its texture (a plain copy in the hair's own colour, through the dye
// shader when dyed) and read it back for the hit tests. The whole cut has to fit in one frame (16.7 ms). Each measured cut waits until GL has
// finished what it sent (as the frame's end would) and includes the cut part's first hit test,
// which is when its picture is read back; the attached parts are read at their own first test.
//
// "Playing": as in the game, where frames pass between two cuts and the parts' background
// loads of their neighbouring pictures have landed. "Cold": every picture is decoded inside
// the cut (the texture cache is emptied before each one).
//
// Headless GLES2 (Mesa's software renderer). The asset tree comes from FROSTLOCKS_ASSETS, or
// the build's own.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "content/common/CustomerGeometry.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/salon/Hair.h"

namespace {

namespace geometry = content::geometry;

bool startEngine()
{
    static std::unique_ptr<engine::HeadlessContext> context;
    if (context)
        return true;
    context = engine::HeadlessContext::create(768, 1363);
    if (!context || !engine::Renderer::getInstance().init())
        return false;
    const char* assets = std::getenv("FROSTLOCKS_ASSETS");
    engine::Files::getInstance().setResourceRoot(assets ? assets : FROSTLOCKS_BENCH_ASSETS);
    engine::Files::getInstance().setSearchPaths({""});
    return true;
}

Hair* addPart(engine::Node* layout, const char* key)
{
    for (const geometry::HairSpot& spot : geometry::kHairSpots) {
        if (std::string(spot.key) != key)
            continue;
        Hair* hair = Hair::create(spot.key, 1, HairLevel(int(spot.kind)), spot.mirrored);
        if (!hair)
            return nullptr;
        hair->setPosition(spot.anchor.x, spot.anchor.y);
        layout->addChild(hair);
        return hair;
    }
    return nullptr;
}

void cutBottomFrontLeft(benchmark::State& state, bool cold, const char* dye = nullptr)
{
    if (!startEngine()) {
        state.SkipWithError("no headless GLES2 context");
        return;
    }
    auto* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    Hair* left = addPart(scene, "hairBotFront_left");
    Hair* right = addPart(scene, "hairBotFront_right");
    Hair* bot = addPart(scene, "hairBot");
    if (!left || !right || !bot) {
        state.SkipWithError("the hair pictures are missing (build target assets)");
        return;
    }
    left->Attach(right);
    left->Attach(bot);
    if (dye)
        left->dyeingHairAndAttachHair(dye);
    engine::AutoreleasePool::getInstance().clear();
    engine::TextureCache::getInstance().waitForAsync();

    const engine::Vec2 probe = left->convertToWorldSpace(engine::Vec2(left->getContentSize().width / 2.0f,
                                                                      left->getContentSize().height - 20.0f));
    for (auto _ : state) {
        left->cutHairLengthAndAttachHair();
        benchmark::DoNotOptimize(left->isTouchIn(probe));
        engine::Renderer::getInstance().finish();
        state.PauseTiming();
        if (left->getHairLenIndex() != 3 || right->getHairLenIndex() != 3 || bot->getHairLenIndex() != 3)
            state.SkipWithError("the cut did not take");
        left->growHairLengthAndAttachHair();
        benchmark::DoNotOptimize(right->isTouchIn(probe) || bot->isTouchIn(probe));
        engine::Renderer::getInstance().finish();
        // The frames until the next cut: their ends drop what the re-render made, and the
        // background loads land.
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance().waitForAsync();
        if (cold)
            engine::TextureCache::getInstance().removeAllTextures();
        state.ResumeTiming();
    }
    engine::Director::getInstance().end();
    engine::AutoreleasePool::getInstance().clear();
}

// A customer's nine hair parts made from nothing, as a scene starts: every picture decoded
// inside, one after another, or side by side on the background workers first.
void makeNineParts(benchmark::State& state, bool together)
{
    if (!startEngine()) {
        state.SkipWithError("no headless GLES2 context");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine::TextureCache::getInstance().removeAllTextures();
        auto* layout = engine::Node::create();
        state.ResumeTiming();
        if (together) {
            std::vector<std::pair<HairLevel, int>> parts;
            for (const geometry::HairSpot& spot : geometry::kHairSpots)
                parts.emplace_back(HairLevel(int(spot.kind)), 1);
            Hair::preloadPictures(parts);
        }
        for (const geometry::HairSpot& spot : geometry::kHairSpots)
            if (!addPart(layout, spot.key))
                state.SkipWithError("the hair pictures are missing (build target assets)");
        engine::Renderer::getInstance().finish();
        state.PauseTiming();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance().waitForAsync();
        state.ResumeTiming();
    }
}

void BM_NinePartsOneByOne(benchmark::State& state) { makeNineParts(state, false); }
void BM_NinePartsSideBySide(benchmark::State& state) { makeNineParts(state, true); }
BENCHMARK(BM_NinePartsOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NinePartsSideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CutBottomFrontLeftPlaying(benchmark::State& state) { cutBottomFrontLeft(state, false); }
void BM_CutBottomFrontLeftCold(benchmark::State& state) { cutBottomFrontLeft(state, true); }
// The same cut on dyed hair: every part goes through the colour program (the hair's own
// colour is a plain copy).
void BM_CutBottomFrontLeftPlayingDyed(benchmark::State& state) { cutBottomFrontLeft(state, false, "Dyeing009"); }
BENCHMARK(BM_CutBottomFrontLeftPlaying)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CutBottomFrontLeftCold)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CutBottomFrontLeftPlayingDyed)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
