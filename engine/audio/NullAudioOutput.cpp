/*
 * Turns the float mix into 16-bit samples and passes them to the WAV writer while a recording is
 * open; otherwise the mix is dropped.
 */
#include "engine/audio/NullAudioOutput.h"

#include "engine/audio/SampleConvert.h"
#include "engine/audio/SoundData.h"

namespace engine {

void NullAudioOutput::write(const float* samples, size_t frames)
{
    // Counted in samples, not frames: 1024 samples are 512 stereo frames. Longer writes go through
    // this stack buffer in pieces.
    constexpr size_t kBlock = 1024;
    int16_t block[kBlock];
    size_t left = frames * kMixChannels;
    while (left > 0 && _writer.isOpen()) {
        const size_t n = left < kBlock ? left : kBlock;
        floatsToInt16(samples, block, n);
        _writer.write(block, n);
        samples += n;
        left -= n;
    }
}

bool NullAudioOutput::startRecording(const std::string& path)
{
    return _writer.open(path, kMixRate, kMixChannels);
}

bool NullAudioOutput::flushRecording() { return _writer.flush(); }

bool NullAudioOutput::stopRecording() { return _writer.close(); }

} // namespace engine
