#pragma once
// Actions made of actions: one after another (Sequence), together (Spawn), a number of times
// (Repeat), forever (RepeatForever) and at another pace (Speed). A composed action keeps a
// reference on each inner action and starts one only when it is reached, so an action that
// picks its length when it starts (a random wait) gets a fresh length every run. Steps that a
// frame's time jumps over still run to their end, each exactly once, in order.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sequence final : public ActionInterval {
public:
    // Missing (null) steps are left out with a log line; an empty sequence does nothing.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions)
    {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    template <typename... Actions>
    static Sequence* create(FiniteTimeAction* first, Actions*... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    Sequence* clone() const override;
    Sequence* reverse() const override;

    // Stepped on its own, a sequence follows its elapsed time and is done when its last step
    // is; inside another action it follows the progress it is given.
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    void detachTarget() override;

    size_t getActionCount() const { return _actions.size(); }

private:
    Sequence() = default;
    void refreshDuration();
    // Runs the steps up to the elapsed time; with toEnd every remaining step runs to its end.
    void advance(double elapsed, bool toEnd);

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    size_t _current = 0;           // the step running now
    double _currentStart = 0.0;    // when it started, in seconds from the sequence's start
    bool _currentStarted = false;
    unsigned _runs = 0;            // counts starts, to notice a restart from inside a step
};

class Spawn final : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions)
    {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    template <typename... Actions>
    static Spawn* create(FiniteTimeAction* first, Actions*... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    Spawn* clone() const override;
    Spawn* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void detachTarget() override;

private:
    Spawn() = default;
    void refreshDuration();

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<bool> _finished;
    unsigned _runs = 0;
};

class Repeat final : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    Repeat* clone() const override;
    Repeat* reverse() const override;

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    void detachTarget() override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    unsigned int getTimes() const { return _times; }
    // Runs completed since the start.
    unsigned int getCompletedCount() const { return _count; }

private:
    Repeat() = default;
    void advance(double elapsed, bool toEnd);

    RefPtr<FiniteTimeAction> _inner;
    unsigned int _times = 0;
    unsigned int _count = 0;
    double _cycleStart = 0.0;
    bool _innerStarted = false;
    unsigned _runs = 0;
};

// Never done; the time a run overshoots its end carries into the next run.
class RepeatForever final : public Action {
public:
    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void detachTarget() override;

    ActionInterval* getInnerAction() const { return _inner.get(); }

private:
    RepeatForever() = default;

    RefPtr<ActionInterval> _inner;
    unsigned _runs = 0;
};

// Steps its inner action with dt times the speed (0 holds it; negative counts as 0).
class Speed final : public Action {
public:
    static Speed* create(Action* action, float speed);

    Speed* clone() const override;
    Speed* reverse() const override;

    bool isDone() const override { return _inner->isDone(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void detachTarget() override;

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    Action* getInnerAction() const { return _inner.get(); }

private:
    Speed() = default;

    RefPtr<Action> _inner;
    float _speed = 1.0f;
};

} // namespace engine
