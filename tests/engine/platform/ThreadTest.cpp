// The thread wrapper: joined when it goes, its autoreleased objects gone with it, and a
// condition that hands work between threads without lost wake-ups.

#include <gtest/gtest.h>

#include <atomic>
#include <deque>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/platform/Thread.h"

namespace {

// Counts its own destruction through a counter that the test owns and that must outlive it. The
// counter is atomic because the object may die on another thread.
struct Counted : engine::Ref {
    explicit Counted(std::atomic<int>* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    std::atomic<int>* deaths;
};

TEST(Thread, IsJoinedWhenItGoesAndDropsWhatItAutoreleased)
{
    std::atomic<int> deaths{0};
    std::atomic<bool> ranOffMain{false};
    {
        // The wrapper joins when this scope ends, so the checks after it need no waiting of their
        // own.
        engine::Thread thread("test", [&] {
            ranOffMain = !engine::isMainThread();
            (new Counted(&deaths))->autorelease();
        });
        EXPECT_TRUE(thread.isRunning());
    }
    EXPECT_TRUE(ranOffMain.load());
    EXPECT_EQ(deaths.load(), 1);
    EXPECT_TRUE(engine::isMainThread());
}

TEST(Thread, AConditionHandsEveryItemOver)
{
    engine::Mutex mutex;
    engine::Condition ready;
    std::deque<int> items;
    bool closed = false;
    int sum = 0;
    engine::Thread consumer("consumer", [&] {
        engine::Lock lock(mutex);
        for (;;) {
            // The condition is tested under the lock before sleeping, so a notification sent
            // before the consumer gets here is not missed, and a wake-up without cause goes back
            // to waiting.
            ready.wait(lock, [&] { return closed || !items.empty(); });
            // Emptied before closed is looked at, so items that arrive together with the closing
            // are still added.
            while (!items.empty()) {
                sum += items.front();
                items.pop_front();
            }
            if (closed)
                return;
        }
    });
    for (int i = 1; i <= 1000; ++i) {
        engine::Lock lock(mutex);
        items.push_back(i);
        ready.notifyOne();
    }
    {
        engine::Lock lock(mutex);
        closed = true;
    }
    ready.notifyAll();
    consumer.join();
    // 1000 * 1001 / 2. The join above makes it fine to read sum without the lock.
    EXPECT_EQ(sum, 500500);
}

} // namespace
