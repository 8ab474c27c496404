// The application object's start, the start screen's hold, background and return, the session
// work and the intro movie's skip button, against a recording device side and the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/ImageCodec.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/app/CGMovie.h"
#include "game/app/SessionTimer.h"
#include "game/app/Splash.h"
#include "game/data/Common.h"
#include "game/data/MessageTemplate.h"
#include "game/platform/BridgeTransport.h"
#include "game/sound/SoundStage.h"

namespace {

// 60 of these make a second, so a wait of 2 s is 120 frames.
constexpr float kFrame = 1.0f / 60.0f;

// One action as it reached the device side. The tests tell actions apart by id and look into the
// text only where its form matters.
struct Sent {
    int id;
    std::string text;
};

// Records every action and answers the store query with the store it is given.
class RecordingDevice : public BridgeTransport {
public:
    // The log belongs to the fixture, so it survives a change of device and must outlive this
    // object.
    RecordingDevice(std::vector<Sent>* log, std::string store) : _log(log), _store(std::move(store)) {}
    void actionVoid(int id, const std::string& text) override { _log->push_back({id, text}); }
    void actionVoidCallback(int id, int, const std::string& text) override { _log->push_back({id, text}); }
    std::string actionRetString(int id, const std::string& text) override
    {
        _log->push_back({id, text});
        // Only 78 and 79 get an answer with content; any other query gets an empty text.
        return id == 78 ? _store : id == 79 ? "0" : "";
    }

private:
    std::vector<Sent>* _log;
    std::string _store;
};

// A welcome layer with a name the tests can find.
engine::Node* makeWelcome()
{
    engine::Layer* layer = engine::Layer::create();
    layer->setName("welcome");
    return layer;
}

class AppStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        TGUtils::resetForTests();
        useStore("Google");
        // The sink captures the fixture, so TearDown has to put the previous one back before the
        // fixture goes. Lines are kept as tag, space, text, the form logged() compares with.
        _previousSink = engine::Log::setSink([this](engine::LogLevel, std::string_view tag, std::string_view text) {
            logLines.push_back(std::string(tag) + " " + std::string(text));
        });
    }
    // The app and the Director end while the recording device and the log sink are still
    // installed, so whatever they send or log on the way out stays within the fixture.
    void TearDown() override
    {
        app.reset();
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().clear();
        Common::sound->clearAllExcept({});
        ConfigDataTemplate<MessageTemplate>::Release();
        BridgeTransport::install(nullptr);
        TGUtils::clearActionCallback();
        TGUtils::resetForTests();
        engine::Log::setSink(_previousSink);
    }

    // Tests call this again to change the store in mid-test; the new device writes to the same
    // log, so they clear it themselves.
    void useStore(const std::string& store)
    {
        BridgeTransport::install(std::make_unique<RecordingDevice>(&sent, store));
        TGUtils::resetForTests();
    }

    // A failed ASSERT leaves only this helper, and the calling test goes on.
    void start(Splash::SceneBuilder build = makeWelcome)
    {
        app = std::make_unique<AppDelegate>(AppDelegate::Scenes{[this] { ++scaleUpdates; }, std::move(build)});
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }

    // An entry can list several files separated by ":", and each gets a tone of s seconds.
    void putTones(const std::string& key, double s)
    {
        for (const std::string& file : TGUtils::split(ConfigDataTemplate<SoundTemplate>::Tem(key)->files, ":"))
            stage.putTone(file, s);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the Director steps, so code run in the frame already reads
            // the new time. Clearing the pool last frees what the frame made and nobody kept.
            stage.clock.advanceFrame();
            engine::Director::getInstance().stepTime(kFrame);
            engine::AutoreleasePool::getInstance().clear();
        }
    }
    // Rounded, not cut off, because a product such as 2.1 x 60 may land just below the whole
    // number and would lose a frame.
    void seconds(double s) { frames(int(std::lround(s * 60.0))); }

    int count(int id) const
    {
        return int(std::count_if(sent.begin(), sent.end(), [id](const Sent& s) { return s.id == id; }));
    }
    // In the order of sending, for tests that check what comes before what.
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const Sent& s : sent)
            out.push_back(s.id);
        return out;
    }
    // False as well when no scene is running yet, as after an end() of the Director.
    bool welcomeShows() const
    {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        return scene && scene->getChildByName("welcome");
    }
    // Compares whole lines, so a changed tag or an added word counts as not logged.
    bool logged(const std::string& line) const
    {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }

    // Declared first, so it is destroyed last, after the app and the logs.
    SoundStage stage;
    std::vector<Sent> sent;
    std::vector<std::string> logLines;
    std::unique_ptr<AppDelegate> app;
    // Raised by the scale callback that start() hands to the app.
    int scaleUpdates = 0;

private:
    engine::Log::Sink _previousSink;
};

TEST_F(AppStart, StartsInOrderAndReportsSuccess)
{
    start();
    const engine::Director& director = engine::Director::getInstance();
    EXPECT_EQ(director.getDesignResolutionSize().width, 768.0f);
    EXPECT_EQ(director.getDesignResolutionSize().height, 1363.0f);
    EXPECT_EQ(scaleUpdates, 1);
    EXPECT_FLOAT_EQ(director.getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_FALSE(director.isDisplayStats());
    // The promotion panel's events are asked for before the reminders are cleared.
    const std::vector<int> order = ids();
    const auto events = std::find(order.begin(), order.end(), 89);
    ASSERT_NE(events, order.end());
    // The search begins at the 89, so a 49 sent only before it would not be found.
    EXPECT_NE(std::find(events, order.end(), 49), order.end());
    EXPECT_TRUE(logged("TGUtils applicationDidFinishLaunching: -- APP TARGET Google --"));
    // No frame has run yet, so the welcome scene cannot be up.
    EXPECT_FALSE(welcomeShows());
}

// The start screen holds 3 s after it was made; a welcome scene that took longer to build
// shows as soon as it is ready.
TEST_F(AppStart, TheStartScreenHoldsThreeSecondsUnlessBuildingTookLonger)
{
    struct Case {
        const char* name;
        int64_t buildMs;    // engine time the build takes, in the first frame
        int64_t earliestMs; // the start screen gives way in the first frame at or after this
    };
    // The third case works out as one frame of 16 2/3 ms plus a build of 2983 ms, which is 2999
    // 2/3 ms and just short of the hold.
    const Case cases[] = {
        {"quick build", 0, 3000},
        {"build of 4 s", 4000, 4000},           // at once, in the frame of the build
        {"build ending 1/3 ms early", 2983, 3000}, // the rest of the 3 s on the next frame
    };
    for (const Case& c : cases) {
        sent.clear();
        // Taken before the app exists, so the measured time includes the start itself.
        const int64_t created = TGUtils::millisecond();
        // Moves the clock inside the builder, which makes the build look slow without any real
        // waiting.
        start([this, ms = c.buildMs] {
            stage.clock.advanceMicros(ms * 1000);
            return makeWelcome();
        });
        int64_t lastHiddenMs = 0;
        // The limit of 10 s ends the loop if the welcome scene never comes; the checks after it
        // then fail.
        while (!welcomeShows() && lastHiddenMs < 10000) {
            lastHiddenMs = TGUtils::millisecond() - created;
            // Action 14 must not go out while the start screen is still up.
            EXPECT_EQ(count(14), 0) << c.name;
            frames(1);
        }
        // The upper limit below takes 17 ms for one frame and 34 ms for two. For the build of 4 s
        // that is max(4000, 4017) + 34 = 4051 ms, for the other two cases 3034 ms.
        const int64_t shownMs = TGUtils::millisecond() - created;
        EXPECT_GE(shownMs, c.earliestMs) << c.name;
        // Within two frames of the moment it may show (the clock counts whole milliseconds).
        EXPECT_LE(shownMs, std::max(c.earliestMs, c.buildMs + 17) + 34) << c.name;
        EXPECT_EQ(count(14), 1) << c.name;
        // Four more seconds, to show that action 14 is not repeated.
        frames(240);
        EXPECT_EQ(count(14), 1) << c.name;
        app.reset();
        engine::Director::getInstance().end();
    }
}

TEST_F(AppStart, AWelcomeSceneThatCannotBeBuiltLeavesTheStartScreenUp)
{
    start([]() -> engine::Node* { return nullptr; });
    // Well past the hold of 3 s, so the missing scene is what keeps the start screen up.
    seconds(5);
    ASSERT_NE(engine::Director::getInstance().getRunningScene(), nullptr);
    EXPECT_EQ(count(14), 0);
}

TEST_F(AppStart, TheSessionWorkRunsTwoSecondsAfterStartExceptOnHuaweiInTouch)
{
    const std::pair<const char*, int> cases[] = {{"Google", 1}, {"China_Telecom", 1}, {"Huawei_InTouch", 0}};
    for (const auto& [store, expected] : cases) {
        useStore(store);
        // Cleared after the change of store, so only actions from this start are counted.
        sent.clear();
        start();
        // Frame 119 is the last one before 2 s, and the next one completes them. The pair of
        // checks pins the work to that frame.
        frames(119);
        EXPECT_EQ(count(21), 0) << store;
        frames(1);
        EXPECT_EQ(count(21), expected) << store;
        EXPECT_EQ(count(22), expected) << store;
        // Destroyed before the next start(), whose assignment would otherwise build the new app
        // while the old one still exists.
        app.reset();
        engine::Director::getInstance().end();
    }
}

TEST_F(AppStart, TheSessionWorkCarriesTheAppIdAndTheStoreLink)
{
    SessionTimer::runSessionWork();
    ASSERT_EQ(count(21), 1);
    ASSERT_EQ(count(22), 1);
    for (const Sent& s : sent) {
        // rfind with position 0 only matches at the very beginning, so this is a "starts with"
        // check.
        if (s.id == 21)
            EXPECT_EQ(s.text.rfind(",1,", 0), 0u) << s.text; // empty text, true, the app id
        if (s.id == 22)
            EXPECT_EQ(s.text.substr(0, 2), ",,") << s.text; // no title, empty text
    }
}

// A return after 89 999 ms is the same session; after 90 000 ms it is a new one, whose work
// runs 2 s later. Reminders are scheduled on leaving and cleared on return either way.
TEST_F(AppStart, AReturnAfterNinetySecondsIsANewSession)
{
    EXPECT_FALSE(AppDelegate::isNewSession(89999));
    EXPECT_TRUE(AppDelegate::isNewSession(90000));
    // The low 32 bits of 2^40 are all zero, so a value cut to 32 bits would read as no time away
    // at all.
    EXPECT_TRUE(AppDelegate::isNewSession(int64_t(1) << 40)); // beyond 32 bits

    stage.write("configXml/MessageTemplate.xml",
                "<XML_TABLE><Row Key=\"notifi:nextday\" Text=\"Tomorrow\"/>"
                "<Row Key=\"notifi:thirdday\" Text=\"Third\"/><Row Key=\"notifi:fourthday\" Text=\"Fourth\"/>"
                "</XML_TABLE>");
    // Drops any table loaded earlier, so the texts come from the file just written. TearDown
    // releases it again for the next test.
    ConfigDataTemplate<MessageTemplate>::Release();
    const std::pair<int64_t, bool> cases[] = {{89999, false}, {90000, true}};
    for (const auto& [awayMs, newSession] : cases) {
        start();
        // Longer than the 2 s the work waits, so a 21 counted later can only come from the return.
        seconds(3); // the start's session work is done
        sent.clear();
        logLines.clear();
        app->applicationDidEnterBackground();
        EXPECT_FALSE(engine::Director::getInstance().isAnimating());
        EXPECT_EQ(count(50), 7);
        // No frame has run since leaving, so the clock still shows the same millisecond.
        EXPECT_EQ(app->getBackgroundTime(), TGUtils::millisecond());
        // Only the clock moves here; the Director gets no frames while the app is away.
        stage.clock.advanceMicros(awayMs * 1000);
        app->applicationWillEnterForeground();
        EXPECT_TRUE(engine::Director::getInstance().isAnimating());
        EXPECT_EQ(count(49), 1) << awayMs;
        // The line is expected for a resumed session only, and the log was cleared for this case.
        EXPECT_EQ(logged("TGUtils applicationWillEnterForeground: session resume less than: 90000"), !newSession)
            << awayMs;
        // Just over the 2 s delay of the session work.
        seconds(2.1);
        EXPECT_EQ(count(21), newSession ? 1 : 0) << awayMs;
        app.reset();
        engine::Director::getInstance().end();
    }
}

TEST_F(AppStart, LeavingPausesTheSoundAndReturningResumesIt)
{
    // Long enough for the sound to be still playing when the app leaves.
    putTones("Common:button", 2.0);
    start();
    const int id = Common::sound->play("Common:button");
    ASSERT_GE(id, 0);
    app->applicationDidEnterBackground();
    EXPECT_EQ(stage.audio().getState(id), engine::AudioState::Paused);
    app->applicationWillEnterForeground();
    EXPECT_NE(stage.audio().getState(id), engine::AudioState::Paused);
}

TEST_F(AppStart, PromotionPanelEventsReachTheirSoundsThroughTheListener)
{
    // Shorter than the 0.3 s run after each case, so one sound has ended before the next is
    // counted.
    for (const char* key : {"Common:popup", "Common:close", "Common:button"})
        putTones(key, 0.2);
    start();
    struct Case {
        const char* text;
        const char* key;
    };
    // The texts must match exactly: "SHOW" in capitals plays nothing, and neither does an unknown
    // or empty one.
    const Case cases[] = {{"show", "Common:popup"},   {"close", "Common:close"}, {"selected", "Common:button"},
                          {"dismissed", nullptr},      {"", nullptr},             {"SHOW", nullptr}};
    for (const Case& c : cases) {
        // The event carries a bare pointer to these characters, so the string has to live until
        // the dispatch returns.
        std::string text = c.text;
        engine::EventDispatcher::getInstance().dispatchCustomEvent(AppDelegate::kMoreGameEvent, text.data());
        const std::vector<int> playing = stage.audio().getInstanceIds();
        if (!c.key) {
            EXPECT_TRUE(playing.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(playing.size(), 1u) << c.text;
        // Ties the one playing sound to the expected key, since a count alone would accept the
        // wrong sound.
        EXPECT_EQ(Common::sound->findConParam(c.key)->effectId, playing[0]) << c.text;
        stage.run(0.3);
    }
    // An event without a text plays nothing and does not crash.
    engine::EventDispatcher::getInstance().dispatchCustomEvent(AppDelegate::kMoreGameEvent, nullptr);
    EXPECT_TRUE(stage.audio().getInstanceIds().empty());
    Common::sound->clearAllExcept({});
}

TEST_F(AppStart, TheMovieCanBeSkippedOnlyAfterTheFirstRun)
{
    engine::Image picture;
    picture.width = 90;
    picture.height = 40;
    // Four bytes per pixel, all 255: opaque white.
    picture.pixels.assign(size_t(90 * 40 * 4), 255);
    const auto png = engine::ImageCodec::encodePng(picture);
    ASSERT_TRUE(png);
    stage.write("button/next.png", std::string(png->begin(), png->end()));

    // On the first run there is no picture and the area has no width, so there is nothing to
    // press.
    const CGMovie::SkipButton first = CGMovie::skipButton(true, 768.0f);
    EXPECT_TRUE(first.picture.empty());
    EXPECT_EQ(first.rect.size.width, 0.0f);
    EXPECT_EQ(first.rect.origin.x, 0.0f);

    const CGMovie::SkipButton later = CGMovie::skipButton(false, 768.0f);
    EXPECT_NE(later.picture.find("button/next.png"), std::string::npos);
    // The right edge keeps 20 units of margin: 768 - 90 - 20 = 658.
    EXPECT_EQ(later.rect.origin.x, 768.0f - 90.0f - 20.0f);
    EXPECT_EQ(later.rect.origin.y, 20.0f);
    EXPECT_EQ(later.rect.size.width, 90.0f);
    EXPECT_EQ(later.rect.size.height, 40.0f);
}

// Whatever the device side answers, the movie goes on to the next scene, once per answer.
TEST_F(AppStart, TheMovieGoesOnWhenTheDeviceSideAnswers)
{
    stage.write("movie/cg.mp4", "stand-in");
    int entered = 0;
    engine::Director::getInstance().runWithScene(CGMovie::createScene([&] { ++entered; }));
    ASSERT_EQ(count(90), 1);
    // The count above makes sure there is one to find. The reference points into the log and may
    // dangle once another action is added, so it is used only before the answer.
    const Sent& video = *std::find_if(sent.begin(), sent.end(), [](const Sent& s) { return s.id == 90; });
    EXPECT_NE(video.text.find("movie/cg.mp4|"), std::string::npos) << video.text;
    EXPECT_EQ(entered, 0);
    // A failure is answered on purpose: the player must not be stuck when the movie cannot be
    // shown.
    TGUtils::cppcallback(-1, "failed", 90);
    frames(2);
    EXPECT_EQ(entered, 1);
}

} // namespace
