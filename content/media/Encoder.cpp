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
#include <iterator>

extern char** environ;

namespace media {
namespace fs = std::filesystem;
namespace {

// Bumped when the way files are made changes in a way the inputs do not show.
constexpr const char* kEncoderRecipe = "lame -q 5 v1";
constexpr const char* kSpeechRecipe = "speech trim rms v2";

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

uint32_t readLE(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(b[at + size_t(i)]) << (8 * i);
    return v;
}

std::vector<std::string> lameArgs(const Mp3Settings& s, const std::string& in, const std::string& out)
{
    return {"lame", "--quiet", "--noreplaygain", "-q", "5", "-b", std::to_string(s.kbps), "-m",
            s.channels == 1 ? "m" : "j", in, out};
}

bool encodeWithLame(MediaContext& context, const std::string& relativePath, const Samples& pcm,
                    const Mp3Settings& settings)
{
    const std::string wav = scratchPath(context, relativePath, ".wav");
    const std::string mp3 = scratchPath(context, relativePath, ".mp3");
    if (!writeFile(wav, wavBytes(pcm, settings.channels, settings.sampleRate))) {
        context.fail(relativePath, "cannot write " + wav);
        return false;
    }
    std::string error;
    const bool ok = runProgram(lameArgs(settings, wav, mp3), error);
    std::error_code ec;
    fs::remove(wav, ec);
    if (!ok) {
        context.fail(relativePath, error);
        return false;
    }
    const std::vector<uint8_t> bytes = readFile(mp3);
    fs::remove(mp3, ec);
    if (bytes.empty()) {
        context.fail(relativePath, "lame wrote nothing");
        return false;
    }
    return context.write(relativePath, bytes);
}

// Trims the silence espeak leaves around the words, evens the loudness, fades the ends.
Samples tidySpeech(Samples speech, int sampleRate)
{
    const float threshold = 0.01f;
    const auto first = std::find_if(speech.begin(), speech.end(), [&](float s) { return std::abs(s) > threshold; });
    const auto last = std::find_if(speech.rbegin(), speech.rend(), [&](float s) { return std::abs(s) > threshold; });
    if (first == speech.end())
        return speech;
    const size_t margin = size_t(sampleRate / 20);
    const size_t begin = size_t(std::max<ptrdiff_t>(0, (first - speech.begin()) - ptrdiff_t(margin)));
    const size_t end = std::min(speech.size(), size_t(speech.rend() - last) + margin);
    Samples out(speech.begin() + ptrdiff_t(begin), speech.begin() + ptrdiff_t(end));
    normalizeLoudness(out, kVoiceRmsDb, 0.97f);
    const size_t fade = std::min(out.size() / 2, size_t(sampleRate / 100));
    for (size_t i = 0; i < fade; ++i) {
        out[i] *= float(i) / float(fade);
        out[out.size() - 1 - i] *= float(i) / float(fade);
    }
    return out;
}

} // namespace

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

SpeechSettings speechSettingsFor(bool narrator, const std::string& language)
{
    SpeechSettings s;
    if (language != "en") {
        s.engine = SpeechSettings::Engine::Espeak;
        s.voice = language;
        s.wordsPerMinute = narrator ? 158 : 165;
        s.pitch = narrator ? 38 : 64;
        return s;
    }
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
    const int engine = int(settings.engine) + (festivalMissing() ? 10 : 0) + (soxMissing() ? 100 : 0);
    hash.add(&engine, sizeof engine);
    hash.add(&settings.wordsPerMinute, sizeof settings.wordsPerMinute).add(&settings.pitch, sizeof settings.pitch);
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
    int rate = 0;
    const Samples speech = readWavMono(readFile(voiced), rate);
    fs::remove(voiced, ec);
    if (speech.empty()) {
        context.fail(relativePath, "the speech engine gave no speech");
        return;
    }
    const Mp3Settings mp3{1, rate, settings.kbps};
    if (encodeWithLame(context, relativePath, tidySpeech(speech, rate), mp3))
        context.rememberHash(relativePath, hash.value());
}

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
            if (channels != 1 || bits != 16)
                return {};
            Samples out(available / 2);
            for (size_t i = 0; i < out.size(); ++i)
                out[i] = float(int16_t(readLE(b, body + i * 2, 2))) / 32768.0f;
            return out;
        }
        at = body + size + (size & 1);
    }
    return {};
}

} // namespace media
