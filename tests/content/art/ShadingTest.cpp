// The shared cartoon light: shade bands turn cool and dark, outlines stay in the fill's own
// hue, the flat tone keeps the middle of a shape, and shadows fall only where nothing is drawn.

#include "content/common/Canvas.h"
#include "content/common/Shading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using content::Canvas;
using content::Pixel;
using content::Rgb;

// Hue runs in degrees from 0 up to 360, saturation and lightness from 0 to 1.
struct Hsl {
    double h, s, l;
};

// Works from the largest and smallest channel. Red 226, 46, 58 has a spread of 180/255 and a
// lightness of about 0.53; its hue is (46 - 58) / 180 + 6 = 5.93 sixths of the circle, about 356
// degrees.
Hsl hslOf(const Rgb& c)
{
    const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    Hsl out{0, 0, (mx + mn) / 2};
    // A grey has no hue, and black or white would divide by zero below, so hue and saturation stay
    // 0.
    if (d < 1e-6)
        return out;
    out.s = out.l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    // Adding 6 before the remainder keeps reds that lean toward blue from getting a negative hue.
    if (mx == c.r)
        out.h = std::fmod((c.g - c.b) / d + 6, 6) * 60;
    else if (mx == c.g)
        out.h = ((c.b - c.r) / d + 2) * 60;
    else
        out.h = ((c.r - c.g) / d + 4) * 60;
    return out;
}

// Takes the shorter way round the colour circle: 356 and 2 are 354 apart one way, so the gap is 6.
double hueGap(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST(ShadeColours, OutlinesAreDarkShadesOfTheirOwnHueAndShadesTurnCool)
{
    const struct {
        const char* name;
        Rgb fill;
    } cases[] = {
        {"skin", Rgb::bytes(255, 224, 204)}, {"red", Rgb::bytes(226, 46, 58)}, {"gold", Rgb::bytes(250, 196, 48)},
        {"pine", Rgb::bytes(28, 112, 70)},   {"sky", Rgb::bytes(120, 196, 250)}, {"purple", Rgb::bytes(140, 70, 200)},
    };
    for (const auto& c : cases) {
        const Hsl fill = hslOf(c.fill), line = hslOf(content::outlineShade(c.fill));
        const Hsl shade = hslOf(content::coolShade(c.fill, 0.3));
        // The fixed ceiling alone would not prove any darkening: pine starts at about 0.27,
        // already below it, so the next check compares with the fill.
        EXPECT_LE(line.l, 0.34) << c.name;
        EXPECT_LT(line.l, fill.l) << c.name;
        EXPECT_LT(hueGap(line.h, fill.h), 1.0) << c.name << ": the outline keeps the fill's hue";
        EXPECT_LT(shade.l, fill.l) << c.name;
        // A fill already near 235 has little room to turn closer and is let off; sky, at about
        // 205, is still checked.
        if (hueGap(fill.h, 235.0) > 10.0) {
            EXPECT_LT(hueGap(shade.h, 235.0), hueGap(fill.h, 235.0)) << c.name << ": the shade turns toward blue";
        }
    }
    // greys and white shade toward blue-violet rather than to a muddy grey
    const Rgb whiteShade = content::coolShade(Rgb::bytes(255, 255, 255), 0.3);
    // White has no hue to measure, so its shade is judged by the channels directly.
    EXPECT_GT(whiteShade.b, whiteShade.r);
    EXPECT_LT(whiteShade.r, 1.0);
}

TEST(ShadeFill, KeepsTheFlatToneInTheMiddleDarkensTheLowerRightAndKeepsThePath)
{
    Canvas c(120, 120);
    cairo_t* cr = c.cr();
    const Rgb fill = Rgb::bytes(226, 46, 58);
    cairo_arc(cr, 60, 60, 50, 0, 2 * 3.14159265358979323846);
    content::shadeFill(cr, fill);
    ASSERT_TRUE(cairo_has_current_point(cr)) << "the path must survive for the outline";
    cairo_new_path(cr);
    // The disc has radius 50 around (60, 60), so (93, 93), about 47 from the centre, is just
    // inside the lower right edge.
    const Pixel middle = c.pixel(60, 62), rim = c.pixel(93, 93), outside = c.pixel(2, 2);
    EXPECT_EQ(middle, (Pixel{226, 46, 58, 255}));
    // Blue is left out of the sum because a shade that turns toward blue may keep more of it.
    EXPECT_LT(rim.r + rim.g, middle.r + middle.g) << "the lower right rim is in shade";
    auto rgb = [](const Pixel& p) { return Rgb::bytes(p.r, p.g, p.b); };
    EXPECT_LT(hueGap(hslOf(rgb(rim)).h, 235.0), hueGap(hslOf(rgb(middle)).h, 235.0)) << "and the shade is cooler";
    EXPECT_EQ(outside.a, 0);
}

TEST(ShadeFill, TinyShapesAndSceneWideGroundsStayFlat)
{
    for (const double width : {6.0, 700.0}) {
        Canvas c(760, 40);
        cairo_rectangle(c.cr(), 2, 2, width, 30);
        content::shadeFill(c.cr(), Rgb::bytes(46, 160, 84));
        cairo_new_path(c.cr());
        // The rectangle ends at width + 2 and at row 32, so this pixel sits just inside the lower
        // right corner, where shading would show first.
        EXPECT_EQ(c.pixel(int(width), 30), (Pixel{46, 160, 84, 255})) << width;
    }
}

TEST(DropShadow, FallsBesideTheShapeAndLeavesTheShapeAsItWas)
{
    Canvas picture(60, 60);
    cairo_rectangle(picture.cr(), 10, 10, 20, 20);
    Rgb::bytes(250, 196, 48).use(picture.cr());
    cairo_fill(picture.cr());
    const Canvas shadowed = content::withDropShadow(picture, 4.0, 6.0, 2.0);
    EXPECT_EQ(shadowed.width(), picture.width());
    EXPECT_EQ(shadowed.height(), picture.height());
    EXPECT_EQ(shadowed.pixel(20, 20), picture.pixel(20, 20));
    // The square ends at 30 on both axes, so any alpha at (33, 33) comes from the shadow alone.
    EXPECT_GT(shadowed.pixel(33, 33).a, 0) << "below right of the shape";
    EXPECT_EQ(shadowed.pixel(5, 5).a, 0) << "nothing above left";
    EXPECT_LT(shadowed.pixel(33, 33).a, 128) << "a soft shadow, not a second shape";
}

} // namespace
