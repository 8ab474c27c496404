/*
 * Reads sprite sheets into frames kept by name. A sheet's property list is parsed, its texture
 * found and loaded, and each entry turned into a frame by frameFromEntry, which accepts three
 * layouts. Frames from all sheets share one map, so a name used twice refers to the frame added
 * last. The set of loaded sheets is kept beside the map and cleared once frames are removed.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PropertyList.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {

// "{a,b}" or "{{a,b},{c,d}}": the numbers in order; missing ones stay 0.
std::vector<float> numbersIn(const char* text)
{
    // Braces, commas and spaces are skipped, so nesting does not matter: "{{2,4},{30,16}}" gives
    // 2, 4, 30, 16. Null text gives an empty list.
    std::vector<float> numbers;
    if (!text)
        return numbers;
    const char* p = text;
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            const float value = std::strtof(p, &end);
            // A lone sign or dot starts like a number but converts to nothing; stepping past it
            // keeps the loop from running forever.
            if (end == p) {
                ++p;
                continue;
            }
            numbers.push_back(value);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

float numberAt(const std::vector<float>& numbers, size_t i) { return i < numbers.size() ? numbers[i] : 0.0f; }

// The returned pointer belongs to the dictionary's value and is valid only while that value lives
// unchanged. Null means the dictionary or the key is absent.
const char* textOf(const PropertyValue* dict, const char* name)
{
    const PropertyValue* value = dict ? dict->find(name) : nullptr;
    return value ? value->text.c_str() : nullptr;
}

float floatOf(const PropertyValue* dict, const char* name)
{
    const PropertyValue* value = dict ? dict->find(name) : nullptr;
    if (!value)
        return 0.0f;
    // Accepts a real number or a number written as text; text that does not start with a number
    // gives 0.
    return value->isNumber() ? float(value->number) : std::strtof(value->text.c_str(), nullptr);
}

bool boolOf(const PropertyValue* dict, const char* name)
{
    const PropertyValue* value = dict ? dict->find(name) : nullptr;
    // Only a real boolean counts: a number 1 or the text "true" reads as false.
    return value && value->kind == PropertyValue::Kind::Boolean && value->number != 0.0;
}

SpriteFrame* frameFromEntry(Texture* texture, const PropertyValue* entry)
{
    // The layout is recognised by which key is present, tried in this order. The entry itself must
    // not be null.
    if (entry->find("frame")) {
        // The common form: "frame" {{x,y},{w,h}}, "offset" {x,y}, "rotated", "sourceSize" {w,h}.
        const auto frame = numbersIn(textOf(entry, "frame"));
        const auto offset = numbersIn(textOf(entry, "offset"));
        const auto source = numbersIn(textOf(entry, "sourceSize"));
        const Rect rect(numberAt(frame, 0), numberAt(frame, 1), numberAt(frame, 2), numberAt(frame, 3));
        Size original(numberAt(source, 0), numberAt(source, 1));
        // A missing source size reads as 0 x 0, and the picture is then treated as untrimmed.
        if (original.isEmpty())
            original = rect.size;
        return SpriteFrame::createWithTexture(texture, rect, boolOf(entry, "rotated"),
                                              Vec2(numberAt(offset, 0), numberAt(offset, 1)), original);
    }
    if (entry->find("textureRect")) {
        const auto frame = numbersIn(textOf(entry, "textureRect"));
        const auto offset = numbersIn(textOf(entry, "spriteOffset"));
        const auto source = numbersIn(textOf(entry, "spriteSourceSize"));
        const Rect rect(numberAt(frame, 0), numberAt(frame, 1), numberAt(frame, 2), numberAt(frame, 3));
        Size original(numberAt(source, 0), numberAt(source, 1));
        if (original.isEmpty())
            original = rect.size;
        return SpriteFrame::createWithTexture(texture, rect, boolOf(entry, "textureRotated"),
                                              Vec2(numberAt(offset, 0), numberAt(offset, 1)), original);
    }
    // The oldest form: separate numbers.
    const Rect rect(floatOf(entry, "x"), floatOf(entry, "y"), floatOf(entry, "width"), floatOf(entry, "height"));
    // The sign is dropped, so an original size of -64 x 32 is read as 64 x 32.
    Size original(std::fabs(floatOf(entry, "originalWidth")), std::fabs(floatOf(entry, "originalHeight")));
    if (original.isEmpty())
        original = rect.size;
    return SpriteFrame::createWithTexture(texture, rect, false,
                                          Vec2(floatOf(entry, "offsetX"), floatOf(entry, "offsetY")), original);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance()
{
    // Created on first use and never deleted, so the frames are not released by static destruction
    // at exit.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return *cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame)
        return;
    // Replaces a frame already stored under this name.
    _frames[name] = RefPtr<SpriteFrame>(frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    const auto it = _frames.find(name);
    if (it == _frames.end()) {
        Log::debug("TGUtils", "%s: %s", "SpriteFrameCache: no sprite frame named", name.c_str());
        return nullptr;
    }
    // The cache keeps its reference; a caller that needs the frame beyond its removal from the
    // cache must hold its own.
    return it->second.get();
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const { return _frames.count(name) > 0; }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile, const std::string& textureFile)
{
    const std::string text = Files::getInstance().getStringFromFile(plistFile);
    // Parsing and the texture load both finish before any frame is added, so a failure leaves the
    // cache as it was.
    std::optional<PropertyDictionary> sheet = text.empty() ? std::nullopt : parsePropertyList(text);
    if (!sheet) {
        Log::warn("TGUtils", "%s: %s", "SpriteFrameCache: cannot read sprite sheet", plistFile.c_str());
        return false;
    }
    // Wrapping the parsed dictionary in a value lets the top level be searched with the same find
    // as nested ones.
    PropertyValue root;
    root.kind = PropertyValue::Kind::Dictionary;
    root.dictionary = std::make_shared<const PropertyDictionary>(std::move(*sheet));
    const PropertyValue* frames = root.find("frames");
    if (!frames || frames->kind != PropertyValue::Kind::Dictionary) {
        Log::warn("TGUtils", "%s: %s", "SpriteFrameCache: no frames in sprite sheet", plistFile.c_str());
        return false;
    }

    // The caller's texture wins, then the name in the metadata, taken relative to the sheet's
    // folder, and last the sheet's own path with its extension changed: "ui/menu.plist" gives
    // "ui/menu.png".
    std::string texturePath = textureFile;
    if (texturePath.empty()) {
        const char* named = textOf(root.find("metadata"), "textureFileName");
        if (named && *named)
            texturePath = folderOf(plistFile) + named;
        else
            texturePath = plistFile.substr(0, plistFile.find_last_of('.')) + ".png";
    }
    Texture* texture = TextureCache::getInstance().addImage(texturePath);
    if (!texture) {
        Log::warn("TGUtils", "%s: %s", "SpriteFrameCache: cannot load sheet texture", texturePath.c_str());
        return false;
    }

    // Entries that have no name or are not dictionaries are skipped without failing the sheet.
    for (const auto& [name, entry] : *frames->dictionary)
        if (!name.empty() && entry.kind == PropertyValue::Kind::Dictionary)
            addSpriteFrame(frameFromEntry(texture, &entry), name);
    // Recorded under the path exactly as given, so later queries must use the same spelling.
    // Loading a recorded sheet again is not cut short; it reads the file anew and replaces its
    // frames.
    _loadedSheets.insert(plistFile);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistFile) const
{
    return _loadedSheets.count(plistFile) > 0;
}

// A sheet counts as loaded only while all its frames are here; once any frame has gone, every
// sheet may be missing some, and loading one again merely puts its frames back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    if (_frames.erase(name))
        _loadedSheets.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    // A count of 1 means the cache holds the only reference. The loaded sheets are forgotten only
    // if at least one frame was erased.
    if (std::erase_if(_frames, [](const auto& entry) { return entry.second->getReferenceCount() == 1; }))
        _loadedSheets.clear();
}

void SpriteFrameCache::removeSpriteFrames()
{
    _frames.clear();
    _loadedSheets.clear();
}

} // namespace engine
