// The game in a window on a private X server, played with the mouse as a player would: the
// welcome scene's play button, the salon's free styling door, and the styling chair. Where the
// buttons are comes from a headless run of the same screen size (by their node names); that run's
// pictures are also what the window must show. The window's picture stays in build/screens/window/.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "host/e2e/HostRun.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kXwininfo = "/usr/bin/xwininfo";
// The window the game opens: 432 x 768 pixels show 768 x 1365.3 design units.
constexpr int kWindowWidth = 432, kWindowHeight = 768;
constexpr float kPixelsPerUnit = 432.0f / 768.0f;

std::optional<engine::Image> readPicture(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::ImageCodec::decode(bytes);
}

// The id of the first top window whose line in the window tree holds `text`, or "".
std::string windowWith(const std::string& display, const std::string& text)
{
    const hosttest::HostRun tree = hosttest::runProgram(kXwininfo, {"-root", "-children"}, {{"DISPLAY", display}});
    size_t start = 0;
    while (start < tree.out.size()) {
        size_t end = tree.out.find('\n', start);
        if (end == std::string::npos)
            end = tree.out.size();
        const std::string line = tree.out.substr(start, end - start);
        const size_t id = line.find("0x");
        if (id != std::string::npos && line.find(text) != std::string::npos)
            return line.substr(id, line.find(' ', id) - id);
        start = end + 1;
    }
    return "";
}

// What the window shows, read from the X server.
std::optional<engine::Image> capture(const std::string& display, const std::string& windowId)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return std::nullopt;
    const Window window = Window(std::stoul(windowId, nullptr, 16));
    XWindowAttributes attributes{};
    std::optional<engine::Image> out;
    if (XGetWindowAttributes(x, window, &attributes) && attributes.width > 0 && attributes.height > 0) {
        if (XImage* shot = XGetImage(x, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                     AllPlanes, ZPixmap)) {
            engine::Image image;
            image.width = attributes.width;
            image.height = attributes.height;
            image.pixels.resize(size_t(image.width) * size_t(image.height) * 4);
            for (int y = 0; y < image.height; ++y)
                for (int px = 0; px < image.width; ++px) {
                    const unsigned long p = XGetPixel(shot, px, y);
                    uint8_t* d = image.row(y) + size_t(px) * 4;
                    d[0] = uint8_t((p & shot->red_mask) >> __builtin_ctzl(shot->red_mask));
                    d[1] = uint8_t((p & shot->green_mask) >> __builtin_ctzl(shot->green_mask));
                    d[2] = uint8_t((p & shot->blue_mask) >> __builtin_ctzl(shot->blue_mask));
                    d[3] = 255;
                }
            XDestroyImage(shot);
            out = std::move(image);
        }
    }
    XCloseDisplay(x);
    return out;
}

// Mean difference of the colour values of two pictures of one size (0 .. 255).
double difference(const engine::Image& a, const engine::Image& b)
{
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(a.row(y)[x * 4 + c]) - int(b.row(y)[x * 4 + c]));
    return sum / (double(a.width) * a.height * 3);
}

class WindowStyling : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(hosttest::VirtualDisplay::kServer) || !fs::exists(kXdotool) || !fs::exists(kXwininfo))
            GTEST_SKIP() << "needs Xvfb, xdotool and xwininfo";
        dir = fs::temp_directory_path() / ("frostlocks-window-styling-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        if (!HasFailure())
            fs::remove_all(dir);
        else if (!dir.empty())
            std::fprintf(stderr, "pictures and state kept in %s\n", dir.string().c_str());
    }

    // Where the node stood in the headless run's state, in window pixels from the top left.
    static std::optional<std::pair<int, int>> pixelOf(const rapidjson::Document& doc, const std::string& name)
    {
        const float visibleHeight = float(kWindowHeight) / kPixelsPerUnit;
        for (const auto& n : doc["nodes"].GetArray())
            if (n["visible"].GetBool() && name == n["name"].GetString())
                return std::pair{int(std::lround(float(n["x"].GetDouble()) * kPixelsPerUnit)),
                                 int(std::lround((visibleHeight - float(n["y"].GetDouble())) * kPixelsPerUnit))};
        return std::nullopt;
    }
    rapidjson::Document state(const std::string& file) const
    {
        rapidjson::Document doc;
        const std::string text = hosttest::readText((dir / "headless" / file).string());
        doc.Parse(text.c_str(), text.size());
        EXPECT_TRUE(!doc.HasParseError() && doc.IsObject() && doc.HasMember("nodes")) << file;
        return doc;
    }

    fs::path dir;
};

TEST_F(WindowStyling, MouseClicksLeadFromTheWelcomeSceneIntoFreeStyling)
{
    // The headless run of the same size: where play and the free styling door are, and what
    // the salon and the chair look like.
    const fs::path script = dir / "probe.script";
    hosttest::writeText(script.string(), "wait 4\nstate welcome.json\ntapnode play\nwait 4\nstate salon.json\n"
                                         "shot salon.png\ntapnode free_mode\nwait 6\nstate free.json\nshot free.png\n");
    const std::string size = std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight);
    const hosttest::HostRun probe = hosttest::runProgram(
        FROSTLOCKS_GAME_EXE, {"--headless", "--size", size, "--script", script.string(), "--out",
                              (dir / "headless").string(), "--data", (dir / "headless-data").string()},
        {{"XDG_DATA_HOME", (dir / "xdg").string()}, {"HOME", (dir / "home").string()}});
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    ASSERT_EQ(state("free.json")["scene"].GetInt(), 3);
    const auto play = pixelOf(state("welcome.json"), "play");
    const auto door = pixelOf(state("salon.json"), "free_mode");
    ASSERT_TRUE(play && door);
    const auto salonShot = readPicture(dir / "headless" / "salon.png");
    const auto freeShot = readPicture(dir / "headless" / "free.png");
    ASSERT_TRUE(salonShot && freeShot);

    hosttest::VirtualDisplay display("800x1000x24");
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const std::map<std::string, std::string> env{{"DISPLAY", display.name()},
                                                 {"SDL_VIDEODRIVER", "x11"},
                                                 {"SDL_AUDIODRIVER", "dummy"},
                                                 {"XDG_DATA_HOME", (dir / "xdg").string()},
                                                 {"HOME", (dir / "home").string()}};
    const int app = hosttest::startProgram(FROSTLOCKS_GAME_EXE, {"--data", (dir / "window-data").string()}, env);
    ASSERT_GT(app, 0);
    std::string window;
    for (int i = 0; i < 150 && window.empty(); ++i) {
        window = windowWith(display.name(), "\"frostlocks\"");
        if (window.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const auto click = [&](const std::pair<int, int>& at) {
        hosttest::runProgram(kXdotool,
                             {"mousemove", "--window", window, std::to_string(at.first), std::to_string(at.second),
                              "click", "1"},
                             {{"DISPLAY", display.name()}});
    };
    std::optional<engine::Image> seen;
    if (!window.empty()) {
        // The start screen holds 3 s, then the welcome scene fades in.
        std::this_thread::sleep_for(std::chrono::seconds(7));
        click(*play);
        std::this_thread::sleep_for(std::chrono::seconds(6));
        click(*door);
        std::this_thread::sleep_for(std::chrono::seconds(9));
        seen = capture(display.name(), window);
    }
    int status = 0;
    const bool stillRunning = waitpid(app, &status, WNOHANG) == 0;
    kill(app, SIGTERM);
    hosttest::waitProgram(app);
    ASSERT_FALSE(window.empty()) << "no game window";
    EXPECT_TRUE(stillRunning) << "the game ended on its own";
    ASSERT_TRUE(seen) << "the window could not be read";

    const fs::path keep = fs::path(FROSTLOCKS_SCREENS_KEEP) / "window";
    fs::create_directories(keep);
    if (const auto png = engine::ImageCodec::encodePng(*seen, false))
        hosttest::writeText((keep / "free-styling.png").string(), std::string(png->begin(), png->end()));

    ASSERT_EQ(seen->width, kWindowWidth);
    ASSERT_EQ(seen->height, kWindowHeight);
    // The window shows the styling chair as the headless run does, not the salon.
    const double toChair = difference(*seen, *freeShot), toSalon = difference(*seen, *salonShot);
    EXPECT_LT(toChair, 20.0) << "salon " << toSalon;
    EXPECT_GT(toSalon, 2.0 * toChair);
}

} // namespace
