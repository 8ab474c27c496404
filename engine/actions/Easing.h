#pragma once
// The easing curves as plain functions of progress t. Every curve maps 0 to 0 and 1 to 1
// exactly; back and elastic curves leave [0, 1] on the way. Curves that would take a root or
// a power of a negative number clamp t to [0, 1] first, so an ease fed by another ease's
// overshoot never turns a node's position into NaN.

namespace engine::easing {

float linear(float t);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);

float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);

float quarticIn(float t);
float quarticOut(float t);
float quarticInOut(float t);

float quinticIn(float t);
float quinticOut(float t);
float quinticInOut(float t);

float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

float circleIn(float t);
float circleOut(float t);
float circleInOut(float t);

float backIn(float t);
float backOut(float t);
float backInOut(float t);

float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

// Rate curves: in is t^rate, out is t^(1/rate), in-out joins the two halves. A rate that is
// not positive counts as 1 (linear).
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);

// Elastic curves swing with the given period (0.3 when not positive).
constexpr float kDefaultElasticPeriod = 0.3f;
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

} // namespace engine::easing
