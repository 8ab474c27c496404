#pragma once
// The two background tunes, arranged from public-domain Christmas melodies for bells, a soft pad
// and a bass. Each is one seamless loop: what rings past the end is folded onto the beginning.

#include <string>
#include <vector>

#include "content/media/Synth.h"

namespace media {

struct Tune {
    std::string file;       // relative to the asset tree
    double beatsPerMinute;
    int beatsPerBar;
    const char* melody;     // "E5:1 G5:0.5 R:1 |" notes with lengths in beats; R rests; | marks bars
    const char* chords;     // "C F:2 G7:2 |" a chord per bar, or with lengths in beats
    bool sleighBells;
};

struct NoteEvent {
    double beat;   // from the loop's start
    double length; // in beats
    int midi;      // -1 for a rest
};

// Notes of a melody text; none (and `error` set) when a token cannot be read.
std::vector<NoteEvent> parseMelody(const std::string& text, std::string& error);

const std::vector<Tune>& tunes();
// False (and `error` set) when a bar of the melody or the chords has the wrong number of beats.
bool checkBars(const Tune& tune, std::string& error);
// Interleaved stereo, exactly one loop long; empty (and `error` set) when the tune's text is bad.
Samples renderTune(const Tune& tune, std::string& error);
// The loop's length in beats (the melody's total).
double tuneBeats(const Tune& tune);

} // namespace media
