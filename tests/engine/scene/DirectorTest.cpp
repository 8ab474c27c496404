/*
 * Drives the Director through whole frames and checks when scenes enter and leave the stage, how
 * fades overlap and how frame time is counted. Probe scenes write their lifecycle hooks into one
 * shared log, and the tests compare that log with the exact order expected. A requested switch
 * takes effect in the next mainLoop call, so tests ask for a switch, step frames and then look.
 * The Director is a single shared instance, which is why it is ended after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Sixty of these steps make up a fade of one second, so frame counts in the tests translate
// directly into progress.
constexpr float kFrame = 1.0f / 60.0f;

// Logs each hook as "name:hook", for example "a:enter". The base class runs first, so an entry
// means that the scene's own handling of that hook is already done.
class ProbeScene : public Scene {
public:
    // The scene comes back autoreleased: a caller that needs it after the director lets go must
    // hold a reference. The log is not owned and must outlive the scene.
    static ProbeScene* create(std::string name, std::vector<std::string>* log)
    {
        auto* scene = new ProbeScene();
        scene->init();
        scene->setName(name);
        // note() uses the pointer unchecked, so it has to be set before the scene goes on the
        // stage.
        scene->_log = log;
        scene->autorelease();
        return scene;
    }
    void onEnter() override { Scene::onEnter(); note("enter"); }
    void onEnterTransitionDidFinish() override { Scene::onEnterTransitionDidFinish(); note("entered"); }
    void onExitTransitionDidStart() override { Scene::onExitTransitionDidStart(); note("leaving"); }
    void onExit() override { Scene::onExit(); note("exit"); }
    void cleanup() override { Scene::cleanup(); note("cleanup"); }

private:
    void note(const char* what) { _log->push_back(getName() + ":" + what); }
    std::vector<std::string>* _log = nullptr;
};

class DirectorTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Ends the director while the fixture's log still exists, since scenes it drops may still
        // write to it.
        Director::getInstance().end();
        // Puts back the frame size, which the fixed-width test changes and which would otherwise
        // carry over into later tests.
        Director::getInstance().setFrameSize(768, 1363);
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Director::getInstance().mainLoop(kFrame);
    }

    std::vector<std::string> log;
};

} // namespace

TEST_F(DirectorTest, FixedWidthKeepsTheDesignWidthAndFollowsTheFrameAspect)
{
    // The expected height is 768 * h / w: for 1080x1920 that is 768 * 1920 / 1080 = 1365.333, and
    // for 1536x2048 it is 1024.
    struct Case { int w, h; float visibleHeight; };
    const Case cases[] = {{768, 1363, 1363.0f}, {1080, 1920, 1365.333f}, {1536, 2048, 1024.0f}, {432, 768, 1365.333f}};
    Director& director = Director::getInstance();
    for (const Case& c : cases) {
        director.setFrameSize(c.w, c.h);
        EXPECT_FLOAT_EQ(director.getVisibleSize().width, 768.0f);
        EXPECT_NEAR(director.getVisibleSize().height, c.visibleHeight, 1e-2f) << c.w << "x" << c.h;
        EXPECT_EQ(director.getVisibleOrigin(), Vec2());
        EXPECT_EQ(director.getViewport(), Rect(0, 0, float(c.w), float(c.h)));
    }
    director.setFrameSize(0, 100); // nonsense is ignored
    // The last valid size, 432x768, stays in force: 768 * 768 / 432 = 1365.333.
    EXPECT_NEAR(director.getVisibleSize().height, 1365.333f, 1e-2f);

    director.setFrameSize(1080, 1920);
    // New scenes and layers take the visible size of the moment they are created, so the frame
    // size has to be set first.
    EXPECT_EQ(Scene::create()->getContentSize(), director.getVisibleSize());
    EXPECT_EQ(Layer::create()->getContentSize(), director.getVisibleSize());
}

TEST_F(DirectorTest, FirstSceneEntersAtOnceAndReplacementSwitchesOnTheNextFrame)
{
    Director& director = Director::getInstance();
    ProbeScene* first = ProbeScene::create("a", &log);
    director.runWithScene(first);
    EXPECT_EQ(director.getRunningScene(), first);
    // With nothing on the stage there is no switch to wait for: both hooks have run before the
    // first mainLoop.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:entered"}));

    log.clear();
    director.replaceScene(ProbeScene::create("b", &log));
    EXPECT_EQ(director.getRunningScene(), first);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(director.getRunningScene()->getName(), "b");
    // The old scene is taken down completely, cleanup included, before the new one enters, so the
    // two are not on the stage together.
    EXPECT_EQ(log, (std::vector<std::string>{"a:leaving", "a:exit", "a:cleanup", "b:enter", "b:entered"}));
    EXPECT_EQ(director.getTotalFrames(), 1u);
    EXPECT_FLOAT_EQ(director.getDeltaTime(), kFrame);
}

TEST_F(DirectorTest, FadeTransitionRunsTheHooksInOrderAtTheRightTimes)
{
    Director& director = Director::getInstance();
    director.runWithScene(ProbeScene::create("old", &log));
    ProbeScene* next = ProbeScene::create("new", &log);
    log.clear();
    director.replaceScene(FadeTransition::create(1.0f, next));

    // This frame just makes the switch; the fade starts to advance with the next one. After n
    // frames it has had n - 1 steps.
    frames(1);
    EXPECT_TRUE(director.isInTransition());
    EXPECT_EQ(log, (std::vector<std::string>{"old:leaving"}));

    // 28 steps make 28/60 = 0.467 of the fade. Two more reach 30/60 = 0.5, where the scenes change
    // places.
    frames(28); // 29 frames: not yet half way
    EXPECT_EQ(log.size(), 1u);
    frames(2);  // half way: the old scene leaves, the new one enters
    EXPECT_EQ(log, (std::vector<std::string>{"old:leaving", "old:exit", "old:cleanup", "new:enter"}));
    EXPECT_TRUE(director.isInTransition());

    // These bring the fade to 60 steps, its full second. Only now does the new scene get its
    // "entered" hook and become the running scene in place of the transition.
    frames(30); // the fade in has ended
    EXPECT_EQ(log, (std::vector<std::string>{"old:leaving", "old:exit", "old:cleanup", "new:enter", "new:entered"}));
    EXPECT_EQ(director.getRunningScene(), next);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_TRUE(next->isRunning());
}

TEST_F(DirectorTest, ASwitchDuringAFadeTakesBothScenesOffTheStage)
{
    Director& director = Director::getInstance();
    director.runWithScene(ProbeScene::create("old", &log));
    ProbeScene* middle = ProbeScene::create("middle", &log);
    // Keeps the scene alive after the director drops it, so that isRunning() can still be asked;
    // the release at the end matches it.
    middle->retain();
    director.replaceScene(FadeTransition::create(1.0f, middle));
    // 39 steps are 0.65 s: "old" left at the midpoint and "middle" entered, but the fade has not
    // ended.
    frames(40); // past the midpoint: middle is on the stage
    log.clear();
    director.replaceScene(ProbeScene::create("last", &log));
    frames(1);
    EXPECT_EQ(director.getRunningScene()->getName(), "last");
    EXPECT_FALSE(middle->isRunning());
    // "middle" gets its leaving and exit hooks although it never finished entering, and "old" gets
    // none a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"middle:leaving", "middle:exit", "middle:cleanup", "last:enter",
                                             "last:entered"}));
    middle->release();
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopReturnsToIt)
{
    Director& director = Director::getInstance();
    ProbeScene* below = ProbeScene::create("below", &log);
    director.runWithScene(below);
    director.pushScene(ProbeScene::create("above", &log));
    frames(1);
    log.clear();
    director.popScene();
    frames(1);
    EXPECT_EQ(director.getRunningScene(), below);
    // A popped scene is cleaned up like a replaced one, and the scene below goes through its enter
    // hooks again.
    EXPECT_EQ(log, (std::vector<std::string>{"above:leaving", "above:exit", "above:cleanup", "below:enter",
                                             "below:entered"}));
    log.clear();
    director.popScene(); // the last scene stays
    frames(1);
    EXPECT_EQ(director.getRunningScene(), below);
    EXPECT_TRUE(log.empty());
}

TEST_F(DirectorTest, PauseStopsTimeAndStopAnimationStopsTheLoop)
{
    Director& director = Director::getInstance();
    Scene* scene = ProbeScene::create("s", &log);
    director.runWithScene(scene);
    const uint64_t start = director.getTotalFrames();
    int ticks = 0;
    // An interval of 0 calls the function once per running frame, which makes ticks a count of the
    // frames in which time moved.
    scene->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    frames(2);
    director.pause();
    frames(2);
    director.resume();
    director.stopAnimation();
    frames(2);
    director.startAnimation();
    frames(1);
    // Two ticks before the pause, none while paused or stopped, one after the restart: 3. The
    // frame count takes in the two paused frames as well: 2 + 2 + 1 = 5.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(director.getTotalFrames() - start, 5u); // paused frames are still frames; stopped ones not
}

TEST_F(DirectorTest, AClockThatGoesBackGivesAStillFrameNotANegativeOne)
{
    // The window host takes frame times from the wall clock, which may be set back.
    Director& director = Director::getInstance();
    Scene* scene = ProbeScene::create("s", &log);
    director.runWithScene(scene);
    std::vector<float> seen;
    scene->schedule([&](float dt) { seen.push_back(dt); }, 0.0f, "tick");
    // The step is raised to 0, not skipped: scheduled functions still run, with dt 0. The next
    // frame gets its normal length and makes up for nothing.
    director.mainLoop(-2.0f);
    director.mainLoop(kFrame);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], 0.0f);
    EXPECT_FLOAT_EQ(seen[1], kFrame);
    EXPECT_EQ(director.getDeltaTime(), kFrame);
}

namespace {

// How a second switch arrives while a 1 s fade to "b" runs.
struct OverlapCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    int framesBeforeSwitch;   // 12 frames: before the midpoint; 48: after it
    // True wraps the last scene in a one-second fade of its own; false puts it up directly.
    bool switchFades;
};

class DirectorOverlap : public DirectorTest, public testing::WithParamInterface<OverlapCase> {};

} // namespace

TEST_P(DirectorOverlap, TheLatestSwitchWinsOverAFadeStillRunning)
{
    const OverlapCase& c = GetParam();
    Director& director = Director::getInstance();
    // The references keep all three scenes valid for the isRunning checks at the end, after the
    // director has let go of some of them.
    RefPtr<Scene> a = ProbeScene::create("a", &log);
    RefPtr<Scene> b = ProbeScene::create("b", &log);
    RefPtr<Scene> last = ProbeScene::create("c", &log);
    director.runWithScene(a.get());
    director.replaceScene(FadeTransition::create(1.0f, b.get()));
    frames(c.framesBeforeSwitch);
    director.replaceScene(c.switchFades ? static_cast<Scene*>(FadeTransition::create(1.0f, last.get())) : last.get());
    frames(1);
    if (c.switchFades) {
        // The second fade takes over at the first one's cover: the scene shown does not flash.
        // The first fade runs from the frame after its switch: it had `framesBeforeSwitch` steps.
        const float t = float(c.framesBeforeSwitch) / 60.0f;
        // Cover rises to 1 at the midpoint and falls back to 0. Both frame counts give the same
        // value: t = 0.2 gives 0.4, and t = 0.8 gives 2 - 1.6 = 0.4.
        const float cover = t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t;
        // While a transition runs, the running scene is the transition itself, which is what makes
        // this cast valid.
        auto* second = static_cast<FadeTransition*>(director.getRunningScene());
        ASSERT_TRUE(director.isInTransition());
        // In its first half a fade's cover is twice its progress, so a cover of 0.4 means that the
        // second fade starts at 0.2 instead of 0.
        EXPECT_NEAR(second->getProgress(), cover / 2.0f, 1e-4f);
    }
    frames(150); // long past the end of both fades

    EXPECT_EQ(director.getRunningScene(), last.get());
    EXPECT_FALSE(director.isInTransition());
    EXPECT_TRUE(last->isRunning());
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    // Every scene that entered also left, and the last one finished entering once.
    for (const char* scene : {"a", "b"}) {
        const auto count = [&](const std::string& hook) {
            // Whole strings are compared, so counting "a:enter" does not pick up "a:entered".
            return std::count(log.begin(), log.end(), scene + (":" + hook));
        };
        // Equal counts also hold for a scene that never came on the stage, as "b" may not when the
        // switch arrives before the midpoint: 0 equals 0.
        EXPECT_EQ(count("enter"), count("exit")) << scene;
        EXPECT_EQ(count("leaving"), count("exit")) << scene;
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:entered"), 0); // cut short before it finished entering
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:entered"), 1);
    EXPECT_EQ(log.back(), "c:entered");
}

// 12 frames are 0.2 s and 48 are 0.8 s, one on each side of the midpoint at 0.5 s, each tried with
// a plain and a fading second switch.
INSTANTIATE_TEST_SUITE_P(Cases, DirectorOverlap,
                         testing::Values(OverlapCase{"PlainBeforeMidpoint", 12, false},
                                         OverlapCase{"PlainAfterMidpoint", 48, false},
                                         OverlapCase{"FadeBeforeMidpoint", 12, true},
                                         OverlapCase{"FadeAfterMidpoint", 48, true}),
                         [](const testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

TEST_F(DirectorTest, PoppingBackIntoAFadePutsItsSceneOnTheStage)
{
    for (const int framesBeforePush : {12, 48}) {
        Director& director = Director::getInstance();
        RefPtr<Scene> b = ProbeScene::create("b", &log);
        director.runWithScene(ProbeScene::create("a", &log));
        director.replaceScene(FadeTransition::create(1.0f, b.get()));
        frames(framesBeforePush);
        director.pushScene(ProbeScene::create("above", &log));
        // 1.5 s, longer than the whole fade, so an interrupted fade that kept running under the
        // pushed scene would be over by now.
        frames(90);
        log.clear();
        director.popScene();
        frames(90);
        EXPECT_EQ(director.getRunningScene(), b.get()) << framesBeforePush;
        EXPECT_TRUE(b->isRunning()) << framesBeforePush;
        EXPECT_FALSE(director.isInTransition());
        // "a" does not show up, even when the push came before the midpoint with "a" still on the
        // stage: the pop goes to the fade's target.
        EXPECT_EQ(log, (std::vector<std::string>{"above:leaving", "above:exit", "above:cleanup", "b:enter",
                                                 "b:entered"}))
            << framesBeforePush;
        // Empties the director so that runWithScene in the next round starts afresh. The log is
        // cleared afterwards, which also drops anything written while ending.
        director.end();
        log.clear();
    }
}
