// Feeds arbitrary bytes to the format-1 layout reader as a layout file, scans them for what
// they would preload, then plays what it built: every named animation, looping or not, for a
// few frames, and stops them again. Nothing may crash, hang or allocate without bound.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/layout/TGLayerJson1x.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        engine::Log::setMinimumLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto tree = tgjson::parse(text, "fuzz")) {
        TGLayoutPreloadList list;
        TGLayerJson1x::parseJsonPreloadRoot(tree->root(), "fuzz/fuzz.json", list);
    }
    TGLayerJson1x* layout = TGLayerJson1x::createWithJsonText(text, "fuzz/fuzz.json");
    if (layout) {
        layout->retain();
        layout->onEnter();
        layout->playAllAnimation(false);
        for (int i = 0; i < 3; ++i)
            engine::ActionManager::getInstance().update(1.0f / 20.0f);
        for (const std::string& name : layout->getJsonAnimationNames()) {
            layout->isAnimationPlaying(name);
            layout->isAnimationLoop(name);
            layout->getAnimationDuration(name);
            layout->playAnimation(name, true);
            engine::ActionManager::getInstance().update(1.0f / 60.0f);
            layout->stopAnimation(name);
        }
        engine::ActionManager::getInstance().update(1.0f / 60.0f);
        layout->stopAllAnimation();
        layout->onExit();
        layout->cleanup();
        layout->release();
    }
    engine::ActionManager::getInstance().update(1.0f / 60.0f);
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
