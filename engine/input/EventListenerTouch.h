#pragma once
// Touch listeners.
//
// One by one: `onTouchBegan` is offered every new finger and returns whether it claims it; only
// claimers get that finger's moved, ended and cancelled calls. A swallowing listener that claims
// a finger hides it from every listener after it.
//
// All at once: each phase brings every finger of that phase that no swallowing one-by-one
// listener took.

#include <functional>
#include <vector>

#include "engine/input/EventListener.h"

namespace engine {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create();

    BeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }
    bool claims(int touchId) const;

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}

    bool _swallowTouches = false;
    std::vector<int> _claimedTouchIds;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static EventListenerTouchAllAtOnce* create();

    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;

    bool checkAvailable() const override
    {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }

private:
    EventListenerTouchAllAtOnce() : EventListener(Kind::TouchAllAtOnce) {}
};

} // namespace engine
