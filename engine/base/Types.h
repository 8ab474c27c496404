/*
 * Small value types with public fields, compared member by member and copied freely. Vec2 does the
 * vector arithmetic, Rect joins a Vec2 origin to a Size and works out its edges on demand, and the
 * colour types convert from bytes to floats. Most operations return a new value; only the compound
 * assignments of Vec2 change the object.
 */
#pragma once
// Plain value types shared by every engine family: points, sizes, rectangles, colours.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact float comparison with no tolerance, so results of different calculations may differ by
    // a rounding error.
    constexpr bool operator==(const Vec2& o) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared with each other.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // The z part of the 3D cross product: positive when `o` lies counter-clockwise from this
    // vector with y up, zero when the two are parallel.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // A zero vector has no direction and comes back as zero, which avoids dividing by 0.
    Vec2 normalized() const { const float l = length(); return l > 0.0f ? *this / l : Vec2{}; }
    // Angle of the vector in radians, counter-clockwise from +x.
    float angle() const { return std::atan2(y, x); }
    // t is not clamped: 0 gives this point, 1 gives `to`, and values outside that range go past
    // the ends.
    Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    // Counter-clockwise with y up: (1, 0) turned by a quarter circle becomes (0, 1), up to
    // rounding.
    Vec2 rotated(float radians) const
    {
        const float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
};
using Point = Vec2;

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const = default;
    // One side of zero or less is enough to be empty.
    constexpr bool isEmpty() const { return width <= 0.0f || height <= 0.0f; }
};

// The edge tests expect sizes of zero or more; with a negative width getMaxX() lies below
// getMinX() and containsPoint() is false for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect& o) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr Vec2 center() const { return {getMidX(), getMidY()}; }

    constexpr bool containsPoint(const Vec2& p) const
    {
        // All four edges count as inside, so a point on the border shared by two neighbours is in
        // both.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const
    {
        // Touching edges count as meeting, unlike in intersection(): spans 0..10 and 10..20 give
        // true here, but an overlap of size 0 there.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The overlap of two rectangles; an empty rectangle (size 0) when they are disjoint.
    Rect intersection(const Rect& r) const
    {
        const float x0 = std::max(getMinX(), r.getMinX()), y0 = std::max(getMinY(), r.getMinY());
        const float x1 = std::min(getMaxX(), r.getMaxX()), y1 = std::min(getMaxY(), r.getMaxY());
        if (x1 <= x0 || y1 <= y0)
            return Rect(x0, y0, 0.0f, 0.0f);
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // The smallest rectangle holding both.
    Rect unionWith(const Rect& r) const
    {
        // An empty rectangle still counts with its origin: joining (5,5,1,1) with a default Rect
        // gives (0,0,6,6).
        const float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
        const float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const = default;

    // Only declared here, because the type is still incomplete inside its own body; the values
    // follow below the colour types.
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, GRAY;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B& o) const = default;
};

struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Maps 0..255 onto 0..1, so 51 becomes 0.2. Explicit, so that a change of scale shows at the
    // call.
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr explicit Color4F(const Color3B& c, float a_ = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(a_) {}
    constexpr bool operator==(const Color4F& o) const = default;
};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

} // namespace engine
