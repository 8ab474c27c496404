// The effects testbed scene run headless: its screenshot shows the grey look grey, the
// recolouring green, the blur spread past its source's rim, and the blend equations over the
// same grey panel as their maths give them.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/render/ImageCodec.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

// The scene's grid: four columns of 192 units, rows of 318 units from y = 1290 down; the
// picture of a tile is 30 units above the middle of its cell.
engine::Vec2 tileCentre(int index)
{
    return engine::Vec2(192.0f * (float(index % 4) + 0.5f), 1290.0f - 318.0f * (float(index / 4) + 0.5f) + 30.0f);
}

enum Tile { kSource = 0, kColorHsl = 9, kBlur = 10, kGray = 12, kAdd = 13, kSubtract = 14, kReverse = 15 };

class EffectsSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("frostlocks-effects-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(dir);
        else
            std::fprintf(stderr, "pictures kept in %s\n", dir.string().c_str());
    }

    engine::Color4B at(const engine::Image& image, int tile, float dx, float dy) const
    {
        const engine::Vec2 c = tileCentre(tile);
        const float scale = float(image.width) / 768.0f;
        return image.at(int((c.x + dx) * scale), image.height - 1 - int((c.y + dy) * scale));
    }

    fs::path dir;
};

int brightness(engine::Color4B c) { return c.r + c.g + c.b; }

TEST_F(EffectsSceneTest, ScreenshotShowsEachEffect)
{
    const std::map<std::string, std::string> env{{"XDG_DATA_HOME", (dir / "xdg").string()},
                                                 {"HOME", (dir / "home").string()}};
    const hosttest::HostRun run = hosttest::runProgram(
        FROSTLOCKS_TESTBED_EXE,
        {"effects", "--headless", "--script", FROSTLOCKS_EFFECTS_SCRIPT, "--out", (dir / "out").string()}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(dir / "out" / "effects.png", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const std::optional<engine::Image> image = engine::ImageCodec::decode(bytes);
    ASSERT_TRUE(image.has_value());

    // A coloured part of the bauble, left of the middle, below the highlight.
    const float dx = -40.0f, dy = -30.0f;
    const engine::Color4B source = at(*image, kSource, dx, dy);
    EXPECT_GT(std::max({source.r, source.g, source.b}) - std::min({source.r, source.g, source.b}), 100);
    const engine::Color4B gray = at(*image, kGray, dx, dy);
    EXPECT_NEAR(gray.r, gray.g, 2);
    EXPECT_NEAR(gray.g, gray.b, 2);
    const engine::Color4B recoloured = at(*image, kColorHsl, dx, dy);
    EXPECT_GT(recoloured.g, recoloured.r + 40);
    EXPECT_GT(recoloured.g, recoloured.b + 40);

    // The blur spreads the bauble past its rim (at 72 units from its middle): just outside it
    // the blurred tile is no longer the background the plain tile shows there.
    const engine::Color4B rimOutside = at(*image, kSource, -74.0f, 0.0f);
    const engine::Color4B blurredRim = at(*image, kBlur, -74.0f, 0.0f);
    EXPECT_GT(std::abs(blurredRim.r - rimOutside.r) + std::abs(blurredRim.g - rimOutside.g) +
                  std::abs(blurredRim.b - rimOutside.b),
              30);

    // Over the grey panel, where the picture is opaque: add and subtract both give the
    // picture (the panel is weighted by zero), reverse subtract takes it from zero: black.
    const engine::Color4B add = at(*image, kAdd, dx, dy);
    const engine::Color4B subtract = at(*image, kSubtract, dx, dy);
    const engine::Color4B reverse = at(*image, kReverse, dx, dy);
    EXPECT_NEAR(brightness(add), brightness(source), 6);
    EXPECT_NEAR(brightness(subtract), brightness(add), 6);
    EXPECT_LT(brightness(reverse), 30);
    // Around the disc of the subtract tile the transparent pixels subtract nothing from
    // nothing: black; the add tile keeps its panel grey there.
    EXPECT_LT(brightness(at(*image, kSubtract, -70.0f, -70.0f)), 30);
    EXPECT_NEAR(at(*image, kAdd, -70.0f, -70.0f).r, 128, 3);
}

} // namespace
