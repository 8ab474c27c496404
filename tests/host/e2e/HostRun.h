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

std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);

} // namespace hosttest
