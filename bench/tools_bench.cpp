// The scissors at work on the game's own customer: one move event of a drag across her (the
// probe tests the hair under the tool's working point and moves the highlight), and the frame
// in which a cut lands (the part and those hanging with it re-render one length shorter).
//
// Headless GLES2 (Mesa's software renderer). The asset tree comes from FROSTLOCKS_ASSETS, or
// the build's own.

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
#include "engine/input/EventDispatcher.h"
#include "game/salon/ToolItem.h"
#include "game/salon/ToolScrollView.h"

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

Model* customerOnStage()
{
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    Model* model = Model::createWithSkin(1);
    if (!model)
        return nullptr;
    model->setPosition(Model::kWidth / 2.0f, Model::kHeight / 2.0f);
    scene->addChild(model);
    return model;
}

void BM_ScissorDragMoveEvent(benchmark::State& state)
{
    if (!startEngine()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Model* model = customerOnStage();
    const engine::RefPtr<ToolItem> scissors(ToolItem::create("tool_2", 1, nullptr));
    if (!model || !scissors) {
        state.SkipWithError("no customer or no scissors");
        return;
    }
    const engine::Vec2 offset = scissors->getOffsetCheck();
    // A zig-zag over the hair, as a child's finger goes, one 6-point step per move event.
    float x = 120.0f, y = 700.0f, dx = 6.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model->isTouchInHair(engine::Vec2(x, y) + offset));
        x += dx;
        if (x > 650.0f || x < 120.0f) {
            dx = -dx;
            y = y > 1250.0f ? 700.0f : y + 40.0f;
        }
    }
    engine::Director::getInstance().end();
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_ScissorDragMoveEvent)->Unit(benchmark::kMicrosecond);

// The same drag through the real touch path: the finger takes the scissors out of the free
// picker's first page, and each move event goes through the dispatcher to the carried tool,
// which moves and asks the customer for the part under its working point.
void BM_ScissorDragThroughPicker(benchmark::State& state)
{
    if (!startEngine()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Model* model = customerOnStage();
    ToolScrollView* picker = ToolScrollView::create("game/json/p002_tool.json");
    ToolItem* scissors = picker ? picker->getToolItem("tool_2") : nullptr;
    if (!model || !scissors) {
        state.SkipWithError("no customer or no picker");
        return;
    }
    picker->setPosition(Model::kWidth / 2.0f, 0.0f);
    model->getParent()->addChild(picker, 100);
    picker->Attach(model);
    engine::Director::getInstance().stepTime(1.0f / 60.0f);

    auto& touches = engine::EventDispatcher::getInstance();
    engine::Vec2 finger = scissors->getParent()->convertToWorldSpace(scissors->getPosition());
    touches.dispatchTouchesBegan({{1, finger}});
    for (int step = 0; step < 10; ++step) {
        finger.y += 10.0f;
        touches.dispatchTouchesMoved({{1, finger}});
    }
    if (!scissors->isCarried()) {
        state.SkipWithError("the scissors did not come out of the picker");
        return;
    }
    float dx = 6.0f;
    finger = engine::Vec2(120.0f, 700.0f);
    for (auto _ : state) {
        touches.dispatchTouchesMoved({{1, finger}});
        finger.x += dx;
        if (finger.x > 650.0f || finger.x < 120.0f) {
            dx = -dx;
            finger.y = finger.y > 1250.0f ? 700.0f : finger.y + 40.0f;
        }
    }
    touches.dispatchTouchesCancelled({{1, finger}});
    engine::Director::getInstance().end();
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_ScissorDragThroughPicker)->Unit(benchmark::kMicrosecond);

void BM_ScissorCutLands(benchmark::State& state)
{
    if (!startEngine()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Model* model = customerOnStage();
    Hair* part = model ? model->getHairByKey("hairBot") : nullptr;
    if (!part) {
        state.SkipWithError("no customer");
        return;
    }
    for (auto _ : state) {
        part->cutHairLengthAndAttachHair();
        // The first hit test after the cut reads the new picture back, as the next drag does.
        benchmark::DoNotOptimize(part->getCheckImage().width);
        state.PauseTiming();
        part->growHairLengthAndAttachHair();
        (void)part->getCheckImage();
        state.ResumeTiming();
    }
    engine::Director::getInstance().end();
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_ScissorCutLands)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
