// The localised format-2 reader: labels named by a text id take its style and text, labels
// named by a style take the style, other labels keep the ordinary options; every label is laid
// out at twice its size and shown at half scale.

#include "LayoutFixture.h"

#include "engine/media/Label.h"
#include "game/data/FontsSingle.h"
#include "game/layout/TGLayerJsonEx.h"

using layouttest::layoutText;

namespace {

// Needs its own build because the base class makes and keeps TGLayerJson2x objects through its own
// path. This one holds a single layout, so a test calls build once.
class LayoutExLabelTest : public layouttest::LayoutTest {
protected:
    void SetUp() override
    {
        // The base comes first: it sets the resource root and the search paths through which files
        // are found.
        LayoutTest::SetUp();
        FontsSingle::getInstance()->loadStyleFile();
    }
    void TearDown() override
    {
        // The layout is released before the base clears the autorelease pool and resets the search
        // paths.
        if (_layout) {
            _layout->release();
            _layout = nullptr;
        }
        LayoutTest::TearDown();
    }
    TGLayerJsonEx* build(const std::string& labels)
    {
        _layout = TGLayerJsonEx::createWithJsonText(layoutText(labels), "ex.json");
        // A failed read is passed on as null, for the test to check. Otherwise the reference taken
        // here is the one TearDown gives back.
        if (_layout)
            _layout->retain();
        return _layout;
    }

private:
    TGLayerJsonEx* _layout = nullptr;
};

// The pieces are pasted into the JSON unescaped, so a quote or backslash in them would break the
// text. "extra" is a list of further members without a leading comma.
std::string label(const std::string& name, const std::string& userData, const std::string& text,
                  const std::string& extra = "")
{
    return R"({"Name": ")" + name + R"(", "ctype": "TextObjectData", "UserData": ")" + userData +
           R"(", "LabelText": ")" + text + R"(", "Scale": {"ScaleX": 2, "ScaleY": 2})" +
           (extra.empty() ? "" : ", " + extra) + "}";
}

TEST_F(LayoutExLabelTest, LabelsTakeTheStyleAndTextOfTheirTextIdOrStyle)
{
    ASSERT_FALSE(FontsSingle::getInstance()->getStyleFileText().empty());
    FontsSingle::_fontsConfig win, style1;
    // These are the styles the first two labels are expected to end up with. Comparing with the
    // loaded values keeps the test valid when the style file changes.
    ASSERT_TRUE(FontsSingle::getInstance()->getFontsConfig("fonts_css_2", win));
    ASSERT_TRUE(FontsSingle::getInstance()->getFontsConfig("fonts_css_1", style1));

    TGLayerJsonEx* layout = build(label("win", "fid_p002_win", "from the layout") + "," +
                                  label("styled", "fonts_css_1", "Styled", R"("IsCustomSize": true, "Size": {"X": 300, "Y": 40})") +
                                  "," + label("plain", "nothing", "Plain", R"("FontSize": 18)") + "," +
                                  label("unknownId", "fid_not_there", "Kept"));
    ASSERT_NE(layout, nullptr);

    engine::Label* winLabel = layout->getSubLabel("win");
    ASSERT_NE(winLabel, nullptr);
    EXPECT_EQ(winLabel->getString(), "WIN"); // the id replaces the text
    EXPECT_EQ(winLabel->getTTFConfig().fontFilePath, win.fontFile);
    // The label is laid out at double the style's size and scaled by 0.5 at the end, so it appears
    // at the style's own size.
    EXPECT_FLOAT_EQ(winLabel->getTTFConfig().fontSize, 2.0f * float(win.fontSize));
    auto* kept = dynamic_cast<TGLayerJsonUserString*>(winLabel->getUserObject());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getValue(), "fid_p002_win");

    engine::Label* styled = layout->getSubLabel("styled");
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(styled->getString(), "Styled");
    EXPECT_FLOAT_EQ(styled->getTTFConfig().fontSize, 2.0f * float(style1.fontSize));
    // The width comes from the custom size unchanged, without the doubling of the font size, and
    // the height is 0 instead of the 40 in the layout.
    EXPECT_FLOAT_EQ(styled->getDimensions().width, 300.0f);
    EXPECT_FLOAT_EQ(styled->getDimensions().height, 0.0f);

    // No id and no style: the ordinary label options.
    engine::Label* plain = layout->getSubLabel("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getString(), "Plain");
    EXPECT_EQ(plain->getUserObject(), nullptr);
    engine::Label* unknown = layout->getSubLabel("unknownId");
    ASSERT_NE(unknown, nullptr);
    // An id that is not found must leave the layout's own text in place, not an empty label.
    EXPECT_EQ(unknown->getString(), "Kept");

    // Every label's JSON asks for a scale of 2, yet all four end at 0.5, whichever way their style
    // was chosen.
    for (const char* name : {"win", "styled", "plain", "unknownId"}) {
        EXPECT_FLOAT_EQ(layout->getSubLabel(name)->getScaleX(), 0.5f) << name;
        EXPECT_FLOAT_EQ(layout->getSubLabel(name)->getScaleY(), 0.5f) << name;
    }
}

} // namespace
