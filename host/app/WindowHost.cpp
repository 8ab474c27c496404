/*
 * Runs the game in an SDL window: it opens an OpenGL ES 2.0 context, drives the engine's frame
 * loop and turns SDL events into touches, keys and background changes. open has to succeed before
 * run, and close undoes it, also from the destructor. _fit ties the parts together:
 * applyDrawableSize sets it from the drawable's pixels, and mouse and finger positions are
 * converted through it. _mouseDown and _inBackground filter out events that would not change the
 * state.
 */
#include "host/app/WindowHost.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/input/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "host/app/HostAudio.h"
#include "host/app/HostSession.h"

namespace host {
namespace {

enum Phase { Began, Moved, Ended };
// Fingers of a touch screen get ids after the mouse's 0.
constexpr int kMouseId = 0;
// Frame times beyond this (a debugger stop, a suspended laptop) count as one long frame.
constexpr float kMaxFrameSeconds = 0.25f;

// Sends one point per call, so two fingers moving together arrive as two separate dispatches with
// different ids.
void sendTouch(int phase, int id, const engine::Vec2& p)
{
    const std::vector<engine::EventDispatcher::TouchPoint> points{{id, p}};
    engine::EventDispatcher& dispatcher = engine::EventDispatcher::getInstance();
    switch (phase) {
    case Began: dispatcher.dispatchTouchesBegan(points); break;
    case Moved: dispatcher.dispatchTouchesMoved(points); break;
    default: dispatcher.dispatchTouchesEnded(points); break;
    }
}

void sendKey(SDL_Keycode key, bool pressed)
{
    engine::EventDispatcher& dispatcher = engine::EventDispatcher::getInstance();
    // Escape and F1 give desktop keyboards the Back and Menu keys of a device. Other keys are
    // ignored.
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK)
        dispatcher.dispatchKey(engine::EventKeyboard::KeyCode::Back, pressed);
    else if (key == SDLK_F1 || key == SDLK_MENU)
        dispatcher.dispatchKey(engine::EventKeyboard::KeyCode::Menu, pressed);
}

int fingerId(SDL_FingerID finger)
{
    // The remainder is at least 0 and below 0x7ffffffe, so adding 1 stays within int and never
    // yields the mouse's 0. Finger 0 becomes 1 and finger 5 becomes 6.
    return 1 + int(uint64_t(finger) % 0x7ffffffe);
}

} // namespace

WindowHost::~WindowHost() { close(); }

// Returns an empty string on success, otherwise the reason. A failure returns without undoing
// earlier steps; _sdlStarted, _window and _glContext record how far it got, and close releases
// just those.
std::string WindowHost::open(const std::string& title, const engine::SurfaceFormat& format, int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return std::string("no window can be opened here: ") + SDL_GetError();
    _sdlStarted = true;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, format.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, format.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, format.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Touch screens send their own events; the mouse copies they also make are dropped.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window)
        return std::string("the window could not be opened: ") + SDL_GetError();
    _glContext = SDL_GL_CreateContext(_window);
    if (!_glContext)
        return std::string("no OpenGL ES 2.0 context: ") + SDL_GetError();
    SDL_GL_MakeCurrent(_window, _glContext);
    SDL_GL_SetSwapInterval(1);
    // Needs the context made current above, since GL calls act on the current context.
    if (!engine::Renderer::getInstance().init())
        return "the renderer could not start";
    engine::Director::getInstance().setScreenFramebuffer(0);
    // A zero screen width makes applyDrawableSize pick a fresh design area, even when a fit from
    // an earlier open is still stored.
    _fit = ScreenFit{};
    applyDrawableSize();
    return "";
}

void WindowHost::close()
{
    if (_glContext) {
        // The director and renderer are shut down while the context still exists, then the context
        // goes before its window. Cleared members make a second call harmless, which matters as
        // the destructor calls this again.
        engine::Director::getInstance().end();
        // The engine's GL objects go with this context; a later open rebuilds them.
        engine::Renderer::getInstance().shutdown();
        SDL_GL_DeleteContext(_glContext);
        _glContext = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_sdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _sdlStarted = false;
    }
}

void WindowHost::applyDrawableSize()
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    // Once a scene has laid itself out, a resize keeps its area; the clear colour fills the
    // bars around the picture.
    const bool laidOut = _fit.screenWidth > 0 && engine::Director::getInstance().getRunningScene();
    // A window opened at 768x1363 pixels shows 1363 units of height. Stretched to 768x1600 it
    // still shows 1363, with bars of about 118 pixels, where forScreen would have shown 1600.
    _fit = laidOut ? ScreenFit::keepingArea(w, h, _fit.visibleSize) : ScreenFit::forScreen(w, h);
    applyScreenFit(_fit);
}

void WindowHost::run(const std::function<bool()>& ended)
{
    engine::Director& director = engine::Director::getInstance();
    int64_t last = engine::Clock::current().steadyMicros();
    // An empty `ended` is allowed and means that just a quit event stops the loop. The test comes
    // before each frame, so a quit seen by pumpEvents still lets that frame finish.
    while (!_quit && !(ended && ended())) {
        // Input and size changes are handled before mainLoop, so the frame about to run already
        // sees them.
        pumpEvents();
        const int64_t now = engine::Clock::current().steadyMicros();
        const float dt = std::min(kMaxFrameSeconds, float(now - last) / 1e6f);
        // Takes the real time, not the capped one, so time cut off by the cap is dropped rather
        // than made up in later frames.
        last = now;
        director.mainLoop(dt);
        updateAudio();
        SDL_GL_SwapWindow(_window);
        // The loop keeps turning in the background so that the event that brings the window back
        // is noticed. The pause holds it to 20 turns a second at most.
        if (_inBackground)
            SDL_Delay(50);
    }
}

void WindowHost::pumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(event);
}

void WindowHost::dispatchMouse(int phase, int x, int y)
{
    // Mouse positions are in window points; the picture is in drawable pixels.
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    // On a high-density screen a 400-point window may have 800 pixels, so x = 100 becomes 200. The
    // lower bound of 1 avoids dividing by zero.
    const float px = float(x) * float(_fit.screenWidth) / float(std::max(1, windowW));
    const float py = float(y) * float(_fit.screenHeight) / float(std::max(1, windowH));
    sendTouch(phase, kMouseId, _fit.windowToDesign(px, py));
}

void WindowHost::setBackground(bool background)
{
    // Several SDL events can report the same change, such as minimized and hidden. Passing on real
    // changes alone keeps the application's background and foreground calls paired.
    if (background == _inBackground)
        return;
    _inBackground = background;
    if (background) {
        // A finger or button held down when the window went away is over: its release may
        // never come, and the next press must start a new touch.
        engine::EventDispatcher::getInstance().cancelAllTouches();
        if (_mouseDown) {
            // Clearing the flag makes handleEvent ignore a release that still arrives later, so no
            // end is sent for a cancelled touch.
            _mouseDown = false;
            SDL_CaptureMouse(SDL_FALSE);
        }
    }
    if (engine::Application* app = engine::Application::getInstance()) {
        if (background)
            app->applicationDidEnterBackground();
        else
            app->applicationWillEnterForeground();
    }
}

void WindowHost::handleWindowEvent(const SDL_Event& event)
{
    switch (event.window.event) {
    // SDL sends this for size changes made by the user and by the program alike, so no separate
    // resize case is needed.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        applyDrawableSize();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        setBackground(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        setBackground(false);
        break;
    default:
        break;
    }
}

void WindowHost::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        _quit = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        setBackground(true);
        break;
    case SDL_APP_WILLENTERFOREGROUND:
        setBackground(false);
        break;
    case SDL_KEYDOWN:
        // Auto-repeat is dropped: a held key gives one press and, later, one release.
        if (!event.key.repeat)
            sendKey(event.key.keysym.sym, true);
        break;
    case SDL_KEYUP:
        sendKey(event.key.keysym.sym, false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // The left button acts as a single finger, and a second press before its release starts
        // nothing.
        if (event.button.button == SDL_BUTTON_LEFT && !_mouseDown) {
            _mouseDown = true;
            // Keeps the release coming even when the pointer leaves the window mid-drag.
            SDL_CaptureMouse(SDL_TRUE);
            dispatchMouse(Began, event.button.x, event.button.y);
        }
        break;
    case SDL_MOUSEMOTION:
        // Movement with the button up is no touch and is not passed on.
        if (_mouseDown)
            dispatchMouse(Moved, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
            _mouseDown = false;
            SDL_CaptureMouse(SDL_FALSE);
            dispatchMouse(Ended, event.button.x, event.button.y);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int phase = event.type == SDL_FINGERDOWN ? Began : event.type == SDL_FINGERUP ? Ended : Moved;
        // SDL gives finger positions as fractions of the window, so they scale straight to
        // drawable pixels: 0.5 on a 1080-pixel width is 540. They skip the window-point step that
        // dispatchMouse needs.
        const float px = event.tfinger.x * float(_fit.screenWidth);
        const float py = event.tfinger.y * float(_fit.screenHeight);
        sendTouch(phase, fingerId(event.tfinger.fingerId), _fit.windowToDesign(px, py));
        break;
    }
    default:
        break;
    }
}

} // namespace host
