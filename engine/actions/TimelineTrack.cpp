/*
 * Moves one node property along its key frames: apply() fires the event frames a forward step
 * skipped, finds the key frame the timeline is in, enters it once and blends towards the next. The
 * sorted list and the index of the last entered frame carry the state, so edits of the list reset
 * that index.
 */
#include "engine/actions/TimelineTrack.h"

#include <algorithm>

#include "engine/actions/TimelineAction.h"
#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

TimelineTrack* TimelineTrack::create()
{
    return finishCreate(new TimelineTrack(), [](TimelineTrack*) { return true; });
}

void TimelineTrack::setNode(Node* node)
{
    _node = node;
    // The timeline must be set before the node, or its target is not recognised here and is
    // retained like other nodes.
    const bool isTarget = _timeline && node == _timeline->getTarget();
    _held = isTarget ? RefPtr<Node>() : RefPtr<Node>(node);
}

void TimelineTrack::addFrame(TimelineFrame* frame)
{
    if (!frame)
        return;
    frame->setTimeline(this);
    const auto at = std::upper_bound(_frames.begin(), _frames.end(), frame->getFrameIndex(),
                                     [](int index, const RefPtr<TimelineFrame>& f) { return index < f->getFrameIndex(); });
    _frames.insert(at, RefPtr<TimelineFrame>(frame));
    _entered = -1;
}

void TimelineTrack::removeFrame(TimelineFrame* frame)
{
    const auto it = std::find(_frames.begin(), _frames.end(), RefPtr<TimelineFrame>(frame));
    if (it == _frames.end())
        return;
    (*it)->setTimeline(nullptr);
    _frames.erase(it);
    _entered = -1;
}

int TimelineTrack::keyFrameAt(int frame) const
{
    const auto it = std::upper_bound(_frames.begin(), _frames.end(), frame,
                                     [](int index, const RefPtr<TimelineFrame>& f) { return index < f->getFrameIndex(); });
    // With keys at 0, 10 and 20, frame 15 gives 1; a frame before the first key gives -1.
    return int(it - _frames.begin()) - 1;
}

void TimelineTrack::apply(int frame, int passedFrom)
{
    if (!_node || _frames.empty())
        return;
    // Hold the frames: a callback may edit or drop this track while it runs.
    const std::vector<RefPtr<TimelineFrame>> frames = _frames;
    const RefPtr<TimelineTrack> keep(this);
    if (passedFrom != kJumped) {
        for (const auto& f : frames) {
            const int index = f->getFrameIndex();
            // Both ends are left out, since an event at `frame` itself fires through onEnter
            // below: a step from 3 to 8 fires events at 4 to 7 here.
            if (index > passedFrom && index < frame && dynamic_cast<EventFrame*>(f.get()))
                f->onEnter(nullptr, index);
        }
    }
    const int k = keyFrameAt(frame);
    // The lookup reads the live list, which a callback may have made longer than the held copy.
    if (k < 0 || k >= int(frames.size())) {
        _entered = -1;
        return;
    }
    TimelineFrame* current = frames[size_t(k)].get();
    TimelineFrame* next = size_t(k + 1) < frames.size() ? frames[size_t(k + 1)].get() : nullptr;
    if (k != _entered) {
        // Stored before onEnter, so an edit made by its callback can still reset it.
        _entered = k;
        current->onEnter(next, frame);
    }
    if (next && current->isTween() && _node) {
        const int span = next->getFrameIndex() - current->getFrameIndex();
        if (span > 0)
            current->apply(float(frame - current->getFrameIndex()) / float(span));
    }
}

TimelineTrack* TimelineTrack::clone() const
{
    TimelineTrack* copy = create();
    copy->_actionTag = _actionTag;
    for (const auto& f : _frames)
        copy->addFrame(f->clone());
    return copy;
}

} // namespace engine
