#pragma once
// Small drawing helpers every picture family shares: points, paths through points, the
// cartoon look (fill + darker outline), and a few Christmas motifs.

#include "content/common/Canvas.h"

#include <cmath>
#include <vector>

namespace art {

using content::Canvas;
using content::Rgb;

constexpr double kPi = 3.14159265358979323846;

struct Pt {
    double x = 0.0, y = 0.0;
    Pt operator+(const Pt& o) const { return {x + o.x, y + o.y}; }
    Pt operator-(const Pt& o) const { return {x - o.x, y - o.y}; }
    Pt operator*(double s) const { return {x * s, y * s}; }
    Pt lerp(const Pt& o, double t) const { return {x + (o.x - x) * t, y + (o.y - y) * t}; }
    double length() const { return std::sqrt(x * x + y * y); }
};

// The cartoon outline of a colour: darker and a little more saturated.
Rgb outlineOf(const Rgb& fill);

// Path helpers (they only build the path).
void polyline(cairo_t* cr, const std::vector<Pt>& pts, bool close);
void smoothPath(cairo_t* cr, const std::vector<Pt>& pts, bool close); // Catmull-Rom through the points
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);

// Fill the current path with the shaded two-tone look and outline it (a design-size outline:
// lineWidth is widened for large shapes); the path is consumed.
void fillStroke(cairo_t* cr, const Rgb& fill, const Rgb& outline, double lineWidth);
// The same without shading and with the line width as given (fine details, exact colours).
void flatFillStroke(cairo_t* cr, const Rgb& fill, const Rgb& outline, double lineWidth);
void fillStroke(cairo_t* cr, const Rgb& fill, double lineWidth); // outline from the fill
void stroke(cairo_t* cr, const Rgb& colour, double lineWidth);
void fill(cairo_t* cr, const Rgb& colour);

// Motifs, centred on (cx, cy).
void drawSnowflake(cairo_t* cr, double cx, double cy, double r, const Rgb& colour, double lineWidth);
void drawStar(cairo_t* cr, double cx, double cy, double r, const Rgb& fill, double lineWidth);
void drawHeart(cairo_t* cr, double cx, double cy, double size, const Rgb& fill, double lineWidth);
void drawSparkle(cairo_t* cr, double cx, double cy, double r, const Rgb& colour);
void drawGem(cairo_t* cr, double cx, double cy, double r, const Rgb& fill, double lineWidth);
void drawPearl(cairo_t* cr, double cx, double cy, double r, const Rgb& fill);
void drawBow(cairo_t* cr, double cx, double cy, double size, const Rgb& fill, double lineWidth);
void drawCandyCane(cairo_t* cr, double cx, double cy, double height, double lineWidth);
void drawHolly(cairo_t* cr, double cx, double cy, double size, double lineWidth);
void drawBauble(cairo_t* cr, double cx, double cy, double r, const Rgb& fill, double lineWidth);
void drawBell(cairo_t* cr, double cx, double cy, double size, const Rgb& fill, double lineWidth);
void drawGift(cairo_t* cr, double cx, double cy, double size, const Rgb& box, const Rgb& ribbon, double lineWidth);
void drawTree(cairo_t* cr, double cx, double baseY, double height, double lineWidth, bool lights);
void drawFlower(cairo_t* cr, double cx, double cy, double r, const Rgb& petals, const Rgb& middle, double lineWidth);
void drawCrossedCircle(cairo_t* cr, double cx, double cy, double r, double lineWidth); // the "none" sign

// Named colours of the salon palette.
namespace palette {
constexpr Rgb kWhite = Rgb::bytes(255, 255, 255);
constexpr Rgb kSnow = Rgb::bytes(246, 250, 255);
constexpr Rgb kInk = Rgb::bytes(74, 44, 52);        // the darkest outline we use
constexpr Rgb kRed = Rgb::bytes(226, 46, 58);
constexpr Rgb kDeepRed = Rgb::bytes(170, 24, 44);
constexpr Rgb kGreen = Rgb::bytes(46, 160, 84);
constexpr Rgb kPine = Rgb::bytes(28, 112, 70);
constexpr Rgb kGold = Rgb::bytes(250, 196, 48);
constexpr Rgb kSilver = Rgb::bytes(206, 214, 226);
constexpr Rgb kPink = Rgb::bytes(255, 136, 184);
constexpr Rgb kRose = Rgb::bytes(242, 96, 140);
constexpr Rgb kLilac = Rgb::bytes(184, 136, 236);
constexpr Rgb kSky = Rgb::bytes(120, 196, 250);
constexpr Rgb kIce = Rgb::bytes(190, 232, 255);
constexpr Rgb kBlue = Rgb::bytes(64, 112, 220);
constexpr Rgb kNavy = Rgb::bytes(40, 52, 120);
constexpr Rgb kMint = Rgb::bytes(120, 222, 184);
constexpr Rgb kOrange = Rgb::bytes(255, 150, 50);
constexpr Rgb kBrown = Rgb::bytes(140, 86, 50);
constexpr Rgb kWood = Rgb::bytes(176, 112, 64);
constexpr Rgb kCream = Rgb::bytes(255, 244, 222);
constexpr Rgb kPurple = Rgb::bytes(140, 70, 200);
constexpr Rgb kTeal = Rgb::bytes(30, 170, 170);
constexpr Rgb kYellow = Rgb::bytes(255, 226, 80);
} // namespace palette

} // namespace art
