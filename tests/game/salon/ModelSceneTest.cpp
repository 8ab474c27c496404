// The model testbed scene run headless through its buttons, as a script writer drives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <rapidjson/document.h>

#include "host/e2e/HostRun.h"

namespace {

namespace fs = std::filesystem;

// Drives the testbed program from outside, one scratch folder per test. play() writes a script
// into that folder and runs the program on it, the script's state commands leave JSON files under
// out, and model() parses one of them for the test to read, with partShown() looking up a hair
// part in it. The folder is the only link between these steps, so play() has to run before
// model().
class ModelScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptied before the run as well, because a failed test leaves its folder behind and an
        // old state file could pass for a new one.
        dir = fs::path(::testing::TempDir()) / "model_scene";
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(dir);
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    hosttest::HostRun play(const std::string& script)
    {
        hosttest::writeText(path("script.txt"), script);
        // The data folder and both home variables point into the scratch folder, so paths built
        // from them stay inside the test.
        return hosttest::runProgram(FROSTLOCKS_TESTBED_EXE,
                                    {"model", "--headless", "--script", path("script.txt"), "--out", path("out"),
                                     "--data", path("data")},
                                    {{"XDG_DATA_HOME", path("xdg")}, {"HOME", path("home")}});
    }

    rapidjson::Document model(const std::string& file)
    {
        rapidjson::Document doc;
        const std::string text = hosttest::readText(path("out/" + file));
        doc.Parse(text.c_str(), text.size());
        EXPECT_FALSE(doc.HasParseError()) << text;
        return doc;
    }

    static bool partShown(const rapidjson::Value& model, const char* key)
    {
        for (const auto& hair : model["hairs"].GetArray())
            if (std::string(hair["HairKey"].GetString()) == key)
                return hair["visible"].GetBool();
        // The false below would satisfy an EXPECT_FALSE, so a missing key has to fail the test
        // here.
        ADD_FAILURE() << "no part " << key;
        return false;
    }

    fs::path dir;
};

TEST_F(ModelScene, TheButtonsPutOnALevelsTargetAndTakeItemsOff)
{
    // Three steps forward from level 1 reach level 4, the level the first state file must name.
    const hosttest::HostRun run = play("tapnode level_next\ntapnode level_next\ntapnode level_next\n"
                                       "tapnode look_target\nwait 0.1\nstate target.json\n"
                                       "tapnode next_bangs\ntapnode next_headwear\nwait 0.1\nstate changed.json\n"
                                       "tapnode level_prev\nwait 0.1\nstate previous.json\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const rapidjson::Document target = model("target.json");
    const rapidjson::Value& look = target["model"];
    EXPECT_EQ(look["level"].GetInt(), 4);
    EXPECT_STREQ(look["look"].GetString(), "target");
    EXPECT_EQ(look["points"].GetInt(), 24);
    EXPECT_STREQ(look["BangsKey"].GetString(), "Bangs008");
    EXPECT_STREQ(look["BunsKey"].GetString(), "Bun006");
    EXPECT_TRUE(partShown(look, "bangs"));
    EXPECT_FALSE(partShown(look, "hairTop_left"));

    // The first item of each list is its "none" item: the bangs and the headwear come off.
    const rapidjson::Document changed = model("changed.json");
    const rapidjson::Value& off = changed["model"];
    EXPECT_STREQ(off["BangsKey"].GetString(), "");
    EXPECT_STREQ(off["HeadwearKey"].GetString(), "");
    EXPECT_TRUE(partShown(off, "hairTop_left"));
    EXPECT_EQ(off["points"].GetInt(), 22); // the headwear and the bangs' colour

    // Another level brings a fresh customer in that level's target look.
    const rapidjson::Document previous = model("previous.json");
    EXPECT_EQ(previous["model"]["level"].GetInt(), 3);
    // This 22 is the full score of level 3, not the 24 of level 4 less two points as above.
    EXPECT_EQ(previous["model"]["points"].GetInt(), 22);
    EXPECT_STREQ(previous["model"]["BangsKey"].GetString(), "Bangs005");
}

} // namespace
