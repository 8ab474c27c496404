/*
 * Checks the lifetime rules of reference-counted objects through Probe, which adds one to a
 * counter owned by the test when it is destroyed. The tests compare that counter before and after
 * pool clears, releases and scope ends, so the counter must outlive its probes.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

namespace {

struct Probe : engine::Ref {
    explicit Probe(int* deaths) : deaths(deaths) {}
    ~Probe() override { ++*deaths; }
    int* deaths;
};

TEST(Autorelease, DropsUnretainedObjectsAtTheEndOfTheFrame)
{
    int deaths = 0;
    auto* kept = static_cast<Probe*>((new Probe(&deaths))->autorelease());
    auto* dropped = static_cast<Probe*>((new Probe(&deaths))->autorelease());
    kept->retain();
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(dropped));

    // Clearing takes back one reference from both probes: dropped dies, while the extra retain
    // leaves kept at 1.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Autorelease, ObjectsAutoreleasedWhileClearingWaitForTheNextClear)
{
    int deaths = 0;
    struct Chain : Probe {
        using Probe::Probe;
        ~Chain() override { (new Probe(deaths))->autorelease(); }
    };
    (new Chain(&deaths))->autorelease();
    auto& pool = engine::AutoreleasePool::getInstance();
    pool.clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(pool.size(), 1u);
    pool.clear();
    EXPECT_EQ(deaths, 2);
}

TEST(RefPtr, HoldsAReferenceForItsLifetime)
{
    int deaths = 0;
    auto* p = new Probe(&deaths);
    {
        engine::RefPtr<Probe> holder(p);
        // Gives up the creator's reference, so holder alone keeps the probe alive.
        p->release();
        EXPECT_EQ(deaths, 0);
        engine::RefPtr<Probe> copy = holder;
        EXPECT_EQ(p->getReferenceCount(), 2u);
    }
    EXPECT_EQ(deaths, 1);
}

} // namespace
