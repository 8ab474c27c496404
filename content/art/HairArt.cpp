#include "content/art/HairArt.h"

#include <algorithm>
#include <cstdio>

namespace art {
namespace g = content::geometry;

namespace {

// How one style shapes every hanging kind.
enum class Tip { Pointed, Blunt, Lobes, Ringlets, Teeth, Puffs };
enum class Wave { None, Sine, Triangle };

struct StyleLook {
    double volume;        // extra width at the sides
    Wave wave;            // the whole lock sways by this
    double waveAmp, wavePeriod;
    double bumpAmp, bumpPeriod;  // scallops along the edges
    Tip tip;
    int tipCount;         // locks at the tip of a half (twice that across the back hair)
};

constexpr StyleLook kLooks[kHairStyles] = {
    {0.0, Wave::Sine, 5.0, 190.0, 0.0, 1.0, Tip::Pointed, 3},      // 1 natural: soft, pointed ends
    {-8.0, Wave::None, 0.0, 1.0, 0.0, 1.0, Tip::Blunt, 1},          // 2 straight: sleek, blunt cut
    {10.0, Wave::Sine, 17.0, 120.0, 0.0, 1.0, Tip::Lobes, 3},       // 3 big soft waves
    {16.0, Wave::Sine, 7.0, 44.0, 9.0, 44.0, Tip::Ringlets, 3},     // 4 springy ringlets
    {8.0, Wave::Triangle, 12.0, 50.0, 0.0, 1.0, Tip::Teeth, 4},     // 5 crimped zigzag
    {30.0, Wave::Sine, 4.0, 80.0, 13.0, 62.0, Tip::Puffs, 3},       // 6 fluffy curls
};

// The silhouette of a kind, as distances from the centre line (model units).
struct KindShape {
    double capRx;          // half width of the hair dome at ear height
    double outerGrow;      // how far the outer edge widens down to the shoulders
    bool hasInner;         // halves have a face-side edge; the back hair is one symmetric piece
    double partY;          // inner edge: where it leaves the centre line
    double templeDx, templeY;
    double sideDx;         // inner edge at ear height
    double innerGrow;      // inner edge change down to the shoulders (negative: towards the middle)
    double shineU0, shineU1;
};

KindShape shapeOf(HairKind kind)
{
    switch (kind) {
    case HairKind::Bot: return {196.0, 44.0, false, 0, 0, 0, 0, 0, 0.2, 0.8};
    case HairKind::Mid: return {176.0, 30.0, true, 1066.0, 124.0, 986.0, 138.0, -22.0, 0.1, 0.55};
    case HairKind::Top: return {166.0, 14.0, true, g::kHairline, 110.0, g::kTempleY, 118.0, -10.0, 0.12, 0.7};
    case HairKind::BotFront: return {156.0, 8.0, true, g::kBotFrontAnchor.y - 32.0, 96.0, 1050.0, 118.0, -30.0, 0.3, 0.8};
    default: return {};
    }
}

using Tones = HairTones;

double smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Depth of a point below the ear line, 0 at the ear, 1 at the shoulders.
double hang(double y) { return std::max(0.0, (g::kHeadCentre.y - y) / (g::kHeadCentre.y - 600.0)); }

double sway(const StyleLook& look, double y)
{
    const double d = g::kHeadCentre.y - y;
    const double ramp = smoothstep(0.0, 70.0, d);
    const double phase = d / look.wavePeriod;
    switch (look.wave) {
    case Wave::Sine: return look.waveAmp * ramp * std::sin(phase * 2 * kPi);
    case Wave::Triangle: {
        const double f = phase - std::floor(phase);
        return look.waveAmp * ramp * (f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    }
    case Wave::None: break;
    }
    return 0.0;
}

double bump(const StyleLook& look, double y, double phase)
{
    if (look.bumpAmp <= 0)
        return 0.0;
    const double d = g::kHeadCentre.y - y;
    return look.bumpAmp * smoothstep(0.0, 40.0, d) * std::abs(std::sin(kPi * (d / look.bumpPeriod + phase)));
}

// Height of the tip edge above the tip line at u (0 outer .. 1 inner, or across the back).
double tipDepth(const StyleLook& look, int locks, double u)
{
    const double v = u * locks;
    const int lock = std::min(locks - 1, int(v));
    const double f = v - lock;              // 0..1 inside the lock
    static constexpr double kLift[] = {0.0, 12.0, 5.0, 16.0, 3.0, 10.0, 7.0, 14.0};
    const double lift = kLift[lock % 8];
    switch (look.tip) {
    case Tip::Pointed: return lift + 34.0 * std::pow(std::abs(2 * f - 1), 0.8);
    case Tip::Blunt: return 6.0 * std::pow(std::abs(2 * u - 1), 4.0);
    case Tip::Lobes: return lift * 0.6 + 22.0 * (1 - std::sqrt(std::max(0.0, 1 - (2 * f - 1) * (2 * f - 1))));
    case Tip::Ringlets: return lift * 0.5 + 26.0 * (1 - std::sqrt(std::max(0.0, 1 - (2 * f - 1) * (2 * f - 1))));
    case Tip::Teeth: return 26.0 * std::abs(2 * f - 1);
    case Tip::Puffs: return lift * 0.8 + 30.0 * (1 - std::sqrt(std::max(0.0, 1 - (2 * f - 1) * (2 * f - 1))));
    }
    return 0.0;
}

struct Piece {
    std::vector<Pt> outer;      // apex -> outer tip (model space)
    std::vector<Pt> inner;      // parting -> inner tip; for the back hair the mirrored outer edge
    std::vector<Pt> tip;        // outer tip -> inner tip
    int capSamples = 0;         // outer[0..capSamples] is the dome
};

Piece buildPiece(HairKind kind, const StyleLook& look, double tipY)
{
    const KindShape ks = shapeOf(kind);
    const g::HairSpot& spot = g::hairSpot(kind);
    const double cx = g::kCentreX, cy = g::kHeadCentre.y;
    const double apexY = spot.anchor.y + 2.0;
    const double ry = apexY - cy;
    const double rx = ks.capRx + look.volume;
    const int capN = 36;
    Piece p;
    p.capSamples = capN;

    // The dome, from the crown down to ear height.
    for (int i = 0; i <= capN; ++i) {
        const double th = (double(i) / capN) * kPi / 2;
        double r = rx;
        if (look.bumpAmp > 0)
            r += look.bumpAmp * 0.6 * std::abs(std::sin(th * 7.0)) * smoothstep(0.2, 0.6, th);
        p.outer.push_back({cx - r * std::sin(th), cy + ry * std::cos(th)});
    }
    if (ks.hasInner) {
        // parting -> temple (curved), temple -> ear height
        const Pt part{cx, ks.partY}, temple{cx - ks.templeDx, ks.templeY}, side{cx - ks.sideDx, cy};
        const Pt ctrl{cx - ks.templeDx * 0.75, ks.partY + 4.0};
        const int half = capN / 2;
        for (int i = 0; i <= capN; ++i) {
            if (i <= half) {
                const double t = double(i) / half;
                const Pt a = part.lerp(ctrl, t), b = ctrl.lerp(temple, t);
                p.inner.push_back(a.lerp(b, t));
            } else {
                const double t = double(i - half) / (capN - half);
                p.inner.push_back(temple.lerp(side, t));
            }
        }
    }
    // The hanging part, shared heights for both edges.
    const double step = 5.0;
    for (double y = cy - step;; y -= step) {
        const bool last = y <= tipY;
        const double yy = last ? tipY : y;
        const double s = hang(yy);
        const double w = sway(look, yy);
        const double dxOuter = rx + ks.outerGrow * std::min(s, 1.0) + bump(look, yy, 0.0);
        p.outer.push_back({cx - dxOuter + w, yy});
        if (ks.hasInner) {
            double dxInner = ks.sideDx + ks.innerGrow * std::min(s, 1.0) - bump(look, yy, 0.5);
            dxInner = std::min(dxInner, dxOuter - 26.0);
            p.inner.push_back({cx - dxInner + w, yy});
        }
        if (last)
            break;
    }
    if (!ks.hasInner)
        for (const Pt& o : p.outer)
            p.inner.push_back({2 * cx - o.x, o.y});

    const Pt a = p.outer.back(), b = p.inner.back();
    const int locks = ks.hasInner ? look.tipCount : look.tipCount * 2;
    const int m = 60;
    for (int i = 0; i <= m; ++i) {
        const double u = double(i) / m;
        const Pt q = a.lerp(b, u);
        p.tip.push_back({q.x, tipY + tipDepth(look, locks, u)});
    }
    return p;
}

std::vector<Pt> toPicture(HairKind kind, const std::vector<Pt>& model)
{
    const g::HairSpot& spot = g::hairSpot(kind);
    std::vector<Pt> out;
    out.reserve(model.size());
    for (const Pt& m : model) {
        const g::Point q = g::toPicture(spot, {float(m.x), float(m.y)});
        out.push_back({q.x, q.y});
    }
    return out;
}

void massPath(cairo_t* cr, const std::vector<Pt>& outer, const std::vector<Pt>& tip, const std::vector<Pt>& inner,
              bool halves, double width)
{
    std::vector<Pt> all = outer;
    all.insert(all.end(), tip.begin() + 1, tip.end() - 1);
    all.insert(all.end(), inner.rbegin(), inner.rend());
    if (halves) {
        // close along the centre line, beyond the picture edge so the anchor corner is solid hair
        all.push_back({width + 6.0, inner.front().y});
        all.push_back({width + 6.0, -6.0});
        all.push_back({outer.front().x, -6.0});
    }
    polyline(cr, all, true);
}

std::vector<Pt> strand(const std::vector<Pt>& outer, const std::vector<Pt>& inner, double u, size_t from, size_t to)
{
    std::vector<Pt> s;
    for (size_t i = from; i < to && i < outer.size(); ++i)
        s.push_back(outer[i].lerp(inner[i], u));
    return s;
}


// Strand lines, shine and curl marks inside the clipped mass.
void drawHairDetails(cairo_t* cr, const Piece& pic, const StyleLook& look, const Tones& t, const HairPaint& paint,
                     bool halves)
{
    const size_t n = pic.outer.size();
    const Rgb line = t.shade;
    const Rgb dark = paint.pattern == HairPaint::Pattern::Rainbow ? Rgb::bytes(70, 30, 80, 0.5) : t.outline;

    if (paint.pattern == HairPaint::Pattern::Highlights)
        for (double u : {0.3, 0.72}) {
            smoothPath(cr, strand(pic.outer, pic.inner, u, 2, n), false);
            stroke(cr, paint.streak, 11.0);
        }
    // shade band along the face side
    if (halves && paint.pattern != HairPaint::Pattern::Rainbow) {
        smoothPath(cr, strand(pic.outer, pic.inner, 0.97, size_t(pic.capSamples / 2), n), false);
        stroke(cr, t.shade, 10.0);
    }
    // strands
    const double us[] = {0.18, 0.34, 0.5, 0.66, 0.82};
    for (int i = 0; i < 5; ++i) {
        const size_t from = size_t(2 + (i % 2) * 3);
        const size_t to = n - size_t(2 + (i * 7) % 5);
        smoothPath(cr, strand(pic.outer, pic.inner, us[i], from, to), false);
        stroke(cr, line, 2.6);
    }
    // shine along the dome and a glint down the lock
    {
        const double alpha = 1.0;
        const size_t c0 = size_t(pic.capSamples * 0.12), c1 = size_t(pic.capSamples * 0.45);
        for (double u : {0.3, 0.42}) {
            smoothPath(cr, strand(pic.outer, pic.inner, u, c0, c1), false);
            stroke(cr, t.light.withAlpha(alpha), u < 0.35 ? 6.0 : 3.5);
        }
        if (n > size_t(pic.capSamples) + 24) {
            smoothPath(cr, strand(pic.outer, pic.inner, 0.42, size_t(pic.capSamples) + 6,
                                  size_t(pic.capSamples) + 20), false);
            stroke(cr, t.light.withAlpha(alpha), 5.0);
        }
    }
    // curl marks
    if (look.tip == Tip::Ringlets || look.tip == Tip::Puffs) {
        const double r = look.tip == Tip::Ringlets ? 8.0 : 10.0;
        for (size_t i = size_t(pic.capSamples) + 6; i + 4 < n; i += size_t(look.bumpPeriod / 5.0)) {
            for (double u : {0.25, 0.62}) {
                const Pt c = pic.outer[i].lerp(pic.inner[i], u + ((i / 3) % 2) * 0.08);
                cairo_new_sub_path(cr);
                cairo_arc(cr, c.x, c.y, r, 0.2 * kPi, 1.6 * kPi);
                stroke(cr, dark, 2.4);
            }
        }
        // spirals in the tip locks
        const int locks = halves ? look.tipCount : look.tipCount * 2;
        for (int l = 0; l < locks; ++l) {
            const size_t idx = size_t((l + 0.5) / locks * (pic.tip.size() - 1));
            const Pt c{pic.tip[idx].x, pic.tip[idx].y - 22.0};
            cairo_new_sub_path(cr);
            for (int s = 0; s <= 40; ++s) {
                const double a = s * 0.32;
                const double rr = 2.0 + s * 0.34;
                const double x = c.x + rr * std::cos(a), y = c.y + rr * std::sin(a) * 0.9;
                if (s == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            stroke(cr, dark, 2.4);
        }
    }
    if (look.wave == Wave::Triangle) {
        for (double u : {0.26, 0.58}) {
            smoothPath(cr, strand(pic.outer, pic.inner, u, size_t(pic.capSamples), n - 3), false);
            stroke(cr, dark.withAlpha(0.7), 2.0);
        }
    }
}

} // namespace

HairPaint plainHairPaint() { return {kDyeing004, HairPaint::Pattern::Plain, {}}; }

HairTones hairTones(const HairPaint& p)
{
    if (p.pattern == HairPaint::Pattern::Rainbow)
        return {p.base, Rgb::bytes(70, 30, 80, 0.35), palette::kWhite.withAlpha(0.6), Rgb::bytes(96, 52, 104)};
    return {p.base, p.base.darker(0.16), p.base.lighter(0.42), outlineOf(p.base)};
}

void fillHairPath(cairo_t* cr, const HairPaint& paint, double top, double height)
{
    if (paint.pattern == HairPaint::Pattern::Rainbow) {
        cairo_pattern_t* grad = cairo_pattern_create_linear(0, top, 0, top + height);
        const Rgb bands[] = {Rgb::bytes(238, 64, 84), Rgb::bytes(255, 150, 54), Rgb::bytes(250, 214, 60),
                             Rgb::bytes(84, 196, 110), Rgb::bytes(70, 150, 236), Rgb::bytes(160, 96, 222)};
        for (int i = 0; i < 6; ++i)
            cairo_pattern_add_color_stop_rgb(grad, 0.08 + i * 0.17, bands[i].r, bands[i].g, bands[i].b);
        cairo_set_source(cr, grad);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(grad);
    } else {
        paint.base.use(cr);
        cairo_fill_preserve(cr);
    }
}

Rgb dyeColour(int i)
{
    static constexpr int kRgb[22][3] = {
        {105, 45, 28}, {170, 85, 46}, {224, 165, 53}, {215, 130, 82}, {229, 127, 121}, {255, 126, 154},
        {234, 106, 216}, {254, 113, 189}, {202, 96, 255}, {138, 116, 252}, {76, 94, 246}, {81, 143, 235},
        {83, 174, 233}, {120, 221, 253}, {20, 204, 161}, {616 & 0xff, 202, 66}, {197, 170, 144}, {191, 148, 166},
        {163, 158, 208}, {255, 255, 255}, {216, 34, 76}, {40, 24, 20}};
    const int k = std::clamp(i, 1, 22) - 1;
    return Rgb::bytes(kRgb[k][0], kRgb[k][1], kRgb[k][2]);
}

const std::vector<HairFolder>& readyHairFolders()
{
    using P = HairPaint::Pattern;
    static const std::vector<HairFolder> folders = {
        {"hair_brown", {dyeColour(1), P::Plain, {}}},
        {"hair_lightbrown", {dyeColour(2), P::Plain, {}}},
        {"hair_pink", {dyeColour(8), P::Plain, {}}},
        {"hair_blue", {dyeColour(14), P::Plain, {}}},
        {"hair_white", {dyeColour(20), P::Plain, {}}},
        {"hair_red", {dyeColour(21), P::Plain, {}}},
        {"hair_black", {dyeColour(22), P::Plain, {}}},
        {"hair_colorful", {Rgb::bytes(250, 214, 60), P::Rainbow, {}}},
        {"hair_highlights", {Rgb::bytes(128, 74, 42), P::Highlights, Rgb::bytes(246, 210, 134)}},
    };
    return folders;
}

std::string hairFileName(HairKind kind, int style, int length)
{
    char buf[64];
    switch (kind) {
    case HairKind::Bot: std::snprintf(buf, sizeof buf, "hairBot/hair_bot%i_%i.png", style, length); break;
    case HairKind::Mid: std::snprintf(buf, sizeof buf, "hairMid/hair_mid%i_%i.png", style, length); break;
    case HairKind::Top: std::snprintf(buf, sizeof buf, "hairTop/hair_top%i_%i.png", style, length); break;
    case HairKind::BotFront: std::snprintf(buf, sizeof buf, "hairBotFront/hair_botFront%i_%i.png", style, length); break;
    case HairKind::Bun: std::snprintf(buf, sizeof buf, "magicBun/hair_bun_%i.png", style); break;
    case HairKind::Bangs: std::snprintf(buf, sizeof buf, "magicBangs/hair_mb_%i.png", style); break;
    }
    return buf;
}

Canvas drawHairPart(HairKind kind, int style, int length, const HairPaint& paint)
{
    const g::HairSpot& spot = g::hairSpot(kind);
    const StyleLook& look = kLooks[std::clamp(style, 1, kHairStyles) - 1];
    const double tipY = g::kTipY[int(kind)][std::clamp(length, 1, kHairLengths) - 1];
    const Piece model = buildPiece(kind, look, tipY);
    Piece pic;
    pic.outer = toPicture(kind, model.outer);
    pic.inner = toPicture(kind, model.inner);
    pic.tip = toPicture(kind, model.tip);
    pic.capSamples = model.capSamples;

    Canvas c(int(spot.size.width), int(spot.size.height));
    cairo_t* cr = c.cr();
    const Tones t = hairTones(paint);
    const bool halves = kind != HairKind::Bot;
    massPath(cr, pic.outer, pic.tip, pic.inner, halves, spot.size.width);
    fillHairPath(cr, paint, spot.anchor.y - kPatternTopY, kPatternHeight);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    drawHairDetails(cr, pic, look, t, paint, halves);
    cairo_restore(cr);
    massPath(cr, pic.outer, pic.tip, pic.inner, halves, spot.size.width);
    stroke(cr, t.outline, 4.0);
    return c;
}

} // namespace art
