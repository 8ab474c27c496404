/*
 * Collects the picture families into one list and lays thumbnails out on a labelled sheet. One
 * vector is passed through the add functions in turn, so call order sets list order. The sheet
 * derives its grid from the thumbnail count, then paints each cell in layers: checkerboard,
 * picture, frame, label.
 */
#include "content/art/Catalog.h"

#include "content/art/HairArt.h"

#include <algorithm>

namespace art {

std::vector<Family> allFamilies()
{
    std::vector<Family> out;
    addHairFamilies(out);
    addModelFamilies(out);
    addAccessoryFamilies(out);
    addIconFamilies(out);
    addToolFamilies(out);
    addPickerFamilies(out);
    addSceneryFamilies(out);
    addUiFamilies(out);
    addTargetFamilies(out);
    addSurveyFamilies(out);
    return out;
}

content::Canvas contactSheet(const std::string& title, const std::vector<std::string>& names,
                             const std::vector<content::Canvas>& thumbs)
{
    const int count = int(thumbs.size());
    // The factor 1.6 makes the grid wider than tall: 10 thumbnails give sqrt(16) = 4 columns and 3
    // rows. The lower bound keeps the division below valid when there are none; past the cap of 14
    // only rows grow.
    const int columns = std::clamp(int(std::ceil(std::sqrt(count * 1.6))), 1, 14);
    const int rows = (count + columns - 1) / columns;
    const int cellW = kSheetCell + 20, cellH = kSheetCell + 40, header = 44;
    content::Canvas sheet(columns * cellW + 20, header + rows * cellH + 10, true);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22);
    cairo_set_source_rgb(cr, 0.2, 0.15, 0.2);
    cairo_move_to(cr, 14, 30);
    cairo_show_text(cr, (title + "  (" + std::to_string(count) + ")").c_str());
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    for (int i = 0; i < count; ++i) {
        const int x = 10 + (i % columns) * cellW, y = header + (i / columns) * cellH;
        // checkerboard so transparent edges and white pictures show
        for (int cy = 0; cy < kSheetCell; cy += 10)
            for (int cx = 0; cx < kSheetCell; cx += 10) {
                const bool dark = ((cx + cy) / 10) % 2;
                cairo_set_source_rgb(cr, dark ? 0.80 : 0.88, dark ? 0.80 : 0.88, dark ? 0.84 : 0.92);
                cairo_rectangle(cr, x + 10 + cx, y + cy, 10, 10);
                cairo_fill(cr);
            }
        const content::Canvas& t = thumbs[size_t(i)];
        // Centres thumbnails smaller than the cell; nothing is scaled.
        sheet.drawCanvas(t, x + 10 + (kSheetCell - t.width()) / 2, y + (kSheetCell - t.height()) / 2, 1.0);
        cairo_set_source_rgb(cr, 0.55, 0.2, 0.3);
        cairo_set_line_width(cr, 1);
        // The half-pixel offset puts the one-unit line on whole pixels just outside the picture,
        // keeping it sharp.
        cairo_rectangle(cr, x + 10 + (kSheetCell - t.width()) / 2 - 0.5, y + (kSheetCell - t.height()) / 2 - 0.5,
                        t.width() + 1, t.height() + 1);
        cairo_stroke(cr);
        // Names pair with thumbnails by index, so names needs at least as many entries.
        std::string label = names[size_t(i)];
        const size_t slash = label.find_last_of('/');
        if (slash != std::string::npos) {
            // Keeps the last folder and the file name: a/b/c.png becomes b/c.png.
            const size_t prev = label.find_last_of('/', slash - 1);
            label = label.substr(prev == std::string::npos ? 0 : prev + 1);
        }
        cairo_text_extents_t ext;
        cairo_text_extents(cr, label.c_str(), &ext);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
        // A label wider than the cell starts at its left edge instead of spilling leftwards.
        cairo_move_to(cr, x + 10 + std::max(0.0, (kSheetCell - ext.width) / 2), y + kSheetCell + 16);
        cairo_show_text(cr, label.c_str());
    }
    return sheet;
}

} // namespace art
