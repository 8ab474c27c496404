// Bitmap-font labels from a tiny .fnt file and page picture written by the test.

#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "engine/base/Log.h"
#include "engine/media/BitmapFont.h"
#include "engine/media/Label.h"

using namespace engine;
using mediatest::MediaTest;
using mediatest::near;

namespace {

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlack{0, 0, 0, 255};

// A red block at x 0..3 and a green one at x 8..11 on a 16 x 8 page.
Image tinyPage()
{
    // Pixels that are not set stay transparent, which keeps the gap between the two blocks free of
    // ink.
    Image page(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) {
            page.set(x, y, kRed);
            page.set(x + 8, y, kGreen);
        }
    return page;
}

// Kept apart from the page and char lines so that the broken-file cases can put their own lines
// behind a valid header.
const std::string kHeader = "info face=\"Tiny Font\" size=8 bold=0\n"
                            "common lineHeight=10 base=8 scaleW=16 scaleH=8 pages=1 packed=0\n";

// "A": the red block, advance 10. "B": the green block, one column in and two rows down, advance
// 6. Kerning pulls B two units towards a preceding A.
const std::string kTinyFnt = kHeader + "page id=0 file=\"tiny.png\"\n"
                             "chars count=2\n"
                             "char id=65 x=0 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
                             "char id=66 x=8 y=0 width=4 height=8 xoffset=1 yoffset=2 xadvance=6 page=0 chnl=15\n"
                             "kernings count=1\n"
                             "kerning first=65 second=66 amount=-2\n";

class BitmapFontTest : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        mediatest::writePng("bm/tiny.png", tinyPage());
        // Written beside the picture, since the page line names it without a folder.
        mediatest::writeText("bm/tiny.fnt", kTinyFnt);
    }
};

} // namespace

TEST_F(BitmapFontTest, GlyphsFollowTheFileAdvancesOffsetsAndKerning)
{
    Label* label = Label::createWithBMFont("bm/tiny.fnt", "ABA");
    ASSERT_TRUE(label);
    // The kerning pair is A then B, so it shortens the first step to 8 and leaves the step from B
    // to the second A at 6.
    EXPECT_EQ(label->getContentSize(), Size(24, 10)); // 10 - 2 + 6 + 10 wide, one line high
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(20, 20);
    root->addChild(label);
    // The label's bottom is at y 20. With a line height of 10 and a base of 8, the baseline lies 2
    // above the bottom.
    drawRoot();
    // Baseline at y 22: A stands on it (y 22..29), B hangs two rows below (y 20..27).
    EXPECT_TRUE(near(at(21, 25), kRed));
    // B covers x 29..32: the label's 20, the pen at 8 and the offset 1.
    EXPECT_TRUE(near(at(30, 21), kGreen)) << "B starts at pen 8 plus its x offset 1";
    EXPECT_TRUE(near(at(28, 25), kBlack));
    EXPECT_TRUE(near(at(30, 28), kBlack)) << "B's top is two rows lower";
    EXPECT_TRUE(near(at(35, 25), kRed)) << "the second A at pen 14";
    EXPECT_TRUE(near(at(39, 25), kBlack));
    // Red spans from the first A's left edge at 20 to the second A's last column at 37, so 18
    // columns by 8 rows. The green B between them does not count.
    EXPECT_EQ(inkBounds(kRed, 30), Rect(20, 22, 18, 8));
}

TEST_F(BitmapFontTest, MissingCharactersTakeNoRoomAndLinesStackByLineHeight)
{
    Label* label = Label::createWithBMFont("bm/tiny.fnt", "A?A\nB");
    ASSERT_TRUE(label);
    // The unknown "?" adds no advance, so the first line is 10 + 10 = 20 wide and the second, "B",
    // just 6. The widest line sets the width, and two lines of 10 set the height.
    EXPECT_EQ(label->getContentSize(), Size(20, 20));
    EXPECT_EQ(label->getStringNumLines(), 2);
}

TEST_F(BitmapFontTest, BrokenFilesLoadWhatTheyCanOrGiveNoLabel)
{
    const std::string page = "page id=0 file=\"tiny.png\"\n";
    struct Case { const char* what; std::string fnt; bool loads; };
    // A file without a usable common line or page picture gives no label. Damage confined to char
    // lines costs at most those glyphs.
    const Case cases[] = {
        {"cut off before its page", "info face=\"Tiny\"\ncommon lineHeight=10 ba", false},
        {"no common line", page + "char id=65 x=0 y=0 width=4 height=8 xadvance=10\n", false},
        {"line height not a number", "common lineHeight=tall base=8\n" + page, false},
        {"page picture missing", kHeader + "page id=0 file=\"nothere.png\"\n", false},
        {"cut off inside a char line", kHeader + page + "char id=65 x=0 y=0 wid", true},
        {"glyph rectangle beyond the page", kHeader + page + "char id=65 x=12 y=4 width=400 height=800 xadvance=10\n", true},
        {"negative sizes and absurd ids", kHeader + page + "char id=-5 x=0\nchar id=99999999 x=0\nchar id=65 width=-3 height=-9\n", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = "bm/broken" + std::to_string(n++) + ".fnt";
        mediatest::writeText(file, c.fnt);
        std::vector<std::string> warnings;
        const Log::Sink previous = Log::setSink([&](LogLevel level, std::string_view, std::string_view text) {
            if (level >= LogLevel::Warn)
                warnings.emplace_back(text);
        });
        Label* label = Label::createWithBMFont(file, "AAB");
        // The sink refers to the local warnings, so the previous one has to be back before this
        // pass of the loop ends.
        Log::setSink(previous);
        EXPECT_EQ(label != nullptr, c.loads) << c.what;
        // Ties warnings to the outcome in both directions: a refused file must warn, and a file
        // that loads in spite of damaged glyphs must stay silent at this level.
        EXPECT_EQ(warnings.empty(), c.loads) << c.what;
        if (label) {
            root->addChild(label);
            // Drawing matters for the odd glyph rectangles: one that reaches beyond the 16 x 8
            // page or has a negative size must not upset the painting.
            drawRoot();
        }
    }
}
