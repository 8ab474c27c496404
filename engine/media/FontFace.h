#pragma once
// One TrueType font file at one pixel size, read through FreeType. Glyph pictures and outline
// strokes are made once per character and kept. Made only through the font cache.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/media/GlyphSource.h"

namespace engine {

class FontFace final : public GlyphSource {
public:
    // Null when the bytes are not a font FreeType can read. `library` is the cache's FT_Library.
    // The bytes are shared between the faces of one file at different sizes.
    static std::unique_ptr<FontFace> create(void* library, std::shared_ptr<const std::vector<uint8_t>> fileBytes,
                                            int pixelSize);
    ~FontFace() override;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    float getLineHeight() const override { return _lineHeight; }
    float getAscender() const override { return _ascender; }
    const Glyph& getGlyph(char32_t codePoint) override;
    const GlyphBitmap* getOutline(char32_t codePoint, int outlineSize) override;
    float getKerning(char32_t left, char32_t right) override;

    int getPixelSize() const { return _pixelSize; }
    // A font file asked for the characters this one lacks (Chinese and Korean in a Latin font),
    // loaded on the first such character; "" for none.
    void setFallbackFontFile(const std::string& fontFile) { _fallbackFile = fontFile; }
    // Whether the font has a glyph for the character.
    bool hasGlyph(char32_t codePoint) const;

private:
    FontFace() = default;
    Glyph makeGlyph(char32_t codePoint) const;
    // The fallback face when it has the character this face lacks; null otherwise.
    FontFace* fallbackFor(char32_t codePoint);
    GlyphBitmap makeOutline(char32_t codePoint, int outlineSize);

    void* _library = nullptr; // FT_Library, owned by the cache
    void* _face = nullptr;    // FT_Face
    void* _stroker = nullptr; // FT_Stroker, made on the first outline
    std::shared_ptr<const std::vector<uint8_t>> _bytes; // FreeType reads the face from here for its whole life
    int _pixelSize = 0;
    float _lineHeight = 0.0f;
    float _ascender = 0.0f;
    bool _hasKerning = false;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::string _fallbackFile;
    std::shared_ptr<FontFace> _fallback;
    bool _fallbackTried = false;
    std::map<std::pair<char32_t, int>, GlyphBitmap> _outlines;
};

} // namespace engine
