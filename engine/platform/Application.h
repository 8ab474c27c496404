#pragma once
// The application object the host drives: one per process. The host asks for the render
// surface it wants before any window or context exists, calls the launch hook once the context
// is current, and the lifecycle hooks when the app leaves and returns to the foreground.

#include <memory>

namespace engine {

// Bits per channel and buffer of the render surface the application asks for.
struct SurfaceFormat {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class Application {
public:
    virtual ~Application()
    {
        if (instanceSlot() == this)
            instanceSlot() = nullptr;
    }
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Asked before the render view exists.
    virtual SurfaceFormat getSurfaceFormat() const { return SurfaceFormat{}; }

    // The context is current and the director is ready; false stops the host.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The application the host is running; null before one is made or after it is gone.
    static Application* getInstance() { return instanceSlot(); }

protected:
    Application() { instanceSlot() = this; }

private:
    static Application*& instanceSlot()
    {
        static Application* instance = nullptr;
        return instance;
    }
};

// Made once per program by whatever the host links: the game's application when the game
// library is there, otherwise the host's own demo.
std::unique_ptr<Application> createApplication();

} // namespace engine
