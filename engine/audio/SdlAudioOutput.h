#pragma once
// The window host's output: an SDL audio device fed from a ring that update() fills. The device
// plays on its own clock, so the engine mixes exactly what it has taken (topping the ring up to
// the latency target) instead of following the engine clock; the two clocks never agree to the
// sample and a writer that follows the wall clock leaves the device short now and then.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SampleRing.h"

namespace engine {

class SdlAudioOutput final : public AudioOutput {
public:
    // What the device takes at a time (11.6 ms).
    static constexpr size_t kDeviceFrames = 512;
    // Frames queued ahead of the device: the delay from update() to the speaker (93 ms), and the
    // longest a frame may take (with the wait for the display) before the device runs dry.
    static constexpr size_t kTargetFrames = 8 * kDeviceFrames;
    static constexpr size_t kRingFrames = kTargetFrames + kDeviceFrames;

    // Opens the default device, silent until the first target's worth is queued; null (and a
    // warning) when there is none.
    static std::unique_ptr<SdlAudioOutput> open();
    ~SdlAudioOutput() override;

    void write(const float* samples, size_t frames) override;
    bool needsSamples() const override { return true; }
    bool isLive() const override { return true; }
    size_t getFramesWanted() const override;
    const char* getName() const override { return "sdl"; }

    const SampleRing& getRing() const { return _ring; }
    // True once the device has started taking frames from the ring.
    bool isPlaying() const { return _playing; }

private:
    SdlAudioOutput();
    static void fill(void* self, uint8_t* stream, int bytes);

    uint32_t _device = 0;
    SampleRing _ring;
    bool _playing = false;
};

} // namespace engine
