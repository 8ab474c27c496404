/*
 * Builds one customer picture by drawing each part on a canvas of its own and painting it at its
 * place in model space, where y grows upward. drawCustomer makes the output canvas and works from
 * the back of the figure to the front, while a Placer turns model positions into canvas pixels.
 * Later parts cover earlier ones, so the order of the calls is the layering. The Look picks the
 * parts, styles and colours, and its constructor starts the hair off in the plain dye paint.
 */
#include "content/art/Customer.h"

#include "content/art/ModelArt.h"

namespace art {
namespace g = content::geometry;

Look::Look()
{
    paints.fill(plainHairPaint());
    bangsPaint = plainHairPaint();
    bunPaint = plainHairPaint();
}

namespace {

struct Placer {
    const Canvas& out;
    double modelX, modelTop, scale;

    // Draws a picture whose top-left corner sits at model point (x, y), mirrored when asked.
    void at(const Canvas& pic, double x, double y, bool mirrored = false) const
    {
        cairo_t* cr = out.cr();
        cairo_save(cr);
        cairo_scale(cr, scale, scale);
        // The scale is already set, so this shift is in model units; the y sign flips because
        // cairo's y grows downward.
        cairo_translate(cr, x - modelX, modelTop - y);
        if (mirrored) {
            // Flipping alone would throw the picture to the left of x; moving by its width first
            // keeps it in the same box.
            cairo_translate(cr, pic.width(), 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_set_source_surface(cr, pic.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    void spot(const Canvas& pic, const g::Spot& s, bool mirrored = false) const
    {
        at(pic, s.centre.x - pic.width() / 2.0, s.centre.y + pic.height() / 2.0, mirrored);
    }
    void hair(const Canvas& pic, const g::HairSpot& s) const
    {
        // An unmirrored half ends at the anchor and a mirrored one starts there, so two halves
        // sharing an anchor meet in the middle.
        double left = s.mirrored ? s.anchor.x : s.anchor.x - pic.width();
        if (s.kind == HairKind::Bot)
            left = s.anchor.x - pic.width() / 2.0;
        at(pic, left, s.anchor.y, s.mirrored);
    }
};

} // namespace

Canvas drawCustomer(const Look& look, double modelX, double modelY, double modelW, double modelH, double scale)
{
    Canvas out(int(modelW * scale + 0.5), int(modelH * scale + 0.5));
    const Placer place{out, modelX, modelY + modelH, scale};
    auto part = [&](const char* key, int score) {
        for (const g::HairSpot& s : g::kHairSpots)
            if (std::string(s.key) == key)
                place.hair(drawHairPart(s.kind, look.styles[size_t(score)], look.lengths[size_t(score)],
                                        look.paints[size_t(score)]), s);
    };
    if (look.wings)
        place.spot(drawWings(), g::kWings);
    part("hairBot", 0);
    place.spot(drawSkin(look.skin), g::kSkin);
    place.spot(drawCloth(look.cloth), g::kClothes);
    if (look.necklace > 0)
        place.spot(drawNecklace(look.necklace), g::kNecklace);
    part("hairMid_left", 3);
    part("hairMid_right", 4);
    if (look.bangs > 0)
        place.spot(drawFace(look.skin), g::kFace);
    place.spot(drawEyes(look.eyes), g::kEyes);
    if (look.makeup > 0) {
        place.spot(drawEyeShadow(look.makeup), g::kEyeShadow);
        place.spot(drawEyelash(look.skin, 1), g::kEyelashRight);
        place.spot(drawEyelash(look.skin, 1), g::kEyelashLeft, true);
        place.spot(drawMakeup(look.makeup), g::kMakeup);
    } else {
        place.spot(drawEyelash(look.skin, 1), g::kEyelashRight);
        place.spot(drawEyelash(look.skin, 1), g::kEyelashLeft, true);
        place.spot(drawEyebrow(look.skin), g::kEyebrow);
    }
    part("hairBotFront_left", 1);
    part("hairBotFront_right", 2);
    if (look.bangs > 0) {
        // Bangs and bun take their spots by position, so reordering kHairSpots would misplace
        // them; the other hair parts are found by key.
        place.hair(drawBangs(look.bangs, look.bangsPaint), g::kHairSpots[0]);
    } else {
        part("hairTop_left", 5);
        part("hairTop_right", 6);
    }
    if (look.earring > 0)
        place.spot(drawEarring(look.earring), g::kEarrings);
    if (look.bun > 0)
        place.hair(drawBun(look.bun, look.bunPaint), g::kHairSpots[3]);
    if (look.headwear > 0)
        place.spot(drawHeadwear(look.headwear), g::kHeadwear);
    return out;
}

} // namespace art
