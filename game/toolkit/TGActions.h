#pragma once
// Small actions that let an action sequence change toolkit state at its chosen moment, and a
// delay of random length. The instant ones copy and reverse as a plain instant action (their
// parameter is not copied): put them into sequences directly, do not clone them.

#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/IntervalActions.h"

namespace engine {
class Node;
}

// Shows the node given at creation (not retained), whichever node runs the action.
class TGActionShow final : public engine::ActionInstant {
public:
    static TGActionShow* create(engine::Node* node);
    void update(float t) override;

private:
    TGActionShow() = default;
    engine::Node* _node = nullptr;
};

// Hides the node given at creation (not retained).
class TGActionHide final : public engine::ActionInstant {
public:
    static TGActionHide* create(engine::Node* node);
    void update(float t) override;

private:
    TGActionHide() = default;
    engine::Node* _node = nullptr;
};

// Gives the running node a local z-order.
class TGActionSetZOrder final : public engine::ActionInstant {
public:
    static TGActionSetZOrder* create(int zOrder);
    void update(float t) override;

private:
    TGActionSetZOrder() = default;
    int _zOrder = 0;
};

// Enables or disables the running toolkit node; nothing for a plain node.
class TGActionSetEnabled final : public engine::ActionInstant {
public:
    static TGActionSetEnabled* create(bool enabled, bool recursive);
    void update(float t) override;

private:
    TGActionSetEnabled() = default;
    bool _enabled = true;
    bool _recursive = false;
};

// Sets the running toolkit node's user tag; nothing for a plain node.
class TGActionSetUserTag final : public engine::ActionInstant {
public:
    static TGActionSetUserTag* create(float tag);
    void update(float t) override;

private:
    TGActionSetUserTag() = default;
    float _tag = -1.0f;
};

// Stops one sound effect instance.
class TGActionStopEffect final : public engine::ActionInstant {
public:
    static TGActionStopEffect* create(unsigned int soundId);
    void update(float t) override;

private:
    TGActionStopEffect() = default;
    unsigned int _soundId = 0;
};

// Waits a whole number of ten-thousandths of a second from `shortest` up to (not including)
// `longest`, drawn anew each time the action starts. Copies and reverses as a plain delay of
// its current length.
class TGActionDelayTimeRandom final : public engine::DelayTime {
public:
    static TGActionDelayTimeRandom* create(float shortest, float longest);
    void startWithTarget(engine::Node* target) override;

    float getShortest() const { return _shortest; }
    float getLongest() const { return _longest; }

private:
    TGActionDelayTimeRandom() = default;
    void drawLength();

    float _shortest = 0.0f;
    float _longest = 0.0f;
};
