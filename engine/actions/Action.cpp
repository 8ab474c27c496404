/*
 * Turns frame times into progress for timed actions and gives instant ones a single full update
 * per step.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

bool ActionInterval::isDone() const { return progress() >= 1.0f; }

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
}

void ActionInterval::step(float dt)
{
    // A negative dt counts as 0, so elapsed time never runs backwards.
    _elapsed += std::max(0.0, static_cast<double>(dt));
    update(progress());
}

double ActionInterval::getOvershoot() const { return std::max(0.0, _elapsed - _duration); }

float ActionInterval::progress() const
{
    // An action without length is done at once, and the division below is avoided.
    if (_duration <= 0.0f)
        return 1.0f;
    const double t = _elapsed / _duration;
    if (t >= 1.0 - kTimeTolerance)
        return 1.0f;
    return static_cast<float>(std::max(0.0, t));
}

ActionInstant* ActionInstant::create() { return autoreleased(new ActionInstant()); }

ActionInstant* ActionInstant::clone() const { return create(); }

ActionInstant* ActionInstant::reverse() const { return clone(); }

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float dt)
{
    // dt plays no part: the first step already finishes the action.
    update(1.0f);
    _done = true;
}

} // namespace engine
