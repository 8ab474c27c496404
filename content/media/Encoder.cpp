/*
 * Turns PCM or text into MP3 files by running outside programs, and skips a file whose inputs have
 * not changed. Each public encoder hashes its inputs with a recipe string, asks the MediaContext
 * whether the file is up to date, and remembers the hash only after a successful write, so a
 * failure is tried again next time. Speech goes from a text file through festival or espeak-ng,
 * and sometimes sox, into samples and then the same lame step as other sounds. Where a loudness is
 * asked for, the finished MP3 is decoded, measured and, if it is off, made again.
 */
#include "content/media/Encoder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/audio/SoundDecoder.h"

extern char** environ;

namespace media {
namespace fs = std::filesystem;
namespace {

// Bumped when the way files are made changes in a way the inputs do not show.
constexpr const char* kEncoderRecipe = "lame -q 5 v1";
// Hashed for spoken files together with kEncoderRecipe, so a change to either string makes them
// all again.
constexpr const char* kSpeechRecipe = "speech trim rms v6, measured after encoding";

// Slashes become underscores, so "a/b.mp3" with ".wav" gives "a_b.mp3.wav" in one flat folder. A
// folder that cannot be made is not reported here; the write that follows fails instead.
std::string scratchPath(const MediaContext& context, const std::string& relativePath, const char* suffix)
{
    std::string flat = relativePath;
    std::replace(flat.begin(), flat.end(), '/', '_');
    const fs::path folder = fs::path(context.cacheDir()) / "scratch";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return (folder / (flat + suffix)).string();
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return bool(out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())));
}

std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The loudness (RMS in dB of full scale) and the highest peak (0..1) of an encoded sound as the
// game decodes it; not ok when it does not decode.
struct DecodedLevel {
    bool ok = false;
    double rmsDb = -120.0;
    float peak = 0.0f;
};

DecodedLevel decodedLevel(const std::vector<uint8_t>& bytes)
{
    DecodedLevel level;
    const engine::DecodeResult decoded = engine::decodeSound(bytes.data(), bytes.size());
    if (!decoded.ok)
        return level;
    level.ok = true;
    if (decoded.sound.samples.empty())
        return level;
    double sum = 0.0;
    int highest = 0;
    for (const int16_t s : decoded.sound.samples) {
        sum += double(s) * double(s);
        highest = std::max(highest, std::abs(int(s)));
    }
    // Samples of all channels count alike. A steady 16384 gives 0.5, about -6 dB. Zero has no
    // logarithm, so very small values are set to -120, which is also what 1e-6 comes to.
    const double rms = std::sqrt(sum / double(decoded.sound.samples.size())) / 32768.0;
    level.rmsDb = rms > 1e-6 ? 20.0 * std::log10(rms) : -120.0;
    level.peak = float(highest) / 32768.0f;
    return level;
}

// Lowest byte first: 44 AC 00 00 reads as 0xAC44, or 44100. The caller must have checked that the
// bytes exist, and `bytes` may be at most 4.
uint32_t readLE(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(b[at + size_t(i)]) << (8 * i);
    return v;
}

// The fixed options are not hashed themselves; kEncoderRecipe stands for them and has to change
// with them, or old files still count as up to date.
std::vector<std::string> lameArgs(const Mp3Settings& s, const std::string& in, const std::string& out)
{
    return {"lame", "--quiet", "--noreplaygain", "-q", "5", "-b", std::to_string(s.kbps), "-m",
            s.channels == 1 ? "m" : "j", in, out};
}

// The MP3 of the PCM; empty (with the failure noted) when it cannot be made.
std::vector<uint8_t> lameBytes(MediaContext& context, const std::string& relativePath, const Samples& pcm,
                               const Mp3Settings& settings)
{
    const std::string wav = scratchPath(context, relativePath, ".wav");
    const std::string mp3 = scratchPath(context, relativePath, ".mp3");
    if (!writeFile(wav, wavBytes(pcm, settings.channels, settings.sampleRate))) {
        context.fail(relativePath, "cannot write " + wav);
        return {};
    }
    std::string error;
    const bool ok = runProgram(lameArgs(settings, wav, mp3), error);
    std::error_code ec;
    // Removed before the result is looked at, so the WAV goes after a failed run too. The
    // error_code form keeps a failed removal from throwing.
    fs::remove(wav, ec);
    if (!ok) {
        context.fail(relativePath, error);
        return {};
    }
    const std::vector<uint8_t> bytes = readFile(mp3);
    fs::remove(mp3, ec);
    if (bytes.empty())
        context.fail(relativePath, "lame wrote nothing");
    return bytes;
}

bool encodeWithLame(MediaContext& context, const std::string& relativePath, const Samples& pcm,
                    const Mp3Settings& settings)
{
    const std::vector<uint8_t> bytes = lameBytes(context, relativePath, pcm, settings);
    return !bytes.empty() && context.write(relativePath, bytes);
}

// The encoder's low-pass and quantisation take about half a decibel off the loudness, and its
// output overshoots the peaks it was given. The file is decoded as the game decodes it and, while
// it misses the target or comes near clipping, made again from the sound at a level corrected by
// what was missing and with its peaks bent lower. `make` gives the PCM at the target plus an
// offset, its peaks bent under a limit.
bool encodeAtLoudness(MediaContext& context, const std::string& relativePath,
                      const std::function<Samples(double offsetDb, float peakLimit)>& make, const Mp3Settings& settings,
                      double targetDb, float peakLimit)
{
    constexpr float kHighestPeak = 0.97f;
    // Corrections add up, because each pass starts again from the original sound. With a target of
    // -18 dB and a result of -18.5, 0.5 is missing and the next PCM is made for -17.5.
    double offset = 0.0;
    std::vector<uint8_t> bytes;
    // Four passes at most; if the last one still misses, its bytes are written all the same.
    for (int pass = 0; pass < 4; ++pass) {
        bytes = lameBytes(context, relativePath, make(offset, peakLimit), settings);
        if (bytes.empty())
            return false;
        const DecodedLevel level = decodedLevel(bytes);
        if (!level.ok) {
            context.fail(relativePath, "the encoded sound does not decode");
            return false;
        }
        const double missing = targetDb - level.rmsDb;
        // A silent sound measures -120 dB, so a target of -18 leaves 102 missing; counting that as
        // on target keeps the offset from growing pass after pass.
        const bool onTarget = std::abs(missing) < 0.05 || missing > 60.0; // silence stays silence
        if (onTarget && level.peak <= kHighestPeak)
            break;
        offset += missing;
        // A decoded peak of 1.0 multiplies the limit by 0.97 * 0.98, about 0.951; the extra two
        // percent leave room for the next encode to overshoot.
        if (level.peak > kHighestPeak)
            peakLimit *= kHighestPeak / level.peak * 0.98f;
    }
    return context.write(relativePath, bytes);
}

// Trims the silence espeak leaves around the words, brings the loudness to `targetDb`, fades the ends.
Samples tidySpeech(const Samples& speech, int sampleRate, double targetDb, float peakLimit)
{
    const float threshold = 0.01f;
    const auto first = std::find_if(speech.begin(), speech.end(), [&](float s) { return std::abs(s) > threshold; });
    const auto last = std::find_if(speech.rbegin(), speech.rend(), [&](float s) { return std::abs(s) > threshold; });
    // Nothing louder than the threshold means no words to find, so the samples go back as they
    // came, neither trimmed nor brought to the target.
    if (first == speech.cend())
        return speech;
    // Keeps 50 ms around the words, 1102 samples at 22050 Hz, so soft starts and endings below the
    // threshold are not cut off.
    const size_t margin = size_t(sampleRate / 20);
    const size_t begin = size_t(std::max<ptrdiff_t>(0, (first - speech.begin()) - ptrdiff_t(margin)));
    // `last` runs backwards, so rend() - last is one past the last loud sample: with 10 samples
    // and the last loud one at index 7 it is 8.
    const size_t end = std::min(speech.size(), size_t(speech.rend() - last) + margin);
    Samples out(speech.begin() + ptrdiff_t(begin), speech.begin() + ptrdiff_t(end));
    normalizeLoudness(out, targetDb, peakLimit);
    // Each end fades over 10 ms, or over half the sound if that is shorter, so the two fades
    // cannot overlap.
    const size_t fade = std::min(out.size() / 2, size_t(sampleRate / 100));
    for (size_t i = 0; i < fade; ++i) {
        out[i] *= float(i) / float(fade);
        out[out.size() - 1 - i] *= float(i) / float(fade);
    }
    return out;
}

} // namespace

// Starts the program without a shell, so spaces and quotes in arguments arrive unchanged, waits
// for it and succeeds only on exit status 0. `args` must hold at least the program's name, which
// is looked up in PATH. Its standard output is thrown away, while its error output still comes
// through.
bool runProgram(const std::vector<std::string>& args, std::string& error)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number instead of setting errno.
    if (spawned != 0) {
        error = args[0] + " cannot be started: " + std::strerror(spawned);
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = args[0] + ": lost its process";
            return false;
        }
    }
    // A program ended by a signal has no exit status and is reported as -1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = args[0] + " failed (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return false;
    }
    return true;
}

void encodeMp3(MediaContext& context, const std::string& relativePath, const Samples& pcm,
               const Mp3Settings& settings)
{
    InputHash hash;
    hash.add(kEncoderRecipe).add(&settings.channels, sizeof settings.channels);
    hash.add(&settings.sampleRate, sizeof settings.sampleRate).add(&settings.kbps, sizeof settings.kbps);
    hash.addVector(pcm);
    if (context.isUpToDate(relativePath, hash.value()))
        return;
    if (encodeWithLame(context, relativePath, pcm, settings))
        context.rememberHash(relativePath, hash.value());
}

void encodeMp3AtLoudness(MediaContext& context, const std::string& relativePath, const Samples& pcm,
                         const Mp3Settings& settings, double targetDb, float peakLimit)
{
    InputHash hash;
    // The extra words keep this hash apart from encodeMp3()'s for the same samples; target and
    // limit are hashed because they shape the result.
    hash.add(kEncoderRecipe).add("at loudness, measured after encoding").add(&targetDb, sizeof targetDb);
    hash.add(&peakLimit, sizeof peakLimit).add(&settings.channels, sizeof settings.channels);
    hash.add(&settings.sampleRate, sizeof settings.sampleRate).add(&settings.kbps, sizeof settings.kbps);
    hash.addVector(pcm);
    if (context.isUpToDate(relativePath, hash.value()))
        return;
    const auto atLevel = [&](double offsetDb, float limit) {
        Samples level = pcm;
        normalizeLoudness(level, targetDb + offsetDb, limit);
        return level;
    };
    if (encodeAtLoudness(context, relativePath, atLevel, settings, targetDb, peakLimit))
        context.rememberHash(relativePath, hash.value());
}

SpeechSettings speechSettingsFor(bool narrator, const std::string& language)
{
    SpeechSettings s;
    if (language != "en") {
        s.engine = SpeechSettings::Engine::Espeak;
        s.voice = language;
        // espeak-ng's Mandarin and Korean take their time over each syllable; a brisker customer
        // there ends every wish well inside the 8 s the arrival scene gives her
        const bool syllableTimed = language == "cmn-latn-pinyin" || language == "ko";
        // The narrator speaks at 158 in each of these languages; a customer gets 180 for "ko" and
        // 165 for "de".
        s.wordsPerMinute = narrator ? 158 : (syllableTimed ? 180 : 165);
        s.pitch = narrator ? 38 : 64;
        return s;
    }
    // 330 cents down multiplies the pitch by about 0.83, and a tempo of 0.94 makes the speech
    // about 6 percent longer. encodeSpeech() has sox apply both.
    if (narrator) {
        // the same natural voice, lower and a little slower: a storyteller beside the customer
        s.pitchCents = -330;
        s.tempo = 0.94;
    }
    return s;
}

namespace {

bool festivalMissing()
{
    // Probed once per process and kept, since each spoken file asks and the probe may start a
    // program.
    static const bool missing = [] {
        std::string error;
        std::error_code ec;
        return !fs::is_directory("/usr/share/festival/voices/us/cmu_us_slt_arctic_hts", ec) ||
               !runProgram({"text2wave", "-h"}, error);
    }();
    return missing;
}

bool soxMissing()
{
    static const bool missing = [] {
        std::string error;
        const bool absent = !runProgram({"sox", "--version"}, error);
        if (absent)
            std::fprintf(stderr, "media: sox is missing; the narrator speaks in the customer's voice\n");
        return absent;
    }();
    return missing;
}

// Speaks the text file into speechFile; false with the reason.
bool speak(const SpeechSettings& settings, const std::string& textFile, const std::string& speechFile, std::string& error)
{
    if (settings.engine == SpeechSettings::Engine::Festival && !festivalMissing())
        return runProgram({"text2wave", "-eval", "(voice_" + settings.voice + ")", "-o", speechFile, textFile}, error);
    // With the Festival engine chosen, this point is reached when its voice is missing.
    // settings.voice is then a festival name, so a fixed espeak-ng voice, speed and pitch are used
    // instead.
    const bool english = settings.engine == SpeechSettings::Engine::Festival;
    if (english) {
        static const bool warned = [] {
            std::fprintf(stderr, "media: festival's HTS voice is missing; speaking English with espeak-ng\n");
            return true;
        }();
        (void)warned;
    }
    return runProgram({"espeak-ng", "-v", english ? "en-us+f3" : settings.voice, "-s",
                       std::to_string(english ? 150 : settings.wordsPerMinute), "-p",
                       std::to_string(english ? 60 : settings.pitch), "-w", speechFile, "-f", textFile},
                      error);
}

} // namespace

void encodeSpeech(MediaContext& context, const std::string& relativePath, const std::string& text,
                  const SpeechSettings& settings)
{
    InputHash hash;
    hash.add(kSpeechRecipe).add(kEncoderRecipe).add(text).add(settings.voice);
    // Missing tools change the hash, by 10 without festival and 100 without sox, so speech is made
    // again once a tool is installed.
    const int engine = int(settings.engine) + (festivalMissing() ? 10 : 0) + (soxMissing() ? 100 : 0);
    hash.add(&engine, sizeof engine);
    hash.add(&settings.wordsPerMinute, sizeof settings.wordsPerMinute).add(&settings.pitch, sizeof settings.pitch);
    hash.add(&kVoicePeakLimit, sizeof kVoicePeakLimit);
    hash.add(&settings.pitchCents, sizeof settings.pitchCents).add(&settings.tempo, sizeof settings.tempo);
    hash.add(&settings.kbps, sizeof settings.kbps);
    if (context.isUpToDate(relativePath, hash.value()))
        return;

    // The text goes through a file, not the command line, so it can never read as an option.
    const std::string textFile = scratchPath(context, relativePath, ".txt");
    const std::string speechFile = scratchPath(context, relativePath, ".speech.wav");
    if (!writeFile(textFile, std::vector<uint8_t>(text.begin(), text.end()))) {
        context.fail(relativePath, "cannot write " + textFile);
        return;
    }
    std::string error;
    bool spoken = speak(settings, textFile, speechFile, error);
    std::error_code ec;
    fs::remove(textFile, ec);
    // `voiced` names the file to read next, raw or changed by sox, so the clean-up below has a
    // single file to remove.
    std::string voiced = speechFile;
    if (spoken && (settings.pitchCents != 0 || settings.tempo != 1.0) && !soxMissing()) {
        voiced = scratchPath(context, relativePath, ".voiced.wav");
        char tempo[32];
        std::snprintf(tempo, sizeof tempo, "%.3f", settings.tempo);
        spoken = runProgram({"sox", speechFile, voiced, "pitch", std::to_string(settings.pitchCents), "tempo", "-s", tempo},
                            error);
        fs::remove(speechFile, ec);
    }
    if (!spoken) {
        fs::remove(voiced, ec);
        context.fail(relativePath, error);
        return;
    }
    // The rate comes from the WAV header, and both the trimming and the MP3 settings follow it.
    int rate = 0;
    const Samples speech = readWavMono(readFile(voiced), rate);
    fs::remove(voiced, ec);
    if (speech.empty()) {
        context.fail(relativePath, "the speech engine gave no speech");
        return;
    }
    const Mp3Settings mp3{1, rate, settings.kbps};
    const auto atLevel = [&](double offsetDb, float peakLimit) {
        return tidySpeech(speech, rate, kVoiceRmsDb + offsetDb, peakLimit);
    };
    if (encodeAtLoudness(context, relativePath, atLevel, mp3, kVoiceRmsDb, kVoicePeakLimit))
        context.rememberHash(relativePath, hash.value());
}

// Walks the chunks and accepts mono 16-bit samples; other layouts, or no data chunk, give an empty
// result. sampleRate is set once a fmt chunk is read, even if the rest then fails.
Samples readWavMono(const std::vector<uint8_t>& b, int& sampleRate)
{
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return {};
    int channels = 0, bits = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = readLE(b, at + 4, 4);
        const size_t body = at + 8;
        // espeak streams its output and may leave the data size at its placeholder.
        const size_t available = std::min<size_t>(size, b.size() - body);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && available >= 16) {
            channels = int(readLE(b, body + 2, 2));
            sampleRate = int(readLE(b, body + 4, 4));
            bits = int(readLE(b, body + 14, 2));
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // Both are still 0 when no fmt chunk came first, so that order is refused too.
            if (channels != 1 || bits != 16)
                return {};
            // An odd last byte is dropped. The int16_t cast below restores the sign, so 0x8000
            // becomes -1.0.
            Samples out(available / 2);
            for (size_t i = 0; i < out.size(); ++i)
                out[i] = float(int16_t(readLE(b, body + i * 2, 2))) / 32768.0f;
            return out;
        }
        // Chunks are padded to an even length, so a size of 5 moves on by 6. The declared size is
        // used, not the clamped one, so a chunk that claims to run past the end finishes the loop.
        at = body + size + (size & 1);
    }
    return {};
}

} // namespace media
