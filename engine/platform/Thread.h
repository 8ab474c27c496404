#pragma once
// Threads for background loaders: a thread that is always joined, a mutex, a scoped lock and a
// condition to wait on. Anything a worker touches must be one of the services that say they
// are safe off the main thread (file lookups and reads, texture lookups, creating objects).

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// Whether the caller runs on the thread that started the process (the one that draws).
bool isMainThread();

class Mutex {
public:
    void lock() { _mutex.lock(); }
    void unlock() { _mutex.unlock(); }
    bool tryLock() { return _mutex.try_lock(); }

private:
    friend class Lock;
    std::mutex _mutex;
};

class Lock {
public:
    explicit Lock(Mutex& mutex) : _lock(mutex._mutex) {}
    void unlock() { _lock.unlock(); }
    void relock() { _lock.lock(); }

private:
    friend class Condition;
    std::unique_lock<std::mutex> _lock;
};

class Condition {
public:
    // Waits (the lock is let go meanwhile) until `ready` holds; spurious wake-ups are absorbed.
    template <typename Predicate>
    void wait(Lock& lock, Predicate ready) { _condition.wait(lock._lock, ready); }
    void notifyOne() { _condition.notify_one(); }
    void notifyAll() { _condition.notify_all(); }

private:
    std::condition_variable _condition;
};

// A named thread that runs one function and is joined when the object goes. Objects the body
// autoreleased are released when it returns.
class Thread {
public:
    Thread() = default;
    Thread(const std::string& name, std::function<void()> body);
    Thread(Thread&& other) noexcept = default;
    Thread& operator=(Thread&& other) noexcept;
    ~Thread() { join(); }

    bool isRunning() const { return _thread.joinable(); }
    void join();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

private:
    std::thread _thread;
};

} // namespace engine
