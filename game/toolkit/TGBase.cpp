/*
 * Turns raw touches on a toolkit node into clicks, double clicks, drags and two-finger zoom or
 * rotation, reported through optional callbacks. The object is also the scene node, which it
 * reaches by casting itself. A one-by-one listener drives the first finger from touchBegan to
 * finishTouch, and an all-at-once listener adds the second. Both work on the shared _touch record,
 * so a second finger counts only while touchBegan's gesture is in progress. Listeners come and go
 * with the stage unless automatic registration is off.
 */
#include "game/toolkit/TGBase.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGLayer.h"
#include "game/toolkit/TGSkeletonAnimation.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGSprite3D.h"
#include "game/toolkit/TGTouchEvent.h"

using engine::Node;
using engine::Touch;
using engine::Vec2;

// Id of the finger that last took hold of a toolkit node, or -1. It is shared by all instances, so
// a node with _touchOneNodeOnce can refuse a second finger while another node is held.
int TGBase::s_activeTouchId = -1;
// Numbers the scheduled finishes of endThisTouch so that their keys differ, across nodes too.
int TGBase::s_endTouchCounter = 0;

namespace {

// |value| clamped to [low, high], with the sign of value kept.
float clampKeepingSign(float value, float low, float high)
{
    // With limits 0.5 and 2, -0.1 becomes -0.5: a mirrored node stays mirrored while it is scaled.
    const float magnitude = std::clamp(std::fabs(value), low, high);
    return value < 0.0f ? -magnitude : magnitude;
}

// The full-circle angle (degrees, [0, 360)) of a vector, from the first quadrant's angle. A
// vector straight left is 180 and one straight down 270, so fingers passing those lines
// turn the node smoothly instead of flipping it half a turn for a step.
double fullCircleDegrees(double dx, double dy)
{
    // A vertical vector divides by zero to infinity, which gives 90 degrees. A zero vector would
    // give NaN, so callers must exclude it. The quadrant is restored below: (-1, 1) gives 135,
    // (-1, -1) gives 225 and (1, -1) gives 315.
    const double a = std::atan(std::fabs(dy) / std::fabs(dx)) * 180.0 / M_PI;
    if (dy >= 0 && dx < 0)
        return 180.0 - a;
    if (dy < 0 && dx <= 0)
        return a + 180.0;
    if (dy < 0 && dx > 0)
        return 360.0 - a;
    return a;
}

} // namespace

TGBase::TGBase() = default;

TGBase::~TGBase()
{
    // The listener callbacks hold a raw pointer to this object, so the dispatcher must drop them
    // before it goes.
    if (_singleListener)
        engine::EventDispatcher::getInstance().removeEventListener(_singleListener.get());
    if (_multiListener)
        engine::EventDispatcher::getInstance().removeEventListener(_multiListener.get());
    // If this node dies while held, the shared id must be freed, or nodes with _touchOneNodeOnce
    // would go on refusing other fingers.
    if (_touch.inProgress && s_activeTouchId == _touch.firstId)
        s_activeTouchId = -1;
    if (_following)
        _following->release();
    if (_userRef)
        _userRef->release();
}

// ---- the two halves ----------------------------------------------------------------------

Node* TGBase::nodeInstance() { return dynamic_cast<Node*>(this); }

const Node* TGBase::nodeInstance() const { return dynamic_cast<const Node*>(this); }

// A cross-cast between the two bases of one object: null for a null pointer or a node without the
// toolkit half.
TGBase* TGBase::convertToTGBase(Node* node) { return dynamic_cast<TGBase*>(node); }

const TGBase* TGBase::convertToTGBase(const Node* node) { return dynamic_cast<const TGBase*>(node); }

TGInstanceType TGBase::nodeTGInstanceType(const Node* node)
{
    // The first match wins, so a class derived from two of these types reports the one tested
    // earlier. A null node fails every cast and gives None.
    if (dynamic_cast<const TGSprite*>(node))
        return TGInstanceType::Sprite;
    if (dynamic_cast<const TGLayer*>(node))
        return TGInstanceType::Layer;
    if (dynamic_cast<const TGSkeletonAnimation*>(node))
        return TGInstanceType::SkeletonAnimation;
    if (dynamic_cast<const TGSprite3D*>(node))
        return TGInstanceType::Sprite3D;
    return TGInstanceType::None;
}

TGInstanceType TGBase::getTGInstanceType() const { return nodeTGInstanceType(nodeInstance()); }

// ---- configuration -----------------------------------------------------------------------

void TGBase::addListenersIfRunning()
{
    const Node* node = nodeInstance();
    // Off stage nothing is registered yet; doOnEnter does it later from the flags as they stand
    // then.
    if (node && node->isRunning())
        autoAddTouchEventListener();
}

void TGBase::setClickAble(bool able)
{
    // Switching off leaves the listener registered; touchBegan reads the flags on each touch and
    // refuses instead.
    _clickAble = able;
    if (able)
        addListenersIfRunning();
}

void TGBase::setMoveAble(bool able)
{
    _moveAble = able;
    if (able)
        addListenersIfRunning();
}

void TGBase::setZoomAble(bool able, bool anchorAtFingers)
{
    _zoomAble = able;
    // One flag serves both zooming and rotating, so the later of the two setter calls decides it.
    _anchorAtFingers = anchorAtFingers;
    if (able) {
        // The second finger is accepted only during a first-finger gesture, and touchBegan starts
        // one only on a clickable or movable node. Switching zoom off does not take this flag
        // back.
        _clickAble = true;
        addListenersIfRunning();
    }
}

void TGBase::setRotateAble(bool able, bool anchorAtFingers)
{
    _rotateAble = able;
    _anchorAtFingers = anchorAtFingers;
    if (able) {
        _clickAble = true;
        addListenersIfRunning();
    }
}

void TGBase::setTouchPriority(int priority)
{
    const bool registered = _singleListener || _multiListener;
    // Once listeners are registered in scene graph order (priority 0), the priority is fixed until
    // they are removed. Before registration any value is simply stored, and a nonzero priority can
    // still be changed afterwards.
    if (_touchPriority == 0 && registered)
        return;
    _touchPriority = priority;
    if (!registered)
        return;
    // Re-register the same listeners under the new priority.
    const bool single = static_cast<bool>(_singleListener);
    const bool multi = static_cast<bool>(_multiListener);
    // Both flags above have to be read first, because removal clears the two pointers they come
    // from.
    removeTouchEventListener();
    addTouchEventListener(single, multi);
}

void TGBase::setTouchSwallowsTouches(bool swallow)
{
    if (swallow == _swallowTouches)
        return;
    _swallowTouches = swallow;
    // Only the one-by-one listener has this setting. One created later takes the stored value in
    // addTouchEventListener.
    if (_singleListener)
        _singleListener->setSwallowTouches(swallow);
}

// Recursive reaches every toolkit node below, also those under plain engine nodes.
void TGBase::setAutoRegisterTouchEventListener(bool autoRegister, bool recursive)
{
    // Changes only the flag; listeners already registered stay. With the flag off, doOnEnter and
    // doOnExit leave listeners alone, so the caller has to add and remove them.
    _autoRegister = autoRegister;
    if (!recursive)
        return;
    // A std::function rather than a plain lambda, because it has to call itself by name.
    const std::function<void(Node*)> reach = [&](Node* parent) {
        for (Node* child : parent->getChildren()) {
            if (TGBase* base = convertToTGBase(child))
                base->_autoRegister = autoRegister;
            reach(child);
        }
    };
    if (Node* node = nodeInstance())
        reach(node);
}

void TGBase::setCustomizeTouchRect(const engine::Rect& rect, bool inNodeSpace)
{
    // Replaces the content rectangle in the hit test. The rectangle is read in the node's own
    // space or in world coordinates, depending on inNodeSpace.
    _customTouchRect = rect;
    _customTouchRectInNode = inNodeSpace;
    _hasCustomTouchRect = true;
}

TGBase* TGBase::noClickMoveEffect()
{
    _clickEffect = false;
    _moveEffect = false;
    // White and 255 are the neutral tint and full opacity.
    _effectColor = engine::Color3B::WHITE;
    _effectOpacity = 255;
    _effectColorEnabled = false;
    _effectOpacityEnabled = false;
    return this;
}

TGBase* TGBase::defaultClickMoveEffect()
{
    _clickEffect = true;
    _moveEffect = true;
    _effectColor = engine::Color3B(166, 166, 166);
    _effectOpacity = 180;
    _effectColorEnabled = true;
    _effectOpacityEnabled = true;
    return this;
}

// ---- callbacks ---------------------------------------------------------------------------

void TGBase::refreshClickAble() { setClickAble(_onClick || _onDoubleClick); }

// Movability is recomputed from the three callbacks whenever one of them is set, which overrides
// an earlier setMoveAble. To drag without callbacks, or to block dragging despite them, call
// setMoveAble afterwards.
void TGBase::refreshMoveAble() { setMoveAble(_onMoving || _onWillMoveTo || _onMoveEnded); }

void TGBase::setOnClick(TouchCallback callback)
{
    _onClick = std::move(callback);
    // Also overwrites the click flag that setZoomAble or setRotateAble turned on, so clearing the
    // last click callback affects those gestures too.
    refreshClickAble();
}

void TGBase::setOnDoubleClick(TouchCallback callback)
{
    _onDoubleClick = std::move(callback);
    refreshClickAble();
}

void TGBase::setOnWillMoveTo(WillMoveToCallback callback)
{
    _onWillMoveTo = std::move(callback);
    refreshMoveAble();
}

void TGBase::setOnMoving(TouchCallback callback)
{
    _onMoving = std::move(callback);
    refreshMoveAble();
}

void TGBase::setOnMoveEnded(TouchCallback callback)
{
    _onMoveEnded = std::move(callback);
    refreshMoveAble();
}

bool TGBase::doEventTouchAble(TGTouchEvent* event)
{
    // Without a callback the touch is accepted.
    return _onTouchAble ? _onTouchAble(nodeInstance(), event) : true;
}

void TGBase::doEventClick(TGTouchEvent* event)
{
    if (_onClick)
        _onClick(nodeInstance(), event);
}

void TGBase::doEventDblClick(TGTouchEvent* event)
{
    if (_onDoubleClick)
        _onDoubleClick(nodeInstance(), event);
}

bool TGBase::doEventWillMoveTo(TGTouchEvent* event)
{
    // The callback may veto the move by returning false, or change event->x and event->y, which
    // dragTo reads back.
    return _onWillMoveTo ? _onWillMoveTo(nodeInstance(), event) : true;
}

void TGBase::doEventMoving(TGTouchEvent* event)
{
    if (_onMoving)
        _onMoving(nodeInstance(), event);
}

void TGBase::doEventMoveEnded(TGTouchEvent* event)
{
    if (_onMoveEnded)
        _onMoveEnded(nodeInstance(), event);
}

void TGBase::doEventSelected(bool selected)
{
    if (_onSelected)
        _onSelected(nodeInstance(), selected);
}

void TGBase::doEventTouchEnded(TGTouchEvent* event)
{
    if (_onTouchEnded)
        _onTouchEnded(nodeInstance(), event);
}

void TGBase::doEventTouchCancelled(TGTouchEvent* event)
{
    if (_onTouchCancelled)
        _onTouchCancelled(nodeInstance(), event);
}

// ---- stage -------------------------------------------------------------------------------

void TGBase::doOnEnter() { autoAddTouchEventListener(); }

void TGBase::doOnExit()
{
    if (!_autoRegister)
        return;
    // Once the listeners are gone no end of touch will arrive, so a gesture in progress is dropped
    // here and the shared finger id freed.
    resetTouchState();
    removeTouchEventListener();
}

// ---- listeners ---------------------------------------------------------------------------

void TGBase::autoAddTouchEventListener()
{
    if (_autoRegister)
        addTouchEventListener(_clickAble || _moveAble, _zoomAble || _rotateAble);
}

void TGBase::addTouchEventListener(bool single, bool multi)
{
    Node* node = nodeInstance();
    if (!node)
        return;
    auto& dispatcher = engine::EventDispatcher::getInstance();
    // Priority 0 stands for scene graph order, where the node's place in the scene decides who is
    // asked first; other values go to the fixed-priority list.
    const auto registerListener = [&](engine::EventListener* listener) {
        if (_touchPriority != 0)
            dispatcher.addEventListenerWithFixedPriority(listener, _touchPriority);
        else
            dispatcher.addEventListenerWithSceneGraphPriority(listener, node);
    };
    // Only a missing listener is created, so repeated calls from setters and doOnEnter do not
    // register twice.
    if (single && !_singleListener) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(_swallowTouches);
        listener->onTouchBegan = [this](Touch* t, engine::Event* e) { return touchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, engine::Event* e) { touchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, engine::Event* e) { touchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, engine::Event* e) { touchCancelled(t, e); };
        _singleListener = listener;
        registerListener(listener);
    }
    if (multi && !_multiListener) {
        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        using Touches = std::vector<Touch*>;
        listener->onTouchesBegan = [this](const Touches& t, engine::Event* e) { touchesBegan(t, e); };
        listener->onTouchesMoved = [this](const Touches& t, engine::Event* e) { touchesMoved(t, e); };
        listener->onTouchesEnded = [this](const Touches& t, engine::Event* e) { touchesEnded(t, e); };
        listener->onTouchesCancelled = [this](const Touches& t, engine::Event* e) { touchesCancelled(t, e); };
        _multiListener = listener;
        registerListener(listener);
    }
}

void TGBase::removeTouchEventListener()
{
    auto& dispatcher = engine::EventDispatcher::getInstance();
    if (_singleListener)
        dispatcher.removeEventListener(_singleListener.get());
    if (_multiListener)
        dispatcher.removeEventListener(_multiListener.get());
    // Null pointers mark the listeners as unregistered; addTouchEventListener would otherwise skip
    // creating new ones.
    _singleListener.reset();
    _multiListener.reset();
}

// ---- touch state -------------------------------------------------------------------------

bool TGBase::pressedLookApplies() const
{
    // touchBegan uses this test to put the pressed look on, finishTouch and cancelThisTouch to
    // take it off, so a change here affects both sides.
    return (_clickAble && (_clickEffect || _hasSelectedSuffix)) || (_moveAble && (_moveEffect || _hasSelectedSuffix));
}

void TGBase::releaseFinger()
{
    // Another node may have taken the shared id since, so it is cleared only when it still names
    // this node's finger.
    if (s_activeTouchId == _touch.firstId)
        s_activeTouchId = -1;
    _touch.firstId = -1;
    _touch.inProgress = false;
    _touch.secondSeen = false;
}

void TGBase::resetTouchState()
{
    // Leaves endedByCode as it is: cancelThisTouch sets that flag just before calling this and
    // needs it to last until the next touchBegan.
    if (_touch.inProgress && s_activeTouchId == _touch.firstId)
        s_activeTouchId = -1;
    _touch.firstId = -1;
    _touch.inProgress = false;
    _touch.twoFingers = false;
    _touch.secondSeen = false;
    _touch.previousDistance = 0.0;
    _touch.previousAngle = 0.0;
}

Vec2 TGBase::touchInParent(const Touch* touch) const
{
    const Node* parent = nodeInstance() ? nodeInstance()->getParent() : nullptr;
    // Node positions are in the parent's space, so drag offsets are measured there too. If a
    // callback has detached the node, the last known point is used and the step becomes zero.
    return parent ? parent->convertTouchToNodeSpace(touch) : _touch.previousParent;
}

TGTouchEvent TGBase::makeEvent(Touch* touch)
{
    const Vec2 parent = touchInParent(touch);
    const Vec2 world = touch->getLocation();
    TGTouchEvent event;
    event.x = parent.x;
    event.y = parent.y;
    event.moveX = parent.x - _touch.startParent.x;
    event.moveY = parent.y - _touch.startParent.y;
    event.worldMoveX = world.x - _touch.startWorld.x;
    event.worldMoveY = world.y - _touch.startWorld.y;
    // Building an event also updates the stored maxima. With a start at x 100, a move to 130 and
    // back to 120, worldMoveX is 20, maxWorldMoveX stays 30 and stepX is -10.
    _touch.maxWorldMoveX = std::max(_touch.maxWorldMoveX, std::fabs(event.worldMoveX));
    _touch.maxWorldMoveY = std::max(_touch.maxWorldMoveY, std::fabs(event.worldMoveY));
    event.maxWorldMoveX = _touch.maxWorldMoveX;
    event.maxWorldMoveY = _touch.maxWorldMoveY;
    event.elapsedMs = TGUtils::millisecond() - _touch.startMs;
    event.stepX = world.x - _touch.previousWorld.x;
    event.stepY = world.y - _touch.previousWorld.y;
    event.turnMoveX = world.x - _touch.turnWorld.x;
    event.turnMoveY = world.y - _touch.turnWorld.y;
    event.touch = touch;
    event.owner = this;
    return event;
}

void TGBase::rememberPrevious(const Touch* touch)
{
    // Has to come after the event for the same touch is built, since makeEvent measures its steps
    // from these points.
    _touch.previousParent = touchInParent(touch);
    _touch.previousWorld = touch->getLocation();
}

// ---- hit test ----------------------------------------------------------------------------

bool TGBase::containsTouchLocation(Touch* touch)
{
    const Node* node = nodeInstance();
    if (!node)
        return false;
    if (_hasCustomTouchRect) {
        const Vec2 point = _customTouchRectInNode ? node->convertTouchToNodeSpace(touch) : touch->getLocation();
        return _customTouchRect.containsPoint(point);
    }
    // Testing in node space takes the node's own scale and rotation into account.
    return getContentRectInNode().containsPoint(node->convertTouchToNodeSpace(touch));
}

// ---- one finger --------------------------------------------------------------------------

bool TGBase::touchBegan(Touch* touch, engine::Event*)
{
    // Holds a reference while callbacks run, because one of them may remove the node from its
    // parent.
    engine::RefPtr<Node> node(nodeInstance());
    if (!node)
        return false;
    if ((!_moveAble && !_clickAble) || !_enabled || (!_invisibleTouchAble && !TGUtils::isVisibleInParent(node.get())))
        return false;
    // The same finger id passes, so one touch may still reach several nodes if the listeners do
    // not swallow it.
    if (s_activeTouchId != -1 && s_activeTouchId != touch->getId() && _touchOneNodeOnce)
        return false;
    // One gesture at a time: a further finger on this node must not restart the record. It can
    // only join through touchesBegan.
    if (_touch.inProgress || _touch.secondSeen)
        return false;
    if (!containsTouchLocation(touch))
        return false;

    _touch.firstId = touch->getId();
    // Survives releaseFinger and resetTouchState, which set firstId to -1, so touchMoved can still
    // recognise the finger after the gesture has ended.
    _touch.keptId = touch->getId();
    s_activeTouchId = touch->getId();
    _touch.secondId = -1;
    _touch.endedByCode = false;
    _touch.inProgress = true;
    _touch.twoFingers = false;
    _touch.startPosition = node->getPosition();
    _touch.startParent = touchInParent(touch);
    _touch.previousParent = _touch.startParent;
    _touch.startWorld = touch->getLocation();
    _touch.previousWorld = _touch.startWorld;
    _touch.turnWorld = _touch.startWorld;
    _touch.maxWorldMoveX = 0.0f;
    _touch.maxWorldMoveY = 0.0f;
    _touch.directionX = 0;
    _touch.directionY = 0;
    _touch.previousDistance = 0.0;
    _touch.previousAngle = 0.0;
    _touch.startMs = TGUtils::millisecond();
    _touch.firstMovePending = true;
    _touch.isClick = true;

    // The record must be complete before this point, because the callback may already cancel or
    // end the touch.
    TGTouchEvent event = makeEvent(touch);
    const bool accepted = doEventTouchAble(&event);
    // A touch that was accepted but ended inside the callback still returns true, so the listener
    // keeps it although the gesture is over.
    if (!accepted || _touch.endedByCode || !_touch.inProgress) {
        releaseFinger();
        return accepted;
    }
    if (pressedLookApplies())
        setEffect(true);
    return true;
}

void TGBase::updateDirections(const Vec2& world)
{
    // Steps no larger than kDirectionStep keep the previous direction, so a trembling finger does
    // not count as turning.
    const Vec2 step = world - _touch.previousWorld;
    const auto directionOf = [](float delta, int current) {
        if (delta > kDirectionStep)
            return 1;
        if (delta < -kDirectionStep)
            return -1;
        return current;
    };
    const int x = directionOf(step.x, _touch.directionX);
    const int y = directionOf(step.y, _touch.directionY);
    // The turn point is where the finger stood before the step that changed direction. The first
    // move only sets the direction, so until a turn happens the distance counts from the start of
    // the touch.
    if (!_touch.firstMovePending && (x != _touch.directionX || y != _touch.directionY))
        _touch.turnWorld = _touch.previousWorld;
    _touch.directionX = x;
    _touch.directionY = y;
    _touch.firstMovePending = false;
}

bool TGBase::dragTo(TGTouchEvent& event, const Vec2& parentPoint)
{
    Node* node = nodeInstance();
    Vec2 target;
    // Relative mode adds each step to the current position, absolute mode adds the whole offset to
    // the starting one. From x 90 with a maximum of 100, a finger going 30 right and then 10 back
    // leaves the node at 90 in relative mode but still at 100 in absolute mode.
    if (_relativeMove) {
        const Vec2 step = parentPoint - _touch.previousParent;
        target = node->getPosition();
        if (_horizontalMove)
            target.x += step.x;
        if (_verticalMove)
            target.y += step.y;
    } else {
        const Vec2 offset = parentPoint - _touch.startParent;
        target = _touch.startPosition;
        if (_horizontalMove)
            target.x += offset.x;
        if (_verticalMove)
            target.y += offset.y;
    }
    // Width and height both zero mean no limits. With only one of them zero, that axis is pinned
    // to the rectangle's minimum. Sizes must not be negative, since clamp needs its lower bound
    // first.
    if (_moveAbleRect.size.width != 0.0f || _moveAbleRect.size.height != 0.0f) {
        target.x = std::clamp(target.x, _moveAbleRect.getMinX(), _moveAbleRect.getMaxX());
        target.y = std::clamp(target.y, _moveAbleRect.getMinY(), _moveAbleRect.getMaxY());
    }
    // From here the event carries the planned node position instead of the finger's. The callback
    // may change it, and the changed value is not clamped again.
    event.x = target.x;
    event.y = target.y;
    // The flags are read after the callback, which may itself have switched moving off or ended
    // the touch.
    if (!doEventWillMoveTo(&event) || !_moveAble || _touch.endedByCode)
        return false;
    node->setPosition(Vec2(event.x, event.y));
    return true;
}

void TGBase::touchMoved(Touch* touch, engine::Event*)
{
    engine::RefPtr<Node> node(nodeInstance());
    if (!node || touch->getId() != _touch.keptId)
        return;
    // While two fingers are down, or after the gesture has ended, the finger is only tracked.
    // pinch takes the first finger's place from previousWorld, so this must stay current.
    if (_touch.twoFingers || _touch.endedByCode || !_touch.inProgress) {
        rememberPrevious(touch);
        return;
    }
    const Vec2 world = touch->getLocation();
    // Once lost, the click does not come back, even if the finger returns to its start. Both axes
    // must stay within kClickSlop in world units.
    if (_touch.isClick)
        _touch.isClick = !_touch.secondSeen && std::fabs(world.x - _touch.startWorld.x) < kClickSlop &&
                         std::fabs(world.y - _touch.startWorld.y) < kClickSlop;

    if (_moveAble) {
        // Built before updateDirections, so the event that reports a turn still measures turnMove
        // from the old turn point.
        TGTouchEvent event = makeEvent(touch);
        updateDirections(world);
        // With both axes locked the node stays put, but the moving callback below is still called.
        if (_horizontalMove || _verticalMove) {
            if (!dragTo(event, touchInParent(touch))) {
                rememberPrevious(touch);
                return;
            }
        }
        doEventMoving(&event);
    }
    // On a node that is only clickable, the pressed look goes as soon as a click is no longer
    // possible; a movable node keeps it until the finger lifts.
    if (_clickAble && !_touch.isClick && !_moveAble && (_clickEffect || _hasSelectedSuffix))
        removePressedLook();
    rememberPrevious(touch);
}

void TGBase::finishTouch(Touch* touch)
{
    engine::RefPtr<Node> node(nodeInstance());
    // Comes before the callbacks, so they find the node in its normal look.
    if (pressedLookApplies())
        removePressedLook();
    TGTouchEvent event = makeEvent(touch);
    if (_clickAble && _touch.isClick && !_touch.secondSeen && _enabled) {
        const int64_t now = TGUtils::millisecond();
        // The first click of a pair is reported at once as a single click. With a limit of 300 ms,
        // clicks at 1000, 1200 and 1400 after a long pause give click, double click, double click,
        // as the time is stored after each. Without a double-click callback they are all plain
        // clicks.
        if (now - _lastClickMs <= _doubleClickSpeed && _onDoubleClick)
            doEventDblClick(&event);
        else
            doEventClick(&event);
        _lastClickMs = now;
    }
    // A node that is both movable and clickable reports no move end for a touch that stayed a
    // click; one that is only movable reports it for a still finger too.
    if (_moveAble && (!_touch.isClick || !_clickAble))
        doEventMoveEnded(&event);
    // The finger is released before the last callback, which therefore finds the node ready for a
    // new gesture.
    releaseFinger();
    doEventTouchEnded(&event);
}

void TGBase::touchEnded(Touch* touch, engine::Event*)
{
    if (_touch.endedByCode || !_touch.inProgress || touch->getId() != _touch.firstId)
        return;
    finishTouch(touch);
}

void TGBase::touchCancelled(Touch* touch, engine::Event*)
{
    if (_touch.endedByCode || !_touch.inProgress || touch->getId() != _touch.firstId)
        return;
    engine::Log::debug("TGUtils", "%s: %s %d", "TGBase::touchCancelled", "touch cancelled", touch->getId());
    engine::RefPtr<Node> node(nodeInstance());
    TGTouchEvent event = makeEvent(touch);
    doEventTouchCancelled(&event);
    // After its own callback a cancelled touch takes the normal end path, which removes the
    // pressed look and frees the finger. If the callback called cancelThisTouch, touchEnded
    // returns at once.
    touchEnded(touch, nullptr);
}

// ---- two fingers -------------------------------------------------------------------------

void TGBase::touchesBegan(const std::vector<Touch*>& touches, engine::Event*)
{
    Node* node = nodeInstance();
    // secondId is reset only by touchBegan, so a gesture takes one second finger at most: after
    // that finger lifts, no other can join until the first starts anew.
    if (!node || !_touch.inProgress || !(_zoomAble || _rotateAble) || _touch.secondId != -1)
        return;
    // The list may contain the first finger as well, since this listener receives touches in
    // groups.
    const auto second = std::find_if(touches.begin(), touches.end(),
                                     [this](const Touch* t) { return t->getId() != _touch.firstId; });
    if (second == touches.end())
        return;
    _touch.secondId = (*second)->getId();
    _touch.twoFingers = true;
    _touch.secondSeen = true;
    _touch.isClick = false;

    const engine::Size size = node->getContentSize();
    // An empty size would divide by zero below, and a node that ignores its anchor for positioning
    // cannot be compensated this way.
    if (!_anchorAtFingers || node->isIgnoreAnchorPointForPosition() || size.width == 0.0f || size.height == 0.0f)
        return;
    const Vec2 first = node->convertToNodeSpace(_touch.previousWorld);
    const Vec2 middle = (first + node->convertTouchToNodeSpace(*second)) * 0.5f;
    // The anchor moves to the fingers' midpoint; the position follows so nothing moves on screen.
    const Vec2 position = node->getNodeToParentTransform().apply(middle);
    // For a 200 by 100 node, a midpoint of (50, 50) gives the anchor (0.25, 0.5). The position
    // above has to be computed first, because the transform depends on the old anchor.
    node->setAnchorPoint(Vec2(middle.x / size.width, middle.y / size.height));
    node->setPosition(position);
}

void TGBase::pinch(const Vec2& second)
{
    Node* node = nodeInstance();
    const Vec2 first = _touch.previousWorld;
    const double dx = double(second.x) - first.x;
    const double dy = double(second.y) - first.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Zero means no earlier sample: the first call only records the distance, the second can
    // already zoom and records the angle, and turning starts with the third.
    if (_touch.previousDistance != 0.0) {
        if (_zoomAble) {
            const float width = engine::Director::getInstance().getWinSize().width;
            // Spreading the fingers by half the window width doubles the scale. At a width of
            // 1000, going from 300 to 350 apart gives a factor of 1.1.
            const float factor = float(1.0 + 2.0 * (distance - _touch.previousDistance) / width);
            const float scaleX = clampKeepingSign(node->getScaleX() * factor, _zoomMinScale, _zoomMaxScale);
            // Equal scales stay equal. Unequal ones are clamped separately, so their ratio can
            // change when one axis reaches its limit.
            if (node->getScaleX() == node->getScaleY()) {
                node->setScale(scaleX);
            } else {
                const float scaleY = clampKeepingSign(node->getScaleY() * factor, _zoomMinScale, _zoomMaxScale);
                node->setScale(scaleX, scaleY);
            }
        }
        // Fingers on one spot have no direction: the twist waits for them to part.
        if (_rotateAble && (dx != 0.0 || dy != 0.0)) {
            const double angle = fullCircleDegrees(dx, dy);
            if (_touch.previousAngle != 0.0) {
                // If the angle passes from 350 to 10, a rotation of 100 becomes 440 and is wrapped
                // to 80, the expected 20-degree turn. Both angles lie within one circle, so a
                // single correction is enough for a rotation that started between 0 and 360.
                double rotation = node->getRotation() - (angle - _touch.previousAngle);
                if (rotation > 360.0)
                    rotation -= 360.0;
                if (rotation < 0.0)
                    rotation += 360.0;
                node->setRotation(float(rotation));
            }
            _touch.previousAngle = angle;
        }
    }
    _touch.previousDistance = distance;
}

void TGBase::touchesMoved(const std::vector<Touch*>& touches, engine::Event*)
{
    // The pinch needs the first finger still down: its lift is usually swallowed by the
    // one-by-one listener, so the all-at-once listener never sees it end.
    if (!_touch.twoFingers || !_touch.inProgress || _touch.endedByCode || !nodeInstance())
        return;
    // Only the second finger's moves drive the pinch; a move of the first finger takes effect with
    // the next one of the second.
    for (const Touch* touch : touches)
        if (touch->getId() == _touch.secondId)
            pinch(touch->getLocation());
}

void TGBase::touchesEnded(const std::vector<Touch*>& touches, engine::Event*)
{
    if (!_touch.twoFingers)
        return;
    const bool secondLifted = std::any_of(touches.begin(), touches.end(),
                                          [this](const Touch* t) { return t->getId() == _touch.secondId; });
    if (!secondLifted)
        return;
    // Single-finger dragging resumes from here. secondSeen stays set, so the gesture can no longer
    // end as a click.
    _touch.twoFingers = false;
    _touch.previousDistance = 0.0;
    _touch.previousAngle = 0.0;
}

void TGBase::touchesCancelled(const std::vector<Touch*>& touches, engine::Event* event)
{
    engine::Log::debug("TGUtils", "%s: %s", "TGBase::touchesCancelled", "touches cancelled");
    touchesEnded(touches, event);
}

// ---- finishing from code -----------------------------------------------------------------

void TGBase::cancelThisTouch(Touch*)
{
    if (pressedLookApplies())
        removePressedLook();
    // Makes the touch handlers ignore the rest of this touch. The flag lasts until the next
    // touchBegan, and neither the click nor the end callbacks are called.
    _touch.endedByCode = true;
    resetTouchState();
}

void TGBase::endThisTouch(Touch* touch)
{
    Node* node = nodeInstance();
    if (!node || !touch)
        return;
    // Blocks moves and a real lift until the scheduled finish runs, so the end is not reported
    // twice.
    _touch.endedByCode = true;
    // The task owns a copy, so the finish does not depend on the caller's touch object still being
    // there.
    engine::RefPtr<Touch> copy(touch->copy());
    const std::string key = "EndTouchId" + std::to_string(++s_endTouchCounter);
    // Finishing through the node's scheduler lets the callback that asked for it return first,
    // instead of ending the gesture in the middle of it.
    node->schedule(
        [this, copy](float) {
            _touch.endedByCode = false;
            // If the gesture was cancelled or the node left the stage in the meantime, nothing is
            // in progress and no callbacks are made.
            if (_touch.inProgress)
                finishTouch(copy.get());
            _touch.endedByCode = true;
        },
        0.0f, 0, 0.0f, key);
}
