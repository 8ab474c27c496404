#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "HostRun.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// A private X server on a free display; stopped when the test ends.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        _pid = hosttest::startProgram(kXvfb, {"-displayfd", "3", "-screen", "0", "800x1000x24", "-nolisten", "tcp"},
                                      {}, fds[1]);
        close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        std::string number;
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            _name = ":" + number;
    }
    ~VirtualDisplay()
    {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            hosttest::waitProgram(_pid);
        }
    }
    const std::string& name() const { return _name; }

private:
    int _pid = -1;
    std::string _name;
};

} // namespace

TEST(WindowRun, OpensRunsAndQuitsCleanlyWhenAskedTo)
{
    if (!fs::exists(kXvfb))
        GTEST_SKIP() << "no Xvfb here";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const fs::path data = fs::temp_directory_path() / ("frostlocks-window-" + std::to_string(getpid()));

    const int app = hosttest::startProgram(FROSTLOCKS_TESTBED_EXE, {"touch", "--data", data.string()},
                                           {{"DISPLAY", display.name()}, {"SDL_VIDEODRIVER", "x11"},
                                            {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_GT(app, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int status = 0;
    EXPECT_EQ(waitpid(app, &status, WNOHANG), 0) << "the window host ended on its own";
    kill(app, SIGTERM);   // what closing the window sends
    EXPECT_EQ(hosttest::waitProgram(app), 0);
    fs::remove_all(data);
}

TEST(WindowRun, WithoutADisplayItSaysSoAndExitsOne)
{
    const hosttest::HostRun r = hosttest::runProgram(
        FROSTLOCKS_TESTBED_EXE, {"touch"}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("try --headless"), std::string::npos) << r.err;
}
