#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {

// Summed frame times are a hair off their exact sums (6 x 1/60 is not exactly 0.1): a call
// that is due within this slack runs now rather than a frame late.
constexpr double kTimeSlack = 1e-6;

} // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// ---- keyed callbacks ---------------------------------------------------------------------

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const
{
    for (const auto& timer : _timers)
        if (!timer->removed && timer->target == target && timer->key == key)
            return timer.get();
    return nullptr;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key)
{
    if (!callback)
        return;
    if (Timer* old = findTimer(key, target)) {
        old->removed = true;
        _dirty = true;
    }
    auto timer = std::make_unique<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->waitingForDelay = timer->delay > 0.0;
    timer->fresh = _updating > 0;
    _timers.push_back(std::move(timer));
    if (paused)
        _pausedTargets.insert(target);
    if (_updating == 0)
        sweep();
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused, const std::string& key)
{
    schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target)
{
    if (Timer* timer = findTimer(key, target)) {
        timer->removed = true;
        _dirty = true;
        if (_updating == 0)
            sweep();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    return findTimer(key, target) != nullptr;
}

// ---- per-frame updates -------------------------------------------------------------------

Scheduler::Update* Scheduler::findUpdate(const void* target) const
{
    for (const auto& update : _updates)
        if (!update->removed && update->target == target)
            return update.get();
    return nullptr;
}

void Scheduler::insertUpdate(std::unique_ptr<Update> update)
{
    const auto at = std::upper_bound(_updates.begin(), _updates.end(), update,
                                     [](const std::unique_ptr<Update>& a, const std::unique_ptr<Update>& b) {
                                         return a->priority < b->priority;
                                     });
    _updates.insert(at, std::move(update));
}

void Scheduler::scheduleUpdate(Callback callback, void* target, int priority, bool paused)
{
    if (!callback)
        return;
    if (Update* old = findUpdate(target)) {
        old->removed = true;
        _dirty = true;
    }
    auto update = std::make_unique<Update>();
    update->callback = std::move(callback);
    update->target = target;
    update->priority = priority;
    update->order = _nextOrder++;
    update->fresh = _updating > 0;
    if (paused)
        _pausedTargets.insert(target);
    if (_updating > 0) {
        // Inserting would shift the list being walked; a fresh entry waits at the end and is
        // put in its place when the frame ends.
        _updates.push_back(std::move(update));
        _dirty = true;
    } else {
        sweep();
        insertUpdate(std::move(update));
    }
}

void Scheduler::unscheduleUpdate(const void* target)
{
    if (Update* update = findUpdate(target)) {
        update->removed = true;
        _dirty = true;
        if (_updating == 0)
            sweep();
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const { return findUpdate(target) != nullptr; }

// ---- targets -----------------------------------------------------------------------------

// Nodes call this as they are destroyed, so it must stay cheap when the target has nothing.
void Scheduler::unscheduleAllForTarget(const void* target)
{
    for (auto& timer : _timers)
        if (timer->target == target && !timer->removed)
            timer->removed = _dirty = true;
    for (auto& update : _updates)
        if (update->target == target && !update->removed)
            update->removed = _dirty = true;
    _pausedTargets.erase(target);
    if (_updating == 0)
        sweep();
}

void Scheduler::unscheduleAll()
{
    for (auto& timer : _timers)
        timer->removed = true;
    for (auto& update : _updates)
        update->removed = true;
    _pausedTargets.clear();
    _dirty = true;
    if (_updating == 0)
        sweep();
}

void Scheduler::pauseTarget(const void* target) { _pausedTargets.insert(target); }

void Scheduler::resumeTarget(const void* target) { _pausedTargets.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return _pausedTargets.count(target) > 0; }

// ---- the frame ---------------------------------------------------------------------------

void Scheduler::performFunctionInMainThread(std::function<void()> function)
{
    std::lock_guard<std::mutex> lock(_functionsMutex);
    _functions.push_back(std::move(function));
}

void Scheduler::runTimer(Timer& timer, double dt)
{
    timer.phase += dt;
    timer.sinceCall += dt;
    const double due = timer.waitingForDelay ? timer.delay : timer.interval;
    if (timer.phase + kTimeSlack < due)
        return;

    // Keep the remainder so that intervals do not drift with the frame rate, but never let a
    // long frame queue up a burst of calls.
    timer.phase = std::min(std::max(0.0, timer.phase - due), timer.interval);
    if (timer.interval == 0.0)
        timer.phase = 0.0;
    timer.waitingForDelay = false;
    const float elapsed = static_cast<float>(timer.sinceCall);
    timer.sinceCall = 0.0;
    ++timer.fired;
    const bool last = timer.repeat != kRepeatForever && timer.fired > timer.repeat;
    if (last) {
        timer.removed = true;
        _dirty = true;
    }
    // A timer unscheduled or replaced by its own callback is only marked; it stays alive
    // until the frame is over.
    timer.callback(elapsed);
}

void Scheduler::update(float dt)
{
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_functionsMutex);
        functions.swap(_functions);
    }
    for (auto& function : functions)
        function();

    const double scaled = static_cast<double>(dt) * _timeScale;
    ++_updating;
    // Entries are only appended during the frame, so indices stay valid.
    for (size_t i = 0; i < _updates.size(); ++i) {
        Update& update = *_updates[i];
        if (update.removed || update.fresh || isTargetPaused(update.target))
            continue;
        // Entries are only marked during a frame, never destroyed, so the callback can run in
        // place even when it unschedules or replaces itself.
        update.callback(static_cast<float>(scaled));
    }
    for (size_t i = 0; i < _timers.size(); ++i) {
        Timer& timer = *_timers[i];
        if (timer.removed || timer.fresh || isTargetPaused(timer.target))
            continue;
        runTimer(timer, scaled);
    }
    --_updating;
    if (_updating == 0) {
        for (auto& timer : _timers)
            timer->fresh = false;
        for (auto& update : _updates)
            update->fresh = false;
        sweep();
    }
}

void Scheduler::sweep()
{
    if (!_dirty)
        return;
    _dirty = false;
    std::erase_if(_timers, [](const std::unique_ptr<Timer>& t) { return t->removed; });
    std::erase_if(_updates, [](const std::unique_ptr<Update>& u) { return u->removed; });
    // Restore the (priority, order) sorting after updates appended during a frame.
    std::stable_sort(_updates.begin(), _updates.end(),
                     [](const std::unique_ptr<Update>& a, const std::unique_ptr<Update>& b) {
                         return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
                     });
}

} // namespace engine
