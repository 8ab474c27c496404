#pragma once
// The short sound effects of the salon, each made in code from noise, tones and bells.

#include <string>
#include <vector>

#include "content/media/Synth.h"

namespace media {

struct SoundEffect {
    std::string file; // relative to the asset tree
    Samples (*make)(); // mono at kSampleRate
};

const std::vector<SoundEffect>& soundEffects();

} // namespace media
