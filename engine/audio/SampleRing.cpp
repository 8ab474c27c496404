/*
 * Keeps the newest frames in a circular buffer described by the first frame, _start, and the fill,
 * _count. Writing appends behind the fill and pushes out the oldest frames when space is short;
 * reading takes from the front and pads with silence. Each access to the changing state holds
 * _mutex, so both threads see start and count in step.
 */
#include "engine/audio/SampleRing.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/SoundData.h"

namespace engine {

// At least one frame, since the positions are taken modulo the capacity.
SampleRing::SampleRing(size_t capacityFrames)
    : _buffer(std::max<size_t>(capacityFrames, 1) * kMixChannels), _capacity(std::max<size_t>(capacityFrames, 1))
{
}

void SampleRing::write(const int16_t* samples, size_t frames)
{
    std::lock_guard lock(_mutex);
    // Of a block larger than the whole ring only the last _capacity frames can remain, so the
    // pointer skips the earlier ones.
    if (frames > _capacity) {
        _dropped += frames - _capacity;
        samples += (frames - _capacity) * kMixChannels;
        frames = _capacity;
    }
    // With capacity 10, 8 frames buffered and 5 arriving, the overflow is 3: _start moves on by 3,
    // _count falls to 5, and the new frames fill the ring exactly.
    const size_t overflow = _count + frames > _capacity ? _count + frames - _capacity : 0;
    _start = (_start + overflow) % _capacity;
    _count -= overflow;
    _dropped += overflow;

    size_t end = (_start + _count) % _capacity;
    while (frames > 0) {
        // Copies up to the buffer's physical end, then goes on from index 0.
        const size_t n = std::min(frames, _capacity - end);
        std::memcpy(&_buffer[end * kMixChannels], samples, n * kMixChannels * sizeof(int16_t));
        samples += n * kMixChannels;
        frames -= n;
        _count += n;
        end = (end + n) % _capacity;
    }
}

size_t SampleRing::read(int16_t* samples, size_t frames)
{
    std::lock_guard lock(_mutex);
    const size_t taken = std::min(frames, _count);
    size_t left = taken;
    while (left > 0) {
        const size_t n = std::min(left, _capacity - _start);
        std::memcpy(samples, &_buffer[_start * kMixChannels], n * kMixChannels * sizeof(int16_t));
        samples += n * kMixChannels;
        left -= n;
        _start = (_start + n) % _capacity;
        _count -= n;
    }
    // By now samples points just past the copied frames, so only the missing tail is silenced and
    // counted.
    if (taken < frames) {
        std::memset(samples, 0, (frames - taken) * kMixChannels * sizeof(int16_t));
        _underrun += frames - taken;
    }
    return taken;
}

size_t SampleRing::getBufferedFrames() const
{
    std::lock_guard lock(_mutex);
    return _count;
}

uint64_t SampleRing::getUnderrunFrames() const
{
    std::lock_guard lock(_mutex);
    return _underrun;
}

uint64_t SampleRing::getDroppedFrames() const
{
    std::lock_guard lock(_mutex);
    return _dropped;
}

} // namespace engine
