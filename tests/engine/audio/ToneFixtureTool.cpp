// Writes a 1.0 s 440 Hz tone as a 16-bit WAV: tone_fixture OUT.wav RATE CHANNELS.
// The test build encodes its output with lame to get the MP3 fixtures.

#include <cstdio>
#include <cstdlib>

#include "engine/audio/WavFixture.h"

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    fixture::WavFormat f;
    f.rate = uint32_t(std::atoi(argv[2]));
    f.channels = uint16_t(std::atoi(argv[3]));
    const auto bytes = fixture::makeWav(f, fixture::tone(440, 1.0, f.rate, f.channels));
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out)
        return 1;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok ? 0 : 1;
}
