#pragma once
// The one director: runs the scene stack, steps time and draws frames, and owns the view
// geometry. Design resolution 768 x 1363 with a fixed width: a frame of w x h pixels shows
// 768 x (768 * h / w) design units, origin (0, 0), stretched over the whole frame, unless the
// host hands in the area its screen fit chose.
//
// A frame (`mainLoop`): the background queue's finished jobs (textures, layouts, ...), the scheduler, the action manager,
// a pending scene switch, drawing (when a renderer is up), then the autorelease pool.
// The headless host may call `stepTime` and `drawScene` separately.

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class EventDispatcher;
class FadeTransition;
class Scene;
class Scheduler;

class Director {
public:
    static constexpr float kDesignWidth = 768.0f;
    static constexpr float kDesignHeight = 1363.0f;

    static Director& getInstance();

    // ---- scenes ----------------------------------------------------------------------------
    // Starts the first scene at once (it enters and finishes its entering transition now).
    // With a scene already running it is the same as replaceScene.
    void runWithScene(Scene* scene);
    // Switches at the next frame; the old scene exits and is cleaned up. Of several switches
    // asked for before that frame the last one wins; a switch while a fade runs cuts the fade
    // short (see FadeTransition).
    void replaceScene(Scene* scene);
    // Keeps the running scene below the new one (it exits, without cleanup).
    void pushScene(Scene* scene);
    // Back to the scene below; nothing when the stack has only one scene.
    void popScene();
    Scene* getRunningScene() const { return _runningScene; }
    // Exits and releases every scene; the loop then draws nothing. Used when the app ends and
    // between tests.
    void end();

    // ---- frames ----------------------------------------------------------------------------
    // `draw` false: the frame runs in full but leaves the screen as it was (a headless host
    // that draws only the frames someone looks at); returns whether the frame was drawn.
    bool mainLoop(float dt, bool draw = true);
    // Everything of a frame but drawing and the pool: background jobs, scheduler, actions, scene
    // switch.
    void stepTime(float dt);
    // Visits the running scene into the renderer and renders (nothing without a renderer).
    void drawScene();
    uint64_t getTotalFrames() const { return _totalFrames; }
    // The dt of the last step, as handed in.
    float getDeltaTime() const { return _deltaTime; }
    void setAnimationInterval(float seconds) { _animationInterval = seconds; }
    float getAnimationInterval() const { return _animationInterval; }

    // Paused: time stands still for schedules and actions, frames are still drawn.
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }
    // Stopped (the app is in the background): mainLoop does nothing but empty the pool.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }

    // Drops cached data nothing uses any more (unused textures).
    void purgeCachedData();

    // ---- view ------------------------------------------------------------------------------
    // The design resolution under the fixed-width policy (768 x 1363 unless set): its width
    // always fills the frame, the visible height follows the frame's aspect.
    void setDesignResolutionSize(float width, float height);
    Size getDesignResolutionSize() const { return _designSize; }
    // A frame of w x h pixels that shows 768 x (768 * h / w) design units.
    void setFrameSize(int widthPixels, int heightPixels);
    // A frame that shows exactly this area (the host's screen fit, which may keep an area
    // chosen earlier when the window is resized).
    void setFrameSize(int widthPixels, int heightPixels, const Size& visibleSize);
    Size getFrameSize() const { return _frameSize; }
    Size getVisibleSize() const { return _visibleSize; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    Size getWinSize() const { return _visibleSize; }
    // Pixels per design unit.
    float getContentScale() const { return _frameSize.width / _designSize.width; }
    // The frame in pixels that shows the visible area.
    Rect getViewport() const { return Rect(_viewportOffset, _frameSize); }
    // Where the frame sits inside the window, in pixels (letterboxing centres it).
    void setViewportOffset(const Vec2& offsetPixels) { _viewportOffset = offsetPixels; }
    // The framebuffer the frame is drawn into (0 for a window).
    void setScreenFramebuffer(uint32_t framebuffer) { _framebuffer = framebuffer; }
    uint32_t getScreenFramebuffer() const { return _framebuffer; }
    Color4F getClearColor() const { return _clearColor; }
    void setClearColor(const Color4F& color) { _clearColor = color; }

    // The on-screen frame statistics switch (there is no overlay; the flag is kept for callers).
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }

    Scheduler* getScheduler() const { return _scheduler; }
    EventDispatcher* getEventDispatcher() const;

    // Whether a fade transition is running (touches are held back meanwhile).
    bool isInTransition() const;

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    friend class FadeTransition;
    Director();
    ~Director();

    // The scene a switch takes off the stage, with whether it is cleaned up and whether it
    // was told already that it is leaving.
    struct LeavingScene {
        RefPtr<Scene> scene;
        bool cleanup = false;
        bool leaving = false;
        float cover = 0.0f;   // the colour of a fade cut short over it
        Color3B coverColor;
    };
    LeavingScene takeLeavingScene(bool keepOld);
    void setNextScene();
    void updateVisibleSize();
    // The transition has ended: its in scene becomes the running scene as it is.
    void finishTransition(FadeTransition* transition);

    Scheduler* _scheduler;
    std::vector<RefPtr<Scene>> _scenes; // the running scene is the last
    Scene* _runningScene = nullptr;     // the last of _scenes, or none
    enum class Pending { None, Replace, Push, Pop };
    RefPtr<Scene> _nextScene;
    Pending _pending = Pending::None;

    uint64_t _totalFrames = 0;
    float _deltaTime = 0.0f;
    float _animationInterval = 1.0f / 60.0f;
    bool _paused = false;
    bool _animating = true;

    bool _displayStats = false;

    Size _designSize{kDesignWidth, kDesignHeight};
    Vec2 _viewportOffset;
    Size _frameSize{kDesignWidth, kDesignHeight};
    Size _frameVisibleSize{kDesignWidth, kDesignHeight};
    Size _visibleSize{kDesignWidth, kDesignHeight};
    uint32_t _framebuffer = 0;
    Color4F _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace engine
