/*
 * Maps rectangles through a transform and computes the transform that undoes another.
 */
#include "engine/base/AffineTransform.h"

namespace engine {

Rect AffineTransform::apply(const Rect& r) const
{
    const Vec2 p0 = apply(Vec2(r.getMinX(), r.getMinY()));
    const Vec2 p1 = apply(Vec2(r.getMaxX(), r.getMinY()));
    const Vec2 p2 = apply(Vec2(r.getMinX(), r.getMaxY()));
    const Vec2 p3 = apply(Vec2(r.getMaxX(), r.getMaxY()));
    // Rotation or mirroring can make any corner the extreme: a quarter turn (a=0, b=1, c=-1, d=0)
    // takes (0,0,2,1) to (-1,0,1,2).
    const float x0 = std::min({p0.x, p1.x, p2.x, p3.x}), x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    const float y0 = std::min({p0.y, p1.y, p2.y, p3.y}), y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

AffineTransform AffineTransform::inverted() const
{
    const float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; callers get identity, with no sign of
    // failure.
    if (det == 0.0f)
        return identity();
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace engine
