// Line breaking: where a text may wrap, by the line-breaking rules of its script.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/GlyphSource.h"
#include "engine/media/TextLayout.h"
#include "engine/media/Utf8.h"

using namespace engine;

namespace {

// Every character is one cell of 10 units, so a width of 50 holds five of them.
class CellFont final : public GlyphSource {
public:
    float getLineHeight() const override { return 12.0f; }
    float getAscender() const override { return 10.0f; }
    // Returns the same member for every character, so the reference stays valid as long as the
    // font does.
    const Glyph& getGlyph(char32_t) override { return _glyph; }

private:
    Glyph _glyph{true, 10.0f, {}};
};

// The text of each line, spaces at its end left out.
std::vector<std::string> linesOf(const TextLayout& layout)
{
    // Sized by the line count, not by the glyphs, so a line without glyphs still appears as an
    // empty string.
    std::vector<std::u32string> lines(size_t(layout.getLineCount()));
    for (const PlacedGlyph& g : layout.glyphs)
        lines[size_t(g.line)] += g.codePoint;
    std::vector<std::string> out;
    for (std::u32string& line : lines) {
        // 0x3000 is the full-width space used in Chinese text.
        while (!line.empty() && (line.back() == U' ' || line.back() == 0x3000))
            line.pop_back();
        out.push_back(encodeUtf8(line));
    }
    return out;
}

} // namespace

TEST(TextLayout, WrapsWhereTheScriptAllows)
{
    struct Case {
        const char* what;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // Expected lines follow from counting cells. In the full stop case five characters would fit,
    // but the stop would then open the second line, so the character before it moves down as well
    // and the first line keeps four.
    const Case cases[] = {
        {"English wraps between words", "hello world", 50, {"hello", "world"}},
        {"English keeps a word whole", "hi there", 50, {"hi", "there"}},
        {"English breaks after a hyphen", "ice-cream", 50, {"ice-", "cream"}},
        {"a word wider than the line breaks between letters", "snowflakes", 50, {"snowf", "lakes"}},
        {"Chinese fills the line before wrapping", "圣诞节快乐圣诞", 50, {"圣诞节快乐", "圣诞"}},
        {"Chinese after a Latin word fills that line", "ab 圣诞节快乐", 50, {"ab 圣诞", "节快乐"}},
        {"Latin after Chinese fills the line too", "圣诞 merry", 50, {"圣诞", "merry"}},
        {"mixed scripts break at both kinds of place", "我爱 Santa 的帽子", 50, {"我爱", "Santa", "的帽子"}},
        {"a full stop never starts a line", "圣诞节快乐。", 50, {"圣诞节快", "乐。"}},
        {"a comma never starts a line", "圣诞节快乐，好", 50, {"圣诞节快", "乐，好"}},
        {"a closing bracket never starts a line", "我说「圣诞」", 50, {"我说「圣", "诞」"}},
        {"an opening bracket never ends a line", "我说了很「好」", 50, {"我说了很", "「好」"}},
        {"an exclamation mark stays with its word", "ho ho ho!", 50, {"ho ho", "ho!"}},
        {"explicit breaks still break", "圣诞\n快乐", 0, {"圣诞", "快乐"}},
        {"no width: only explicit breaks", "圣诞节快乐圣诞节快乐", 0, {"圣诞节快乐圣诞节快乐"}},
    };
    CellFont font;
    for (const Case& c : cases) {
        const TextLayout layout = layoutText(decodeUtf8(c.text), font, c.width);
        EXPECT_EQ(linesOf(layout), c.lines) << c.what;
        // A width of 0 means no limit, so the bound becomes a huge number.
        for (float w : layout.lineWidths)
            EXPECT_LE(w, c.width > 0 ? c.width : 1e9f) << c.what;
    }
}

TEST(TextLayout, QuotationMarksFollowTheRulesOfTheTextsLanguage)
{
    CellFont font;
    // Chinese quotation marks open and close like brackets; without a language they glue on.
    const std::u32string text = U"我们说了“圣诞”";
    // The text has eight cells. With "zh" a break is allowed before the opening mark, giving four
    // and four; without a language the mark clings to the character before it, which moves down
    // too, giving three and five.
    EXPECT_EQ(linesOf(layoutText(text, font, 50, 0, "zh")), (std::vector<std::string>{"我们说了", "“圣诞”"}));
    EXPECT_EQ(linesOf(layoutText(text, font, 50, 0, "")), (std::vector<std::string>{"我们说", "了“圣诞”"}));
}

TEST(TextLayout, SpacesAtAWrapTakeNoRoomAndLeadingSpacesStay)
{
    CellFont font;
    const TextLayout wrapped = layoutText(U"ab   cd", font, 30);
    EXPECT_EQ(linesOf(wrapped), (std::vector<std::string>{"ab", "cd"}));
    // Only the two letters count; with the three spaces the line would measure 50 and exceed the
    // width of 30.
    EXPECT_FLOAT_EQ(wrapped.lineWidths[0], 20.0f);
    const TextLayout leading = layoutText(U"  ab", font, 50);
    ASSERT_EQ(leading.getLineCount(), 1);
    // Two spaces and two letters, 10 units each: spaces at the start of the text are kept and
    // measured.
    EXPECT_FLOAT_EQ(leading.lineWidths[0], 40.0f);
}
