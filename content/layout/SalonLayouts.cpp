/*
 * Draws the pictures of the welcome scene, the salon and its dialogs, and builds the five layouts
 * that use them. The drawing functions return canvases that writeSalonPictures encodes and writes;
 * the layout functions compose node trees that finish turns into text plus a list of files. The
 * two sides share no data except picture paths and sizes: offsets inside the level buttons and the
 * speech bubble are worked out from the pixels drawn here, so a picture and its layout must change
 * together. Canvas y grows downward and layout y upward.
 */
#include "content/layout/SalonLayouts.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "content/common/Canvas.h"
#include "content/common/CustomerGeometry.h"
#include "content/layout/LayoutPaths.h"

namespace content::layout {

namespace {

namespace geo = content::geometry;
using namespace salon;

// The backgrounds grow to cover the tallest screen (1706 units) as well.
constexpr float kTallScale = 1706.0f / 1363.0f;

// The channels are given as 0 to 255 here; the r, g and b fields are what cairo takes as 0 to 1 in
// playButton's gradient.
const Rgb kBerry = Rgb::bytes(196, 40, 64);
const Rgb kCream = Rgb::bytes(255, 248, 236);
const Rgb kPine = Rgb::bytes(40, 140, 84);
const Rgb kGold = Rgb::bytes(250, 196, 60);
const Rgb kCocoa = Rgb::bytes(110, 64, 52);
const Rgb kSky = Rgb::bytes(120, 180, 235);

// A round green play button with a white triangle.
Canvas playButton()
{
    Canvas c(260, 260);
    cairo_t* cr = c.cr();
    // The dark disc ends at 134 + 118 = 252, below the face and its rim at 247, so a thin lower
    // edge shows as depth.
    cairo_arc(cr, 130, 134, 118, 0, 2 * M_PI);
    kPine.darker(0.35).use(cr);
    cairo_fill(cr);
    cairo_arc(cr, 130, 126, 116, 0, 2 * M_PI);
    // Runs from the top of the face, 126 - 116 = 10, to just above its bottom at 242, so the whole
    // blend falls within the disc.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 10, 0, 240);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.85, 0.5);
    cairo_pattern_add_color_stop_rgb(g, 1, kPine.r, kPine.g, kPine.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this one can be given up as soon as
    // drawing with it is done.
    cairo_pattern_destroy(g);
    kCream.use(cr);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_move_to(cr, 104, 70);
    cairo_line_to(cr, 190, 126);
    cairo_line_to(cr, 104, 182);
    cairo_close_path(cr);
    // Stroking the triangle before filling it widens it by 8 on each side and rounds its corners.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    return c;
}

// The game's name in a bouncy script with a berry outline.
Canvas title()
{
    Canvas c(680, 220);
    cairo_t* cr = c.cr();
    cairo_select_font_face(cr, "Lobster Two", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 140);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "Frostlocks", &e);
    // Centres the inked shape and not the text's advance. The bearing is the offset from the pen
    // to the ink: with a width of 500 and a bearing of 4 the pen starts at 340 - 250 - 4 = 86, and
    // the ink runs from 90 to 590, centred on 340.
    cairo_move_to(cr, 340 - e.width / 2 - e.x_bearing, 110 - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, "Frostlocks");
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    kBerry.use(cr);
    cairo_set_line_width(cr, 18);
    // The outline goes first and keeps its path; the cream fill then covers the inner half of the
    // line, leaving a berry edge of 9 outside the letters.
    cairo_stroke_preserve(cr);
    kCream.use(cr);
    cairo_fill(cr);
    return c;
}

// A salon door with its picture: a palette for free styling, a portrait with a star for levels.
Canvas door(bool levels)
{
    Canvas c(260, 320);
    cairo_t* cr = c.cr();
    const Rgb body = levels ? kBerry : kSky.darker(0.2);
    // The darker shape extends past the body drawn over it and stays visible as the door's outer
    // border.
    roundRect(cr, 10, 10, 240, 300, 60);
    body.darker(0.3).use(cr);
    cairo_fill(cr);
    roundRect(cr, 22, 22, 216, 280, 52);
    body.use(cr);
    cairo_fill_preserve(cr);
    kCream.use(cr);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // The handle, clear of the picture: the portrait ends at x = 190 and the palette at 200, level
    // with its centre at y = 140.
    cairo_arc(cr, 210, 180, 10, 0, 2 * M_PI);
    kGold.use(cr);
    cairo_fill(cr);
    if (levels) {
        roundRect(cr, 70, 70, 120, 150, 16);
        kCream.use(cr);
        cairo_fill(cr);
        starPath(cr, 130, 145, 46, 20);
        kGold.use(cr);
        cairo_fill(cr);
    } else {
        cairo_arc(cr, 130, 140, 70, 0, 2 * M_PI);
        kCream.use(cr);
        cairo_fill(cr);
        const Rgb dabs[] = {kBerry, kGold, kPine, kSky, Rgb::bytes(170, 90, 200)};
        // The count must match the dabs array. The dabs sit 72 degrees apart from the top: the
        // first is at (130, 100), the second at about (168, 128).
        for (int i = 0; i < 5; ++i) {
            const double a = -M_PI / 2 + i * 2 * M_PI / 5;
            cairo_arc(cr, 130 + 40 * std::cos(a), 140 + 40 * std::sin(a), 16, 0, 2 * M_PI);
            dabs[i].use(cr);
            cairo_fill(cr);
        }
    }
    return c;
}

// An album slot: the size of an album photo, a dashed rounded outline.
Canvas albumSlot()
{
    // Drawn at full photo size and shown at 0.17 in photoDialog, which is why the line is so
    // heavy: 28 becomes about 4.8, and a dash of 70 about 12.
    Canvas c(768, 1024);
    cairo_t* cr = c.cr();
    roundRect(cr, 30, 30, 708, 964, 80);
    kCream.withAlpha(0.35).use(cr);
    cairo_fill_preserve(cr);
    const double dash[] = {70, 50};
    cairo_set_dash(cr, dash, 2, 0);
    kCocoa.withAlpha(0.8).use(cr);
    cairo_set_line_width(cr, 28);
    cairo_stroke(cr);
    return c;
}

Canvas tipBackground()
{
    Canvas c(560, 200);
    cairo_t* cr = c.cr();
    roundRect(cr, 6, 6, 548, 188, 40);
    kCream.use(cr);
    cairo_fill_preserve(cr);
    kBerry.use(cr);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    return c;
}

// A level button's frame; the level's target picture sits inside.
Canvas levelButton()
{
    Canvas c(180, 230);
    cairo_t* cr = c.cr();
    roundRect(cr, 4, 4, 172, 222, 22);
    kCream.use(cr);
    cairo_fill_preserve(cr);
    kCocoa.use(cr);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    return c;
}

Canvas levelStar()
{
    Canvas c(48, 48);
    starPath(c.cr(), 24, 25, 22, 10);
    kGold.use(c.cr());
    cairo_fill_preserve(c.cr());
    kCocoa.use(c.cr());
    cairo_set_line_width(c.cr(), 2.5);
    cairo_stroke(c.cr());
    return c;
}

// The dark pill with three empty stars that the earned stars cover.
Canvas levelStarBackground()
{
    Canvas c(160, 56);
    cairo_t* cr = c.cr();
    roundRect(cr, 2, 2, 156, 52, 26);
    kCocoa.withAlpha(0.85).use(cr);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // The centres 32, 80 and 128 are matched by the star positions in levelList. The earned
        // star is a little larger, 22 against 20, so it hides the empty one.
        starPath(cr, 32 + 48 * i, 29, 20, 9);
        kCream.withAlpha(0.35).use(cr);
        cairo_fill(cr);
    }
    return c;
}

Canvas speechBubble()
{
    Canvas c(620, 300);
    cairo_t* cr = c.cr();
    roundRect(cr, 8, 8, 604, 230, 60);
    cairo_move_to(cr, 250, 236);
    cairo_line_to(cr, 300, 292);
    cairo_line_to(cr, 330, 236);
    cairo_close_path(cr);
    kCream.use(cr);
    cairo_fill(cr);
    // Filling consumed the path, so the body is laid down again for its outline. The tail is left
    // out and stays plain cream.
    roundRect(cr, 8, 8, 604, 230, 60);
    kBerry.use(cr);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    return c;
}

Node root(const std::string& name, float width, float height)
{
    return Node("GameLayerObjectData", name).size(width, height);
}

// The colour defaults to a dark berry that reads on the cream cards; callers may override it.
Node text(const std::string& name, const std::string& words, float size, float x, float y, int r = 120, int g = 30,
          int b = 50)
{
    return label(name, words, size)
        .set("HorizontalAlignmentType", "HT_Center")
        .set("VerticalAlignmentType", "VT_Center")
        .color(r, g, b)
        .at(x, y);
}

// A nine-slice panel: the 32 x 32 middle of the frame picture stretches to the wanted size and the
// corners keep theirs. The position given is the card's centre.
Node card(const std::string& name, float width, float height, float x, float y)
{
    return imageView(name, "dialog/frame.png", width, height)
        .set("Scale9Enable", true)
        .set("Scale9OriginX", 32).set("Scale9OriginY", 32)
        .set("Scale9Width", 32).set("Scale9Height", 32)
        .at(x, y);
}

// Reads both the text and the file list from the tree, so callers must have added their last node.
// The null stands for the timeline these layouts do not have.
LayoutFile finish(const std::string& path, const Node& top)
{
    LayoutFile file{path, writeLayout(top, nullptr), {}};
    top.collectFiles(file.files);
    return file;
}

// The format must take exactly one int; text past 63 characters is cut.
std::string twoDigits(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

LayoutFile welcome()
{
    Node top = root("welcome", geo::kScreenWidth, geo::kScreenHeight);
    // Scaling about the screen's centre spreads the growth evenly: 1363 units become 1706, about
    // 171 more above and below.
    top.add(sprite("bg", "game/p002_hair/bg/bg001.png").at(geo::kCentreX, geo::kScreenHeight / 2).scale(kTallScale, kTallScale));
    top.add(sprite("title", "welcome/title.png").at(geo::kCentreX, 1060));
    // The three customers stand in turn on the salon floor, each in a look of her own.
    struct Customer {
        float x, scale;
        int r, g, b;
    };
    // Per customer: x, scale and a tint, where 255, 255, 255 leaves the skeleton's own colours
    // unchanged.
    const Customer customers[3] = {{384, 1.4f, 255, 255, 255}, {400, 1.32f, 255, 236, 214}, {370, 1.45f, 250, 226, 240}};
    for (int i = 1; i <= 3; ++i) {
        const Customer& c = customers[i - 1];
        // The three share one skeleton file and animation and differ in place, size and tint; the
        // first starts visible.
        top.add(spine(twoDigits("model%02i", i), "skeleton/customer/customer.json", "idle")
                    .at(c.x, 230)
                    .scale(c.scale, c.scale)
                    .color(c.r, c.g, c.b)
                    .visible(i == 1));
    }
    top.add(button("play", "welcome/play.png").at(geo::kCentreX, 850));
    return finish(kWelcomeFile, top);
}

// Where the five wall frames hang: three above, two below.
geo::Point wallFrame(int n)
{
    // n counts from 1, as the node names do, and must lie within 1 to kWallFrames, because it
    // indexes the table unchecked.
    static const geo::Point frames[kWallFrames] = {{170, 980}, {384, 1000}, {598, 980}, {277, 760}, {491, 760}};
    return frames[n - 1];
}

LayoutFile salonMain()
{
    Node top = root("p001_main", geo::kScreenWidth, geo::kScreenHeight);
    top.add(sprite("bg", "game/p002_hair/bg/bg002.png").at(geo::kCentreX, geo::kScreenHeight / 2).scale(kTallScale, kTallScale));
    for (int n = 1; n <= kWallFrames; ++n) {
        // The scale fits a 240 x 300 picture into the frame's box: 168 / 240 and 210 / 300 both
        // give 0.7.
        const geo::Point at = wallFrame(n);
        top.add(sprite("photo_" + std::to_string(n), twoDigits("game/p001_main/photowall/photo%02i.png", n))
                    .at(at)
                    .scale(kWallPhotoWidth / 240.0f, kWallPhotoHeight / 300.0f));
    }
    top.add(sprite("free_mode", "p001_main/free_mode.png").at(200, 400));
    top.add(sprite("copy_mode", "p001_main/copy_mode.png").at(568, 400));
    // A second loop, so that the sparkles come after the photos and doors and are drawn over them.
    // Taking the place from wallFrame again keeps a sparkle on its photo if the frames are moved.
    for (int n = 1; n <= kWallFrames; ++n)
        top.add(particle(twoDigits("photo%02i_particle", n), "particles/star.plist").at(wallFrame(n)).visible(false));
    top.add(particle("free_mode_particle", "particles/star.plist").at(200, 400).visible(false));
    top.add(particle("copy_mode_particle", "particles/star.plist").at(568, 400).visible(false));
    return finish(kMainFile, top);
}

LayoutFile photoDialog()
{
    constexpr float kWidth = 700, kHeight = 1000;
    Node top = root("p001_photo", kWidth, kHeight);
    top.add(card("bg", kWidth, kHeight, kWidth / 2, kHeight / 2));
    // Dropping an album photo inside this area puts it on the wall.
    top.add(panel("addPhotoLayer", 360, 460).at(kWidth / 2 - 180, 500));
    // Centred in the drop area, which is placed by its lower left corner: 170 + 360 / 2 = 350 and
    // 500 + 460 / 2 = 730.
    top.add(sprite("photo", "game/p001_main/photowall/photo01.png")
                .at(kWidth / 2, 730)
                .scale(kDialogPhotoWidth / 240.0f, kDialogPhotoHeight / 300.0f));
    top.add(card("photo_bg_small", 640, 440, kWidth / 2, 260).visible(false));
    for (int k = 1; k <= kAlbumSlots; ++k) {
        // Three columns, two rows. The division by 3 is done in integers before the conversion to
        // float, which gives the row: k = 5 has column 1 and row 1, so x = 350 and y = 160.
        // Converting first would put the slots on a slope.
        const float x = 150 + 200 * float((k - 1) % 3), y = 365 - 205 * float((k - 1) / 3);
        top.add(sprite(twoDigits("photo_small%02i", k), "p001_photo/slot.png").at(x, y).scale(0.17f, 0.17f));
    }
    // The tip and its background share the album card's centre and start hidden, as the card does.
    // The background is added first so the words lie on it.
    top.add(sprite("tip_bg", "p001_photo/tip_bg.png").at(kWidth / 2, 260).visible(false));
    top.add(text("tip", "Take a photo of a finished look\nto hang it on the wall!", 30, kWidth / 2, 260).visible(false));
    top.add(sprite("close", "dialog/close.png").at(kWidth - 40, kHeight - 40));
    return finish(kPhotoFile, top);
}

LayoutFile levelList()
{
    constexpr float kWidth = 700, kHeight = 1000, kPageWidth = 600, kPageHeight = 760;
    Node top = root("p001_level", kWidth, kHeight);
    top.add(card("bg", kWidth, kHeight, kWidth / 2, kHeight / 2));
    top.add(text("title", "Choose a customer", 44, kWidth / 2, kHeight - 70));
    // Holds the three page markers, at x = 300, 350 and 400, centred under the pages.
    Node scene = Node("SingleNodeObjectData", "Scene");
    for (int p = 1; p <= 3; ++p)
        scene.add(sprite("page_" + std::to_string(p), "game/p001_main/level/page.png")
                      .at(kWidth / 2 - 50 + 50 * float(p - 1), 60));
    // The node is moved into the tree, so its children have to be added before this and the local
    // must not be used afterwards. The same holds for the buttons, pages and page view below.
    top.add(std::move(scene));

    // Clipping hides the neighbouring pages, which lie side by side at x = 0, 600 and 1200 in a
    // view 600 wide. The view's x of 50 leaves equal margins in the 700 of the dialog.
    Node pages = pageView("PageView_1", false, kPageWidth, kPageHeight).at(50, 110).set("ClipAble", true);
    for (int p = 1; p <= 3; ++p) {
        Node page = panel(twoDigits("page%02d", p), kPageWidth, kPageHeight).at(kPageWidth * float(p - 1), 0);
        for (int slot = 0; slot < kLevelsPerPage; ++slot) {
            // Numbers run on across pages: page 2, slot 0 is level 7, and page 3, slot 5 is level
            // 18. The number picks both the node's name and the target picture.
            const int level = kLevelsPerPage * (p - 1) + slot + 1;
            // Columns at 100, 300 and 500 and rows at 575 and 275; slot / 3 is an integer division
            // that gives the row.
            const float x = 100 + 200 * float(slot % 3), y = 575 - 300 * float(slot / 3);
            // This local hides the drawing function of the same name within the loop.
            Node levelButton = sprite(twoDigits("leve%02d", level), "game/p001_main/level/button.png").at(x, y);
            // Children are placed from the button's lower left corner. At half size a 300 x 400
            // target spans 15 to 165 across and 25 to 225 up, within the 180 x 230 frame.
            levelButton.add(sprite("target", twoDigits("game/p002_hair/target/target%02d.png", level))
                                .at(90, 125)
                                .scale(0.5f, 0.5f));
            levelButton.add(sprite("star_bg", "game/p001_main/level/star_bg.png").at(90, 0));
            // The star background is 160 wide and centred at 90, so it starts at x = 10; its empty
            // stars at 32, 80 and 128 therefore fall at 42, 90 and 138, the places used here.
            for (int s = 1; s <= 3; ++s)
                levelButton.add(sprite("star" + std::to_string(s), "game/p001_main/level/star.png")
                                    .at(42 + 48 * float(s - 1), 2)
                                    .visible(false));
            page.add(std::move(levelButton));
        }
        pages.add(std::move(page));
    }
    top.add(std::move(pages));
    top.add(sprite("close", "dialog/close.png").at(kWidth - 40, kHeight - 40));
    return finish(kLevelFile, top);
}

// The words' height of 177 comes from turning the picture's rows around: the frame's middle row is
// (8 + 238) / 2 = 123 from the top, which is 300 - 123 = 177 from the bottom. Redrawing the bubble
// means working this out again.
LayoutFile speech()
{
    Node top = root("p002_hair", geo::kScreenWidth, geo::kScreenHeight);
    // Its frame's top stays 118 below the top of the screen, clear of the menu and next buttons.
    Node bubble = sprite("bubble", "p002_hair/bubble.png").at(geo::kCentreX, geo::kScreenHeight - 260);
    // The words sit in the middle of the bubble's frame (picture rows 8 to 238 of 300).
    bubble.add(text("dia_text", "fid_p002_dialog", 30, 310, 177).set("IsCustomSize", true).size(540, 200));
    top.add(std::move(bubble));
    return finish(kBubbleFile, top);
}

} // namespace

bool writeSalonPictures(Output& out)
{
    struct Picture {
        const char* file;
        Canvas canvas;
    };
    // Building the array draws all the pictures; the loop below only encodes and writes them.
    Picture pictures[] = {
        {"welcome/play.png", playButton()},
        {"welcome/title.png", title()},
        {"p001_main/free_mode.png", door(false)},
        {"p001_main/copy_mode.png", door(true)},
        {"p001_photo/slot.png", albumSlot()},
        {"p001_photo/tip_bg.png", tipBackground()},
        {"game/p001_main/level/button.png", levelButton()},
        {"game/p001_main/level/star.png", levelStar()},
        {"game/p001_main/level/star_bg.png", levelStarBackground()},
        {"p002_hair/bubble.png", speechBubble()},
    };
    bool ok = true;
    for (const Picture& p : pictures) {
        const std::vector<uint8_t> png = p.canvas.encodePng();
        // Because ok is tested last, a failed picture does not stop the later ones from being
        // written, yet the function still returns false. An empty encoding is not written.
        ok = !png.empty() && out.write(p.file, png) && ok;
    }
    return ok;
}

std::vector<LayoutFile> salonLayouts() { return {welcome(), salonMain(), photoDialog(), levelList(), speech()}; }

} // namespace content::layout
