/*
 * Puts key-frame values on a track's node, eases between them and raises frame events. onEnter
 * comes first: it remembers the next frame, sets the frame's own value and, for values that blend,
 * works out where they are heading. apply then turns linear progress into eased progress and
 * passes it to onApply, which sets the in-between value. The node is reached through the owning
 * track, so a frame outside a track has nothing to change.
 */
#include "engine/actions/TimelineFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Easing.h"
#include "engine/actions/TimelineAction.h"
#include "engine/actions/TimelineTrack.h"
#include "engine/base/Create.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// Bernstein form: the four weights add up to 1, so s = 0 gives p0, s = 1 gives p3, and halfway
// they are 1/8, 3/8, 3/8 and 1/8.
float cubicBezier(float p0, float p1, float p2, float p3, float s)
{
    const float u = 1.0f - s;
    return u * u * u * p0 + 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s * p3;
}

// y over x of the curve through the four control points; x is searched by halving, which
// converges for any curve whose x runs from the first to the last point.
float customCurve(const std::vector<float>& p, float t)
{
    // Four points as x, y pairs make eight numbers; with fewer, progress stays linear.
    if (p.size() < 8)
        return t;
    float lo = 0.0f, hi = 1.0f, s = t;
    // 24 halvings narrow s to about 6e-8, near the limit of a float. With points (0,0), (0,1),
    // (0,1), (1,1), x is s cubed, so t = 0.125 leads to s = 0.5 and y = 0.875.
    for (int i = 0; i < 24; ++i) {
        s = 0.5f * (lo + hi);
        const float x = cubicBezier(p[0], p[2], p[4], p[6], s);
        if (x < t)
            lo = s;
        else
            hi = s;
    }
    const float y = cubicBezier(p[1], p[3], p[5], p[7], s);
    return std::isfinite(y) ? y : t;
}

// Eased progress can run outside 0..1, so the result is held to a byte: 200 to 250 at 1.2 gives
// 260, stored as 255. The long literals match what lround returns, as std::clamp needs one type.
uint8_t blendByte(uint8_t from, uint8_t to, float t)
{
    const float v = float(from) + (float(to) - float(from)) * t;
    return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

float tweenProgress(TweenType type, const std::vector<float>& controlPoints, float t)
{
    using namespace easing;
    switch (type) {
    case TweenType::Custom: return customCurve(controlPoints, t);
    case TweenType::Linear: return linear(t);
    case TweenType::SineIn: return sineIn(t);
    case TweenType::SineOut: return sineOut(t);
    case TweenType::SineInOut: return sineInOut(t);
    case TweenType::QuadIn: return quadraticIn(t);
    case TweenType::QuadOut: return quadraticOut(t);
    case TweenType::QuadInOut: return quadraticInOut(t);
    case TweenType::CubicIn: return cubicIn(t);
    case TweenType::CubicOut: return cubicOut(t);
    case TweenType::CubicInOut: return cubicInOut(t);
    case TweenType::QuartIn: return quarticIn(t);
    case TweenType::QuartOut: return quarticOut(t);
    case TweenType::QuartInOut: return quarticInOut(t);
    case TweenType::QuintIn: return quinticIn(t);
    case TweenType::QuintOut: return quinticOut(t);
    case TweenType::QuintInOut: return quinticInOut(t);
    case TweenType::ExpoIn: return exponentialIn(t);
    case TweenType::ExpoOut: return exponentialOut(t);
    case TweenType::ExpoInOut: return exponentialInOut(t);
    case TweenType::CircIn: return circleIn(t);
    case TweenType::CircOut: return circleOut(t);
    case TweenType::CircInOut: return circleInOut(t);
    case TweenType::ElasticIn: return elasticIn(t, kDefaultElasticPeriod);
    case TweenType::ElasticOut: return elasticOut(t, kDefaultElasticPeriod);
    case TweenType::ElasticInOut: return elasticInOut(t, kDefaultElasticPeriod);
    case TweenType::BackIn: return backIn(t);
    case TweenType::BackOut: return backOut(t);
    case TweenType::BackInOut: return backInOut(t);
    case TweenType::BounceIn: return bounceIn(t);
    case TweenType::BounceOut: return bounceOut(t);
    case TweenType::BounceInOut: return bounceInOut(t);
    }
    // Reached only by a value that is none of the cases above; it counts as linear.
    return t;
}

// ---- base ------------------------------------------------------------------------------------

Node* TimelineFrame::getNode() const
{
    return _track ? _track->getNode() : nullptr;
}

// The overrides here call this first: without _next, apply does nothing.
void TimelineFrame::onEnter(TimelineFrame* next, int)
{
    _next = next;
}

// A frame with no next one rests on the value put by onEnter. These checks are what lets the
// onApply overrides use getNode() without testing it. t is clamped before easing, not after, so a
// curve may still overshoot.
void TimelineFrame::apply(float t)
{
    if (!_tween || !_next || !getNode())
        return;
    onApply(tweenProgress(_tweenType, _easingParams, std::clamp(t, 0.0f, 1.0f)));
}

// _track and _next are left out, as they belong to the original's place in its own track.
void TimelineFrame::copyBaseInto(TimelineFrame* copy) const
{
    copy->_frameIndex = _frameIndex;
    copy->_tween = _tween;
    copy->_tweenType = _tweenType;
    copy->_easingParams = _easingParams;
}

template <typename T>
static T* makeFrame()
{
    return finishCreate(new T(), [](T*) { return true; });
}

// ---- visibility ------------------------------------------------------------------------------

VisibleFrame* VisibleFrame::create() { return makeFrame<VisibleFrame>(); }

void VisibleFrame::onEnter(TimelineFrame* next, int currentFrame)
{
    TimelineFrame::onEnter(next, currentFrame);
    if (Node* node = getNode())
        node->setVisible(_visible);
}

TimelineFrame* VisibleFrame::clone() const
{
    VisibleFrame* copy = create();
    copyBaseInto(copy);
    copy->_visible = _visible;
    return copy;
}

// ---- points ----------------------------------------------------------------------------------

void PointFrame::onEnter(TimelineFrame* next, int currentFrame)
{
    TimelineFrame::onEnter(next, currentFrame);
    // Without a node, _from and _delta keep their old values, so a track that gets its node later
    // has to enter the frame again; the timeline's bindWalk resets the track when it binds.
    if (!getNode())
        return;
    put(_value);
    _from = _value;
    // A null next frame, or one of another kind, fails the cast, and the zero delta then holds the
    // value still.
    auto* other = dynamic_cast<PointFrame*>(next);
    _delta = other ? Vec2(other->_value.x - _value.x, other->_value.y - _value.y) : Vec2();
}

void PointFrame::onApply(float eased)
{
    // Reckoned from the entry value each time, so rounding does not build up: from 10 with a delta
    // of 20, eased 0.25 gives 15 and 1.1 gives 32.
    put(Vec2(_from.x + _delta.x * eased, _from.y + _delta.y * eased));
}

PositionFrame* PositionFrame::create() { return makeFrame<PositionFrame>(); }
void PositionFrame::put(const Vec2& value) { getNode()->setPosition(value); }
TimelineFrame* PositionFrame::clone() const
{
    PositionFrame* copy = create();
    copyBaseInto(copy);
    copy->_value = _value;
    return copy;
}

ScaleFrame* ScaleFrame::create() { return makeFrame<ScaleFrame>(); }
void ScaleFrame::put(const Vec2& value) { getNode()->setScale(value.x, value.y); }
TimelineFrame* ScaleFrame::clone() const
{
    ScaleFrame* copy = create();
    copyBaseInto(copy);
    copy->_value = _value;
    return copy;
}

RotationSkewFrame* RotationSkewFrame::create() { return makeFrame<RotationSkewFrame>(); }
void RotationSkewFrame::put(const Vec2& value)
{
    getNode()->setRotationSkewX(value.x);
    getNode()->setRotationSkewY(value.y);
}
TimelineFrame* RotationSkewFrame::clone() const
{
    RotationSkewFrame* copy = create();
    copyBaseInto(copy);
    copy->_value = _value;
    return copy;
}

AnchorPointFrame* AnchorPointFrame::create() { return makeFrame<AnchorPointFrame>(); }
// Goes straight to TimelineFrame's entry, past PointFrame's, so the anchor is set here and no
// delta towards the next frame is worked out.
void AnchorPointFrame::onEnter(TimelineFrame* next, int currentFrame)
{
    TimelineFrame::onEnter(next, currentFrame);
    if (getNode())
        put(_value);
}
void AnchorPointFrame::put(const Vec2& value) { getNode()->setAnchorPoint(value); }
TimelineFrame* AnchorPointFrame::clone() const
{
    AnchorPointFrame* copy = create();
    copyBaseInto(copy);
    copy->_value = _value;
    return copy;
}

// ---- colour, opacity, z-order ----------------------------------------------------------------

ColorFrame* ColorFrame::create() { return makeFrame<ColorFrame>(); }

void ColorFrame::onEnter(TimelineFrame* next, int currentFrame)
{
    TimelineFrame::onEnter(next, currentFrame);
    if (Node* node = getNode())
        node->setColor(_color);
    auto* other = dynamic_cast<ColorFrame*>(next);
    _to = other ? other->_color : _color;
}

void ColorFrame::onApply(float eased)
{
    getNode()->setColor(Color3B(blendByte(_color.r, _to.r, eased), blendByte(_color.g, _to.g, eased),
                                blendByte(_color.b, _to.b, eased)));
}

TimelineFrame* ColorFrame::clone() const
{
    ColorFrame* copy = create();
    copyBaseInto(copy);
    copy->_color = _color;
    return copy;
}

AlphaFrame* AlphaFrame::create() { return makeFrame<AlphaFrame>(); }

void AlphaFrame::onEnter(TimelineFrame* next, int currentFrame)
{
    TimelineFrame::onEnter(next, currentFrame);
    // _alpha is a plain int and the cast alone would wrap, turning 300 into 44; clamping first
    // gives 255.
    if (Node* node = getNode())
        node->setOpacity(uint8_t(std::clamp(_alpha, 0, 255)));
    auto* other = dynamic_cast<AlphaFrame*>(next);
    _to = other ? other->_alpha : _alpha;
}

void AlphaFrame::onApply(float eased)
{
    getNode()->setOpacity(blendByte(uint8_t(std::clamp(_alpha, 0, 255)), uint8_t(std::clamp(_to, 0, 255)), eased));
}

TimelineFrame* AlphaFrame::clone() const
{
    AlphaFrame* copy = create();
    copyBaseInto(copy);
    copy->_alpha = _alpha;
    return copy;
}

ZOrderFrame* ZOrderFrame::create() { return makeFrame<ZOrderFrame>(); }

void ZOrderFrame::onEnter(TimelineFrame* next, int currentFrame)
{
    TimelineFrame::onEnter(next, currentFrame);
    if (Node* node = getNode())
        node->setLocalZOrder(_zOrder);
    auto* other = dynamic_cast<ZOrderFrame*>(next);
    _to = other ? other->_zOrder : _zOrder;
}

void ZOrderFrame::onApply(float eased)
{
    // Rounded to the nearest whole order and set only when it differs: from 0 to 2, eased 0.2 is
    // still 0 and 0.3 is already 1.
    const int z = int(std::lround(float(_zOrder) + float(_to - _zOrder) * eased));
    if (getNode()->getLocalZOrder() != z)
        getNode()->setLocalZOrder(z);
}

TimelineFrame* ZOrderFrame::clone() const
{
    ZOrderFrame* copy = create();
    copyBaseInto(copy);
    copy->_zOrder = _zOrder;
    return copy;
}

// ---- texture and events ----------------------------------------------------------------------

TextureFrame* TextureFrame::create() { return makeFrame<TextureFrame>(); }

void TextureFrame::onEnter(TimelineFrame* next, int currentFrame)
{
    TimelineFrame::onEnter(next, currentFrame);
    // The cast gives null for a missing node as well as for one that is not a sprite. An empty
    // name leaves the current texture in place.
    if (auto* sprite = dynamic_cast<Sprite*>(getNode()); sprite && !_textureName.empty())
        sprite->setTexture(_textureName);
}

TimelineFrame* TextureFrame::clone() const
{
    TextureFrame* copy = create();
    copyBaseInto(copy);
    copy->_textureName = _textureName;
    return copy;
}

EventFrame* EventFrame::create() { return makeFrame<EventFrame>(); }

// Unlike the value frames, this needs no node: the event goes through the track to its timeline,
// whose callback receives this frame.
void EventFrame::onEnter(TimelineFrame* next, int currentFrame)
{
    TimelineFrame::onEnter(next, currentFrame);
    // Only where the timeline stands on the frame itself: a jump past it is no event.
    if (currentFrame == _frameIndex && _track && _track->getActionTimeline())
        _track->getActionTimeline()->emitFrameEvent(this);
}

TimelineFrame* EventFrame::clone() const
{
    EventFrame* copy = create();
    copyBaseInto(copy);
    copy->_event = _event;
    return copy;
}

// ---- inner action ----------------------------------------------------------------------------

InnerActionFrame* InnerActionFrame::create()
{
    return finishCreate(new InnerActionFrame(), [](InnerActionFrame*) { return true; });
}

// Any call raises _enterWithName, even one with an empty name.
void InnerActionFrame::setAnimationName(const std::string& name)
{
    _animationName = name;
    _enterWithName = true;
}

// Fills a copy the caller has made, so a derived clone can use it too. The flag is copied
// directly, since going through setAnimationName would raise it on copies of frames that were
// never given a name.
void InnerActionFrame::copyInnerInto(InnerActionFrame* copy) const
{
    copyBaseInto(copy);
    copy->_innerActionType = _innerActionType;
    copy->_singleFrameIndex = _singleFrameIndex;
    copy->_startFrameIndex = _startFrameIndex;
    copy->_endFrameIndex = _endFrameIndex;
    copy->_animationName = _animationName;
    copy->_enterWithName = _enterWithName;
}

TimelineFrame* InnerActionFrame::clone() const
{
    InnerActionFrame* copy = create();
    copyInnerInto(copy);
    return copy;
}

} // namespace engine
