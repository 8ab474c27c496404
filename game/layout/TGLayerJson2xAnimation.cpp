// The play operations of a format-2 layout: each runs a tagged copy of the layout's timeline.

#include "game/layout/TGLayerJson2x.h"

// Shared start of playAllAnimation, playAnimation and playAnimationFramesOnly. It uses
// _actionTimeline without a test, so a caller must have checked it first. The copy comes back
// already running as an action but with no frame range chosen; the caller still has to call play
// or gotoFrameAndPlay on it. The name matters only when trim is true.
TGActionTimeline* TGLayerJson2x::startCopy(bool stopOthers, engine::Node* target, bool trim, const std::string& name,
                                           bool removeOutsideFrames)
{
    if (stopOthers) {
        // Two stops are made: the first removes the tagged copies on this layer, the second goes
        // through the timeline itself with this layer as its argument.
        stopAllAnimation();
        _actionTimeline->stopAllNodeAction(this);
    }
    TGActionTimeline* copy = _actionTimeline->clone();
    copy->setTag(TGActionTimeline::kLayoutTimelineTag);
    if (trim)
        copy->removeOtherAnimationTimeline(name, removeOutsideFrames);
    if (target) {
        // The animation target is set before the action is run, so the copy knows its target when
        // it starts.
        copy->setAnimationTarget(target);
        target->runAction(copy);
    } else {
        runAction(copy);
    }
    return copy;
}

TGActionTimeline* TGLayerJson2x::playAllAnimation(bool stopOthers, bool loop, engine::Node* target,
                                                  AnimationCreatedCallback onCreated)
{
    if (!_actionTimeline)
        return nullptr;
    TGActionTimeline* copy = startCopy(stopOthers, target, false, "", false);
    // The callback comes before playback is started, so a caller can still set up the copy before
    // its first frame is chosen.
    if (onCreated)
        onCreated(copy);
    copy->gotoFrameAndPlay(0, copy->getDuration(), loop);
    return copy;
}

TGActionTimeline* TGLayerJson2x::playAnimation(const std::string& name, bool stopOthers, bool loop,
                                               engine::Node* target, AnimationCreatedCallback onCreated)
{
    // An empty name means the whole timeline. The callback is moved on, so only the inner call
    // invokes it.
    if (name.empty())
        return playAllAnimation(stopOthers, loop, target, std::move(onCreated));
    // An unknown name plays nothing rather than leaving an idle copy on the node for good.
    if (!_actionTimeline || !_actionTimeline->isAnimationInfoExists(name))
        return nullptr;
    // The copy keeps its full set of tracks here, and play picks the frame range by name.
    // playAnimationFramesOnly passes true for trim instead, which cuts the copy down to the named
    // animation first.
    TGActionTimeline* copy = startCopy(stopOthers, target, false, name, false);
    if (onCreated)
        onCreated(copy);
    copy->play(name, loop);
    return copy;
}

TGActionTimeline* TGLayerJson2x::playAnimationFramesOnly(const std::string& name, bool stopOthers, bool loop,
                                                         engine::Node* target, AnimationCreatedCallback onCreated,
                                                         bool removeOutsideFrames)
{
    if (!_actionTimeline || !_actionTimeline->isAnimationInfoExists(name))
        return nullptr;
    TGActionTimeline* copy = startCopy(stopOthers, target, true, name, removeOutsideFrames);
    if (onCreated)
        onCreated(copy);
    copy->play(name, loop);
    return copy;
}

TGActionTimeline* TGLayerJson2x::playAnimationRelative(engine::Node* target, const std::string& name,
                                                       bool stopTargetActions, bool loop,
                                                       AnimationCreatedCallback onCreated)
{
    // An empty name is valid here and plays the whole timeline, but a target is required.
    if (!_actionTimeline || !target || (!name.empty() && !_actionTimeline->isAnimationInfoExists(name)))
        return nullptr;
    // Clears every action on the target, whatever its tag, and leaves copies running on other
    // nodes alone. That is why startCopy is not used.
    if (stopTargetActions)
        target->stopAllActions();
    TGActionTimeline* copy = _actionTimeline->clone();
    copy->setTag(TGActionTimeline::kLayoutTimelineTag);
    if (!name.empty())
        copy->removeOtherAnimationTimeline(name, true);
    copy->setAnimationTarget(target);
    // Comes after the trimming, so it works on the tracks that are left, and before the copy runs.
    copy->setPositionFrameRelative(target);
    target->runAction(copy);
    if (onCreated)
        onCreated(copy);
    if (name.empty())
        copy->gotoFrameAndPlay(0, copy->getDuration(), loop);
    else
        copy->play(name, loop);
    return copy;
}

void TGLayerJson2x::stopAllAnimation()
{
    stopAllActionsByTag(TGActionTimeline::kLayoutTimelineTag);
}

float TGLayerJson2x::getAnimationDuration(const std::string& name) const
{
    return _actionTimeline ? _actionTimeline->getAnimationDuration(name) : 0.0f;
}
