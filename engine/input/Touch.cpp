/*
 * Creates, copies and moves fingers, keeping the start point fixed while the previous and current
 * points advance.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location)
{
    auto* touch = new Touch();
    touch->setTouchInfo(id, location);
    touch->autorelease();
    return touch;
}

Touch* Touch::copy() const
{
    // Copied field by field, because setTouchInfo would reset the previous and start locations.
    auto* touch = new Touch();
    touch->_id = _id;
    touch->_location = _location;
    touch->_previousLocation = _previousLocation;
    touch->_startLocation = _startLocation;
    touch->autorelease();
    return touch;
}

void Touch::setTouchInfo(int id, const Vec2& location)
{
    _id = id;
    _location = _previousLocation = _startLocation = location;
}

void Touch::moveTo(const Vec2& location)
{
    // Must come first: going from (1,1) to (4,5) then gives a delta of (3,4), not zero.
    _previousLocation = _location;
    _location = location;
}

} // namespace engine
