#pragma once
// Automation scripts: one command per line, `#` starts a comment, blank lines are skipped.
// The whole script is checked before anything runs, so a bad line never leaves half a run
// behind; the check follows the one finger too (no `move` before `down`, no `tap` while it
// is down).

#include <optional>
#include <string>
#include <vector>

namespace host {

enum class ScriptOp {
    Wait,      // seconds
    Tap,       // x y
    Down,      // x y
    Move,      // x y
    Up,        // x y
    Drag,      // x1 y1 x2 y2 seconds
    TapNode,   // name
    DragNode,  // name, x y seconds
    KeyBack,
    KeyMenu,
    Background,
    Foreground,
    Answer,    // button number
    Shot,      // file name
    State,     // file name
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Wait;
    int lineNumber = 0;          // 1-based, as an editor shows it
    std::string lineText;        // the line as written, without its comment
    std::vector<float> numbers;  // in the order the line gives them
    std::string name;            // node name or output file name
};

struct ScriptError {
    int lineNumber = 0;
    std::string lineText;
    std::string reason;
    // "line 3: 'wait x': 'x' is not a number"
    std::string message() const;
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error;
};

ScriptParse parseScript(const std::string& text);

// Frames a span of game time takes at 60 frames per second (rounded to the nearest frame).
int framesFor(float seconds);

} // namespace host
