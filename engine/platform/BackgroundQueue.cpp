/*
 * Carries a job through two lists that share it: _jobs, which belongs to the main thread, and
 * _toRun, from which the workers take it under _mutex. A worker runs the work unlocked, then
 * publishes cost and done under the lock and signals _done. update() counts a frame and runs
 * finishes as the mode and the budget allow, while finishAll() drains through finishFront()
 * without a budget.
 */
#include "engine/platform/BackgroundQueue.h"

#include <string>

#include "engine/base/AutoreleasePool.h"

namespace engine {

BackgroundQueue& BackgroundQueue::getInstance()
{
    static BackgroundQueue queue;
    return queue;
}

BackgroundQueue::~BackgroundQueue()
{
    {
        Lock lock(_mutex);
        // Set under the lock, so a worker that has just tested the flag cannot fall asleep after
        // the notification and miss it.
        _stopping = true;
    }
    _wake.notifyAll();
    _workers.clear(); // joins; work under way ends, the rest is dropped
}

void BackgroundQueue::setMode(Mode mode, int latencyFrames)
{
    _mode = mode;
    // At least 1: with 0, a job posted from a finish would be due in the same update() and could
    // keep its loop going.
    _latencyFrames = latencyFrames < 1 ? 1 : latencyFrames;
}

void BackgroundQueue::post(Work work, Finish finish)
{
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->finish = std::move(finish);
    job->postedFrame = _frame;
    _jobs.push_back(job);
    startWorkers();
    {
        Lock lock(_mutex);
        _toRun.push_back(std::move(job));
    }
    _wake.notifyOne();
}

void BackgroundQueue::startWorkers()
{
    if (!_workers.empty())
        return;
    for (int i = 0; i < kWorkerCount; ++i)
        _workers.emplace_back("background " + std::to_string(i), [this] { workerLoop(); });
}

void BackgroundQueue::workerLoop()
{
    Lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_toRun.empty(); });
        if (_stopping)
            return;
        std::shared_ptr<Job> job = std::move(_toRun.front());
        _toRun.pop_front();
        // The work runs unlocked, so the other worker can take jobs and the main thread can post
        // meanwhile.
        lock.unlock();
        const size_t cost = job->work ? job->work() : 0;
        // What the work made and did not keep ends with the job.
        AutoreleasePool::current().clear();
        lock.relock();
        job->cost = cost;
        job->done = true;
        _done.notifyAll();
    }
}

bool BackgroundQueue::isDue(const Job& job) const
{
    // Posted in frame 5 with latency 2, a job is due once _frame reaches 7.
    return job.postedFrame + uint64_t(_latencyFrames) <= _frame;
}

void BackgroundQueue::finishFront()
{
    // Taken off the list before its finish runs, because the finish may post jobs or drain the
    // queue itself.
    const std::shared_ptr<Job> job = std::move(_jobs.front());
    _jobs.pop_front();
    {
        Lock lock(_mutex);
        _done.wait(lock, [&job] { return job->done; });
    }
    if (job->finish)
        job->finish();
}

void BackgroundQueue::update()
{
    // A finish that calls update() gets nothing done here, so the frame is not counted twice.
    if (_updating)
        return;
    _updating = true;
    ++_frame;
    size_t spent = 0;
    bool finishedOne = false;
    // Tested before a finish, not after, so the last job may overshoot: with a budget of 100 and
    // costs of 60 each, two jobs finish (120 spent) and the third waits.
    const auto withinBudget = [&] { return !finishedOne || _frameBudget == 0 || spent < _frameBudget; };
    if (_mode == Mode::EngineClock) {
        // Jobs are in posting order, so the first one not due ends the frame's work.
        while (!_jobs.empty() && isDue(*_jobs.front()) && withinBudget()) {
            {
                Lock lock(_mutex);
                _done.wait(lock, [this] { return _jobs.front()->done; });
                // The cost is read before finishFront(), which removes the job.
                spent += _jobs.front()->cost;
            }
            finishFront();
            finishedOne = true;
        }
    } else {
        size_t index = 0;
        while (index < _jobs.size() && withinBudget()) {
            bool done = false;
            {
                Lock lock(_mutex);
                done = _jobs[index]->done;
                if (done)
                    spent += _jobs[index]->cost;
            }
            if (!done) {
                ++index;
                continue;
            }
            const std::shared_ptr<Job> job = _jobs[index];
            // Erasing moves the next job into this index, so index stays as it is.
            _jobs.erase(_jobs.begin() + std::ptrdiff_t(index));
            if (job->finish)
                job->finish();
            finishedOne = true;
        }
    }
    _updating = false;
}

void BackgroundQueue::finishAll()
{
    // The count is taken up front, so jobs posted by the finishes stay queued; the empty test
    // covers a finish that drained the list itself.
    for (size_t left = _jobs.size(); left > 0 && !_jobs.empty(); --left)
        finishFront();
}

} // namespace engine
