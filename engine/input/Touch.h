#pragma once
// One finger on the screen. Locations are world (design) coordinates: origin at the lower left,
// y up. The dispatcher keeps one Touch per finger from down to up.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);
    // An autoreleased copy with the same id and locations (for handling a touch later).
    Touch* copy() const;

    int getId() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getPreviousLocation() const { return _previousLocation; }
    const Vec2& getStartLocation() const { return _startLocation; }
    // Movement since the previous location.
    Vec2 getDelta() const { return _location - _previousLocation; }

    // A new finger: start, previous and current location all at the point.
    void setTouchInfo(int id, const Vec2& location);
    // The finger moved: the current location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    Touch() = default;

    int _id = 0;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
};

} // namespace engine
