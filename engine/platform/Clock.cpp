/*
 * Supplies the current time through one replaceable global clock, falling back to a system clock
 * when none is installed. The virtual clock derives its time from a frame count plus explicit
 * advances.
 */
#include "engine/platform/Clock.h"

#include <chrono>

namespace engine {
namespace {
Clock* g_installedClock = nullptr;
}

Clock& Clock::current()
{
    static SystemClock systemClock;
    return g_installedClock ? *g_installedClock : systemClock;
}

void Clock::setCurrent(Clock* clock) { g_installedClock = clock; }

int64_t SystemClock::nowMs() const { return nowMicros() / 1000; }

int64_t SystemClock::nowMicros() const
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::steadyMicros() const
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

VirtualClock::VirtualClock(int64_t startMs) : _startMicros(startMs * 1000) {}

int64_t VirtualClock::nowMicros() const
{
    // Multiplying the total before dividing keeps rounding from adding up: 3 frames give 50000
    // microseconds, while three rounded steps of 16666 would give 49998.
    return _startMicros + _frames * 1000000 / kFramesPerSecond + _extraMicros;
}

int64_t VirtualClock::nowMs() const { return nowMicros() / 1000; }

void VirtualClock::advanceFrame() { ++_frames; }

void VirtualClock::advanceMicros(int64_t micros) { _extraMicros += micros; }

} // namespace engine
