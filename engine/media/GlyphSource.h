#pragma once
// What text layout and drawing need of a font, whether TrueType or bitmap: line metrics,
// advances, kerning and the glyph pictures. Distances are in the label's own units (one unit
// is one pixel of the label's picture).

#include <cstdint>
#include <vector>

namespace engine {

// A glyph picture placed relative to the pen: `left` columns right of the pen, `top` rows
// above the baseline. Straight-alpha RGBA, rows top-down; TrueType glyphs are white.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> rgba;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    uint8_t alphaAt(int x, int y) const { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3]; }
};

struct Glyph {
    // False when the font lacks the character (it then draws the font's box, or nothing).
    bool found = false;
    float advance = 0.0f;
    GlyphBitmap bitmap;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;

    // Distance from one baseline to the next, and from the top of a line to its baseline.
    virtual float getLineHeight() const = 0;
    virtual float getAscender() const = 0;
    // Never null: a character the font lacks gives its replacement (a box or nothing).
    virtual const Glyph& getGlyph(char32_t codePoint) = 0;
    // The glyph's outline stroke of the given width, or null when the font cannot stroke.
    virtual const GlyphBitmap* getOutline(char32_t codePoint, int outlineSize) { return nullptr; }
    virtual float getKerning(char32_t left, char32_t right) { return 0.0f; }
};

} // namespace engine
