// Headless runs that skip drawing the frames nobody reads: the same script played drawing every
// frame and drawing every 30th frame (twice a second of game time, what the long tests use)
// leaves byte-identical shots, album pictures, settings and state files (the state's render
// figures aside: they count the draws of the last frame).

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

struct ScriptCase {
    const char* name;
    bool game;                 // the game executable, else the testbed
    const char* scene;         // testbed scene
    const char* script;        // below the source tree
    const char* size;          // a small screen that still shows every node the script taps
};

std::ostream& operator<<(std::ostream& os, const ScriptCase& c) { return os << c.name; }

// Every file below `root` by its relative path, with its bytes.
std::map<std::string, std::string> filesBelow(const fs::path& root)
{
    std::map<std::string, std::string> files;
    if (!fs::is_directory(root))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = hosttest::readText(entry.path().string());
    return files;
}

// A state file without its render figures and with the run's own folder (album paths name it)
// as "RUN", written back in one canonical form.
std::string comparableState(std::string text, const std::string& runFolder)
{
    for (size_t at = text.find(runFolder); at != std::string::npos; at = text.find(runFolder, at))
        text.replace(at, runFolder.size(), "RUN");
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject())
        return text;
    doc.RemoveMember("render");
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    return out.GetString();
}

class DrawEvery : public testing::TestWithParam<ScriptCase> {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("frostlocks-draw-every-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(dir);
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(dir);
        else
            std::fprintf(stderr, "both runs kept in %s\n", dir.string().c_str());
    }

    // Plays the case's script drawing every `n`-th frame; its files land in dir/draw-<n>.
    fs::path play(int n)
    {
        const ScriptCase& c = GetParam();
        const fs::path run = dir / ("draw-" + std::to_string(n));
        fs::create_directories(run / "data");
        std::vector<std::string> args;
        if (!c.game)
            args.push_back(c.scene);
        const std::vector<std::string> rest{
            "--headless", "--script", std::string(FROSTLOCKS_SOURCE_DIR) + "/" + c.script,
            "--out", (run / "out").string(), "--data", (run / "data").string(),
            "--size", c.size, "--draw-every", std::to_string(n)};
        args.insert(args.end(), rest.begin(), rest.end());
        const hosttest::HostRun r = hosttest::runProgram(c.game ? FROSTLOCKS_GAME_EXE : FROSTLOCKS_TESTBED_EXE, args,
                                                         {{"XDG_DATA_HOME", (run / "xdg").string()},
                                                          {"HOME", (run / "home").string()}});
        EXPECT_EQ(r.exitCode, 0) << "--draw-every " << n << ": " << r.err;
        return run;
    }

    fs::path dir;
};

TEST_P(DrawEvery, SameFilesAsEveryFrameDrawn)
{
    const fs::path everyRun = play(1), sparseRun = play(30);
    const std::map<std::string, std::string> every = filesBelow(everyRun);
    const std::map<std::string, std::string> sparse = filesBelow(sparseRun);
    ASSERT_FALSE(HasFailure());

    std::vector<std::string> names, otherNames;
    for (const auto& [name, bytes] : every)
        names.push_back(name);
    for (const auto& [name, bytes] : sparse)
        otherNames.push_back(name);
    ASSERT_EQ(names, otherNames);

    int pictures = 0;
    for (const auto& [name, bytes] : every) {
        const std::string& other = sparse.at(name);
        if (fs::path(name).extension() == ".json")
            EXPECT_EQ(comparableState(bytes, everyRun.string()), comparableState(other, sparseRun.string())) << name;
        else
            EXPECT_TRUE(bytes == other) << name << " differs";
        pictures += fs::path(name).extension() == ".png" ? 1 : 0;
    }
    EXPECT_GT(pictures, 0) << "the script took no pictures to compare";
}

INSTANTIATE_TEST_SUITE_P(Scripts, DrawEvery, testing::Values(
    // The first level styled to three stars: hair re-renders, the result dialog's photo.
    ScriptCase{"level01", true, "", "tests/host/levels/scripts/level01.script", "216x384"},
    // The demo: the welcome scene's customers, the salon, the level list, the photo wall.
    ScriptCase{"game_tour", true, "", "host/demo/game_tour.script", "216x384"},
    // The testbed's scene flow: a photo in the snapshot frame saved to both albums.
    ScriptCase{"photo_album", false, "sceneflow", "tests/host/drawevery/photo_album.script", "216x384"}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST(DrawEveryOptions, ACountBelowOneIsRefusedByName)
{
    const hosttest::HostRun r = hosttest::runProgram(
        FROSTLOCKS_TESTBED_EXE, {"sprites", "--headless", "--script", "none", "--out", "none", "--draw-every", "0"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--draw-every"), std::string::npos) << r.err;
}

} // namespace
