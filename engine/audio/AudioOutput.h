#pragma once
// Where the mix goes. The engine hands every output the samples of each update span.

#include <cstddef>

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Interleaved stereo floats in [-1, 1] at the mix rate.
    virtual void write(const float* samples, size_t frames) = 0;
    // False when the output would throw the samples away; the engine then only moves the
    // instances along and skips mixing.
    virtual bool needsSamples() const = 0;
    // A live device keeps only a short span; after a long stall the engine mixes no more
    // than this many frames (the instances still move by the whole span). 0: everything.
    virtual size_t getMaxFramesPerWrite() const { return 0; }
    // A live device plays on its own clock: the engine then mixes what it asks for
    // (getFramesWanted, each update) and instances move by that, not by the engine clock, and
    // long files are decoded in the background. Recordings and silent runs follow the engine
    // clock, so that a headless run is the same on every machine.
    virtual bool isLive() const { return false; }
    // For a live output: the frames to mix now to bring its queue back up to its target.
    virtual size_t getFramesWanted() const { return 0; }
    virtual const char* getName() const = 0;
};

} // namespace engine
