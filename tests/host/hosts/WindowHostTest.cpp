/*
 * Drives a real SDL window on a virtual X display and checks how window events, mouse input and
 * resizing reach the engine. Tests open a window with an empty scene, queue made-up SDL events or
 * resize the window, pump the events, and then read the director's viewport or the touches a
 * listener wrote down. The display is shared by the whole suite, while each test has its own
 * window and touch log. The environment has to name the display before the first window opens.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/e2e/HostRun.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/app/ScreenFit.h"
#include "host/app/WindowHost.h"

namespace {

// One X server for the whole binary; every test opens its own window on it.
class WindowHostTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Leaving s_display null here makes SetUp() skip each test. A server that is installed but
        // does not start leaves an object with an empty name instead, and SetUp() fails on that.
        if (!std::filesystem::exists(hosttest::VirtualDisplay::kServer))
            return;
        // The screen is larger than the widest (1363) and the tallest (1200) window the tests
        // open.
        s_display = std::make_unique<hosttest::VirtualDisplay>("1600x1600x24");
        if (s_display->name().empty())
            return;
        // SDL reads both variables when its video part starts; the final 1 replaces values already
        // set, so the windows don't land on a developer's own desktop.
        setenv("DISPLAY", s_display->name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    static void TearDownTestSuite() { s_display.reset(); }

    void SetUp() override
    {
        if (!s_display)
            GTEST_SKIP() << "no Xvfb here";
        ASSERT_FALSE(s_display->name().empty()) << "Xvfb did not start";
    }
    void TearDown() override
    {
        engine::EventDispatcher::getInstance().removeAllEventListeners();
        // GoogleTest runs TearDown() after a skipped SetUp() too, and one test closes its windows
        // itself, so this call also meets a window that is not open.
        window.close();
        engine::AutoreleasePool::getInstance().clear();
    }

    void open(int width, int height)
    {
        ASSERT_EQ(window.open("window test", engine::SurfaceFormat{}, width, height), "");
        engine::Director::getInstance().runWithScene(engine::Scene::create());
        window.pumpEvents();
    }

    // A listener that claims every finger and writes down "phase x,y" in design units.
    void listenToTouches()
    {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        const auto note = [this](const char* phase) {
            return [this, phase](engine::Touch* t, engine::Event*) {
                std::ostringstream s;
                s << phase << " " << std::lround(t->getLocation().x) << "," << std::lround(t->getLocation().y);
                touches.push_back(s.str());
            };
        };
        // onTouchBegan has to return a bool, unlike the other callbacks, and true claims the touch
        // so that its later phases come here as well. note is captured by value because the
        // callbacks outlive this function.
        listener->onTouchBegan = [note](engine::Touch* t, engine::Event* e) {
            note("began")(t, e);
            return true;
        };
        listener->onTouchMoved = note("moved");
        listener->onTouchEnded = note("ended");
        listener->onTouchCancelled = note("cancelled");
        engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(listener, 1);
    }

    void push(const SDL_Event& event)
    {
        SDL_Event copy = event;
        // A result of 1 means queued; 0 would mean an event filter dropped it. Pumping at once
        // lets the caller check the effect on its next line.
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
        window.pumpEvents();
    }
    void mouseButton(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    void windowEvent(Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }

    // Pumps events until the director's viewport changes or two seconds have passed.
    bool waitForViewportChange(const engine::Rect& before)
    {
        for (int i = 0; i < 200; ++i) {
            window.pumpEvents();
            if (!(engine::Director::getInstance().getViewport() == before))
                return true;
            // The new size comes back from the X server some time after the request, so a single
            // pump could miss it.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static inline std::unique_ptr<hosttest::VirtualDisplay> s_display;
    host::WindowHost window;
    std::vector<std::string> touches;
};

} // namespace

TEST_F(WindowHostTest, MinimisingMidDragCancelsTheTouchAndTheNextPressStartsANewOne)
{
    open(432, 768);   // 16 design units to 9 pixels
    listenToTouches();
    // Mouse positions count down from the top, design units up from the bottom: x is 90 * 16 / 9 =
    // 160 and y is (768 - 400) * 16 / 9 = 654.2, noted as 654.
    mouseButton(SDL_MOUSEBUTTONDOWN, 90, 400);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Read before the window is restored, so it is the minimising that must have ended the touch.
    EXPECT_EQ(engine::EventDispatcher::getInstance().getActiveTouchCount(), 0u);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    mouseButton(SDL_MOUSEBUTTONDOWN, 180, 300);
    mouseButton(SDL_MOUSEBUTTONUP, 180, 300);
    EXPECT_EQ(touches, (std::vector<std::string>{"began 160,654", "cancelled 160,654", "began 320,832",
                                                 "ended 320,832"}));
    // The release of the press from before the minimising reaches no one.
    mouseButton(SDL_MOUSEBUTTONUP, 10, 10);
    EXPECT_EQ(touches.size(), 4u);
}

TEST_F(WindowHostTest, TheWindowShowsTheDesignAreaTheHeadlessHostShowsForTheSameSize)
{
    struct Case { int w, h; float visibleHeight; };
    // By width alone, 1363x768 would show 768 * 768 / 1363 = 433 units of height and 400x1200
    // would show 2304; the expected values are the limits 1024 and 1706. 432x768 lies between them
    // and keeps its own 1365.333.
    for (const Case c : {Case{1363, 768, 1024.0f}, Case{400, 1200, 1706.0f}, Case{432, 768, 1365.333f}}) {
        open(c.w, c.h);
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        EXPECT_FLOAT_EQ(visible.width, 768.0f) << c.w << "x" << c.h;
        EXPECT_NEAR(visible.height, c.visibleHeight, 0.01f) << c.w << "x" << c.h;
        EXPECT_EQ(visible, host::ScreenFit::forScreen(c.w, c.h).visibleSize) << c.w << "x" << c.h;
        window.close();
    }
}

TEST_F(WindowHostTest, AResizeKeepsTheSceneVisibleAreaAndLetterboxesTheNewAspect)
{
    open(432, 768);
    engine::Director& director = engine::Director::getInstance();
    const engine::Size laidOut = director.getVisibleSize();
    // Taken before the resize, because the wait below ends at the first viewport that differs from
    // it.
    const engine::Rect before = director.getViewport();
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 600, 768);
    ASSERT_TRUE(waitForViewportChange(before)) << "the window did not take its new size";

    EXPECT_EQ(director.getVisibleSize(), laidOut);
    // The same 768 x 1365.3 units on 432 x 768 pixels, with bars of 84 pixels left and right.
    EXPECT_EQ(director.getViewport(), engine::Rect(84, 0, 432, 768));

    // Touches map through the new letterbox: the picture's left edge is design x 0.
    listenToTouches();
    // Half the window height is (768 - 384) * 16 / 9 = 682.7 design units, noted as 683.
    mouseButton(SDL_MOUSEBUTTONDOWN, 84, 768 / 2);
    mouseButton(SDL_MOUSEBUTTONUP, 84, 768 / 2);
    EXPECT_EQ(touches, (std::vector<std::string>{"began 0,683", "ended 0,683"}));
}
