// Levels played through the game's automation interface only (taps and drags on named nodes and
// on screen points), each from a fresh data folder: the level list, the customer's arrival,
// styling with the picker's tools, the result dialog, and what the progress store holds after.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

class LevelSolver : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::path(::testing::TempDir()) /
              (std::string("levels_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(dir);
        else
            std::fprintf(stderr, "pictures and state kept in %s\n", dir.string().c_str());
    }

    void play(const std::string& script)
    {
        const hosttest::HostRun run = hosttest::runProgram(
            FROSTLOCKS_GAME_EXE,
            {"--headless", "--script", std::string(FROSTLOCKS_LEVEL_SCRIPTS) + "/" + script, "--out",
             (dir / "out").string(), "--data", (dir / "data").string()},
            {{"XDG_DATA_HOME", (dir / "xdg").string()}, {"HOME", (dir / "home").string()}});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }

    rapidjson::Document state(const std::string& file) const
    {
        rapidjson::Document doc;
        const std::string text = hosttest::readText((dir / "out" / file).string());
        doc.Parse(text.c_str(), text.size());
        EXPECT_TRUE(!doc.HasParseError() && doc.IsObject() && doc.HasMember("scenes")) << file;
        return doc;
    }
    static const rapidjson::Value& result(const rapidjson::Document& doc) { return doc["scenes"]["result"]; }
    static std::vector<int> ints(const rapidjson::Value& array)
    {
        std::vector<int> out;
        for (const auto& v : array.GetArray())
            out.push_back(v.GetInt());
        return out;
    }
    static std::vector<int> starsWith(int level, int stars)
    {
        std::vector<int> out(18, 0);
        out[size_t(level - 1)] = stars;
        return out;
    }

    fs::path dir;
};

static int playedCount(const rapidjson::Document& doc, const std::string& key)
{
    int n = 0;
    for (const auto& entry : doc["playedSounds"].GetArray())
        n += key == entry["key"].GetString() ? 1 : 0;
    return n;
}

TEST_F(LevelSolver, LevelOneStyledToThreeStarsOpensLevelTwoAndAOneStarReplayKeepsThem)
{
    ASSERT_NO_FATAL_FAILURE(play("level01.script"));
    // The customer's arrival: her wish in the bubble, spoken in her voice.
    const rapidjson::Document arrival = state("arrival.json");
    EXPECT_EQ(arrival["scene"].GetInt(), 6);
    bool bubbleShown = false;
    for (const auto& node : arrival["nodes"].GetArray())
        bubbleShown = bubbleShown || (std::string(node["name"].GetString()) == "dia_text" && node["visible"].GetBool());
    EXPECT_TRUE(bubbleShown);
    EXPECT_EQ(playedCount(arrival, "P003:level001"), 1);
    EXPECT_EQ(playedCount(arrival, "P003:level002"), 0);

    const rapidjson::Document styling = state("styling.json");
    EXPECT_EQ(styling["scene"].GetInt(), 4);
    EXPECT_EQ(result(styling)["stars"].GetInt(), -1) << "no result yet";

    const rapidjson::Document won = state("result.json");
    EXPECT_EQ(result(won)["level"].GetInt(), 1);
    EXPECT_EQ(result(won)["stars"].GetInt(), 3);
    EXPECT_EQ(ints(result(won)["levelStars"]), starsWith(1, 3));
    EXPECT_EQ(result(won)["nowGameLevel"].GetInt(), 2);
    EXPECT_EQ(ints(result(won)["newLevels"]), std::vector<int>{2});

    // The replay scored its start look (one star) and lowered nothing; the level was not the
    // front one any more, so nothing new is flagged.
    const rapidjson::Document replay = state("replay.json");
    EXPECT_EQ(replay["scene"].GetInt(), 4);
    EXPECT_EQ(result(replay)["stars"].GetInt(), 1);
    EXPECT_EQ(ints(result(replay)["levelStars"]), starsWith(1, 3));
    EXPECT_EQ(result(replay)["nowGameLevel"].GetInt(), 2);

    // Back in the salon, which opens the level list for the new level.
    const rapidjson::Document salon = state("salon.json");
    EXPECT_EQ(salon["scene"].GetInt(), 2);
    bool listOpen = false;
    for (const auto& dialog : salon["scenes"]["dialogs"].GetArray())
        listOpen = listOpen || std::string(dialog["file"].GetString()) == "game/json/p001_level.json";
    EXPECT_TRUE(listOpen);
}

TEST_F(LevelSolver, FreeStylingGoesBackToTheSalonAndScoresNothing)
{
    ASSERT_NO_FATAL_FAILURE(play("free.script"));
    const rapidjson::Document free = state("free.json");
    EXPECT_EQ(free["scene"].GetInt(), 3);
    EXPECT_EQ(playedCount(free, "P003:tip01"), 1);
    const rapidjson::Document done = state("done.json");
    EXPECT_EQ(playedCount(done, "Common:new") - playedCount(free, "Common:new"), 1);
    const rapidjson::Document salon = state("salon.json");
    EXPECT_EQ(salon["scene"].GetInt(), 2);
    EXPECT_EQ(result(salon)["stars"].GetInt(), -1);
    EXPECT_EQ(ints(result(salon)["levelStars"]), std::vector<int>(18, 0));
    EXPECT_EQ(result(salon)["nowGameLevel"].GetInt(), 1);
    EXPECT_EQ(state("again.json")["scene"].GetInt(), 3);
}

} // namespace
