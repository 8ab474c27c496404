#pragma once
// Engine time. Everything that waits, waits on the current clock: the window host follows the
// machine's clocks, the headless host a virtual one that steps exactly 1/60 s per frame.
// Spans (frame times, sound positions) are measured on the steady time, which never jumps;
// the wall time is for dates and may be set forward or back while the game runs.

#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the Unix epoch (so that local-time arithmetic works on it).
    virtual int64_t nowMs() const = 0;
    virtual int64_t nowMicros() const = 0;
    // Microseconds from an unspecified start that only ever move forward at the real rate.
    virtual int64_t steadyMicros() const = 0;

    // The engine's clock; a system clock until a host installs another one.
    static Clock& current();
    // Installs a clock (not owned); nullptr goes back to the system clock.
    static void setCurrent(Clock* clock);
};

class SystemClock final : public Clock {
public:
    int64_t nowMs() const override;
    int64_t nowMicros() const override;
    int64_t steadyMicros() const override;
};

// Deterministic time: starts at a fixed moment and moves only when told.
class VirtualClock final : public Clock {
public:
    static constexpr int kFramesPerSecond = 60;
    // 2026-12-24 10:00:00 UTC: a fixed, festive starting moment.
    static constexpr int64_t kDefaultStartMs = 1798106400000;

    explicit VirtualClock(int64_t startMs = kDefaultStartMs);

    int64_t nowMs() const override;
    int64_t nowMicros() const override;
    // The virtual time itself: it moves only by frames and explicit advances.
    int64_t steadyMicros() const override { return nowMicros(); }

    // One frame of exactly 1/60 s; frames never accumulate rounding error.
    void advanceFrame();
    void advanceMicros(int64_t micros);
    int64_t getFrames() const { return _frames; }
    void setStartMs(int64_t startMs) { _startMicros = startMs * 1000; }

private:
    int64_t _startMicros;
    int64_t _frames = 0;
    int64_t _extraMicros = 0;
};

} // namespace engine
