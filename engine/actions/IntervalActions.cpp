/*
 * Changes a node's position, scale, rotation, skew, opacity or colour over time. `startWithTarget`
 * records the node's current value, and `update` sets the value for progress t from that record,
 * so start has to come first. The To actions aim at a fixed value and find the change when they
 * start; the By actions carry the change itself or a factor. Position actions go through
 * `stackMove` and add up with other movers, whereas the rest write absolute values, so the last
 * writer wins.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// An overshooting ease can push a channel out of range, say to 280.5. That rounds to 281 and is
// clamped to 255; a bare cast to uint8_t would wrap to 25. The bounds are long because `lround`
// returns long.
uint8_t channel(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

float lerp(float from, float delta, float t) { return from + delta * t; }

// Brings an angle into (-360, 360) and a turn into [-180, 180]: the shortest way round.
float shortestTurn(float from, float to)
{
    // `fmod` keeps the sign of the difference. From 350 to 10 it gives -340, which becomes a turn
    // of 20. From 0 to 540 it gives 180, which stays as it is, since a half turn is equally short
    // either way.
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f)
        turn -= 360.0f;
    else if (turn < -180.0f)
        turn += 360.0f;
    return turn;
}

// Moves the target to start + offset, keeping what others moved it by since the last step.
void stackMove(Node* target, Vec2& start, Vec2& previous, const Vec2& offset)
{
    // Whatever separates the node from the last position set here came from someone else and
    // shifts the whole path. With start 0 and previous 10, a node found at 15 moves start to 5, so
    // an offset of 20 leads to 25.
    start += target->getPosition() - previous;
    const Vec2 next = start + offset;
    target->setPosition(next);
    // Has to be the position just set; otherwise the next step would take this action's own
    // movement for an outside one.
    previous = next;
}

} // namespace

// ---- DelayTime -----------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration)
{
    auto* delay = new DelayTime();
    delay->setDuration(duration);
    return autoreleased(delay);
}

DelayTime* DelayTime::clone() const { return create(_duration); }
// A wait is the same in both directions.
DelayTime* DelayTime::reverse() const { return create(_duration); }

// ---- MoveBy / MoveTo -----------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* move = new MoveBy();
    move->initMove(duration, delta);
    return autoreleased(move);
}

void MoveBy::initMove(float duration, const Vec2& delta)
{
    setDuration(duration);
    _delta = delta;
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }
MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Both are set on each start. A `_previous` left from an earlier run would make the first step
    // count everything that happened in between as an outside move.
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t)
{
    // The offset is counted from the start of the path rather than from the last step, so t may
    // also go backwards or overshoot.
    if (_target)
        stackMove(_target, _start, _previous, _delta * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* move = new MoveTo();
    // The delta is a placeholder, as it depends on where the target stands when the action starts.
    move->initMove(duration, Vec2());
    move->_end = position;
    return autoreleased(move);
}

MoveTo* MoveTo::clone() const { return create(_duration, _end); }

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // Worked out anew on each start, so one action can be run again from another place. Moves by
    // others during the run still add up: if something shifts the node by 5, it ends 5 beyond
    // `_end`.
    _delta = _end - target->getPosition();
}

// ---- JumpBy / JumpTo -----------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    auto* jump = new JumpBy();
    jump->initJump(duration, delta, height, jumps);
    return autoreleased(jump);
}

void JumpBy::initJump(float duration, const Vec2& delta, float height, int jumps)
{
    setDuration(duration);
    _delta = delta;
    _height = height;
    // With 0 jumps the lift is 0 throughout and the jump becomes a straight move; a negative count
    // is treated the same way.
    _jumps = std::max(0, jumps);
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }
// Only the way is negated. The height keeps its sign, so the hops still go up on the way back.
JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void JumpBy::update(float t)
{
    if (!_target)
        return;
    // The fraction of the current hop. With 2 jumps, t = 0.25 is halfway through the first. At t =
    // 1 a whole number of jumps leaves 0, so the target lands without lift.
    const float hop = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    // A parabola that is 0 at both ends of a hop. The 4 scales its peak to `_height`, since hop *
    // (1 - hop) is 0.25 in the middle; at hop = 0.25 the lift is 0.75 of the height.
    const float lift = _height * 4.0f * hop * (1.0f - hop);
    stackMove(_target, _start, _previous, Vec2(_delta.x * t, _delta.y * t + lift));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    auto* jump = new JumpTo();
    jump->initJump(duration, Vec2(), height, jumps);
    jump->_end = position;
    return autoreleased(jump);
}

JumpTo* JumpTo::clone() const { return create(_duration, _end, _height, _jumps); }

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    // The way is known only now. `_end` stays untouched, so `clone` and a later start still have
    // the absolute goal.
    _delta = _end - target->getPosition();
}

// ---- BezierBy / BezierTo -------------------------------------------------------------------

namespace {

// One coordinate of a cubic Bezier curve. The four weights add up to 1; at t = 0.5 they are 0.125,
// 0.375, 0.375 and 0.125. The curve touches a at t = 0 and d at t = 1, while b and c only pull it
// towards them.
float bezierAt(float a, float b, float c, float d, float t)
{
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

} // namespace

BezierBy* BezierBy::create(float duration, const BezierCurve& curve)
{
    auto* bezier = new BezierBy();
    bezier->initBezier(duration, curve);
    return autoreleased(bezier);
}

void BezierBy::initBezier(float duration, const BezierCurve& curve)
{
    setDuration(duration);
    _curve = curve;
}

BezierBy* BezierBy::clone() const { return create(_duration, _curve); }

BezierBy* BezierBy::reverse() const
{
    // The same path walked from its end: the control points swap and count from the end.
    const Vec2 end = _curve.endPosition;
    // For control points at x = 10 and 20 and an end at 30, the reverse has -10, -20 and -30: the
    // same points seen from 30, in opposite order.
    return create(_duration, {_curve.controlPoint2 - end, _curve.controlPoint1 - end, -end});
}

void BezierBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void BezierBy::update(float t)
{
    if (!_target)
        return;
    // The first point is 0 because the curve is relative to the start; `stackMove` adds the start
    // position.
    const Vec2 offset(bezierAt(0.0f, _curve.controlPoint1.x, _curve.controlPoint2.x, _curve.endPosition.x, t),
                      bezierAt(0.0f, _curve.controlPoint1.y, _curve.controlPoint2.y, _curve.endPosition.y, t));
    stackMove(_target, _start, _previous, offset);
}

BezierTo* BezierTo::create(float duration, const BezierCurve& curve)
{
    auto* bezier = new BezierTo();
    bezier->initBezier(duration, curve);
    // Kept apart from `_curve`, which each start overwrites with points relative to the target.
    bezier->_absolute = curve;
    return autoreleased(bezier);
}

BezierTo* BezierTo::clone() const { return create(_duration, _absolute); }

void BezierTo::startWithTarget(Node* target)
{
    BezierBy::startWithTarget(target);
    const Vec2 from = target->getPosition();
    // Taken from `_absolute`, never from the old `_curve`: a second start would otherwise subtract
    // a position twice. With the target at 100, an absolute end of 130 becomes 30.
    _curve = {_absolute.controlPoint1 - from, _absolute.controlPoint2 - from, _absolute.endPosition - from};
}

// ---- ScaleTo / ScaleBy ---------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* scale = new ScaleTo();
    scale->initScale(duration, scaleX, scaleY);
    return autoreleased(scale);
}

void ScaleTo::initScale(float duration, float scaleX, float scaleY)
{
    setDuration(duration);
    _endX = scaleX;
    _endY = scaleY;
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // Stored as a difference so that `update` is a plain `lerp`. Changes that others make to the
    // scale during the run are overwritten at the next step.
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void ScaleTo::update(float t)
{
    if (!_target)
        return;
    _target->setScaleX(lerp(_startX, _deltaX, t));
    _target->setScaleY(lerp(_startY, _deltaY, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    auto* scale = new ScaleBy();
    scale->initScale(duration, scaleX, scaleY);
    return autoreleased(scale);
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _endX, _endY); }

ScaleBy* ScaleBy::reverse() const
{
    // A scale of 0 cannot be multiplied back, so there is no reverse. Callers must expect null;
    // `ActionEase::reverse` passes it on as null.
    if (_endX == 0.0f || _endY == 0.0f)
        return nullptr;
    // The inverse factor undoes the first: 1.5 takes a scale of 2 to 3, and 1 / 1.5 takes 3 back
    // to 2.
    return create(_duration, 1.0f / _endX, 1.0f / _endY);
}

void ScaleBy::startWithTarget(Node* target)
{
    // Calls the base directly and not `ScaleTo::startWithTarget`, which would read `_endX` and
    // `_endY` as final scales. Here they hold factors.
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // The factor becomes a difference that the inherited `update` can use: start 2 and factor 3
    // give 4, so the scale ends at 6.
    _deltaX = _startX * _endX - _startX;
    _deltaY = _startY * _endY - _startY;
}

// ---- RotateTo / RotateBy -------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) { return create(duration, angle, angle); }

RotateTo* RotateTo::create(float duration, float angleX, float angleY)
{
    auto* rotate = new RotateTo();
    rotate->setDuration(duration);
    rotate->_endX = angleX;
    rotate->_endY = angleY;
    return autoreleased(rotate);
}

RotateTo* RotateTo::clone() const { return create(_duration, _endX, _endY); }

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startX = target->getRotationSkewX();
    _startY = target->getRotationSkewY();
    // The node ends on an angle equal to `_endX` up to whole turns, not always on the same number:
    // from 350 to 10 it stops at 370. Each axis picks its own direction.
    _deltaX = shortestTurn(_startX, _endX);
    _deltaY = shortestTurn(_startY, _endY);
}

void RotateTo::update(float t)
{
    if (!_target)
        return;
    _target->setRotationSkewX(lerp(_startX, _deltaX, t));
    _target->setRotationSkewY(lerp(_startY, _deltaY, t));
}

RotateBy* RotateBy::create(float duration, float angle) { return create(duration, angle, angle); }

RotateBy* RotateBy::create(float duration, float angleX, float angleY)
{
    auto* rotate = new RotateBy();
    rotate->setDuration(duration);
    // Taken as given, without `shortestTurn`, so 720 makes two full turns and a negative angle
    // turns the other way.
    rotate->_deltaX = angleX;
    rotate->_deltaY = angleY;
    return autoreleased(rotate);
}

RotateBy* RotateBy::clone() const { return create(_duration, _deltaX, _deltaY); }
RotateBy* RotateBy::reverse() const { return create(_duration, -_deltaX, -_deltaY); }

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Only the start is read here. The deltas are the action's parameters and must stay unchanged
    // for `clone` and `reverse`.
    _startX = target->getRotationSkewX();
    _startY = target->getRotationSkewY();
}

void RotateBy::update(float t)
{
    if (!_target)
        return;
    _target->setRotationSkewX(lerp(_startX, _deltaX, t));
    _target->setRotationSkewY(lerp(_startY, _deltaY, t));
}

// ---- SkewTo / SkewBy -----------------------------------------------------------------------

SkewTo* SkewTo::create(float duration, float skewX, float skewY)
{
    auto* skew = new SkewTo();
    skew->initSkew(duration, skewX, skewY);
    return autoreleased(skew);
}

void SkewTo::initSkew(float duration, float x, float y)
{
    setDuration(duration);
    _endX = x;
    _endY = y;
}

SkewTo* SkewTo::clone() const { return create(_duration, _endX, _endY); }

void SkewTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startX = target->getSkewX();
    _startY = target->getSkewY();
    // Skew takes the plain difference, without looking for a shorter way round as `RotateTo` does.
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void SkewTo::update(float t)
{
    if (!_target)
        return;
    _target->setSkewX(lerp(_startX, _deltaX, t));
    _target->setSkewY(lerp(_startY, _deltaY, t));
}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY)
{
    auto* skew = new SkewBy();
    skew->initSkew(duration, deltaX, deltaY);
    return autoreleased(skew);
}

SkewBy* SkewBy::clone() const { return create(_duration, _endX, _endY); }
SkewBy* SkewBy::reverse() const { return create(_duration, -_endX, -_endY); }

void SkewBy::startWithTarget(Node* target)
{
    // Skips `SkewTo::startWithTarget`, because `_endX` and `_endY` hold the change here and not
    // the final skew.
    ActionInterval::startWithTarget(target);
    _startX = target->getSkewX();
    _startY = target->getSkewY();
    // Copied into the fields that `SkewTo::update` reads: a start of 10 and a change of 20 end at
    // 30.
    _deltaX = _endX;
    _deltaY = _endY;
}

// ---- FadeTo / FadeIn / FadeOut -------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* fade = new FadeTo();
    fade->initFade(duration, opacity);
    return autoreleased(fade);
}

void FadeTo::initFade(float duration, uint8_t opacity)
{
    setDuration(duration);
    _to = opacity;
}

FadeTo* FadeTo::clone() const { return create(_duration, _to); }

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Fades begin at the opacity the node has now. A `FadeIn` on a node that is already at 255
    // therefore changes nothing; set the opacity to 0 first for a visible fade.
    _from = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (_target)
        _target->setOpacity(channel(lerp(_from, static_cast<float>(_to) - _from, t)));
}

FadeIn* FadeIn::create(float duration)
{
    auto* fade = new FadeIn();
    fade->initFade(duration, 255);
    return autoreleased(fade);
}

FadeIn* FadeIn::clone() const { return create(_duration); }
// The reverse fades to 0 and not to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration)
{
    auto* fade = new FadeOut();
    fade->initFade(duration, 0);
    return autoreleased(fade);
}

FadeOut* FadeOut::clone() const { return create(_duration); }
// Leads to full opacity, so a node that was half transparent before the fade out comes back at
// 255.
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

// ---- TintTo / TintBy -----------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color)
{
    auto* tint = new TintTo();
    tint->setDuration(duration);
    tint->_to = color;
    return autoreleased(tint);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::clone() const { return create(_duration, _to); }

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t)
{
    if (!_target)
        return;
    // Each channel is computed from the recorded colour and rounded on its own, so rounding errors
    // do not build up over the steps. From 200 to 100, t = 0.25 gives 175.
    _target->setColor(Color3B(channel(lerp(_from.r, static_cast<float>(_to.r) - _from.r, t)),
                              channel(lerp(_from.g, static_cast<float>(_to.g) - _from.g, t)),
                              channel(lerp(_from.b, static_cast<float>(_to.b) - _from.b, t))));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    auto* tint = new TintBy();
    tint->setDuration(duration);
    // Signed and wider than a colour channel, so a change can darken as well as brighten.
    tint->_deltaR = deltaRed;
    tint->_deltaG = deltaGreen;
    tint->_deltaB = deltaBlue;
    return autoreleased(tint);
}

TintBy* TintBy::clone() const { return create(_duration, _deltaR, _deltaG, _deltaB); }

TintBy* TintBy::reverse() const
{
    // Negating an int16_t yields an int, hence the casts back. The reverse does not restore a
    // channel that was clamped: 200 + 100 stops at 255, and taking 100 away from there leaves 155.
    return create(_duration, static_cast<int16_t>(-_deltaR), static_cast<int16_t>(-_deltaG),
                  static_cast<int16_t>(-_deltaB));
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintBy::update(float t)
{
    if (!_target)
        return;
    // The clamp in `channel` limits only the colour that is set. The sum starts from `_from` each
    // time, so a channel that reached 255 early comes down again when an ease brings t back.
    _target->setColor(Color3B(channel(lerp(_from.r, _deltaR, t)), channel(lerp(_from.g, _deltaG, t)),
                              channel(lerp(_from.b, _deltaB, t))));
}

} // namespace engine
