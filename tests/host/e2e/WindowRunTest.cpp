#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

namespace {

constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kXwininfo = "/usr/bin/xwininfo";

// The ids of the top windows whose line in the window tree holds `text`.
std::vector<std::string> windowsWith(const std::string& display, const std::string& text)
{
    const hosttest::HostRun tree = hosttest::runProgram(kXwininfo, {"-root", "-children"}, {{"DISPLAY", display}});
    std::vector<std::string> ids;
    size_t start = 0;
    while (start < tree.out.size()) {
        size_t end = tree.out.find('\n', start);
        if (end == std::string::npos)
            end = tree.out.size();
        const std::string line = tree.out.substr(start, end - start);
        const size_t id = line.find("0x");
        if (id != std::string::npos && line.find(text) != std::string::npos)
            ids.push_back(line.substr(id, line.find(' ', id) - id));
        start = end + 1;
    }
    return ids;
}

template <typename Condition>
bool waitFor(Condition condition, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return condition();
}

} // namespace

TEST(WindowRun, TheBackKeyOnTheWelcomeSceneAsksToQuitAndYesEndsTheGame)
{
    if (!fs::exists(kXvfb) || !fs::exists(kXdotool) || !fs::exists(kXwininfo))
        GTEST_SKIP() << "needs Xvfb, xdotool and xwininfo";
    hosttest::VirtualDisplay display("800x1400x24");
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const fs::path data = fs::temp_directory_path() / ("frostlocks-window-quit-" + std::to_string(getpid()));
    const int app = hosttest::startProgram(FROSTLOCKS_GAME_EXE, {"--data", data.string()},
                                           {{"DISPLAY", display.name()}, {"SDL_VIDEODRIVER", "x11"},
                                            {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_GT(app, 0);
    // The game's window carries its class; the message box it opens carries none.
    std::vector<std::string> game;
    ASSERT_TRUE(waitFor([&] { return !(game = windowsWith(display.name(), "\"frostlocks\"")).empty(); }, 30))
        << "no game window";
    // The start screen holds 3 s, then the welcome scene takes the back key.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    hosttest::runProgram(kXdotool, {"key", "--window", game.front(), "Escape"}, {{"DISPLAY", display.name()}});
    std::vector<std::string> box;
    ASSERT_TRUE(waitFor([&] { return !(box = windowsWith(display.name(), "\"Frostlocks\": ()")).empty(); }, 15))
        << "the back key opened no question";
    int status = 0;
    EXPECT_EQ(waitpid(app, &status, WNOHANG), 0) << "the game ended before the answer";
    // Return presses the box's default button, "Yes".
    hosttest::runProgram(kXdotool, {"key", "--window", box.front(), "Return"}, {{"DISPLAY", display.name()}});
    bool ended = waitFor([&] { return waitpid(app, &status, WNOHANG) == app; }, 15);
    if (!ended) {
        kill(app, SIGKILL);
        waitpid(app, &status, 0);
    }
    ASSERT_TRUE(ended) << "\"Yes\" did not end the game";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    fs::remove_all(data);
}
