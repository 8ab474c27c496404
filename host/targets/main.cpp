// frostlocks-gen-targets: renders the level target pictures
// "game/p002_hair/target/target01.png".."target18.png" from the customer model given each
// level's target look, headless, into the asset tree, so the look a child is asked to copy is
// exactly what the tools make.
//
//   frostlocks-gen-targets --out DIR --source DIR

#include <cstdio>
#include <filesystem>

#include "content/common/Output.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/salon/ModelTargetPicture.h"

namespace {
constexpr int kLevels = 18;
}

int main(int argc, char** argv)
{
    content::GeneratorOptions options;
    if (!content::parseGeneratorOptions(argc, argv, options))
        return 2;
    const auto context = engine::HeadlessContext::create(768, 1363);
    if (!context || !engine::Renderer::getInstance().init()) {
        std::fprintf(stderr, "%s: no headless GL context on this machine\n", argv[0]);
        return 1;
    }
    engine::Director::getInstance().setFrameSize(768, 1363);
    auto& files = engine::Files::getInstance();
    files.setResourceRoot(std::filesystem::absolute(options.outDir).string());
    files.setSearchPaths({""});

    content::Output out(options.outDir);
    for (int level = 1; level <= kLevels; ++level) {
        const engine::Image picture = ModelTargetPicture::render(level);
        const auto bytes = picture.width > 0 ? engine::ImageCodec::encodePng(picture, false) : std::nullopt;
        char path[64];
        std::snprintf(path, sizeof path, "game/p002_hair/target/target%02i.png", level);
        if (!bytes || !out.write(path, *bytes)) {
            std::fprintf(stderr, "%s: could not render %s\n", argv[0], path);
            return 1;
        }
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance().removeAllTextures();
    }
    std::printf("target pictures: %d written, %d unchanged\n", out.filesWritten(), out.filesUnchanged());
    return 0;
}
