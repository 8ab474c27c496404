#pragma once
// The command line of both executables:
//   frostlocks [--headless --script FILE --out DIR] [--data DIR] [--lang NAME] [--size WxH]
//              [--audio-out FILE.wav] [--store NAME] [--draw-every N]
//   frostlocks-testbed NAME | --list, with the same flags.

#include <string>
#include <vector>

namespace host {

struct HostOptions {
    static constexpr int kDefaultHeadlessWidth = 768;
    static constexpr int kDefaultHeadlessHeight = 1363;

    bool headless = false;
    bool help = false;
    bool list = false;            // testbed only: print the scene names
    std::string scriptPath;
    std::string outDir;
    std::string dataDir;
    std::string language;
    std::string audioOut;
    std::string store;            // the store the device side reports; "" : its default
    int drawEvery = 1;            // headless: draw every Nth frame (shots and states draw fresh)
    int width = 0;                // 0: the host's default size
    int height = 0;
    std::string sceneName;        // testbed only
};

struct OptionsResult {
    HostOptions options;
    std::string error;            // empty when the line was understood
    bool ok() const { return error.empty(); }
};

// `testbed` allows the scene name and --list. Every failure names the offending argument.
OptionsResult parseHostOptions(const std::vector<std::string>& args, bool testbed);

// "WxH" with both sides between 1 and 16384 pixels.
bool parseSize(const std::string& text, int& width, int& height);

std::string usageText(const std::string& program, bool testbed);

} // namespace host
