// The two toolkit testbed scenes driven headless by their scripts under scripts/, the way a
// user of the automation interface drives them: the state file must show what each gesture
// did and the screenshots must show the looks. A failed run keeps its folder for a look.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/ImageCodec.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

class TGSceneScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::temp_directory_path() / ("frostlocks-toolkit-" + std::to_string(getpid()) + "-" + name);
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

    // Runs the scene with scripts/<script>; true when the run succeeded.
    bool runScene(const std::string& scene, const std::string& script)
    {
        const fs::path scriptFile = fs::path(FROSTLOCKS_TOOLKIT_SCRIPTS) / script;
        std::map<std::string, std::string> env{{"XDG_DATA_HOME", (dir / "xdg").string()},
                                               {"HOME", (dir / "home").string()}};
        const hosttest::HostRun run = hosttest::runProgram(
            FROSTLOCKS_TESTBED_EXE,
            {scene, "--headless", "--script", scriptFile.string(), "--out", (dir / "out").string()}, env);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.exitCode == 0;
    }

    rapidjson::Document state(const std::string& file)
    {
        rapidjson::Document doc;
        const std::string text = hosttest::readText((dir / "out" / file).string());
        doc.Parse(text.c_str(), text.size());
        EXPECT_FALSE(doc.HasParseError()) << text;
        return doc;
    }

    // The world centre of a named node from the state's node list.
    static engine::Vec2 nodeAt(const rapidjson::Document& doc, const char* name)
    {
        for (const auto& node : doc["nodes"].GetArray())
            if (std::string(node["name"].GetString()) == name)
                return engine::Vec2(node["x"].GetFloat(), node["y"].GetFloat());
        ADD_FAILURE() << "no node " << name;
        return engine::Vec2(-1, -1);
    }

    // A screenshot's pixel at a design point (the window is 768 x 1363 design units, y up).
    engine::Color4B pixel(const std::string& shot, int x, int y)
    {
        std::ifstream in(dir / "out" / shot, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::optional<engine::Image> image = engine::ImageCodec::decode(bytes);
        if (!image) {
            ADD_FAILURE() << "no picture " << shot;
            return engine::Color4B();
        }
        return image->at(x, image->height - 1 - y);
    }
    static int brightness(engine::Color4B c) { return c.r + c.g + c.b; }

    fs::path dir;
};

} // namespace

TEST_F(TGSceneScriptTest, TouchSceneDragsClicksAndShowsThePressedLooks)
{
    ASSERT_TRUE(runScene("toolkit-touch", "toolkit_touch.script"));
    const rapidjson::Document doc = state("touch.json");
    EXPECT_EQ(nodeAt(doc, "dragFree"), engine::Vec2(300, 1000));
    EXPECT_EQ(nodeAt(doc, "dragHorizontal"), engine::Vec2(638, 1130)) << "along the rail, stopped at its end";
    EXPECT_EQ(nodeAt(doc, "dragInRect"), engine::Vec2(170, 800)) << "held at the rectangle's corner";
    const auto& toolkit = doc["toolkit"];
    EXPECT_EQ(toolkit["clicks"].GetInt(), 3) << "the straying finger on the box is no click";
    EXPECT_EQ(toolkit["doubleBoxClicks"].GetInt(), 1);
    EXPECT_EQ(toolkit["doubleClicks"].GetInt(), 1);
    EXPECT_EQ(toolkit["freeMoveEnded"].GetInt(), 1);
    EXPECT_TRUE(toolkit["selected"].GetBool());
    EXPECT_EQ(toolkit["activeTouch"].GetInt(), -1);

    // The pressed box is darker while held than before; the selected one stays darker.
    EXPECT_LT(brightness(pixel("05_pressed.png", 200, 140)), brightness(pixel("00_start.png", 200, 140)) - 100);
    EXPECT_LT(brightness(pixel("06_selected.png", 568, 140)), brightness(pixel("00_start.png", 568, 140)) - 100);
}

TEST_F(TGSceneScriptTest, ButtonsSceneAnimatesRefusesBouncingClicksAndGreysOut)
{
    ASSERT_TRUE(runScene("toolkit-buttons", "toolkit_buttons.script"));
    const rapidjson::Document doc = state("buttons.json");
    const auto& clicks = doc["toolkit"]["clicks"];
    EXPECT_EQ(clicks["buttonScale"].GetInt(), 2) << "the tap during the bounce gives no click";
    EXPECT_EQ(clicks["buttonPress"].GetInt(), 1) << "the finger that left the press button gives no click";
    EXPECT_EQ(clicks["buttonPlain"].GetInt(), 1);
    EXPECT_EQ(clicks["buttonSuffix"].GetInt(), 1);
    EXPECT_EQ(clicks["buttonWide"].GetInt(), 1);
    EXPECT_EQ(clicks["grayTarget"].GetInt(), 0) << "greyed out and disabled";
    EXPECT_TRUE(doc["toolkit"]["grayTarget"]["gray"].GetBool());

    // Held: the press button is squashed to 0.8 of its 120-point height, so its top edge
    // (at 1240 when at rest) shows background.
    const engine::Color4B restTop = pixel("00_start.png", 618, 1236);
    const engine::Color4B heldTop = pixel("02_press_held.png", 618, 1236);
    EXPECT_GT(brightness(restTop), brightness(heldTop) + 100);
    // The grey target has equal channels; at the start it is green.
    const engine::Color4B grey = pixel("06_gray.png", 568, 340);
    EXPECT_NEAR(grey.r, grey.g, 3);
    EXPECT_NEAR(grey.g, grey.b, 3);
    const engine::Color4B green = pixel("00_start.png", 568, 340);
    EXPECT_GT(green.g, green.r + 40);
}
