// Item icons for the picker's item lists: mostly the item's own picture, fitted into the icon
// square, so an icon always shows exactly what the item puts on the customer.

#include "content/art/Catalog.h"
#include "content/art/Customer.h"
#include "content/art/HairArt.h"
#include "content/art/ModelArt.h"

#include "content/common/CustomerGeometry.h"

#include <algorithm>
#include <cstdio>

namespace art {
namespace g = content::geometry;
namespace pal = palette;

namespace {

// Side of the square icons in pixels. The splash and particle pictures use fixed coordinates laid
// out around 42, so they don't follow a change of this number.
constexpr int kIcon = 84;

std::string numbered(const char* format, int n)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// Pixel rectangle that includes x0 and y0 but stops before x1 and y1, so the width is simply x1 -
// x0.
struct Box {
    int x0, y0, x1, y1;
};

// The rectangle of a region's visible pixels; the whole region when none are visible.
Box visibleBox(const Canvas& c, Box region)
{
    // Starts inside out, so the first visible pixel sets all four edges. If none is found, x1
    // stays at the region's left edge, the test at the end fails and the region itself comes back.
    Box b{region.x1, region.y1, region.x0, region.y0};
    for (int y = region.y0; y < region.y1; ++y)
        for (int x = region.x0; x < region.x1; ++x)
            if (c.pixel(x, y).a > 24) {
                // Pixels with an alpha of 24 or less don't count, so a faint fringe can't make the
                // box larger and the item smaller.
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    return b.x1 > b.x0 ? b : region;
}

// The visible part of a region of a picture, scaled to fit an icon with a margin.
Canvas fitIcon(const Canvas& pic, Box region, int margin = 4)
{
    const Box b = visibleBox(pic, region);
    const double w = b.x1 - b.x0, h = b.y1 - b.y0;
    // The tighter direction decides, which keeps the proportions. A 200 by 100 box with margin 4
    // gets min(76/200, 76/100) = 0.38 and lands as 76 by 38, 4 pixels from the sides and 23 from
    // top and bottom. The region must not be empty, since width and height are divisors.
    const double s = std::min((kIcon - 2.0 * margin) / w, (kIcon - 2.0 * margin) / h);
    Canvas icon(kIcon, kIcon);
    cairo_t* cr = icon.cr();
    cairo_translate(cr, (kIcon - w * s) / 2, (kIcon - h * s) / 2);
    cairo_scale(cr, s, s);
    // Set after the translate and scale, so the offset counts in picture pixels and moves the
    // box's corner to the origin. The filter belongs to this source and has to be chosen after it;
    // the w by h rectangle keeps out whatever lies beyond the box.
    cairo_set_source_surface(cr, pic.surface(), -b.x0, -b.y0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    return icon;
}

Canvas fitIcon(const Canvas& pic) { return fitIcon(pic, {0, 0, pic.width(), pic.height()}); }

Canvas noneIcon()
{
    Canvas c(kIcon, kIcon);
    drawCrossedCircle(c.cr(), kIcon / 2.0, kIcon / 2.0, kIcon * 0.34, 6);
    return c;
}

Canvas skinIcon(int skin)
{
    const Canvas face = drawFace(skin);
    const Canvas eyes = drawEyes(1);
    Canvas both(face.width(), face.height());
    both.drawCanvas(face, 0, 0, 1);
    // Model y grows upwards, so a top left corner is the centre minus half the width and plus half
    // the height. Converting it with the face's spot gives the pixel in the face picture where the
    // eyes belong.
    const g::Point e = g::toPicture(g::kFace, {g::kEyes.centre.x - g::kEyes.size.width / 2,
                                               g::kEyes.centre.y + g::kEyes.size.height / 2});
    both.drawCanvas(eyes, e.x, e.y, 1);
    return fitIcon(both);
}

Canvas dyeIcon(int dye)
{
    // a paint splash in the dye's colour with a shine
    Canvas c(kIcon, kIcon);
    cairo_t* cr = c.cr();
    const Rgb col = dyeColour(dye);
    std::vector<Pt> blob;
    for (int i = 0; i < 14; ++i) {
        const double a = i * 2 * kPi / 14;
        // Uneven but repeatable edge: the radius runs 27, 31, 35, 29, 33 and then starts over, so
        // the splash has the same shape for every dye.
        const double r = 27 + ((i * 7) % 5) * 2.0;
        blob.push_back({42 + r * std::cos(a), 44 + r * std::sin(a)});
    }
    smoothPath(cr, blob, true);
    // Channels run from 0 to 1, so a sum above 2.7 means a nearly white dye; it gets a fixed grey
    // outline instead of one made from its own colour.
    fillStroke(cr, col, col.r + col.g + col.b > 2.7 ? Rgb::bytes(150, 150, 170) : outlineOf(col), 3.5);
    ellipsePath(cr, 30, 32, 9, 6);
    fill(cr, palette::kWhite.withAlpha(0.7));
    ellipsePath(cr, 68, 70, 5, 5);
    fillStroke(cr, col, outlineOf(col), 2);
    return c;
}

Canvas particleIcon(int n)
{
    Canvas c(kIcon, kIcon);
    cairo_t* cr = c.cr();
    static const Rgb kColours[] = {pal::kGold, pal::kSky, pal::kPink, pal::kBlue, pal::kMint, pal::kLilac, pal::kRed};
    // Seven colours and five motifs share no factor, so a pair returns only after 35 numbers and
    // the 14 icons all differ. Number 8 takes colour 1 and motif 3, a sparkle in kSky.
    const Rgb col = kColours[n % 7];
    const int motif = n % 5;
    const double spots[][3] = {{42, 40, 20}, {20, 22, 9}, {66, 24, 10}, {22, 64, 8}, {64, 64, 11}};
    for (const auto& s : spots) {
        switch (motif) {
        case 0: drawStar(cr, s[0], s[1], s[2], col, 2); break;
        case 1: drawSnowflake(cr, s[0], s[1], s[2], col.darker(0.2), 3); break;
        case 2: drawHeart(cr, s[0], s[1], s[2] * 1.8, col, 2); break;
        case 3: drawSparkle(cr, s[0], s[1], s[2] * 1.2, col.darker(0.1)); break;
        default:
            ellipsePath(cr, s[0], s[1], s[2], s[2]);
            fillStroke(cr, col.withAlpha(0.5), col.darker(0.3), 2);
            ellipsePath(cr, s[0] - s[2] * 0.35, s[1] - s[2] * 0.35, s[2] * 0.25, s[2] * 0.2);
            fill(cr, palette::kWhite);
            break;
        }
    }
    return c;
}

Canvas eyeIcon(int index)
{
    const Canvas eyes = drawEyes(index);
    const g::Point e = g::toPicture(g::kEyes, {g::kCentreX - g::kEyeOffsetX, g::kEyeY});
    const int rx = int(g::kEyeSize.width / 2) + 4, ry = int(g::kEyeSize.height / 2) + 4;
    return fitIcon(eyes, {int(e.x) - rx, int(e.y) - ry, int(e.x) + rx, int(e.y) + ry}, 6);
}

// The face with its eyes, the pictures in `over` laid on at their spots, on a canvas that
// covers the model from x0..x1 and from model y top down to bottom.
Canvas faceCloseUp(const std::vector<std::pair<Canvas, g::Point>>& over, double x0, double x1, double top, double bottom)
{
    // One model unit is one pixel here. top must be the larger y, because rows are counted down
    // from it; what falls outside the canvas is cut off.
    Canvas all(int(x1 - x0), int(top - bottom));
    auto place = [&](const Canvas& pic, g::Point topLeft) { all.drawCanvas(pic, topLeft.x - x0, top - topLeft.y, 1); };
    auto corner = [](const g::Spot& s) { return g::Point{s.centre.x - s.size.width / 2, s.centre.y + s.size.height / 2}; };
    place(drawFace(1), corner(g::kFace));
    place(drawEyes(1), corner(g::kEyes));
    for (const auto& [pic, at] : over)
        place(pic, at);
    return all;
}

// Make-up shows as a close-up of eyes, cheeks and lips: the colours, not a bald head.
Canvas makeupIcon(int index)
{
    auto corner = [](const g::Spot& s) { return g::Point{s.centre.x - s.size.width / 2, s.centre.y + s.size.height / 2}; };
    std::vector<std::pair<Canvas, g::Point>> over;
    // Shadow goes first so that the brows painted by drawMakeup stay on top of it.
    over.emplace_back(drawEyeShadow(index), corner(g::kEyeShadow));
    over.emplace_back(drawMakeup(index), corner(g::kMakeup));
    const Canvas face = faceCloseUp(over, g::kCentreX - 118, g::kCentreX + 118, g::kBrowY + 14, g::kMouthY - 30);
    return fitIcon(face, {0, 0, face.width(), face.height()}, 3);
}

// A fringe shows on the forehead of a small face, zoomed so its edge is what the eye meets.
Canvas bangsIcon(int style)
{
    // The anchor is the picture's top right corner, hence the full width is taken off to reach the
    // left.
    const g::Point bangsCorner{g::kBangsAnchor.x - g::kBangsSize.width, g::kBangsAnchor.y};
    std::vector<std::pair<Canvas, g::Point>> over;
    over.emplace_back(drawBangs(style, plainHairPaint()), bangsCorner);
    const Canvas face = faceCloseUp(over, g::kCentreX - 135, g::kCentreX + 135, 1100.0, g::kEyeY - 30);
    return fitIcon(face, {0, 0, face.width(), face.height()}, 3);
}

// Two-piece buns (space buns, side puffs) show one piece, large enough to tell apart.
Canvas bunIcon(int style)
{
    const Canvas pic = drawBun(style, plainHairPaint());
    if (style == 2 || style == 9)
        return fitIcon(pic, {0, 0, pic.width() / 2, pic.height()}, 6);
    return fitIcon(pic);
}

Canvas earringIcon(int index)
{
    const Canvas pic = drawEarring(index);
    return fitIcon(pic, {0, 0, pic.width() / 2, pic.height()}, 10);
}

Canvas tile(bool selected)
{
    Canvas c(100, 118);
    cairo_t* cr = c.cr();
    if (selected) {
        roundRectPath(cr, 5, 5, 90, 108, 19);
        fillStroke(cr, Rgb::bytes(255, 236, 170), palette::kGold.darker(0.15), 5);
        roundRectPath(cr, 9, 9, 82, 100, 15);
        stroke(cr, palette::kWhite, 3);
        drawStar(cr, 84, 16, 10, palette::kGold, 2);
        drawSparkle(cr, 16, 100, 7, palette::kWhite);
    } else {
        roundRectPath(cr, 4, 4, 92, 110, 18);
        fillStroke(cr, Rgb::bytes(255, 250, 244), Rgb::bytes(214, 168, 178), 3.5);
        roundRectPath(cr, 10, 10, 80, 98, 13);
        stroke(cr, Rgb::bytes(250, 226, 230), 2);
    }
    return c;
}

template <typename Draw>
void addIcons(Family& f, const char* format, int first, int last, Draw draw)
{
    // last is included. draw and i are copied into the lambda, since the picture can be drawn
    // after this call has returned.
    for (int i = first; i <= last; ++i)
        f.pictures.push_back({numbered(format, i), [i, draw] { return draw(i); }});
}

} // namespace

void addIconFamilies(std::vector<Family>& out)
{
    Family f{"icons", {}};
    f.pictures.push_back({"game/p002_hair/tool_icon/icon_bg.png", [] { return tile(false); }});
    f.pictures.push_back({"game/p002_hair/tool_icon/icon_selected.png", [] { return tile(true); }});
    // Number 00 is the choice of wearing nothing; the real headwear starts at 01 below.
    f.pictures.push_back({"game/p002_hair/tool_icon/headwear/headwear_icon00.png", noneIcon});
    addIcons(f, "game/p002_hair/tool_icon/skin/skin_icon%02i.png", 1, kSkinTones, skinIcon);
    addIcons(f, "game/p002_hair/tool_icon/hairColor/hairColor_icon%02i.png", 1, 22, dyeIcon);
    addIcons(f, "game/p002_hair/tool_icon/particle/%03i.png", 1, 14, particleIcon);
    addIcons(f, "game/p002_hair/tool_icon/bang/bang_icon%02i.png", 1, kBangsStyles,
             bangsIcon);
    addIcons(f, "game/p002_hair/tool_icon/bun/bun_icon%02i.png", 1, kBunStyles,
             bunIcon);
    addIcons(f, "game/p002_hair/tool_icon/eyes/eyes_icon%02i.png", 1, kEyesCount, eyeIcon);
    addIcons(f, "game/p002_hair/tool_icon/makeup/makeup_icon%02i.png", 1, kMakeupCount, makeupIcon);
    addIcons(f, "game/p002_hair/tool_icon/headwear/headwear_icon%02i.png", 1, kHeadwearCount,
             [](int i) { return fitIcon(drawHeadwear(i)); });
    addIcons(f, "game/p002_hair/tool_icon/earring/earring_icon%02i.png", 1, kEarringCount, earringIcon);
    addIcons(f, "game/p002_hair/tool_icon/necklace/necklace_icon%02i.png", 1, kNecklaceCount,
             [](int i) { return fitIcon(drawNecklace(i)); });
    // Clothes start at 0 and include kClothCount, which makes one picture more than the count.
    addIcons(f, "game/p002_hair/tool_icon/cloth/cloth_icon%02i.png", 0, kClothCount,
             [](int i) { return fitIcon(drawCloth(i)); });
    addIcons(f, "game/p002_hair/tool_icon/sampling/%03i.png", 1, kSamplingCount,
             [](int i) { return drawSamplingIcon(i, kIcon); });
    out.push_back(std::move(f));
}

} // namespace art
