// Clothes, wings, headwear, earrings and necklaces: Christmas dress-up pieces, each drawn at
// its spot of the model layout.

#include "content/art/ModelArt.h"

#include "content/common/CustomerGeometry.h"
#include "content/common/Shading.h"

#include <algorithm>

namespace art {
namespace g = content::geometry;
namespace pal = palette;

namespace {

// Every piece is laid out as offsets from this centre line, so a loop over side = -1 and 1 turns
// one set of numbers into a mirrored pair.
constexpr double kCx = g::kCentreX;

// Turns a point of the model layout into a pixel of one piece's picture. Layout y grows upwards
// while picture y grows downwards, so a larger layout y gives a smaller pixel y; offsets added
// after the call are pixels and have the opposite sign. It keeps only a reference, so the spot
// must outlive it.
struct Mapper {
    const g::Spot& spot;
    Pt operator()(double x, double y) const
    {
        const g::Point q = g::toPicture(spot, {float(x), float(y)});
        return {q.x, q.y};
    }
};

void moveTo(cairo_t* cr, Pt p) { cairo_move_to(cr, p.x, p.y); }
void lineTo(cairo_t* cr, Pt p) { cairo_line_to(cr, p.x, p.y); }
void curveTo(cairo_t* cr, Pt a, Pt b, Pt c) { cairo_curve_to(cr, a.x, a.y, b.x, b.y, c.x, c.y); }

// ---- clothes ----

enum class Neck { Round, Vee, Straps, Turtle, OffShoulder };
enum class Sleeves { None, Puff, Long };
// Hearts and Tree bring their own colours; the other patterns draw at least partly in the design's
// trim colour.
enum class Motif { None, Snowflakes, Dots, Stripes, Stars, Hearts, Buttons, Tree, Reindeer, Candy, Gift };

// One row of the clothes table. The trim colours more than the pattern: drawCloth also uses it for
// the shoulder straps, the off-shoulder frill and, slightly darkened, the belt.
struct ClothDesign {
    Rgb main, trim;
    Neck neck;
    Sleeves sleeves;
    Motif motif;
    bool furHem;     // white fluffy trim at the hem and cuffs
    bool belt;
};

// Looks a design up by its number, clamped to the table: -3 gives row 0 and a number past the end
// gives the last row. Rows are found by position, so the wings' row has to stay even though
// drawCloth never draws from it; without it each later garment would move down by one. More rows
// than kClothCount + 1 do not compile.
const ClothDesign& clothDesign(int index)
{
    using N = Neck;
    using S = Sleeves;
    using M = Motif;
    // index 0 is the default dress; 1 is the wings (drawn by drawWings)
    static const ClothDesign kDesigns[kClothCount + 1] = {
        {Rgb::bytes(255, 150, 180), pal::kWhite, N::Round, S::Puff, M::Dots, false, false},            // 00
        {pal::kWhite, pal::kWhite, N::Round, S::None, M::None, false, false},                           // 01 (wings)
        {pal::kRed, pal::kWhite, N::Vee, S::Long, M::None, true, true},                                 // 02 Santa dress
        {pal::kGreen, pal::kRed, N::Round, S::Puff, M::Buttons, false, true},                           // 03 elf
        {Rgb::bytes(150, 200, 255), pal::kWhite, N::OffShoulder, S::None, M::Snowflakes, false, false}, // 04 ice gown
        {Rgb::bytes(200, 60, 70), pal::kWhite, N::Turtle, S::Long, M::Reindeer, false, false},          // 05 jumper
        {pal::kPurple, pal::kGold, N::Straps, S::None, M::Stars, false, true},                          // 06 star dress
        {pal::kWhite, pal::kRed, N::Round, S::Puff, M::Candy, false, false},                            // 07 candy stripes
        {pal::kNavy, pal::kSilver, N::Vee, S::Long, M::Snowflakes, false, false},                       // 08 night
        {pal::kPink, pal::kWhite, N::Straps, S::None, M::Hearts, false, false},                         // 09 sweetheart
        {pal::kPine, pal::kGold, N::Turtle, S::Long, M::Tree, false, false},                            // 10 tree jumper
        {Rgb::bytes(250, 210, 90), pal::kRed, N::Round, S::Puff, M::Gift, false, true},                 // 11 gift
        {pal::kTeal, pal::kWhite, N::OffShoulder, S::None, M::Dots, true, false},                       // 12 teal party
        {pal::kDeepRed, pal::kGold, N::Vee, S::Puff, M::Stars, false, true},                            // 13 velvet
        {Rgb::bytes(186, 140, 230), pal::kWhite, N::Round, S::Long, M::Stripes, false, false},          // 14 cosy stripes
        {pal::kIce, pal::kSky, N::Straps, S::None, M::Snowflakes, true, false},                         // 15 snow princess
        {pal::kWood, pal::kCream, N::Turtle, S::Long, M::Buttons, true, true},                          // 16 winter coat
    };
    return kDesigns[std::clamp(index, 0, kClothCount)];
}

// Lays the body of the garment as one closed outline and paints nothing, so the caller can use it
// both to fill and to clip. It runs from the left of the neckline across to the right, down the
// right side, along the hem and back up the left side.
void garmentPath(cairo_t* cr, const Mapper& P, Neck neck)
{
    const double sh = g::kShoulderHalfWidth, top = g::kShoulderY, bottom = 150.0;
    const double hemHalf = sh + 36;
    switch (neck) {
    case Neck::Straps:
    case Neck::OffShoulder: {
        // The bare-shouldered necklines replace neck and shoulders with a single top edge. Its
        // control points lie 14 lower than its ends, so the middle sags by three quarters of that:
        // 10.5, or from 612 to 601.5 for Straps.
        const double edge = neck == Neck::Straps ? 612.0 : 596.0;
        const double half = neck == Neck::Straps ? sh - 18 : sh + 20;
        moveTo(cr, P(kCx - half, edge));
        curveTo(cr, P(kCx - half * 0.5, edge - 14), P(kCx + half * 0.5, edge - 14), P(kCx + half, edge));
        break;
    }
    // Round, Vee and Turtle start at the left of the neck opening, and the last curve of the left
    // shoulder must end on this same point.
    default:
        moveTo(cr, P(kCx - 48, top + 26));
        break;
    }
    // The round neckline dips to top - 13 in the middle: a quarter of the ends' top + 26 plus
    // three quarters of the control points' top - 26. The turtle neck is just a straight line,
    // since drawCloth puts the collar over it.
    if (neck == Neck::Round) {
        curveTo(cr, P(kCx - 40, top - 26), P(kCx + 40, top - 26), P(kCx + 48, top + 26));
    } else if (neck == Neck::Vee) {
        lineTo(cr, P(kCx, top - 74));
        lineTo(cr, P(kCx + 48, top + 26));
    } else if (neck == Neck::Turtle) {
        lineTo(cr, P(kCx + 48, top + 26));
    }
    if (neck != Neck::Straps && neck != Neck::OffShoulder) {
        curveTo(cr, P(kCx + 100, top + 18), P(kCx + sh - 30, top + 10), P(kCx + sh - 2, top - 16));
        curveTo(cr, P(kCx + sh + 10, top - 40), P(kCx + sh - 8, 520), P(kCx + sh - 8, 440));
    } else {
        lineTo(cr, P(kCx + sh - 8, 470));
    }
    curveTo(cr, P(kCx + sh, 330), P(kCx + hemHalf - 10, 220), P(kCx + hemHalf, bottom));
    lineTo(cr, P(kCx - hemHalf, bottom));
    // The left side must stop at the height where the right side began, 470 or 440, or the two
    // halves would not mirror each other.
    curveTo(cr, P(kCx - hemHalf + 10, 220), P(kCx - sh, 330), P(kCx - sh + 8, neck == Neck::Straps || neck == Neck::OffShoulder ? 470 : 440));
    if (neck != Neck::Straps && neck != Neck::OffShoulder) {
        curveTo(cr, P(kCx - sh + 8, 520), P(kCx - sh - 10, top - 40), P(kCx - sh + 2, top - 16));
        curveTo(cr, P(kCx - sh + 30, top + 10), P(kCx - 100, top + 18), P(kCx - 48, top + 26));
    }
    // With straps or bare shoulders this closing line is a real edge: it draws the left side from
    // 470 up to the top edge, mirroring the lineTo on the right. For the other necklines the path
    // is already back at its start.
    cairo_close_path(cr);
}

// Spreads the pattern over the whole front without regard to the garment's shape. Several patterns
// run well past its sides, so the caller must have clipped to the garment first.
void drawMotif(cairo_t* cr, const Mapper& P, const ClothDesign& d)
{
    const Rgb t = d.trim;
    switch (d.motif) {
    case Motif::Snowflakes:
        // Three rows of three, with the middle row pushed 40 to the right. For i = 4 the column is
        // 1 and the row is 1, which gives x = kCx - 150 + 150 + 40 = kCx + 40 and y = 560 - 130 =
        // 430.
        for (int i = 0; i < 9; ++i)
            drawSnowflake(cr, P(kCx - 150 + (i % 3) * 150 + (i / 3 % 2) * 40, 560 - (i / 3) * 130).x,
                          P(0, 560 - (i / 3) * 130).y, 20, t, 3.0);
        break;
    case Motif::Dots:
        // Four rows of six, with every second row shifted by half a column (36 of 72) so that the
        // dots stagger. For i = 7 that is x = kCx - 180 + 72 + 36 = kCx - 72 and y = 500.
        for (int i = 0; i < 24; ++i) {
            const Pt p = P(kCx - 180 + (i % 6) * 72 + (i / 6 % 2) * 36, 600 - (i / 6) * 100);
            ellipsePath(cr, p.x, p.y, 9, 9);
            fill(cr, t.withAlpha(0.9));
        }
        break;
    case Motif::Stripes:
        for (int i = 0; i < 8; ++i) {
            // Each stripe falls by 20 from left to right, which gives a slight slant; the next one
            // starts 60 lower.
            const Pt a = P(kCx - 260, 620 - i * 60), b = P(kCx + 260, 600 - i * 60);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            stroke(cr, t.withAlpha(0.85), 16);
        }
        break;
    case Motif::Stars:
        // Ten stars in rows of four fill only two places of the third row: i = 9 is column 1 of
        // row 2, at kCx - 55 and 290. The hearts below use the same grid, 10 lower.
        for (int i = 0; i < 10; ++i) {
            const Pt p = P(kCx - 160 + (i % 4) * 105 + (i / 4 % 2) * 50, 570 - (i / 4) * 140);
            drawStar(cr, p.x, p.y, 16, t, 2.0);
        }
        break;
    case Motif::Hearts:
        for (int i = 0; i < 10; ++i) {
            const Pt p = P(kCx - 160 + (i % 4) * 105 + (i / 4 % 2) * 50, 560 - (i / 4) * 140);
            drawHeart(cr, p.x, p.y, 30, pal::kRose, 2.0);
        }
        break;
    case Motif::Buttons:
        for (int i = 0; i < 4; ++i) {
            const Pt p = P(kCx, 600 - i * 80);
            ellipsePath(cr, p.x, p.y, 11, 11);
            fillStroke(cr, t, 2.5);
        }
        break;
    case Motif::Tree: {
        const Pt p = P(kCx, 320);
        drawTree(cr, p.x, p.y, 230, 3.0, true);
        break;
    }
    case Motif::Reindeer: {
        // The face is built in picture pixels around p, where y runs down: p.y - 40 is above the
        // centre and the nose at p.y + 30 is below it. The antlers come first so that the head
        // covers their roots.
        const Pt p = P(kCx, 460);
        // a reindeer face: head, antlers, red nose
        for (int side : {-1, 1}) {
            cairo_move_to(cr, p.x + side * 22, p.y - 40);
            cairo_curve_to(cr, p.x + side * 40, p.y - 90, p.x + side * 60, p.y - 100, p.x + side * 80, p.y - 120);
            cairo_move_to(cr, p.x + side * 45, p.y - 90);
            cairo_line_to(cr, p.x + side * 70, p.y - 80);
            stroke(cr, pal::kWood.darker(0.3), 8);
        }
        ellipsePath(cr, p.x, p.y, 48, 58);
        fillStroke(cr, pal::kWood, 3);
        for (int side : {-1, 1}) {
            ellipsePath(cr, p.x + side * 18, p.y - 14, 6, 8);
            fill(cr, pal::kInk);
        }
        ellipsePath(cr, p.x, p.y + 30, 15, 13);
        fillStroke(cr, pal::kRed, 2.5);
        // Two bands in the trim colour frame the face, one above at layout height 620 and one
        // below at 620 - 330 = 290.
        for (int i = 0; i < 2; ++i) {
            const Pt a = P(kCx - 260, 620 - i * 330), b = P(kCx + 260, 620 - i * 330);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            stroke(cr, t, 14);
        }
        break;
    }
    case Motif::Candy:
        // Each slanted stripe moves 300 to the right on its way down, so the count starts at -6:
        // that stripe begins at kCx - 660 and reaches the bottom at kCx - 360. Starting at 0 would
        // leave the lower left of the garment bare.
        for (int i = -6; i < 10; ++i) {
            const Pt a = P(kCx - 300 + i * 60, 700), b = P(kCx - 300 + i * 60 + 300, 140);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            stroke(cr, t, 22);
        }
        break;
    case Motif::Gift: {
        // The upper layout point a has the smaller pixel y, so b.y - a.y is a positive height. The
        // bow is drawn after both ribbons so that it lies on top of their crossing.
        const Pt a = P(kCx, 700), b = P(kCx, 140);
        cairo_rectangle(cr, a.x - 16, a.y, 32, b.y - a.y);
        fill(cr, t);
        const Pt h = P(kCx, 380);
        cairo_rectangle(cr, h.x - 300, h.y - 16, 600, 32);
        fill(cr, t);
        const Pt bow = P(kCx, 400);
        drawBow(cr, bow.x, bow.y, 80, t, 3);
        break;
    }
    case Motif::None: break;
    }
}

} // namespace

// Paints a garment from back to front: long sleeves, body, then pattern, belt and hem fur clipped
// to the body, and last the parts that reach beyond it, such as collar, straps, frill, neck fur
// and puff sleeves. Moving one of these last parts inside the clip would cut it off at the body's
// outline.
Canvas drawCloth(int index)
{
    // The wings share the numbering of the clothes but have a spot of their own, so this must come
    // before the canvas is sized for the clothes' spot.
    if (index == 1)
        return drawWings();
    const g::Spot& s = g::kClothes;
    const Mapper P{s};
    Canvas c(int(s.size.width), int(s.size.height));
    cairo_t* cr = c.cr();
    const ClothDesign& d = clothDesign(index);
    // Very pale cloth takes its outline from a fixed greyish pink instead of its own colour. Only
    // red and green are tested: white passes, while the gift dress (250, 210, 90) has a green of
    // about 0.82 and keeps an outline made from its own yellow.
    const Rgb line = outlineOf(d.main.r > 0.9 && d.main.g > 0.9 ? Rgb::bytes(200, 170, 190) : d.main);
    const double sh = g::kShoulderHalfWidth;

    // Long sleeves go under the body. Their inner edge, at sh - 20 to sh - 22, lies inside the
    // body's side at sh - 8, so the body painted next hides the seam and no gap shows at the
    // armpit.
    if (d.sleeves == Sleeves::Long)
        for (int side : {-1, 1}) {
            moveTo(cr, P(kCx + side * (sh - 30), g::kShoulderY + 8));
            curveTo(cr, P(kCx + side * (sh + 20), g::kShoulderY + 4), P(kCx + side * (sh + 34), 560), P(kCx + side * (sh + 32), 180));
            lineTo(cr, P(kCx + side * (sh - 20), 180));
            lineTo(cr, P(kCx + side * (sh - 22), 500));
            cairo_close_path(cr);
            fillStroke(cr, d.main.darker(0.06), line, 3.5);
            if (d.furHem) {
                // The cuff is centred on sh + 6, the middle of the sleeve's end, which spans sh -
                // 20 to sh + 32. Each of the two mapper calls supplies one coordinate only; the 0
                // in the other place is unused.
                roundRectPath(cr, P(kCx + side * (sh + 6), 0).x - 34, P(0, 200).y, 68, 30, 14);
                fillStroke(cr, pal::kSnow, Rgb::bytes(180, 190, 210), 3);
            }
        }
    garmentPath(cr, P, d.neck);
    fillStroke(cr, d.main, line, 4.0);
    // A cairo clip can only be made smaller, so the state is saved here and restored once
    // everything that must stay inside the body is done. cairo_clip uses up the path, which is why
    // the outline is laid afresh for it.
    cairo_save(cr);
    garmentPath(cr, P, d.neck);
    cairo_clip(cr);
    drawMotif(cr, P, d);
    if (d.belt) {
        // The belt is a plain bar 600 wide that the clip trims to the waist. It takes a darker
        // trim colour except on a garment without a pattern: the Santa dress has white trim but
        // gets a dark belt.
        const Pt b = P(kCx, 420);
        cairo_rectangle(cr, b.x - 300, b.y - 16, 600, 32);
        fillStroke(cr, d.motif == Motif::None ? pal::kInk : d.trim.darker(0.2), 2.5);
        roundRectPath(cr, b.x - 24, b.y - 20, 48, 40, 6);
        fillStroke(cr, pal::kGold, 3);
    }
    if (d.furHem) {
        // Eleven puffs, 50 apart, run from kCx - 250 to kCx + 250, centred 16 above the hem line
        // at 150. The clip cuts them off along the hem and the sides.
        for (int i = 0; i < 11; ++i) {
            const Pt p = P(kCx - 250 + i * 50, 166);
            ellipsePath(cr, p.x, p.y, 30, 24);
            fill(cr, pal::kSnow);
        }
    }
    cairo_restore(cr);
    // The collar rises to 742, far above the body's outline, so it has to wait until the clip is
    // gone.
    if (d.neck == Neck::Turtle) {
        const Pt a = P(kCx - g::kNeckHalfWidth - 8, 742), b = P(kCx + g::kNeckHalfWidth + 8, g::kShoulderY + 14);
        roundRectPath(cr, a.x, a.y, b.x - a.x, b.y - a.y, 12);
        fillStroke(cr, d.main.lighter(0.08), line, 3.5);
        // Five ribs split the collar into six equal parts; 0 and 6 are left out because they would
        // fall on its edges.
        for (int i = 1; i < 6; ++i) {
            cairo_move_to(cr, a.x + i * (b.x - a.x) / 6, a.y + 6);
            cairo_line_to(cr, a.x + i * (b.x - a.x) / 6, b.y - 6);
            stroke(cr, line.withAlpha(0.5), 2);
        }
    }
    if (d.neck == Neck::Straps)
        for (int side : {-1, 1}) {
            // Each strap starts at 608, close to the bodice's sagging top edge, and leans outwards
            // by 14 on its way to the shoulder.
            moveTo(cr, P(kCx + side * (sh - 60), 608));
            lineTo(cr, P(kCx + side * (sh - 46), g::kShoulderY + 2));
            stroke(cr, d.trim, 12);
        }
    if (d.neck == Neck::OffShoulder) {
        // Twelve puffs have eleven gaps, hence the division by 11: the first sits at kCx - sh - 10
        // and the last exactly at kCx + sh + 10. Together they cover the top edge of the bodice at
        // 596.
        for (int i = 0; i < 12; ++i) {
            const Pt p = P(kCx - sh - 10 + i * (2 * sh + 20) / 11.0, 598);
            ellipsePath(cr, p.x, p.y, 20, 13);
            fillStroke(cr, d.trim, line, 2.5);
        }
    }
    // Only the round and the V neckline get fur here, since the others already have a collar,
    // straps or a frill at that place. The line runs about 4 outside the garment's own neckline,
    // and its width of 18 hides the outline there.
    if (d.furHem && d.neck != Neck::Turtle && d.neck != Neck::Straps && d.neck != Neck::OffShoulder) {
        moveTo(cr, P(kCx - 52, g::kShoulderY + 24));
        if (d.neck == Neck::Vee)
            lineTo(cr, P(kCx, g::kShoulderY - 78));
        else
            curveTo(cr, P(kCx - 40, g::kShoulderY - 30), P(kCx + 40, g::kShoulderY - 30), P(kCx + 52, g::kShoulderY + 24));
        // The round curve above already ends at the right of the neck; the V has only reached its
        // lowest point and needs this second leg.
        if (d.neck == Neck::Vee)
            lineTo(cr, P(kCx + 52, g::kShoulderY + 24));
        stroke(cr, pal::kSnow, 18);
    }
    // Puff sleeves come last so that they cover the shoulder seam. The crease is bent by side, so
    // it bows outwards on both arms.
    if (d.sleeves == Sleeves::Puff)
        for (int side : {-1, 1}) {
            const Pt p = P(kCx + side * (sh + 2), g::kShoulderY - 40);
            ellipsePath(cr, p.x, p.y, 46, 44);
            fillStroke(cr, d.main.lighter(0.1), line, 3.5);
            cairo_move_to(cr, p.x - side * 10, p.y - 36);
            cairo_curve_to(cr, p.x + side * 6, p.y - 10, p.x + side * 6, p.y + 10, p.x - side * 10, p.y + 36);
            stroke(cr, line.withAlpha(0.5), 2.5);
        }
    return c;
}

// Draws both wings on a canvas of the wings' own size. Within each side the order is upper wing,
// lower wing, veins, sparkles; the fills are partly transparent, so where the wings overlap the
// upper one shows through the lower.
Canvas drawWings()
{
    const g::Spot& s = g::kWings;
    const Mapper P{s};
    Canvas c(int(s.size.width), int(s.size.height));
    cairo_t* cr = c.cr();
    const Rgb wing = Rgb::bytes(200, 236, 255, 0.85), edge = Rgb::bytes(90, 150, 220);
    for (int side : {-1, 1}) {
        // upper wing
        moveTo(cr, P(kCx + side * 40, 640));
        curveTo(cr, P(kCx + side * 120, 860), P(kCx + side * 330, 880), P(kCx + side * 340, 800));
        curveTo(cr, P(kCx + side * 350, 700), P(kCx + side * 220, 600), P(kCx + side * 40, 600));
        cairo_close_path(cr);
        fillStroke(cr, wing, edge, 4);
        // lower wing
        moveTo(cr, P(kCx + side * 40, 590));
        curveTo(cr, P(kCx + side * 200, 600), P(kCx + side * 300, 420), P(kCx + side * 240, 370));
        curveTo(cr, P(kCx + side * 180, 330), P(kCx + side * 90, 430), P(kCx + side * 40, 560));
        cairo_close_path(cr);
        fillStroke(cr, Rgb::bytes(220, 200, 255, 0.85), edge, 4);
        // veins and sparkles
        for (int i = 0; i < 3; ++i) {
            // The three veins fan out from one root and end at (180, 820), (240, 760) and (300,
            // 700), with x counted from the centre line.
            moveTo(cr, P(kCx + side * 50, 620));
            const Pt end = P(kCx + side * (180 + i * 60), 820 - i * 60);
            cairo_line_to(cr, end.x, end.y);
            stroke(cr, edge.withAlpha(0.45), 2.5);
        }
        for (int i = 0; i < 6; ++i) {
            // The remainders scatter the sparkles unevenly but give the same picture on every run.
            // For i = 5, 235 % 200 = 35 and 355 % 360 = 355, so the sparkle lands 145 from the
            // centre at height 825.
            const Pt p = P(kCx + side * (110 + (i * 47) % 200), 470 + (i * 71) % 360);
            drawSparkle(cr, p.x, p.y, 9, pal::kWhite);
        }
    }
    return c;
}

// ---- headwear ----

namespace {

// One hat in two cuts: the elf version leans further to the right and ends in a bell over a red
// brim, the other ends in a pompom over a white one. Only the cone takes its colour from hat.
void santaHat(cairo_t* cr, const Mapper& P, const Rgb& hat, bool elf)
{
    moveTo(cr, P(kCx - 150, 1080));
    if (elf) {
        curveTo(cr, P(kCx - 120, 1200), P(kCx + 60, 1260), P(kCx + 190, 1180));
        curveTo(cr, P(kCx + 60, 1200), P(kCx + 150, 1110), P(kCx + 150, 1080));
    } else {
        curveTo(cr, P(kCx - 140, 1210), P(kCx + 40, 1262), P(kCx + 150, 1200));
        curveTo(cr, P(kCx + 110, 1180), P(kCx + 150, 1120), P(kCx + 150, 1080));
    }
    cairo_close_path(cr);
    fillStroke(cr, hat, 4);
    const Pt tip = elf ? P(kCx + 186, 1182) : P(kCx + 152, 1196);
    if (elf)
        drawBell(cr, tip.x, tip.y + 14, 34, pal::kGold, 3);
    else {
        ellipsePath(cr, tip.x, tip.y, 24, 24);
        fillStroke(cr, pal::kSnow, Rgb::bytes(170, 180, 200), 3);
    }
    // The brim is drawn last and spans 1106 to 1062, so it covers the straight base of the cone at
    // 1080; it is also 18 wider on each side.
    const Pt a = P(kCx - 168, 1106), b = P(kCx + 168, 1062);
    roundRectPath(cr, a.x, a.y, b.x - a.x, b.y - a.y, 22);
    fillStroke(cr, elf ? pal::kRed : pal::kSnow, elf ? outlineOf(pal::kRed) : Rgb::bytes(170, 180, 200), 4);
}

// The base for many of the headpieces; ornaments are drawn after it so that they sit on top. The
// arch peaks at 1115, a quarter of 1010 plus three quarters of 1150. The same curve is stroked at
// 20 and then at 13, which leaves a dark rim of 3.5 along each edge.
void headband(cairo_t* cr, const Mapper& P, const Rgb& band)
{
    moveTo(cr, P(kCx - 168, 1010));
    curveTo(cr, P(kCx - 150, 1150), P(kCx + 150, 1150), P(kCx + 168, 1010));
    stroke(cr, outlineOf(band), 20);
    moveTo(cr, P(kCx - 168, 1010));
    curveTo(cr, P(kCx - 150, 1150), P(kCx + 150, 1150), P(kCx + 168, 1010));
    stroke(cr, band, 13);
}

void crown(cairo_t* cr, const Mapper& P, const Rgb& metal, const Rgb& gem, bool snow)
{
    const double base = 1110, h = snow ? 90 : 70;
    std::vector<Pt> pts;
    pts.push_back(P(kCx - 90, base));
    for (int i = 0; i <= 8; ++i) {
        const double x = kCx - 90 + i * 22.5;
        // Even points are peaks, odd ones are notches at 55 percent, and both shrink by 8 percent
        // for each step away from the middle. With h = 70 the centre peak reaches 1180, the notch
        // at i = 1 is at 1110 + 38.5 * 0.76 = 1139.3 and the outer peaks are at 1157.6.
        pts.push_back(P(x, base + ((i % 2) ? h * 0.55 : h) * (1.0 - std::abs(i - 4) * 0.08)));
    }
    pts.push_back(P(kCx + 90, base));
    polyline(cr, pts, true);
    fillStroke(cr, metal, 3.5);
    for (int i = 0; i < 5; ++i) {
        // Ornament i belongs to outline point 2 * i, so the step of 45 and the term i * 2 - 4 must
        // stay in line with the 22.5 and i - 4 above, or the gems drift off the peaks.
        const Pt p = P(kCx - 90 + i * 45, base + h * (1.0 - std::abs(i * 2 - 4) * 0.08));
        if (snow)
            drawSnowflake(cr, p.x, p.y, 13, pal::kWhite, 2.5);
        else {
            ellipsePath(cr, p.x, p.y, 7, 7);
            fillStroke(cr, gem, 2);
        }
    }
    const Pt m = P(kCx, base + 24);
    drawGem(cr, m.x, m.y, 16, gem, 2.5);
}

} // namespace

Canvas drawHeadwear(int index)
{
    const g::Spot& s = g::kHeadwear;
    const Mapper P{s};
    Canvas c(int(s.size.width), int(s.size.height));
    cairo_t* cr = c.cr();
    // Numbering starts at 1, so 0 or a negative index gives the Santa hat. A number within the
    // count but without a case of its own would return a picture with nothing drawn on it.
    switch (std::clamp(index, 1, kHeadwearCount)) {
    case 1: santaHat(cr, P, pal::kRed, false); break;
    case 2: santaHat(cr, P, pal::kGreen, true); break;
    case 3: { // reindeer antlers
        headband(cr, P, pal::kWood);
        for (int side : {-1, 1}) {
            moveTo(cr, P(kCx + side * 100, 1120));
            curveTo(cr, P(kCx + side * 110, 1180), P(kCx + side * 150, 1220), P(kCx + side * 180, 1250));
            moveTo(cr, P(kCx + side * 115, 1170));
            lineTo(cr, P(kCx + side * 70, 1220));
            moveTo(cr, P(kCx + side * 140, 1210));
            lineTo(cr, P(kCx + side * 185, 1200));
            // The main branch and both tines are stroked in one go, first dark and wide, then
            // again in wood colour at 11. Finishing the branches one at a time would leave dark
            // lines across the forks.
            stroke(cr, pal::kBrown.darker(0.35), 18);
            moveTo(cr, P(kCx + side * 100, 1120));
            curveTo(cr, P(kCx + side * 110, 1180), P(kCx + side * 150, 1220), P(kCx + side * 180, 1250));
            moveTo(cr, P(kCx + side * 115, 1170));
            lineTo(cr, P(kCx + side * 70, 1220));
            moveTo(cr, P(kCx + side * 140, 1210));
            lineTo(cr, P(kCx + side * 185, 1200));
            stroke(cr, pal::kWood, 11);
        }
        const Pt h = P(kCx + 60, 1138);
        drawHolly(cr, h.x, h.y, 34, 2.5);
        break;
    }
    case 4: crown(cr, P, pal::kGold, pal::kRed, false); break;
    case 5: crown(cr, P, pal::kIce, pal::kSky, true); break;
    case 6: { // beanie with pompom
        const Pt a = P(kCx - 165, 1090);
        moveTo(cr, a);
        curveTo(cr, P(kCx - 160, 1250), P(kCx + 160, 1250), P(kCx + 165, 1090));
        cairo_close_path(cr);
        fillStroke(cr, pal::kSky, 4);
        for (int i = 0; i < 7; ++i) {
            // The knit lines draw together towards the top, from 40 apart to 36, and the white
            // brim drawn next covers their lower ends.
            moveTo(cr, P(kCx - 120 + i * 40, 1100));
            lineTo(cr, P(kCx - 110 + i * 36, 1200));
            stroke(cr, outlineOf(pal::kSky).withAlpha(0.4), 3);
        }
        const Pt r0 = P(kCx - 172, 1112), r1 = P(kCx + 172, 1068);
        roundRectPath(cr, r0.x, r0.y, r1.x - r0.x, r1.y - r0.y, 16);
        fillStroke(cr, pal::kWhite, Rgb::bytes(150, 170, 200), 4);
        const Pt pom = P(kCx, 1236);
        ellipsePath(cr, pom.x, pom.y, 30, 28);
        fillStroke(cr, pal::kPink, 3.5);
        break;
    }
    case 7: { // earmuffs
        headband(cr, P, pal::kPink);
        for (int side : {-1, 1}) {
            const Pt e = P(kCx + side * 166, 1050);
            ellipsePath(cr, e.x, e.y, 40, 46);
            fillStroke(cr, pal::kSnow, Rgb::bytes(170, 180, 200), 4);
            ellipsePath(cr, e.x, e.y, 24, 28);
            fill(cr, pal::kPink.lighter(0.3));
        }
        break;
    }
    case 8: { // holly headband
        headband(cr, P, pal::kGreen);
        for (int i = 0; i < 3; ++i) {
            // The middle sprig is raised by 16 to follow the arch of the band.
            const Pt h = P(kCx - 90 + i * 90, 1126 + (i == 1 ? 16 : 0));
            drawHolly(cr, h.x, h.y, 38, 2.5);
        }
        break;
    }
    case 9: { // big bow headband
        headband(cr, P, pal::kRed);
        const Pt b = P(kCx + 70, 1150);
        drawBow(cr, b.x, b.y, 110, pal::kRed, 3.5);
        break;
    }
    case 10: { // flower crown
        for (int i = 0; i < 7; ++i) {
            // Seven flowers go from 18 to 162 degrees in equal steps, and the minus before the
            // cosine makes them run from left to right. The first is at about kCx - 152 and 1068,
            // the middle one at kCx and 1130.
            const double a = kPi * (0.1 + i * 0.8 / 6);
            const Pt f = P(kCx - 160 * std::cos(a), 1040 + 90 * std::sin(a));
            drawFlower(cr, f.x, f.y, 32, i % 2 ? pal::kPink : pal::kLilac, pal::kGold, 2.5);
        }
        break;
    }
    case 11: { // angel halo
        const Pt h = P(kCx, 1232);
        ellipsePath(cr, h.x, h.y, 110, 22);
        stroke(cr, Rgb::bytes(200, 150, 30), 16);
        ellipsePath(cr, h.x, h.y, 110, 22);
        stroke(cr, pal::kGold, 10);
        drawSparkle(cr, h.x + 90, h.y - 20, 14, pal::kWhite);
        break;
    }
    case 12: { // star clip
        const Pt st = P(kCx + 100, 1100);
        drawStar(cr, st.x, st.y, 42, pal::kGold, 3.5);
        drawSparkle(cr, st.x - 50, st.y - 30, 10, pal::kWhite);
        break;
    }
    case 13: { // snowflake tiara
        headband(cr, P, pal::kSilver);
        const Pt f = P(kCx, 1150);
        // The wider blue flake underneath leaves an edge of 2 around the white one, which would
        // otherwise be hard to see on a light background.
        drawSnowflake(cr, f.x, f.y, 44, Rgb::bytes(120, 170, 230), 9);
        drawSnowflake(cr, f.x, f.y, 44, pal::kWhite, 5);
        break;
    }
    case 14: { // candy cane headband
        headband(cr, P, pal::kRed);
        for (int side : {-1, 1}) {
            const Pt p = P(kCx + side * 80, 1190);
            drawCandyCane(cr, p.x, p.y, 90, 3);
        }
        break;
    }
    case 15: { // fur hat: a soft knitted dome, a fluffy cream brim and a pom-pom
        const Pt l = P(kCx - 158, 1104), r = P(kCx + 158, 1104), top = P(kCx, 1236);
        cairo_move_to(cr, l.x, l.y);
        // The control points are picture pixels, so top.y - 20 lies above top; the curve itself
        // stays below them.
        cairo_curve_to(cr, l.x - 6, top.y - 20, r.x + 6, top.y - 20, r.x, r.y);
        cairo_close_path(cr);
        fillStroke(cr, pal::kPurple, 4);
        // knit ribs following the dome
        for (int i = -3; i <= 3; ++i) {
            const Pt a = P(kCx + i * 40, 1110), m = P(kCx + i * 32, 1180), e = P(kCx + i * 14, 1208);
            cairo_move_to(cr, a.x, a.y);
            cairo_curve_to(cr, m.x, m.y, m.x, m.y, e.x, e.y);
            stroke(cr, content::coolShade(pal::kPurple, 0.3).withAlpha(0.7), 3);
        }
        // the fur brim: many overlapping puffs along a curve that hugs the head
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i <= 14; ++i) {
                const double t = i / 14.0, x = kCx - 168 + t * 336;
                // The height adds up an arch of up to 14, a rise of 16 for the second row and a
                // bump of 0, 3 or 6 that keeps the edge ragged. For row 0 and i = 7 that is 1098 +
                // 14 + 3 = 1115. The second row has smaller puffs and overlaps the first.
                const double y = 1098 + 14 * std::sin(t * kPi) + row * 16 + ((i * 7) % 3) * 3;
                const Pt f = P(x, y);
                ellipsePath(cr, f.x, f.y, 22 - row * 3, 18 - row * 2);
                fillStroke(cr, pal::kCream, Rgb::bytes(176, 150, 132), 2.5);
            }
        const Pt pom = P(kCx + 6, 1222);
        for (int i = 0; i < 10; ++i) {
            const double a = i * 2 * kPi / 10;
            ellipsePath(cr, pom.x + 16 * std::cos(a), pom.y + 14 * std::sin(a), 16, 14);
            fillStroke(cr, pal::kCream, Rgb::bytes(176, 150, 132), 2.5);
        }
        // This plain disc without an outline covers the inner edges of the ten puffs, so only the
        // outer rim of the pompom stays scalloped.
        ellipsePath(cr, pom.x, pom.y, 20, 18);
        fill(cr, pal::kCream);
        break;
    }
    case 16: { // bell headband
        headband(cr, P, pal::kGreen);
        for (int i = 0; i < 3; ++i) {
            const Pt b = P(kCx - 70 + i * 70, 1160 + (i == 1 ? 16 : 0));
            drawBell(cr, b.x, b.y, 46, pal::kGold, 3);
        }
        break;
    }
    case 17: { // princess tiara with hearts
        headband(cr, P, pal::kPink);
        const Pt h = P(kCx, 1162);
        drawHeart(cr, h.x, h.y, 64, pal::kRose, 3);
        for (int side : {-1, 1}) {
            const Pt g2 = P(kCx + side * 62, 1140);
            drawGem(cr, g2.x, g2.y, 14, pal::kLilac, 2.5);
        }
        break;
    }
    case 18: { // tiny top hat with holly
        const Pt a = P(kCx + 20, 1120), b = P(kCx + 140, 1240);
        // a is the lower left and b the upper right corner in the layout, so the picture's top
        // left corner is (a.x, b.y) and the height is a.y - b.y.
        cairo_rectangle(cr, a.x, b.y, b.x - a.x, a.y - b.y);
        fillStroke(cr, pal::kInk.lighter(0.15), 4);
        const Pt r0 = P(kCx - 10, 1124);
        roundRectPath(cr, r0.x, r0.y - 8, 180, 20, 8);
        fillStroke(cr, pal::kInk.lighter(0.15), 4);
        cairo_rectangle(cr, a.x, P(0, 1150).y, b.x - a.x, 18);
        fill(cr, pal::kRed);
        const Pt h = P(kCx + 120, 1150);
        drawHolly(cr, h.x, h.y, 26, 2);
        break;
    }
    default: break;
    }
    // The shadow is added once to the finished picture, so the parts of a piece cast none on each
    // other. Earrings and necklaces use the same values; clothes and wings are returned without a
    // shadow.
    return content::withDropShadow(c, 3.0, 5.0, 2.5);
}

// ---- earrings ----

Canvas drawEarring(int index)
{
    const g::Spot& s = g::kEarrings;
    const Mapper P{s};
    Canvas c(int(s.size.width), int(s.size.height));
    cairo_t* cr = c.cr();
    const int k = std::clamp(index, 1, kEarringCount);
    // One picture holds the pair, each earring hung from its own earlobe.
    for (int side : {-1, 1}) {
        const Pt top = P(kCx + side * (g::kEarOffsetX + 4), g::kEarlobeY);
        cairo_move_to(cr, top.x, top.y);
        const double drop = 26;
        // Hanging earrings get a short wire, 26 * 0.6 = 15.6 pixels down from the lobe, drawn
        // first so that the ornament covers its end. The studs 1 and 2 and the hoop 7 are placed
        // from the lobe itself and need none.
        if (k > 2 && k != 7) {
            cairo_line_to(cr, top.x, top.y + drop * 0.6);
            stroke(cr, Rgb::bytes(200, 160, 60), 2.5);
        }
        const double x = top.x, y = top.y + drop;
        switch (k) {
        case 1: drawPearl(cr, x, top.y + 4, 8, pal::kCream); break;
        case 2: drawStar(cr, x, top.y + 4, 12, pal::kGold, 2); break;
        case 3: drawSnowflake(cr, x, y, 16, pal::kSky, 3.5); break;
        case 4: drawBell(cr, x, y, 30, pal::kGold, 2.5); break;
        case 5: drawCandyCane(cr, x, y + 4, 36, 2); break;
        case 6: drawBauble(cr, x, y + 6, 13, pal::kRed, 2.5); break;
        case 7:
            ellipsePath(cr, x, top.y + 16, 18, 20);
            stroke(cr, Rgb::bytes(190, 140, 30), 6);
            ellipsePath(cr, x, top.y + 16, 18, 20);
            stroke(cr, pal::kGold, 3.5);
            break;
        case 8: drawHeart(cr, x, y, 28, pal::kRose, 2.5); break;
        case 9: drawGem(cr, x, y, 14, pal::kTeal, 2.5); break;
        case 10: drawBauble(cr, x, y + 6, 13, pal::kGreen, 2.5); break;
        case 11:
            // Three pearls hang at 6, 19 and 32 below the lobe, over the wire.
            for (int i = 0; i < 3; ++i)
                drawPearl(cr, x, top.y + 6 + i * 13, 6.5, pal::kCream);
            break;
        case 12: drawStar(cr, x, y + 4, 15, pal::kSilver, 2.5); break;
        case 13: drawGift(cr, x, y + 6, 24, pal::kGreen, pal::kRed, 2); break;
        case 14: drawGem(cr, x, y, 14, pal::kRed, 2.5); break;
        case 15: drawFlower(cr, x, y, 14, pal::kWhite, pal::kGold, 2); break;
        case 16: drawSnowflake(cr, x, y, 16, pal::kWhite, 3.5); drawPearl(cr, x, y, 4, pal::kIce); break;
        case 17: drawHeart(cr, x, y, 28, pal::kGold, 2.5); break;
        case 18: drawBauble(cr, x, y + 6, 13, pal::kLilac, 2.5); break;
        default: break;
        }
    }
    return content::withDropShadow(c, 3.0, 5.0, 2.5);
}

// ---- necklaces ----

Canvas drawNecklace(int index)
{
    const g::Spot& s = g::kNecklace;
    const Mapper P{s};
    Canvas c(int(s.size.width), int(s.size.height));
    cairo_t* cr = c.cr();
    const int k = std::clamp(index, 1, kNecklaceCount);
    const Pt a = P(kCx - 50, 712), m = P(kCx, 640), b = P(kCx + 50, 712);
    // Halfway along, a cubic curve is a quarter of its ends plus three quarters of its control
    // points, and this solves that for the control height. In layout numbers, (640 - 0.25 * 712) /
    // 0.75 = 616. It relies on a and b being at the same height.
    const double ctrlY = (m.y - 0.25 * a.y) / 0.75;   // so the chain's lowest point is m
    // Strokes the cord twice, dark and 2.5 wider first, so that a rim of 1.25 shows on each side.
    // Call it before drawing the pendant, which has to lie over it.
    auto chain = [&](double lw, const Rgb& col) {
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, a.x + 4, ctrlY, b.x - 4, ctrlY, b.x, b.y);
        stroke(cr, outlineOf(col), lw + 2.5);
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, a.x + 4, ctrlY, b.x - 4, ctrlY, b.x, b.y);
        stroke(cr, col, lw);
    };
    // Sets 13 pearls on the very curve that chain draws, worked out point by point, so the 4 pixel
    // insets and ctrlY must match those there. Colours alternate from c1, and both ends get c1
    // because 0 and 12 are even.
    auto beads = [&](const Rgb& c1, const Rgb& c2, double r) {
        for (int i = 0; i <= 12; ++i) {
            const double t = i / 12.0;
            const double x = (1 - t) * (1 - t) * (1 - t) * a.x + 3 * (1 - t) * (1 - t) * t * (a.x + 4) +
                             3 * (1 - t) * t * t * (b.x - 4) + t * t * t * b.x;
            const double y = (1 - t) * (1 - t) * (1 - t) * a.y + 3 * (1 - t) * (1 - t) * t * ctrlY +
                             3 * (1 - t) * t * t * ctrlY + t * t * t * b.y;
            drawPearl(cr, x, y, r, i % 2 ? c2 : c1);
        }
    };
    // Pendants hang from here, 14 pixels below the lowest point of the chain.
    const double px = m.x, py = m.y + 14;
    switch (k) {
    case 1: beads(pal::kCream, pal::kCream, 6); break;
    case 2: chain(3, pal::kGold); drawHeart(cr, px, py, 34, pal::kRed, 2.5); break;
    case 3: chain(3, pal::kSilver); drawStar(cr, px, py, 18, pal::kGold, 2.5); break;
    case 4: chain(3, pal::kSilver); drawSnowflake(cr, px, py, 18, pal::kSky, 4); break;
    case 5: chain(4, pal::kRed); drawBell(cr, px, py, 36, pal::kGold, 2.5); break;
    case 6: chain(3, pal::kGold); drawBauble(cr, px, py + 4, 15, pal::kGreen, 2.5); break;
    case 7: chain(3, pal::kGold); drawGem(cr, px, py, 17, pal::kBlue, 2.5); break;
    case 8: chain(8, pal::kRed); drawBow(cr, px, m.y + 4, 44, pal::kRed, 2.5); break;
    case 9: chain(3, pal::kGreen); drawHolly(cr, px, py - 6, 30, 2.2); break;
    case 10: beads(pal::kRed, pal::kWhite, 6.5); break;
    case 11: {
        chain(7, pal::kNavy);
        ellipsePath(cr, px, py - 4, 16, 20);
        fillStroke(cr, pal::kCream, pal::kGold, 4);
        drawHeart(cr, px, py - 4, 16, pal::kRose, 1.5);
        break;
    }
    case 12: { // tinsel boa
        for (int i = 0; i <= 16; ++i) {
            const double t = i / 16.0;
            // The power makes a garland shape without the chain's curve: at either end the factor
            // is 1 and y is a.y - 6, in the middle it is 0 and y is m.y - 6.
            const double x = a.x + (b.x - a.x) * t, y = m.y - 6 + (a.y - m.y) * std::pow(std::abs(2 * t - 1), 1.8);
            drawSparkle(cr, x, y, 10, i % 2 ? pal::kGold : pal::kSilver);
        }
        break;
    }
    case 13: { // jingle bell collar
        chain(6, pal::kGreen);
        for (int i = 0; i < 3; ++i)
            drawBell(cr, px - 24 + i * 24, py - 8 + (i == 1 ? 6 : 0), 20, pal::kGold, 2);
        break;
    }
    case 14: { // locket
        chain(3, pal::kGold);
        ellipsePath(cr, px, py, 15, 17);
        fillStroke(cr, pal::kGold, 3);
        ellipsePath(cr, px, py, 8, 9);
        stroke(cr, outlineOf(pal::kGold), 2);
        break;
    }
    case 15: { // crescent moon
        chain(3, pal::kSilver);
        // Starting a new sub-path keeps cairo from joining the arc to an earlier point with a
        // line. The large arc goes round the left side, and the smaller circle, shifted right and
        // up, is followed backwards to cut out the hollow, so the crescent opens to the right.
        cairo_new_sub_path(cr);
        cairo_arc(cr, px, py, 17, 0.3 * kPi, 1.7 * kPi);
        cairo_arc_negative(cr, px + 7, py - 2, 13, 1.6 * kPi, 0.4 * kPi);
        cairo_close_path(cr);
        fillStroke(cr, pal::kYellow, 2.5);
        break;
    }
    case 16: chain(3, pal::kGold); drawFlower(cr, px, py, 16, pal::kPink, pal::kYellow, 2); break;
    case 17: chain(3, pal::kGold); drawGift(cr, px, py + 4, 26, pal::kRed, pal::kGold, 2); break;
    case 18: chain(3, pal::kGold); drawTree(cr, px, py + 20, 44, 1.8, true); break;
    case 19: {
        const Rgb colours[] = {pal::kRed, pal::kOrange, pal::kYellow, pal::kGreen, pal::kSky, pal::kPurple};
        for (int i = 0; i <= 12; ++i) {
            const double t = i / 12.0;
            // The + 2 makes up for the - 2, so the end pearls sit exactly at a.y while the middle
            // one is 2 pixels above m. With six colours over 13 pearls, red falls on both ends and
            // the middle; the 6 must match the length of the list.
            const double x = a.x + (b.x - a.x) * t, y = m.y - 2 + (a.y - m.y + 2) * std::pow(std::abs(2 * t - 1), 1.8);
            drawPearl(cr, x, y, 6.5, colours[i % 6]);
        }
        break;
    }
    default: break;
    }
    return content::withDropShadow(c, 3.0, 5.0, 2.5);
}

} // namespace art
