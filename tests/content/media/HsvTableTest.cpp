// The dye colour table: each entry's colour matrix must turn the base hair colour into the dye.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/media/ColorMatrix.h"
#include "content/media/MediaAssets.h"

namespace {

using mediatest::dyeMatrix;

struct Hsv {
    float h = 0.0f, s = 1.0f, v = 1.0f;
};

// Reads the table the way the game does: the first child of a name wins, missing members take
// their defaults.
std::map<std::string, Hsv> readHsvTable(const std::string& json)
{
    std::map<std::string, Hsv> table;
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("Content"))
        return table;
    const auto& inner = doc["Content"];
    if (!inner.IsObject() || !inner.HasMember("Content") || !inner["Content"].HasMember("ObjectData"))
        return table;
    const auto& data = inner["Content"]["ObjectData"];
    if (!data.HasMember("Children") || !data["Children"].IsArray())
        return table;
    for (const auto& child : data["Children"].GetArray()) {
        if (!child.IsObject() || !child.HasMember("Name") || !child["Name"].IsString() || !child.HasMember("HSV"))
            continue;
        const auto& hsv = child["HSV"];
        Hsv entry;
        if (hsv.HasMember("X") && hsv["X"].IsNumber())
            entry.h = hsv["X"].GetFloat();
        if (hsv.HasMember("Y") && hsv["Y"].IsNumber())
            entry.s = hsv["Y"].GetFloat();
        if (hsv.HasMember("Z") && hsv["Z"].IsNumber())
            entry.v = hsv["Z"].GetFloat();
        table.emplace(child["Name"].GetString(), entry);
    }
    return table;
}

TEST(HsvTable, ReferenceMatrixKeepsIdentityAndGreyLuminance)
{
    const mediatest::Mat3 identity = dyeMatrix(0.0f, 1.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(identity.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    const auto grey = dyeMatrix(1.3f, 0.0f, 0.5f).apply({1.0f, 0.0f, 0.0f});
    for (float channel : grey)
        EXPECT_NEAR(channel, 0.5f * 0.3086f, 1e-4f);
}

TEST(HsvTable, EveryShaderDyeTurnsTheBaseColourIntoItsOwn)
{
    const std::string json = mediatest::readAssetText("game/json/hsv.json");
    ASSERT_FALSE(json.empty()) << "game/json/hsv.json is missing from " << mediatest::assetsDir();
    const auto table = readHsvTable(json);
    for (const mediatest::ShaderDye& dye : mediatest::kShaderDyes) {
        SCOPED_TRACE(dye.key);
        const auto found = table.find(dye.key);
        ASSERT_NE(found, table.end());
        const Hsv& hsv = found->second;
        const auto out = dyeMatrix(hsv.h, hsv.s, hsv.v).apply({float(mediatest::kBaseR), float(mediatest::kBaseG),
                                                               float(mediatest::kBaseB)});
        const float target[3] = {float(dye.r), float(dye.g), float(dye.b)};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(std::clamp(out[c], 0.0f, 255.0f), target[c], 4.0f) << "channel " << c;
    }
}

} // namespace
