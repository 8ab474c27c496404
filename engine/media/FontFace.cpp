/*
 * Turns characters into white coverage pictures, advances and kerning with FreeType, at one pixel
 * size. A glyph or outline request first picks the face that has the character, this one or its
 * fallback, then renders it on a miss and keeps the result. The FreeType face has a single glyph
 * slot, which each load overwrites, so pictures are copied out before the next load. The library
 * and the font bytes must outlive the face.
 */
#include "engine/media/FontFace.h"

#include "engine/media/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

FT_Face face(void* p) { return static_cast<FT_Face>(p); }

// A rendered 8-bit coverage bitmap as a white straight-alpha picture.
GlyphBitmap toBitmap(const FT_Bitmap& bitmap, int left, int top)
{
    GlyphBitmap out;
    // Only 8-bit grey bitmaps are converted. A glyph without ink, such as a space, also ends here
    // with an empty picture, while its advance is kept by makeGlyph.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0)
        return out;
    out.width = int(bitmap.width);
    out.height = int(bitmap.rows);
    out.left = left;
    out.top = top;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        // Source rows are stepped by pitch, not width, because FreeType may pad them; the output
        // rows are packed tightly.
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        uint8_t* dst = out.rgba.data() + size_t(y) * size_t(out.width) * 4;
        for (int x = 0; x < out.width; ++x) {
            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
            // Coverage becomes alpha over pure white, so half coverage of 128 gives (255, 255,
            // 255, 128).
            dst[x * 4 + 3] = row[x];
        }
    }
    return out;
}

} // namespace

std::unique_ptr<FontFace> FontFace::create(void* library, std::shared_ptr<const std::vector<uint8_t>> fileBytes,
                                           int pixelSize)
{
    if (!library || !fileBytes || fileBytes->empty() || pixelSize <= 0)
        return nullptr;
    std::unique_ptr<FontFace> font(new FontFace());
    font->_library = library;
    // The bytes are stored before the face is opened, since FreeType reads from this memory
    // without copying it.
    font->_bytes = std::move(fileBytes);
    FT_Face made = nullptr;
    // Index 0 opens the first face, which is also the one taken from a .ttc collection.
    if (FT_New_Memory_Face(static_cast<FT_Library>(library), font->_bytes->data(), FT_Long(font->_bytes->size()), 0,
                           &made) != 0)
        return nullptr;
    // Stored before the size is set, so that the destructor releases the face if a later step
    // returns null.
    font->_face = made;
    if (FT_Set_Pixel_Sizes(made, 0, FT_UInt(pixelSize)) != 0)
        return nullptr;
    // Characters are looked up by code point, so the Unicode charmap is the one to have active.
    FT_Select_Charmap(made, FT_ENCODING_UNICODE);
    font->_pixelSize = pixelSize;
    const FT_Size_Metrics& metrics = made->size->metrics;
    // FreeType gives these metrics in 1/64 pixel: 928 means 14.5 pixels.
    font->_ascender = float(metrics.ascender) / 64.0f;
    font->_lineHeight = float(metrics.height) / 64.0f;
    if (font->_lineHeight <= 0.0f)
        font->_lineHeight = float(pixelSize);
    font->_hasKerning = FT_HAS_KERNING(made);
    return font;
}

FontFace::~FontFace()
{
    // The stroker and face are released in the body, before the members go, so _bytes is still
    // there when FreeType closes the face.
    if (_stroker)
        FT_Stroker_Done(static_cast<FT_Stroker>(_stroker));
    if (_face)
        FT_Done_Face(face(_face));
}

bool FontFace::hasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(face(_face), FT_ULong(codePoint)) != 0; }

FontFace* FontFace::fallbackFor(char32_t codePoint)
{
    if (_fallbackFile.empty() || hasGlyph(codePoint))
        return nullptr;
    // The flag is set before loading, so a fallback that cannot be loaded is not looked for again
    // at the next lacking character.
    if (!_fallbackTried) {
        _fallbackTried = true;
        _fallback = FontCache::getInstance().getFace(_fallbackFile, float(_pixelSize));
    }
    return _fallback && _fallback->hasGlyph(codePoint) ? _fallback.get() : nullptr;
}

const Glyph& FontFace::getGlyph(char32_t codePoint)
{
    auto it = _glyphs.find(codePoint);
    if (it == _glyphs.end()) {
        // The fallback's glyph is copied into this face's own map, so the next request needs no
        // fallback check. References to map entries survive rehashing, and entries are not erased
        // while the face lives.
        FontFace* fallback = fallbackFor(codePoint);
        it = _glyphs.emplace(codePoint, fallback ? fallback->getGlyph(codePoint) : makeGlyph(codePoint)).first;
    }
    return it->second;
}

// A character the font lacks renders glyph 0, the font's own box.
Glyph FontFace::makeGlyph(char32_t codePoint) const
{
    Glyph glyph;
    const FT_UInt index = FT_Get_Char_Index(face(_face), FT_ULong(codePoint));
    glyph.found = index != 0;
    if (FT_Load_Glyph(face(_face), index, FT_LOAD_RENDER) != 0)
        return glyph;
    const FT_GlyphSlot slot = face(_face)->glyph;
    glyph.advance = float(slot->advance.x) / 64.0f;
    glyph.bitmap = toBitmap(slot->bitmap, slot->bitmap_left, slot->bitmap_top);
    return glyph;
}

const GlyphBitmap* FontFace::getOutline(char32_t codePoint, int outlineSize)
{
    if (outlineSize <= 0)
        return nullptr;
    // The stroke must come from the same face as the glyph, or the two would not match. The
    // fallback has the character, so its own call goes no further.
    if (FontFace* fallback = fallbackFor(codePoint))
        return fallback->getOutline(codePoint, outlineSize);
    const auto key = std::make_pair(codePoint, outlineSize);
    auto it = _outlines.find(key);
    // A failed stroke is stored as an empty bitmap, so it is not tried again.
    if (it == _outlines.end())
        it = _outlines.emplace(key, makeOutline(codePoint, outlineSize)).first;
    return &it->second;
}

// The glyph's outline stroked on both sides with the given width, rendered as coverage.
GlyphBitmap FontFace::makeOutline(char32_t codePoint, int outlineSize)
{
    if (!_stroker) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(static_cast<FT_Library>(_library), &stroker) != 0)
            return {};
        _stroker = stroker;
    }
    FT_Stroker stroker = static_cast<FT_Stroker>(_stroker);
    // The radius is in 1/64 pixel, so size 2 gives 128, two pixels to either side of the contour.
    // It is set on each call because one stroker serves all sizes.
    FT_Stroker_Set(stroker, FT_Fixed(outlineSize) * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);

    const FT_UInt index = FT_Get_Char_Index(face(_face), FT_ULong(codePoint));
    // An embedded bitmap has no contour to stroke, so the load asks for the outline form.
    if (FT_Load_Glyph(face(_face), index, FT_LOAD_NO_BITMAP) != 0)
        return {};
    if (face(_face)->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return {};
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face(_face)->glyph, &glyph) != 0)
        return {};
    GlyphBitmap out;
    // The last argument of both calls lets FreeType replace the glyph and free the earlier one,
    // which leaves a single glyph to release below.
    if (FT_Glyph_Stroke(&glyph, stroker, 1) == 0 && FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        out = toBitmap(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top);
    }
    FT_Done_Glyph(glyph);
    return out;
}

float FontFace::getKerning(char32_t left, char32_t right)
{
    if (!_hasKerning)
        return 0.0f;
    const FT_UInt a = FT_Get_Char_Index(face(_face), FT_ULong(left));
    const FT_UInt b = FT_Get_Char_Index(face(_face), FT_ULong(right));
    // A character this font lacks may be drawn by the fallback face, and its index 0 here says
    // nothing about spacing.
    if (a == 0 || b == 0)
        return 0.0f;
    FT_Vector delta{};
    if (FT_Get_Kerning(face(_face), a, b, FT_KERNING_DEFAULT, &delta) != 0)
        return 0.0f;
    return float(delta.x) / 64.0f;
}

} // namespace engine
