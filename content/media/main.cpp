// frostlocks-gen-media: sounds, particle files, shaders and the dye colour table.
//   frostlocks-gen-media --out <assets> --source <repo>/content [--only FAMILY]...
// Families: texts shaders hsv music particles effects voices.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "content/common/Output.h"
#include "content/media/Encoder.h"
#include "content/media/HsvTable.h"
#include "content/media/MediaContext.h"
#include "content/media/ParticleFiles.h"
#include "content/media/Music.h"
#include "content/media/Shaders.h"
#include "content/media/SoundEffects.h"
#include "content/media/Voices.h"
#include "content/media/WorkPool.h"

namespace media {
namespace fs = std::filesystem;

// The hand-written texts travel with the assets so the game can read them at run time.
void scheduleTexts(MediaContext& context, WorkPool&)
{
    const fs::path folder = fs::path(context.sourceDir()) / "texts";
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        // The recursive walk also yields the language folders themselves, which have no bytes to
        // copy.
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The path relative to the texts folder keeps the language subfolders, and the generic
        // form uses forward slashes on any platform: "texts/fr-fr/voice_lines.tsv".
        context.write("texts/" + fs::relative(entry.path(), folder).generic_string(), bytes);
    }
}

void scheduleShaders(MediaContext& context, WorkPool&)
{
    // Written at once on the calling thread; the pool is not used for this family.
    for (const ShaderFile& shader : shaderFiles())
        context.write(shader.path, shader.source);
}

void scheduleHsv(MediaContext& context, WorkPool& pool)
{
    // The job keeps a reference to the context, so the context has to outlive the pool; `main`
    // declares them in that order.
    pool.add([&context] { context.write("game/json/hsv.json", hsvJson(hsvEntries())); });
}

void scheduleParticles(MediaContext& context, WorkPool& pool)
{
    // Emitter files and pictures are two separate jobs, so a second worker can draw while the
    // first writes.
    pool.add([&context] {
        for (const ParticleEmitter& emitter : particleEmitters())
            context.write(emitter.file, particlePlist(emitter));
    });
    pool.add([&context] {
        // <out>/../contact-sheets/, beside the art's sheets.
        writeParticleSheet((fs::path(context.cacheDir()).parent_path().parent_path() / "contact-sheets" / "particles.png").string());
        for (const ParticleTexture& texture : particleTextures()) {
            // An empty picture is recorded as a failure and the loop goes on, so one bad texture
            // does not hold back the others.
            if (texture.png.empty())
                context.fail(texture.file, "cannot be drawn");
            else
                context.write(texture.file, texture.png);
        }
    });
}

void scheduleEffects(MediaContext& context, WorkPool& pool)
{
    // The jobs refer to the list's own elements, so the list must stay alive until the pool has
    // finished. The samples are made inside the job, which spreads that work over the workers.
    for (const SoundEffect& effect : soundEffects())
        pool.add([&context, &effect] { encodeMp3(context, effect.file, effect.make(), Mp3Settings{1, kSampleRate, 96}); });
}

void scheduleMusic(MediaContext& context, WorkPool& pool)
{
    for (const Tune& tune : tunes()) {
        pool.add([&context, &tune] {
            std::string error;
            const Samples loop = renderTune(tune, error);
            // An empty loop is how a failed rendering shows itself, with the reason in `error`.
            // Otherwise the target loudness is -17 - 8 = -25 dB, which keeps the music under the
            // voices.
            if (loop.empty())
                context.fail(tune.file, error);
            else
                encodeMp3AtLoudness(context, tune.file, loop, Mp3Settings{2, kSampleRate, 128},
                                    kVoiceRmsDb - kMusicUnderVoicesDb, kMusicPeakLimit);
        });
    }
}

void scheduleVoices(MediaContext& context, WorkPool& pool)
{
    std::vector<std::string> errors;
    std::vector<VoiceLine> lines = voiceLines(context.sourceDir(), errors);
    for (const VoiceLanguage& language : voiceLanguages())
        for (VoiceLine& line : languageVoiceLines(context.sourceDir(), language, errors))
            lines.push_back(std::move(line));
    // Bad rows make the whole run end with exit code 1, but the good lines are still spoken below.
    for (const std::string& error : errors)
        context.fail("texts", error);
    // What each file says, for people and tests to check; beside the cache, not shipped.
    std::string spoken;
    for (const VoiceLine& line : lines)
        spoken += line.file + "\t" + line.text + "\n";
    std::ofstream(fs::path(context.cacheDir()) / "spoken.tsv", std::ios::trunc) << spoken;
    // The line is captured by copy because `lines` is gone once this function returns, which can
    // be before the job starts.
    for (const VoiceLine& line : lines)
        pool.add([&context, line] {
            encodeSpeech(context, line.file, line.text,
                         speechSettingsFor(line.speaker == Speaker::Narrator, line.language));
        });
}

// Ties a name accepted by `--only` to the function that does the family's work or queues it. The
// function itself runs on the main thread.
struct Family {
    const char* name;
    void (*schedule)(MediaContext&, WorkPool&);
};

// The order matters: families are scheduled from top to bottom and the pool starts jobs in the
// order they were added.
constexpr Family kFamilies[] = {
    {"texts", scheduleTexts},
    {"shaders", scheduleShaders},
    {"hsv", scheduleHsv},
    {"music", scheduleMusic}, // the longest jobs first
    {"particles", scheduleParticles},
    {"effects", scheduleEffects},
    {"voices", scheduleVoices},
};

} // namespace media

int main(int argc, char** argv)
{
    content::GeneratorOptions options;
    if (!content::parseGeneratorOptions(argc, argv, options))
        return 2;
    if (options.sourceDir.empty()) {
        std::fprintf(stderr, "%s: --source is required\n", argv[0]);
        return 2;
    }
    // Names are checked before the context and the pool exist, so a misspelt family ends the run
    // before any generating begins.
    for (const std::string& name : options.only) {
        const bool known = std::any_of(std::begin(media::kFamilies), std::end(media::kFamilies),
                                       [&](const media::Family& f) { return name == f.name; });
        if (!known) {
            std::fprintf(stderr, "%s: unknown family \"%s\"\n", argv[0], name.c_str());
            return 2;
        }
    }

    const auto start = std::chrono::steady_clock::now();
    media::MediaContext context(options.outDir, options.sourceDir);
    {
        // `hardware_concurrency` may return 0 when the count is unknown, and the lower bound
        // covers that: 0 gives 4 workers, 3 gives 6 and 16 gives 8.
        media::WorkPool pool(std::clamp(std::thread::hardware_concurrency() * 2, 4u, 8u));
        for (const media::Family& family : media::kFamilies) {
            const bool wanted = options.only.empty() ||
                                std::find(options.only.begin(), options.only.end(), family.name) != options.only.end();
            if (wanted)
                family.schedule(context, pool);
        }
        // The counts and failures below are read after this point, when no job can still change
        // them.
        pool.wait();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("media: %d written, %d unchanged, %d up to date, %.1f s\n", context.filesWritten(),
                context.filesUnchanged(), context.filesSkipped(), seconds);
    const auto failures = context.failures();
    for (const std::string& failure : failures)
        std::fprintf(stderr, "media: %s\n", failure.c_str());
    // Exit code 1 means that something could not be made, while 2 above means a wrong command
    // line.
    return failures.empty() ? 0 : 1;
}
