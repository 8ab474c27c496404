#pragma once
// Runs one of the host executables as a child process and collects what it said.

#include <map>
#include <string>
#include <vector>

namespace hosttest {

struct HostRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the program with the arguments (no shell); `env` entries are added to this
// process's environment. A missing program gives exit code 127.
HostRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env = {});

// Starts the program in the background with its output thrown away and `extraFd` (when not
// -1) as its descriptor 3; the process id, or -1.
int startProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env = {}, int extraFd = -1);
// Waits for a started program; its exit code (128 + signal when a signal ended it).
int waitProgram(int pid);

// A private X server on a free display, stopped when this goes away; name() is empty when
// it did not start. It does not reset when its last client leaves, so windows can be opened
// and closed one after another.
class VirtualDisplay {
public:
    static constexpr const char* kServer = "/usr/bin/Xvfb";

    // `screen` as Xvfb takes it: "WxHxDEPTH".
    explicit VirtualDisplay(const std::string& screen);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& name() const { return _name; }

private:
    int _pid = -1;
    std::string _name;
};

std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);

} // namespace hosttest
