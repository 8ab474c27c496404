#pragma once
// A layout's timeline: the engine's editor timeline read from a format-2 layout, with an
// optional animation target (a node every track acts on), trimming to one named animation,
// and edits of the position key frames. A layout keeps the timeline it read and plays copies.

#include <string>
#include <vector>

#include "engine/actions/TimelineAction.h"
#include "game/layout/TGJson.h"

class TGActionTimeline : public engine::TimelineAction {
public:
    // Marks every timeline a layout runs.
    static constexpr int kLayoutTimelineTag = 32019;

    static TGActionTimeline* create();
    // From a layout's "Content"."Content": its "Animation" and "AnimationList". Null when the
    // duration is below one frame.
    static TGActionTimeline* createActionTimeline(const Json* content);

    // A track of a known property, or null.
    static engine::TimelineTrack* readTimeline(const Json* json);
    static engine::TimelineFrame* readVisibleFrame(const Json* json);
    static engine::TimelineFrame* readPositionFrame(const Json* json);
    static engine::TimelineFrame* readScaleFrame(const Json* json);
    static engine::TimelineFrame* readRotationSkewFrame(const Json* json);
    static engine::TimelineFrame* readColorFrame(const Json* json);
    static engine::TimelineFrame* readTextureFrame(const Json* json);
    static engine::TimelineFrame* readEventFrame(const Json* json);
    static engine::TimelineFrame* readAlphaFrame(const Json* json);
    static engine::TimelineFrame* readAnchorPointFrame(const Json* json);
    static engine::TimelineFrame* readZOrderFrame(const Json* json);
    static engine::TimelineFrame* readInnerActionFrame(const Json* json);
    // "FrameIndex", "Tween", "EasingData"."Type" and the "Points" control values.
    static void readFrameEasingData(engine::TimelineFrame* frame, const Json* json);

    // Everything the engine's copy holds; not the animation target.
    TGActionTimeline* clone() const override;
    // A play that does not loop is done once it reached its end frame.
    bool isDone() const override { return !isLoop() && isReachedEnd(); }
    void startWithTarget(engine::Node* target) override;
    // Binds to the node and holds at frame 0.
    void gotoFrame(engine::Node* node);

    // Not retained; the copy runs on it.
    void setAnimationTarget(engine::Node* node) { _animationTarget = node; }
    engine::Node* getAnimationTarget() const { return _animationTarget; }
    // Stops every action of each descendant of node whose key a track has.
    void stopAllNodeAction(engine::Node* node) const;
    // Seconds of the named range, of the whole timeline for "", 0 for an unknown name.
    float getAnimationDuration(const std::string& name) const;
    // Drops the tracks whose key frames all lie outside the named range; with
    // removeOutsideFrames the remaining tracks lose their key frames outside it too.
    void removeOtherAnimationTimeline(const std::string& name, bool removeOutsideFrames);

    // ---- position key frames -------------------------------------------------------------
    void setPositionFrameRelative(engine::Node* node);
    void setPositionFrameOffset(const engine::Vec2& offset);
    void setPositionFrameOffset(const std::string& nodeName, const engine::Vec2& offset);
    // Each bound track's first position key frame takes its node's current position.
    void setFirstKeyframePosition();
    void setLastKeyframePosition(const engine::Vec2& position);
    void setKeyframePosition(int index, const engine::Vec2& position);

    // The key of a toolkit node is its animation action tag.
    static int keyOfNode(const engine::Node* node);

protected:
    TGActionTimeline() = default;
    void bindTracks(engine::Node* root) override;
    int nodeKey(const engine::Node* node) const override { return keyOfNode(node); }
    // Nested layouts run their own timelines.
    bool descendInto(const engine::Node* node) const override;

private:
    void stopKeyedActions(engine::Node* node, const std::vector<int>& keys) const;
    engine::Node* _animationTarget = nullptr;
};
