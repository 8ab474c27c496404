/*
 * Turns a numbered run of picture files into one stored animation and plays it on the sprite.
 * initAni must have succeeded before the sequence can play. Both playAni forms go through stopAni
 * first and tag what they run, which is how a new animation replaces the old one.
 */
#include "game/toolkit/TGSpriteAni.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "game/platform/TGUtils.h"

TGSpriteAni* TGSpriteAni::create(const std::string& file)
{
    return engine::finishCreate(new TGSpriteAni(), [&](TGSpriteAni* sprite) {
        return sprite->initWithFile(file, true);
    });
}

TGSpriteAni::~TGSpriteAni() = default;

bool TGSpriteAni::initAni(const std::string& prefix, int count, float delay, unsigned int loops, bool restoreAtEnd,
                          int firstNumber, int width)
{
    // Everything is stopped and the old sequence dropped before loading, so after a failed initAni
    // playAni returns null instead of playing stale frames.
    stopAllActions();
    _animation.reset();
    std::vector<std::string> files = TGUtils::createFileList(prefix, count, firstNumber, width);
    std::vector<engine::SpriteFrame*> frames;
    for (const std::string& file : files) {
        engine::Texture* texture = engine::TextureCache::getInstance().addImage(file);
        if (!texture) {
            engine::Log::debug("TGUtils", "%s: %s", "TGSpriteAni::initAni missing picture", file.c_str());
            // A gap shortens the sequence: with three files and the second missing, two frames
            // play back to back.
            continue;
        }
        const engine::Rect whole(0.0f, 0.0f, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
        frames.push_back(engine::SpriteFrame::createWithTexture(texture, whole));
    }
    TGUtils::deleteFileList(files);
    if (frames.empty())
        return false;
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, delay, loops);
    animation->setRestoreOriginalFrame(restoreAtEnd);
    _animation = animation;
    return true;
}

engine::Action* TGSpriteAni::playAni(bool loop, bool restoreFirst, bool reverse)
{
    // Runs before the check for a sequence, so even a call that returns null stops the current
    // animation.
    stopAni(restoreFirst);
    if (!_animation)
        return nullptr;
    engine::ActionInterval* animate = engine::Animate::create(_animation.get());
    if (reverse)
        animate = animate->reverse();
    // With loop, the stored loop count no longer limits playback, because the whole animate action
    // is repeated forever.
    engine::Action* action = loop ? static_cast<engine::Action*>(engine::RepeatForever::create(animate)) : animate;
    action->setTag(kAniActionTag);
    return runAction(action);
}

engine::Action* TGSpriteAni::playAni(engine::Action* action, bool restoreFirst)
{
    stopAni(restoreFirst);
    if (!action)
        return nullptr;
    // Replaces any tag the caller had set; stopAni finds the action by this one.
    action->setTag(kAniActionTag);
    return runAction(action);
}

void TGSpriteAni::stopAni(bool restore)
{
    stopAllActionsByTag(kAniActionTag);
    if (restore)
        restoreToOriginalFrame();
}

void TGSpriteAni::restoreToOriginalFrame()
{
    engine::Texture* texture = engine::TextureCache::getInstance().addImage(getSpriteFileName(), true);
    // If the picture cannot be had, the frame shown last stays.
    if (texture)
        showTextureKeepingLook(texture);
}
