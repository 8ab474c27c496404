/*
 * Feeds small JSON texts to the typed readers of RapidJsonUtils and pins down what they return for
 * present, missing and wrongly typed members. Most cases go through the local parse helper and
 * then read single members by name, each with a fallback. The last test covers the step before
 * that: turning text into a document under a limit on nesting depth.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "game/data/RapidJsonUtils.h"

namespace {

using J = RapidJsonUtils;

// EXPECT is used because ASSERT works only in functions returning void. The document is move-only
// and leaves by value; Parse copies the strings it needs, so the text may go away.
rapidjson::Document parse(const char* json)
{
    rapidjson::Document document;
    document.Parse(json);
    EXPECT_FALSE(document.HasParseError()) << json;
    return document;
}

TEST(RapidJsonUtils, ColourComponentsAreTruncatedAndCutToALowByte)
{
    const auto d = parse(R"({"C": {"R": 300, "G": 10.9}, "N": {"R": -1, "G": 256, "B": 1e30}, "S": "red"})");
    // 300 keeps its low byte, 300 - 256 = 44; 10.9 drops its fraction to 10; the absent B becomes
    // 255.
    EXPECT_EQ(J::parseJsonColor(d, "C"), engine::Color3B(44, 10, 255));
    // -1 has the low byte 255 and 256 has 0. 1e30 is far outside the range of any built-in
    // integer, where a plain cast would be undefined, and is expected to give 0.
    EXPECT_EQ(J::parseJsonColor(d, "N"), engine::Color3B(255, 0, 0));
    EXPECT_EQ(J::parseJsonColor(d, "missing"), engine::Color3B::WHITE);
    EXPECT_EQ(J::parseJsonColor(d, "S"), engine::Color3B::WHITE);
}

TEST(RapidJsonUtils, OnlyTheLiteralTrueIsTrue)
{
    const auto d = parse(R"({"one": 1, "t": true, "f": false, "s": "true"})");
    // The fallback is true on purpose: a false result shows that a present value of the wrong type
    // does not fall back. Only a missing member does.
    EXPECT_FALSE(J::rapidJson_getBool(d, "one", true));
    EXPECT_FALSE(J::rapidJson_getBool(d, "s", true));
    EXPECT_FALSE(J::rapidJson_getBool(d, "f", true));
    EXPECT_TRUE(J::rapidJson_getBool(d, "t", false));
    EXPECT_TRUE(J::rapidJson_getBool(d, "missing", true));
}

TEST(RapidJsonUtils, NumbersOfEveryStoredKindReadAsDoubles)
{
    // Each number needs a different storage kind: 4000000000 is above the signed 32-bit maximum of
    // 2147483647, -9000000000 needs 64 bits, and 18000000000000000000 fits only an unsigned 64-bit
    // integer.
    const auto d = parse(R"({"i": -7, "u": 4000000000, "i64": -9000000000, "u64": 18000000000000000000,
                            "d": 2.5, "s": "3", "n": null})");
    EXPECT_DOUBLE_EQ(J::rapidJson_getDouble(d, "i", 0), -7.0);
    EXPECT_DOUBLE_EQ(J::rapidJson_getDouble(d, "u", 0), 4000000000.0);
    EXPECT_DOUBLE_EQ(J::rapidJson_getDouble(d, "i64", 0), -9000000000.0);
    EXPECT_DOUBLE_EQ(J::rapidJson_getDouble(d, "u64", 0), 18000000000000000000.0);
    EXPECT_DOUBLE_EQ(J::rapidJson_getDouble(d, "d", 0), 2.5);
    EXPECT_DOUBLE_EQ(J::rapidJson_getDouble(d, "s", 9), 9.0); // a text is no number
    EXPECT_DOUBLE_EQ(J::rapidJson_getDouble(d, "missing", 9), 9.0);
    EXPECT_EQ(J::rapidJson_getInt(d, "i", 0), -7);
    EXPECT_EQ(J::rapidJson_getInt(d, "d", 0), 2);
    EXPECT_EQ(J::rapidJson_getInt(d, "n", 14), 14);
    EXPECT_EQ(J::rapidJson_getString(d, "s", "x"), "3");
    EXPECT_EQ(J::rapidJson_getString(d, "i", "x"), "x");
}

TEST(RapidJsonUtils, AlignmentsFollowTheEditorsNames)
{
    struct Case {
        const char* json;
        TextHAlignment h;
        TextVAlignment v;
    };
    // Left and Top are expected only when the members are absent. Present names other than the
    // centre ones, HT_Left and VT_Top included, read as Right and Bottom.
    const Case cases[] = {
        {R"({"HorizontalAlignmentType": "HT_Center", "VerticalAlignmentType": "VT_Center"})",
         TextHAlignment::Center, TextVAlignment::Center},
        {R"({"HorizontalAlignmentType": "HT_Right", "VerticalAlignmentType": "VT_Bottom"})",
         TextHAlignment::Right, TextVAlignment::Bottom},
        {R"({"HorizontalAlignmentType": "HT_Left", "VerticalAlignmentType": "VT_Top"})",
         TextHAlignment::Right, TextVAlignment::Bottom},
        {R"({})", TextHAlignment::Left, TextVAlignment::Top},
    };
    for (const Case& c : cases) {
        const auto d = parse(c.json);
        EXPECT_EQ(J::parseJsonTextHAlignment(d), c.h) << c.json;
        EXPECT_EQ(J::parseJsonTextVAlignment(d), c.v) << c.json;
    }
}

TEST(RapidJsonUtils, VectorsTakeInnerDefaultsAndWholeDefaults)
{
    // Each object lacks some components, which separates the fallback of one component from that
    // of the whole value: a partial HSV fills with 1, a missing one is all 0; a partial anchor
    // fills with 0, a missing one is 0.5, 0.5.
    const auto d = parse(R"({"HSV": {"X": 0.25}, "Anchor": {"ScaleX": 1}, "Size": {"Y": 40}})");
    EXPECT_EQ(J::parseJsonHSV(d, "HSV"), (J::Vec3{0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(J::parseJsonHSV(d, "missing"), (J::Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(J::parseJsonAchor(d, "Anchor"), engine::Vec2(1.0f, 0.0f));
    EXPECT_EQ(J::parseJsonAchor(d, "missing"), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(J::parseJsonSize(d, "Size"), engine::Size(0.0f, 40.0f));
    EXPECT_EQ(J::parseJsonSize(d, "missing"), engine::Size(0.0f, 0.0f));
}

TEST(RapidJsonUtils, AValueThatIsNoObjectGivesDefaults)
{
    // RapidJSON asserts when a member is looked up in a value that is not an object, so the
    // readers have to test the kind first.
    const auto d = parse(R"([1, 2, 3])");
    EXPECT_EQ(J::rapidJson_getString(d, "Name", "none"), "none");
    EXPECT_EQ(J::rapidJson_getInt(d, "FontSize", 14), 14);
    EXPECT_EQ(J::parseJsonColor(d, "CColor"), engine::Color3B::WHITE);
    EXPECT_EQ(J::parseJsonTextHAlignment(d), TextHAlignment::Left);
}

} // namespace

TEST(RapidJsonUtils, DocumentsParseUpToTheDepthLimit)
{
    const auto nested = [](int depth, const std::string& inner) {
        return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
    };
    struct Case {
        std::string text;
        bool parses;
    };
    // The pair at kMaxDepth and one above it fixes the limit as inclusive. RapidJSON's default
    // parser recurses once per level, so the texts with 200000 open brackets must be turned down
    // before they reach it.
    const Case cases[] = {
        {nested(RapidJsonUtils::kMaxDepth, "1"), true},
        {nested(RapidJsonUtils::kMaxDepth + 1, "1"), false},
        {std::string(200000, '['), false},
        {std::string(200000, '{'), false},
        {nested(3, R"("[[[[{{{{\"[[[[")"), true},   // brackets in strings do not nest
        {"[1, 2", false},
        {"", false},
    };
    for (const Case& c : cases) {
        rapidjson::Document document;
        EXPECT_EQ(RapidJsonUtils::parseDocument(document, c.text, "test"), c.parses) << c.text.substr(0, 40);
        if (!c.parses) {
            // A refused text must leave the document null, so callers never see a half-built tree.
            EXPECT_TRUE(document.IsNull());
        }
    }
    // The outer object, the array and the inner object make 3. The bracket and the brace inside
    // strings do not count, and the escaped quote does not end its string.
    EXPECT_EQ(RapidJsonUtils::nestingDepth(R"({"a": ["]", {"b": "\"{"}]})"), 3);
}
