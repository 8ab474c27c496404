/*
 * Provides the rotation, matrix, box and ray arithmetic for 3D nodes. Matrices are stored column
 * by column, entry (row, column) at m[column * 4 + row], and multiply column vectors, so in a
 * product the right-hand factor acts first. Boxes are carried through a matrix by their corners,
 * while a ray meets a transformed box by going into that box's space through the inverse. Results
 * that may not exist, such as the inverse of a flat matrix or a missed box, come back as an empty
 * optional.
 */
#include "engine/scene3d/Math3D.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;
}

Quat Quat::slerp(Quat a, Quat b, float t)
{
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation; flipping b makes the blend take the
    // shorter way round.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1.0f - t, wb = t;
    // Nearly equal rotations keep the linear weights, because dividing by a sine close to zero
    // would be inaccurate. Otherwise, for rotations 90 degrees apart, d is 0.707 and at t = 0.5
    // both weights are 0.383 / 0.707 = 0.541.
    if (d < 0.9995f) {
        const float angle = std::acos(std::clamp(d, -1.0f, 1.0f));
        const float s = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    Quat q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    // The linear weights shorten the result slightly, so it is scaled back to unit length; a zero
    // quaternion is left as it is.
    const float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (l > 0.0f)
        q = {q.x / l, q.y / l, q.z / l, q.w / l};
    return q;
}

Mat4 Mat4::translation(const Vec3& t)
{
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::scale(const Vec3& s)
{
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Expects a unit quaternion; another length would skew the matrix. A quarter turn about z has z =
// w = 0.707, giving m[0] = 0 and m[1] = 1, so the x axis turns onto y.
Mat4 Mat4::rotation(const Quat& q)
{
    Mat4 r;
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    r.m[0] = 1 - 2 * (y * y + z * z);
    r.m[1] = 2 * (x * y + z * w);
    r.m[2] = 2 * (x * z - y * w);
    r.m[4] = 2 * (x * y - z * w);
    r.m[5] = 1 - 2 * (x * x + z * z);
    r.m[6] = 2 * (y * z + x * w);
    r.m[8] = 2 * (x * z + y * w);
    r.m[9] = 2 * (y * z - x * w);
    r.m[10] = 1 - 2 * (x * x + y * y);
    return r;
}

// The helper turns axis a towards axis b. The pairs run in cyclic order (x to y, z to x, y to z),
// which gives all three turns the same handedness. A point is turned about x first, then y, then
// z.
Mat4 Mat4::rotationEuler(const Vec3& degrees)
{
    const auto axis = [](float angle, int a, int b) {
        Mat4 r;
        const float c = std::cos(angle * kDegrees), s = std::sin(angle * kDegrees);
        r.m[size_t(a * 4 + a)] = c;
        r.m[size_t(a * 4 + b)] = s;
        r.m[size_t(b * 4 + a)] = -s;
        r.m[size_t(b * 4 + b)] = c;
        return r;
    };
    return axis(degrees.z, 0, 1) * axis(degrees.y, 2, 0) * axis(degrees.x, 1, 2);
}

// The camera looks along -z, and depth maps to -1 at the near plane and 1 at the far one. With
// planes at 10 and 100, z = -10 gives 12.22 - 22.22 = -10, divided by w = 10, so -1. The planes
// must differ and aspect must not be 0.
Mat4 Mat4::perspective(float fovYDegrees, float aspect, float zNear, float zFar)
{
    Mat4 r;
    const float f = 1.0f / std::tan(fovYDegrees * kDegrees * 0.5f);
    // All entries are cleared first, since m[15] must be 0 here for w to be just -z.
    r.m = {};
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (zFar + zNear) / (zNear - zFar);
    r.m[11] = -1.0f;
    r.m[14] = 2.0f * zFar * zNear / (zNear - zFar);
    return r;
}

// The rows are the side, up and backward axes, and the last column moves the eye to the origin.
// The up vector must not be parallel to the viewing direction, or their cross product is zero and
// leaves no side axis.
Mat4 Mat4::lookAt(const Vec3& eye, const Vec3& center, const Vec3& up)
{
    const Vec3 f = (center - eye).normalized();
    const Vec3 s = Vec3::cross(f, up).normalized();
    const Vec3 u = Vec3::cross(s, f);
    Mat4 r;
    r.m = {s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0,
           -Vec3::dot(s, eye), -Vec3::dot(u, eye), Vec3::dot(f, eye), 1};
    return r;
}

// A point is scaled first, then rotated, then moved; another order would scale or rotate the
// offset as well.
Mat4 Mat4::compose(const Vec3& t, const Quat& r, const Vec3& s) { return translation(t) * rotation(r) * scale(s); }

Mat4 Mat4::operator*(const Mat4& o) const
{
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0.0f;
            for (int k = 0; k < 4; ++k)
                v += m[size_t(k * 4 + row)] * o.m[size_t(c * 4 + k)];
            // The sums go into a separate matrix, so both operands stay intact while being read,
            // even if they are the same object.
            r.m[size_t(c * 4 + row)] = v;
        }
    return r;
}

// Takes w as 1 and ignores the bottom row, so it suits moves, turns and scales; a projection needs
// transformProjected.
Vec3 Mat4::transformPoint(const Vec3& p) const
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::transformProjected(const Vec3& p) const
{
    const Vec3 v = transformPoint(p);
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // A point with w = 0 has no finite image, so it is returned undivided.
    return w != 0.0f ? v * (1.0f / w) : v;
}

// Computes the matrix of cofactors, already transposed, and divides it by the determinant, so it
// works for projections as well as for plain transforms.
std::optional<Mat4> Mat4::inverse() const
{
    const auto& a = m;
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, so very small scales count as not invertible too: a uniform scale of
    // 0.00005 has a determinant of 1.25e-13 and gives no inverse.
    if (std::fabs(det) < 1e-12f)
        return std::nullopt;
    Mat4 r;
    for (size_t i = 0; i < 16; ++i)
        r.m[i] = inv[i] / det;
    return r;
}

void AABB::merge(const Vec3& p)
{
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void AABB::merge(const AABB& box)
{
    // The corners of an empty box are not real points, and merging them could stretch this box.
    if (box.isEmpty())
        return;
    merge(box.min);
    merge(box.max);
}

// The first four corners go round the max.z face and the rest lie on the min.z face in reverse, so
// corners i and 7 - i differ only in z.
std::array<Vec3, 8> AABB::corners() const
{
    return {Vec3(min.x, min.y, max.z), Vec3(max.x, min.y, max.z), Vec3(max.x, max.y, max.z), Vec3(min.x, max.y, max.z),
            Vec3(min.x, max.y, min.z), Vec3(max.x, max.y, min.z), Vec3(max.x, min.y, min.z), Vec3(min.x, min.y, min.z)};
}

// All eight corners are needed, as after a rotation any of them can be the outermost. The result
// may be looser than the shape: a unit cube turned 45 degrees about z gets a box 1.414 wide.
AABB AABB::transformed(const Mat4& matrix) const
{
    AABB out;
    if (isEmpty())
        return out;
    for (const Vec3& c : corners())
        out.merge(matrix.transformPoint(c));
    return out;
}

// Narrows the range of distances in which the ray is between both planes of each axis; the box is
// hit if some range remains. From x = -5 along +x to a box spanning -1..1, with y and z inside,
// the range is 4..6 and the result 4.
std::optional<float> Ray::intersects(const AABB& box) const
{
    if (box.isEmpty())
        return std::nullopt;
    // Starting at 0 drops boxes behind the origin and makes a ray that begins inside a box return
    // 0.
    float tMin = 0.0f, tMax = std::numeric_limits<float>::max();
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {box.min.x, box.min.y, box.min.z};
    const float hi[3] = {box.max.x, box.max.y, box.max.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of planes never crosses them: it misses if it starts outside
        // and is otherwise unlimited on this axis. This also avoids dividing by zero.
        if (std::fabs(d[i]) < 1e-9f) {
            if (o[i] < lo[i] || o[i] > hi[i])
                return std::nullopt;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        // With a negative direction the ray meets the upper plane first, so the two are put in
        // order.
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return std::nullopt;
    }
    return tMin;
}

std::optional<float> Ray::intersects(const AABB& box, const Mat4& boxToWorld) const
{
    const std::optional<Mat4> toBox = boxToWorld.inverse();
    if (!toBox)
        return std::nullopt;
    const Vec3 o = toBox->transformPoint(origin);
    // A second point is transformed rather than the direction itself, as transformPoint would add
    // the matrix's offset to a direction.
    const Vec3 far = toBox->transformPoint(origin + direction);
    Ray local{o, (far - o).normalized()};
    const std::optional<float> t = local.intersects(box);
    if (!t)
        return std::nullopt;
    // Back to a distance along this ray.
    const Vec3 hit = boxToWorld.transformPoint(o + local.direction * *t);
    // Scaling changes lengths, so the local distance cannot be returned directly. With a scale of
    // 2, a box of -1..1 and a ray from x = -5 along +x, the local distance is 1.5, but the hit is
    // at world x = -2, a distance of 3.
    return (hit - origin).length();
}

} // namespace engine
