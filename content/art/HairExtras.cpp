// Bangs and buns (single hair parts chosen from the item lists), the colour-pattern pictures
// the pattern spray lays over the hair, and the dye brush tips.

#include "content/art/HairArt.h"

#include <algorithm>

namespace art {
namespace g = content::geometry;
namespace pal = palette;

namespace {

constexpr double kCx = g::kCentreX;

// Converts a model point to pixels in the spot's own picture. Model y grows upward, so adding to y
// before this call moves a point up the picture, while adding to the y of the result moves it
// down.
Pt onSpot(const g::HairSpot& s, double x, double y)
{
    const g::Point q = g::toPicture(s, {float(x), float(y)});
    return {q.x, q.y};
}

// The fringe's lower edge from the right temple to the left one (model space), by bangs style.
std::vector<Pt> fringeEdge(int style)
{
    std::vector<Pt> e;
    const double right = kCx + 120, left = kCx - 120;
    const int n = 48;
    // Gives 49 points, 5 units apart, with i = 24 on the centre line. drawBangs picks its strands
    // by index into this list, the highest fixed one being 40, so a smaller n shifts the strands
    // and one below 40 reads past the end.
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;          // 0 right .. 1 left
        const double x = right + (left - right) * t;
        const double c = 2 * t - 1;               // -1 .. 1 across
        // The base arc is 994 at the centre and 1010 at both temples. Cases that use += shape this
        // arc; those that assign y replace it.
        double y = 994.0 + 16.0 * c * c;          // a soft arc above the brows
        switch (style) {
        case 1: break;
        // Falls from 1040 at the right temple to 978 at the left, so the hair hangs lowest on the
        // left; case 3 slopes the other way.
        case 2: y = 1040.0 - 62.0 * std::pow(t, 0.8); break;
        case 3: y = 978.0 + 62.0 * std::pow(t, 1.25); break;
        // Five arches 22 high; the sharp points between them stay on the base arc and hang down as
        // tips.
        case 4: y += 22.0 * std::abs(std::sin(t * kPi * 5)); break;
        // A parted fringe: 1042 at the centre, falling to 990 at the temples.
        case 5: y = 980.0 + 62.0 * (1 - c * c) * (1 - c * c) + 10 * c * c; break;
        case 6: y += 10.0 * std::sin(t * kPi * 6); break;
        // Subtracting from one turns the arches over: each of the eight locks is round and lowest
        // in its middle, with a sharp notch 12 higher on either side.
        case 7: y += 12.0 * (1 - std::abs(std::sin(t * kPi * 8))); break;
        case 8: y = 1030.0 + 8.0 * c * c; break;
        // The exponential is a narrow notch at the centre line. It lifts the edge by 40 there, to
        // 1030, and has almost vanished a quarter of the way across, where the sine term takes
        // over and gives about 1004.
        case 9: y = 990.0 + 40.0 * std::exp(-c * c * 30) + 14 * std::abs(std::sin(t * kPi * 2)); break;
        case 10: {
            // f runs from 0 to 1 inside each of ten locks, so the lift is 16 at a lock's borders
            // and 0 in its middle, which makes a pointed tip. Case 15 does the same with fourteen,
            // squared to round the tips.
            const double f = t * 10 - std::floor(t * 10);
            y += 16.0 * std::abs(2 * f - 1);
            break;
        }
        // Level at 1010 for just over half the width, then a quarter sine drops it to 920 at the
        // left temple. The sine starts from zero, so the two stretches join without a step.
        case 11: y = t < 0.55 ? 1010.0 : 1010.0 - 90.0 * std::sin((t - 0.55) / 0.45 * kPi / 2); break;
        case 12: y += 18.0 * (1 - std::abs(std::sin(t * kPi * 3))); break;
        // The square root widens the lobes and narrows the notches between them, compared with the
        // plain sine of case 12.
        case 13: y = 1000.0 + 20.0 * (1 - std::sqrt(std::abs(std::sin(t * kPi * 3)))); break;
        case 14: y = 1036.0 - 50.0 * t + 10 * std::sin(t * kPi * 2); break;
        case 15: {
            const double f = t * 14 - std::floor(t * 14);
            y += 26.0 * std::pow(std::abs(2 * f - 1), 2.0);
            break;
        }
        case 16: y = 1016.0 + 8.0 * c * c; break;
        default: break;
        }
        e.push_back({x, y});
    }
    return e;
}

// Leaves the closed outline of the bangs as the current path without painting it. The points go up
// the left lock, over the dome, down the right lock and back along the fringe, so the fringe must
// run from right to left or the outline would cross itself. drawBangs calls this twice and must
// pass the same fringe and sideTip both times, or fill and outline would part.
void bangsSilhouette(cairo_t* cr, const g::HairSpot& s, const std::vector<Pt>& fringe, double sideTip)
{
    const double cy = g::kHeadCentre.y, rx = 172.0, ry = s.anchor.y - 6.0 - cy;
    std::vector<Pt> pts;
    // left temple lock, then over the dome to the right
    pts.push_back(onSpot(s, kCx - 122, 960));
    pts.push_back(onSpot(s, kCx - 150, sideTip));
    pts.push_back(onSpot(s, kCx - 168, sideTip + 40));
    for (int i = 0; i <= 40; ++i) {
        // The angle runs from left to right over the crown. The 10 added to the base is taken off
        // the height again, so the ends start 10 above ear height while the crown stays at cy +
        // ry, 6 units below the anchor.
        const double th = kPi - i * kPi / 40;
        pts.push_back(onSpot(s, kCx + rx * std::cos(th), cy + 10 + (ry - 10) * std::sin(th)));
    }
    pts.push_back(onSpot(s, kCx + 168, sideTip + 40));
    pts.push_back(onSpot(s, kCx + 150, sideTip));
    pts.push_back(onSpot(s, kCx + 122, 960));
    for (const Pt& f : fringe)
        pts.push_back(onSpot(s, f.x, f.y));
    polyline(cr, pts, true);
}

} // namespace

// Fills the silhouette, draws the strands and shading clipped to it, then outlines it. Strokes are
// layered from broad and soft to fine and dark, with the shine after them, so moving a block
// changes what covers what. A style outside 1 to 16 is drawn as the nearest one.
Canvas drawBangs(int style, const HairPaint& paint)
{
    const g::HairSpot& s = g::hairSpot(HairKind::Bangs);
    Canvas c(int(s.size.width), int(s.size.height));
    cairo_t* cr = c.cr();
    style = std::clamp(style, 1, kBangsStyles);
    const HairTones t = hairTones(paint);
    const std::vector<Pt> fringe = fringeEdge(style);
    // The height where the side locks end; a lower value gives a longer lock.
    const double sideTip = style == 8 ? 930.0 : (style == 11 ? 900.0 : 905.0);
    bangsSilhouette(cr, s, fringe, sideTip);
    fillHairPath(cr, paint, s.anchor.y - kPatternTopY, kPatternHeight);
    cairo_save(cr);
    cairo_clip(cr);
    // strands from the crown down to the fringe, swept for side bangs
    const double sweep = style == 2 ? -60 : (style == 3 ? 60 : (style == 14 ? -40 : 0));
    // Adds one strand to the path and leaves the stroking to the caller. The root gets half the
    // sweep, the bend gets all of it and the end stays on the fringe: for style 2 at i = 0, 120
    // right of centre, the root lies 12 and the bend 36 to the right.
    auto strandTo = [&](size_t i) {
        const Pt end = onSpot(s, fringe[i].x, fringe[i].y + 6);
        const Pt start = onSpot(s, kCx + (fringe[i].x - kCx) * 0.35 + sweep * 0.5, 1130);
        const Pt mid = onSpot(s, kCx + (fringe[i].x - kCx) * 0.8 + sweep, 1070);
        cairo_move_to(cr, start.x, start.y);
        cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, end.x, end.y);
    };
    // clumps: a soft shade band between two, a light band down each
    for (size_t i = 6; i + 6 < fringe.size(); i += 12) {
        // i takes 6, 18, 30 and 42, and the light bands fall on 12, 24, 36 and 48. The loop bound
        // keeps i + 6 on the last point at most.
        strandTo(i);
        stroke(cr, t.shade.withAlpha(t.shade.a * 0.5), 8);
        strandTo(i + 6);
        stroke(cr, t.light.withAlpha(0.3), 5);
    }
    // highlight streaks run with the strands, never across them
    if (paint.pattern == HairPaint::Pattern::Highlights)
        for (size_t i : {size_t(8), size_t(20), size_t(30), size_t(40)}) {
            strandTo(i);
            stroke(cr, paint.streak, 12);
        }
    // These fine lines take indices 3, 9 and so on to 45, halfway between the broad bands, and lie
    // over the streaks.
    for (size_t i = 3; i + 3 < fringe.size(); i += 6) {
        strandTo(i);
        stroke(cr, t.shade, 2.4);
    }
    // the ends of the fringe and of the side locks are a shade deeper: soft strokes along the
    // lower edge, inside the clip so only the hair side shows
    {
        // The silhouette's lower side without the dome: right lock, fringe, left lock. Left open,
        // so no stroke runs across the hair from one lock to the other.
        std::vector<Pt> edge = {onSpot(s, kCx + 168, sideTip + 40), onSpot(s, kCx + 150, sideTip), onSpot(s, kCx + 122, 960)};
        for (const Pt& f : fringe)
            edge.push_back(onSpot(s, f.x, f.y));
        for (const Pt& p : {onSpot(s, kCx - 122, 960), onSpot(s, kCx - 150, sideTip), onSpot(s, kCx - 168, sideTip + 40)})
            edge.push_back(p);
        // The clip hides the outer half of each stroke. What remains is a faint band about 12 wide
        // with a stronger one about 5.5 wide on top, which reads as a gradual darkening.
        for (const auto& [width, alpha] : {std::pair{24.0, 0.25}, std::pair{11.0, 0.45}}) {
            polyline(cr, edge, false);
            stroke(cr, t.tips.withAlpha(t.tips.a * alpha), width);
        }
    }
    // side locks
    for (int side : {-1, 1}) {
        const Pt a = onSpot(s, kCx + side * 145, 1060), b = onSpot(s, kCx + side * 150, sideTip + 20);
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, a.x + side * 8, (a.y + b.y) / 2, b.x - side * 6, (a.y + b.y) / 2, b.x, b.y);
        stroke(cr, t.shade, 2.4);
    }
    // shine
    const Pt h0 = onSpot(s, kCx - 90, 1100), h1 = onSpot(s, kCx, 1122), h2 = onSpot(s, kCx + 90, 1100);
    cairo_move_to(cr, h0.x, h0.y);
    // The control points share one height, so the arc is level at its top. It passes below them:
    // with ends at 1100 and controls at 1122 it peaks near 1116.
    cairo_curve_to(cr, h1.x - 30, h1.y, h1.x + 30, h1.y, h2.x, h2.y);
    stroke(cr, t.light.withAlpha(0.85), 10);
    if (style == 16) {
        // a braid across the hairline
        for (int i = 0; i < 9; ++i) {
            // Nine links, 32 apart and 40 wide, so each one laps over the link before it like a
            // plait. The row rises from 1040 at the ends to 1062 in the middle.
            const Pt p = onSpot(s, kCx - 128 + i * 32, 1040 + 22 * std::sin(i * kPi / 8));
            ellipsePath(cr, p.x, p.y, 20, 13);
            fillStroke(cr, paint.base, t.outline, 2.5);
        }
    }
    if (style == 7 || style == 13)
        for (size_t i = 4; i + 4 < fringe.size(); i += 8) {
            // a small curl winding in just above the edge of each lock
            const Pt p = onSpot(s, fringe[i].x, fringe[i].y + 16);
            // Starts without a current point, so the first line_to acts as a move and no line runs
            // in from elsewhere.
            cairo_new_sub_path(cr);
            for (int k = 0; k <= 28; ++k) {
                // The radius shrinks from 9 to 2 over about one and a half turns, so the curl
                // winds inward.
                const double a = -0.5 * kPi + k * 0.36, r = 9.0 - k * 0.25;
                cairo_line_to(cr, p.x + r * std::cos(a), p.y + r * std::sin(a));
            }
            stroke(cr, t.outline.withAlpha(0.8), 2.2);
        }
    if (style == 14) {
        const Pt p = onSpot(s, kCx - 100, 1000);
        cairo_new_sub_path(cr);
        for (int k = 0; k <= 36; ++k) {
            // Two turns outward, from radius 2 to about 18; the clip cuts off whatever crosses the
            // fringe edge.
            const double a = k * 0.35, r = 2 + k * 0.45;
            cairo_line_to(cr, p.x + r * std::cos(a), p.y + r * std::sin(a));
        }
        stroke(cr, t.outline, 2.6);
    }
    cairo_restore(cr);
    // The clip used up the first path, so it is built again. Stroking after the restore lets the
    // outline show its full width instead of its inner half.
    bangsSilhouette(cr, s, fringe, sideTip);
    stroke(cr, t.outline, 5.5);
    return c;
}

namespace {

// One round bun with wrap lines, in model space.
void bunBall(cairo_t* cr, const g::HairSpot& s, const HairPaint& paint, double x, double y, double r, int kind)
{
    const HairTones t = hairTones(paint);
    const Pt c = onSpot(s, x, y);
    // Builds the ball's path in the shape chosen by kind. It runs twice, because clipping uses up
    // the path: first to fill and clip, then for the outline once the clip is gone.
    auto outline = [&] {
        switch (kind) {
        case 1: { // messy: bumpy outline
            for (int i = 0; i <= 48; ++i) {
                const double a = i * 2 * kPi / 48;
                // The radius stays within 14 percent of r, so a ball of 64 reaches at most 73.
                // Both sines repeat a whole number of times around the circle, so the outline
                // closes without a jump.
                const double rr = r * (1 + 0.09 * std::sin(a * 7) + 0.05 * std::sin(a * 3));
                if (i == 0)
                    cairo_move_to(cr, c.x + rr * std::cos(a), c.y + rr * std::sin(a));
                else
                    cairo_line_to(cr, c.x + rr * std::cos(a), c.y + rr * std::sin(a));
            }
            cairo_close_path(cr);
            break;
        }
        case 2: heartPath(cr, c.x, c.y + r * 0.2, r * 2.3); break;
        case 3: starPath(cr, c.x, c.y, r * 1.2, r * 0.7, 5); break;
        default: ellipsePath(cr, c.x, c.y, r, r * 0.92); break;
        }
    };
    outline();
    fillHairPath(cr, paint, s.anchor.y - kPatternTopY, kPatternHeight);
    cairo_save(cr);
    cairo_clip(cr);
    if (paint.pattern == HairPaint::Pattern::Highlights) {
        // Goes under the wrap lines, so they still read across the streak.
        cairo_move_to(cr, c.x - r, c.y - r * 0.2);
        cairo_curve_to(cr, c.x - r * 0.3, c.y + r * 0.4, c.x + r * 0.3, c.y - r * 0.6, c.x + r, c.y);
        stroke(cr, paint.streak, r * 0.22);
    }
    for (int i = -2; i <= 2; ++i) {
        // Five wrap lines spaced 0.32 r apart. They start and end 0.1 r beyond the ball, leaving
        // the clip to cut them off at its edge whatever its shape.
        cairo_move_to(cr, c.x - r * 1.1, c.y + i * r * 0.32 - r * 0.2);
        cairo_curve_to(cr, c.x - r * 0.4, c.y + i * r * 0.32 + r * 0.35, c.x + r * 0.4, c.y + i * r * 0.32 - r * 0.5,
                       c.x + r * 1.1, c.y + i * r * 0.32 + r * 0.05);
        stroke(cr, t.shade, 2.4);
    }
    // a cool shade low on the right of the ball, a sheen arc high on the left
    cairo_new_sub_path(cr);
    // Angles grow clockwise on the picture because its y runs downward: this arc goes from the
    // right side through the bottom to the lower left.
    cairo_arc(cr, c.x + r * 0.1, c.y + r * 0.1, r * 0.95, -0.1 * kPi, 0.65 * kPi);
    stroke(cr, t.shade.withAlpha(t.shade.a * 0.6), r * 0.28);
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x - r * 0.15, c.y - r * 0.1, r * 0.6, 1.1 * kPi, 1.55 * kPi);
    stroke(cr, t.light.withAlpha(0.85), r * 0.16);
    cairo_restore(cr);
    outline();
    stroke(cr, t.outline, 5.0);
}

// Draws a plaited bun as two rings of ten beads around a centre bead. Each bead is filled and
// outlined before the next, so later beads overlap earlier ones and the inner ring lies on the
// outer. With r = 70 the second ring is built on 38.5.
void braidBun(cairo_t* cr, const g::HairSpot& s, const HairPaint& paint, double x, double y, double r)
{
    const HairTones t = hairTones(paint);
    for (int ring = 0; ring < 2; ++ring) {
        const double rr = r * (1.0 - ring * 0.45);
        for (int i = 0; i < 10; ++i) {
            // Beads are 36 degrees apart; turning the inner ring by 0.3 radians, about half that,
            // puts its beads opposite the gaps of the outer ring.
            const double a = i * 2 * kPi / 10 + ring * 0.3;
            const Pt c = onSpot(s, x + rr * 0.72 * std::cos(a), y + rr * 0.66 * std::sin(a));
            ellipsePath(cr, c.x, c.y, rr * 0.36, rr * 0.26);
            fillHairPath(cr, paint, s.anchor.y - kPatternTopY, kPatternHeight);
            stroke(cr, t.outline, 2.5);
        }
    }
    const Pt c = onSpot(s, x, y);
    ellipsePath(cr, c.x, c.y, r * 0.3, r * 0.28);
    // The fill keeps the path, so the stroke can reuse it without building the bead again.
    fillHairPath(cr, paint, s.anchor.y - kPatternTopY, kPatternHeight);
    stroke(cr, t.outline, 2.5);
}

// Draws a ponytail that leaves its root 48 pixels wide and narrows to a point 130 to the side and
// 150 lower. dir is 1 for right and -1 for left, and mirrors the horizontal offsets.
void puffTail(cairo_t* cr, const g::HairSpot& s, const HairPaint& paint, double x, double y, double dir)
{
    const HairTones t = hairTones(paint);
    const Pt a = onSpot(s, x, y), b = onSpot(s, x + dir * 90, y - 60), c = onSpot(s, x + dir * 130, y - 150);
    cairo_move_to(cr, a.x, a.y - 24);
    cairo_curve_to(cr, b.x, b.y - 40, c.x + dir * 30, c.y - 20, c.x, c.y);
    cairo_curve_to(cr, c.x - dir * 30, c.y - 10, b.x - dir * 30, b.y, a.x, a.y + 24);
    cairo_close_path(cr);
    fillHairPath(cr, paint, s.anchor.y - kPatternTopY, kPatternHeight);
    stroke(cr, t.outline, 3.5);
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, b.x - dir * 6, b.y - 16, c.x + dir * 6, c.y - 20, c.x, c.y - 4);
    stroke(cr, t.shade, 2.4);
}

} // namespace

// Draws one bun style on the Bun spot's canvas, clamping the style to 1 to 12. Heights are in
// model units, so top + 10 lies above top. Where pieces overlap, the later call lies in front.
Canvas drawBun(int style, const HairPaint& paint)
{
    const g::HairSpot& s = g::hairSpot(HairKind::Bun);
    Canvas c(int(s.size.width), int(s.size.height));
    cairo_t* cr = c.cr();
    const double top = 1160.0;
    switch (std::clamp(style, 1, kBunStyles)) {
    case 1: bunBall(cr, s, paint, kCx, top + 10, 58, 0); break;                          // top knot
    case 2: bunBall(cr, s, paint, kCx - 118, top - 20, 52, 0);                          // space buns
            bunBall(cr, s, paint, kCx + 118, top - 20, 52, 0); break;
    case 3: bunBall(cr, s, paint, kCx, top + 22, 76, 0); break;                          // big ballerina bun
    case 4: braidBun(cr, s, paint, kCx, top + 16, 70); break;                            // braided bun
    case 5: bunBall(cr, s, paint, kCx, top + 14, 64, 1); break;                          // messy bun
    case 6: bunBall(cr, s, paint, kCx, top + 12, 60, 0);                                 // bun with a bow
            // The bow sits at the foot of the ball: the ball reaches down to about 1117 and the
            // bow is centred on 1116.
            drawBow(cr, onSpot(s, kCx, top - 44).x, onSpot(s, kCx, top - 44).y, 70, pal::kRed, 3); break;
    case 7: bunBall(cr, s, paint, kCx, top + 10, 40, 2); break;                          // heart bun
    case 8: bunBall(cr, s, paint, kCx, top + 14, 56, 3); break;                          // star bun
    case 9: bunBall(cr, s, paint, kCx - 164, 1070, 48, 1);                               // side puffs
            bunBall(cr, s, paint, kCx + 164, 1070, 48, 1); break;
    // The tail comes first so that the ball, which spans from 20 left to 60 right of the centre
    // line, covers its root at 40.
    case 10: puffTail(cr, s, paint, kCx + 40, top, 1.0);                                 // high ponytail
             bunBall(cr, s, paint, kCx + 20, top + 4, 40, 0); break;
    case 11: {                                                                           // candy-cane sticks
        for (int side : {-1, 1}) {
            const Pt p = onSpot(s, kCx + side * 50, top + 50);
            drawCandyCane(cr, p.x, p.y, 100, 3);
        }
        bunBall(cr, s, paint, kCx, top + 6, 60, 0);
        break;
    }
    // The small upper ball is drawn second and overlaps the lower one by about 22 units, so the
    // two read as joined.
    case 12: bunBall(cr, s, paint, kCx, top - 4, 56, 0);                                 // snowman stack
             bunBall(cr, s, paint, kCx, top + 62, 40, 0); break;
    default: break;
    }
    return c;
}

// ---- colour patterns ----

namespace {

// The role of the two colours depends on kind: ombre and tips run from a at the top to b at the
// bottom, stripes lay a over a ground of b, and the scattered shapes draw b over a ground based on
// a. Bands use neither.
struct PatternLook {
    Rgb a, b;
    int kind;   // 0 bands, 1 ombre, 2 diagonal stripes, 3 dots, 4 stars, 5 snowflakes, 6 hearts, 7 tips, 8 sparkles
};

const PatternLook& patternLook(int i)
{
    static const PatternLook kLooks[kSamplingCount] = {
        {pal::kRed, pal::kPurple, 0},                                // 001 rainbow bands
        {Rgb::bytes(255, 130, 200), Rgb::bytes(150, 90, 230), 1},    // 002 pink to purple
        {Rgb::bytes(90, 200, 255), Rgb::bytes(40, 190, 160), 1},     // 003 sky to teal
        {Rgb::bytes(255, 170, 60), Rgb::bytes(240, 80, 140), 1},     // 004 sunset
        {pal::kRed, pal::kWhite, 2},                                 // 005 candy cane
        {Rgb::bytes(150, 240, 200), Rgb::bytes(40, 160, 100), 1},    // 006 mint to pine
        {pal::kGold, pal::kWhite, 8},                                // 007 gold glitter
        {pal::kIce, pal::kWhite, 5},                                 // 008 snowflakes
        {pal::kPink, pal::kWhite, 3},                                // 009 polka dots
        {pal::kNavy, pal::kGold, 4},                                 // 010 starry night
        {Rgb::bytes(255, 190, 220), Rgb::bytes(180, 230, 255), 2},   // 011 pastel stripes
        {Rgb::bytes(200, 90, 230), Rgb::bytes(255, 150, 200), 2},    // 012 berry stripes
        {Rgb::bytes(255, 190, 210), pal::kRed, 6},                   // 013 hearts
        {Rgb::bytes(226, 170, 120), Rgb::bytes(80, 160, 250), 7},    // 014 dipped tips
        {pal::kRed, pal::kGreen, 2},                                 // 015 red and green
        {Rgb::bytes(70, 40, 140), pal::kWhite, 4},                   // 016 galaxy
    };
    // Numbers start at 1, and one out of range gets the nearest entry: 0 gives the first and 99
    // the last. The table is static, so the returned reference stays valid.
    return kLooks[std::clamp(i, 1, kSamplingCount) - 1];
}

// Fills a w by h area at the current origin. Shapes are sized from w and h so the pattern can be
// drawn at different sizes, but stripes, scattered shapes and gradients can spill over the area,
// so the canvas or a clip has to bound it.
void paintPattern(cairo_t* cr, int index, double w, double h)
{
    const PatternLook& p = patternLook(index);
    auto gradient = [&](const std::vector<Rgb>& stops) {
        cairo_pattern_t* grad = cairo_pattern_create_linear(0, 0, 0, h);
        // Spreads the colours evenly from top to bottom. It needs at least two, since a single one
        // would divide zero by zero.
        for (size_t i = 0; i < stops.size(); ++i)
            cairo_pattern_add_color_stop_rgb(grad, double(i) / double(stops.size() - 1), stops[i].r, stops[i].g, stops[i].b);
        cairo_set_source(cr, grad);
        cairo_paint(cr);
        cairo_pattern_destroy(grad);
    };
    switch (p.kind) {
    case 0: {
        const Rgb bands[] = {Rgb::bytes(238, 64, 84), Rgb::bytes(255, 150, 54), Rgb::bytes(250, 214, 60),
                             Rgb::bytes(84, 196, 110), Rgb::bytes(70, 150, 236), Rgb::bytes(160, 96, 222)};
        for (int i = 0; i < 6; ++i) {
            // The extra unit of height runs under the next band, so no seam shows where a border
            // falls between pixels, as at 42.67 for a height of 256.
            cairo_rectangle(cr, 0, h * i / 6.0, w, h / 6.0 + 1);
            fill(cr, bands[i]);
        }
        break;
    }
    case 1: gradient({p.a, p.a.mix(p.b, 0.5), p.b}); break;
    case 2:
        cairo_rectangle(cr, 0, 0, w, h);
        fill(cr, p.b);
        // Stripes lean right by half the height, so they must start well left of the area to fill
        // its lower left corner. At 128 by 256 they repeat every 64, are about 28 wide and lean by
        // 128.
        for (double x = -h; x < w + h; x += w * 0.5) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x + h * 0.5, h);
            cairo_line_to(cr, x + h * 0.5 + w * 0.22, h);
            cairo_line_to(cr, x + w * 0.22, 0);
            cairo_close_path(cr);
            fill(cr, p.a);
        }
        break;
    case 3:
        cairo_rectangle(cr, 0, 0, w, h);
        fill(cr, p.a);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 4; ++x) {
                // Odd rows move half a cell sideways: at width 128 the first dot is at 8 in even
                // rows and 24 in odd ones.
                ellipsePath(cr, w * (x + 0.25 + (y % 2) * 0.5) / 4, h * (y + 0.5) / 9, w * 0.07, w * 0.07);
                fill(cr, p.b);
            }
        break;
    case 4:
        gradient({p.a, p.a.mix(pal::kPurple, 0.4)});
        for (int i = 0; i < 14; ++i) {
            // The remainders scatter the stars without random numbers, so the picture is the same
            // on every run. For i = 3 they give 11 and 96, which is 0.11 w and 0.96 h. The
            // snowflakes and sparkles are spread the same way.
            const double x = w * ((i * 37) % 100) / 100.0, y = h * ((i * 61 + 13) % 100) / 100.0;
            drawStar(cr, x, y, w * 0.09, p.b, 1.0);
        }
        break;
    case 5:
        gradient({p.a, Rgb::bytes(130, 190, 250)});
        for (int i = 0; i < 12; ++i) {
            const double x = w * ((i * 41 + 10) % 100) / 100.0, y = h * ((i * 53 + 7) % 100) / 100.0;
            drawSnowflake(cr, x, y, w * 0.11, p.b, 2.0);
        }
        break;
    case 6:
        cairo_rectangle(cr, 0, 0, w, h);
        fill(cr, p.a);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 3; ++x)
                drawHeart(cr, w * (x + 0.3 + (y % 2) * 0.4) / 3, h * (y + 0.5) / 7, w * 0.22, p.b, 1.0);
        break;
    // Four stops lie at 0, 1/3, 2/3 and 1. The first two are equal, so the top third stays flat
    // and the change gathers toward the tips.
    case 7: gradient({p.a, p.a, p.a.mix(p.b, 0.5), p.b}); break;
    case 8:
        gradient({p.a.lighter(0.2), p.a, p.a.darker(0.15)});
        for (int i = 0; i < 24; ++i) {
            const double x = w * ((i * 29 + 5) % 100) / 100.0, y = h * ((i * 47 + 11) % 100) / 100.0;
            drawSparkle(cr, x, y, w * 0.06, p.b);
        }
        break;
    default: break;
    }
}

} // namespace

Canvas drawSampling(int index)
{
    // Opaque pattern stretched over the whole hair picture by the pattern shader.
    Canvas c(128, 256, true);
    paintPattern(c.cr(), index, 128, 256);
    return c;
}

Canvas drawSamplingIcon(int index, int size)
{
    // A lock of hair filled with the pattern. 15 and 16 show the ready-made rainbow and highlights.
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double s = size / 100.0;
    // The lock's outline on a 100 by 100 grid that s scales to the icon. It is built once as the
    // clip and again for the outline.
    auto lock = [&] {
        cairo_move_to(cr, 50 * s, 8 * s);
        cairo_curve_to(cr, 82 * s, 10 * s, 86 * s, 40 * s, 74 * s, 62 * s);
        cairo_curve_to(cr, 66 * s, 78 * s, 72 * s, 88 * s, 60 * s, 94 * s);
        cairo_curve_to(cr, 56 * s, 84 * s, 40 * s, 86 * s, 30 * s, 92 * s);
        cairo_curve_to(cr, 32 * s, 80 * s, 18 * s, 70 * s, 20 * s, 50 * s);
        cairo_curve_to(cr, 20 * s, 24 * s, 30 * s, 8 * s, 50 * s, 8 * s);
        cairo_close_path(cr);
    };
    cairo_save(cr);
    lock();
    cairo_clip(cr);
    if (index == 15)
        paintPattern(cr, 1, size, size);
    else if (index == 16) {
        // The brown and the streak colour match the hair_highlights folder in readyHairFolders;
        // change them together so the icon keeps showing that hair.
        cairo_rectangle(cr, 0, 0, size, size);
        fill(cr, Rgb::bytes(128, 74, 42));
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, (36 + i * 14) * s, 0);
            cairo_curve_to(cr, (30 + i * 14) * s, 40 * s, (44 + i * 14) * s, 60 * s, (36 + i * 14) * s, 100 * s);
            stroke(cr, Rgb::bytes(246, 210, 134), 7 * s);
        }
    } else {
        // Squeezes the 128 by 256 layout of drawSampling into the square, so the icon shows the
        // whole pattern: a size of 128 gives scales of 1 and 0.5.
        cairo_scale(cr, size / 128.0, size / 256.0);
        paintPattern(cr, index, 128, 256);
    }
    // Ends both the clip and the pattern's scale; the strands and the outline below are in icon
    // pixels again.
    cairo_restore(cr);
    cairo_move_to(cr, 44 * s, 20 * s);
    cairo_curve_to(cr, 36 * s, 40 * s, 40 * s, 60 * s, 36 * s, 80 * s);
    // A second move in the same path, so one stroke draws both strands.
    cairo_move_to(cr, 60 * s, 20 * s);
    cairo_curve_to(cr, 66 * s, 40 * s, 56 * s, 60 * s, 60 * s, 84 * s);
    stroke(cr, Rgb::bytes(0, 0, 0, 0.18), 2.2 * s);
    lock();
    stroke(cr, Rgb::bytes(96, 58, 70), 3.5 * s);
    return c;
}

// Draws a tuft with a flat top that narrows to a point at (28, 60), mirrored about x = 28.
// dyeColour limits the index to 1 to 22, so one out of range still gets a colour.
Canvas drawBrushTip(int dyeIndex)
{
    // The painted bristles at the end of the dye brush.
    Canvas c(56, 64);
    cairo_t* cr = c.cr();
    const Rgb col = dyeColour(dyeIndex);
    cairo_move_to(cr, 8, 4);
    cairo_line_to(cr, 48, 4);
    cairo_curve_to(cr, 50, 26, 44, 44, 28, 60);
    cairo_curve_to(cr, 12, 44, 6, 26, 8, 4);
    cairo_close_path(cr);
    fillStroke(cr, col, 3.0);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 18 + i * 10, 8);
        // The three bristle lines start 10 apart and meet at (28, 52), just short of the point.
        cairo_curve_to(cr, 18 + i * 10, 24, 22 + i * 3, 40, 28, 52);
        stroke(cr, outlineOf(col).withAlpha(0.45), 1.6);
    }
    ellipsePath(cr, 20, 18, 4, 7);
    fill(cr, col.lighter(0.55));
    return c;
}

} // namespace art
