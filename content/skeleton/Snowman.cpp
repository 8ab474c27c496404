// The testbed's skeleton: a snowman that shows every feature of the runtime — a bone chain
// with a spinning star, a scarf mesh weighted over two bones, an additive glow whose colour
// pulses, a draw-order change, an event, and three animations to mix between.

#include <cmath>
#include <string>

#include "content/art/Shapes.h"
#include "content/skeleton/Rig.h"

namespace rig {

namespace {

namespace palette = art::palette;

// Shared by all three balls of the snowman. The gradient's inner circle lies up and to the left of
// the middle, which puts the highlight there, and the ellipse keeps 3 pixels from the canvas edge
// so that the outline is not cut off.
void drawBall(cairo_t* cr, double w, double h)
{
    cairo_pattern_t* shade = cairo_pattern_create_radial(w * 0.38, h * 0.35, 4, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgb(shade, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.80, 0.88, 0.97);
    art::ellipsePath(cr, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
    cairo_set_source(cr, shade);
    // Preserving the path lets the stroke below outline the same ellipse. The context holds its
    // own reference to the pattern, so ours can be dropped before that stroke.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    art::stroke(cr, content::Rgb::bytes(120, 150, 190), 3);
}

void drawBase(cairo_t* cr, double w, double h) { drawBall(cr, w, h); }

void drawMiddle(cairo_t* cr, double w, double h)
{
    drawBall(cr, w, h);
    for (int i = 0; i < 3; ++i) {
        // The buttons sit at 0.3, 0.5 and 0.7 of the height: 42, 70 and 98 on the 140 high canvas.
        art::ellipsePath(cr, w / 2, h * 0.3 + i * h * 0.2, 7, 7);
        art::fill(cr, palette::kInk);
    }
}

void drawHead(cairo_t* cr, double w, double h)
{
    drawBall(cr, w, h);
    for (const double side : {-1.0, 1.0}) {
        art::ellipsePath(cr, w / 2 + side * 20, h * 0.42, 6, 7);
        art::fill(cr, palette::kInk);
    }
    cairo_move_to(cr, w / 2, h * 0.52);
    cairo_line_to(cr, w / 2 + 34, h * 0.58);
    cairo_line_to(cr, w / 2, h * 0.62);
    cairo_close_path(cr);
    art::fillStroke(cr, palette::kOrange, 2);
    for (int i = -2; i <= 2; ++i) {
        // The outer dots are raised to bend the mouth into a smile: the middle one sits at 0.74 h,
        // its neighbours 3 pixels higher and the ends 6 pixels higher.
        art::ellipsePath(cr, w / 2 + i * 11, h * 0.74 + std::abs(i) * -3.0, 3.5, 3.5);
        art::fill(cr, palette::kInk);
    }
}

// For h = 96 the crown spans y 6 to 78, the band 54 to 66 and the brim 74 to 90. The brim is
// painted last to cover the crown's lower edge.
void drawHat(cairo_t* cr, double w, double h)
{
    art::roundRectPath(cr, w * 0.2, 6, w * 0.6, h - 24, 6);
    art::fillStroke(cr, palette::kNavy, 3);
    art::roundRectPath(cr, w * 0.2, h - 42, w * 0.6, 12, 3);
    art::fill(cr, palette::kRed);
    art::roundRectPath(cr, 4, h - 22, w - 8, 16, 8);
    art::fillStroke(cr, palette::kNavy, 3);
}

// The art:: prefix is needed, since the bare name would find this function instead.
void drawStar(cairo_t* cr, double w, double h) { art::drawStar(cr, w / 2, h / 2, w / 2 - 4, palette::kGold, 3); }

void drawGlow(cairo_t* cr, double w, double h)
{
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.85, 0.3, 0.9);
    // The outer stop is fully transparent and lies at half the width, so on a square canvas the
    // glow fades out before its edges. Beyond that circle the pattern repeats the last stop, which
    // keeps the corners clear as well.
    cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.6, 0.1, 0.0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// Lies along +x with the shoulder end on the left, so that the arm bone's rotation alone aims it.
// The branch and its two twigs form one path and are stroked together, which joins them without
// outlines crossing.
void drawStick(cairo_t* cr, double w, double h)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 6, h / 2);
    cairo_line_to(cr, w - 8, h / 2);
    cairo_move_to(cr, w * 0.7, h / 2);
    cairo_line_to(cr, w - 12, 5);
    cairo_move_to(cr, w * 0.75, h / 2);
    cairo_line_to(cr, w - 4, h - 6);
    art::stroke(cr, palette::kBrown, 7);
}

void drawScarf(cairo_t* cr, double w, double h)
{
    art::roundRectPath(cr, 2, 2, w - 4, h - 4, 10);
    art::fillStroke(cr, palette::kRed, 3);
    // At w = 150 the stripes start at 16, 42, 68, 94 and 120; the next, at 146, would fall beyond
    // the limit of 142.
    for (double x = 16; x < w - 8; x += 26) {
        cairo_rectangle(cr, x, 5, 10, h - 10);
        art::fill(cr, palette::kSnow);
    }
}

// The scarf around the neck: 4 x 2 vertices; the top row hangs mostly on the head (bone 3), the
// bottom row on the middle ball (bone 2). Setup world positions: middle (0, 160), head (0, 285).
std::string scarfMesh()
{
    // Each vertex is written as its bone count, then bone index, local x, local y and weight for
    // each bone. The indices follow the order of the bones in json(), so inserting a bone before
    // "head" there means changing them here.
    std::string uvs, vertices;
    const double xs[4] = {-70, -23, 23, 70};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            const double x = xs[column];
            // World y points up while v points down, so row 0 is the upper edge at 300 and takes v
            // = 0, the top of the picture.
            const double y = row == 0 ? 300 : 262;
            if (!uvs.empty()) {
                uvs += ", ";
                vertices += ",  ";
            }
            uvs += num(column / 3.0) + ", " + std::to_string(row);
            // Both bones must describe the same world point in the setup pose. The first vertex is
            // 140 above the middle ball and 15 above the head, giving "2, 2, -70, 140, 0.3, 3,
            // -70, 15, 0.7": 160 + 140 and 285 + 15 are both 300, and the weights add up to 1. The
            // x needs no shift because both bones stand at x 0 without rotation.
            if (row == 0)
                vertices += "2, 2, " + num(x) + ", " + num(y - 160) + ", 0.3, 3, " + num(x) + ", " + num(y - 285) +
                            ", 0.7";
            else
                vertices += "1, 2, " + num(x) + ", " + num(y - 160) + ", 1";
        }
    }
    // Vertices are numbered row * 4 + column, so the cell right of column c uses c, c + 1, c + 4
    // and c + 5. Its two triangles share the diagonal from c + 1 to c + 4.
    return R"({ "type": "mesh", "path": "scarf", "width": 150, "height": 40, "hull": 8, "uvs": [ )" + uvs +
           R"( ], "triangles": [ 0, 1, 4, 4, 1, 5, 1, 2, 5, 5, 2, 6, 2, 3, 6, 6, 3, 7 ], "vertices": [ )" + vertices +
           " ] }";
}

// Built at run time because the scarf's computed mesh is spliced into the skin; the remaining text
// is fixed.
std::string json()
{
    // Slots run from back to front, with the glow just behind the star on the same bone. The star
    // bone follows the hat's position but not its tilt. In "dance" the offset 5 moves armL from
    // slot place 0 to 5, in front of the body, scarf and other arm; the key at time 0 without
    // offsets restores the setup order. Animated angles add to the setup rotation, so in "jump"
    // the arms rise to 160 - 60 = 100 and 20 + 60 = 80 degrees. "land" fires at 0.8, when the root
    // is back at its starting height.
    return R"({
  "skeleton": { "hash": "snowman", "spine": "3.8", "x": -110, "y": 0, "width": 220, "height": 470 },
  "bones": [
    { "name": "root" },
    { "name": "base", "parent": "root" },
    { "name": "middle", "parent": "base", "y": 160 },
    { "name": "head", "parent": "middle", "y": 125 },
    { "name": "hat", "parent": "head", "y": 108 },
    { "name": "star", "parent": "hat", "y": 100, "transform": "noRotationOrReflection" },
    { "name": "armL", "parent": "middle", "x": -62, "y": 70, "rotation": 160, "length": 110 },
    { "name": "armR", "parent": "middle", "x": 62, "y": 70, "rotation": 20, "length": 110 },
    { "name": "handR", "parent": "armR", "x": 100 }
  ],
  "slots": [
    { "name": "armL", "bone": "armL", "attachment": "stick" },
    { "name": "base", "bone": "base", "attachment": "base" },
    { "name": "middle", "bone": "middle", "attachment": "middle" },
    { "name": "head", "bone": "head", "attachment": "head" },
    { "name": "scarf", "bone": "middle", "attachment": "scarf" },
    { "name": "armR", "bone": "armR", "attachment": "stick" },
    { "name": "hat", "bone": "hat", "attachment": "hat" },
    { "name": "glow", "bone": "star", "attachment": "glow", "color": "ffffffb0", "blend": "additive" },
    { "name": "star", "bone": "star", "attachment": "star" }
  ],
  "skins": { "default": {
    "armL": { "stick": { "x": 50, "width": 110, "height": 34 } },
    "armR": { "stick": { "x": 50, "scaleY": -1, "width": 110, "height": 34 } },
    "base": { "base": { "y": 88, "width": 210, "height": 180 } },
    "middle": { "middle": { "y": 62, "width": 160, "height": 140 } },
    "head": { "head": { "y": 58, "width": 126, "height": 118 } },
    "scarf": { "scarf": )" + scarfMesh() + R"( },
    "hat": { "hat": { "y": 42, "width": 110, "height": 96 } },
    "glow": { "glow": { "width": 130, "height": 130 } },
    "star": { "star": { "width": 60, "height": 60 } }
  } },
  "events": { "land": { "int": 1 } },
  "animations": {
    "idle": {
      "bones": {
        "middle": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 3 }, { "time": 1, "angle": 0 },
                                { "time": 1.5, "angle": -3 }, { "time": 2, "angle": 0 } ] },
        "head": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": -5 }, { "time": 1, "angle": 0 },
                              { "time": 1.5, "angle": 5 }, { "time": 2, "angle": 0 } ] },
        "star": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 2, "angle": -360 } ] }
      },
      "slots": { "glow": { "color": [ { "time": 0, "color": "ffffff60" }, { "time": 1, "color": "ffffffff" },
                                      { "time": 2, "color": "ffffff60" } ] } }
    },
    "dance": {
      "bones": {
        "armL": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.25, "angle": -45 }, { "time": 0.5, "angle": 0 },
                              { "time": 0.75, "angle": -45 }, { "time": 1, "angle": 0 } ] },
        "armR": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.25, "angle": 45 }, { "time": 0.5, "angle": 0 },
                              { "time": 0.75, "angle": 45 }, { "time": 1, "angle": 0 } ] },
        "middle": { "rotate": [ { "time": 0, "angle": 8 }, { "time": 0.5, "angle": -8 }, { "time": 1, "angle": 8 } ] },
        "head": { "rotate": [ { "time": 0, "angle": -10 }, { "time": 0.5, "angle": 10 }, { "time": 1, "angle": -10 } ] },
        "base": { "translate": [ { "time": 0 }, { "time": 0.5, "x": 14 }, { "time": 1 } ] },
        "star": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": -360 } ] }
      },
      "drawOrder": [ { "time": 0 }, { "time": 0.5, "offsets": [ { "slot": "armL", "offset": 5 } ] } ]
    },
    "jump": {
      "bones": {
        "root": { "translate": [ { "time": 0, "curve": [0.2, 0.8, 0.5, 1] }, { "time": 0.4, "y": 70, "curve": [0.5, 0, 0.8, 0.2] },
                                 { "time": 0.8 } ] },
        "armL": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.4, "angle": -60 }, { "time": 0.8, "angle": 0 } ] },
        "armR": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.4, "angle": 60 }, { "time": 0.8, "angle": 0 } ] }
      },
      "events": [ { "time": 0.8, "name": "land" } ]
    }
  }
})";
}

} // namespace

Files snowman()
{
    // Names and sizes must agree with the attachments in json(). "stick" serves both arms, and
    // "scarf" is reached through the mesh's path.
    const std::vector<Part> parts = {
        {"base", 210, 180, drawBase}, {"middle", 160, 140, drawMiddle}, {"head", 126, 118, drawHead},
        {"hat", 110, 96, drawHat},    {"star", 60, 60, drawStar},       {"glow", 130, 130, drawGlow},
        {"stick", 110, 34, drawStick}, {"scarf", 150, 40, drawScarf},
    };
    // Three rows result: base, middle and glow; head, hat, star and scarf; then stick alone, for a
    // page of 512 by 340.
    const Sheet sheet = pack(parts, 512);
    return {"skeleton/testbed/snowman", json(), atlasText("snowman.png", sheet), sheet.page.encodePng()};
}

} // namespace rig
