// The particle sprites, drawn white (tinted by the particle colours) with soft edges, and
// rimmed versions of the small shapes for the bursts and sparkles.

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "content/common/Canvas.h"
#include "content/media/ParticleFiles.h"

namespace media {
namespace {

constexpr double kPi = std::numbers::pi;

// Fills a disc whose white fades from coreAlpha at the centre, through 80% of it at coreFraction
// of the radius, to nothing at the rim. For puff that is 0.75, then 0.6 at 7.75 pixels, then 0 at
// 31. The gradient stays as the context's source, so callers set their own colour before drawing
// on.
void softDisc(cairo_t* cr, double cx, double cy, double radius, double coreAlpha, double coreFraction)
{
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0.0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, coreAlpha);
    cairo_pattern_add_color_stop_rgba(g, coreFraction, 1, 1, 1, coreAlpha * 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    // The arc joins a path that is already open, so callers draw the disc before they start a
    // shape of their own.
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

content::Canvas snowflake()
{
    content::Canvas canvas(64, 64);
    cairo_t* cr = canvas.cr();
    softDisc(cr, 32, 32, 30, 0.35, 0.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_translate(cr, 32, 32);
    for (int arm = 0; arm < 6; ++arm) {
        cairo_save(cr);
        // Each turn starts from the saved, translated origin, so arm 2 stands at 120 degrees.
        // Without the save and restore the turns would add up.
        cairo_rotate(cr, arm * kPi / 3.0);
        cairo_set_line_width(cr, 4.0);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -25);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 3.0);
        for (const double at : {-12.0, -19.0}) {
            // The values come from the same literals, so the exact comparison holds. The inner
            // pair ends at y = -19 and the outer at -24, just short of the arm's tip at -25.
            const double branch = at == -12.0 ? 7.0 : 5.0;
            cairo_move_to(cr, 0, at);
            cairo_line_to(cr, -branch, at - branch);
            cairo_move_to(cr, 0, at);
            cairo_line_to(cr, branch, at - branch);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    return canvas;
}

// Only adds a closed outline to the current path; filling or stroking is left to the caller.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points)
{
    for (int i = 0; i < points * 2; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        // y grows downwards, so -90 degrees puts the first outer corner at the top. Five points
        // give ten corners 36 degrees apart, outer on even i and inner on odd.
        const double a = -kPi / 2 + i * kPi / points;
        if (i == 0)
            cairo_move_to(cr, cx + radius * std::cos(a), cy + radius * std::sin(a));
        else
            cairo_line_to(cr, cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    cairo_close_path(cr);
}

content::Canvas star()
{
    content::Canvas canvas(64, 64);
    cairo_t* cr = canvas.cr();
    softDisc(cr, 32, 33, 30, 0.3, 0.3);
    // The top point reaches 28 up from the centre but the two lowest only about 22.7 down, so a
    // centre at y = 34 spreads the star from 6 to about 56.7, close to the middle of the canvas.
    starPath(cr, 32, 34, 28, 12, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    return canvas;
}

// A four-pointed twinkle with a bright core.
content::Canvas sparkle()
{
    content::Canvas canvas(64, 64);
    cairo_t* cr = canvas.cr();
    softDisc(cr, 32, 32, 22, 0.6, 0.15);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_move_to(cr, 32, 1);
    cairo_curve_to(cr, 34, 28, 36, 30, 63, 32);
    cairo_curve_to(cr, 36, 34, 34, 36, 32, 63);
    cairo_curve_to(cr, 30, 36, 28, 34, 1, 32);
    cairo_curve_to(cr, 28, 30, 30, 28, 32, 1);
    cairo_fill(cr);
    return canvas;
}

// A few wavy hairs lying together, light grey so the hair colour tints them.
content::Canvas strand()
{
    content::Canvas canvas(20, 64);
    cairo_t* cr = canvas.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double offsets[] = {-4.0, 0.0, 4.0};
    for (const double dx : offsets) {
        cairo_set_line_width(cr, dx == 0.0 ? 2.6 : 1.8);
        cairo_set_source_rgba(cr, 1, 1, 1, dx == 0.0 ? 1.0 : 0.8);
        cairo_move_to(cr, 10 + dx, 4);
        // Halving the offset at the lower end draws the hairs together: they start at x = 6, 10
        // and 14 and end at 8, 10 and 12.
        cairo_curve_to(cr, 16 + dx, 20, 4 + dx, 40, 10 + dx * 0.5, 60);
        cairo_stroke(cr);
    }
    return canvas;
}

content::Canvas puff()
{
    content::Canvas canvas(64, 64);
    cairo_t* cr = canvas.cr();
    softDisc(cr, 32, 32, 31, 0.75, 0.25);
    return canvas;
}

content::Canvas drop()
{
    content::Canvas canvas(32, 32);
    cairo_t* cr = canvas.cr();
    softDisc(cr, 16, 16, 15, 0.3, 0.3);
    cairo_move_to(cr, 16, 4);
    cairo_curve_to(cr, 20, 12, 24, 16, 24, 20);
    // With y downwards, angles from 0 to pi run through the bottom. The arc starts at (24, 20),
    // where the curve ended, and stops at (8, 20), where the next begins, so no straight joins
    // appear.
    cairo_arc(cr, 16, 20, 8, 0, kPi);
    cairo_curve_to(cr, 8, 16, 12, 12, 16, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    return canvas;
}

content::Canvas heart()
{
    content::Canvas canvas(64, 64);
    cairo_t* cr = canvas.cr();
    softDisc(cr, 32, 32, 30, 0.25, 0.3);
    cairo_move_to(cr, 32, 56);
    // The left half runs from the bottom tip up to the notch at (32, 20). The right half mirrors
    // its numbers about x = 32, such as 6 and 58, so a change to one side needs its twin.
    cairo_curve_to(cr, 6, 38, 4, 18, 18, 12);
    cairo_curve_to(cr, 26, 9, 30, 14, 32, 20);
    cairo_curve_to(cr, 34, 14, 38, 9, 46, 12);
    cairo_curve_to(cr, 60, 18, 58, 38, 32, 56);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    return canvas;
}

content::Canvas dot()
{
    content::Canvas canvas(16, 16);
    softDisc(canvas.cr(), 8, 8, 7.5, 1.0, 0.35);
    return canvas;
}

// A ring with a highlight, transparent in the middle.
content::Canvas bubble()
{
    content::Canvas canvas(64, 64);
    cairo_t* cr = canvas.cr();
    // The stops are measured between the radii 18 and 30, so 0.8 falls at 27.6, the brightest part
    // of the ring. Inside 18 the first stop's faint 0.05 carries on, as cairo pads gradients by
    // default.
    cairo_pattern_t* g = cairo_pattern_create_radial(32, 32, 18, 32, 32, 30);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(g, 0.8, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 32, 32, 30, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_arc(cr, 23, 22, 5, 0, 2 * kPi);
    cairo_fill(cr);
    return canvas;
}

// The rimmed sprites: the shape in white with a mid-grey rim (the particle colour tints both,
// so the rim is a darker shade of the particle's own colour) over a faint soft glow. They are
// drawn for normal blending, where a plain white sprite washes out on a light ground.
void rimmedShape(cairo_t* cr, void (*shape)(cairo_t*), double rim)
{
    // The glow goes first: it lies under the shape and leaves no path behind, so the shape
    // function starts with an empty one and need only add its outline.
    softDisc(cr, 32, 32, 31, 0.22, 0.2);
    shape(cr);
    cairo_set_source_rgba(cr, 0.42, 0.42, 0.46, 1);
    // A stroke straddles the outline and the fill below covers its inner half, so the doubled
    // width leaves a rim of the asked size: 4.4 for the star shows 2.2.
    cairo_set_line_width(cr, rim * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
}

void starShape(cairo_t* cr) { starPath(cr, 32, 34, 26, 11, 5); }

void sparkleShape(cairo_t* cr)
{
    cairo_move_to(cr, 32, 4);
    cairo_curve_to(cr, 34, 27, 37, 30, 60, 32);
    cairo_curve_to(cr, 37, 34, 34, 37, 32, 60);
    cairo_curve_to(cr, 30, 37, 27, 34, 4, 32);
    cairo_curve_to(cr, 27, 30, 30, 27, 32, 4);
    cairo_close_path(cr);
}

void heartShape(cairo_t* cr)
{
    cairo_move_to(cr, 32, 54);
    cairo_curve_to(cr, 8, 37, 7, 19, 19, 14);
    cairo_curve_to(cr, 26, 11, 30, 15, 32, 21);
    cairo_curve_to(cr, 34, 15, 38, 11, 45, 14);
    cairo_curve_to(cr, 57, 19, 56, 37, 32, 54);
    cairo_close_path(cr);
}

void dotShape(cairo_t* cr) { cairo_arc(cr, 32, 32, 14, 0, 2 * kPi); }

content::Canvas rimmedStar()
{
    content::Canvas canvas(64, 64);
    rimmedShape(canvas.cr(), starShape, 2.2);
    return canvas;
}

content::Canvas rimmedSparkle()
{
    content::Canvas canvas(64, 64);
    rimmedShape(canvas.cr(), sparkleShape, 2.0);
    return canvas;
}

content::Canvas rimmedHeart()
{
    content::Canvas canvas(64, 64);
    rimmedShape(canvas.cr(), heartShape, 2.4);
    return canvas;
}

content::Canvas rimmedDot()
{
    content::Canvas canvas(64, 64);
    rimmedShape(canvas.cr(), dotShape, 3.0);
    return canvas;
}

struct Sprite {
    const char* name;
    content::Canvas (*draw)();
};

// Both functions below walk this table, so its order is also the order of the cells in the sheet.
const Sprite kSprites[] = {
    {"snowflake.png", snowflake}, {"star.png", star}, {"sparkle.png", sparkle},
    {"strand.png", strand},       {"puff.png", puff}, {"drop.png", drop},
    {"heart.png", heart},         {"dot.png", dot},   {"bubble.png", bubble},
    {"star_rim.png", rimmedStar}, {"sparkle_rim.png", rimmedSparkle}, {"heart_rim.png", rimmedHeart},
    {"dot_rim.png", rimmedDot},
};

} // namespace

std::vector<ParticleTexture> particleTextures()
{
    std::vector<ParticleTexture> textures;
    for (const Sprite& sprite : kSprites)
        textures.push_back({std::string("particles/") + sprite.name, sprite.draw().encodePng()});
    return textures;
}

void writeParticleSheet(const std::string& path)
{
    // 136 is a 64-pixel sprite doubled, plus a margin of 4 on either side.
    const int cell = 136;
    content::Canvas sheet(cell * int(std::size(kSprites)), cell, true);
    // White sprites with soft alpha need a dark ground to be seen.
    cairo_set_source_rgb(sheet.cr(), 0.12, 0.18, 0.3);
    cairo_paint(sheet.cr());
    for (size_t i = 0; i < std::size(kSprites); ++i)
        sheet.drawCanvas(kSprites[i].draw(), double(i * cell) + 4.0, 4.0, 2.0);
    const std::vector<uint8_t> png = sheet.encodePng();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

} // namespace media
