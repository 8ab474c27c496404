#pragma once
// The salon's cartoon shading, shared by every picture family so that all of them are lit the
// same way: light from the upper left, a darker tone pushed toward cool hues along the lower
// right rim, a light crescent inside the upper left, and an outline in a dark shade of the
// fill's own hue. Soft drop shadows sit under the customer and the accessories.

#include "content/common/Canvas.h"

#include <cairo.h>

namespace content {

// The tone of a fill in its own shadow: darker, and turned a little toward blue-violet.
Rgb coolShade(const Rgb& fill, double amount = 0.22);
// The tone of a highlight on a fill: lighter, a touch warmer.
Rgb warmLight(const Rgb& fill, double amount = 0.45);
// The outline of a fill: a dark shade of the same hue (never grey, never black).
Rgb outlineShade(const Rgb& fill);

struct ShadeLook {
    double shadeDepth = 0.11;     // shade band width, share of the shape's smaller side
    double maxDepth = 14.0;       // and at most this many pixels: a rim, never half a face
    double shadeAmount = 0.15;    // how much darker and cooler the band is
    double crescent = 0.55;       // highlight crescent opacity; 0 leaves it out
    double crescentSize = 0.42;   // crescent size, share of the shape
    double minSide = 10.0;        // shapes smaller than this get the base tone only
    double maxWidth = 600.0;      // grounds and walls across a whole scene stay flat
};

// Fills the current path with the two-tone look. The path stays as it was, so a caller can
// stroke it afterwards. The base tone keeps most of the area.
void shadeFill(cairo_t* cr, const Rgb& fill, const ShadeLook& look = {});

// Lays the same two-tone light over whatever fills the current path already (a gradient, a
// pattern): a translucent cool band at the lower right and the crescent. The path is kept.
void shadeOver(cairo_t* cr, double shadeAlpha, const ShadeLook& look = {});

// Paints a soft shadow of the current path, moved by (dx, dy) and blurred by about `blur`
// pixels, under whatever is drawn next. The path is kept.
void dropShadow(cairo_t* cr, double dx, double dy, double blur, double alpha = 0.28);

// The picture with a soft shadow of its own shape under it, moved by (dx, dy) toward the lower
// right and softened over about `blur` pixels; the same size as the picture.
Canvas withDropShadow(const Canvas& picture, double dx, double dy, double blur, double alpha = 0.26);

// An outline width at design size: every large shape gets 5-6 px, small details stay finer.
double outlineWidth(double requested);

} // namespace content
