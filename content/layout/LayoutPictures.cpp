/*
 * Draws the showcase's small pictures and writes them, with a bitmap font description and a tile
 * map, under layout/. writeShowcasePictures runs the drawing functions from a table, encodes each
 * returned Canvas as PNG and passes it to Output, then writes the two text files. Those texts
 * depend on the pictures: the font file repeats the digit cell sizes, and the map numbers the
 * tiles by their place in the strip.
 */
#include "content/layout/LayoutPictures.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <zlib.h>

#include "content/common/Canvas.h"
#include "content/layout/LayoutPaths.h"

namespace content::layout {

namespace {

// The parameter accepts arrays of exactly three ints, so a colour of another length won't compile.
Rgb rgb(const int (&c)[3]) { return Rgb::bytes(c[0], c[1], c[2]); }

// A gold disc with a white five-pointed star; the middle stays plain gold.
Canvas star()
{
    Canvas c(80, 80);
    cairo_t* cr = c.cr();
    cairo_arc(cr, 40, 40, 38, 0, 2 * M_PI);
    rgb(ShowcaseColours::kStar).use(cr);
    // Keeps the path after filling, so the stroke below can outline the same shape.
    cairo_fill_preserve(cr);
    Rgb::bytes(180, 120, 30).use(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Five discs of radius 5, 72 degrees apart and 24 pixels from the middle. They cover distances
    // 19 to 29, which leaves the inner 19 pixels gold.
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        cairo_arc(cr, 40 + 24 * std::cos(a), 40 + 24 * std::sin(a), 5, 0, 2 * M_PI);
        Rgb::bytes(255, 250, 235).use(cr);
        cairo_fill(cr);
    }
    return c;
}

// The nine-slice panel: a red card with a white rim and 16-pixel corners.
Canvas panel()
{
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    // The 4-pixel stroke is centred on this outline, so it reaches the canvas edge, and the corner
    // radius of 14 plus half the stroke makes the 16-pixel corner.
    roundRect(cr, 2, 2, 60, 60, 14);
    rgb(ShowcaseColours::kPanel).use(cr);
    cairo_fill_preserve(cr);
    Rgb::bytes(255, 246, 236).use(cr);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return c;
}

Canvas badge()
{
    Canvas c(100, 100);
    cairo_t* cr = c.cr();
    roundRect(cr, 4, 4, 92, 92, 22);
    Rgb::bytes(60, 120, 210).use(cr);
    cairo_fill_preserve(cr);
    Rgb::bytes(235, 245, 255).use(cr);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    return c;
}

// A ring with a gap, so its turning shows.
Canvas spinner()
{
    Canvas c(60, 60);
    cairo_t* cr = c.cr();
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Leaves 0.9 radians open; the round caps take about 0.2 from each end, so the visible gap is
    // near 0.5.
    cairo_arc(cr, 30, 30, 22, 0.3, 2 * M_PI - 0.6);
    Rgb::bytes(250, 250, 250).use(cr);
    cairo_stroke(cr);
    return c;
}

// Three 32-pixel tiles: snow, grass, path.
Canvas tiles()
{
    Canvas c(96, 32);
    cairo_t* cr = c.cr();
    const Rgb colours[3] = {Rgb::bytes(240, 246, 252), Rgb::bytes(90, 160, 90), Rgb::bytes(170, 120, 80)};
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, i * 32, 0, 32, 32);
        colours[i].use(cr);
        cairo_fill(cr);
        // Inset by half the stroke width, so the border fills the tile's outer two pixels and
        // doesn't spill into its neighbour.
        cairo_rectangle(cr, i * 32 + 1, 1, 30, 30);
        colours[i].darker(0.15).use(cr);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    return c;
}

// Ten cells make a 240 x 32 picture; digitsFnt states that size as literal text, so change both
// together.
constexpr int kDigitWidth = 24, kDigitHeight = 32;

Canvas digits()
{
    Canvas c(kDigitWidth * 10, kDigitHeight);
    cairo_t* cr = c.cr();
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 28);
    for (int d = 0; d < 10; ++d) {
        const char text[2] = {char('0' + d), 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, text, &e);
        // Centres the digit in its cell by its advance: for digit 3 and an advance of 20, x is 72
        // + 2 = 74. The baseline of 27 matches base=27 in the font file.
        cairo_move_to(cr, d * kDigitWidth + (kDigitWidth - e.x_advance) / 2, 27);
        cairo_text_path(cr, text);
        Rgb::bytes(255, 236, 140).use(cr);
        cairo_fill_preserve(cr);
        Rgb::bytes(120, 60, 20).use(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    return c;
}

std::string digitsFnt()
{
    std::string fnt = "info face=\"digits\" size=28\ncommon lineHeight=32 base=27 scaleW=240 scaleH=32 pages=1\n"
                      "page id=0 file=\"digits.png\"\nchars count=10\n";
    for (int d = 0; d < 10; ++d) {
        char line[160];
        // Digit 3 gives id=51, its character code, and x=72. The advance is 22, two less than the
        // cell, which sets the digits closer together.
        std::snprintf(line, sizeof line,
                      "char id=%d x=%d y=0 width=%d height=%d xoffset=0 yoffset=0 xadvance=%d page=0\n", '0' + d,
                      d * kDigitWidth, kDigitWidth, kDigitHeight, kDigitWidth - 2);
        fnt += line;
    }
    return fnt;
}

// Each three bytes become four letters. Missing bytes count as zero and their letters become '=':
// the single byte 0x4D gives "TQ==".
std::string base64(const std::vector<uint8_t>& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
    }
    return out;
}

// An 8 x 4 garden: a CSV ground layer of snow and grass, and a compressed layer with a path.
std::string gardenMap()
{
    constexpr int w = 8, h = 4;
    std::string csv;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            csv += (y == 0 ? "1" : "2");
            // Every cell but the map's last is followed by a comma, even at the end of a row.
            if (x + 1 < w || y + 1 < h)
                csv += ",";
        }
        csv += "\n";
    }
    std::vector<uint8_t> cells;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Tile 3 fills columns 1 to 6 of row 2 and column 3 of row 3; 0 leaves a cell empty,
            // so the ground shows through.
            const uint32_t gid = (y == 2 && x > 0 && x < 7) || (x == 3 && y > 2) ? 3u : 0u;
            // TMX wants each id as four bytes, lowest first; shifting gives 3, 0, 0, 0 whatever
            // the machine's byte order.
            for (int s = 0; s < 32; s += 8)
                cells.push_back(uint8_t(gid >> s));
        }
    // The bound is the worst case for the 128 input bytes. compress then sets size to the real
    // length, and the resize drops the unused tail before it is encoded.
    uLongf size = compressBound(uLong(cells.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, cells.data(), uLong(cells.size()));
    packed.resize(size);
    // The sizes in this text are literals and must agree with w and h above and with the 96 x 32
    // picture from tiles().
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.0\" orientation=\"orthogonal\" width=\"8\" height=\"4\" tilewidth=\"32\" tileheight=\"32\">\n"
           " <tileset firstgid=\"1\" name=\"garden\" tilewidth=\"32\" tileheight=\"32\">\n"
           "  <image source=\"tiles.png\" width=\"96\" height=\"32\"/>\n </tileset>\n"
           " <layer name=\"ground\" width=\"8\" height=\"4\">\n  <data encoding=\"csv\">\n" +
           csv + "  </data>\n </layer>\n <layer name=\"path\" width=\"8\" height=\"4\">\n" +
           "  <data encoding=\"base64\" compression=\"zlib\">" + base64(packed) + "</data>\n </layer>\n</map>\n";
}

} // namespace

bool writeShowcasePictures(Output& out)
{
    bool ok = true;
    const struct {
        const char* file;
        Canvas (*draw)();
    } pictures[] = {{"layout/star.png", star},     {"layout/panel.png", panel}, {"layout/badge.png", badge},
                    {"layout/spinner.png", spinner}, {"layout/tiles.png", tiles}, {"layout/digits.png", digits}};
    for (const auto& p : pictures) {
        const std::vector<uint8_t> png = p.draw().encodePng();
        // ok comes last so that a failure is remembered but the remaining files are still written.
        // An empty encoding counts as a failure and is not written.
        ok = !png.empty() && out.write(p.file, png) && ok;
    }
    ok = out.write("layout/digits.fnt", digitsFnt()) && ok;
    ok = out.write("layout/garden.tmx", gardenMap()) && ok;
    return ok;
}

} // namespace content::layout
