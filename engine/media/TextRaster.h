#pragma once
// Paints laid-out text into a picture: the shadow (the text's shape, moved and optionally
// blurred), the outline strokes, then the glyphs in the text colour. The picture covers the
// text box and a margin that the shadow may reach into.

#include "engine/base/Image.h"
#include "engine/base/Types.h"
#include "engine/media/TextLayout.h"

namespace engine {

class GlyphSource;

struct TextStyle {
    Color4B textColor{255, 255, 255, 255};
    bool outlineEnabled = false;
    Color4B outlineColor{0, 0, 0, 255};
    int outlineSize = 0;
    bool shadowEnabled = false;
    Color4B shadowColor{0, 0, 0, 255};
    Vec2 shadowOffset{2.0f, -2.0f}; // y up, like the world
    int shadowBlur = 0;

    // Room the outline takes on every side of the text.
    int getOutlinePadding() const { return outlineEnabled ? outlineSize : 0; }
    bool operator==(const TextStyle&) const = default;
};

struct TextPicture {
    Image image;  // premultiplied, rows top-down
    Vec2 origin;  // where its lower-left corner lies in the text box's space (y up)
};

// Larger pictures are cut to this size on each side.
constexpr int kMaxTextPictureSide = 4096;

// `box` is the text box (the label's content size); the text block sits inside it by the
// alignments, inset by the outline's padding.
TextPicture rasterizeText(const TextLayout& layout, GlyphSource& font, const Size& box, TextHAlignment hAlignment,
                          TextVAlignment vAlignment, const TextStyle& style);

} // namespace engine
