#pragma once
// Key frames of the editor timeline. A frame sits at a frame index of its track; when the
// timeline reaches it, it puts its value on the track's node (`onEnter`), and while the
// timeline runs towards the next key frame a tweened frame blends from its value to the next
// one's (`apply`, progress 0..1 eased by the frame's tween type).

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Node;
class TimelineTrack;

// The editor's easing numbers. Custom takes its curve from the frame's control points.
enum class TweenType {
    Custom = -1,
    Linear = 0,
    SineIn, SineOut, SineInOut,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BackIn, BackOut, BackInOut,
    BounceIn, BounceOut, BounceInOut,
};

// The eased progress; unknown types are linear. Custom: a cubic Bezier through the control
// values (x0, y0, x1, y1, x2, y2, x3, y3), read as y over x; fewer than eight values is linear.
float tweenProgress(TweenType type, const std::vector<float>& controlPoints, float t);

class TimelineFrame : public Ref {
public:
    int getFrameIndex() const { return _frameIndex; }
    void setFrameIndex(int index) { _frameIndex = index; }
    bool isTween() const { return _tween; }
    void setTween(bool tween) { _tween = tween; }
    TweenType getTweenType() const { return _tweenType; }
    void setTweenType(TweenType type) { _tweenType = type; }
    const std::vector<float>& getEasingParams() const { return _easingParams; }
    void setEasingParams(std::vector<float> params) { _easingParams = std::move(params); }

    // The track that holds the frame (not retained), and the node that track acts on.
    TimelineTrack* getTimeline() const { return _track; }
    void setTimeline(TimelineTrack* track) { _track = track; }
    Node* getNode() const;

    // The timeline reached this frame; `next` is the following key frame of the track or
    // null, `currentFrame` the timeline's frame.
    virtual void onEnter(TimelineFrame* next, int currentFrame);
    // Between this frame and `next`: progress t in [0, 1] of the way (before easing).
    void apply(float t);

    // A copy with the same index, tween and value, not yet in a track. Autoreleased.
    virtual TimelineFrame* clone() const = 0;

protected:
    TimelineFrame() = default;
    virtual void onApply(float eased) {}
    void copyBaseInto(TimelineFrame* copy) const;

    int _frameIndex = 0;
    bool _tween = true;
    TweenType _tweenType = TweenType::Linear;
    std::vector<float> _easingParams;
    TimelineTrack* _track = nullptr;
    TimelineFrame* _next = nullptr; // set while between this frame and the next
};

class VisibleFrame : public TimelineFrame {
public:
    static VisibleFrame* create();
    void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    void onEnter(TimelineFrame* next, int currentFrame) override;
    TimelineFrame* clone() const override;

private:
    bool _visible = true;
};

// A frame that carries a point: position, scale, rotation skew and anchor point.
class PointFrame : public TimelineFrame {
public:
    const Vec2& getValue() const { return _value; }
    void setValue(const Vec2& value) { _value = value; }
    void onEnter(TimelineFrame* next, int currentFrame) override;

protected:
    void onApply(float eased) override;
    virtual void put(const Vec2& value) = 0;
    Vec2 _value;
    Vec2 _from, _delta;
};

class PositionFrame : public PointFrame {
public:
    static PositionFrame* create();
    const Vec2& getPosition() const { return _value; }
    void setPosition(const Vec2& position) { _value = position; }
    TimelineFrame* clone() const override;

protected:
    void put(const Vec2& value) override;
};

class ScaleFrame : public PointFrame {
public:
    static ScaleFrame* create();
    TimelineFrame* clone() const override;

protected:
    void put(const Vec2& value) override;
};

class RotationSkewFrame : public PointFrame {
public:
    static RotationSkewFrame* create();
    TimelineFrame* clone() const override;

protected:
    void put(const Vec2& value) override;
};

class AnchorPointFrame : public PointFrame {
public:
    static AnchorPointFrame* create();
    TimelineFrame* clone() const override;
    // The anchor moves at key frames only.
    void onEnter(TimelineFrame* next, int currentFrame) override;

protected:
    void onApply(float) override {}
    void put(const Vec2& value) override;
};

class ColorFrame : public TimelineFrame {
public:
    static ColorFrame* create();
    const Color3B& getColor() const { return _color; }
    void setColor(const Color3B& color) { _color = color; }
    void onEnter(TimelineFrame* next, int currentFrame) override;
    TimelineFrame* clone() const override;

protected:
    void onApply(float eased) override;

private:
    Color3B _color = Color3B::WHITE;
    Color3B _to = Color3B::WHITE;
};

class AlphaFrame : public TimelineFrame {
public:
    static AlphaFrame* create();
    int getAlpha() const { return _alpha; }
    void setAlpha(int alpha) { _alpha = alpha; }
    void onEnter(TimelineFrame* next, int currentFrame) override;
    TimelineFrame* clone() const override;

protected:
    void onApply(float eased) override;

private:
    int _alpha = 255;
    int _to = 255;
};

class ZOrderFrame : public TimelineFrame {
public:
    static ZOrderFrame* create();
    int getZOrder() const { return _zOrder; }
    void setZOrder(int zOrder) { _zOrder = zOrder; }
    void onEnter(TimelineFrame* next, int currentFrame) override;
    TimelineFrame* clone() const override;

protected:
    void onApply(float eased) override;

private:
    int _zOrder = 0;
    int _to = 0;
};

// Swaps a sprite's picture; nodes that are no sprites are left alone.
class TextureFrame : public TimelineFrame {
public:
    static TextureFrame* create();
    const std::string& getTextureName() const { return _textureName; }
    void setTextureName(const std::string& name) { _textureName = name; }
    void onEnter(TimelineFrame* next, int currentFrame) override;
    TimelineFrame* clone() const override;

private:
    std::string _textureName;
};

// Delivers its name to the timeline's frame-event callback when the timeline passes it.
class EventFrame : public TimelineFrame {
public:
    static EventFrame* create();
    const std::string& getEvent() const { return _event; }
    void setEvent(const std::string& event) { _event = event; }
    void onEnter(TimelineFrame* next, int currentFrame) override;
    TimelineFrame* clone() const override;

private:
    std::string _event;
};

// Starts the node's own animation; what that means is the subclass's business (the base does
// nothing but keep the values).
class InnerActionFrame : public TimelineFrame {
public:
    enum class InnerActionType { LoopAction = 0, NoLoopAction = 1, SingleFrame = 2 };
    static constexpr const char* kAllAnimationName = "-- ALL --";

    static InnerActionFrame* create();
    InnerActionType getInnerActionType() const { return _innerActionType; }
    void setInnerActionType(InnerActionType type) { _innerActionType = type; }
    int getSingleFrameIndex() const { return _singleFrameIndex; }
    void setSingleFrameIndex(int index) { _singleFrameIndex = index; }
    int getStartFrameIndex() const { return _startFrameIndex; }
    void setStartFrameIndex(int index) { _startFrameIndex = index; }
    int getEndFrameIndex() const { return _endFrameIndex; }
    void setEndFrameIndex(int index) { _endFrameIndex = index; }
    const std::string& getAnimationName() const { return _animationName; }
    // Setting a name marks it as used.
    void setAnimationName(const std::string& name);
    bool isEnterWithName() const { return _enterWithName; }
    void setEnterWithName(bool used) { _enterWithName = used; }
    TimelineFrame* clone() const override;

protected:
    InnerActionFrame() = default;
    void copyInnerInto(InnerActionFrame* copy) const;

    InnerActionType _innerActionType = InnerActionType::LoopAction;
    int _singleFrameIndex = 0;
    int _startFrameIndex = 0;
    int _endFrameIndex = 0;
    std::string _animationName;
    bool _enterWithName = false;
};

} // namespace engine
