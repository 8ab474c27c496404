// The dye colour table: each entry's colour matrix must turn the base hair colour into the dye.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/media/ColorMatrix.h"
#include "content/media/MediaAssets.h"

namespace {

using mediatest::dyeMatrix;

// With a zero angle the turns and shears cancel out, leaving the identity up to rounding.
TEST(HsvTable, ReferenceMatrixKeepsIdentityAndGreyLuminance)
{
    const mediatest::Mat3 identity = dyeMatrix(0.0f, 1.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(identity.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    // Saturation 0 leaves only luminance, which the hue turn of 1.3 does not change: pure red
    // gives 0.3086, halved by the value to about 0.154.
    const auto grey = dyeMatrix(1.3f, 0.0f, 0.5f).apply({1.0f, 0.0f, 0.0f});
    for (float channel : grey)
        EXPECT_NEAR(channel, 0.5f * 0.3086f, 1e-4f);
}

TEST(HsvTable, EveryShaderDyeTurnsTheBaseColourIntoItsOwn)
{
    const std::string json = mediatest::readAssetText("game/json/hsv.json");
    // A file that cannot be read comes back as empty text, so this names the real cause before
    // every dye fails as not found.
    ASSERT_FALSE(json.empty()) << "game/json/hsv.json is missing from " << mediatest::assetsDir();
    const auto table = mediatest::readHsvTable(json);
    for (const mediatest::ShaderDye& dye : mediatest::kShaderDyes) {
        SCOPED_TRACE(dye.key);
        const auto found = table.find(dye.key);
        ASSERT_NE(found, table.end());
        const mediatest::Hsv& hsv = found->second;
        // The matrix has no constant offset, so byte-range channels can go in without scaling to
        // 0..1.
        const auto out = dyeMatrix(hsv.h, hsv.s, hsv.v).apply({float(mediatest::kBaseR), float(mediatest::kBaseG),
                                                               float(mediatest::kBaseB)});
        const float target[3] = {float(dye.r), float(dye.g), float(dye.b)};
        // The matrix can push a channel outside the byte range, so it is clamped before comparing,
        // with 4 steps of tolerance.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(std::clamp(out[c], 0.0f, 255.0f), target[c], 4.0f) << "channel " << c;
    }
}

} // namespace
