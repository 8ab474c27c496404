// The welcome scene's customer: a child in a Christmas jumper who idles, waves and hops for
// joy. Bones: root -> body -> head -> hair, body -> armL / armR; the face slot switches
// between a smile and a grin.

#include <cmath>

#include "content/art/Shapes.h"
#include "content/skeleton/Rig.h"

namespace rig {

namespace {

using art::Pt;
namespace palette = art::palette;

const content::Rgb kSkin = content::Rgb::bytes(255, 218, 190);
const content::Rgb kCheek = content::Rgb::bytes(255, 150, 160, 0.7);
const content::Rgb kHair = content::Rgb::bytes(168, 104, 62);

// Paints from back to front, each shape hiding the raw edge of the one before. On the 210 high
// canvas the legs start at y 158, under the skirt's hem at 164; the jumper ends at 114, below the
// skirt's top at 105, and the trim from 100 to 116 covers that seam.
void drawBody(cairo_t* cr, double w, double h)
{
    // Boots and legs at the bottom, a green skirt, a red jumper with a white trim on top.
    for (const double side : {-1.0, 1.0}) {
        // The factor -1 or 1 mirrors a shape about the middle of the canvas. The boot has to
        // follow its leg: it starts at h - 24 while the leg runs on to h - 12.
        art::roundRectPath(cr, w / 2 + side * 24 - 11, h - 52, 22, 40, 8);
        art::fillStroke(cr, kSkin, 3);
        art::roundRectPath(cr, w / 2 + side * 24 - 17, h - 24, 34, 20, 9);
        art::fillStroke(cr, palette::kBrown, 3);
    }
    art::polyline(cr, {{w / 2 - 42, h - 105}, {w / 2 + 42, h - 105}, {w / 2 + 62, h - 46}, {w / 2 - 62, h - 46}},
                  true);
    art::fillStroke(cr, palette::kGreen, 4);
    art::roundRectPath(cr, w / 2 - 52, 12, 104, h - 108, 30);
    art::fillStroke(cr, palette::kRed, 4);
    art::roundRectPath(cr, w / 2 - 54, h - 110, 108, 16, 8);
    art::fillStroke(cr, palette::kSnow, 3);
    art::ellipsePath(cr, w / 2, 16, 30, 10);
    art::fillStroke(cr, palette::kSnow, 3);
    art::drawSnowflake(cr, w / 2, 72, 18, palette::kSnow, 4);
}

void drawHead(cairo_t* cr, double w, double h)
{
    for (const double side : {-1.0, 1.0}) {
        // The ears are centred exactly on the face's left and right edge, 62 from the middle, and
        // are painted first so that the face covers their inner halves.
        art::ellipsePath(cr, w / 2 + side * 62, h / 2 + 6, 13, 17);
        art::fillStroke(cr, kSkin, 3);
    }
    art::ellipsePath(cr, w / 2, h / 2, 62, 64);
    art::fillStroke(cr, kSkin, 4);
    for (const double side : {-1.0, 1.0}) {
        art::ellipsePath(cr, w / 2 + side * 23, h / 2 + 2, 8, 11);
        art::fill(cr, palette::kInk);
        // The highlight sits 3 pixels nearer the middle than the eye's centre, so the two eyes
        // mirror each other. It must come after the dark fill to be seen.
        art::ellipsePath(cr, w / 2 + side * 20, h / 2 - 3, 3, 3.5);
        art::fill(cr, palette::kWhite);
        art::ellipsePath(cr, w / 2 + side * 38, h / 2 + 22, 12, 7);
        art::fill(cr, kCheek);
    }
}

void drawSmile(cairo_t* cr, double w, double h)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // With y pointing down, cairo's angles grow clockwise on screen, so going from 0.2 pi to 0.8
    // pi passes through the bottom and bends the mouth upwards at its ends. For h = 30 the radius
    // is 18 and the lowest point is y 22, which leaves room for the stroke.
    cairo_arc(cr, w / 2, 4, h - 12, art::kPi * 0.2, art::kPi * 0.8);
    art::stroke(cr, palette::kInk, 4);
}

void drawGrin(cairo_t* cr, double w, double h)
{
    cairo_move_to(cr, w / 2 - 22, 8);
    // The curve gets three quarters of the way to its control points: for h = 40 they lie at y 38
    // and the lip's lowest point at 8 + 0.75 * 30 = 30.5. Closing the path draws the straight
    // upper lip.
    cairo_curve_to(cr, w / 2 - 18, h - 2, w / 2 + 18, h - 2, w / 2 + 22, 8);
    cairo_close_path(cr);
    art::fillStroke(cr, palette::kDeepRed, palette::kInk, 3);
    art::ellipsePath(cr, w / 2, h - 14, 9, 5);
    art::fill(cr, palette::kPink);
}

// The bun is painted before the bob, which hides its lower part; the bow comes last to lie over
// both.
void drawHair(cairo_t* cr, double w, double h)
{
    // A bob framing the face, with a bun and a red bow on top.
    art::ellipsePath(cr, w / 2, 26, 26, 22);
    art::fillStroke(cr, kHair, 4);
    // Runs from the lower left tip over the crown to the lower right tip, then back along the
    // fringe. The last curve ends on the starting point, so the outline has no gap; move both
    // points together.
    cairo_move_to(cr, 14, h - 4);
    cairo_curve_to(cr, 0, 40, 40, 26, w / 2, 28);
    cairo_curve_to(cr, w - 40, 26, w, 40, w - 14, h - 4);
    cairo_curve_to(cr, w - 30, h - 30, w - 40, 80, w / 2 + 10, 72);
    cairo_curve_to(cr, w / 2 - 20, 92, 40, 70, 14, h - 4);
    cairo_close_path(cr);
    art::fillStroke(cr, kHair, 4);
    art::drawBow(cr, w / 2 + 30, 22, 34, palette::kRed, 3);
}

// Hand, sleeve and cuff are painted in that order so that the cuff hides the joint: at w = 100 the
// sleeve ends at x 70, where the hand begins, and the cuff covers 60 to 72.
void drawArm(cairo_t* cr, double w, double h)
{
    // Along +x: the sleeve from the shoulder, then the hand.
    art::ellipsePath(cr, w - 16, h / 2, 14, 14);
    art::fillStroke(cr, kSkin, 3);
    art::roundRectPath(cr, 4, h / 2 - 15, w - 34, 30, 14);
    art::fillStroke(cr, palette::kRed, 3);
    art::roundRectPath(cr, w - 40, h / 2 - 16, 12, 32, 5);
    art::fillStroke(cr, palette::kSnow, 2);
}

// Slots are listed from back to front, so armL lies behind the body and armR before it. Animated
// angles add to a bone's setup rotation: in "wave" armR swings between -60 + 100 = 40 and 70
// degrees, and in "happy" the arms reach -120 - 115 = -235, the same as 125, and 55, mirror images
// of each other. The "cheer" event fires at 0.3, the top of the hop. "idle" and "wave" end on the
// pose they start with, so they can loop without a jump.
const char* kJson = R"({
  "skeleton": { "hash": "customer", "spine": "3.8", "x": -100, "y": 0, "width": 200, "height": 360 },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "y": 10 },
    { "name": "head", "parent": "body", "y": 190 },
    { "name": "hair", "parent": "head", "y": 74 },
    { "name": "armL", "parent": "body", "x": -50, "y": 168, "rotation": -120, "length": 100 },
    { "name": "armR", "parent": "body", "x": 50, "y": 168, "rotation": -60, "length": 100 }
  ],
  "slots": [
    { "name": "armL", "bone": "armL", "attachment": "arm" },
    { "name": "body", "bone": "body", "attachment": "body" },
    { "name": "armR", "bone": "armR", "attachment": "arm" },
    { "name": "head", "bone": "head", "attachment": "head" },
    { "name": "face", "bone": "head", "attachment": "smile" },
    { "name": "hair", "bone": "hair", "attachment": "hair" }
  ],
  "skins": { "default": {
    "armL": { "arm": { "x": 42, "width": 100, "height": 40 } },
    "armR": { "arm": { "x": 42, "scaleY": -1, "width": 100, "height": 40 } },
    "body": { "body": { "y": 100, "width": 150, "height": 210 } },
    "head": { "head": { "y": 62, "width": 150, "height": 140 } },
    "face": { "smile": { "y": 34, "width": 70, "height": 30 }, "grin": { "y": 32, "width": 70, "height": 40 } },
    "hair": { "hair": { "y": 2, "width": 170, "height": 150 } }
  } },
  "events": { "cheer": { "string": "yay" } },
  "animations": {
    "idle": {
      "bones": {
        "body": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 1.5 }, { "time": 1, "angle": 0 },
                              { "time": 1.5, "angle": -1.5 }, { "time": 2, "angle": 0 } ],
                  "scale": [ { "time": 0, "curve": [0.4, 0, 0.6, 1] }, { "time": 1, "x": 1, "y": 1.02, "curve": [0.4, 0, 0.6, 1] },
                             { "time": 2 } ] },
        "head": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": -3 }, { "time": 1, "angle": 0 },
                              { "time": 1.5, "angle": 3 }, { "time": 2, "angle": 0 } ] },
        "armL": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 5 }, { "time": 2, "angle": 0 } ] },
        "armR": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": -5 }, { "time": 2, "angle": 0 } ] }
      }
    },
    "wave": {
      "bones": {
        "armR": { "rotate": [ { "time": 0, "angle": 100 }, { "time": 0.3, "angle": 130 }, { "time": 0.6, "angle": 100 },
                              { "time": 0.9, "angle": 130 }, { "time": 1.2, "angle": 100 } ] },
        "head": { "rotate": [ { "time": 0, "angle": -6 }, { "time": 1.2, "angle": -6 } ] },
        "armL": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.6, "angle": 6 }, { "time": 1.2, "angle": 0 } ] }
      },
      "slots": { "face": { "attachment": [ { "time": 0, "name": "grin" } ] } }
    },
    "happy": {
      "bones": {
        "root": { "translate": [ { "time": 0, "curve": [0.2, 0.8, 0.5, 1] }, { "time": 0.3, "y": 40, "curve": [0.5, 0, 0.8, 0.2] },
                                 { "time": 0.6 }, { "time": 1 } ] },
        "armL": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.25, "angle": -115 }, { "time": 0.75, "angle": -115 },
                              { "time": 1, "angle": 0 } ] },
        "armR": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.25, "angle": 115 }, { "time": 0.75, "angle": 115 },
                              { "time": 1, "angle": 0 } ] }
      },
      "slots": { "face": { "attachment": [ { "time": 0, "name": "grin" }, { "time": 0.9, "name": "smile" } ] } },
      "events": [ { "time": 0.3, "name": "cheer" } ]
    }
  }
})";

} // namespace

Files customer()
{
    // The names become atlas regions and must equal the attachment names in kJson, and the sizes
    // must equal the width and height given there. Both arm slots use the one "arm" picture.
    const std::vector<Part> parts = {
        {"body", 150, 210, drawBody}, {"head", 150, 140, drawHead}, {"smile", 70, 30, drawSmile},
        {"grin", 70, 40, drawGrin},   {"hair", 170, 150, drawHair}, {"arm", 100, 40, drawArm},
    };
    // On a 512 wide page body, hair and head fill the first row; grin, arm and smile go to a
    // second one at y 214, which makes the page 256 high.
    const Sheet sheet = pack(parts, 512);
    // The page name inside the atlas text has to match the last part of the file name, to which
    // the generator adds ".png".
    return {"skeleton/customer/customer", kJson, atlasText("customer.png", sheet), sheet.page.encodePng()};
}

} // namespace rig
