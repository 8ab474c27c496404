// frostlocks-side-by-side: lays PNG pictures side by side on one sheet for review, each scaled
// to the same height with its file name above it ("before" and "after" contact sheets, or a row
// of screenshots).
//
//   frostlocks-side-by-side OUT.png HEIGHT IN.png [IN.png ...]

#include "content/common/Canvas.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened yields no characters, so it comes back as an empty vector rather
// than an error; the decode in main is the next check on it.
std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT.png HEIGHT IN.png [IN.png ...]\n", argv[0]);
        return 2;
    }
    // Text that does not start with a number gives 0 here, which the range check below turns away.
    const int height = std::atoi(argv[2]);
    if (height < 16 || height > 8000) {
        std::fprintf(stderr, "%s: HEIGHT must be 16..8000\n", argv[0]);
        return 2;
    }
    std::vector<content::Canvas> pictures;
    std::vector<std::string> names;
    for (int i = 3; i < argc; ++i) {
        auto picture = content::Canvas::decodePng(readBytes(argv[i]));
        if (!picture) {
            std::fprintf(stderr, "%s: %s is no PNG\n", argv[0], argv[i]);
            return 1;
        }
        // The parent folder goes into the caption so that before/shop.png and after/shop.png can
        // be told apart; a bare shop.png is captioned "/shop.png". Names and pictures are pushed
        // together, so one index serves both.
        names.push_back(std::filesystem::path(argv[i]).parent_path().filename().string() + "/" +
                        std::filesystem::path(argv[i]).filename().string());
        pictures.push_back(std::move(*picture));
    }
    const int gap = 12, caption = 28;
    // Starts with the left margin, then adds each picture's scaled width and the gap after it. At
    // height 400 one 800x600 picture makes 12 + 533.33 + 12 = 557.33, cut to 557 when the sheet is
    // created.
    double width = gap;
    for (const content::Canvas& p : pictures)
        width += double(p.width()) * height / p.height() + gap;
    content::Canvas sheet(int(width), height + caption + gap, true);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18);
    double x = gap;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const double s = double(height) / pictures[i].height();
        cairo_set_source_rgb(cr, 0.2, 0.15, 0.2);
        // y is the text's baseline: 20 keeps the letters inside the 28 pixel caption band, above
        // the pictures.
        cairo_move_to(cr, x, 20);
        cairo_show_text(cr, names[i].c_str());
        sheet.drawCanvas(pictures[i], x, caption, s);
        x += pictures[i].width() * s + gap;
    }
    const std::vector<uint8_t> png = sheet.encodePng();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    // A failed encoding and a failed write end in the same message and exit code.
    if (png.empty() || !out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
