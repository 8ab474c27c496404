/*
 * Creates, reads, writes and flips a picture held as one block of four-byte pixels, with at() and
 * set() checking bounds before they use row().
 */
#include "engine/base/Image.h"

#include <algorithm>

namespace engine {

// Negative sizes become 0, which leaves the pixel buffer empty.
Image::Image(int w, int h, Color4B fill) : width(std::max(w, 0)), height(std::max(h, 0))
{
    pixels.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

Color4B Image::at(int x, int y) const
{
    if (!contains(x, y))
        return {0, 0, 0, 0};
    const uint8_t* p = row(y) + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Color4B c)
{
    if (!contains(x, y))
        return;
    uint8_t* p = row(y) + size_t(x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::flipVertically()
{
    const size_t stride = size_t(width) * 4;
    // Rows swap in place from both ends inwards; the middle row of an odd height stays put.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(row(top), row(top) + stride, row(bottom));
}

} // namespace engine
