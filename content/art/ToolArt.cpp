// The salon tools: scissors frames, grow spray, straightener and curling irons (back and front
// pieces), the picker buttons tool_1..tool_23 with their shadows, and the panel's pictures.
// Hair tools point left: their working point (the tool record's check offset) is left of the
// button's centre.

#include "content/art/Catalog.h"
#include "content/common/Shading.h"
#include "content/art/HairArt.h"
#include "content/art/ModelArt.h"

#include <cstdio>

namespace art {
namespace pal = palette;

namespace {

// Expects a format with a single int conversion, such as "tool_%i.png"; the text is cut at 159
// characters if it is longer.
std::string numbered(const char* format, int n)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// Has to stay above kIrons, which copies it: globals of one source file are initialised from top
// to bottom.
const Rgb kSteel = Rgb::bytes(214, 222, 236);

// Scissors pointing left, pivot at (cx, cy); open is the half angle in radians.
void scissors(cairo_t* cr, double cx, double cy, double len, double open, const Rgb& handles)
{
    // Each pass draws one blade with its finger ring as a single rigid piece, mirrored through
    // side and turned about the pivot. Blade and ring lie on opposite sides of the pivot, so for
    // side 1 the blade rises while its ring sinks, as in real scissors. The second pass paints
    // over the first.
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, side * open);
        // blade to the left
        cairo_move_to(cr, 0, -side * 6);
        // The curve runs to the tip at -len and the next one returns along the cutting edge, so
        // len is the distance from pivot to tip.
        cairo_curve_to(cr, -len * 0.4, -side * 14, -len * 0.8, -side * 8, -len, side * 1);
        cairo_curve_to(cr, -len * 0.7, side * 6, -len * 0.3, side * 6, 0, side * 6);
        cairo_close_path(cr);
        fillStroke(cr, kSteel, Rgb::bytes(90, 100, 130), 3);
        // finger ring to the right
        cairo_move_to(cr, 0, side * 2);
        cairo_line_to(cr, len * 0.3, side * 10);
        // A wide dark stroke under a narrower coloured one leaves an outline of 2.5 on either
        // side; the path is laid out again for the second stroke.
        stroke(cr, outlineOf(handles), 12);
        cairo_move_to(cr, 0, side * 2);
        cairo_line_to(cr, len * 0.3, side * 10);
        stroke(cr, handles, 7);
        ellipsePath(cr, len * 0.45, side * 16, len * 0.16, len * 0.12);
        stroke(cr, outlineOf(handles), 12);
        ellipsePath(cr, len * 0.45, side * 16, len * 0.16, len * 0.12);
        stroke(cr, handles, 7);
        cairo_restore(cr);
    }
    // Drawn last and outside the rotated state, so the pin covers the place where both halves
    // cross.
    ellipsePath(cr, cx, cy, 6, 6);
    fillStroke(cr, pal::kGold, 2.5);
}

// Frame 1 is open, with 0.32 radians (about 18 degrees) to each side; any other number gives the
// nearly shut pair at 0.06. With the pivot at x 96 and a length of 92, the closed tips end about 4
// pixels from the left edge.
Canvas scissorFrame(int frame)
{
    Canvas c(170, 110);
    scissors(c.cr(), 96, 55, 92, frame == 1 ? 0.32 : 0.06, pal::kPink);
    return c;
}

// The grow spray bottle; the nozzle sits at the top left, where the spray comes out.
void sprayBottle(cairo_t* cr, double x, double y, double s, const Rgb& body)
{
    // Converts the bottle's own coordinates to the canvas: scale first, then shift. The context
    // itself is not scaled, so sizes and line widths below must be multiplied by s by hand. In the
    // picker button, with x 43 and s 0.62, the point (40, 90) lands at (67.8, 55.8).
    auto P = [&](double px, double py) { return Pt{x + px * s, y + py * s}; };
    roundRectPath(cr, P(40, 90).x, P(40, 90).y, 80 * s, 140 * s, 24 * s);
    fillStroke(cr, body, 4 * s);
    roundRectPath(cr, P(52, 120).x, P(52, 120).y, 56 * s, 70 * s, 10 * s);
    fillStroke(cr, pal::kWhite, outlineOf(body), 2.5 * s);
    drawHeart(cr, P(80, 150).x, P(80, 150).y, 34 * s, pal::kRose, 2 * s);
    roundRectPath(cr, P(56, 60).x, P(56, 60).y, 48 * s, 34 * s, 6 * s);
    fillStroke(cr, pal::kWhite, Rgb::bytes(150, 150, 180), 3 * s);
    // trigger head with the nozzle to the upper left
    cairo_move_to(cr, P(64, 62).x, P(64, 62).y);
    cairo_line_to(cr, P(60, 30).x, P(60, 30).y);
    cairo_line_to(cr, P(10, 18).x, P(10, 18).y);
    cairo_line_to(cr, P(8, 32).x, P(8, 32).y);
    cairo_line_to(cr, P(40, 44).x, P(40, 44).y);
    cairo_line_to(cr, P(44, 62).x, P(44, 62).y);
    cairo_close_path(cr);
    fillStroke(cr, pal::kMint, 3 * s);
    cairo_move_to(cr, P(44, 50).x, P(44, 50).y);
    cairo_curve_to(cr, P(30, 60).x, P(30, 60).y, P(30, 78).x, P(30, 78).y, P(40, 86).x, P(40, 86).y);
    stroke(cr, outlineOf(pal::kMint), 5 * s);
}

// Straightener: two long plates hinged at the right; part 1 the lower arm, 2 the upper arm.
Canvas straightenerPiece(int piece, double scale = 1.0)
{
    // The size is cut down to whole pixels: at scale 0.74 the picture is 185 by 51, as 70 * 0.74
    // is 51.8.
    Canvas c(int(250 * scale), int(70 * scale));
    cairo_t* cr = c.cr();
    // From here on the drawing uses the unscaled 250 by 70 space, line widths included.
    cairo_scale(cr, scale, scale);
    const Rgb body = pal::kPurple, plate = Rgb::bytes(255, 190, 120);
    // Any piece other than 1 is drawn as the upper arm.
    const bool lower = piece == 1;
    // Both arms share one outline, the lower one placed 30 further down. Both pictures have the
    // same size, so laid exactly on top of each other they line up as a closed tool.
    const double y = lower ? 36 : 6;
    // the arm: a slim plate end that swells into a rounded grip toward the hinge
    cairo_move_to(cr, 10, y + 6);
    cairo_curve_to(cr, 10, y - 1, 16, y - 1, 24, y);
    cairo_line_to(cr, 150, y + 1);
    cairo_curve_to(cr, 180, y - 3, 210, y - 4, 236, y + 2);
    cairo_curve_to(cr, 244, y + 8, 244, y + 22, 236, y + 27);
    cairo_curve_to(cr, 210, y + 31, 180, y + 30, 150, y + 25);
    cairo_line_to(cr, 24, y + 25);
    cairo_curve_to(cr, 16, y + 26, 10, y + 25, 10, y + 18);
    cairo_close_path(cr);
    fillStroke(cr, body, 3.5);
    // the heated plate facing the other arm, with ridges so it reads as a plate, not a bar
    const double py = lower ? y - 1 : y + 15;
    // The plate sits on the inner edge of its arm: 21 to 33 for the upper one and 35 to 47 for the
    // lower one, which leaves a gap of 2 between them when the pictures are stacked.
    roundRectPath(cr, 16, py, 136, 12, 4);
    fillStroke(cr, plate, 2.5);
    // Nine ridges from x 26 to 138 stay inside the plate, which spans 16 to 152.
    for (int i = 0; i < 9; ++i) {
        cairo_move_to(cr, 26 + i * 14, py + 3);
        cairo_line_to(cr, 26 + i * 14, py + 9);
        stroke(cr, content::coolShade(plate, 0.3), 1.6);
    }
    // grip rings
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 168 + i * 12, y + 3);
        cairo_line_to(cr, 168 + i * 12, y + 24);
        stroke(cr, content::coolShade(body, 0.3).withAlpha(0.8), 2.2);
    }
    // The heart marks the upper arm, while the gold hinge pin and the small mint light belong to
    // the lower one.
    if (!lower) {
        drawHeart(cr, 214, y + 14, 16, pal::kPink, 2);
    } else {
        ellipsePath(cr, 232, 40, 10, 10);
        fillStroke(cr, pal::kGold, 2.5);
        ellipsePath(cr, 214, y + 13, 5, 5);
        fill(cr, pal::kMint);
    }
    return c;
}

struct IronLook {
    Rgb body, barrel;
    // Selects the decoration in the barrel loop of ironPiece; a value without a case there leaves
    // the barrel plain.
    int kind;   // 0 smooth, 1 spiral, 2 zigzag plates, 3 bristles, 4 candy stripes
};
// Entry order is the iron number less one, and picker tools 5 to 9 map onto it in the same order.
const IronLook kIrons[5] = {
    {pal::kPink, kSteel, 0},
    {pal::kLilac, Rgb::bytes(255, 210, 150), 1},
    {pal::kTeal, kSteel, 2},
    {pal::kGold, Rgb::bytes(255, 240, 220), 3},
    {pal::kRed, pal::kWhite, 4},
};

// Curling iron: piece 1 the barrel and handle, piece 2 the clamp laid over the barrel.
Canvas ironPiece(int iron, int piece, double scale = 1.0)
{
    // Numbers outside 1..5 fall back to the nearest iron, so the table is never read out of range.
    const IronLook& k = kIrons[std::clamp(iron, 1, 5) - 1];
    cairo_t* cr;
    // Each branch owns a Canvas of its own size, so cr is set anew in each and is of use only
    // until that branch returns. Any piece other than 1 gives the clamp.
    if (piece == 1) {
        Canvas c(int(280 * scale), int(64 * scale));
        cr = c.cr();
        cairo_scale(cr, scale, scale);
        roundRectPath(cr, 6, 18, 176, 28, 14);
        fillStroke(cr, k.barrel, 3.5);
        // The decoration runs past the barrel: the last x is 168, and a zigzag from there reaches
        // 186 while the barrel ends at 182. The clip trims it to the rounded shape.
        cairo_save(cr);
        roundRectPath(cr, 6, 18, 176, 28, 14);
        cairo_clip(cr);
        // Marks are spaced 19 apart. A zigzag is 18 wide, so its neighbours nearly touch and read
        // as one line.
        for (int i = 0; i < 9; ++i) {
            const double x = 16 + i * 19;
            switch (k.kind) {
            case 1: cairo_move_to(cr, x, 18); cairo_line_to(cr, x + 14, 46); stroke(cr, k.body, 4); break;
            case 2: cairo_move_to(cr, x, 24); cairo_line_to(cr, x + 9, 40); cairo_line_to(cr, x + 18, 24);
                    stroke(cr, k.body.darker(0.2), 3); break;
            case 3: for (int j = 0; j < 3; ++j) { ellipsePath(cr, x + 6, 24 + j * 8, 2.5, 2.5); fill(cr, k.body); } break;
            case 4: cairo_move_to(cr, x, 18); cairo_line_to(cr, x + 12, 46); stroke(cr, pal::kRed, 6); break;
            default: break;
            }
        }
        // The clip must be lifted before the handle is drawn, or only the part of the handle over
        // the barrel would show.
        cairo_restore(cr);
        roundRectPath(cr, 176, 12, 98, 40, 18);
        fillStroke(cr, k.body, 3.5);
        ellipsePath(cr, 214, 32, 6, 6);
        fill(cr, pal::kWhite);
        return c;
    }
    // The clamp has a smaller canvas than the barrel, 200 by 40 against 280 by 64, so whoever
    // combines the two has to position it.
    Canvas c(int(200 * scale), int(40 * scale));
    cr = c.cr();
    cairo_scale(cr, scale, scale);
    roundRectPath(cr, 6, 8, 170, 16, 8);
    fillStroke(cr, k.body.lighter(0.2), 3);
    roundRectPath(cr, 160, 4, 36, 26, 10);
    fillStroke(cr, k.body, 3);
    return c;
}

Canvas goDown(bool up)
{
    Canvas c(96, 56);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 6, 54);
    cairo_curve_to(cr, 10, 8, 20, 4, 48, 4);
    cairo_curve_to(cr, 76, 4, 86, 8, 90, 54);
    cairo_close_path(cr);
    fillStroke(cr, pal::kRed, 3.5);
    // Swapping the two heights flips the arrow. Since y grows downwards, a middle point at 38
    // between ends at 20 points down, and the reverse points up.
    const double y0 = up ? 38 : 20, y1 = up ? 20 : 38;
    cairo_move_to(cr, 32, y0);
    cairo_line_to(cr, 48, y1);
    cairo_line_to(cr, 64, y0);
    stroke(cr, pal::kWhite, 7);
    drawSparkle(cr, 18, 40, 5, pal::kWhite.withAlpha(0.8));
    return c;
}

// ---- picker buttons ----

constexpr int kButtonW = 190, kButtonH = 150;

// Builds a picker picture from simple shapes or from shrunken pictures of the real items, so those
// buttons follow when the items are redrawn. A number with no case returns the canvas with nothing
// drawn on it.
Canvas button(int tool)
{
    Canvas c(kButtonW, kButtonH);
    cairo_t* cr = c.cr();
    const double cx = kButtonW / 2.0, cy = kButtonH / 2.0;
    // Places the centre of a scaled picture at (x, y). A picture of 185 by 51 at scale 1 around
    // (95, 79) starts at (2.5, 53.5).
    auto put = [&](const Canvas& pic, double s, double x, double y) { c.drawCanvas(pic, x - pic.width() * s / 2, y - pic.height() * s / 2, s); };
    switch (tool) {
    case 1: // skin tones
        // The middle circle is raised by 24 and the circles overlap, each drawn over the one
        // before it.
        for (int i = 0; i < 3; ++i) {
            ellipsePath(cr, cx - 44 + i * 44, cy + (i == 1 ? -14 : 10), 30, 30);
            fillStroke(cr, skinColour(i + 1), 3.5);
        }
        break;
    case 2: scissors(cr, cx + 20, cy, 110, 0.28, pal::kPink); break;
    case 3: sprayBottle(cr, cx - 52, 0, 0.62, pal::kSky); break;
    case 4: {
        const Canvas a = straightenerPiece(1, 0.74), b = straightenerPiece(2, 0.74);
        put(a, 1, cx, cy + 4);
        cairo_save(cr);
        // Moves the origin to the lower right corner of the first piece, the hinge end. The second
        // piece is then drawn with its own lower right corner at that origin, so the rotation
        // turns it about the hinge and not about its middle.
        cairo_translate(cr, cx + a.width() / 2.0, cy + 4 + a.height() / 2.0);
        cairo_rotate(cr, -0.2);
        c.drawCanvas(b, -b.width(), -b.height(), 1);
        cairo_restore(cr);
        break;
    }
    case 5: case 6: case 7: case 8: case 9: {
        // Tools 5 to 9 become irons 1 to 5.
        const int iron = tool - 4;
        // At 0.66 the barrel is 184 pixels wide and just fits the 190 of the button.
        const Canvas a = ironPiece(iron, 1, 0.66), b = ironPiece(iron, 2, 0.66);
        put(a, 1, cx, cy + 6);
        cairo_save(cr);
        // Here the origin is the clamp's centre, because half its size is subtracted when it is
        // drawn.
        cairo_translate(cr, cx - 6, cy - 6);
        cairo_rotate(cr, -0.28);
        c.drawCanvas(b, -b.width() / 2.0, -b.height() / 2.0, 1);
        cairo_restore(cr);
        break;
    }
    case 10: { // dye brush, tip to the lower left (the tip is a child picture)
        cairo_save(cr);
        // The brush is drawn lying flat around the origin and then turned. The turn carries the
        // bristle end at (-86, 0) to about (-81, 29), which is to the left and below the centre.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.35);
        roundRectPath(cr, -30, -10, 120, 20, 10);
        fillStroke(cr, pal::kWood, 3.5);
        roundRectPath(cr, -44, -13, 22, 26, 4);
        fillStroke(cr, kSteel, 3);
        // the bristles: a tapered tuft in the dye's colour, strands showing
        const Rgb dye = dyeColour(1);
        cairo_move_to(cr, -44, -12);
        cairo_curve_to(cr, -62, -14, -76, -6, -86, 0);
        cairo_curve_to(cr, -76, 6, -62, 14, -44, 12);
        cairo_close_path(cr);
        fillStroke(cr, dye, 3);
        // The five strands start up to 8 from the axis and draw together to 3, following the taper
        // of the tuft.
        for (int i = -2; i <= 2; ++i) {
            cairo_move_to(cr, -46, i * 4.0);
            cairo_line_to(cr, -78, i * 1.5);
            stroke(cr, outlineOf(dye).withAlpha(0.5), 1.4);
        }
        cairo_restore(cr);
        break;
    }
    case 11: { // pattern spray can, nozzle up
        roundRectPath(cr, cx - 30, cy - 30, 60, 92, 14);
        fillStroke(cr, pal::kLilac, 3.5);
        cairo_rectangle(cr, cx - 30, cy, 60, 22);
        fill(cr, pal::kYellow);
        cairo_rectangle(cr, cx - 30, cy + 22, 60, 14);
        fill(cr, pal::kMint);
        // The colour bands are as wide as the can and cover the inner half of its outline, so the
        // outline is stroked once more.
        roundRectPath(cr, cx - 30, cy - 30, 60, 92, 14);
        stroke(cr, outlineOf(pal::kLilac), 3.5);
        roundRectPath(cr, cx - 14, cy - 50, 28, 22, 6);
        fillStroke(cr, pal::kWhite, Rgb::bytes(140, 140, 170), 3);
        for (int i = 0; i < 3; ++i)
            drawSparkle(cr, cx - 24 + i * 24, cy - 62 - (i % 2) * 8, 6, pal::kGold);
        break;
    }
    case 12: { // sparkle wand
        cairo_move_to(cr, cx + 50, cy + 50);
        cairo_line_to(cr, cx - 10, cy - 10);
        stroke(cr, outlineOf(pal::kPink), 12);
        cairo_move_to(cr, cx + 50, cy + 50);
        cairo_line_to(cr, cx - 10, cy - 10);
        stroke(cr, pal::kPink, 7);
        // Comes after the stick so that the star hides the stick's end.
        drawStar(cr, cx - 22, cy - 22, 32, pal::kGold, 3.5);
        drawSparkle(cr, cx + 30, cy - 40, 10, pal::kSky);
        drawSparkle(cr, cx - 56, cy + 20, 8, pal::kPink);
        break;
    }
    case 13: put(drawBangs(2, plainHairPaint()), 0.4, cx, cy); break;
    case 14: put(drawBun(1, plainHairPaint()), 0.9, cx, cy + 14); break;
    case 15: {
        const Canvas eyes = drawEyes(1);
        put(eyes, 1.0, cx, cy);
        break;
    }
    case 16: { // make-up: lipstick and a blush compact
        ellipsePath(cr, cx + 26, cy + 20, 40, 32);
        fillStroke(cr, pal::kLilac, 3.5);
        ellipsePath(cr, cx + 26, cy + 20, 28, 21);
        fill(cr, pal::kPink);
        roundRectPath(cr, cx - 50, cy - 10, 30, 50, 5);
        fillStroke(cr, pal::kGold, 3);
        cairo_move_to(cr, cx - 46, cy - 10);
        cairo_line_to(cr, cx - 46, cy - 40);
        cairo_line_to(cr, cx - 24, cy - 52);
        cairo_line_to(cr, cx - 24, cy - 10);
        cairo_close_path(cr);
        fillStroke(cr, pal::kRed, 3);
        break;
    }
    case 17: put(drawHeadwear(1), 0.44, cx, cy - 4); break;
    case 18: // a pair of bauble earrings
        for (int side : {-1, 1}) {
            cairo_move_to(cr, cx + side * 30, cy - 50);
            cairo_line_to(cr, cx + side * 30, cy - 22);
            stroke(cr, pal::kGold.darker(0.2), 4);
            drawBauble(cr, cx + side * 30, cy + 8, 24, side < 0 ? pal::kRed : pal::kGreen, 3.5);
        }
        break;
    case 19: put(drawNecklace(2), 0.8, cx, cy + 4); break;
    case 20: { // dress on a hanger
        cairo_move_to(cr, cx, cy - 58);
        cairo_curve_to(cr, cx + 12, cy - 58, cx + 12, cy - 44, cx, cy - 42);
        // Starting a new subpath here makes cairo_close_path return to this point and close only
        // the shoulder triangle; the hook above stays an open curve.
        cairo_move_to(cr, cx, cy - 42);
        cairo_line_to(cr, cx - 44, cy - 22);
        cairo_line_to(cr, cx + 44, cy - 22);
        cairo_close_path(cr);
        stroke(cr, pal::kWood.darker(0.2), 4);
        // Follows the hanger so the dress hangs in front of it.
        put(drawCloth(2), 0.22, cx, cy + 20);
        break;
    }
    case 21: { // camera
        roundRectPath(cr, cx - 56, cy - 30, 112, 76, 14);
        fillStroke(cr, pal::kSky, 3.5);
        roundRectPath(cr, cx - 20, cy - 44, 40, 18, 5);
        fillStroke(cr, pal::kSky.darker(0.1), 3);
        ellipsePath(cr, cx, cy + 8, 26, 26);
        fillStroke(cr, pal::kWhite, outlineOf(pal::kSky), 4);
        ellipsePath(cr, cx, cy + 8, 15, 15);
        fillStroke(cr, pal::kNavy, 3);
        ellipsePath(cr, cx - 5, cy + 3, 4, 4);
        fill(cr, pal::kWhite);
        ellipsePath(cr, cx + 40, cy - 16, 6, 6);
        fill(cr, pal::kRed);
        break;
    }
    case 22: { // picture frame
        roundRectPath(cr, cx - 50, cy - 50, 100, 100, 8);
        fillStroke(cr, pal::kGold, 4);
        cairo_rectangle(cr, cx - 34, cy - 34, 68, 68);
        fillStroke(cr, pal::kIce, outlineOf(pal::kGold), 3);
        drawHeart(cr, cx, cy, 34, pal::kRose, 2.5);
        drawHolly(cr, cx + 40, cy - 44, 18, 2);
        break;
    }
    case 23: { // background: a little winter picture
        roundRectPath(cr, cx - 60, cy - 44, 120, 88, 10);
        fillStroke(cr, pal::kSky, 4);
        cairo_save(cr);
        // The same rounded shape serves as a clip, since the snow hill is 200 wide and the frame
        // only 120. The flakes come after the restore and are placed to lie within the frame
        // anyway.
        roundRectPath(cr, cx - 60, cy - 44, 120, 88, 10);
        cairo_clip(cr);
        ellipsePath(cr, cx, cy + 60, 100, 40);
        fill(cr, pal::kSnow);
        drawTree(cr, cx - 26, cy + 30, 60, 2, false);
        drawTree(cr, cx + 26, cy + 32, 44, 2, false);
        cairo_restore(cr);
        for (int i = 0; i < 5; ++i)
            drawSnowflake(cr, cx - 46 + i * 22, cy - 28 + (i % 2) * 12, 5, pal::kWhite, 1.5);
        break;
    }
    default: break;
    }
    return c;
}

// One flat shadow serves all tools. The ellipse leaves 5 pixels free at the sides and 4 above and
// below.
Canvas buttonShadow()
{
    Canvas c(150, 36);
    ellipsePath(c.cr(), 75, 18, 70, 14);
    fill(c.cr(), Rgb::bytes(60, 30, 60, 0.25));
    return c;
}

} // namespace

void addToolFamilies(std::vector<Family>& out)
{
    Family f{"tools", {}};
    const std::string dir = "game/p002_hair/toolsScrollView/";
    f.pictures.push_back({dir + "scissor/001.png", [] { return scissorFrame(1); }});
    f.pictures.push_back({dir + "scissor/002.png", [] { return scissorFrame(2); }});
    // The bottle reaches down to y 230 at full size, so it needs this 240 high canvas.
    f.pictures.push_back({dir + "tsv_toolIcon_3.png", [] {
                              Canvas c(150, 240);
                              sprayBottle(c.cr(), 0, 0, 1.0, pal::kSky);
                              return c;
                          }});
    f.pictures.push_back({dir + "straightener/001.png", [] { return straightenerPiece(1); }});
    f.pictures.push_back({dir + "straightener/002.png", [] { return straightenerPiece(2); }});
    for (int iron = 1; iron <= 5; ++iron) {
        // The folder is joined on outside numbered, so only the short name passes through the
        // format. The iron is captured by value because drawing happens after the loop has ended.
        f.pictures.push_back({dir + numbered("crispingiron%02i/001.png", iron), [iron] { return ironPiece(iron, 1); }});
        f.pictures.push_back({dir + numbered("crispingiron%02i/002.png", iron), [iron] { return ironPiece(iron, 2); }});
    }
    f.pictures.push_back({dir + "tsv_goDown.png", [] { return goDown(false); }});
    f.pictures.push_back({dir + "tsv_goDown_s.png", [] { return goDown(true); }});
    for (int tool = 1; tool <= 23; ++tool) {
        f.pictures.push_back({dir + numbered("tool_%i.png", tool), [tool] { return button(tool); }});
        // Each tool gets a shadow entry under its own name, although the same function draws them
        // all.
        f.pictures.push_back({dir + numbered("tool_%is.png", tool), buttonShadow});
    }
    // the dye brush's tip, a child of tool_10; shows the first dye until one is chosen
    f.pictures.push_back({dir + "tool_10c.png", [] { return drawBrushTip(1); }});
    // The family is moved into the list, so pictures must be added before this point.
    out.push_back(std::move(f));
}

} // namespace art
