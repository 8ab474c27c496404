// The toolkit's skeleton node on a small skeleton written to a temporary folder: the shared
// data cache, slot pictures and paint, slot fades, bound nodes, mixes, event times, hit tests
// and what it draws.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "game/toolkit/TGSkeletonAnimation.h"
#include "game/toolkit/TGSkeletonData.h"
#include "game/toolkit/TGSkeletonDataCache.h"
#include "skeleton/Atlas.h"
#include "skeleton/Attachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SlotTextures.h"
#include "support/HeadlessGl.h"

using engine::Color4B;
using engine::Vec2;

namespace {

// Side of the square test screen in pixels. The framebuffer, the renderer's screen and the
// read-back use the same value, so one scene unit is one pixel.
constexpr int kSize = 128;

// A 64 x 32 page: body (red, 32 x 32), arm (green, 16 x 8), glow (blue, 16 x 16).
const char* kAtlas = "\nparts.png\nsize: 64, 32\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                     "body\n  rotate: false\n  xy: 0, 0\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n  index: -1\n"
                     "arm\n  rotate: false\n  xy: 32, 0\n  size: 16, 8\n  orig: 16, 8\n  offset: 0, 0\n  index: -1\n"
                     "glow\n  rotate: false\n  xy: 48, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n";

// The body's picture is centred 16 above the body bone (so it covers x -16..16, y 0..32); the
// arm hangs off the body at (10, 20), its picture centred 8 along it.
const char* kSkeleton = R"({
  "skeleton": { "spine": "3.8" },
  "bones": [ { "name": "root" }, { "name": "body", "parent": "root" },
             { "name": "arm", "parent": "body", "x": 10, "y": 20 } ],
  "slots": [ { "name": "body", "bone": "body", "attachment": "body" },
             { "name": "arm", "bone": "arm", "attachment": "arm" },
             { "name": "glow", "bone": "root", "blend": "additive" } ],
  "skins": { "default": {
     "body": { "body": { "y": 16, "width": 32, "height": 32 } },
     "arm": { "arm": { "x": 8, "width": 16, "height": 8 } },
     "glow": { "glow": { "width": 16, "height": 16 } } } },
  "events": { "cheer": {}, "clap": {} },
  "animations": {
    "idle": { "bones": { "body": { "translate": [ { "time": 0 }, { "time": 1, "y": 5 } ] } } },
    "wave": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 90 } ] } } },
    "happy": { "events": [ { "time": 0.25, "name": "cheer", "string": "yay" }, { "time": 0.4, "name": "clap" } ] },
    "hop": { "bones": { "root": { "translate": [ { "time": 0 }, { "time": 1, "y": 10 } ] } } }
  }
})";

// Writes the skeleton files once per suite, then gives each test a fresh root node. A test usually
// gets a node from hero(), changes it, calls draw() to fill shot and reads pixels with at().
// Pixels come from the last draw(), so a change to the scene shows up in at() only after another
// draw().
class TGSkeletonAnimationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testsupport::headlessGl(kSize, kSize);
        // The process id in the folder name keeps test runs going on at the same time from
        // overwriting each other's files.
        folder = (std::filesystem::temp_directory_path() / ("tgskeleton-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder);
        engine::Image page(64, 32);
        // These rectangles repeat the xy and size entries of kAtlas. If one side changes, the
        // other has to follow, or the colour checks sample the wrong region.
        fill(page, 0, 0, 32, 32, Color4B(255, 0, 0, 255));
        fill(page, 32, 0, 16, 8, Color4B(0, 255, 0, 255));
        fill(page, 48, 0, 16, 16, Color4B(0, 0, 255, 255));
        ASSERT_TRUE(engine::ImageCodec::writeFile(page, folder + "/parts.png", engine::ImageFormat::Png));
        auto& files = engine::Files::getInstance();
        ASSERT_TRUE(files.writeStringToFile(kAtlas, folder + "/hero.atlas"));
        ASSERT_TRUE(files.writeStringToFile(kSkeleton, folder + "/hero.json"));
        // The first 200 characters end in the middle of the bone list, so this is a file that
        // exists but cannot be parsed.
        ASSERT_TRUE(files.writeStringToFile(std::string(kSkeleton).substr(0, 200), folder + "/cut.json"));
        // The same skeleton on a page whose colours are already premultiplied: half-transparent red.
        engine::Image premultiplied(64, 32, Color4B(128, 0, 0, 128));
        premultiplied.premultiplied = false; // written byte for byte
        ASSERT_TRUE(engine::ImageCodec::writeFile(premultiplied, folder + "/parts_pma.png", engine::ImageFormat::Png));
        std::string pmaAtlas = kAtlas;
        // Swaps the 9 characters of "parts.png" for the other page's name and adds the pma line
        // straight after it, where page settings belong. The regions stay the same, so the
        // skeleton file can be reused unchanged.
        pmaAtlas.replace(pmaAtlas.find("parts.png"), 9, "parts_pma.png\npma: true");
        ASSERT_TRUE(files.writeStringToFile(pmaAtlas, folder + "/pma.atlas"));
        ASSERT_TRUE(files.writeStringToFile(kSkeleton, folder + "/pma.json"));
        files.purgeCachedEntries();
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

    void SetUp() override
    {
        engine::Renderer::getInstance().setScreen(testsupport::headlessGl(kSize, kSize).getFramebuffer(), kSize,
                                                  kSize, engine::Rect(0, 0, kSize, kSize));
        root = engine::Node::create();
        // The fixture's own reference keeps the root alive when a test clears the autorelease pool
        // halfway through; TearDown gives it back.
        root->retain();
    }
    void TearDown() override
    {
        // The order matters: the root lets go of its nodes, the pool drops the last references to
        // them, and only then are the cached data and the page picture removed, when no node uses
        // them any more.
        root->release();
        engine::AutoreleasePool::getInstance().clear();
        TGSkeletonDataCache::getInstance()->removeAllSkeletonData();
        // Painting changes the shared page picture: every test starts from the file.
        engine::TextureCache::getInstance().removeTextureForKey(folder + "/parts.png");
    }

    // Covers x to x + w - 1 and y to y + h - 1, with y counted from the top row. Nothing is
    // clipped here, so the rectangle has to lie inside the image.
    static void fill(engine::Image& image, int x, int y, int w, int h, Color4B c)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                image.set(i, j, c);
    }
    static std::string json() { return folder + "/hero.json"; }
    static std::string atlas() { return folder + "/hero.atlas"; }

    // Returns null when loading fails, so tests that depend on the node check it or fail at once.
    // On success the root holds the node, and the caller need not retain it.
    TGSkeletonAnimation* hero()
    {
        TGSkeletonAnimation* node = TGSkeletonAnimation::createWithFile(json(), atlas());
        if (node)
            root->addChild(node);
        return node;
    }
    void draw()
    {
        engine::Renderer& renderer = engine::Renderer::getInstance();
        renderer.beginFrame();
        // Opaque black makes the expected colours simple: a half-transparent red of 255 reads as
        // about 128, and an empty spot as 0, 0, 0.
        renderer.clear(engine::Color4F(0, 0, 0, 1));
        // The visit hands the nodes' drawing to the renderer and render() carries it out, so the
        // screen can be read only after both.
        root->visit(renderer, engine::AffineTransform::identity(), 0);
        renderer.render();
        shot = testsupport::headlessGl(kSize, kSize).readScreen();
    }
    // Scene y runs upwards while image rows run downwards, hence the flip: on a screen 128 high, y
    // 50 is row 77.
    Color4B at(int x, int y) const { return shot.at(x, shot.height - 1 - y); }

    // Static because the suite's set-up fills it before any test object exists, and the static
    // path helpers read it.
    static inline std::string folder;
    engine::Node* root = nullptr;
    engine::Image shot;
};

// Compares red, green and blue, each within the tolerance, and leaves alpha out, so the alpha in
// an expected colour has no effect on the result.
bool near(Color4B a, Color4B b, int tolerance = 4)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult close(Vec2 a, Vec2 b)
{
    if (std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

// Runs the given code and returns the lines logged meanwhile under the tag TGUtils; lines with
// other tags are dropped. The level is lowered to Debug first so that quiet messages are caught
// too.
std::vector<std::string> logLines(const std::function<void()>& run)
{
    std::vector<std::string> lines;
    engine::Log::setMinimumLevel(engine::LogLevel::Debug);
    auto previous = engine::Log::setSink([&](engine::LogLevel, std::string_view tag, std::string_view text) {
        if (tag == "TGUtils")
            lines.emplace_back(text);
    });
    run();
    // The sink refers to the local list, so the previous one has to be back in place before this
    // function returns.
    engine::Log::setSink(previous);
    return lines;
}

// Looks for a whole line, not a part of one, so the expected text must match to the last
// character.
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

// ---- the cache ---------------------------------------------------------------------------

TEST_F(TGSkeletonAnimationTest, TwoNodesOnOneFileShareTheDataUntilBothAreGone)
{
    auto* cache = TGSkeletonDataCache::getInstance();
    {
        TGSkeletonAnimation* first = hero();
        TGSkeletonAnimation* second = hero();
        ASSERT_TRUE(first && second);
        // Compares addresses: the second node was given the very object the first one loaded, and
        // the cache finds it under the path of the json file.
        EXPECT_EQ(first->getTGSkeletonData(), second->getTGSkeletonData());
        EXPECT_EQ(cache->getSkeletonData(json()), first->getTGSkeletonData());
        // Data that came through the cache is not the node's to delete. A node made from a
        // caller's atlas does own its data, as a later test shows.
        EXPECT_FALSE(first->isOwnsSkeletonData());
        EXPECT_EQ(first->getAtlasFile(), atlas());
        EXPECT_EQ(TGBase::nodeTGInstanceType(first), TGInstanceType::SkeletonAnimation);
        cache->removeUnusedSkeletonData();
        EXPECT_EQ(cache->getSkeletonDataCount(), 1u); // still in use
        first->removeFromParent();
        // Leaving the parent is not enough to destroy the node, since the pool may still hold it.
        // Without this clear, the count of 1 below could be due to the first node rather than the
        // second.
        engine::AutoreleasePool::getInstance().clear();
        cache->removeUnusedSkeletonData();
        EXPECT_EQ(cache->getSkeletonDataCount(), 1u); // the second node holds it
        second->removeFromParent();
    }
    engine::AutoreleasePool::getInstance().clear();
    cache->removeUnusedSkeletonData();
    EXPECT_EQ(cache->getSkeletonDataCount(), 0u);
    EXPECT_EQ(cache->getSkeletonData(json()), nullptr);
}

TEST_F(TGSkeletonAnimationTest, LoadFailuresAreLoggedAndGiveNull)
{
    auto* cache = TGSkeletonDataCache::getInstance();
    const std::string missing = folder + "/missing.atlas";
    const std::string cut = folder + "/cut.json";
    // The atlas is the missing part here, yet the message names both files, the json first.
    auto lines = logLines([&] { EXPECT_EQ(cache->addSkeletonData(json(), missing), nullptr); });
    EXPECT_TRUE(contains(lines, "create spine atlas failed: " + json() + ", " + missing));

    // A broken json is reported in two lines: a general one with both paths, and one with the
    // reader's own error text.
    lines = logLines([&] { EXPECT_EQ(TGSkeletonAnimation::createWithFile(cut, atlas()), nullptr); });
    EXPECT_TRUE(contains(lines, "create spine data failed: " + cut + ", " + atlas()));
    // The reader's error text stands between the fixed start and the paths, so just the two ends
    // are compared and the wording in between may change.
    const bool readError = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.starts_with("create spine read skeleton data file error: ") && l.ends_with(cut + ", " + atlas());
    });
    EXPECT_TRUE(readError);
    // Neither failure leaves an entry behind, so a later request for the same json is not answered
    // with broken data.
    EXPECT_EQ(cache->getSkeletonDataCount(), 0u);
}

TEST_F(TGSkeletonAnimationTest, TheDeferredLoadLandsAtTheNextFrame)
{
    auto* cache = TGSkeletonDataCache::getInstance();
    int calls = 0;
    // Its value is never used; its address proves that the user pointer reaches the callback
    // unchanged.
    int marker = 0;
    cache->addSkeletonDataAsync(json(), atlas(), &marker,
                                [&](const std::string& jsonFile, const std::string& atlasFile, void* userData) {
                                    ++calls;
                                    EXPECT_EQ(jsonFile, json());
                                    EXPECT_EQ(atlasFile, atlas());
                                    EXPECT_EQ(userData, &marker);
                                    // The data is already in the cache when the callback runs, so
                                    // a callback may create nodes from it right away.
                                    EXPECT_NE(TGSkeletonDataCache::getInstance()->getSkeletonData(jsonFile), nullptr);
                                });
    EXPECT_EQ(cache->getSkeletonData(json()), nullptr);
    // A single scheduler step, standing in for a frame, finishes the load. It has to happen inside
    // this test, because the callback refers to local variables.
    engine::Director::getInstance().getScheduler()->update(1.0f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(cache->getSkeletonData(json()), nullptr);
}

TEST_F(TGSkeletonAnimationTest, AWorkerThreadOnlyFindsPagePicturesLoadedBefore)
{
    auto* cache = TGSkeletonDataCache::getInstance();
    auto& textures = engine::TextureCache::getInstance();
    const std::string page = folder + "/parts.png";
    // Makes sure the picture is really absent, whatever ran before, so that the first half tests
    // the refusal.
    textures.removeTextureForKey(page);
    TGSkeletonData* loaded = nullptr;
    // Joining at once makes the worker's write to loaded visible here, so the variable needs no
    // lock.
    std::thread([&] { loaded = cache->addSkeletonData(json(), atlas()); }).join();
    EXPECT_EQ(loaded, nullptr); // the picture is not loaded, and a worker may not load it
    EXPECT_EQ(textures.getTextureForKey(page), nullptr);

    engine::Texture* picture = textures.addImage(page);
    ASSERT_TRUE(picture);
    std::thread([&] { loaded = cache->addSkeletonData(json(), atlas()); }).join();
    ASSERT_NE(loaded, nullptr);
    // The atlas page took the picture that was loaded on this thread and did not make a second
    // copy.
    EXPECT_EQ(loaded->getAtlas()->getPages()[0]->texture.get(), picture);
    EXPECT_TRUE(TGSkeletonDataCache::isMainThread());
}

TEST_F(TGSkeletonAnimationTest, CloneSharesTheDataAndCopiesTheLooks)
{
    TGSkeletonAnimation* node = hero();
    node->setOpacity(100);
    node->setPosition(5, 6);
    // The copy shares the data by address, while opacity and position are copied by value.
    auto* copy = dynamic_cast<TGSkeletonAnimation*>(node->clone(true, true));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getTGSkeletonData(), node->getTGSkeletonData());
    EXPECT_EQ(copy->getOpacity(), 100);
    EXPECT_EQ(copy->getPosition(), Vec2(5, 6));
    EXPECT_EQ(copy->getSkeletonDataFile(), json());
    // With both flags off the data is still shared but the looks are not copied: the opacity is
    // the default 255, not the node's 100.
    TGSkeletonAnimation* light = node->cloneWithSkeletonData(false, false);
    ASSERT_TRUE(light);
    EXPECT_EQ(light->getSkeletonData(), node->getSkeletonData());
    EXPECT_EQ(light->getOpacity(), 255);
}

TEST_F(TGSkeletonAnimationTest, ACloneOfANodeOwningItsDataOutlivesIt)
{
    std::unique_ptr<skeleton::Atlas> pages = skeleton::Atlas::createFromFile(atlas());
    ASSERT_TRUE(pages);
    // The atlas belongs to the test, and pages is declared first so that it outlives the nodes
    // that draw from it. The 2 is the scale at which the json is read.
    TGSkeletonAnimation* owner = TGSkeletonAnimation::createWithFile(json(), pages.get(), 2);
    ASSERT_TRUE(owner);
    EXPECT_TRUE(owner->isOwnsSkeletonData());
    // The RefPtr carries the copy through the pool clear below. The owner has no such hold, so its
    // raw pointer must not be used after that.
    engine::RefPtr<TGSkeletonAnimation> copy(dynamic_cast<TGSkeletonAnimation*>(owner->clone(false, false)));
    ASSERT_TRUE(copy);
    // Sharing would leave the copy with dangling data once the owner is gone, so here the clone
    // gets data of its own.
    EXPECT_NE(copy->getSkeletonData(), owner->getSkeletonData());
    engine::AutoreleasePool::getInstance().clear(); // the owner and its data are gone
    // The file puts the arm at x 10, and reading it at scale 2 gives 20. A clone that fell back to
    // scale 1 would show 10.
    EXPECT_FLOAT_EQ(copy->findBone("arm")->getData().x, 20); // read at the owner's scale
    copy->playAnimation("wave", false);
    copy->update(0.25f);
    // The wave turns the arm from 0 to 90 degrees in 0.5 seconds, so at 0.25 it stands at 45.
    EXPECT_NEAR(copy->findBone("arm")->rotation, 45, 1e-3);
}

// ---- animation control -------------------------------------------------------------------

TEST_F(TGSkeletonAnimationTest, ThreeNamesSetSixMixes)
{
    TGSkeletonAnimation* node = hero();
    node->setAnimationMix(std::vector<std::string>{"idle", "wave", "happy"}, 0.2f);
    // A mix is set for every ordered pair of different names: 3 x 2 = 6. An animation is not
    // paired with itself, which is why idle to idle stays 0.
    EXPECT_EQ(node->getStateData()->getMixCount(), 6u);
    const auto* idle = node->getAnimation("idle");
    const auto* happy = node->getAnimation("happy");
    EXPECT_FLOAT_EQ(node->getStateData()->getMix(happy, idle), 0.2f);
    EXPECT_FLOAT_EQ(node->getStateData()->getMix(idle, idle), 0.0f);
}

TEST_F(TGSkeletonAnimationTest, NamesOfStartedAndPlayingAnimations)
{
    TGSkeletonAnimation* node = hero();
    // Asking about a track where nothing was started is allowed: names are empty, looping is
    // false, and the track counts as completed.
    EXPECT_EQ(node->getAnimationName(3), "");
    EXPECT_EQ(node->getPlayingAnimationName(3), "");
    EXPECT_FALSE(node->isAnimationLoop(9));
    EXPECT_TRUE(node->isSkeletonAniCompleted(1));
    node->playAnimation("wave", false, 1);
    EXPECT_EQ(node->getAnimationName(1), "wave");
    EXPECT_EQ(node->getPlayingAnimationName(1), "wave");
    EXPECT_FALSE(node->isSkeletonAniCompleted(1));
    // The wave lasts 0.5 seconds, so this step passes its end.
    node->update(0.6f);
    EXPECT_TRUE(node->isSkeletonAniCompleted(1));
    node->stopAnimation(1);
    EXPECT_EQ(node->getPlayingAnimationName(1), "");
    // After a stop the two names part: the playing name is empty, while this one keeps what was
    // last started on the track.
    EXPECT_EQ(node->getAnimationName(1), "wave"); // the last one started
}

TEST_F(TGSkeletonAnimationTest, ReversePlayRunsBackFromTheEnd)
{
    TGSkeletonAnimation* node = hero();
    skeleton::TrackEntry* entry = node->playAnimationReverse("wave", false);
    ASSERT_TRUE(entry);
    EXPECT_FLOAT_EQ(node->getTimeScale(), -1);
    // Playback starts 0.01 before the end of the 0.5 second wave and runs back because the time
    // scale is -1.
    EXPECT_NEAR(entry->getTrackTime(), 0.49f, 1e-5);
    node->update(0.24f);
    // 0.49 - 0.24 = 0.25, the middle of the wave, so the arm is at 45 degrees again.
    EXPECT_NEAR(node->findBone("arm")->rotation, 45, 0.1);
    node->playAnimation("idle", true);
    // An ordinary play sets the time scale back to 1; otherwise idle would run backwards too.
    EXPECT_FLOAT_EQ(node->getTimeScale(), 1);
    node->pauseAllAnimation();
    // Pausing works by setting the time scale to 0, so the earlier speed is not kept there and
    // resuming takes the wanted one as an argument.
    EXPECT_FLOAT_EQ(node->getTimeScale(), 0);
    node->resumeAllAnimation(2);
    EXPECT_FLOAT_EQ(node->getTimeScale(), 2);
}

TEST_F(TGSkeletonAnimationTest, EventTimesComeFromTheEventTimeline)
{
    TGSkeletonAnimation* node = hero();
    EXPECT_FLOAT_EQ(node->getAnimationEventTime("happy", "cheer"), 0.25f);
    EXPECT_FLOAT_EQ(node->getAnimationEventTime("happy", "cheer", "yay"), 0.25f);
    // Not found is reported as -1, which cannot be confused with a key time. The same answer
    // covers a wrong event string, an index too high, an animation without that event and an
    // unknown animation.
    EXPECT_FLOAT_EQ(node->getAnimationEventTime("happy", "cheer", "nay"), -1.0f);
    // Index 0 finds the clap although the cheer comes before it on the timeline, so keys of other
    // events do not get in the way.
    EXPECT_FLOAT_EQ(node->getAnimationEventTime("happy", "clap", "", 0), 0.4f);
    EXPECT_FLOAT_EQ(node->getAnimationEventTime("happy", "clap", "", 3), -1.0f);
    EXPECT_FLOAT_EQ(node->getAnimationEventTime("wave", "clap"), -1.0f);
    EXPECT_FLOAT_EQ(node->getAnimationEventTime("nope", "clap"), -1.0f);
    EXPECT_TRUE(node->getEvent("cheer"));
}

// ---- slots -------------------------------------------------------------------------------

TEST_F(TGSkeletonAnimationTest, SlotFadesReachTheirTargetAndDurationZeroChangesNothing)
{
    TGSkeletonAnimation* node = hero();
    // The arguments are the slot, the duration and the target opacity. A duration of zero or less
    // starts no fade and does not jump to the target either, so the slot stays at 255.
    node->slotFadeTo("arm", 0, 0);
    EXPECT_EQ(node->getSlotOpacity("arm"), 255);
    EXPECT_FALSE(node->isSlotFading("arm"));
    node->slotFadeTo("arm", -1, 0);
    EXPECT_FALSE(node->isSlotFading("arm"));
    // The slot is already at 255, so there is nothing to fade and no fade is recorded.
    node->slotFadeIn("arm", 1); // already there
    EXPECT_FALSE(node->isSlotFading("arm"));

    node->slotFadeOut("arm", 1);
    ASSERT_TRUE(node->isSlotFading("arm"));
    node->update(0.5f);
    // Half of the way from 255 to 0 is 127.5; the tolerance of 1 accepts rounding in either
    // direction.
    EXPECT_NEAR(node->getSlotOpacity("arm"), 127, 1);
    node->update(0.0f); // no time, no change
    EXPECT_NEAR(node->getSlotOpacity("arm"), 127, 1);
    // In total 1.1 seconds have now passed for a fade of 1 second. The opacity stops at 0, and the
    // finished fade is dropped.
    node->update(0.6f);
    EXPECT_EQ(node->getSlotOpacity("arm"), 0);
    EXPECT_FALSE(node->isSlotFading("arm"));

    node->slotFadeTo("arm", 2, 200);
    // Stopped before any update, the fade to 200 has changed nothing, so a whole second later the
    // slot is still at 0.
    node->stopSlotFadeTo("arm");
    node->update(1);
    EXPECT_EQ(node->getSlotOpacity("arm"), 0);
    node->setSlotOpacity("arm", 128);
    EXPECT_EQ(node->getSlotOpacity("arm"), 128);
    // A slot that does not exist reads as fully opaque, and fading it is ignored.
    EXPECT_EQ(node->getSlotOpacity("nope"), 255);
    node->slotFadeTo("nope", 1, 0);
}

TEST_F(TGSkeletonAnimationTest, SettingASlotPictureTwiceDisposesOfTheFirst)
{
    TGSkeletonAnimation* node = hero();
    // At 20 x 10 the picture differs from the 32 x 32 attachment, so the checks below can tell the
    // picture's size from the size it is shown at.
    engine::TextureCache::getInstance().addImage(engine::Image(20, 10, Color4B(255, 255, 0, 255)), "test/yellow.png");
    node->setSlotTexture("body", "test/yellow.png");
    const skeleton::Slot* body = node->findSlot("body");
    // This is the replacement attachment, which the second setSlotTexture disposes of, so the
    // pointer must not be followed after that call.
    const auto* first = static_cast<const skeleton::RegionAttachment*>(body->attachment);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getName(), "tgattachment");
    EXPECT_FLOAT_EQ(first->width, 32);  // the size and place of the slot's own attachment
    EXPECT_FLOAT_EQ(first->y, 16);
    EXPECT_EQ(first->region->width, 20);

    engine::Texture* yellow = engine::TextureCache::getInstance().getTextureForKey("test/yellow.png");
    // Taken while one replacement holds the texture, and used as the base for the two counts
    // below: unchanged after a second set, one less after clearing.
    const uint32_t heldOnce = yellow->getReferenceCount();
    node->setSlotTexture("body", "test/yellow.png");
    EXPECT_EQ(yellow->getReferenceCount(), heldOnce); // one replacement holds it, not two
    EXPECT_NE(body->attachment, nullptr);
    EXPECT_EQ(body->attachment->getName(), "tgattachment");

    node->setSlotTexture("nope", "test/yellow.png"); // nothing for a missing slot
    node->clearSlotTexture("body");
    // Clearing leaves the slot empty; the skeleton's own body attachment does not come back.
    EXPECT_EQ(body->attachment, nullptr);
    EXPECT_EQ(yellow->getReferenceCount(), heldOnce - 1);
}

TEST_F(TGSkeletonAnimationTest, ASlotPictureShowsWhereTheSlotIsAndFlipsWhenAsked)
{
    TGSkeletonAnimation* node = hero();
    // The body picture now covers x 48 to 80 and y 40 to 72 on the screen, with its middle at y
    // 56.
    node->setPosition(64, 40);
    // Top half white, bottom half blue.
    engine::Image picture(32, 32, Color4B(0, 0, 255, 255));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            picture.set(x, y, Color4B(255, 255, 255, 255));
    engine::Texture* texture = engine::Texture::createWithImage(picture);
    // The last argument asks for an upside-down picture. Each setting is checked at 28 and 4 above
    // the bone, one point in either half, so a wrong flip swaps both colours.
    node->setSlotTexture("body", texture, false);
    draw();
    EXPECT_TRUE(near(at(64, 40 + 28), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(near(at(64, 40 + 4), Color4B(0, 0, 255, 255)));
    node->setSlotTexture("body", texture, true);
    draw();
    EXPECT_TRUE(near(at(64, 40 + 28), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(near(at(64, 40 + 4), Color4B(255, 255, 255, 255)));
    // The key under which the texture is passed on is free again after the call, so it holds
    // nothing for the next slot picture.
    EXPECT_EQ(skeleton::_getSlotAttachmentTexture(TGSkeletonAnimation::kSlotTextureKey), nullptr);
}

TEST_F(TGSkeletonAnimationTest, PaintingIntoTheAtlasChangesWhatTheAttachmentShows)
{
    TGSkeletonAnimation* node = hero();
    node->setPosition(64, 40);
    draw();
    EXPECT_TRUE(near(at(64, 50), Color4B(255, 0, 0, 255)));
    engine::Image yellow(32, 32, Color4B(255, 255, 0, 255));
    // The empty name stands for what the slot shows now, here the body. The image has to be
    // exactly as large as the region, 32 x 32.
    ASSERT_TRUE(node->setSlotAttachmentTexture("body", "", &yellow));
    draw();
    EXPECT_TRUE(near(at(64, 50), Color4B(255, 255, 0, 255)));
    // The arm's region of the same page is untouched.
    EXPECT_TRUE(near(at(64 + 10 + 8, 40 + 20), Color4B(0, 255, 0, 255)));

    const engine::Image small(8, 8);
    EXPECT_FALSE(node->setSlotAttachmentTexture("body", "", &small)); // not the region's size
    EXPECT_FALSE(node->setSlotAttachmentTexture("nope", "", &yellow));
    EXPECT_FALSE(node->setSlotAttachmentTexture("glow", "nope", &yellow)); // nothing to paint
    // Without an image the region is made transparent, so the black background shows through. The
    // pixels change in the shared page, which is why TearDown drops it from the texture cache.
    ASSERT_TRUE(node->setSlotAttachmentTexture("body", "body", nullptr)); // cleared to nothing
    draw();
    EXPECT_TRUE(near(at(64, 50), Color4B(0, 0, 0, 255)));
}

// ---- drawing and geometry ----------------------------------------------------------------

TEST_F(TGSkeletonAnimationTest, ARegionStoredTurnedInThePageIsDrawnUpright)
{
    // A 16 x 32 picture, white on top and blue below, stored turned clockwise: in the page its
    // top is the right half of a 32 x 16 rectangle.
    engine::Image page(32, 16, Color4B(0, 0, 255, 255));
    fill(page, 16, 0, 16, 16, Color4B(255, 255, 255, 255));
    ASSERT_TRUE(engine::ImageCodec::writeFile(page, folder + "/turned.png", engine::ImageFormat::Png));
    auto& files = engine::Files::getInstance();
    // The size is that of the upright picture, 16 x 32, while the space it takes up in the page is
    // 32 x 16 because of the rotate flag.
    ASSERT_TRUE(files.writeStringToFile("turned.png\npost\n  rotate: true\n  xy: 0, 0\n  size: 16, 32\n",
                                        folder + "/turned.atlas"));
    ASSERT_TRUE(files.writeStringToFile(R"({ "bones": [ { "name": "root" } ],
        "slots": [ { "name": "post", "bone": "root", "attachment": "post" } ],
        "skins": { "default": { "post": { "post": { "y": 16, "width": 16, "height": 32 } } } } })",
                                        folder + "/turned.json"));
    TGSkeletonAnimation* node = TGSkeletonAnimation::createWithFile(folder + "/turned.json", folder + "/turned.atlas");
    ASSERT_TRUE(node);
    root->addChild(node);
    node->setPosition(64, 40);
    draw();
    // The picture covers x 56 to 72 and y 40 to 72, so 66 lies in its white upper half and 46 in
    // its blue lower half.
    EXPECT_TRUE(near(at(64, 40 + 26), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(near(at(64, 40 + 6), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(near(at(64 + 10, 40 + 26), Color4B(0, 0, 0, 255))); // nothing beside the picture
    // TearDown drops just parts.png from the texture cache, so a test with a page of its own has
    // to remove that one itself.
    engine::TextureCache::getInstance().removeTextureForKey(folder + "/turned.png");
}

TEST_F(TGSkeletonAnimationTest, PremultipliedPagesAreNotMultipliedTwice)
{
    TGSkeletonAnimation* node = TGSkeletonAnimation::createWithFile(folder + "/pma.json", folder + "/pma.atlas");
    ASSERT_TRUE(node);
    root->addChild(node);
    node->setPosition(64, 40);
    const auto* body = static_cast<const skeleton::RegionAttachment*>(node->findSlot("body")->attachment);
    EXPECT_TRUE(body->region->page->premultipliedAlpha);
    EXPECT_TRUE(body->region->page->texture->hasPremultipliedAlpha());
    draw();
    // The stored red of 128 already includes the alpha and goes onto black as it is. Multiplied by
    // the alpha a second time it would be about 64, far outside the tolerance.
    EXPECT_TRUE(near(at(64, 60), Color4B(128, 0, 0, 255), 3));
    engine::TextureCache::getInstance().removeTextureForKey(folder + "/parts_pma.png");
}

TEST_F(TGSkeletonAnimationTest, DrawsSlotsInOrderWithTheirBlendModesAndOpacity)
{
    TGSkeletonAnimation* node = hero();
    node->setPosition(64, 40);
    // The glow slot starts empty. Its 16 x 16 picture sits on the root bone and covers y 32 to 48,
    // so (64, 44) shows red plus blue and (64, 60) the body alone.
    node->setAttachment("glow", "glow"); // additive blue over the red body at the root
    draw();
    EXPECT_TRUE(near(at(64, 44), Color4B(255, 0, 255, 255)));
    EXPECT_TRUE(near(at(64, 60), Color4B(255, 0, 0, 255)));
    // x 86 is beyond the body's right edge at 80, so this pixel can only come from the arm, which
    // covers 74 to 90.
    EXPECT_TRUE(near(at(64 + 10 + 12, 40 + 20), Color4B(0, 255, 0, 255)));
    node->setOpacity(128);
    draw();
    // The opacity of the node reaches its slots: red 255 at 128 of 255 over black gives about 128.
    EXPECT_TRUE(near(at(64, 60), Color4B(128, 0, 0, 255), 6));
}

TEST_F(TGSkeletonAnimationTest, HitTestsUseTheBoundsOrTheTouchSize)
{
    TGSkeletonAnimation* node = hero();
    node->setPosition(64, 40);
    // The negative x scale mirrors the node. The rectangle in node space below is not affected by
    // it, but touches have to be mapped back through it.
    node->setScale(-2, 1);
    const engine::Rect inNode = node->getContentRectInNode();
    EXPECT_NEAR(inNode.origin.x, -16, 1e-3);
    EXPECT_NEAR(inNode.origin.y, 0, 1e-3);
    EXPECT_NEAR(inNode.size.width, 42, 1e-3); // body -16..16, arm reaches 26
    EXPECT_NEAR(inNode.size.height, 32, 1e-3);
    // The size is scaled without the sign: 42 x 2 = 84, not -84.
    EXPECT_NEAR(node->getContentScaleSize().width, 84, 1e-3);

    // The touch maps to node x (24 - 64) / -2 = 20 and y 10, inside the rectangle from -16 to 26
    // and 0 to 32.
    engine::Touch* touch = engine::Touch::create(0, Vec2(64 - 40, 50)); // node x 20: on the arm (mirrored)
    EXPECT_TRUE(node->containsTouchLocation(touch));
    // On the other side the node x is (104 - 64) / -2 = -20, just left of the rectangle's edge at
    // -16.
    touch->setTouchInfo(0, Vec2(64 + 40, 50));
    EXPECT_FALSE(node->containsTouchLocation(touch));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    // A touch size takes the place of the bounds. With the anchor in the middle, 100 x 100 reaches
    // from -50 to 50, so the touch at node x -20 that missed before now hits.
    node->setTouchAbleSize(engine::Size(100, 100));
    EXPECT_TRUE(node->containsTouchLocation(touch));
}

TEST_F(TGSkeletonAnimationTest, BoundNodesFollowTheirBone)
{
    TGSkeletonAnimation* node = hero();
    node->setPosition(50, 30);
    engine::Node* holder = engine::Node::create();
    // The bound node's parent is moved away from the root on purpose: the bone's place has to be
    // converted into the parent's space, hence the - 10 in the expected positions.
    holder->setPosition(10, 10);
    root->addChild(holder);
    engine::Node* hat = engine::Node::create();
    holder->addChild(hat);
    EXPECT_FALSE(node->bindNodeToBone(hat, "nope"));
    // After the bone come an offset, whether to follow the bone's rotation, and degrees to add to
    // it.
    ASSERT_TRUE(node->bindNodeToBone(hat, "arm", Vec2(1, 2), true, 5));
    node->playAnimation("wave", false);
    node->update(0.25f); // the arm turned 45 degrees
    // The offset (1, 2) is added as it stands, although the arm is turned by 45 degrees at this
    // moment.
    EXPECT_NEAR(hat->getPositionX(), 50 + 10 + 1 - 10, 1e-3);
    EXPECT_NEAR(hat->getPositionY(), 30 + 20 + 2 - 10, 1e-3);
    // Bones turn counter-clockwise for positive angles and nodes clockwise, so 45 becomes -45, and
    // the extra 5 gives -40.
    EXPECT_NEAR(hat->getRotation(), -45 + 5, 1e-3);
    EXPECT_TRUE(close(node->getBonePosition("arm"), Vec2(10, 20)));
    // The node's own position is added to the bone's: (10, 20) + (50, 30).
    EXPECT_TRUE(close(node->getBoneWorldPosition("arm"), Vec2(60, 50)));

    engine::Node* badge = engine::Node::create();
    holder->addChild(badge);
    // This binding follows the centre of the picture, not the bone, so it moves when the arm turns
    // in place.
    ASSERT_TRUE(node->bindNodeToSlotAttachment(badge, "arm", "", false, true));
    node->update(0.25f); // 90 degrees: the arm picture's centre is 8 above the arm bone
    EXPECT_NEAR(badge->getPositionX(), 60 - 10, 1e-3);
    EXPECT_NEAR(badge->getPositionY(), 58 - 10, 1e-3);
    EXPECT_NEAR(badge->getScaleX(), 1, 1e-4);
    EXPECT_FALSE(node->bindNodeToSlotAttachment(badge, "arm", "nope"));
    // One binding is left, the badge's: the failed attempt to bind it to a missing attachment did
    // not undo the earlier one.
    node->removeBindNode(hat);
    EXPECT_EQ(node->getBindNodeCount(), 1u);
}

TEST_F(TGSkeletonAnimationTest, BoundNodesStayOnTheirBoneWhenTheRootMoves)
{
    TGSkeletonAnimation* node = hero();
    node->setPosition(50, 30);
    engine::Node* hat = engine::Node::create();
    root->addChild(hat);
    ASSERT_TRUE(node->bindNodeToBone(hat, "arm", Vec2(), false, 0, true));
    node->playAnimation("hop", false);
    node->update(0.5f); // the root bone is 5 up, and the arm with it
    EXPECT_TRUE(close(node->getBonePosition("arm"), Vec2(10, 25)));
    // The bone's (10, 25) plus the node's (50, 30). The hat's parent is the root at the origin, so
    // nothing is subtracted.
    EXPECT_TRUE(close(hat->getPosition(), Vec2(60, 55)));
    EXPECT_NEAR(hat->getScaleX(), 1, 1e-4);
    // A slot's position is that of its bone. The centre of the arm's picture would be at x 18.
    EXPECT_TRUE(close(node->getSlotPosition("arm"), Vec2(10, 25)));
}

TEST_F(TGSkeletonAnimationTest, SlotGeometry)
{
    TGSkeletonAnimation* node = hero();
    node->setPosition(50, 30);
    EXPECT_TRUE(close(node->getSlotAnchorPoint("body"), Vec2(0.5f, 0))); // the body bone sits at the picture's bottom
    Vec2 anchor, position;
    engine::Size size;
    // Starts at -1 so that the 0 expected below proves the call wrote to it.
    float rotation = -1;
    ASSERT_TRUE(node->getSlotInfo("arm", &anchor, &position, &size, &rotation));
    // The arm's picture begins at its bone and is centred on it in height, so the bone lies at the
    // left edge, halfway up.
    EXPECT_TRUE(close(anchor, Vec2(0, 0.5f)));
    EXPECT_TRUE(close(position, Vec2(60, 50)));
    EXPECT_EQ(size, engine::Size(16, 8));
    EXPECT_FLOAT_EQ(rotation, 0);
    EXPECT_FALSE(node->getSlotInfo("glow", nullptr, nullptr, nullptr, nullptr)); // no attachment
    EXPECT_TRUE(close(node->getSlotPosition("arm"), Vec2(10, 20)));
    EXPECT_TRUE(close(node->getSlotWorldPosition("arm"), Vec2(60, 50)));
}

// ---- the generated skeletons -------------------------------------------------------------

namespace {

// Without the environment variable the path stays relative, and the tests then have to be started
// from the folder that holds the assets.
std::string assetPath(const std::string& relative)
{
    const char* assets = std::getenv("FROSTLOCKS_ASSETS");
    return assets ? std::string(assets) + "/" + relative : relative;
}

} // namespace

TEST_F(TGSkeletonAnimationTest, TheGeneratedSkeletonsLoadWithTheirAnimations)
{
    const struct {
        const char* name;
        std::vector<std::string> animations;
    } skeletons[] = {
        {"skeleton/customer/customer", {"idle", "wave", "happy"}},
        {"skeleton/testbed/snowman", {"idle", "dance", "jump"}},
    };
    for (const auto& s : skeletons) {
        // This form takes one path without an extension for the whole skeleton.
        TGSkeletonAnimation* node = TGSkeletonAnimation::createWithFile(assetPath(s.name));
        ASSERT_TRUE(node) << s.name;
        for (const std::string& name : s.animations) {
            ASSERT_TRUE(node->playAnimation(name, false)) << s.name << " " << name;
            // One step of 5 seconds has to outlast each animation in the table; a longer one would
            // not be completed and would fail below.
            node->update(5);
            EXPECT_TRUE(node->isSkeletonAniCompleted()) << s.name << " " << name;
        }
        // Guards against a skeleton that loads and plays but has hardly anything to show.
        EXPECT_GT(node->getContentRectInNode().size.height, 300) << s.name;
    }
}

TEST_F(TGSkeletonAnimationTest, TheSnowmansScarfMeshSitsAtTheNeckAndFadesWithItsSlot)
{
    TGSkeletonAnimation* snowman = TGSkeletonAnimation::createWithFile(assetPath("skeleton/testbed/snowman"));
    ASSERT_TRUE(snowman);
    root->addChild(snowman);
    snowman->setScale(0.25f);
    snowman->setPosition(64, 10);
    // The scarf spans 262..300 of the snowman's height: 75.5..85 on the screen.
    const auto redInScarfBand = [&] {
        int red = 0;
        // The band is 9 rows of 29 pixels, 261 in all, and stays just inside the scarf's edges. A
        // pixel counts when red exceeds green by more than 80, which leaves out white and grey.
        for (int y = 76; y <= 84; ++y)
            for (int x = 50; x <= 78; ++x)
                red += at(x, y).r > at(x, y).g + 80 ? 1 : 0;
        return red;
    };
    draw();
    const int shown = redInScarfBand();
    EXPECT_GT(shown, 40);
    snowman->setSlotOpacity("scarf", 0);
    draw();
    // Compared with a tenth of the first count, not with zero, so a few other reddish pixels in
    // the band do no harm. As shown is above 40, the limit is at least 4.
    EXPECT_LT(redInScarfBand(), shown / 10);
}
