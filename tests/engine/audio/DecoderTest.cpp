/*
 * Feeds WAV and MP3 bytes to decodeSound from memory and judges the result by measurement instead
 * of comparing it with stored samples. WAV input is synthesised by the fixture helpers, then cut
 * short or patched at known header offsets; MP3 input is read from disk, and its tests are built
 * only when AUDIO_MP3_FIXTURES is defined. Good input is checked for length, pitch and level, or
 * for an exact frame count. Expected counts are in 44.1 kHz output frames, not in frames of the
 * input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/SoundDecoder.h"
#include "engine/audio/SignalCheck.h"
#include "engine/audio/WavFixture.h"

using engine::decodeSound;
using engine::DecodeResult;

namespace {

DecodeResult decode(const std::vector<uint8_t>& bytes) { return decodeSound(bytes.data(), bytes.size()); }

// Every decoder output is 44.1 kHz stereo; a 1 s 440 Hz tone must stay 1 s and 440 Hz.
void expectTone(const DecodeResult& r, float seconds, float tolerance, const std::string& what)
{
    // A fatal assertion in a helper returns only from the helper. A failed decode therefore skips
    // the measurements below, while the caller's loop goes on to its next case.
    ASSERT_TRUE(r.ok) << what << ": " << r.error;
    EXPECT_NEAR(r.sound.getDuration(), seconds, tolerance) << what;
    EXPECT_NEAR(fixture::frequency(r.sound.samples, 0, 44100), 440.0, 3.0) << what;
    EXPECT_NEAR(fixture::frequency(r.sound.samples, 1, 44100), 440.0, 3.0) << what;
    // A 0.5 sine has an RMS of 0.354 in both channels (mono is copied to the right).
    const size_t middle = size_t(r.sound.getFrameCount() / 4);
    // The window of 4410 frames is 0.1 s, or 44 whole periods of 440 Hz, so its starting phase
    // does not shift the RMS. Starting a quarter of the way in keeps it clear of the edges of the
    // sound.
    EXPECT_NEAR(fixture::rms(r.sound.samples, 0, middle, 4410), 0.354, 0.02) << what;
    EXPECT_NEAR(fixture::rms(r.sound.samples, 1, middle, 4410), 0.354, 0.02) << what;
}

// A file that can't be opened yields an empty vector, so the problem shows up in the caller's
// checks and not here.
std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(WavDecoder, EveryFormatBecomesTheSameToneAtTheMixRate)
{
    struct Case { uint16_t tag, bits, channels; uint32_t rate; };
    // Tags are the WAV format codes: 1 is integer PCM, 3 is IEEE float. The rates lie below, at
    // and above 44100, so resampling is exercised in both directions.
    const Case cases[] = {
        {1, 8, 1, 44100},  {1, 16, 1, 44100}, {1, 16, 2, 44100}, {1, 24, 2, 44100},
        {1, 32, 1, 44100}, {3, 32, 2, 44100}, {1, 16, 1, 22050}, {1, 16, 2, 48000},
        {3, 32, 1, 8000},
    };
    for (const Case& c : cases) {
        const fixture::WavFormat f{c.tag, c.bits, c.channels, c.rate};
        const std::string what = "tag " + std::to_string(c.tag) + ", " + std::to_string(c.bits) + " bits, " +
                                 std::to_string(c.channels) + " ch, " + std::to_string(c.rate) + " Hz";
        // The tone is generated at the case's own rate, which makes a missing resample visible: a
        // 22050 Hz file passed through unchanged would measure 0.5 s and 880 Hz.
        expectTone(decode(fixture::makeWav(f, fixture::tone(440, 1.0, c.rate, c.channels))), 1.0f, 0.001f, what);
    }
}

TEST(WavDecoder, DamagedFilesFailOrKeepWhatIsThere)
{
    // Mono 16-bit makes a frame two bytes. With the format chunk at offset 12, the data chunk at
    // 36 and the samples at 44, the cut lengths and patch offsets below follow directly.
    const fixture::WavFormat f{1, 16, 1, 44100};
    const auto tenth = fixture::tone(440, 0.1, 44100, 1); // 4410 frames
    const auto good = fixture::makeWav(f, tenth);
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n)); };
    // Overwrites bytes in a copy and never grows it, so the offset plus the patch length must stay
    // within the file.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        auto b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(at));
        return b;
    };
    struct Case { const char* what; std::vector<uint8_t> bytes; bool ok; int64_t frames; };
    // Patches are little-endian and hit the format fields: tag at 20, channels at 22, rate at 24,
    // bits at 34. For example {0x9F, 0x0F, 0, 0} is 0x0F9F, or 3999, and {0x01, 0xEE, 0x02, 0} is
    // 192001, each one step outside the accepted range. Cutting at 44 + 2001 leaves 1000 whole
    // frames and one stray byte, which must not count as a frame.
    const Case cases[] = {
        {"empty", {}, false, 0},
        {"RIFF and nothing else", cut(4), false, 0},
        {"header without chunks", cut(12), false, 0},
        {"format chunk cut short", cut(30), false, 0},
        {"no data chunk", cut(36), false, 0},
        {"data chunk without samples", cut(44), false, 0},
        {"cut in the middle of the samples", cut(44 + 2000), true, 1000},
        {"cut inside a frame", cut(44 + 2001), true, 1000},
        {"data size larger than the file", fixture::makeWav(f, tenth, 1 << 30), true, 4410},
        {"data size never written (recorder stopped)", fixture::makeWav(f, tenth, 0), true, 4410},
        {"RIFF size lies", patched(4, {0xFF, 0xFF, 0xFF, 0x7F}), true, 4410},
        {"12-bit samples", patched(34, {12, 0}), false, 0},
        {"no channels", patched(22, {0, 0}), false, 0},
        {"rate 0", patched(24, {0, 0, 0, 0}), false, 0},
        {"rate 1 Hz", patched(24, {1, 0, 0, 0}), false, 0},
        {"rate 3999 Hz", patched(24, {0x9F, 0x0F, 0, 0}), false, 0},
        {"rate 192001 Hz", patched(24, {0x01, 0xEE, 0x02, 0}), false, 0},
        {"rate 4 GHz", patched(24, {0xFF, 0xFF, 0xFF, 0xFF}), false, 0},
        {"compressed format", patched(20, {2, 0}), false, 0},
        {"not WAVE", patched(8, {'A', 'V', 'I', ' '}), false, 0},
    };
    for (const Case& c : cases) {
        const DecodeResult r = decode(c.bytes);
        EXPECT_EQ(r.ok, c.ok) << c.what << ": " << r.error;
        if (c.ok)
            EXPECT_EQ(r.sound.getFrameCount(), c.frames) << c.what;
        else
            EXPECT_FALSE(r.error.empty()) << c.what;
    }
}

TEST(WavDecoder, RatesAtTheEdgesOfTheRangeDecodeAndOneFrameTooFewFails)
{
    struct Case { uint32_t rate; size_t frames; bool ok; int64_t mixFrames; };
    // Both long cases last 0.1 s: 400 * 44100 / 4000 and 19200 * 44100 / 192000 each give 4410
    // frames.
    const Case cases[] = {
        {4000, 400, true, 4410},
        {192000, 19200, true, 4410},
        {192000, 1, false, 0},   // a quarter of a mix frame: nothing to play
    };
    for (const Case& c : cases) {
        const fixture::WavFormat f{1, 16, 1, c.rate};
        const DecodeResult r = decode(fixture::makeWav(f, std::vector<float>(c.frames, 0.25f)));
        EXPECT_EQ(r.ok, c.ok) << c.rate << " Hz, " << c.frames << " frames: " << r.error;
        // Checked for the failing case as well, so a refused file must come back with no frames in
        // its sound.
        EXPECT_EQ(r.sound.getFrameCount(), c.mixFrames) << c.rate;
    }
}

TEST(WavDecoder, SkipsUnknownChunksAndPadding)
{
    const fixture::WavFormat f{1, 16, 1, 44100};
    auto b = fixture::makeWav(f, fixture::tone(440, 0.1, 44100, 1));
    // An odd-sized "LIST" chunk (padded to even) between the format and the data.
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is the start of the data chunk. The size field says 3 while 4 bytes follow it, so
    // a reader that advanced by 3 would take the padding byte for the start of the next chunk name
    // and miss the data.
    b.insert(b.begin() + 36, list.begin(), list.end());
    const DecodeResult r = decode(b);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.sound.getFrameCount(), 4410);
}

#ifdef AUDIO_MP3_FIXTURES
// The macro must expand to a string literal, because the paths are built by joining adjacent
// literals. The length tolerance of 0.03 s is about 1323 frames, far wider than the 0.001 s
// allowed for WAV.
TEST(Mp3Decoder, DecodesAndResamplesTheTestTones)
{
    // lame adds its encoder delay and padding; the stream's own header lets them be removed.
    expectTone(decode(readFile(AUDIO_MP3_FIXTURES "/tone44s.mp3")), 1.0f, 0.03f, "44.1 kHz stereo");
    expectTone(decode(readFile(AUDIO_MP3_FIXTURES "/tone22m.mp3")), 1.0f, 0.03f, "22.05 kHz mono");
}

TEST(Mp3Decoder, DamagedStreamsKeepTheGoodPartOrFailCleanly)
{
    const auto whole = readFile(AUDIO_MP3_FIXTURES "/tone44s.mp3");
    // Stops here if the fixture is missing or tiny; the slices below, such as the first ten bytes,
    // need that many bytes to exist.
    ASSERT_GT(whole.size(), 1000u);
    const DecodeResult half = decode({whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)});
    ASSERT_TRUE(half.ok) << half.error;
    // Half the bytes need not be exactly half the time, so the bounds sit widely around 0.5 s.
    EXPECT_GT(half.sound.getDuration(), 0.3f);
    EXPECT_LT(half.sound.getDuration(), 0.7f);

    struct Case { const char* what; std::vector<uint8_t> bytes; };
    // Builds 200 * 19 = 3800 bytes of plain ASCII. None of them is 0xFF, the byte an MPEG frame
    // header starts with, so there is no frame to find however far the decoder searches.
    std::vector<uint8_t> text;
    for (int i = 0; i < 200; ++i)
        for (char ch : std::string("not a sound at all\n"))
            text.push_back(uint8_t(ch));
    const Case cases[] = {
        {"empty", {}},
        {"first ten bytes", {whole.begin(), whole.begin() + 10}},
        {"text", text},
    };
    for (const Case& c : cases) {
        const DecodeResult r = decode(c.bytes);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
}
#endif
