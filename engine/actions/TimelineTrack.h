#pragma once
// One track of the editor timeline: the key frames of one property of one node, kept in
// frame order. The track finds the key frame a timeline frame falls in, enters it when the
// timeline gets there and tweens towards the next.

#include <climits>
#include <vector>

#include "engine/actions/TimelineFrame.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;
class TimelineAction;

class TimelineTrack : public Ref {
public:
    // No frames were passed: the timeline jumped here.
    static constexpr int kJumped = INT_MIN;

    static TimelineTrack* create();

    // The node key that binds the track to a node.
    int getActionTag() const { return _actionTag; }
    void setActionTag(int tag) { _actionTag = tag; }

    // A bound node is retained while bound, so one taken out of the tree while the timeline
    // runs is never left dangling; the node the timeline itself runs on is not (the action
    // manager already ties the timeline's life to it).
    Node* getNode() const { return _node; }
    void setNode(Node* node);
    TimelineAction* getActionTimeline() const { return _timeline; }
    void setActionTimeline(TimelineAction* timeline) { _timeline = timeline; }

    // Kept sorted by frame index; a frame of an index already present goes after it.
    void addFrame(TimelineFrame* frame);
    void removeFrame(TimelineFrame* frame);
    const std::vector<RefPtr<TimelineFrame>>& getFrames() const { return _frames; }
    size_t getFrameCount() const { return _frames.size(); }

    // Puts the node in the state of `frame`: the key frame at or before it entered, then
    // tweened towards the next. Frames before the first key frame leave the node alone.
    // `passedFrom` (unless kJumped) is the frame the timeline came from while playing forward: event
    // frames after it up to `frame` fire, even when a long step skipped over them.
    void apply(int frame, int passedFrom = kJumped);
    // Forgets which key frame was entered last, so the next apply enters again.
    void resetEntered() { _entered = -1; }

    // A copy with cloned frames, not bound to a node. Autoreleased.
    TimelineTrack* clone() const;

private:
    TimelineTrack() = default;
    int keyFrameAt(int frame) const;

    int _actionTag = 0;
    Node* _node = nullptr;
    RefPtr<Node> _held;
    TimelineAction* _timeline = nullptr;
    std::vector<RefPtr<TimelineFrame>> _frames;
    int _entered = -1;
};

} // namespace engine
