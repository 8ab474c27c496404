#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/audio/WavFixture.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"

namespace fs = std::filesystem;
using engine::Audio;

namespace {

// Stands in for a device: keeps only a short span per write and counts what it got.
class ShortDeviceOutput final : public engine::AudioOutput {
public:
    // The counter belongs to the test, because the output itself is handed over to Audio in a
    // unique_ptr.
    explicit ShortDeviceOutput(size_t* received) : _received(received) {}
    void write(const float*, size_t frames) override { *_received += frames; }
    bool needsSamples() const override { return true; }
    size_t getMaxFramesPerWrite() const override { return 1000; }
    const char* getName() const override { return "short"; }

private:
    size_t* _received;
};

// Sets an environment variable for one scope and puts the earlier value back at its end; a
// variable that was unset or empty before is removed. It has to be created before SDL opens its
// device, since that is when the driver name is read.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name)
    {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name))
            _old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (_old.empty())
            ::unsetenv(_name);
        else
            ::setenv(_name, _old.c_str(), 1);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* _name;
    std::string _old;
};

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        _root = fs::temp_directory_path() / ("audio-output-test-" + std::to_string(::getpid()));
        fs::create_directories(_root);
        const auto bytes = fixture::makeWav(fixture::WavFormat{}, fixture::tone(440, 1.0, 44100, 1));
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a test plays it.
        std::ofstream(_root / "tone.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        auto& files = engine::Files::getInstance();
        _savedRoot = files.getResourceRoot();
        _savedPaths = files.getSearchPaths();
        files.setResourceRoot(_root.string());
        files.setSearchPaths({""});
        engine::Clock::setCurrent(&_clock);
        Audio::getInstance().end();
    }
    void TearDown() override
    {
        Audio::getInstance().end();
        // The clock is a member of the fixture, so it must be uninstalled before the fixture is
        // destroyed.
        engine::Clock::setCurrent(nullptr);
        engine::Files::getInstance().setResourceRoot(_savedRoot);
        engine::Files::getInstance().setSearchPaths(_savedPaths);
        fs::remove_all(_root);
    }

    engine::VirtualClock _clock;
    fs::path _root;
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
};

} // namespace

TEST_F(OutputTest, AfterAStallADeviceGetsOnlyItsLastStretchButTimeMovesOn)
{
    size_t received = 0;
    Audio& audio = Audio::getInstance();
    audio.setOutput(std::make_unique<ShortDeviceOutput>(&received));
    const int loop = audio.play2d("tone.wav", true);
    const int once = audio.play2d("tone.wav");
    audio.update();
    _clock.advanceMicros(10250000); // 10.25 s without a frame
    audio.update();
    // 10.25 s is 452025 frames, yet the device gets only the 1000 it accepts per write. The total
    // also shows that the first update, with no time elapsed, sent nothing. The voices still move
    // the full distance: the loop stands at 10.25 mod 1 = 0.25 s and the one-shot is over.
    EXPECT_EQ(received, 1000u);
    EXPECT_NEAR(audio.getCurrentTime(loop), 0.25, 1e-4);
    EXPECT_FALSE(audio.exists(once));
}

TEST_F(OutputTest, WithoutAnAudioDeviceTheEngineFallsBackToSilence)
{
    Audio& audio = Audio::getInstance();
    {
        // The inner scope restores the variable as soon as the failed open has been checked.
        ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        EXPECT_FALSE(audio.openDeviceOutput());
    }
    EXPECT_STREQ(audio.getOutput().getName(), "null");
    const int id = audio.play2d("tone.wav");
    EXPECT_NE(id, Audio::kInvalidId);
    // Silence must still use up the sound: the one-second tone has to be gone after these 61 clock
    // frames.
    for (int i = 0; i < 61; ++i) {
        _clock.advanceFrame();
        audio.update();
    }
    EXPECT_FALSE(audio.exists(id));
}

TEST_F(OutputTest, DeviceOutputStartsOnceItsTargetIsQueuedAndNeverOverflows)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto device = engine::SdlAudioOutput::open();
    if (!device)
        GTEST_SKIP() << "this SDL has no dummy audio driver";
    EXPECT_STREQ(device->getName(), "sdl");
    EXPECT_TRUE(device->isLive());
    // Taken before the move, as Audio owns the device afterwards. The pointer is good only while
    // Audio keeps this output.
    const engine::SdlAudioOutput* output = device.get();
    Audio& audio = Audio::getInstance();
    audio.setOutput(std::move(device));
    EXPECT_FALSE(output->isPlaying());
    EXPECT_EQ(output->getFramesWanted(), engine::SdlAudioOutput::kTargetFrames);
    audio.play2d("tone.wav");
    audio.update();
    EXPECT_TRUE(output->isPlaying());
    _clock.advanceMicros(1000000); // a long frame: the device ran dry meanwhile
    audio.update();
    // The queue is topped up to its target, never past it; what the device's own thread has
    // drained since depends on the machine's load.
    EXPECT_LE(output->getRing().getBufferedFrames(), engine::SdlAudioOutput::kTargetFrames);
    // The ring discards its oldest frames when written past capacity, so zero shows that the
    // one-second jump was not pushed into it whole.
    EXPECT_EQ(output->getRing().getDroppedFrames(), 0u);
}
