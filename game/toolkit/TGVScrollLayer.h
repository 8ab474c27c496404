#pragma once
// A scroll strip that scrolls vertically: drags move it up and down, the first item at the window's top.

#include "game/toolkit/TGScrollLayer.h"

class TGVScrollLayer : public TGScrollLayer {
public:
    static TGVScrollLayer* create();
    // A strip built from items at once (see TGScrollLayer::initWithItems); null when it fails.
    static TGVScrollLayer* create(const Items& items, const engine::Rect& scrollRect,
                                  const std::optional<engine::Rect>& touchRect = std::nullopt, bool lazy = false,
                                  uint8_t effectOpacity = 255,
                                  const engine::Color3B& effectColor = engine::Color3B::WHITE,
                                  bool itemsClickable = false, bool itemTouchAcrossStrip = false, bool clip = true,
                                  float spacing = 0.0f, float startOffset = 0.0f);

    bool isHScrollbox() const override { return false; }

protected:
    TGVScrollLayer() = default;
};
