/*
 * Turns the argument list into options in one pass from left to right, stopping at the first
 * error. Rules that involve several options wait until the pass is over, so the order of the flags
 * does not matter to them. On an error the options may be partly filled, so callers must look at
 * the error first. A flag given twice keeps its last value.
 */
#include "host/app/HostOptions.h"

#include <charconv>
#include <string>

namespace host {
namespace {

constexpr int kMaxSide = 16384;

// The whole text must be a decimal number: "768px" stops before the end and fails, as do a leading
// space or plus sign and a number too large for int. A number that parses but lies outside the
// range, such as 0, is still written to `out`, so only the return value tells whether to use it.
bool parseSide(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 1 && out <= kMaxSide;
}

constexpr int kMaxDrawEvery = 3600;

// Works as parseSide does, with a smaller limit: 3600 passes, 0 and 3601 do not.
bool parseCount(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 1 && out <= kMaxDrawEvery;
}

// The flags that take a value, and where it goes.
std::string* valueSlot(HostOptions& o, const std::string& flag)
{
    // The pointer leads into the caller's options, so writing through it sets the field. Flags
    // whose values need parsing, --size and --draw-every, are handled in the main loop instead. A
    // new plain text flag needs a line here and one in the usage text.
    if (flag == "--script") return &o.scriptPath;
    if (flag == "--out") return &o.outDir;
    if (flag == "--data") return &o.dataDir;
    if (flag == "--lang") return &o.language;
    if (flag == "--audio-out") return &o.audioOut;
    if (flag == "--store") return &o.store;
    return nullptr;
}

std::string checkCombination(const HostOptions& o, bool testbed)
{
    // Asking for help or the list must work alone, without the scene name or script a real run
    // needs.
    if (o.help || o.list)
        return "";
    if (testbed && o.sceneName.empty())
        return "missing the scene name (--list prints them)";
    if (o.headless) {
        if (o.scriptPath.empty())
            return "--headless needs --script FILE";
        if (o.outDir.empty())
            return "--headless needs --out DIR";
    } else if (!o.scriptPath.empty()) {
        // Reached only without --headless. The draw interval is compared by value, so
        // `--draw-every 1` is accepted for a window, where it changes nothing.
        return "--script runs only with --headless";
    } else if (o.drawEvery != 1) {
        return "--draw-every runs only with --headless (a window draws every frame)";
    }
    return "";
}

} // namespace

// Splits at the first x: "768x1363" gives 768 and 1363, while "1x2x3" leaves "2x3" for the height
// and fails. The width may already be changed when the height is refused.
bool parseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    return parseSide(text.substr(0, x), width) && parseSide(text.substr(x + 1), height);
}

OptionsResult parseHostOptions(const std::vector<std::string>& args, bool testbed)
{
    OptionsResult result;
    HostOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            // Only noted here; whether the script and output folder are present is checked after
            // the loop, as they may come later.
            o.headless = true;
        } else if (testbed && arg == "--list") {
            // Outside the testbed this does not match, and --list ends up as an unknown option.
            o.list = true;
        } else if (arg == "--size") {
            // Tested before the index moves on, so a flag at the very end does not read past the
            // list.
            if (i + 1 == args.size()) {
                result.error = "--size needs a value WxH";
                return result;
            }
            // The index now stands on the value, which is what the message quotes.
            if (!parseSize(args[++i], o.width, o.height)) {
                result.error = "--size expects WxH (e.g. 768x1363), got '" + args[i] + "'";
                return result;
            }
        } else if (arg == "--draw-every") {
            if (i + 1 == args.size()) {
                result.error = "--draw-every needs a value N";
                return result;
            }
            if (!parseCount(args[++i], o.drawEvery)) {
                result.error = "--draw-every expects a whole number from 1 to " + std::to_string(kMaxDrawEvery) +
                               ", got '" + args[i] + "'";
                return result;
            }
        } else if (std::string* slot = valueSlot(o, arg)) {
            // An empty value is refused too, because an empty field means that the option was not
            // given.
            if (i + 1 == args.size() || args[i + 1].empty()) {
                result.error = arg + " needs a value";
                return result;
            }
            *slot = args[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            // Must come after every known flag, since it catches whatever else starts with a dash.
            result.error = "unknown option '" + arg + "'";
            return result;
        } else if (testbed && o.sceneName.empty()) {
            // The first bare word names the scene; a second one, or any in the game program, is
            // unexpected.
            o.sceneName = arg;
        } else {
            result.error = "unexpected argument '" + arg + "'";
            return result;
        }
    }
    result.error = checkCombination(o, testbed);
    return result;
}

// Shares one option list between both programs and adds the testbed's parts around it. The
// defaults and exit codes below are plain text, so they must be edited by hand when the values in
// the code change.
std::string usageText(const std::string& program, bool testbed)
{
    std::string text;
    if (testbed) {
        text += "usage: " + program + " NAME [options]\n"
                "       " + program + " --list\n"
                "Shows one testbed scene of the engine layer in a window, or runs it headless.\n";
    } else {
        text += "usage: " + program + " [options]\n";
        text += "Plays the game in a window, or headless from a script.\n";
    }
    text +=
        "\n"
        "  --headless           run without a window (needs --script and --out)\n"
        "  --script FILE        the automation script to run headless\n"
        "  --out DIR            where `shot` and `state` write their files\n"
        "  --data DIR           the writable folder (the settings store lives there)\n"
        "  --lang NAME          device language: a code (fr) or an English name (French)\n"
        "  --size WxH           screen size in pixels (headless 768x1363, window 432x768)\n"
        "  --audio-out FILE.wav record the sound output to a WAV file\n"
        "  --store NAME         the store the app counts as installed from (default Google)\n"
        "  --draw-every N       headless: draw only every Nth frame (default 1); the game runs\n"
        "                       every frame, and a shot or state draws the screen fresh\n";
    if (testbed)
        text += "  --list               print the scene names and exit\n";
    text +=
        "  --help               this text\n"
        "\n"
        "Script lines (# starts a comment; design units, origin lower-left, y up):\n"
        "  wait S | tap X Y | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 S\n"
        "  tapnode NAME | dragnode NAME X Y S | key back | key menu\n"
        "  background | foreground | answer N | shot FILE.png | state FILE.json\n"
        "\n"
        "Exit codes: 0 done, 1 could not start, 2 bad script line, 3 a line could not be\n"
        "carried out (no such node, a file could not be written).\n"
        "The window host maps Escape to the back key and F1 to the menu key.\n";
    return text;
}

} // namespace host
