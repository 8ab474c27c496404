// A random-play sweep of the whole game: stretch after stretch of random but legal play (see
// SweepWriter.h), each a run of the game from its start screen on one data folder, so that
// progress and photos carry from one run to the next. Every run must end cleanly (exit 0, nothing
// a sanitizer or an assertion writes), and from one state file to the next, and from one run's
// store to the next, the stored stars never go down and no photo is lost (SweepChecks.h).
//
//   frostlocks-gamesweep GAME WORK_DIR SEED STRETCHES fresh|progress [-- GAME_FLAGS...]
//
// "progress" starts from a stored progress (levels 1 to 5 won, photos in the album and on the
// wall) written through the game's settings store; "fresh" from an empty data folder. The
// scripts and logs of a failed run stay in WORK_DIR. A run taking longer than
// GAMESWEEP_RUN_LIMIT seconds (300 unless set) counts as a hang.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SweepChecks.h"
#include "SweepWriter.h"
#include "engine/platform/Settings.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAlbumSlots = 6;
constexpr int kWallFrames = 5;
constexpr int kLevels = 18;

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string photoFile(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "saveToApp%03d.png", n);
    return name;
}

std::string numberList(const std::vector<int>& numbers)
{
    std::string text;
    for (const int n : numbers) {
        char piece[16];
        std::snprintf(piece, sizeof piece, "%02d!", n);
        text += piece;
    }
    return text;
}

std::vector<int> parseNumberList(const std::string& text, int count)
{
    std::vector<int> out;
    std::stringstream in(text);
    for (std::string piece; std::getline(in, piece, '!') && int(out.size()) < count;)
        out.push_back(std::atoi(piece.c_str()));
    out.resize(size_t(count), 0);
    return out;
}

// What a player who won levels 1 to 5 and kept a few photos leaves: five photos in the album
// (one slot free, so that the second new photo pushes the oldest out), two on the wall, the
// sixth level just opened.
bool writeProgress(const fs::path& data)
{
    const char* assets = std::getenv("FROSTLOCKS_ASSETS");
    if (!assets) {
        std::fprintf(stderr, "gamesweep: FROSTLOCKS_ASSETS is not set (the pictures for the stored photos)\n");
        return false;
    }
    const std::vector<int> album = {1, 2, 3, 5, 7, 0};
    const std::vector<int> wall = {0, 4, 0, 6, 0};
    for (int n : {1, 2, 3, 4, 5, 6, 7}) {
        char picture[64];
        std::snprintf(picture, sizeof picture, "game/p001_main/photowall/photo%02d.png", 1 + (n - 1) % 5);
        std::error_code error;
        fs::copy_file(fs::path(assets) / picture, data / photoFile(n), fs::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "gamesweep: could not store photo %d: %s\n", n, error.message().c_str());
            return false;
        }
    }
    engine::Settings store((data / "settings.dat").string());
    const int stars[] = {3, 3, 2, 3, 1};
    for (int level = 1; level <= 5; ++level)
        store.setIntegerForKey("gamelevel" + std::to_string(level), stars[level - 1]);
    store.setIntegerForKey("nowGameLevel", 6);
    store.setBoolForKey("new_level6", true);
    store.setStringForKey("photoSequence", numberList(album));
    store.setStringForKey("wallPhotos", numberList(wall));
    return store.flush();
}

struct Stored {
    std::vector<int> stars = std::vector<int>(kLevels, 0);
    int nowGameLevel = 1;
    sweep::PhotoSnapshot photos;
};

// The store as the game left it, with the content of every photo it names.
bool readStore(const fs::path& data, Stored& out, std::string& error)
{
    out = Stored{};
    out.photos.album.assign(kAlbumSlots, 0);
    out.photos.wall.assign(kWallFrames, 0);
    const fs::path file = data / "settings.dat";
    if (!fs::exists(file))
        return true; // nothing stored yet
    std::map<std::string, engine::Settings::Value> values;
    if (!engine::Settings::parse(readText(file), values)) {
        error = "the settings store " + file.string() + " is damaged";
        return false;
    }
    const auto integer = [&](const std::string& key, int fallback) {
        const auto it = values.find(key);
        return it != values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : fallback;
    };
    const auto text = [&](const std::string& key) {
        const auto it = values.find(key);
        return it != values.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                     : std::string();
    };
    for (int level = 1; level <= kLevels; ++level)
        out.stars[size_t(level - 1)] = integer("gamelevel" + std::to_string(level), 0);
    out.nowGameLevel = integer("nowGameLevel", 1);
    out.photos.album = parseNumberList(text("photoSequence"), kAlbumSlots);
    out.photos.wall = parseNumberList(text("wallPhotos"), kWallFrames);
    for (const std::vector<int>* list : {&out.photos.album, &out.photos.wall})
        for (const int n : *list) {
            if (n == 0)
                continue;
            if (const auto content = sweep::fileFingerprint((data / photoFile(n)).string()))
                out.photos.content[n] = *content;
            else
                out.photos.missing.push_back(n);
        }
    return true;
}

struct Run {
    int exitCode = -1;
    bool hung = false;
    std::string log;
};

Run runGame(const std::string& game, const std::vector<std::string>& args, const fs::path& logFile, int limitSeconds)
{
    Run run;
    const pid_t pid = fork();
    if (pid < 0) {
        run.log = "fork failed";
        return run;
    }
    if (pid == 0) {
        const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(game.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(game.c_str(), argv.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.log = readText(logFile);
    return run;
}

bool sanitizerSpoke(const std::string& log)
{
    static const std::regex pattern("runtime error:|AddressSanitizer|LeakSanitizer|Assertion|terminate called");
    return std::regex_search(log, pattern);
}

// The line the host could not carry out because its node was not on the screen, or 0.
int missedNodeLine(const std::string& log)
{
    static const std::regex pattern("line ([0-9]+): '[a-z]*node [^']*': no visible node named");
    std::smatch m;
    return std::regex_search(log, m, pattern) ? std::atoi(m[1].str().c_str()) : 0;
}

// A state file's screen: the dialog on top when one shows, otherwise the scene.
std::string screenOf(const rapidjson::Document& state)
{
    const rapidjson::Value& scenes = state["scenes"];
    if (scenes.HasMember("loadingScreen") && scenes["loadingScreen"].GetBool())
        return "loading";
    static const std::map<std::string, std::string> dialogs = {
        {"game/json/p001_level.json", "level list"},
        {"game/json/p001_photo.json", "photo wall"},
        {"game/json/p002_level_complete.json", "result dialog"},
        {"game/json/snapshot.json", "camera (snapshot)"},
    };
    std::string top;
    if (scenes.HasMember("dialogs"))
        for (const auto& d : scenes["dialogs"].GetArray()) {
            const auto it = dialogs.find(d["file"].GetString());
            top = it != dialogs.end() ? it->second : std::string("dialog ") + d["file"].GetString();
        }
    if (!top.empty())
        return top;
    switch (state["scene"].GetInt()) {
    case 0: return "start screen";
    case 1: return "welcome";
    case 2: return "salon";
    case 3: return "free styling";
    case 4: return "level styling";
    case 6: return "arrival";
    default: return "scene " + std::to_string(state["scene"].GetInt());
    }
}

sweep::Screen screenEnum(const std::string& name)
{
    static const std::map<std::string, sweep::Screen> screens = {
        {"start screen", sweep::Screen::Start},     {"welcome", sweep::Screen::Welcome},
        {"salon", sweep::Screen::Salon},            {"level list", sweep::Screen::List},
        {"arrival", sweep::Screen::Arrival},        {"level styling", sweep::Screen::Styling},
        {"free styling", sweep::Screen::Styling},   {"result dialog", sweep::Screen::Result},
        {"photo wall", sweep::Screen::Wall},        {"camera (snapshot)", sweep::Screen::Snapshot},
        {"loading", sweep::Screen::Loading},
    };
    const auto it = screens.find(name);
    return it != screens.end() ? it->second : sweep::Screen::Dialog;
}

// The screen of the last state file the run wrote (the start screen when there is none).
sweep::Screen lastScreen(const fs::path& out)
{
    fs::path last;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".json" && entry.path() > last)
            last = entry.path();
    if (last.empty())
        return sweep::Screen::Start;
    rapidjson::Document state;
    const std::string text = readText(last);
    state.Parse(text.c_str(), text.size());
    if (state.HasParseError() || !state.IsObject() || !state.HasMember("scenes"))
        return sweep::Screen::Start;
    return screenEnum(screenOf(state));
}

std::vector<int> ints(const rapidjson::Value& array)
{
    std::vector<int> out;
    for (const auto& v : array.GetArray())
        out.push_back(v.GetInt());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s GAME WORK_DIR SEED STRETCHES fresh|progress [-- GAME_FLAGS...]\n", argv[0]);
        return 2;
    }
    const std::string game = argv[1];
    const fs::path work = argv[2];
    const uint64_t seed = std::strtoull(argv[3], nullptr, 10);
    const int stretches = std::atoi(argv[4]);
    const std::string start = argv[5];
    if (stretches < 1 || (start != "fresh" && start != "progress")) {
        std::fprintf(stderr, "gamesweep: STRETCHES must be 1 or more and the start 'fresh' or 'progress'\n");
        return 2;
    }
    std::vector<std::string> extra;
    for (int i = 6; i < argc; ++i)
        if (std::string(argv[i]) != "--")
            extra.push_back(argv[i]);
    const char* limitText = std::getenv("GAMESWEEP_RUN_LIMIT");
    const int limit = limitText ? std::max(10, std::atoi(limitText)) : 300;
    // Each new plan plays the stretch again up to the missed node: GAMESWEEP_REPLANS caps them
    // (8 unless set), after which the rest of the stretch is given up.
    const char* replansText = std::getenv("GAMESWEEP_REPLANS");
    const int replans = replansText ? std::max(0, std::atoi(replansText)) : 8;
    // GAMESWEEP_VERBOSE=1 tells every missed node and keeps every stretch's script and states.
    const bool verbose = std::getenv("GAMESWEEP_VERBOSE") != nullptr;

    const fs::path data = work / "data";
    const fs::path before = work / "data-before";
    fs::remove_all(work);
    fs::create_directories(data);
    if (start == "progress" && !writeProgress(data))
        return 1;

    sweep::Ledger states; // look by look, from the state files
    sweep::Ledger stores; // run by run, from the store and the photo files
    std::vector<std::string> faults;
    Stored stored;
    std::string error;
    if (!readStore(data, stored, error)) {
        std::fprintf(stderr, "gamesweep: %s\n", error.c_str());
        return 1;
    }
    stores.stars(stored.stars, "the start");
    stores.photos(stored.photos, "the start");

    std::map<std::string, int> screens;
    int looks = 0, missedOutings = 0, cutShort = 0, ended = 0;
    double gameSeconds = 0;
    for (int index = 0; index < stretches && faults.empty(); ++index) {
        sweep::StartHints hints;
        hints.nowGameLevel = stored.nowGameLevel;
        for (const int n : stored.photos.album)
            hints.albumPhotos += n != 0 ? 1 : 0;
        sweep::Stretch stretch = sweep::writeStretch(seed, index, hints);

        char label[32];
        std::snprintf(label, sizeof label, "stretch-%02d", index);
        const fs::path out = work / label;
        const fs::path script = work / (std::string(label) + ".script");
        fs::remove_all(before);
        fs::copy(data, before, fs::copy_options::recursive);
        Run run;
        for (int attempt = 0;; ++attempt) {
            fs::remove_all(out);
            fs::create_directories(out);
            if (attempt > 0) { // the same stretch again from the same store
                fs::remove_all(data);
                fs::copy(before, data, fs::copy_options::recursive);
            }
            std::ofstream(script) << stretch.text();
            std::vector<std::string> args = {"--headless", "--script", script.string(), "--out", out.string(),
                                             "--data", data.string()};
            args.insert(args.end(), extra.begin(), extra.end());
            run = runGame(game, args, work / (std::string(label) + ".log"), limit);
            const int missed = run.exitCode == 3 ? missedNodeLine(run.log) : 0;
            if (missed == 0 || sanitizerSpoke(run.log))
                break;
            if (verbose)
                std::printf("%s: line %d missed its node: %s\n", label, missed,
                            missed <= int(stretch.lines.size()) ? stretch.lines[size_t(missed - 1)].text.c_str() : "");
            if (attempt >= replans ||
                !sweep::replanStretch(stretch, missed, lastScreen(out), seed, index, attempt + 1, hints)) {
                ++cutShort; // the rest of the stretch is given up; what ran is checked
                run.exitCode = 0;
                break;
            }
            ++missedOutings;
        }
        if (run.hung)
            faults.push_back(std::string(label) + ": still running after " + std::to_string(limit) + " s");
        else if (run.exitCode != 0 || sanitizerSpoke(run.log))
            faults.push_back(std::string(label) + ": exit " + std::to_string(run.exitCode) + ", see " +
                             (work / (std::string(label) + ".log")).string());
        if (run.log.find("the game ended at line") != std::string::npos)
            ++ended;
        gameSeconds += stretch.gameSeconds;

        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(out))
            if (entry.path().extension() == ".json")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string where = std::string(label) + "/" + file.filename().string();
            rapidjson::Document state;
            const std::string text = readText(file);
            state.Parse(text.c_str(), text.size());
            if (state.HasParseError() || !state.IsObject() || !state.HasMember("scenes") ||
                !state["scenes"].HasMember("result") || !state.HasMember("photos")) {
                faults.push_back(where + ": not a state file of the game");
                continue;
            }
            ++looks;
            ++screens[screenOf(state)];
            for (std::string& f : states.stars(ints(state["scenes"]["result"]["levelStars"]), where))
                faults.push_back(std::move(f));
            sweep::PhotoSnapshot photos;
            photos.album = ints(state["photos"]["album"]);
            photos.wall = ints(state["photos"]["wall"]);
            photos.missing = ints(state["photos"]["missing"]);
            for (std::string& f : states.photos(photos, where))
                faults.push_back(std::move(f));
        }
        if (!readStore(data, stored, error)) {
            faults.push_back(std::string(label) + ": " + error);
            break;
        }
        for (std::string& f : stores.stars(stored.stars, std::string(label) + " store"))
            faults.push_back(std::move(f));
        for (std::string& f : stores.photos(stored.photos, std::string(label) + " store"))
            faults.push_back(std::move(f));
        if (faults.empty() && !verbose) {
            fs::remove_all(out);
            fs::remove(script);
            fs::remove(work / (std::string(label) + ".log"));
        }
    }

    std::printf("gamesweep seed %llu (%s): %d stretch(es), about %.0f s of game time, %d looks, %d outing(s) "
                "lost their way, %d stretch(es) cut short, %d left the game\n",
                static_cast<unsigned long long>(seed), start.c_str(), stretches, gameSeconds, looks, missedOutings,
                cutShort, ended);
    std::printf("  screens:");
    for (const auto& [name, count] : screens)
        std::printf(" %s %d;", name.c_str(), count);
    std::printf("\n  stored stars:");
    for (const int s : stored.stars)
        std::printf(" %d", s);
    std::printf("; newest level %d; album", stored.nowGameLevel);
    for (const int n : stored.photos.album)
        std::printf(" %d", n);
    std::printf("; wall");
    for (const int n : stored.photos.wall)
        std::printf(" %d", n);
    std::printf("; %d photo(s) gave way to newer ones in a full album\n", stores.pushedOut());
    for (const std::string& f : faults)
        std::printf("FAULT %s\n", f.c_str());
    return faults.empty() ? 0 : 1;
}
