/*
 * Builds frame animations as lists of retained frame entries with a running sum of their delay
 * units. The ways of adding a frame all end in addFrame, which takes the reference and updates the
 * sum; the destructor gives the references back. New objects come out autoreleased, so a caller
 * that keeps one has to retain it.
 */
#include "engine/scene/Animation.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// ---- AnimationFrame ----------------------------------------------------------------------

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits)
{
    if (!frame)
        return nullptr;
    auto* entry = new AnimationFrame();
    entry->_frame = RefPtr<SpriteFrame>(frame);
    entry->_delayUnits = delayUnits;
    entry->autorelease();
    return entry;
}

AnimationFrame::AnimationFrame() = default;

AnimationFrame::~AnimationFrame() = default;

// ---- Animation ---------------------------------------------------------------------------

Animation* Animation::create()
{
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops)
{
    Animation* animation = create();
    // A null sprite frame is skipped: it makes a null entry, which addFrame ignores without adding
    // a unit.
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

Animation::~Animation()
{
    for (AnimationFrame* frame : _frames)
        frame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) { addFrame(AnimationFrame::create(frame, 1.0f)); }

bool Animation::addSpriteFrameWithFile(const std::string& file)
{
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture)
        return false;
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())));
    return true;
}

void Animation::addFrame(AnimationFrame* frame)
{
    if (!frame)
        return;
    frame->retain();
    _frames.push_back(frame);
    // Entries of 1, 2 and 0.5 units sum to 3.5; at 0.1 s per unit getDuration gives 0.35 s.
    _totalDelayUnits += frame->getDelayUnits();
}

Animation* Animation::clone() const
{
    Animation* copy = create();
    // The copy gets its own entries but shares the sprite frames; addFrame rebuilds the unit sum.
    for (const AnimationFrame* frame : _frames)
        copy->addFrame(AnimationFrame::create(frame->getSpriteFrame(), frame->getDelayUnits()));
    copy->_delayPerUnit = _delayPerUnit;
    copy->_loops = _loops;
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

} // namespace engine
