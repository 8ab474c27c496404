#pragma once
// The audio engine the game plays its sounds through. Files are decoded whole on first use
// (or preload) and kept until uncached; each play gives an instance with its own id, loop
// flag, volume and pause state. Instances move on the engine's steady time: update(), once
// per frame after the clock has moved, advances them by the elapsed engine time, ends those
// that have played out, runs their finish callbacks and hands the mix of that span to the
// output. So a headless run hears exactly the same thing every time. A live device sets the
// pace itself: update() mixes what it has played, and a long file (music) played before it
// was loaded decodes on a worker while its instance waits (Initializing) without stalling
// the frame. Main thread only.

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundData.h"

namespace engine {

class Clock;

enum class AudioState { Error = -1, Initializing = 0, Playing = 1, Paused = 2 };

class Audio {
public:
    static constexpr int kInvalidId = -1;
    static constexpr float kTimeUnknown = -1.0f;
    using FinishCallback = std::function<void(int id, const std::string& file)>;
    using PreloadCallback = std::function<void(bool loaded)>;

    static Audio& getInstance();

    // --- outputs
    // Opens the sound device; without one the engine falls back to the null output (false).
    bool openDeviceOutput();
    void setOutput(std::unique_ptr<AudioOutput> output);
    const AudioOutput& getOutput() const { return *_output; }
    // Records the mix from now on into a 16-bit stereo WAV file (headless runs). Replaces a
    // device output with the null output. False when the file cannot be created.
    bool recordTo(const std::string& path);
    // Makes the recording on disk a complete WAV up to now.
    bool flushRecording();
    // Stops every instance, forgets every file, finishes a recording and goes back to the
    // null output and an unset clock. Hosts call it at shutdown.
    void end();

    // --- files (names are looked up through the engine's search paths)
    // Decodes a file now; the callback (if any) is told the outcome before this returns.
    bool preload(const std::string& file, const PreloadCallback& callback = {});
    // Forgets a file; its playing instances stop.
    void uncache(const std::string& file);
    void uncacheAll();
    bool isLoaded(const std::string& file) const;
    // The loaded files, by the names they were first loaded under, sorted.
    std::vector<std::string> getLoadedFiles() const;

    // --- instances
    // Starts a file; kInvalidId (and a warning) when it is missing or cannot be decoded.
    int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    void stop(int id);
    void stopAll();
    void pause(int id);
    void resume(int id);
    void pauseAll();
    void resumeAll();
    // Volumes are kept within [0, 1].
    void setVolume(int id, float volume);
    float getVolume(int id) const;
    void setLoop(int id, bool loop);
    bool isLoop(int id) const;
    // Error for an id that has ended, was stopped or never was; Initializing while its file
    // is still decoding.
    AudioState getState(int id) const;
    // Playing, paused or waiting for its file.
    bool exists(int id) const;
    // Seconds; kTimeUnknown for an unknown id or a file that cannot be loaded (a file that
    // is not loaded yet is loaded).
    float getDuration(int id) const;
    float getDuration(const std::string& file);
    // Seconds into the instance's sound (a looping one starts again at 0); kTimeUnknown for
    // an unknown id.
    float getCurrentTime(int id) const;
    // Runs inside update() when a non-looping instance has played out (not when stopped).
    void setFinishCallback(int id, FinishCallback callback);
    // Instances that exist (playing, paused or waiting for their file).
    int getPlayingCount() const;
    std::vector<int> getInstanceIds() const;

    // Once per frame, after the engine clock has moved.
    void update();

private:
    struct Loaded {
        std::string name;
        std::shared_ptr<const SoundData> sound;
    };
    struct Instance {
        int id = kInvalidId;
        std::string file;
        std::string waitingFor; // full path of the file still decoding; empty once it has its sound
        std::shared_ptr<const SoundData> sound;
        Voice voice;
        FinishCallback onFinish;
    };
    // A file decoding on a worker, by its full path.
    struct Decoding {
        std::string name;
        std::future<DecodeResult> result;
    };
    static constexpr size_t kChunkFrames = 1024;
    // Files this big and more are decoded on a worker when played on a live device: music,
    // never the short effects a tap plays (which must start on this very frame).
    static constexpr size_t kBackgroundDecodeBytes = 128 * 1024;
    // The longest span one update mixes; a longer jump of the clock is skipped over.
    static constexpr size_t kLongestMixedFrames = size_t(10 * kMixRate);

    Audio();
    ~Audio();

    std::shared_ptr<const SoundData> load(const std::string& file);
    // The sound of a file at its full path. With mayDefer a big file starts decoding on a
    // worker and null is returned while it does (see isDecoding); otherwise null means it
    // cannot be loaded.
    std::shared_ptr<const SoundData> loadPath(const std::string& path, const std::string& file, bool mayDefer);
    std::shared_ptr<const SoundData> keep(const std::string& path, const std::string& file, DecodeResult decoded);
    bool isDecoding(const std::string& path) const { return _decoding.count(path) != 0; }
    // Takes in the decodes that are done (all of them when wait is set) and starts or drops
    // the instances waiting for them.
    void finishDecodes(bool wait);
    void finishDecode(std::map<std::string, Decoding>::iterator it);
    // Lets a decode run out on its own; its result is thrown away.
    void abandonDecode(std::map<std::string, Decoding>::iterator it);
    Instance* find(int id);
    const Instance* find(int id) const;
    // Mix frames between the last update and now (the clock is anchored on first use).
    int64_t framesSinceLastUpdate();
    // Moves the update mark to now; the whole frames of steady time it moved by.
    int64_t takeElapsedFrames();
    void mix(int64_t frames);
    // Time is counted on the clock that was current at the first update; installing
    // another clock starts the count again.
    bool isAnchored() const;
    void anchorClock();
    void advanceAll(int64_t frames, float* mix);
    void removeEnded();
    void runFinishCallbacks();

    std::map<std::string, Loaded> _loaded; // by full path
    std::vector<Instance> _instances;      // ascending ids
    std::vector<Instance> _finished;       // ended in this update
    std::vector<Instance> _finishing;      // whose callbacks are running
    std::map<std::string, Decoding> _decoding;
    std::vector<std::future<DecodeResult>> _abandoned;
    std::unique_ptr<AudioOutput> _output;
    int _nextId = 1;
    const Clock* _anchoredOn = nullptr;
    int64_t _lastMicros = 0;
    int64_t _leftoverMicroFrames = 0; // micros * rate not yet a whole frame
    float _chunk[kChunkFrames * kMixChannels] = {};
};

} // namespace engine
