#pragma once
// Timed calls on the main thread: per-frame updates ordered by priority (lower first, equal
// priorities in the order they were scheduled), then keyed callbacks with an interval, a repeat
// count and a first delay, in the order they were scheduled.
//
// Targets are plain pointers used as owners: a target can be paused and resumed, and all of its
// schedules removed at once. Callbacks may schedule and unschedule anything, including
// themselves; schedules added during a frame run for the first time in the next frame, and
// removed ones never run again, not even later in the same frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int kRepeatForever = 0xfffffffeu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The callback runs 1 + `repeat` times (or until unscheduled with kRepeatForever): the first
    // time `delay` seconds after scheduling (the interval when delay is 0), then every
    // `interval` seconds (0: every frame). It receives the time since its previous call.
    // Scheduling a key the target already has replaces that schedule and starts it afresh.
    // `paused` pauses the target (it never resumes a paused target).
    void schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // One per-frame update per target; scheduling again replaces it (new priority and callback).
    void scheduleUpdate(Callback update, void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // Removes every schedule and the update of the target, and forgets its paused state.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Scales the dt handed to every callback (1 = real time).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Runs a function on the main thread at the start of the next update; callable from any
    // thread.
    void performFunctionInMainThread(std::function<void()> function);

    // One frame: functions from other threads, the updates, then the keyed callbacks.
    void update(float dt);

private:
    struct Timer {
        Callback callback;
        void* target = nullptr;
        std::string key;
        double interval = 0.0;
        double delay = 0.0;
        unsigned int repeat = 0;
        unsigned int fired = 0;
        double phase = 0.0;      // time towards the next call
        double sinceCall = 0.0;  // time since the previous call, handed to the callback
        bool waitingForDelay = false;
        bool removed = false;
        bool fresh = false;      // scheduled during the current frame
    };
    struct Update {
        Callback callback;
        void* target = nullptr;
        int priority = 0;
        uint64_t order = 0;
        bool removed = false;
        bool fresh = false;
    };

    Timer* findTimer(const std::string& key, const void* target) const;
    Update* findUpdate(const void* target) const;
    void runTimer(Timer& timer, double dt);
    void insertUpdate(std::unique_ptr<Update> update);
    void sweep();

    std::vector<std::unique_ptr<Timer>> _timers;
    std::vector<std::unique_ptr<Update>> _updates; // sorted by (priority, order)
    std::unordered_set<const void*> _pausedTargets;
    uint64_t _nextOrder = 0;
    float _timeScale = 1.0f;
    int _updating = 0;
    bool _dirty = false;

    std::mutex _functionsMutex;
    std::vector<std::function<void()>> _functions;
};

} // namespace engine
