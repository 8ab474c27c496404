// The dye's colour matrix, the observer list and the dye table, without a GL context.
#include <gtest/gtest.h>

#include <cmath>

#include "game/salon/Colleague.h"
#include "game/salon/HSVColorMatrix.h"
#include "game/salon/HSVSingle.h"
#include "game/salon/Matrix3f.h"

namespace {

using HSVColorMatrix::kWeightBlue;
using HSVColorMatrix::kWeightGreen;
using HSVColorMatrix::kWeightRed;

// A colour as three plain floats, not clamped, so small errors stay visible to the checks.
struct Rgb {
    float r, g, b;
};

// Colours are row vectors: output channel j = r m[0][j] + g m[1][j] + b m[2][j].
Rgb apply(const Matrix3f& m, Rgb c)
{
    // Each output channel reads down one column of the matrix. Swapping the indices would apply
    // the transpose, and the luminance checks below would then test the wrong thing.
    return {c.r * m.m[0][0] + c.g * m.m[1][0] + c.b * m.m[2][0],
            c.r * m.m[0][1] + c.g * m.m[1][1] + c.b * m.m[2][1],
            c.r * m.m[0][2] + c.g * m.m[1][2] + c.b * m.m[2][2]};
}

// Uses the matrix code's own weights, so the tests hold for whatever weights are set there.
float luminance(Rgb c) { return c.r * kWeightRed + c.g * kWeightGreen + c.b * kWeightBlue; }

// The two factors are chosen so that the order shows: e01 times e12 gives e02, while e12 times e01
// gives nothing. With the order reversed, m[0][2] would be 0 instead of 6.
TEST(Matrix3f, MultPutsThisOnTheLeft)
{
    // A new matrix is already the identity, so one assignment is enough to add an off-diagonal
    // term.
    Matrix3f a, b;
    a.m[0][1] = 2.0f; // a = I + 2 e01
    b.m[1][2] = 3.0f; // b = I + 3 e12
    a.mult(b);        // a x b = I + 2 e01 + 3 e12 + 6 e02
    EXPECT_FLOAT_EQ(a.m[0][2], 6.0f);
    EXPECT_FLOAT_EQ(a.m[0][1], 2.0f);
    EXPECT_FLOAT_EQ(a.m[1][2], 3.0f);
    EXPECT_FLOAT_EQ(a.m[2][0], 0.0f);

    // Starts from a matrix with three off-diagonal entries, which all have to be cleared again.
    a.loadIdentity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(a.m[r][c], r == c ? 1.0f : 0.0f);
}

// No turn, full saturation and full value leave colours alone. The tolerance allows for the
// rounding of the steps that build the matrix.
TEST(HSVColorMatrix, NeutralParametersGiveTheIdentity)
{
    const Matrix3f m = HSVColorMatrix::build({0.0f, 1.0f, 1.0f});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m.m[r][c], r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
}

// At saturation 0 the three entries of a row are equal, so the output channels agree and each is
// value times luminance. The hue drops out, since turning it doesn't change luminance, and the
// same matrix is expected for each angle.
TEST(HSVColorMatrix, SaturationZeroGivesGreyOfEqualLuminanceScaledByValue)
{
    for (float hue : {0.0f, 1.3f, -2.5f}) {
        const Matrix3f m = HSVColorMatrix::build({hue, 0.0f, 0.5f});
        const float weights[3] = {kWeightRed, kWeightGreen, kWeightBlue};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(m.m[r][c], 0.5f * weights[r], 1e-5f) << "hue " << hue;
        const Rgb orange{0.84f, 0.51f, 0.32f};
        const Rgb grey = apply(m, orange);
        EXPECT_NEAR(grey.r, 0.5f * luminance(orange), 1e-5f);
        EXPECT_NEAR(grey.g, grey.r, 1e-6f);
        EXPECT_NEAR(grey.b, grey.r, 1e-6f);
    }
}

// Angles are in radians and may be negative. Grey lies on the axis of the turn and must stay where
// it is, or neutral hair would pick up a tint.
TEST(HSVColorMatrix, HueTurnKeepsLuminanceAndGreyAndChangesColour)
{
    const Rgb orange{0.84f, 0.51f, 0.32f};
    const Rgb grey{0.4f, 0.4f, 0.4f};
    for (float hue : {0.5f, 2.0f, -1.28f, 3.1f}) {
        Matrix3f m;
        HSVColorMatrix::setMatrixHueOptimized(m, hue);
        const Rgb turned = apply(m, orange);
        EXPECT_NEAR(luminance(turned), luminance(orange), 1e-5f) << hue;
        const float moved = std::fabs(turned.r - orange.r) + std::fabs(turned.g - orange.g) +
                            std::fabs(turned.b - orange.b);
        // Without this the identity matrix would pass the luminance and grey checks too.
        EXPECT_GT(moved, 0.05f) << hue;
        const Rgb stays = apply(m, grey);
        EXPECT_NEAR(stays.r, 0.4f, 1e-5f);
        EXPECT_NEAR(stays.g, 0.4f, 1e-5f);
        EXPECT_NEAR(stays.b, 0.4f, 1e-5f);
    }
}

// Turns about one axis add up: 0.7 twice must equal 1.4 in one go, and 2 pi must be no turn at
// all.
TEST(HSVColorMatrix, FullTurnComesBackAndHalfTurnsAddUp)
{
    Matrix3f full, half, twice;
    HSVColorMatrix::setMatrixHueOptimized(full, 2.0f * 3.14159265f);
    HSVColorMatrix::setMatrixHueOptimized(half, 0.7f);
    // Copied first because mult() writes its result into the matrix it is called on.
    twice = half;
    twice.mult(half);
    Matrix3f direct;
    HSVColorMatrix::setMatrixHueOptimized(direct, 1.4f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(full.m[r][c], r == c ? 1.0f : 0.0f, 1e-5f);
            EXPECT_NEAR(twice.m[r][c], direct.m[r][c], 1e-5f);
        }
}

// ---- the observer list ---------------------------------------------------------------------

TEST(Colleague, KeepsAnOrderedOneWayListWithoutDuplicates)
{
    // Observers are stored as bare pointers in the order they were attached. Of the four Attach
    // calls two count: the repeated one and the null one are ignored.
    Colleague a, b, c;
    EXPECT_FALSE(a.isExistObserver());
    a.Attach(&b);
    a.Attach(&c);
    a.Attach(&b);
    a.Attach(nullptr);
    EXPECT_EQ(a.getNotifyObserverNum(), 2);
    EXPECT_EQ(a.getObserverFromIndex(0), &b);
    EXPECT_EQ(a.getObserverFromIndex(1), &c);
    // An index past the end or below zero gives null, so a loop may also stop at the first null.
    EXPECT_EQ(a.getObserverFromIndex(2), nullptr);
    EXPECT_EQ(a.getObserverFromIndex(-1), nullptr);
    EXPECT_TRUE(a.isHavedAttach(&c));
    EXPECT_FALSE(b.isHavedAttach(&a)); // one way
    EXPECT_FALSE(b.isExistObserver());

    // The entries behind a removed one move up: c goes from index 1 to 0. A loop that detaches
    // while counting upwards would therefore skip an entry.
    a.Detach(&b);
    EXPECT_EQ(a.getObserverFromIndex(0), &c);
    a.Detach(&b); // not there: nothing
    EXPECT_EQ(a.getNotifyObserverNum(), 1);
    a.clearAttach();
    EXPECT_FALSE(a.isExistObserver());
}

// ---- the dye table -------------------------------------------------------------------------

std::string table(const std::string& children)
{
    // Wraps the children in the nesting the reader expects, two levels of Content and then
    // ObjectData. The text is pasted in unchecked, so broken children can be passed on purpose.
    return R"({"Content":{"Content":{"ObjectData":{"Name":"hsv","Children":)" + children + "}}}}";
}

TEST(HSVSingle, FindsTheFirstChildOfANameAndItsDefaults)
{
    const HSVSingle hsv(table(R"([
        {"Name":"Dyeing003","HSV":{"X":0.5,"Y":1.25,"Z":0.75}},
        {"Name":"Dyeing003","HSV":{"X":9,"Y":9,"Z":9}},
        {"Name":"Dyeing005","HSV":{"X":-1.5}},
        {"Name":"Dyeing006"}])"));
    struct Case {
        const char* name;
        bool found;
        _HSVConfig expected;
    };
    // A missing Y or Z counts as 1, but a child without any HSV object gives three zeros, not the
    // neutral 0, 1, 1. Zero saturation and value would turn the hair black, so found does not mean
    // usable.
    const Case cases[] = {
        {"Dyeing003", true, {0.5f, 1.25f, 0.75f}},  // the first of two
        {"Dyeing005", true, {-1.5f, 1.0f, 1.0f}},   // Y and Z default to 1
        {"Dyeing006", true, {0.0f, 0.0f, 0.0f}},    // no HSV object at all
        {"Dyeing099", false, {7.0f, 7.0f, 7.0f}},   // untouched
    };
    for (const Case& c : cases) {
        // Filled with 7 beforehand, so an untouched result can be told from one that was set to
        // zero.
        _HSVConfig out{7.0f, 7.0f, 7.0f};
        EXPECT_EQ(hsv.getHSVConfig(c.name, out), c.found) << c.name;
        EXPECT_FLOAT_EQ(out.h, c.expected.h) << c.name;
        EXPECT_FLOAT_EQ(out.s, c.expected.s) << c.name;
        EXPECT_FLOAT_EQ(out.v, c.expected.v) << c.name;
    }
}

// Empty text, invalid JSON, children that aren't a list, nesting that is too deep and a missing
// Content level all have to end as not found, with the caller's values left as they were.
TEST(HSVSingle, BrokenTablesFindNothing)
{
    // A file of nothing but brackets once overflowed the stack at the first dye.
    for (const std::string& text : {std::string(""), std::string("{not json"), table("{}"), table("7"),
                                    std::string(200000, '['), table(std::string(300, '[')),
                                    std::string(R"({"Content":{"ObjectData":{"Children":[]}}})")}) {
        _HSVConfig out{7.0f, 7.0f, 7.0f};
        EXPECT_FALSE(HSVSingle(text).getHSVConfig("Dyeing004", out)) << text;
        EXPECT_FLOAT_EQ(out.h, 7.0f);
    }
}

} // namespace
