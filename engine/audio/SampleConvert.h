#pragma once
// Float mix samples to 16-bit output samples.

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

inline int16_t floatToInt16(float v)
{
    if (!(v > -1.0f))
        return -32767;
    if (v >= 1.0f)
        return 32767;
    return int16_t(std::lrint(v * 32767.0f));
}

inline void floatsToInt16(const float* in, int16_t* out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = floatToInt16(in[i]);
}

} // namespace engine
