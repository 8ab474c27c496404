#pragma once
// A state of the tool picker: it counts the seconds it has been current, ticked by the engine
// scheduler between enterState and exitState.

#include "engine/base/Ref.h"

class StateBase : public engine::Ref {
public:
    ~StateBase() override;

    virtual bool init() { return true; }
    // Starts the per-frame tick, then runs execute.
    virtual void enterState();
    // Stops the tick and resets elapsed.
    virtual void exitState();
    virtual void execute() {}
    virtual void update(float dt) { elapsed += dt; }

    float getElapsed() const { return elapsed; }

protected:
    StateBase() = default;

    float elapsed = 0.0f;

private:
    bool _ticking = false;
};
