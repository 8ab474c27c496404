#pragma once
// The desktop window: SDL2 with a GLES2 context. The mouse and touch screens become touches
// (through the letterbox, in design units), Escape is the back key and F1 the menu key,
// minimising and restoring the window are the background and foreground hooks, and time
// follows the wall clock.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/Application.h"
#include "host/app/ScreenFit.h"

struct SDL_Window;
union SDL_Event;

namespace host {

class WindowHost {
public:
    static constexpr int kDefaultWidth = 432;
    static constexpr int kDefaultHeight = 768;

    WindowHost() = default;
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window with the surface the application asks for. "" on success.
    std::string open(const std::string& title, const engine::SurfaceFormat& format, int width, int height);
    // Runs frames until the window is closed or `ended` (when given) says the game is over.
    void run(const std::function<bool()>& ended = {});
    // Handles every waiting window, mouse, touch and key event (run does this each frame).
    void pumpEvents();
    void close();

private:
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void applyDrawableSize();
    void dispatchMouse(int phase, int x, int y);
    void setBackground(bool background);

    SDL_Window* _window = nullptr;
    void* _glContext = nullptr;
    ScreenFit _fit;
    bool _sdlStarted = false;
    bool _quit = false;
    bool _mouseDown = false;
    bool _inBackground = false;
};

} // namespace host
