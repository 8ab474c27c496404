#pragma once
// A decoded sound, already in the mixer's format: interleaved 16-bit stereo at the mix rate.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

struct SoundData {
    std::vector<int16_t> samples; // left, right, left, right, ...

    int64_t getFrameCount() const { return int64_t(samples.size() / kMixChannels); }
    float getDuration() const { return float(getFrameCount()) / float(kMixRate); }
};

// What a decoder gives back: a sound, or the reason there is none.
struct DecodeResult {
    bool ok = false;
    SoundData sound;
    std::string error;   // why decoding failed; empty on success
    std::string warning; // set when the file was damaged but something could be kept
};

} // namespace engine
