/*
 * Poses a skeleton built from shared data and decides which attachment each slot shows. Bones and
 * slots are created in data order, so an index from the data also addresses the live object. Local
 * pose values take effect only once updateWorldTransform has turned them into world matrices,
 * parents before children. Attachment names are looked up in the current skin first, then in the
 * default skin.
 */
#include "skeleton/Skeleton.h"

#include <cmath>

namespace skeleton {

namespace {

constexpr float kDegToRad = float(M_PI) / 180.0f;
constexpr float kRadToDeg = 180.0f / float(M_PI);

} // namespace

// ---- bones -----------------------------------------------------------------------------------

void Bone::setToSetupPose()
{
    x = _data.x;
    y = _data.y;
    rotation = _data.rotation;
    scaleX = _data.scaleX;
    scaleY = _data.scaleY;
    shearX = _data.shearX;
    shearY = _data.shearY;
}

// Builds the local matrix from the directions of the two axes, then multiplies it by the parent's
// matrix as adjusted by the transform mode. The parent must already be updated for this pose.
void Bone::updateWorldTransform(const Skeleton& skeleton)
{
    const float rx = (rotation + shearX) * kDegToRad;
    // The Y axis has its own angle, a quarter turn ahead of X, so different shears make the axes
    // non-perpendicular. At rotation 90 and scale 1 the X axis is (0, 1) and the Y axis is (-1,
    // 0).
    const float ry = (rotation + 90 + shearY) * kDegToRad;
    const float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
    const float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;

    // A root takes the skeleton's position and scale in place of a parent, and its transform mode
    // is not consulted. Children inherit both through the root's matrix.
    if (!_parent) {
        a = la * skeleton.scaleX;
        b = lb * skeleton.scaleX;
        c = lc * skeleton.scaleY;
        d = ld * skeleton.scaleY;
        worldX = x * skeleton.scaleX + skeleton.x;
        worldY = y * skeleton.scaleY + skeleton.y;
        return;
    }

    float pa = _parent->a, pb = _parent->b, pc = _parent->c, pd = _parent->d;
    // The position uses the parent's full matrix, so it must be computed before the switch changes
    // pa to pd. Modes affect only the bone's axes, never where it sits.
    worldX = pa * x + pb * y + _parent->worldX;
    worldY = pc * x + pd * y + _parent->worldY;

    switch (_data.transformMode) {
    case TransformMode::Normal:
        break;
    case TransformMode::OnlyTranslation:
        // The axes are built as if the bone were a root, which keeps the skeleton's own scale and
        // flips.
        pa = skeleton.scaleX;
        pb = 0;
        pc = 0;
        pd = skeleton.scaleY;
        break;
    case TransformMode::NoRotationOrReflection: {
        // The parent's scale and shear without its rotation: P = R(t) * S, keep S.
        const float length = std::sqrt(pa * pa + pc * pc);
        // An X axis this short has no usable direction to divide by, so the bone's axes collapse
        // to zero while its position stays.
        if (length < 1e-5f) {
            pa = pb = pc = pd = 0;
            break;
        }
        const float cosT = pa / length, sinT = pc / length;
        const float sa = length;
        // Turns the parent's Y axis back by the parent's angle; fabs then drops a reflection. A
        // parent turned 90 degrees with scales 2 and 3 has pa = 0, pb = -3, pc = 2, pd = 0, giving
        // sa = 2, sb = 0, sd = 3.
        const float sb = cosT * pb + sinT * pd;
        const float sd = std::fabs(-sinT * pb + cosT * pd);
        pa = sa;
        pb = sb;
        pc = 0;
        pd = sd;
        break;
    }
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
        // The parent's rotation only (and, for NoScale, its reflection).
        const float t = std::atan2(pc, pa);
        // A negative determinant means the parent's axes are mirrored. A parent scaled by (2, -3)
        // has determinant -6, so NoScale yields axes (1, 0) and (0, -1). The skeleton's scale is
        // dropped too, being already part of the parent's matrix.
        const bool reflected = _data.transformMode == TransformMode::NoScale && pa * pd - pb * pc < 0;
        pa = std::cos(t);
        pc = std::sin(t);
        pb = reflected ? pc : -pc;
        pd = reflected ? -pa : pa;
        break;
    }
    }
    a = pa * la + pb * lc;
    b = pa * lb + pb * ld;
    c = pc * la + pd * lc;
    d = pc * lb + pd * ld;
}

float Bone::getWorldRotationX() const { return std::atan2(c, a) * kRadToDeg; }
// This is the direction of the Y axis itself, so an unrotated bone gives 90, not 0.
float Bone::getWorldRotationY() const { return std::atan2(d, b) * kRadToDeg; }
// Axis lengths are never negative, so a mirrored bone cannot be recognised from its world scales.
float Bone::getWorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::getWorldScaleY() const { return std::sqrt(b * b + d * d); }

void Bone::localToWorld(float localX, float localY, float& outX, float& outY) const
{
    outX = a * localX + b * localY + worldX;
    outY = c * localX + d * localY + worldY;
}

// Undoes localToWorld with the inverse matrix. A bone flattened to a line or point has no inverse,
// and the result is then (0, 0).
void Bone::worldToLocal(float worldPointX, float worldPointY, float& outX, float& outY) const
{
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        outX = outY = 0;
        return;
    }
    const float dx = worldPointX - worldX, dy = worldPointY - worldY;
    outX = (dx * d - dy * b) / det;
    outY = (dy * a - dx * c) / det;
}

// ---- skeleton --------------------------------------------------------------------------------

Skeleton::Skeleton(const SkeletonData& data) : _data(data)
{
    _bones.reserve(data.bones.size()); // bones point at their parents: no reallocation
    for (const auto& boneData : data.bones) {
        // A parent must come earlier in the data than its children, since its bone has to exist
        // here. updateWorldTransform relies on the same order.
        Bone* parent = boneData.parent >= 0 ? &_bones[size_t(boneData.parent)] : nullptr;
        _bones.emplace_back(boneData, parent);
    }
    _slots.reserve(data.slots.size());
    for (const auto& slotData : data.slots)
        _slots.emplace_back(slotData, _bones[size_t(slotData.bone)]);
    // Runs after all slots exist, because the draw order keeps pointers into _slots.
    setSlotsToSetupPose();
}

void Skeleton::updateWorldTransform()
{
    for (auto& bone : _bones)
        bone.updateWorldTransform(*this);
}

// The current skin is kept, and world matrices stay as they were until the next
// updateWorldTransform.
void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose()
{
    for (auto& bone : _bones)
        bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose()
{
    _drawOrder.clear();
    for (auto& slot : _slots) {
        _drawOrder.push_back(&slot);
        slot.color = slot.getData().color;
        const std::string& name = slot.getData().attachmentName;
        // A name that neither skin knows leaves the slot empty, just like an empty name.
        slot.attachment = name.empty() ? nullptr : getAttachment(slot.getData().index, name);
    }
}

Bone* Skeleton::findBone(std::string_view name)
{
    const int index = _data.findBoneIndex(name);
    return index < 0 ? nullptr : &_bones[size_t(index)];
}

Slot* Skeleton::findSlot(std::string_view name)
{
    const int index = _data.findSlotIndex(name);
    return index < 0 ? nullptr : &_slots[size_t(index)];
}

// An empty name removes the skin; an unknown name returns false and keeps the current one.
bool Skeleton::setSkin(std::string_view name)
{
    if (name.empty()) {
        setSkin(nullptr);
        return true;
    }
    const Skin* skin = _data.findSkin(name);
    if (!skin)
        return false;
    setSkin(skin);
    return true;
}

void Skeleton::setSkin(const Skin* skin)
{
    if (skin == _skin)
        return;
    // Removing the skin leaves the slots showing what they show now; call setSlotsToSetupPose to
    // look the attachments up again.
    if (skin) {
        if (_skin) {
            // Attachments of the old skin that show now give way to the new skin's namesakes.
            for (const auto& [key, attachment] : _skin->getAttachments()) {
                Slot& slot = _slots[size_t(key.first)];
                // Comparing pointers leaves alone slots that have since been switched to something
                // else, such as a default skin attachment.
                if (slot.attachment == attachment.get()) {
                    if (const Attachment* replacement = skin->getAttachment(key.first, key.second))
                        slot.attachment = replacement;
                }
            }
        } else {
            // With no old skin to compare against, setup attachments found in the new skin replace
            // whatever their slots show.
            for (auto& slot : _slots) {
                const std::string& name = slot.getData().attachmentName;
                if (name.empty())
                    continue;
                if (const Attachment* attachment = skin->getAttachment(slot.getData().index, name))
                    slot.attachment = attachment;
            }
        }
    }
    _skin = skin;
}

const Attachment* Skeleton::getAttachment(int slotIndex, std::string_view name) const
{
    if (_skin) {
        if (const Attachment* attachment = _skin->getAttachment(slotIndex, name))
            return attachment;
    }
    return _data.defaultSkin ? _data.defaultSkin->getAttachment(slotIndex, name) : nullptr;
}

// An empty attachment name clears the slot and counts as success. An unknown slot or attachment
// returns false and changes nothing.
bool Skeleton::setAttachment(std::string_view slotName, std::string_view attachmentName)
{
    Slot* slot = findSlot(slotName);
    if (!slot)
        return false;
    if (attachmentName.empty()) {
        slot->attachment = nullptr;
        return true;
    }
    const Attachment* attachment = getAttachment(slot->getData().index, attachmentName);
    if (!attachment)
        return false;
    slot->attachment = attachment;
    return true;
}

} // namespace skeleton
