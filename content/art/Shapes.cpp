/*
 * Turns points and sizes into cairo paths, and paints those paths as small cartoon motifs. The
 * path helpers add to the context's current path and paint nothing; the fill and stroke helpers
 * then paint what has gathered there and leave it empty. A motif is therefore a chain of build,
 * paint, build, paint, where later shapes cover earlier ones, so the order of calls is part of the
 * picture. The context carries the shared state: path, transform, line width, cap and dash. Sizes
 * are mostly fractions of one radius or height, so a motif scales as a whole.
 */
#include "content/art/Shapes.h"

#include "content/common/Shading.h"

#include <algorithm>

namespace art {

Rgb outlineOf(const Rgb& f) { return content::outlineShade(f); }

// Starts with a move, so several calls in a row gather as separate subpaths that one stroke or
// fill can paint together, as drawGem does with its facet lines. An empty list leaves the path
// untouched.
void polyline(cairo_t* cr, const std::vector<Pt>& pts, bool close)
{
    if (pts.empty())
        return;
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
        cairo_line_to(cr, pts[i].x, pts[i].y);
    if (close)
        cairo_close_path(cr);
}

// Turns the run between two neighbouring points into one cubic Bezier whose control points come
// from the points around it, so the curve passes through the points given without a kink where two
// pieces meet.
void smoothPath(cairo_t* cr, const std::vector<Pt>& p, bool close)
{
    const size_t n = p.size();
    // Two points give no bend to work with, so they become a straight line. This also keeps the
    // p[0] below from being read on an empty list.
    if (n < 3) {
        polyline(cr, p, close);
        return;
    }
    // Lets the loop ask for neighbours beyond the ends. A closed path wraps: with 4 points, index
    // -1 gives (-1 + 4) % 4 = 3 and index 5 gives 1. The second n is needed because % keeps the
    // minus sign in C++. An open path repeats its end point instead.
    auto at = [&](long i) -> const Pt& {
        if (close)
            return p[size_t((i % long(n) + long(n)) % long(n))];
        return p[size_t(std::clamp(i, 0L, long(n) - 1))];
    };
    cairo_move_to(cr, p[0].x, p[0].y);
    // Four points make four pieces when closed, the last one leading back to the first point, but
    // three when open.
    const long segments = close ? long(n) : long(n) - 1;
    for (long i = 0; i < segments; ++i) {
        const Pt& p0 = at(i - 1);
        const Pt& p1 = at(i);
        const Pt& p2 = at(i + 1);
        const Pt& p3 = at(i + 2);
        // The direction at a point is that of the line between its two neighbours, and a sixth of
        // that line is the handle length. With p0 (0,0), p1 (6,0) and p2 (12,6), c1 is (6,0) +
        // (2,1) = (8,1).
        const Pt c1 = p1 + (p2 - p0) * (1.0 / 6.0);
        const Pt c2 = p2 - (p3 - p1) * (1.0 / 6.0);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
    }
    if (close)
        cairo_close_path(cr);
}

// Draws a unit circle under a scaled transform. The transform is restored before anyone strokes,
// so the pen keeps an even width; the path itself survives cairo_restore, because cairo does not
// save it with the state.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A radius of zero would make the matrix impossible to invert and put the context into an
    // error state, hence the small lower limit.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    // Without this, cairo_arc would draw a line from the last current point to the start of the
    // ellipse.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Corners can't be larger than half a side: for w 20, h 10 and r 8 the radius becomes 5, and
    // the short ends turn into half circles.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // Four quarter arcs clockwise from the top right, as y points down. cairo_arc joins each arc
    // to the previous one with a line, which supplies the straight edges.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rotation)
{
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners take turns, half a point apart: 5 points give 10 corners, 36
        // degrees from one to the next. The quarter turn subtracted here makes the first outer
        // corner point straight up when rotation is 0.
        const double a = rotation - kPi / 2 + i * kPi / points;
        const double r = (i % 2) ? ri : ro;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s)
{
    // Starts at the bottom tip, goes up the left side to the notch at 0.3 s above the centre, and
    // comes back down the mirrored right side.
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

void fillStroke(cairo_t* cr, const Rgb& f, const Rgb& o, double lw)
{
    // The outline goes on after the shading, so its inner half lies over the edge of the fill. The
    // stroke below needs the path to be still in place after this call.
    content::shadeFill(cr, f);
    o.use(cr);
    cairo_set_line_width(cr, content::outlineWidth(lw));
    cairo_stroke(cr);
}

void flatFillStroke(cairo_t* cr, const Rgb& f, const Rgb& o, double lw)
{
    f.use(cr);
    // The preserving fill keeps the path for the outline; cairo_fill would clear it and the stroke
    // would have nothing to draw.
    cairo_fill_preserve(cr);
    o.use(cr);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}

void fillStroke(cairo_t* cr, const Rgb& f, double lw) { fillStroke(cr, f, outlineOf(f), lw); }

// Sets colour and width but neither cap nor dash, so those come from whatever the context holds.
// drawCandyCane relies on this for its stripes.
void stroke(cairo_t* cr, const Rgb& c, double lw)
{
    c.use(cr);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}

void fill(cairo_t* cr, const Rgb& c)
{
    c.use(cr);
    cairo_fill(cr);
}

void drawSnowflake(cairo_t* cr, double cx, double cy, double r, const Rgb& c, double lw)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Gathers six arms, 60 degrees apart, into one path and strokes them once. With a translucent
    // colour, separate strokes would show darker where the arms cross in the middle.
    for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * kPi / 3);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -r);
        for (double t : {0.45, 0.7}) {
            // The barb gets shorter towards the tip and so stays within the arm: at t 0.45 it is
            // 0.45 r long on both axes and ends at 0.9 r, at t 0.7 it is 0.225 r and ends at 0.925
            // r.
            const double b = r * (0.95 - t) * 0.9;
            cairo_move_to(cr, 0, -r * t);
            cairo_line_to(cr, -b, -r * t - b);
            cairo_move_to(cr, 0, -r * t);
            cairo_line_to(cr, b, -r * t - b);
        }
        cairo_restore(cr);
    }
    stroke(cr, c, lw);
    cairo_restore(cr);
}

void drawStar(cairo_t* cr, double cx, double cy, double r, const Rgb& f, double lw)
{
    starPath(cr, cx, cy, r, r * 0.48, 5);
    fillStroke(cr, f, lw);
    // a small shine
    ellipsePath(cr, cx - r * 0.18, cy - r * 0.18, r * 0.14, r * 0.09);
    fill(cr, f.lighter(0.6));
}

void drawHeart(cairo_t* cr, double cx, double cy, double s, const Rgb& f, double lw)
{
    heartPath(cr, cx, cy, s);
    fillStroke(cr, f, lw);
    ellipsePath(cr, cx - s * 0.3, cy - s * 0.3, s * 0.12, s * 0.08);
    fill(cr, f.lighter(0.6));
}

void drawSparkle(cairo_t* cr, double cx, double cy, double r, const Rgb& c)
{
    cairo_move_to(cr, cx, cy - r);
    // Both control points share one spot near the centre, which pulls the side inwards between two
    // tips. For r 10 that spot is 1.2 from the centre on both axes, and the curve's midpoint
    // passes at 2.15.
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    cairo_close_path(cr);
    fill(cr, c);
}

void drawGem(cairo_t* cr, double cx, double cy, double r, const Rgb& f, double lw)
{
    const std::vector<Pt> outer = {{cx - r * 0.8, cy - r * 0.35}, {cx - r * 0.45, cy - r * 0.8},
                                   {cx + r * 0.45, cy - r * 0.8}, {cx + r * 0.8, cy - r * 0.35},
                                   {cx, cy + r}};
    polyline(cr, outer, true);
    fillStroke(cr, f, lw);
    // The facet lines come after the body has been filled, or the fill would hide them. Both
    // polylines are open and share the thinner stroke below.
    polyline(cr, {{cx - r * 0.8, cy - r * 0.35}, {cx + r * 0.8, cy - r * 0.35}}, false);
    polyline(cr, {{cx - r * 0.3, cy - r * 0.35}, {cx, cy + r}, {cx + r * 0.3, cy - r * 0.35}}, false);
    stroke(cr, outlineOf(f), lw * 0.6);
    polyline(cr, {{cx - r * 0.45, cy - r * 0.75}, {cx - r * 0.2, cy - r * 0.4}, {cx - r * 0.62, cy - r * 0.4}}, true);
    fill(cr, f.lighter(0.65));
}

void drawPearl(cairo_t* cr, double cx, double cy, double r, const Rgb& f)
{
    ellipsePath(cr, cx, cy, r, r);
    // The outline grows with the pearl but is asked for at no less than 1: r 10 gives 2.2, while r
    // 3 would give 0.66 and is raised to 1.
    fillStroke(cr, f, std::max(1.0, r * 0.22));
    ellipsePath(cr, cx - r * 0.35, cy - r * 0.35, r * 0.3, r * 0.22);
    fill(cr, palette::kWhite.withAlpha(0.85));
}

void drawBow(cairo_t* cr, double cx, double cy, double s, const Rgb& f, double lw)
{
    // Taken once from the plain colour, so the darker tails and knot get the same outline as the
    // loops. Tails, loops and knot are painted in that order, and the knot hides where they meet.
    const Rgb o = outlineOf(f);
    // tails
    polyline(cr, {{cx - s * 0.1, cy + s * 0.05}, {cx - s * 0.45, cy + s * 0.6}, {cx - s * 0.25, cy + s * 0.55},
                  {cx - s * 0.15, cy + s * 0.68}, {cx + s * 0.02, cy + s * 0.1}}, true);
    fillStroke(cr, f.darker(0.1), o, lw);
    polyline(cr, {{cx + s * 0.1, cy + s * 0.05}, {cx + s * 0.45, cy + s * 0.6}, {cx + s * 0.25, cy + s * 0.55},
                  {cx + s * 0.15, cy + s * 0.68}, {cx - s * 0.02, cy + s * 0.1}}, true);
    fillStroke(cr, f.darker(0.1), o, lw);
    // loops
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + side * s * 0.35, cy - s * 0.55, cx + side * s * 0.75, cy - s * 0.35,
                       cx + side * s * 0.62, cy + s * 0.05);
        cairo_curve_to(cr, cx + side * s * 0.55, cy + s * 0.3, cx + side * s * 0.25, cy + s * 0.2, cx, cy);
        cairo_close_path(cr);
        fillStroke(cr, f, o, lw);
    }
    ellipsePath(cr, cx, cy, s * 0.14, s * 0.16);
    fillStroke(cr, f.darker(0.05), o, lw);
}

void drawCandyCane(cairo_t* cr, double cx, double cy, double h, double lw)
{
    const double w = h * 0.16;
    const double top = cy - h / 2, bottom = cy + h / 2, r = h * 0.18;
    // A stroke uses up the path, so the cane is rebuilt for its three layers. The shaft stands at
    // cx + r, and the negative arc leads from its top over to the left, ending at cx - r.
    auto path = [&] {
        cairo_move_to(cr, cx + r, bottom);
        cairo_line_to(cr, cx + r, top + r);
        cairo_arc_negative(cr, cx, top + r, r, 0, kPi);
    };
    path();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The dark layer is wider by lw on both sides, and what the white layer leaves uncovered is
    // the outline.
    stroke(cr, palette::kDeepRed, w + lw * 2);
    path();
    stroke(cr, palette::kWhite, w);
    // stripes: short red dashes along the cane
    path();
    const double dashes[] = {w * 0.7, w * 0.9};
    cairo_set_dash(cr, dashes, 2, 0);
    // Round caps would add w / 2 to both ends of a dash. For w 16 the gap is 14.4, so the 16 added
    // would close it and the stripes would run together.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    stroke(cr, palette::kRed, w);
    // Dashes stay set on the context until cleared, and would otherwise break up whatever the
    // caller strokes next. The round cap remains in force after the return.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

void drawHolly(cairo_t* cr, double cx, double cy, double s, double lw)
{
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, side * 0.5);
        cairo_move_to(cr, 0, 0);
        // The sign flips the leaf's length while the rotation flips too, so the two leaves mirror
        // each other, both pointing outwards and down.
        const double L = s * 0.9 * side;
        cairo_curve_to(cr, L * 0.2, -s * 0.3, L * 0.5, -s * 0.35, L, -s * 0.1);
        cairo_curve_to(cr, L * 0.75, s * 0.05, L * 0.8, s * 0.15, L * 0.6, s * 0.18);
        cairo_curve_to(cr, L * 0.45, s * 0.1, L * 0.35, s * 0.3, L * 0.2, s * 0.2);
        cairo_close_path(cr);
        fillStroke(cr, palette::kGreen, lw);
        cairo_restore(cr);
    }
    for (int i = 0; i < 3; ++i) {
        // Three berries in a row with the middle one raised by 0.15 s; painted last, they cover
        // the point where the leaves join.
        ellipsePath(cr, cx + (i - 1) * s * 0.2, cy - s * 0.02 + (i == 1 ? -s * 0.15 : 0), s * 0.15, s * 0.15);
        fillStroke(cr, palette::kRed, lw * 0.8);
    }
}

void drawBauble(cairo_t* cr, double cx, double cy, double r, const Rgb& f, double lw)
{
    // The cap reaches down to 0.85 r above the centre, inside the ball, which is painted next and
    // hides the cap's lower edge.
    roundRectPath(cr, cx - r * 0.3, cy - r * 1.25, r * 0.6, r * 0.4, r * 0.08);
    fillStroke(cr, palette::kGold, lw * 0.8);
    ellipsePath(cr, cx, cy, r, r);
    fillStroke(cr, f, lw);
    cairo_move_to(cr, cx - r * 0.95, cy - r * 0.1);
    cairo_curve_to(cr, cx - r * 0.3, cy + r * 0.2, cx + r * 0.3, cy + r * 0.2, cx + r * 0.95, cy - r * 0.1);
    stroke(cr, f.lighter(0.5), lw * 0.9);
    ellipsePath(cr, cx - r * 0.4, cy - r * 0.42, r * 0.2, r * 0.13);
    fill(cr, palette::kWhite.withAlpha(0.8));
}

void drawBell(cairo_t* cr, double cx, double cy, double s, const Rgb& f, double lw)
{
    cairo_move_to(cr, cx - s * 0.5, cy + s * 0.35);
    cairo_curve_to(cr, cx - s * 0.35, cy + s * 0.2, cx - s * 0.4, cy - s * 0.45, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.4, cy - s * 0.45, cx + s * 0.35, cy + s * 0.2, cx + s * 0.5, cy + s * 0.35);
    cairo_close_path(cr);
    fillStroke(cr, f, lw);
    // The clapper spans 0.32 s to 0.52 s below the centre and so crosses the rim at 0.35 s; it is
    // painted over the body.
    ellipsePath(cr, cx, cy + s * 0.42, s * 0.12, s * 0.1);
    fillStroke(cr, f.darker(0.2), lw * 0.8);
}

void drawGift(cairo_t* cr, double cx, double cy, double s, const Rgb& box, const Rgb& ribbon, double lw)
{
    roundRectPath(cr, cx - s / 2, cy - s * 0.3, s, s * 0.75, s * 0.05);
    fillStroke(cr, box, lw);
    roundRectPath(cr, cx - s * 0.58, cy - s * 0.45, s * 1.16, s * 0.22, s * 0.05);
    fillStroke(cr, box.lighter(0.1), lw);
    // The ribbon runs from the top of the lid to the bottom of the box, so it has to follow both.
    // The bow then covers its upper end.
    cairo_rectangle(cr, cx - s * 0.09, cy - s * 0.45, s * 0.18, s * 0.9);
    fillStroke(cr, ribbon, lw * 0.7);
    drawBow(cr, cx, cy - s * 0.5, s * 0.5, ribbon, lw * 0.8);
}

// Stands on baseY and grows upwards. The star's top point is at 1.07 h, so a caller needs a little
// more room above than the height it passes.
void drawTree(cairo_t* cr, double cx, double baseY, double h, double lw, bool lights)
{
    cairo_rectangle(cr, cx - h * 0.06, baseY - h * 0.12, h * 0.12, h * 0.12);
    fillStroke(cr, palette::kWood, lw);
    // Painted from the bottom up, so a higher tier covers the tip of the one below. For h 100, the
    // lowest tier has its edge 10 above the base, its tip at 54 and a half width of 36; the top
    // one has 56, 104 and 20.
    for (int tier = 0; tier < 3; ++tier) {
        const double top = baseY - h * (0.42 + tier * 0.25);
        const double bottom = baseY - h * (0.1 + tier * 0.23);
        const double half = h * (0.36 - tier * 0.08);
        cairo_move_to(cr, cx, top - h * 0.12);
        cairo_curve_to(cr, cx - half * 0.4, bottom - h * 0.15, cx - half * 0.8, bottom - h * 0.02, cx - half, bottom);
        cairo_curve_to(cr, cx - half * 0.3, bottom + h * 0.03, cx + half * 0.3, bottom + h * 0.03, cx + half, bottom);
        cairo_curve_to(cr, cx + half * 0.8, bottom - h * 0.02, cx + half * 0.4, bottom - h * 0.15, cx, top - h * 0.12);
        cairo_close_path(cr);
        fillStroke(cr, palette::kGreen.mix(palette::kPine, tier * 0.25), lw);
    }
    if (lights) {
        const Rgb colours[] = {palette::kRed, palette::kGold, palette::kSky, palette::kPink, palette::kWhite};
        for (int i = 0; i < 14; ++i) {
            // Climbs in 14 even steps while the half width shrinks from about 0.32 h to 0.06 h,
            // following the tree's taper. The sine scatters the lights sideways without random
            // numbers, so repeated drawings match.
            const double t = (i + 0.5) / 14.0;
            const double y = baseY - h * (0.15 + t * 0.68);
            const double half = h * 0.33 * (1.0 - t * 0.85);
            const double x = cx + half * std::sin(i * 2.3);
            ellipsePath(cr, x, y, h * 0.022, h * 0.022);
            fillStroke(cr, colours[i % 5], lw * 0.5);
        }
    }
    drawStar(cr, cx, baseY - h * 0.98, h * 0.09, palette::kGold, lw);
}

void drawFlower(cairo_t* cr, double cx, double cy, double r, const Rgb& petals, const Rgb& middle, double lw)
{
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * kPi / 5 - kPi / 2;
        // Petal centres lie at 0.55 r and the petals are 0.45 r in radius, so they reach out to
        // exactly r. They stop 0.1 r short of the centre, a gap the middle covers.
        ellipsePath(cr, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55, r * 0.45, r * 0.45);
        fillStroke(cr, petals, lw);
    }
    ellipsePath(cr, cx, cy, r * 0.3, r * 0.3);
    fillStroke(cr, middle, lw);
}

void drawCrossedCircle(cairo_t* cr, double cx, double cy, double r, double lw)
{
    ellipsePath(cr, cx, cy, r, r);
    fillStroke(cr, palette::kWhite, palette::kRed, lw);
    // The bar's ends are 0.68 r away on both axes, about 0.96 r from the centre, so they run into
    // the ring without poking out.
    cairo_move_to(cr, cx - r * 0.68, cy + r * 0.68);
    cairo_line_to(cr, cx + r * 0.68, cy - r * 0.68);
    stroke(cr, palette::kRed, lw);
}

} // namespace art
