#pragma once
// Breaking a text into lines and placing its glyphs along each line: explicit line breaks
// ("\n"), and wrapping within a maximum width where the rules of the text's script allow a
// break (between words, between Chinese characters, not before closing punctuation); a piece
// wider than the width is broken between characters. Spaces at the end of a line take no
// room. Pure arithmetic on a glyph source.

#include <string>
#include <vector>

namespace engine {

class GlyphSource;
struct Glyph;

enum class TextHAlignment { Left = 0, Center = 1, Right = 2 };
enum class TextVAlignment { Top = 0, Center = 1, Bottom = 2 };

struct PlacedGlyph {
    char32_t codePoint = 0;
    const Glyph* glyph = nullptr; // owned by the glyph source
    float x = 0.0f;               // pen position from the line's start
    int line = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths; // without trailing spaces
    float lineHeight = 0.0f;
    float ascender = 0.0f;
    float lineSpacing = 0.0f; // extra room between two lines

    int getLineCount() const { return int(lineWidths.size()); }
    float getWidth() const;
    // Every line's height plus the spacing between lines; 0 for no lines.
    float getHeight() const;
};

// maxWidth <= 0: lines break only at "\n". An empty text has no lines. `language` (an ISO 639-1
// code such as "zh", or "" for none) picks the local rules for marks such as quotation marks.
TextLayout layoutText(const std::u32string& text, GlyphSource& font, float maxWidth, float lineSpacing = 0.0f,
                      const std::string& language = "");

} // namespace engine
