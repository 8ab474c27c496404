// The texture cache: sync loads by path, background loads answered on the main thread when the
// background queue finishes them, shared decodes, and removal of what nobody else holds.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "RenderFixture.h"
#include "engine/platform/BackgroundQueue.h"
#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

using namespace engine;
using namespace rendertest;

// Gives each test three files to load through the search path: red.png (3x2, red at alpha 128),
// blue.png (5x5, opaque blue) and junk.png, a hundred equal bytes that no decoder accepts. The
// uneven sizes let a test tell from the width alone which picture it got.
class TextureCacheTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        // Within one process each test uses the same path again, so TearDown has to delete it.
        folder = std::filesystem::temp_directory_path() / ("render_cache_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        Files::getInstance().addSearchPath(folder.string(), true);
        Image picture(3, 2, Color4B(255, 0, 0, 128));
        ImageCodec::writeFile(picture, (folder / "red.png").string(), ImageFormat::Png);
        ImageCodec::writeFile(Image(5, 5, Color4B(0, 0, 255, 255)), (folder / "blue.png").string(), ImageFormat::Png);
        const std::vector<uint8_t> junk(100, 0x42);
        Files::getInstance().writeDataToFile(junk, (folder / "junk.png").string());
        // Comes after the writes, so that lookups remembered from an earlier test with the same
        // folder path do not stand in for the new files.
        Files::getInstance().purgeCachedEntries();
    }
    void TearDown() override
    {
        // Pending loads finish first: one that ended after the removal could put a texture back
        // for the next test, and the files must still be there while it decodes.
        TextureCache::getInstance().waitForAsync();
        TextureCache::getInstance().removeAllTextures();
        Files::getInstance().removeSearchPath(folder.string());
        std::filesystem::remove_all(folder);
        RenderTest::TearDown();
    }
    std::filesystem::path folder;
};

TEST_F(TextureCacheTest, SyncLoadIsKeyedByPathAndRefusesBadFiles)
{
    TextureCache& cache = TextureCache::getInstance();
    Texture* red = cache.addImage("red.png");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->getPixelsWide(), 3);
    EXPECT_EQ(red->getPixelsHigh(), 2);
    // Multiplying by alpha is what a call without the second argument does; the last check of this
    // test passes false to turn it off.
    EXPECT_TRUE(red->hasPremultipliedAlpha());
    EXPECT_EQ(red->getPath(), "red.png");
    EXPECT_EQ(cache.addImage("red.png"), red);
    EXPECT_EQ(cache.getTextureForKey("red.png"), red);

    // A file that is not there, one that cannot be decoded and an empty path all give null and
    // leave no entry behind, so the count stays at the one texture for red.png.
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("junk.png"), nullptr);
    EXPECT_EQ(cache.addImage(""), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 1u);

    // blue.png has not been loaded before in this test, so the flag takes effect in the load
    // itself and not on a cached texture.
    EXPECT_FALSE(cache.addImage("blue.png", false)->hasPremultipliedAlpha());
}

TEST_F(TextureCacheTest, AsyncAnswersOnTheMainThreadOnlyWhenTheQueueFinishes)
{
    TextureCache& cache = TextureCache::getInstance();
    const auto mainThread = std::this_thread::get_id();
    Texture* loaded = nullptr;
    int successes = 0;
    std::vector<std::string> failures;
    bool onMainThread = true;
    const auto success = [&](Texture* texture) {
        // The flag is combined with its old value, so one call on a wrong thread leaves it false
        // whatever follows.
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        loaded = texture;
        ++successes;
    };
    const auto failure = [&](const std::string& path) {
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        failures.push_back(path);
    };
    cache.addImageAsync("red.png", success, failure);
    cache.addImageAsync("red.png", success, failure); // shares the first decode
    cache.addImageAsync("missing.png", success, failure);
    cache.addImageAsync("junk.png", success, failure);
    // Give the worker ample time; until the queue finishes nothing may be answered.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(cache.hasPendingAsync());

    cache.waitForAsync();
    EXPECT_TRUE(onMainThread);
    // Sharing a decode does not merge the answers: both requests for red.png get a call of their
    // own.
    EXPECT_EQ(successes, 2);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded, cache.getTextureForKey("red.png"));
    EXPECT_EQ(loaded->getPixelsWide(), 3);
    // The failures arrive in the order of the requests.
    EXPECT_EQ(failures, (std::vector<std::string>{"missing.png", "junk.png"}));
    EXPECT_FALSE(cache.hasPendingAsync());

    // Cached already: still answered by the queue, not inside the request.
    cache.addImageAsync("red.png", success, failure);
    EXPECT_EQ(successes, 2);
    EXPECT_TRUE(cache.hasPendingAsync());
    // Finishing the queue directly delivers the answer too, without going through waitForAsync.
    BackgroundQueue::getInstance().finishAll();
    EXPECT_EQ(successes, 3);
}

TEST_F(TextureCacheTest, DecodingNowTakesTheFilesSideBySideAndWaitsForNothingElseQueued)
{
    TextureCache& cache = TextureCache::getInstance();
    // A background job that holds a worker until it is let go (or five seconds pass).
    std::atomic<bool> letGo{false}, jobEnded{false};
    // The job refers to the locals letGo and jobEnded, so finishAll at the end of the test must
    // run before they go out of scope.
    BackgroundQueue::getInstance().post(
        [&]() -> size_t {
            // The limit of 500 waits of 10 ms turns a mistake into a failure, not a hang: if
            // addImagesNow waited for this job, the loop would run out, jobEnded would be true and
            // the check after the call would fail.
            for (int i = 0; i < 500 && !letGo; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            jobEnded = true;
            return 0;
        },
        [] {});
    // The list mixes a repeated path, a missing file, an undecodable one and an empty path with
    // the two good files. The bad entries do not stop the others, and two textures result.
    cache.addImagesNow({"red.png", "blue.png", "red.png", "missing.png", "junk.png", ""});
    EXPECT_FALSE(jobEnded);
    letGo = true;

    Texture* red = cache.getTextureForKey("red.png");
    Texture* blue = cache.getTextureForKey("blue.png");
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(cache.getTextureCount(), 2u);
    EXPECT_EQ(red->getPixelsWide(), 3);
    EXPECT_EQ(blue->getPixelsWide(), 5);
    EXPECT_TRUE(red->hasPremultipliedAlpha());
    // Cached already: nothing is decoded again.
    cache.addImagesNow({"red.png", "blue.png"});
    EXPECT_EQ(cache.getTextureForKey("red.png"), red);

    // Half-transparent red went in multiplied by its alpha: over black it shows half red.
    const Quad quad = makeQuad(Rect(0, 0, 8, 8), Color4B(255, 255, 255, 255));
    Renderer::getInstance().addQuads(0, red, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
    const Image screen = renderScreen();
    // Red is stored as 255 * 128 / 255 = 128, and the blend adds it unscaled to the black below.
    // Without the multiplication at load, red would come out near 255.
    EXPECT_TRUE(colorNear(pixelAtDesign(screen, 4, 4), Color4B(128, 0, 0, 255)));
    BackgroundQueue::getInstance().finishAll();
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsWhatOthersHold)
{
    TextureCache& cache = TextureCache::getInstance();
    // The RefPtr adds a reference beside the cache's own. Once the pool is cleared, red.png is
    // held twice and blue.png by the cache alone, which is what removeUnusedTextures goes by.
    RefPtr<Texture> held(cache.addImage("red.png"));
    cache.addImage("blue.png");
    AutoreleasePool::getInstance().clear(); // the frame ends: creation references go
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("red.png"), held.get());
    EXPECT_EQ(cache.getTextureForKey("blue.png"), nullptr);

    cache.removeTexture(held.get());
    EXPECT_EQ(cache.getTextureForKey("red.png"), nullptr);
    // Removing a texture gives up just the cache's reference, so the one left is that of `held`,
    // and the texture stays usable.
    EXPECT_EQ(held->getReferenceCount(), 1u);
}

TEST_F(TextureCacheTest, PicturesInMemoryAndMadeTexturesAreStoredByKey)
{
    TextureCache& cache = TextureCache::getInstance();
    // The key for a picture in memory is a free name; no file has to stand behind it.
    Texture* shot = cache.addImage(Image(4, 4, Color4B(1, 2, 3, 255)), "_K_TG_SC");
    ASSERT_TRUE(shot);
    EXPECT_EQ(cache.getTextureForKey("_K_TG_SC"), shot);
    Texture* other = Texture::createWithImage(Image(2, 2, Color4B(9, 9, 9, 255)));
    // Adding under a key already in use replaces the entry, so later lookups give the new texture
    // and not the first one.
    cache.addTexture("_K_TG_SC", other);
    EXPECT_EQ(cache.getTextureForKey("_K_TG_SC"), other);
    cache.removeTextureForKey("_K_TG_SC");
    EXPECT_EQ(cache.getTextureForKey("_K_TG_SC"), nullptr);
}

TEST_F(TextureCacheTest, AfterALostContextFileTexturesComeBackWithTheirPixelsAndMadeOnesEmpty)
{
    TextureCache& cache = TextureCache::getInstance();
    RefPtr<Texture> fromFile(cache.addImage("blue.png"));
    RefPtr<Texture> made(Texture::createWithImage(Image(5, 5, Color4B(0, 255, 0, 255))));
    ASSERT_TRUE(fromFile && made);
    // Set before the loss, so that the isAntiAlias check further down shows that the filter
    // setting is restored along with the pixels.
    fromFile->setAliasTexParameters();
    // Stretches the texture over the whole screen and reads the middle pixel. Each call queues its
    // quad and renders anew, so it can be used before and after the loss.
    const auto drawn = [this](Texture* texture) {
        const Quad quad = makeQuad(Rect(0, 0, float(kScreenW), float(kScreenH)), Color4B(255, 255, 255, 255));
        Renderer::getInstance().addQuads(0, texture, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
        return pixelAtDesign(renderScreen(), kScreenW / 2, kScreenH / 2);
    };
    ASSERT_TRUE(colorNear(drawn(fromFile.get()), Color4B(0, 0, 255, 255)));

    Renderer& renderer = Renderer::getInstance();
    // After the loss the renderer counts as uninitialized, and init() has to succeed before
    // anything is drawn again.
    renderer.contextLost();
    EXPECT_FALSE(renderer.isInitialized());
    ASSERT_TRUE(renderer.init());
    // Reading the flag clears it: the first call reports the new context and the second finds
    // nothing, so one recreation is handled once.
    EXPECT_TRUE(renderer.takeContextRecreated());
    EXPECT_FALSE(renderer.takeContextRecreated());
    EXPECT_TRUE(colorNear(drawn(fromFile.get()), Color4B(0, 0, 255, 255)));
    EXPECT_FALSE(fromFile->isAntiAlias());
    // The made texture has no file to be read from again. It keeps its 5x5 size, but its pixels
    // are transparent, so the quad leaves the black clear colour as it was.
    EXPECT_TRUE(colorNear(drawn(made.get()), Color4B(0, 0, 0, 255))); // transparent over the clear
    EXPECT_EQ(made->getPixelsWide(), 5);
}
