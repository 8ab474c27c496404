/*
 * Starts a headless host at chosen screen sizes and checks, through the global director and event
 * dispatcher, which design area and viewport a size gives and what becomes of a held touch when
 * the app goes to the background. The fixture's start() puts an empty scene on the director, and
 * TearDown() clears the listeners and stops the host, since both tests work on the same global
 * objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/app/HeadlessHost.h"
#include "host/app/ScreenFit.h"

namespace {

class HeadlessHostTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Listeners go first: the touch test's callbacks refer to a log on that test's stack, gone
        // by now, so no event sent while the host stops may reach them.
        engine::EventDispatcher::getInstance().removeAllEventListeners();
        host.stop();
        engine::AutoreleasePool::getInstance().clear();
    }

    void start(int width, int height)
    {
        ASSERT_EQ(host.start(width, height), "");
        engine::Director::getInstance().runWithScene(engine::Scene::create());
    }

    host::HeadlessHost host;
};

} // namespace

TEST_F(HeadlessHostTest, ShowsTheDesignAreaOfTheOneScreenFit)
{
    struct Case { int w, h; float visibleHeight; engine::Rect viewport; };
    // For 1363x768 the scale is 768 / 1024 = 0.75, so the picture is 768 * 0.75 = 576 pixels wide
    // and each bar, (1363 - 576) / 2 = 393.5, is expected as 393.
    const Case cases[] = {
        {768, 1363, 1363.0f, engine::Rect(0, 0, 768, 1363)},
        {1363, 768, 1024.0f, engine::Rect(393, 0, 576, 768)},     // wider than a tablet: bars left and right
        {400, 1200, 1706.0f, engine::Rect(0, 155, 400, 889)},     // taller than a phone: bars above and below
    };
    for (const Case& c : cases) {
        start(c.w, c.h);
        const engine::Director& director = engine::Director::getInstance();
        EXPECT_EQ(director.getVisibleSize(), host::ScreenFit::forScreen(c.w, c.h).visibleSize) << c.w << "x" << c.h;
        EXPECT_NEAR(director.getVisibleSize().height, c.visibleHeight, 0.01f) << c.w << "x" << c.h;
        EXPECT_EQ(director.getViewport(), c.viewport) << c.w << "x" << c.h;
        host.stop();
    }
}

TEST_F(HeadlessHostTest, GoingToTheBackgroundCancelsEveryTouch)
{
    start(768, 1363);
    std::vector<std::string> log;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        log.push_back("began");
        return true;
    };
    listener->onTouchEnded = [&](engine::Touch*, engine::Event*) { log.push_back("ended"); };
    listener->onTouchCancelled = [&](engine::Touch*, engine::Event*) { log.push_back("cancelled"); };
    engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(listener, 1);

    host.touchBegan(engine::Vec2(100, 100));
    host.enterBackground();
    EXPECT_EQ(log, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_EQ(engine::EventDispatcher::getInstance().getActiveTouchCount(), 0u);
    host.enterForeground();
    // The finger lifts after its touch was cancelled, so the log must stay at two entries.
    host.touchEnded(engine::Vec2(100, 100));
    EXPECT_EQ(log.size(), 2u);
}
