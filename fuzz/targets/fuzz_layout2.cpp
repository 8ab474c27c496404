// Feeds arbitrary bytes to the format-2 layout reader as a layout file, then plays what it
// built: the whole timeline and each named animation, trimmed and relative, for a few frames.
// Nothing may crash, hang or allocate without bound.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "game/layout/TGLayerJson2x.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        engine::Log::setMinimumLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TGLayerJson2x* layout = TGLayerJson2x::createWithJsonText(text, "fuzz.json");
    if (layout) {
        layout->retain();
        layout->onEnter();
        if (TGActionTimeline* timeline = layout->getActionTimeline()) {
            layout->playAllAnimation(true, true);
            for (int i = 0; i < 3; ++i)
                engine::ActionManager::getInstance().update(1.0f / 20.0f);
            for (const auto& info : timeline->getAnimationInfos()) {
                layout->getAnimationDuration(info.name);
                layout->playAnimation(info.name, false, false);
                layout->playAnimationFramesOnly(info.name, true, false, nullptr, {});
                if (layout->getSubNodeCount() > 0)
                    layout->playAnimationRelative(layout->getSubNodeByIndex(0), info.name);
                engine::ActionManager::getInstance().update(1.0f / 60.0f);
            }
        }
        layout->onExit();
        layout->cleanup();
        layout->release();
    }
    engine::ActionManager::getInstance().update(1.0f / 60.0f);
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
