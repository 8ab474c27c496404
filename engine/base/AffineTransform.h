#pragma once
// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.

#include "engine/base/Types.h"

namespace engine {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Axis-aligned bounds of a rectangle after the transform.
    Rect apply(const Rect& r) const;

    // this ∘ other: first other, then this.
    AffineTransform operator*(const AffineTransform& o) const
    {
        return {a * o.a + c * o.b,   b * o.a + d * o.b,   a * o.c + c * o.d,
                b * o.c + d * o.d,   a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverted() const;
    bool operator==(const AffineTransform& o) const = default;
};

} // namespace engine
