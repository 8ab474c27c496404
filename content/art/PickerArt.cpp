// The tool picker's own pictures: the tray the pages of tools rest on, and the side panel
// that slides in with a tool's item list.

#include "content/art/Catalog.h"
#include "content/art/Shapes.h"

namespace art {

namespace {

Canvas pageTray()
{
    Canvas c(768, 230);
    cairo_t* cr = c.cr();
    roundRectPath(cr, 6, 6, 756, 218, 36);
    fillStroke(cr, Rgb::bytes(255, 246, 250), Rgb::bytes(226, 120, 160), 6);
    // a ribbon of snowflakes along the top edge
    for (int i = 0; i < 12; ++i)
        drawSnowflake(cr, 40.0 + 62.0 * i, 24, 9, Rgb::bytes(150, 200, 240), 2);
    return c;
}

Canvas listPanel()
{
    Canvas c(134, 600);
    cairo_t* cr = c.cr();
    roundRectPath(cr, 4, 4, 126, 592, 28);
    fillStroke(cr, Rgb::bytes(250, 244, 255), Rgb::bytes(184, 136, 236), 6);
    return c;
}

} // namespace

void addPickerFamilies(std::vector<Family>& out)
{
    Family f{"picker", {}};
    const std::string dir = "game/p002_hair/toolsScrollView/";
    f.pictures.push_back({dir + "tsv_pagebg.png", pageTray});
    f.pictures.push_back({dir + "tsv_menubg.png", listPanel});
    out.push_back(std::move(f));
}

} // namespace art
