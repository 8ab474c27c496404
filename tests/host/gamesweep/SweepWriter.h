#pragma once
// Writes one stretch of random play of the whole game as an automation script, the same for the
// same seed and stretch: from the start screen into the salon, then one or two outings (a level
// from the list through the customer's arrival, styling and the result dialog; free styling; the
// photo wall; a photo for the album; home), with a restless child's taps, drags, keys and trips
// to the background mixed in. The way through the game taps the next step's nodes by name, each
// right after a state file; when the random play took a node out of sight, the stretch is
// planned anew from the screen that state file shows (see replanStretch).

#include <cstdint>
#include <string>
#include <vector>

namespace sweep {

// What the game's store held before the stretch: the levels the list opens and the photos the
// wall dialog shows, so that the outings mostly ask for what is there.
struct StartHints {
    int nowGameLevel = 1;
    int albumPhotos = 0;
};

// The screens the play tells apart.
enum class Screen { Start, Welcome, Salon, List, Arrival, Styling, Result, Wall, Snapshot, Dialog, Loading };

struct ScriptLine {
    std::string text;
    int outing = 0;      // 0 before the first outing
    bool onNode = false; // a tapnode or dragnode line
};

struct Stretch {
    std::vector<ScriptLine> lines;
    double gameSeconds = 0; // the time the lines take when every one is played
    std::string text() const;
};

Stretch writeStretch(uint64_t seed, int index, const StartHints& hints);

// The line (1-based, as the host names it) asked for a node that was not on the screen `now`:
// the lines before it stay, and the rest becomes the way back to the salon from that screen and
// one more outing, the same for the same seed, stretch and attempt. False when the line is not a
// node line of the stretch.
bool replanStretch(Stretch& stretch, int lineNumber, Screen now, uint64_t seed, int index, int attempt,
                   const StartHints& hints);

} // namespace sweep
