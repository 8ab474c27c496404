// FontsSingle with the engine-label backend: the game's own style file turned into labels.

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/media/Label.h"
#include "game/data/DataTestSupport.h"
#include "game/data/FontsLabelBackendEngine.h"
#include "game/data/FontsSingle.h"
#include "game/data/FontsTemplate.h"

namespace {

// Installs the engine backend in the shared FontsSingle and loads the game's style file before
// each test. The tests ask FontsSingle for labels by style name or text id, then read the look
// back from the engine::Label they get.
class EngineLabels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigLanguageSetting::instance()->setCurLanguage(0);
        FontsLabelBackendEngine::install();
        fonts()->loadStyleFile();
        // Without style text the lookups would find no styles and the tests would fail on
        // misleading values. A fatal failure here skips the test body, while TearDown still runs.
        ASSERT_FALSE(fonts()->getStyleFileText().empty()) << "is the asset tree built?";
    }
    void TearDown() override
    {
        // FontsSingle and the FontsTemplate table outlive the test, so the backend and the records
        // are dropped here. Clearing the pool comes last and lets go of labels that no node took
        // over.
        fonts()->setLabelBackend(nullptr);
        ConfigDataTemplate<FontsTemplate>::Release();
        engine::AutoreleasePool::getInstance().clear();
    }
    static FontsSingle* fonts() { return FontsSingle::getInstance(); }

    DataStage stage;
};

} // namespace

TEST_F(EngineLabels, AStyleGivesALabelAtTwiceItsFontSizeShownAtHalfWithItsOutlineAndColours)
{
    // fonts_css_2: 64, the display face Lobster, outline (200, 40, 60) of 4, shadow (120, 20, 40) at
    // (3, -3), text (255, 215, 80).
    engine::Label* label = fonts()->initLabelFromCssStyle("fonts_css_2", "WIN", 0);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "WIN");
    EXPECT_EQ(label->getFontKind(), engine::Label::FontKind::TrueType);
    EXPECT_NE(label->getTTFConfig().fontFilePath.find("fonts/lobster.otf"), std::string::npos);
    // The last argument of 0 means the style's own size: 64 is doubled to 128 for the glyphs, and
    // the scale of 0.5 shows them at 64 again.
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 128.0f);
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(label->getScaleY(), 0.5f);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    const engine::TextStyle& style = label->getTextStyle();
    EXPECT_TRUE(style.outlineEnabled);
    // Unlike the font size, the outline and the shadow offset are not doubled: 4 stays 4 and (3,
    // -3) stays (3, -3).
    EXPECT_EQ(style.outlineSize, 4);
    EXPECT_EQ(style.outlineColor, engine::Color4B(200, 40, 60, 255));
    EXPECT_TRUE(style.shadowEnabled);
    EXPECT_EQ(style.shadowColor, engine::Color4B(120, 20, 40, 255));
    EXPECT_EQ(style.shadowOffset, engine::Vec2(3, -3));
    EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 215, 80, 255));
    // The content size is measured before the label's own scale, so it is compared with 128 and
    // not 64. The factor of 0.9 leaves room for the font's metrics.
    EXPECT_GT(label->getContentSize().height, 128.0f * 0.9f);

    engine::Label* sized = fonts()->initLabelFromCssStyle("fonts_css_2", "WIN", 20);
    ASSERT_TRUE(sized);
    // The requested 20 is doubled just like a style's size.
    EXPECT_FLOAT_EQ(sized->getTTFConfig().fontSize, 40.0f) << "a given size wins over the style's";
}

TEST_F(EngineLabels, CustomSizeStylesFixTheDimensionsAndUnknownStylesUseTheSystemFont)
{
    engine::Label* boxed = fonts()->initLabelFromCssStyle("fonts_css_1", "I wanna have a haircut.", 0);
    ASSERT_TRUE(boxed);
    EXPECT_EQ(boxed->getDimensions(), engine::Size(880, 200));
    // With a fixed box the content size equals the dimensions, whatever the text itself would
    // measure.
    EXPECT_EQ(boxed->getContentSize(), engine::Size(880, 200));
    EXPECT_EQ(boxed->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(boxed->getVerticalAlignment(), engine::TextVAlignment::Center);

    engine::Label* plain = fonts()->initLabelFromCssStyle("no_such_style", "hi", 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getFontKind(), engine::Label::FontKind::System);
    // The fallback label is shown at half size as well, so its 36 appears as 18.
    EXPECT_FLOAT_EQ(plain->getSystemFontSize(), 36.0f);
    EXPECT_EQ(plain->getTextColor(), engine::Color4B(0, 0, 0, 255));
    EXPECT_FLOAT_EQ(plain->getScaleX(), 0.5f);
}

TEST_F(EngineLabels, LabelsGoIntoNodesAndReplaceLayoutLabels)
{
    // The node has no parent, so the RefPtr is what keeps it alive through the test.
    engine::RefPtr<engine::Node> button(engine::Node::create());
    button->setContentSize(engine::Size(200, 80));
    ASSERT_TRUE(fonts()->initLabelIntoCenterNode(button.get(), "fid_p002_win", engine::Vec2(9, -8.5f)));
    ASSERT_EQ(button->getChildrenCount(), 1u);
    auto* centred = dynamic_cast<engine::Label*>(button->getChildren()[0]);
    ASSERT_TRUE(centred);
    EXPECT_EQ(centred->getString(), "WIN");
    // The centre of the 200 x 80 button is (100, 40); adding the offset (9, -8.5) gives (109,
    // 31.5).
    EXPECT_EQ(centred->getPosition(), engine::Vec2(109, 31.5f));
    EXPECT_EQ(centred->getLocalZOrder(), FontsSingle::kCenterLabelZOrder);
    EXPECT_FALSE(fonts()->initLabelIntoCenterNode(button.get(), "fid_missing", engine::Vec2()));

    // A layout whose label "dia_text" (deeper down) names a text id at font size 52.
    engine::RefPtr<engine::Node> layout(engine::Node::create());
    engine::Node* panel = engine::Node::create();
    layout->addChild(panel);
    // The placeholder's string is a text id and not words to show; the words come from the
    // argument of the call below.
    engine::Label* placeholder = engine::Label::createWithTTF("fid_p002_dialog", "fonts/DejaVuSans.ttf", 52);
    placeholder->setName("dia_text");
    // Anchor, position and z-order are set to recognisable values, because the replacement has to
    // take over all three from the placeholder.
    placeholder->setAnchorPoint(engine::Vec2(0, 1));
    placeholder->setPosition(40, 300);
    panel->addChild(placeholder, 7);
    engine::RefPtr<engine::Node> target(engine::Node::create());
    engine::Label* replaced =
        fonts()->initLabelFromJsonFidAndLabel("dia_text", "Can you do me a favor?", layout.get(), target.get(), 0);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->getParent(), target.get());
    EXPECT_EQ(replaced->getString(), "Can you do me a favor?");
    // The placeholder's 52 is halved to 26 and then doubled like any other size, which brings it
    // back to 52.
    EXPECT_FLOAT_EQ(replaced->getTTFConfig().fontSize, 52.0f) << "half the layout's size, laid out at twice";
    EXPECT_EQ(replaced->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(replaced->getPosition(), engine::Vec2(40, 300));
    EXPECT_EQ(replaced->getLocalZOrder(), 7);
    EXPECT_EQ(fonts()->initLabelFromJsonFidAndLabel("nothing", "x", layout.get(), target.get(), 0), nullptr);
}

TEST_F(EngineLabels, ResettingAStyleReappliesItsLook)
{
    engine::Label* label = engine::Label::createWithTTF("WIN", "fonts/DejaVuSans.ttf", 40);
    // The style has no shadow, so the reset must switch this one off: a style replaces the old
    // look and is not merged into it.
    label->enableShadow();
    fonts()->resetLabelStyleFromFid(label, "fid_p002_current"); // fonts_css_3: outline 3, no shadow
    EXPECT_TRUE(label->getTextStyle().outlineEnabled);
    EXPECT_EQ(label->getTextStyle().outlineColor, engine::Color4B(230, 90, 140, 255));
    EXPECT_FALSE(label->getTextStyle().shadowEnabled);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 255, 255, 255));
}

TEST_F(EngineLabels, AFontFileThatCannotBeReadFallsBackToTheSystemFontWithTheStylesLook)
{
    FontsLabelRequest request;
    request.text = "WIN";
    // The file exists but holds no font, so the failure comes from reading the font and not from
    // finding its path.
    request.fontFile = stage.write("fonts/Broken.ttf", "this is not a font");
    request.fontSize = 40.0f;
    request.hAlignment = TextHAlignment::Right;
    request.look.outlineEnabled = true;
    request.look.outlineColor = engine::Color3B(200, 40, 60);
    request.look.outlineSize = 3;
    request.look.textColor = engine::Color4B(255, 215, 80, 255);
    FontsLabelBackendEngine backend;
    // The request goes straight to the backend, without FontsSingle or a style file in between.
    // The look set above must therefore survive the switch to the system font inside createLabel.
    engine::Label* label = backend.createLabel(request);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getFontKind(), engine::Label::FontKind::System);
    // On this path the size is used as it stands, 40 in and 40 out, while the backend still sets
    // the scale of 0.5.
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 40.0f);
    EXPECT_EQ(label->getString(), "WIN");
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Right);
    EXPECT_TRUE(label->getTextStyle().outlineEnabled);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 215, 80, 255));
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.5f);
}

TEST_F(EngineLabels, HugeStyleValuesAreBroughtIntoRangeAndStillDraw)
{
    // 2147483647 and -2147483648 are the ends of a 32-bit int, so doubling either before limiting
    // it would overflow. 1e30 and -3e9 do not fit an int, and 1e300 does not even fit a float.
    const std::string path = stage.write("huge_css.json", R"({"Content": {"Content": {"ObjectData": {"Children": [
        {"Name": "huge", "FontSize": 2147483647, "FontResource": {"Path": "fonts/DejaVuSans.ttf"},
         "IsCustomSize": true, "Size": {"X": 1e30, "Y": -5},
         "OutlineEnabled": true, "OutlineSize": 2147483647, "ShadowEnabled": true,
         "ShadowOffsetX": 1e300, "ShadowOffsetY": -3e9},
        {"Name": "negative", "FontSize": -2147483648, "OutlineEnabled": true, "OutlineSize": -2147483648,
         "FontResource": {"Path": "fonts/DejaVuSans.ttf"}}]}}}})");
    // The shared FontsSingle now uses this test file; the next SetUp loads the game's own again.
    fonts()->loadStyleFile(path);
    FontsSingle::_fontsConfig config;
    ASSERT_TRUE(fonts()->getFontsConfig("huge", config));
    // The values are limited when the config is read: "huge" stops at the upper bounds, and its
    // height of -5 becomes 0. "negative" below gives the lower bounds, a font size of 1 and an
    // outline of 0.
    EXPECT_EQ(config.fontSize, 256);
    EXPECT_EQ(config.outlineSize, 32);
    EXPECT_EQ(config.shadowOffset, engine::Vec2(128, -128));
    EXPECT_EQ(config.size, engine::Size(8192, 0));
    ASSERT_TRUE(fonts()->getFontsConfig("negative", config));
    EXPECT_EQ(config.fontSize, 1);
    EXPECT_EQ(config.outlineSize, 0);

    for (const char* style : {"huge", "negative"}) {
        // A size of 0 takes the limited values, so "huge" asks for a font of 2 * 256 = 512 and
        // "negative" for one of 2.
        engine::Label* label = fonts()->initLabelFromCssStyle(style, "Hi", 0);
        ASSERT_TRUE(label) << style;
        EXPECT_GT(label->getContentSize().width, 0.0f) << style;
    }
}
