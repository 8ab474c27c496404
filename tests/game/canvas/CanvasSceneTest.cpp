// The canvas testbed scene driven headless by canvas.script: the screenshot shows each pen's
// stroke where the finger went, the eraser's stroke through them, and after one undo the
// eraser's stroke gone with the others kept.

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

// The width of the scene in design units. at() divides the picture's width by it, so the tests can
// name points in design units whatever size the screenshot has.
constexpr float kDesignW = 768.0f;

class CanvasSceneTest : public ::testing::Test {
protected:
    // One testbed run serves the whole suite, since the tests only read the files it left. The
    // process id in the folder name keeps runs at the same time apart.
    static void SetUpTestSuite()
    {
        dir = new fs::path(fs::temp_directory_path() / ("frostlocks-canvas-" + std::to_string(getpid())));
        fs::remove_all(*dir);
        fs::create_directories(*dir);
        const std::map<std::string, std::string> env{{"XDG_DATA_HOME", (*dir / "xdg").string()},
                                                     {"HOME", (*dir / "home").string()}};
        run = new hosttest::HostRun(hosttest::runProgram(
            FROSTLOCKS_TESTBED_EXE,
            {"canvas", "--headless", "--script", FROSTLOCKS_CANVAS_SCRIPT, "--out", (*dir / "out").string()}, env));
    }
    static void TearDownTestSuite()
    {
        // The folder goes first, while dir still points to its path.
        fs::remove_all(*dir);
        delete run;
        delete dir;
    }

    // A file that is not there gives an empty byte list to the decoder, so callers check the
    // optional before they use the picture.
    static std::optional<engine::Image> shot(const std::string& file)
    {
        std::ifstream in(*dir / "out" / file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        return engine::ImageCodec::decode(bytes);
    }

    // The screenshot's pixel at a design point (origin lower left, y up).
    static engine::Color4B at(const engine::Image& image, float x, float y)
    {
        // The width alone gives the scale for both axes. A picture 1536 wide gives 2, so the point
        // (200, 1000) reads column 400, 2000 rows above the bottom one.
        const float scale = float(image.width) / kDesignW;
        return image.at(int(x * scale), image.height - 1 - int(y * scale));
    }

    // The four colour ranges do not overlap: white needs blue above 240 where the others cap it,
    // yellow and red part at green, and dark keeps red below 90.
    static bool isWhite(engine::Color4B c) { return c.r > 240 && c.g > 240 && c.b > 240; }
    static bool isRed(engine::Color4B c) { return c.r > 150 && c.g < 90 && c.b < 110; }
    static bool isYellow(engine::Color4B c) { return c.r > 200 && c.g > 160 && c.b < 100; }
    static bool isDark(engine::Color4B c) { return c.r < 90 && c.g < 90 && c.b < 110; }

    static fs::path* dir;
    static hosttest::HostRun* run;
};

fs::path* CanvasSceneTest::dir = nullptr;
hosttest::HostRun* CanvasSceneTest::run = nullptr;

TEST_F(CanvasSceneTest, ScreenshotShowsEachStrokeWhereTheFingerWent)
{
    ASSERT_EQ(run->exitCode, 0) << run->err;
    const std::optional<engine::Image> image = shot("01_drawn.png");
    ASSERT_TRUE(image.has_value());
    // These columns keep clear of x = 384, where the eraser's line crosses the strokes.
    for (const float x : {200.0f, 300.0f, 500.0f, 600.0f}) {
        EXPECT_TRUE(isRed(at(*image, x, 1000))) << "plain pen at " << x;
        EXPECT_TRUE(isYellow(at(*image, x, 600))) << "double pen at " << x;
        EXPECT_TRUE(isWhite(at(*image, x, 1100))) << "paper at " << x;
        EXPECT_TRUE(isWhite(at(*image, x, 450))) << "paper at " << x;
    }
    // The hue pen's line from (150, 850) to (620, 750): red discs turned towards orange.
    for (const float x : {250.0f, 500.0f}) {
        // The line falls 100 over 470 units: x = 250 gives a height of about 828.7, x = 500 about
        // 775.5.
        const engine::Color4B hue = at(*image, x, 850 - (x - 150) * 100 / 470.0f);
        EXPECT_GT(hue.r, hue.b + 60) << "hue pen at " << x;
        EXPECT_FALSE(isWhite(hue)) << "hue pen at " << x;
    }
    // The eraser's line down x = 384 takes the paper away: the dark scene shows through.
    for (const float y : {1100.0f, 1000.0f, 800.0f, 600.0f, 500.0f})
        EXPECT_TRUE(isDark(at(*image, 384, y))) << "eraser at " << y;
}

TEST_F(CanvasSceneTest, UndoTakesOnlyTheLastStrokeBack)
{
    ASSERT_EQ(run->exitCode, 0) << run->err;
    const std::optional<engine::Image> image = shot("02_undone.png");
    ASSERT_TRUE(image.has_value());
    // The first test finds the dark scene on this same column at y = 1000 and 600; here strokes
    // and paper are back.
    EXPECT_TRUE(isRed(at(*image, 384, 1000)));
    EXPECT_TRUE(isYellow(at(*image, 384, 600)));
    EXPECT_TRUE(isWhite(at(*image, 384, 900)));
    EXPECT_TRUE(isWhite(at(*image, 384, 500)));

    std::ifstream in(*dir / "out" / "02_undone.json");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    rapidjson::Document state;
    state.Parse(text.c_str(), text.size());
    ASSERT_FALSE(state.HasParseError()) << text;
    ASSERT_TRUE(state.HasMember("canvas"));
    const auto& canvas = state["canvas"];
    // The undo does not lower the stroke count. Four strokes pushed a snapshot each and the undo
    // took one, which leaves 3.
    EXPECT_EQ(canvas["strokes"].GetInt(), 4);
    EXPECT_EQ(canvas["undone"].GetInt(), 1);
    EXPECT_EQ(canvas["undoSize"].GetInt(), 3);
    EXPECT_STREQ(canvas["pen"].GetString(), "penEraser");
}

} // namespace
