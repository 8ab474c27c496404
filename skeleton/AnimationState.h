#pragma once
// Plays animations on numbered tracks. Each track has a current entry and a queue of entries
// that follow it; a new entry cross-fades from the one it replaces over the mix duration the
// mix table gives for the pair. Higher tracks are applied over lower ones.
//
// Listeners hear start, interrupt, end, complete, dispose and key events. They are called
// after the update or change that caused them, so a listener may start or clear animations.

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "skeleton/Animation.h"

namespace skeleton {

class SkeletonData;
class Skeleton;
class TrackEntry;

enum class EventType { Start, Interrupt, End, Complete, Dispose, Event };
using AnimationListener = std::function<void(TrackEntry* entry, EventType type, const Event* event, int loopCount)>;

// The cross-fade durations between pairs of animations.
class AnimationStateData {
public:
    explicit AnimationStateData(const SkeletonData& data) : _data(data) {}
    const SkeletonData& getSkeletonData() const { return _data; }
    float defaultMix = 0;
    // False when either name is unknown.
    bool setMix(std::string_view fromName, std::string_view toName, float duration);
    void setMix(const Animation* from, const Animation* to, float duration);
    // The pair's duration, else the default.
    float getMix(const Animation* from, const Animation* to) const;
    size_t getMixCount() const { return _mixes.size(); }

private:
    const SkeletonData& _data;
    std::map<std::pair<const Animation*, const Animation*>, float> _mixes;
};

class TrackEntry {
public:
    int getTrackIndex() const { return trackIndex; }
    const Animation* getAnimation() const { return animation; }
    bool getLoop() const { return loop; }
    // Seconds since the entry started (it runs backwards with a negative time scale).
    float getTrackTime() const { return trackTime; }
    void setTrackTime(float time) { trackTime = time; }
    // The time inside the animation: wrapped when looping, held at the end otherwise.
    float getAnimationTime() const;
    bool isComplete() const;

    int trackIndex = 0;
    const Animation* animation = nullptr;
    bool loop = false;
    float delay = 0;       // seconds on the previous entry before this one starts (queued entries)
    float trackTime = 0;
    float trackLast = -1;  // the track time of the previous apply, -1 before the first
    float timeScale = 1;
    float alpha = 1;
    float mixTime = 0;
    float mixDuration = 0;
    TrackEntry* mixingFrom = nullptr;
    TrackEntry* next = nullptr;
    AnimationListener listener;
    void* userData = nullptr;

private:
    friend class AnimationState;
    int completedLoops = 0;
    bool disposed = false;
};

class AnimationState {
public:
    explicit AnimationState(const AnimationStateData& data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const AnimationStateData& getData() const { return _data; }
    float timeScale = 1;
    // Called for every entry's events (after the entry's own listener).
    AnimationListener listener;

    // Advances every track by delta x time scale (negative deltas run backwards).
    void update(float delta);
    // Poses the skeleton; returns false when no track has an entry.
    bool apply(Skeleton& skeleton);

    // Replaces the track's current entry (and its queue). Null for an unknown name.
    TrackEntry* setAnimation(int trackIndex, std::string_view name, bool loop);
    TrackEntry* setAnimation(int trackIndex, const Animation* animation, bool loop);
    // Queues an entry after the track's last one. A delay <= 0 counts from the end of the
    // previous entry's animation, minus the mix duration between them.
    TrackEntry* addAnimation(int trackIndex, std::string_view name, bool loop, float delay);
    TrackEntry* addAnimation(int trackIndex, const Animation* animation, bool loop, float delay);
    void clearTrack(int trackIndex);
    void clearTracks();
    // Null when the track has no entry (or does not exist).
    TrackEntry* getCurrent(int trackIndex) const;
    int getTrackCount() const { return int(_tracks.size()); }

    static constexpr int kMaxTracks = 64;

private:
    struct Pending {
        TrackEntry* entry;
        EventType type;
        Event event;
        int loopCount;
    };

    TrackEntry* newEntry(int trackIndex, const Animation* animation, bool loop);
    void setCurrent(int trackIndex, TrackEntry* entry, bool interrupt);
    void queue(TrackEntry* entry, EventType type, const Event* event = nullptr, int loopCount = 0);
    void disposeChain(TrackEntry* entry);
    void disposeQueue(TrackEntry* first);
    void drain();
    void applyEntry(TrackEntry* entry, Skeleton& skeleton, float alpha, bool fireEvents);
    void advanceEntry(TrackEntry* entry, float delta);

    const AnimationStateData& _data;
    std::vector<TrackEntry*> _tracks;
    std::vector<std::unique_ptr<TrackEntry>> _entries;
    std::vector<Pending> _pending;
    bool _draining = false;
};

} // namespace skeleton
