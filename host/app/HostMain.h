#pragma once
// The shared main of both executables: reads the command line, prepares the session, makes
// the application and runs it in a window or headless.

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Application.h"
#include "host/app/HostOptions.h"

namespace host {

struct HostProgram {
    std::string name;         // as --help shows it
    std::string windowTitle;
    std::string about;        // a line --help adds about what runs
    bool testbed = false;
    // Makes the application for the options; null with `error` set when it cannot.
    std::function<std::unique_ptr<engine::Application>(const HostOptions&, std::string& error)> makeApplication;
    // Prints the list for --list (testbed only).
    std::function<void()> printList;
};

// The process exit code: 0 done, 1 could not start, 2 bad script line, 3 a line failed.
int hostMain(const HostProgram& program, int argc, char** argv);

} // namespace host
