/*
 * Turns tunes written as text into loopable stereo PCM. renderTune() first checks that every bar
 * is full, then parses melody and chords into events timed in beats. The events are played as
 * bells, pads, bass and percussion into one buffer that is longer than the loop, and what rings
 * past the end is folded back onto the start. Last, the two channels are interleaved and brought
 * to the music level. Errors come back as text in the error argument, together with an empty
 * result.
 */
#include "content/media/Music.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

namespace media {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// "Jingle Bells" (1857): verse and chorus, in C major.
constexpr const char* kJingleMelody =
    "G4:1 E5:1 D5:1 C5:1 | G4:3 G4:0.5 G4:0.5 | G4:1 E5:1 D5:1 C5:1 | A4:4 |"
    "A4:1 F5:1 E5:1 D5:1 | B4:4 | G5:1 G5:1 F5:1 D5:1 | E5:4 |"
    "G4:1 E5:1 D5:1 C5:1 | G4:4 | G4:1 E5:1 D5:1 C5:1 | A4:3 A4:1 |"
    "A4:1 F5:1 E5:1 D5:1 | G5:1 G5:1 G5:1 G5:1 | A5:1 G5:1 F5:1 D5:1 | C5:2 R:2 |"
    "E5:1 E5:1 E5:2 | E5:1 E5:1 E5:2 | E5:1 G5:1 C5:1.5 D5:0.5 | E5:4 |"
    "F5:1 F5:1 F5:1.5 F5:0.5 | F5:1 E5:1 E5:1 E5:0.5 E5:0.5 | E5:1 D5:1 D5:1 E5:1 | D5:2 G5:2 |"
    "E5:1 E5:1 E5:2 | E5:1 E5:1 E5:2 | E5:1 G5:1 C5:1.5 D5:0.5 | E5:4 |"
    "F5:1 F5:1 F5:1 F5:1 | F5:1 E5:1 E5:1 E5:0.5 E5:0.5 | G5:1 G5:1 F5:1 D5:1 | C5:4 |";
// Bars are split at '|', and a chord without a length fills its bar. There are 32 bars here, 128
// beats, and the melody must come to the same total or renderTune() refuses the tune.
constexpr const char* kJingleChords =
    "C | C | C | F | Dm | G | G7 | C | C | C | C | F | Dm | G | G7 | C |"
    "C | C | C | C | F | C | D7 | G7 | C | C | C | C | F | C | G7 | C |";

// "We Wish You a Merry Christmas" (traditional), in G major, 3/4. The pick-up note of the first
// line closes the loop, so the tune runs on into itself.
constexpr const char* kWishMelody =
    "G4:1 G4:0.5 A4:0.5 G4:0.5 F#4:0.5 | E4:1 C4:1 E4:1 | A4:1 A4:0.5 B4:0.5 A4:0.5 G4:0.5 | F#4:1 D4:1 D4:1 |"
    "B4:1 B4:0.5 C5:0.5 B4:0.5 A4:0.5 | G4:1 E4:1 D4:0.5 D4:0.5 | E4:1 A4:1 F#4:1 | G4:2 D4:1 |"
    "G4:1 G4:1 G4:1 | F#4:2 F#4:1 | G4:1 F#4:1 E4:1 | D4:2 A4:1 |"
    "B4:1 A4:1 G4:1 | D5:1 D4:1 D4:0.5 D4:0.5 | E4:1 A4:1 F#4:1 | G4:2 D4:1 |"
    "G4:1 G4:0.5 A4:0.5 G4:0.5 F#4:0.5 | E4:1 C4:1 E4:1 | A4:1 A4:0.5 B4:0.5 A4:0.5 G4:0.5 | F#4:1 D4:1 D4:1 |"
    "B4:1 B4:0.5 C5:0.5 B4:0.5 A4:0.5 | G4:1 E4:1 D4:0.5 D4:0.5 | E4:1 A4:1 F#4:1 | G4:2 D4:1 |"
    "G4:1 G4:0.5 A4:0.5 G4:0.5 F#4:0.5 | E4:1 C4:1 E4:1 | A4:1 A4:0.5 B4:0.5 A4:0.5 G4:0.5 | F#4:1 D4:1 D4:1 |"
    "B4:1 B4:0.5 C5:0.5 B4:0.5 A4:0.5 | G4:1 E4:1 D4:0.5 D4:0.5 | E4:1 A4:1 F#4:1 | G4:2 D4:1 |";
// Where a bar holds two chords each gives its beats: C:1 D7:2 makes the 3 beats of the bar.
constexpr const char* kWishChords =
    "G | C | A7 | D | B7 | Em | C:1 D7:2 | G |"
    "G | D | Em | D | G | D7 | C:1 D7:2 | G |"
    "G | C | A7 | D | B7 | Em | C:1 D7:2 | G |"
    "G | C | A7 | D | B7 | Em | C:1 D7:2 | G |";

// Semitones above C. Only capital letters are notes, which leaves a small 'b' free to mean flat.
int pitchClass(char letter)
{
    switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
    }
}

// "F#4" -> 66; -1 when it is no note name.
int noteNumber(const std::string& name)
{
    if (name.size() < 2 || pitchClass(name[0]) < 0)
        return -1;
    int pc = pitchClass(name[0]);
    size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') {
        pc += name[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one octave digit, 0 to 8, must end the name, so "F#" and "F#44" are both refused.
    if (at >= name.size() || name[at] < '0' || name[at] > '8' || at + 1 != name.size())
        return -1;
    // Octave 4 starts at 60, so F#4 is 12 * 5 + 6 = 66. Readable names give 11 (Cb0) to 120 (B#8),
    // so -1 can never be a real note.
    return 12 * (name[at] - '0' + 1) + pc;
}

// Start and length are in beats, not seconds; renderTune() applies the tempo.
struct ChordEvent {
    double beat;
    double length;
    int root;             // midi number in octave 2
    std::vector<int> pad; // midi numbers around middle C
};

// "D7", "Em", "C": root and quality; false when the name cannot be read.
bool chordNotes(const std::string& name, int& root, std::vector<int>& pad)
{
    if (name.empty() || pitchClass(name[0]) < 0)
        return false;
    int pc = pitchClass(name[0]);
    size_t at = 1;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b'))
        pc += name[at++] == '#' ? 1 : -1;
    const std::string quality = name.substr(at);
    std::vector<int> intervals;
    if (quality.empty())
        intervals = {0, 4, 7};
    else if (quality == "m")
        intervals = {0, 3, 7};
    else if (quality == "7")
        intervals = {0, 4, 7, 10};
    else
        return false;
    // C++ keeps the sign in %, so 12 is added and the remainder taken again. Cb has pc -1, which
    // becomes 11 and gives root 47 instead of 35.
    root = 36 + ((pc % 12) + 12) % 12;
    pad.clear();
    // Close voicing kept between G3 and G4 so the chords move little.
    for (const int i : intervals) {
        // Moves each chord note into 55..66 whatever its octave. For D7 (pc 2) the intervals 0, 4,
        // 7, 10 give 62, 66, 57, 60, so the list is not in rising order.
        int note = 55 + ((pc + i - 55) % 12 + 12) % 12;
        pad.push_back(note);
    }
    return true;
}

// The beat counter runs on across bars, so each chord gets its start from the summed lengths
// before it. One unknown name discards the whole list.
std::vector<ChordEvent> parseChords(const Tune& tune, std::string& error)
{
    std::vector<ChordEvent> chords;
    std::istringstream bars(tune.chords);
    std::string bar;
    double beat = 0.0;
    while (std::getline(bars, bar, '|')) {
        std::istringstream tokens(bar);
        std::string token;
        std::vector<std::pair<std::string, double>> parts;
        while (tokens >> token) {
            const size_t colon = token.find(':');
            parts.emplace_back(token.substr(0, colon),
                               colon == std::string::npos ? double(tune.beatsPerBar) : std::atof(token.c_str() + colon + 1));
        }
        for (const auto& [name, length] : parts) {
            ChordEvent chord{beat, length, 0, {}};
            if (!chordNotes(name, chord.root, chord.pad)) {
                error = "unknown chord \"" + name + "\"";
                return {};
            }
            chords.push_back(chord);
            beat += length;
        }
    }
    return chords;
}

// Left and right always have the same length, which the loops over the mix rely on.
struct Stereo {
    Samples left, right;
    explicit Stereo(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    void add(size_t frame, float value, float pan) // pan -1 left .. 1 right
    {
        // Sound past the end of the buffer is dropped, so instruments may ring longer than the
        // mix.
        if (frame >= left.size())
            return;
        // The squares of the two gains add up to 1, so power stays the same wherever the sound
        // sits. In the centre both are about 0.707; at pan 0.3 they are about 0.592 and 0.806. Pan
        // must stay within -1..1, or a square root goes negative.
        left[frame] += value * float(std::sqrt(0.5 * (1.0 - pan)));
        right[frame] += value * float(std::sqrt(0.5 * (1.0 + pan)));
    }
};

void addMono(Stereo& mix, const Samples& voice, size_t at, float pan)
{
    for (size_t i = 0; i < voice.size(); ++i)
        mix.add(at + i, voice[i], pan);
}

void addPadNote(Stereo& mix, size_t at, double hz, double seconds, float gain)
{
    // The note sounds for its length and then fades with a time constant of 0.6 / 4 = 0.15 s. When
    // the frames run out it is down to e^-4, about 2 percent, so the cut is hardly heard.
    const double release = 0.6;
    const size_t frames = size_t(secondsToFrames(seconds + release));
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSampleRate;
        double env = std::min(1.0, t / 0.3);
        if (t > seconds)
            env *= std::exp(-(t - seconds) / (release / 4.0));
        const double wobble = 1.0 + 0.003 * sineTurns(0.7 * t);
        // Soft harmonics (1/h^2): a mellow tone; the two sides slightly apart for width.
        static const WaveTable pad({1.0, 1.0 / 4, 1.0 / 9, 1.0 / 16, 1.0 / 25});
        const double l = pad(hz * t * 1.002 * wobble), r = pad(hz * t * 0.998);
        // These writes go straight to the channels and not through Stereo::add, so the end of the
        // buffer has to be checked here.
        if (at + i >= mix.left.size())
            break;
        mix.left[at + i] += float(l * env * gain);
        mix.right[at + i] += float(r * env * gain);
    }
}

void addBass(Stereo& mix, size_t at, double hz, double seconds, float gain)
{
    const size_t frames = size_t(secondsToFrames(seconds + 0.3));
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSampleRate;
        double env = std::min(1.0, t / 0.01) * std::exp(-t / 0.6);
        // The extra 0.3 s is six time constants of this fade, enough to bring the note close to
        // nothing before it stops.
        if (t > seconds)
            env *= std::exp(-(t - seconds) / 0.05);
        const double tone = sineTurns(hz * t) + 0.3 * sineTurns(2 * hz * t);
        mix.add(at + i, float(tone * env * gain), 0.0f);
    }
}

// Noise and filter start fresh for every shake. The caller passes a different seed for each beat,
// so the shakes do not all use the same one.
void addSleighBells(Stereo& mix, size_t at, float gain, uint32_t seed)
{
    Noise noise(seed);
    Biquad high;
    high.highpass(6500, 0.7);
    const size_t frames = size_t(secondsToFrames(0.12));
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSampleRate;
        // A shake is three quick jingles.
        const double env = attackDecay(t, 0.002, 0.015) + 0.6 * attackDecay(t - 0.03, 0.002, 0.015) +
                           0.35 * attackDecay(t - 0.06, 0.002, 0.02);
        mix.add(at + i, high.process(noise.bipolar()) * float(env) * gain, 0.3f);
    }
}

} // namespace

// Bar lines become spaces, so only the lengths place the notes; checkBars() is what tests the
// bars. A rest is kept as an event with midi -1, because its length still moves the beat forward.
std::vector<NoteEvent> parseMelody(const std::string& text, std::string& error)
{
    std::vector<NoteEvent> notes;
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), '|', ' ');
    std::istringstream tokens(spaced);
    std::string token;
    double beat = 0.0;
    while (tokens >> token) {
        const size_t colon = token.find(':');
        char* end = nullptr;
        const double length = colon == std::string::npos ? 0.0 : std::strtod(token.c_str() + colon + 1, &end);
        const std::string name = token.substr(0, colon);
        const int midi = name == "R" ? -1 : noteNumber(name);
        // Refuses a missing, zero or negative length, trailing characters as in "G4:1x", and any
        // unknown name other than R.
        if (length <= 0.0 || (end && *end != '\0') || (midi < 0 && name != "R")) {
            error = "cannot read \"" + token + "\"";
            return {};
        }
        notes.push_back({beat, length, midi});
        beat += length;
    }
    return notes;
}

const std::vector<Tune>& tunes()
{
    // At their tempos the loops last 128 * 60 / 140, about 54.9 s, and 96 * 60 / 150 = 38.4 s.
    static const std::vector<Tune> list = {
        {"sound/bgm_1.mp3", 140.0, 4, kJingleMelody, kJingleChords, true},
        {"sound/bgm_2.mp3", 150.0, 3, kWishMelody, kWishChords, false},
    };
    return list;
}

// A melody that cannot be read counts as 0 beats and its error is dropped, so callers should parse
// it themselves first, as renderTune() does.
double tuneBeats(const Tune& tune)
{
    std::string error;
    double beats = 0.0;
    for (const NoteEvent& n : parseMelody(tune.melody, error))
        beats += n.length;
    return beats;
}

bool checkBars(const Tune& tune, std::string& error)
{
    for (const char* text : {tune.melody, tune.chords}) {
        std::istringstream bars(text);
        std::string bar;
        int number = 0;
        while (std::getline(bars, bar, '|')) {
            ++number;
            std::istringstream tokens(bar);
            std::string token;
            double beats = 0.0;
            int count = 0;
            while (tokens >> token) {
                const size_t colon = token.find(':');
                beats += colon == std::string::npos ? double(tune.beatsPerBar) : std::atof(token.c_str() + colon + 1);
                ++count;
            }
            // Blank bars are passed over but still numbered. The small tolerance lets lengths that
            // are not exact in binary, such as thirds, still fill a bar.
            if (count > 0 && std::abs(beats - tune.beatsPerBar) > 1e-9) {
                // Comparing the pointers is enough to tell which text is being read, since text is
                // a copy of one of the two.
                error = tune.file + ": bar " + std::to_string(number) + (text == tune.melody ? " of the melody" : " of the chords") +
                        " has " + std::to_string(beats) + " beats";
                return false;
            }
        }
    }
    return true;
}

Samples renderTune(const Tune& tune, std::string& error)
{
    // Must come first: parseChords() takes the lengths as they are, and the percussion loop counts
    // on whole bars.
    if (!checkBars(tune, error))
        return {};
    const std::vector<NoteEvent> melody = parseMelody(tune.melody, error);
    const std::vector<ChordEvent> chords = parseChords(tune, error);
    if (melody.empty() || chords.empty())
        return {};
    if (std::abs(chords.back().beat + chords.back().length - tuneBeats(tune)) > 1e-9) {
        error = tune.file + ": the chords and the melody differ in length";
        return {};
    }
    const double secondsPerBeat = 60.0 / tune.beatsPerMinute;
    const double loopBeats = tuneBeats(tune);
    const size_t loopFrames = size_t(secondsToFrames(loopBeats * secondsPerBeat));
    // Room for what rings past the loop. Bells are asked to ring 1.2 s beyond their note and the
    // echo starts half a beat late, about 1.4 s in all, so 4 s is ample.
    const size_t tailFrames = size_t(secondsToFrames(4.0));
    Stereo mix(loopFrames + tailFrames);
    const auto frameAt = [&](double beat) { return size_t(secondsToFrames(beat * secondsPerBeat)); };

    for (const NoteEvent& note : melody) {
        if (note.midi < 0)
            continue;
        const double ring = note.length * secondsPerBeat + 1.2;
        const size_t at = frameAt(note.beat);
        Samples bell, echo, octave;
        addBell(bell, 0.0, midiToHz(note.midi), ring, 0.32f, 0.9);
        addMono(mix, bell, at, 0.0f);
        // A quiet echo an eighth later, to the side, and a faint octave above, for sparkle.
        addBell(echo, 0.0, midiToHz(note.midi), ring, 0.08f, 0.7);
        addMono(mix, echo, frameAt(note.beat + 0.5), -0.6f);
        addBell(octave, 0.0, midiToHz(note.midi + 12), ring * 0.6, 0.06f, 0.6);
        addMono(mix, octave, at, 0.5f);
    }
    for (const ChordEvent& chord : chords) {
        for (const int note : chord.pad)
            addPadNote(mix, frameAt(chord.beat), midiToHz(note), chord.length * secondsPerBeat, 0.035f);
        const double barBeats = chord.length;
        // The root is held for at most two beats, cut to nine tenths to leave a gap. A 4-beat C
        // plays 36 for 1.8 beats, then the fifth, 43, from the third beat; chords in 3/4 get the
        // root alone.
        addBass(mix, frameAt(chord.beat), midiToHz(chord.root), std::min(barBeats, 2.0) * secondsPerBeat * 0.9, 0.22f);
        if (tune.beatsPerBar == 4 && barBeats >= 4.0)
            addBass(mix, frameAt(chord.beat + 2.0), midiToHz(chord.root + 7), 1.8 * secondsPerBeat, 0.18f);
    }
    const double totalBars = loopBeats / tune.beatsPerBar;
    for (int bar = 0; bar < int(totalBars); ++bar) {
        for (int beat = 0; beat < tune.beatsPerBar; ++beat) {
            const double at = bar * tune.beatsPerBar + beat;
            // The second and fourth beats of a 4/4 bar are louder. The seed comes from the beat
            // number: beat 0 gives 1, beat 1 gives 8. A tune without sleigh bells gets one soft
            // ping at the start of each bar.
            if (tune.sleighBells)
                addSleighBells(mix, frameAt(at), beat % 2 == 1 ? 0.16f : 0.1f, uint32_t(at * 7 + 1));
            else if (beat == 0) {
                Samples ting;
                addPing(ting, 0.0, 3950.0, 0.5, 0.03f);
                addMono(mix, ting, frameAt(at), 0.4f);
            }
        }
    }

    // Fold what rings past the end onto the beginning: played in a loop, the seam is silent.
    for (size_t i = loopFrames; i < mix.left.size(); ++i) {
        // In the 38.4 s loop, sound at 38.9 s is added at 0.5 s. The remainder also wraps a tail
        // longer than the loop itself.
        mix.left[i % loopFrames] += mix.left[i];
        mix.right[i % loopFrames] += mix.right[i];
    }
    Samples stereo(loopFrames * 2);
    for (size_t i = 0; i < loopFrames; ++i) {
        stereo[2 * i] = mix.left[i];
        stereo[2 * i + 1] = mix.right[i];
    }
    // Levelling waits until after the fold, which adds sound to the beginning. Both channels sit
    // in one buffer and are levelled together. The target lies kMusicUnderVoicesDb below the
    // voices.
    normalize(stereo, 1.0f);
    softClip(stereo);
    normalizeLoudness(stereo, kVoiceRmsDb - kMusicUnderVoicesDb, kMusicPeakLimit);
    return stereo;
}

} // namespace media
