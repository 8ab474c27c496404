// The skeleton runtime on the welcome scene's customer (the generated skeleton JSON, read
// without its atlas): reading the file, and one frame of animation (advance the state, pose
// from the setup, apply, world transforms) while idling and while two animations mix. A
// scene with a handful of customers must stay far inside one frame (16.7 ms).
//
// The asset tree comes from FROSTLOCKS_ASSETS, or the build's own.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Files.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJson.h"

namespace {

std::string customerJson()
{
    const char* env = std::getenv("FROSTLOCKS_ASSETS");
    const std::string root = env ? env : FROSTLOCKS_BENCH_ASSETS;
    const std::string text = engine::Files::getInstance().getStringFromFile(root + "/skeleton/customer/customer.json");
    if (text.empty()) {
        std::fprintf(stderr, "no customer skeleton under %s\n", root.c_str());
        std::exit(1);
    }
    return text;
}

void BM_ReadCustomerJson(benchmark::State& state)
{
    const std::string text = customerJson();
    for (auto _ : state) {
        skeleton::SkeletonJson reader(nullptr);
        auto data = reader.readSkeletonData(text);
        benchmark::DoNotOptimize(data.get());
    }
}
BENCHMARK(BM_ReadCustomerJson)->Unit(benchmark::kMicrosecond);

void BM_CustomerFrame(benchmark::State& state)
{
    skeleton::SkeletonJson reader(nullptr);
    const auto data = reader.readSkeletonData(customerJson());
    skeleton::Skeleton posed(*data);
    skeleton::AnimationStateData mixes(*data);
    mixes.defaultMix = 1e9f; // the mix never ends: both animations are applied every frame
    skeleton::AnimationState animation(mixes);
    animation.setAnimation(0, "idle", true);
    if (state.range(0) == 1)
        animation.setAnimation(0, "wave", true);
    for (auto _ : state) {
        animation.update(1.0f / 60);
        posed.setBonesToSetupPose();
        animation.apply(posed);
        posed.updateWorldTransform();
        benchmark::DoNotOptimize(posed.getBones().back().worldX);
    }
}
BENCHMARK(BM_CustomerFrame)->Arg(0)->Arg(1)->ArgName("mixing")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
