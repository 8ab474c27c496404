/*
 * Plays a skeleton as a scene node: it builds a posed skeleton and an animation state from the
 * data, poses the skeleton on each update and submits at most one group of triangles per slot on
 * each draw. Both JSON inits end in initWithData, and the forwarding methods dereference what it
 * builds, so they need a successful init first. update does all the posing; draw and the bounds
 * only read the world transforms it leaves behind. The two vertex buffers are shared scratch
 * space, refilled for each slot.
 */
#include "skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cfloat>

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "skeleton/Atlas.h"
#include "skeleton/Attachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton {

namespace {

constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};

// Multiply and Screen use one factor pair whether or not the texture is premultiplied; Normal
// leaves the switch to share the final return.
engine::BlendFunc blendFor(BlendMode mode, bool premultiplied)
{
    switch (mode) {
    case BlendMode::Additive:
        // Premultiplied texels already carry their alpha, so the source is added at full strength;
        // a source alpha factor would apply alpha twice.
        return premultiplied ? engine::BlendFunc{0x0001, 0x0001} : engine::BlendFunc::ADDITIVE;
    case BlendMode::Multiply:
        return {0x0306, 0x0303}; // DST_COLOR, ONE_MINUS_SRC_ALPHA
    case BlendMode::Screen:
        return {0x0001, 0x0301}; // ONE, ONE_MINUS_SRC_COLOR
    case BlendMode::Normal:
        break;
    }
    return premultiplied ? engine::BlendFunc::ALPHA_PREMULTIPLIED : engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

// Clamps first because converting an out-of-range float to uint8_t is undefined, then adds 0.5 to
// round to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
uint8_t toByte(float channel) { return uint8_t(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data, bool ownsData)
{
    return engine::finishCreate(new SkeletonAnimation(), [&](SkeletonAnimation* n) { return n->initWithData(data, ownsData); });
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile, const Atlas* atlas, float scale)
{
    return engine::finishCreate(new SkeletonAnimation(),
                                [&](SkeletonAnimation* n) { return n->initWithJsonFile(jsonFile, atlas, scale); });
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale)
{
    return engine::finishCreate(new SkeletonAnimation(),
                                [&](SkeletonAnimation* n) { return n->initWithJsonFile(jsonFile, atlasFile, scale); });
}

SkeletonAnimation::~SkeletonAnimation()
{
    // The state's entries and the posed skeleton point into the data: they go first.
    _state.reset();
    _stateData.reset();
    _skeleton.reset();
    _ownedData.reset();
    // The loader works on the atlas and the attachments point at its regions, so the atlas goes
    // last.
    _ownedLoader.reset();
    _ownedAtlas.reset();
}

bool SkeletonAnimation::initWithData(SkeletonData* data, bool ownsData)
{
    if (!data || !Node::init())
        return false;
    _data = data;
    if (ownsData)
        _ownedData.reset(data);
    _skeleton = std::make_unique<Skeleton>(*data);
    _stateData = std::make_unique<AnimationStateData>(*data);
    _state = std::make_unique<AnimationState>(*_stateData);
    // Calls the virtual hook through this, so a subclass override receives the events.
    _state->listener = [this](TrackEntry* entry, EventType type, const Event* event, int loopCount) {
        onAnimationStateEvent(entry, type, event, loopCount);
    };
    // Gives the bones valid world transforms before the first update, so an early draw or bounds
    // query sees the setup pose.
    _skeleton->updateWorldTransform();
    scheduleUpdate();
    return true;
}

// The parser is local, but the loader is kept as a member because getOwnedDataAtlas asks it for
// the atlas. The attachments keep pointers to atlas regions, so a caller's atlas must outlive the
// node.
bool SkeletonAnimation::initWithJsonFile(const std::string& jsonFile, const Atlas* atlas, float scale)
{
    if (!atlas)
        return false;
    _ownedLoader = std::make_unique<AtlasAttachmentLoader>(atlas);
    SkeletonJson json(_ownedLoader.get());
    json.setScale(scale);
    std::unique_ptr<SkeletonData> data = json.readSkeletonDataFile(jsonFile);
    if (!data)
        return false;
    return initWithData(data.release(), true);
}

bool SkeletonAnimation::initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale)
{
    _ownedAtlas = Atlas::createFromFile(atlasFile);
    // The null test comes first, so a failed atlas load returns false without touching the JSON.
    return _ownedAtlas && initWithJsonFile(jsonFile, _ownedAtlas.get(), scale);
}

// Needs both members: data handed over through createWithData may be owned, but it came without a
// loader and gives null.
const Atlas* SkeletonAnimation::getOwnedDataAtlas() const
{
    return _ownedData && _ownedLoader ? _ownedLoader->getAtlas() : nullptr;
}

// ---- animation -------------------------------------------------------------------------------

bool SkeletonAnimation::setMix(std::string_view fromName, std::string_view toName, float duration)
{
    return _stateData->setMix(fromName, toName, duration);
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, std::string_view name, bool loop)
{
    return _state->setAnimation(trackIndex, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, std::string_view name, bool loop, float delay)
{
    return _state->addAnimation(trackIndex, name, loop, delay);
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const { return _state->getCurrent(trackIndex); }
void SkeletonAnimation::clearTrack(int trackIndex) { _state->clearTrack(trackIndex); }
void SkeletonAnimation::clearTracks() { _state->clearTracks(); }
const Animation* SkeletonAnimation::findAnimation(std::string_view name) const { return _data->findAnimation(name); }
const EventData* SkeletonAnimation::findEvent(std::string_view name) const { return _data->findEvent(name); }

void SkeletonAnimation::onAnimationStateEvent(TrackEntry*, EventType, const Event*, int) {}
void SkeletonAnimation::onTrackEntryEvent(TrackEntry*, EventType, const Event*, int) {}

// Replaces any listener the entry had. The callback holds a plain pointer to this node, so the
// entry must not fire after the node is gone.
void SkeletonAnimation::setTrackEntryListener(TrackEntry* entry)
{
    if (!entry)
        return;
    entry->listener = [this](TrackEntry* e, EventType type, const Event* event, int loopCount) {
        onTrackEntryEvent(e, type, event, loopCount);
    };
}

// ---- pose ------------------------------------------------------------------------------------

void SkeletonAnimation::updateWorldTransform() { _skeleton->updateWorldTransform(); }
void SkeletonAnimation::setToSetupPose() { _skeleton->setToSetupPose(); }
void SkeletonAnimation::setBonesToSetupPose() { _skeleton->setBonesToSetupPose(); }
void SkeletonAnimation::setSlotsToSetupPose() { _skeleton->setSlotsToSetupPose(); }
// A local pose written through the returned bone lasts until the next update, which resets the
// bones before applying the animations.
Bone* SkeletonAnimation::findBone(std::string_view name) const { return _skeleton->findBone(name); }
Slot* SkeletonAnimation::findSlot(std::string_view name) const { return _skeleton->findSlot(name); }

bool SkeletonAnimation::setSkin(std::string_view name) { return _skeleton->setSkin(name); }

const Attachment* SkeletonAnimation::getAttachment(std::string_view slotName, std::string_view attachmentName) const
{
    // Skins file attachments by slot index, so the name is resolved first and an unknown slot ends
    // here with null.
    const int index = _data->findSlotIndex(slotName);
    return index < 0 ? nullptr : _skeleton->getAttachment(index, attachmentName);
}

bool SkeletonAnimation::setAttachment(std::string_view slotName, std::string_view attachmentName)
{
    return _skeleton->setAttachment(slotName, attachmentName);
}

// ---- node ------------------------------------------------------------------------------------

void SkeletonAnimation::update(float dt)
{
    // The time scale affects only the animation clock: at 2, a dt of 0.016 advances it by 0.032;
    // at 0 the clock stands still while the pose is still rebuilt.
    _state->update(dt * _timeScale);
    // Every frame starts from the setup pose, so bones no animation keys stay where set up.
    _skeleton->setBonesToSetupPose();
    // Must follow the reset, which would otherwise wipe the animated pose. Slots are not reset
    // here, so a colour or attachment set by hand stays until something changes it.
    _state->apply(*_skeleton);
    _skeleton->updateWorldTransform();
}

void SkeletonAnimation::onEnter() { Node::onEnter(); }
void SkeletonAnimation::onExit() { Node::onExit(); }

void SkeletonAnimation::draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t)
{
    for (const Slot* slot : _skeleton->getDrawOrder())
        drawSlot(renderer, transform, *slot);
}

// Reduces either kind of attachment to the same set of region, colour, uvs and indices, so that
// tinting and submission below are written once.
void SkeletonAnimation::drawSlot(engine::Renderer& renderer, const engine::AffineTransform& transform, const Slot& slot)
{
    const Attachment* attachment = slot.attachment;
    if (!attachment)
        return;
    const AtlasRegion* region = nullptr;
    Color attachmentColor;
    const float* uvs = nullptr;
    const uint16_t* indices = nullptr;
    size_t indexCount = 0;
    size_t vertexCount = 0;
    if (attachment->getType() == AttachmentType::Region) {
        const auto& regionAttachment = static_cast<const RegionAttachment&>(*attachment);
        region = regionAttachment.region;
        attachmentColor = regionAttachment.color;
        // Four corners of two floats each. The region version writes through a raw pointer, so the
        // buffer must have its size beforehand.
        _worldVertices.resize(8);
        regionAttachment.computeWorldVertices(slot.getBone(), _worldVertices.data());
        uvs = regionAttachment.getUVs();
        indices = kQuadIndices;
        indexCount = 6;
        vertexCount = 4;
    } else {
        const auto& mesh = static_cast<const MeshAttachment&>(*attachment);
        region = mesh.region;
        attachmentColor = mesh.color;
        mesh.computeWorldVertices(*_skeleton, slot, _worldVertices);
        uvs = mesh.uvs.data();
        // The reader stores no triangles in a linked mesh, so they are fetched through geometry(),
        // while the uvs are the mesh's own because they depend on its region.
        indices = mesh.geometry().triangles.data();
        indexCount = mesh.geometry().triangles.size();
        // The smaller count keeps the copy loop inside both arrays: 20 position floats and 16 uv
        // floats give 8 vertices.
        vertexCount = std::min(_worldVertices.size(), mesh.uvs.size()) / 2;
    }
    // Data read without an atlas loader has null regions, so its slots draw nothing here, yet they
    // still count in getSkeletonBounds.
    engine::Texture* texture = region && region->page ? region->page->texture.get() : nullptr;
    if (!texture || vertexCount == 0 || indexCount == 0)
        return;

    const engine::Color3B& tint = getDisplayedColor();
    Color color = _skeleton->color * slot.color * attachmentColor;
    color = color * Color{tint.r / 255.0f, tint.g / 255.0f, tint.b / 255.0f, getDisplayedOpacity() / 255.0f};
    const bool premultiplied = texture->hasPremultipliedAlpha();
    if (color.a <= 0)
        return;
    // Done after all tints are combined, so the final alpha is used: red 1.0 at alpha 0.5 is sent
    // as 0.5. Clearing the flag leaves the colours as they are.
    if (premultiplied && _premultipliedColors) {
        color.r *= color.a;
        color.g *= color.a;
        color.b *= color.a;
    }
    const engine::Color4B vertexColor{toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};

    _vertices.resize(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        engine::Vertex& v = _vertices[i];
        v.position = transform.apply(engine::Vec2(_worldVertices[i * 2], _worldVertices[i * 2 + 1]));
        v.color = vertexColor;
        v.texCoord = engine::Vec2(uvs[i * 2], uvs[i * 2 + 1]);
    }
    // The vertex buffer is refilled for the next slot, so the renderer has to take what it needs
    // from it during this call.
    renderer.addTriangles(getGlobalZOrder(), texture, getProgram(), blendFor(slot.getData().blendMode, premultiplied),
                          _vertices.data(), vertexCount, indices, indexCount);
}

// The limits start at opposite extremes, so the first vertex sets all four. Slots count even when
// transparent or without a texture, and a local buffer keeps this const method off the drawing
// scratch space.
engine::Rect SkeletonAnimation::getSkeletonBounds() const
{
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    std::vector<float> vertices;
    for (const Slot* slot : _skeleton->getDrawOrder()) {
        const Attachment* attachment = slot->attachment;
        if (!attachment)
            continue;
        if (attachment->getType() == AttachmentType::Region) {
            vertices.resize(8);
            static_cast<const RegionAttachment*>(attachment)->computeWorldVertices(slot->getBone(), vertices.data());
        } else {
            static_cast<const MeshAttachment*>(attachment)->computeWorldVertices(*_skeleton, *slot, vertices);
        }
        for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
            minX = std::min(minX, vertices[i]);
            maxX = std::max(maxX, vertices[i]);
            minY = std::min(minY, vertices[i + 1]);
            maxY = std::max(maxY, vertices[i + 1]);
        }
    }
    // Still inverted means no vertex was seen; subtracting would give a huge negative size.
    if (minX > maxX)
        return engine::Rect();
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

engine::Rect SkeletonAnimation::getRendererBoundingBox() const
{
    const engine::Rect box = getSkeletonBounds();
    const float sx = getScaleX(), sy = getScaleY();
    // A negative scale swaps the two edges, hence the min and fabs below: origin 10, width 20 and
    // scale -2 give -20 and -60, so the box starts at -60 and is 40 wide before the position is
    // added.
    const float x1 = box.origin.x * sx, x2 = (box.origin.x + box.size.width) * sx;
    const float y1 = box.origin.y * sy, y2 = (box.origin.y + box.size.height) * sy;
    return engine::Rect(std::min(x1, x2) + getPositionX(), std::min(y1, y2) + getPositionY(), std::fabs(x2 - x1),
                        std::fabs(y2 - y1));
}

engine::Rect SkeletonAnimation::getBoundingBox() const { return getRendererBoundingBox(); }

} // namespace skeleton
