#pragma once
// The scene editor's timeline: one action that plays key-frame tracks over a node tree.
// Time counts in frames of 1/60 s times the speed; a play runs from a start frame to an end
// frame, once (it then rests on the end frame) or looping (after the end comes the start).
// Named animations are frame ranges of the one timeline. Tracks find their nodes when the
// action starts on a tree: a descendant whose key matches a track's action tag gets it.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/TimelineTrack.h"

namespace engine {

struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

class TimelineAction : public Action {
public:
    static constexpr float kFramesPerSecond = 60.0f;
    using FrameEventCallback = std::function<void(TimelineFrame*)>;

    static TimelineAction* create();
    static TimelineAction* create(int duration);

    // ---- length and pace -----------------------------------------------------------------
    int getDuration() const { return _duration; }
    void setDuration(int frames) { _duration = frames > 0 ? frames : 0; }
    float getTimeSpeed() const { return _speed; }
    // Speeds that are not positive count as 1.
    void setTimeSpeed(float speed) { _speed = speed > 0.0f ? speed : 1.0f; }
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    int getCurrentFrame() const { return _currentFrame; }
    bool isLoop() const { return _loop; }
    bool isPlaying() const { return _playing; }
    // The current play has run to its end frame (never for a looping play).
    bool isReachedEnd() const { return _reachedEnd; }

    // ---- playing -------------------------------------------------------------------------
    // Plays [start, end] from `current` (clamped into the range). End below start is start.
    void gotoFrameAndPlay(int start, int end, int current, bool loop);
    void gotoFrameAndPlay(int start, int end, bool loop) { gotoFrameAndPlay(start, end, start, loop); }
    void gotoFrameAndPlay(int start, bool loop) { gotoFrameAndPlay(start, _duration, start, loop); }
    // Puts every track at the frame and holds there.
    void gotoFrameAndPause(int frame);
    // The named range; false (nothing changes) for a name that is not in the list.
    bool play(const std::string& name, bool loop);
    void pause() { _playing = false; }
    void resume() { _playing = true; }

    // ---- tracks and animations -----------------------------------------------------------
    void addTimeline(TimelineTrack* track);
    void removeTimeline(TimelineTrack* track);
    const std::vector<RefPtr<TimelineTrack>>& getTimelines() const { return _tracks; }
    // A name given twice keeps the first range.
    void addAnimationInfo(const AnimationInfo& info);
    void removeAnimationInfo(const std::string& name);
    bool isAnimationInfoExists(const std::string& name) const;
    // Null for a name not in the list.
    const AnimationInfo* getAnimationInfo(const std::string& name) const;
    const std::vector<AnimationInfo>& getAnimationInfos() const { return _animationInfos; }

    void setFrameEventCallFunc(FrameEventCallback callback) { _frameEventCallback = std::move(callback); }
    void clearFrameEventCallFunc() { _frameEventCallback = {}; }
    // Called by event frames.
    void emitFrameEvent(TimelineFrame* frame);

    // ---- the action ----------------------------------------------------------------------
    // Duration, speed, tracks (cloned), named ranges and the frame-event callback; not bound.
    TimelineAction* clone() const override;
    // A timeline stays on its node when a play ends, resting on its last frame.
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void detachTarget() override;

protected:
    TimelineAction() = default;
    // Copies everything clone promises into `copy`.
    void copyInto(TimelineAction* copy) const;
    // Binds tracks to the target's descendants.
    virtual void bindTracks(Node* root);
    // The key a node is matched by: the number held in its user data here.
    virtual int nodeKey(const Node* node) const;
    // Whether the walk looks below this node (always here).
    virtual bool descendInto(const Node* node) const { return true; }
    void applyFrame(int frame, int passedFrom);

    int _duration = 0;
    float _speed = 1.0f;
    int _startFrame = 0;
    int _endFrame = 0;
    int _currentFrame = 0;
    double _time = 0.0; // seconds of timeline time since the start frame
    bool _loop = false;
    bool _playing = false;
    bool _reachedEnd = false;
    std::vector<RefPtr<TimelineTrack>> _tracks;
    std::vector<AnimationInfo> _animationInfos;
    FrameEventCallback _frameEventCallback;

private:
    using TracksByKey = std::unordered_multimap<int, TimelineTrack*>;
    void bindWalk(Node* node, const TracksByKey& tracks);
};

} // namespace engine
