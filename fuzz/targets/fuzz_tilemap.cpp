// Tile maps: the map XML with its tile sets and CSV or base64 (optionally zlib) layers, built
// into tile sprites. A picture "tiles.png" lies in the map's folder for tile sets to name.
#include <vector>

#include "engine/render/ImageCodec.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/TileMap.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    static const std::string folder = [] {
        fuzzsupport::headlessGl();
        engine::Image image;
        image.width = 40;
        image.height = 24;
        image.pixels.assign(size_t(image.width) * size_t(image.height) * 4, 200);
        const std::vector<uint8_t> png = *engine::ImageCodec::encodePng(image, true);
        fuzzsupport::writeScratch("tiles.png", png.data(), png.size());
        return fuzzsupport::scratchFolder();
    }();
    if (engine::TileMap* map = engine::TileMap::createWithXml(fuzzsupport::text(data, size), folder)) {
        // Every cell a layer reports, corners included, must be readable.
        for (engine::Node* child : map->getChildren())
            if (auto* layer = dynamic_cast<engine::TileMapLayer*>(child))
                for (const int y : {0, layer->getLayerHeight() - 1, layer->getLayerHeight()})
                    for (const int x : {-1, 0, layer->getLayerWidth() - 1})
                        (void)layer->getTileGIDAt(x, y);
    }
    fuzzsupport::endFrame();
    engine::TextureCache::getInstance().removeUnusedTextures();
    return 0;
}
