/*
 * Checks the easing curves, which map progress 0 to 1 onto eased progress, as plain functions with
 * no node or clock. curveCases() pairs curves with their values at 0.5, and one test walks that
 * table for the ends and the middle. The other tests cover what single points can't show: mirrored
 * shapes, overshoot, and finite results for bad input.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/Easing.h"

namespace {

using namespace engine::easing;

// Holds a std::function, not a function pointer, so curves that need a rate or period can join the
// table as lambdas.
struct CurveCase {
    const char* name;
    std::function<float(float)> curve;
    float atHalf;   // worked out by hand from the curve's formula
};

// At 0.5 an out value is 1 minus its in value, as with cubic's 0.125 and 0.875, and the in-out
// forms cross 0.5. The rate pair differs: rateOut(0.5, 2) is the inverse power, 0.5^(1/2) = 0.707,
// not 1 - 0.25.
std::vector<CurveCase> curveCases()
{
    // Captured by value below, because the lambdas outlive this call.
    constexpr float p = kDefaultElasticPeriod;
    return {
        {"linear", linear, 0.5f},
        {"sineIn", sineIn, 1.0f - std::sqrt(0.5f)},
        {"sineOut", sineOut, std::sqrt(0.5f)},
        {"sineInOut", sineInOut, 0.5f},
        {"quadraticIn", quadraticIn, 0.25f},
        {"quadraticOut", quadraticOut, 0.75f},
        {"quadraticInOut", quadraticInOut, 0.5f},
        {"cubicIn", cubicIn, 0.125f},
        {"cubicOut", cubicOut, 0.875f},
        {"cubicInOut", cubicInOut, 0.5f},
        {"quarticIn", quarticIn, 0.0625f},
        {"quarticOut", quarticOut, 0.9375f},
        {"quarticInOut", quarticInOut, 0.5f},
        {"quinticIn", quinticIn, 0.03125f},
        {"quinticOut", quinticOut, 0.96875f},
        {"quinticInOut", quinticInOut, 0.5f},
        {"exponentialIn", exponentialIn, 0.03125f},
        {"exponentialOut", exponentialOut, 0.96875f},
        {"exponentialInOut", exponentialInOut, 0.5f},
        {"circleIn", circleIn, 1.0f - std::sqrt(0.75f)},
        {"circleOut", circleOut, std::sqrt(0.75f)},
        {"circleInOut", circleInOut, 0.5f},
        {"backIn", backIn, -0.0876975f},
        {"backOut", backOut, 1.0876975f},
        {"backInOut", backInOut, 0.5f},
        {"bounceIn", bounceIn, 0.234375f},
        {"bounceOut", bounceOut, 0.765625f},
        {"bounceInOut", bounceInOut, 0.5f},
        {"rateIn 2", [](float t) { return rateIn(t, 2.0f); }, 0.25f},
        {"rateOut 2", [](float t) { return rateOut(t, 2.0f); }, std::sqrt(0.5f)},
        {"rateInOut 3", [](float t) { return rateInOut(t, 3.0f); }, 0.5f},
        {"elasticIn", [p](float t) { return elasticIn(t, p); }, -0.015625f},
        {"elasticOut", [p](float t) { return elasticOut(t, p); }, 1.015625f},
        {"elasticInOut", [p](float t) { return elasticInOut(t, p); }, 0.5f},
    };
}

TEST(Easing, EveryCurveHitsItsEndsExactlyAndItsKnownMidpoint)
{
    for (const CurveCase& c : curveCases()) {
        SCOPED_TRACE(c.name);
        // The ends are compared exactly: a curve giving 0.99999 at 1 would leave a move just short
        // of its goal.
        EXPECT_EQ(c.curve(0.0f), 0.0f);
        EXPECT_EQ(c.curve(1.0f), 1.0f);
        EXPECT_NEAR(c.curve(0.5f), c.atHalf, 1e-5f);
    }
}

// The in and out forms of a family are each other's mirror: out(t) = 1 - in(1 - t).
TEST(Easing, OutCurvesMirrorTheirInCurves)
{
    // Plain pointers fit the one-argument curves; the rate and elastic forms take a second
    // argument.
    struct Pair {
        const char* name;
        float (*in)(float);
        float (*out)(float);
    };
    const Pair pairs[] = {
        {"sine", sineIn, sineOut},         {"quadratic", quadraticIn, quadraticOut},
        {"cubic", cubicIn, cubicOut},      {"quartic", quarticIn, quarticOut},
        {"quintic", quinticIn, quinticOut}, {"circle", circleIn, circleOut},
        {"back", backIn, backOut},         {"bounce", bounceIn, bounceOut},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        for (float t : {0.1f, 0.25f, 0.6f, 0.9f})
            EXPECT_NEAR(pair.out(t), 1.0f - pair.in(1.0f - t), 1e-5f) << "t = " << t;
    }
}

TEST(Easing, BackAndElasticSwingPastTheEndsOnTheWay)
{
    EXPECT_LT(backIn(0.2f), 0.0f);
    EXPECT_GT(backOut(0.8f), 1.0f);
    float highest = 0.0f;
    // Scans 0.01 to 0.99, since where the wave peaks depends on its period.
    for (int i = 1; i < 100; ++i)
        highest = std::max(highest, elasticOut(i / 100.0f, kDefaultElasticPeriod));
    EXPECT_GT(highest, 1.0f);
}

// An ease fed by another ease's overshoot, or a bad parameter, must stay a number.
TEST(Easing, OutOfRangeInputAndBadParametersStayFinite)
{
    // Unguarded, circleIn(1.2) would take the root of 1 - 1.44, and a fractional power of -0.3 has
    // no real value; both give NaN.
    for (float t : {-0.3f, 1.2f}) {
        EXPECT_TRUE(std::isfinite(circleIn(t))) << t;
        EXPECT_TRUE(std::isfinite(circleOut(t))) << t;
        EXPECT_TRUE(std::isfinite(circleInOut(t))) << t;
        EXPECT_TRUE(std::isfinite(rateIn(t, 0.5f))) << t;
        EXPECT_TRUE(std::isfinite(rateOut(t, 3.0f))) << t;
        EXPECT_TRUE(std::isfinite(rateInOut(t, 2.5f))) << t;
    }
    // Used as it stands, a rate of 0 would make the exponent 1 / rate infinite.
    EXPECT_FLOAT_EQ(rateOut(0.5f, 0.0f), 0.5f);   // rate 0 counts as linear
    EXPECT_FLOAT_EQ(elasticOut(0.5f, 0.0f), elasticOut(0.5f, kDefaultElasticPeriod));
}

} // namespace
