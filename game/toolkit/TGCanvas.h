#pragma once
// A touch-drawing surface: a finger (or code) draws with a pen into the canvas's picture, a
// render target of the canvas's size whose pixels are the canvas's node space. A stroke may
// be drawn into a temporary target first (to drop it, to smooth it, or to layer a double
// pen's outline under its fill) and is then copied into the picture. An undo history keeps a
// snapshot of the picture taken before each stroke.
//
// Render-target drawing runs at once (end() renders what was drawn); the process-wide queued
// mode is kept as a setting and draws the same way.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Image.h"
#include "engine/base/Ref.h"
#include "engine/scene/RenderTarget.h"
#include "game/toolkit/TGLayer.h"
#include "game/toolkit/TGPen.h"

namespace engine {
class Sprite;
class Touch;
} // namespace engine

enum class CanvasUndoType { Cleared = 0, Pushed = 1, Undone = 2, PushedDroppingOldest = 3 };

class TGCanvas : public TGLayer {
public:
    using TouchDrawCallback = std::function<void(TGCanvas*, engine::Touch*)>;
    using UndoChangedCallback = std::function<void(TGCanvas*, CanvasUndoType)>;
    // Several canvases may share one history.
    using UndoList = std::deque<engine::Image>;

    // Smooth mode ignores finger moves closer than this to the last kept point.
    static constexpr float kSmoothMinDistance = 5.0f;

    // Null for a size below 1 or without a GL context.
    static TGCanvas* create(int width, int height);
    bool initWithSize(int width, int height);

    // Rebuilds the targets, keeping the old picture (drawn at the lower left).
    bool setCanvasSize(int width, int height);
    engine::Size getCanvasSize() const { return engine::Size(float(_width), float(_height)); }
    engine::RenderTarget* getRender() const { return _main.get(); }
    engine::Sprite* getCanvasSprite() const;
    void setPen(TGPen* pen);
    TGPen* getPen() const { return _pen.get(); }

    // ---- drawing (points in the canvas's node space) ------------------------------------
    void clear(float r, float g, float b, float a);
    void clearWithRandomColor();
    void setRandomCanvasColorArray(const std::vector<engine::Color3B>& colors) { _randomColors = colors; }
    void beginDraw();
    void beginDrawWithClear(float r, float g, float b, float a);
    void endDraw();
    void drawPoint(const engine::Vec2& p);
    void drawLine(const engine::Vec2& a, const engine::Vec2& b);
    void drawBezier(const engine::Vec2& a, const engine::Vec2& c1, const engine::Vec2& c2, const engine::Vec2& b);
    void drawSmoothLine(const std::vector<engine::Vec2>& points, float tension);
    // The sprite drawn into the picture at the position (its own position is kept).
    void drawSprite(engine::Node* sprite, const engine::Vec2& position);
    void beginRenderVisit();
    void endRenderVisit();
    void beginContinuousLine(bool touchStroke);
    void endContinuousLine(bool commit);

    // ---- touch drawing -------------------------------------------------------------------
    void setTouchDrawEnabled(bool enabled, bool strokeInTemporary = false, bool smooth = false,
                             bool noMoveDraw = false);
    bool isTouchDrawEnabled() const { return _touchDrawEnabled; }
    void setTouchDrawOffset(const engine::Vec2& offset, bool inNodeSpace = true);
    const engine::Vec2& getTouchDrawOffset() const { return _touchOffset; }
    void setTouchDrawOutside(bool outside) { _drawOutside = outside; }
    void setTouchDrawFlipY(bool flip) { _flipY = flip; }
    bool isTouchDrawFlipY() const { return _flipY; }
    // The touch rectangle is the whole canvas unless a custom one (setCustomizeTouchRect, node
    // space) with a width above 0 is set.
    engine::Rect getTouchDrawRect() const;
    bool isTouchDrawing() const { return _drawing; }
    const std::vector<engine::Vec2>& getTouchDrawPoints() const { return _touchPoints; }
    const std::vector<engine::Vec2>& getTouchDrawSmoothPoints() const { return _smoothPoints; }
    void setOnTouchDrawBegan(TouchDrawCallback cb) { _onBegan = std::move(cb); }
    void setOnTouchDrawBeganAfter(TouchDrawCallback cb) { _onBeganAfter = std::move(cb); }
    void setOnTouchDrawing(TouchDrawCallback cb) { _onDrawingCb = std::move(cb); }
    void setOnTouchDrawEnd(TouchDrawCallback cb) { _onEnd = std::move(cb); }

    // ---- undo ----------------------------------------------------------------------------
    void setEnableUndo(bool enabled, int maxCount = 10, std::shared_ptr<UndoList> sharedList = nullptr);
    bool isEnableUndo() const { return _undo != nullptr; }
    bool isUndoAble() const { return _undo && !_undo->empty(); }
    bool pushUndo();
    bool undo();
    void clearUndo(bool notify);
    int getUndoSize() const { return _undo ? int(_undo->size()) : 0; }
    int getUndoMaxCount() const { return _undoMax; }
    void setOnUndoChanged(UndoChangedCallback cb) { _onUndoChanged = std::move(cb); }

    // ---- pictures ------------------------------------------------------------------------
    engine::Image getCanvasImageNew() const;
    // False when the image does not have the canvas's size.
    bool readCanvasImage(const engine::Image& image);
    void cloneTo(TGCanvas* other) const;
    TGBase* clone(bool copyHandlers, bool clonePlainChildren) override;

    // The key points of a finger's path that the smooth line is drawn through.
    static void computeBezierCurveKeyPoint(const std::vector<engine::Vec2>& points, std::vector<engine::Vec2>& out);

    static void setUseRenderQueueMode(bool queued) { s_useRenderQueueMode = queued; }
    static bool isUseRenderQueueMode() { return s_useRenderQueueMode; }

    // ---- toolkit touch -------------------------------------------------------------------
    bool containsTouchLocation(engine::Touch* touch) override;
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;
    void doOnEnter() override;

protected:
    TGCanvas() = default;
    virtual void doEventUndoChanged(CanvasUndoType type);

private:
    bool buildTargets(int width, int height);
    engine::RenderTarget* makeTarget(int z);
    // The drawing target for the pen's output now.
    engine::RenderTarget* drawingTarget() const;
    bool penDrawsContinuous() const;
    // The touch in node space with offset and flip.
    engine::Vec2 touchPoint(const engine::Touch* touch) const;
    // Draws a target's picture into another at the canvas's place.
    void drawTargetInto(engine::RenderTarget* source, engine::RenderTarget* destination);

    int _width = 0;
    int _height = 0;
    engine::RefPtr<engine::RenderTarget> _main;
    engine::RefPtr<engine::RenderTarget> _temporary;
    engine::RefPtr<engine::RenderTarget> _penTargetOutline;
    engine::RefPtr<engine::RenderTarget> _penTargetMain;
    engine::RefPtr<TGPen> _pen;
    engine::RenderTarget* _openTarget = nullptr;

    bool _touchDrawEnabled = false;
    bool _strokeInTemporary = false;
    bool _smooth = false;
    bool _noMoveDraw = false;
    bool _drawOutside = false;
    bool _flipY = false;
    engine::Vec2 _touchOffset;
    bool _offsetInNodeSpace = true;
    bool _drawing = false;
    int _touchId = -1;
    engine::Vec2 _lastPoint;
    std::vector<engine::Vec2> _touchPoints;
    std::vector<engine::Vec2> _smoothPoints;
    std::vector<engine::Color3B> _randomColors;

    std::shared_ptr<UndoList> _undo;
    int _undoMax = 0;

    TouchDrawCallback _onBegan, _onBeganAfter, _onDrawingCb, _onEnd;
    UndoChangedCallback _onUndoChanged;

    static bool s_useRenderQueueMode;
};
