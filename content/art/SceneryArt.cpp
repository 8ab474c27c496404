// The salon backgrounds bg001..bg018 (a Christmas salon and winter places around it) and the
// picture frames frame01..frame08 laid over the whole photo.

#include "content/art/Catalog.h"
#include "content/common/Shading.h"
#include "content/art/Shapes.h"

#include <cstdio>

namespace art {
namespace pal = palette;

namespace {

// Paints full-photo backgrounds and frames on canvases of 768 by 1363, then lists them as two
// picture families. Small helpers each paint one element, such as a sky gradient, a row of trees
// or a window, and a switch on the picture number stacks them from back to front. What is painted
// later covers what came before, so the order of the calls is the depth of the scene. Scattered
// elements take their places from a seeded number sequence, and most helpers measure upwards from
// a base line because y grows downwards.
constexpr int kW = 768, kH = 1363;

// The format needs exactly one int conversion, and a result longer than 159 characters is cut to
// fit the buffer.
std::string numbered(const char* format, int n)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// A small deterministic random sequence, so every run draws the same picture.
struct Dice {
    // Holds the whole sequence, so two Dice started with the same seed give the same numbers, and
    // one extra draw shifts all that follow.
    uint32_t state;
    double next()
    {
        // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. Dropping the low 8
        // bits leaves 24, so the quotient runs from 0 up to just below 1.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    }
    // With a below b the result can equal a but stays below b: range(2, 7) gives 2 when next()
    // gives 0.
    double range(double a, double b) { return a + (b - a) * next(); }
};

// Fills a full-width band from y0 to y1. Only red, green and blue reach the colour stops, so the
// band is opaque whatever alpha the two colours carry.
void vertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, y0, kW, y1 - y0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo_set_source took its own reference to the pattern, so this only gives up the one held
    // here; leaving it out would leak a pattern per call.
    cairo_pattern_destroy(g);
}

void snowfall(cairo_t* cr, uint32_t seed, int count, double y0, double y1)
{
    Dice d{seed};
    for (int i = 0; i < count; ++i) {
        // The three draws are separate initialisers and so run left to right, which keeps x, y and
        // size on the same numbers for a given seed.
        const double x = d.range(0, kW), y = d.range(y0, y1), r = d.range(2, 7);
        // One item in nine is a drawn snowflake, starting with the first: a count of 90 gives 10
        // snowflakes and 80 round dots.
        if (i % 9 == 0)
            drawSnowflake(cr, x, y, r * 2.2, pal::kWhite.withAlpha(0.85), 2);
        else {
            ellipsePath(cr, x, y, r, r);
            fill(cr, pal::kWhite.withAlpha(0.75));
        }
    }
}

void stars(cairo_t* cr, uint32_t seed, int count, double y1)
{
    Dice d{seed};
    for (int i = 0; i < count; ++i)
        drawSparkle(cr, d.range(0, kW), d.range(0, y1), d.range(3, 9), Rgb::bytes(255, 250, 210, d.range(0.5, 1)));
}

// Builds one closed shape from the bottom corners up to a wavy top, so it hides whatever was
// painted below that line. The two sines together can move the edge by at most 1.4 times amp: an
// amp of 20 keeps it within 28 pixels of y.
void hills(cairo_t* cr, double y, const Rgb& snow, double amp, double phase)
{
    cairo_move_to(cr, 0, kH);
    // The step of 16 divides 768 exactly, so the last point falls on the right edge. A step that
    // didn't would leave a slanted end there.
    for (int x = 0; x <= kW; x += 16)
        cairo_line_to(cr, x, y + amp * std::sin(x / 150.0 + phase) + amp * 0.4 * std::sin(x / 61.0 + phase * 2));
    cairo_line_to(cr, kW, kH);
    cairo_close_path(cr);
    fillStroke(cr, snow, Rgb::bytes(170, 200, 230), 3);
}

void pines(cairo_t* cr, uint32_t seed, int count, double baseY, double hmin, double hmax)
{
    Dice d{seed};
    for (int i = 0; i < count; ++i) {
        // Centres may lie up to 20 pixels outside the canvas, so some trees are cut by the edge.
        // The feet vary from 20 above baseY to 30 below it, which breaks up the straight row.
        const double x = d.range(-20, kW + 20), h = d.range(hmin, hmax), y = baseY + d.range(-20, 30);
        cairo_move_to(cr, x, y - h);
        cairo_line_to(cr, x - h * 0.32, y);
        cairo_line_to(cr, x + h * 0.32, y);
        cairo_close_path(cr);
        fillStroke(cr, pal::kPine.mix(pal::kGreen, d.range(0, 0.5)), 3);
        // The snow cap shares the tree's tip. Its left corner sits 0.38h below the tip, where the
        // tree is about 0.122h wide on that side, so 0.12h just follows the slope; the right
        // corner is a little higher to make the lower edge uneven.
        cairo_move_to(cr, x, y - h);
        cairo_line_to(cr, x - h * 0.12, y - h * 0.62);
        cairo_line_to(cr, x + h * 0.12, y - h * 0.66);
        cairo_close_path(cr);
        fill(cr, pal::kSnow);
    }
}

void garland(cairo_t* cr, double y, double sag, uint32_t seed)
{
    // The same curve is stroked twice, wide and dark first, then narrow and lighter, so 5 pixels
    // of the dark colour remain on each side. Both copies must change together.
    cairo_move_to(cr, -10, y);
    cairo_curve_to(cr, kW * 0.25, y + sag, kW * 0.75, y + sag, kW + 10, y);
    stroke(cr, pal::kPine, 22);
    cairo_move_to(cr, -10, y);
    cairo_curve_to(cr, kW * 0.25, y + sag, kW * 0.75, y + sag, kW + 10, y);
    stroke(cr, pal::kGreen, 12);
    const Rgb bulbs[] = {pal::kRed, pal::kGold, pal::kSky, pal::kPink, pal::kMint};
    Dice d{seed};
    for (int i = 0; i <= 16; ++i) {
        const double t = i / 16.0;
        const double x = -10 + (kW + 20) * t;
        // This is the height of the curve above: with both control points at y + sag, it drops by
        // 3 * sag * t * (1 - t). At the middle a sag of 60 gives 45, and the bulbs hang a little
        // below that. Change the curve's control points and this line must follow.
        const double yy = y + sag * 0.75 * 4 * t * (1 - t) * 1.0 + 10;
        const Rgb c = bulbs[i % 5];
        ellipsePath(cr, x, yy + 8, 18, 18);
        fill(cr, c.withAlpha(0.25));
        ellipsePath(cr, x, yy + 8, 8, 11);
        fillStroke(cr, c, 2.5);
        (void)d;
    }
}

void window(cairo_t* cr, double x, double y, double w, double h, bool night)
{
    roundRectPath(cr, x - 14, y - 14, w + 28, h + 28, 16);
    fillStroke(cr, pal::kWhite, Rgb::bytes(190, 150, 160), 4);
    // The view is clipped to the pane because the snow bank and flakes reach past it. The matching
    // restore has to come before the sill, which lies outside the pane and would otherwise be cut
    // away.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    const Rgb a = night ? Rgb::bytes(30, 40, 100) : Rgb::bytes(150, 200, 250);
    const Rgb b = night ? Rgb::bytes(90, 90, 170) : Rgb::bytes(220, 236, 255);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    if (night) {
        ellipsePath(cr, x + w * 0.72, y + h * 0.25, 26, 26);
        fill(cr, pal::kCream);
    }
    // The bank's centre is just below the pane, so only its upper part shows as a drift. It comes
    // after the moon and before the flakes.
    ellipsePath(cr, x + w * 0.3, y + h * 1.05, w * 0.8, h * 0.3);
    fill(cr, pal::kSnow);
    // The seed comes from the position, so windows in different places usually get different
    // flakes: 84 and 240 give 828. The sum must not be negative, as converting a negative double
    // to an unsigned integer is undefined.
    Dice d{uint32_t(x * 7 + y)};
    for (int i = 0; i < 18; ++i) {
        ellipsePath(cr, x + d.range(0, w), y + d.range(0, h), 3, 3);
        fill(cr, pal::kWhite);
    }
    cairo_restore(cr);
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_move_to(cr, x, y + h / 2);
    cairo_line_to(cr, x + w, y + h / 2);
    stroke(cr, pal::kWhite, 10);
    // snow on the sill
    roundRectPath(cr, x - 24, y + h + 6, w + 48, 22, 10);
    fillStroke(cr, pal::kSnow, Rgb::bytes(180, 190, 210), 3);
}

// Covers the whole canvas, so it has to be the first thing painted. Kind 0 is stripes, 1
// snowflakes, 2 hearts, and any other value stars.
void wallpaper(cairo_t* cr, const Rgb& base, const Rgb& stripe, int kind)
{
    cairo_rectangle(cr, 0, 0, kW, kH);
    fill(cr, base);
    if (kind == 0)
        for (int x = 0; x < kW; x += 64) {
            cairo_rectangle(cr, x, 0, 26, kH);
            fill(cr, stripe);
        }
    else if (kind == 1)
        for (int y = 40; y < kH; y += 110)
            for (int x = (y / 110 % 2) * 55; x < kW + 60; x += 110)
                drawSnowflake(cr, x, y, 18, stripe, 3);
    else if (kind == 2)
        for (int y = 40; y < kH; y += 100)
            for (int x = (y / 100 % 2) * 50; x < kW + 60; x += 100)
                drawHeart(cr, x, y, 26, stripe, 0.01);
    else
        for (int y = 40; y < kH; y += 100)
            for (int x = (y / 100 % 2) * 50; x < kW + 60; x += 100)
                drawStar(cr, x, y, 12, stripe, 0.01);
}

void floorBoards(cairo_t* cr, double y, const Rgb& wood)
{
    cairo_rectangle(cr, 0, y, kW, kH - y);
    fill(cr, wood);
    for (double yy = y + 40; yy < kH; yy += 48) {
        cairo_move_to(cr, 0, yy);
        cairo_line_to(cr, kW, yy);
        stroke(cr, wood.darker(0.18), 3);
    }
    // The skirting goes on last and spans from 14 above y to 4 below, covering the seam between
    // wall and floor.
    cairo_rectangle(cr, 0, y - 14, kW, 18);
    fillStroke(cr, wood.darker(0.1), 2);
}

void fireplace(cairo_t* cr, double cx, double baseY)
{
    cairo_rectangle(cr, cx - 180, baseY - 330, 360, 330);
    fillStroke(cr, Rgb::bytes(196, 92, 70), 4);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 6; ++col) {
            // Odd rows move half a brick to the right, so the upright joints don't line up from
            // row to row.
            cairo_rectangle(cr, cx - 180 + col * 60 + (row % 2) * 30, baseY - 330 + row * 42, 60, 42);
            stroke(cr, Rgb::bytes(150, 64, 50), 2);
        }
    // The dark opening is painted over the bricks, and the flames over the opening, so the brick
    // loop needn't leave a gap.
    roundRectPath(cr, cx - 110, baseY - 200, 220, 200, 80);
    fillStroke(cr, Rgb::bytes(50, 30, 40), 4);
    for (int i = 0; i < 3; ++i) {
        // Each flame starts and ends at the same foot point, going up one side to a tip 150 pixels
        // higher and down the other, which closes the shape without a closing call.
        cairo_move_to(cr, cx - 60 + i * 60, baseY - 10);
        cairo_curve_to(cr, cx - 100 + i * 60, baseY - 80, cx - 50 + i * 60, baseY - 120, cx - 60 + i * 60, baseY - 160);
        cairo_curve_to(cr, cx - 20 + i * 60, baseY - 110, cx - 10 + i * 60, baseY - 60, cx - 60 + i * 60, baseY - 10);
        fillStroke(cr, pal::kOrange, pal::kRed, 3);
    }
    roundRectPath(cr, cx - 210, baseY - 350, 420, 30, 8);
    fillStroke(cr, pal::kWood, 4);
    const Rgb socks[] = {pal::kRed, pal::kGreen, pal::kRed};
    for (int i = 0; i < 3; ++i) {
        // The socks start at the lower edge of the mantel, which spans 350 to 320 above baseY. The
        // cuff is painted after the sock and overlaps the mantel by 4 pixels.
        const double x = cx - 130 + i * 130, y = baseY - 320;
        cairo_move_to(cr, x - 20, y);
        cairo_line_to(cr, x - 20, y + 70);
        cairo_curve_to(cr, x - 20, y + 100, x + 30, y + 104, x + 40, y + 84);
        cairo_line_to(cr, x + 20, y + 60);
        cairo_line_to(cr, x + 20, y);
        cairo_close_path(cr);
        fillStroke(cr, socks[i], 3);
        cairo_rectangle(cr, x - 24, y - 4, 48, 20);
        fillStroke(cr, pal::kSnow, Rgb::bytes(180, 190, 210), 2.5);
    }
}

void house(cairo_t* cr, double x, double baseY, double w, double h, const Rgb& wall)
{
    cairo_rectangle(cr, x, baseY - h, w, h);
    fillStroke(cr, wall, 4);
    // The roof reaches 16 pixels past each wall, and its height follows the width alone: a house
    // 260 wide gets a peak 143 above the walls.
    cairo_move_to(cr, x - 16, baseY - h);
    cairo_line_to(cr, x + w / 2, baseY - h - w * 0.55);
    cairo_line_to(cr, x + w + 16, baseY - h);
    cairo_close_path(cr);
    fillStroke(cr, pal::kSnow, Rgb::bytes(170, 180, 200), 4);
    for (int i = 0; i < 2; ++i) {
        // The windows end 0.45h above the ground and the door is 0.36h tall, so the door fits
        // between and below them although their widths overlap slightly.
        roundRectPath(cr, x + w * (0.15 + i * 0.45), baseY - h * 0.75, w * 0.28, h * 0.3, 4);
        fillStroke(cr, pal::kYellow, 3);
    }
    roundRectPath(cr, x + w * 0.38, baseY - h * 0.36, w * 0.24, h * 0.36, 6);
    fillStroke(cr, pal::kDeepRed, 3);
}

void lamp(cairo_t* cr, double x, double baseY)
{
    // The glow is painted first, so the post and lamp head stay crisp on top of it. The head also
    // covers the upper end of the post.
    ellipsePath(cr, x, baseY - 300, 50, 50);
    fill(cr, Rgb::bytes(255, 230, 140, 0.3));
    cairo_move_to(cr, x, baseY);
    cairo_line_to(cr, x, baseY - 280);
    stroke(cr, pal::kInk, 10);
    roundRectPath(cr, x - 20, baseY - 320, 40, 44, 8);
    fillStroke(cr, pal::kYellow, pal::kInk, 4);
}

void snowman(cairo_t* cr, double x, double baseY, double s)
{
    for (int i = 0; i < 3; ++i) {
        const double r = s * (0.5 - i * 0.12);
        // The i * i term pulls the upper balls down so that they overlap. The centres end up
        // 0.45s, 1.12s and 1.69s above baseY; without the term the head would float clear of the
        // middle ball. At s = 260 the radii are 130, 98.8 and 67.6.
        ellipsePath(cr, x, baseY - s * (0.45 + i * 0.72) + i * i * s * 0.05, r, r);
        fillStroke(cr, pal::kSnow, Rgb::bytes(160, 180, 210), 4);
    }
    // The face height is set by hand to suit a head centred 1.69s up, so changing the ball spacing
    // means moving the eyes, nose and scarf too.
    const double hy = baseY - s * 1.85;
    ellipsePath(cr, x - s * 0.09, hy, s * 0.035, s * 0.035);
    fill(cr, pal::kInk);
    ellipsePath(cr, x + s * 0.09, hy, s * 0.035, s * 0.035);
    fill(cr, pal::kInk);
    cairo_move_to(cr, x, hy + s * 0.08);
    cairo_line_to(cr, x + s * 0.25, hy + s * 0.12);
    cairo_line_to(cr, x, hy + s * 0.16);
    cairo_close_path(cr);
    fill(cr, pal::kOrange);
    cairo_rectangle(cr, x - s * 0.3, baseY - s * 1.6, s * 0.6, s * 0.1);
    fillStroke(cr, pal::kRed, 3);
}

void aurora(cairo_t* cr)
{
    // The low alpha lets the sky show through, and where two bands cross their colours blend.
    const Rgb bands[] = {Rgb::bytes(90, 240, 170, 0.35), Rgb::bytes(120, 200, 255, 0.3), Rgb::bytes(200, 120, 240, 0.25)};
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -20, 260 + i * 80);
        cairo_curve_to(cr, 200, 120 + i * 60, 500, 420 + i * 40, kW + 20, 200 + i * 70);
        stroke(cr, bands[i], 70);
    }
}

void candyCanes(cairo_t* cr, uint32_t seed)
{
    Dice d{seed};
    for (int i = 0; i < 6; ++i)
        drawCandyCane(cr, 40 + i * 140 + d.range(-20, 20), 1100 + d.range(-40, 40), 220, 4);
}

void gifts(cairo_t* cr, double y)
{
    const Rgb boxes[] = {pal::kRed, pal::kSky, pal::kGreen, pal::kPurple, pal::kGold};
    const Rgb ribbons[] = {pal::kGold, pal::kWhite, pal::kRed, pal::kPink, pal::kRed};
    for (int i = 0; i < 5; ++i)
        drawGift(cr, 60 + i * 160, y - (i % 2) * 30, 90 + (i % 3) * 20, boxes[i], ribbons[i], 3);
}

Canvas background(int n)
{
    Canvas c(kW, kH, true);
    cairo_t* cr = c.cr();
    switch (n) {
    case 1: // pink salon with a snowy window and lights
        wallpaper(cr, Rgb::bytes(255, 214, 226), Rgb::bytes(255, 196, 212), 0);
        window(cr, 84, 240, 600, 380, false);
        garland(cr, 120, 60, 1);
        floorBoards(cr, 1080, Rgb::bytes(214, 150, 110));
        break;
    case 2: // fireplace room
        wallpaper(cr, Rgb::bytes(252, 236, 210), Rgb::bytes(240, 200, 170), 3);
        garland(cr, 110, 50, 2);
        floorBoards(cr, 1060, Rgb::bytes(190, 120, 80));
        // The fireplace comes after the floor and its base is 10 pixels below the floor line, so
        // it stands on the boards instead of being cut by the skirting.
        fireplace(cr, kW / 2.0, 1070);
        break;
    case 3: // tree corner with gifts
        wallpaper(cr, Rgb::bytes(220, 240, 230), Rgb::bytes(200, 228, 214), 1);
        floorBoards(cr, 1090, Rgb::bytes(206, 144, 98));
        drawTree(cr, 130, 1120, 520, 4, true);
        drawTree(cr, 650, 1120, 420, 4, true);
        gifts(cr, 1150);
        break;
    case 4: // winter street at night
        vertical(cr, 0, kH, Rgb::bytes(30, 40, 96), Rgb::bytes(110, 110, 190));
        stars(cr, 4, 40, 600);
        house(cr, -40, 1000, 260, 260, Rgb::bytes(230, 150, 120));
        house(cr, 540, 980, 260, 300, Rgb::bytes(150, 190, 230));
        lamp(cr, 300, 1060);
        lamp(cr, 480, 1060);
        // The snow is painted over the lamp posts, whose feet at 1060 lie below its edge, so they
        // look planted in it.
        hills(cr, 1000, pal::kSnow, 14, 0.5);
        snowfall(cr, 4, 90, 0, kH);
        break;
    case 5: // snowy forest
        vertical(cr, 0, kH, Rgb::bytes(160, 210, 250), Rgb::bytes(230, 244, 255));
        // Depth comes from order and size: the far trees are 220 to 360 tall, then a hill, then
        // nearer trees of 300 to 460, then the front snow.
        pines(cr, 5, 9, 760, 220, 360);
        hills(cr, 800, Rgb::bytes(236, 244, 255), 20, 1.2);
        pines(cr, 6, 6, 1040, 300, 460);
        hills(cr, 1060, pal::kSnow, 16, 2.0);
        snowfall(cr, 5, 70, 0, kH);
        break;
    case 6: // candy land
        vertical(cr, 0, kH, Rgb::bytes(255, 200, 230), Rgb::bytes(255, 240, 200));
        candyCanes(cr, 6);
        hills(cr, 1120, Rgb::bytes(255, 250, 252), 20, 0.3);
        for (int i = 0; i < 8; ++i) {
            ellipsePath(cr, 60 + i * 96, 200 + (i % 3) * 90, 30, 30);
            fillStroke(cr, i % 2 ? pal::kMint : pal::kPink, 3);
        }
        break;
    case 7: { // ice palace
        vertical(cr, 0, kH, Rgb::bytes(120, 180, 240), Rgb::bytes(210, 240, 255));
        for (int i = 0; i < 7; ++i) {
            // The towers are 100 wide at steps of 120, leaving gaps of 20. Heights cycle through
            // 500, 660 and 820 before the pointed top adds 90, so the tallest tip is at y = 190.
            const double x = 20 + i * 120, h = 500 + (i % 3) * 160;
            cairo_move_to(cr, x, 1100);
            cairo_line_to(cr, x, 1100 - h);
            cairo_line_to(cr, x + 50, 1100 - h - 90);
            cairo_line_to(cr, x + 100, 1100 - h);
            cairo_line_to(cr, x + 100, 1100);
            cairo_close_path(cr);
            fillStroke(cr, Rgb::bytes(200, 230, 255, 0.9), Rgb::bytes(100, 150, 220), 4);
        }
        hills(cr, 1100, pal::kSnow, 10, 0.8);
        snowfall(cr, 7, 60, 0, kH);
        break;
    }
    case 8: // starry hills and moon
        vertical(cr, 0, kH, Rgb::bytes(20, 24, 70), Rgb::bytes(80, 70, 150));
        stars(cr, 8, 70, 800);
        // The moon follows the stars so that none shines through it.
        ellipsePath(cr, 600, 200, 70, 70);
        fill(cr, pal::kCream);
        hills(cr, 900, Rgb::bytes(210, 220, 250), 30, 0.2);
        pines(cr, 8, 5, 1000, 200, 300);
        hills(cr, 1060, pal::kSnow, 18, 1.7);
        break;
    case 9: // cosy room at night
        wallpaper(cr, Rgb::bytes(150, 90, 120), Rgb::bytes(165, 104, 134), 3);
        window(cr, 120, 200, 528, 480, true);
        garland(cr, 90, 40, 9);
        floorBoards(cr, 1080, Rgb::bytes(160, 100, 70));
        break;
    case 10: { // workshop with shelves of gifts
        wallpaper(cr, Rgb::bytes(200, 140, 90), Rgb::bytes(186, 126, 80), 0);
        for (int s = 0; s < 3; ++s) {
            const double y = 330 + s * 260;
            cairo_rectangle(cr, 0, y, kW, 24);
            fillStroke(cr, pal::kWood.darker(0.2), 3);
            for (int i = 0; i < 5; ++i)
                drawGift(cr, 70 + i * 156, y - 46, 70, i % 2 ? pal::kRed : pal::kGreen, i % 2 ? pal::kGold : pal::kRed, 3);
        }
        floorBoards(cr, 1100, Rgb::bytes(150, 96, 60));
        break;
    }
    case 11: // snowman garden
        vertical(cr, 0, kH, Rgb::bytes(140, 200, 250), Rgb::bytes(220, 240, 255));
        hills(cr, 900, pal::kSnow, 24, 0.4);
        pines(cr, 11, 4, 880, 180, 260);   // behind the snowmen
        snowman(cr, 120, 1150, 260);
        snowman(cr, 660, 1160, 220);
        snowfall(cr, 11, 60, 0, kH);
        break;
    case 12: // northern lights
        vertical(cr, 0, kH, Rgb::bytes(16, 30, 70), Rgb::bytes(40, 80, 120));
        // The bands go before the stars, so the stars stay bright on top of the translucent light.
        aurora(cr);
        stars(cr, 12, 50, 700);
        pines(cr, 12, 10, 1000, 160, 300);
        hills(cr, 1020, Rgb::bytes(220, 236, 255), 12, 1.0);
        break;
    case 13: // gingerbread house
        vertical(cr, 0, kH, Rgb::bytes(255, 220, 200), Rgb::bytes(255, 244, 230));
        house(cr, 120, 1080, 528, 420, Rgb::bytes(196, 120, 70));
        for (int i = 0; i < 10; ++i) {
            // The sweets run from x = 140 to 626, inside walls spanning 120 to 648, and 30 pixels
            // below the eaves at y = 660. They are tied to the house only by these numbers, so
            // move both together.
            ellipsePath(cr, 140 + i * 54, 690, 12, 12);
            fillStroke(cr, i % 2 ? pal::kRed : pal::kMint, 2.5);
        }
        hills(cr, 1090, pal::kSnow, 10, 0.6);
        snowfall(cr, 13, 40, 0, kH);
        break;
    case 14: { // Christmas market
        vertical(cr, 0, kH, Rgb::bytes(50, 50, 110), Rgb::bytes(120, 100, 170));
        stars(cr, 14, 30, 400);
        for (int i = 0; i < 3; ++i) {
            // Stalls are 260 wide and their roofs 300, the same as the step, so neighbouring roofs
            // just touch. The first and last stalls run off the canvas.
            const double x = -60 + i * 300;
            cairo_rectangle(cr, x, 700, 260, 380);
            fillStroke(cr, pal::kWood, 4);
            cairo_move_to(cr, x - 20, 700);
            cairo_line_to(cr, x + 130, 560);
            cairo_line_to(cr, x + 280, 700);
            cairo_close_path(cr);
            fillStroke(cr, i % 2 ? pal::kGreen : pal::kRed, 4);
            cairo_rectangle(cr, x + 30, 780, 200, 120);
            fill(cr, pal::kYellow.withAlpha(0.8));
        }
        garland(cr, 520, 60, 14);
        hills(cr, 1090, pal::kSnow, 8, 0.2);
        snowfall(cr, 14, 70, 0, kH);
        break;
    }
    case 15: // sleigh hill under the moon
        vertical(cr, 0, kH, Rgb::bytes(60, 70, 150), Rgb::bytes(180, 160, 220));
        ellipsePath(cr, 180, 240, 90, 90);
        fill(cr, pal::kCream);
        hills(cr, 820, Rgb::bytes(230, 236, 255), 40, 2.2);
        hills(cr, 1040, pal::kSnow, 20, 0.9);
        snowfall(cr, 15, 80, 0, kH);
        break;
    case 16: // pink salon with mirrors and bubbles
        wallpaper(cr, Rgb::bytes(255, 226, 240), Rgb::bytes(255, 206, 226), 2);
        for (int i = 0; i < 2; ++i) {
            // The centres are 130 and 638, equally far from the two edges, so the mirrors are
            // symmetrical.
            ellipsePath(cr, 130 + i * 508, 500, 100, 150);
            fillStroke(cr, pal::kIce, pal::kGold, 14);
            drawSparkle(cr, 100 + i * 508, 440, 18, pal::kWhite);
        }
        for (int i = 0; i < 14; ++i) {
            // The remainders scatter the bubbles without Dice. For i = 8, 776 % 700 gives x = 116
            // and 1048 % 900 gives y = 248.
            ellipsePath(cr, 40 + (i * 97) % 700, 100 + (i * 131) % 900, 14 + i % 3 * 6, 14 + i % 3 * 6);
            fillStroke(cr, pal::kWhite.withAlpha(0.4), pal::kSky, 2);
        }
        floorBoards(cr, 1090, Rgb::bytes(240, 180, 200));
        break;
    case 17: // frozen lake
        vertical(cr, 0, 900, Rgb::bytes(150, 200, 245), Rgb::bytes(225, 240, 255));
        pines(cr, 17, 10, 880, 160, 260);
        // The lake starts 10 pixels above the end of the sky, so no gap shows, and it is painted
        // after the pines to cover any feet that reach below y = 890.
        vertical(cr, 890, kH, Rgb::bytes(180, 220, 245), Rgb::bytes(130, 190, 235));
        for (int i = 0; i < 6; ++i) {
            cairo_move_to(cr, 60 + i * 120, 960 + i * 40);
            cairo_line_to(cr, 160 + i * 120, 980 + i * 40);
            stroke(cr, pal::kWhite.withAlpha(0.7), 4);
        }
        snowfall(cr, 17, 50, 0, kH);
        break;
    default: { // 18: party room with balloons and star garland
        wallpaper(cr, Rgb::bytes(200, 190, 255), Rgb::bytes(214, 206, 255), 3);
        const Rgb balloons[] = {pal::kRed, pal::kGold, pal::kSky, pal::kPink, pal::kMint};
        for (int i = 0; i < 6; ++i) {
            // Three balloons go left at 60, 120 and 180, and three right at 570, 630 and 690. Each
            // side steps down through y = 300, 370 and 440.
            const double x = i < 3 ? 60 + i * 60 : 570 + (i - 3) * 60, y = 300 + (i % 3) * 70;
            cairo_move_to(cr, x, y + 60);
            cairo_curve_to(cr, x + 20, y + 200, x - 20, y + 300, x + 10, y + 420);
            stroke(cr, pal::kInk.withAlpha(0.5), 2);
            ellipsePath(cr, x, y, 46, 56);
            fillStroke(cr, balloons[i % 5], 3);
        }
        for (int i = 0; i < 12; ++i)
            drawStar(cr, 30 + i * 64, 120 + 30 * std::sin(i * 0.9), 20, balloons[i % 5], 2.5);
        floorBoards(cr, 1090, Rgb::bytes(190, 140, 190));
        break;
    }
    }
    return c;
}

// Frames: an opaque border around a see-through middle.
Canvas frame(int n)
{
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    const double b = 50;
    // a wide moulding: light bevel on the outer half, dark lip at the opening, and a soft
    // shadow the frame casts onto the photo inside
    auto border = [&](const Rgb& fillColour, double width) {
        cairo_save(cr);
        roundRectPath(cr, width, width, kW - 2 * width, kH - 2 * width, 26);
        // The clip keeps the shadow within the opening. It must be undone before the moulding is
        // filled, because the moulding lies entirely outside it.
        cairo_clip(cr);
        for (int i = 0; i < 4; ++i) {
            roundRectPath(cr, width + 2 + i * 3, width + 3 + i * 3, kW - 2 * width - 4 - i * 6, kH - 2 * width - 6 - i * 6, 26);
            stroke(cr, Rgb::bytes(40, 28, 60, 0.1), 6);
        }
        cairo_restore(cr);
        cairo_rectangle(cr, 0, 0, kW, kH);
        roundRectPath(cr, width, width, kW - 2 * width, kH - 2 * width, 26);
        // Under the even-odd rule the inner shape becomes a hole in the outer one, which keeps the
        // middle see-through. The rule stays set on the context, so it is put back to winding for
        // later shapes.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fillStroke(cr, fillColour, 5);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        roundRectPath(cr, width * 0.3, width * 0.3, kW - width * 0.6, kH - width * 0.6, 30);
        stroke(cr, fillColour.lighter(0.45), width * 0.22);
        roundRectPath(cr, width * 0.72, width * 0.72, kW - width * 1.44, kH - width * 1.44, 28);
        stroke(cr, content::coolShade(fillColour, 0.25), width * 0.14);
        roundRectPath(cr, width, width, kW - 2 * width, kH - 2 * width, 26);
        stroke(cr, outlineOf(fillColour), 5);
    };
    // Calls draw for points along the centre line of a border b wide, in pairs: top and bottom,
    // then left and right.
    auto alongEdges = [&](double step, auto&& draw) {
        for (double x = b / 2; x < kW; x += step) {
            draw(x, b / 2);
            draw(x, kH - b / 2);
        }
        // The sides start one step down because the top row already has a decoration in the
        // corner, and stop half a step early to keep clear of the bottom row.
        for (double y = b / 2 + step; y < kH - step / 2; y += step) {
            draw(b / 2, y);
            draw(kW - b / 2, y);
        }
    };
    switch (n) {
    case 1:
        border(pal::kGold, b);
        alongEdges(68, [&](double x, double y) { drawSparkle(cr, x, y, 9, pal::kWhite); });
        break;
    case 2:
        border(pal::kWhite, b);
        alongEdges(26, [&](double x, double y) {
            ellipsePath(cr, x, y, 8, 8);
            fill(cr, pal::kRed);
        });
        for (double x : {60.0, kW - 60.0})
            drawCandyCane(cr, x, 90, 120, 3);
        break;
    case 3:
        border(pal::kGreen, b);
        alongEdges(90, [&](double x, double y) { drawHolly(cr, x, y, 26, 2.5); });
        break;
    case 4:
        border(pal::kIce, b);
        alongEdges(80, [&](double x, double y) { drawSnowflake(cr, x, y, 15, pal::kBlue, 3); });
        break;
    case 5: {
        // This border is only 35 wide, but the bulbs still sit 25 pixels in, as alongEdges uses b.
        // They therefore reach its inner edge.
        border(pal::kPine, b * 0.7);
        const Rgb bulbs[] = {pal::kRed, pal::kGold, pal::kSky, pal::kPink, pal::kMint};
        int i = 0;
        alongEdges(54, [&](double x, double y) {
            ellipsePath(cr, x, y, 10, 13);
            // The counter carries on across calls, so colours follow the order of the pairs: the
            // first top bulb is red, the bottom one under it gold, the next top one sky.
            fillStroke(cr, bulbs[i++ % 5], 2.5);
        });
        break;
    }
    case 6: {
        border(pal::kWood, b);
        cairo_move_to(cr, 0, 0);
        for (int x = 0; x <= kW; x += 48)
            cairo_line_to(cr, x, b + 12 + 10 * std::sin(x * 0.09));
        cairo_line_to(cr, kW, 0);
        cairo_close_path(cr);
        fillStroke(cr, pal::kSnow, Rgb::bytes(170, 180, 200), 3);
        break;
    }
    case 7:
        border(pal::kPink, b);
        alongEdges(60, [&](double x, double y) { drawHeart(cr, x, y, 26, pal::kRose, 2); });
        break;
    // Frame 8 lands here, and so would any number without its own case.
    default:
        border(pal::kNavy, b);
        alongEdges(64, [&](double x, double y) { drawStar(cr, x, y, 13, pal::kGold, 2); });
        break;
    }
    return c;
}

} // namespace

void addSceneryFamilies(std::vector<Family>& out)
{
    Family bg{"backgrounds", {}};
    // The upper limit has to match the cases in background(); a higher number would repeat the
    // party room under a new file name.
    for (int i = 1; i <= 18; ++i)
        bg.pictures.push_back({numbered("game/p002_hair/bg/bg%03i.png", i), [i] { return background(i); }});
    out.push_back(std::move(bg));
    Family frames{"frames", {}};
    // Frame files use two digits where backgrounds use three, so the first ones are frame01.png
    // and bg001.png.
    for (int i = 1; i <= 8; ++i)
        frames.pictures.push_back({numbered("game/p002_hair/bg_frame/frame%02i.png", i), [i] { return frame(i); }});
    out.push_back(std::move(frames));
}

} // namespace art
