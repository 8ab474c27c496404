#pragma once
// A fixed set of worker threads that run queued jobs; `wait` returns when every job has run.
// The slow media jobs (speech, MP3 encoding) are separate processes, so more workers than
// cores keeps the cores busy while others wait on their child process.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace media {

class WorkPool {
public:
    explicit WorkPool(unsigned threads);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    void add(std::function<void()> job);
    void wait();

private:
    void run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    int _running = 0;
    bool _stopping = false;
};

} // namespace media
