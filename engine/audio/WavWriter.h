#pragma once
// Streams 16-bit PCM into a WAV file. The header's sizes are fixed up on flush() and close(),
// so the file is a valid WAV after each of them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();

    bool open(const std::string& path, int rate, int channels);
    // Interleaved samples; false (and the file closed) when the disk refused them.
    bool write(const int16_t* samples, size_t count);
    bool flush();
    bool close();

    bool isOpen() const { return _file != nullptr; }
    int64_t getFrameCount() const { return _channels ? _sampleCount / _channels : 0; }
    const std::string& getPath() const { return _path; }

private:
    bool writeHeader();

    std::FILE* _file = nullptr;
    std::string _path;
    int _rate = 0;
    int _channels = 0;
    int64_t _sampleCount = 0;
};

} // namespace engine
