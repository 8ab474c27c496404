#pragma once
// Measurements on decoded or recorded stereo 16-bit sound, for the audio tests.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fixture {

// RMS of one channel over frames [first, first + count), in [0, 1].
inline double rms(const std::vector<int16_t>& stereo, int channel, size_t first, size_t count)
{
    double sum = 0;
    size_t n = 0;
    for (size_t i = first; i < first + count && i * 2 + 1 < stereo.size(); ++i, ++n) {
        const double v = stereo[i * 2 + size_t(channel)] / 32768.0;
        sum += v * v;
    }
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

// Tone frequency from rising zero crossings of one channel over the whole sound.
inline double frequency(const std::vector<int16_t>& stereo, int channel, int rate)
{
    const size_t frames = stereo.size() / 2;
    int rising = 0;
    size_t first = 0, last = 0;
    for (size_t i = 1; i < frames; ++i) {
        if (stereo[(i - 1) * 2 + size_t(channel)] < 0 && stereo[i * 2 + size_t(channel)] >= 0) {
            if (rising++ == 0)
                first = i;
            last = i;
        }
    }
    return rising > 1 ? double(rising - 1) * rate / double(last - first) : 0.0;
}

inline uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

struct Recording {
    bool headerOk = false;
    std::string problem;
    std::vector<int16_t> samples;
};

// Reads a recording and checks every field of its 44-byte header against the file.
inline Recording readRecording(const std::string& path)
{
    Recording r;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 44) {
        r.problem = "shorter than a header";
        return r;
    }
    const uint32_t dataBytes = le32(&b[40]);
    if (std::memcmp(&b[0], "RIFF", 4) || std::memcmp(&b[8], "WAVEfmt ", 8) || std::memcmp(&b[36], "data", 4))
        r.problem = "chunk names";
    else if (le32(&b[4]) != b.size() - 8 || dataBytes != b.size() - 44)
        r.problem = "sizes do not match the file";
    else if (le32(&b[16]) != 16 || le16(&b[20]) != 1 || le16(&b[22]) != 2 || le32(&b[24]) != 44100 ||
             le32(&b[28]) != 44100 * 4 || le16(&b[32]) != 4 || le16(&b[34]) != 16)
        r.problem = "format fields";
    r.headerOk = r.problem.empty();
    r.samples.resize((b.size() - 44) / 2);
    std::memcpy(r.samples.data(), &b[44], r.samples.size() * 2);
    return r;
}

} // namespace fixture
