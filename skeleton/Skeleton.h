#pragma once
// A posed skeleton: bones with their local pose and the world transform computed from it,
// slots with their colour and attachment, and the current draw order. Skeleton space has y
// up and angles counter-clockwise in degrees.

#include <string_view>
#include <vector>

#include "skeleton/Color.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

class Skeleton;

class Bone {
public:
    Bone(const BoneData& data, Bone* parent) : _data(data), _parent(parent) { setToSetupPose(); }

    const BoneData& getData() const { return _data; }
    Bone* getParent() const { return _parent; }
    void setToSetupPose();
    // From the local pose and the parent's world transform (parents are updated first).
    void updateWorldTransform(const Skeleton& skeleton);

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;

    // World transform: [a b; c d] maps bone space to skeleton space, then + (worldX, worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    float getWorldRotationX() const;
    float getWorldRotationY() const;
    float getWorldScaleX() const;
    float getWorldScaleY() const;
    void localToWorld(float localX, float localY, float& outX, float& outY) const;
    void worldToLocal(float worldPointX, float worldPointY, float& outX, float& outY) const;

private:
    const BoneData& _data;
    Bone* _parent;
};

class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : _data(data), _bone(bone) {}

    const SlotData& getData() const { return _data; }
    Bone& getBone() const { return _bone; }

    Color color;
    const Attachment* attachment = nullptr;

private:
    const SlotData& _data;
    Bone& _bone;
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return _data; }
    std::vector<Bone>& getBones() { return _bones; }
    const std::vector<Bone>& getBones() const { return _bones; }
    std::vector<Slot>& getSlots() { return _slots; }
    const std::vector<Slot>& getSlots() const { return _slots; }
    std::vector<Slot*>& getDrawOrder() { return _drawOrder; }
    const std::vector<Slot*>& getDrawOrder() const { return _drawOrder; }
    Bone* getRootBone() { return _bones.empty() ? nullptr : &_bones.front(); }
    const Bone* getRootBone() const { return _bones.empty() ? nullptr : &_bones.front(); }

    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);
    const Skin* getSkin() const { return _skin; }
    // Switches skins; slots showing an attachment of the old skin take the new skin's one of
    // the same name. False for an unknown name; "" goes back to the default skin only.
    bool setSkin(std::string_view name);
    void setSkin(const Skin* skin);
    // The current skin's attachment, else the default skin's; null when neither has one.
    const Attachment* getAttachment(int slotIndex, std::string_view name) const;
    // An empty attachment name clears the slot. False for an unknown slot or attachment.
    bool setAttachment(std::string_view slotName, std::string_view attachmentName);

    Color color;
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;

private:
    const SkeletonData& _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<Slot*> _drawOrder;
    const Skin* _skin = nullptr;
};

} // namespace skeleton
