// The headless host in this process: background picture loads finish on fixed frames of the
// engine clock, spread by the upload budget.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Image.h"
#include "engine/platform/BackgroundQueue.h"
#include "engine/platform/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/TextureCache.h"
#include "host/app/HeadlessHost.h"

namespace fs = std::filesystem;

namespace {

class HeadlessHostTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("headless-host-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        engine::Files::getInstance().addSearchPath(folder.string(), true);
    }
    void TearDown() override
    {
        host.stop();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::Files::getInstance().removeSearchPath(folder.string());
        fs::remove_all(folder);
    }

    // Pictures of `side` x `side` pixels with a little noise, so they decode like art does.
    std::vector<std::string> writePictures(int count, int side)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            engine::Image picture(side, side, engine::Color4B(uint8_t(i * 5), 90, 200, 255));
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; x += 7)
                    picture.at(x, y) = engine::Color4B(uint8_t(x * y + i), uint8_t(x), uint8_t(y), 255);
            names.push_back("picture" + std::to_string(i) + ".png");
            engine::ImageCodec::writeFile(picture, (folder / names.back()).string(), engine::ImageFormat::Png);
        }
        return names;
    }

    fs::path folder;
    host::HeadlessHost host;
};

TEST_F(HeadlessHostTest, ABackgroundLoadFinishesOnFixedFramesSpreadByTheUploadBudget)
{
    constexpr int kPictures = 40;
    constexpr int kSide = 640; // three pictures fit the default budget of a frame
    const auto names = writePictures(kPictures, kSide);
    ASSERT_EQ(host.start(64, 64), "");
    host.runFrames(1);
    const auto& clock = host.getClock();
    const uint64_t asked = uint64_t(clock.getFrames());
    std::vector<uint64_t> answered(kPictures, 0);
    for (int i = 0; i < kPictures; ++i)
        engine::TextureCache::getInstance().addImageAsync(names[size_t(i)], [&answered, &clock, i](engine::Texture*) {
            answered[size_t(i)] = uint64_t(clock.getFrames());
        });
    host.runFrames(20);

    const size_t perFrame = engine::BackgroundQueue::kDefaultFrameBudget / size_t(kSide * kSide) + 1;
    for (int i = 0; i < kPictures; ++i)
        EXPECT_EQ(answered[size_t(i)], asked + uint64_t(engine::BackgroundQueue::kDefaultLatencyFrames) + uint64_t(i) / perFrame)
            << "picture " << i;
}

} // namespace
