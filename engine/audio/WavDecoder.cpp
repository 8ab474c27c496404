/*
 * Decodes a RIFF WAVE file held in memory into the mixer's format. decodeWav walks the chunks
 * until it meets the sample data, checks the format it found on the way, turns each sample into a
 * float and hands them all to appendInMixFormat. Missing or unusable parts end in a failure with a
 * reason; a wrong data size only adds a warning, and the samples present are kept.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/Resampler.h"
#include "engine/audio/SoundDecoder.h"

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Rates outside this range are no real recording; at 1 Hz a tiny file would resample into
// gigabytes.
constexpr uint32_t kMinRate = 4000;
constexpr uint32_t kMaxRate = 192000;

// Built byte by byte, so the result depends neither on the alignment of p nor on the machine's
// byte order.
uint16_t readU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t readU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The fields of the format chunk that decoding needs; tag and bits together choose the conversion
// in sampleAt.
struct WavFormat {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

DecodeResult failure(std::string reason)
{
    DecodeResult result;
    result.error = std::move(reason);
    return result;
}

// One sample as a float in [-1, 1]; `p` points at its first (least significant) byte.
float sampleAt(const uint8_t* p, const WavFormat& f)
{
    if (f.tag == kFormatFloat) {
        float v;
        // Copied rather than cast, since p may not be aligned for a float.
        std::memcpy(&v, p, sizeof v);
        // NaN and infinity become silence, so they never reach the interpolation. Finite values
        // beyond 1 pass through and are limited by toInt16.
        return std::isfinite(v) ? v : 0.0f;
    }
    switch (f.bits) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1 and 255 about 0.992.
    case 8: return (float(p[0]) - 128.0f) / 128.0f;
    case 16: return float(int16_t(readU16(p))) / 32768.0f;
    case 24: {
        // The three bytes go into the top of the 32-bit value so that shifting back down carries
        // the sign: FF FF FF becomes -256, then -1.
        const int32_t v = int32_t((uint32_t(p[0]) << 8) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 24));
        return float(v >> 8) / 8388608.0f;
    }
    // Only 32-bit integers get here, as checkFormat refuses other sizes. The double holds such a
    // value exactly until the final rounding to float.
    default: return float(double(int32_t(readU32(p))) / 2147483648.0);
    }
}

// Returns the reason the format cannot be used, or an empty string when it can. sampleAt and the
// divisions in decodeWav rely on this having passed.
std::string checkFormat(WavFormat& f)
{
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
        return "unsupported sample format " + std::to_string(f.tag);
    if (f.channels == 0)
        return "no channels";
    if (f.rate < kMinRate || f.rate > kMaxRate)
        return "unusable sample rate " + std::to_string(f.rate) + " Hz (" + std::to_string(kMinRate) + " to " +
               std::to_string(kMaxRate) + ")";
    const bool intOk = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool floatOk = f.tag == kFormatFloat && f.bits == 32;
    if (!intOk && !floatOk)
        return "unsupported sample size of " + std::to_string(f.bits) + " bits";
    return "";
}

bool parseFormat(const uint8_t* chunk, uint32_t size, WavFormat& f)
{
    // The basic fields take 16 bytes; the caller has already made sure that size bytes are really
    // there.
    if (size < 16)
        return false;
    f.tag = readU16(chunk);
    f.channels = readU16(chunk + 2);
    f.rate = readU32(chunk + 4);
    f.bits = readU16(chunk + 14);
    // The extensible form names the real format in the first two bytes of its sub-format id.
    if (f.tag == kFormatExtensible && size >= 26)
        f.tag = readU16(chunk + 24);
    return true;
}

} // namespace

DecodeResult decodeWav(const uint8_t* data, size_t size)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return failure("not a RIFF WAVE file");

    // The RIFF size is not trusted: chunks are walked up to the real end of the bytes.
    WavFormat format;
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    std::string warning;
    size_t pos = 12;
    // Goes on only while a whole chunk header, a 4-byte id and a 4-byte size, is left.
    while (pos + 8 <= size) {
        const uint8_t* id = data + pos;
        const uint32_t declared = readU32(data + pos + 4);
        const size_t available = size - (pos + 8);
        const uint8_t* body = data + pos + 8;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // The size is compared with the bytes left before parseFormat reads from the body.
            if (declared > available || !parseFormat(body, declared, format))
                return failure("damaged format chunk");
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            // The walk stops at the data chunk, so a format chunk after it would never be reached.
            if (!haveFormat)
                return failure("sample data before the format chunk");
            samples = body;
            sampleBytes = declared;
            // A recorder that stopped before fixing its header leaves 0 (or all ones) here;
            // a cut file declares more than it holds. Both keep the bytes that are there.
            if (declared == 0 || declared == 0xFFFFFFFFu) {
                sampleBytes = available;
                if (available > 0)
                    warning = "data size missing in the header; reading to the end of the file";
            } else if (declared > available) {
                sampleBytes = available;
                warning = "file is shorter than its header says (" + std::to_string(available) +
                          " of " + std::to_string(declared) + " bytes)";
            }
            break;
        }
        // A chunk running past the end leaves no place to look for another; the checks after the
        // loop report what was not found.
        if (declared > available)
            break;
        // Chunks start at even offsets, so an odd size is followed by a padding byte: a 5-byte
        // body moves pos by 14.
        pos += 8 + size_t(declared) + (declared & 1u);
    }
    if (!haveFormat)
        return failure("no format chunk");
    if (const std::string bad = checkFormat(format); !bad.empty())
        return failure(bad);
    if (!samples)
        return failure("no data chunk");

    // checkFormat has ensured at least 8 bits and one channel, so frameBytes cannot be 0.
    const size_t bytesPerSample = format.bits / 8;
    const size_t frameBytes = bytesPerSample * format.channels;
    // Rounds down, dropping an incomplete last frame: 1003 bytes of 16-bit stereo give 250 frames
    // and leave 3 bytes unused.
    const size_t frames = sampleBytes / frameBytes;
    if (frames == 0)
        return failure("no samples");

    std::vector<float> pcm(frames * format.channels);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = sampleAt(samples + i * bytesPerSample, format);

    DecodeResult result;
    appendInMixFormat(pcm.data(), frames, format.channels, int(format.rate), result.sound);
    // Resampling can round a tiny sound away: one frame at 192000 Hz becomes 0 mix frames.
    if (result.sound.getFrameCount() == 0)
        return failure("too few samples for one frame at the mix rate");
    result.ok = true;
    result.warning = std::move(warning);
    return result;
}

} // namespace engine
