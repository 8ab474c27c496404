/*
 * Starts the testbed program as a child process and judges it from outside, by its exit code and
 * error text. On a virtual X display it must keep running until a SIGTERM and then exit 0; with no
 * display to open it must exit 1 and point to --headless.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "HostRun.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kXvfb = hosttest::VirtualDisplay::kServer;

} // namespace

TEST(WindowRun, OpensRunsAndQuitsCleanlyWhenAskedTo)
{
    if (!fs::exists(kXvfb))
        GTEST_SKIP() << "no Xvfb here";
    hosttest::VirtualDisplay display("800x1000x24");
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    // The process id in the name keeps test runs going on side by side out of each other's data.
    const fs::path data = fs::temp_directory_path() / ("frostlocks-window-" + std::to_string(getpid()));

    const int app = hosttest::startProgram(FROSTLOCKS_TESTBED_EXE, {"touch", "--data", data.string()},
                                           {{"DISPLAY", display.name()}, {"SDL_VIDEODRIVER", "x11"},
                                            {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_GT(app, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs; its pid here would mean it had
    // ended before the SIGTERM.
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
