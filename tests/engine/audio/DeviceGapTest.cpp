// Continuous sound through a real-time device. SDL's "disk" driver plays into a file at its own
// pace, as a sound card would, while a loop shaped like the window host's (a frame's work, the
// sound update, a wait for the next 1/60 s like a swap) feeds it; one frame in sixty is slow.
// Every silent stretch inside the recorded tone is a gap the player would hear.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/audio/WavFixture.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"

namespace fs = std::filesystem;
using engine::Audio;
using Steady = std::chrono::steady_clock;

namespace {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name)
    {
        if (const char* old = std::getenv(name))
            _old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (_old.empty())
            ::unsetenv(_name);
        else
            ::setenv(_name, _old.c_str(), 1);
    }

private:
    const char* _name;
    std::string _old;
};

struct Gaps {
    int count = 0;
    int64_t silentFrames = 0;
    int64_t longestFrames = 0;
    int64_t soundingFrames = 0; // from the first sounding frame to the last
};

// Silent stretches of at least `minFrames` between the first and the last sounding frame of
// interleaved 16-bit stereo. A 441 Hz sine at half scale is exactly zero on single frames only.
Gaps findGaps(const std::vector<int16_t>& samples, int64_t minFrames)
{
    const int64_t frames = int64_t(samples.size() / 2);
    auto silent = [&](int64_t f) { return samples[size_t(f) * 2] == 0 && samples[size_t(f) * 2 + 1] == 0; };
    int64_t first = 0, last = frames - 1;
    while (first < frames && silent(first))
        ++first;
    while (last > first && silent(last))
        --last;
    Gaps gaps;
    gaps.soundingFrames = last >= first ? last - first + 1 : 0;
    int64_t run = 0;
    for (int64_t f = first; f <= last; ++f) {
        if (silent(f)) {
            ++run;
            continue;
        }
        if (run >= minFrames) {
            ++gaps.count;
            gaps.silentFrames += run;
            gaps.longestFrames = std::max(gaps.longestFrames, run);
        }
        run = 0;
    }
    return gaps;
}

class DeviceGapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _root = fs::temp_directory_path() / ("audio-gap-test-" + std::to_string(::getpid()));
        fs::create_directories(_root);
        // 441 whole periods in one second: the loop joins without a seam.
        const auto bytes = fixture::makeWav(fixture::WavFormat{}, fixture::tone(441, 1.0, 44100, 1));
        std::ofstream(_root / "tone441.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        auto& files = engine::Files::getInstance();
        _savedRoot = files.getResourceRoot();
        _savedPaths = files.getSearchPaths();
        files.setResourceRoot(_root.string());
        files.setSearchPaths({""});
        engine::Clock::setCurrent(nullptr);
        Audio::getInstance().end();
    }
    void TearDown() override
    {
        Audio::getInstance().end();
        engine::Files::getInstance().setResourceRoot(_savedRoot);
        engine::Files::getInstance().setSearchPaths(_savedPaths);
        fs::remove_all(_root);
    }

    fs::path _root;
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
};

} // namespace

TEST_F(DeviceGapTest, ALoopingToneHasNoGapsInFiveSecondsWithASlowFrameInSixty)
{
    const fs::path recording = _root / "device.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", recording.string());
    auto device = engine::SdlAudioOutput::open();
    if (!device)
        GTEST_SKIP() << "this SDL has no disk audio driver";
    Audio& audio = Audio::getInstance();
    audio.setOutput(std::move(device));
    ASSERT_NE(audio.play2d("tone441.wav", true), Audio::kInvalidId);

    constexpr auto kFrame = std::chrono::microseconds(16667);
    constexpr auto kSlowWork = std::chrono::milliseconds(60);
    constexpr auto kRun = std::chrono::seconds(5);
    const auto start = Steady::now();
    auto nextSwap = start;
    auto lastUpdate = start;
    Steady::duration longestFrame{};
    for (int frame = 0; Steady::now() - start < kRun; ++frame) {
        if (frame % 60 == 59)
            std::this_thread::sleep_for(kSlowWork); // the frame's work
        audio.update();
        const auto now = Steady::now();
        if (frame > 0)
            longestFrame = std::max(longestFrame, now - lastUpdate);
        lastUpdate = now;
        // The swap returns at the next display refresh after the frame is done.
        while (nextSwap <= Steady::now())
            nextSwap += kFrame;
        std::this_thread::sleep_until(nextSwap);
    }
    audio.end(); // closes the device, which finishes its file

    std::ifstream in(recording, std::ios::binary);
    ASSERT_TRUE(in) << "the disk driver wrote no file";
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    const Gaps gaps = findGaps(samples, 4);
    // Most of the run must have sounded, or a silent device would pass.
    EXPECT_GT(gaps.soundingFrames, int64_t(4 * engine::kMixRate));
    EXPECT_EQ(gaps.count, 0) << gaps.silentFrames * 1000 / engine::kMixRate << " ms of silence, longest gap "
                             << gaps.longestFrames * 1000 / engine::kMixRate << " ms, longest frame "
                             << std::chrono::duration_cast<std::chrono::milliseconds>(longestFrame).count() << " ms";
}
