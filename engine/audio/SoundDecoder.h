#pragma once
// Whole-file decoders. Each takes the file's bytes and never reads past them; a damaged file
// gives a failure with a reason, or what could be kept with a warning.

#include <cstddef>
#include <cstdint>

#include "engine/audio/SoundData.h"

namespace engine {

// RIFF WAVE: integer PCM of 8, 16, 24 or 32 bits and 32-bit float, any channel count and rate.
DecodeResult decodeWav(const uint8_t* data, size_t size);
// MPEG audio (MP3) through libmpg123.
DecodeResult decodeMp3(const uint8_t* data, size_t size);
// Picks the decoder by the file's content, not its name.
DecodeResult decodeSound(const uint8_t* data, size_t size);

} // namespace engine
