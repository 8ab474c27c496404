// WAV sounds: every success holds at least one frame in the mix format.
#include "engine/audio/SoundDecoder.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const engine::DecodeResult result = engine::decodeWav(data, size);
    if (result.ok && result.sound.getFrameCount() <= 0)
        std::abort();
    if (!result.ok && result.error.empty())
        std::abort();
    return 0;
}
