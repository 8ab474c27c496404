#pragma once
// Writes one stretch of random play of the whole game as an automation script, the same for the
// same seed and stretch: from the start screen into the salon, then one or two outings (a level
// from the list through the customer's arrival, styling and the result dialog; free styling; the
// photo wall; a photo for the album; home), with a restless child's taps, drags, keys and trips
// to the background mixed in. The way through the game taps the next step's nodes by name; a
// node the random play took out of sight ends that outing (see markOutingMissed).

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

// The line (1-based, as the host names it) asked for a node that was not on the screen: it and
// every later node line of its outing become comments, so the rest of the stretch plays on.
// False when the line is not a node line of the stretch.
bool markOutingMissed(Stretch& stretch, int lineNumber);

} // namespace sweep
