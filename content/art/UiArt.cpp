// Buttons and small pictures of the scenes, the popup menu, the level list, the photo wall,
// the snapshot layers and the toolkit.

#include "content/art/Catalog.h"
#include "content/art/Customer.h"

#include <cstdio>

namespace art {
namespace pal = palette;

namespace {

// Pass a format with one int conversion; anything beyond 159 characters is dropped.
std::string numbered(const char* format, int n)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// A new value also needs a case in glyph, or the button stays without a symbol. None is a
// deliberate blank, which pillButton also tests for.
enum class Glyph { None, Menu, Close, Home, Back, Note, NoteOff, Camera, Star, Info, Next, Gift, Lock, Trophy, Check };

// Shapes are given as fractions of s around (cx, cy) and mostly stay within 0.45 of s from the
// centre, so one set of numbers serves each button size. Line widths scale too: the menu bars at s
// 50 are 15 apart and 8 thick.
void glyph(cairo_t* cr, Glyph g, double cx, double cy, double s, const Rgb& ink)
{
    switch (g) {
    case Glyph::Menu:
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, cx - s * 0.4, cy + i * s * 0.3);
            cairo_line_to(cr, cx + s * 0.4, cy + i * s * 0.3);
        }
        stroke(cr, ink, s * 0.16);
        break;
    case Glyph::Close:
        cairo_move_to(cr, cx - s * 0.32, cy - s * 0.32);
        cairo_line_to(cr, cx + s * 0.32, cy + s * 0.32);
        // A second subpath, so both diagonals go into one stroke.
        cairo_move_to(cr, cx + s * 0.32, cy - s * 0.32);
        cairo_line_to(cr, cx - s * 0.32, cy + s * 0.32);
        stroke(cr, ink, s * 0.17);
        break;
    case Glyph::Home:
        cairo_move_to(cr, cx - s * 0.45, cy);
        cairo_line_to(cr, cx, cy - s * 0.42);
        cairo_line_to(cr, cx + s * 0.45, cy);
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.1);
        cairo_line_to(cr, cx - s * 0.3, cy + s * 0.4);
        cairo_line_to(cr, cx + s * 0.3, cy + s * 0.4);
        cairo_line_to(cr, cx + s * 0.3, cy - s * 0.1);
        stroke(cr, ink, s * 0.13);
        break;
    case Glyph::Back:
        cairo_move_to(cr, cx + s * 0.35, cy);
        cairo_line_to(cr, cx - s * 0.3, cy);
        cairo_move_to(cr, cx - s * 0.02, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.34, cy);
        cairo_line_to(cr, cx - s * 0.02, cy + s * 0.3);
        stroke(cr, ink, s * 0.15);
        break;
    // The mirror image of Back; keep the two alike when changing either.
    case Glyph::Next:
        cairo_move_to(cr, cx - s * 0.35, cy);
        cairo_line_to(cr, cx + s * 0.3, cy);
        cairo_move_to(cr, cx + s * 0.02, cy - s * 0.3);
        cairo_line_to(cr, cx + s * 0.34, cy);
        cairo_line_to(cr, cx + s * 0.02, cy + s * 0.3);
        stroke(cr, ink, s * 0.15);
        break;
    case Glyph::Note:
    // Both states share the drawing of the notes, and the muted one adds its slash afterwards so
    // that it lies on top.
    case Glyph::NoteOff:
        ellipsePath(cr, cx - s * 0.16, cy + s * 0.25, s * 0.14, s * 0.11);
        ellipsePath(cr, cx + s * 0.22, cy + s * 0.17, s * 0.14, s * 0.11);
        fill(cr, ink);
        cairo_move_to(cr, cx - s * 0.04, cy + s * 0.25);
        cairo_line_to(cr, cx - s * 0.04, cy - s * 0.3);
        cairo_line_to(cr, cx + s * 0.34, cy - s * 0.38);
        cairo_line_to(cr, cx + s * 0.34, cy + s * 0.17);
        stroke(cr, ink, s * 0.09);
        if (g == Glyph::NoteOff) {
            cairo_move_to(cr, cx - s * 0.42, cy - s * 0.42);
            cairo_line_to(cr, cx + s * 0.42, cy + s * 0.42);
            // The slash stays red whatever ink is given, to stand out from the white notes.
            stroke(cr, pal::kRed, s * 0.12);
        }
        break;
    case Glyph::Camera:
        roundRectPath(cr, cx - s * 0.42, cy - s * 0.24, s * 0.84, s * 0.56, s * 0.1);
        fill(cr, ink);
        roundRectPath(cr, cx - s * 0.14, cy - s * 0.36, s * 0.28, s * 0.16, s * 0.04);
        fill(cr, ink);
        ellipsePath(cr, cx, cy + s * 0.04, s * 0.17, s * 0.17);
        // The lens has a fixed colour, since in the ink colour it would vanish into the body.
        fill(cr, pal::kSky);
        break;
    case Glyph::Star: starPath(cr, cx, cy, s * 0.42, s * 0.2, 5); fill(cr, ink); break;
    case Glyph::Info:
        ellipsePath(cr, cx, cy - s * 0.28, s * 0.08, s * 0.08);
        fill(cr, ink);
        cairo_move_to(cr, cx, cy - s * 0.08);
        cairo_line_to(cr, cx, cy + s * 0.34);
        stroke(cr, ink, s * 0.15);
        break;
    // The gift brings its own colours and ignores ink.
    case Glyph::Gift: drawGift(cr, cx, cy + s * 0.05, s * 0.6, pal::kRed, pal::kGold, s * 0.04); break;
    case Glyph::Lock:
        // Without a new subpath the arc would be joined by a line to any point left over from
        // earlier drawing. With y pointing down, the angles from pi to 2 pi give the upper half of
        // the circle.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy - s * 0.08, s * 0.2, kPi, 2 * kPi);
        stroke(cr, ink, s * 0.09);
        // The body starts at the height where the shackle ends, so the two meet without a gap.
        roundRectPath(cr, cx - s * 0.3, cy - s * 0.08, s * 0.6, s * 0.46, s * 0.08);
        fill(cr, ink);
        break;
    case Glyph::Trophy:
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.36);
        cairo_line_to(cr, cx + s * 0.3, cy - s * 0.36);
        cairo_curve_to(cr, cx + s * 0.3, cy + s * 0.05, cx + s * 0.1, cy + s * 0.1, cx, cy + s * 0.12);
        cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.1, cx - s * 0.3, cy + s * 0.05, cx - s * 0.3, cy - s * 0.36);
        cairo_close_path(cr);
        fill(cr, ink);
        cairo_rectangle(cr, cx - s * 0.06, cy + s * 0.1, s * 0.12, s * 0.18);
        fill(cr, ink);
        roundRectPath(cr, cx - s * 0.22, cy + s * 0.26, s * 0.44, s * 0.12, s * 0.03);
        fill(cr, ink);
        break;
    case Glyph::Check:
        cairo_move_to(cr, cx - s * 0.34, cy);
        cairo_line_to(cr, cx - s * 0.08, cy + s * 0.26);
        cairo_line_to(cr, cx + s * 0.36, cy - s * 0.28);
        stroke(cr, ink, s * 0.16);
        break;
    case Glyph::None: break;
    }
}

// The layers depend on their order: a darker disc 5 lower shows as the button's thickness, then
// come the face, the shine and the snow, and last the symbol, so that nothing covers it.
Canvas roundButton(const Rgb& colour, Glyph g, bool snowCap = true)
{
    Canvas c(96, 96);
    cairo_t* cr = c.cr();
    ellipsePath(cr, 48, 51, 42, 42);
    fill(cr, colour.darker(0.35));
    ellipsePath(cr, 48, 46, 42, 42);
    fillStroke(cr, colour, pal::kWhite, 4.5);
    ellipsePath(cr, 36, 30, 16, 9);
    fill(cr, pal::kWhite.withAlpha(0.35));
    // The cap's lower edge is a wavy line of small curves running back from right to left to its
    // starting point.
    if (snowCap) {
        cairo_move_to(cr, 18, 24);
        cairo_curve_to(cr, 30, 4, 66, 4, 78, 24);
        cairo_curve_to(cr, 70, 20, 64, 28, 56, 22);
        cairo_curve_to(cr, 48, 30, 40, 20, 34, 26);
        cairo_curve_to(cr, 28, 20, 22, 28, 18, 24);
        cairo_close_path(cr);
        fill(cr, pal::kSnow);
    }
    glyph(cr, g, 48, 50, 50, pal::kWhite);
    return c;
}

// A wide button that a text label sits on; the middle stays plain.
Canvas pillButton(int w, int h, const Rgb& colour, Glyph left)
{
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The shade and the face have the same shape with a radius of half their height, which makes
    // the ends round. They are 5 apart: at h 80 both are 70 high, the shade from 8 to 78 and the
    // face from 3 to 73.
    roundRectPath(cr, 4, 8, w - 8, h - 10, (h - 10) / 2.0);
    fill(cr, colour.darker(0.35));
    roundRectPath(cr, 4, 3, w - 8, h - 10, (h - 10) / 2.0);
    fillStroke(cr, colour, pal::kWhite, 4.5);
    roundRectPath(cr, 20, 9, w - 40, (h - 10) * 0.3, (h - 10) * 0.15);
    fill(cr, pal::kWhite.withAlpha(0.3));
    // The symbol is placed by the height alone, so it stays in the left end however wide the
    // button is. At h 80 it sits at x 40 with size 44.
    if (left != Glyph::None)
        glyph(cr, left, h * 0.5, h * 0.47, h * 0.55, pal::kWhite);
    drawSparkle(cr, w - 24.0, h * 0.3, 7, pal::kWhite);
    return c;
}

Canvas dot(const Rgb& colour, int size)
{
    Canvas c(size, size);
    // The radius is 2 less than half the size, which leaves room for the outer half of the
    // outline: a 30 pixel dot has radius 13.
    ellipsePath(c.cr(), size / 2.0, size / 2.0, size / 2.0 - 2, size / 2.0 - 2);
    fillStroke(c.cr(), colour, colour.darker(0.3), 2);
    return c;
}

Canvas lockedLevel()
{
    Canvas c(180, 230);
    cairo_t* cr = c.cr();
    roundRectPath(cr, 3, 3, 174, 224, 22);
    // The fill is partly transparent, so what lies behind the frame still shows through.
    fillStroke(cr, Rgb::bytes(90, 90, 110, 0.6), Rgb::bytes(200, 200, 215), 4);
    glyph(cr, Glyph::Lock, 90, 112, 80, pal::kWhite);
    return c;
}

// The number alone decides the look, so a given photo comes out the same each time. It must be 1
// or more, because n - 1 indexes the tables; larger numbers wrap round after five.
Canvas wallPhoto(int n)
{
    // a sample photo of a happy customer for an empty wall frame
    Look look;
    static const int kStyles[] = {1, 3, 4, 6, 2};
    look.styles.fill(kStyles[(n - 1) % 5]);
    // Photo 4, for example, gets style 6, length 4, skin 1, no headwear, no bangs and cloth 6.
    look.lengths.fill(n % 2 ? 3 : 4);
    look.skin = 1 + (n - 1) % 3;
    look.headwear = n == 1 ? 1 : (n == 3 ? 5 : 0);
    look.bangs = n == 2 ? 5 : 0;
    look.cloth = 2 + n;
    Canvas photo(240, 300, true);
    cairo_t* cr = photo.cr();
    static const Rgb kBacks[] = {pal::kIce, Rgb::bytes(255, 220, 230), Rgb::bytes(220, 240, 220), Rgb::bytes(240, 230, 255), Rgb::bytes(255, 240, 210)};
    cairo_rectangle(cr, 0, 0, 240, 300);
    fill(cr, kBacks[(n - 1) % 5]);
    for (int i = 0; i < 9; ++i)
        drawSnowflake(cr, (i * 61) % 240, (i * 97) % 300, 10, pal::kWhite, 2);
    // The region times the scale, 480 * 0.5 by 600 * 0.5, gives exactly the 240 by 300 of the
    // photo.
    const Canvas customer = drawCustomer(look, 144, 560, 480, 600, 0.5);
    photo.drawCanvas(customer, 0, 0, 1);
    return photo;
}

Canvas appIcon()
{
    Canvas c(180, 180);
    cairo_t* cr = c.cr();
    roundRectPath(cr, 4, 4, 172, 172, 38);
    fillStroke(cr, Rgb::bytes(255, 120, 160), pal::kWhite, 6);
    Look look;
    look.styles.fill(3);
    look.lengths.fill(3);
    look.headwear = 1;
    // 400 by 520 at 0.32 is about 128 by 166, narrower than the icon, so it is centred below from
    // its actual width.
    const Canvas face = drawCustomer(look, 184, 760, 400, 520, 0.32);
    cairo_save(cr);
    // The clip lies 3 further in than the frame path, which is half the 6 wide border, and its
    // radius shrinks by the same 3. The customer is thus cut off where the border begins and
    // cannot paint over it.
    roundRectPath(cr, 7, 7, 166, 166, 35);
    cairo_clip(cr);
    c.drawCanvas(face, 90 - face.width() / 2.0, 10, 1);
    cairo_restore(cr);
    // Sparkles alternate between y 22 and y 152. They follow the restore so that the clip does not
    // cut them.
    for (int i = 0; i < 4; ++i)
        drawSparkle(cr, 22 + i * 44, 22 + (i % 2) * 130, 9, pal::kWhite);
    return c;
}

Canvas snapshotBg()
{
    // stretched over the whole screen: a small picture is enough
    Canvas c(96, 170);
    cairo_t* cr = c.cr();
    // The tint grows from 0.55 opaque in the middle to 0.85 outside. The corners are about 98 from
    // the centre, short of the outer radius of 110, so the gradient is still changing there and no
    // edge ring appears.
    cairo_pattern_t* g = cairo_pattern_create_radial(48, 85, 10, 48, 85, 110);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.12, 0.06, 0.2, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.02, 0.1, 0.85);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    return c;
}

// A soft white disc whose opacity falls evenly from alpha in the centre, through half of it
// midway, to nothing at the rim. The square's corners lie beyond the rim and take the last stop,
// so they stay clear.
Canvas glow(int size, double alpha)
{
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(size / 2.0, size / 2.0, 0, size / 2.0, size / 2.0, size / 2.0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, alpha * 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    return c;
}

} // namespace

void addUiFamilies(std::vector<Family>& out)
{
    Family f{"ui", {}};
    // Holds f by reference, so it may be used only until f is moved into out at the end. The
    // drawing function is stored and not called here.
    auto add = [&](const std::string& path, std::function<Canvas()> draw) { f.pictures.push_back({path, std::move(draw)}); };
    // A small picture with nothing drawn on it.
    add("base/none.png", [] { return Canvas(4, 4); });
    add("button/menu.png", [] { return roundButton(pal::kRed, Glyph::Menu); });
    add("button/menu_opened.png", [] { return roundButton(pal::kDeepRed, Glyph::Close); });
    add("button/home.png", [] { return roundButton(pal::kGreen, Glyph::Home); });
    add("button/back.png", [] { return roundButton(pal::kSky.darker(0.15), Glyph::Back); });
    add("button/music_on.png", [] { return roundButton(pal::kPurple, Glyph::Note); });
    add("button/music_off.png", [] { return roundButton(Rgb::bytes(150, 140, 160), Glyph::NoteOff); });
    // The two "def" pictures differ from the pair above only in leaving out the snow cap.
    add("button/music_def_on.png", [] { return roundButton(pal::kPurple, Glyph::Note, false); });
    add("button/music_def_off.png", [] { return roundButton(Rgb::bytes(150, 140, 160), Glyph::NoteOff, false); });
    add("button/camera.png", [] { return roundButton(pal::kOrange, Glyph::Camera); });
    add("button/rate.png", [] { return roundButton(pal::kGold.darker(0.1), Glyph::Star); });
    add("button/next.png", [] { return pillButton(180, 80, pal::kGreen, Glyph::Next); });
    add("button/moregame.png", [] { return pillButton(220, 84, pal::kPurple, Glyph::Gift); });
    add("button/forParents.png", [] { return pillButton(230, 84, pal::kSky.darker(0.2), Glyph::Lock); });
    add("button/show.png", [] { return roundButton(pal::kGold.darker(0.15), Glyph::Trophy); });
    add("button/uiButton014.png", [] { return roundButton(pal::kTeal, Glyph::Info); });
    add("button/uiButton015.png", [] { return roundButton(pal::kPink.darker(0.1), Glyph::Note); });
    add("button/uiButton016.png", [] { return roundButton(Rgb::bytes(160, 150, 170), Glyph::NoteOff); });
    add("game/p002_hair/done.png", [] { return pillButton(230, 92, pal::kGreen, Glyph::Check); });
    add("game/p001_main/level/frame_gray.png", lockedLevel);
    add("game/p001_main/level/page_choose.png", [] { return dot(pal::kRose, 30); });
    add("game/p001_main/level/page.png", [] { return dot(Rgb::bytes(210, 200, 215), 30); });
    // i is captured by value because the picture is drawn after the loop, and its range 1 to 5
    // matches the five styles and backgrounds in wallPhoto.
    for (int i = 1; i <= 5; ++i)
        add(numbered("game/p001_main/photowall/photo%02i.png", i), [i] { return wallPhoto(i); });
    add("dotGray.png", [] { return dot(Rgb::bytes(190, 185, 200), 20); });
    add("dotWhite.png", [] { return dot(pal::kWhite, 20); });
    add("appIcon_unlock.png", appIcon);
    add("snapshotBg.png", snapshotBg);
    // The same soft disc serves as a large, nearly opaque flash here and as a 32 pixel brush mark
    // for the pen.
    add("snapshotEffect.png", [] { return glow(256, 0.95); });
    add("pen.png", [] { return glow(32, 1.0); });
    out.push_back(std::move(f));
}

} // namespace art
