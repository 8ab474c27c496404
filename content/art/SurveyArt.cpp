// The player survey's pictures: the gender card with its girl and boy badges, and the age cards
// with their keypads in two looks (the girls' pink with hearts and bows, the children's wintry
// blue with snowflakes and gifts).

#include "content/art/Catalog.h"
#include "content/art/Shapes.h"
#include "content/common/SurveyGeometry.h"

#include <string>

namespace art {
namespace pal = palette;
namespace sv = content::survey;

namespace {

// One set of colours per artwork, which lets the same drawing code make both looks. lookOf fills
// it by position, so a change in the order of the fields must be made there too.
struct Look {
    Rgb card;     // the card's face
    Rgb rim;      // its border and the keys' outline
    Rgb key;      // the digit keys
    Rgb ink;      // the digits
    Rgb ok;       // the OK key
};

// Whatever is not Girls gets the wintry set, so a new artwork value would take it as well until it
// has a branch of its own.
Look lookOf(sv::AgeArtwork artwork)
{
    if (artwork == sv::AgeArtwork::Girls)
        return {Rgb::bytes(255, 236, 244), pal::kRose, Rgb::bytes(255, 198, 222), pal::kDeepRed, pal::kRose};
    return {Rgb::bytes(232, 246, 255), pal::kBlue, pal::kIce, pal::kNavy, pal::kGreen};
}

// Centres the visible ink rather than the advance box, so a narrow digit such as 1 still sits in
// the middle of its key.
void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, const Rgb& ink)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // The bearings lead from the pen position to the ink's top left corner, so they are taken off
    // again. With width 40, x_bearing 3 and cx 50, the pen starts at 27 and the ink covers 30 to
    // 70. y_bearing is usually negative, which moves the baseline down below cy.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    ink.use(cr);
    cairo_show_text(cr, text.c_str());
}

// A raised rounded key: a darker rim below, the face, a shine on top.
void keyShape(cairo_t* cr, double w, double h, const Rgb& face, const Rgb& rim)
{
    const double r = h * 0.28;
    // The base ends at h - 2 and the face at h - 9, so a strip of the darker base stays visible
    // below and makes the key look raised. The insets also leave room for the face's outline,
    // which reaches 2 beyond its path.
    roundRectPath(cr, 4, 8, w - 8, h - 10, r);
    fill(cr, rim.darker(0.2));
    roundRectPath(cr, 4, 3, w - 8, h - 12, r);
    flatFillStroke(cr, face, rim, 4);
    roundRectPath(cr, 16, 10, w - 32, (h - 12) * 0.32, r * 0.6);
    fill(cr, pal::kWhite.withAlpha(0.4));
}

// A card with a soft shadow and a double border, decorated at its corners.
Canvas card(int w, int h, const Rgb& face, const Rgb& rim)
{
    // Draws shadow, face and borders; the corner motifs are added by genderCard and ageCard on the
    // canvas they get back.
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    roundRectPath(cr, 10, 16, w - 20, h - 22, 44);
    fill(cr, pal::kInk.withAlpha(0.25));
    roundRectPath(cr, 10, 8, w - 20, h - 22, 44);
    flatFillStroke(cr, face, rim, 10);
    // The inner line keeps a distance of 20 from the face's edge on all four sides, so these
    // offsets have to move together with those of the face.
    roundRectPath(cr, 30, 28, w - 60, h - 62, 30);
    stroke(cr, rim.withAlpha(0.35), 3);
    return c;
}

Canvas genderCard()
{
    Canvas c = card(sv::kGenderCardWidth, sv::kGenderCardHeight, pal::kCream, pal::kDeepRed);
    cairo_t* cr = c.cr();
    drawHolly(cr, 70, 66, 70, 3);
    drawHolly(cr, sv::kGenderCardWidth - 70, 66, 70, 3);
    // The row runs from x 150 to 490 in fixed steps. It does not follow the card's width, unlike
    // the right holly above.
    for (int i = 0; i < 5; ++i)
        drawSnowflake(cr, 150 + 85 * i, sv::kGenderCardHeight - 50, 12, pal::kSky, 3);
    return c;
}

// A round face on the badge, with eyes, cheeks and a smile.
void face(cairo_t* cr, double cx, double cy, double r)
{
    const Rgb skin = Rgb::bytes(255, 218, 190);
    ellipsePath(cr, cx, cy, r, r * 1.02);
    flatFillStroke(cr, skin, pal::kInk, 4);
    // Eyes and cheeks are mirrored through the sign of side.
    for (const int side : {-1, 1}) {
        ellipsePath(cr, cx + side * r * 0.36, cy - r * 0.05, r * 0.09, r * 0.12);
        fill(cr, pal::kInk);
        ellipsePath(cr, cx + side * r * 0.55, cy + r * 0.28, r * 0.14, r * 0.09);
        fill(cr, pal::kPink.withAlpha(0.7));
    }
    cairo_new_sub_path(cr);
    // With y pointing down, the angles from 27 to 153 degrees cover the lower part of the circle,
    // which gives a smile and not a frown.
    cairo_arc(cr, cx, cy + r * 0.22, r * 0.3, 0.15 * kPi, 0.85 * kPi);
    stroke(cr, pal::kInk, 4.5);
}

// The blank key under both badges; its rim is derived from the colour passed in, so a caller picks
// just one.
Canvas badge(const Rgb& colour)
{
    Canvas c(sv::kBadgeWidth, sv::kBadgeHeight);
    keyShape(c.cr(), sv::kBadgeWidth, sv::kBadgeHeight, colour, colour.darker(0.3));
    return c;
}

// Painted from back to front: buns, long hair, face, fringe, bow. Moving the face earlier would
// bury it under the hair.
Canvas girlBadge()
{
    Canvas c = badge(Rgb::bytes(255, 196, 220));
    cairo_t* cr = c.cr();
    const double cx = sv::kBadgeWidth / 2.0, cy = 140, r = 72;
    const Rgb hair = Rgb::bytes(200, 120, 60);
    // Two buns and long hair behind the face.
    for (const int side : {-1, 1}) {
        ellipsePath(cr, cx + side * r * 0.95, cy - r * 0.8, r * 0.38, r * 0.38);
        flatFillStroke(cr, hair, pal::kInk, 4);
    }
    // The hair block is 2.24 r wide against the face's 2 r, so 0.12 r shows on either side, and it
    // hangs down to 1.2 r below the face's centre.
    roundRectPath(cr, cx - r * 1.12, cy - r * 0.7, r * 2.24, r * 1.9, r * 0.6);
    flatFillStroke(cr, hair, pal::kInk, 4);
    face(cr, cx, cy, r);
    // The fringe.
    cairo_move_to(cr, cx - r * 0.98, cy - r * 0.1);
    // The first curve goes over the forehead from left to right and the second comes back lower
    // down; the band between them is the fringe.
    cairo_curve_to(cr, cx - r * 0.9, cy - r * 1.2, cx + r * 0.9, cy - r * 1.2, cx + r * 0.98, cy - r * 0.1);
    cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.55, cx - r * 0.3, cy - r * 0.6, cx - r * 0.98, cy - r * 0.1);
    cairo_close_path(cr);
    flatFillStroke(cr, hair, pal::kInk, 4);
    drawBow(cr, cx + r * 0.55, cy - r * 0.95, 46, pal::kRed, 3);
    drawHeart(cr, 36, 40, 26, pal::kRose, 2.5);
    drawHeart(cr, sv::kBadgeWidth - 36, 40, 26, pal::kRose, 2.5);
    return c;
}

// Here the face comes first, as hair and hat lie on top of it. With cy 146 the bobble's upper edge
// is at about y 37, between the two corner stars.
Canvas boyBadge()
{
    Canvas c = badge(Rgb::bytes(170, 214, 255));
    cairo_t* cr = c.cr();
    const double cx = sv::kBadgeWidth / 2.0, cy = 146, r = 72;
    const Rgb hair = Rgb::bytes(120, 76, 40);
    face(cr, cx, cy, r);
    // Short hair under a woolly hat with a bobble.
    cairo_move_to(cr, cx - r * 0.98, cy - r * 0.15);
    cairo_curve_to(cr, cx - r * 0.7, cy - r * 0.5, cx + r * 0.7, cy - r * 0.5, cx + r * 0.98, cy - r * 0.15);
    // The hair's straight upper edge needs no shaping: the hat and its band are painted over it,
    // and hair stays visible just at the temples, below the band.
    cairo_line_to(cr, cx + r * 0.98, cy - r * 0.5);
    cairo_line_to(cr, cx - r * 0.98, cy - r * 0.5);
    cairo_close_path(cr);
    flatFillStroke(cr, hair, pal::kInk, 4);
    cairo_move_to(cr, cx - r * 1.05, cy - r * 0.45);
    cairo_curve_to(cr, cx - r * 1.0, cy - r * 1.55, cx + r * 1.0, cy - r * 1.55, cx + r * 1.05, cy - r * 0.45);
    cairo_close_path(cr);
    flatFillStroke(cr, pal::kBlue, pal::kInk, 4);
    roundRectPath(cr, cx - r * 1.12, cy - r * 0.62, r * 2.24, r * 0.32, r * 0.14);
    flatFillStroke(cr, pal::kSnow, pal::kInk, 3.5);
    // The hat's curve peaks at about 1.28 r above the centre, so a bobble centred at 1.3 r sits
    // right on the crown.
    ellipsePath(cr, cx, cy - r * 1.3, r * 0.22, r * 0.22);
    flatFillStroke(cr, pal::kSnow, pal::kInk, 3.5);
    drawStar(cr, 36, 40, 16, pal::kGold, 2.5);
    drawStar(cr, sv::kBadgeWidth - 36, 40, 16, pal::kGold, 2.5);
    return c;
}

// Both looks share the card and differ in colours and motifs. The right-hand motifs hang on the
// card's width, while the bottom rows of hearts and snowflakes start from the left in fixed steps,
// with odd ones raised for a zigzag.
Canvas ageCard(sv::AgeArtwork artwork)
{
    const Look look = lookOf(artwork);
    Canvas c = card(sv::kAgeCardWidth, sv::kAgeCardHeight, look.card, look.rim);
    cairo_t* cr = c.cr();
    const double top = 62, right = sv::kAgeCardWidth - 62;
    if (artwork == sv::AgeArtwork::Girls) {
        drawBow(cr, 70, top, 70, pal::kRose, 3);
        drawBow(cr, right + 8, top, 70, pal::kRose, 3);
        for (int i = 0; i < 4; ++i)
            drawHeart(cr, 130 + 27 * i, sv::kAgeCardHeight - 48 - (i % 2) * 10, 20, pal::kPink, 2);
        drawFlower(cr, sv::kAgeCardWidth - 90, sv::kAgeCardHeight - 56, 22, pal::kLilac, pal::kGold, 2.5);
    } else {
        drawGift(cr, 72, top + 4, 64, pal::kRed, pal::kGold, 3);
        drawBauble(cr, right + 6, top + 4, 28, pal::kGreen, 3);
        for (int i = 0; i < 6; ++i)
            drawSnowflake(cr, 90 + 92 * i, sv::kAgeCardHeight - 44 - (i % 2) * 14, 13, pal::kSky, 3);
    }
    return c;
}

Canvas digitKey(sv::AgeArtwork artwork, int digit)
{
    const Look look = lookOf(artwork);
    Canvas c(sv::kKeyWidth, sv::kKeyHeight);
    keyShape(c.cr(), sv::kKeyWidth, sv::kKeyHeight, look.key, look.rim);
    // keyShape leaves more room below the face than above, which puts the face's centre 3 above
    // the canvas centre; the 2 taken off here brings the digit close to it.
    centredText(c.cr(), std::to_string(digit), sv::kKeyWidth / 2.0, sv::kKeyHeight / 2.0 - 2, 64, look.ink);
    return c;
}

Canvas okKey(sv::AgeArtwork artwork)
{
    const Look look = lookOf(artwork);
    Canvas c(sv::kOkWidth, sv::kKeyHeight);
    // The rim comes from the OK colour itself. In the girls' look, rim and ok are the same rose,
    // so look.rim would give an outline that can't be told from the face.
    keyShape(c.cr(), sv::kOkWidth, sv::kKeyHeight, look.ok, look.ok.darker(0.35));
    centredText(c.cr(), "OK", sv::kOkWidth / 2.0, sv::kKeyHeight / 2.0 - 2, 60, pal::kWhite);
    return c;
}

// A round key with a back-pointing arrow and a cross: it clears the input.
Canvas deleteKey(sv::AgeArtwork artwork)
{
    const Look look = lookOf(artwork);
    const double s = sv::kDeleteSize;
    Canvas c(sv::kDeleteSize, sv::kDeleteSize);
    cairo_t* cr = c.cr();
    // The same raised effect as in keyShape, with ellipses: the dark one lies 4 lower than the
    // face and shows as a crescent underneath.
    ellipsePath(cr, s / 2, s / 2 + 3, s / 2 - 5, s / 2 - 6);
    fill(cr, look.rim.darker(0.25));
    ellipsePath(cr, s / 2, s / 2 - 1, s / 2 - 5, s / 2 - 6);
    flatFillStroke(cr, look.key, look.rim, 4);
    // The arrow's tip is at 0.48 s, halfway between its upper edge at 0.3 s and its lower edge at
    // 0.66 s. The cross below is centred on that same height.
    cairo_move_to(cr, s * 0.2, s * 0.48);
    cairo_line_to(cr, s * 0.38, s * 0.3);
    cairo_line_to(cr, s * 0.78, s * 0.3);
    cairo_line_to(cr, s * 0.78, s * 0.66);
    cairo_line_to(cr, s * 0.38, s * 0.66);
    cairo_close_path(cr);
    flatFillStroke(cr, pal::kWhite, look.ink, 4);
    cairo_move_to(cr, s * 0.47, s * 0.39), cairo_line_to(cr, s * 0.65, s * 0.57);
    cairo_move_to(cr, s * 0.65, s * 0.39), cairo_line_to(cr, s * 0.47, s * 0.57);
    // Has to be set before the call, since stroke leaves the cap alone and would use whatever was
    // in force.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, look.ink, 5);
    return c;
}

// The white field the typed age shows in.
Canvas inputField(sv::AgeArtwork artwork)
{
    const Look look = lookOf(artwork);
    Canvas c(sv::kInputWidth, sv::kInputHeight);
    cairo_t* cr = c.cr();
    roundRectPath(cr, 4, 4, sv::kInputWidth - 8, sv::kInputHeight - 8, 26);
    flatFillStroke(cr, pal::kWhite, look.rim, 5);
    // A band 14 high with radius 7 has fully round ends; tinted a little darker than the card, it
    // gives the white field some depth along its top.
    roundRectPath(cr, 12, 12, sv::kInputWidth - 24, 14, 7);
    fill(cr, look.card.darker(0.06));
    return c;
}

} // namespace

// Pairs file paths with functions that draw them and appends the lot as one family. No picture is
// painted here; a canvas comes into being when its stored function is called.
void addSurveyFamilies(std::vector<Family>& out)
{
    Family f{"survey", {}};
    // Holds f by reference, so f may be moved into out only after the last add.
    auto add = [&](const std::string& path, std::function<Canvas()> draw) { f.pictures.push_back({path, std::move(draw)}); };
    add("survey/gender_card.png", genderCard);
    add("survey/girl_button.png", girlBadge);
    add("survey/boy_button.png", boyBadge);
    // Each artwork brings 14 pictures: the card, ten digits, OK, delete and the input field. With
    // the three above, the family has 31.
    for (const sv::AgeArtwork artwork : {sv::AgeArtwork::Girls, sv::AgeArtwork::Kids}) {
        const std::string folder = std::string("survey/") + sv::artworkName(artwork) + "/";
        // Captured by value, because the function is stored and runs after the loop variable is
        // gone; a reference would dangle. The same holds for digit below.
        add(folder + "card.png", [artwork] { return ageCard(artwork); });
        for (int digit = 0; digit <= 9; ++digit)
            add(folder + "number_" + std::to_string(digit) + ".png", [artwork, digit] { return digitKey(artwork, digit); });
        add(folder + "ok.png", [artwork] { return okKey(artwork); });
        add(folder + "delete.png", [artwork] { return deleteKey(artwork); });
        add(folder + "input.png", [artwork] { return inputField(artwork); });
    }
    out.push_back(std::move(f));
}

} // namespace art
