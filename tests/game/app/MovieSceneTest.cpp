// The intro movie as the desktop device side plays it: the generated "movie/cg.mp4" over the
// game, unskippable on the first run, skippable later, and the next scene once it is over.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/render/ImageCodec.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

class MovieScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("frostlocks-movie-scene-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(dir);
    }

    hosttest::HostRun run(const std::string& script) const
    {
        hosttest::writeText((dir / "script.txt").string(), script);
        const std::string d = dir.string();
        return hosttest::runProgram(FROSTLOCKS_TESTBED_EXE,
                                    {"movie", "--headless", "--script", d + "/script.txt", "--out", d + "/out",
                                     "--data", d + "/data"},
                                    {{"XDG_DATA_HOME", d + "/xdg"}, {"HOME", d + "/home"}});
    }

    // How often the movie has ended, from a state file.
    int ended(const std::string& stateFile) const
    {
        rapidjson::Document doc;
        doc.Parse(hosttest::readText((dir / "out" / stateFile).string()).c_str());
        if (!doc.IsObject() || !doc.HasMember("movie") || !doc["movie"].HasMember("ended"))
            return -1;
        return doc["movie"]["ended"].GetInt();
    }

    // How many different colours a screenshot has in a coarse sample: a black screen has one.
    int colours(const std::string& shot) const
    {
        const auto image = engine::ImageCodec::readFile((dir / "out" / shot).string());
        if (!image)
            return 0;
        std::set<uint32_t> seen;
        for (int y = 0; y < image->height; y += 16)
            for (int x = 0; x < image->width; x += 16) {
                const uint8_t* p = &image->pixels[(size_t(y) * size_t(image->width) + size_t(x)) * 4];
                seen.insert(uint32_t(p[0] >> 4) << 8 | uint32_t(p[1] >> 4) << 4 | uint32_t(p[2] >> 4));
            }
        return int(seen.size());
    }

    fs::path dir;
};

TEST_F(MovieScene, TheFirstRunPlaysToTheEndAndLaterRunsCanSkip)
{
    // First run: no skip button, and a tap where it would be changes nothing.
    const auto first = run("wait 1.5\nshot playing.png\ntap 700 1320\nwait 0.5\nstate playing.json\n"
                           "wait 3\nstate ended.json\nshot ended.png\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(ended("playing.json"), 0);
    EXPECT_EQ(ended("ended.json"), 1);
    EXPECT_GT(colours("playing.png"), 20); // the movie's pictures, not the black ground
    EXPECT_EQ(first.err.find("device_movie_skip"), std::string::npos);

    // Second run: the button is there, and tapping it ends the movie at once.
    const auto second = run("wait 0.5\nshot skip.png\ntapnode device_movie_skip\nwait 0.1\nstate skipped.json\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(ended("skipped.json"), 1);
}

TEST_F(MovieScene, AMovieThatCannotBePlayedStillLeadsOn)
{
    // An asset tree whose movie is not a movie: the device answers "failed" and the game goes on.
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "movie");
    hosttest::writeText((assets / "movie" / "cg.mp4").string(), "not a movie");
    hosttest::writeText((dir / "script.txt").string(), "wait 0.2\nstate failed.json\n");
    const std::string d = dir.string();
    const auto result = hosttest::runProgram(
        FROSTLOCKS_TESTBED_EXE,
        {"movie", "--headless", "--script", d + "/script.txt", "--out", d + "/out", "--data", d + "/data"},
        {{"FROSTLOCKS_ASSETS", assets.string()}, {"XDG_DATA_HOME", d + "/xdg"}, {"HOME", d + "/home"}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ended("failed.json"), 1);
}

} // namespace
