#pragma once
// TrueType faces shared by file and pixel size, and the bitmap fonts shared by file. The
// FreeType library lives here. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class BitmapFont;
class FontFace;

class FontCache {
public:
    // The bundled font that stands for the device's system font.
    static constexpr const char* kSystemFontFile = "fonts/DejaVuSans.ttf";
    // Asked for every character a font lacks: it holds the Chinese, Japanese and Korean glyphs.
    static constexpr const char* kFallbackFontFile = "fonts/wqy-microhei.ttc";
    // Sizes are clamped to this range: a label never asks FreeType for an absurd face.
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

    static FontCache& getInstance();

    // The face of a font file (found through the search paths) at a pixel size; shared. Null
    // (and a warning) when the file is missing or not a font.
    std::shared_ptr<FontFace> getFace(const std::string& fontFile, float pixelSize);
    // Null (and a warning) when the .fnt file or its page pictures are missing or unusable.
    std::shared_ptr<BitmapFont> getBitmapFont(const std::string& fntFile);
    // The file that draws a system-font label of that name: the name itself when it is a .ttf
    // file the search paths find, else the bundled font.
    static std::string systemFontFileFor(const std::string& fontName);

    // Forgets every face and bitmap font nobody else holds.
    void purgeUnused();
    size_t getFaceCount() const { return _faces.size(); }

    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

private:
    FontCache();
    ~FontCache();

    void* _library = nullptr; // FT_Library
    std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> _faces;
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> _fileBytes; // by full path
    std::map<std::string, std::shared_ptr<BitmapFont>> _bitmapFonts;
};

} // namespace engine
