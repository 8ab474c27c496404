#pragma once
// The dye's colour matrix: a hue turn about the grey axis that keeps luminance, then a
// saturation and a value factor. Colours are row vectors: output channel j is
// r * m[0][j] + g * m[1][j] + b * m[2][j].

#include "game/salon/Matrix3f.h"

struct _HSVConfig {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
};

// Three floats of a shader vector (an RGB colour of 0..1 components).
struct HSVVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

namespace HSVColorMatrix {

// Luminance weights of the red, green and blue channels.
constexpr float kWeightRed = 0.3086f;
constexpr float kWeightGreen = 0.6094f;
constexpr float kWeightBlue = 0.0820f;

// Turns `matrix` (the identity on entry) into the luminance-preserving hue rotation by
// `angle` radians.
void setMatrixHueOptimized(Matrix3f& matrix, float angle);

// Hue h (radians), saturation factor s and value factor v.
Matrix3f build(const _HSVConfig& hsv);

} // namespace HSVColorMatrix
