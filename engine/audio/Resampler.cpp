/*
 * Converts float PCM of a given rate and channel count to 16-bit stereo at kMixRate and appends it
 * to a sound. mixFramesFor fixes the output length; each output frame is then blended from its two
 * nearest source frames, or copied when the rates match.
 */
#include "engine/audio/Resampler.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int16_t toInt16(float v)
{
    // Clamping comes first because a value beyond full scale would not fit int16_t after scaling.
    const float clamped = std::clamp(v, -1.0f, 1.0f);
    return int16_t(std::lrint(clamped * 32767.0f));
}

// Left and right of source frame i.
void frameAt(const float* samples, size_t i, int channels, float& left, float& right)
{
    const float* f = samples + i * size_t(channels);
    left = f[0];
    right = channels > 1 ? f[1] : f[0];
}

} // namespace

size_t mixFramesFor(size_t frames, int rate)
{
    if (rate <= 0)
        return 0;
    if (rate == kMixRate)
        return frames;
    // Adding half the divisor rounds to nearest: one frame at 8000 Hz is 5.51 mix frames and gives
    // 6. A very short input at a high rate can give 0.
    return size_t((uint64_t(frames) * kMixRate + uint64_t(rate) / 2) / uint64_t(rate));
}

void appendInMixFormat(const float* samples, size_t frames, int channels, int rate, SoundData& out)
{
    if (frames == 0 || channels <= 0 || rate <= 0)
        return;
    const size_t outFrames = mixFramesFor(frames, rate);
    out.samples.reserve(out.samples.size() + outFrames * kMixChannels);
    float left = 0, right = 0;
    if (rate == kMixRate) {
        for (size_t i = 0; i < frames; ++i) {
            frameAt(samples, i, channels, left, right);
            out.samples.push_back(toInt16(left));
            out.samples.push_back(toInt16(right));
        }
        return;
    }
    // Source position of output frame i is i * rate / kMixRate, kept exact in integers.
    for (size_t i = 0; i < outFrames; ++i) {
        // At 22050 Hz, output frame 3 gives 66150: index 1, remainder 22050, so t is 0.5, halfway
        // between source frames 1 and 2.
        const uint64_t scaled = uint64_t(i) * uint64_t(rate);
        const size_t index = size_t(scaled / kMixRate);
        const float t = float(scaled % kMixRate) / float(kMixRate);
        // The last source frame has no successor, so it is blended with itself and held.
        const size_t next = std::min(index + 1, frames - 1);
        float l0 = 0, r0 = 0, l1 = 0, r1 = 0;
        frameAt(samples, std::min(index, frames - 1), channels, l0, r0);
        frameAt(samples, next, channels, l1, r1);
        out.samples.push_back(toInt16(l0 + (l1 - l0) * t));
        out.samples.push_back(toInt16(r0 + (r1 - r0) * t));
    }
}

} // namespace engine
