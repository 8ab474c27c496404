/*
 * Turns a list of parts into one atlas page and the text describing it. pack settles every
 * position first, because the page's height is known only after the last row, and then draws each
 * part on its own canvas and copies it over. atlasText reads the size and regions from that
 * finished sheet, so it must run after pack.
 */
#include "content/skeleton/Rig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rig {

Sheet pack(const std::vector<Part>& parts, int pageWidth)
{
    constexpr int kGap = 2;
    std::vector<const Part*> order;
    for (const Part& part : parts)
        order.push_back(&part);
    // The stable sort keeps parts of equal height in the caller's order, so the layout is
    // repeatable.
    std::stable_sort(order.begin(), order.end(), [](const Part* a, const Part* b) { return a->height > b->height; });

    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const Part* part : order) {
        // The right-hand gap counts too: on a 512 wide page a 150 wide part fits at x 360 but not
        // at 361.
        if (x + part->width + kGap > pageWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placed.push_back({part->name, x, y, part->width, part->height});
        x += part->width + kGap;
        rowHeight = std::max(rowHeight, part->height);
    }
    const int pageHeight = y + rowHeight + kGap;

    Sheet sheet;
    sheet.page = content::Canvas(pageWidth, pageHeight);
    // placed[i] belongs to order[i], and placed may be moved away only after this loop.
    for (size_t i = 0; i < order.size(); ++i) {
        content::Canvas canvas(order[i]->width, order[i]->height);
        order[i]->draw(canvas.cr(), order[i]->width, order[i]->height);
        sheet.page.drawCanvas(canvas, placed[i].x, placed[i].y, 1.0);
    }
    sheet.regions = std::move(placed);
    return sheet;
}

std::string atlasText(const std::string& pageFile, const Sheet& sheet)
{
    std::string text = "\n" + pageFile + "\n";
    text += "size: " + std::to_string(sheet.page.width()) + ", " + std::to_string(sheet.page.height()) + "\n";
    text += "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const Placed& region : sheet.regions) {
        const std::string w = std::to_string(region.width), h = std::to_string(region.height);
        text += region.name + "\n  rotate: false\n";
        text += "  xy: " + std::to_string(region.x) + ", " + std::to_string(region.y) + "\n";
        text += "  size: " + w + ", " + h + "\n  orig: " + w + ", " + h + "\n  offset: 0, 0\n  index: -1\n";
    }
    return text;
}

std::string num(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::round(value * 100.0) / 100.0);
    std::string text = buffer;
    // The decimal point stops the stripping, so "100.00" becomes "100", not "1".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

} // namespace rig
