/*
 * Sends bytes that begin with RIFF to decodeWav and all others to decodeMp3.
 */
#include "engine/audio/SoundDecoder.h"

#include <cstring>

namespace engine {

DecodeResult decodeSound(const uint8_t* data, size_t size)
{
    if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0)
        return decodeWav(data, size);
    return decodeMp3(data, size);
}

} // namespace engine
