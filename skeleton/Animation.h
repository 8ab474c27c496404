#pragma once
// Animations: keyed timelines that pose bones (rotate, translate, scale, shear), change slots
// (attachment, colour), reorder the slots and fire events. A timeline mixes its value into the
// current pose by `alpha` (1: the animation's pose exactly).

#include <memory>
#include <string>
#include <vector>

#include "skeleton/Color.h"

namespace skeleton {

class Skeleton;
struct EventData;

// A fired event: the key's time and its values (the key's own, else the event's defaults).
struct Event {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// How a key moves on to the next one.
struct Curve {
    enum class Kind { Linear, Stepped, Bezier } kind = Kind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    // The eased fraction for a linear fraction 0..1.
    float apply(float fraction) const;
};

class Timeline {
public:
    virtual ~Timeline() = default;
    // Poses the skeleton for `time`; events keyed in (lastTime, time] are appended to `events`
    // when it is not null.
    virtual void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events,
                       float alpha) const = 0;
    virtual float getDuration() const = 0;
    // Timelines that switch something at a key instead of blending (attachments, draw order);
    // an animation being mixed out leaves them alone.
    virtual bool isSwitch() const { return false; }
};

// Where `time` falls: the index of the last key at or before it (-1 before the first).
int findKey(const std::vector<float>& times, float time);

class BoneTimeline : public Timeline {
public:
    enum class Kind { Rotate, Translate, Scale, Shear };
    BoneTimeline(Kind kind, int boneIndex) : _kind(kind), _boneIndex(boneIndex) {}
    void addKey(float time, float x, float y, const Curve& curve);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events, float alpha) const override;
    float getDuration() const override { return _times.empty() ? 0.0f : _times.back(); }
    Kind getKind() const { return _kind; }
    int getBoneIndex() const { return _boneIndex; }

private:
    Kind _kind;
    int _boneIndex;
    std::vector<float> _times;
    std::vector<float> _x, _y; // rotate keys use _x as the angle
    std::vector<Curve> _curves;
};

class ColorTimeline : public Timeline {
public:
    explicit ColorTimeline(int slotIndex) : _slotIndex(slotIndex) {}
    void addKey(float time, const Color& color, const Curve& curve);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events, float alpha) const override;
    float getDuration() const override { return _times.empty() ? 0.0f : _times.back(); }

private:
    int _slotIndex;
    std::vector<float> _times;
    std::vector<Color> _colors;
    std::vector<Curve> _curves;
};

class AttachmentTimeline : public Timeline {
public:
    explicit AttachmentTimeline(int slotIndex) : _slotIndex(slotIndex) {}
    // An empty name clears the slot.
    void addKey(float time, const std::string& name);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events, float alpha) const override;
    float getDuration() const override { return _times.empty() ? 0.0f : _times.back(); }
    bool isSwitch() const override { return true; }

private:
    int _slotIndex;
    std::vector<float> _times;
    std::vector<std::string> _names;
};

class DrawOrderTimeline : public Timeline {
public:
    // `order` lists slot indices in drawing order; empty: the setup order.
    void addKey(float time, std::vector<int> order);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events, float alpha) const override;
    float getDuration() const override { return _times.empty() ? 0.0f : _times.back(); }
    bool isSwitch() const override { return true; }

private:
    std::vector<float> _times;
    std::vector<std::vector<int>> _orders;
};

class EventTimeline : public Timeline {
public:
    void addKey(Event event);
    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events, float alpha) const override;
    float getDuration() const override { return _events.empty() ? 0.0f : _events.back().time; }
    const std::vector<Event>& getEvents() const { return _events; }

private:
    std::vector<Event> _events; // sorted by time
};

class Animation {
public:
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration);
    const std::string& getName() const { return _name; }
    float getDuration() const { return _duration; }
    const std::vector<std::unique_ptr<Timeline>>& getTimelines() const { return _timelines; }

    // Applies every timeline (without switches when mixing out). With loop, times wrap at
    // the duration and events keyed in the wrapped part fire as well.
    void apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event>* events,
               float alpha, bool mixingOut = false) const;

private:
    std::string _name;
    std::vector<std::unique_ptr<Timeline>> _timelines;
    float _duration;
};

} // namespace skeleton
