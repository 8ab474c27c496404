#pragma once
// A 3 x 3 float matrix, m[row][column], stored row by row.

class Matrix3f {
public:
    float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    void loadIdentity();
    // this = this x other (this on the left).
    void mult(const Matrix3f& other);

    // The nine floats in stored order.
    const float* data() const { return &m[0][0]; }
};
