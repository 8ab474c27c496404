#pragma once
// The sound output of a run: the sound device in a window, nothing headless, or a WAV file
// of the whole mix when --audio-out asks for one (headless or not).

#include <string>

namespace host {

// "" when the output is ready; otherwise why not (the host then stops).
std::string startAudio(bool headless, const std::string& wavPath);
// Moves the sound on to the current engine time; once per frame, after the clock moved.
void updateAudio();
// Completes the WAV file and lets go of the output.
void stopAudio();

} // namespace host
