/*
 * Synthesizes the salon's sound effects. An effect function starts from a silent buffer, mixes
 * layers into it with addGlide and addNoise here and addBell and addPing from the synth, then sets
 * the level through finish; brush alone does without that last step. Layers are added to what is
 * already there, so they may overlap freely. The noise seeds are fixed, so an effect comes out the
 * same each time. soundEffects hands out a table of file names and functions, and nothing is
 * rendered until a caller runs an entry's make.
 */
#include "content/media/SoundEffects.h"

#include <cmath>
#include <numbers>

namespace media {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The length is a minimum: addGlide, addNoise, addBell and addPing grow the buffer when a layer
// runs past its end.
Samples silence(double seconds) { return Samples(size_t(secondsToFrames(seconds)), 0.0f); }

double timeOf(size_t i) { return double(i) / kSampleRate; }

// A sine whose pitch glides exponentially from `from` to `to` over the sound.
void addGlide(Samples& out, double start, double seconds, double from, double to, float gain, double decay)
{
    const size_t first = size_t(secondsToFrames(start));
    const size_t count = size_t(secondsToFrames(seconds));
    if (out.size() < first + count)
        out.resize(first + count, 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = timeOf(i);
        // Equal times give equal ratios, as the ear hears pitch: a glide from 900 to 620 Hz passes
        // about 747 halfway. Neither end may be zero.
        const double hz = from * std::pow(to / from, t / seconds);
        // The phase is summed step by step because the pitch moves; taking the sine of hz times t
        // with a changing hz would sweep at the wrong rate.
        phase += kTwoPi * hz / kSampleRate;
        out[first + i] += float(std::sin(phase) * attackDecay(t, 0.004, decay) * gain);
    }
}

// Filtered noise shaped by an envelope function of time.
template <typename Envelope, typename Tune>
void addNoise(Samples& out, double start, double seconds, float gain, uint32_t seed, Envelope envelope, Tune tune)
{
    const size_t first = size_t(secondsToFrames(start));
    const size_t count = size_t(secondsToFrames(seconds));
    if (out.size() < first + count)
        out.resize(first + count, 0.0f);
    Noise noise(seed);
    Biquad filter;
    for (size_t i = 0; i < count; ++i) {
        const double t = timeOf(i);
        // The filter is retuned every 32 samples rather than at each one. i = 0 is included, so it
        // has coefficients before its first sample. Both callbacks get the time since this layer's
        // start, not since the buffer's.
        if (i % 32 == 0)
            tune(filter, t);
        out[first + i] += filter.process(noise.bipolar()) * envelope(t) * gain;
    }
}

Samples finish(Samples s, float peak = 0.8f)
{
    // Fading after scaling can only lower samples, so peak stays an upper bound. The ramps of 1 ms
    // and 10 ms prevent clicks at the ends.
    normalize(s, peak);
    fadeEdges(s, 0.001, 0.01);
    return s;
}

// ---- the effects ---------------------------------------------------------------------------

Samples button()
{
    Samples s = silence(0.14);
    addGlide(s, 0.0, 0.12, 900.0, 620.0, 0.8f, 0.035);
    addNoise(s, 0.0, 0.01, 0.3f, 11, [](double t) { return float(1.0 - t / 0.01); },
             [](Biquad& f, double) { f.bandpass(3000, 1.0); });
    return finish(s, 0.7f);
}

Samples camera()
{
    Samples s = silence(0.35);
    // Two clicks 90 ms apart, each a bright tick over a duller, longer thud. The time feeds the
    // seeds, 3 and 5 then 93 and 95, so no two layers share their noise.
    for (const double at : {0.0, 0.09}) {
        addNoise(s, at, 0.05, 1.0f, uint32_t(at * 1000) + 3, [](double t) { return attackDecay(t, 0.001, 0.008); },
                 [](Biquad& f, double) { f.bandpass(2500, 0.8); });
        addNoise(s, at, 0.08, 0.7f, uint32_t(at * 1000) + 5, [](double t) { return attackDecay(t, 0.001, 0.02); },
                 [](Biquad& f, double) { f.lowpass(700, 0.9); });
    }
    return finish(s);
}

Samples close()
{
    Samples s = silence(0.25);
    addGlide(s, 0.0, 0.1, midiToHz(88), midiToHz(86), 0.6f, 0.04);
    addGlide(s, 0.08, 0.16, midiToHz(81), midiToHz(79), 0.6f, 0.05);
    return finish(s, 0.7f);
}

Samples popup()
{
    Samples s = silence(0.25);
    addGlide(s, 0.0, 0.18, 300.0, 1000.0, 0.8f, 0.06);
    addBell(s, 0.06, midiToHz(91), 0.18, 0.25f, 0.6);
    return finish(s, 0.7f);
}

Samples menu()
{
    Samples s = silence(0.42);
    // The swell peaks at 0.147 s, while the filter climbs from 500 Hz to 3000 at 0.21 s and comes
    // back, so the sound is brightest just after it is loudest.
    addNoise(s, 0.0, 0.42, 1.0f, 21, [](double t) { return swell(t, 0.42, 0.35); },
             [](Biquad& f, double t) { f.bandpass(500.0 + 2500.0 * std::sin(std::numbers::pi * t / 0.42), 1.4); });
    return finish(s, 0.6f);
}

Samples click()
{
    Samples s = silence(0.07);
    addPing(s, 0.0, 2100.0, 0.06, 0.7f);
    addNoise(s, 0.0, 0.006, 0.5f, 31, [](double t) { return float(1.0 - t / 0.006); },
             [](Biquad& f, double) { f.highpass(2000, 0.7); });
    return finish(s, 0.6f);
}

// Twinkling bells over a soft high shimmer.
Samples shimmer(double seconds, const std::vector<int>& notes, double spacing, uint32_t seed)
{
    // Later bells are shortened to end with the buffer, but never below 0.3 s: in sfx the sixth
    // starts at 0.35 s and rings for 0.55. The caller still has to run finish.
    Samples s = silence(seconds);
    for (size_t i = 0; i < notes.size(); ++i)
        addBell(s, double(i) * spacing, midiToHz(notes[i]), std::max(0.3, seconds - double(i) * spacing), 0.35f, 0.8);
    addNoise(s, 0.0, seconds, 0.12f, seed, [seconds](double t) { return swell(t, seconds, 0.2); },
             [](Biquad& f, double) { f.bandpass(9000, 2.0); });
    return s;
}

Samples sfx() { return finish(shimmer(0.9, {96, 100, 103, 108, 103, 108}, 0.07, 41), 0.7f); }

Samples straight()
{
    Samples s = silence(1.0);
    addNoise(s, 0.0, 1.0, 0.8f, 51, [](double t) { return swell(t, 1.0, 0.15); },
             [](Biquad& f, double) { f.highpass(3500, 0.7); });
    // Each sample has a 0.15% chance of starting a crackle of up to 60 samples. A burst draws from
    // the same generator as the test and takes the hiss's level at its start, so the crackles
    // swell with the hiss.
    Noise crackle(52);
    for (size_t i = 0; i < s.size(); ++i)
        if (crackle.unit() < 0.0015f)
            for (size_t k = 0; k < 60 && i + k < s.size(); ++k)
                s[i + k] += (crackle.bipolar() * 0.5f) * float(std::exp(-double(k) / 10.0)) *
                            swell(timeOf(i), 1.0, 0.15);
    return finish(s, 0.6f);
}

Samples spray()
{
    Samples s = silence(0.75);
    // The envelope rises in 20 ms, holds, then falls from 0.55 s to zero at 0.75 s, where the
    // buffer ends.
    addNoise(s, 0.0, 0.75, 1.0f, 61,
             [](double t) { return float(std::min(1.0, t / 0.02) * (t > 0.55 ? std::max(0.0, 1.0 - (t - 0.55) / 0.2) : 1.0)); },
             [](Biquad& f, double t) { f.bandpass(5500.0 - 1000.0 * t, 0.9); });
    return finish(s, 0.55f);
}

Samples sprinkle()
{
    Samples s = silence(1.6);
    addNoise(s, 0.0, 1.6, 0.7f, 71,
             [](double t) { return float(std::min(1.0, t / 0.03) * (t > 1.3 ? std::max(0.0, 1.0 - (t - 1.3) / 0.3) : 1.0)); },
             [](Biquad& f, double) { f.bandpass(6000, 0.9); });
    Noise when(72);
    const int notes[] = {96, 98, 100, 103, 105, 108};
    // Bells follow at gaps of 0.06 to 0.14 s. unit() stays below 1, so the factor 5.99 gives an
    // index from 0 to 5: 0.5 becomes 2.995 and picks note 100.
    for (double at = 0.05; at < 1.3; at += 0.06 + 0.08 * when.unit())
        addBell(s, at, midiToHz(notes[int(when.unit() * 5.99f)]), 0.25, 0.22f, 0.5);
    return finish(s, 0.6f);
}

// Two snips: a metallic scrape and the ring of the closing blades.
Samples scissors()
{
    Samples s = silence(0.42);
    for (const double at : {0.0, 0.2}) {
        addNoise(s, at, 0.06, 1.0f, uint32_t(at * 100) + 81, [](double t) { return attackDecay(t, 0.003, 0.012); },
                 [](Biquad& f, double t) { f.bandpass(4200.0 + 20000.0 * t, 3.0); });
        addPing(s, at + 0.02, 3150.0, 0.12, 0.25f);
        addPing(s, at + 0.02, 5230.0, 0.08, 0.15f);
    }
    return finish(s, 0.75f);
}

// Played looping while the dye brush works: two strokes per loop, silent at the seam.
Samples brush()
{
    Samples s = silence(1.0);
    for (const double at : {0.0, 0.5})
        addNoise(s, at, 0.5, 1.0f, uint32_t(at * 10) + 91, [](double t) { return swell(t, 0.5, 0.4); },
                 [](Biquad& f, double t) { f.bandpass(1800.0 + 2400.0 * t, 1.2); });
    // The swells already reach zero at both ends of a stroke, so the loop needs no edge fade.
    normalize(s, 0.5f);
    return s;
}

Samples change() { return finish(shimmer(0.8, {84, 88, 91, 96, 100}, 0.06, 101), 0.7f); }

Samples fresh()
{
    Samples s = silence(1.1);
    addBell(s, 0.0, midiToHz(91), 1.0, 0.6f);
    // This bell ends at 1.12 s, so addBell lengthens the 1.1 s buffer a little.
    addBell(s, 0.12, midiToHz(96), 1.0, 0.6f);
    return finish(s, 0.7f);
}

Samples star()
{
    Samples s = silence(0.9);
    addGlide(s, 0.0, 0.15, 800.0, 1600.0, 0.25f, 0.1);
    addBell(s, 0.08, midiToHz(100), 0.8, 0.7f, 1.2);
    addBell(s, 0.08, midiToHz(107), 0.6, 0.25f, 0.6);
    return finish(s, 0.75f);
}

// A brassy "ta-da" and applause made of many short hand claps.
Samples cheer()
{
    Samples s = silence(2.6);
    const int chord[] = {60, 64, 67, 72};
    // Three short notes, MIDI 72, 76 and 79, lead to 72 held for 0.9 s. They are written without
    // growing the buffer, so each must end within its 2.6 s; the last ends at 1.2.
    for (int i = 0; i < 4; ++i) {
        const double start = i < 3 ? 0.09 * i : 0.3;
        const double length = i < 3 ? 0.12 : 0.9;
        const size_t first = size_t(secondsToFrames(start));
        const double hz = midiToHz(chord[i] + (i == 3 ? 0 : 12));
        Biquad tone;
        tone.lowpass(2500, 0.8);
        for (size_t k = 0; k < size_t(secondsToFrames(length)); ++k) {
            const double t = timeOf(k);
            double saw = 0.0;
            for (int h = 1; h <= 8; ++h)
                saw += std::sin(kTwoPi * hz * h * t * (1.0 + 0.002 * std::sin(kTwoPi * 5 * t))) / h;
            const double env = std::min(1.0, t / 0.015) * (t > length - 0.1 ? (length - t) / 0.1 : 1.0);
            s[first + k] += tone.process(float(saw * env * 0.18));
        }
    }
    Noise when(111);
    for (double at = 0.25; at < 2.3; at += 0.004 + 0.012 * when.unit()) {
        // The applause climbs from nothing at 0.25 s to full at 0.55, holds until 1.6 and is down
        // to an eighth by 2.3.
        const float loud = float(std::min(1.0, (at - 0.25) / 0.3) * std::max(0.0, std::min(1.0, (2.4 - at) / 0.8)));
        // Claps start at least 4 ms apart, which moves the seed on by about 40 or more, so each
        // has its own noise. The filter frequency is drawn once per clap, not at each retuning.
        addNoise(s, at, 0.03, 0.35f * loud * (0.5f + when.unit()), uint32_t(at * 10000),
                 [](double t) { return attackDecay(t, 0.001, 0.006); },
                 [hz = 900.0 + 1600.0 * when.unit()](Biquad& f, double) { f.bandpass(hz, 1.2); });
    }
    return finish(s, 0.8f);
}

Samples whoosh(double from, double to)
{
    // Noise and a tone an octave lower sweep the same way, so swapping the two ends turns the
    // shrinking sound into the growing one.
    Samples s = silence(0.5);
    addNoise(s, 0.0, 0.5, 1.0f, 121, [](double t) { return swell(t, 0.5, 0.5); },
             [from, to](Biquad& f, double t) { f.bandpass(from * std::pow(to / from, t / 0.5), 2.0); });
    addGlide(s, 0.0, 0.45, from / 2.0, to / 2.0, 0.25f, 0.3);
    return finish(s, 0.6f);
}

Samples besmall() { return whoosh(2400.0, 500.0); }
Samples bebig() { return whoosh(500.0, 2400.0); }

Samples notification()
{
    Samples s = silence(1.3);
    const int notes[] = {88, 91, 96};
    for (int i = 0; i < 3; ++i)
        addBell(s, 0.13 * i, midiToHz(notes[i]), 1.0, 0.5f);
    return finish(s, 0.75f);
}

} // namespace

const std::vector<SoundEffect>& soundEffects()
{
    // Built on the first call and kept from then on, so the returned reference stays valid.
    static const std::vector<SoundEffect> effects = {
        {"sound/button.mp3", button},
        {"sound/camera.mp3", camera},
        {"sound/close.mp3", close},
        {"sound/popup.mp3", popup},
        {"sound/Common_menu.mp3", menu},
        {"sound/Common_click.mp3", click},
        {"sound/Common_SFX.mp3", sfx},
        {"sound/Common_straight.mp3", straight},
        {"sound/Common_spray.mp3", spray},
        {"sound/Common_sprinkle.mp3", sprinkle},
        {"sound/Common_scissors.mp3", scissors},
        {"sound/Common_brush.mp3", brush},
        {"sound/Common_change.mp3", change},
        {"sound/Common_new.mp3", fresh},
        {"sound/Common_star.mp3", star},
        {"sound/Common_cheer.mp3", cheer},
        {"sound/Common_besmall.mp3", besmall},
        {"sound/Common_bebig.mp3", bebig},
        {"sound/notifi.mp3", notification},
    };
    return effects;
}

} // namespace media
