/*
 * Stores skin attachments by slot and name and answers the name lookups on the setup data. All the
 * searches by name in SkeletonData are linear and return the first match. The bone and slot
 * pointer lookups go through the index lookups, so each element's index must equal its position in
 * the vector.
 */
#include "skeleton/SkeletonData.h"

#include "skeleton/Animation.h"

namespace skeleton {

void Skin::addAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment)
{
    _attachments[{slotIndex, name}] = std::move(attachment);
}

Attachment* Skin::getAttachment(int slotIndex, std::string_view name) const
{
    // The map's key owns its string, so the view is copied into one for the search. The skin keeps
    // ownership of the result.
    const auto it = _attachments.find(std::make_pair(slotIndex, std::string(name)));
    return it == _attachments.end() ? nullptr : it->second.get();
}

// Defined here because destroying the animations needs the complete Animation type, which the
// header only declares.
SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

int SkeletonData::findBoneIndex(std::string_view name) const
{
    for (const auto& bone : bones) {
        if (bone.name == name)
            return bone.index;
    }
    return -1;
}

int SkeletonData::findSlotIndex(std::string_view name) const
{
    for (const auto& slot : slots) {
        if (slot.name == name)
            return slot.index;
    }
    return -1;
}

const BoneData* SkeletonData::findBone(std::string_view name) const
{
    const int index = findBoneIndex(name);
    return index < 0 ? nullptr : &bones[size_t(index)];
}

const SlotData* SkeletonData::findSlot(std::string_view name) const
{
    const int index = findSlotIndex(name);
    return index < 0 ? nullptr : &slots[size_t(index)];
}

Skin* SkeletonData::findSkin(std::string_view name) const
{
    for (const auto& skin : skins) {
        if (skin->getName() == name)
            return skin.get();
    }
    return nullptr;
}

const EventData* SkeletonData::findEvent(std::string_view name) const
{
    for (const auto& event : events) {
        if (event->name == name)
            return event.get();
    }
    return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const
{
    for (const auto& animation : animations) {
        if (animation->getName() == name)
            return animation.get();
    }
    return nullptr;
}

} // namespace skeleton
