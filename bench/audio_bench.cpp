// The first play of the longer carol: how long the frame that starts it spends in play2d and
// the sound update. In a window (a live device) the decode runs on a worker; headless (and in
// a window before music decoded in the background) it runs on the main thread.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioOutput.h"
#include "engine/platform/Files.h"

namespace {

constexpr const char* kCarol = "sound/bgm_1.mp3";

// A live device that has just played one frame's worth (1/60 s) each update.
class FrameDevice final : public engine::AudioOutput {
public:
    void write(const float*, size_t) override {}
    bool needsSamples() const override { return true; }
    bool isLive() const override { return true; }
    size_t getFramesWanted() const override { return 735; }
    const char* getName() const override { return "frame"; }
};

bool useAssets()
{
    engine::Files& files = engine::Files::getInstance();
    files.setResourceRoot(FROSTLOCKS_BENCH_ASSETS);
    files.setSearchPaths({""});
    return !files.fullPathForFilename(kCarol).empty();
}

void firstPlay(benchmark::State& state, bool live)
{
    if (!useAssets()) {
        state.SkipWithError("the generated assets are missing");
        return;
    }
    engine::Audio& audio = engine::Audio::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        audio.end();
        if (live)
            audio.setOutput(std::make_unique<FrameDevice>());
        state.ResumeTiming();
        benchmark::DoNotOptimize(audio.play2d(kCarol, true));
        audio.update();
    }
    audio.end();
}

void BM_FirstPlayOfTheLongerCarol_Window(benchmark::State& state) { firstPlay(state, true); }
void BM_FirstPlayOfTheLongerCarol_MainThreadDecode(benchmark::State& state) { firstPlay(state, false); }

} // namespace

// Each round waits for the previous decode outside the timing, so the rounds are kept few.
BENCHMARK(BM_FirstPlayOfTheLongerCarol_Window)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_FirstPlayOfTheLongerCarol_MainThreadDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

BENCHMARK_MAIN();
