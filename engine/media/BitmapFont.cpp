/*
 * Turns the text of a .fnt description and its page pictures into a font whose glyphs own their
 * pixels. createFromFile reads the text, has parse build a Description, loads the pages and passes
 * both to create, which cuts each glyph out of its page. After that, getGlyph and getKerning are
 * plain lookups that need neither the file nor the pages. An unusable description or a missing
 * page gives no font at all, while a char or kerning line without a usable id is just skipped.
 */
#include "engine/media/BitmapFont.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"

namespace engine {

namespace {

// Bounds that keep a hostile file from asking for absurd work.
constexpr int kMaxPages = 64;
constexpr int kMaxChars = 1 << 16;
// Limits parsed numbers on both sides, so a width of 99999 becomes 16384, and a parsed position
// plus a size stays far inside the range of int.
constexpr int kMaxMetric = 1 << 14;

using Fields = std::unordered_map<std::string, std::string>;

// "tag key=value key="quoted value" ..." -> tag and fields.
std::string splitLine(const std::string& line, Fields& fields)
{
    size_t i = 0;
    // A carriage return counts as a space, so files with CRLF line ends leave none at the end of
    // an unquoted value.
    const auto skipSpaces = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
    };
    skipSpaces();
    const size_t tagStart = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        ++i;
    std::string tag = line.substr(tagStart, i - tagStart);
    while (i < line.size()) {
        skipSpaces();
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t')
            ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        // A word with no '=' right behind it has no value and is dropped; parsing goes on with the
        // next word.
        if (i >= line.size() || line[i] != '=') {
            if (key.empty() && i < line.size())
                ++i;
            continue;
        }
        ++i; // '='
        std::string value;
        if (i < line.size() && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            // A quote that is never closed takes the rest of the line as its value.
            const size_t end = close == std::string::npos ? line.size() : close;
            value = line.substr(i + 1, end - i - 1);
            i = close == std::string::npos ? line.size() : close + 1;
        } else {
            const size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        // When a key is repeated, the last value wins.
        if (!key.empty())
            fields[key] = value;
    }
    return tag;
}

// Reads a number from its leading digits, so "12px" gives 12. A missing key, text that does not
// start with a number, or a number too big for int gives the fallback.
int intField(const Fields& fields, const char* key, int fallback = 0)
{
    const auto it = fields.find(key);
    if (it == fields.end())
        return fallback;
    int value = fallback;
    const char* begin = it->second.data();
    const char* end = begin + it->second.size();
    if (std::from_chars(begin, end, value).ec != std::errc())
        return fallback;
    return std::clamp(value, -kMaxMetric, kMaxMetric);
}

// The part of a page that a glyph rectangle covers, cut to the page.
GlyphBitmap cutGlyph(const BitmapFont::CharInfo& info, const Image& page, int base)
{
    // Stays empty, with no pixels, when the rectangle has no area or lies wholly off the page.
    GlyphBitmap bitmap;
    const int x0 = std::clamp(info.x, 0, page.width), y0 = std::clamp(info.y, 0, page.height);
    const int x1 = std::clamp(info.x + std::max(0, info.width), 0, page.width);
    const int y1 = std::clamp(info.y + std::max(0, info.height), 0, page.height);
    if (x1 <= x0 || y1 <= y0)
        return bitmap;
    bitmap.width = x1 - x0;
    bitmap.height = y1 - y0;
    // Pixels cut off at the left or top shift the bitmap by the same amount, so the rest stays in
    // place. With x = -2, width 10 and xoffset 1, columns 0 to 7 remain and left becomes 1 + 2 =
    // 3.
    bitmap.left = info.xoffset + (x0 - info.x);
    // Measured upwards from the baseline, while yoffset counts down from the top of the line: base
    // 26 and yoffset 5 put the top row at 21.
    bitmap.top = base - info.yoffset - (y0 - info.y);
    bitmap.rgba.resize(size_t(bitmap.width) * size_t(bitmap.height) * 4);
    // Copied row by row, because a page row is usually longer than a glyph row; each pixel takes 4
    // bytes.
    for (int y = 0; y < bitmap.height; ++y)
        std::copy_n(page.row(y0 + y) + size_t(x0) * 4, size_t(bitmap.width) * 4,
                    bitmap.rgba.data() + size_t(y) * size_t(bitmap.width) * 4);
    return bitmap;
}

} // namespace

std::optional<BitmapFont::Description> BitmapFont::parse(const std::string& text)
{
    Description description;
    bool haveCommon = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        Fields fields;
        const std::string tag = splitLine(line, fields);
        if (tag == "common") {
            description.lineHeight = intField(fields, "lineHeight");
            // Without its own base, the baseline falls to the bottom of the line. This needs
            // lineHeight to be read first.
            description.base = intField(fields, "base", description.lineHeight);
            haveCommon = true;
        } else if (tag == "page") {
            // The fallback of -1 makes a line without an id fail the range check instead of
            // passing as page 0.
            const int id = intField(fields, "id", -1);
            const auto file = fields.find("file");
            if (id >= 0 && id < kMaxPages && file != fields.end() && !file->second.empty())
                description.pages[id] = file->second;
        } else if (tag == "char") {
            // Further char lines are ignored once the cap is reached, but page and kerning lines
            // after them are still read.
            if (int(description.chars.size()) >= kMaxChars)
                continue;
            const int id = intField(fields, "id", -1);
            if (id < 0 || id > 0x10FFFF)
                continue;
            CharInfo info;
            info.id = char32_t(id);
            info.x = intField(fields, "x");
            info.y = intField(fields, "y");
            info.width = intField(fields, "width");
            info.height = intField(fields, "height");
            info.xoffset = intField(fields, "xoffset");
            info.yoffset = intField(fields, "yoffset");
            info.xadvance = intField(fields, "xadvance");
            info.page = intField(fields, "page");
            description.chars.push_back(info);
        } else if (tag == "kerning") {
            const int first = intField(fields, "first", -1), second = intField(fields, "second", -1);
            if (first >= 0 && second >= 0)
                description.kerning[{char32_t(first), char32_t(second)}] = intField(fields, "amount");
        }
    }
    // Checked only after the last line, so the tags may come in any order. A description without
    // chars still passes.
    if (!haveCommon || description.lineHeight <= 0 || description.pages.empty())
        return std::nullopt;
    return description;
}

std::unique_ptr<BitmapFont> BitmapFont::createFromFile(const std::string& fntFile)
{
    const Files& files = Files::getInstance();
    const std::string fullPath = files.fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        Log::warn("TGUtils", "%s: %s", "BitmapFont: no such file", fntFile.c_str());
        return nullptr;
    }
    const std::optional<Description> description = parse(files.getStringFromFile(fullPath));
    if (!description) {
        Log::warn("TGUtils", "%s: %s", "BitmapFont: not a usable .fnt file", fntFile.c_str());
        return nullptr;
    }
    std::map<int, Image> pages;
    for (const auto& [id, file] : description->pages) {
        // The page is looked for beside the .fnt file first, then under its bare name.
        std::optional<Image> image = ImageCodec::readFile(folderOf(fullPath) + file);
        if (!image)
            image = ImageCodec::readFile(file);
        if (!image) {
            Log::warn("TGUtils", "%s: %s", "BitmapFont: missing page picture", file.c_str());
            return nullptr;
        }
        // cutGlyph copies bytes unchanged, so the pages are brought to straight alpha here and all
        // glyphs share one format.
        if (image->premultiplied)
            ImageCodec::unpremultiply(*image);
        pages.emplace(id, std::move(*image));
    }
    return create(*description, pages);
}

// The pages are only read during this call and may be freed afterwards.
std::unique_ptr<BitmapFont> BitmapFont::create(const Description& description, const std::map<int, Image>& pages)
{
    std::unique_ptr<BitmapFont> font(new BitmapFont());
    font->_lineHeight = description.lineHeight;
    font->_base = description.base;
    font->_kerning = description.kerning;
    for (const CharInfo& info : description.chars) {
        Glyph glyph;
        glyph.found = true;
        glyph.advance = float(info.xadvance);
        const auto page = pages.find(info.page);
        // A char whose page is absent still counts as found and keeps its advance, but has nothing
        // to draw.
        if (page != pages.end())
            glyph.bitmap = cutGlyph(info, page->second, description.base);
        // A later char with the same id replaces the earlier one.
        font->_glyphs[info.id] = std::move(glyph);
    }
    return font;
}

// An unknown code point gives the shared _missing glyph, so callers always get a valid reference.
// It points into the font and must not outlive it.
const Glyph& BitmapFont::getGlyph(char32_t codePoint)
{
    const auto it = _glyphs.find(codePoint);
    return it == _glyphs.end() ? _missing : it->second;
}

float BitmapFont::getKerning(char32_t left, char32_t right)
{
    // The pair is ordered: an amount stored for A then V does not apply to V then A. Pairs not
    // listed give 0.
    const auto it = _kerning.find({left, right});
    return it == _kerning.end() ? 0.0f : float(it->second);
}

} // namespace engine
