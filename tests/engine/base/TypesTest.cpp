/*
 * Small checks of the geometry and image value types, each with results that can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "engine/base/AffineTransform.h"
#include "engine/base/Image.h"
#include "engine/base/Types.h"

using namespace engine;

TEST(Rect, IntersectionOfDisjointRectanglesIsEmpty)
{
    const Rect a(0, 0, 10, 10), b(20, 20, 5, 5), c(5, 5, 10, 10);
    EXPECT_TRUE(a.intersection(b).size.isEmpty());
    EXPECT_EQ(a.intersection(c), Rect(5, 5, 5, 5));
    EXPECT_EQ(a.unionWith(b), Rect(0, 0, 25, 25));
}

TEST(AffineTransform, InverseUndoesTheTransform)
{
    AffineTransform t{0.0f, 2.0f, -2.0f, 0.0f, 10.0f, 5.0f}; // rotate 90 degrees, scale 2, move
    const Vec2 p(3, 4);
    const Vec2 back = t.inverted().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-5);
    EXPECT_NEAR(back.y, p.y, 1e-5);
    const Rect bounds = t.apply(Rect(0, 0, 1, 1));
    // The transform maps (x, y) to (10 - 2y, 5 + 2x), so the unit square covers x 8..10 and y
    // 5..7.
    EXPECT_EQ(bounds, Rect(8, 5, 2, 2));
}

TEST(Image, RowsAreTopDownAndFlipSwapsThem)
{
    Image img(2, 3);
    img.set(1, 0, {255, 0, 0, 255});
    // Four bytes a pixel: index 4 is the red byte of x = 1.
    EXPECT_EQ(img.row(0)[4], 255);
    img.flipVertically();
    EXPECT_EQ(img.at(1, 2), Color4B(255, 0, 0, 255));
    EXPECT_EQ(img.at(1, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(img.at(5, 5), Color4B(0, 0, 0, 0)); // outside reads as transparent
}
