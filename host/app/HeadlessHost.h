#pragma once
// The host without a window: an offscreen GLES2 screen and a virtual clock that moves exactly
// 1/60 s per frame, so the same script always gives the same pictures, sound and state.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Clock.h"
#include "host/app/ScriptRunner.h"

namespace engine {
class HeadlessContext;
}

namespace host {

class HeadlessHost final : public ScriptTarget {
public:
    HeadlessHost();
    ~HeadlessHost() override;

    // Makes the screen, installs the clock and readies the renderer and the director.
    // "" on success, otherwise why not.
    std::string start(int widthPixels, int heightPixels);
    // Draws only every `frames`-th frame (1, the default: every frame). Everything else of a
    // frame still runs each frame; a shot or a state read draws the screen fresh first.
    void setDrawEvery(int frames) { _drawEvery = frames < 1 ? 1 : frames; }
    // Ends the scenes and lets go of the screen and the clock.
    void stop();

    void runFrames(int frames) override;
    void touchBegan(const engine::Vec2& p) override;
    void touchMoved(const engine::Vec2& p) override;
    void touchEnded(const engine::Vec2& p) override;
    void pressKey(Key key) override;
    void enterBackground() override;
    void enterForeground() override;
    std::optional<engine::Vec2> findNodeCentre(const std::string& name) override;
    bool writeShot(const std::string& fullPath) override;
    std::string buildState() override;
    bool hasEnded() const override;

    const engine::VirtualClock& getClock() const { return _clock; }

private:
    engine::VirtualClock _clock;
    std::unique_ptr<engine::HeadlessContext> _context;
    int _drawEvery = 1;
    uint64_t _frames = 0;          // frames run so far
    bool _screenStale = false;     // the last frame ran without being drawn
};

} // namespace host
