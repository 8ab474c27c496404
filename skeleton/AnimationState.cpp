/*
 * Runs animations on tracks and reports what happens to them. Setting, adding or clearing changes
 * the linked entries of a track, update moves their times and starts queued ones, and apply poses
 * the skeleton from those times. Each of these steps only queues its events; drain delivers them
 * once the tracks are consistent, then frees disposed entries. The entry list owns the entries,
 * while tracks, next and mixingFrom are plain pointers into it, so nothing may be erased from it
 * before drain.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

// ---- mixes -----------------------------------------------------------------------------------

bool AnimationStateData::setMix(std::string_view fromName, std::string_view toName, float duration)
{
    const Animation* from = _data.findAnimation(fromName);
    const Animation* to = _data.findAnimation(toName);
    if (!from || !to)
        return false;
    setMix(from, to, duration);
    return true;
}

void AnimationStateData::setMix(const Animation* from, const Animation* to, float duration)
{
    // The pair is directed: a mix from one animation to another says nothing about the way back.
    // Setting it again replaces the duration.
    _mixes[{from, to}] = duration;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const
{
    const auto it = _mixes.find({from, to});
    return it == _mixes.end() ? defaultMix : it->second;
}

// ---- entries ---------------------------------------------------------------------------------

float TrackEntry::getAnimationTime() const
{
    const float duration = animation ? animation->getDuration() : 0.0f;
    if (duration <= 0)
        return 0;
    if (loop) {
        const float t = std::fmod(trackTime, duration);
        // fmod keeps the sign, so a time of -0.5 with a duration of 2 becomes 1.5.
        return t < 0 ? t + duration : t;
    }
    return std::clamp(trackTime, 0.0f, duration);
}

bool TrackEntry::isComplete() const { return !animation || trackTime >= animation->getDuration(); }

// ---- state -----------------------------------------------------------------------------------

AnimationState::AnimationState(const AnimationStateData& data) : _data(data) {}

// Entries still playing are freed without End or Dispose events, since nothing is queued or
// drained here.
AnimationState::~AnimationState() = default;

TrackEntry* AnimationState::newEntry(int trackIndex, const Animation* animation, bool loop)
{
    auto entry = std::make_unique<TrackEntry>();
    entry->trackIndex = trackIndex;
    entry->animation = animation;
    entry->loop = loop;
    // Entries are held by pointer, so their addresses stay valid when the list grows.
    _entries.push_back(std::move(entry));
    return _entries.back().get();
}

void AnimationState::queue(TrackEntry* entry, EventType type, const Event* event, int loopCount)
{
    // The event is copied, because the caller's one is gone by the time drain runs.
    _pending.push_back({entry, type, event ? *event : Event(), loopCount});
}

// An entry that played: it ends and is disposed of.
void AnimationState::disposeChain(TrackEntry* entry)
{
    if (!entry || entry->disposed)
        return;
    // The older entry goes first, so its End and Dispose arrive before those of the entry that
    // replaced it.
    if (entry->mixingFrom) {
        disposeChain(entry->mixingFrom);
        entry->mixingFrom = nullptr;
    }
    queue(entry, EventType::End);
    queue(entry, EventType::Dispose);
    entry->disposed = true;
}

// Queued entries that never started: only disposed of.
void AnimationState::disposeQueue(TrackEntry* first)
{
    // Following next after disposing is fine, as the entries are not freed until drain.
    for (TrackEntry* entry = first; entry; entry = entry->next) {
        if (entry->disposed)
            continue;
        queue(entry, EventType::Dispose);
        entry->disposed = true;
    }
}

void AnimationState::setCurrent(int trackIndex, TrackEntry* entry, bool interrupt)
{
    TrackEntry* from = _tracks[size_t(trackIndex)];
    _tracks[size_t(trackIndex)] = entry;
    if (from) {
        if (interrupt)
            queue(from, EventType::Interrupt);
        // Only the entry being replaced keeps playing under the new one; older ones end.
        if (from->mixingFrom) {
            disposeChain(from->mixingFrom);
            from->mixingFrom = nullptr;
        }
        // When a queued entry takes over, from still points at it; the link is cut so that from no
        // longer has a successor.
        from->next = nullptr;
        entry->mixDuration = _data.getMix(from->animation, entry->animation);
        entry->mixTime = 0;
        // With no mix duration the old entry ends at once. Otherwise it stays alive as mixingFrom
        // until update sees the mix finished.
        if (entry->mixDuration > 0)
            entry->mixingFrom = from;
        else
            disposeChain(from);
    }
    queue(entry, EventType::Start);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, std::string_view name, bool loop)
{
    return setAnimation(trackIndex, _data.getSkeletonData().findAnimation(name), loop);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const Animation* animation, bool loop)
{
    if (!animation || trackIndex < 0 || trackIndex >= kMaxTracks)
        return nullptr;
    if (trackIndex >= int(_tracks.size()))
        _tracks.resize(size_t(trackIndex) + 1, nullptr);
    if (TrackEntry* current = _tracks[size_t(trackIndex)]) {
        // The queue belongs to the entry being replaced, so it is dropped before the new entry
        // takes the track.
        disposeQueue(current->next);
        current->next = nullptr;
    }
    TrackEntry* entry = newEntry(trackIndex, animation, loop);
    setCurrent(trackIndex, entry, true);
    drain();
    return entry;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, std::string_view name, bool loop, float delay)
{
    return addAnimation(trackIndex, _data.getSkeletonData().findAnimation(name), loop, delay);
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const Animation* animation, bool loop, float delay)
{
    if (!animation || trackIndex < 0 || trackIndex >= kMaxTracks)
        return nullptr;
    TrackEntry* last = getCurrent(trackIndex);
    // On an empty track there is nothing to wait for: the animation starts at once and the delay
    // is not used.
    if (!last)
        return setAnimation(trackIndex, animation, loop);
    while (last->next)
        last = last->next;
    TrackEntry* entry = newEntry(trackIndex, animation, loop);
    last->next = entry;
    if (delay <= 0) {
        float end = last->animation->getDuration();
        // A looping entry that is already playing ends with its current loop.
        if (last->loop && end > 0 && last == _tracks[size_t(trackIndex)])
            end *= std::floor(std::max(0.0f, last->trackTime) / end) + 1;
        // Starting early by the mix duration lets the cross-fade finish as the previous animation
        // ends: an end of 4, a mix of 0.5 and a delay of 0 give 3.5.
        delay = std::max(0.0f, end - _data.getMix(last->animation, animation) + delay);
    }
    entry->delay = delay;
    return entry;
}

void AnimationState::clearTrack(int trackIndex)
{
    TrackEntry* current = getCurrent(trackIndex);
    if (!current)
        return;
    disposeQueue(current->next);
    current->next = nullptr;
    disposeChain(current);
    // The track is emptied before drain, so a listener sees it clear and may start something on
    // it.
    _tracks[size_t(trackIndex)] = nullptr;
    drain();
}

void AnimationState::clearTracks()
{
    // The size is read again on each pass, as clearTrack calls listeners that may add tracks.
    for (int i = 0; i < int(_tracks.size()); ++i)
        clearTrack(i);
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const
{
    if (trackIndex < 0 || trackIndex >= int(_tracks.size()))
        return nullptr;
    return _tracks[size_t(trackIndex)];
}

void AnimationState::advanceEntry(TrackEntry* entry, float delta)
{
    // Running backwards stops at 0.
    entry->trackTime = std::max(0.0f, entry->trackTime + delta * entry->timeScale);
    const float duration = entry->animation->getDuration();
    if (delta <= 0 || duration <= 0)
        return;
    if (entry->loop) {
        // The cap keeps the conversion to int in range. Passing several loops in one step sends
        // one Complete with the total: from 0.9 to 3.2 with a duration of 1 reports 3.
        const int loops = int(std::min(entry->trackTime / duration, 1e9f));
        if (loops > entry->completedLoops) {
            entry->completedLoops = loops;
            queue(entry, EventType::Complete, nullptr, loops);
        }
    } else if (entry->completedLoops == 0 && entry->trackTime >= duration) {
        entry->completedLoops = 1;
        queue(entry, EventType::Complete, nullptr, 1);
    }
}

void AnimationState::update(float delta)
{
    delta *= timeScale;
    for (int i = 0; i < int(_tracks.size()); ++i) {
        TrackEntry* entry = _tracks[size_t(i)];
        if (!entry)
            continue;
        // The test uses the time before this step. With a time of 1.25 and a delay of 1, the next
        // entry starts at 0.25 and is then advanced by delta like any other.
        if (TrackEntry* next = entry->next; next && entry->trackTime >= next->delay) {
            // The queued entry starts with the time the previous one ran past its start.
            const float overshoot = entry->trackTime - next->delay;
            setCurrent(i, next, false);
            next->trackTime = overshoot;
            entry = next;
        }
        if (TrackEntry* from = entry->mixingFrom) {
            advanceEntry(from, delta);
            // The absolute value lets the fade go forward even when the entry plays backwards.
            entry->mixTime += std::fabs(delta * entry->timeScale);
            if (entry->mixTime >= entry->mixDuration) {
                entry->mixingFrom = nullptr;
                disposeChain(from);
            }
        }
        advanceEntry(entry, delta);
    }
    drain();
}

void AnimationState::applyEntry(TrackEntry* entry, Skeleton& skeleton, float alpha, bool mixingOut)
{
    const Animation& animation = *entry->animation;
    const float duration = animation.getDuration();
    float time = entry->trackTime;
    float last = entry->trackLast;
    if (!entry->loop) {
        time = std::min(time, duration);
        // Clamping both ends leaves an empty window once the animation is held at its end, so its
        // last events do not fire again.
        last = std::min(last, duration);
    }
    std::vector<Event> events;
    // No events fire when time stands still or runs back, nor from an entry fading out. A second
    // apply without an update in between therefore adds none.
    const bool forward = entry->trackTime > entry->trackLast;
    animation.apply(skeleton, last, time, entry->loop, forward && !mixingOut ? &events : nullptr, alpha, mixingOut);
    for (const Event& event : events)
        queue(entry, EventType::Event, &event);
    entry->trackLast = entry->trackTime;
}

bool AnimationState::apply(Skeleton& skeleton)
{
    bool any = false;
    for (TrackEntry* entry : _tracks) {
        if (!entry)
            continue;
        any = true;
        applyEntry(entry, skeleton, entry->alpha, false);
        if (TrackEntry* from = entry->mixingFrom) {
            // Fades from the old pose to the new: the old one weighs less as the mix goes on.
            const float progress = entry->mixDuration > 0 ? std::min(1.0f, entry->mixTime / entry->mixDuration) : 1.0f;
            // The old pose is laid over the new one: after 0.1 of a 0.4 mix, progress is 0.25 and
            // the old pose weighs 0.75 of the entry's alpha.
            applyEntry(from, skeleton, (1 - progress) * entry->alpha, true);
        }
    }
    // Delivered after the loop, since listeners may resize the track list it walks.
    drain();
    return any;
}

void AnimationState::drain()
{
    // A listener that changes a track ends up here again; its events are picked up by the outer
    // loop, which rereads the size.
    if (_draining)
        return;
    _draining = true;
    for (size_t i = 0; i < _pending.size(); ++i) {
        // Copied, as growing the list would invalidate a reference into it.
        const Pending pending = _pending[i]; // listeners may queue more
        TrackEntry* entry = pending.entry;
        const Event* event = pending.type == EventType::Event ? &pending.event : nullptr;
        if (entry->listener)
            entry->listener(entry, pending.type, event, pending.loopCount);
        if (listener)
            listener(entry, pending.type, event, pending.loopCount);
    }
    _pending.clear();
    // Erased only now, when the Dispose events of these entries have been delivered.
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const auto& e) { return e->disposed; }),
                   _entries.end());
    _draining = false;
}

} // namespace skeleton
