/*
 * Assembles complete WAV files as byte vectors, so tests can feed the audio code input whose every
 * byte is known. Samples travel as interleaved floats from tone() into makeWav(), which encodes
 * them through putSample() and then puts the header in front. The same WavFormat drives both the
 * encoding and the header fields, so the two agree as long as tag and bits match.
 */
#pragma once
// Builds small WAV files in memory for the audio tests, independent of the engine's own writer.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fixture {

struct WavFormat {
    uint16_t tag = 1; // 1 integer PCM, 3 float
    uint16_t bits = 16;
    uint16_t channels = 1;
    uint32_t rate = 44100;
};

// Interleaved samples of a sine: `channels` copies, amplitude in [0, 1].
inline std::vector<float> tone(double hz, double seconds, uint32_t rate, int channels, float amplitude = 0.5f)
{
    const size_t frames = size_t(std::lround(seconds * rate));
    std::vector<float> out(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * size_t(channels) + size_t(c)] = amplitude * float(std::sin(2 * M_PI * hz * double(i) / rate));
    return out;
}

inline void put(std::vector<uint8_t>& b, uint32_t v, int bytes)
{
    // Lowest byte first, as RIFF requires: put(b, 0x1234, 2) appends 0x34, then 0x12.
    for (int i = 0; i < bytes; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

inline void putTag(std::vector<uint8_t>& b, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(tag[i]));
}

inline void putSample(std::vector<uint8_t>& b, float v, const WavFormat& f)
{
    // Float samples take four bytes whatever bits says, so a tag of 3 needs bits = 32 for the
    // header to agree.
    if (f.tag == 3) {
        uint32_t bitsOf;
        std::memcpy(&bitsOf, &v, 4);
        put(b, bitsOf, 4);
        return;
    }
    switch (f.bits) {
    // 8-bit WAV is unsigned around 128: -1 becomes 1, 0 becomes 128 and 1 becomes 255.
    case 8: b.push_back(uint8_t(std::lround(v * 127.0f) + 128)); break;
    case 16: put(b, uint32_t(int32_t(std::lround(v * 32767.0f))), 2); break;
    case 24: put(b, uint32_t(int32_t(std::lround(v * 8388607.0f))), 3); break;
    default: put(b, uint32_t(int32_t(std::lround(double(v) * 2147483647.0))), 4); break;
    }
}

// A complete WAV file. `declaredDataBytes` < 0 writes the true size.
inline std::vector<uint8_t> makeWav(const WavFormat& f, const std::vector<float>& samples,
                                    int64_t declaredDataBytes = -1)
{
    std::vector<uint8_t> data;
    for (float v : samples)
        putSample(data, v, f);
    std::vector<uint8_t> b;
    putTag(b, "RIFF");
    // 36 is "WAVE" (4), the fmt chunk (8 + 16) and the data chunk's header (8). This size stays
    // true even when declaredDataBytes lies.
    put(b, uint32_t(36 + data.size()), 4);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put(b, 16, 4);
    put(b, f.tag, 2);
    put(b, f.channels, 2);
    put(b, f.rate, 4);
    put(b, f.rate * f.channels * f.bits / 8, 4);
    put(b, uint32_t(f.channels * f.bits / 8), 2);
    put(b, f.bits, 2);
    putTag(b, "data");
    put(b, declaredDataBytes < 0 ? uint32_t(data.size()) : uint32_t(declaredDataBytes), 4);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

} // namespace fixture
