#pragma once
// Actions that change one property of their target over their duration. "To" actions read
// where the target is when they start; "By" actions add a change to it. Moves stack: two moves
// (or a move and a jump) running together on one node add up instead of fighting, because
// each applies only its own change on top of wherever the node has got to.

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    void initMove(float duration, const Vec2& delta);

    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

class MoveTo final : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    MoveTo() = default;
    Vec2 _end;
};

// Hops along a straight line: `jumps` arcs of the given height while moving by delta.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    void initJump(float duration, const Vec2& delta, float height, int jumps);

    Vec2 _delta;
    float _height = 0.0f;
    int _jumps = 0;
    Vec2 _start;
    Vec2 _previous;
};

class JumpTo final : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    JumpTo() = default;
    Vec2 _end;
};

// A cubic curve: from the start through pulls towards the two control points to the end.
struct BezierCurve {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// The curve's points are relative to where the target starts.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierCurve& curve);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy() = default;
    void initBezier(float duration, const BezierCurve& curve);

    BezierCurve _curve;
    Vec2 _start;
    Vec2 _previous;
};

// The curve's points are positions in the target's parent.
class BezierTo final : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierCurve& curve);
    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    BezierTo() = default;
    BezierCurve _absolute;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    void initScale(float duration, float scaleX, float scaleY);

    float _endX = 1.0f, _endY = 1.0f;     // for ScaleBy: the factors
    float _startX = 1.0f, _startY = 1.0f;
    float _deltaX = 0.0f, _deltaY = 0.0f;
};

// Multiplies the scale by the factors.
class ScaleBy final : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    // Null when a factor is 0 (a scale of 0 cannot be undone by a factor).
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    ScaleBy() = default;
};

// Degrees, clockwise, the shortest way round to the end angle.
class RotateTo final : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    static RotateTo* create(float duration, float angleX, float angleY);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo() = default;

    float _endX = 0.0f, _endY = 0.0f;
    float _startX = 0.0f, _startY = 0.0f;
    float _deltaX = 0.0f, _deltaY = 0.0f;
};

// Degrees, clockwise; turns by the full amount (360 is one whole turn).
class RotateBy final : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    static RotateBy* create(float duration, float angleX, float angleY);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy() = default;

    float _deltaX = 0.0f, _deltaY = 0.0f;
    float _startX = 0.0f, _startY = 0.0f;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    SkewTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    SkewTo() = default;
    void initSkew(float duration, float x, float y);

    float _endX = 0.0f, _endY = 0.0f;     // for SkewBy: the change
    float _startX = 0.0f, _startY = 0.0f;
    float _deltaX = 0.0f, _deltaY = 0.0f;
};

class SkewBy final : public SkewTo {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    SkewBy() = default;
};

// Opacity from where the target is to the given value. Eased values beyond the ends are held
// to 0..255.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    void initFade(float duration, uint8_t opacity);

    uint8_t _to = 255;
    uint8_t _from = 255;
};

class FadeIn final : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

private:
    FadeIn() = default;
};

class FadeOut final : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

private:
    FadeOut() = default;
};

class TintTo final : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo() = default;

    Color3B _to;
    Color3B _from;
};

// Adds the change to each channel (held to 0..255).
class TintBy final : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintBy() = default;

    int16_t _deltaR = 0, _deltaG = 0, _deltaB = 0;
    Color3B _from;
};

} // namespace engine
