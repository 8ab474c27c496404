#pragma once
// The outside tools: lame (PCM to MP3), festival and espeak-ng (text to speech), sox (pitch). Both run as child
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

// Writes relativePath as MP3 whose decoded sound sits at the RMS loudness targetDb (the PCM is
// brought there with its peaks bent under peakLimit, and made up for what the encoder takes off).
void encodeMp3AtLoudness(MediaContext& context, const std::string& relativePath, const Samples& pcm,
                         const Mp3Settings& settings, double targetDb, float peakLimit);

// English is spoken by festival's HTS voice; other languages (and English where festival is
// missing) by espeak-ng. A pitch shift (sox) gives one voice a second, distinct speaker.
struct SpeechSettings {
    enum class Engine { Festival, Espeak };
    Engine engine = Engine::Festival;
    std::string voice = "cmu_us_slt_arctic_hts"; // festival voice, or espeak-ng voice
    int wordsPerMinute = 150;                   // espeak-ng only
    int pitch = 60;                             // espeak-ng only, 0..99
    int pitchCents = 0;                         // shift after speaking; 0 leaves the voice as it is
    double tempo = 1.0;                         // speed after speaking, with the pitch kept
    int kbps = 48;
};

// The voice of a speaker in a language ("en" or an espeak-ng language such as "cmn").
SpeechSettings speechSettingsFor(bool narrator, const std::string& language);

// Speaks the text into relativePath (MP3) at the voices' loudness, unless the text and settings
// are unchanged.
void encodeSpeech(MediaContext& context, const std::string& relativePath, const std::string& text,
                  const SpeechSettings& settings);

// Mono 16-bit PCM WAV as floats with its rate; empty when the bytes are not such a file.
Samples readWavMono(const std::vector<uint8_t>& bytes, int& sampleRate);

} // namespace media
