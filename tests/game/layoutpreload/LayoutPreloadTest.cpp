// The layout preloader against running frames: what completes when, the start and complete
// events, nested layouts and skeleton stages as tasks of their own, the skeleton cache's
// background form, atlas pages, and a stress run of many requests of the generated layouts.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/Event.h"
#include "engine/platform/BackgroundQueue.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/layout/TGLayerJsonPreload.h"
#include "game/toolkit/TGSkeletonDataCache.h"
#include "support/HeadlessGl.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLayout = "game/json/testbed_layout.json";
constexpr const char* kBadge = "game/json/testbed_layout_badge.json";
constexpr const char* kSnowman = "skeleton/testbed/snowman.json";
constexpr const char* kSnowmanAtlas = "skeleton/testbed/snowman.atlas";
constexpr const char* kLayoutV1 = "game/json/testbed_layout_v1.json";

class LayoutPreloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director& director = engine::Director::getInstance();
        director.setScreenFramebuffer(testsupport::headlessGl(32, 32).getFramebuffer());
        director.setFrameSize(32, 32);
        folder = fs::temp_directory_path() / ("frostlocks-preload-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        auto& files = engine::Files::getInstance();
        const char* assets = std::getenv("FROSTLOCKS_ASSETS");
        files.setResourceRoot(std::string(assets ? assets : FROSTLOCKS_ASSETS_FALLBACK) + "/");
        files.setSearchPaths({"", folder.string()});
        engine::BackgroundQueue::getInstance().setMode(engine::BackgroundQueue::Mode::EngineClock, 1);
        auto& events = engine::EventDispatcher::getInstance();
        _start = events.addCustomEventListener(TGLayerJsonPreload::kStartEvent,
                                               [this](engine::EventCustom* e) { ++starts[e->getUserData()]; });
        _complete = events.addCustomEventListener(TGLayerJsonPreload::kCompleteEvent, [this](engine::EventCustom* e) {
            ++completes[e->getUserData()];
            completeFrames.push_back(frame);
        });
        director.runWithScene(engine::Scene::create());
    }
    void TearDown() override
    {
        runUntilIdle();
        auto& events = engine::EventDispatcher::getInstance();
        events.removeEventListener(_start);
        events.removeEventListener(_complete);
        engine::Director::getInstance().end();
        engine::TextureCache::getInstance().waitForAsync();
        engine::TextureCache::getInstance().removeAllTextures();
        TGSkeletonDataCache::getInstance()->removeAllSkeletonData();
        engine::BackgroundQueue::getInstance().setMode(engine::BackgroundQueue::Mode::Asynchronous);
        engine::Files::getInstance().setSearchPaths({""});
        fs::remove_all(folder);
    }

    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder / name) << text;
        engine::Files::getInstance().purgeCachedEntries();
    }
    void runFrame()
    {
        ++frame;
        engine::Director::getInstance().mainLoop(1.0f / 60.0f);
    }
    static bool idle()
    {
        return preload()->getTaskCount() == 0 && !preload()->isBusy() &&
               !engine::BackgroundQueue::getInstance().hasPending();
    }
    // Frames until nothing is outstanding. On the engine clock a bounded number of frames;
    // with free-running workers frames are far quicker than the workers, so each one gives
    // them a millisecond, for at most a minute.
    int runUntilIdle()
    {
        const bool onClock =
            engine::BackgroundQueue::getInstance().getMode() == engine::BackgroundQueue::Mode::EngineClock;
        int frames = 0;
        while (!idle() && frames < (onClock ? 2000 : 60000)) {
            if (!onClock)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            runFrame();
            ++frames;
        }
        return frames;
    }
    static TGLayerJsonPreload* preload() { return TGLayerJsonPreload::getInstance(); }

    fs::path folder;
    int frame = 0;
    std::map<void*, int> starts, completes;
    std::vector<int> completeFrames;

private:
    engine::EventListener* _start = nullptr;
    engine::EventListener* _complete = nullptr;
};

TEST_F(LayoutPreloadTest, ALayoutWithoutPicturesCompletesOnTheNextFrame)
{
    write("bare.json", R"({"widgetTree": {"classname": "Panel", "options": {"name": "root"}, "children": []}})");
    int tag = 0;
    std::vector<std::pair<std::string, void*>> done;
    preload()->asyncPreload("bare.json", &tag, [&](const std::string& file, void* data) { done.emplace_back(file, data); });
    EXPECT_EQ(starts[&tag], 1); // posted at once
    EXPECT_EQ(preload()->getTaskCount(), 1);
    runFrame();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], std::make_pair(std::string("bare.json"), static_cast<void*>(&tag)));
    EXPECT_EQ(completes[&tag], 1);
    EXPECT_EQ(preload()->getTaskCount(), 0);
}

TEST_F(LayoutPreloadTest, AMissingLayoutStillCompletes)
{
    int tag = 0;
    preload()->asyncPreload("nowhere.json", &tag);
    runUntilIdle();
    EXPECT_EQ(starts[&tag], 1);
    EXPECT_EQ(completes[&tag], 1);
}

TEST_F(LayoutPreloadTest, NestedLayoutsAndSkeletonStagesAreTasksOfTheirOwn)
{
    int tag = 0;
    bool done = false;
    preload()->asyncPreload(kLayout, &tag, [&](const std::string&, void*) { done = true; });
    std::vector<int> counts;
    int maxCount = 0;
    while (!done && frame < 600) {
        runFrame();
        counts.push_back(preload()->getTaskCount());
        maxCount = std::max(maxCount, preload()->getTaskCount());
    }
    ASSERT_TRUE(done);
    // The layout, then its nested badge and its skeleton stage beside it.
    EXPECT_EQ(maxCount, 2);
    runUntilIdle();
    EXPECT_EQ(starts[&tag], 1);
    EXPECT_EQ(completes[&tag], 1);
    // The badge posts its own pair, without user data.
    EXPECT_EQ(starts[nullptr], 1);
    EXPECT_EQ(completes[nullptr], 1);
    // The skeleton stage built the layout's skeleton into the cache, and its pictures are in.
    EXPECT_NE(TGSkeletonDataCache::getInstance()->getSkeletonData(kSnowman), nullptr);
    EXPECT_NE(engine::TextureCache::getInstance().findTexture("layout/star.png"), nullptr);
    EXPECT_NE(engine::TextureCache::getInstance().findTexture("skeleton/testbed/snowman.png"), nullptr);
}

// The loading screen waits for a count of 0: it may reach 0 only once every request, its
// nested layouts and its skeleton stages are finished, on the engine clock and with
// free-running workers alike.
TEST_F(LayoutPreloadTest, TheTaskCountReachesZeroOnlyWhenEverythingIsFinished)
{
    for (const auto mode : {engine::BackgroundQueue::Mode::EngineClock, engine::BackgroundQueue::Mode::Asynchronous}) {
        engine::BackgroundQueue::getInstance().setMode(mode, 1);
        TGSkeletonDataCache::getInstance()->removeAllSkeletonData();
        starts.clear();
        completes.clear();
        int layoutTag = 0, spineTag = 0;
        preload()->asyncPreload(kLayout, &layoutTag);
        preload()->asyncPreloadSpine(kSnowman, kSnowmanAtlas, &spineTag);
        EXPECT_EQ(preload()->getTaskCount(), 2);
        int frames = 0;
        while (preload()->getTaskCount() > 0 && frames < 60000) {
            if (mode == engine::BackgroundQueue::Mode::Asynchronous)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            runFrame();
            ++frames;
        }
        SCOPED_TRACE(mode == engine::BackgroundQueue::Mode::EngineClock ? "engine clock" : "free-running");
        ASSERT_EQ(preload()->getTaskCount(), 0);
        EXPECT_EQ(completes[&layoutTag], 1);
        EXPECT_EQ(completes[&spineTag], 1);
        EXPECT_EQ(completes[nullptr], 1); // the nested badge
        EXPECT_NE(TGSkeletonDataCache::getInstance()->getSkeletonData(kSnowman), nullptr);
        EXPECT_FALSE(preload()->isBusy());
    }
}

TEST_F(LayoutPreloadTest, TheSkeletonCacheLoadsInTheBackgroundThroughThePreloader)
{
    int tag = 0;
    std::vector<std::string> done;
    TGSkeletonDataCache::getInstance()->addSkeletonDataAsync(
        kSnowman, kSnowmanAtlas, &tag,
        [&](const std::string& json, const std::string& atlas, void* data) {
            done.push_back(json + "|" + atlas);
            EXPECT_EQ(data, &tag);
        });
    EXPECT_EQ(preload()->getTaskCount(), 1);
    EXPECT_EQ(TGSkeletonDataCache::getInstance()->getSkeletonData(kSnowman), nullptr);
    runUntilIdle();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], std::string(kSnowman) + "|" + kSnowmanAtlas);
    EXPECT_NE(TGSkeletonDataCache::getInstance()->getSkeletonData(kSnowman), nullptr);
    EXPECT_EQ(completes[&tag], 1);
}

TEST_F(LayoutPreloadTest, AtlasPagesAreTheLinesAfterEmptyLines)
{
    write("p1.png", "x");
    write("p2.png", "x");
    struct Case {
        const char* text;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {"\np1.png\nsize: 4,4\nregion\n  xy: 0, 0\n\np2.png\nsize: 4,4\n", {"p1.png", "p2.png"}},
        {"\r\np1.png\r\nsize: 4,4\r\n\r\nmissing.png\r\n", {"p1.png"}},
        // A page on the very first line is a page too.
        {"p2.png\nsize: 4,4\n", {"p2.png"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        write("test.atlas", c.text);
        PreloadJsonResourceInfo info;
        const bool read = TGLayerJsonPreload::parseAtlasFile("test.atlas", info);
        EXPECT_EQ(read, c.text[0] != 0);
        EXPECT_EQ(std::vector<std::string>(info.pictures.begin(), info.pictures.end()), c.pages) << c.text;
    }
}

// Many requests of every kind the content has, while frames run: each request's start and
// complete events arrive exactly once, and everything ends.
void stress(std::map<void*, int>& starts, std::map<void*, int>& completes, const std::function<void()>& runFrame,
            const std::function<int()>& runUntilIdle)
{
    constexpr int kRequests = 200;
    // Shared with the callbacks, which outlive this function if the run does not end.
    auto tags = std::make_shared<std::vector<int>>(kRequests);
    auto done = std::make_shared<int>(0);
    // Every layout of the content: both formats, one nesting another, skeletons in both; every
    // fourth request a skeleton of its own.
    std::vector<std::string> layouts;
    for (const char* file : {kLayout, kBadge, kLayoutV1, "game/json/p002_hair_model.json", "game/json/infoDialog.json",
                             "game/json/snapshot.json", "game/json/testbed_dialog_confirm.json"})
        if (engine::Files::getInstance().isFileExist(file))
            layouts.push_back(file);
    EXPECT_GE(layouts.size(), 3u);
    TGLayerJsonPreload* preload = TGLayerJsonPreload::getInstance();
    for (int i = 0; i < kRequests; ++i) {
        auto count = [done, tags](const std::string&, void*) { ++*done; };
        void* tag = &(*tags)[size_t(i)];
        if (i % 4 == 3)
            preload->asyncPreloadSpine(kSnowman, kSnowmanAtlas, tag, count);
        else
            preload->asyncPreload(layouts[size_t(i) % layouts.size()], tag, count);
        if (i % 7 == 0)
            runFrame();
    }
    runUntilIdle();
    EXPECT_EQ(*done, kRequests);
    EXPECT_EQ(preload->getTaskCount(), 0);
    for (int i = 0; i < kRequests; ++i) {
        void* tag = &(*tags)[size_t(i)];
        EXPECT_EQ(starts[tag], 1) << i;
        EXPECT_EQ(completes[tag], 1) << i;
    }
    // Nested layouts post their own pairs without user data.
    EXPECT_EQ(starts[nullptr], completes[nullptr]);
    EXPECT_GT(completes[nullptr], 0);
}

TEST_F(LayoutPreloadTest, StressOnTheEngineClock)
{
    stress(starts, completes, [this] { runFrame(); }, [this] { return runUntilIdle(); });
    const std::vector<int> firstRun = completeFrames;
    // The same requests again land on the same frames, counted from the start of the run.
    TGSkeletonDataCache::getInstance()->removeAllSkeletonData();
    engine::TextureCache::getInstance().removeAllTextures();
    starts.clear();
    completes.clear();
    completeFrames.clear();
    const int offset = frame;
    stress(starts, completes, [this] { runFrame(); }, [this] { return runUntilIdle(); });
    std::vector<int> secondRun;
    for (int f : completeFrames)
        secondRun.push_back(f - offset);
    std::vector<int> first;
    for (int f : firstRun)
        first.push_back(f);
    ASSERT_EQ(first.size(), secondRun.size());
    EXPECT_EQ(first, secondRun);
}

TEST_F(LayoutPreloadTest, StressWithFreeRunningWorkers)
{
    engine::BackgroundQueue::getInstance().setMode(engine::BackgroundQueue::Mode::Asynchronous);
    stress(starts, completes, [this] { runFrame(); }, [this] { return runUntilIdle(); });
}

} // namespace
