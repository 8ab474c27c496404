/*
 * Plays parsed commands one after another on a ScriptTarget, which supplies the frames, input and
 * output. run stops at the first command that reports a failure, or once the target says the game
 * has ended. Commands act on the scene as earlier ones left it, so node names are looked up when
 * their line is reached, not in advance.
 */
#include "host/app/ScriptRunner.h"

#include <algorithm>

#include "engine/platform/Files.h"
#include "host/app/HeadlessAnswers.h"

namespace host {

// The target is held by reference and must outlive the runner. The trailing slash matters because
// file names are appended to _outDir directly.
ScriptRunner::ScriptRunner(ScriptTarget& target, std::string outDir)
    : _target(target), _outDir(engine::withTrailingSlash(outDir))
{
}

RunResult ScriptRunner::run(const std::vector<ScriptCommand>& commands)
{
    for (size_t i = 0; i < commands.size(); ++i) {
        const ScriptCommand& c = commands[i];
        const std::string failure = runCommand(c);
        if (!failure.empty()) {
            const ScriptError error{c.lineNumber, c.lineText, failure};
            return RunResult{RunResult::kLineFailed, error.message()};
        }
        // Asked after each successful line. An ended game is a normal finish, so the code stays
        // kDone: ending on the fourth of ten commands reports 6 lines not run.
        if (_target.hasEnded()) {
            const size_t rest = commands.size() - i - 1;
            return RunResult{RunResult::kDone, "the game ended at line " + std::to_string(c.lineNumber) +
                                                   (rest ? "; " + std::to_string(rest) + " more line(s) not run" : "")};
        }
    }
    return RunResult{};
}

void ScriptRunner::tap(const engine::Vec2& p)
{
    _target.touchBegan(p);
    // The frame between press and release lets the scene handle the press before the finger lifts.
    _target.runFrames(1);
    _target.touchEnded(p);
    _target.runFrames(1);
}

void ScriptRunner::drag(const engine::Vec2& from, const engine::Vec2& to, float seconds)
{
    // The finger lifts on the frame of its last move, so that press to release takes exactly
    // the frames the seconds ask for (a fling's speed depends on it).
    const int steps = std::max(1, framesFor(seconds));
    _target.touchBegan(from);
    for (int i = 1; i <= steps; ++i) {
        // 0.05 seconds make 3 steps, with moves at 1/3, 2/3 and the full distance. A time that
        // rounds to no frames still gets one move.
        _target.runFrames(1);
        _target.touchMoved(from.lerp(to, float(i) / float(steps)));
    }
    _target.touchEnded(to);
    _target.runFrames(1);
}

std::string ScriptRunner::writeText(const std::string& name, const std::string& text)
{
    if (!engine::Files::getInstance().writeStringToFile(text, _outDir + name))
        return "could not write " + _outDir + name;
    return "";
}

std::string ScriptRunner::runCommand(const ScriptCommand& c)
{
    // Reads a pair starting at index i. For `drag`, indices 0 and 2 are the two points and 4 is
    // the time.
    const auto point = [&](size_t i) { return engine::Vec2(c.numbers[i], c.numbers[i + 1]); };
    switch (c.op) {
    case ScriptOp::Wait:
        _target.runFrames(framesFor(c.numbers[0]));
        return "";
    case ScriptOp::Tap:
        tap(point(0));
        return "";
    case ScriptOp::Down:
        _target.touchBegan(point(0));
        _target.runFrames(1);
        return "";
    case ScriptOp::Move:
        _target.touchMoved(point(0));
        _target.runFrames(1);
        return "";
    case ScriptOp::Up:
        _target.touchEnded(point(0));
        _target.runFrames(1);
        return "";
    case ScriptOp::Drag:
        drag(point(0), point(2), c.numbers[4]);
        return "";
    case ScriptOp::TapNode:
    case ScriptOp::DragNode: {
        // The centre is taken once, so a drag starts from there even if the node moves meanwhile.
        // The end of a `dragnode` is an absolute point, not an offset.
        const std::optional<engine::Vec2> centre = _target.findNodeCentre(c.name);
        if (!centre)
            return "no visible node named '" + c.name + "'";
        if (c.op == ScriptOp::TapNode)
            tap(*centre);
        else
            drag(*centre, point(0), c.numbers[2]);
        return "";
    }
    case ScriptOp::KeyBack:
    case ScriptOp::KeyMenu:
        _target.pressKey(c.op == ScriptOp::KeyBack ? ScriptTarget::Key::Back : ScriptTarget::Key::Menu);
        _target.runFrames(1);
        return "";
    case ScriptOp::Background:
        // No frame runs here or for foreground, answer, shot and state; a script that needs time
        // to pass adds a `wait`.
        _target.enterBackground();
        return "";
    case ScriptOp::Foreground:
        _target.enterForeground();
        return "";
    case ScriptOp::Answer:
        HeadlessAnswers::getInstance().push(int(c.numbers[0]));
        return "";
    case ScriptOp::Shot:
        return _target.writeShot(_outDir + c.name) ? "" : "could not write " + _outDir + c.name;
    case ScriptOp::State:
        return writeText(c.name, _target.buildState());
    }
    return "unknown command";
}

} // namespace host
