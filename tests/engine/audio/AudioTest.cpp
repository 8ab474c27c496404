/*
 * Drives the shared Audio object on a virtual clock and judges it by the state it reports and by
 * the samples it mixes. The fixture sets up a temporary sound folder, a clock and a log sink, and
 * puts the old ones back afterwards. Tests step time with runFrames() and may record the mix to a
 * file, which is read back once Audio has ended. Later tests swap in a fake live device or another
 * clock to check pacing and background decoding. The allocation functions are replaced for the
 * whole program so that one test can count heap use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/SignalCheck.h"
#include "engine/audio/WavFixture.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"

namespace fs = std::filesystem;
using engine::Audio;
using engine::AudioState;

// Counts heap allocations while `g_countAllocations` is set, to check the mixer's steady state.
namespace {
// Plain variables without locking, so set the flag only while no other thread is allocating.
bool g_countAllocations = false;
int g_allocations = 0;
} // namespace

// The standard new[] forwards here, so arrays are counted too. malloc(0) may return null, which
// would look like a failure, hence the minimum of 1 byte; a real failure has to throw, as callers
// of new don't check for null.
void* operator new(size_t size)
{
    if (g_countAllocations)
        ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The replacement new above takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
// The sized form is what the compiler may call when it knows the type, so it must release to the
// same heap.
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Counted in frames, one sample for each channel: 441 / 44100 Hz.
constexpr size_t kWindow = 441; // 10 ms

// Audio, Files, Clock and Log are shared by the whole process, so SetUp saves or resets what it
// touches and TearDown undoes it. Tests can then run in any order.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's folder.
        _root = fs::temp_directory_path() / ("audio-test-" + std::to_string(::getpid()));
        fs::create_directories(_root / "sound");
        Files& files = Files::getInstance();
        _savedRoot = files.getResourceRoot();
        _savedPaths = files.getSearchPaths();
        files.setResourceRoot(_root.string());
        files.setSearchPaths({""});
        engine::Clock::setCurrent(&_clock);
        // Drops sounds or outputs that an earlier test may have left in the shared object.
        audio().end();
        writeWav("sound/tone.wav", fixture::tone(440, 1.0, 44100, 1));
        // The sink captures this fixture, so TearDown must take it out before the fixture is
        // destroyed.
        _previousSink = engine::Log::setSink([this](engine::LogLevel level, std::string_view tag, std::string_view text) {
            if (level == engine::LogLevel::Warn && tag == "Audio")
                _warnings.emplace_back(text);
        });
    }

    void TearDown() override
    {
        // Audio ends first, while the clock it reads and the folder it may be recording into still
        // exist.
        audio().end();
        engine::Log::setSink(_previousSink);
        // The installed clock is a member of this fixture and must not stay current after it.
        engine::Clock::setCurrent(nullptr);
        Files::getInstance().setResourceRoot(_savedRoot);
        Files::getInstance().setSearchPaths(_savedPaths);
        fs::remove_all(_root);
    }

    using Files = engine::Files;
    static Audio& audio() { return Audio::getInstance(); }

    void writeWav(const std::string& name, const std::vector<float>& mono)
    {
        writeBytes(name, fixture::makeWav(fixture::WavFormat{}, mono));
    }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the cached entries are purged.
        std::ofstream(_root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Without this, a lookup made before the file was written could still be answered from the
        // cache.
        Files::getInstance().purgeCachedEntries();
    }

    // The clock moves first and the update then mixes the time just passed: 1/60 s, or 735 frames
    // at 44100 Hz.
    void runFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            _clock.advanceFrame();
            audio().update();
        }
    }
    // Records everything from now; read it back with finishRecording().
    void startRecording() { ASSERT_TRUE(audio().recordTo(recordingPath())); }
    fixture::Recording finishRecording()
    {
        // The file is complete only after end(), which also stops the sounds, so check playing
        // state before calling this.
        audio().end();
        return fixture::readRecording(recordingPath());
    }
    std::string recordingPath() const { return (_root / "mix.wav").string(); }

    // 10 ms windows of the left channel whose RMS is above `threshold`.
    static std::vector<bool> loudWindows(const fixture::Recording& r, double threshold = 0.01)
    {
        std::vector<bool> loud;
        // Samples are left and right in turn, so a window takes 2 * kWindow of them. A partial
        // window at the end is left out.
        for (size_t w = 0; (w + 1) * kWindow * 2 <= r.samples.size(); ++w)
            loud.push_back(fixture::rms(r.samples, 0, w * kWindow, kWindow) > threshold);
        return loud;
    }

    engine::VirtualClock _clock;
    fs::path _root;
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
    engine::Log::Sink _previousSink;
    std::vector<std::string> _warnings;
};

} // namespace

TEST_F(AudioTest, OneSecondToneStartedAtHalfASecondSoundsUntilOneAndAHalf)
{
    startRecording();
    runFrames(30); // 0.5 s
    int finishedId = Audio::kInvalidId;
    std::string finishedFile;
    int chainedId = Audio::kInvalidId;
    const int id = audio().play2d("sound/tone.wav");
    ASSERT_NE(id, Audio::kInvalidId);
    // The callback writes to locals of this test, which is fine because the sound ends inside
    // runFrames() below.
    audio().setFinishCallback(id, [&](int endedId, const std::string& file) {
        finishedId = endedId;
        finishedFile = file;
        // Volume 0 keeps the chained sound out of the recording, which must be silent after 1.5 s.
        chainedId = audio().play2d("sound/tone.wav", false, 0.0f); // callbacks may start sounds
    });
    EXPECT_EQ(audio().getState(id), AudioState::Playing);
    EXPECT_FLOAT_EQ(audio().getDuration(id), 1.0f);

    // One frame before the end is checked as well as the end itself, so a sound cut short by a
    // frame would be noticed.
    runFrames(59); // 1.4833 s: the last frame is still to come
    EXPECT_TRUE(audio().exists(id));
    EXPECT_NEAR(audio().getCurrentTime(id), 59.0 / 60.0, 1e-4);
    EXPECT_EQ(finishedId, Audio::kInvalidId);
    runFrames(1); // 1.5 s
    EXPECT_FALSE(audio().exists(id));
    // An ended id behaves like one that never existed: state Error and no known time.
    EXPECT_EQ(audio().getState(id), AudioState::Error);
    EXPECT_EQ(audio().getCurrentTime(id), Audio::kTimeUnknown);
    EXPECT_EQ(finishedId, id);
    EXPECT_EQ(finishedFile, "sound/tone.wav");
    EXPECT_TRUE(audio().exists(chainedId));
    runFrames(30); // 2.0 s

    const fixture::Recording r = finishRecording();
    ASSERT_TRUE(r.headerOk) << r.problem;
    // 120 frames are 2.0 s, or 88200 frames with two samples each.
    ASSERT_EQ(r.samples.size(), 88200u * 2);
    const std::vector<bool> loud = loudWindows(r);
    // Windows are 10 ms, so 0.5 s to 1.5 s is window 50 up to, but not including, 150.
    for (size_t w = 0; w < loud.size(); ++w)
        EXPECT_EQ(loud[w], w >= 50 && w < 150) << "window at " << w * 10 << " ms";
    // Takes the right channel from 0.6 s for 0.8 s, clear of both ends of the tone. A sine of
    // amplitude 0.5 has an RMS of 0.5 / sqrt(2) = 0.354.
    EXPECT_NEAR(fixture::rms(r.samples, 1, 60 * kWindow, 80 * kWindow), 0.354, 0.01);
}

TEST_F(AudioTest, StartBetweenUpdatesBeginsAtThatMoment)
{
    startRecording();
    runFrames(6); // 0.1 s
    _clock.advanceMicros(5000);
    audio().play2d("sound/tone.wav");
    runFrames(1);
    const fixture::Recording r = finishRecording();
    ASSERT_TRUE(r.headerOk) << r.problem;
    size_t first = 0;
    while (first * 2 < r.samples.size() && r.samples[first * 2] == 0 && r.samples[first * 2 + 2] == 0)
        ++first;
    // 0.105 s is frame 4630.5. A start rounded to an update would land on 4410 or 5145 instead.
    // The small tolerance also covers a sine beginning at zero.
    EXPECT_NEAR(double(first), 0.105 * 44100, 2.0);
}

TEST_F(AudioTest, LoopingInstanceOutlivesItsLength)
{
    const int id = audio().play2d("sound/tone.wav", true, 0.8f);
    EXPECT_TRUE(audio().isLoop(id));
    runFrames(150); // 2.5 s
    EXPECT_TRUE(audio().exists(id));
    // 2.5 s in a 1 s loop is two rounds and a half, so the position reads 0.5, not 2.5.
    EXPECT_NEAR(audio().getCurrentTime(id), 0.5, 1e-3);
    EXPECT_FLOAT_EQ(audio().getVolume(id), 0.8f);

    audio().setLoop(id, false); // plays out the current round, then ends
    // From 0.5 s the round needs 30 more frames; the sound must last through 29 and end on the
    // next.
    runFrames(29);
    EXPECT_TRUE(audio().exists(id));
    runFrames(1);
    EXPECT_FALSE(audio().exists(id));
    EXPECT_EQ(audio().getPlayingCount(), 0);
}

TEST_F(AudioTest, PauseAllHoldsEveryPositionUntilResumeAll)
{
    startRecording();
    const int a = audio().play2d("sound/tone.wav");
    const int b = audio().play2d("sound/tone.wav", true);
    runFrames(18); // 0.3 s
    audio().pauseAll();
    EXPECT_EQ(audio().getState(a), AudioState::Paused);
    EXPECT_TRUE(audio().exists(a));
    // Paused sounds still count as playing.
    EXPECT_EQ(audio().getPlayingCount(), 2);
    const float heldAt = audio().getCurrentTime(a);
    runFrames(30); // 0.8 s
    // Compared exactly, because a held position must not creep at all.
    EXPECT_EQ(audio().getCurrentTime(a), heldAt);
    EXPECT_EQ(audio().getCurrentTime(b), heldAt);
    audio().resumeAll();
    EXPECT_EQ(audio().getState(b), AudioState::Playing);
    // 18 frames before the pause and 41 after make 59 of the 60 that sound a needs.
    runFrames(41); // 1.4833 s: a needs 0.7 s more after resuming, until 1.5 s
    EXPECT_TRUE(audio().exists(a));
    runFrames(1);
    EXPECT_FALSE(audio().exists(a));
    EXPECT_TRUE(audio().exists(b));
    audio().stopAll();
    EXPECT_EQ(audio().getPlayingCount(), 0);

    const fixture::Recording r = finishRecording();
    const std::vector<bool> loud = loudWindows(r);
    // 18 + 30 + 42 frames are 1.5 s, or 150 windows. The recording runs on through the pause,
    // which shows as silence in windows 30 to 79.
    ASSERT_EQ(loud.size(), 150u);
    for (size_t w = 0; w < loud.size(); ++w)
        EXPECT_EQ(loud[w], w < 30 || w >= 80) << "window at " << w * 10 << " ms";
}

TEST_F(AudioTest, VolumeScalesAmplitudeAndStaysInRange)
{
    startRecording();
    const int full = audio().play2d("sound/tone.wav");
    runFrames(60);
    EXPECT_FALSE(audio().exists(full));
    const int half = audio().play2d("sound/tone.wav", false, 1.0f);
    // Set before the next update, so no part of this sound is mixed at full volume.
    audio().setVolume(half, 0.5f);
    runFrames(60);
    const fixture::Recording r = finishRecording();
    const double fullRms = fixture::rms(r.samples, 0, 4410, 35280);
    // The second tone starts at frame 44100. Both measurements skip the first 0.1 s and take 0.8
    // s, so they compare the same stretch of the tone.
    const double halfRms = fixture::rms(r.samples, 0, 44100 + 4410, 35280);
    EXPECT_NEAR(fullRms, 0.354, 0.01);
    EXPECT_NEAR(halfRms / fullRms, 0.5, 0.005);

    const int id = audio().play2d("sound/tone.wav");
    struct Case { float set, expected; };
    // Values outside 0 to 1 are held at the nearer end. NaN has no nearer end and becomes 0, so it
    // can't spread into the mix.
    for (const Case c : {Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{NAN, 0.0f}, Case{0.25f, 0.25f}}) {
        audio().setVolume(id, c.set);
        EXPECT_EQ(audio().getVolume(id), c.expected) << c.set;
    }
}

TEST_F(AudioTest, MissingOrBrokenFilesGiveInvalidIdsAndWarnings)
{
    // With no live device the file is decoded inside play2d(), so the failure shows at once as an
    // invalid id.
    writeBytes("sound/broken.mp3", std::vector<uint8_t>(300, 'x'));
    writeBytes("sound/empty.wav", {});
    for (const char* name : {"sound/nothere.mp3", "sound/broken.mp3", "sound/empty.wav"}) {
        _warnings.clear();
        EXPECT_EQ(audio().play2d(name), Audio::kInvalidId) << name;
        ASSERT_EQ(_warnings.size(), 1u) << name;
        EXPECT_NE(_warnings[0].find(name), std::string::npos) << _warnings[0];
        EXPECT_FALSE(audio().isLoaded(name));
        // A string asks about a file, an int about one playing sound.
        EXPECT_EQ(audio().getDuration(std::string(name)), Audio::kTimeUnknown);
    }
    // Unknown ids are harmless everywhere.
    for (int id : {Audio::kInvalidId, 0, 12345}) {
        audio().stop(id);
        audio().pause(id);
        audio().resume(id);
        audio().setVolume(id, 1.0f);
        audio().setLoop(id, true);
        EXPECT_EQ(audio().getState(id), AudioState::Error);
        EXPECT_FALSE(audio().exists(id));
        EXPECT_EQ(audio().getDuration(id), Audio::kTimeUnknown);
    }
    EXPECT_EQ(audio().getPlayingCount(), 0);
}

TEST_F(AudioTest, PreloadAndUncacheKeepTheLoadedList)
{
    writeWav("sound/other.wav", fixture::tone(220, 0.5, 44100, 1));
    std::vector<bool> told;
    // The callback has run by the time preload() returns, for failure as well as success, so
    // `told` can be checked without an update.
    EXPECT_TRUE(audio().preload("sound/tone.wav", [&](bool ok) { told.push_back(ok); }));
    EXPECT_FALSE(audio().preload("sound/missing.wav", [&](bool ok) { told.push_back(ok); }));
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(audio().getDuration(std::string("sound/other.wav")), 0.5f); // loads it
    // The list is ordered by name, not by loading: tone.wav was loaded first. The missing file has
    // left no entry.
    EXPECT_EQ(audio().getLoadedFiles(), (std::vector<std::string>{"sound/other.wav", "sound/tone.wav"}));

    // The same file under another name is one entry.
    audio().play2d("./sound/tone.wav");
    EXPECT_EQ(audio().getLoadedFiles().size(), 2u);

    const int kept = audio().play2d("sound/other.wav", true);
    const int dropped = audio().play2d("sound/tone.wav", true);
    // Removing a sound stops the instances that play it, looping ones included, and leaves
    // instances of other files alone.
    audio().uncache("sound/tone.wav");
    EXPECT_FALSE(audio().isLoaded("sound/tone.wav"));
    EXPECT_FALSE(audio().exists(dropped)); // its sound is gone, so it stopped
    EXPECT_TRUE(audio().exists(kept));
    EXPECT_EQ(audio().getLoadedFiles(), (std::vector<std::string>{"sound/other.wav"}));
    // Mixes on after the removal, so a leftover reference to the dropped sound would be used here.
    runFrames(10);

    audio().uncacheAll();
    EXPECT_TRUE(audio().getLoadedFiles().empty());
    EXPECT_FALSE(audio().exists(kept));
}

TEST_F(AudioTest, FlushedRecordingIsCompleteWhileStillRecording)
{
    startRecording();
    audio().play2d("sound/tone.wav");
    runFrames(60);
    // A flush has to leave a header that matches the samples so far, since the file is read while
    // still open for recording.
    ASSERT_TRUE(audio().flushRecording());
    const fixture::Recording midway = fixture::readRecording(recordingPath());
    ASSERT_TRUE(midway.headerOk) << midway.problem;
    EXPECT_EQ(midway.samples.size(), 44100u * 2);
    runFrames(30);
    const fixture::Recording whole = finishRecording();
    ASSERT_TRUE(whole.headerOk) << whole.problem;
    // 90 frames are 1.5 s: the flush neither ended the recording nor lost or repeated samples.
    EXPECT_EQ(whole.samples.size(), 66150u * 2);
}

TEST_F(AudioTest, RecordingFollowsTheClockInstalledAfterIt)
{
    // A host may open the recording before it installs its own clock, a year later.
    startRecording();
    engine::VirtualClock hostClock(engine::VirtualClock::kDefaultStartMs + 365LL * 24 * 3600 * 1000);
    engine::Clock::setCurrent(&hostClock);
    // Updates before advancing, so 61 updates span 60 intervals, exactly 1 s. The first one meets
    // the new clock and takes it as the starting point instead of recording the year between the
    // two.
    for (int i = 0; i < 61; ++i) {
        audio().update();
        hostClock.advanceFrame();
    }
    // hostClock is a local, so the fixture's clock must be current again before it goes out of
    // scope.
    engine::Clock::setCurrent(&_clock);
    const fixture::Recording r = finishRecording();
    ASSERT_TRUE(r.headerOk) << r.problem;
    EXPECT_EQ(r.samples.size(), 44100u * 2); // the first update only starts the count
}

TEST_F(AudioTest, AClockJumpIsSkippedInTheRecordingButNotInTime)
{
    startRecording();
    const int id = audio().play2d("sound/tone.wav", true);
    _clock.advanceMicros(60500000); // a machine suspended for a minute
    audio().update();
    // The position covers the full 60.5 s, which is 60 whole rounds of the loop and half of
    // another.
    EXPECT_NEAR(audio().getCurrentTime(id), 0.5, 1e-4);
    ASSERT_EQ(_warnings.size(), 1u);
    const fixture::Recording r = finishRecording();
    // Just 10 s of the jump are written, 441000 frames, and the one warning above reports the
    // skip.
    EXPECT_EQ(r.samples.size(), 441000u * 2);
}

TEST_F(AudioTest, SteadyStateUpdatesDoNotAllocate)
{
    startRecording();
    audio().play2d("sound/tone.wav", true);
    audio().play2d("sound/tone.wav", false, 0.5f);
    // The first updates may still allocate while buffers reach their working size, so counting
    // starts after them.
    runFrames(5);
    g_allocations = 0;
    g_countAllocations = true;
    // 125 frames in all, while the one-shot lasts 60: ending a sound must not touch the heap
    // either. The looping one is left, hence the count of 1 below.
    runFrames(120); // the one-shot ends in here as well
    g_countAllocations = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_EQ(audio().getPlayingCount(), 1);

    // The counter itself sees allocations: starting a sound makes its instance.
    g_countAllocations = true;
    // Without this check, a counter that never counted would let the test above pass.
    audio().play2d("sound/tone.wav");
    g_countAllocations = false;
    EXPECT_GT(g_allocations, 0);
}

// ---- live devices, background decoding and the steady time -----------------------------------

namespace {

// Stands in for a live device: a queue the test plays from, and everything it was given.
class FakeDevice final : public engine::AudioOutput {
public:
    // The fill level the device asks for, in frames.
    static constexpr size_t kTarget = 2048;
    void write(const float* samples, size_t frames) override
    {
        queued += frames;
        received.insert(received.end(), samples, samples + frames * engine::kMixChannels);
    }
    bool needsSamples() const override { return true; }
    // Being live makes Audio follow this device's demand instead of the clock, and decode long
    // files in the background.
    bool isLive() const override { return true; }
    // Asks for the shortfall, and for 0 once full; subtracting blindly would wrap round, as size_t
    // has no negative values.
    size_t getFramesWanted() const override { return queued < kTarget ? kTarget - queued : 0; }
    const char* getName() const override { return "fake"; }
    // Takes no more than is queued, so running dry leaves 0 and doesn't wrap to a huge number.
    void play(size_t frames) { queued -= std::min(queued, frames); }

    // Counted in frames, while `received` holds single samples, two for each frame.
    size_t queued = 0;
    std::vector<float> received;
};

// Wall time that can be set forward while the steady time runs on.
class SettableClock final : public engine::Clock {
public:
    int64_t nowMs() const override { return wall / 1000; }
    int64_t nowMicros() const override { return wall; }
    int64_t steadyMicros() const override { return steady; }
    // 16667 microseconds is slightly over 1/60 s, so 30 frames come to 0.50001 s; the checks allow
    // for that.
    void frame()
    {
        wall += 16667;
        steady += 16667;
    }
    // The two times are kept apart so a test can move the wall clock without touching the steady
    // one.
    int64_t wall = engine::VirtualClock::kDefaultStartMs * 1000;
    int64_t steady = 0;
};

} // namespace

TEST_F(AudioTest, ALiveDeviceSetsThePaceInsteadOfTheClock)
{
    auto owned = std::make_unique<FakeDevice>();
    // Audio owns the device after the move; this pointer is for looking at it and holds only while
    // Audio keeps it.
    FakeDevice* device = owned.get();
    audio().setOutput(std::move(owned));
    const int id = audio().play2d("sound/tone.wav", true);
    audio().update();
    EXPECT_EQ(device->queued, FakeDevice::kTarget); // filled to its target before it plays
    // The device plays 700 frames in each 1/60 s (735 by the clock): the mix follows the device.
    for (int i = 0; i < 60; ++i) {
        _clock.advanceFrame();
        device->play(700);
        audio().update();
        ASSERT_EQ(device->queued, FakeDevice::kTarget);
    }
    // 2048 + 42000 = 44048 frames; pacing by the clock would have mixed 735 a step, not 700.
    EXPECT_EQ(device->received.size(), (FakeDevice::kTarget + 60 * 700) * 2);
    // The position counts frames handed to the device, played or not. 44048 frames are 0.9988 s,
    // just short of the point where the loop would wrap to 0.
    EXPECT_NEAR(audio().getCurrentTime(id), double(FakeDevice::kTarget + 60 * 700) / 44100.0, 1e-4);
}

TEST_F(AudioTest, SettingTheWallClockForwardSkipsNoSound)
{
    SettableClock clock;
    engine::Clock::setCurrent(&clock);
    startRecording();
    const int id = audio().play2d("sound/tone.wav");
    for (int i = 0; i < 30; ++i) {
        // Only the wall time jumps. Were sound measured by it, this would look like an hour's gap,
        // with a warning and skipped samples.
        if (i == 15)
            clock.wall += 3600LL * 1000000; // the machine's time is set an hour forward
        clock.frame();
        audio().update();
    }
    EXPECT_TRUE(audio().exists(id));
    EXPECT_NEAR(audio().getCurrentTime(id), 0.5, 1e-3);
    EXPECT_TRUE(_warnings.empty());
    const fixture::Recording r = finishRecording();
    EXPECT_NEAR(double(r.samples.size() / 2), 0.5 * 44100, 2.0);
    // The local clock is taken out before it is destroyed, and after the recording it paced has
    // ended.
    engine::Clock::setCurrent(&_clock);
}

TEST_F(AudioTest, LongFilesPlayedOnALiveDeviceDecodeInTheBackground)
{
    writeWav("sound/carol.wav", fixture::tone(330, 3.0, 44100, 1)); // 258 KB
    auto owned = std::make_unique<FakeDevice>();
    FakeDevice* device = owned.get();
    audio().setOutput(std::move(owned));

    const int music = audio().play2d("sound/carol.wav", true);
    const int again = audio().play2d("sound/carol.wav"); // shares the decode
    // At 88 KB this file stays below the size that sends a decode to the background, while the 258
    // KB carol is above it.
    const int effect = audio().play2d("sound/tone.wav"); // short: plays at once
    ASSERT_NE(music, Audio::kInvalidId);
    // A valid id comes back before the sound is ready. Until then the instance exists, but its
    // duration is unknown.
    EXPECT_EQ(audio().getState(music), AudioState::Initializing);
    EXPECT_TRUE(audio().exists(again));
    EXPECT_EQ(audio().getDuration(music), Audio::kTimeUnknown);
    EXPECT_FALSE(audio().isLoaded("sound/carol.wav"));
    EXPECT_EQ(audio().getState(effect), AudioState::Playing);

    // Frames go on while the worker decodes; the wait is bounded only against a hang.
    for (int i = 0; i < 1000 && audio().getState(music) == AudioState::Initializing; ++i) {
        // The worker needs real time, which the virtual clock doesn't give it. 1000 rounds of 5 ms
        // allow at least 5 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        _clock.advanceFrame();
        device->play(735);
        audio().update();
    }
    ASSERT_EQ(audio().getState(music), AudioState::Playing);
    EXPECT_EQ(audio().getState(again), AudioState::Playing);
    EXPECT_TRUE(audio().isLoaded("sound/carol.wav"));
    EXPECT_FLOAT_EQ(audio().getDuration(music), 3.0f);
    // Frames that passed during the decode don't count, so the music isn't joined partway through.
    EXPECT_LT(audio().getCurrentTime(music), 0.1f); // from its beginning, once decoded
    // Leaves the two carols alone in the mix; if the tone has already ended, stopping its id does
    // nothing.
    audio().stop(effect);
    device->received.clear();
    // Empties the queue, so the next update writes a full 2048 frames, all mixed after the effect
    // stopped.
    device->play(FakeDevice::kTarget);
    audio().update();
    std::vector<int16_t> heard(device->received.size());
    for (size_t k = 0; k < heard.size(); ++k)
        heard[k] = int16_t(device->received[k] * 32767.0f);
    // Both instances waited for the same decode and started together, so the waves line up and
    // their amplitudes add. Started apart, they would partly cancel and measure lower.
    EXPECT_NEAR(fixture::rms(heard, 0, 0, FakeDevice::kTarget), 0.354 * 2, 0.03); // two carols
    EXPECT_TRUE(_warnings.empty());
}

TEST_F(AudioTest, BackgroundDecodesThatFailOrAreForgottenLeaveNothingBehind)
{
    // 300 KB is large enough for a background decode, so unlike the 300-byte file in the earlier
    // test, play2d() returns a valid id and the failure arrives with a later update.
    writeBytes("sound/broken.mp3", std::vector<uint8_t>(300 * 1024, 'x'));
    writeWav("sound/carol.wav", fixture::tone(330, 3.0, 44100, 1));
    audio().setOutput(std::make_unique<FakeDevice>());

    const int broken = audio().play2d("sound/broken.mp3");
    ASSERT_NE(broken, Audio::kInvalidId);
    for (int i = 0; i < 1000 && audio().exists(broken); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        audio().update();
    }
    EXPECT_EQ(audio().getState(broken), AudioState::Error);
    ASSERT_EQ(_warnings.size(), 1u);
    EXPECT_NE(_warnings[0].find("sound/broken.mp3"), std::string::npos) << _warnings[0];

    const int forgotten = audio().play2d("sound/carol.wav");
    // Forgets the file while its decode may still be running. The update after it must not bring
    // the finished sound back into the loaded list.
    audio().uncache("sound/carol.wav");
    EXPECT_FALSE(audio().exists(forgotten));
    audio().update();
    EXPECT_FALSE(audio().isLoaded("sound/carol.wav"));

    // Asking for the file outright waits for its decode.
    const int waited = audio().play2d("sound/carol.wav");
    // preload() waits for the decode already under way, and the waiting instance plays as soon as
    // it returns, with no update between.
    EXPECT_TRUE(audio().preload("sound/carol.wav"));
    EXPECT_EQ(audio().getState(waited), AudioState::Playing);

    audio().play2d("sound/carol.wav", true);
    audio().uncacheAll();
    audio().play2d("sound/broken.mp3");
    // Ending must cope with the unfinished decode, and no instance may remain afterwards.
    audio().end(); // with a decode still running
    EXPECT_EQ(audio().getPlayingCount(), 0);
}

TEST_F(AudioTest, WithoutALiveDeviceLongFilesDecodeAtOnceForTheSameResultEveryRun)
{
    writeWav("sound/carol.wav", fixture::tone(330, 3.0, 44100, 1));
    startRecording();
    // The same file as in the background test, but without a live device play2d() decodes it
    // before returning. The start then doesn't depend on how fast a worker runs, which keeps
    // recordings repeatable.
    const int music = audio().play2d("sound/carol.wav");
    EXPECT_EQ(audio().getState(music), AudioState::Playing);
    EXPECT_FLOAT_EQ(audio().getDuration(music), 3.0f);
}
