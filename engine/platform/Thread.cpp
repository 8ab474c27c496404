/*
 * Runs a function on a named std::thread, clears the autorelease pool after it, and waits for the
 * thread when asked.
 */
#include "engine/platform/Thread.h"

#include <pthread.h>

#include "engine/base/AutoreleasePool.h"

namespace engine {

bool isMainThread() { return AutoreleasePool::isMainThread(); }

Thread::Thread(const std::string& name, std::function<void()> body)
{
    _thread = std::thread([name, body = std::move(body)] {
        // Linux keeps at most 15 characters of a thread's name.
        pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
        body();
        AutoreleasePool::current().clear();
    });
}

Thread& Thread::operator=(Thread&& other) noexcept
{
    // Assigning over a joinable std::thread terminates the process, so the old one is joined
    // first.
    if (this != &other) {
        join();
        _thread = std::move(other._thread);
    }
    return *this;
}

void Thread::join()
{
    // A thread that joined itself would deadlock.
    if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id())
        _thread.join();
}

} // namespace engine
