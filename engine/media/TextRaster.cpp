/*
 * Composes the picture of a text in memory from glyph bitmaps that the layout has already placed.
 * rasterizeText sizes the picture, then one pass over the glyphs fills two layers of a Canvas, the
 * premultiplied glyph colours and the outline coverage. The shadow mask is taken from both layers,
 * so it has to wait until that pass is done. A last pass over the pixels lays shadow, outline and
 * fill over one another and rounds to bytes. Because the layers stay apart until then, the outline
 * of one glyph cannot cover the fill of its neighbour.
 */
#include "engine/media/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/media/GlyphSource.h"

namespace engine {

namespace {

// Every picture gets this much room around the box for ink that overhangs its advance.
constexpr int kInkMargin = 2;

// Both layers run row by row from the top with the same width, so pixel i is at rgba[i * 4] and at
// outline[i].
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<float> rgba; // premultiplied, 0..1
    std::vector<uint8_t> outline; // coverage of the outline strokes

    Canvas(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0.0f), outline(size_t(w) * size_t(h), 0) {}
};

// Rounds to a whole pixel: room 100 and used 41 give floor(29.5 + 0.5) = 30 for alignment 1 and
// floor(59.5) = 59 for alignment 2. The result is negative when the text is larger than its room,
// so centred text then sticks out on both sides.
int alignedOffset(float room, float used, int alignment)
{
    if (alignment == 1)
        return int(std::floor((room - used) * 0.5f + 0.5f));
    if (alignment == 2)
        return int(std::floor(room - used + 0.5f));
    return 0;
}

// Glyph colours (straight alpha) times the text colour, laid over what is there.
void paintFill(Canvas& canvas, const GlyphBitmap& bitmap, int x0, int y0, const Color4F& color)
{
    for (int y = 0; y < bitmap.height; ++y) {
        const int cy = y0 + y;
        if (cy < 0 || cy >= canvas.height)
            continue;
        const uint8_t* src = bitmap.rgba.data() + size_t(y) * size_t(bitmap.width) * 4;
        for (int x = 0; x < bitmap.width; ++x) {
            const int cx = x0 + x;
            if (cx < 0 || cx >= canvas.width || src[x * 4 + 3] == 0)
                continue;
            const float a = src[x * 4 + 3] / 255.0f * color.a;
            float* dst = canvas.rgba.data() + (size_t(cy) * size_t(canvas.width) + size_t(cx)) * 4;
            // What lies below is already multiplied by its alpha, so it is only scaled by keep.
            // Two overlapping pixels of alpha 0.5 give 0.5 + 0.5 * 0.5 = 0.75.
            const float keep = 1.0f - a;
            dst[0] = src[x * 4 + 0] / 255.0f * color.r * a + dst[0] * keep;
            dst[1] = src[x * 4 + 1] / 255.0f * color.g * a + dst[1] * keep;
            dst[2] = src[x * 4 + 2] / 255.0f * color.b * a + dst[2] * keep;
            dst[3] = a + dst[3] * keep;
        }
    }
}

// Keeps the larger coverage instead of adding, so overlapping strokes of neighbouring glyphs merge
// into one shape: 100 painted over 180 stays 180. Pixels outside the layer are dropped.
void paintCoverage(std::vector<uint8_t>& coverage, int width, int height, const GlyphBitmap& bitmap, int x0, int y0)
{
    for (int y = 0; y < bitmap.height; ++y) {
        const int cy = y0 + y;
        if (cy < 0 || cy >= height)
            continue;
        for (int x = 0; x < bitmap.width; ++x) {
            const int cx = x0 + x;
            if (cx < 0 || cx >= width)
                continue;
            uint8_t& dst = coverage[size_t(cy) * size_t(width) + size_t(cx)];
            dst = std::max(dst, bitmap.alphaAt(x, y));
        }
    }
}

// One box-blur pass along rows (dx = 1) or columns (dx = 0) with a running sum.
void boxBlur(std::vector<float>& values, int width, int height, int radius, bool alongRows)
{
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    // The line is copied first because the results overwrite values that the running sum still has
    // to subtract.
    std::vector<float> line(static_cast<size_t>(length));
    const float scale = 1.0f / float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> float& {
            return alongRows ? values[size_t(l) * size_t(width) + size_t(i)] : values[size_t(i) * size_t(width) + size_t(l)];
        };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        // The sum starts as the window around index 0. Places beyond the ends count as 0 while the
        // scale stays the same, so radius 1 turns 0, 0, 3 into 0, 1, 1.
        float sum = 0.0f;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[size_t(i)] : 0.0f;
        for (int i = 0; i < length; ++i) {
            at(i) = sum * scale;
            // Going from i to i + 1, the window loses sample i - radius and gains sample i +
            // radius + 1, so the cost does not grow with the radius.
            const int out = i - radius, in = i + radius + 1;
            sum -= (out >= 0 && out < length) ? line[size_t(out)] : 0.0f;
            sum += (in >= 0 && in < length) ? line[size_t(in)] : 0.0f;
        }
    }
}

// The text's shape (glyphs and outline), moved by the offset and softened by the blur.
std::vector<float> shadowMask(const Canvas& canvas, const TextStyle& style)
{
    const int w = canvas.width, h = canvas.height;
    const int dx = int(std::lround(style.shadowOffset.x));
    const int dy = -int(std::lround(style.shadowOffset.y)); // rows grow downwards
    std::vector<float> mask(size_t(w) * size_t(h), 0.0f);
    for (int y = 0; y < h; ++y) {
        // Each target pixel looks back to where it came from: with the offset (2, -2), pixel (10,
        // 10) reads (8, 8). A pixel whose source lies outside the canvas stays 0.
        const int sy = y - dy;
        if (sy < 0 || sy >= h)
            continue;
        for (int x = 0; x < w; ++x) {
            const int sx = x - dx;
            if (sx < 0 || sx >= w)
                continue;
            const size_t s = size_t(sy) * size_t(w) + size_t(sx);
            mask[size_t(y) * size_t(w) + size_t(x)] = std::max(canvas.rgba[s * 4 + 3], canvas.outline[s] / 255.0f);
        }
    }
    // Two rounds give a softer falloff than a single box and spread the shape by 2 * shadowBlur
    // pixels, which is the reach rasterizeText adds to its margin.
    if (style.shadowBlur > 0) {
        for (int pass = 0; pass < 2; ++pass) {
            boxBlur(mask, w, h, style.shadowBlur, true);
            boxBlur(mask, w, h, style.shadowBlur, false);
        }
    }
    return mask;
}

// Clamping comes first because converting a float outside the byte's range is undefined. Adding
// 0.5 rounds to nearest, so 0.5 becomes 128.
uint8_t toByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace

TextPicture rasterizeText(const TextLayout& layout, GlyphSource& font, const Size& box, TextHAlignment hAlignment,
                          TextVAlignment vAlignment, const TextStyle& style)
{
    // One margin serves all four sides, so it takes the larger part of the offset. Offset (2, -2)
    // with blur 3 gives 2 + 2 + 6 = 10, and a 100 by 20 box becomes a 120 by 40 picture.
    int margin = kInkMargin;
    if (style.shadowEnabled)
        margin += int(std::ceil(std::max(std::fabs(style.shadowOffset.x), std::fabs(style.shadowOffset.y)))) +
                  std::max(0, style.shadowBlur) * 2;
    const int boxW = int(std::ceil(std::max(0.0f, box.width)));
    const int boxH = int(std::ceil(std::max(0.0f, box.height)));
    int width = boxW + 2 * margin, height = boxH + 2 * margin;
    if (width > kMaxTextPictureSide || height > kMaxTextPictureSide) {
        Log::warn("TGUtils", "%s: %s %d", "Label", "text picture cut to size", kMaxTextPictureSide);
        width = std::min(width, kMaxTextPictureSide);
        height = std::min(height, kMaxTextPictureSide);
    }

    TextPicture picture;
    // Cutting loses rows at the bottom, so the lower edge moves up. Uncut, y is -margin; with boxH
    // 5000, margin 2 and height 4096 it is 906.
    picture.origin = Vec2(-float(margin), float(boxH + margin - height));
    Canvas canvas(width, height);

    const int pad = style.getOutlinePadding();
    const float roomW = float(boxW - 2 * pad), roomH = float(boxH - 2 * pad);
    const int blockTop = margin + pad + alignedOffset(roomH, layout.getHeight(), int(vAlignment));
    const int ascender = int(std::lround(layout.ascender));
    const float lineStep = layout.lineHeight + layout.lineSpacing;
    const Color4F fill(style.textColor);

    // Finds the top-left pixel of a bitmap, with bitmap.top counted upwards from the baseline.
    // Fill and stroke start from the same rounded pen position and differ only by their own left
    // and top, which keeps them aligned. placed.line must have an entry in lineWidths.
    const auto glyphOrigin = [&](const PlacedGlyph& placed, const GlyphBitmap& bitmap, int& x, int& y) {
        const int lineX = margin + pad + alignedOffset(roomW, layout.lineWidths[size_t(placed.line)], int(hAlignment));
        x = lineX + int(std::floor(placed.x + 0.5f)) + bitmap.left;
        y = blockTop + int(std::lround(float(placed.line) * lineStep)) + ascender - bitmap.top;
    };

    for (const PlacedGlyph& placed : layout.glyphs) {
        if (!placed.glyph || placed.glyph->bitmap.isEmpty())
            continue;
        if (style.outlineEnabled && style.outlineSize > 0) {
            if (const GlyphBitmap* stroke = font.getOutline(placed.codePoint, style.outlineSize); stroke && !stroke->isEmpty()) {
                int x = 0, y = 0;
                glyphOrigin(placed, *stroke, x, y);
                paintCoverage(canvas.outline, width, height, *stroke, x, y);
            }
        }
        int x = 0, y = 0;
        glyphOrigin(placed, placed.glyph->bitmap, x, y);
        paintFill(canvas, placed.glyph->bitmap, x, y, fill);
    }

    std::vector<float> shadow;
    if (style.shadowEnabled)
        shadow = shadowMask(canvas, style);

    const Color4F outlineColor(style.outlineColor), shadowColor(style.shadowColor);
    picture.image = Image(width, height);
    picture.image.premultiplied = true;
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
        float r = 0, g = 0, b = 0, a = 0;
        if (!shadow.empty() && shadow[i] > 0.0f) {
            a = shadow[i] * shadowColor.a;
            r = shadowColor.r * a, g = shadowColor.g * a, b = shadowColor.b * a;
        }
        // The colours gathered so far are premultiplied, so they are only scaled by what the
        // outline lets through. An outline pixel with oa = 1 hides the shadow completely.
        if (canvas.outline[i]) {
            const float oa = canvas.outline[i] / 255.0f * outlineColor.a;
            r = outlineColor.r * oa + r * (1 - oa);
            g = outlineColor.g * oa + g * (1 - oa);
            b = outlineColor.b * oa + b * (1 - oa);
            a = oa + a * (1 - oa);
        }
        const float* f = canvas.rgba.data() + i * 4;
        // The fill was multiplied by its alpha in paintFill and is added as it is; a second
        // multiplication would darken soft glyph edges.
        r = f[0] + r * (1 - f[3]);
        g = f[1] + g * (1 - f[3]);
        b = f[2] + b * (1 - f[3]);
        a = f[3] + a * (1 - f[3]);
        uint8_t* out = picture.image.pixels.data() + i * 4;
        out[0] = toByte(r), out[1] = toByte(g), out[2] = toByte(b), out[3] = toByte(a);
    }
    return picture;
}

} // namespace engine
