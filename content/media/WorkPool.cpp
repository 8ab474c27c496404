/*
 * Runs queued jobs on worker threads, with the queue, the running count and the stop flag under
 * one mutex. A worker takes the oldest job, counts it as running and calls it outside the lock, so
 * jobs can overlap and may add others. `wait` needs both an empty queue and a zero count.
 */
#include "content/media/WorkPool.h"

namespace media {

WorkPool::WorkPool(unsigned threads)
{
    for (unsigned i = 0; i < (threads == 0 ? 1 : threads); ++i)
        _threads.emplace_back([this] { run(); });
}

WorkPool::~WorkPool()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& t : _threads)
        t.join();
}

void WorkPool::add(std::function<void()> job)
{
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void WorkPool::wait()
{
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && _running == 0; });
}

void WorkPool::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            // Stopping alone does not end a worker: the queue is emptied first, so destruction
            // still runs the jobs already added.
            if (_jobs.empty())
                return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
            ++_running;
        }
        job();
        {
            std::lock_guard lock(_mutex);
            --_running;
        }
        _idle.notify_all();
    }
}

} // namespace media
