/*
 * Judges a touch by its world offsets and passes the click flag through to the owning node. Each
 * drag test checks its distance first, then leaves the question of direction to one of two shared
 * helpers.
 */
#include "game/toolkit/TGTouchEvent.h"

#include <cmath>

#include "game/toolkit/TGBase.h"

// The answer comes from the owner, not from this record; without an owner it is false.
bool TGTouchEvent::isClick() const { return owner && owner->isTouchClick(); }

void TGTouchEvent::setIsClick(bool click)
{
    if (owner)
        owner->setTouchClick(click);
}

bool TGTouchEvent::isHorizontalEnough(float slope, float crossLimit) const
{
    return maxWorldMoveY < crossLimit && std::fabs(worldMoveX) / std::fabs(worldMoveY) > slope / crossLimit;
}

bool TGTouchEvent::isVerticalEnough(float slope, float crossLimit) const
{
    return maxWorldMoveX < crossLimit && std::fabs(worldMoveY) / std::fabs(worldMoveX) > slope / crossLimit;
}

bool TGTouchEvent::isDragOutLeft(float slope, float crossLimit, float distance) const
{
    return worldMoveX < -distance && isHorizontalEnough(slope, crossLimit);
}

bool TGTouchEvent::isDragOutRight(float slope, float crossLimit, float distance) const
{
    return worldMoveX > distance && isHorizontalEnough(slope, crossLimit);
}

bool TGTouchEvent::isDragOutLeftRight(float slope, float crossLimit, float distance) const
{
    return std::fabs(worldMoveX) > distance && isHorizontalEnough(slope, crossLimit);
}

bool TGTouchEvent::isDragOutUp(float slope, float crossLimit, float distance) const
{
    return worldMoveY > distance && isVerticalEnough(slope, crossLimit);
}

bool TGTouchEvent::isDragOutDown(float slope, float crossLimit, float distance) const
{
    return worldMoveY < -distance && isVerticalEnough(slope, crossLimit);
}

bool TGTouchEvent::isDragOutUpDown(float slope, float crossLimit, float distance) const
{
    return std::fabs(worldMoveY) > distance && isVerticalEnough(slope, crossLimit);
}

bool TGTouchEvent::isDragOut(float slope, float crossLimit, float distance) const
{
    return isDragOutLeftRight(slope, crossLimit, distance) || isDragOutUpDown(slope, crossLimit, distance);
}
