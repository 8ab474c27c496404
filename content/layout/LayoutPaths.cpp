/*
 * Adds closed outlines to the current cairo path without painting them, so the caller chooses fill
 * and stroke.
 */
#include "content/layout/LayoutPaths.h"

#include <cmath>

namespace content::layout {

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Forgets the current point; otherwise cairo_arc would draw a line from it to the first
    // corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner)
{
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart: even ones are tips, odd ones notches.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? inner : outer;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

} // namespace content::layout
