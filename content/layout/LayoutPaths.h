#pragma once
// Outlines the layout generator's own pictures share.

#include <cairo.h>

namespace content::layout {

// A rectangle with corners of radius r, as a new sub-path.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A five-pointed star with its first point straight up.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner);

} // namespace content::layout
