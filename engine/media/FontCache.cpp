/*
 * Hands out shared fonts, so that labels asking for the same file and size use one face. A request
 * is resolved to a full path, looked up in a map, and loaded and stored on a miss. The raw bytes
 * of a TrueType file sit in a map of their own, so its sizes share one copy.
 */
#include "engine/media/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/media/BitmapFont.h"
#include "engine/media/FontFace.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

bool endsWithTtf(const std::string& name)
{
    // Without this check a shorter name would make size() - 4 wrap around and substr throw.
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return tail == ".ttf" || tail == ".otf";
}

} // namespace

// Never destroyed: faces handed out may outlive any static destruction order.
FontCache& FontCache::getInstance()
{
    static FontCache* cache = new FontCache();
    return *cache;
}

FontCache::FontCache()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        Log::error("TGUtils", "%s: %s", "FontCache", "FreeType could not start");
    _library = library;
}

FontCache::~FontCache()
{
    // The cached faces must go first: their destructors hand strokers and faces back to FreeType,
    // which needs the library still open.
    _faces.clear();
    if (_library)
        FT_Done_FreeType(static_cast<FT_Library>(_library));
}

std::shared_ptr<FontFace> FontCache::getFace(const std::string& fontFile, float pixelSize)
{
    const Files& files = Files::getInstance();
    const std::string fullPath = files.fullPathForFilename(fontFile);
    if (fullPath.empty()) {
        Log::warn("TGUtils", "%s: %s", "Label: font file not found", fontFile.c_str());
        return nullptr;
    }
    // Rounding comes before the lookup, so 11.6 and 12.3 share the face of size 12, while 0.2
    // rounds to 0 and is raised to 1.
    const int size = std::clamp(int(std::lround(pixelSize)), kMinPixelSize, kMaxPixelSize);
    const auto key = std::make_pair(fullPath, size);
    if (const auto it = _faces.find(key); it != _faces.end())
        return it->second;
    // A reference into the map, so bytes read below are kept for the next size too. After a failed
    // read it stays null, which FontFace::create turns down.
    std::shared_ptr<const std::vector<uint8_t>>& bytes = _fileBytes[fullPath];
    if (!bytes) {
        if (std::optional<std::vector<uint8_t>> read = files.getDataFromFile(fullPath))
            bytes = std::make_shared<const std::vector<uint8_t>>(std::move(*read));
    }
    std::unique_ptr<FontFace> made = FontFace::create(_library, bytes, size);
    if (!made) {
        Log::warn("TGUtils", "%s: %s", "Label: not a usable font", fontFile.c_str());
        return nullptr;
    }
    // The fallback font gets no fallback of its own: it would find itself in the cache and hold
    // itself, and its use count could then never drop to 1.
    if (fullPath != files.fullPathForFilename(kFallbackFontFile))
        made->setFallbackFontFile(kFallbackFontFile);
    std::shared_ptr<FontFace> face(std::move(made));
    _faces.emplace(key, face);
    return face;
}

std::shared_ptr<BitmapFont> FontCache::getBitmapFont(const std::string& fntFile)
{
    const std::string fullPath = Files::getInstance().fullPathForFilename(fntFile);
    if (const auto it = _bitmapFonts.find(fullPath.empty() ? fntFile : fullPath); it != _bitmapFonts.end())
        return it->second;
    std::unique_ptr<BitmapFont> made = BitmapFont::createFromFile(fntFile);
    if (!made)
        return nullptr;
    std::shared_ptr<BitmapFont> font(std::move(made));
    _bitmapFonts.emplace(fullPath, font);
    return font;
}

std::string FontCache::systemFontFileFor(const std::string& fontName)
{
    if (endsWithTtf(fontName) && Files::getInstance().isFileExist(fontName))
        return fontName;
    return kSystemFontFile;
}

void FontCache::purgeUnused()
{
    // A count of 1 means the map is the sole owner. Faces go before file bytes, because a face
    // holds its file's bytes until it is destroyed.
    std::erase_if(_faces, [](const auto& entry) { return entry.second.use_count() == 1; });
    std::erase_if(_bitmapFonts, [](const auto& entry) { return entry.second.use_count() == 1; });
    std::erase_if(_fileBytes, [](const auto& entry) { return entry.second.use_count() == 1; });
}

} // namespace engine
