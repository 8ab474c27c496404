// The testbed's format-1 scene driven headless: the layout arrives through the background
// preloader and the factory, in sprite-sheet mode; the list shows its first gift at its top;
// the looping animation keeps playing; the button shows its pressed picture while held.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/render/ImageCodec.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreenHeight = 1363;

bool near(engine::Color4B a, int r, int g, int b, int tolerance = 8)
{
    return std::abs(a.r - r) <= tolerance && std::abs(a.g - g) <= tolerance && std::abs(a.b - b) <= tolerance;
}

class LayoutV1SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("frostlocks-layout-v1-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::map<std::string, std::string> env{{"XDG_DATA_HOME", (dir / "xdg").string()},
                                                     {"HOME", (dir / "home").string()}};
        const hosttest::HostRun result = hosttest::runProgram(
            FROSTLOCKS_TESTBED_EXE,
            {"layout-v1", "--headless", "--script", std::string(FROSTLOCKS_LAYOUT_SCRIPTS) + "/layout_v1.script",
             "--out", (dir / "out").string()},
            env);
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(dir);
        else
            std::fprintf(stderr, "pictures and state kept in %s\n", dir.string().c_str());
    }
    rapidjson::Document state(const std::string& file)
    {
        rapidjson::Document doc;
        const std::string text = hosttest::readText((dir / "out" / file).string());
        doc.Parse(text.c_str(), text.size());
        EXPECT_FALSE(doc.HasParseError()) << file;
        return doc;
    }
    // The colour at a point of the design space (y up).
    engine::Color4B pixel(const std::string& file, int x, int y)
    {
        std::ifstream in(dir / "out" / file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::optional<engine::Image> image = engine::ImageCodec::decode(bytes);
        EXPECT_TRUE(image) << file;
        return image ? image->at(x, kScreenHeight - 1 - y) : engine::Color4B();
    }

    fs::path dir;
};

TEST_F(LayoutV1SceneTest, PreloadsBuildsAndPlaysTheFormat1Layout)
{
    if (HasFatalFailure())
        return;
    const rapidjson::Document s0 = state("s0.json");
    const auto& first = s0["layoutV1"];
    EXPECT_EQ(first["completeEvents"].GetInt(), 1);
    ASSERT_TRUE(first["built"].GetBool());
    EXPECT_TRUE(first["spriteSheetMode"].GetBool());
    EXPECT_EQ(first["listItems"].GetInt(), 5);
    EXPECT_TRUE(first["swayPlaying"].GetBool());
    // The card (600 x 1000, anchored in the middle at 384, 680) counts its children from its
    // middle: the list at (-150, -380) sits at (234, 300) on the screen.
    const auto& nodes = first["nodes"];
    EXPECT_NEAR(nodes["list"]["worldX"].GetDouble(), 234.0, 0.01);
    EXPECT_NEAR(nodes["list"]["worldY"].GetDouble(), 300.0, 0.01);
    // The first gift's top (96 high) is moved down to the list's top at 600.
    EXPECT_NEAR(nodes["gift0"]["worldY"].GetDouble() + 48.0, 600.0, 0.01);
    EXPECT_NEAR(nodes["gift0"]["width"].GetDouble(), 96.0, 0.01); // a frame of the sheet

    const rapidjson::Document s1 = state("s1.json");
    const auto& later = s1["layoutV1"];
    EXPECT_TRUE(later["swayPlaying"].GetBool());
    EXPECT_FALSE(later["dropPlaying"].GetBool());
    EXPECT_NE(later["nodes"]["tree"]["rotation"].GetDouble(), nodes["tree"]["rotation"].GetDouble());

    const rapidjson::Document s2 = state("s2.json");
    EXPECT_EQ(s2["layoutV1"]["plays"].GetInt(), 1);
    EXPECT_TRUE(s2["layoutV1"]["dropPlaying"].GetBool());

    // Left of the title, inside the button: the pressed picture while held, not a darker blue.
    const engine::Color4B held = pixel("pressed.png", 349, 650);
    const engine::Color4B free = pixel("released.png", 349, 650);
    EXPECT_TRUE(near(held, 235, 150, 40)) << int(held.r) << "," << int(held.g) << "," << int(held.b);
    EXPECT_TRUE(near(free, 70, 110, 220)) << int(free.r) << "," << int(free.g) << "," << int(free.b);
    // Gifts below the list's window are clipped away.
    EXPECT_TRUE(near(pixel("built.png", 360, 560), 60, 170, 90));
    EXPECT_TRUE(near(pixel("built.png", 360, 290), 0, 0, 0, 2));
}

} // namespace
