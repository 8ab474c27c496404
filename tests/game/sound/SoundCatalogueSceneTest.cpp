/*
 * Checks the sound catalogue end to end by running the testbed program as a separate process. The
 * fixture builds a scratch folder of generated tones, writes a tap script into it and starts the
 * program with its paths pointing there. The script makes the program dump state files, which are
 * then parsed and compared by sound key. Tone lengths and script waits depend on each other, so
 * change them together.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <string>

#include "engine/audio/WavFixture.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

// The testbed's sound catalogue, run headless over a small asset tree of WAV tones.
class SoundCatalogueScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folders.
        dir = fs::temp_directory_path() / ("frostlocks-sound-scene-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "assets" / "sound");
        // All six tones last 1.0 s, so the script's timing holds whichever of them a tap plays.
        for (int i = 1; i <= 6; ++i)
            putTone("sound/tip04_" + std::to_string(i) + ".mp3", 1.0);
        putTone("sound/model00.mp3", 0.3);
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(dir);
    }

    void putTone(const std::string& file, double seconds) const
    {
        const auto bytes = fixture::makeWav({}, fixture::tone(440, seconds, 44100, 1));
        hosttest::writeText((dir / "assets" / file).string(), std::string(bytes.begin(), bytes.end()));
    }

    hosttest::HostRun run(const std::string& script) const
    {
        hosttest::writeText((dir / "script.txt").string(), script);
        const std::string d = dir.string();
        return hosttest::runProgram(FROSTLOCKS_TESTBED_EXE,
                                    {"sound-catalogue", "--headless", "--script", d + "/script.txt", "--out",
                                     d + "/out", "--data", d + "/data"},
                                    {{"FROSTLOCKS_ASSETS", d + "/assets"}, {"XDG_DATA_HOME", d + "/xdg"},
                                     {"HOME", d + "/home"}});
    }

    // The "sounds" section of a state file.
    rapidjson::Document sounds(const std::string& file) const
    {
        rapidjson::Document doc;
        const std::string text = hosttest::readText((dir / "out" / file).string());
        doc.Parse(text.c_str(), text.size());
        // EXPECT does not stop the function, so the copy below repeats the test; on bad input the
        // caller gets a null document.
        EXPECT_TRUE(!doc.HasParseError() && doc.IsObject() && doc.HasMember("sounds")) << text;
        rapidjson::Document section;
        // Copied with the section's own allocator, because doc and its memory are gone after the
        // return.
        if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("sounds"))
            section.CopyFrom(doc["sounds"], section.GetAllocator());
        return section;
    }

    fs::path dir;
};

std::string stateOf(const rapidjson::Document& sounds, const char* key)
{
    return sounds.IsObject() && sounds.HasMember(key) ? sounds[key]["state"].GetString() : "(no key)";
}

TEST_F(SoundCatalogueScene, ATapPlaysAKeyAndShowsWhenItIsBlocked)
{
    // The second tap comes about 0.2 s into a 1.0 s tone and is blocked. After 1.2 s more that
    // tone is over, so model00 plays, and 0.1 s later its 0.3 s tone is still running.
    const hosttest::HostRun r = run(
        "wait 0.2\n"
        "tapnode P003:tip04\n"
        "wait 0.2\n"
        "tapnode P003:model00\n"
        "tapnode Common:camera\n"
        "state during.json\n"
        "wait 1.2\n"
        "tapnode P003:model00\n"
        "wait 0.1\n"
        "state after.json\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const rapidjson::Document during = sounds("during.json");
    EXPECT_EQ(stateOf(during, "P003:tip04"), "playing");
    EXPECT_EQ(stateOf(during, "P003:model00"), "blocked");
    EXPECT_TRUE(during["P003:model00"]["blocked"].GetBool());
    EXPECT_EQ(during["P003:model00"]["effectId"].GetInt(), -1);
    EXPECT_EQ(stateOf(during, "Common:camera"), "no sound"); // its file is not in this tree
    // Keys without a file count too, as Common:camera shows.
    EXPECT_EQ(during.MemberCount(), 59u);

    const rapidjson::Document after = sounds("after.json");
    EXPECT_EQ(stateOf(after, "P003:tip04"), "ready");
    EXPECT_EQ(stateOf(after, "P003:model00"), "playing");
    EXPECT_FALSE(after["P003:model00"]["blocked"].GetBool());
}

} // namespace
