/*
 * Takes a run from the command line to its exit code. Options and, when headless, the script and
 * output folder are checked first; then the session is prepared, the application is made, and one
 * of the two run functions starts a screen, sound and device before launching it. Failures print
 * one line to stderr and return a code. The application is destroyed before the session is
 * finished.
 */
#include "host/app/HostMain.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Files.h"
#include "host/app/HeadlessHost.h"
#include "host/app/HostAudio.h"
#include "host/app/HostMemory.h"
#include "host/app/HostSession.h"
#include "host/app/Script.h"
#include "host/app/ScriptRunner.h"
#include "host/app/WindowHost.h"
#include "host/device/DeviceSetup.h"

namespace host {
namespace {

constexpr int kCannotStart = 1;

// Returns the code it is given, so a caller can report and leave in one statement.
int fail(const HostProgram& program, const std::string& message, int code = kCannotStart)
{
    std::fprintf(stderr, "%s: %s\n", program.name.c_str(), message.c_str());
    return code;
}

// Reads the bytes unchanged. An empty file succeeds with empty text, since only a file that cannot
// be opened or a hard read error counts as failure.
bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// The store the options name, and headless album pictures kept with the run's own files
// rather than in the user's pictures folder.
DeviceSettings deviceSettings(const HostOptions& options)
{
    DeviceSettings settings;
    if (!options.store.empty())
        settings.storeName = options.store;
    // The data folder wins over the output folder: with only `--out run` the pictures go to
    // run/Pictures. The option check has already made sure that a headless run has an output
    // folder.
    if (options.headless)
        settings.picturesFolder =
            engine::withTrailingSlash(options.dataDir.empty() ? options.outDir : options.dataDir) + "Pictures";
    return settings;
}

// The host starts first because it installs the virtual clock and the renderer; sound and device
// follow, so all of them are in place when the application launches.
int runHeadless(const HostProgram& program, const HostOptions& options, engine::Application& app,
                const std::vector<ScriptCommand>& commands)
{
    HeadlessHost headless;
    // Zero means no size was given; the parser accepts no side below 1, so it cannot be a user's
    // choice.
    const int width = options.width ? options.width : HostOptions::kDefaultHeadlessWidth;
    const int height = options.height ? options.height : HostOptions::kDefaultHeadlessHeight;
    if (std::string error = headless.start(width, height); !error.empty())
        return fail(program, error);
    headless.setDrawEvery(options.drawEvery);
    if (std::string error = startAudio(true, options.audioOut); !error.empty())
        return fail(program, error);
    installDesktopDevice(true, deviceSettings(options));
    if (!app.applicationDidFinishLaunching())
        return fail(program, "the application did not start");

    ScriptRunner runner(headless, options.outDir);
    const RunResult result = runner.run(commands);
    // Ends the scenes and completes the sound recording while the desktop device is still
    // installed.
    headless.stop();
    uninstallDesktopDevice();
    if (result.exitCode != RunResult::kDone)
        return fail(program, options.scriptPath + ": " + result.message, result.exitCode);
    // A run can finish as done and still carry a message; it is printed, but the exit code stays
    // 0.
    if (!result.message.empty())
        std::fprintf(stderr, "%s: %s\n", program.name.c_str(), result.message.c_str());
    return 0;
}

int runWindow(const HostProgram& program, const HostOptions& options, engine::Application& app)
{
    WindowHost window;
    const int width = options.width ? options.width : WindowHost::kDefaultWidth;
    const int height = options.height ? options.height : WindowHost::kDefaultHeight;
    const std::string title =
        options.sceneName.empty() ? program.windowTitle : program.windowTitle + ": " + options.sceneName;
    // The window needs the application's surface format, which is why the application is made
    // before any window exists.
    if (std::string error = window.open(title, app.getSurfaceFormat(), width, height);
        !error.empty())
        return fail(program, error + " (try --headless)");
    if (std::string error = startAudio(false, options.audioOut); !error.empty())
        return fail(program, error);
    installDesktopDevice(false, deviceSettings(options));
    if (!app.applicationDidFinishLaunching())
        return fail(program, "the application did not start");
    window.run(hasGameEnded);
    window.close();
    uninstallDesktopDevice();
    return 0;
}

} // namespace

int hostMain(const HostProgram& program, int argc, char** argv)
{
    tuneAllocatorForPictures();
    // Drops argv[0], the program path, so that the parser sees arguments only.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const OptionsResult parsed = parseHostOptions(args, program.testbed);
    if (!parsed.ok())
        return fail(program, parsed.error + " (--help shows the options)");
    const HostOptions& options = parsed.options;
    // Help and list leave before the session is prepared, so they need neither a script nor a
    // folder.
    if (options.help) {
        std::printf("%s\n%s", usageText(program.name, program.testbed).c_str(), program.about.c_str());
        return 0;
    }
    if (options.list) {
        if (program.printList)
            program.printList();
        return 0;
    }

    // The whole script is checked before anything starts.
    std::vector<ScriptCommand> commands;
    if (options.headless) {
        std::string text;
        if (!readFile(options.scriptPath, text))
            return fail(program, "cannot read the script '" + options.scriptPath + "'");
        ScriptParse parse = parseScript(text);
        if (parse.error)
            return fail(program, options.scriptPath + ": " + parse.error->message(), RunResult::kBadLine);
        commands = std::move(parse.commands);
        std::error_code ec;
        // The error code is not examined: the folder may exist already, and the directory test
        // below settles whether the path can be used.
        std::filesystem::create_directories(options.outDir, ec);
        if (!std::filesystem::is_directory(options.outDir))
            return fail(program, "cannot use --out '" + options.outDir + "' as a folder");
    }
    if (std::string error = prepareSession(options, argv[0]); !error.empty())
        return fail(program, error);
    std::string error;
    std::unique_ptr<engine::Application> app = program.makeApplication(options, error);
    if (!app) {
        // The session is already prepared here, so it has to be finished on this path as well.
        finishSession();
        return fail(program, error.empty() ? "no application to run" : error);
    }
    const int code = options.headless ? runHeadless(program, options, *app, commands)
                                      : runWindow(program, options, *app);
    app.reset();
    finishSession();
    return code;
}

} // namespace host
