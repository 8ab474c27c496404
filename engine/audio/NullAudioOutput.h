#pragma once
// The output of headless runs: no device. It can record the whole mix into a 16-bit stereo
// WAV file, which is how scripted runs are listened to and checked.

#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/WavWriter.h"

namespace engine {

class NullAudioOutput final : public AudioOutput {
public:
    void write(const float* samples, size_t frames) override;
    bool needsSamples() const override { return _writer.isOpen(); }
    const char* getName() const override { return "null"; }

    // Starts a new recording (an earlier one is finished first). False when the file cannot
    // be created.
    bool startRecording(const std::string& path);
    // Fixes the header so that the file on disk is complete up to now.
    bool flushRecording();
    bool stopRecording();
    bool isRecording() const { return _writer.isOpen(); }
    int64_t getRecordedFrames() const { return _writer.getFrameCount(); }

private:
    WavWriter _writer;
};

} // namespace engine
