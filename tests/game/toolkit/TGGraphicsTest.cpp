/*
 * Tests the pixel helpers of TGGraphics on tiny images built in memory: colour packing, alpha
 * premultiplication and its reversal, colour matching with a tolerance, and flood fill. The
 * flood-fill tests draw their input as rows of characters through picture(), let fillColor change
 * the image in place, and turn the result back into characters with render(), so a failure prints
 * as a readable picture. Row 0 of the text is y = 0 of the image, and seeds are given in those
 * same coordinates. The expected numbers rest on integer truncation, so a change of rounding in
 * the helpers shows up here.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/toolkit/TGGraphics.h"

using engine::Color4B;
using engine::Image;

namespace {

const Color4B kWhite{255, 255, 255, 255};
const Color4B kBlack{0, 0, 0, 255};
const Color4B kRed{255, 0, 0, 255};

// A picture from rows of characters: '#' black border, '.' white.
Image picture(const std::vector<std::string>& rows)
{
    // The width comes from the first row, so there must be at least one row and the others must be
    // as long as it.
    Image image(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.set(x, y, rows[y][x] == '#' ? kBlack : kWhite);
    return image;
}

std::vector<std::string> render(const Image& image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
        std::string row;
        for (int x = 0; x < image.width; ++x) {
            const Color4B c = image.at(x, y);
            // Colours other than exact kBlack and kRed come out as '.', so this does not prove
            // that an untouched pixel is still white.
            row += c == kBlack ? '#' : c == kRed ? 'r' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(TGGraphics, PixelValueIsPackedRedFirst)
{
    Image image(2, 2);
    TGGraphics::setPointColor(image, 1, 1, {1, 2, 3, 4});
    // Red sits in the lowest byte and alpha in the highest: 1, 2, 3, 4 reads as 0x04030201.
    EXPECT_EQ(TGGraphics::getImagePointColor(image, 1, 1), 0x04030201u);
    Color4B out;
    TGGraphics::getImagePointColor(image, 1, 1, out);
    EXPECT_EQ(out, Color4B(1, 2, 3, 4));
}

TEST(TGGraphics, AlphaPremultiplyAndBack)
{
    Image image(3, 1);
    image.set(0, 0, {200, 100, 50, 128});
    image.set(1, 0, {10, 20, 30, 0}); // transparent: colours stay as they are on unblend
    image.set(2, 0, {255, 255, 255, 255});
    TGGraphics::blendAlpha(image);
    // Each colour is multiplied by alpha / 255 and truncated: 200 * 128 / 255 = 100.4 gives 100.
    EXPECT_EQ(image.at(0, 0), Color4B(100, 50, 25, 128));
    EXPECT_EQ(image.at(1, 0), Color4B(0, 0, 0, 0));

    Image transparent(1, 1, {10, 20, 30, 0});
    TGGraphics::unblendAlpha(transparent);
    EXPECT_EQ(transparent.at(0, 0), Color4B(10, 20, 30, 0));

    TGGraphics::unblendAlpha(image);
    // The way back gives 100 * 255 / 128 = 199.2, so 199 and not the original 200; a round trip
    // loses up to one step here.
    EXPECT_EQ(image.at(0, 0), Color4B(199, 99, 49, 128)); // truncated both ways
    EXPECT_EQ(image.at(2, 0), Color4B(255, 255, 255, 255));
}

TEST(TGGraphics, UnblendDividesExactlyAndTruncates)
{
    struct Case { uint8_t colour, alpha, expected; };
    const Case cases[] = {
        {1, 1, 255},    // colour equal to alpha is full colour
        {128, 128, 255},
        {2, 17, 30},    // 2 * 255 / 17 = 30 exactly
        {100, 128, 199}, // 199.2 truncated
        {200, 100, 255}, // more colour than alpha is clamped
        {0, 255, 0},
    };
    for (const auto& c : cases) {
        Image image(1, 1, {c.colour, c.colour, c.colour, c.alpha});
        // The pixels are written as they are, so the flag is set by hand to declare them
        // premultiplied; unblendAlpha must clear it again.
        image.premultiplied = true;
        TGGraphics::unblendAlpha(image);
        EXPECT_EQ(image.at(0, 0), Color4B(c.expected, c.expected, c.expected, c.alpha))
            << int(c.colour) << "/" << int(c.alpha);
        EXPECT_FALSE(image.premultiplied);
    }
}

TEST(TGGraphics, ColourComparisonSumsTheFourDistances)
{
    struct Case { Color4B color; int tolerance; bool expected; };
    // With one colour in the list, the result depends on the distance to it alone.
    const std::vector<Color4B> list{{100, 100, 100, 255}};
    // The tolerance is inclusive and applies to the sum: 1 + 1 + 0 + 1 = 3 still matches at 3,
    // while 2 + 1 + 0 + 1 = 4 does not.
    const Case cases[] = {
        {{100, 100, 100, 255}, 0, true},
        {{101, 100, 100, 255}, 0, false},
        {{101, 101, 100, 254}, 3, true},
        {{102, 101, 100, 254}, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGGraphics::ccc4BEqual(c.color, list, c.tolerance), c.expected) << c.tolerance;
    // An empty list matches nothing, however large the tolerance.
    EXPECT_FALSE(TGGraphics::ccc4BEqual({0, 0, 0, 0}, {}, 1000));
}

TEST(TGGraphics, FloodFillStopsAtBordersAndNeverPaintsEdgeColumns)
{
    Image image = picture({
        "........",
        "..####..",
        "..#..#..",
        "..#..#..",
        "..####..",
        "........",
    });
    // The seed lies inside the box, whose interior is columns 3 to 4 and rows 2 to 3; the white
    // pixels outside must stay untouched.
    TGGraphics::fillColor(image, {3, 2}, kRed, kBlack, 0);
    EXPECT_EQ(render(image), (std::vector<std::string>{
                                 "........",
                                 "..####..",
                                 "..#rr#..",
                                 "..#rr#..",
                                 "..####..",
                                 "........",
                             }));

    Image open = picture({"......", "......", "......", "......"});
    TGGraphics::fillColor(open, {2, 1}, kRed, kBlack, 0);
    // Rows 0 and h-1 are reached only by a seed lying in them; columns 0 and w-1 never.
    EXPECT_EQ(render(open), (std::vector<std::string>{"......", ".rrrr.", ".rrrr.", "......"}));
}

TEST(TGGraphics, FloodFillSeededOutsideStartsAtTheNearestEdgePixel)
{
    Image image = picture({"......", "......", "......"});
    TGGraphics::fillColor(image, {-40, 1}, kRed, kBlack, 0);
    // The seed lands on column 0, which is never painted, so nothing spreads from it.
    EXPECT_EQ(render(image), (std::vector<std::string>{"......", "......", "......"}));

    Image top = picture({"......", "......", "......"});
    // y = 99 is clamped to row 2, the last one. That row is painted because the seed lies in it,
    // row 1 is reached by spreading, and row 0 stays white.
    TGGraphics::fillColor(top, {3, 99}, kRed, kBlack, 0);
    EXPECT_EQ(render(top), (std::vector<std::string>{"......", ".rrrr.", ".rrrr."}));
}

TEST(TGGraphics, FloodFillSeedsFarOutsideAreClampedBeforeTheyBecomePixels)
{
    // Coordinates beyond the int range land on the nearest edge pixel like any other outside
    // seed; converting them first would start anywhere.
    const std::vector<std::string> open = {"......", "......", "......", "......"};
    struct Case {
        engine::Vec2 seed;
        engine::Vec2 nearest;
    };
    // NaN compares false with everything, so a plain range check can let it through; it is
    // expected to land on coordinate 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : std::vector<Case>{{{1e10f, 1}, {5, 1}},
                                           {{3, 1e10f}, {3, 3}},
                                           {{-1e10f, 2}, {0, 2}},
                                           {{2, -1e10f}, {2, 0}},
                                           {{1e30f, 1e30f}, {5, 3}},
                                           {{nan, 1}, {0, 1}}}) {
        // fillColor paints in place, so the two seeds need separate copies of the open picture.
        Image far = picture(open);
        Image near = picture(open);
        TGGraphics::fillColor(far, c.seed, kRed, kBlack, 0);
        TGGraphics::fillColor(near, c.nearest, kRed, kBlack, 0);
        EXPECT_EQ(render(far), render(near)) << "seed " << c.seed.x << ", " << c.seed.y;
    }
    // The two cases the conversion got wrong, spelled out.
    Image right = picture(open);
    // The seed is clamped to column 5. That column stays unpainted, but unlike a seed in column 0
    // it lets the fill spread inwards over columns 1 to 4.
    TGGraphics::fillColor(right, {1e10f, 1}, kRed, kBlack, 0);
    EXPECT_EQ(render(right), (std::vector<std::string>{"......", ".rrrr.", ".rrrr.", "......"}));
    Image bottom = picture(open);
    // The seed is clamped to (3, 3), so the last row is painted too, while row 0 is out of reach.
    TGGraphics::fillColor(bottom, {3, 1e10f}, kRed, kBlack, 0);
    EXPECT_EQ(render(bottom), (std::vector<std::string>{"......", ".rrrr.", ".rrrr.", ".rrrr."}));
}

} // namespace
