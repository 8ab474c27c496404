#pragma once
// Sprite frames shared by name; retained while cached.

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Replaces a frame already stored under the name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null (and a log line) when no frame has the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;

    // Adds the frames of a sprite-sheet property list ("frames" dictionary with "frame",
    // "offset", "rotated", "sourceSize" or the older "x"/"y"/"width"/"height" keys). The texture
    // is `textureFile`, or the sheet's "metadata"/"textureFileName", or the sheet's name with
    // ".png". False when the sheet or its texture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plistFile, const std::string& textureFile = "");
    bool isSpriteFramesWithFileLoaded(const std::string& plistFile) const;

    void removeSpriteFrameByName(const std::string& name);
    // Drops frames that only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t size() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    std::unordered_set<std::string> _loadedSheets;
};

} // namespace engine
