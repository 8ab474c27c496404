#pragma once
// The window host's output: an SDL audio device fed from a ring that update() fills.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SampleRing.h"

namespace engine {

class SdlAudioOutput final : public AudioOutput {
public:
    // The ring holds this much; it bounds the delay from update() to the speaker.
    static constexpr size_t kRingFrames = 4410; // 100 ms

    // Opens the default device; null (and a warning) when there is none.
    static std::unique_ptr<SdlAudioOutput> open();
    ~SdlAudioOutput() override;

    void write(const float* samples, size_t frames) override;
    bool needsSamples() const override { return true; }
    size_t getMaxFramesPerWrite() const override { return kRingFrames; }
    const char* getName() const override { return "sdl"; }

    const SampleRing& getRing() const { return _ring; }

private:
    SdlAudioOutput();
    static void fill(void* self, uint8_t* stream, int bytes);

    uint32_t _device = 0;
    SampleRing _ring;
};

} // namespace engine
