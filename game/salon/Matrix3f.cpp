/*
 * Resets a 3 x 3 matrix to the identity and multiplies it in place.
 */
#include "game/salon/Matrix3f.h"

void Matrix3f::loadIdentity()
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m[row][column] = row == column ? 1.0f : 0.0f;
}

void Matrix3f::mult(const Matrix3f& other)
{
    // Built apart because later entries still read the old values, even when other is this matrix.
    Matrix3f product;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            product.m[row][column] = m[row][0] * other.m[0][column] + m[row][1] * other.m[1][column] +
                                     m[row][2] * other.m[2][column];
    *this = product;
}
