#include "content/art/HairArt.h"

#include "content/common/Shading.h"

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
    {-8.0, Wave::None, 0.0, 1.0, 0.0, 1.0, Tip::Blunt, 3},          // 2 straight: sleek clumps, uneven cut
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
    case Tip::Blunt: return 2.0 + lift * 0.45 + 9.0 * std::pow(std::abs(2 * f - 1), 3.0);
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
    // The crown lies just inside the picture: a round head, never cut flat by the top edge.
    const double apexY = spot.anchor.y - kCrownInset;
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
        // close along the centre line, just beyond the picture edge so the mirrored halves meet
        all.push_back({width + 6.0, inner.front().y});
        all.push_back({width + 6.0, outer.front().y});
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


// One lock wound into ringlets: an S-curve strand that swings side to side down the lock.
std::vector<Pt> ringletStrand(const std::vector<Pt>& outer, const std::vector<Pt>& inner, double u, size_t from,
                              double period, double amp)
{
    std::vector<Pt> s;
    for (size_t i = from; i < outer.size(); ++i) {
        const Pt a = outer[i], b = inner[i];
        const double across = (b - a).length();
        const double d = double(i - from) * 5.0;
        const double swing = amp * std::sin(d / period * 2 * kPi) / std::max(across, 1.0);
        s.push_back(a.lerp(b, std::clamp(u + swing, 0.02, 0.98)));
    }
    return s;
}

// Clumps, sheen, tips and curl detail inside the clipped mass.
void drawHairDetails(cairo_t* cr, const Piece& pic, const StyleLook& look, const Tones& t, const HairPaint& paint,
                     bool halves)
{
    const size_t n = pic.outer.size();
    const size_t cap = size_t(pic.capSamples);
    const bool rainbow = paint.pattern == HairPaint::Pattern::Rainbow;
    const Rgb dark = rainbow ? Rgb::bytes(70, 30, 80, 0.5) : t.outline;
    const bool curly = look.tip == Tip::Ringlets || look.tip == Tip::Puffs;

    // clumps: a soft dark band between two clumps, a light band down the middle of each; the
    // narrow halves hold three clumps, the wide back hair five
    const std::vector<double> edges = halves ? std::vector<double>{0.34, 0.67} : std::vector<double>{0.2, 0.4, 0.6, 0.8};
    const std::vector<double> middles = halves ? std::vector<double>{0.5} : std::vector<double>{0.3, 0.5, 0.7};
    for (size_t i = 0; i < edges.size() && !curly; ++i) {
        const size_t from = size_t(3 + (i % 2) * 4);
        const std::vector<Pt> line = strand(pic.outer, pic.inner, edges[i], from, n);
        smoothPath(cr, line, false);
        stroke(cr, t.shade.withAlpha(t.shade.a * 0.5), 8.0);
        smoothPath(cr, line, false);
        stroke(cr, t.shade, 2.6);
    }
    for (size_t i = 0; i < middles.size(); ++i) {
        const size_t from = cap / 3 + (i % 3) * 3;
        const size_t to = n - (4 + (i * 7) % 6);
        if (to <= from + 3)
            continue;
        if (curly)
            continue;
        smoothPath(cr, strand(pic.outer, pic.inner, middles[i], from, to), false);
        stroke(cr, t.light.withAlpha(0.3), 5.0);
    }
    if (paint.pattern == HairPaint::Pattern::Highlights)
        for (double u : {0.3, 0.7}) {
            smoothPath(cr, strand(pic.outer, pic.inner, u, 2, n), false);
            stroke(cr, paint.streak, 11.0);
            smoothPath(cr, strand(pic.outer, pic.inner, u + 0.03, 4, n - 2), false);
            stroke(cr, paint.streak.lighter(0.4), 3.0);
        }
    // shade along the face side
    if (halves && !rainbow) {
        smoothPath(cr, strand(pic.outer, pic.inner, 0.97, cap / 2, n), false);
        stroke(cr, t.shade, 9.0);
    }
    // darker tips: the last stretch of every lock deepens toward its end
    if (!pic.tip.empty()) {
        double tipTop = 1e9, tipBottom = -1e9;
        for (const Pt& q : pic.tip) {
            tipTop = std::min(tipTop, q.y);
            tipBottom = std::max(tipBottom, q.y);
        }
        cairo_pattern_t* fade = cairo_pattern_create_linear(0, tipTop - 50.0, 0, tipBottom);
        cairo_pattern_add_color_stop_rgba(fade, 0.0, t.tips.r, t.tips.g, t.tips.b, 0.0);
        cairo_pattern_add_color_stop_rgba(fade, 1.0, t.tips.r, t.tips.g, t.tips.b, t.tips.a);
        cairo_set_source(cr, fade);
        cairo_paint(cr);
        cairo_pattern_destroy(fade);
    }
    // the sheen: across the back hair a light arc over the dome, higher in the middle as the
    // dome is; across a half a short band where the lock turns down past the temple; and a
    // glint down the lock
    {
        const size_t base = size_t(cap * (halves ? 0.78 : 0.42));
        std::vector<Pt> arc;
        for (int k = 0; k <= 12; ++k) {
            const double u = (halves ? 0.18 : 0.1) + (halves ? 0.64 : 0.8) * k / 12.0;
            const size_t row = std::min(n - 1, base + (halves ? 0 : size_t(std::lround(7.0 * (2 * u - 1) * (2 * u - 1)))));
            const size_t drop = halves ? 0 : size_t(std::lround(5.0 * (1.0 - (2 * u - 1) * (2 * u - 1))));
            arc.push_back(pic.outer[row - std::min(row, drop)].lerp(pic.inner[row - std::min(row, drop)], u));
        }
        smoothPath(cr, arc, false);
        stroke(cr, t.light.withAlpha(0.4), halves ? 12.0 : 16.0);
        smoothPath(cr, arc, false);
        stroke(cr, t.light.withAlpha(0.7), halves ? 4.5 : 6.0);
        if (n > cap + 24) {
            smoothPath(cr, strand(pic.outer, pic.inner, 0.42, cap + 6, cap + 20), false);
            stroke(cr, t.light.withAlpha(0.8), 5.0);
        }
    }
    // ringlets (tight S-curves) and fluffy curls (loose, wide ones): each lock a soft shade band,
    // a dark line and a light rim on every swing
    if (curly) {
        const bool ringlets = look.tip == Tip::Ringlets;
        const double amp = ringlets ? 9.0 : 16.0;
        const double period = ringlets ? look.bumpPeriod * 0.8 : look.bumpPeriod * 1.3;
        const std::vector<double> us = halves ? std::vector<double>{0.25, 0.52, 0.78}
                                              : std::vector<double>{0.14, 0.32, 0.5, 0.68, 0.86};
        for (double u : us) {
            const std::vector<Pt> line = ringletStrand(pic.outer, pic.inner, u, cap + 2, period, amp);
            smoothPath(cr, line, false);
            stroke(cr, t.shade.withAlpha(t.shade.a * 0.45), 9.0);
            smoothPath(cr, line, false);
            stroke(cr, dark.withAlpha(0.75), 2.4);
            std::vector<Pt> rim = line;
            for (Pt& q : rim)
                q = q + Pt{-3.5, -2.5};
            smoothPath(cr, rim, false);
            stroke(cr, t.light.withAlpha(0.5), 2.6);
        }
    }
    if (look.wave == Wave::Triangle) {
        for (double u : {0.26, 0.58}) {
            smoothPath(cr, strand(pic.outer, pic.inner, u, cap, n - 3), false);
            stroke(cr, dark.withAlpha(0.7), 2.0);
        }
    }
}

} // namespace

HairPaint plainHairPaint() { return {kDyeing004, HairPaint::Pattern::Plain, {}}; }

HairTones hairTones(const HairPaint& p)
{
    if (p.pattern == HairPaint::Pattern::Rainbow)
        return {p.base, Rgb::bytes(70, 30, 80, 0.35), palette::kWhite.withAlpha(0.6), Rgb::bytes(96, 52, 104),
                Rgb::bytes(70, 30, 90, 0.35)};
    const double lightness = (std::max({p.base.r, p.base.g, p.base.b}) + std::min({p.base.r, p.base.g, p.base.b})) / 2;
    if (lightness < 0.2) {
        // black reads flat unless it shines: a blue-grey sheen and a cool deep shade
        return {p.base, Rgb::bytes(14, 12, 22), Rgb::bytes(124, 138, 168), Rgb::bytes(10, 8, 16),
                Rgb::bytes(8, 6, 14, 0.6)};
    }
    if (lightness > 0.9) {
        // white hair as platinum: lavender in its shade, a cool outline
        return {p.base, Rgb::bytes(198, 188, 232), palette::kWhite, Rgb::bytes(120, 104, 168),
                Rgb::bytes(176, 162, 220, 0.7)};
    }
    return {p.base, content::coolShade(p.base, 0.2), content::warmLight(p.base, 0.42), outlineOf(p.base),
            content::coolShade(p.base, 0.35).withAlpha(0.55)};
}

void fillHairPath(cairo_t* cr, const HairPaint& paint, double top, double height)
{
    if (paint.pattern == HairPaint::Pattern::Rainbow) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        cairo_path_extents(cr, &x0, &y0, &x1, &y1);
        if (y1 - y0 > 1.0) {
            top = y0;
            height = y1 - y0;
        }
        cairo_pattern_t* grad = cairo_pattern_create_linear(0, top, 0, top + height);
        const Rgb bands[] = {Rgb::bytes(238, 64, 84), Rgb::bytes(255, 150, 54), Rgb::bytes(250, 214, 60),
                             Rgb::bytes(84, 196, 110), Rgb::bytes(70, 150, 236), Rgb::bytes(160, 96, 222)};
        for (int i = 0; i < 6; ++i)
            cairo_pattern_add_color_stop_rgb(grad, 0.06 + i * 0.176, bands[i].r, bands[i].g, bands[i].b);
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
    stroke(cr, t.outline, 5.5);
    return c;
}

} // namespace art
