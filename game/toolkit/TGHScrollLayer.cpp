#include "game/toolkit/TGHScrollLayer.h"

TGHScrollLayer* TGHScrollLayer::create()
{
    auto* layer = new TGHScrollLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

TGHScrollLayer* TGHScrollLayer::create(const Items& items, const engine::Rect& scrollRect,
                                          const std::optional<engine::Rect>& touchRect, bool lazy,
                                          uint8_t effectOpacity, const engine::Color3B& effectColor,
                                          bool itemsClickable, bool itemTouchAcrossStrip, bool clip, float spacing,
                                          float startOffset)
{
    auto* layer = new TGHScrollLayer();
    if (!layer->init() || !layer->initWithItems(items, scrollRect, touchRect, lazy, effectOpacity, effectColor,
                                                itemsClickable, itemTouchAcrossStrip, clip, spacing, startOffset)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
