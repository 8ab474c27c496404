#pragma once
// Small sound-making parts for the generated effects and tunes: deterministic noise,
// envelopes, filters, a bell voice, and 16-bit WAV output.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace media {

constexpr int kSampleRate = 44100;
using Samples = std::vector<float>; // mono, or interleaved left/right where said

int secondsToFrames(double seconds);
// One period of a waveform sampled into a table and read with linear interpolation; x counts
// whole turns. Fast enough for the millions of calls a tune needs.
class WaveTable {
public:
    static constexpr int kSize = 8192;
    // Harmonic amplitudes: 1, a2, a3, ... (a sine is {1}).
    explicit WaveTable(const std::vector<double>& harmonics);
    float operator()(double x) const
    {
        const double position = (x - std::floor(x)) * kSize;
        const int index = std::min(int(position), kSize - 1);
        const float fraction = float(position - index);
        return _table[size_t(index)] + (_table[size_t(index) + 1] - _table[size_t(index)]) * fraction;
    }

private:
    std::vector<float> _table;
};

const WaveTable& sineTable();
inline float sineTurns(double x) { return sineTable()(x); }
double midiToHz(double midi);

// xorshift: the same sequence every run, so generated files only change when the code does.
class Noise {
public:
    explicit Noise(uint32_t seed = 0x9e3779b9u) : _state(seed ? seed : 1u) {}
    float bipolar(); // -1..1
    float unit();    // 0..1

private:
    uint32_t _state;
};

// A two-pole filter (the usual biquad forms); retune it freely while it runs.
class Biquad {
public:
    void lowpass(double hz, double q);
    void highpass(double hz, double q);
    void bandpass(double hz, double q);
    float process(float x);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// Rises linearly over `attack`, then falls exponentially with time constant `decay`.
float attackDecay(double t, double attack, double decay);
// 0 outside [0, length]; a raised-cosine swell that peaks at `peakAt` (0..1 of the length).
float swell(double t, double length, double peakAt);

// A struck bell (two-operator FM with a decaying index) added at `start` seconds.
void addBell(Samples& mono, double start, double hz, double seconds, float gain, double brightness = 1.0);
// A plain decaying sine ping.
void addPing(Samples& mono, double start, double hz, double seconds, float gain);

// Scales so the loudest sample sits at `peak` (no change for silence).
void normalize(Samples& samples, float peak);
// The mix: every spoken line sits at one loudness, the music kMusicUnderVoicesDb under it.
constexpr double kVoiceRmsDb = -17.0;          // dB of full scale, RMS over the whole line
constexpr double kMusicUnderVoicesDb = 8.0;
constexpr float kMusicPeakLimit = 0.7f;
// Where the voices' peaks are bent first; lowered for a line whose encoded sound still comes
// near clipping (a lossy encoder's output overshoots the peaks it was given).
constexpr float kVoicePeakLimit = 0.89f;
// RMS of the samples in dB of full scale (-120 for silence).
double rmsDb(const Samples& samples);
// Scales to the RMS loudness `targetDb` with the peaks bent softly under `peakLimit`; the gain
// makes up for what the bending takes, so the result sits at the target.
void normalizeLoudness(Samples& samples, double targetDb, float peakLimit);
// Soft-limits everything above the knee.
void softClip(Samples& samples);
// Short fades at both ends so a one-shot sound starts and stops without a click.
void fadeEdges(Samples& mono, double inSeconds, double outSeconds);

std::vector<uint8_t> wavBytes(const Samples& samples, int channels, int sampleRate = kSampleRate);

} // namespace media
