// The model3d testbed scene driven headless by model3d.script: a tap on the bouncing gift box
// hits it (and its green debug cube shows), a tap beside it misses.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/render/ImageCodec.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

class Model3DSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("frostlocks-model3d-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(dir);
        else
            std::fprintf(stderr, "pictures and state kept in %s\n", dir.string().c_str());
    }

    int hits(const std::string& file)
    {
        std::ifstream in(dir / "out" / file);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        if (doc.HasParseError() || !doc.HasMember("model3d")) {
            ADD_FAILURE() << "no model3d state in " << file;
            return -1;
        }
        return doc["model3d"]["hits"].GetInt();
    }

    // Pure green pixels (the debug cube's lines) in the picture.
    int greenPixels(const std::string& file)
    {
        std::ifstream in(dir / "out" / file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const std::optional<engine::Image> image = engine::ImageCodec::decode(bytes);
        if (!image) {
            ADD_FAILURE() << "no picture " << file;
            return -1;
        }
        int n = 0;
        // The upper two thirds: the big box, away from the small box's cube at the lower right.
        for (int y = 0; y < image->height * 2 / 3; ++y)
            for (int x = 0; x < image->width; ++x) {
                const engine::Color4B c = image->at(x, y);
                n += (c.g > 200 && c.r < 60 && c.b < 60) ? 1 : 0;
            }
        return n;
    }

    fs::path dir;
};

TEST_F(Model3DSceneTest, TapOnTheBoxHitsAndTapBesideItMisses)
{
    const std::map<std::string, std::string> env{{"XDG_DATA_HOME", (dir / "xdg").string()},
                                                 {"HOME", (dir / "home").string()}};
    const hosttest::HostRun run = hosttest::runProgram(
        FROSTLOCKS_TESTBED_EXE,
        {"model3d", "--headless", "--script", FROSTLOCKS_MODEL3D_SCRIPT, "--out", (dir / "out").string()}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(hits("02_hit.json"), 1);
    EXPECT_EQ(hits("03_miss.json"), 1);
    EXPECT_EQ(greenPixels("01_bouncing.png"), 0);
    EXPECT_GT(greenPixels("02_hit.png"), 200);
}

} // namespace
