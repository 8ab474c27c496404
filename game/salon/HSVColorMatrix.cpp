/*
 * Builds a colour matrix by multiplying simple turns, shears and scalings onto one another. build
 * starts from the identity and appends the hue turn, then the saturation mix, then the value
 * factor. Because colours are row vectors, the factor appended first acts on the colour first.
 */
#include "game/salon/HSVColorMatrix.h"

#include <cmath>

namespace HSVColorMatrix {
namespace {

constexpr float kInvSqrt2 = 0.70710678f;
constexpr float kSqrtTwoThirds = 0.8164966f;
constexpr float kInvSqrt3 = 0.57735026f;

Matrix3f identity() { return Matrix3f{}; }

// Turns the grey axis (1, 1, 1) onto z: 45 degrees about x, then about y.
Matrix3f rotateX(float sine, float cosine)
{
    Matrix3f r = identity();
    r.m[1][1] = cosine;
    r.m[1][2] = sine;
    r.m[2][1] = -sine;
    r.m[2][2] = cosine;
    return r;
}

Matrix3f rotateY(float sine, float cosine)
{
    Matrix3f r = identity();
    r.m[0][0] = cosine;
    r.m[0][2] = sine;
    r.m[2][0] = -sine;
    r.m[2][2] = cosine;
    return r;
}

Matrix3f rotateZ(float sine, float cosine)
{
    Matrix3f r = identity();
    r.m[0][0] = cosine;
    r.m[0][1] = sine;
    r.m[1][0] = -sine;
    r.m[1][1] = cosine;
    return r;
}

Matrix3f shearZ(float dx, float dy)
{
    Matrix3f r = identity();
    r.m[0][2] = dx;
    r.m[1][2] = dy;
    return r;
}

// Where the matrix sends the luminance weights, per output column.
float weighted(const Matrix3f& matrix, int column)
{
    return matrix.m[0][column] * kWeightRed + matrix.m[1][column] * kWeightGreen +
           matrix.m[2][column] * kWeightBlue;
}

} // namespace

void setMatrixHueOptimized(Matrix3f& matrix, float angle)
{
    // This turn about x takes grey (1, 1, 1) to (1, 0, 1.414), and the turn about y below takes
    // that to (0, 0, 1.732), which lies on the z axis.
    matrix.m[1][1] = kInvSqrt2;
    matrix.m[1][2] = kInvSqrt2;
    matrix.m[2][1] = -kInvSqrt2;
    matrix.m[2][2] = kInvSqrt2;
    matrix.mult(rotateY(kInvSqrt3, kSqrtTwoThirds));

    // Shear so that colours of equal luminance lie in one plane of constant z; the turn about
    // z then leaves luminance as it was.
    const float luminance = weighted(matrix, 2);
    // The divisor is about 0.577 and cannot be zero: each channel reaches z with the factor
    // 1/sqrt(3), and the three weights add up to 1.
    const float zsx = weighted(matrix, 0) / luminance;
    const float zsy = weighted(matrix, 1) / luminance;
    matrix.mult(shearZ(zsx, zsy));

    matrix.mult(rotateZ(std::sin(angle), std::cos(angle)));

    // The steps before the hue turn are undone in reverse order, so an angle of 0 gives the
    // identity again.
    matrix.mult(shearZ(-zsx, -zsy));
    matrix.mult(rotateY(-kInvSqrt3, kSqrtTwoThirds));
    matrix.mult(rotateX(-kInvSqrt2, kInvSqrt2));
}

Matrix3f build(const _HSVConfig& hsv)
{
    Matrix3f matrix;
    setMatrixHueOptimized(matrix, hsv.h);

    const float s = hsv.s;
    const float t = 1.0f - s;
    Matrix3f saturation;
    // Each channel is mixed with the luminance. With s = 0.5 pure red (1, 0, 0) becomes (0.6543,
    // 0.1543, 0.1543); s = 1 changes nothing and s = 0 gives plain grey.
    saturation.m[0][0] = t * kWeightRed + s;
    saturation.m[0][1] = t * kWeightRed;
    saturation.m[0][2] = t * kWeightRed;
    saturation.m[1][0] = t * kWeightGreen;
    saturation.m[1][1] = t * kWeightGreen + s;
    saturation.m[1][2] = t * kWeightGreen;
    saturation.m[2][0] = t * kWeightBlue;
    saturation.m[2][1] = t * kWeightBlue;
    saturation.m[2][2] = t * kWeightBlue + s;
    matrix.mult(saturation);

    Matrix3f value;
    value.m[0][0] = value.m[1][1] = value.m[2][2] = hsv.v;
    matrix.mult(value);
    return matrix;
}

} // namespace HSVColorMatrix
