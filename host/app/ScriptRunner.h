#pragma once
// Carries out a checked script against a host: the headless host in real runs, a recording
// target in tests. Every touch line takes one frame after its event so that the scene sees
// it before the next line; `wait` and `drag` take the frames their seconds ask for.

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "host/app/Script.h"

namespace host {

class ScriptTarget {
public:
    enum class Key { Back, Menu };

    virtual ~ScriptTarget() = default;
    virtual void runFrames(int frames) = 0;
    // Points in design units of world space (origin lower-left, y up).
    virtual void touchBegan(const engine::Vec2& p) = 0;
    virtual void touchMoved(const engine::Vec2& p) = 0;
    virtual void touchEnded(const engine::Vec2& p) = 0;
    virtual void pressKey(Key key) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // The world centre of the first visible node with the name, depth first; none when absent.
    virtual std::optional<engine::Vec2> findNodeCentre(const std::string& name) = 0;
    // Draws the current frame and writes it as PNG; false when it could not be written.
    virtual bool writeShot(const std::string& fullPath) = 0;
    // The state file's text.
    virtual std::string buildState() = 0;
    // The game has ended (the player agreed to leave): the rest of the script is not run.
    virtual bool hasEnded() const { return false; }
};

struct RunResult {
    static constexpr int kDone = 0;
    static constexpr int kBadLine = 2;
    static constexpr int kLineFailed = 3;

    int exitCode = kDone;
    std::string message;   // names the line when exitCode is not kDone, or where the game ended
};

class ScriptRunner {
public:
    ScriptRunner(ScriptTarget& target, std::string outDir);

    RunResult run(const std::vector<ScriptCommand>& commands);

private:
    // "" when the line was carried out, otherwise why not.
    std::string runCommand(const ScriptCommand& c);
    void tap(const engine::Vec2& p);
    void drag(const engine::Vec2& from, const engine::Vec2& to, float seconds);
    std::string writeText(const std::string& name, const std::string& text);

    ScriptTarget& _target;
    std::string _outDir;
};

} // namespace host
