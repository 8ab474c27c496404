#pragma once
// A bitmap font: an AngelCode .fnt file in its text form and its page pictures. Glyphs are cut
// out of the pages once, when the font loads. Made only through the font cache.
//
// Lines read: "common" (lineHeight, base, pages), "page" (id, file), "char" (id, x, y, width,
// height, xoffset, yoffset, xadvance, page) and "kerning" (first, second, amount). A file cut
// short keeps the characters it has; a char line with a missing field reads it as 0; a glyph
// rectangle reaching outside its page is cut to the page.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Image.h"
#include "engine/media/GlyphSource.h"

namespace engine {

class BitmapFont final : public GlyphSource {
public:
    struct CharInfo {
        char32_t id = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int xoffset = 0, yoffset = 0, xadvance = 0;
        int page = 0;
    };
    struct Description {
        int lineHeight = 0;
        int base = 0;
        std::map<int, std::string> pages; // id -> file, as written
        std::vector<CharInfo> chars;
        std::map<std::pair<char32_t, char32_t>, int> kerning;
    };

    // The .fnt text; none when it has no "common" line with a positive line height or no page.
    static std::optional<Description> parse(const std::string& text);
    // Loads the file and its pages (relative to the .fnt file's folder first, then the search
    // paths). Null, with a warning, when anything needed is missing.
    static std::unique_ptr<BitmapFont> createFromFile(const std::string& fntFile);
    // From a parsed description and the page pictures by id (straight alpha).
    static std::unique_ptr<BitmapFont> create(const Description& description, const std::map<int, Image>& pages);

    float getLineHeight() const override { return float(_lineHeight); }
    float getAscender() const override { return float(_base); }
    // A character the file lacks draws nothing and takes no room.
    const Glyph& getGlyph(char32_t codePoint) override;
    float getKerning(char32_t left, char32_t right) override;

private:
    BitmapFont() = default;

    int _lineHeight = 0;
    int _base = 0;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::map<std::pair<char32_t, char32_t>, int> _kerning;
    Glyph _missing;
};

} // namespace engine
