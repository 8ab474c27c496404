/*
 * Draws pen strokes into an off-screen picture, from code or from one finger at a time, and keeps
 * snapshots for undo. A touch passes from touchBegan through touchMoved to touchEnded, and its
 * points reach the pen through drawPoint and drawLine, bracketed by beginDraw and endDraw. Around
 * the whole stroke, beginContinuousLine prepares the temporary and double-pen targets and
 * endContinuousLine copies the result into the picture or drops it. Pen and mode flags together
 * choose the target, so they must stay the same during a stroke.
 */
#include "game/toolkit/TGCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGPen.h"

namespace {

constexpr const char* kTag = "TGUtils";
// Stacking among the canvas's children: the picture sits at 0, the temporary stroke covers it, a
// double pen's outline lies under its fill, and the pen node is on top.
constexpr int kTemporaryZ = 10;
constexpr int kPenOutlineZ = 98;
constexpr int kPenMainZ = 99;
constexpr int kPenZ = 100;
// A run of the finger's path turns into a new key point once it has bent this much over
// this distance.
constexpr float kKeyPointTurnDegrees = 5.0f;
constexpr float kKeyPointMinTravel = 10.0f;

float distance(const engine::Vec2& a, const engine::Vec2& b) { return std::hypot(b.x - a.x, b.y - a.y); }

float directionDegrees(const engine::Vec2& from, const engine::Vec2& to)
{
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0f / 3.14159265f;
}

// 0..180 between two directions.
float turn(float a, float b)
{
    // Directions run from -180 to 180, so close ones can be far apart in number: 170 and -170
    // differ by 340, which folds to a turn of 20.
    float d = std::fabs(a - b);
    while (d > 360.0f)
        d -= 360.0f;
    return d > 180.0f ? 360.0f - d : d;
}

float random01() { return float(TGUtils::randomInt(10001)) / 10000.0f; }

} // namespace

bool TGCanvas::s_useRenderQueueMode = true;

// ---- creation ----------------------------------------------------------------------------

TGCanvas* TGCanvas::create(int width, int height)
{
    return engine::finishCreate(new TGCanvas(), [&](TGCanvas* c) { return c->initWithSize(width, height); });
}

bool TGCanvas::initWithSize(int width, int height)
{
    if (!TGLayer::init() || !buildTargets(width, height))
        return false;
    setClickAble(true);
    return true;
}

// Centring the target lines its pixels up with the canvas's node space. It starts transparent and
// hidden, and callers show it when needed. Null when the target cannot be made.
engine::RenderTarget* TGCanvas::makeTarget(int z)
{
    engine::RenderTarget* target = engine::RenderTarget::create(_width, _height);
    if (!target)
        return nullptr;
    target->setPosition(_width / 2.0f, _height / 2.0f);
    target->clear(0, 0, 0, 0);
    target->setVisible(false);
    addChild(target, z);
    return target;
}

bool TGCanvas::buildTargets(int width, int height)
{
    if (width < 1 || height < 1)
        return false;
    // This reference keeps the old picture alive after it leaves the node tree, so that it can
    // still be drawn into the new one.
    engine::RefPtr<engine::RenderTarget> old = _main;
    for (auto* target : {_main.get(), _temporary.get(), _penTargetOutline.get(), _penTargetMain.get()})
        if (target)
            target->removeFromParentAndCleanup(true);
    // beginContinuousLine makes these again on demand, at the new size.
    _temporary.reset();
    _penTargetOutline.reset();
    _penTargetMain.reset();
    _width = width;
    _height = height;
    setContentSize(engine::Size(float(width), float(height)));
    _main = makeTarget(0);
    if (!_main)
        return false;
    _main->setVisible(true);
    // The old target keeps its position at half its old size, so a 100x100 picture covers 0..100
    // of a 200x200 canvas, and a larger one is cut at the right and top.
    if (old)
        drawTargetInto(old.get(), _main.get());
    return true;
}

bool TGCanvas::setCanvasSize(int width, int height) { return buildTargets(width, height); }

engine::Sprite* TGCanvas::getCanvasSprite() const { return _main ? _main->getSprite() : nullptr; }

void TGCanvas::setPen(TGPen* pen)
{
    if (pen == _pen.get())
        return;
    if (_pen)
        _pen->removeFromParentAndCleanup(true);
    // Takes a reference before the pen is detached from a former parent, which might hold the only
    // other one.
    _pen = pen;
    if (pen) {
        pen->removeFromParentAndCleanup(false);
        addChild(pen, kPenZ);
    }
}

// ---- drawing -----------------------------------------------------------------------------

void TGCanvas::clear(float r, float g, float b, float a) { _main->clear(r, g, b, a); }

void TGCanvas::clearWithRandomColor()
{
    if (!_randomColors.empty()) {
        const engine::Color3B& c = _randomColors[size_t(TGUtils::randomInt(int(_randomColors.size())))];
        clear(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
        return;
    }
    clear(random01(), random01(), random01(), 1.0f);
}

bool TGCanvas::penDrawsContinuous() const { return _pen && _pen->isDrawingContinuousLine(); }

engine::RenderTarget* TGCanvas::drawingTarget() const
{
    // The temporary target serves only while the pen is in a continuous line and one of the modes
    // asks for it; other output goes straight to the picture.
    if ((_strokeInTemporary || _smooth) && penDrawsContinuous() && _temporary)
        return _temporary.get();
    return _main.get();
}

void TGCanvas::beginDraw()
{
    // A double pen draws into the two targets it got from beginContinuousLine, so none is opened
    // here. The null _openTarget tells endDraw to combine them, and makes beginDrawWithClear skip
    // its clear.
    if (_pen && _pen->isDoublePen() && penDrawsContinuous() && _penTargetMain) {
        _penTargetOutline->setVisible(true);
        _penTargetMain->setVisible(true);
        _openTarget = nullptr;
        return;
    }
    _openTarget = drawingTarget();
    _openTarget->begin();
}

void TGCanvas::beginDrawWithClear(float r, float g, float b, float a)
{
    beginDraw();
    if (_openTarget)
        _openTarget->clear(r, g, b, a);
}

void TGCanvas::endDraw()
{
    if (_pen && _pen->isDoublePen() && penDrawsContinuous() && _penTargetMain && !_openTarget) {
        // Rebuilt from the full stroke each time, the whole outline first and the whole fill over
        // it. Adding piece by piece would lay each new outline over earlier fill.
        _temporary->clear(0, 0, 0, 0);
        drawTargetInto(_penTargetOutline.get(), _temporary.get());
        drawTargetInto(_penTargetMain.get(), _temporary.get());
        _penTargetOutline->setVisible(false);
        _penTargetMain->setVisible(false);
    } else if (_openTarget && _openTarget->isDrawing()) {
        _openTarget->end();
    }
    _openTarget = nullptr;
    if (_pen)
        _pen->resetBatchIndex();
}

void TGCanvas::drawPoint(const engine::Vec2& p)
{
    if (!_pen)
        return;
    beginDraw();
    _pen->drawPoint(p);
    endDraw();
}

void TGCanvas::drawLine(const engine::Vec2& a, const engine::Vec2& b)
{
    if (!_pen)
        return;
    beginDraw();
    _pen->drawLine(a, b);
    endDraw();
}

void TGCanvas::drawBezier(const engine::Vec2& a, const engine::Vec2& c1, const engine::Vec2& c2, const engine::Vec2& b)
{
    if (!_pen)
        return;
    beginDraw();
    _pen->drawBezier(a, c1, c2, b);
    endDraw();
}

void TGCanvas::drawSmoothLine(const std::vector<engine::Vec2>& points, float tension)
{
    if (!_pen)
        return;
    beginDraw();
    _pen->drawSmoothLine(points, tension);
    endDraw();
}

void TGCanvas::drawSprite(engine::Node* sprite, const engine::Vec2& position)
{
    if (!sprite)
        return;
    const engine::Vec2 kept = sprite->getPosition();
    sprite->setPosition(position);
    _main->begin();
    sprite->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), 0);
    _main->end();
    sprite->setPosition(kept);
}

void TGCanvas::beginRenderVisit() { _main->begin(); }

void TGCanvas::endRenderVisit() { _main->end(); }

void TGCanvas::drawTargetInto(engine::RenderTarget* source, engine::RenderTarget* destination)
{
    const bool shown = source->isVisible();
    // Targets are mostly hidden, so the source is made visible for its visit and then gets its old
    // state back.
    source->setVisible(true);
    destination->begin();
    source->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), 0);
    destination->end();
    source->setVisible(shown);
}

void TGCanvas::beginContinuousLine(bool touchStroke)
{
    if (!_pen)
        return;
    const bool doublePen = _pen->isDoublePen();
    if (doublePen) {
        if (!_penTargetOutline)
            _penTargetOutline = makeTarget(kPenOutlineZ);
        if (!_penTargetMain)
            _penTargetMain = makeTarget(kPenMainZ);
        if (_penTargetOutline && _penTargetMain) {
            _penTargetOutline->clear(0, 0, 0, 0);
            _penTargetMain->clear(0, 0, 0, 0);
            static_cast<TGPenDouble*>(_pen.get())->setPenRender(_penTargetMain.get(), _penTargetOutline.get());
        }
    }
    if (!_temporary)
        _temporary = makeTarget(kTemporaryZ);
    // A touch stroke of a single pen with both modes off goes straight into the picture and leaves
    // this target hidden. endContinuousLine reads that visibility to decide whether there is a
    // stroke to copy.
    if (_temporary && (doublePen || !touchStroke || _strokeInTemporary || _smooth)) {
        _temporary->clear(0, 0, 0, 0);
        _temporary->setVisible(true);
    }
    _pen->beginDrawContinuousLine();
}

void TGCanvas::endContinuousLine(bool commit)
{
    if (!_pen)
        return;
    const auto endPenLine = [this] {
        if (!_pen->isDrawingContinuousLine())
            return;
        if (_pen->isPenAutoRotate()) {
            beginDraw();
            _pen->endDrawContinuousLine();
            endDraw();
        } else {
            _pen->endDrawContinuousLine();
        }
    };
    if (_temporary && _temporary->isVisible()) {
        // Smooth mode replaces the rough stroke shown under the finger with a curve through its
        // key points, in the colour touchBegan saved. A stroke that will be dropped is not worth
        // the redraw.
        if (commit && _smooth && !_strokeInTemporary) {
            _pen->restorePenColor();
            computeBezierCurveKeyPoint(_touchPoints, _smoothPoints);
            // Ending and restarting the line lets the redraw begin as a new stroke, while the pen
            // stays in a continuous line so that drawSmoothLine still reaches the temporary
            // target.
            _pen->endDrawContinuousLine();
            _pen->beginDrawContinuousLine();
            if (_penTargetMain) {
                _penTargetOutline->clear(0, 0, 0, 0);
                _penTargetMain->clear(0, 0, 0, 0);
            }
            _temporary->clear(0, 0, 0, 0);
            drawSmoothLine(_smoothPoints, 0.0f);
        }
        endPenLine();
        // The smoothed stroke is kept like any other; only a stroke meant for the temporary
        // target is dropped.
        if (!(commit && _strokeInTemporary))
            drawTargetInto(_temporary.get(), _main.get());
        _temporary->setVisible(false);
    } else {
        endPenLine();
    }
    // Unhooks the pen from targets that a later size change releases.
    if (_pen->isDoublePen())
        static_cast<TGPenDouble*>(_pen.get())->setPenRender(nullptr, nullptr);
}

// Thins a path to its ends and its corners. From the last key point it compares the direction to
// the current point with that of the first segment; once the bend is large enough, the sharpest
// corner in between becomes the next key. For (0,0), (10,0), (20,0), (20,10), the last point lies
// at about 27 degrees, the corner at (20,0) turns 90, and the result is (0,0), (20,0), (20,10).
// Two points or fewer are copied as they are.
void TGCanvas::computeBezierCurveKeyPoint(const std::vector<engine::Vec2>& points, std::vector<engine::Vec2>& out)
{
    out.clear();
    if (points.size() <= 2) {
        out = points;
        return;
    }
    size_t key = 0;
    out.push_back(points[0]);
    float startDirection = 0.0f;
    float travelled = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        travelled += distance(points[i - 1], points[i]);
        const float direction = directionDegrees(points[key], points[i]);
        if (i == key + 1) {
            startDirection = direction;
            continue;
        }
        // Both limits must be passed: a sharp wiggle within 10 units is ignored, and so is a long
        // run that bends 5 degrees or less.
        if (turn(direction, startDirection) <= kKeyPointTurnDegrees || travelled <= kKeyPointMinTravel)
            continue;
        // The sharpest corner of the run.
        size_t best = key + 1;
        // Starting below 0 lets even a zero turn count, and the strict comparison keeps the
        // earliest of equal corners. The new key therefore lies after the old one and before i.
        float bestTurn = -1.0f;
        for (size_t j = key + 1; j < i; ++j) {
            const float t = turn(directionDegrees(points[j - 1], points[j]), directionDegrees(points[j], points[j + 1]));
            if (t > bestTurn) {
                bestTurn = t;
                best = j;
            }
        }
        out.push_back(points[best]);
        key = best;
        // The points from the new key up to i already belong to the next run, so its length starts
        // with them instead of 0.
        travelled = 0.0f;
        for (size_t j = key + 1; j <= i; ++j)
            travelled += distance(points[j - 1], points[j]);
        startDirection = directionDegrees(points[key], points[key + 1]);
    }
    if (key != points.size() - 1)
        out.push_back(points.back());
}

// ---- touch drawing -----------------------------------------------------------------------

void TGCanvas::setTouchDrawEnabled(bool enabled, bool strokeInTemporary, bool smooth, bool noMoveDraw)
{
    _touchDrawEnabled = enabled;
    _strokeInTemporary = strokeInTemporary;
    _smooth = smooth;
    _noMoveDraw = noMoveDraw;
}

void TGCanvas::setTouchDrawOffset(const engine::Vec2& offset, bool inNodeSpace)
{
    _touchOffset = offset;
    _offsetInNodeSpace = inNodeSpace;
}

engine::Rect TGCanvas::getTouchDrawRect() const
{
    if (hasCustomizeTouchRect() && getCustomizeTouchRect().size.width > 0)
        return getCustomizeTouchRect();
    return engine::Rect(0, 0, float(_width), float(_height));
}

engine::Vec2 TGCanvas::touchPoint(const engine::Touch* touch) const
{
    // An offset in node space scales with the canvas, one in world space does not: on a canvas
    // scaled by 2, an offset of 40 moves the point by 40 canvas units in the first case and by 20
    // in the second.
    engine::Vec2 p = _offsetInNodeSpace ? convertTouchToNodeSpace(touch) + _touchOffset
                                        : convertToNodeSpace(touch->getLocation() + _touchOffset);
    if (_flipY)
        p.y = float(_height) - p.y;
    return p;
}

bool TGCanvas::containsTouchLocation(engine::Touch* touch)
{
    return _drawOutside || getTouchDrawRect().containsPoint(touchPoint(touch));
}

void TGCanvas::doOnEnter()
{
    TGLayer::doOnEnter();
    addTouchEventListener(true, false);
}

bool TGCanvas::touchBegan(engine::Touch* touch, engine::Event*)
{
    // The _drawing check refuses a second finger until the first one has ended.
    if (!_touchDrawEnabled || !isEnabled() || _drawing || !_pen || !isVisible())
        return false;
    if (!containsTouchLocation(touch))
        return false;
    const engine::Vec2 point = touchPoint(touch);
    _drawing = true;
    _touchId = touch->getId();
    // Runs before the snapshot, so whatever this callback draws belongs to the picture that undo
    // brings back.
    if (_onBegan)
        _onBegan(this, touch);
    // Must come before the first dot, or undo would leave part of the stroke behind.
    if (_undo)
        pushUndo();
    _lastPoint = point;
    if (_smooth) {
        _touchPoints.clear();
        _smoothPoints.clear();
        _touchPoints.push_back(point);
    }
    _pen->backupPenColor();
    beginContinuousLine(true);
    drawPoint(point);
    if (_onBeganAfter)
        _onBeganAfter(this, touch);
    return true;
}

void TGCanvas::touchMoved(engine::Touch* touch, engine::Event*)
{
    if (!_drawing || touch->getId() != _touchId || !_pen || _noMoveDraw)
        return;
    const engine::Vec2 point = touchPoint(touch);
    if (_smooth) {
        // _lastPoint stays put on an ignored move, so slow movement adds up: from x 0, a move to 3
        // is skipped, and the next one to 6 is drawn from 0.
        if (distance(point, _lastPoint) < kSmoothMinDistance)
            return;
        _touchPoints.push_back(point);
    }
    drawLine(_lastPoint, point);
    _lastPoint = point;
    if (_onDrawingCb)
        _onDrawingCb(this, touch);
}

void TGCanvas::touchEnded(engine::Touch* touch, engine::Event*)
{
    if (!_drawing || touch->getId() != _touchId)
        return;
    // The stroke is finished before the end callback runs, while isTouchDrawing() is still true
    // inside it. The lift position is not added, so the line stops at the last accepted move.
    endContinuousLine(true);
    if (_onEnd)
        _onEnd(this, touch);
    _drawing = false;
    _touchId = -1;
}

void TGCanvas::touchCancelled(engine::Touch* touch, engine::Event* event) { touchEnded(touch, event); }

// ---- undo --------------------------------------------------------------------------------

void TGCanvas::setEnableUndo(bool enabled, int maxCount, std::shared_ptr<UndoList> sharedList)
{
    // A history must hold at least the snapshot it is about to take.
    _undoMax = std::max(1, maxCount);
    if (!enabled) {
        _undo.reset();
        return;
    }
    // A given list is taken over with its contents. Without one, enabling again empties the
    // present list, for every canvas that shares it.
    if (sharedList)
        _undo = std::move(sharedList);
    else if (_undo)
        _undo->clear();
    else
        _undo = std::make_shared<UndoList>();
}

bool TGCanvas::pushUndo()
{
    if (!_undo)
        return false;
    bool dropped = false;
    // A loop, because a shared list or a lowered limit can leave several too many: with 5 held and
    // a limit of 3, three go and the new snapshot makes 3 again.
    while (int(_undo->size()) >= _undoMax) {
        _undo->pop_front();
        dropped = true;
        engine::Log::debug(kTag, "%s: %s %d", "pushUndo", "pop first:", int(_undo->size()));
    }
    engine::Image image = _main->newImage();
    if (image.isEmpty()) {
        engine::Log::debug(kTag, "%s: %s", "pushUndo", "get render image failed.");
        return false;
    }
    _undo->push_back(std::move(image));
    doEventUndoChanged(dropped ? CanvasUndoType::PushedDroppingOldest : CanvasUndoType::Pushed);
    engine::Log::debug(kTag, "%s: %s %d", "pushUndo", "push undo:", int(_undo->size()));
    return true;
}

bool TGCanvas::undo()
{
    if (!isUndoAble())
        return false;
    engine::Log::debug(kTag, "%s: %s %d", "undo", "undo:", int(_undo->size()));
    // Each snapshot made by touchBegan predates its stroke, so the newest one takes back the
    // latest stroke. It is popped only after it has been restored, and nothing is kept for a redo.
    if (!_main->updateWithImage(_undo->back())) {
        // A shared history may hold a picture of another size: it stays for its own canvas.
        engine::Log::debug(kTag, "%s: %s", "undo", "snapshot does not fit the canvas");
        return false;
    }
    _undo->pop_back();
    doEventUndoChanged(CanvasUndoType::Undone);
    return true;
}

void TGCanvas::clearUndo(bool notify)
{
    if (_undo)
        _undo->clear();
    // Depends on the flag alone, so listeners are told even when undo is off or the list was
    // empty.
    if (notify)
        doEventUndoChanged(CanvasUndoType::Cleared);
}

void TGCanvas::doEventUndoChanged(CanvasUndoType type)
{
    if (_onUndoChanged)
        _onUndoChanged(this, type);
}

// ---- pictures ----------------------------------------------------------------------------

engine::Image TGCanvas::getCanvasImageNew() const { return _main->newImage(); }

bool TGCanvas::readCanvasImage(const engine::Image& image) { return _main->updateWithImage(image); }

// Replaces the other canvas's picture without resizing it, so a larger picture is cut. The other
// pen is replaced only when this canvas has one.
void TGCanvas::cloneTo(TGCanvas* other) const
{
    if (!other || other == this)
        return;
    other->_main->clear(0, 0, 0, 0);
    other->drawTargetInto(_main.get(), other->_main.get());
    if (_pen)
        other->setPen(_pen->clone());
}

// Copies settings, not pixels: the new canvas starts transparent, and cloneTo is the call that
// carries the picture over. With undo on, the copy gets an empty history of its own with the same
// limit.
TGBase* TGCanvas::clone(bool copyHandlers, bool)
{
    TGCanvas* copy = TGCanvas::create(_width, _height);
    if (!copy)
        return nullptr;
    copy->setTouchDrawEnabled(_touchDrawEnabled, _strokeInTemporary, _smooth, _noMoveDraw);
    copy->setTouchDrawOffset(_touchOffset, _offsetInNodeSpace);
    copy->_flipY = _flipY;
    copy->_drawOutside = _drawOutside;
    copy->_randomColors = _randomColors;
    if (_undo)
        copy->setEnableUndo(true, _undoMax);
    if (hasCustomizeTouchRect())
        copy->setCustomizeTouchRect(getCustomizeTouchRect(), isCustomizeTouchRectInNodeSpace());
    // A pen is a child node with one parent, so handing over the same one would take it away from
    // this canvas.
    if (_pen)
        copy->setPen(_pen->clone());
    if (copyHandlers) {
        copy->_onBegan = _onBegan;
        copy->_onBeganAfter = _onBeganAfter;
        copy->_onDrawingCb = _onDrawingCb;
        copy->_onEnd = _onEnd;
        copy->_onUndoChanged = _onUndoChanged;
    }
    return copy;
}
