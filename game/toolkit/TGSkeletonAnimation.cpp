/*
 * Plays a skeleton as a scene node and adds replaceable slot pictures, slot fades and other nodes
 * that ride on its bones. The factories all end in make, and members record where the data came
 * from, which clone later reads to decide how to build the copy. Each frame the base class moves
 * the skeleton first, then bound nodes are placed from the new bone transforms, then fades
 * advance. Replacements, fades and bindings name slots and bones by index, so they are meaningful
 * only for this node's own skeleton.
 */
#include "game/toolkit/TGSkeletonAnimation.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Create.h"
#include "engine/base/Image.h"
#include "engine/base/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "game/toolkit/TGSkeletonData.h"
#include "game/toolkit/TGSkeletonDataCache.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/Attachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SlotTextures.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// The sum of the rotations of the node and its ancestors, and the product of their scales.
float rotationChain(const Node* node)
{
    float sum = 0;
    for (; node; node = node->getParent())
        sum += node->getRotation();
    return sum;
}

Vec2 scaleChain(const Node* node)
{
    Vec2 product(1, 1);
    for (; node; node = node->getParent()) {
        product.x *= node->getScaleX();
        product.y *= node->getScaleY();
    }
    return product;
}

// Two floats at their longest take 47 characters each, sign and six decimals included, so with the
// short texts used here the buffer is large enough. Anything longer would be cut off by snprintf,
// not written past the end.
std::string formatted(const char* format, float a, float b)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, double(a), double(b));
    return buffer;
}

} // namespace

// ---- creation ----------------------------------------------------------------------------

TGSkeletonAnimation::TGSkeletonAnimation() = default;

// The map itself is destroyed only after this body, so the slots can still be compared with the
// attachments it owns. A node without replacements never asks for its skeleton here.
TGSkeletonAnimation::~TGSkeletonAnimation()
{
    // Slots may show a replacement: they let go of it before it is disposed of.
    for (auto& [slotIndex, replacement] : _replacements) {
        skeleton::Slot& slot = getSkeleton()->getSlots()[size_t(slotIndex)];
        if (slot.attachment == replacement.attachment.get())
            slot.attachment = nullptr;
    }
}

// The shared last step of the factories. The init callback fills the node and may refuse it by
// returning false; the cascade flags are set only once it has succeeded.
TGSkeletonAnimation* TGSkeletonAnimation::make(const std::function<bool(TGSkeletonAnimation*)>& init)
{
    return engine::finishCreate(new TGSkeletonAnimation(), [&](TGSkeletonAnimation* node) {
        if (!init(node))
            return false;
        node->setCascadeOpacityEnabled(true);
        node->setCascadeColorEnabled(true);
        return true;
    });
}

TGSkeletonAnimation* TGSkeletonAnimation::createWithData(TGSkeletonData* data)
{
    if (!data)
        return nullptr;
    return make([data](TGSkeletonAnimation* node) {
        // The reference is stored before the init, so the node holds on to the shared data from
        // the moment it starts using the raw pointer inside it. A set _tgData also steers clone to
        // its first branch.
        node->_tgData = engine::RefPtr<TGSkeletonData>(data);
        return node->initWithData(data->getSkeletonData(), false);
    });
}

// Takes the raw data without recording any holder for it, so the caller has to see to it that the
// data outlives the node.
TGSkeletonAnimation* TGSkeletonAnimation::createWithData(skeleton::SkeletonData* data)
{
    return make([data](TGSkeletonAnimation* node) { return node->initWithData(data, false); });
}

TGSkeletonAnimation* TGSkeletonAnimation::createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float)
{
    // The data comes from the shared cache. If it cannot be had, the null passes through
    // createWithData and comes back as a null node.
    TGSkeletonData* data = TGSkeletonDataCache::getInstance()->addSkeletonData(jsonFile, atlasFile);
    TGSkeletonAnimation* node = createWithData(data);
    if (node) {
        node->_skeletonDataFile = jsonFile;
        node->_atlasFile = atlasFile;
    }
    return node;
}

TGSkeletonAnimation* TGSkeletonAnimation::createWithFile(const std::string& name, float scale)
{
    return createWithFile(name + ".json", name + ".atlas", scale);
}

TGSkeletonAnimation* TGSkeletonAnimation::createWithFile(const std::string& jsonFile, skeleton::Atlas* atlas,
                                                         float scale)
{
    return make([&](TGSkeletonAnimation* node) {
        if (!node->initWithJsonFile(jsonFile, atlas, scale))
            return false;
        // The node now has data of its own. _atlasFile stays empty, which is how clone tells this
        // case from data loaded by two file names, and the scale is kept because a copy has to
        // read the file again at the same size.
        node->_ownsSkeletonData = true;
        node->_skeletonDataFile = jsonFile;
        node->_loadScale = scale;
        return true;
    });
}

// The file names travel with the looks so that the copy can itself be cloned later by the same
// rules.
void TGSkeletonAnimation::copyNodeLooks(TGSkeletonAnimation* copy) const
{
    copy->_skeletonDataFile = _skeletonDataFile;
    copy->_atlasFile = _atlasFile;
    copy->setOpacity(getOpacity());
    copy->setColor(getColor());
}

TGBase* TGSkeletonAnimation::clone(bool copyHandlers, bool clonePlainChildren)
{
    TGSkeletonAnimation* copy = nullptr;
    // The order matters: shared data is simply shared again, owned data with a known atlas file is
    // fetched through the cache, and owned data with only an atlas object is read anew. Raw data
    // is handed on just when none of these apply.
    if (_tgData) {
        copy = createWithData(_tgData.get());
    } else if (_ownsSkeletonData && !_atlasFile.empty()) {
        copy = createWithFile(_skeletonDataFile, _atlasFile);
    } else if (_ownsSkeletonData && getOwnedDataAtlas()) {
        // Data this node owns dies with it: the copy reads its own from the same file and atlas.
        copy = make([this](TGSkeletonAnimation* node) {
            if (!node->initWithJsonFile(_skeletonDataFile, getOwnedDataAtlas(), _loadScale))
                return false;
            node->_ownsSkeletonData = true;
            node->_loadScale = _loadScale;
            return true;
        });
    } else {
        copy = createWithData(getSkeletonData());
    }
    // Reading a file again can fail even though this node once loaded it, so a clone may be null.
    if (!copy)
        return nullptr;
    copyProperties(this, copy, copyHandlers);
    copyNodeLooks(copy);
    cloneSubNodes(this, copy, copyHandlers, clonePlainChildren);
    return copy;
}

// Unlike clone, this reads no file and copies no children. With copyProperties_ false the copy
// gets the data and file names alone, and opacity, colour and the other properties stay at their
// defaults.
TGSkeletonAnimation* TGSkeletonAnimation::cloneWithSkeletonData(bool copyProperties_, bool copyHandlers)
{
    TGSkeletonAnimation* copy = createWithData(getSkeletonData());
    if (!copy)
        return nullptr;
    // Sharing the raw data keeps it alive with the clone as long as it is shared data.
    copy->_tgData = _tgData;
    copy->_skeletonDataFile = _skeletonDataFile;
    copy->_atlasFile = _atlasFile;
    if (copyProperties_) {
        copyProperties(this, copy, copyHandlers);
        copyNodeLooks(copy);
    }
    return copy;
}

// ---- animation control -------------------------------------------------------------------

skeleton::TrackEntry* TGSkeletonAnimation::playAnimation(const std::string& name, bool loop, int track)
{
    // playAnimationReverse leaves a negative time scale behind; flipping it makes the new
    // animation run forwards at the same speed, -1 becoming 1. A scale of 0 from pauseAllAnimation
    // is not touched, so an animation started while paused stands still until resumed.
    if (getTimeScale() < 0)
        setTimeScale(-getTimeScale());
    return setAnimation(track, name, loop);
}

skeleton::TrackEntry* TGSkeletonAnimation::playAnimationReverse(const std::string& name, bool loop)
{
    skeleton::TrackEntry* entry = playAnimation(name, loop, 0);
    if (!entry)
        return nullptr;
    const float duration = entry->getAnimation()->getDuration();
    // Running backwards needs time to run down from. A loop starts 10000 rounds in, so 2 seconds
    // gives 19999.99, and a single run starts at 1.99. The 0.01 keeps the start just inside the
    // last round, and max keeps a very short animation from starting below zero.
    const float end = std::max(0.0f, (loop ? 10000 * duration : duration) - 0.01f);
    entry->setTrackTime(end);
    // trackLast moves along with the track time, so both begin at the same point and the jump
    // leaves no gap between them.
    entry->trackLast = end;
    // This is the scale of the whole node, so animations on other tracks run backwards too. It has
    // to come after playAnimation, which would turn a negative scale positive again.
    setTimeScale(-1);
    return entry;
}

skeleton::TrackEntry* TGSkeletonAnimation::addAnimation(const std::string& name, bool loop, int track, float delay)
{
    return skeleton::SkeletonAnimation::addAnimation(track, name, loop, delay);
}

void TGSkeletonAnimation::stopAnimation(int track) { clearTrack(track); }
void TGSkeletonAnimation::stopAllAnimation() { clearTracks(); }
// The earlier time scale is not remembered, so resumeAllAnimation has to be given the wanted one.
void TGSkeletonAnimation::pauseAllAnimation() { setTimeScale(0); }
void TGSkeletonAnimation::resumeAllAnimation(float timeScale) { setTimeScale(timeScale); }

// Stops one entry through its own time scale and leaves the other tracks running. Here too the old
// scale is lost, and resumeAnimation needs it as an argument.
void TGSkeletonAnimation::pauseAnimation(skeleton::TrackEntry* entry)
{
    if (entry)
        entry->timeScale = 0;
}

void TGSkeletonAnimation::resumeAnimation(skeleton::TrackEntry* entry, float timeScale)
{
    if (entry)
        entry->timeScale = timeScale;
}

void TGSkeletonAnimation::seekAnimation(skeleton::TrackEntry* entry, float time)
{
    if (entry)
        entry->setTrackTime(time);
}

void TGSkeletonAnimation::setAnimationMix(const std::string& from, const std::string& to, float duration)
{
    setMix(from, to, duration);
}

// Sets the mix for each ordered pair, since a to b and b to a are separate: three different names
// make six calls. Names that occur twice in the list are not mixed with themselves.
void TGSkeletonAnimation::setAnimationMix(const std::string* names, int count, float duration)
{
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            if (i != j && names[i] != names[j])
                setMix(names[i], names[j], duration);
        }
    }
}

void TGSkeletonAnimation::setAnimationMix(const std::vector<std::string>& names, float duration)
{
    setAnimationMix(names.data(), int(names.size()), duration);
}

bool TGSkeletonAnimation::isSkeletonAniCompleted(int track) const
{
    const skeleton::TrackEntry* entry = getCurrent(track);
    // A track with nothing on it counts as completed. The track time is compared without wrapping
    // it to the duration, so a looping animation counts as completed once its first round is over.
    return !entry || entry->getTrackTime() >= entry->getAnimation()->getDuration();
}

bool TGSkeletonAnimation::isAnimationLoop(int track) const
{
    const skeleton::TrackEntry* entry = getCurrent(track);
    return entry && entry->getLoop();
}

std::string TGSkeletonAnimation::getPlayingAnimationName(int track) const
{
    const skeleton::TrackEntry* entry = getCurrent(track);
    return entry ? entry->getAnimation()->getName() : std::string();
}

std::string TGSkeletonAnimation::getAnimationName(int track) const
{
    // Answers with the last animation that started on the track, from the names
    // onAnimationStateEvent noted. It can therefore still give a name when the track is empty,
    // where getPlayingAnimationName gives an empty string.
    const auto it = _startedAnimations.find(track);
    return it == _startedAnimations.end() ? std::string() : it->second;
}

const skeleton::Animation* TGSkeletonAnimation::getAnimation(const std::string& name) const
{
    return findAnimation(name);
}

const skeleton::EventData* TGSkeletonAnimation::getEvent(const std::string& name) const { return findEvent(name); }

// Finds when an event fires, in the animation's own time, or -1 when the animation or event is not
// found. An empty text accepts any string value.
float TGSkeletonAnimation::getAnimationEventTime(const std::string& animation, const std::string& event,
                                                 const std::string& text, int timelineIndex) const
{
    const skeleton::Animation* found = findAnimation(animation);
    if (!found)
        return -1.0f;
    const auto& timelines = found->getTimelines();
    for (int i = 0; i < int(timelines.size()); ++i) {
        // The index counts all timelines of the animation, not only those with events, so an index
        // that points to another kind of timeline finds nothing. A negative index searches them
        // all, and the first match in timeline order wins.
        if (timelineIndex >= 0 && i != timelineIndex)
            continue;
        const auto* events = dynamic_cast<const skeleton::EventTimeline*>(timelines[size_t(i)].get());
        if (!events)
            continue;
        for (const skeleton::Event& key : events->getEvents()) {
            if (key.data && key.data->name == event && (text.empty() || key.stringValue == text))
                return key.time;
        }
    }
    return -1.0f;
}

void TGSkeletonAnimation::onAnimationStateEvent(skeleton::TrackEntry* entry, skeleton::EventType type,
                                                const skeleton::Event*, int)
{
    // Each start overwrites the name kept for its track, and the end of an animation does not
    // remove it.
    if (type == skeleton::EventType::Start && entry && entry->getAnimation())
        _startedAnimations[entry->getTrackIndex()] = entry->getAnimation()->getName();
}

void TGSkeletonAnimation::onTrackEntryEvent(skeleton::TrackEntry*, skeleton::EventType, const skeleton::Event*, int)
{
}

// ---- slot pictures -----------------------------------------------------------------------

void TGSkeletonAnimation::disposeReplacement(int slotIndex)
{
    const auto it = _replacements.find(slotIndex);
    if (it == _replacements.end())
        return;
    skeleton::Slot& slot = getSkeleton()->getSlots()[size_t(slotIndex)];
    // The slot is emptied only while it still shows the replacement; an animation may have given
    // it another attachment since, and that one must stay. The pointer has to go before the erase,
    // which frees the attachment.
    if (slot.attachment == it->second.attachment.get())
        slot.attachment = nullptr;
    _replacements.erase(it);
}

void TGSkeletonAnimation::setSlotTexture(const std::string& slotName, const std::string& file,
                                         const std::string& format, bool flipY)
{
    skeleton::Slot* slot = findSlot(slotName);
    if (!slot)
        return;
    // The old replacement goes before the new picture is looked up, so if loading then fails, a
    // slot that was showing it stays empty.
    disposeReplacement(slot->getData().index);
    // Registered textures come before files, which lets the overload below pass a texture under a
    // key in place of a file name.
    engine::Texture* texture = skeleton::_getSlotAttachmentTexture(file);
    if (!texture)
        texture = engine::TextureCache::getInstance().addImage(file);
    if (!texture) {
        engine::Log::debug("TGUtils", "setSlotTexture: cannot load %s", file.c_str());
        return;
    }
    const Size size = texture->getContentSize();
    setSlotReplacement(*slot, file, size.width, size.height, format, flipY);
}

void TGSkeletonAnimation::setSlotTexture(const std::string& slot, engine::Texture* texture, bool flipY)
{
    if (!texture)
        return;
    // The texture is registered only for the length of this call, since the other overload finds
    // its picture by name. As the key is the same each time, it has to be removed again before
    // another texture can use it cleanly.
    skeleton::_addSlotAttachmentTexture(kSlotTextureKey, texture);
    setSlotTexture(slot, kSlotTextureKey, "RGBA8888", flipY);
    skeleton::_removeSlotAttachmentTexture(kSlotTextureKey);
}

// A one-region atlas around the whole picture; flipped, the region's original height is
// negative, which shows the picture upside down.
void TGSkeletonAnimation::setSlotReplacement(skeleton::Slot& slot, const std::string& pageName, float width,
                                             float height, const std::string& format, bool flipY)
{
    std::string text = "\n" + pageName + "\nformat: " + format + "\n";
    text += "filter: Linear,Linear\nrepeat: none\n";
    text += kSlotAttachmentName;
    text += "\n  rotate: false\n  xy: 0, 0\n";
    text += formatted("  size: %f, %f\n", width, height);
    if (!flipY) {
        text += formatted("  orig: %f, %f\n", width, height);
        text += "  offset: 0, 0\n  index: -1\n";
    } else {
        text += formatted("  orig: %f, %f\n", width, -height);
        // The format has one placeholder, so the 0 is a spare argument that printf ignores. For a
        // picture 50 high this writes an offset of 0, -50.
        text += formatted("  offset: 0, %f\n", -height, 0) + "  index: -1\n";
    }
    std::string why;
    Replacement replacement;
    replacement.atlas = skeleton::Atlas::createFromText(text, "", &why);
    if (!replacement.atlas) {
        engine::Log::debug("TGUtils", "setSlotTexture: %s", why.c_str());
        return;
    }
    replacement.loader = std::make_unique<skeleton::AtlasAttachmentLoader>(replacement.atlas.get());
    const skeleton::AtlasRegion* region = replacement.loader->findRegion(kSlotAttachmentName, &why);
    // Both early returns leave the slot as it was, and the half-built replacement is freed with
    // the local variable.
    if (!region)
        return;
    auto attachment = std::make_unique<skeleton::RegionAttachment>(kSlotAttachmentName);
    attachment->path = pageName;
    attachment->width = width;
    attachment->height = height;

    const int slotIndex = slot.getData().index;
    // The new picture should sit where the old one did. The attachment named in the slot's setup
    // is the preferred model, because the one now shown may come from an animation; that one
    // serves when the setup names none.
    const skeleton::Attachment* model = nullptr;
    if (!slot.getData().attachmentName.empty())
        model = getSkeleton()->getAttachment(slotIndex, slot.getData().attachmentName);
    if (!model)
        model = slot.attachment;
    if (model && model->getType() == skeleton::AttachmentType::Region) {
        const auto& from = static_cast<const skeleton::RegionAttachment&>(*model);
        attachment->x = from.x;
        attachment->y = from.y;
        attachment->scaleX = from.scaleX;
        attachment->scaleY = from.scaleY;
        attachment->rotation = from.rotation;
        // The model's size replaces the picture's own, so a 64x64 picture in a slot made for
        // 100x50 is stretched to 100x50. Only a slot without a region to copy from shows the
        // picture at its own size.
        attachment->width = from.width;
        attachment->height = from.height;
    }
    attachment->setRegion(region);
    // Has to follow the placement, size and region set above, since the corners are worked out
    // from them.
    attachment->updateOffset();
    // The slot gets a bare pointer, while ownership goes to _replacements. Moving the unique_ptr
    // does not move the attachment, so the pointer stays good. Any earlier entry for this slot
    // must already be disposed of, or the assignment below would free an attachment the slot may
    // still show.
    slot.attachment = attachment.get();
    replacement.attachment = std::move(attachment);
    _replacements[slotIndex] = std::move(replacement);
}

void TGSkeletonAnimation::clearSlotTexture(const std::string& slotName)
{
    skeleton::Slot* slot = findSlot(slotName);
    if (!slot)
        return;
    disposeReplacement(slot->getData().index);
    // Empties the slot even when it shows an attachment of the skeleton itself; disposeReplacement
    // alone would leave that one in place.
    slot->attachment = nullptr;
}

bool TGSkeletonAnimation::setSlotAttachmentTexture(const std::string& slot, const std::string& attachment,
                                                   const std::string& file)
{
    const auto image = engine::ImageCodec::readFile(file);
    // This failure must not reach the other overload as a null picture, because there null means
    // that the region is to be overwritten.
    if (!image) {
        engine::Log::debug("TGUtils", "setSlotAttachmentTexture: cannot read %s", file.c_str());
        return false;
    }
    return setSlotAttachmentTexture(slot, attachment, &*image);
}

// Writes pixels straight into the atlas page's texture rather than giving the slot a new
// attachment. Everything else that draws this region from the same texture changes with it, and
// nothing here keeps the old pixels.
bool TGSkeletonAnimation::setSlotAttachmentTexture(const std::string& slotName, const std::string& attachmentName,
                                                   const engine::Image* image)
{
    skeleton::Slot* slot = findSlot(slotName);
    if (!slot)
        return false;
    const int slotIndex = slot->getData().index;
    // The named attachment comes first, then the one the slot shows, then the one from its setup.
    // A name that is not found therefore falls back to the slot's current picture and does not
    // fail by itself.
    const skeleton::Attachment* attachment = nullptr;
    if (!attachmentName.empty())
        attachment = getSkeleton()->getAttachment(slotIndex, attachmentName);
    if (!attachment)
        attachment = slot->attachment;
    if (!attachment && !slot->getData().attachmentName.empty())
        attachment = getSkeleton()->getAttachment(slotIndex, slot->getData().attachmentName);
    if (!attachment)
        return false;
    const skeleton::AtlasRegion* region = nullptr;
    if (attachment->getType() == skeleton::AttachmentType::Region)
        region = static_cast<const skeleton::RegionAttachment*>(attachment)->region;
    else
        region = static_cast<const skeleton::MeshAttachment*>(attachment)->region;
    engine::Texture* texture = region && region->page ? region->page->texture.get() : nullptr;
    if (!texture)
        return false;
    // The region's corner is stored as a share of the page: u 0.25 on a page 1024 wide is pixel
    // 256. Rounding matters because a float product of 255.9999 would otherwise be cut to 255 and
    // shift the picture by a pixel.
    const int x = int(std::lround(float(region->page->width) * region->u));
    const int y = int(std::lround(float(region->page->height) * region->v));
    const int width = region->packedWidth(), height = region->packedHeight();
    engine::Image pixels;
    if (image) {
        // Only a picture of exactly the region's size may go in: anything else would read or
        // write past one of the two.
        if (image->width != width || image->height != height || image->isEmpty()) {
            engine::Log::debug("TGUtils", "setSlotAttachmentTexture: picture is %dx%d, region is %dx%d",
                               image->width, image->height, width, height);
            return false;
        }
        // Works on a copy, so premultiplying for the texture leaves the caller's picture
        // unchanged.
        pixels = *image;
        if (texture->hasPremultipliedAlpha())
            engine::ImageCodec::premultiply(pixels);
    } else {
        // Without a picture, a new one of the region's size is written over it.
        pixels = engine::Image(width, height);
    }
    return texture->updateSubImage(x, y, pixels);
}

// ---- slot opacity ------------------------------------------------------------------------

void TGSkeletonAnimation::setSlotOpacity(const std::string& slotName, uint8_t opacity)
{
    // A running fade is not stopped: its next step goes on from the value set here, at the rate it
    // already had.
    if (skeleton::Slot* slot = findSlot(slotName))
        slot->color.a = float(opacity) / 255.0f;
}

uint8_t TGSkeletonAnimation::getSlotOpacity(const std::string& slotName) const
{
    const skeleton::Slot* slot = findSlot(slotName);
    // The clamp comes before the cast because converting a float outside the range of uint8_t is
    // undefined. An unknown slot reads as fully opaque.
    return slot ? uint8_t(std::clamp(slot->color.a, 0.0f, 1.0f) * 255.0f) : 255;
}

void TGSkeletonAnimation::slotFadeTo(const std::string& slotName, float duration, uint8_t opacity)
{
    skeleton::Slot* slot = findSlot(slotName);
    // A duration of zero or less starts nothing, which also keeps the division below from a zero
    // divisor.
    if (!slot || duration <= 0)
        return;
    if (opacity == getSlotOpacity(slotName))
        return;
    // Keeps to one fade per slot; two would both add their change each frame and pull the opacity
    // towards different targets.
    stopSlotFadeTo(slotName);
    const float target = float(opacity) / 255.0f;
    // The rate is signed: from opaque to 0 in 2 seconds it is -0.5 a second. updateFades reads the
    // direction from that sign.
    _fades.push_back({slot->getData().index, (target - slot->color.a) / duration, target});
}

// The slot keeps whatever opacity the fade had reached; it neither jumps to the target nor goes
// back.
void TGSkeletonAnimation::stopSlotFadeTo(const std::string& slotName)
{
    const skeleton::Slot* slot = findSlot(slotName);
    if (!slot)
        return;
    std::erase_if(_fades, [&](const SlotFade& fade) { return fade.slotIndex == slot->getData().index; });
}

void TGSkeletonAnimation::clearSlotFadeTo() { _fades.clear(); }

bool TGSkeletonAnimation::isSlotFading(const std::string& slotName) const
{
    const skeleton::Slot* slot = findSlot(slotName);
    return slot && std::any_of(_fades.begin(), _fades.end(),
                               [&](const SlotFade& fade) { return fade.slotIndex == slot->getData().index; });
}

void TGSkeletonAnimation::updateFades(float dt)
{
    if (dt <= 0)
        return;
    auto& slots = getSkeleton()->getSlots();
    // The predicate does the work as well as the choosing: it moves the slot's alpha on and
    // returns true once the fade is over, which removes it. This relies on erase_if calling it
    // exactly once for each fade.
    std::erase_if(_fades, [&](const SlotFade& fade) {
        float& alpha = slots[size_t(fade.slotIndex)].color.a;
        alpha += fade.changePerSecond * dt;
        // A step seldom lands on the target exactly, so passing it counts. At -0.5 a second and
        // 0.1 seconds, an alpha of 0.02 drops to -0.03, and the line below sets it to the target
        // 0.
        const bool reached = fade.changePerSecond >= 0 ? alpha >= fade.targetAlpha : alpha <= fade.targetAlpha;
        if (reached)
            alpha = fade.targetAlpha;
        return reached;
    });
}

// ---- bound nodes -------------------------------------------------------------------------

bool TGSkeletonAnimation::bindNodeToBone(Node* node, const std::string& bone, const Vec2& offset,
                                         bool followRotation, float rotationOffset, bool followScale,
                                         float scaleFactor)
{
    const int boneIndex = getSkeletonData()->findBoneIndex(bone);
    if (!node || boneIndex < 0)
        return false;
    // Comes after the checks, so a failed call leaves an earlier binding in place. A successful
    // one replaces it, as a node bound twice would be placed twice each frame.
    removeBindNode(node);
    Binding binding;
    binding.node = engine::RefPtr<Node>(node);
    binding.boneIndex = boneIndex;
    binding.offset = offset;
    binding.followRotation = followRotation;
    binding.rotationOffset = rotationOffset;
    binding.followScale = followScale;
    binding.scaleFactor = scaleFactor;
    // slotIndex is not set here, and updateBindings takes a negative one as the sign of a plain
    // bone binding.
    _bindings.push_back(std::move(binding));
    return true;
}

bool TGSkeletonAnimation::bindNodeToSlotAttachment(Node* node, const std::string& slot,
                                                   const std::string& attachment, bool followRotation,
                                                   bool followScale, const Vec2& offset, float rotationOffset,
                                                   float scaleFactor)
{
    const skeleton::SlotData* slotData = getSkeletonData()->findSlot(slot);
    if (!node || !slotData)
        return false;
    // A named attachment is checked now and looked up again each frame. An empty name means
    // whatever the slot shows at that moment, so there is nothing to check yet.
    if (!attachment.empty() && !getSkeleton()->getAttachment(slotData->index, attachment))
        return false;
    removeBindNode(node);
    Binding binding;
    binding.node = engine::RefPtr<Node>(node);
    binding.boneIndex = slotData->bone;
    binding.slotIndex = slotData->index;
    binding.attachmentName = attachment;
    binding.offset = offset;
    binding.followRotation = followRotation;
    binding.rotationOffset = rotationOffset;
    binding.followScale = followScale;
    binding.scaleFactor = scaleFactor;
    _bindings.push_back(std::move(binding));
    return true;
}

void TGSkeletonAnimation::removeBindNode(Node* node)
{
    std::erase_if(_bindings, [node](const Binding& binding) { return binding.node.get() == node; });
}

const skeleton::RegionAttachment* TGSkeletonAnimation::bindingAttachment(const Binding& binding) const
{
    // Call this only for bindings with a slot, since a negative index would reach outside the slot
    // list. Null comes back when the slot is empty or its attachment is not a region, which has no
    // single position to follow.
    const skeleton::Slot& slot = getSkeleton()->getSlots()[size_t(binding.slotIndex)];
    const skeleton::Attachment* attachment = binding.attachmentName.empty()
                                                 ? slot.attachment
                                                 : getSkeleton()->getAttachment(binding.slotIndex,
                                                                                binding.attachmentName);
    if (!attachment || attachment->getType() != skeleton::AttachmentType::Region)
        return nullptr;
    return static_cast<const skeleton::RegionAttachment*>(attachment);
}

// A bone's world transform already holds the root bone's (the whole chain down from it), so
// the root is not added a second time: a bound node stays on its bone while the root moves.
void TGSkeletonAnimation::updateBindings()
{
    // Taken once before the loop, as these are the same for every binding.
    const float ownRotation = rotationChain(this);
    const Vec2 ownScale = scaleChain(this);
    for (const Binding& binding : _bindings) {
        Node* node = binding.node.get();
        Node* parent = node->getParent();
        // A position is set in the parent's space, so a bound node without a parent has to wait.
        // Its binding stays and takes effect once it is added somewhere.
        if (!parent)
            continue;
        const skeleton::Bone& bone = getSkeleton()->getBones()[size_t(binding.boneIndex)];
        const skeleton::RegionAttachment* attachment = binding.slotIndex >= 0 ? bindingAttachment(binding) : nullptr;
        // With no region to follow this frame, the node keeps its last position, rotation and
        // scale.
        if (binding.slotIndex >= 0 && !attachment)
            continue;
        Vec2 point;
        if (attachment) {
            float x = 0, y = 0;
            // The attachment's position is relative to its bone, so the bone's transform carries
            // it into the skeleton's space. The binding's offset is added after that and so does
            // not turn or scale with the bone.
            bone.localToWorld(attachment->x, attachment->y, x, y);
            point = Vec2(x, y) + binding.offset;
        } else {
            point = Vec2(bone.worldX, bone.worldY) + binding.offset;
        }
        // The bound node may hang anywhere in the scene, so the point goes from this node's space
        // to the world and from there into the parent's space.
        node->setPosition(parent->convertToNodeSpace(convertToWorldSpace(point)));
        if (binding.followRotation) {
            // Bone angles and node angles run in opposite directions, hence the minus on the
            // bone's and the attachment's rotation.
            float rotation = -bone.getWorldRotationX() + binding.rotationOffset;
            if (attachment)
                rotation -= attachment->rotation;
            // Adds what this node inherits and takes away what the parent will add. With a bone at
            // 30, no offset, and 10 degrees in both chains, the node gets -30; under an unrotated
            // parent it would get -20.
            node->setRotation(rotation + ownRotation - rotationChain(parent));
        }
        if (binding.followScale) {
            const Vec2 parentScale = scaleChain(parent);
            float sx = bone.getWorldScaleX();
            float sy = bone.getWorldScaleY();
            if (attachment) {
                sx *= attachment->scaleX;
                sy *= attachment->scaleY;
            }
            // The same exchange by multiplying and dividing: bone scale 2, own scale 0.5 and
            // parent scale 0.5 give 2 at factor 1. A parent scaled to zero would mean dividing by
            // zero, so that axis gets 0.
            node->setScale(parentScale.x != 0 ? sx * ownScale.x / parentScale.x * binding.scaleFactor : 0.0f,
                           parentScale.y != 0 ? sy * ownScale.y / parentScale.y * binding.scaleFactor : 0.0f);
        }
    }
}

// ---- geometry ----------------------------------------------------------------------------

Vec2 TGSkeletonAnimation::getSlotAnchorPoint(const std::string& slotName) const
{
    const skeleton::Slot* slot = findSlot(slotName);
    if (!slot || !slot->attachment || slot->attachment->getType() != skeleton::AttachmentType::Region)
        return Vec2(0.5f, 0.5f);
    const auto& region = static_cast<const skeleton::RegionAttachment&>(*slot->attachment);
    const float w = region.width * region.scaleX, h = region.height * region.scaleY;
    if (w == 0 || h == 0)
        return Vec2(0.5f, 0.5f);
    const float r = region.rotation * float(M_PI) / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    // Gives the bone's origin as a share of the attachment's picture, by turning the offset from
    // the picture's centre back through its rotation. A picture 100 wide at x 50 without rotation
    // gives -50 / 100 + 0.5 = 0, its left edge. No region, or a zero size, gives the centre.
    return Vec2((-region.x * c - region.y * s) / w + 0.5f, (-region.y * c + region.x * s) / h + 0.5f);
}

// Each output may be null when it is not wanted. On false nothing has been written, so the
// caller's values are unchanged.
bool TGSkeletonAnimation::getSlotInfo(const std::string& slotName, Vec2* anchor, Vec2* position, Size* size,
                                      float* rotation) const
{
    const skeleton::Slot* slot = findSlot(slotName);
    if (!slot || !slot->attachment || slot->attachment->getType() != skeleton::AttachmentType::Region)
        return false;
    const auto& region = static_cast<const skeleton::RegionAttachment&>(*slot->attachment);
    const skeleton::Bone& bone = slot->getBone();
    if (anchor)
        *anchor = getSlotAnchorPoint(slotName);
    if (size)
        *size = Size(region.width, region.height);
    if (position)
        *position = getPosition() + Vec2(bone.worldX, bone.worldY);
    if (rotation)
        *rotation = bone.rotation;
    return true;
}

Vec2 TGSkeletonAnimation::getSlotPosition(const std::string& slotName) const
{
    const skeleton::Slot* slot = findSlot(slotName);
    // An unknown slot gives the skeleton's origin, which cannot be told from a bone that stands
    // there; getSlotWorldPosition then returns this node's own origin in the world.
    if (!slot)
        return Vec2();
    return Vec2(slot->getBone().worldX, slot->getBone().worldY);
}

Vec2 TGSkeletonAnimation::getSlotWorldPosition(const std::string& slot) const
{
    return convertToWorldSpace(getSlotPosition(slot));
}

Vec2 TGSkeletonAnimation::getBonePosition(const std::string& boneName) const
{
    const skeleton::Bone* bone = findBone(boneName);
    if (!bone)
        return Vec2();
    return Vec2(bone->worldX, bone->worldY);
}

Vec2 TGSkeletonAnimation::getBoneWorldPosition(const std::string& bone) const
{
    return convertToWorldSpace(getBonePosition(bone));
}

void TGSkeletonAnimation::setTouchAbleSize(const Size& size)
{
    const Vec2& anchor = getAnchorPoint();
    // The rectangle is laid around the node's origin by its anchor: 200x100 with the anchor in the
    // middle starts at -100, -50.
    setCustomizeTouchRect(Rect(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height), true);
}

Rect TGSkeletonAnimation::getContentRectInNode() const
{
    const Rect box = getRendererBoundingBox();
    float x = box.origin.x - getPositionX();
    float y = box.origin.y - getPositionY();
    // Undoes the node's position and scale to get from the parent's space to its own. A negative
    // scale mirrors the box, so its far edge becomes the near one: at scale -2, a box from 10 to
    // 30 becomes -15 to -5.
    if (getScaleX() < 0)
        x = -(x + box.size.width);
    if (getScaleY() < 0)
        y = -(y + box.size.height);
    const float sx = std::fabs(getScaleX()), sy = std::fabs(getScaleY());
    // A node scaled to nothing has no way back to its own space, so the result is an empty
    // rectangle rather than a division by zero.
    if (sx == 0 || sy == 0)
        return Rect();
    return Rect(x / sx, y / sy, box.size.width / sx, box.size.height / sy);
}

Rect TGSkeletonAnimation::getBoundingBox() const
{
    // For a turned node the box is taken in its own space and put through the full transform,
    // giving the upright rectangle around the turned one. Without rotation the renderer's box
    // already fits.
    if (getRotation() != 0 || getRotationSkewY() != 0)
        return getNodeToParentTransform().apply(getContentRectInNode());
    return getRendererBoundingBox();
}

Size TGSkeletonAnimation::getContentScaleSize() const { return getBoundingBox().size; }

Rect TGSkeletonAnimation::getContentRectInWorld() const
{
    const Node* parent = getParent();
    // The bounding box is in the parent's space, so it is the parent's transform that leads to the
    // world; using this node's own would apply its position and scale twice.
    return parent ? parent->getNodeToWorldTransform().apply(getBoundingBox()) : getBoundingBox();
}

bool TGSkeletonAnimation::containsTouchLocation(engine::Touch* touch) { return TGBase::containsTouchLocation(touch); }

// ---- frame and stage ---------------------------------------------------------------------

void TGSkeletonAnimation::update(float dt)
{
    // The base has to go first: it moves the bones the bindings read, and the fades then work on
    // the slot colours it leaves behind.
    skeleton::SkeletonAnimation::update(dt);
    updateBindings();
    updateFades(dt);
}

void TGSkeletonAnimation::onEnter()
{
    doOnEnter();
    skeleton::SkeletonAnimation::onEnter();
}

void TGSkeletonAnimation::onExit()
{
    // Leaves in the reverse order of onEnter, so the base class enters and exits between doOnEnter
    // and doOnExit.
    skeleton::SkeletonAnimation::onExit();
    doOnExit();
}
