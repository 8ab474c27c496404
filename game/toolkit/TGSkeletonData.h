#pragma once
// Loaded skeleton data together with the atlas it was loaded with and that atlas's attachment
// loader; shared by reference count between the cache and the nodes made from it.

#include <memory>

#include "engine/base/Ref.h"

namespace skeleton {
class Atlas;
class AtlasAttachmentLoader;
class SkeletonData;
} // namespace skeleton

class TGSkeletonData : public engine::Ref {
public:
    // Takes all three; autoreleased. Null without data.
    static TGSkeletonData* create(std::unique_ptr<skeleton::SkeletonData> data, std::unique_ptr<skeleton::Atlas> atlas,
                                  std::unique_ptr<skeleton::AtlasAttachmentLoader> loader);
    ~TGSkeletonData() override;

    skeleton::SkeletonData* getSkeletonData() const { return _data.get(); }
    skeleton::Atlas* getAtlas() const { return _atlas.get(); }
    skeleton::AtlasAttachmentLoader* getAttachmentLoader() const { return _loader.get(); }

private:
    TGSkeletonData() = default;

    std::unique_ptr<skeleton::SkeletonData> _data;
    std::unique_ptr<skeleton::Atlas> _atlas;
    std::unique_ptr<skeleton::AtlasAttachmentLoader> _loader;
};
