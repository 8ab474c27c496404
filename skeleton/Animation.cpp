/*
 * Poses a skeleton at a point in time. Animation::apply wraps the times when looping and passes
 * the timelines a window from the last time to the current one. A timeline finds its key by binary
 * search, eases towards the next and mixes the result into bones or slots by alpha; attachments
 * and draw order switch whole, and events are only collected. Key times must be added in ascending
 * order, except for events, which are sorted on insertion.
 */
#include "skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "skeleton/Skeleton.h"

namespace skeleton {

namespace {

// The angle difference folded into (-180, 180], so mixing turns the short way round.
float shortestTurn(float degrees)
{
    // fmod keeps the sign, so one correction is enough: 270 becomes -90, and -540 becomes -180,
    // which turns into 180.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180)
        degrees -= 360;
    else if (degrees <= -180)
        degrees += 360;
    return degrees;
}

float cubic(float p1, float p2, float t)
{
    const float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// The key before `time` and how far the time is towards the next key (eased).
struct Position {
    int key = -1;
    // Stays -1 when there is nothing to blend towards: before the first key, from the last key on,
    // or on a stepped key.
    int next = -1;
    float fraction = 0;
};

Position locate(const std::vector<float>& times, const std::vector<Curve>* curves, float time)
{
    Position p;
    p.key = findKey(times, time);
    if (p.key < 0 || p.key + 1 >= int(times.size()))
        return p;
    if (curves && (*curves)[size_t(p.key)].kind == Curve::Kind::Stepped)
        return p;
    const float start = times[size_t(p.key)], end = times[size_t(p.key) + 1];
    // With keys at 1 and 3, a time of 1.5 gives 0.25.
    const float linear = end > start ? (time - start) / (end - start) : 0.0f;
    p.next = p.key + 1;
    p.fraction = curves ? (*curves)[size_t(p.key)].apply(std::clamp(linear, 0.0f, 1.0f)) : linear;
    return p;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

float Curve::apply(float fraction) const
{
    switch (kind) {
    case Kind::Linear:
        return fraction;
    case Kind::Stepped:
        return 0;
    case Kind::Bezier:
        break;
    }
    // Find the curve parameter whose x is the fraction, then read its y.
    float low = 0, high = 1, t = fraction;
    // Bisection needs x to rise with t, which holds while cx1 and cx2 lie in 0..1. The 24 halvings
    // narrow t to about 2^-24.
    for (int i = 0; i < 24; ++i) {
        t = (low + high) / 2;
        if (cubic(cx1, cx2, t) < fraction)
            low = t;
        else
            high = t;
    }
    return cubic(cy1, cy2, t);
}

int findKey(const std::vector<float>& times, float time)
{
    // upper_bound finds the first key later than the time, so the one before it is wanted: with
    // keys 0, 1, 2 a time of 1 gives 1 and a time of -1 gives -1.
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    return int(it - times.begin()) - 1;
}

// ---- bones -----------------------------------------------------------------------------------

void BoneTimeline::addKey(float time, float x, float y, const Curve& curve)
{
    _times.push_back(time);
    _x.push_back(x);
    _y.push_back(y);
    _curves.push_back(curve);
}

void BoneTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha) const
{
    if (_boneIndex < 0 || _boneIndex >= int(skeleton.getBones().size()))
        return;
    const Position p = locate(_times, &_curves, time);
    // Before the first key the bone keeps the pose it already has.
    if (p.key < 0)
        return;
    float vx = _x[size_t(p.key)], vy = _y[size_t(p.key)];
    if (p.next >= 0) {
        vx = lerp(vx, _x[size_t(p.next)], p.fraction);
        vy = lerp(vy, _y[size_t(p.next)], p.fraction);
    }
    Bone& bone = skeleton.getBones()[size_t(_boneIndex)];
    const BoneData& setup = bone.getData();
    // Keys are relative to the setup pose: scale multiplies it, the others add to it. The current
    // value then moves towards that target by alpha: setup x 10, key 4, current x 0 and alpha 0.5
    // give 7.
    switch (_kind) {
    case Kind::Rotate:
        // The difference is folded before it is scaled: 170 to -170 is a turn of 20, so alpha 0.5
        // lands on 180.
        bone.rotation += shortestTurn(setup.rotation + vx - bone.rotation) * alpha;
        break;
    case Kind::Translate:
        bone.x += (setup.x + vx - bone.x) * alpha;
        bone.y += (setup.y + vy - bone.y) * alpha;
        break;
    case Kind::Scale:
        bone.scaleX += (setup.scaleX * vx - bone.scaleX) * alpha;
        bone.scaleY += (setup.scaleY * vy - bone.scaleY) * alpha;
        break;
    case Kind::Shear:
        bone.shearX += (setup.shearX + vx - bone.shearX) * alpha;
        bone.shearY += (setup.shearY + vy - bone.shearY) * alpha;
        break;
    }
}

// ---- slots -----------------------------------------------------------------------------------

void ColorTimeline::addKey(float time, const Color& color, const Curve& curve)
{
    _times.push_back(time);
    _colors.push_back(color);
    _curves.push_back(curve);
}

void ColorTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha) const
{
    if (_slotIndex < 0 || _slotIndex >= int(skeleton.getSlots().size()))
        return;
    const Position p = locate(_times, &_curves, time);
    if (p.key < 0)
        return;
    // Colour keys are absolute, not relative to the setup pose.
    Color target = _colors[size_t(p.key)];
    if (p.next >= 0) {
        const Color& to = _colors[size_t(p.next)];
        target = {lerp(target.r, to.r, p.fraction), lerp(target.g, to.g, p.fraction),
                  lerp(target.b, to.b, p.fraction), lerp(target.a, to.a, p.fraction)};
    }
    Color& color = skeleton.getSlots()[size_t(_slotIndex)].color;
    color = {lerp(color.r, target.r, alpha), lerp(color.g, target.g, alpha), lerp(color.b, target.b, alpha),
             lerp(color.a, target.a, alpha)};
}

void AttachmentTimeline::addKey(float time, const std::string& name)
{
    _times.push_back(time);
    _names.push_back(name);
}

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float) const
{
    if (_slotIndex < 0 || _slotIndex >= int(skeleton.getSlots().size()))
        return;
    // Names cannot be blended, so a key holds until the next one and alpha is ignored.
    const int key = findKey(_times, time);
    if (key < 0)
        return;
    Slot& slot = skeleton.getSlots()[size_t(_slotIndex)];
    const std::string& name = _names[size_t(key)];
    slot.attachment = name.empty() ? nullptr : skeleton.getAttachment(_slotIndex, name);
}

void DrawOrderTimeline::addKey(float time, std::vector<int> order)
{
    _times.push_back(time);
    _orders.push_back(std::move(order));
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float) const
{
    const int key = findKey(_times, time);
    if (key < 0)
        return;
    auto& slots = skeleton.getSlots();
    auto& drawOrder = skeleton.getDrawOrder();
    const std::vector<int>& order = _orders[size_t(key)];
    drawOrder.clear();
    // A list of another length than the slots, such as an empty one, gives the slots in their own
    // order.
    if (order.size() != slots.size()) {
        for (auto& slot : slots)
            drawOrder.push_back(&slot);
        return;
    }
    for (const int index : order)
        drawOrder.push_back(&slots[size_t(index)]);
}

void EventTimeline::addKey(Event event)
{
    // Inserting after equal times keeps simultaneous events in the order they were added.
    const auto at = std::upper_bound(_events.begin(), _events.end(), event.time,
                                     [](float t, const Event& e) { return t < e.time; });
    _events.insert(at, std::move(event));
}

void EventTimeline::apply(Skeleton&, float lastTime, float time, std::vector<Event>* events, float) const
{
    if (!events)
        return;
    for (const Event& event : _events) {
        // Open at the start and closed at the end, so the windows (0, 1] and (1, 2] fire an event
        // at 1 once. An event at 0 needs a lastTime below 0.
        if (event.time > lastTime && event.time <= time)
            events->push_back(event);
    }
}

// ---- animation -------------------------------------------------------------------------------

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration)
    : _name(std::move(name)), _timelines(std::move(timelines)), _duration(duration)
{
}

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event>* events,
                      float alpha, bool mixingOut) const
{
    if (loop && _duration > 0) {
        const float lastLoop = std::floor(lastTime / _duration);
        const float loopIndex = std::floor(time / _duration);
        // A negative last time is kept as it is, so that events at 0 still fire on the first
        // apply.
        float wrappedLast = lastTime < 0 ? lastTime : lastTime - lastLoop * _duration;
        const float wrapped = time - loopIndex * _duration;
        // With a duration of 2, going from 1.5 to 2.5 fires the events in (1.5, 2] here and those
        // in (-1, 0.5] below.
        if (events && lastTime >= 0 && loopIndex > lastLoop) {
            // The end of the previous loop, then the start of this one.
            for (const auto& timeline : _timelines) {
                // The other timelines are skipped, as posing at the loop's end would mix an extra
                // pose in.
                if (dynamic_cast<const EventTimeline*>(timeline.get()))
                    timeline->apply(skeleton, wrappedLast, _duration, events, alpha);
            }
            wrappedLast = -1;
        }
        if (wrappedLast > wrapped)
            wrappedLast = -1;
        for (const auto& timeline : _timelines) {
            // While fading out, switches would override the attachments and draw order of the
            // animation taking over.
            if (!mixingOut || !timeline->isSwitch())
                timeline->apply(skeleton, wrappedLast, wrapped, events, alpha);
        }
        return;
    }
    for (const auto& timeline : _timelines) {
        if (!mixingOut || !timeline->isSwitch())
            timeline->apply(skeleton, lastTime, time, events, alpha);
    }
}

} // namespace skeleton
