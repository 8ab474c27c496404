/*
 * Provides the building blocks that sounds are made of. Noise and Biquad work one sample at a
 * time, the envelope functions turn a time in seconds into a gain, and addBell and addPing mix
 * whole notes into a mono buffer, growing it if needed. The level functions then change a finished
 * buffer in place, and wavBytes packs it as a 16-bit WAV file. Noise and Biquad carry state from
 * sample to sample, so independent sounds need objects of their own.
 */
#include "content/media/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace media {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

void putLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

WaveTable::WaveTable(const std::vector<double>& harmonics) : _table(kSize + 1, 0.0f)
{
    // The extra entry at kSize repeats entry 0, apart from rounding, so a reader can look one
    // entry ahead without wrapping. The first harmonic is the fundamental: {1.0, 0.5} adds the
    // octave at half strength.
    for (int i = 0; i <= kSize; ++i) {
        double v = 0.0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(kTwoPi * double(h + 1) * i / kSize);
        _table[size_t(i)] = float(v);
    }
}

const WaveTable& sineTable()
{
    static const WaveTable table({1.0});
    return table;
}

int secondsToFrames(double seconds) { return int(std::lround(seconds * kSampleRate)); }

double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

float Noise::bipolar() { return unit() * 2.0f - 1.0f; }

float Noise::unit()
{
    // These steps turn a zero state into zero again, so the state must start non-zero.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return float(_state >> 8) / float(1u << 24);
}

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2)
{
    // Dividing by a0 lets process leave it out. The sample history is untouched, so a filter can
    // be retuned in the middle of a sound.
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = a1 / a0;
    _a2 = a2 / a0;
}

void Biquad::lowpass(double hz, double q)
{
    // The limit of 0.45 of the sample rate keeps w below pi, where the sine would reach zero and
    // the filter lose its damping. q must not be zero.
    const double w = kTwoPi * std::clamp(hz, 10.0, kSampleRate * 0.45) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(double hz, double q)
{
    const double w = kTwoPi * std::clamp(hz, 10.0, kSampleRate * 0.45) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(double hz, double q)
{
    const double w = kTwoPi * std::clamp(hz, 10.0, kSampleRate * 0.45) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::process(float x)
{
    const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    // The older value must move on before the newer one replaces it.
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return float(y);
}

float attackDecay(double t, double attack, double decay)
{
    if (t < 0.0)
        return 0.0f;
    if (t < attack)
        return float(t / attack);
    // decay is the time taken to fall to 1/e: with an attack of 0.004 and a decay of 0.035 the
    // gain is about 0.37 at 0.039 s.
    return float(std::exp(-(t - attack) / decay));
}

float swell(double t, double length, double peakAt)
{
    if (t < 0.0 || t > length)
        return 0.0f;
    const double x = t / length;
    // The rise is stretched over the first half of a cosine cycle and the fall over the second, so
    // the gain reaches 1 at peakAt of the length: 0.147 s for 0.42 and 0.35. peakAt must stay
    // below 1, as the fall divides by 1 - peakAt.
    const double phase = x < peakAt ? x / peakAt * 0.5 : 0.5 + (x - peakAt) / (1.0 - peakAt) * 0.5;
    return float(0.5 - 0.5 * std::cos(kTwoPi * phase));
}

void addBell(Samples& mono, double start, double hz, double seconds, float gain, double brightness)
{
    const int first = secondsToFrames(start);
    const int count = secondsToFrames(seconds);
    if (mono.size() < size_t(first + count))
        mono.resize(size_t(first + count), 0.0f);
    const double decay = seconds / 5.0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        // The modulation fades with a time constant of 0.12 s, so the bell strikes bright and
        // settles into a plainer tone. Its modulator runs at 3.5 times the pitch, which adds
        // partials off the harmonic series.
        const double index = brightness * 2.2 * std::exp(-t / 0.12);
        const double modulator = sineTurns(hz * 3.5 * t);
        const double tone = sineTurns(hz * t + index * modulator / kTwoPi) + 0.25 * sineTurns(hz * 2.0 * t);
        const double envelope = std::min(1.0, t / 0.002) * std::exp(-t / decay);
        if (envelope < 1e-4 && t > 0.01)
            break;
        mono[size_t(first + i)] += float(tone * envelope * gain);
    }
}

void addPing(Samples& mono, double start, double hz, double seconds, float gain)
{
    const int first = secondsToFrames(start);
    const int count = secondsToFrames(seconds);
    if (mono.size() < size_t(first + count))
        mono.resize(size_t(first + count), 0.0f);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        mono[size_t(first + i)] += float(sineTurns(hz * t) * attackDecay(t, 0.002, seconds / 5.0) * gain);
    }
}

double rmsDb(const Samples& samples)
{
    double sum = 0.0;
    for (float s : samples)
        sum += double(s) * s;
    const double rms = samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
    // Silence and empty input give the floor of -120, as the logarithm of zero is not finite. An
    // rms of 0.1 gives -20.
    return rms > 1e-6 ? 20.0 * std::log10(rms) : -120.0;
}

void normalizeLoudness(Samples& samples, double targetDb, float peakLimit)
{
    const double now = rmsDb(samples);
    if (now <= -119.0)
        return;
    // above the knee, peaks bend smoothly toward the limit instead of clipping
    const float knee = peakLimit * 0.8f, room = peakLimit - knee;
    const Samples original = samples;
    // The bent peaks take some loudness off, so the gain is raised until the finished sound sits
    // at the target: each step goes by what is missing over how much the last step gained (the
    // more the peaks are bent, the less a decibel of gain brings).
    double gainDb = targetDb - now, lastGainDb = 0.0, lastDb = 0.0;
    for (int pass = 0; pass < 12; ++pass) {
        const float scale = float(std::pow(10.0, gainDb / 20.0));
        for (size_t i = 0; i < samples.size(); ++i) {
            // Each pass scales the untouched copy; scaling the last result again would bend peaks
            // that are already bent.
            const float s = original[i] * scale;
            const float a = std::abs(s);
            samples[i] = a > knee ? std::copysign(knee + room * std::tanh((a - knee) / room), s) : s;
        }
        const double db = rmsDb(samples), missing = targetDb - db;
        if (std::abs(missing) < 0.02)
            break;
        double step = missing;
        if (pass > 0 && gainDb != lastGainDb) {
            // If the last 4 dB of gain brought 3, the slope is 0.75 and a missing 0.6 dB asks for
            // 0.8. A nearly flat slope is ignored, as it would ask for a huge step.
            const double slope = (db - lastDb) / (gainDb - lastGainDb);
            if (slope > 0.05)
                step = missing / slope;
        }
        lastGainDb = gainDb;
        lastDb = db;
        gainDb += std::clamp(step, -20.0, 20.0);
    }
}

void normalize(Samples& samples, float peak)
{
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0f)
        return;
    const float scale = peak / loudest;
    for (float& s : samples)
        s *= scale;
}

void softClip(Samples& samples)
{
    constexpr float knee = 0.7f;
    for (float& s : samples) {
        const float a = std::abs(s);
        // tanh starts with slope 1, so the curve leaves the knee without a corner and approaches
        // 1: an input of 1.0 becomes about 0.93.
        if (a > knee)
            s = std::copysign(knee + (1.0f - knee) * std::tanh((a - knee) / (1.0f - knee)), s);
    }
}

void fadeEdges(Samples& mono, double inSeconds, double outSeconds)
{
    // A fade longer than the sound is cut to its length. The outermost sample at each faded end is
    // multiplied by 0.
    const size_t fadeIn = std::min(mono.size(), size_t(secondsToFrames(inSeconds)));
    const size_t fadeOut = std::min(mono.size(), size_t(secondsToFrames(outSeconds)));
    for (size_t i = 0; i < fadeIn; ++i)
        mono[i] *= float(i) / float(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i)
        mono[mono.size() - 1 - i] *= float(i) / float(fadeOut);
}

std::vector<uint8_t> wavBytes(const Samples& samples, int channels, int sampleRate)
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    putLE(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLE(out, 16, 4);
    putLE(out, 1, 2); // integer PCM
    putLE(out, uint32_t(channels), 2);
    putLE(out, uint32_t(sampleRate), 4);
    putLE(out, uint32_t(sampleRate * channels * 2), 4);
    putLE(out, uint32_t(channels * 2), 2);
    putLE(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLE(out, dataBytes, 4);
    for (float s : samples) {
        // Scaling by 32767 after the clamp keeps both signs within 16 bits: -1.0 becomes -32767.
        const int value = int(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        putLE(out, uint32_t(uint16_t(int16_t(value))), 2);
    }
    return out;
}

} // namespace media
