/*
 * Streams samples to disk behind a 44-byte WAV header. open() writes the header with zero sizes to
 * reserve its place, write() appends samples and counts them, and flush() rewrites the header from
 * that count. close() goes through flush(); the destructor, a failed write and a new open() go
 * through close().
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

void putU16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
// Low byte first whatever the host's order: 44100 (0xAC44) becomes 44 AC 00 00.
void putU32(uint8_t* p, uint32_t v)
{
    putU16(p, v);
    putU16(p + 2, v >> 16);
}

} // namespace

WavWriter::~WavWriter() { close(); }

bool WavWriter::open(const std::string& path, int rate, int channels)
{
    close();
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) {
        Log::warn("Audio", "cannot write the recording %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    _path = path;
    _rate = rate;
    _channels = channels;
    _sampleCount = 0;
    if (!writeHeader()) {
        close();
        return false;
    }
    return true;
}

bool WavWriter::writeHeader()
{
    // Sizes are capped at what the format can hold (about 6.7 hours of stereo at 44.1 kHz).
    const uint64_t dataBytes = std::min<uint64_t>(uint64_t(_sampleCount) * 2, 0xFFFFFFFFull - 36);
    uint8_t h[44];
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes, hence 44 - 8 = 36 plus the data; the cap above
    // keeps the sum within 32 bits.
    putU32(h + 4, uint32_t(36 + dataBytes));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putU32(h + 16, 16);
    putU16(h + 20, 1);
    putU16(h + 22, uint32_t(_channels));
    putU32(h + 24, uint32_t(_rate));
    putU32(h + 28, uint32_t(_rate * _channels * 2));
    putU16(h + 32, uint32_t(_channels * 2));
    putU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    putU32(h + 40, uint32_t(dataBytes));
    // The second seek returns to the end; without it the next write() would overwrite the first
    // samples.
    return std::fseek(_file, 0, SEEK_SET) == 0 && std::fwrite(h, 1, sizeof h, _file) == sizeof h &&
           std::fseek(_file, 0, SEEK_END) == 0;
}

bool WavWriter::write(const int16_t* samples, size_t count)
{
    if (!_file)
        return false;
    // WAV is little-endian, like every machine this runs on.
    if (std::fwrite(samples, sizeof(int16_t), count, _file) != count) {
        Log::warn("Audio", "writing the recording %s failed; recording stopped", _path.c_str());
        close();
        return false;
    }
    // Counted only after a full write, so the header that close() writes after a failure leaves
    // the failed block out.
    _sampleCount += int64_t(count);
    return true;
}

bool WavWriter::flush()
{
    if (!_file)
        return false;
    return writeHeader() && std::fflush(_file) == 0;
}

bool WavWriter::close()
{
    if (!_file)
        return false;
    const bool ok = flush();
    // fclose() ends the stream even when it reports failure, so the pointer is cleared either way.
    const bool closed = std::fclose(_file) == 0;
    _file = nullptr;
    if (!ok || !closed)
        Log::warn("Audio", "finishing the recording %s failed", _path.c_str());
    return ok && closed;
}

} // namespace engine
