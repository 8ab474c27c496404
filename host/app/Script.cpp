/*
 * Turns script text into a list of checked commands, or into one error that names the first bad
 * line. Each line is stripped of its comment, split into words, looked up in kGrammar and checked
 * for its argument count. readArguments then fills the command, and checkFinger follows the finger
 * from line to line. The runner indexes the parsed numbers without checking them again, so it
 * relies on these checks.
 */
#include "host/app/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace host {
namespace {

// Longest span one line may ask for; a typo like `wait 100000` should not hang a test run.
constexpr float kMaxSeconds = 3600.0f;
// The error texts in readArguments spell out 99 and 3600, so they have to change together with
// this constant and kMaxSeconds.
constexpr int kMaxAnswer = 99;

struct Grammar {
    const char* word;
    ScriptOp op;
    int arguments;   // words after the command word
};

// Words match exactly, including case. A new command needs a row here, and readArguments reads its
// arguments as numbers unless it gets a case there. The op in the `key` row is provisional:
// readArguments settles on back or menu.
constexpr Grammar kGrammar[] = {
    {"wait", ScriptOp::Wait, 1},
    {"tap", ScriptOp::Tap, 2},
    {"down", ScriptOp::Down, 2},
    {"move", ScriptOp::Move, 2},
    {"up", ScriptOp::Up, 2},
    {"drag", ScriptOp::Drag, 5},
    {"tapnode", ScriptOp::TapNode, 1},
    {"dragnode", ScriptOp::DragNode, 4},
    {"key", ScriptOp::KeyBack, 1},
    {"background", ScriptOp::Background, 0},
    {"foreground", ScriptOp::Foreground, 0},
    {"answer", ScriptOp::Answer, 1},
    {"shot", ScriptOp::Shot, 1},
    {"state", ScriptOp::State, 1},
};

std::string stripComment(const std::string& line)
{
    // Everything from the first # is cut, even inside a word, so names cannot contain one.
    // Trimming \r as well lets files with Windows line ends parse the same way.
    std::string text = line.substr(0, line.find('#'));
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> splitWords(const std::string& text)
{
    // There is no quoting: `tapnode Play Button` becomes three words and fails the argument count.
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool parseNumber(const std::string& word, float& out)
{
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // The whole word must be used up, which rejects `12px`. from_chars also accepts `inf` and
    // `nan`, so those are turned away by the finite test.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Output files stay inside the output folder: a plain name with the expected ending.
bool isPlainFileName(const std::string& name, const std::string& ending)
{
    // The size test rejects a bare `.png`, and the leading dot test rejects hidden names. The
    // character list below leaves out slashes, so a name cannot lead into another folder.
    if (name.size() <= ending.size() || name[0] == '.' ||
        name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

const Grammar* findGrammar(const std::string& word)
{
    for (const Grammar& g : kGrammar)
        if (word == g.word)
            return &g;
    return nullptr;
}

// Checks the words after the command word; "" when they are fine.
std::string readArguments(const Grammar& g, const std::vector<std::string>& words, ScriptCommand& cmd)
{
    // Appends one parsed word to cmd.numbers. The indices used here and in the switch are in range
    // because parseScript has already compared the word count with the grammar.
    const auto number = [&](size_t i) -> std::string {
        float value = 0.0f;
        if (!parseNumber(words[i], value))
            return "'" + words[i] + "' is not a number";
        cmd.numbers.push_back(value);
        return "";
    };
    switch (g.op) {
    case ScriptOp::KeyBack:
        if (words[1] == "back")
            cmd.op = ScriptOp::KeyBack;
        else if (words[1] == "menu")
            cmd.op = ScriptOp::KeyMenu;
        else
            return "unknown key '" + words[1] + "' (back or menu)";
        return "";
    case ScriptOp::Shot:
    case ScriptOp::State: {
        const std::string ending = g.op == ScriptOp::Shot ? ".png" : ".json";
        if (!isPlainFileName(words[1], ending))
            return "'" + words[1] + "' is not a plain file name ending in " + ending;
        cmd.name = words[1];
        return "";
    }
    case ScriptOp::TapNode:
    case ScriptOp::DragNode:
        cmd.name = words[1];
        // The name is not counted among the numbers: `dragnode knob 10 20 0.5` stores 10, 20 and
        // 0.5 at indices 0 to 2.
        for (size_t i = 2; i < words.size(); ++i)
            if (std::string e = number(i); !e.empty())
                return e;
        break;
    default:
        for (size_t i = 1; i < words.size(); ++i)
            if (std::string e = number(i); !e.empty())
                return e;
        break;
    }
    // These three commands carry their time as the last number, so back() finds it whatever the
    // count.
    if (g.op == ScriptOp::Wait || g.op == ScriptOp::Drag || g.op == ScriptOp::DragNode) {
        const float seconds = cmd.numbers.back();
        if (seconds < 0.0f || seconds > kMaxSeconds)
            return "the time must be between 0 and 3600 seconds";
    }
    if (g.op == ScriptOp::Answer) {
        const float n = cmd.numbers[0];
        // Fractions such as 2.5 are refused here, so the runner's cast to int loses nothing.
        if (n < 0.0f || n > float(kMaxAnswer) || n != std::floor(n))
            return "the answer must be a button number from 0 to 99";
    }
    return "";
}

// The one finger: which commands need it down and which need it up.
std::string checkFinger(ScriptOp op, bool& fingerDown)
{
    // Taps and drags are complete touches of their own, so they need the finger up and leave it
    // up. Commands under default are accepted in either state.
    switch (op) {
    case ScriptOp::Down:
        if (fingerDown)
            return "the finger is already down";
        fingerDown = true;
        return "";
    case ScriptOp::Move:
        return fingerDown ? "" : "the finger is not down";
    case ScriptOp::Up:
        if (!fingerDown)
            return "the finger is not down";
        fingerDown = false;
        return "";
    case ScriptOp::Tap:
    case ScriptOp::Drag:
    case ScriptOp::TapNode:
    case ScriptOp::DragNode:
        return fingerDown ? "the finger is still down (up first)" : "";
    default:
        return "";
    }
}

} // namespace

std::string ScriptError::message() const
{
    return "line " + std::to_string(lineNumber) + ": '" + lineText + "': " + reason;
}

int framesFor(float seconds)
{
    // 0.5 seconds give 30 frames, and 0.01 gives 1. Very short spans round to none: 0.008 seconds
    // are 0.48 of a frame.
    return int(std::lround(double(seconds) * 60.0));
}

ScriptParse parseScript(const std::string& text)
{
    ScriptParse result;
    std::istringstream in(text);
    std::string line;
    bool fingerDown = false;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        const std::string content = stripComment(line);
        if (content.empty())
            continue;
        const std::vector<std::string> words = splitWords(content);
        // Clearing the commands means a failed parse hands back nothing that could be run by
        // mistake.
        const auto fail = [&](const std::string& reason) {
            result.error = ScriptError{lineNumber, content, reason};
            result.commands.clear();
            return result;
        };
        // Only blank characters the trim keeps (vertical tab, form feed): no command word.
        if (words.empty())
            return fail("no command on the line, only blank characters");
        const Grammar* g = findGrammar(words[0]);
        if (!g)
            return fail("unknown command '" + words[0] + "'");
        if (int(words.size()) - 1 != g->arguments)
            return fail("'" + words[0] + "' takes " + std::to_string(g->arguments) + " argument" +
                        (g->arguments == 1 ? "" : "s") + ", got " + std::to_string(words.size() - 1));
        ScriptCommand cmd;
        cmd.op = g->op;
        cmd.lineNumber = lineNumber;
        cmd.lineText = content;
        // Arguments come before the finger check because cmd.op is final only after this call.
        if (std::string e = readArguments(*g, words, cmd); !e.empty())
            return fail(e);
        if (std::string e = checkFinger(cmd.op, fingerDown); !e.empty())
            return fail(e);
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

} // namespace host
