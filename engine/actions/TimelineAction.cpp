/*
 * Turns elapsed seconds into whole frame numbers and plays them on key-frame tracks. A goto call
 * sets the range and the clock, step moves the clock on, and both end in applyFrame, which hands
 * the frame to the tracks. Tracks get their nodes separately, when the action starts on a target
 * and the tree is walked to match keys with action tags. The clock stands still without a target,
 * and detaching stops the play and unbinds the tracks.
 */
#include "engine/actions/TimelineAction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Summed float frame times land a hair under whole frames; this much counts as the frame.
constexpr double kFrameSlack = 1e-4;
} // namespace

TimelineAction* TimelineAction::create()
{
    return finishCreate(new TimelineAction(), [](TimelineAction*) { return true; });
}

TimelineAction* TimelineAction::create(int duration)
{
    TimelineAction* timeline = create();
    timeline->setDuration(duration);
    return timeline;
}

void TimelineAction::gotoFrameAndPlay(int start, int end, int current, bool loop)
{
    _startFrame = start;
    _endFrame = std::max(start, end);
    _loop = loop;
    _playing = true;
    _reachedEnd = false;
    // The max above keeps the bounds in the order std::clamp needs. The clock is then set as if
    // play had begun at the start: start 10 and current 25 give 15 / 60 = 0.25 s.
    current = std::clamp(current, _startFrame, _endFrame);
    _time = double(current - _startFrame) / kFramesPerSecond;
    for (const auto& track : _tracks)
        track->resetEntered();
    applyFrame(current, TimelineTrack::kJumped);
}

void TimelineAction::gotoFrameAndPause(int frame)
{
    _playing = false;
    _reachedEnd = false;
    // With the start moved here and the clock at zero, a later resume() counts on from the held
    // frame.
    _startFrame = frame;
    _time = 0.0;
    for (const auto& track : _tracks)
        track->resetEntered();
    applyFrame(frame, TimelineTrack::kJumped);
}

bool TimelineAction::play(const std::string& name, bool loop)
{
    const AnimationInfo* info = getAnimationInfo(name);
    if (!info)
        return false;
    gotoFrameAndPlay(info->startIndex, info->endIndex, loop);
    return true;
}

void TimelineAction::addTimeline(TimelineTrack* track)
{
    if (!track || std::find(_tracks.begin(), _tracks.end(), RefPtr<TimelineTrack>(track)) != _tracks.end())
        return;
    track->setActionTimeline(this);
    _tracks.emplace_back(track);
}

void TimelineAction::removeTimeline(TimelineTrack* track)
{
    const auto it = std::find(_tracks.begin(), _tracks.end(), RefPtr<TimelineTrack>(track));
    if (it == _tracks.end())
        return;
    (*it)->setActionTimeline(nullptr);
    _tracks.erase(it);
}

void TimelineAction::addAnimationInfo(const AnimationInfo& info)
{
    if (!isAnimationInfoExists(info.name))
        _animationInfos.push_back(info);
}

void TimelineAction::removeAnimationInfo(const std::string& name)
{
    std::erase_if(_animationInfos, [&](const AnimationInfo& info) { return info.name == name; });
}

bool TimelineAction::isAnimationInfoExists(const std::string& name) const
{
    return getAnimationInfo(name) != nullptr;
}

// The pointer goes into the vector's storage, so adding or removing a range can leave it dangling.
const AnimationInfo* TimelineAction::getAnimationInfo(const std::string& name) const
{
    for (const auto& info : _animationInfos)
        if (info.name == name)
            return &info;
    return nullptr;
}

void TimelineAction::emitFrameEvent(TimelineFrame* frame)
{
    if (_frameEventCallback) {
        // The callback may replace itself.
        const FrameEventCallback callback = _frameEventCallback;
        callback(frame);
    }
}

void TimelineAction::copyInto(TimelineAction* copy) const
{
    copy->_duration = _duration;
    copy->_speed = _speed;
    for (const auto& track : _tracks)
        copy->addTimeline(track->clone());
    copy->_animationInfos = _animationInfos;
    copy->_frameEventCallback = _frameEventCallback;
    copy->setTag(getTag());
}

TimelineAction* TimelineAction::clone() const
{
    TimelineAction* copy = create();
    copyInto(copy);
    return copy;
}

void TimelineAction::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    bindTracks(target);
}

void TimelineAction::detachTarget()
{
    Action::detachTarget();
    _playing = false;
    for (const auto& track : _tracks)
        track->setNode(nullptr);
}

// The user data pointer is itself the number and is not followed; null gives 0, which bindWalk
// takes as no key.
int TimelineAction::nodeKey(const Node* node) const
{
    return int(reinterpret_cast<intptr_t>(node->getUserData()));
}

// Several tracks may share an action tag, hence the multimap. Old nodes are cleared first because
// bindWalk fills only tracks without one.
void TimelineAction::bindTracks(Node* root)
{
    TracksByKey byKey;
    for (const auto& track : _tracks) {
        track->setNode(nullptr);
        byKey.emplace(track->getActionTag(), track.get());
    }
    if (root)
        bindWalk(root, byKey);
}

// Parents come before their children; where two nodes carry the same key, the first one met keeps
// the tracks.
void TimelineAction::bindWalk(Node* node, const TracksByKey& tracks)
{
    for (Node* child : node->getChildren()) {
        const int key = nodeKey(child);
        if (key != 0) {
            const auto [first, last] = tracks.equal_range(key);
            for (auto it = first; it != last; ++it)
                if (!it->second->getNode()) {
                    it->second->setNode(child);
                    it->second->resetEntered();
                }
        }
        if (descendInto(child))
            bindWalk(child, tracks);
    }
}

// An event callback may remove tracks or let go of this action, so the loop runs over a copy and
// holds references.
void TimelineAction::applyFrame(int frame, int passedFrom)
{
    _currentFrame = frame;
    const std::vector<RefPtr<TimelineTrack>> tracks = _tracks;
    const RefPtr<TimelineAction> keep(this);
    for (const auto& track : tracks)
        track->apply(frame, passedFrom);
}

void TimelineAction::step(float dt)
{
    if (!_playing || !_target)
        return;
    _time += double(dt) * double(_speed);
    const int previous = _currentFrame;
    int frame = _startFrame + int(std::floor(_time * kFramesPerSecond + kFrameSlack));
    if (frame < _endFrame) {
        applyFrame(frame, previous);
        return;
    }
    const int length = _endFrame - _startFrame;
    if (!_loop || length <= 0) {
        // State is settled before the frame is applied, so a callback that starts another play is
        // not overwritten. A loop with no length comes here too, as fmod by zero would give NaN.
        _playing = _loop;
        _reachedEnd = !_loop;
        _time = _loop ? 0.0 : _time;
        applyFrame(_loop ? _startFrame : _endFrame, previous);
        return;
    }
    // Past the end of a loop: the frames after the end wrap round to the start.
    applyFrame(_endFrame, previous);
    // With range 10 to 40, 0.55 s is frame 43: the end frame is applied first, then 0.55 modulo
    // 0.5 leaves 0.05 s, which is frame 13.
    _time = std::fmod(_time, double(length) / kFramesPerSecond);
    frame = std::min(_startFrame + int(std::floor(_time * kFramesPerSecond + kFrameSlack)), _endFrame - 1);
    for (const auto& track : _tracks)
        track->resetEntered();
    applyFrame(frame, _startFrame - 1);
}

} // namespace engine
