#pragma once
// A fixed-size ring of stereo 16-bit frames between the main thread (writer) and a device
// thread (reader). A reader that finds it empty gets silence; a writer that finds it full
// drops the oldest frames, so the delay to the speaker never grows past the capacity.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class SampleRing {
public:
    explicit SampleRing(size_t capacityFrames);

    void write(const int16_t* samples, size_t frames);
    // Fills `frames` frames; returns how many came from the ring (the rest are silence).
    size_t read(int16_t* samples, size_t frames);

    size_t getBufferedFrames() const;
    size_t getCapacityFrames() const { return _capacity; }
    // Frames the reader asked for that were not there.
    uint64_t getUnderrunFrames() const;
    uint64_t getDroppedFrames() const;

private:
    mutable std::mutex _mutex;
    std::vector<int16_t> _buffer;
    size_t _capacity;
    size_t _start = 0; // first buffered frame
    size_t _count = 0; // buffered frames
    uint64_t _underrun = 0;
    uint64_t _dropped = 0;
};

} // namespace engine
