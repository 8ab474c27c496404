#pragma once
// What a dragged tool tells the customer model about itself: where its working point sits
// relative to the finger, so the part under the tip (not under the finger) is the one chosen.

#include "engine/base/Types.h"

class ModelToolProbe {
public:
    virtual ~ModelToolProbe() = default;

    // World offset from the touch point to the tool's working point.
    virtual engine::Vec2 getOffsetCheck() const = 0;
};
