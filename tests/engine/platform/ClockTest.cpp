/*
 * Steps a virtual clock frame by frame to show that whole seconds stay exact, then installs a
 * clock as the current one and takes it out again.
 */
#include <gtest/gtest.h>

#include "engine/platform/Clock.h"

TEST(VirtualClock, SixtyFramesAreExactlyOneSecond)
{
    engine::VirtualClock clock(1000);
    for (int i = 0; i < 60 * 90; ++i)
        clock.advanceFrame();
    EXPECT_EQ(clock.nowMs(), 1000 + 90 * 1000);
    clock.advanceFrame();
    // One frame past a whole second adds 16666 microseconds, a sixtieth of a second with its
    // fraction cut off.
    EXPECT_EQ(clock.nowMicros(), (1000 + 90000) * 1000 + 16666);
}

TEST(Clock, CurrentIsTheInstalledClock)
{
    engine::VirtualClock clock(42);
    engine::Clock::setCurrent(&clock);
    EXPECT_EQ(engine::Clock::current().nowMs(), 42);
    engine::Clock::setCurrent(nullptr);
    EXPECT_GT(engine::Clock::current().nowMs(), 1700000000000);
}
