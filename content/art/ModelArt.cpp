/*
 * Paints the customer's body, face, brows, blinking lashes, eyes and make-up with cairo, as
 * separate pictures that are laid over each other. Each one starts from a canvas the size of its
 * spot and places its main points in model coordinates, where y grows upwards; a Mapper turns them
 * into pixels, where y grows downwards. Small offsets are then added in pixels, so check which
 * side of the mapping a number is on before changing its sign. Body and face share the head
 * outline and features, and lids take the skin's colour, so the layers match. Nothing drawn
 * depends on an earlier call.
 */
#include "content/art/ModelArt.h"

#include "content/common/CustomerGeometry.h"
#include "content/common/Shading.h"

#include <algorithm>

namespace art {
namespace g = content::geometry;

namespace {

// Model point -> picture pixel of a spot.
struct Mapper {
    // Held by reference, so the spot has to outlive the mapper; the callers pass the constants
    // from the geometry header.
    const g::Spot& spot;
    Pt operator()(double x, double y) const
    {
        const g::Point q = g::toPicture(spot, {float(x), float(y)});
        return {q.x, q.y};
    }
};

Canvas canvasFor(const g::Spot& s) { return Canvas(int(s.size.width), int(s.size.height)); }

constexpr double kCx = g::kCentreX;

void moveTo(cairo_t* cr, Pt p) { cairo_move_to(cr, p.x, p.y); }
void lineTo(cairo_t* cr, Pt p) { cairo_line_to(cr, p.x, p.y); }
void curveTo(cairo_t* cr, Pt a, Pt b, Pt c) { cairo_curve_to(cr, a.x, a.y, b.x, b.y, c.x, c.y); }

// The head outline: round skull, soft jaw, round chin.
void headPath(cairo_t* cr, const Mapper& P)
{
    const double cy = g::kHeadCentre.y, rx = g::kHeadRadius.width, ry = g::kHeadRadius.height;
    const Pt c = P(kCx, cy);
    // The unit circle is stretched to the skull's two radii only while the arc is added. Restoring
    // brings back the plain scale but keeps the path, so the later outline has an even width. With
    // y pointing down, the angles from pi to 2 pi run over the top from left to right.
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
    cairo_restore(cr);
    // The first control point lies straight below the arc's end and the second level with the
    // chin, so the line leaves the skull and meets its mirror image without a corner.
    curveTo(cr, P(kCx + rx, cy - 70), P(kCx + 78, g::kChin), P(kCx, g::kChin));
    curveTo(cr, P(kCx - 78, g::kChin), P(kCx - rx, cy - 70), P(kCx - rx, cy));
    cairo_close_path(cr);
}

// Expects the head to be filled already, because the cheeks are see-through. Only the nose line
// follows the skin tone; cheeks and mouth have fixed colours.
void faceFeatures(cairo_t* cr, const Mapper& P, const Rgb& tone)
{
    const Rgb line = outlineOf(tone);
    // cheeks
    for (int side : {-1, 1}) {
        const Pt c = P(kCx + side * g::kCheekOffsetX, g::kCheekY);
        ellipsePath(cr, c.x, c.y, 24, 13);
        fill(cr, Rgb::bytes(255, 120, 140, 0.32));
    }
    // nose
    const Pt n = P(kCx, g::kNoseY);
    cairo_move_to(cr, n.x - 6, n.y - 2);
    cairo_curve_to(cr, n.x - 3, n.y + 3, n.x + 3, n.y + 3, n.x + 6, n.y - 2);
    stroke(cr, line.withAlpha(0.8), 2.6);
    // smile
    const Pt m = P(kCx, g::kMouthY);
    cairo_move_to(cr, m.x - 24, m.y - 5);
    cairo_curve_to(cr, m.x - 10, m.y - 1, m.x + 10, m.y - 1, m.x + 24, m.y - 5);
    cairo_curve_to(cr, m.x + 18, m.y + 14, m.x - 18, m.y + 14, m.x - 24, m.y - 5);
    cairo_close_path(cr);
    fillStroke(cr, Rgb::bytes(190, 62, 84), Rgb::bytes(130, 40, 56), 2.4);
    ellipsePath(cr, m.x, m.y + 6.5, 10, 4);
    fill(cr, Rgb::bytes(255, 130, 150));
}

} // namespace

// Skins 2 and 3 have their own tone; 1 and any other number get the light one.
Rgb skinColour(int skin)
{
    switch (skin) {
    case 2: return Rgb::bytes(240, 188, 148);
    case 3: return Rgb::bytes(170, 112, 78);
    default: return Rgb::bytes(255, 224, 204);
    }
}

Canvas drawSkin(int skin)
{
    const g::Spot& s = g::kSkin;
    const Mapper P{s};
    Canvas c = canvasFor(s);
    cairo_t* cr = c.cr();
    const Rgb tone = skinColour(skin), line = outlineOf(tone);
    const double nw = g::kNeckHalfWidth, sh = g::kShoulderHalfWidth, bottom = 182.0;

    // shoulders, arms and body
    moveTo(cr, P(kCx - nw, 800));
    lineTo(cr, P(kCx - nw, g::kNeckBottom + 8));
    curveTo(cr, P(kCx - nw - 10, g::kShoulderY + 6), P(kCx - sh + 40, g::kShoulderY + 4), P(kCx - sh, g::kShoulderY - 20));
    curveTo(cr, P(kCx - sh - 26, g::kShoulderY - 40), P(kCx - sh - 26, 520), P(kCx - sh - 24, 400));
    lineTo(cr, P(kCx - sh - 26, bottom));
    // From here the outline climbs the right side with the left side's points mirrored and in
    // reverse order, so a change to one side needs the same change on the other.
    lineTo(cr, P(kCx + sh + 26, bottom));
    lineTo(cr, P(kCx + sh + 24, 400));
    curveTo(cr, P(kCx + sh + 26, 520), P(kCx + sh + 26, g::kShoulderY - 40), P(kCx + sh, g::kShoulderY - 20));
    curveTo(cr, P(kCx + sh - 40, g::kShoulderY + 4), P(kCx + nw + 10, g::kShoulderY + 6), P(kCx + nw, g::kNeckBottom + 8));
    lineTo(cr, P(kCx + nw, 800));
    cairo_close_path(cr);
    fillStroke(cr, tone, line, 3.5);
    // arm creases
    for (int side : {-1, 1}) {
        moveTo(cr, P(kCx + side * (sh - 18), 560));
        curveTo(cr, P(kCx + side * (sh - 16), 480), P(kCx + side * (sh - 14), 360), P(kCx + side * (sh - 12), 240));
        stroke(cr, line.withAlpha(0.6), 2.5);
    }
    // ears
    for (int side : {-1, 1}) {
        const Pt e = P(kCx + side * g::kEarOffsetX, g::kEarY);
        // Multiplying by side moves both ears outwards. The head is painted afterwards and covers
        // their inner part.
        ellipsePath(cr, e.x + side * 4, e.y, 20, 31);
        fillStroke(cr, tone, line, 3.0);
        ellipsePath(cr, e.x + side * 6, e.y, 9, 17);
        fill(cr, tone.darker(0.12));
    }
    // head
    headPath(cr, P);
    fillStroke(cr, tone, line, 3.5);
    // shadow of the chin on the neck
    const Pt chin = P(kCx, g::kChin);
    // The clip starts just below the chin, so only the lower half of the ellipse shows and the
    // face isn't darkened. It is also 2 pixels narrower than the neck on each side, which leaves
    // the neck's outline clear. The features after it need the restore, or they would be clipped
    // away.
    cairo_save(cr);
    cairo_rectangle(cr, chin.x - nw + 2, chin.y + 1, 2 * nw - 4, 60);
    cairo_clip(cr);
    ellipsePath(cr, chin.x, chin.y, 60, 18);
    fill(cr, tone.darker(0.13));
    cairo_restore(cr);
    faceFeatures(cr, P, tone);
    // Added last so that it falls from the finished figure; drawFace returns its picture without
    // one.
    return content::withDropShadow(c, 5.0, 8.0, 4.0, 0.22);
}

Canvas drawFace(int skin)
{
    const g::Spot& s = g::kFace;
    const Mapper P{s};
    Canvas c = canvasFor(s);
    cairo_t* cr = c.cr();
    const Rgb tone = skinColour(skin);
    headPath(cr, P);
    fillStroke(cr, tone, outlineOf(tone), 3.5);
    faceFeatures(cr, P, tone);
    return c;
}

Canvas drawEyebrow(int skin)
{
    const g::Spot& s = g::kEyebrow;
    const Mapper P{s};
    Canvas c = canvasFor(s);
    cairo_t* cr = c.cr();
    const Rgb brow = skin == 3 ? Rgb::bytes(70, 40, 30) : Rgb::bytes(128, 74, 46);
    for (int side : {-1, 1}) {
        // b is the middle of the arch and is split into two control points 8 pixels to either
        // side, which rounds the top. Everything sideways is multiplied by side to mirror the
        // brow.
        const Pt a = P(kCx + side * 30, g::kBrowY - 4), b = P(kCx + side * 56, g::kBrowY + 8),
                 e = P(kCx + side * 86, g::kBrowY - 2);
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, b.x - side * 8, b.y, b.x + side * 8, b.y, e.x, e.y);
        stroke(cr, brow, 6.0);
    }
    return c;
}

// One frame of a blink for the eye on the side of larger x. Frames 1 to 5 go open, half, shut,
// half, open, and numbers outside that range are clamped to the nearest end.
Canvas drawEyelash(int skin, int frame)
{
    const g::Spot& s = g::kEyelashRight;
    Canvas c = canvasFor(s);
    cairo_t* cr = c.cr();
    const Rgb tone = skinColour(skin);
    const Rgb lash = Rgb::bytes(52, 30, 36);
    const g::Point eye = g::toPicture(s, {g::kCentreX + g::kEyeOffsetX, g::kEyeY});
    const double ex = eye.x, ey = eye.y, rx = g::kEyeSize.width / 2 + 2, ry = g::kEyeSize.height / 2 + 2;
    // how far the lid has come down: 0 open, 1 closed
    static constexpr double kClosed[] = {0.0, 0.55, 1.0, 0.55, 0.0};
    const double closed = kClosed[std::clamp(frame, 1, 5) - 1];
    // The middle of the lid travels the eye's full height while its corners only come down to the
    // centre. At 0.55 the middle is 0.1 ry below the centre and the corners 0.45 ry above it; at 1
    // they are at ry below and at the centre.
    const double lidY = ey - ry + closed * 2 * ry; // the lash line's lowest point
    const double cornerY = ey - ry * (1 - closed);       // where the lid meets the eye's corners
    if (closed > 0) {
        // The lid shape reaches up to the picture's top edge, and this clip trims it to the eye
        // plus 1 pixel. It must end before the lash line, which extends past the eye.
        cairo_save(cr);
        ellipsePath(cr, ex, ey, rx + 1, ry + 1);
        cairo_clip(cr);
        // Halfway along, a cubic curve is a quarter end points and three quarters control points,
        // so the controls must overshoot. With corners at 0 and lidY at 12 the bend is 16, and
        // 0.75 * 16 gives 12.
        const double bend = lidY + (lidY - cornerY) / 3.0;  // control points so the middle reaches lidY
        cairo_move_to(cr, ex - rx - 2, 0);
        cairo_line_to(cr, ex - rx - 2, cornerY);
        cairo_curve_to(cr, ex - rx * 0.5, bend, ex + rx * 0.5, bend, ex + rx + 2, cornerY);
        cairo_line_to(cr, ex + rx + 2, 0);
        cairo_close_path(cr);
        fill(cr, tone);
        cairo_restore(cr);
    }
    // the lash line follows the lid
    const double edgeY = cornerY;
    // Open, the corners and lidY are level and the line would be nearly flat, so the controls are
    // lifted by 4 pixels; the lift fades to nothing as the eye shuts.
    const double bend = lidY + (lidY - cornerY) / 3.0 - (1 - closed) * 4;
    cairo_move_to(cr, ex - rx - 3, edgeY + 3);
    cairo_curve_to(cr, ex - rx * 0.5, bend, ex + rx * 0.5, bend, ex + rx + 5, edgeY - 2);
    stroke(cr, lash, closed > 0.9 ? 4.0 : 5.0);
    // three flicks at the outer corner, pointing up when open and down when closed
    const double dir = closed > 0.9 ? 1.0 : -1.0;
    // Only the shut frame passes 0.9, so half-closed lashes still point up. Each flick starts
    // further out than the one before and is 2 pixels longer both ways.
    for (int i = 0; i < 3; ++i) {
        const double x0 = ex + rx * (0.35 + i * 0.3), y0 = edgeY + (closed > 0.9 ? 3 : -1) - i * 1.5 * (1 - closed);
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x0 + 4, y0 + dir * 6, x0 + 9, y0 + dir * 10, x0 + 12 + i * 2, y0 + dir * (9 + i * 2));
        stroke(cr, lash, 3.2);
    }
    return c;
}

Canvas drawEyes(int index)
{
    const g::Spot& s = g::kEyes;
    const Mapper P{s};
    Canvas c = canvasFor(s);
    cairo_t* cr = c.cr();
    static const Rgb kIris[kEyesCount] = {
        Rgb::bytes(90, 150, 230),  Rgb::bytes(120, 80, 50),   Rgb::bytes(60, 170, 110), Rgb::bytes(150, 90, 210),
        Rgb::bytes(240, 110, 160), Rgb::bytes(60, 190, 200),  Rgb::bytes(200, 140, 40), Rgb::bytes(70, 90, 200),
        Rgb::bytes(110, 200, 90),  Rgb::bytes(220, 70, 80),   Rgb::bytes(140, 160, 180), Rgb::bytes(250, 170, 60),
        Rgb::bytes(180, 110, 240), Rgb::bytes(40, 130, 160),  Rgb::bytes(235, 95, 200)};
    // Numbers below 1 give the first eyes and numbers past the end the last, so the table is never
    // read outside its rows.
    const int k = std::clamp(index, 1, kEyesCount) - 1;
    const Rgb iris = kIris[k];
    const double rx = g::kEyeSize.width / 2, ry = g::kEyeSize.height / 2;
    for (int side : {-1, 1}) {
        const Pt e = P(kCx + side * g::kEyeOffsetX, g::kEyeY);
        ellipsePath(cr, e.x, e.y, rx, ry);
        fillStroke(cr, palette::kWhite, Rgb::bytes(120, 80, 90), 2.2);
        // Keeps the iris and everything on it inside the eye.
        cairo_save(cr);
        ellipsePath(cr, e.x, e.y, rx, ry);
        cairo_clip(cr);
        const double ir = 17.0 + (k % 3 == 2 ? 2 : 0);
        const double iy = e.y + 2;
        // iris with a lighter bottom
        cairo_pattern_t* grad = cairo_pattern_create_linear(0, iy - ir, 0, iy + ir);
        cairo_pattern_add_color_stop_rgb(grad, 0, iris.darker(0.25).r, iris.darker(0.25).g, iris.darker(0.25).b);
        cairo_pattern_add_color_stop_rgb(grad, 1, iris.lighter(0.35).r, iris.lighter(0.35).g, iris.lighter(0.35).b);
        ellipsePath(cr, e.x, iy, ir, ir);
        cairo_set_source(cr, grad);
        cairo_fill_preserve(cr);
        // Gives up only this function's reference; the context keeps the gradient until another
        // source is set.
        cairo_pattern_destroy(grad);
        stroke(cr, iris.darker(0.45), 2.0);
        // pupil: round, or a star / heart / snowflake for some eyes
        const Rgb pupil = Rgb::bytes(40, 26, 40);
        // Three separate rules on k combine into one look. Eyes 12 have k = 11: 11 % 3 is 2, so
        // the iris radius is 19 instead of 17; 11 % 5 is 1, a star pupil; and k is at least 10, so
        // a snowflake goes on top.
        switch (k % 5) {
        case 1: starPath(cr, e.x, iy, 10, 4.5, 5); fill(cr, pupil); break;
        case 3: heartPath(cr, e.x, iy + 1, 17); fill(cr, pupil); break;
        default: ellipsePath(cr, e.x, iy, 8.5, 8.5); fill(cr, pupil); break;
        }
        if (k >= 10)
            drawSnowflake(cr, e.x, iy, 7, palette::kWhite.withAlpha(0.8), 1.4);
        // The highlights aren't mirrored, so both eyes seem lit from the same side.
        ellipsePath(cr, e.x - 6, iy - 7, 5, 4.5);
        fill(cr, palette::kWhite);
        ellipsePath(cr, e.x + 6, iy + 6, 2.5, 2.5);
        fill(cr, palette::kWhite);
        cairo_restore(cr);
    }
    return c;
}

namespace {
// One make-up look shared by two pictures: drawEyeShadow uses shadow and drawMakeup the rest, so
// equal numbers belong together.
struct MakeupLook {
    Rgb lips, blush, brow, shadow;
    int cheek;      // 0 round blush, 1 hearts, 2 stars, 3 snowflakes, 4 glitter dots
};
// Row order is the look's number, so inserting a row renumbers those after it. The table is
// static, which keeps the returned reference valid.
const MakeupLook& makeupLook(int index)
{
    static const MakeupLook kLooks[kMakeupCount] = {
        {Rgb::bytes(232, 70, 110), Rgb::bytes(255, 120, 150), Rgb::bytes(120, 70, 50), Rgb::bytes(240, 140, 190), 0},
        {Rgb::bytes(210, 30, 60), Rgb::bytes(255, 110, 120), Rgb::bytes(90, 50, 40), Rgb::bytes(200, 60, 80), 1},
        {Rgb::bytes(250, 120, 160), Rgb::bytes(255, 160, 190), Rgb::bytes(140, 90, 60), Rgb::bytes(170, 120, 230), 2},
        {Rgb::bytes(180, 60, 160), Rgb::bytes(240, 120, 200), Rgb::bytes(80, 50, 60), Rgb::bytes(120, 180, 240), 3},
        {Rgb::bytes(240, 90, 90), Rgb::bytes(255, 140, 120), Rgb::bytes(110, 60, 40), Rgb::bytes(250, 190, 80), 4},
        {Rgb::bytes(255, 100, 140), Rgb::bytes(255, 150, 170), Rgb::bytes(130, 80, 60), Rgb::bytes(120, 220, 190), 1},
        {Rgb::bytes(200, 40, 90), Rgb::bytes(250, 100, 140), Rgb::bytes(70, 40, 40), Rgb::bytes(160, 80, 200), 0},
        {Rgb::bytes(230, 110, 130), Rgb::bytes(255, 170, 170), Rgb::bytes(150, 100, 70), Rgb::bytes(240, 210, 120), 2},
        {Rgb::bytes(150, 40, 120), Rgb::bytes(220, 110, 190), Rgb::bytes(60, 40, 60), Rgb::bytes(90, 120, 220), 3},
        {Rgb::bytes(255, 80, 120), Rgb::bytes(255, 130, 160), Rgb::bytes(100, 60, 50), Rgb::bytes(255, 150, 200), 4},
        {Rgb::bytes(220, 20, 50), Rgb::bytes(255, 90, 110), Rgb::bytes(80, 40, 30), Rgb::bytes(60, 170, 100), 2},
        {Rgb::bytes(240, 130, 170), Rgb::bytes(255, 180, 200), Rgb::bytes(140, 100, 80), Rgb::bytes(200, 200, 240), 3},
        {Rgb::bytes(190, 70, 70), Rgb::bytes(240, 130, 110), Rgb::bytes(90, 55, 40), Rgb::bytes(210, 140, 80), 0},
        {Rgb::bytes(250, 60, 150), Rgb::bytes(255, 120, 200), Rgb::bytes(110, 60, 90), Rgb::bytes(250, 120, 220), 1},
        {Rgb::bytes(170, 30, 60), Rgb::bytes(240, 100, 120), Rgb::bytes(60, 30, 30), Rgb::bytes(80, 200, 240), 4},
    };
    return kLooks[std::clamp(index, 1, kMakeupCount) - 1];
}
} // namespace

// Painted on a clear canvas around the same brow, cheek and mouth points as the bare face, only
// slightly larger, so it covers what lies beneath.
Canvas drawMakeup(int index)
{
    const g::Spot& s = g::kMakeup;
    const Mapper P{s};
    Canvas c = canvasFor(s);
    cairo_t* cr = c.cr();
    const MakeupLook& m = makeupLook(index);
    // brows, neater and bolder than the plain ones
    for (int side : {-1, 1}) {
        const Pt a = P(kCx + side * 30, g::kBrowY - 2), b = P(kCx + side * 58, g::kBrowY + 12),
                 e = P(kCx + side * 88, g::kBrowY);
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, b.x - side * 10, b.y, b.x + side * 6, b.y, e.x, e.y);
        stroke(cr, m.brow, 6.5);
    }
    // cheeks
    for (int side : {-1, 1}) {
        const Pt ch = P(kCx + side * g::kCheekOffsetX, g::kCheekY);
        ellipsePath(cr, ch.x, ch.y, 26, 15);
        fill(cr, m.blush.withAlpha(0.45));
        switch (m.cheek) {
        case 1: drawHeart(cr, ch.x + side * 4, ch.y, 18, m.blush, 1.5); break;
        case 2: drawStar(cr, ch.x + side * 4, ch.y, 10, palette::kGold, 1.5); break;
        case 3: drawSnowflake(cr, ch.x + side * 4, ch.y, 10, palette::kWhite, 2.0); break;
        case 4:
            for (int i = 0; i < 5; ++i)
                drawSparkle(cr, ch.x - 14 + i * 7, ch.y + ((i % 2) ? -6 : 5), 4, palette::kWhite);
            break;
        default: break;
        }
    }
    // lips over the smile
    const Pt mo = P(kCx, g::kMouthY);
    // Reaches 2 pixels past the smile at each corner and fills the whole shape, so the open mouth
    // becomes closed lips.
    cairo_move_to(cr, mo.x - 26, mo.y - 5);
    cairo_curve_to(cr, mo.x - 14, mo.y - 12, mo.x - 6, mo.y - 10, mo.x, mo.y - 7);
    cairo_curve_to(cr, mo.x + 6, mo.y - 10, mo.x + 14, mo.y - 12, mo.x + 26, mo.y - 5);
    cairo_curve_to(cr, mo.x + 18, mo.y + 15, mo.x - 18, mo.y + 15, mo.x - 26, mo.y - 5);
    cairo_close_path(cr);
    fillStroke(cr, m.lips, 2.2);
    ellipsePath(cr, mo.x - 8, mo.y + 5, 5, 2.2);
    fill(cr, palette::kWhite.withAlpha(0.6));
    return c;
}

Canvas drawEyeShadow(int index)
{
    const g::Spot& s = g::kEyeShadow;
    const Mapper P{s};
    Canvas c = canvasFor(s);
    cairo_t* cr = c.cr();
    const MakeupLook& m = makeupLook(index);
    const double rx = g::kEyeSize.width / 2, ry = g::kEyeSize.height / 2;
    for (int side : {-1, 1}) {
        const Pt e = P(kCx + side * g::kEyeOffsetX, g::kEyeY);
        // a crescent on the upper lid, from the eye's top line up towards the brow
        cairo_move_to(cr, e.x - rx - 6, e.y - 2);
        cairo_curve_to(cr, e.x - rx, e.y - ry - 22, e.x + rx, e.y - ry - 22, e.x + rx + 8, e.y - 6);
        cairo_curve_to(cr, e.x + rx * 0.6, e.y - ry - 2, e.x - rx * 0.6, e.y - ry - 2, e.x - rx - 6, e.y - 2);
        cairo_close_path(cr);
        // Faint near the brow and strongest at the eye's top edge. Beyond its two ends the
        // gradient holds the end colours, so the crescent's tips beside the eye stay at 0.95.
        cairo_pattern_t* grad = cairo_pattern_create_linear(0, e.y - ry - 18, 0, e.y - ry);
        cairo_pattern_add_color_stop_rgba(grad, 0, m.shadow.r, m.shadow.g, m.shadow.b, 0.25);
        cairo_pattern_add_color_stop_rgba(grad, 1, m.shadow.r, m.shadow.g, m.shadow.b, 0.95);
        cairo_set_source(cr, grad);
        cairo_fill(cr);
        cairo_pattern_destroy(grad);
        for (int i = 0; i < 3; ++i)
            drawSparkle(cr, e.x - 14 + i * 14, e.y - ry - 8 - (i % 2) * 4, 3.5, palette::kWhite.withAlpha(0.9));
    }
    return c;
}

} // namespace art
