#pragma once
// One playing sound's position and the arithmetic that moves it and adds it into a mix.

#include <cstddef>
#include <cstdint>

#include "engine/audio/SoundData.h"

namespace engine {

struct Voice {
    const SoundData* sound = nullptr;
    int64_t position = 0;   // frames of the sound already played
    int64_t startDelay = 0; // silent frames before it begins (it was started between updates)
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
    bool ended = false;
};

// Moves a voice on by `frames` mix frames. When `mix` is given (interleaved stereo, `frames`
// frames long), the voice's samples are added to it at its volume. A paused or ended voice
// stays where it is. A voice that is not looping ends when its last frame has played.
void advanceVoice(Voice& voice, int64_t frames, float* mix);

// Limits a summed mix to [-1, 1].
void clampMix(float* mix, size_t samples);

} // namespace engine
