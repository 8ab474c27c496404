#pragma once
// The setup of a skeleton as its file describes it: bones (parents first), slots in setup draw
// order, skins of attachments, events and animations. Shared read-only by every posed skeleton
// made from it.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skeleton/Attachment.h"
#include "skeleton/Color.h"

namespace skeleton {

class Animation;

// What of its parent's transform a bone takes on.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };
enum class BlendMode { Normal, Additive, Multiply, Screen };

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    TransformMode transformMode = TransformMode::Normal;
};

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    Color color;
    std::string attachmentName; // "" when the slot starts empty
    BlendMode blendMode = BlendMode::Normal;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class Skin {
public:
    explicit Skin(std::string name) : _name(std::move(name)) {}
    const std::string& getName() const { return _name; }
    // Replaces an attachment stored under the same slot and name.
    void addAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment);
    // Null when the skin has none.
    Attachment* getAttachment(int slotIndex, std::string_view name) const;
    const std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>, std::less<>>& getAttachments() const
    {
        return _attachments;
    }

private:
    std::string _name;
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>, std::less<>> _attachments;
};

class SkeletonData {
public:
    SkeletonData();
    ~SkeletonData();
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    std::string version;
    std::string hash;
    float x = 0, y = 0, width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;

    // -1 / null when there is no such name.
    int findBoneIndex(std::string_view name) const;
    int findSlotIndex(std::string_view name) const;
    const BoneData* findBone(std::string_view name) const;
    const SlotData* findSlot(std::string_view name) const;
    Skin* findSkin(std::string_view name) const;
    const EventData* findEvent(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;
};

} // namespace skeleton
