#pragma once
// A clean stage for the sound tests: a scratch resource root that holds small WAV tones under
// the catalogue's file names, a scratch settings store, the virtual clock, the real mixer
// recording into a WAV file, and frames that move clock, scheduler and mixer together.
// Everything is put back when the stage goes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/audio/SignalCheck.h"
#include "engine/audio/WavFixture.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Language.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/data/ConfigLanguageSetting.h"
#include "game/platform/TGUtils.h"

class SoundStage {
public:
    static constexpr int kFps = engine::VirtualClock::kFramesPerSecond;

    SoundStage()
        : _scratch(std::filesystem::temp_directory_path() /
                   ("frostlocks-sound-" + std::to_string(::getpid()) + "-" + std::to_string(s_count++)))
    {
        std::filesystem::create_directories(_scratch / "res" / "sound");
        auto& files = engine::Files::getInstance();
        _savedRoot = files.getResourceRoot();
        files.setResourceRoot((_scratch / "res").string());
        files.setSearchPaths({""});
        files.setWritablePath((_scratch / "data").string());
        engine::Settings::resetInstance();
        engine::DeviceLanguage::setOverride("English");
        ConfigLanguageSetting::release();
        engine::Clock::setCurrent(&clock);
        audio().end();
    }

    ~SoundStage()
    {
        TGUtils::stopBackgroundMusic();
        TGUtils::clearAllEffectExcept({});
        audio().end();
        engine::Clock::setCurrent(nullptr);
        ConfigLanguageSetting::release();
        engine::DeviceLanguage::clearOverride();
        engine::Settings::resetInstance();
        auto& files = engine::Files::getInstance();
        files.setResourceRoot(_savedRoot);
        files.setSearchPaths({""});
        files.purgeCachedEntries();
        std::filesystem::remove_all(_scratch);
    }

    static engine::Audio& audio() { return engine::Audio::getInstance(); }

    // A tone of `seconds` (a WAV, whatever the name's extension says) at a resource path.
    void putTone(const std::string& path, double seconds, double hz = 440.0) const
    {
        const auto bytes = fixture::makeWav({}, fixture::tone(hz, seconds, 44100, 1));
        write(path, std::string(bytes.begin(), bytes.end()));
    }

    // A text file at a resource path.
    void write(const std::string& path, const std::string& text) const
    {
        const auto full = _scratch / "res" / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
        engine::Files::getInstance().purgeCachedEntries();
    }

    void remove(const std::string& path) const
    {
        std::filesystem::remove(_scratch / "res" / path);
        engine::Files::getInstance().purgeCachedEntries();
    }

    // Frames of 1/60 s: the clock moves, the scheduler runs, the mixer follows.
    void run(double seconds)
    {
        for (long i = 0, n = std::lround(seconds * kFps); i < n; ++i) {
            clock.advanceFrame();
            engine::Director::getInstance().getScheduler()->update(1.0f / kFps);
            audio().update();
        }
    }

    // Records the mix from now on; `heard` reads it back.
    bool startRecording()
    {
        _recording = (_scratch / "mix.wav").string();
        return audio().recordTo(_recording);
    }

    // Per 10 ms window since the recording started: whether anything could be heard.
    std::vector<bool> heard()
    {
        audio().flushRecording();
        const fixture::Recording r = fixture::readRecording(_recording);
        std::vector<bool> windows;
        for (size_t first = 0; first + kWindow <= r.samples.size() / 2; first += kWindow)
            windows.push_back(fixture::rms(r.samples, 0, first, kWindow) > 0.01);
        return windows;
    }

    // Seconds from the start of the recording to the first and last audible window; -1 when
    // silent throughout.
    std::pair<double, double> audibleSpan()
    {
        const std::vector<bool> windows = heard();
        double first = -1, last = -1;
        for (size_t i = 0; i < windows.size(); ++i) {
            if (!windows[i])
                continue;
            if (first < 0)
                first = double(i) * kWindow / 44100.0;
            last = double(i + 1) * kWindow / 44100.0;
        }
        return {first, last};
    }

    engine::VirtualClock clock;

private:
    static constexpr size_t kWindow = 441;
    inline static int s_count = 0;
    std::filesystem::path _scratch;
    std::string _savedRoot;
    std::string _recording;
};
