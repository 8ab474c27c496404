#pragma once
// Background work for every loader (pictures, layouts, skeletons, sounds): a job's work runs on
// a worker thread, its finish on the main thread inside `update()`, which the director calls
// once per frame.
//
// Two ways to finish:
// - Asynchronous (the window): a job finishes at the first frame after its work is done.
// - EngineClock (headless): a job posted during frame N finishes on frame N + latency, whatever
//   the machine's speed or load: that frame waits for the work if it is not done yet. Finishes
//   run in the order the jobs were posted.
//
// Finishing has a budget per frame in units the work reports (the texture cache counts pixels
// to upload), so a big batch spreads over several frames instead of making one long frame; a
// frame always finishes at least one job. Costs are data, not time, so the spread is the same
// on every run.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/Thread.h"

namespace engine {

class BackgroundQueue {
public:
    enum class Mode { Asynchronous, EngineClock };
    // Runs on a worker; gives the cost of the finish in budget units.
    using Work = std::function<size_t()>;
    // Runs on the main thread.
    using Finish = std::function<void()>;

    static constexpr int kDefaultLatencyFrames = 2;
    static constexpr size_t kDefaultFrameBudget = size_t(1) << 20;
    static constexpr int kWorkerCount = 2;

    static BackgroundQueue& getInstance();

    // Main thread. `finish` may post more jobs; they count from the frame they were posted in.
    void post(Work work, Finish finish);
    // Once per frame, main thread: finishes what is due, within the budget.
    void update();
    // Waits for every job posted so far and finishes them all, ignoring the budget (tests,
    // loading screens that block on purpose).
    void finishAll();
    bool hasPending() const { return !_jobs.empty(); }
    size_t getPendingCount() const { return _jobs.size(); }

    void setMode(Mode mode, int latencyFrames = kDefaultLatencyFrames);
    Mode getMode() const { return _mode; }
    int getLatencyFrames() const { return _latencyFrames; }
    // 0 means no limit.
    void setFrameBudget(size_t units) { _frameBudget = units; }
    size_t getFrameBudget() const { return _frameBudget; }
    // Frames counted by update().
    uint64_t getFrame() const { return _frame; }

    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;
    ~BackgroundQueue();

private:
    BackgroundQueue() = default;

    struct Job {
        Work work;
        Finish finish;
        uint64_t postedFrame = 0;
        size_t cost = 0;
        bool done = false; // written by the worker under _mutex
    };

    void startWorkers();
    void workerLoop();
    bool isDue(const Job& job) const;
    // Finishes the first job (main thread); the list may grow while it runs.
    void finishFront();

    Mode _mode = Mode::Asynchronous;
    int _latencyFrames = kDefaultLatencyFrames;
    size_t _frameBudget = kDefaultFrameBudget;
    uint64_t _frame = 0;
    bool _updating = false;

    // Main thread: every job not finished yet, in posting order.
    std::deque<std::shared_ptr<Job>> _jobs;

    // Shared with the workers.
    Mutex _mutex;
    Condition _wake;
    Condition _done;
    std::deque<std::shared_ptr<Job>> _toRun;
    bool _stopping = false;
    std::vector<Thread> _workers;
};

} // namespace engine
