/*
 * Builds 3x3 colour matrices by multiplying simple steps together. Colours are row vectors, so the
 * step multiplied in first also acts first. dyeMatrix turns the hue through hueOptimized, then
 * applies saturation and value; penHueMatrix makes the same turn without the shear that holds
 * luminance. A new Mat3 is the identity, so each step sets only the cells that differ from it.
 */
#include "content/media/ColorMatrix.h"

#include <cmath>

namespace mediatest {

// The product is gathered in r because each result cell still needs the old values of m.
void Mat3::mult(const Mat3& o)
{
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    *this = r;
}

std::array<float, 3> Mat3::apply(const std::array<float, 3>& c) const
{
    std::array<float, 3> out{};
    for (int j = 0; j < 3; ++j)
        out[j] = c[0] * m[0][j] + c[1] * m[1][j] + c[2] * m[2][j];
    return out;
}

std::array<float, 9> Mat3::stored() const
{
    return {m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]};
}

namespace {

// The luminance weights add up to 1, so a grey keeps its level when saturation changes.
constexpr float kWr = 0.3086f, kWg = 0.6094f, kWb = 0.0820f;
const float kR2 = 1.0f / std::sqrt(2.0f);

// Expects mat to be the identity, as only four cells are set at first. The first two turns bring
// the grey axis onto z: (1, 1, 1) becomes about (0, 0, 1.732).
void hueOptimized(Mat3& mat, float angle)
{
    mat.m[1][1] = kR2;
    mat.m[1][2] = kR2;
    mat.m[2][1] = -kR2;
    mat.m[2][2] = kR2;
    Mat3 y;
    y.m[0][0] = y.m[2][2] = 0.8164966f;
    y.m[0][2] = 0.57735026f;
    y.m[2][0] = -0.57735026f;
    mat.mult(y);
    const auto& m = mat.m;
    // These are the luminance weights seen in the turned axes. Shearing by their ratios makes z
    // proportional to luminance, which the turn about z then leaves alone.
    const float l = m[0][2] * kWr + m[1][2] * kWg + m[2][2] * kWb;
    const float zsx = (m[0][0] * kWr + m[1][0] * kWg + m[2][0] * kWb) / l;
    const float zsy = (m[0][1] * kWr + m[1][1] * kWg + m[2][1] * kWb) / l;
    Mat3 shear;
    shear.m[0][2] = zsx;
    shear.m[1][2] = zsy;
    mat.mult(shear);
    Mat3 z;
    z.m[0][0] = z.m[1][1] = std::cos(angle);
    z.m[0][1] = std::sin(angle);
    z.m[1][0] = -std::sin(angle);
    mat.mult(z);
    // The steps are undone in reverse order: shear, then y, then x.
    Mat3 unshear;
    unshear.m[0][2] = -zsx;
    unshear.m[1][2] = -zsy;
    mat.mult(unshear);
    Mat3 unY;
    unY.m[0][0] = unY.m[2][2] = 0.8164966f;
    unY.m[0][2] = -0.57735026f;
    unY.m[2][0] = 0.57735026f;
    mat.mult(unY);
    Mat3 unX;
    unX.m[1][1] = kR2;
    unX.m[1][2] = -kR2;
    unX.m[2][1] = kR2;
    unX.m[2][2] = kR2;
    mat.mult(unX);
}

} // namespace

Mat3 dyeMatrix(float hue, float s, float v)
{
    Mat3 m;
    hueOptimized(m, hue);
    const float t = 1.0f - s;
    Mat3 sat;
    const float w[3] = {kWr, kWg, kWb};
    // Blends each channel with the luminance: s = 1 gives the identity, s = 0 gives the same grey
    // in all three channels.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            sat.m[i][j] = t * w[i] + (i == j ? s : 0.0f);
    m.mult(sat);
    Mat3 value;
    value.m[0][0] = value.m[1][1] = value.m[2][2] = v;
    m.mult(value);
    return m;
}

// Greys stay put because they lie on the axis of the turn, but other colours may change in
// luminance.
Mat3 penHueMatrix(float h)
{
    Mat3 m;
    m.m[1][1] = kR2;
    m.m[1][2] = kR2;
    m.m[2][1] = -kR2;
    m.m[2][2] = kR2;
    const auto rows = [](std::array<float, 9> v) {
        Mat3 r;
        // Index 5 lands in row 1, column 2.
        for (int i = 0; i < 9; ++i)
            r.m[i / 3][i % 3] = v[i];
        return r;
    };
    m.mult(rows({0.8164966f, 0, 0.57735026f, 0, 1, 0, -0.57735026f, 0, 0.8164966f}));
    m.mult(rows({std::cos(h), std::sin(h), 0, -std::sin(h), std::cos(h), 0, 0, 0, 1}));
    m.mult(rows({0.8164966f, 0, -0.57735026f, 0, 1, 0, 0.57735026f, 0, 0.8164966f}));
    m.mult(rows({1, 0, 0, 0, kR2, -kR2, 0, kR2, kR2}));
    return m;
}

} // namespace mediatest
