/*
 * Starts child processes with posix_spawn and turns their end into one number, with small file
 * helpers beside it. runProgram() captures both output streams and blocks until the child is done,
 * while startProgram() discards them and returns an id that the caller must later pass to
 * waitProgram(). VirtualDisplay builds on the second pair to keep an X server for its lifetime.
 */
#include "HostRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

// POSIX leaves it to the program to declare this.
extern char** environ;

namespace hosttest {
namespace {

// Reads both pipes to their end without letting either fill up.
void drain(int outFd, int errFd, std::string& out, std::string& err)
{
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            // A closed pipe may report POLLHUP without POLLIN; ignoring that would keep the loop
            // spinning.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? out : err).append(buffer, size_t(n));
            } else {
                close(fds[i].fd);
                // poll() skips negative descriptors, so the other pipe keeps its index.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

// argv and envp for a child, kept alive as long as the strings they point into.
struct ChildLine {
    std::vector<std::string> environment;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

// Fills `line` in place. Its argv points into `program` and `args`, which must outlive the spawn.
void buildChildLine(ChildLine& line, const std::string& program, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env)
{
    std::vector<std::string>& environment = line.environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Overridden variables are left out so that each key appears once.
        if (!env.count(entry.substr(0, entry.find('='))))
            environment.push_back(entry);
    }
    for (const auto& [key, value] : env)
        environment.push_back(key + "=" + value);

    line.argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        line.argv.push_back(const_cast<char*>(a.c_str()));
    line.argv.push_back(nullptr);
    // Pointers are taken only once the list is complete, since growing it could move the strings.
    for (std::string& e : environment)
        line.envp.push_back(e.data());
    line.envp.push_back(nullptr);
}

int exitCodeOf(int status)
{
    // SIGTERM, signal 15, gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

HostRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env)
{
    HostRun run;
    ChildLine line;
    buildChildLine(line, program, args, env);

    int outPipe[2], errPipe[2];
    // Close-on-exec keeps stray pipe ends out of children; the copies made by dup2 stay open.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, line.argv.data(), line.envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, drain() would never see the end of the stream.
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        run.exitCode = 127;
        return run;
    }
    // Reading comes before waiting: a child stuck on a full pipe would never exit.
    drain(outPipe[0], errPipe[0], run.out, run.err);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = exitCodeOf(status);
    return run;
}

int startProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env, int extraFd)
{
    ChildLine line;
    buildChildLine(line, program, args, env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (extraFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, line.argv.data(), line.envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? int(pid) : -1;
}

int waitProgram(int pid)
{
    int status = 0;
    // Fails for an id that was already waited for.
    if (waitpid(pid_t(pid), &status, 0) < 0)
        return -1;
    return exitCodeOf(status);
}

std::string readText(const std::string& path)
{
    // A missing file gives an empty string, the same as an empty one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so a child can read the file at
    // once. The folder must exist.
    std::ofstream(path, std::ios::binary) << text;
}

VirtualDisplay::VirtualDisplay(const std::string& screen)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    // The server picks a free display and writes its number and a newline to descriptor 3.
    _pid = startProgram(kServer, {"-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, {},
                        fds[1]);
    // With this end closed, a server that dies ends the read at once, not after the timeout.
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    char c = 0;
    // Waits up to 10 seconds for each byte.
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (!number.empty())
        _name = ":" + number;
}

VirtualDisplay::~VirtualDisplay()
{
    // kill() with -1 would signal every process it may reach.
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        waitProgram(_pid);
    }
}

} // namespace hosttest
