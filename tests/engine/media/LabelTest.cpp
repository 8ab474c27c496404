// Text labels: layout, alignment, effects, bitmap fonts, bad input and when pictures are made.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "MediaFixture.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/media/FontCache.h"
#include "engine/media/FontFace.h"
#include "engine/media/Label.h"
#include "engine/media/Utf8.h"
#include "engine/render/Renderer.h"

using namespace engine;
using mediatest::MediaTest;
namespace fs = std::filesystem;
using mediatest::near;

namespace {

constexpr const char* kFont = "fonts/DejaVuSans.ttf";
constexpr const char* kFullBlock = "\u2588"; // a glyph that is one solid rectangle
const Color4B kWhite{255, 255, 255, 255};
const Color4B kBlack{0, 0, 0, 255};
const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kGreen{0, 255, 0, 255};

// Collects warnings while alive.
class WarningCatcher {
public:
    WarningCatcher()
    {
        // The sink holds this object's address, so a catcher must stay where it was built. The
        // previous sink is kept for the destructor, which means nested catchers have to end in
        // reverse order.
        _previous = Log::setSink([this](LogLevel level, std::string_view, std::string_view text) {
            if (level >= LogLevel::Warn)
                warnings.emplace_back(text);
        });
    }
    ~WarningCatcher() { Log::setSink(_previous); }
    std::vector<std::string> warnings;

private:
    Log::Sink _previous;
};

} // namespace

// ---- text to lines -----------------------------------------------------------------------------

TEST(Utf8, DecodesAndReplacesBadBytes)
{
    struct Case { const char* what; std::string bytes; std::u32string expected; };
    // Bad input gives one U+FFFD per byte here: the cut-off E2 82 yields two and the surrogate ED
    // A0 80 yields three. The literal "a\x80" "b" is split because b is a hex digit and would
    // otherwise join the escape.
    const Case cases[] = {
        {"ascii", "Ab", U"Ab"},
        {"two, three and four bytes", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x8E\x84", U"\u00FC\u20AC\U0001F384"},
        {"stray continuation byte", "a\x80" "b", U"a\uFFFDb"},
        {"sequence cut off at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate half", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.what;
        // Sanitizing first must not change what is decoded, so both routes have to replace bad
        // bytes in the same places.
        EXPECT_EQ(decodeUtf8(sanitizeUtf8(c.bytes)), c.expected) << c.what;
    }
    const std::string valid = "Ab\xC3\xBC\xE2\x82\xAC\xF0\x9F\x8E\x84";
    EXPECT_EQ(sanitizeUtf8(valid), valid);
    EXPECT_EQ(encodeUtf8(U"a\U0001F384"), "a\xF0\x9F\x8E\x84");
    // A lone surrogate has no valid UTF-8 form, so it is written as EF BF BD, the encoding of
    // U+FFFD.
    EXPECT_EQ(encodeUtf8(std::u32string(1, char32_t(0xD800))), "\xEF\xBF\xBD");
}

TEST_F(MediaTest, LinesBreakAtNewlinesAndWrapBetweenWordsInAFixedWidth)
{
    auto face = FontCache::getInstance().getFace(kFont, 20);
    ASSERT_TRUE(face);
    // Widths are built from the font's own advances, so the expectations follow the font and
    // contain no pixel numbers.
    const float word = face->getGlyph(U'm').advance * 4; // "mmmm"
    const float space = face->getGlyph(U' ').advance;
    struct Case { const char* what; std::u32string text; float width; int lines; float widest; };
    // A width of 0 turns wrapping off. In the three-word case the limit is word * 2, but two words
    // also need the space between them, so each word lands on its own line and the layout makes
    // three.
    const Case cases[] = {
        {"one line", U"mmmm", 0, 1, word},
        {"explicit break", U"mmmm\nmm", 0, 2, word},
        {"trailing newline adds an empty line", U"mmmm\n", 0, 2, word},
        {"two words fit", U"mmmm mmmm", word * 2 + space + 1, 1, word * 2 + space},
        {"wrap between words, the space at the break takes no room", U"mmmm mmmm mmmm", word * 2, 3, word},
        {"trailing spaces take no room", U"mmmm   ", 0, 1, word},
        {"a word wider than the line breaks between letters", U"mmmmmmmm", word, 2, word},
    };
    for (const Case& c : cases) {
        const TextLayout layout = layoutText(c.text, *face, c.width);
        EXPECT_EQ(layout.getLineCount(), c.lines) << c.what;
        EXPECT_NEAR(layout.getWidth(), c.widest, 1.5f) << c.what;
    }
}

TEST_F(MediaTest, ContentSizeIsTheLaidOutTextOrTheFixedDimensions)
{
    Label* label = Label::createWithTTF("mm", kFont, 20);
    ASSERT_TRUE(label);
    const Size one = label->getContentSize();
    EXPECT_GT(one.width, 20);
    EXPECT_GE(one.height, 20);

    label->setString("mm\nmm");
    EXPECT_EQ(label->getContentSize().width, one.width);
    // Two lines of the same text double the height and leave the width alone.
    EXPECT_NEAR(label->getContentSize().height, one.height * 2, 1.0f);

    label->setLineSpacing(10);
    // Spacing goes between lines, so two lines gain 10 once, not twice.
    EXPECT_NEAR(label->getContentSize().height, one.height * 2 + 10, 1.0f);

    label->enableOutline(kRed, 3); // the outline's room is part of the content
    // An outline of 3 adds room on both sides, hence 6.
    EXPECT_EQ(label->getContentSize().width, one.width + 6);

    label->setDimensions(200, 90);
    EXPECT_EQ(label->getContentSize(), Size(200, 90));

    // Fixed dimensions hold even without text. Setting them back to 0 hands the size over to the
    // text again, and an empty text measures nothing although an outline is still enabled.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(200, 90));
    label->setDimensions(0, 0);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

// ---- alignment ---------------------------------------------------------------------------------

TEST_F(MediaTest, AlignmentPutsInkInTheMatchingThirdOfAFixedBox)
{
    // The column counts from the left and the row from the bottom, because y points up. Top
    // alignment is therefore row 2.
    struct Case { TextHAlignment h; TextVAlignment v; int column; int row; };
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 0, 2},
        {TextHAlignment::Center, TextVAlignment::Center, 1, 1},
        {TextHAlignment::Right, TextVAlignment::Bottom, 2, 0},
    };
    for (const Case& c : cases) {
        // Takes away the previous case's label, whose ink would otherwise widen the measured
        // bounds.
        root->removeAllChildren();
        Label* label = Label::createWithTTF("ab", kFont, 24, Size(240, 150), c.h, c.v);
        ASSERT_TRUE(label);
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(8, 5);
        root->addChild(label);
        drawRoot();
        const Rect ink = inkBounds(kWhite, 60);
        ASSERT_GT(ink.size.width, 0);
        // Removes the label's position and divides by a third of the box, 240 / 3 = 80 wide and
        // 150 / 3 = 50 high, to get an index from 0 to 2.
        const int column = int((ink.getMidX() - 8) / 80.0f);
        const int row = int((ink.getMidY() - 5) / 50.0f);
        EXPECT_EQ(column, c.column) << "ink x " << ink.getMidX();
        EXPECT_EQ(row, c.row) << "ink y " << ink.getMidY();
    }
}

// ---- outline and shadow ------------------------------------------------------------------------

TEST_F(MediaTest, ShadowLandsDownRightOfTheGlyphsByItsOffset)
{
    // Without this glyph the label would show the font's replacement box, and the measurements
    // below would describe the wrong shape.
    ASSERT_TRUE(FontCache::getInstance().getFace(kFont, 40)->hasGlyph(U'\u2588'));
    Label* plain = Label::createWithTTF(kFullBlock, kFont, 40);
    plain->setAnchorPoint(Vec2(0, 0)); // whole pixels: no filtering across glyph edges
    plain->setPosition(110, 60);
    root->addChild(plain);
    drawRoot();
    const Rect glyph = inkBounds(kWhite, 10);
    ASSERT_GT(glyph.size.width, 10);

    // y points up, so an offset of (4, -4) moves the shadow right and down.
    plain->enableShadow(kBlue, Vec2(4, -4));
    drawRoot();
    EXPECT_EQ(inkBounds(kWhite, 10), glyph) << "the glyph itself stays in place";
    const Rect shadow = inkBounds(kBlue, 10);
    EXPECT_NEAR(shadow.getMaxX(), glyph.getMaxX() + 4, 1.0f);
    EXPECT_NEAR(shadow.getMinY(), glyph.getMinY() - 4, 1.0f);
    // The shadow shows as a strip 4 wide beyond the right and lower edges. Two pixels out falls in
    // the middle of it, away from blended borders.
    EXPECT_TRUE(near(at(int(glyph.getMaxX()) + 2, int(glyph.getMidY())), kBlue));
    EXPECT_TRUE(near(at(int(glyph.getMidX()), int(glyph.getMinY()) - 2), kBlue));
    EXPECT_TRUE(near(at(int(glyph.getMinX()) - 2, int(glyph.getMidY())), kBlack)) << "nothing up-left";
    EXPECT_TRUE(near(at(int(glyph.getMidX()), int(glyph.getMaxY()) + 2), kBlack));
}

TEST_F(MediaTest, OutlineRingsTheGlyphsInItsColourAndSize)
{
    Label* label = Label::createWithTTF(kFullBlock, kFont, 40);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(110, 60);
    root->addChild(label);
    drawRoot();
    const Rect glyph = inkBounds(kWhite, 10);

    label->enableOutline(kRed, 4);
    drawRoot();
    const Rect fill = inkBounds(kWhite, 10);
    // Just the size is compared with the plain glyph. The outline's room belongs to the content,
    // so the fill may move within the label, and the probes below start from the newly measured
    // fill.
    EXPECT_NEAR(fill.size.width, glyph.size.width, 1.0f);
    const int midY = int(fill.getMidY());
    // getMaxX() is the first column past the fill, so +2 and -3 both hit the third pixel outside
    // it, within the outline of 4, while +7 is well beyond.
    EXPECT_TRUE(near(at(int(fill.getMaxX()) + 2, midY), kRed));
    EXPECT_TRUE(near(at(int(fill.getMinX()) - 3, midY), kRed));
    EXPECT_TRUE(near(at(int(fill.getMaxX()) + 7, midY), kBlack)) << "no wider than its size";
    EXPECT_TRUE(near(at(int(fill.getMidX()), midY), kWhite));

    label->disableEffect();
    drawRoot();
    EXPECT_EQ(inkBounds(kRed, 10), Rect());
}

TEST_F(MediaTest, TextColourNodeColourAndOpacityCombine)
{
    Node* parent = Node::create();
    // Both cascade switches are needed for the parent's colour and opacity to reach the label.
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    root->addChild(parent);
    Label* label = Label::createWithTTF(kFullBlock, kFont, 40);
    label->setPosition(128, 80);
    label->setTextColor(Color4B(255, 255, 0, 255));
    parent->addChild(label);
    drawRoot();
    EXPECT_TRUE(near(at(128, 80), Color4B(255, 255, 0, 255)));

    // Colours multiply per channel: (255, 255, 0) times (255, 0, 255) leaves red alone.
    parent->setColor(Color3B(255, 0, 255));
    drawRoot();
    EXPECT_TRUE(near(at(128, 80), kRed));
    parent->setOpacity(128);
    drawRoot();
    // Half opacity over the black background gives 255 * 128 / 255 = 128. The tolerance of 4
    // allows for rounding in the blend.
    EXPECT_TRUE(near(at(128, 80), Color4B(128, 0, 0, 255), 4));
    EXPECT_EQ(label->getRenderCount(), 1u) << "tints are vertex colours, not a new picture";
}

// ---- when the picture is made ------------------------------------------------------------------

TEST_F(MediaTest, PictureIsPaintedOnlyAfterAChangeAndDrawnAsOneQuad)
{
    Label* label = Label::createWithTTF("Snow", kFont, 24);
    label->setPosition(100, 60);
    root->addChild(label);
    EXPECT_EQ(label->getRenderCount(), 0u) << "nothing is painted before the first draw";
    for (int i = 0; i < 3; ++i)
        drawRoot();
    EXPECT_EQ(label->getRenderCount(), 1u);
    // The whole string is one picture, so its four letters cost a single quad.
    EXPECT_EQ(Renderer::getInstance().getStats().quads, 1);

    // renders is the running total and not the increase, and the steps share one label, so their
    // order matters: inserting a step that repaints shifts the numbers of those after it.
    struct Step { const char* what; std::function<void()> change; uint64_t renders; };
    const Step steps[] = {
        {"same text", [&] { label->setString("Snow"); }, 1},
        {"moved, scaled, tinted", [&] { label->setPosition(90, 70); label->setScale(0.5f); label->setColor(Color3B::RED); }, 1},
        {"same colour", [&] { label->setTextColor(kWhite); }, 1},
        {"new text", [&] { label->setString("Snowflake"); }, 2},
        {"several changes before one draw", [&] { label->setTextColor(kRed); label->enableOutline(kBlue, 2); label->enableShadow(); }, 3},
        {"the same outline again", [&] { label->enableOutline(kBlue, 2); }, 3},
        {"alignment", [&] { label->setHorizontalAlignment(TextHAlignment::Right); }, 4},
    };
    for (const Step& step : steps) {
        step.change();
        drawRoot();
        // The second draw shows that a repaint happens once per change. If the picture stayed
        // marked as changed, the count would rise by two.
        drawRoot();
        EXPECT_EQ(label->getRenderCount(), step.renders) << step.what;
    }
}

// ---- fonts and bad input -----------------------------------------------------------------------

TEST_F(MediaTest, SystemFontUsesANamedTtfFileOrTheBundledFont)
{
    // A name that leads to an existing font file is used as it is. A plain family name and a
    // missing file both end at the bundled font.
    struct Case { const char* name; const char* file; };
    const Case cases[] = {
        {"fonts/DejaVuSans-Bold.ttf", "fonts/DejaVuSans-Bold.ttf"},
        {"Arial", FontCache::kSystemFontFile},
        {"fonts/Missing.ttf", FontCache::kSystemFontFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontCache::systemFontFileFor(c.name), c.file) << c.name;
    Label* label = Label::createWithSystemFont("Hello", "Arial", 20);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getFontKind(), Label::FontKind::System);
    EXPECT_GT(label->getContentSize().width, 0);
}

TEST_F(MediaTest, MissingOrBrokenFontFilesGiveNoLabelAndAWarning)
{
    mediatest::writeText("fonts/Broken.ttf", "this is not a font");
    for (const char* file : {"fonts/Missing.ttf", "fonts/Broken.ttf"}) {
        // A fresh catcher for each file, so a warning about the first cannot satisfy the check for
        // the second.
        WarningCatcher catcher;
        EXPECT_EQ(Label::createWithTTF("x", file, 20), nullptr) << file;
        EXPECT_FALSE(catcher.warnings.empty()) << file;
    }
    Label* label = Label::createWithTTF("keep", kFont, 20);
    const Size before = label->getContentSize();
    // A failed change of font must leave the label as it was, so both the path and the size are
    // compared with the state before.
    EXPECT_FALSE(label->setTTFConfig(TTFConfig("fonts/Missing.ttf", 30)));
    EXPECT_EQ(label->getTTFConfig().fontFilePath, kFont) << "the label keeps its font";
    EXPECT_EQ(label->getContentSize(), before);
}

TEST_F(MediaTest, CharactersTheFontLacksDrawAsItsBoxWithoutHarm)
{
    auto face = FontCache::getInstance().getFace(kFont, 24);
    ASSERT_FALSE(face->hasGlyph(U'\uE000')); // private use: no font has it
    // EE 80 80 is U+E000 and the lone FF is an invalid byte. The literal is split so that b is not
    // read as part of the hex escape.
    Label* label = Label::createWithTTF("a\xEE\x80\x80" "b\xFF", kFont, 24);
    ASSERT_TRUE(label);
    // Wider than plain "ab", so the missing characters take up room and are not dropped silently.
    EXPECT_GT(label->getContentSize().width, Label::createWithTTF("ab", kFont, 24)->getContentSize().width);
    label->setPosition(128, 80);
    root->addChild(label);
    drawRoot();
    EXPECT_GT(inkBounds(kWhite, 60).size.width, 0);
}

TEST_F(MediaTest, CharactersALatinFontLacksComeFromTheFallbackFont)
{
    const fs::path source = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    ASSERT_TRUE(fs::exists(source)) << "scripts/setup installs fonts-wqy-microhei";
    // Puts the font where the fallback is looked up, below the test's scratch folder. A copy that
    // is already there is kept instead of raising an error.
    fs::copy_file(source, mediatest::scratch() / FontCache::kFallbackFontFile, fs::copy_options::skip_existing);
    // The file appeared behind the file layer's back, so remembered lookups have to go before a
    // face asks for the fallback.
    Files::getInstance().purgeCachedEntries();

    const auto face = FontCache::getInstance().getFace("fonts/DejaVuSans-Bold.ttf", 31);
    ASSERT_TRUE(face);
    // Chinese and Korean characters are mixed with a plain A, so the same face has to serve its
    // own glyphs as well as borrowed ones.
    for (const char32_t c : {U'你', U'好', U'가', U'A'}) {
        const Glyph& glyph = face->getGlyph(c);
        // The cast makes a failure print the code point as a number.
        EXPECT_TRUE(glyph.found) << uint32_t(c);
        EXPECT_FALSE(glyph.bitmap.isEmpty()) << uint32_t(c);
        EXPECT_GT(glyph.advance, 10.0f) << uint32_t(c);
    }
    // Outlines take a separate path from the plain bitmaps, so the fallback is checked there too.
    EXPECT_TRUE(face->getOutline(U'你', 2) && !face->getOutline(U'你', 2)->isEmpty());
    Label* label = Label::createWithTTF("圣诞快乐 메리 크리스마스", "fonts/DejaVuSans-Bold.ttf", 30);
    ASSERT_TRUE(label);
    EXPECT_GT(label->getContentSize().width, 200);
}
