/*
 * Reads the text description of a texture atlas into pages and regions. The parser goes line by
 * line: a blank line closes a page, a line without a colon names a page or a region, and a "key:
 * values" line fills in whichever was opened last. Closing a page loads its picture through the
 * given loader and then works out the texture coordinates of its regions, so those rest on the
 * real picture size. Any failure gives up the whole atlas, returning null and a message when the
 * caller asked for one.
 */
#include "skeleton/Atlas.h"

#include <charconv>
#include <cmath>

#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "skeleton/SlotTextures.h"

namespace skeleton {

namespace {

// Small enough that a position plus a size stays far inside int, and that whole numbers up to it
// are exact as floats.
constexpr int kMaxSide = 1 << 16;

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // Lines are split at the newline alone, so the carriage return of a CRLF file is removed here.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The comma-separated values after "key:".
std::vector<std::string_view> splitValues(std::string_view s)
{
    // The result has at least one element, empty when nothing follows the colon, so callers may
    // read values[0] unchecked. Splitting stops after nine values and the rest is dropped.
    std::vector<std::string_view> values;
    while (true) {
        const size_t comma = s.find(',');
        values.push_back(trim(s.substr(0, comma)));
        if (comma == std::string_view::npos || values.size() > 8)
            break;
        s.remove_prefix(comma + 1);
    }
    return values;
}

bool toFloat(std::string_view s, float& out)
{
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be a number: "12px" fails because the parse ends early, and an empty
    // value, infinity or NaN fails too.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// Whole pixel numbers; "12.000000" (as printed with six decimals) counts as 12.
bool toInt(std::string_view s, int& out, int low, int high)
{
    float f = 0;
    if (!toFloat(s, f) || f < float(low) || f > float(high))
        return false;
    // Fractions are rounded, so "12.6" becomes 13.
    out = int(std::lround(f));
    return true;
}

bool readInts(const std::vector<std::string_view>& values, size_t count, int* out, int low, int high)
{
    // Surplus values are ignored. On failure some of the output may already be written, so callers
    // read into a scratch array first.
    if (values.size() < count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!toInt(values[i], out[i], low, high))
            return false;
    }
    return true;
}

bool setFail(std::string* error, int line, const std::string& what)
{
    // The result is false in every case, so a caller can report and fail in one return statement.
    if (error)
        *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

uint32_t glFilter(const std::string& name)
{
    // Mipmap names map to the plain filters, which work on a texture without mipmaps; a name not
    // listed here gives LINEAR.
    return name == "Nearest" || name == "MipMapNearestNearest" ? 0x2600u : 0x2601u; // NEAREST : LINEAR
}

bool readPageKey(AtlasPage& page, std::string_view key, const std::vector<std::string_view>& values)
{
    if (key == "size") {
        int size[2];
        if (!readInts(values, 2, size, 0, kMaxSide))
            return false;
        page.width = size[0];
        page.height = size[1];
    } else if (key == "format") {
        page.format = std::string(values[0]);
    } else if (key == "filter") {
        page.minFilter = std::string(values[0]);
        // A single value serves both filters.
        page.magFilter = std::string(values.size() > 1 ? values[1] : values[0]);
    } else if (key == "repeat") {
        page.repeat = std::string(values[0]);
    } else if (key == "pma") {
        page.premultipliedAlpha = values[0] == "true";
    }
    // Unknown keys are accepted and skipped; only a known key with a bad value fails.
    return true;
}

bool readRegionKey(AtlasRegion& region, std::string_view key, const std::vector<std::string_view>& values,
                   bool& hasOrig)
{
    int v[4];
    // Accepts true, false, 0 and 90; other angles, such as 180, are refused as bad values.
    if (key == "rotate") {
        if (values[0] == "true")
            region.degrees = 90;
        else if (values[0] == "false")
            region.degrees = 0;
        else if (!toInt(values[0], region.degrees, 0, 360) || (region.degrees != 0 && region.degrees != 90))
            return false;
    } else if (key == "xy") {
        if (!readInts(values, 2, v, 0, kMaxSide))
            return false;
        region.x = v[0];
        region.y = v[1];
    } else if (key == "size") {
        if (!readInts(values, 2, v, 0, kMaxSide))
            return false;
        region.width = v[0];
        region.height = v[1];
    } else if (key == "bounds") {
        if (!readInts(values, 4, v, 0, kMaxSide))
            return false;
        region.x = v[0];
        region.y = v[1];
        region.width = v[2];
        region.height = v[3];
    } else if (key == "orig") {
        // Negative sizes are allowed: a negative height shows the picture upside down.
        if (!readInts(values, 2, v, -kMaxSide, kMaxSide))
            return false;
        region.originalWidth = v[0];
        region.originalHeight = v[1];
        // Tells the parser not to fill in the original size from the packed one.
        hasOrig = true;
    } else if (key == "offset") {
        // Read as floats, so fractions are kept here, unlike in "offsets".
        if (values.size() < 2 || !toFloat(values[0], region.offsetX) || !toFloat(values[1], region.offsetY))
            return false;
    } else if (key == "offsets") {
        if (!readInts(values, 4, v, -kMaxSide, kMaxSide))
            return false;
        region.offsetX = float(v[0]);
        region.offsetY = float(v[1]);
        region.originalWidth = v[2];
        region.originalHeight = v[3];
        hasOrig = true;
    } else if (key == "index") {
        if (!toInt(values[0], region.index, -1, 1 << 30))
            return false;
    }
    return true;
}

} // namespace

engine::Texture* Atlas::loadPageTexture(AtlasPage& page, const std::string& path)
{
    // A texture supplied for the slot under the page's name takes precedence over the picture
    // file.
    engine::Texture* texture = _getSlotAttachmentTexture(page.name);
    if (!texture) {
        auto& cache = engine::TextureCache::getInstance();
        texture = page.premultipliedAlpha ? cache.addPremultipliedImage(path) : cache.addImage(path);
    }
    if (!texture)
        return nullptr;
    const uint32_t wrap = page.repeat == "none" ? 0x812Fu : 0x2901u; // CLAMP_TO_EDGE : REPEAT
    // The letters choose the axes: "x" repeats across and clamps down, "xy" repeats both ways.
    const uint32_t wrapS = page.repeat.find('x') != std::string::npos ? 0x2901u : 0x812Fu;
    const uint32_t wrapT = page.repeat.find('y') != std::string::npos ? 0x2901u : 0x812Fu;
    if (wrap == 0x812Fu)
        texture->setTexParameters(glFilter(page.minFilter), glFilter(page.magFilter), wrap, wrap);
    else
        texture->setTexParameters(glFilter(page.minFilter), glFilter(page.magFilter), wrapS, wrapT);
    return texture;
}

engine::Texture* Atlas::findPageTexture(AtlasPage& page, const std::string& path)
{
    engine::Texture* texture = _getSlotAttachmentTexture(page.name);
    // Unlike loadPageTexture, this asks the cache for an existing texture instead of adding the
    // picture, and leaves the filters and wrapping alone.
    return texture ? texture : engine::TextureCache::getInstance().getTextureForKey(path);
}

std::unique_ptr<Atlas> Atlas::createFromFile(const std::string& file, std::string* error)
{
    return createFromFile(file, &Atlas::loadPageTexture, error);
}

std::unique_ptr<Atlas> Atlas::createFromFile(const std::string& file, const PageLoader& loader, std::string* error)
{
    auto& files = engine::Files::getInstance();
    const std::string full = files.fullPathForFilename(file);
    if (full.empty()) {
        if (error)
            *error = "no such file: " + file;
        return nullptr;
    }
    const auto data = files.getDataFromFile(full);
    if (!data || data->size() > kMaxTextSize) {
        if (error)
            *error = data ? "atlas too large: " + file : "cannot read: " + file;
        return nullptr;
    }
    // Cut from the name as given, not from the resolved path: "ui/hero.atlas" gives "ui/", and a
    // name without a slash gives an empty folder.
    const size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    return parse(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), folder, loader, error);
}

std::vector<std::string> Atlas::readPagePictures(const std::string& file, std::string* error)
{
    std::vector<std::string> pictures;
    const size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    // An empty loader makes the parser skip the textures, so the names are found without loading
    // any picture. The list stays empty when the atlas cannot be read.
    const auto atlas = createFromFile(file, PageLoader(), error);
    if (atlas) {
        for (const auto& page : atlas->getPages())
            pictures.push_back(folder + page->name);
    }
    return pictures;
}

std::unique_ptr<Atlas> Atlas::createFromText(std::string_view text, const std::string& folder, std::string* error)
{
    return parse(text, folder, &Atlas::loadPageTexture, error);
}

std::unique_ptr<Atlas> Atlas::parse(std::string_view text, const std::string& folder, const PageLoader& loader,
                                    std::string* error)
{
    if (text.size() > kMaxTextSize) {
        setFail(error, 0, "atlas too large");
        return nullptr;
    }
    std::unique_ptr<Atlas> atlas(new Atlas());
    // The open page and region. Both are owned by the atlas through pointers, so these stay valid
    // as its lists grow.
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    bool regionHasOrig = false;
    int lineNumber = 0;

    auto finishRegion = [&]() {
        // Without an original size of its own, a region counts as untrimmed and takes its packed
        // size. This has to wait until the region's last key is read.
        if (region && !regionHasOrig) {
            region->originalWidth = region->width;
            region->originalHeight = region->height;
        }
        region = nullptr;
        regionHasOrig = false;
    };
    auto finishPage = [&]() -> bool {
        finishRegion();
        // Leading or repeated blank lines end up here with no page open and do no harm.
        if (!page)
            return true;
        if (loader) {
            // Loading waits until the page closes, because the filter, repeat and alpha keys that
            // the loader uses come after the name.
            engine::Texture* texture = loader(*page, folder + page->name);
            if (!texture)
                return setFail(error, lineNumber, "cannot load page picture " + page->name);
            page->texture = engine::RefPtr<engine::Texture>(texture);
            page->width = texture->getPixelsWide();
            page->height = texture->getPixelsHigh();
        }
        // Must follow the size taken from the texture, as the coordinates are divided by it.
        atlas->updateUVs(*page);
        page = nullptr;
        return true;
    };

    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // The last line may lack a newline; then the rest of the text is consumed.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        const std::string_view line = trim(raw);
        if (line.empty()) {
            if (!finishPage())
                return nullptr;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            // The first name after a blank line is a page; further names are regions on it.
            if (!page) {
                atlas->_pages.push_back(std::make_unique<AtlasPage>());
                page = atlas->_pages.back().get();
                page->name = std::string(line);
                continue;
            }
            finishRegion();
            if (atlas->_regions.size() >= kMaxRegions) {
                setFail(error, lineNumber, "too many regions");
                return nullptr;
            }
            atlas->_regions.push_back(std::make_unique<AtlasRegion>());
            region = atlas->_regions.back().get();
            region->name = std::string(line);
            region->page = page;
            continue;
        }
        if (!page) {
            setFail(error, lineNumber, "a key before any page");
            return nullptr;
        }
        const std::string_view key = trim(line.substr(0, colon));
        const auto values = splitValues(line.substr(colon + 1));
        // Once a region is open, keys go to it, so page keys must come before the first region:
        // "size" sets the page's size there and the region's afterwards.
        const bool ok = region ? readRegionKey(*region, key, values, regionHasOrig) : readPageKey(*page, key, values);
        if (!ok) {
            setFail(error, lineNumber, "bad value for " + std::string(key));
            return nullptr;
        }
    }
    // The text may end without a blank line, so the last page is closed here.
    if (!finishPage())
        return nullptr;
    return atlas;
}

void Atlas::updateUVs(const AtlasPage& page)
{
    // A page of unknown size divides by 1, which avoids a division by zero and leaves the
    // coordinates in pixels.
    const float w = page.width > 0 ? float(page.width) : 1.0f;
    const float h = page.height > 0 ? float(page.height) : 1.0f;
    for (auto& region : _regions) {
        if (region->page != &page)
            continue;
        region->u = float(region->x) / w;
        region->v = float(region->y) / h;
        // On a page 256 wide, an x of 64 and a packed width of 32 give u 0.25 and u2 0.375.
        region->u2 = float(region->x + region->packedWidth()) / w;
        region->v2 = float(region->y + region->packedHeight()) / h;
    }
}

const AtlasRegion* Atlas::findRegion(std::string_view name) const
{
    // A linear search in file order: with duplicate names the first region wins. The atlas keeps
    // ownership of the result.
    for (const auto& region : _regions) {
        if (region->name == name)
            return region.get();
    }
    return nullptr;
}

} // namespace skeleton
