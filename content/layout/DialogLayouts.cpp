/*
 * Draws the dialogs' small pictures and builds the layouts that place them. A layout function
 * makes a root node, adds the card, texts and sprites to it, and hands the tree to finish, which
 * turns it into a LayoutFile. The snapshot alone also has a timeline. Pictures and layouts are
 * tied together by path only: a sprite names a "dialog/..." file, and the table in
 * writeDialogPictures must hold the same name. Layout positions count y upward, while the cairo
 * drawing counts it downward.
 */
#include "content/layout/DialogLayouts.h"

#include <cmath>
#include <string>

#include "content/common/Canvas.h"
#include "content/common/CustomerGeometry.h"
#include "content/layout/LayoutPaths.h"

namespace content::layout {

namespace {

namespace geo = content::geometry;
using namespace dialogs;

const Rgb kCream = Rgb::bytes(255, 248, 236);
const Rgb kBerry = Rgb::bytes(196, 40, 64);
const Rgb kPine = Rgb::bytes(40, 140, 90);
const Rgb kGold = Rgb::bytes(240, 190, 70);

// Fills and outlines the current path. The stroke is centred on the path, so half its width covers
// the fill and half lies outside. The path is used up, so callers can start the next shape without
// clearing it.
void fillStroke(cairo_t* cr, const Rgb& fill, const Rgb& line, double width)
{
    fill.use(cr);
    cairo_fill_preserve(cr);
    line.use(cr);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The nine-slice dialog card: cream with a berry rim and 32-pixel corners.
Canvas frame()
{
    Canvas c(96, 96);
    // The corner has to fit in the 32 pixels that card() leaves unstretched: inset 4 plus radius
    // 26 ends at 30. The rim, 7 wide, reaches out to half a pixel from the edge.
    roundRect(c.cr(), 4, 4, 88, 88, 26);
    fillStroke(c.cr(), kCream, kBerry, 7);
    return c;
}

// A berry disc with a white cross.
Canvas closeButton()
{
    Canvas c(80, 80);
    cairo_t* cr = c.cr();
    cairo_arc(cr, 40, 40, 36, 0, 2 * M_PI);
    fillStroke(cr, kBerry, kCream, 5);
    kCream.use(cr);
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Both strokes cross at the disc's centre, 40, 40, and run 14 pixels either way. They start on
    // an empty path because fillStroke has consumed the disc.
    cairo_move_to(cr, 26, 26), cairo_line_to(cr, 54, 54);
    cairo_move_to(cr, 54, 26), cairo_line_to(cr, 26, 54);
    cairo_stroke(cr);
    return c;
}

// A green pill with a white tick.
Canvas confirmButton()
{
    Canvas c(200, 84);
    cairo_t* cr = c.cr();
    roundRect(cr, 3, 3, 194, 78, 38);
    fillStroke(cr, kPine, kCream, 5);
    kCream.use(cr);
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 76, 44), cairo_line_to(cr, 94, 60), cairo_line_to(cr, 126, 26);
    cairo_stroke(cr);
    return c;
}

// A plain berry pill for buttons with a title.
Canvas pill()
{
    Canvas c(200, 84);
    roundRect(c.cr(), 3, 3, 194, 78, 38);
    fillStroke(c.cr(), kBerry, kCream, 5);
    return c;
}

// The photo frame: a gold card with snowflake dots around the picture's place.
Canvas snapshotFrame()
{
    Canvas c{int(kSnapshotBgWidth), int(kSnapshotBgHeight)};
    cairo_t* cr = c.cr();
    roundRect(cr, 6, 6, kSnapshotBgWidth - 12, kSnapshotBgHeight - 12, 40);
    fillStroke(cr, kGold, kCream, 10);
    for (int i = 0; i < 14; ++i) {
        // Dots step 41 pixels to the right, from x 30 to 563, and alternate between 60 and 30
        // pixels from the top. Filling inside the loop clears the path, so no line joins one dot
        // to the next.
        cairo_arc(cr, 30 + (i * 41) % 540, i % 2 ? 30 : 60, 6, 0, 2 * M_PI);
        kCream.use(cr);
        cairo_fill(cr);
    }
    return c;
}

// What the picture placeholder shows in the editor; the game replaces it.
Canvas photoHint()
{
    Canvas c(64, 64);
    roundRect(c.cr(), 2, 2, 60, 60, 8);
    fillStroke(c.cr(), Rgb::bytes(210, 220, 235), kCream, 3);
    return c;
}

// A round button of the snapshot's button row.
Canvas snapButton()
{
    Canvas c(110, 110);
    cairo_t* cr = c.cr();
    cairo_arc(cr, 55, 55, 50, 0, 2 * M_PI);
    fillStroke(cr, kBerry, kCream, 6);
    cairo_arc(cr, 55, 55, 18, 0, 2 * M_PI);
    kCream.use(cr);
    cairo_fill(cr);
    return c;
}

// A plain white tile; snapshot() scales it up to cover the screen.
Canvas flash()
{
    Canvas c(64, 64);
    cairo_set_source_rgb(c.cr(), 1, 1, 1);
    cairo_paint(c.cr());
    return c;
}

Node root(const std::string& name, float width, float height)
{
    return Node("GameLayerObjectData", name).size(width, height);
}

// Turns a finished tree into a LayoutFile: its JSON plus the files that the tree and the timeline
// refer to. Call it last, as nodes or keys added afterwards would be missing from the result. A
// null timeline means a layout without animation.
LayoutFile finish(const std::string& path, const Node& top, const Timeline* timeline)
{
    LayoutFile file{path, writeLayout(top, timeline), {}};
    top.collectFiles(file.files);
    if (timeline)
        timeline->collectFiles(file.files);
    return file;
}

constexpr float kCardWidth = 600, kCardHeight = 640;

// The stretched card. On the 96-pixel picture, origin 32 and size 32 mark the middle ninth, so the
// 32-pixel borders keep their shape when the card grows to 600 x 640.
Node card()
{
    return imageView("bg", "dialog/frame.png", kCardWidth, kCardHeight)
        .set("Scale9Enable", true)
        .set("Scale9OriginX", 32).set("Scale9OriginY", 32)
        .set("Scale9Width", 32).set("Scale9Height", 32)
        .at(kCardWidth / 2, kCardHeight / 2);
}

// Centred text in the dialogs' dark berry tone. Labels on a button chain another color() to get
// cream instead.
Node text(const std::string& name, const std::string& words, float size, float x, float y)
{
    return label(name, words, size)
        .set("HorizontalAlignmentType", "HT_Center")
        .set("VerticalAlignmentType", "VT_Center")
        .color(120, 30, 50)
        .at(x, y);
}

Node closeSprite() { return sprite("close", "dialog/close.png").at(kCardWidth - 40, kCardHeight - 40); }

LayoutFile infoDialog()
{
    Node top = root("infoDialog", kCardWidth, kCardHeight);
    top.add(card());
    top.add(text("title", "Frostlocks", 48, kCardWidth / 2, kCardHeight - 110));
    top.add(text("info", "A snowy salon for little stylists.\nCut, curl and colour,\nthen take a photo!", 30,
                 kCardWidth / 2, kCardHeight / 2 + 40));
    // Three buttons, each with its label "text"; the game writes the labels and fits each into
    // the size of "text_limited".
    const char* const buttons[][2] = {{"contact_us", "Contact Us"}, {"like_us", "Like Us"}, {"rate_us", "Rate Us"}};
    // The pills stand at x 105, 300 and 495. Scaled to 0.85 they are 170 wide, which leaves 25
    // between them and 20 to the card's edges. The label's 100, 42 is the middle of the unscaled
    // 200 x 84 pill, because a child is placed in its parent's own coordinates.
    for (int i = 0; i < 3; ++i)
        top.add(sprite(buttons[i][0], "dialog/pill.png")
                    .at(105 + 195 * float(i), 150)
                    .scale(0.85f, 0.85f)
                    .add(text("text", buttons[i][1], 30, 100, 42).color(255, 248, 236)));
    // Half of 176 is 88, so this box is centred on the card, from x 212 to 388.
    top.add(layer("text_limited", 176, 64).at(kCardWidth / 2 - 88, 28));
    top.add(closeSprite());
    return finish(kInfoFile, top, nullptr);
}

LayoutFile confirmDialog()
{
    Node top = root("confirmDialog", kCardWidth, kCardHeight);
    top.add(card());
    top.add(text("question", "Start a new style?", 40, kCardWidth / 2, kCardHeight / 2 + 60));
    top.add(sprite("confirm", "dialog/confirm.png").at(kCardWidth / 2, 130));
    top.add(closeSprite());
    return finish(kConfirmFile, top, nullptr);
}

// The close button sits in a hidden group: the back key must not press it.
LayoutFile hiddenCloseDialog()
{
    Node top = root("hiddenCloseDialog", kCardWidth, kCardHeight);
    top.add(card());
    top.add(text("wait", "Please wait...", 40, kCardWidth / 2, kCardHeight / 2));
    // The group is hidden but the sprite's own flag isn't changed, so code that looks for a
    // pressable close button has to consider the parents too.
    top.add(Node("SingleNodeObjectData", "closeGroup").visible(false).add(closeSprite()));
    return finish(kHiddenCloseFile, top, nullptr);
}

// The card with neither a close nor a confirm node, so there is nothing for a search by those
// names to find.
LayoutFile plainDialog()
{
    Node top = root("plainDialog", kCardWidth, kCardHeight);
    top.add(card());
    top.add(text("note", "No buttons here:\nthe back key closes me.", 36, kCardWidth / 2, kCardHeight / 2));
    return finish(kPlainFile, top, nullptr);
}

// The photo frame. The flash covers the window, then the frame flies in from below; on close it
// drops away. Only positions and opacity are animated: the game scales "mainLayer" to the
// picture's shape and to the screen.
LayoutFile snapshot()
{
    // These tags tie the timeline's tracks to their nodes, so the two must differ and match the
    // actionTag calls below.
    constexpr int kMain = 401, kFlash = 402;
    constexpr float kMainX = geo::kCentreX, kMainY = 700;
    Node top = root("snapshot", geo::kScreenWidth, geo::kScreenHeight);
    Node main = panel("mainLayer", kSnapshotBgWidth, kSnapshotBgHeight)
                    .anchor(0.5f, 0.5f)
                    .at(kMainX, kMainY)
                    .actionTag(kMain);
    main.add(sprite("bg", "dialog/snapshot_frame.png").at(kSnapshotBgWidth / 2, kSnapshotBgHeight / 2));
    // Leaves (600 - 520) / 2 = 40 on either side. The picture spans y 190 to 710, clear of the
    // button row, whose buttons end near 145.
    const float picX = (kSnapshotBgWidth - kSnapshotPic) / 2, picY = 190;
    main.add(panel("pic", kSnapshotPic, kSnapshotPic)
                 .at(picX, picY)
                 .add(sprite("picHint", "dialog/photo_hint.png").at(kSnapshotPic / 2, kSnapshotPic / 2)));
    main.add(sprite("close", "dialog/close.png").at(kSnapshotBgWidth - 30, kSnapshotBgHeight - 30));
    const char* const words[] = {"Share", "E-mail", "Photos", "My Album"};
    // Buttons stand at x 90, 230, 370 and 510. Names count from 1, so the first pair is "button1"
    // with "text1".
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        // The label hangs below its button: touching the label presses the button.
        main.add(sprite("button" + n, "dialog/snap_button.png")
                     .at(90 + 140 * float(i), 95)
                     .scale(0.9f, 0.9f)
                     .add(text("text" + n, words[i], 26, 55, -16).color(255, 248, 236)));
    }
    top.add(std::move(main));
    // The picture is 64 pixels wide, and the extra 1 in the scale adds a spare tile: a 640-pixel
    // screen gets 11 x 64 = 704. Opacity 0 keeps it out of sight until "aniFlash" plays.
    top.add(sprite("flash", "dialog/flash.png")
                .at(geo::kCentreX, geo::kScreenHeight / 2)
                .scale(geo::kScreenWidth / 64.0f + 1, geo::kScreenHeight / 64.0f + 1)
                .alpha(0)
                .actionTag(kFlash));

    Timeline t(60);
    // The three animations are ranges of one timeline, so the tracks below have to agree with
    // these frame numbers. If a range moves, its keys must move with it.
    t.animation("aniFlash", 0, 12).animation("aniShow", 12, 36).animation("aniClose", 40, 56);
    t.track(kFlash, "Alpha").alpha(0, 0).alpha(3, 255).alpha(12, 0).alpha(60, 0);
    // The frame waits at y -500 while the flash plays. It is 760 high and anchored in its middle,
    // so its top is then at -120, below the screen. Frames 36 to 40 hold the resting place, so
    // closing starts where showing ended.
    t.track(kMain, "Position")
        .position(0, kMainX, -500)
        .position(12, kMainX, -500)
        .position(36, kMainX, kMainY, Ease::BackOut)
        .position(40, kMainX, kMainY)
        .position(56, kMainX, -600, Ease::QuadIn);
    // Fading in ends at frame 24, halfway through the flight, so the frame is already solid when
    // it settles.
    t.track(kMain, "Alpha").alpha(0, 0).alpha(12, 0).alpha(24, 255).alpha(40, 255).alpha(56, 0);
    return finish(kSnapshotFile, top, &t);
}

} // namespace

bool writeDialogPictures(Output& out)
{
    bool ok = true;
    // Pairs a path with the function that draws it. A new picture needs a row here as well as a
    // node that uses it.
    const struct {
        const char* file;
        Canvas (*draw)();
    } pictures[] = {{"dialog/frame.png", frame},
                    {"dialog/close.png", closeButton},
                    {"dialog/confirm.png", confirmButton},
                    {"dialog/pill.png", pill},
                    {"dialog/snapshot_frame.png", snapshotFrame},
                    {"dialog/photo_hint.png", photoHint},
                    {"dialog/snap_button.png", snapButton},
                    {"dialog/flash.png", flash}};
    for (const auto& p : pictures) {
        const std::vector<uint8_t> png = p.draw().encodePng();
        // The old value of ok stands last, so after one failure the remaining pictures are still
        // drawn and written. An empty encoding isn't written and turns the result false.
        ok = !png.empty() && out.write(p.file, png) && ok;
    }
    return ok;
}

std::vector<LayoutFile> dialogLayouts()
{
    return {infoDialog(), confirmDialog(), hiddenCloseDialog(), plainDialog(), snapshot()};
}

} // namespace content::layout
