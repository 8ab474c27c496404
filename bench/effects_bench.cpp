// Cost of the effect sprites and of a pen stroke, headless (Mesa's software GL): one 256 x 256
// picture drawn plain, through the quick blur (25 samples written out) and through the
// adjustable blur at the same defaults (the loop), into a render target, waiting for GL; and a
// canvas stroke of 600 units stamped every unit.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Image.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/TGCanvas.h"
#include "game/toolkit/TGPen.h"
#include "game/toolkit/TGSpriteShaderEffects.h"

namespace {

// Four benchmarks share one headless context and two generated pictures, which setUp puts into the
// texture cache under paths that the sprites and the pen ask for again. The three sprite runs
// differ only in the sprite class they pass to drawIntoTarget, so their times can be compared
// directly. The canvas run has its own loop and times a whole stroke. Each body calls setUp before
// it creates anything, and skips the run when there is no GL.
constexpr int kSide = 256;

bool setUp()
{
    // Both statics are set on the first call only: later runs reuse the context, and a failed
    // start is remembered instead of tried again.
    static std::unique_ptr<engine::HeadlessContext> context = engine::HeadlessContext::create(kSide, kSide);
    static const bool ready = context && engine::Renderer::getInstance().init();
    if (ready) {
        engine::Image picture(kSide, kSide, engine::Color4B(0, 0, 0, 255));
        // Squares of 16 pixels: (16, 0) gives 1 + 0, odd, and turns yellow, while (16, 16) gives 1
        // + 1, even, and stays black.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if ((x / 16 + y / 16) % 2)
                    picture.set(x, y, engine::Color4B(250, 200, 40, 255));
        engine::TextureCache::getInstance().addImage(picture, "bench/checker.png");
        engine::TextureCache::getInstance().addImage(engine::Image(4, 4, engine::Color4B(255, 255, 255, 255)),
                                                     "bench/dot.png");
    }
    return ready;
}

void drawIntoTarget(benchmark::State& state, engine::Sprite* sprite)
{
    engine::RenderTarget* target = engine::RenderTarget::create(kSide, kSide);
    // Target and sprite are held by hand for the whole loop and let go before the pool is cleared,
    // so nothing outlives the run.
    target->retain();
    sprite->retain();
    sprite->setPosition(kSide / 2.0f, kSide / 2.0f);
    for (auto _ : state) {
        target->beginWithClear(0, 0, 0, 0);
        sprite->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), 0);
        target->end();
        // Waiting here puts the drawing itself into the measured time; without it an iteration
        // could end with work still queued in GL.
        engine::Renderer::getInstance().finish();
    }
    sprite->release();
    target->release();
    engine::AutoreleasePool::getInstance().clear();
}

void BM_PlainSprite(benchmark::State& state)
{
    if (!setUp())
        return state.SkipWithError("no headless GL");
    drawIntoTarget(state, engine::Sprite::create("bench/checker.png"));
}

void BM_QuickBlur(benchmark::State& state)
{
    if (!setUp())
        return state.SkipWithError("no headless GL");
    drawIntoTarget(state, TGSpriteShaderBlurQuick::create("bench/checker.png"));
}

void BM_AdjustableBlurAtDefaults(benchmark::State& state)
{
    if (!setUp())
        return state.SkipWithError("no headless GL");
    drawIntoTarget(state, TGSpriteShaderBlur::create("bench/checker.png"));
}

void BM_CanvasStroke600(benchmark::State& state)
{
    if (!setUp())
        return state.SkipWithError("no headless GL");
    // 768 wide, so the stroke from x = 50 to x = 650 lies inside, at half the height.
    TGCanvas* canvas = TGCanvas::create(kSide * 3, kSide);
    canvas->retain();
    canvas->setPen(TGPen::create("bench/dot.png"));
    for (auto _ : state) {
        canvas->beginContinuousLine(true);
        canvas->drawLine(engine::Vec2(50, 128), engine::Vec2(650, 128));
        canvas->endContinuousLine(true);
        engine::Renderer::getInstance().finish();
    }
    canvas->release();
    engine::AutoreleasePool::getInstance().clear();
}

} // namespace

BENCHMARK(BM_PlainSprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuickBlur)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjustableBlurAtDefaults)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasStroke600)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
