/*
 * Declares the base that wraps an interval action, and the templates that supply its curve. The
 * templates differ in what they pass besides t: nothing, a rate or a period. The aliases at the
 * end bind a template to one curve function, so each alias is a type of its own and the curve
 * needs no field. Objects come from `create`, which returns null for a null action and otherwise
 * an autoreleased ease that is ready to start.
 */
#pragma once
// Eased actions: an ease runs its inner action with the progress bent by a curve. The reverse
// of an ease is the reversed inner action under the mirrored curve (1 - f(1 - t)), so an eased
// move played backwards retraces the same path at the same pace.

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    // Each concrete ease has to carry over its own parameters here; the base knows only the inner
    // action.
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void detachTarget() override;

    // Takes the linear progress and gives the progress for the inner action. Back and elastic
    // curves make the result leave [0, 1], so an inner action must cope with values such as -0.1
    // or 1.1.
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    ActionEase() = default;
    // Must run before any other use and with a non-null action, as it reads the duration at once.
    void initWithAction(ActionInterval* inner);

    // Null from construction until `initWithAction`; the methods use it without a check.
    RefPtr<ActionInterval> _inner;
};

// An ease by a curve without parameters.
template <float (*Curve)(float)>
class CurveEase final : public ActionEase {
public:
    static CurveEase* create(ActionInterval* action)
    {
        if (!action)
            return nullptr;
        auto* ease = new CurveEase();
        ease->initWithAction(action);
        return autoreleased(ease);
    }
    // The inner action is cloned as well, so that the copy and this ease do not drive the same
    // running action.
    CurveEase* clone() const override { return create(_inner->clone()); }
    float ease(float t) const override { return Curve(t); }
};

// An ease by a curve with a rate: in is t^rate, out is t^(1/rate).
template <float (*Curve)(float, float)>
class RateEase final : public ActionEase {
public:
    static RateEase* create(ActionInterval* action, float rate)
    {
        if (!action)
            return nullptr;
        auto* ease = new RateEase();
        ease->initWithAction(action);
        ease->_rate = rate;
        return autoreleased(ease);
    }
    RateEase* clone() const override { return create(_inner->clone(), _rate); }
    // The rate is read on each call, so `setRate` shows from the next update, also in a running
    // ease and in a mirror made from it.
    float ease(float t) const override { return Curve(t, _rate); }
    float getRate() const { return _rate; }
    // Kept as given: a rate of 0 or less is still what `getRate` returns, while the curve works
    // with 1.
    void setRate(float rate) { _rate = rate; }

private:
    float _rate = 1.0f;
};

// An elastic ease with its swing period.
template <float (*Curve)(float, float)>
class PeriodEase final : public ActionEase {
public:
    static PeriodEase* create(ActionInterval* action, float period = easing::kDefaultElasticPeriod)
    {
        if (!action)
            return nullptr;
        auto* ease = new PeriodEase();
        ease->initWithAction(action);
        ease->_period = period;
        return autoreleased(ease);
    }
    PeriodEase* clone() const override { return create(_inner->clone(), _period); }
    float ease(float t) const override { return Curve(t, _period); }
    float getPeriod() const { return _period; }
    // Takes any value; the curve falls back to the default period for one that is not positive.
    void setPeriod(float period) { _period = period; }

private:
    float _period = easing::kDefaultElasticPeriod;
};

using EaseIn = RateEase<easing::rateIn>;
using EaseOut = RateEase<easing::rateOut>;
using EaseInOut = RateEase<easing::rateInOut>;

using EaseSineIn = CurveEase<easing::sineIn>;
using EaseSineOut = CurveEase<easing::sineOut>;
using EaseSineInOut = CurveEase<easing::sineInOut>;

using EaseQuadraticIn = CurveEase<easing::quadraticIn>;
using EaseQuadraticOut = CurveEase<easing::quadraticOut>;
using EaseQuadraticInOut = CurveEase<easing::quadraticInOut>;

using EaseCubicIn = CurveEase<easing::cubicIn>;
using EaseCubicOut = CurveEase<easing::cubicOut>;
using EaseCubicInOut = CurveEase<easing::cubicInOut>;

using EaseQuarticIn = CurveEase<easing::quarticIn>;
using EaseQuarticOut = CurveEase<easing::quarticOut>;
using EaseQuarticInOut = CurveEase<easing::quarticInOut>;

using EaseQuinticIn = CurveEase<easing::quinticIn>;
using EaseQuinticOut = CurveEase<easing::quinticOut>;
using EaseQuinticInOut = CurveEase<easing::quinticInOut>;

using EaseExponentialIn = CurveEase<easing::exponentialIn>;
using EaseExponentialOut = CurveEase<easing::exponentialOut>;
using EaseExponentialInOut = CurveEase<easing::exponentialInOut>;

using EaseCircleIn = CurveEase<easing::circleIn>;
using EaseCircleOut = CurveEase<easing::circleOut>;
using EaseCircleInOut = CurveEase<easing::circleInOut>;

using EaseBackIn = CurveEase<easing::backIn>;
using EaseBackOut = CurveEase<easing::backOut>;
using EaseBackInOut = CurveEase<easing::backInOut>;

using EaseBounceIn = CurveEase<easing::bounceIn>;
using EaseBounceOut = CurveEase<easing::bounceOut>;
using EaseBounceInOut = CurveEase<easing::bounceInOut>;

using EaseElasticIn = PeriodEase<easing::elasticIn>;
using EaseElasticOut = PeriodEase<easing::elasticOut>;
using EaseElasticInOut = PeriodEase<easing::elasticInOut>;

} // namespace engine
