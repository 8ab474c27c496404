#pragma once
// The dye colour matrix as the game builds it (hue turn that keeps luminance, saturation,
// value), written step by step from the game's description, and the hue pen's plain turn.
// m[row][column]; a colour maps as out[j] = r*m[0][j] + g*m[1][j] + b*m[2][j].

#include <array>

namespace mediatest {

struct Mat3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    void mult(const Mat3& o); // this = this x o
    std::array<float, 3> apply(const std::array<float, 3>& rgb) const;
    std::array<float, 9> stored() const; // nine floats row by row
};

Mat3 dyeMatrix(float hue, float saturation, float value);
Mat3 penHueMatrix(float hue);

} // namespace mediatest
