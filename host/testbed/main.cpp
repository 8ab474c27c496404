// `frostlocks-testbed NAME`: one showcase scene of the engine layer, in a window or headless.

#include <cstdio>

#include "host/app/HostMain.h"
#include "host/testbed/TestbedApplication.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

// Pads names to a column of 14: "actions" has 7 letters and gets 7 spaces. A name of 14 letters or
// more still gets one space.
std::string sceneList()
{
    std::string text;
    for (const host::TestbedEntry* entry : host::TestbedRegistry::getInstance().entries())
        text += "  " + entry->name + std::string(entry->name.size() < 14 ? 14 - entry->name.size() : 1, ' ') +
                entry->description + "\n";
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    host::HostProgram program;
    program.name = "frostlocks-testbed";
    program.testbed = true;
    // The list can be built here because the static registrations have filled the registry before
    // main runs.
    program.about = "Scenes:\n" + sceneList();
    // One scene a line, with a tab between name and description, so the output splits easily.
    program.printList = [] {
        for (const host::TestbedEntry* entry : host::TestbedRegistry::getInstance().entries())
            std::printf("%s\t%s\n", entry->name.c_str(), entry->description.c_str());
    };
    program.windowTitle = "Frostlocks testbed";
    program.makeApplication = [](const host::HostOptions& options,
                                 std::string& error) -> std::unique_ptr<engine::Application> {
        // Checked here because the application's constructor takes any name; a wrong one is
        // answered with the list of scenes rather than failing later at launch.
        if (!host::TestbedRegistry::getInstance().find(options.sceneName)) {
            error = "no testbed scene '" + options.sceneName + "'; the scenes are:\n" + sceneList();
            return nullptr;
        }
        return std::make_unique<host::TestbedApplication>(options.sceneName);
    };
    return host::hostMain(program, argc, argv);
}
