/*
 * Checks how a text id becomes a label: the text table gives text and style name, the style file
 * gives font, size and look, and FontsSingle turns both into a request to a label backend. A
 * recording backend takes the requests, so no label is ever drawn. The fixture puts backend and
 * style file into the shared FontsSingle and takes them out again after each test. Further tests
 * compare the table with the written wish files of each language, and the last one checks which
 * voice files the start language leads to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "game/data/FontsSingle.h"
#include "game/data/FontsTemplate.h"
#include "game/data/LevelTemplate.h"

namespace {

using Fonts = ConfigDataTemplate<FontsTemplate>;

// Records what FontsSingle asks of the labels; labels are opaque handles.
class RecordingBackend : public FontsLabelBackend {
public:
    // The arguments of one addLabel call. The anchor is empty when the caller passed none.
    struct Added {
        engine::Node* parent;
        engine::Label* label;
        engine::Vec2 position;
        std::optional<engine::Vec2> anchor;
        int zOrder;
    };

    engine::Label* createLabel(const FontsLabelRequest& request) override
    {
        requests.push_back(request);
        // The address of a fresh deque element serves as the label. A deque does not move its
        // elements when it grows at the end, so handles stay valid and distinct. They must never
        // be dereferenced.
        return reinterpret_cast<engine::Label*>(&handles.emplace_back());
    }
    void applyLook(engine::Label* label, const FontsLabelLook& look) override { looks.push_back(look); }
    std::optional<LayoutLabelInfo> findLayoutLabel(engine::Node*, const std::string& childName) override
    {
        // A child that a test has not registered counts as missing from the layout.
        const auto it = layoutLabels.find(childName);
        return it == layoutLabels.end() ? std::nullopt : std::optional<LayoutLabelInfo>(it->second);
    }
    void addLabel(engine::Node* parent, engine::Label* label, const engine::Vec2& position,
                  const std::optional<engine::Vec2>& anchor, int zOrder) override
    {
        added.push_back({parent, label, position, anchor, zOrder});
    }
    // A fixed centre, so that the expected position of a centred label can be worked out by hand.
    engine::Vec2 getNodeCenter(engine::Node*) override { return {100.0f, 50.0f}; }

    std::vector<FontsLabelRequest> requests;
    std::vector<FontsLabelLook> looks;
    std::vector<Added> added;
    std::map<std::string, LayoutLabelInfo> layoutLabels;
    std::deque<int> handles;
};

// Two opaque node handles for the layout and the target.
int g_nodes[2];
// Only the addresses matter: two different ones let a test tell the layout from the target. There
// is no node behind them.
engine::Node* const kLayout = reinterpret_cast<engine::Node*>(&g_nodes[0]);
engine::Node* const kTarget = reinterpret_cast<engine::Node*>(&g_nodes[1]);

// Puts a recording backend and the game's own style file into the shared FontsSingle, in English.
class FontsLabels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigLanguageSetting::instance()->setCurLanguage(0);
        auto backend = std::make_unique<RecordingBackend>();
        // The plain pointer is taken before the backend is moved away. FontsSingle owns the object
        // from then on, so recorder must not be used once another backend, or none, is set.
        recorder = backend.get();
        fonts()->setLabelBackend(std::move(backend));
        // Without a path this loads the game's own style file. It has to follow the stage's
        // set-up, which points the file lookup at the asset tree.
        fonts()->loadStyleFile();
    }
    void TearDown() override
    {
        fonts()->setLabelBackend(nullptr);
        // Drops the styles a test has written, since FontsSingle lives on into the next test.
        fonts()->loadStyleFile();
        Fonts::Release();
    }

    static FontsSingle* fonts() { return FontsSingle::getInstance(); }

    // A style file with the given entries of "Children".
    void useStyles(const std::string& children)
    {
        // Wraps the entries in the nesting the loader expects, so a test writes only the style
        // objects, separated by commas.
        const std::string path = stage.write("fonts_css.json",
                                             R"({"Content": {"Content": {"ObjectData": {"Children": [)" + children +
                                                 "]}}}}");
        fonts()->loadStyleFile(path);
    }

    // Built before SetUp and destroyed after TearDown, so the scratch folder and search path hold
    // for both.
    DataStage stage;
    RecordingBackend* recorder = nullptr;
};

TEST_F(FontsLabels, TheGamesStyleFileHasEveryStyleWithItsFont)
{
    ASSERT_FALSE(fonts()->getStyleFileText().empty()) << "is the asset tree built?";
    // The eleven styles that must exist: the default one and fonts_css_1 to fonts_css_10.
    std::set<std::string> styles{"defaultCssStyle"};
    for (int n = 1; n <= 10; ++n)
        styles.insert("fonts_css_" + std::to_string(n));
    // The loop below reads mapdata directly, which triggers no build as a lookup would, so the
    // table is filled here.
    FontsTemplate::InitData();
    // A row may leave its style empty, but one that it names has to be among the eleven.
    for (const auto& [key, row] : Fonts::mapdata)
        EXPECT_TRUE(row.cssStyle.empty() || styles.count(row.cssStyle)) << key << " " << row.cssStyle;
    for (const std::string& style : styles) {
        FontsSingle::_fontsConfig config;
        ASSERT_TRUE(fonts()->getFontsConfig(style, config)) << style;
        EXPECT_TRUE(engine::Files::getInstance().isFileExist(config.fontFile)) << style << " " << config.fontFile;
        // Size 0 asks for the style's own size, which the request then carries doubled.
        const FontsLabelRequest request = fonts()->labelRequestFromCssStyle(style, "x", 0);
        EXPECT_FALSE(request.isSystemFont()) << style;
        EXPECT_FLOAT_EQ(request.fontSize, config.fontSize * 2.0f) << style;
    }
}

TEST_F(FontsLabels, AStyleIsDrawnAtTwiceItsSizeAndShownAtHalf)
{
    // "big" sets nearly every field, while "plain" has only a name and a font and so shows the
    // defaults.
    useStyles(R"({"Name": "big", "FontSize": 30, "FontResource": {"Path": "fonts/DejaVuSans-Bold.ttf"},
                  "IsCustomSize": true, "Size": {"X": 400, "Y": 120},
                  "HorizontalAlignmentType": "HT_Center", "VerticalAlignmentType": "VT_Bottom",
                  "OutlineEnabled": true, "OutlineColor": {"R": 200, "G": 40, "B": 60}, "OutlineSize": 3,
                  "ShadowEnabled": true, "ShadowOffsetX": 4, "CColor": {"R": 10, "G": 20, "B": 30},
                  "AnchorPoint": {"ScaleX": 0, "ScaleY": 1}},
                 {"Name": "plain", "FontResource": {"Path": "fonts/DejaVuSans.ttf"}})");

    fonts()->initLabelFromCssStyle("big", "Hello", 0);
    fonts()->initLabelFromCssStyle("big", "Hello", 12);
    fonts()->initLabelFromCssStyle("plain", "Hi", 0);
    ASSERT_EQ(recorder->requests.size(), 3u);

    // Referred to only after the last request is made, because another push_back could move the
    // vector's elements.
    const FontsLabelRequest& big = recorder->requests[0];
    EXPECT_EQ(big.text, "Hello");
    EXPECT_NE(big.fontFile.find("DejaVuSans-Bold.ttf"), std::string::npos);
    // The style's 30 is laid out at 60 and scaled by 0.5, so it still shows at 30.
    EXPECT_FLOAT_EQ(big.fontSize, 60.0f);
    EXPECT_FLOAT_EQ(big.scale, 0.5f);
    EXPECT_TRUE(big.hasDimensions);
    // The box is passed on as written, unlike the font size, which is doubled.
    EXPECT_EQ(big.dimensions, engine::Size(400, 120));
    EXPECT_EQ(big.hAlignment, TextHAlignment::Center);
    EXPECT_EQ(big.vAlignment, TextVAlignment::Bottom);
    EXPECT_TRUE(big.look.outlineEnabled);
    EXPECT_EQ(big.look.outlineColor, engine::Color3B(200, 40, 60));
    EXPECT_EQ(big.look.outlineSize, 3);
    EXPECT_TRUE(big.look.shadowEnabled);
    // The style gives only the x offset; y falls back to -2.
    EXPECT_EQ(big.look.shadowOffset, engine::Vec2(4, -2));
    // "CColor" has no alpha here, and the colour comes out opaque.
    EXPECT_EQ(big.look.textColor, engine::Color4B(10, 20, 30, 255));
    EXPECT_EQ(big.anchor, engine::Vec2(0, 1));
    EXPECT_FLOAT_EQ(recorder->requests[1].fontSize, 24.0f); // a size above 0 wins over the style's

    const FontsLabelRequest& plain = recorder->requests[2];
    EXPECT_FLOAT_EQ(plain.fontSize, 28.0f); // no "FontSize": 14
    EXPECT_FALSE(plain.hasDimensions);
    EXPECT_FALSE(plain.look.outlineEnabled);
    EXPECT_EQ(plain.hAlignment, TextHAlignment::Left);
    EXPECT_EQ(plain.vAlignment, TextVAlignment::Top);
    EXPECT_EQ(plain.look.textColor, engine::Color4B(255, 255, 255, 255));
}

TEST_F(FontsLabels, MissingStylesAndFontsFallBackToTheSystemFont)
{
    // This style is found but its font file is not, whereas "unknown" below has no style at all.
    // The two fall back differently.
    useStyles(R"({"Name": "lost", "FontSize": 20, "FontResource": {"Path": "fonts/NoSuchFont.ttf"},
                  "HorizontalAlignmentType": "HT_Right", "CColor": {"R": 1, "G": 2, "B": 3},
                  "OutlineEnabled": true})");

    fonts()->initLabelFromCssStyle("lost", "a", 0);
    fonts()->initLabelFromCssStyle("unknown", "b", 0);
    fonts()->initLabelFromCssStyle("unknown", "c", 9);
    ASSERT_EQ(recorder->requests.size(), 3u);

    const FontsLabelRequest& lost = recorder->requests[0];
    EXPECT_TRUE(lost.isSystemFont());
    // A style with a lost font keeps its size (20, doubled to 40), alignment and colour, but loses
    // its outline.
    EXPECT_FLOAT_EQ(lost.fontSize, 40.0f);
    EXPECT_EQ(lost.hAlignment, TextHAlignment::Right);
    EXPECT_EQ(lost.vAlignment, TextVAlignment::Top);
    EXPECT_EQ(lost.look.textColor, engine::Color4B(1, 2, 3, 255));
    EXPECT_FALSE(lost.look.outlineEnabled);
    EXPECT_EQ(lost.anchor, engine::Vec2(0.5f, 0.5f));

    const FontsLabelRequest& unknown = recorder->requests[1];
    EXPECT_TRUE(unknown.isSystemFont());
    // With no style the size is 18, doubled to 36, and the text is centred and black. A requested
    // size still counts: 9 gives 18.
    EXPECT_FLOAT_EQ(unknown.fontSize, 36.0f);
    EXPECT_EQ(unknown.hAlignment, TextHAlignment::Center);
    EXPECT_EQ(unknown.vAlignment, TextVAlignment::Center);
    EXPECT_EQ(unknown.look.textColor, engine::Color4B(0, 0, 0, 255));
    EXPECT_FLOAT_EQ(recorder->requests[2].fontSize, 18.0f);
}

TEST_F(FontsLabels, AStyleIsFoundOnlyByItsOwnName)
{
    // Four entries: one without a name, one whose name is a number, one that is no object, and a
    // proper one. The first three must be passed over without hiding the fourth.
    useStyles(R"({"FontSize": 30}, {"Name": 7, "FontSize": 31}, "fonts_css_1", {"Name": "fonts_css_1", "FontSize": 32})");
    FontsSingle::_fontsConfig config;
    EXPECT_FALSE(fonts()->getFontsConfig("", config)); // the style of ids used only for their text
    EXPECT_FALSE(fonts()->getFontsConfig("7", config));
    ASSERT_TRUE(fonts()->getFontsConfig("fonts_css_1", config));
    EXPECT_EQ(config.fontSize, 32);
}

TEST_F(FontsLabels, ABrokenStyleFileGivesSystemFontLabels)
{
    // In turn: an empty file, one cut off inside the list, an object where the list belongs, a
    // number where an object belongs, a list at the top, and bytes that are not JSON.
    const std::string files[] = {"", "{\"Content\": {\"Content\": {\"ObjectData\": {\"Children\": [",
                                 R"({"Content": {"Content": {"ObjectData": {"Children": {"Name": "fonts_css_1"}}}}})",
                                 R"({"Content": 5})", "[1, 2]", "\xff\xfe garbage"};
    for (const std::string& text : files) {
        fonts()->loadStyleFile(stage.write("broken.json", text));
        FontsSingle::_fontsConfig config;
        EXPECT_FALSE(fonts()->getFontsConfig("fonts_css_1", config)) << text;
        // The recorder keeps its list over the rounds, so it is emptied to let each file count its
        // own single request.
        recorder->requests.clear();
        ASSERT_NE(fonts()->initTemValueLabelFromFid("fid_button_next", 0), nullptr) << text;
        ASSERT_EQ(recorder->requests.size(), 1u);
        EXPECT_TRUE(recorder->requests[0].isSystemFont()) << text;
        // The text comes from the table, so a broken style file costs the label its font but not
        // its words.
        EXPECT_EQ(recorder->requests[0].text, "Next") << text;
    }
    fonts()->loadStyleFile(stage.folder() + "missing.json");
    // A missing file leaves the text empty; nothing stays from the file loaded before.
    EXPECT_EQ(fonts()->getStyleFileText(), "");
}

TEST_F(FontsLabels, AMissingTextIdShowsErrorInTheDefaultStyle)
{
    EXPECT_FALSE(fonts()->isFontsTemplateExist("fid_nothing"));
    // A plain lookup of an unknown id answers with the default style and an empty text. Only the
    // label made from it says "error".
    EXPECT_EQ(fonts()->getCssStyleFromFontsTemplate("fid_nothing"), "defaultCssStyle");
    EXPECT_EQ(fonts()->getValueFromFontsTemplate("fid_nothing"), "");

    ASSERT_NE(fonts()->initTemValueLabelFromFid("fid_nothing", 0), nullptr);
    // Works out the request without going through the backend, so the recorder still holds just
    // the one from the line above.
    const FontsLabelRequest expected = fonts()->labelRequestFromCssStyle("defaultCssStyle", "error", 0);
    ASSERT_EQ(recorder->requests.size(), 1u);
    EXPECT_EQ(recorder->requests[0].text, "error");
    EXPECT_EQ(recorder->requests[0].fontFile, expected.fontFile);
    EXPECT_FALSE(recorder->requests[0].isSystemFont());
}

TEST_F(FontsLabels, LayoutLabelsAreReplacedInPlace)
{
    // The label in the layout: its text id, font size 40, anchor, position and z order 7.
    recorder->layoutLabels["dia_text"] = {"fid_p002_win", 40.0f, {0, 1}, {12, 34}, 7};

    // The layout wins over the last argument: the 99 shows up neither in the font size nor in the
    // z order below.
    ASSERT_NE(fonts()->initLabelFromJsonFidAndLabel("dia_text", "Well done", kLayout, kTarget, 99), nullptr);
    ASSERT_NE(fonts()->initLabelOnlyFromFidAndLabel("fid_button_next", "dia_text", kLayout, kTarget), nullptr);
    // A child name the layout does not have gives no label, and nothing is requested or added for
    // it.
    EXPECT_EQ(fonts()->initLabelFromJsonFidAndLabel("no_child", "x", kLayout, kTarget, 0), nullptr);
    EXPECT_EQ(fonts()->initLabelOnlyFromFidAndLabel("fid_button_next", "no_child", kLayout, kTarget), nullptr);

    ASSERT_EQ(recorder->requests.size(), 2u);
    // The layout label's id, fid_p002_win, has the style fonts_css_2, and that is where the font
    // comes from even though the text is passed in.
    const FontsLabelRequest fromLayout = fonts()->labelRequestFromCssStyle("fonts_css_2", "Well done", 20.0f);
    EXPECT_EQ(recorder->requests[0].text, "Well done");
    EXPECT_FLOAT_EQ(recorder->requests[0].fontSize, 40.0f); // half the layout's 40, laid out at twice that
    EXPECT_EQ(recorder->requests[0].fontFile, fromLayout.fontFile);
    EXPECT_EQ(recorder->requests[1].text, "Next");

    ASSERT_EQ(recorder->added.size(), 2u);
    EXPECT_EQ(recorder->added[0].parent, kTarget);
    EXPECT_EQ(recorder->added[0].position, engine::Vec2(12, 34));
    EXPECT_EQ(recorder->added[0].anchor, engine::Vec2(0, 1));
    EXPECT_EQ(recorder->added[0].zOrder, 7);
    EXPECT_EQ(recorder->added[1].position, engine::Vec2(12, 34));
    // This way of replacing a label hands on position and z order but no anchor.
    EXPECT_FALSE(recorder->added[1].anchor.has_value());
    EXPECT_EQ(recorder->added[1].zOrder, 7);
}

TEST_F(FontsLabels, CentreLabelsOnlyForKnownIds)
{
    EXPECT_TRUE(fonts()->initLabelIntoCenterNode(kTarget, "fid_button_moregame", {9.0f, -8.5f}));
    EXPECT_FALSE(fonts()->initLabelIntoCenterNode(kTarget, "fid_missing", {0, 0}));
    ASSERT_EQ(recorder->added.size(), 1u);
    EXPECT_EQ(recorder->added[0].parent, kTarget);
    // The centre (100, 50) plus the offset (9, -8.5).
    EXPECT_EQ(recorder->added[0].position, engine::Vec2(109.0f, 41.5f));
    EXPECT_EQ(recorder->added[0].zOrder, 1000);
    EXPECT_EQ(recorder->requests.at(0).text, "More Games");
}

TEST_F(FontsLabels, RestylingAppliesTheIdsOutlineShadowAndColour)
{
    // Defines only fonts_css_2, the style of fid_p002_win. fid_p002_current asks for fonts_css_3,
    // which is absent here, so its label is left as it is and only one look is recorded.
    useStyles(R"({"Name": "fonts_css_2", "OutlineEnabled": true, "OutlineColor": {"R": 9, "G": 8, "B": 7},
                  "CColor": {"R": 1, "G": 2, "B": 3}})");
    int label = 0;
    fonts()->resetLabelStyleFromFid(reinterpret_cast<engine::Label*>(&label), "fid_p002_win");
    fonts()->resetLabelStyleFromFid(reinterpret_cast<engine::Label*>(&label), "fid_p002_current"); // no such style
    ASSERT_EQ(recorder->looks.size(), 1u);
    EXPECT_TRUE(recorder->looks[0].outlineEnabled);
    EXPECT_EQ(recorder->looks[0].outlineColor, engine::Color3B(9, 8, 7));
    EXPECT_EQ(recorder->looks[0].textColor, engine::Color4B(1, 2, 3, 255));
}

TEST_F(FontsLabels, WithoutABackendNoLabelIsMade)
{
    // Frees the recording backend, so recorder must not be touched in the rest of this test.
    fonts()->setLabelBackend(nullptr);
    EXPECT_EQ(fonts()->initTemValueLabelFromFid("fid_button_next", 0), nullptr);
    EXPECT_FALSE(fonts()->initLabelIntoCenterNode(kTarget, "fid_button_next", {0, 0}));
}

// --- the text table --------------------------------------------------------------------------

std::vector<std::string> idsInOrder()
{
    // Every id the table should hold: 9 here, 18 dialog lines and 10 more make 37.
    std::vector<std::string> ids{"fid_save_to_album", "fid_p002_win",    "fid_p002_lose",      "fid_p002_current",
                                 "fid_p002_target",   "fid_p002_hairstyle", "fid_p002_retry", "fid_p002_exit",
                                 "fid_p002_dialog"};
    for (int n = 1; n <= 18; ++n) {
        char id[32];
        // Three digits with leading zeros: 1 gives "fid_p002_dialog_001", 19 characters, which
        // fits the buffer.
        std::snprintf(id, sizeof id, "fid_p002_dialog_%03d", n);
        ids.push_back(id);
    }
    for (const char* id : {"fid_info_likeus", "fid_info_contactus", "fid_info_rateus", "fid_button_skip",
                           "fid_button_done", "fid_button_forparents", "fid_button_moregame", "fid_p001_photo_title",
                           "fid_local_info_text01", "fid_button_next"})
        ids.push_back(id);
    return ids;
}

class TextTable : public ::testing::Test {
protected:
    // The table is static, so its rows would otherwise outlast the language setting they were
    // built for.
    void TearDown() override { Fonts::Release(); }
    DataStage stage;
};

TEST_F(TextTable, BothLanguagesHaveEveryIdWithAText)
{
    for (int language : {0, 1}) {
        ConfigLanguageSetting::instance()->setCurLanguage(language);
        // Rebuilds the table for the new language before its size is read, since mapdata on its
        // own does not notice the change.
        FontsTemplate::InitData();
        // The equal size together with a hit for every id shows that the table holds these ids and
        // no others.
        EXPECT_EQ(Fonts::mapdata.size(), idsInOrder().size()) << language;
        for (const std::string& id : idsInOrder()) {
            const FontsTemplate* row = Fonts::Tem(id);
            ASSERT_NE(row, nullptr) << id;
            // fid_p002_dialog is the one id without a text. The comparison works both ways: it
            // must be empty and no other may be.
            EXPECT_TRUE(row->text.empty() == (id == "fid_p002_dialog")) << id << " in " << language;
        }
    }
}

TEST_F(TextTable, TheTellingRowsAndTheChineseStyles)
{
    // The text and the use flag are checked in English only; the Chinese pass compares just the
    // style.
    struct Case {
        const char* id;
        const char* style;
        bool useText;
        const char* text;
        const char* chineseStyle;
    };
    const Case cases[] = {
        {"fid_save_to_album", "", true, "Saved to album", ""},
        {"fid_p002_win", "fonts_css_2", true, "WIN", "fonts_css_2"},
        {"fid_p002_current", "fonts_css_3", true, "CURRENT", "fonts_css_9"},
        {"fid_p002_target", "fonts_css_3", true, "TARGET", "fonts_css_9"},
        {"fid_p002_hairstyle", "fonts_css_4", true, "HAIRSTYLE", "fonts_css_10"},
        {"fid_p002_dialog", "fonts_css_1", false, "", "fonts_css_1"},
        {"fid_p002_dialog_002", "", true, "I wanna have a haircut. Can you do me a favor?", ""},
        {"fid_info_likeus", "fonts_css_5", true, "Like Us", "fonts_css_6"},
        {"fid_info_contactus", "fonts_css_5", true, "Contact Us", "fonts_css_6"},
        {"fid_info_rateus", "fonts_css_5", true, "Rate for Us", "fonts_css_6"},
        {"fid_button_forparents", "fonts_css_6", true, "for parents", "fonts_css_6"},
        {"fid_p001_photo_title", "fonts_css_7", true, "Beauty Show", "fonts_css_8"},
        {"fid_local_info_text01", "", false, "A guest needs your advice. Come help her!", ""},
        {"fid_button_next", "fonts_css_1", true, "Next", "fonts_css_1"},
    };
    ConfigLanguageSetting::instance()->setCurLanguage(0);
    for (const Case& c : cases) {
        const FontsTemplate* row = Fonts::Tem(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->cssStyle, c.style) << c.id;
        EXPECT_EQ(row->useText, c.useText) << c.id;
        EXPECT_EQ(row->text, c.text) << c.id;
    }
    ConfigLanguageSetting::instance()->setCurLanguage(1);
    // After the language change the same ids are looked up in the rebuilt table, where some rows
    // name other styles, such as fonts_css_9 instead of fonts_css_3.
    for (const Case& c : cases)
        EXPECT_EQ(Fonts::Tem(c.id)->cssStyle, c.chineseStyle) << c.id;
    // The Chinese rows list this id three times; the first text stays.
    EXPECT_EQ(Fonts::Tem("fid_local_info_text01")->text, "有位客人需要你的建议，快来帮帮她吧！");
}

TEST_F(TextTable, TheWishesComeFromTheLevelWishesFile)
{
    const char* source = std::getenv("FROSTLOCKS_SOURCE");
    ASSERT_NE(source, nullptr);
    std::ifstream file(std::string(source) + "/content/texts/level_wishes.tsv");
    ASSERT_TRUE(file) << "content/texts/level_wishes.tsv";
    ConfigLanguageSetting::instance()->setCurLanguage(0);
    int lines = 0;
    for (std::string line; std::getline(file, line);) {
        // A wish line is the level number, a tab and the text. Lines without a tab are no wishes
        // and are skipped.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        char id[32];
        // atoi stops at the tab, so a line that starts with 7 leads to fid_p002_dialog_007.
        std::snprintf(id, sizeof id, "fid_p002_dialog_%03d", std::atoi(line.c_str()));
        ASSERT_NE(Fonts::Tem(id), nullptr) << id;
        EXPECT_EQ(Fonts::Tem(id)->text, line.substr(tab + 1)) << id;
        ++lines;
    }
    // Without this count an empty file would pass, as the loop would then check nothing.
    EXPECT_EQ(lines, 18);
}

// A language that writes its own wishes, and the folder of its texts and voices.
struct WrittenLanguage {
    int number;
    const char* folder;
};
// The language numbers are those of setCurLanguage. English has an empty folder because its texts
// lie at the top.
const WrittenLanguage kWrittenLanguages[] = {{0, ""}, {1, "zh-cn/"}, {2, "fr-fr/"}, {8, "ko-kr/"}};

// level -> wish of content/texts/<folder>level_wishes.tsv
std::map<int, std::string> wishFile(const std::string& folder)
{
    // An unreadable file gives an empty map rather than an error, so callers must check the size.
    // If a level is listed twice, the later wish replaces the earlier one.
    std::map<int, std::string> wishes;
    const char* source = std::getenv("FROSTLOCKS_SOURCE");
    std::ifstream file(std::string(source ? source : ".") + "/content/texts/" + folder + "level_wishes.tsv");
    for (std::string line; std::getline(file, line);) {
        const size_t tab = line.find('\t');
        // Skips lines that start with #, even if they contain a tab.
        if (tab != std::string::npos && !line.empty() && line[0] != '#')
            wishes[std::atoi(line.c_str())] = line.substr(tab + 1);
    }
    return wishes;
}

std::string wishId(int level)
{
    char id[32];
    std::snprintf(id, sizeof id, "fid_p002_dialog_%03d", level);
    return id;
}

// The screen shows each language's wishes from the very file its voices speak; a language
// without written wishes of its own shows the English ones.
TEST_F(TextTable, EveryWrittenLanguageShowsTheWishesItsVoicesSpeak)
{
    // Kept for the whole test: the other languages must differ from it, and those without wishes
    // of their own must match it.
    const std::map<int, std::string> english = wishFile("");
    for (const WrittenLanguage& language : kWrittenLanguages) {
        SCOPED_TRACE(language.folder);
        const std::map<int, std::string> wishes = wishFile(language.folder);
        // Stops the test before the loop, where a map with too few levels would leave wishes
        // unchecked.
        ASSERT_EQ(wishes.size(), 18u) << "a level without its wish, or a level that is not 1..18";
        ConfigLanguageSetting::instance()->setCurLanguage(language.number);
        for (const auto& [level, wish] : wishes) {
            ASSERT_NE(Fonts::Tem(wishId(level)), nullptr) << level;
            EXPECT_EQ(Fonts::Tem(wishId(level))->text, wish) << level;
            if (language.number != 0) {
                EXPECT_NE(wish, english.at(level)) << level << " is left in English";
            }
        }
    }
    // One level and one style stand for the whole table here: both have to be the English ones.
    for (int untranslated : {4, 6, 9}) { // German, Dutch, Japanese
        ConfigLanguageSetting::instance()->setCurLanguage(untranslated);
        EXPECT_EQ(Fonts::Tem(wishId(7))->text, english.at(7)) << untranslated;
        EXPECT_EQ(Fonts::Tem("fid_p002_current")->cssStyle, "fonts_css_3") << untranslated;
    }
}

// The hair kinds the tools make, as each language's wishes name them. A wish names exactly the
// kinds its level's target look has: ringlets are never "wavy", crimps and waves never "curls".
struct HairWords {
    // The folder of the language's wish file, empty for English.
    const char* folder;
    std::map<int, std::vector<std::string>> kinds; // hair type -> words that name it (any one)
};

// The words are looked for anywhere inside a wish, so a stem such as "gaufr" or "boucl" matches
// with whatever ending follows.
const HairWords kHairWords[] = {
    {"", {{2, {"straight"}}, {3, {"wave", "wavy"}}, {4, {"ringlet"}}, {5, {"crimp"}}, {6, {"curl"}}}},
    {"zh-cn/", {{2, {"直"}}, {3, {"波浪"}}, {4, {"螺旋卷"}}, {5, {"玉米烫"}}, {6, {"卷发"}}}},
    {"fr-fr/", {{2, {"raide"}}, {3, {"ondul", "vague"}}, {4, {"anglaise"}}, {5, {"gaufr"}}, {6, {"boucl"}}}},
    {"ko-kr/", {{2, {"생머리"}}, {3, {"물결", "웨이브"}}, {4, {"나선"}}, {5, {"지그재그"}}, {6, {"곱슬"}}}},
};

std::string lowered(std::string text)
{
    // Works byte by byte. The parameter is unsigned because tolower is undefined for negative
    // values, which the bytes of Chinese or Korean text could be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

TEST_F(TextTable, EachWishNamesTheHairKindsOfItsTargetLook)
{
    // The target looks come from the level table, read in English once for all four wish files, as
    // every language describes the same levels.
    ConfigLanguageSetting::instance()->setCurLanguage(0);
    for (const HairWords& language : kHairWords) {
        const std::map<int, std::string> wishes = wishFile(language.folder);
        ASSERT_EQ(wishes.size(), 18u) << language.folder;
        for (const auto& [level, wish] : wishes) {
            SCOPED_TRACE(std::string(language.folder) + "level " + std::to_string(level) + ": " + wish);
            const LevelTemplate* target = ConfigDataTemplate<LevelTemplate>::Tem("Level" + std::to_string(level));
            ASSERT_NE(target, nullptr);
            std::set<int> types;
            // Splits the list at its commas: "2,5" becomes the types 2 and 5, and a repeated type
            // counts once.
            std::stringstream list(target->hairTypes);
            for (std::string type; std::getline(list, type, ',');)
                types.insert(std::atoi(type.c_str()));
            // With the set empty, the check below demands that this wish names no hair kind at
            // all.
            if (level == 2)
                types.clear(); // she asks for a haircut and leaves the rest to the stylist
            for (const auto& [type, words] : language.kinds) {
                // One matching word is enough, since a kind may have several names, such as "wave"
                // and "wavy".
                const bool named = std::any_of(words.begin(), words.end(), [&](const std::string& word) {
                    return lowered(wish).find(word) != std::string::npos;
                });
                // Fails both ways: when a kind of the target look is not named, and when a kind is
                // named that the look does not have.
                EXPECT_EQ(named, types.count(type) == 1) << "hair type " << type << " (" << words.front() << ")";
            }
        }
    }
}

// A French or Korean player, once the start has put her language's folder first, hears the
// customer's wish (and every other line) from the generated lines of that folder.
TEST(WrittenLanguageVoices, TheStartPutsTheLanguagesOwnVoicesFirst)
{
    struct Case {
        const char* device;
        const char* folder;
    };
    // English is the counter-example: its files must come from the top of the asset tree, not from
    // a language folder.
    for (const Case& c : {Case{"French", "fr-fr/"}, Case{"Korean", "ko-kr/"}, Case{"English", ""}}) {
        SCOPED_TRACE(c.device);
        // A new stage each round, with this device language and no language setting yet, so
        // chooseStartLanguage has to go by the device.
        DataStage stage(c.device);
        ConfigLanguageSetting::instance()->chooseStartLanguage();
        for (const char* file : {"sound/level001.mp3", "sound/level017.mp3", "sound/tip04_5.mp3", "sound/title.mp3"}) {
            const std::filesystem::path found = engine::Files::getInstance().fullPathForFilename(file);
            const char* assets = std::getenv("FROSTLOCKS_ASSETS");
            ASSERT_NE(assets, nullptr);
            // Both paths are brought to one form first, so that links, dots or doubled slashes do
            // not make the same file look different.
            EXPECT_EQ(std::filesystem::weakly_canonical(found),
                      std::filesystem::weakly_canonical(std::filesystem::path(assets) / c.folder / file));
        }
        // This test has no fixture to release the table, so it does so itself while the round's
        // stage still stands.
        Fonts::Release();
    }
}

} // namespace
