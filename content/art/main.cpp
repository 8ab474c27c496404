// frostlocks-gen-art: draws every picture of the salon into the asset tree, and one contact
// sheet per family beside it (<out>/../contact-sheets/<family>.png) for people to review.
//
//   frostlocks-gen-art --out DIR --source DIR [--only FAMILY]...
//
// Pictures are drawn on all cores; a file is rewritten only when its bytes change.

#include "content/art/Catalog.h"
#include "content/common/Output.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

// The three pointers reach into the families and thumbs vectors of main, so neither may grow,
// shrink or reorder while jobs exist.
struct Job {
    const art::Family* family;
    const art::Picture* picture;
    content::Canvas* thumb;
};

unsigned workerCount()
{
    // The standard lets hardware_concurrency() return 0 when the core count is unknown; the floor
    // of 1 keeps a worker in that case.
    return std::max(1u, std::thread::hardware_concurrency());
}

// Workers draw indices from one shared counter, so a slow item holds up a single thread while the
// others go on. Besides the index, fn gets the worker number t, which belongs to one thread for
// the whole call; state picked by t therefore needs no lock. An exception escaping fn ends the
// program.
template <typename Fn>
void runParallel(size_t count, Fn&& fn)
{
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    // 3 items on 8 cores start 3 threads; a count of 0 still starts one, which finds no work and
    // ends.
    const unsigned n = std::min<unsigned>(workerCount(), unsigned(std::max<size_t>(1, count)));
    for (unsigned t = 0; t < n; ++t)
        threads.emplace_back([&, t] {
            for (size_t i = next++; i < count; i = next++)
                fn(i, t);
        });
    // The threads use next, count and fn by reference, so all must finish before this frame goes
    // away.
    for (auto& th : threads)
        th.join();
}

} // namespace

int main(int argc, char** argv)
{
    content::GeneratorOptions options;
    if (!content::parseGeneratorOptions(argc, argv, options))
        return 2;
    const auto started = std::chrono::steady_clock::now();

    std::vector<art::Family> families = art::allFamilies();
    for (const std::string& name : options.only)
        if (std::none_of(families.begin(), families.end(), [&](const art::Family& f) { return f.name == name; })) {
            std::fprintf(stderr, "frostlocks-gen-art: no family \"%s\"; families:", name.c_str());
            for (const art::Family& f : families)
                std::fprintf(stderr, " %s", f.name.c_str());
            std::fprintf(stderr, "\n");
            return 2;
        }
    // Families are dropped before any job points at them; with no --only given, all stay.
    if (!options.only.empty())
        std::erase_if(families, [&](const art::Family& f) {
            return std::find(options.only.begin(), options.only.end(), f.name) == options.only.end();
        });

    std::vector<std::vector<content::Canvas>> thumbs(families.size());
    std::vector<Job> jobs;
    for (size_t f = 0; f < families.size(); ++f) {
        // Every slot is filled with a 1x1 placeholder before the next loop takes addresses, so no
        // later growth can move a canvas that a job points to.
        thumbs[f].reserve(families[f].pictures.size());
        for (size_t p = 0; p < families[f].pictures.size(); ++p)
            thumbs[f].emplace_back(1, 1);
        for (size_t p = 0; p < families[f].pictures.size(); ++p)
            jobs.push_back({&families[f], &families[f].pictures[p], &thumbs[f][p]});
    }
    // One Output per possible worker number, so threads do not share one while writing.
    std::vector<content::Output> outputs;
    for (unsigned t = 0; t < workerCount(); ++t)
        outputs.emplace_back(options.outDir);
    std::mutex errorsLock;
    std::vector<std::string> errors;
    runParallel(jobs.size(), [&](size_t i, unsigned worker) {
        const Job& job = jobs[i];
        const content::Canvas canvas = job.picture->draw();
        const std::vector<uint8_t> png = canvas.encodePng();
        // An empty buffer means encoding failed. The error is noted and the thumbnail is still
        // made, so the sheet keeps its cell.
        if (png.empty() || !outputs[worker].write(job.picture->path, png)) {
            std::lock_guard<std::mutex> lock(errorsLock);
            errors.push_back(job.picture->path);
        }
        *job.thumb = canvas.thumbnail(art::kSheetCell, art::kSheetCell);
    });

    // beside the asset tree, never inside it (also when --out ends with a slash)
    std::filesystem::path treeDir = std::filesystem::path(options.outDir).lexically_normal();
    // "a/tree/" has an empty file name, so its parent "a/tree" is taken first; the sheets then
    // land in "a/contact-sheets", as they do for "a/tree".
    if (!treeDir.has_filename())
        treeDir = treeDir.parent_path();
    const std::filesystem::path sheetsDir = treeDir.parent_path() / "contact-sheets";
    std::vector<content::Output> sheetOutputs;
    for (unsigned t = 0; t < workerCount(); ++t)
        sheetOutputs.emplace_back(sheetsDir.string());
    // The first runParallel has joined its threads, so all thumbnails are finished here.
    runParallel(families.size(), [&](size_t f, unsigned worker) {
        std::vector<std::string> names;
        for (const art::Picture& p : families[f].pictures)
            names.push_back(p.path);
        const content::Canvas sheet = art::contactSheet(families[f].name, names, thumbs[f]);
        if (!sheetOutputs[worker].write(families[f].name + ".png", sheet.encodePng())) {
            std::lock_guard<std::mutex> lock(errorsLock);
            errors.push_back("contact-sheets/" + families[f].name + ".png");
        }
    });

    // The totals cover pictures; contact sheets go through sheetOutputs and are not counted.
    int written = 0, unchanged = 0;
    for (const content::Output& o : outputs) {
        written += o.filesWritten();
        unchanged += o.filesUnchanged();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!std::getenv("FROSTLOCKS_QUIET"))
        std::printf("frostlocks-gen-art: %zu pictures in %zu families, %d written, %d unchanged, %.1f s\n",
                    jobs.size(), families.size(), written, unchanged, seconds);
    for (const std::string& e : errors)
        std::fprintf(stderr, "frostlocks-gen-art: could not write %s\n", e.c_str());
    // Exit status 1 means some file failed, while 2 above means bad options or an unknown family.
    return errors.empty() ? 0 : 1;
}
