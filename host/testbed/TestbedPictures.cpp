/*
 * Computes each picture pixel by pixel on the CPU and turns it into a texture only in the last
 * function. Disc and frame work out a signed distance to their edge, which picks the border or
 * fill colour and, through withAlpha, the soft edge. The arrow has hard edges and tests each pixel
 * for being inside.
 */
#include "host/testbed/TestbedPictures.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace host::pictures {
namespace {

// Clamps before narrowing, since a float beyond 255 does not fit a uint8_t. Alpha is kept: 200 at
// k = 0.6 becomes 120.
engine::Color4B scaled(engine::Color4B c, float k)
{
    const auto f = [k](uint8_t v) { return uint8_t(std::clamp(float(v) * k, 0.0f, 255.0f)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

engine::Color4B withAlpha(engine::Color4B c, float coverage)
{
    c.a = uint8_t(std::lround(float(c.a) * std::clamp(coverage, 0.0f, 1.0f)));
    return c;
}

} // namespace

engine::Image checker(int width, int height, int cell, engine::Color4B a, engine::Color4B b)
{
    engine::Image image(width, height);
    // Squares alternate by the parity of column plus row: with cell 8, pixel (8, 0) gives 1 and
    // takes b, (8, 8) gives 2 and takes a. The cell must not be zero.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.set(x, y, ((x / cell) + (y / cell)) % 2 ? b : a);
    return image;
}

engine::Image disc(int diameter, engine::Color4B fill)
{
    engine::Image image(diameter, diameter);
    const float r = float(diameter) * 0.5f;
    const engine::Color4B ring = scaled(fill, 0.6f);
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            // Measured from the pixel's centre. The ring is the outer 4 pixels; at d = r coverage
            // is 0.5, and half a pixel further out it is 0.
            const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
            const engine::Color4B c = d > r - 4.0f ? ring : fill;
            image.set(x, y, withAlpha(c, r - d + 0.5f));
        }
    }
    return image;
}

engine::Image frame(int size, int corner, engine::Color4B border, engine::Color4B inside)
{
    engine::Image image(size, size);
    const float radius = float(corner);
    const float borderWidth = std::max(2.0f, radius * 0.35f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance inside the rounded square's edge.
            const float cx = std::clamp(float(x) + 0.5f, radius, float(size) - radius);
            const float cy = std::clamp(float(y) + 0.5f, radius, float(size) - radius);
            // The clamped point is the nearest one of the inner rectangle, so corners come out
            // round and sides straight. At size 132 and corner 22, a side pixel at x = 0 has
            // inward = 22 - 21.5 = 0.5 and full coverage. The clamp needs size to be at least
            // twice corner.
            const float inward = radius - std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            const engine::Color4B c = inward < borderWidth ? border : inside;
            image.set(x, y, withAlpha(c, inward + 0.5f));
        }
    }
    return image;
}

engine::Image arrow(int width, int height, engine::Color4B color)
{
    engine::Image image(width, height);
    // At 90 by 130 the head is 52 rows, widening from 2 pixels to the full 90, and the shaft
    // covers x from 30 to 59.
    const int head = height * 2 / 5;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool inside;
            if (y < head) {
                const float half = float(width) * 0.5f * float(y + 1) / float(head);
                inside = std::fabs(float(x) + 0.5f - float(width) * 0.5f) <= half;
            } else {
                inside = x >= width / 3 && x < width - width / 3;
            }
            if (inside)
                image.set(x, y, y < head ? color : scaled(color, 0.75f));
        }
    }
    return image;
}

engine::Texture* texture(const engine::Image& image)
{
    return engine::Texture::createWithImage(image);
}

} // namespace host::pictures
