#pragma once
// What a toolkit node tells its callbacks about a touch. A new record is made for every call
// and dropped after it: callbacks read it (and may clear the click), never keep it.

#include <cstdint>

namespace engine {
class Touch;
}

class TGBase;

class TGTouchEvent {
public:
    // The touch point in the node's parent space; for a dragged node in will-move-to and
    // moving events, the position the node is moved to.
    float x = 0.0f;
    float y = 0.0f;
    // Parent-space offset of the finger since the touch began.
    float moveX = 0.0f;
    float moveY = 0.0f;
    // World offset of the finger since the touch began, and the largest absolute ones so far.
    float worldMoveX = 0.0f;
    float worldMoveY = 0.0f;
    float maxWorldMoveX = 0.0f;
    float maxWorldMoveY = 0.0f;
    // World offset since the previous event of this touch.
    float stepX = 0.0f;
    float stepY = 0.0f;
    // World offset since the drag last changed direction.
    float turnMoveX = 0.0f;
    float turnMoveY = 0.0f;
    int64_t elapsedMs = 0;
    engine::Touch* touch = nullptr;
    TGBase* owner = nullptr;

    // Whether the touch still counts as a click; clearing it drops the click at touch end.
    bool isClick() const;
    void setIsClick(bool click);

    // Drags that left along an axis: further than `distance`, never `crossLimit` or more
    // sideways, and steeper than slope / crossLimit. World y grows upwards.
    bool isDragOutLeft(float slope, float crossLimit, float distance) const;
    bool isDragOutRight(float slope, float crossLimit, float distance) const;
    bool isDragOutLeftRight(float slope, float crossLimit, float distance) const;
    bool isDragOutUp(float slope, float crossLimit, float distance) const;
    bool isDragOutDown(float slope, float crossLimit, float distance) const;
    bool isDragOutUpDown(float slope, float crossLimit, float distance) const;
    bool isDragOut(float slope, float crossLimit, float distance) const;

private:
    bool isHorizontalEnough(float slope, float crossLimit) const;
    bool isVerticalEnough(float slope, float crossLimit) const;
};
