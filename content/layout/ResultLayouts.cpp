/*
 * Draws the result dialog's pictures with cairo and builds the two layouts that place them. Each
 * drawing function returns a finished Canvas, which writeResultPictures encodes as PNG and hands
 * to the output. The layout functions build a node tree under a root of fixed size and pass it to
 * finish, which turns it into text and a list of files. The two halves meet only in the picture
 * paths, so a path changed in one must be changed in the other. Canvas coordinates grow downward,
 * layout coordinates upward.
 */
#include "content/layout/ResultLayouts.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "content/common/Canvas.h"
#include "content/common/CustomerGeometry.h"
#include "content/layout/LayoutBuilder.h"
#include "content/layout/LayoutPaths.h"

namespace content::layout {

namespace {

namespace geo = content::geometry;
using namespace result;

const Rgb kBerry = Rgb::bytes(196, 40, 64);
const Rgb kCream = Rgb::bytes(255, 248, 236);
const Rgb kPine = Rgb::bytes(40, 140, 84);
const Rgb kGold = Rgb::bytes(250, 196, 60);
const Rgb kCocoa = Rgb::bytes(110, 64, 52);

// The dialog's size in layout units, then the heights at which the photo row and the star row are
// centred, measured from the bottom edge.
constexpr float kWidth = 700, kHeight = 1000;
constexpr float kPhotoY = 610;
constexpr float kStarY = 340;

// The caller's format supplies the digits: "star_bg%02i" with 2 gives "star_bg02". It must take
// exactly one int, and text past 63 characters is cut.
std::string twoDigits(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// An earned star: gold with a cocoa rim and a light glint.
Canvas bigStar()
{
    Canvas c(120, 120);
    cairo_t* cr = c.cr();
    starPath(cr, 60, 63, 56, 25);
    kGold.use(cr);
    // Keeps the path, so the rim is stroked along the same star without building it again.
    cairo_fill_preserve(cr);
    kCocoa.use(cr);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Drawn after the rim so that the glint lies on top of both.
    cairo_arc(cr, 46, 44, 9, 0, 2 * M_PI);
    kCream.withAlpha(0.8).use(cr);
    cairo_fill(cr);
    return c;
}

// The empty place of a star.
Canvas starSlot()
{
    Canvas c(120, 120);
    cairo_t* cr = c.cr();
    starPath(cr, 60, 63, 52, 23);
    kCocoa.withAlpha(0.3).use(cr);
    cairo_fill_preserve(cr);
    kCocoa.withAlpha(0.6).use(cr);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return c;
}

// A round button of a colour with a white glyph: a house (home) or a turning arrow (again).
Canvas roundButton(const Rgb& colour, bool house)
{
    Canvas c(170, 170);
    cairo_t* cr = c.cr();
    // The dark disc reaches down to 89 + 78 = 167, while the coloured one ends at 83 + 76 = 159,
    // or 162.5 with its rim. The strip left showing below gives the button its thickness.
    cairo_arc(cr, 85, 89, 78, 0, 2 * M_PI);
    colour.darker(0.35).use(cr);
    cairo_fill(cr);
    cairo_arc(cr, 85, 83, 76, 0, 2 * M_PI);
    colour.use(cr);
    cairo_fill_preserve(cr);
    kCream.use(cr);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // The cream source set for the rim is still in force here, so both glyphs are drawn in it.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (house) {
        cairo_move_to(cr, 45, 85);
        cairo_line_to(cr, 85, 48);
        cairo_line_to(cr, 125, 85);
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
        // The house's walls overlap the ends of the roof line; the door is then painted over them
        // in the button's own colour, so it looks cut out.
        cairo_rectangle(cr, 58, 82, 54, 40);
        cairo_fill(cr);
        colour.use(cr);
        cairo_rectangle(cr, 76, 98, 18, 24);
        cairo_fill(cr);
    } else {
        // With y pointing down, the arc runs clockwise from 18 degrees above the right-hand side
        // to 261 degrees, just short of the top. That leaves an opening of 81 degrees at the upper
        // right.
        cairo_arc(cr, 85, 85, 36, -M_PI * 0.1, M_PI * 1.45);
        cairo_set_line_width(cr, 13);
        cairo_stroke(cr);
        // The arrowhead sits at the arc's starting point, about (119, 74), so the arrow appears to
        // turn anticlockwise. Changing the arc's start angle or radius means changing it here as
        // well.
        const double ax = 85 + 36 * std::cos(-M_PI * 0.1), ay = 85 + 36 * std::sin(-M_PI * 0.1);
        cairo_move_to(cr, ax - 18, ay - 4);
        cairo_line_to(cr, ax + 4, ay + 18);
        cairo_line_to(cr, ax + 16, ay - 14);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    return c;
}

// The ribbon rosette of a won level.
Canvas winIcon()
{
    Canvas c(160, 200);
    cairo_t* cr = c.cr();
    // The sign of side mirrors one ribbon tail about x = 80. The tails start at y = 110, behind
    // the rosette drawn next, which hides their upper ends.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 80 + side * 10, 110);
        cairo_line_to(cr, 80 + side * 50, 196);
        cairo_line_to(cr, 80 + side * 24, 180);
        cairo_line_to(cr, 80 + side * 6, 196);
        cairo_close_path(cr);
        kBerry.use(cr);
        cairo_fill(cr);
    }
    // Sixteen circles, 22.5 degrees apart, go into one path and are filled together. Their centres
    // lie on a radius of 58, the radius of the disc drawn over them, so just their outer halves
    // remain as a scalloped edge.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        cairo_arc(cr, 80 + 58 * std::cos(a), 80 + 58 * std::sin(a), 18, 0, 2 * M_PI);
    }
    kGold.darker(0.1).use(cr);
    cairo_fill(cr);
    cairo_arc(cr, 80, 80, 58, 0, 2 * M_PI);
    kGold.use(cr);
    cairo_fill(cr);
    starPath(cr, 80, 83, 38, 17);
    kCream.use(cr);
    cairo_fill(cr);
    return c;
}

// The paper behind a photo, a little larger than the picture.
Canvas photoMount()
{
    // 324 x 424, which leaves a border of 12 on each side of a 300 x 400 picture when both are
    // centred on one point and share a scale.
    Canvas c(int(kTargetPictureWidth) + 24, int(kTargetPictureHeight) + 24);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, kTargetPictureWidth + 24, kTargetPictureHeight + 24);
    kCream.use(cr);
    cairo_fill_preserve(cr);
    kCocoa.withAlpha(0.5).use(cr);
    // The line is centred on the canvas edge, so only its inner half, 3 wide, is visible.
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    return c;
}

Node root(const std::string& name, float width, float height)
{
    return Node("GameLayerObjectData", name).size(width, height);
}

Node text(const std::string& name, const std::string& words, float size, float x, float y)
{
    return label(name, words, size)
        .set("HorizontalAlignmentType", "HT_Center")
        .set("VerticalAlignmentType", "VT_Center")
        .color(120, 30, 50)
        .at(x, y);
}

// These layouts carry no timeline, hence the null. The tree must be complete on entry, because
// both the text and the file list are read from it here.
LayoutFile finish(const std::string& path, const Node& top)
{
    LayoutFile file{path, writeLayout(top, nullptr), {}};
    top.collectFiles(file.files);
    return file;
}

LayoutFile targetTip()
{
    Node top = root("p002_target_tip", geo::kScreenWidth, geo::kScreenHeight);
    const float cy = geo::kScreenHeight / 2;
    // Mount and picture share a centre and a scale, and the mount comes first so it lies behind.
    // At 1.6 the picture covers 480 x 640 and the mount's border is 12 x 1.6 = 19.2 wide.
    top.add(sprite("frame", "p002_result/mount.png").at(geo::kCentreX, cy).scale(kTargetCardScale, kTargetCardScale));
    top.add(sprite("target", "game/p002_hair/target/target01.png")
                .at(geo::kCentreX, cy)
                .scale(kTargetCardScale, kTargetCardScale));
    return finish(kTargetTipFile, top);
}

LayoutFile levelComplete()
{
    Node top = root("p002_level_complete", kWidth, kHeight);
    // Nine-slice settings: the 32 x 32 middle part stretches to fill 700 x 1000, while the corners
    // keep their size and are not distorted.
    top.add(imageView("bg", "dialog/frame.png", kWidth, kHeight)
                .set("Scale9Enable", true)
                .set("Scale9OriginX", 32).set("Scale9OriginY", 32)
                .set("Scale9Width", 32).set("Scale9Height", 32)
                .at(kWidth / 2, kHeight / 2));
    // Inside the card, so a short (3:4) screen shows it whole.
    top.add(sprite("win_icon", "p002_result/win_icon.png").at(kWidth / 2, kHeight - 80).scale(0.7f, 0.7f).visible(false));
    // At scale 0.95 a mount is about 308 wide, so the left one spans 26 to 334 and the right one
    // 366 to 674, which leaves a gap of 32 and fits the 700 of the dialog.
    const float leftX = 180, rightX = kWidth - 180;
    // The loop variable is a copy of leftX or rightX, so the exact float comparison picks the
    // right name.
    for (const float x : {leftX, rightX})
        top.add(sprite(x == leftX ? "target_mount" : "current_mount", "p002_result/mount.png")
                    .at(x, kPhotoY)
                    .scale(0.95f, 0.95f));
    // Added after the mounts to lie on top of them. Both photos start out with the first target's
    // picture.
    top.add(sprite("target_photo", "game/p002_hair/target/target01.png").at(leftX, kPhotoY).scale(0.95f, 0.95f));
    top.add(sprite("current_photo", "game/p002_hair/target/target01.png").at(rightX, kPhotoY).scale(0.95f, 0.95f));
    for (int i = 1; i <= 3; ++i) {
        // Gives 210, 350 and 490, so the middle star is on the centre line and pictures 120 wide
        // stand 20 apart.
        const float x = kWidth / 2 + 140 * float(i - 2);
        top.add(sprite(twoDigits("star_bg%02i", i), "p002_result/star_slot.png").at(x, kStarY));
        // Shares its centre with the slot added just before it, so making the star visible covers
        // the slot.
        top.add(sprite(twoDigits("star%02i", i), "p002_result/star.png").at(x, kStarY).visible(false));
    }
    top.add(text("lose_text", "fid_p002_lose", 56, kWidth / 2, 225));
    top.add(particle("win01", "particles/new.plist").at(leftX, kPhotoY + 150).visible(false));
    top.add(particle("win02", "particles/setphoto.plist").at(rightX, kPhotoY + 150).visible(false));
    top.add(sprite("exit", "p002_result/exit.png").at(kWidth / 2 - 150, 100));
    top.add(sprite("retry", "p002_result/retry.png").at(kWidth / 2 + 150, 100));
    return finish(kCompleteFile, top);
}

} // namespace

bool writeResultPictures(Output& out)
{
    struct Picture {
        const char* file;
        Canvas canvas;
    };
    // All the pictures are drawn while this array is built, before the first one is encoded.
    Picture pictures[] = {
        {"p002_result/star.png", bigStar()},
        {"p002_result/star_slot.png", starSlot()},
        {"p002_result/exit.png", roundButton(kBerry, true)},
        {"p002_result/retry.png", roundButton(kPine, false)},
        {"p002_result/win_icon.png", winIcon()},
        {"p002_result/mount.png", photoMount()},
    };
    bool ok = true;
    for (const Picture& p : pictures) {
        const std::vector<uint8_t> png = p.canvas.encodePng();
        // The running result stands last in the chain so that one failure does not keep the
        // remaining pictures from being written. An empty encoding counts as a failure and is not
        // written.
        ok = !png.empty() && out.write(p.file, png) && ok;
    }
    return ok;
}

std::vector<LayoutFile> resultLayouts() { return {targetTip(), levelComplete()}; }

} // namespace content::layout
