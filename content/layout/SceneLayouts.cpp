/*
 * Draws four small pictures and builds the loading scene and the placeholder scene from them. Both
 * layouts start with the same stretched night sky and pass their tree to finish, which writes the
 * text and lists the files needed. The loading scene also carries a timeline, linked to its nodes
 * by the action tags the two share. Pictures are written through writeScenePictures, and layouts
 * refer to them by path, so the names on both sides must agree.
 */
#include "content/layout/SceneLayouts.h"

#include <cmath>
#include <string>

#include "content/common/Canvas.h"
#include "content/common/CustomerGeometry.h"

namespace content::layout {

namespace {

namespace geo = content::geometry;
using namespace scenes;

const Rgb kNightTop = Rgb::bytes(24, 36, 86);
const Rgb kNightBottom = Rgb::bytes(86, 60, 140);
const Rgb kSnow = Rgb::bytes(250, 252, 255);
const Rgb kBerry = Rgb::bytes(196, 40, 64);
const Rgb kCream = Rgb::bytes(255, 248, 236);

// A night sky, dark at the top; stretched over the screen.
Canvas night()
{
    // A small canvas is enough for a smooth gradient; screenBackground divides by 96 and 170 to
    // stretch it, so a new size has to be carried over there.
    Canvas c(96, 170, true);
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 170);
    cairo_pattern_add_color_stop_rgb(sky, 0, kNightTop.r, kNightTop.g, kNightTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, kNightBottom.r, kNightBottom.g, kNightBottom.b);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    return c;
}

// A six-armed snowflake.
Canvas snowflake()
{
    Canvas c(160, 160);
    cairo_t* cr = c.cr();
    // Puts the origin at the middle, so that the arms can be turned about it and the hub drawn at
    // 0, 0.
    cairo_translate(cr, 80, 80);
    kSnow.use(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 10);
    for (int arm = 0; arm < 6; ++arm) {
        // Each arm is drawn pointing up and turned by a multiple of 60 degrees. Restoring undoes
        // the turn; without it the rotations would add up from arm to arm.
        cairo_save(cr);
        cairo_rotate(cr, arm * M_PI / 3);
        cairo_move_to(cr, 0, 0), cairo_line_to(cr, 0, -68);
        cairo_move_to(cr, 0, -40), cairo_line_to(cr, -18, -58);
        cairo_move_to(cr, 0, -40), cairo_line_to(cr, 18, -58);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // The last restore removed the arm's turn but kept the shift to the middle, which was made
    // before the loop.
    cairo_arc(cr, 0, 0, 14, 0, 2 * M_PI);
    cairo_fill(cr);
    return c;
}

Canvas dot()
{
    Canvas c(28, 28);
    cairo_arc(c.cr(), 14, 14, 12, 0, 2 * M_PI);
    kSnow.use(c.cr());
    cairo_fill(c.cr());
    return c;
}

// A berry pill for the stand-in scene's buttons.
Canvas pill()
{
    Canvas c(200, 84);
    cairo_t* cr = c.cr();
    const double r = 38;
    cairo_new_sub_path(cr);
    // Two half circles, right and then left. Cairo joins the first to the second with the bottom
    // edge, and closing the path adds the top one.
    cairo_arc(cr, 197 - r, 3 + r, r, -M_PI / 2, M_PI / 2);
    cairo_arc(cr, 3 + r, 3 + r, r, M_PI / 2, 3 * M_PI / 2);
    cairo_close_path(cr);
    kBerry.use(cr);
    cairo_fill_preserve(cr);
    kCream.use(cr);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    return c;
}

Node root(const std::string& name)
{
    return Node("GameLayerObjectData", name).size(geo::kScreenWidth, geo::kScreenHeight);
}

// Covers the tallest screen (1706 units) too; the layout is centred on the screen.
Node screenBackground()
{
    // The extra 0.1 in each scale makes the sky slightly larger than needed: 170 rows at about
    // 10.135 give 1723 units against 1706, so no gap shows at the edges.
    constexpr float kTallestHeight = 1706.0f;
    return sprite("bg", "scene/night.png")
        .at(geo::kCentreX, geo::kScreenHeight / 2)
        .scale(geo::kScreenWidth / 96.0f + 0.1f, kTallestHeight / 170.0f + 0.1f);
}

Node text(const std::string& name, const std::string& words, float size, float x, float y)
{
    return label(name, words, size)
        .set("HorizontalAlignmentType", "HT_Center")
        .set("VerticalAlignmentType", "VT_Center")
        .color(255, 248, 236)
        .at(x, y);
}

// The timeline may be null for a still scene. When there is one, its files are added to those of
// the tree.
LayoutFile finish(const std::string& path, const Node& top, const Timeline* timeline)
{
    LayoutFile file{path, writeLayout(top, timeline), {}};
    top.collectFiles(file.files);
    if (timeline)
        timeline->collectFiles(file.files);
    return file;
}

// The snowflake turns once a second; the dots light up one after another.
LayoutFile loading()
{
    // The action tags tie timeline tracks to nodes. The dots take 510, 511 and 512, so kFlake must
    // stay outside that range.
    constexpr int kFlake = 501, kDot = 510;
    constexpr float kY = geo::kScreenHeight / 2;
    Node top = root("loading");
    top.add(screenBackground());
    top.add(sprite("flake", "scene/snowflake.png").at(geo::kCentreX, kY + 60).actionTag(kFlake));
    top.add(text("title", "Loading", 44, geo::kCentreX, kY - 90));
    for (int i = 0; i < 3; ++i)
        top.add(sprite("dot" + std::to_string(i + 1), "scene/dot.png")
                    .at(geo::kCentreX - 40 + 40 * float(i), kY - 160)
                    .alpha(60)
                    .actionTag(kDot + i));
    Timeline t(60);
    t.animation("aniLoading", 0, 60);
    // A full turn ends in the position it began in, so the animation can repeat without a jump.
    t.track(kFlake, "RotationSkew").rotationSkew(0, 0, 0).rotationSkew(60, 360, 360);
    // Dot i peaks at frame 10 + 15 * i and is dim again 15 frames later: peaks at 10, 25 and 40,
    // so one dot has faded just as the next is brightest. The last returns at frame 55, which
    // keeps the keys in order before 60. Starting and ending at 60, the alpha the nodes are given
    // above, makes the loop seamless.
    for (int i = 0; i < 3; ++i)
        t.track(kDot + i, "Alpha").alpha(0, 60).alpha(10 + 15 * i, 255).alpha(25 + 15 * i, 60).alpha(60, 60);
    return finish(kLoadingFile, top, &t);
}

// What a scene shows until its own layout exists: its name, a note and a way to every scene.
LayoutFile placeholder()
{
    Node top = root("scenePlaceholder");
    top.add(screenBackground());
    top.add(text("title", "Scene", 64, geo::kCentreX, 1000));
    top.add(text("note", "This scene is still being built.", 30, geo::kCentreX, 920));
    for (int i = 0; i < kPlaceholderButtons; ++i) {
        const std::string n = std::to_string(i + 1);
        // Rows of three at x = 164, 384 and 604, each row 120 lower: button 5 has i = 4, so it
        // stands at 384, 440. Pills 200 wide leave gaps of 20.
        const float x = 164 + 220 * float(i % 3), y = 560 - 120 * float(i / 3);
        // The number is a child of the pill, and 100, 42 is the middle of its 200 x 84 picture.
        top.add(sprite("goto" + n, "scene/pill.png").at(x, y).add(text("gotoText" + n, n, 40, 100, 42)));
    }
    return finish(kPlaceholderFile, top, nullptr);
}

} // namespace

bool writeScenePictures(Output& out)
{
    bool ok = true;
    // The table holds functions and not canvases, so a picture is drawn when the loop reaches it
    // and is released before the next.
    const struct {
        const char* file;
        Canvas (*draw)();
    } pictures[] = {{"scene/night.png", night}, {"scene/snowflake.png", snowflake}, {"scene/dot.png", dot},
                    {"scene/pill.png", pill}};
    for (const auto& p : pictures) {
        const std::vector<uint8_t> png = p.draw().encodePng();
        // Testing ok last lets the loop go on writing after a failure while still reporting it; an
        // empty encoding is skipped and counts as one.
        ok = !png.empty() && out.write(p.file, png) && ok;
    }
    return ok;
}

std::vector<LayoutFile> sceneLayouts() { return {loading(), placeholder()}; }

} // namespace content::layout
