// Levels played through the game's automation interface only (taps and drags on named nodes and
// on screen points), each from a fresh data folder: the level list, the customer's arrival,
// styling with the picker's tools, the result dialog, and what the progress store holds after.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <unistd.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Settings.h"
#include "game/data/ConfigDataTemplate.h"
#include "game/data/LevelTemplate.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

class LevelSolver : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::path(::testing::TempDir()) /
              ("levels_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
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

    // What a player who won every level before `level` with three stars leaves in the store:
    // the stars, the newest level reached, and no new-level flag left to show.
    void seedProgressBefore(int level)
    {
        engine::Settings store((dir / "data" / "settings.dat").string());
        for (int won = 1; won < level; ++won)
            store.setIntegerForKey("gamelevel" + std::to_string(won), 3);
        store.setIntegerForKey("nowGameLevel", level);
        ASSERT_TRUE(store.flush());
    }

    void play(const std::string& script)
    {
        const hosttest::HostRun run = hosttest::runProgram(
            FROSTLOCKS_GAME_EXE,
            {"--headless", "--script", std::string(FROSTLOCKS_LEVEL_SCRIPTS) + "/" + script, "--out",
             (dir / "out").string(), "--data", (dir / "data").string(), "--draw-every", "30"},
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

// The values of a comma-separated list of a level record; a position past the end reads as
// "" the way the scoring reads it.
std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        out.push_back(item);
    return out;
}

std::string at(const std::vector<std::string>& list, size_t i) { return i < list.size() ? list[i] : ""; }

// Where the customer's look differs from the level's target, one line per value, so that a
// solver short of three stars says what it missed.
std::string differences(const rapidjson::Value& model, int level)
{
    LevelTemplate::InitData();
    const LevelTemplate* target = ConfigDataTemplate<LevelTemplate>::Tem("Level" + std::to_string(level));
    if (!target)
        return "no record Level" + std::to_string(level);
    if (!model.IsObject())
        return "no customer on the stage";
    static const std::map<std::string, size_t> scoreIndex = {
        {"hairBot", 0},      {"hairBotFront_left", 1}, {"hairBotFront_right", 2}, {"hairMid_left", 3},
        {"hairMid_right", 4}, {"hairTop_left", 5},      {"hairTop_right", 6}};
    const auto lengths = splitList(target->hairLengths);
    const auto types = splitList(target->hairTypes);
    const auto colors = splitList(target->hairColors);
    std::string out;
    auto differ = [&out](const std::string& what, const std::string& have, const std::string& want) {
        if (have != want)
            out += "  " + what + ": has '" + have + "', the target asks '" + want + "'\n";
    };
    for (const auto& hair : model["hairs"].GetArray()) {
        const std::string key = hair["HairKey"].GetString();
        const std::string type = std::to_string(hair["HairTypeIndex"].GetInt());
        const std::string color = hair["HairColorKey"].GetString();
        if (const auto it = scoreIndex.find(key); it != scoreIndex.end()) {
            differ(key + " length", std::to_string(hair["HairLenIndex"].GetInt()), at(lengths, it->second));
            differ(key + " style", type, at(types, it->second));
            differ(key + " colour", color, at(colors, it->second));
        } else if (key == "bangs" && !target->bangs.empty()) {
            differ("bangs style", type, std::to_string(std::atoi(target->bangs.c_str() + 5) - 1));
            differ("bangs colour", color, target->bangsColor);
        } else if (key == "bun" && !target->bun.empty()) {
            differ("bun style", type, std::to_string(std::atoi(target->bun.c_str() + 3) - 1));
            differ("bun colour", color, target->bunColor);
        }
    }
    const std::pair<const char*, const std::string&> items[] = {
        {"ParticleKey", target->particle}, {"EyeKey", target->eyes},         {"MakeupKey", target->makeup},
        {"HeadwearKey", target->headwear}, {"EarnKey", target->earring},     {"NecklaceKey", target->necklace},
        {"ClothKey", target->cloth}};
    for (const auto& [name, want] : items)
        if (!want.empty())
            differ(name, model[name].GetString(), want);
    return out;
}

// Each level's solver script from the progress the levels before it leave: the level list, the
// customer's arrival, the target copied with the picker's tools, three stars, and what the store
// holds after it. The script ends with `state result.json` once the result dialog shows.
class LevelSolve : public LevelSolver, public ::testing::WithParamInterface<int> {};

TEST_P(LevelSolve, StyledToThreeStars)
{
    const int level = GetParam();
    char script[32];
    std::snprintf(script, sizeof script, "level%02d.script", level);
    ASSERT_TRUE(fs::exists(fs::path(FROSTLOCKS_LEVEL_SCRIPTS) / script)) << "no solver script " << script;
    ASSERT_NO_FATAL_FAILURE(seedProgressBefore(level));
    ASSERT_NO_FATAL_FAILURE(play(script));

    const rapidjson::Document won = state("result.json");
    ASSERT_EQ(won["scene"].GetInt(), 4);
    EXPECT_EQ(result(won)["level"].GetInt(), level);
    EXPECT_EQ(result(won)["stars"].GetInt(), 3) << differences(won["model"], level);
    std::vector<int> stars(18, 0);
    for (int i = 0; i < level; ++i)
        stars[size_t(i)] = 3;
    EXPECT_EQ(ints(result(won)["levelStars"]), stars);
    // The last level opens nothing; every other one opens the next.
    EXPECT_EQ(result(won)["nowGameLevel"].GetInt(), level < 18 ? level + 1 : 18);
    EXPECT_EQ(ints(result(won)["newLevels"]), level < 18 ? std::vector<int>{level + 1} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSolve, ::testing::Range(2, 19),
                         [](const ::testing::TestParamInfo<int>& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "level%02d", info.param);
                             return std::string(name);
                         });

} // namespace
