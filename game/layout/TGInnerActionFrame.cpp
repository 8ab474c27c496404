/*
 * Starts a nested layout's animation at the moment the outer timeline enters this key frame.
 * onEnter clones the nested layout's stored timeline and runs the clone on that layout, so the
 * stored one stays as it was read. It then either holds one frame or picks a range, cuts it to the
 * outer timeline and plays it.
 */
#include "game/layout/TGInnerActionFrame.h"

#include <algorithm>

#include "engine/actions/TimelineAction.h"
#include "engine/actions/TimelineTrack.h"
#include "engine/base/Create.h"
#include "game/layout/TGActionTimeline.h"
#include "game/layout/TGLayerJson.h"

TGInnerActionFrame* TGInnerActionFrame::create()
{
    return engine::finishCreate(new TGInnerActionFrame(), [](TGInnerActionFrame*) { return true; });
}

engine::TimelineFrame* TGInnerActionFrame::clone() const
{
    TGInnerActionFrame* copy = create();
    copyInnerInto(copy);
    return copy;
}

void TGInnerActionFrame::onEnter(engine::TimelineFrame* next, int currentFrame)
{
    engine::TimelineFrame::onEnter(next, currentFrame);
    auto* nested = dynamic_cast<TGLayerJson*>(getNode());
    // Entering with a current frame other than this key frame's own index starts nothing.
    if (!nested || currentFrame != _frameIndex || !nested->getActionTimeline())
        return;
    TGActionTimeline* inner = nested->getActionTimeline()->clone();
    inner->setTag(TGActionTimeline::kLayoutTimelineTag);
    nested->runAction(inner);
    if (_innerActionType == InnerActionType::SingleFrame) {
        inner->gotoFrameAndPause(_singleFrameIndex);
        return;
    }
    int start = _startFrameIndex;
    int end = _endFrameIndex;
    if (_enterWithName) {
        if (_animationName == kAllAnimationName) {
            start = 0;
            end = inner->getDuration();
        } else if (const engine::AnimationInfo* info = inner->getAnimationInfo(_animationName)) {
            // An unknown name leaves the frame's own start and end in force.
            start = info->startIndex;
            end = info->endIndex;
        }
    }
    const engine::TimelineAction* outer = getTimeline() ? getTimeline()->getActionTimeline() : nullptr;
    if (outer) {
        // With an outer duration of 100 and this key frame at 80, 20 frames remain, so a range 10
        // to 60 becomes 10 to 30.
        const int remaining = outer->getDuration() - _frameIndex;
        if (remaining < end - start)
            end = start + std::max(0, remaining);
    }
    inner->gotoFrameAndPlay(start, end, _innerActionType == InnerActionType::LoopAction);
}
