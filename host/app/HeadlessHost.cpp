#include "host/app/HeadlessHost.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/BackgroundQueue.h"
#include "engine/platform/Settings.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/app/HostAudio.h"
#include "host/app/HostSession.h"
#include "host/app/SceneProbe.h"
#include "host/app/StateJson.h"
#include "host/device/DeviceSetup.h"

namespace host {
namespace {

constexpr float kFrameSeconds = 1.0f / float(engine::VirtualClock::kFramesPerSecond);
// The script's one finger.
constexpr int kFingerId = 0;

std::vector<engine::EventDispatcher::TouchPoint> finger(const engine::Vec2& p)
{
    return {engine::EventDispatcher::TouchPoint{kFingerId, p}};
}

} // namespace

HeadlessHost::HeadlessHost() = default;

HeadlessHost::~HeadlessHost() { stop(); }

std::string HeadlessHost::start(int widthPixels, int heightPixels)
{
    _context = engine::HeadlessContext::create(widthPixels, heightPixels);
    if (!_context)
        return "no offscreen GLES2 context could be made (is Mesa's EGL installed?)";
    if (!engine::Renderer::getInstance().init())
        return "the renderer could not start";
    engine::Clock::setCurrent(&_clock);
    // Background loads finish on a fixed frame of the engine clock, whatever the machine.
    engine::BackgroundQueue::getInstance().setMode(engine::BackgroundQueue::Mode::EngineClock);

    engine::Director& director = engine::Director::getInstance();
    director.setScreenFramebuffer(_context->getFramebuffer());
    applyScreenFit(ScreenFit::forScreen(widthPixels, heightPixels));
    // What the last frame cost the renderer, for scripts that watch the draw calls.
    StateJson::getInstance().setSection("render", [](JsonWriter& w) {
        const engine::RenderStats& stats = engine::Renderer::getInstance().getStats();
        w.StartObject();
        w.Key("drawCalls");
        w.Int(stats.drawCalls);
        w.Key("quads");
        w.Int(stats.quads);
        w.Key("programSwitches");
        w.Int(stats.programSwitches);
        w.Key("bufferUploads");
        w.Int(stats.bufferUploads);
        w.EndObject();
    });
    director.setAnimationInterval(kFrameSeconds);
    return "";
}

void HeadlessHost::stop()
{
    if (!_context)
        return;
    engine::Director::getInstance().end();
    engine::AutoreleasePool::getInstance().clear();
    StateJson::getInstance().setSection("render", {});
    // The recording ends on the clock it was made with.
    stopAudio();
    engine::Clock::setCurrent(nullptr);
    engine::BackgroundQueue::getInstance().setMode(engine::BackgroundQueue::Mode::Asynchronous);
    // The engine's GL objects go with this context; a later start rebuilds them.
    engine::Renderer::getInstance().shutdown();
    _context.reset();
}

void HeadlessHost::runFrames(int frames)
{
    engine::Director& director = engine::Director::getInstance();
    for (int i = 0; i < frames && !hasEnded(); ++i) {
        _clock.advanceFrame();
        const bool draw = _frames++ % uint64_t(_drawEvery) == 0;
        const bool animating = director.isAnimating();
        const bool drawn = director.mainLoop(kFrameSeconds, draw);
        // A stopped director (the app in the background) leaves the screen as it was anyway.
        if (animating)
            _screenStale = !drawn;
        // A frame ends the way a swap ends it: the driver has done the frame's work (its
        // drawing, or the render targets it updated), so neither its memory nor its time is
        // carried into later frames.
        engine::Renderer::getInstance().finish();
        updateAudio();
    }
}

void HeadlessHost::touchBegan(const engine::Vec2& p)
{
    engine::EventDispatcher::getInstance().dispatchTouchesBegan(finger(p));
}

void HeadlessHost::touchMoved(const engine::Vec2& p)
{
    engine::EventDispatcher::getInstance().dispatchTouchesMoved(finger(p));
}

void HeadlessHost::touchEnded(const engine::Vec2& p)
{
    engine::EventDispatcher::getInstance().dispatchTouchesEnded(finger(p));
}

void HeadlessHost::pressKey(Key key)
{
    const auto code = key == Key::Back ? engine::EventKeyboard::KeyCode::Back : engine::EventKeyboard::KeyCode::Menu;
    engine::EventDispatcher& dispatcher = engine::EventDispatcher::getInstance();
    dispatcher.dispatchKey(code, true);
    dispatcher.dispatchKey(code, false);
}

void HeadlessHost::enterBackground()
{
    engine::EventDispatcher::getInstance().cancelAllTouches();
    if (engine::Application* app = engine::Application::getInstance())
        app->applicationDidEnterBackground();
}

void HeadlessHost::enterForeground()
{
    if (engine::Application* app = engine::Application::getInstance())
        app->applicationWillEnterForeground();
}

std::optional<engine::Vec2> HeadlessHost::findNodeCentre(const std::string& name)
{
    const engine::Node* node = findVisibleNode(engine::Director::getInstance().getRunningScene(), name);
    if (!node)
        return std::nullopt;
    return worldCentre(node);
}

bool HeadlessHost::writeShot(const std::string& fullPath)
{
    if (!_context)
        return false;
    engine::Director::getInstance().drawScene();
    _screenStale = false;
    const engine::Image screen = _context->readScreen();
    return engine::ImageCodec::writeFile(screen, fullPath, engine::ImageFormat::Png, /*withAlpha*/ false);
}

bool HeadlessHost::hasEnded() const { return hasGameEnded(); }

std::string HeadlessHost::buildState()
{
    // The render figures are those of the screen as it stands.
    if (_context && _screenStale) {
        engine::Director::getInstance().drawScene();
        engine::Renderer::getInstance().finish();
        _screenStale = false;
    }
    return StateJson::getInstance().build(engine::Settings::getInstance());
}

} // namespace host
