#pragma once
// The few 3D value types the 3D sprite needs: vectors, quaternions, column-major 4 x 4
// matrices (as GL takes them), axis-aligned boxes and rays.

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const
    {
        const float l = length();
        return l > 0.0f ? Vec3(x / l, y / l, z / l) : Vec3();
    }
    static Vec3 cross(const Vec3& a, const Vec3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
};

struct Quat {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
    // Spherical interpolation along the shorter way.
    static Quat slerp(Quat a, Quat b, float t);
};

// Column-major: m[column * 4 + row].
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return Mat4(); }
    static Mat4 translation(const Vec3& t);
    static Mat4 scale(const Vec3& s);
    static Mat4 rotation(const Quat& q);
    // Degrees about x, then y, then z.
    static Mat4 rotationEuler(const Vec3& degrees);
    static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 lookAt(const Vec3& eye, const Vec3& center, const Vec3& up);
    // Translation, rotation and scale, applied scale first.
    static Mat4 compose(const Vec3& t, const Quat& r, const Vec3& s);

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(const Vec3& p) const;
    // (x, y, z, 1) through the matrix and divided by w.
    Vec3 transformProjected(const Vec3& p) const;
    std::optional<Mat4> inverse() const;
    const float* data() const { return m.data(); }
};

// An axis-aligned box; empty until a point is merged.
struct AABB {
    Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
             -std::numeric_limits<float>::max()};

    AABB() = default;
    AABB(const Vec3& lo, const Vec3& hi) : min(lo), max(hi) {}
    bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void merge(const Vec3& p);
    void merge(const AABB& box);
    Vec3 size() const { return isEmpty() ? Vec3() : max - min; }
    Vec3 center() const { return (min + max) * 0.5f; }
    // The eight corners: the near face (max z) counter-clockwise from its lower left, then the
    // far face (min z) from its upper left, so that corner i of the near face and corner 7 - i
    // of the far face share an edge.
    std::array<Vec3, 8> corners() const;
    // The box of the eight corners through the matrix.
    AABB transformed(const Mat4& matrix) const;
};

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length
    // The distance along the ray to the box, when it meets the box (a ray starting inside
    // meets it at 0).
    std::optional<float> intersects(const AABB& box) const;
    // The box moved and turned by the matrix (an oriented box): tested in the box's own space.
    std::optional<float> intersects(const AABB& box, const Mat4& boxToWorld) const;
};

} // namespace engine
