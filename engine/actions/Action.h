#pragma once
// The action family's roots. An action changes its target node over time; the manager steps it
// once per frame with the frame's dt until it is done. Every `create` and `clone` returns an
// autoreleased object; `reverse` returns an autoreleased reversed copy, or null where a
// reverse has no meaning (a MoveTo does not know where it came from before it runs).

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual Action* clone() const = 0;
    virtual Action* reverse() const { return nullptr; }

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target) { _target = target; }
    // Called once when the action has run to its end; removal from the manager does not call it.
    virtual void stop() { _target = nullptr; }
    virtual void step(float dt) {}
    // t is the progress, 0 at the start and 1 at the end; eased progress may leave [0, 1].
    virtual void update(float t) {}

    // The target went away or the action was removed while it ran: from now on it leaves
    // every node alone. Composite actions pass this on to their children.
    virtual void detachTarget() { _target = nullptr; }

    Node* getTarget() const { return _target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;   // not retained
    int _tag = kInvalidTag;
};

// An action with a known length in seconds.
class FiniteTimeAction : public Action {
public:
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

    float getDuration() const { return _duration; }

protected:
    FiniteTimeAction() = default;
    void setDuration(float duration) { _duration = duration > 0.0f ? duration : 0.0f; }

    float _duration = 0.0f;
};

// An action spread over its duration. Every step adds the frame's dt to the elapsed time, the
// first step included, so an action of duration d stepped in frames of dt reaches its end on
// the frame where the elapsed time reaches d: a 0.5 s action at 60 frames a second ends on
// frame 30. Progress within a hair of 1 counts as 1, so summed float frame times cannot leave
// an action a frame short or a frame late.
class ActionInterval : public FiniteTimeAction {
public:
    // Relative slack under which elapsed time counts as having reached an end.
    static constexpr double kTimeTolerance = 1e-6;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    float getElapsed() const { return static_cast<float>(_elapsed); }
    // Elapsed time beyond the duration after the last step (0 when not past the end).
    double getOvershoot() const;

protected:
    ActionInterval() = default;
    explicit ActionInterval(float duration) { setDuration(duration); }
    // The progress the current elapsed time gives, in [0, 1].
    float progress() const;

    double _elapsed = 0.0;
};

// An action that does its work in one step. The base does nothing and copies and reverses as
// a plain instant; actions built on it that override only `update` keep those.
class ActionInstant : public FiniteTimeAction {
public:
    static ActionInstant* create();

    ActionInstant* clone() const override;
    ActionInstant* reverse() const override;

    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    ActionInstant() = default;

    bool _done = false;
};

// Hands an engine object's creation reference to the frame's pool.
template <typename T>
T* autoreleased(T* object)
{
    object->autorelease();
    return object;
}

} // namespace engine
