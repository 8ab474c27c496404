// Sprite sheets: property lists of frames cut from one texture.
#include <vector>

#include "engine/render/ImageCodec.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    // Made once per process: later inputs bring only a new sheet.plist and share this 64 by 64
    // picture. The GL context comes up first, ahead of any texture work.
    static const std::string texture = [] {
        fuzzsupport::headlessGl();
        engine::Image image;
        image.width = 64;
        image.height = 64;
        image.pixels.assign(64 * 64 * 4, 128);
        const std::vector<uint8_t> png = *engine::ImageCodec::encodePng(image, true);
        return fuzzsupport::writeScratch("sheet.png", png.data(), png.size());
    }();
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    const std::string sheet = fuzzsupport::writeScratch("sheet.plist", data, size);
    if (cache.addSpriteFramesWithFile(sheet, texture))
        for (const char* name : {"a.png", "frame0", "hair_01.png"})
            if (cache.hasSpriteFrame(name))
                (void)cache.getSpriteFrameByName(name)->getRect();
    // The cache is shared by the whole process. Without this, frames from one input could answer
    // the names asked for by the next, and a finding would depend on the order of runs.
    cache.removeSpriteFrames();
    fuzzsupport::endFrame();
    return 0;
}
