/*
 * Computes the easing curves from a few shared formulas. The quadratic to quintic ones use the
 * power helpers, and the in-out curves fit an in half into t below 0.5 and an out half into the
 * rest. The functions keep no state. Many return the end values from an early test, because the
 * formula would miss them by a rounding error or, for the exponentials, by 2^-10. Out-of-range t
 * is not treated alike: some curves clamp it, others compute on.
 */
#include "engine/actions/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::easing {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Needs no clamp: `pow` of a negative base is defined for a whole exponent, and n is an int.
float powerIn(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float powerOut(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }
float powerInOut(float t, int n)
{
    // The factor 2^(n-1) makes the halves meet at 0.5. For n = 2, t = 0.25 gives 2 * 0.0625 =
    // 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    if (t < 0.5f)
        return std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n));
    return 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) * 0.5f;
}

// The test is also false for NaN, which therefore becomes 1 too. A zero must not get through,
// since `rateOut` divides by the result.
float positiveRate(float rate) { return rate > 0.0f ? rate : 1.0f; }
float positivePeriod(float period) { return period > 0.0f ? period : kDefaultElasticPeriod; }

} // namespace

float linear(float t) { return t; }

// kPi is rounded, so the cosine at t = 1 is not exactly 0; the early return makes the end exact.
float sineIn(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kPi * 0.5f); }
float sineOut(float t) { return t >= 1.0f ? 1.0f : std::sin(t * kPi * 0.5f); }
float sineInOut(float t) { return t >= 1.0f ? 1.0f : -0.5f * (std::cos(kPi * t) - 1.0f); }

float quadraticIn(float t) { return powerIn(t, 2); }
float quadraticOut(float t) { return powerOut(t, 2); }
float quadraticInOut(float t) { return powerInOut(t, 2); }

float cubicIn(float t) { return powerIn(t, 3); }
float cubicOut(float t) { return powerOut(t, 3); }
float cubicInOut(float t) { return powerInOut(t, 3); }

float quarticIn(float t) { return powerIn(t, 4); }
float quarticOut(float t) { return powerOut(t, 4); }
float quarticInOut(float t) { return powerInOut(t, 4); }

float quinticIn(float t) { return powerIn(t, 5); }
float quinticOut(float t) { return powerOut(t, 5); }
float quinticInOut(float t) { return powerInOut(t, 5); }

float exponentialIn(float t)
{
    // The formula gives 2^-10, about 0.001, at t = 0, which would shift the target at the start.
    if (t <= 0.0f)
        return 0.0f;
    return t >= 1.0f ? 1.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}

float exponentialOut(float t)
{
    if (t >= 1.0f)
        return 1.0f;
    return t <= 0.0f ? 0.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}

float exponentialInOut(float t)
{
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    if (t < 0.5f)
        return std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f;
    return (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
}

float circleIn(float t)
{
    // Without the clamp, t above 1 would put a negative number under the root.
    t = clamp01(t);
    return 1.0f - std::sqrt(1.0f - t * t);
}

float circleOut(float t)
{
    t = clamp01(t) - 1.0f;
    return std::sqrt(1.0f - t * t);
}

float circleInOut(float t)
{
    t = clamp01(t) * 2.0f;
    if (t < 1.0f)
        return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
    t -= 2.0f;
    return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
}

float backIn(float t)
{
    if (t >= 1.0f)
        return 1.0f;
    // Negative until t reaches 1.70158 / 2.70158, about 0.63, with its lowest value near -0.1 at t
    // = 0.42.
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

float backOut(float t)
{
    if (t >= 1.0f)
        return 1.0f;
    // Measured from the end, so this is `backIn` mirrored: at t = 0 the shifted value is -1 and
    // the sum comes to -1 + 1 = 0.
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

float backInOut(float t)
{
    if (t >= 1.0f)
        return 1.0f;
    const float s = kBackInOutOvershoot;
    t *= 2.0f;
    if (t < 1.0f)
        return t * t * ((s + 1.0f) * t - s) * 0.5f;
    t -= 2.0f;
    return (t * t * ((s + 1.0f) * t + s) + 2.0f) * 0.5f;
}

float bounceOut(float t)
{
    // Four parabolas of equal steepness. n is d * d, so the first arc reaches n * (1 / d)^2 = 1
    // just where the second begins.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t >= 1.0f)
        return 1.0f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        // Shifted to the middle of the arc, its lowest point at 0.75. At the arc's edges the
        // offset is 0.5 / d, which adds 0.25 and brings the curve back to 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float bounceIn(float t) { return 1.0f - bounceOut(1.0f - t); }

float bounceInOut(float t)
{
    // Each half runs a whole bounce at double speed: t = 0.25 uses bounceOut(0.5) = 0.765625 and
    // gives about 0.117.
    if (t < 0.5f)
        return (1.0f - bounceOut(1.0f - 2.0f * t)) * 0.5f;
    return (1.0f + bounceOut(2.0f * t - 1.0f)) * 0.5f;
}

float rateIn(float t, float rate) { return std::pow(clamp01(t), positiveRate(rate)); }
float rateOut(float t, float rate) { return std::pow(clamp01(t), 1.0f / positiveRate(rate)); }

float rateInOut(float t, float rate)
{
    const float r = positiveRate(rate);
    t = clamp01(t) * 2.0f;
    if (t < 1.0f)
        return 0.5f * std::pow(t, r);
    return 1.0f - 0.5f * std::pow(2.0f - t, r);
}

float elasticIn(float t, float period)
{
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    const float p = positivePeriod(period);
    // A quarter period of shift puts the sine at -1 when the shifted t is 0, so the curve ends on
    // 1 without a jump.
    const float s = p / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / p);
}

float elasticOut(float t, float period)
{
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    const float p = positivePeriod(period);
    const float s = p / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) + 1.0f;
}

float elasticInOut(float t, float period)
{
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    const float p = positivePeriod(period);
    const float s = p / 4.0f;
    // Now in (-1, 1) with the middle at 0, where both branches give 0.5.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f)
        return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / p);
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) * 0.5f + 1.0f;
}

} // namespace engine::easing
