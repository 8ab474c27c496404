// Edge cases of level styling in the real game, headless, through its automation interface: the
// reminder voice in the sound log and in the recorded sound, and a tap on the target while a
// tool is at work.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/SoundDecoder.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Settings.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

class LevelStylingRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("frostlocks-edge-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(dir);
        else
            std::fprintf(stderr, "pictures, sound and state kept in %s\n", dir.string().c_str());
    }

    void play(const std::string& script, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args{"--headless", "--script",
                                      (fs::path(FROSTLOCKS_SCREENS_SCRIPT).parent_path() / script).string(),
                                      "--out", (dir / "out").string(), "--data", (dir / "data").string(),
                                      "--draw-every", "30"};
        args.insert(args.end(), extra.begin(), extra.end());
        const hosttest::HostRun run = hosttest::runProgram(
            FROSTLOCKS_GAME_EXE, args, {{"XDG_DATA_HOME", (dir / "xdg").string()}, {"HOME", (dir / "home").string()}});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }

    rapidjson::Document state(const std::string& file) const
    {
        rapidjson::Document doc;
        const std::string text = hosttest::readText((dir / "out" / file).string());
        doc.Parse(text.c_str(), text.size());
        EXPECT_TRUE(!doc.HasParseError() && doc.IsObject() && doc.HasMember("playedSounds")) << file;
        return doc;
    }

    // Seconds from the start of the run (and of its sound recording) at which the key was
    // asked for, as the sound log has it.
    static std::vector<double> playedAt(const rapidjson::Document& doc, const std::string& key)
    {
        std::vector<double> out;
        for (const auto& p : doc["playedSounds"].GetArray())
            if (key == p["key"].GetString())
                out.push_back(double(p["ms"].GetInt64() - engine::VirtualClock::kDefaultStartMs) / 1000.0);
        return out;
    }

    fs::path dir;
};

// The loudness of the recording, one value per window of 0.1 s.
struct Loudness {
    static constexpr double kWindow = 0.1;
    std::vector<double> rms;

    static Loudness of(const engine::SoundData& sound)
    {
        Loudness l;
        const int64_t frames = sound.getFrameCount();
        const int64_t perWindow = int64_t(engine::kMixRate * kWindow);
        for (int64_t start = 0; start + perWindow <= frames; start += perWindow) {
            double sum = 0;
            for (int64_t f = start; f < start + perWindow; ++f)
                for (int c = 0; c < engine::kMixChannels; ++c) {
                    const double v = sound.samples[size_t(f * engine::kMixChannels + c)] / 32768.0;
                    sum += v * v;
                }
            l.rms.push_back(std::sqrt(sum / double(perWindow * engine::kMixChannels)));
        }
        return l;
    }
    // The loudest window between the two times (seconds).
    double peak(double from, double to) const
    {
        double loudest = 0;
        for (size_t i = size_t(std::max(0.0, from / kWindow)); i < rms.size() && double(i) * kWindow < to; ++i)
            loudest = std::max(loudest, rms[i]);
        return loudest;
    }
    double length() const { return double(rms.size()) * kWindow; }
};

TEST_F(LevelStylingRun, ReminderEveryTenSecondsUntilDoneInTheLogAndInTheSound)
{
    {
        // Music off (effects on), so only voices and effects are in the recording.
        engine::Settings store((dir / "data" / "settings.dat").string());
        store.setIntegerForKey("isBGMusicMute", 1);
        ASSERT_TRUE(store.flush());
    }
    const fs::path wav = dir / "sound.wav";
    play("tip_reminder.script", {"--audio-out", wav.string()});

    const auto styling = state("styling.json");
    const std::vector<double> tips = playedAt(styling, "P003:tip04");
    const std::vector<double> entered = playedAt(styling, "P003:tip02"); // level styling's greeting
    ASSERT_EQ(entered.size(), 1u);
    ASSERT_EQ(tips.size(), 3u);
    for (size_t i = 0; i < tips.size(); ++i)
        EXPECT_NEAR(tips[i] - entered[0], 10.0 * double(i + 1), 0.05) << "reminder " << i + 1;

    const auto done = state("done.json");
    const std::vector<double> pressed = playedAt(done, "Common:button");
    ASSERT_FALSE(pressed.empty());
    const double doneAt = pressed.back();
    EXPECT_EQ(playedAt(done, "P003:tip04"), tips) << "a reminder after done";

    std::ifstream in(wav, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const engine::DecodeResult sound = engine::decodeWav(bytes.data(), bytes.size());
    ASSERT_TRUE(sound.ok) << sound.error;
    const Loudness loudness = Loudness::of(sound.sound);
    ASSERT_GT(loudness.length(), doneAt + 40.0);

    // Each reminder is heard when the log says, out of a quiet moment before it.
    for (const double t : tips) {
        const double voice = loudness.peak(t, t + 1.0), before = loudness.peak(t - 1.5, t - 0.3);
        EXPECT_GT(voice, 0.02) << "no voice at " << t << " s";
        EXPECT_LT(before, voice / 4.0) << "no quiet before " << t << " s";
    }
    // After done: the reaction, then the result dialog's cheer, star and voice; once they have
    // ended the recording stays silent where the next reminders would have come.
    EXPECT_GT(loudness.peak(doneAt, doneAt + 12.0), 0.02);
    const double lastTip = tips.back();
    int wouldBe = 0;
    for (double t = lastTip + 10.0; t + 1.0 < loudness.length(); t += 10.0) {
        if (t < doneAt + 15.0)
            continue;
        ++wouldBe;
        EXPECT_LT(loudness.peak(t, t + 1.0), 0.002) << "sound at " << t << " s, after done";
    }
    EXPECT_GE(wouldBe, 2);
}

TEST_F(LevelStylingRun, TapOnTheTargetWhileTheScissorsSnipLeavesItInItsCorner)
{
    play("target_during_cut.script");
    struct Look {
        float x = 0, y = 0;
        int topLeftLength = -1;
        int toolState = -1;
    };
    const auto look = [this](const std::string& file) {
        const auto doc = state(file);
        Look l;
        for (const auto& n : doc["nodes"].GetArray())
            if (std::string(n["name"].GetString()) == "targetTip") {
                l.x = float(n["x"].GetDouble());
                l.y = float(n["y"].GetDouble());
            }
        for (const auto& h : doc["model"]["hairs"].GetArray())
            if (std::string(h["HairKey"].GetString()) == "hairTop_left")
                l.topLeftLength = h["HairLenIndex"].GetInt();
        l.toolState = doc["toolState"].GetInt();
        return l;
    };
    const Look before = look("before.json"), tapped = look("tapped.json"), after = look("after-tap.json"),
               cut = look("cut.json"), enlarged = look("enlarged.json");
    // The tap landed while the scissors were still on their way: the part is not cut yet.
    EXPECT_EQ(tapped.toolState, 2); // the scissors
    EXPECT_EQ(tapped.topLeftLength, before.topLeftLength);
    EXPECT_EQ(cut.topLeftLength, before.topLeftLength - 1);
    // The target never left its corner for that tap ...
    for (const Look& l : {tapped, after, cut}) {
        EXPECT_NEAR(l.x, before.x, 0.5f);
        EXPECT_NEAR(l.y, before.y, 0.5f);
    }
    const rapidjson::Document cutState = state("cut.json");
    for (const auto& p : cutState["playedSounds"].GetArray())
        EXPECT_STRNE(p["key"].GetString(), "Common:bebig");
    // ... while the same tap with the scissors at rest brings it up large in the middle.
    EXPECT_NEAR(enlarged.x, 384.0f, 1.0f);
    EXPECT_NEAR(enlarged.y, 1363.0f / 2.0f, 1.0f);
}

} // namespace
