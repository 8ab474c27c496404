// The generated sounds: every file the catalogue names decodes to a sound of a sensible length,
// the background tunes and the looping brush loop without a seam, and each level's voice key
// speaks that level's wish.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "content/media/MediaAssets.h"
#include "content/paths/PathPattern.h"
#include "engine/audio/SoundDecoder.h"

namespace {

namespace fs = std::filesystem;

// Binary mode hands over the bytes as stored. A file that cannot be opened gives an empty string,
// which readTabFile turns into an empty map.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string sourceDir()
{
    const char* dir = std::getenv("FROSTLOCKS_SOURCE");
    return dir ? dir : ".";
}

// A missing file reaches the decoder as zero bytes, so a wrong path shows up in the decoder's
// result and not as an error of its own.
engine::DecodeResult decodeAsset(const std::string& path)
{
    const std::vector<uint8_t> bytes = mediatest::readAsset(path);
    return engine::decodeSound(bytes.data(), bytes.size());
}

// Both are fractions of full scale, from 0 for silence to 1.
struct Loudness {
    double peak = 0.0, rms = 0.0;
};

// Both from and count are in samples, with the channels interleaved, not in frames. The loop stops
// at the end of the data, but the mean is still divided by count, so a range that runs past the
// end would come out too quiet.
Loudness loudness(const std::vector<int16_t>& samples, size_t from, size_t count)
{
    Loudness l;
    double sum = 0.0;
    for (size_t i = from; i < from + count && i < samples.size(); ++i) {
        // Dividing by 32768 maps the lowest 16-bit value to exactly -1 and the highest, 32767, to
        // just under 1. The clipping limit of 0.999 in the tests thus allows sample values up to
        // 32735.
        const double s = samples[i] / 32768.0;
        l.peak = std::max(l.peak, std::abs(s));
        sum += s * s;
    }
    l.rms = count ? std::sqrt(sum / double(count)) : 0.0;
    return l;
}

struct SoundKind {
    const char* prefix; // of the file path; the first matching row applies
    double minSeconds, maxSeconds;
};

// The order matters: "sound/" matches every path the catalogue test looks at, so it must stay
// last. There "sound/bgm_1.mp3" takes the first row and "sound/level002.mp3" falls through to the
// last.
const SoundKind kKinds[] = {
    {"sound/bgm_", 30.0, 60.0},
    {"sound/Common_", 0.04, 3.0},
    {"sound/button", 0.04, 3.0},
    {"sound/camera", 0.04, 3.0},
    {"sound/close", 0.04, 3.0},
    {"sound/popup", 0.04, 3.0},
    {"sound/notifi", 0.04, 3.0},
    {"sound/", 0.4, 8.0}, // the spoken lines
};

TEST(Sounds, EveryCatalogueFileDecodesAudiblyAtItsLength)
{
    const auto list = pathcheck::readPathList(readText(fs::path(sourceDir()) / "tests/content/paths/content_paths.txt"));
    size_t sounds = 0;
    for (const std::string& path : list.paths) {
        // Only paths that begin with "sound/" count here. Names with a language folder in front,
        // such as "zh-cn/sound/", are checked through the record of spoken lines instead.
        if (path.rfind("sound/", 0) != 0)
            continue;
        ++sounds;
        SCOPED_TRACE(path);
        const engine::DecodeResult decoded = decodeAsset(path);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        const SoundKind* kind = nullptr;
        for (const SoundKind& k : kKinds)
            if (!kind && path.rfind(k.prefix, 0) == 0)
                kind = &k;
        // The pointer is set by now, because the filter above and the last row of the table use
        // the same prefix.
        const double seconds = decoded.sound.getDuration();
        EXPECT_GE(seconds, kind->minSeconds);
        EXPECT_LE(seconds, kind->maxSeconds);
        const Loudness l = loudness(decoded.sound.samples, 0, decoded.sound.samples.size());
        // the music sits well under the voices on purpose; everything else must be clearly heard
        EXPECT_GT(l.peak, path.rfind("sound/bgm_", 0) == 0 ? 0.1 : 0.25) << "too quiet";
        EXPECT_LT(l.peak, 0.999) << "clipped";
    }
    EXPECT_GT(sounds, 0u) << "content_paths.txt names no sounds";
}

// Converts the RMS to decibels, where full scale is 0 and half of it about -6. Silence gets -120,
// as the logarithm of 0 has no finite value. The check inside is an EXPECT because gtest's ASSERT
// works only in functions that return void.
double rmsDb(const std::string& path)
{
    const engine::DecodeResult decoded = decodeAsset(path);
    EXPECT_TRUE(decoded.ok) << path << ": " << decoded.error;
    const Loudness l = loudness(decoded.sound.samples, 0, decoded.sound.samples.size());
    return l.rms > 0.0 ? 20.0 * std::log10(l.rms) : -120.0;
}

// Declared ahead because spokenLines() uses it before its definition further down.
std::map<std::string, std::string> readTabFile(const fs::path& path);

// What the generator spoke: file (with its language folder) -> text.
std::map<std::string, std::string> spokenLines()
{
    // The record lies beside the asset directory, not in it, so it is found only when the two
    // folders keep the same parent.
    return readTabFile(fs::path(mediatest::assetsDir()) / ".." / "content-cache/media/spoken.tsv");
}

// The empty entry stands for English, whose files have no folder in front of "sound/".
const char* const kLanguageFolders[] = {"", "zh-cn/", "fr-fr/", "ko-kr/"};

// "zh-cn/sound/tip02.mp3" gives "zh-cn/" and "sound/title.mp3" gives "". A name without "sound/"
// comes back whole and would be counted as a language of its own.
std::string folderOf(const std::string& file)
{
    return file.substr(0, file.find("sound/"));
}

// Takes a copy, so sorting does not disturb the caller's list. An even count averages the two
// middle values: 1, 2, 4, 9 gives 3. The list must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Every spoken line, in every language, is heard, ends in time and sits at the one loudness
// (-17 dB RMS of full scale); both carols sit about 8 dB under the voices. The figures are
// printed as a table.
TEST(Sounds, VoicesShareOneLoudnessAndTheMusicSitsUnderThem)
{
    const auto spoken = spokenLines();
    ASSERT_FALSE(spoken.empty()) << "the generator's record of spoken lines is missing";
    std::map<std::string, std::vector<double>> byLanguage;
    std::vector<double> voices;
    for (const auto& [file, text] : spoken) {
        SCOPED_TRACE(file + ": " + text);
        const engine::DecodeResult decoded = decodeAsset(file);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        const double seconds = decoded.sound.getDuration();
        EXPECT_GE(seconds, 0.4);
        // the arrival scene moves on after 8 s: the customer's wish must be over by then
        EXPECT_LE(seconds, file.find("sound/level") != std::string::npos ? 7.5 : 8.0);
        const Loudness l = loudness(decoded.sound.samples, 0, decoded.sound.samples.size());
        EXPECT_GT(l.peak, 0.25) << "too quiet";
        EXPECT_LT(l.peak, 0.999) << "clipped";
        // The floor of 1e-6 equals -120 dB, so a silent file fails the next check with a finite
        // number.
        const double db = 20.0 * std::log10(std::max(l.rms, 1e-6));
        // -17 dB is an RMS of about 0.141 of full scale; the margin lets it lie between roughly
        // 0.137 and 0.145.
        EXPECT_NEAR(db, -17.0, 0.25);
        byLanguage[folderOf(file)].push_back(db);
        voices.push_back(db);
    }
    for (const char* folder : kLanguageFolders)
        EXPECT_EQ(byLanguage[folder].size(), 46u) << "lines spoken in \"" << folder << "\"";

    std::printf("loudness (dB RMS of full scale)   lines    min  median    max\n");
    for (const auto& [folder, dbs] : byLanguage)
        std::printf("  voices %-24s %5zu %6.2f %7.2f %6.2f\n", folder.empty() ? "en" : folder.c_str(), dbs.size(),
                    *std::min_element(dbs.begin(), dbs.end()), median(dbs), *std::max_element(dbs.begin(), dbs.end()));
    // One median over all languages is the reference. With the voices at -17 dB the music has to
    // come out near -25 dB.
    const double voice = median(voices);
    for (const char* music : {"sound/bgm_1.mp3", "sound/bgm_2.mp3"}) {
        const double db = rmsDb(music);
        std::printf("  %-31s %5d %6.2f   (%.2f dB under the voices' median)\n", music, 1, db, voice - db);
        EXPECT_NEAR(voice - db, 8.0, 0.5) << music;
    }
}

struct LoopCase {
    const char* file;
    double expectedSeconds; // 0: only the seam is checked
};

TEST(Sounds, LoopsRunOnWithoutGapOrClick)
{
    // 128 beats at 140 a minute last about 54.86 s and 96 beats at 150 last 38.4 s. Both lengths
    // are compared in frames with a margin of two, so even a few milliseconds of padding fail.
    const LoopCase cases[] = {
        {"sound/bgm_1.mp3", 32 * 4 * 60.0 / 140.0}, // 32 bars of 4/4 at 140 beats a minute
        {"sound/bgm_2.mp3", 32 * 3 * 60.0 / 150.0}, // 32 bars of 3/4 at 150
        {"sound/Common_brush.mp3", 0.0},            // played looping by the dye brush
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.file);
        const engine::DecodeResult decoded = decodeAsset(c.file);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        const auto& s = decoded.sound.samples;
        const size_t frames = size_t(decoded.sound.getFrameCount());
        if (c.expectedSeconds > 0.0) {
            EXPECT_NEAR(double(frames), c.expectedSeconds * engine::kMixRate, 2.0)
                << "decoder delay or encoder padding would leave a gap in the loop";
        }
        // Frame i of a channel lies at i * 2 + channel. The fixed 2 holds for interleaved stereo
        // and would have to change together with kMixChannels.
        for (int channel = 0; channel < engine::kMixChannels; ++channel) {
            double steps = 0.0;
            for (size_t i = 1; i < frames; ++i)
                steps += std::abs(s[i * 2 + size_t(channel)] - s[(i - 1) * 2 + size_t(channel)]);
            const double meanStep = steps / double(frames - 1);
            // When the sound repeats, the last frame is followed by the first, so that jump is
            // measured against the usual step between neighbours. A mean step of 100 allows a jump
            // of 864; the added 64 keeps very quiet endings from failing over tiny differences.
            const double seam = std::abs(s[size_t(channel)] - s[(frames - 1) * 2 + size_t(channel)]);
            EXPECT_LE(seam, 8.0 * meanStep + 64.0) << "a click where the loop joins, channel " << channel;
        }
        if (c.expectedSeconds > 0.0) {
            // A tenth of a second, doubled because loudness() counts samples. The cut to a whole
            // number comes before the doubling, so the range at the end begins on a whole frame.
            const size_t edge = size_t(0.1 * engine::kMixRate) * 2;
            // The edges are compared with the tune's own level, so the check does not depend on
            // how loud the music is. A quarter of the RMS is about 12 dB lower.
            const double whole = loudness(s, 0, s.size()).rms;
            EXPECT_GT(loudness(s, 0, edge).rms, 0.25 * whole) << "silence at the start of the loop";
            EXPECT_GT(loudness(s, s.size() - edge, edge).rms, 0.25 * whole) << "silence at the end of the loop";
        }
    }
}

// Splits each line at its first tab, so further tabs stay in the text. Lines without a tab are
// dropped, and of two rows with the same key the first one stays. A missing file gives an empty
// map.
std::map<std::string, std::string> readTabFile(const fs::path& path)
{
    std::map<std::string, std::string> rows;
    std::istringstream lines(readText(path));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            rows.emplace(line.substr(0, tab), line.substr(tab + 1));
    }
    return rows;
}

TEST(Sounds, EachLevelKeySpeaksItsOwnLevelsWish)
{
    // The sound catalogue: the file each key "P003:level%03d" plays.
    const std::map<int, const char*> keyFiles = {
        {1, "sound/level002.mp3"},  {2, "sound/level001.mp3"},  {3, "sound/level008.mp3"},
        {4, "sound/level009.mp3"},  {5, "sound/level004.mp3"},  {6, "sound/level003.mp3"},
        {7, "sound/level007.mp3"},  {8, "sound/level005.mp3"},  {9, "sound/level011.mp3"},
        {10, "sound/level010.mp3"}, {11, "sound/level012.mp3"}, {12, "sound/level014.mp3"},
        {13, "sound/level018.mp3"}, {14, "sound/level016.mp3"}, {15, "sound/level013.mp3"},
        {16, "sound/level015.mp3"}, {17, "sound/level006.mp3"}, {18, "sound/level017.mp3"},
    };
    const auto spoken = spokenLines();
    ASSERT_FALSE(spoken.empty()) << "the generator's record of spoken lines is missing";
    // English, and each written language's lines in the folder the search path puts first for it
    for (const std::string folder : kLanguageFolders) {
        // An empty folder adds nothing to the path, so English is read from content/texts itself.
        const auto wishes = readTabFile(fs::path(sourceDir()) / "content/texts" / folder / "level_wishes.tsv");
        std::set<std::string> files;
        for (const auto& [level, file] : keyFiles) {
            SCOPED_TRACE(folder + "level " + std::to_string(level));
            files.insert(file);
            // The wish table uses the plain number, "1" and not "001".
            const auto wish = wishes.find(std::to_string(level));
            ASSERT_NE(wish, wishes.end());
            const auto said = spoken.find(folder + file);
            ASSERT_NE(said, spoken.end());
            EXPECT_EQ(said->second, wish->second);
        }
        // The set holds each file once, so it reaches 18 only if the keys all name different
        // files.
        EXPECT_EQ(files.size(), 18u) << "two keys share a file";
    }
}

} // namespace
