/*
 * Reads, writes, converts and flood-fills pictures in place, on tightly packed pixels of four
 * bytes each. The fill works from a stack of seed points: it paints the horizontal span around a
 * seed, then scans the rows above and below that span and pushes a seed for each unpainted run.
 * Painted pixels hold the fill colour itself, so the picture also serves as the record of where
 * the fill has been.
 */
#include "game/toolkit/TGGraphics.h"

#include <algorithm>
#include <cstdlib>

using engine::Color4B;
using engine::Image;

namespace {

// Widening to size_t before multiplying keeps the offset from overflowing int on large pictures.
// With width 10, (3, 2) is pixel 23 and starts at byte 92.
uint8_t* pixelAt(Image& image, int x, int y)
{
    return image.pixels.data() + (size_t(x) + size_t(y) * size_t(image.width)) * 4;
}

const uint8_t* pixelAt(const Image& image, int x, int y)
{
    return image.pixels.data() + (size_t(x) + size_t(y) * size_t(image.width)) * 4;
}

Color4B colorAt(const Image& image, int x, int y)
{
    const uint8_t* p = pixelAt(image, x, y);
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

uint32_t TGGraphics::getImagePointColor(const Image& image, int x, int y)
{
    const uint8_t* p = pixelAt(image, x, y);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void TGGraphics::getImagePointColor(const Image& image, int x, int y, Color4B& out)
{
    out = colorAt(image, x, y);
}

void TGGraphics::getPointColor(const Image& image, int x, int y, Color4B& out) { out = colorAt(image, x, y); }

void TGGraphics::setImagePointColor(Image& image, int x, int y, const Color4B& color)
{
    uint8_t* p = pixelAt(image, x, y);
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void TGGraphics::setPointColor(Image& image, int x, int y, const Color4B& color)
{
    setImagePointColor(image, x, y, color);
}

// Products are cut down, not rounded: colour 200 at alpha 128 becomes 100. The premultiplied flag
// is set but not tested, so a second call darkens the colours again.
void TGGraphics::blendAlpha(Image& image)
{
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const float alpha = image.pixels[i + 3] / 255.0f;
        for (size_t c = 0; c < 3; ++c)
            image.pixels[i + c] = uint8_t(image.pixels[i + c] * alpha);
    }
    image.premultiplied = true;
}

void TGGraphics::unblendAlpha(Image& image)
{
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const uint8_t a = image.pixels[i + 3];
        // With alpha 0 the division below would be by zero, so such a pixel keeps its colour
        // bytes.
        if (a == 0)
            continue;
        // Whole numbers: through a float (a / 255) a pixel with colour equal to its alpha
        // came out as 254 instead of 255.
        for (size_t c = 0; c < 3; ++c)
            image.pixels[i + c] = uint8_t(std::min(255, image.pixels[i + c] * 255 / a));
    }
    image.premultiplied = false;
}

// Differences of 3, 2, 0 and 1 add up to 6, which passes a tolerance of 6 but not of 5. An empty
// list gives false.
bool TGGraphics::ccc4BEqual(const Color4B& color, const std::vector<Color4B>& list, int tolerance)
{
    for (const Color4B& other : list) {
        const int distance = std::abs(color.r - other.r) + std::abs(color.g - other.g) +
                             std::abs(color.b - other.b) + std::abs(color.a - other.a);
        if (distance <= tolerance)
            return true;
    }
    return false;
}

int TGGraphics::fillLine(Image& image, int x, int y, int step, const Color4B& fillColour,
                         const std::vector<Color4B>& borderColours, int tolerance)
{
    // The first and the last column are never painted, whichever way the walk goes.
    int painted = 0;
    for (; x > 0 && x < image.width - 1; x += step) {
        // Tested before painting, so a border pixel keeps its colour. Pixels that already have the
        // fill colour do not stop the walk.
        if (ccc4BEqual(colorAt(image, x, y), borderColours, tolerance))
            break;
        setImagePointColor(image, x, y, fillColour);
        ++painted;
    }
    return painted;
}

void TGGraphics::searchNewSeed(const Image& image, int left, int right, int y, const Color4B& fillColour,
                               const std::vector<Color4B>& borderColours, int tolerance,
                               std::vector<engine::Vec2>& stack)
{
    bool inRun = false;
    for (int x = left; x <= right; ++x) {
        const Color4B c = colorAt(image, x, y);
        const bool candidate = !(c == fillColour) && !ccc4BEqual(c, borderColours, tolerance);
        if (candidate) {
            inRun = true;
        } else if (inRun) {
            // The seed is the pixel that ended the run, one past it. A run over 3..5 ended by a
            // border at 6 gives seed 6, and the leftward walk from 5 paints the run.
            stack.emplace_back(float(x), float(y));
            inRun = false;
        }
    }
    // A run still open at the end of the span is seeded on its last pixel, from where the fill can
    // go on beyond right.
    if (inRun)
        stack.emplace_back(float(right), float(y));
}

namespace {

// The pixel index 0 .. size - 1 nearest to a coordinate; not-a-number counts as 0.
int clampedIndex(float coordinate, int size)
{
    // Written as a negated test because comparisons with not-a-number are false. Later the
    // fraction is dropped, so 3.9 gives 3.
    if (!(coordinate > 0.0f))
        return 0;
    if (coordinate >= float(size - 1))
        return size - 1;
    return int(coordinate);
}

} // namespace

void TGGraphics::fillColor(Image& image, engine::Vec2 seed, const Color4B& fillColour,
                           const std::vector<Color4B>& borderColours, int tolerance)
{
    if (image.isEmpty())
        return;
    const int w = image.width, h = image.height;
    std::vector<engine::Vec2> stack;
    // Clamped while still a float: converting a float outside the int range is undefined.
    stack.emplace_back(float(clampedIndex(seed.x, w)), float(clampedIndex(seed.y, h)));
    // Every pass paints at least one pixel or pushes nothing new, but a seed that can paint
    // nothing (an edge column, a border colour) could be pushed again by its neighbours; a pass
    // budget of one per pixel keeps any picture finite.
    size_t budget = size_t(w) * size_t(h) * 4 + 16;
    while (!stack.empty() && budget-- > 0) {
        const engine::Vec2 point = stack.back();
        stack.pop_back();
        const int x = int(point.x), y = int(point.y);
        // The leftward walk starts beside the seed and the rightward one on it, so no pixel is
        // counted twice. For seed 6 with 3 painted left and none right, the span is 3..5.
        const int paintedLeft = fillLine(image, x - 1, y, -1, fillColour, borderColours, tolerance);
        const int paintedRight = fillLine(image, x, y, +1, fillColour, borderColours, tolerance);
        const int left = std::max(x - paintedLeft, 0);
        const int right = std::min(x + paintedRight - 1, w - 1);
        // The top and bottom rows are not entered from a neighbouring row, which also keeps the
        // scan inside the picture.
        for (const int row : {y - 1, y + 1})
            if (row >= 1 && row <= h - 2)
                searchNewSeed(image, left, right, row, fillColour, borderColours, tolerance, stack);
    }
}

void TGGraphics::fillColor(Image& image, engine::Vec2 seed, const Color4B& fillColour,
                           const Color4B& borderColour, int tolerance)
{
    fillColor(image, seed, fillColour, std::vector<Color4B>{borderColour}, tolerance);
}
