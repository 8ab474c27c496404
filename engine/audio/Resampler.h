#pragma once
// Brings decoded PCM of any rate and channel count into the mixer's format.

#include <cstddef>

#include "engine/audio/SoundData.h"

namespace engine {

// Appends `frames` frames of interleaved samples in [-1, 1] (`channels` per frame, `rate` Hz)
// to `out`. Mono is copied to both sides; beyond two channels the first two (front left and
// right) are kept. Other rates are converted by linear interpolation.
void appendInMixFormat(const float* samples, size_t frames, int channels, int rate, SoundData& out);

// The number of mix-rate frames that `frames` frames at `rate` Hz become.
size_t mixFramesFor(size_t frames, int rate);

} // namespace engine
