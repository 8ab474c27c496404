#pragma once
// A small seeded random generator (PCG32) with the same sequence on every machine and library,
// so that a seeded particle system moves exactly alike in every run.

#include <cstdint>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0) { reseed(seed); }

    void reseed(uint64_t seed)
    {
        _state = 0;
        next();
        _state += seed;
        next();
    }
    uint32_t next()
    {
        const uint64_t old = _state;
        _state = old * 6364136223846793005ull + kIncrement;
        const uint32_t shifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        const uint32_t rotation = uint32_t(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }
    // Uniform in [0, 1).
    float unit() { return float(next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [-1, 1).
    float signedUnit() { return unit() * 2.0f - 1.0f; }

private:
    static constexpr uint64_t kIncrement = 1442695040888963407ull;
    uint64_t _state = 0;
};

} // namespace engine
