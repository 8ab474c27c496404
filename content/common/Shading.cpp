/*
 * Gives flat shapes a lit look with cairo and derives the colours for it from a fill's hue,
 * saturation and lightness. shadeFill and shadeOver both end in lightShape, which clips to the
 * current path and lays a rim band and a crescent inside it. The shadow functions stack faint
 * copies of a shape instead of blurring. Cairo's fill and clip consume the current path, so the
 * functions that promise to keep it copy it first and append it again at the end.
 */
#include "content/common/Shading.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

struct Hsl {
    double h = 0.0, s = 0.0, l = 0.0; // h in degrees 0..360
};

Hsl toHsl(const Rgb& c)
{
    const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    Hsl out;
    out.l = (mx + mn) / 2.0;
    const double d = mx - mn;
    // Greys, black and white leave here with hue and saturation 0, which also keeps the divisions
    // below away from zero.
    if (d < 1e-6)
        return out;
    out.s = out.l > 0.5 ? d / (2.0 - mx - mn) : d / (mx + mn);
    // Adding 6 keeps reds that lean to blue positive: r 1, g 0, b 0.5 gives -0.5 + 6 = 5.5, so 330
    // degrees.
    if (mx == c.r)
        out.h = std::fmod((c.g - c.b) / d + 6.0, 6.0);
    else if (mx == c.g)
        out.h = (c.b - c.r) / d + 2.0;
    else
        out.h = (c.r - c.g) / d + 4.0;
    out.h *= 60.0;
    return out;
}

double hueChannel(double p, double q, double t)
{
    // fromHsl passes a third of a turn either side of the hue, so t is wrapped into 0..1 first:
    // -0.2 becomes 0.8.
    t = t - std::floor(t);
    if (t < 1.0 / 6.0)
        return p + (q - p) * 6.0 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3.0)
        return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    return p;
}

Rgb fromHsl(const Hsl& c, double alpha)
{
    const double s = std::clamp(c.s, 0.0, 1.0), l = std::clamp(c.l, 0.0, 1.0);
    if (s < 1e-6)
        return {l, l, l, alpha};
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    const double h = c.h / 360.0;
    return {hueChannel(p, q, h + 1.0 / 3.0), hueChannel(p, q, h), hueChannel(p, q, h - 1.0 / 3.0), alpha};
}

// Turns a hue toward another by a share of the shorter way round.
double turnHue(double from, double to, double share)
{
    // The result lies in -180..180. From 350 to 10: 200 - 180 = 20, so the turn goes forward
    // through 0 and not back by 340. Both hues must lie in 0..360.
    double d = std::fmod(to - from + 540.0, 360.0) - 180.0;
    return std::fmod(from + d * share + 360.0, 360.0);
}

constexpr Rgb kCoolTint = Rgb::bytes(92, 96, 168);
constexpr Rgb kShadowInk = Rgb::bytes(44, 30, 72);

struct Box {
    double x0, y0, x1, y1;
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

Box pathBox(cairo_t* cr)
{
    Box b{};
    cairo_path_extents(cr, &b.x0, &b.y0, &b.x1, &b.y1);
    return b;
}

// Inside the clip of the shape: paints `colour` over the shape minus the shape moved toward
// the upper left, i.e. a band along the lower right rim.
void rimBand(cairo_t* cr, const cairo_path_t* path, const Rgb& colour, double depth)
{
    // The group lets the moved shape be cut out of the colour without touching the picture below.
    // It is painted opaque and the alpha is applied once at the end; popping the group also
    // restores the operator.
    cairo_push_group(cr);
    colour.withAlpha(1.0).use(cr);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_save(cr);
    // Appending under the translation moves the copy. At depth 10 it goes 8 left and 10 up,
    // leaving the band uncovered at the lower right.
    cairo_translate(cr, -depth * 0.8, -depth);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, colour.a);
}

// A crescent inside the upper left: an ellipse minus itself moved toward the lower right.
void crescent(cairo_t* cr, const Box& b, const Rgb& colour, double size)
{
    const double rx = b.width() * size * 0.5, ry = b.height() * size * 0.5;
    const double cx = b.x0 + b.width() * 0.34, cy = b.y0 + b.height() * 0.3;
    const double shift = std::min(rx, ry) * 0.38;
    auto ellipse = [cr](double x, double y, double ex, double ey) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // A zero scale would put the cairo context into an error state, so the radii have a small
        // floor.
        cairo_scale(cr, std::max(ex, 0.01), std::max(ey, 0.01));
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
        cairo_restore(cr);
    };
    cairo_push_group(cr);
    cairo_new_path(cr);
    ellipse(cx, cy, rx, ry);
    colour.withAlpha(1.0).use(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    // The cutting ellipse is 2 percent larger, so the crescent tapers out. For a box of 100 by 100
    // and size 0.42 the radius is 21 and the shift about 8.
    ellipse(cx + shift, cy + shift, rx * 1.02, ry * 1.02);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, colour.a);
}

void lightShape(cairo_t* cr, const Rgb& shade, const Rgb& light, const ShadeLook& look)
{
    const Box box = pathBox(cr);
    const double side = std::min(box.width(), box.height());
    if (side < look.minSide || box.width() > look.maxWidth)
        return;
    // Clipping clears the path, and save and restore don't cover it, hence the copy. The early
    // return above leaves the path untouched.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // With the default look a side of 50 gives 5.5 pixels, 200 is held at 14 and 10 is raised to
    // 1.5.
    rimBand(cr, path, shade, std::clamp(side * look.shadeDepth, 1.5, look.maxDepth));
    if (look.crescent > 0.0)
        crescent(cr, box, light.withAlpha(light.a * look.crescent), look.crescentSize);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

} // namespace

Rgb coolShade(const Rgb& fill, double amount)
{
    Hsl c = toHsl(fill);
    if (c.s < 0.08) {
        // greys and whites: shade toward a soft blue-violet so they never go muddy
        const Rgb tinted = fill.mix(kCoolTint, amount * 0.9);
        return {tinted.r, tinted.g, tinted.b, fill.a};
    }
    // Red at amount 0.15 turns by 5 percent of -125 degrees, from 0 to about 353, on the blue
    // side.
    c.h = turnHue(c.h, 235.0, amount * 0.35);
    c.l *= 1.0 - amount;
    c.s = std::min(1.0, c.s * (1.0 + amount * 0.3));
    return fromHsl(c, fill.a);
}

Rgb warmLight(const Rgb& fill, double amount)
{
    Hsl c = toHsl(fill);
    c.h = c.s < 0.08 ? c.h : turnHue(c.h, 50.0, amount * 0.1);
    // Moves by a share of the distance to white, so it can't overshoot: 0.4 at amount 0.55 becomes
    // 0.73.
    c.l = c.l + (1.0 - c.l) * amount;
    return fromHsl(c, fill.a);
}

Rgb outlineShade(const Rgb& fill)
{
    Hsl c = toHsl(fill);
    if (c.s < 0.08) {
        c.h = 250.0;
        c.s = 0.22;
    } else {
        c.s = std::min(1.0, c.s * 1.1 + 0.08);
    }
    // Lightness 0.5 becomes 0.21, while 0.9 stops at 0.34 and 0.2 is lifted to 0.12, so pale and
    // dark fills both keep a visible hue in the line.
    c.l = std::clamp(c.l * 0.42, 0.12, 0.34);
    return fromHsl(c, fill.a);
}

void shadeFill(cairo_t* cr, const Rgb& fill, const ShadeLook& look)
{
    fill.use(cr);
    cairo_fill_preserve(cr);
    lightShape(cr, coolShade(fill, look.shadeAmount), warmLight(fill, 0.55), look);
}

void shadeOver(cairo_t* cr, double shadeAlpha, const ShadeLook& look)
{
    // look.shadeAmount has no effect here, as the band's strength comes from shadeAlpha.
    lightShape(cr, kShadowInk.withAlpha(shadeAlpha), Rgb{1.0, 1.0, 1.0, 0.8}, look);
}

void dropShadow(cairo_t* cr, double dx, double dy, double blur, double alpha)
{
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_push_group(cr);
    cairo_translate(cr, dx, dy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // a fill and rings of growing width, each faint: a soft edge without a blur filter
    constexpr int kRings = 4;
    for (int i = kRings; i >= 0; --i) {
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        kShadowInk.withAlpha(1.0 / (kRings + 1)).use(cr);
        if (i == 0) {
            cairo_fill(cr);
        } else {
            // Half of a stroke lies outside the shape, so with blur 8 the rings reach 8, 6, 4 and
            // 2 pixels out.
            cairo_set_line_width(cr, blur * i / kRings * 2.0);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        }
    }
    cairo_pop_group_to_source(cr);
    // Five layers of 0.2 build up to 1 - 0.8^5 = 0.67 in the middle; the factor 1.6 brings that
    // back to about alpha.
    cairo_paint_with_alpha(cr, alpha * 1.6);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

Canvas withDropShadow(const Canvas& picture, double dx, double dy, double blur, double alpha)
{
    Canvas out(picture.width(), picture.height());
    cairo_t* cr = out.cr();
    // the shape's alpha laid down a few times around the offset: a soft edge without a filter
    constexpr int kTaps = 8;
    cairo_push_group(cr);
    for (int i = 0; i <= kTaps; ++i) {
        const double a = i * 2 * 3.14159265358979323846 / kTaps;
        // Eight taps lie on a circle of radius blur and the ninth in its centre. Shadow that
        // reaches past the canvas edge is cut off, so the picture needs an empty margin.
        const double r = i == kTaps ? 0.0 : blur;
        kShadowInk.withAlpha(1.0 / (kTaps + 1) * 2.0).use(cr);
        cairo_mask_surface(cr, picture.surface(), dx + r * std::cos(a), dy + r * std::sin(a));
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    out.drawCanvas(picture, 0, 0, 1.0);
    return out;
}

double outlineWidth(double requested)
{
    // Widths jump at the steps: 2 gives 2.8, 2.8 gives 5, and 3.5 or more gives 6.
    if (requested >= 3.5)
        return 6.0;
    if (requested >= 2.8)
        return 5.0;
    return requested * 1.4;
}

} // namespace content
