/*
 * Builds actions out of other actions by passing starts, steps, stops and detaches on to the inner
 * ones. Sequence, Spawn and Repeat compare the seconds since their start with the inner lengths to
 * decide what to update or finish; Sequence and Repeat do so in advance(), whether stepped
 * directly or driven by a parent's update(). RepeatForever and Speed pass time to the inner step()
 * instead. An inner call can stop or restart the outer action, so the first four count their
 * starts in _runs and give up when the run has changed.
 */
#include "engine/actions/ComposedActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The other methods use the kept actions without a null check, so nulls must be dropped here.
std::vector<RefPtr<FiniteTimeAction>> keepPresent(const std::vector<FiniteTimeAction*>& actions,
                                                  const char* owner)
{
    std::vector<RefPtr<FiniteTimeAction>> kept;
    kept.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        if (action)
            kept.emplace_back(action);
        else
            Log::warn("TGUtils", "%s: a missing step is left out", owner);
    }
    return kept;
}

// The result holds plain pointers without references; pass it straight to create(), which keeps
// one on each.
std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (const auto& action : actions)
        copies.push_back(action->clone());
    return copies;
}

// Every action reversed; false when one of them has no reverse.
bool reverses(const std::vector<RefPtr<FiniteTimeAction>>& actions, std::vector<FiniteTimeAction*>& out)
{
    out.clear();
    for (const auto& action : actions) {
        // One step without a reverse makes the whole action irreversible: the callers then discard
        // out and return null.
        FiniteTimeAction* reversed = action->reverse();
        if (!reversed)
            return false;
        out.push_back(reversed);
    }
    return true;
}

// The margin grows with the duration, as rounding error does. The floor of 1e-3 keeps it above
// zero for very short or empty actions.
double toleranceFor(double duration) { return ActionInterval::kTimeTolerance * std::max(duration, 1e-3); }

} // namespace

// ---- Sequence ------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* sequence = new Sequence();
    sequence->_actions = keepPresent(actions, "Sequence");
    sequence->refreshDuration();
    return autoreleased(sequence);
}

Sequence* Sequence::clone() const
{
    return create(clones(_actions));
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    if (!reverses(_actions, reversed))
        return nullptr;
    std::reverse(reversed.begin(), reversed.end());
    return create(reversed);
}

void Sequence::refreshDuration()
{
    // Finished steps count with the time they really took, held in _currentStart; the rest count
    // with their present lengths. If 2 seconds have passed and steps of 1 and 3 remain, the total
    // is 6.
    double total = _currentStart;
    for (size_t i = _current; i < _actions.size(); ++i)
        total += _actions[i]->getDuration();
    setDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    ++_runs;
    _current = 0;
    _currentStart = 0.0;
    _currentStarted = false;
    refreshDuration();
}

void Sequence::stop()
{
    // Only the current step can be running: earlier ones were stopped in advance() and later ones
    // have not started.
    if (_currentStarted && _current < _actions.size())
        _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::step(float dt)
{
    // Works in seconds rather than progress, because the duration may change when a step starts. A
    // negative dt counts as 0.
    _elapsed += std::max(0.0f, dt);
    advance(_elapsed, false);
}

// Judged by the step index, not by time, so steps of zero length must still run first. An empty
// sequence is done at once.
bool Sequence::isDone() const { return _current >= _actions.size(); }

void Sequence::update(float t) { advance(static_cast<double>(t) * _duration, t >= 1.0f); }

// Finishes each step that the time has passed, then updates the one it falls in. For steps of 1, 0
// and 2 seconds at 1.5, the first two run to their end and the third gets (1.5 - 1) / 2 = 0.25.
void Sequence::advance(double elapsed, bool toEnd)
{
    const unsigned run = _runs;
    while (_target && _current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current].get();
        if (!_currentStarted) {
            // The length is read only after the start, since starting may choose a new one.
            action->startWithTarget(_target);
            _currentStarted = true;
            refreshDuration();
        }
        const double length = action->getDuration();
        const double end = _currentStart + length;
        // A zero length goes to the end branch, which also avoids dividing by it below.
        if (length > 0.0 && !toEnd && elapsed < end - toleranceFor(_duration)) {
            action->update(static_cast<float>((elapsed - _currentStart) / length));
            return;
        }
        action->update(1.0f);
        if (!_target || run != _runs)
            return;   // the step stopped or restarted this sequence
        action->stop();
        _currentStarted = false;
        // The next step starts where this one should end, not at the elapsed time, so a late
        // frame's surplus carries over.
        _currentStart = end;
        ++_current;
    }
}

// Lets go of the target in all inner actions, started or not, without calling stop() on the
// running one.
void Sequence::detachTarget()
{
    for (auto& action : _actions)
        action->detachTarget();
    _currentStarted = false;
    ActionInterval::detachTarget();
}

// ---- Spawn ---------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    auto* spawn = new Spawn();
    spawn->_actions = keepPresent(actions, "Spawn");
    // Marked finished until the first start, so that an early stop() does not reach inner actions
    // that never ran.
    spawn->_finished.assign(spawn->_actions.size(), true);
    spawn->refreshDuration();
    return autoreleased(spawn);
}

Spawn* Spawn::clone() const { return create(clones(_actions)); }

Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    if (!reverses(_actions, reversed))
        return nullptr;
    // The order needs no change because the actions start together; a shorter one still begins at
    // time 0 in the reverse.
    return create(reversed);
}

void Spawn::refreshDuration()
{
    float longest = 0.0f;
    for (const auto& action : _actions)
        longest = std::max(longest, action->getDuration());
    setDuration(longest);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    ++_runs;
    for (auto& action : _actions)
        action->startWithTarget(target);
    _finished.assign(_actions.size(), false);
    // Measured after all inner actions have started, so lengths they pick on starting are
    // included.
    refreshDuration();
}

void Spawn::stop()
{
    for (size_t i = 0; i < _actions.size(); ++i) {
        // Finished actions were already stopped in update(), so they are not stopped twice.
        if (!_finished[i])
            _actions[i]->stop();
        _finished[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    const unsigned run = _runs;
    const bool toEnd = t >= 1.0f;
    // For lengths 1 and 3 at t = 0.5, elapsed is 1.5: the first action runs to its end and is
    // stopped, the second gets 0.5.
    const double elapsed = static_cast<double>(t) * _duration;
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i])
            continue;
        FiniteTimeAction* action = _actions[i].get();
        const double length = action->getDuration();
        if (length > 0.0 && !toEnd && elapsed < length - toleranceFor(_duration)) {
            action->update(static_cast<float>(elapsed / length));
        } else {
            action->update(1.0f);
            if (!_target || run != _runs)
                return;
            action->stop();
            _finished[i] = true;
        }
        // After a restart the elapsed time belongs to the old run and must not reach the remaining
        // actions.
        if (run != _runs)
            return;
    }
}

void Spawn::detachTarget()
{
    for (auto& action : _actions)
        action->detachTarget();
    _finished.assign(_actions.size(), true);
    ActionInterval::detachTarget();
}

// ---- Repeat --------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times)
{
    if (!action)
        return nullptr;
    auto* repeat = new Repeat();
    repeat->_inner = action;
    repeat->_times = times;
    repeat->setDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
    return autoreleased(repeat);
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* reversed = _inner->reverse();
    return reversed ? create(reversed, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    ++_runs;
    _count = 0;
    _cycleStart = 0.0;
    // With zero times the inner action never starts, and isDone() is true at once.
    _innerStarted = _times > 0;
    if (_innerStarted)
        _inner->startWithTarget(target);
    setDuration(static_cast<float>(static_cast<double>(_inner->getDuration()) * _times));
}

void Repeat::stop()
{
    if (_innerStarted)
        _inner->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

void Repeat::step(float dt)
{
    _elapsed += std::max(0.0f, dt);
    advance(_elapsed, false);
}

bool Repeat::isDone() const { return _count >= _times; }

void Repeat::update(float t) { advance(static_cast<double>(t) * _duration, t >= 1.0f); }

// Runs as many cycles as the time covers. An inner length of 2 repeated 3 times, at 4.5 seconds,
// completes two cycles, moves _cycleStart to 4 and updates the third with 0.25. With a zero inner
// length all remaining cycles run in one call, and _count ends the loop.
void Repeat::advance(double elapsed, bool toEnd)
{
    const unsigned run = _runs;
    while (_target && _innerStarted && _count < _times) {
        const double length = _inner->getDuration();
        const double end = _cycleStart + length;
        if (length > 0.0 && !toEnd && elapsed < end - toleranceFor(_duration)) {
            _inner->update(static_cast<float>((elapsed - _cycleStart) / length));
            return;
        }
        _inner->update(1.0f);
        // Checked before stop(), which would otherwise hit the inner action of a newly started
        // run.
        if (!_target || run != _runs)
            return;
        _inner->stop();
        _innerStarted = false;
        ++_count;
        _cycleStart = end;
        if (_count < _times) {
            _inner->startWithTarget(_target);
            _innerStarted = true;
            // The new cycle may have another length, so the total is estimated again: after 1
            // second, a length of 2 with two cycles left gives 1 + 2 * 2 = 5.
            setDuration(static_cast<float>(_cycleStart + static_cast<double>(_inner->getDuration()) * (_times - _count)));
        }
    }
}

void Repeat::detachTarget()
{
    _inner->detachTarget();
    _innerStarted = false;
    ActionInterval::detachTarget();
}

// ---- RepeatForever -------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    if (!action)
        return nullptr;
    auto* repeat = new RepeatForever();
    repeat->_inner = action;
    return autoreleased(repeat);
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    ++_runs;
    _inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt)
{
    if (!_target)
        return;
    const unsigned run = _runs;
    _inner->step(dt);
    if (!_target || run != _runs || !_inner->isDone())
        return;
    // Read before the restart, while the inner action still holds the finished run's time.
    double overshoot = _inner->getOvershoot();
    _inner->stop();
    _inner->startWithTarget(_target);
    // Taken after the restart because the new run may differ in length. A zero length skips the
    // carry, so such an action runs once per step and fmod never divides by zero.
    const double length = _inner->getDuration();
    if (length > 0.0 && overshoot > 0.0) {
        // Only the part beyond whole cycles is played: 5 seconds over with a length of 2 leaves 1,
        // and the two full cycles in between are not run.
        overshoot = std::fmod(overshoot, length);
        if (overshoot > 0.0)
            _inner->step(static_cast<float>(overshoot));
    }
}

void RepeatForever::detachTarget()
{
    _inner->detachTarget();
    Action::detachTarget();
}

// ---- Speed ---------------------------------------------------------------------------------

Speed* Speed::create(Action* action, float speed)
{
    if (!action)
        return nullptr;
    auto* result = new Speed();
    result->_inner = action;
    result->_speed = speed;
    return autoreleased(result);
}

Speed* Speed::clone() const { return create(_inner->clone(), _speed); }

Speed* Speed::reverse() const
{
    Action* reversed = _inner->reverse();
    // The reverse keeps the same speed; only the inner action turns round.
    return reversed ? create(reversed, _speed) : nullptr;
}

void Speed::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop()
{
    _inner->stop();
    Action::stop();
}

// The speed is read on each step, so setSpeed() takes effect in mid-run. At speed 0 the inner
// action is still stepped, with a dt of 0.
void Speed::step(float dt) { _inner->step(dt * std::max(0.0f, _speed)); }

void Speed::detachTarget()
{
    _inner->detachTarget();
    Action::detachTarget();
}

} // namespace engine
