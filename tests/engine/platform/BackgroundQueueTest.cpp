// The background queue: on the engine clock a job finishes on a fixed frame and in posting
// order however slow its work is; the per-frame budget spreads big batches deterministically;
// asynchronously a frame never waits; objects a job makes and does not keep end with the job.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/platform/BackgroundQueue.h"

using engine::BackgroundQueue;

namespace {

class BackgroundQueueTest : public testing::Test {
protected:
    void SetUp() override { queue.finishAll(); }
    void TearDown() override
    {
        queue.finishAll();
        queue.setMode(BackgroundQueue::Mode::Asynchronous);
        queue.setFrameBudget(BackgroundQueue::kDefaultFrameBudget);
    }

    // Posts a job whose work sleeps `workMs` and costs `cost`; its finish records the frame.
    void post(int id, int workMs, size_t cost = 1)
    {
        queue.post(
            [workMs, cost] {
                std::this_thread::sleep_for(std::chrono::milliseconds(workMs));
                return cost;
            },
            [this, id] { finished.push_back({id, queue.getFrame()}); });
    }

    struct Finished {
        int id;
        uint64_t frame;
        bool operator==(const Finished&) const = default;
    };

    BackgroundQueue& queue = BackgroundQueue::getInstance();
    std::vector<Finished> finished;
};

TEST_F(BackgroundQueueTest, OnTheEngineClockAJobFinishesOnAFixedFrameInPostingOrder)
{
    queue.setMode(BackgroundQueue::Mode::EngineClock, 2);
    queue.setFrameBudget(0);
    const uint64_t start = queue.getFrame();
    post(1, 60); // slow: the frame it is due waits for it
    post(2, 0);  // done long before the first, still finished after it
    queue.update();
    EXPECT_TRUE(finished.empty());
    post(3, 0);
    queue.update();
    queue.update();
    EXPECT_EQ(finished, (std::vector<Finished>{{1, start + 2}, {2, start + 2}, {3, start + 3}}));
    EXPECT_FALSE(queue.hasPending());
}

TEST_F(BackgroundQueueTest, TheBudgetSpreadsABatchOverFramesByCostNotByTime)
{
    struct Case {
        size_t budget;
        std::vector<size_t> costs;
        std::vector<int> framesAfterDue; // per job, frames after the frame it became due
    };
    const Case cases[] = {
        {1000, {600, 600, 600, 600, 600}, {0, 0, 1, 1, 2}},
        {1000, {5000, 1, 1}, {0, 1, 1}}, // one over-budget job still finishes alone
        {1000, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {0, {5000, 5000, 5000}, {0, 0, 0}}, // 0: no limit
    };
    for (const Case& c : cases) {
        finished.clear();
        queue.setMode(BackgroundQueue::Mode::EngineClock, 1);
        queue.setFrameBudget(c.budget);
        for (size_t i = 0; i < c.costs.size(); ++i)
            post(int(i), int(i % 2) * 5, c.costs[i]);
        const uint64_t due = queue.getFrame() + 1;
        for (int frame = 0; frame < 6; ++frame)
            queue.update();
        ASSERT_EQ(finished.size(), c.costs.size()) << "budget " << c.budget;
        for (size_t i = 0; i < finished.size(); ++i) {
            EXPECT_EQ(finished[i].id, int(i));
            EXPECT_EQ(finished[i].frame, due + uint64_t(c.framesAfterDue[i])) << "budget " << c.budget << " job " << i;
        }
    }
}

TEST_F(BackgroundQueueTest, AsynchronouslyAFrameNeverWaitsForWork)
{
    queue.setMode(BackgroundQueue::Mode::Asynchronous);
    std::atomic<bool> release{false};
    bool done = false;
    queue.post(
        [&release] {
            while (!release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return size_t(0);
        },
        [&done] { done = true; });
    for (int i = 0; i < 5; ++i)
        queue.update();
    EXPECT_FALSE(done);
    EXPECT_TRUE(queue.hasPending());
    release = true;
    while (queue.hasPending()) {
        queue.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done);
}

TEST_F(BackgroundQueueTest, FinishesMayPostMoreAndFinishAllAnswersEverythingPostedBefore)
{
    queue.setMode(BackgroundQueue::Mode::EngineClock, 3);
    int followUps = 0;
    queue.post([] { return size_t(0); }, [&] { queue.post({}, [&followUps] { ++followUps; }); });
    queue.finishAll();
    EXPECT_EQ(followUps, 0);
    EXPECT_EQ(queue.getPendingCount(), 1u);
    queue.finishAll();
    EXPECT_EQ(followUps, 1);
}

struct Made : engine::Ref {
    explicit Made(std::atomic<int>* deaths) : deaths(deaths) {}
    ~Made() override { ++*deaths; }
    std::atomic<int>* deaths;
};

TEST_F(BackgroundQueueTest, AWorkerHandsOverWhatItKeepsAndItsOwnPoolDropsTheRest)
{
    std::atomic<int> deaths{0};
    engine::RefPtr<Made> handedOver;
    bool mainPoolTouched = true;
    const size_t mainPoolBefore = engine::AutoreleasePool::getInstance().size();
    queue.post(
        [&] {
            (new Made(&deaths))->autorelease(); // made and dropped on the worker
            handedOver = engine::RefPtr<Made>(static_cast<Made*>((new Made(&deaths))->autorelease()));
            mainPoolTouched = engine::AutoreleasePool::getInstance().size() != mainPoolBefore;
            return size_t(0);
        },
        {});
    queue.finishAll();
    EXPECT_FALSE(mainPoolTouched);
    EXPECT_EQ(deaths.load(), 1);
    ASSERT_TRUE(handedOver);
    EXPECT_EQ(handedOver->getReferenceCount(), 1u);
    handedOver.reset();
    EXPECT_EQ(deaths.load(), 2);
}

} // namespace
