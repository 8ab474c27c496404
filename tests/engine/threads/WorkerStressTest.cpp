// Several workers load files, decode pictures, look up textures and build node trees while the
// main thread runs frames, loads and drops textures and changes the search paths. Run under
// ThreadSanitizer (scripts/tsan) it proves the services a worker may touch are safe; run
// plainly it checks that everything handed over arrives whole.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Image.h"
#include "engine/platform/BackgroundQueue.h"
#include "engine/platform/Files.h"
#include "engine/platform/Thread.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessGl.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr int kWorkers = 4;
constexpr int kPictures = 12;
constexpr int kScreen = 32;
constexpr int kRounds = 150; // per worker
constexpr int kMinFrames = 60;

std::string pictureName(int i) { return "stress" + std::to_string(i) + ".png"; }

// What one worker built, handed to the main thread retained.
struct Delivery {
    RefPtr<Node> tree;
    int pictureWidth = 0;
};

class WorkerStress : public testing::Test {
protected:
    void SetUp() override
    {
        Director& director = Director::getInstance();
        director.setScreenFramebuffer(testsupport::headlessGl(kScreen, kScreen).getFramebuffer());
        director.setFrameSize(kScreen, kScreen);
        folder = fs::temp_directory_path() / ("worker-stress-" + std::to_string(::getpid()));
        fs::create_directories(folder / "extra");
        for (int i = 0; i < kPictures; ++i)
            ImageCodec::writeFile(Image(16 + i, 8, Color4B(uint8_t(20 * i), 100, 50, 255)),
                                  (folder / pictureName(i)).string(), ImageFormat::Png);
        Files::getInstance().addSearchPath(folder.string(), true);
    }
    void TearDown() override
    {
        Director::getInstance().end();
        TextureCache::getInstance().waitForAsync();
        TextureCache::getInstance().removeAllTextures();
        Files::getInstance().removeSearchPath(folder.string());
        Files::getInstance().removeSearchPath((folder / "extra").string());
        fs::remove_all(folder);
    }

    fs::path folder;
};

TEST_F(WorkerStress, WorkersShareFilesTexturesAndObjectsWithTheRunningFrames)
{
    Mutex mutex;
    std::vector<Delivery> delivered;
    std::atomic<int> workersDone{0};
    std::atomic<int> failures{0};

    std::vector<Thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back("stress", [&, w] {
            for (int round = 0; round < kRounds; ++round) {
                const int i = (round + w) % kPictures;
                const auto data = Files::getInstance().getDataFromFile(pictureName(i));
                const auto image = data ? ImageCodec::decode(*data) : std::nullopt;
                if (!image || image->width != 16 + i)
                    ++failures;
                // A texture the main thread may drop at any time stays whole while held.
                if (const RefPtr<Texture> texture = TextureCache::getInstance().findTexture(pictureName(i)))
                    if (texture->getPixelsWide() != 16 + i)
                        ++failures;
                Node* root = Node::create();
                for (int c = 0; c < 4; ++c) {
                    Node* child = Node::create();
                    child->setName("child" + std::to_string(c));
                    root->addChild(child, c);
                }
                Node::create(); // made and dropped: ends with this thread's pool
                Delivery delivery{RefPtr<Node>(root), image ? image->width : 0};
                // The pool lets go of its hold before the tree is handed over, so the main
                // thread always receives it with the one reference the delivery holds.
                AutoreleasePool::current().clear();
                {
                    Lock lock(mutex);
                    delivered.push_back(std::move(delivery));
                }
            }
            ++workersDone;
        });

    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    size_t received = 0;
    // Background jobs build trees too and hand them over in their finish.
    int jobsPosted = 0, jobsFinished = 0;
    const auto postTreeJob = [&] {
        auto built = std::make_shared<RefPtr<Node>>();
        BackgroundQueue::getInstance().post(
            [built] {
                Node* root = Node::create();
                root->addChild(Node::create());
                *built = RefPtr<Node>(root);
                return size_t(1);
            },
            [built, &jobsFinished, scene] {
                ++jobsFinished;
                if (*built && (*built)->getChildrenCount() == 1)
                    scene->addChild(built->get());
            });
        ++jobsPosted;
    };
    const size_t expected = size_t(kWorkers) * size_t(kRounds);
    for (int frame = 0; frame < kMinFrames || received < expected; ++frame) {
        const int i = frame % kPictures;
        postTreeJob();
        TextureCache::getInstance().addImageAsync(pictureName((i + 5) % kPictures), {});
        if (frame % 3 == 0)
            TextureCache::getInstance().addImage(pictureName(i));
        else
            TextureCache::getInstance().removeTextureForKey(pictureName(i));
        if (frame % 10 == 0)
            Files::getInstance().addSearchPath((folder / "extra").string(), frame % 20 == 0);
        std::vector<Delivery> arrived;
        {
            Lock lock(mutex);
            arrived.swap(delivered);
        }
        for (Delivery& delivery : arrived) {
            ++received;
            EXPECT_EQ(delivery.tree->getChildrenCount(), 4u);
            EXPECT_EQ(delivery.tree->getReferenceCount(), 1u);
            scene->addChild(delivery.tree.get());
        }
        if (scene->getChildrenCount() > 50)
            scene->removeAllChildren();
        Director::getInstance().mainLoop(1.0f / 60.0f);
        if (workersDone.load() == kWorkers && frame >= kMinFrames) {
            Lock lock(mutex);
            if (delivered.empty())
                break;
        }
    }
    workers.clear();
    BackgroundQueue::getInstance().finishAll();
    EXPECT_EQ(jobsFinished, jobsPosted);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(received, expected);
}

} // namespace
