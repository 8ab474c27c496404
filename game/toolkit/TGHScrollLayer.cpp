/*
 * Builds scroll layers in two ways, empty or filled with items, both by handing a new object and
 * its initialiser to finishCreate.
 */
#include "game/toolkit/TGHScrollLayer.h"

#include "engine/base/Create.h"

TGHScrollLayer* TGHScrollLayer::create()
{
    return engine::finishCreate(new TGHScrollLayer(), [&](TGHScrollLayer* layer) { return layer->init(); });
}

TGHScrollLayer* TGHScrollLayer::create(const Items& items, const engine::Rect& scrollRect,
                                          const std::optional<engine::Rect>& touchRect, bool lazy,
                                          uint8_t effectOpacity, const engine::Color3B& effectColor,
                                          bool itemsClickable, bool itemTouchAcrossStrip, bool clip, float spacing,
                                          float startOffset)
{
    return engine::finishCreate(new TGHScrollLayer(), [&](TGHScrollLayer* layer) {
        // The order matters: items are set up only after the plain init has succeeded, and a
        // failure of either step reaches finishCreate as false.
        return layer->init() && layer->initWithItems(items, scrollRect, touchRect, lazy, effectOpacity, effectColor,
                                                     itemsClickable, itemTouchAcrossStrip, clip, spacing, startOffset);
    });
}
