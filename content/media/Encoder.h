#pragma once
// The two outside tools: lame (PCM to MP3) and espeak-ng (text to speech). Both run as child
// processes from an argument vector (never through a shell), so no text can change the command.
// Each encode is skipped when its inputs hash the same as when the file was last made.

#include <string>
#include <vector>

#include "content/media/MediaContext.h"
#include "content/media/Synth.h"

namespace media {

struct Mp3Settings {
    int channels = 1;
    int sampleRate = kSampleRate;
    int kbps = 96;
};

// Runs the program with the arguments; false with a reason when it cannot start or fails.
bool runProgram(const std::vector<std::string>& args, std::string& error);

// Writes relativePath as MP3 made from the PCM, unless it is already up to date.
void encodeMp3(MediaContext& context, const std::string& relativePath, const Samples& pcm,
               const Mp3Settings& settings);

struct SpeechSettings {
    std::string voice = "en-us+f3";
    int wordsPerMinute = 150;
    int pitch = 60;
    int kbps = 48;
};

// Speaks the text into relativePath (MP3), unless the text and settings are unchanged.
void encodeSpeech(MediaContext& context, const std::string& relativePath, const std::string& text,
                  const SpeechSettings& settings);

// Mono 16-bit PCM WAV as floats with its rate; empty when the bytes are not such a file.
Samples readWavMono(const std::vector<uint8_t>& bytes, int& sampleRate);

} // namespace media
