#pragma once
// Actions that do one thing in one step: show, hide, toggle, place, flip, remove the target
// from its parent, or call a function. In a sequence each runs exactly once, also when one long
// frame carries the sequence past it.

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

class Show final : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    Show() = default;
};

class Hide final : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    Hide() = default;
};

class ToggleVisibility final : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(float t) override;

private:
    ToggleVisibility() = default;
};

// Takes the target out of its parent; with cleanup its actions and schedules stop too (this
// action included, which is safe: the target stays alive until the frame's step is over).
class RemoveSelf final : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;
    void update(float t) override;

private:
    RemoveSelf() = default;
    bool _cleanup = true;
};

class Place final : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    Place* reverse() const override;
    void update(float t) override;

private:
    Place() = default;
    Vec2 _position;
};

// Mirrors a sprite target; other nodes are left alone.
class FlipX final : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    FlipX* clone() const override;
    FlipX* reverse() const override;
    void update(float t) override;

private:
    FlipX() = default;
    bool _flipped = false;
};

class FlipY final : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    FlipY* clone() const override;
    FlipY* reverse() const override;
    void update(float t) override;

private:
    FlipY() = default;
    bool _flipped = false;
};

// Calls a function once. The function may stop actions, run new ones or remove the node.
class CallFunc final : public ActionInstant {
public:
    using Function = std::function<void()>;
    static CallFunc* create(Function function);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

private:
    CallFunc() = default;
    Function _function;
};

// Calls a function with the target once.
class CallFuncN final : public ActionInstant {
public:
    using Function = std::function<void(Node*)>;
    static CallFuncN* create(Function function);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float t) override;

private:
    CallFuncN() = default;
    Function _function;
};

} // namespace engine
