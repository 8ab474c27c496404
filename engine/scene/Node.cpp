/*
 * Keeps a tree of retained children and passes stage hooks, colour and drawing down it. The child
 * list stays sorted by local z-order, then by arrival, and visit depends on that order. Matrices
 * are rebuilt only when asked for after a change, while displayed colour and opacity are pushed
 * down at once. _running, set by onEnter and cleared by onExit, decides whether added children
 * enter and whether new schedules and actions start paused. Actions, schedules and listeners live
 * in shared managers that are handed the node's pointer, so the destructor takes it off their
 * lists.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/Program.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
// Arrival numbers are process-wide so that reordering always moves a child behind its equals.
// Atomic: background jobs build node trees too.
std::atomic<uint64_t> s_nextArrival{0};

Scheduler& scheduler() { return *Director::getInstance().getScheduler(); }

// A retained copy of the children, for hooks that may change the list while they run.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children)
{
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

} // namespace

Node::Node() = default;

Node* Node::create()
{
    return finishCreate(new Node(), [&](Node* node) { return node->init(); });
}

Node::~Node()
{
    // Each child is held by one reference from addChild. Its parent pointer is cleared first
    // because someone else may keep the child alive after this node is gone.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    // Actions, schedules and listeners live on the main thread only; a node a background job
    // built and dropped never had any, and must not touch those lists while the frame runs.
    if (AutoreleasePool::isMainThread()) {
        ActionManager::getInstance().removeAllActionsFromTarget(this);
        scheduler().unscheduleAllForTarget(this);
        EventDispatcher::getInstance().removeEventListenersForTarget(this);
    }
}

bool Node::init() { return true; }

// ---- children ----------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder)
{
    if (!child) {
        Log::warn("TGUtils", "%s: %s", "Node::addChild", "null child refused");
        return;
    }
    if (child->_parent) {
        Log::warn("TGUtils", "%s: %s", "Node::addChild", "child already has a parent");
        return;
    }
    if (child == this) {
        Log::warn("TGUtils", "%s: %s", "Node::addChild", "a node cannot be its own child");
        return;
    }
    // This reference is given back in removeChild or in the destructor.
    child->retain();
    child->_parent = this;
    insertChild(child, localZOrder);
    // The child's own values are unchanged, but the new parent moves it on screen, so its next
    // visit must report a transform change.
    child->markTransformDirty();
    cascadeColorToChild(child);
    // onEnter runs last, when the child is already in the list and coloured. It may take the child
    // away again, hence the parent check. While a transition still runs, the finish hook comes
    // later from onEnterTransitionDidFinish.
    if (_running && !child->_running) {
        child->onEnter();
        if (_transitionFinished && child->_parent == this)
            child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (child)
        child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (child)
        child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder)
{
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = s_nextArrival.fetch_add(1, std::memory_order_relaxed) + 1;
    // upper_bound finds the first larger z, so the child lands behind its equals: z 0 into -1, 0,
    // 0, 2 goes to index 3. The child itself must not be in the list at this point.
    const auto at = std::upper_bound(_children.begin(), _children.end(), localZOrder,
                                     [](int z, const Node* n) { return z < n->_localZOrder; });
    _children.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->_parent != this)
        return;
    // The hooks below may drop other references to the child; this one keeps it valid to the end
    // of the method.
    RefPtr<Node> keep(child);
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // Looked up only now, because the hooks may have changed the list and made an earlier iterator
    // invalid.
    const auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end())
        return; // a hook took it away already
    _children.erase(it);
    child->_parent = nullptr;
    // Without a parent nothing is inherited: 255 and white bring back the child's own opacity and
    // colour.
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::WHITE);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Works on a copy because each removal changes the list; a child that a hook already moved
    // elsewhere is passed over by removeChild's parent test.
    for (const RefPtr<Node>& child : snapshot(_children))
        removeChild(child.get(), cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (_parent)
        _parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->_parent != this)
        return;
    // Moves the child without hooks or a change of its reference count. It gets a new arrival
    // number, so even an equal z puts it behind its equals.
    const auto it = std::find(_children.begin(), _children.end(), child);
    _children.erase(it);
    insertChild(child, localZOrder);
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : _children)
        if (child->_tag == tag)
            return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    for (Node* child : _children)
        if (child->_name == name)
            return child;
    return nullptr;
}

// ---- z-order -----------------------------------------------------------------------------

void Node::setLocalZOrder(int localZOrder)
{
    // Setting the z-order a node already has keeps its place among its equals.
    if (localZOrder == _localZOrder)
        return;
    // The parent has to move the child to keep its list sorted; without one the value waits for
    // addChild(child), which uses it.
    if (_parent)
        _parent->reorderChild(this, localZOrder);
    else
        _localZOrder = localZOrder;
}

void Node::setGlobalZOrder(float globalZOrder) { _globalZOrder = globalZOrder; }

// ---- transform ---------------------------------------------------------------------------

void Node::markTransformDirty()
{
    // Two flags, because they are cleared at different times: the first when the matrix is
    // rebuilt, perhaps by a coordinate query between frames, the second at the end of a visit.
    _transformDirty = true;
    _visitDirty = true;
}

void Node::setPosition(const Vec2& position)
{
    if (_position == position)
        return;
    _position = position;
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY)
{
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX)
{
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY)
{
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    _rotationX = _rotationY = degrees;
    markTransformDirty();
}

void Node::setRotationSkewX(float degrees)
{
    _rotationX = degrees;
    markTransformDirty();
}

void Node::setRotationSkewY(float degrees)
{
    _rotationY = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees)
{
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees)
{
    _skewY = degrees;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    if (_anchorPoint == anchor)
        return;
    _anchorPoint = anchor;
    // Derived from anchor and size, so both setters recompute it: anchor (0.5, 0.5) of a 100 x 50
    // node is (50, 25).
    _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& size)
{
    if (_contentSize == size)
        return;
    _contentSize = size;
    _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    if (_ignoreAnchorPointForPosition == ignore)
        return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

// Local point -> minus the anchor -> skew -> scale and rotation -> plus the position.
const AffineTransform& Node::getNodeToParentTransform() const
{
    if (!_transformDirty)
        return _transform;

    // Clockwise degrees: the x axis turns by the y rotation, the y axis by the x rotation.
    const float rx = -_rotationX * kDegreesToRadians;
    const float ry = -_rotationY * kDegreesToRadians;
    // At 90 degrees and scale 1 the x axis becomes (0, -1) and the y axis (1, 0), a clockwise
    // quarter turn with y up.
    AffineTransform rotateScale{std::cos(ry) * _scaleX, std::sin(ry) * _scaleX,
                                -std::sin(rx) * _scaleY, std::cos(rx) * _scaleY, 0.0f, 0.0f};
    if (_skewX != 0.0f || _skewY != 0.0f) {
        // Skew X of 45 degrees has tangent 1 and moves the local point (0, 10) to (10, 10) before
        // scaling and rotation.
        const AffineTransform skew{1.0f, std::tan(_skewY * kDegreesToRadians),
                                   std::tan(_skewX * kDegreesToRadians), 1.0f, 0.0f, 0.0f};
        rotateScale = rotateScale * skew;
    }
    // When the anchor is ignored, adding it here cancels the shift below, so a node without
    // rotation, skew or scale has its lower-left corner at the position; the anchor stays the
    // pivot.
    Vec2 origin = _position;
    if (_ignoreAnchorPointForPosition)
        origin += _anchorPointInPoints;
    _transform = AffineTransform::translation(origin.x, origin.y) * rotateScale *
                 AffineTransform::translation(-_anchorPointInPoints.x, -_anchorPointInPoints.y);
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so a point passes through this node's matrix first
    // and the root's last. Ancestors with stale matrices are rebuilt on the way.
    for (const Node* p = _parent; p; p = p->_parent)
        t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Measured from the anchor: the world point under the anchor gives (0, 0).
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const
{
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const
{
    return convertToNodeSpaceAR(touch->getLocation());
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().apply(Rect(Vec2(), _contentSize));
}

// ---- user data ---------------------------------------------------------------------------

void Node::setUserObject(Ref* object) { _userObject = RefPtr<Ref>(object); }

// ---- colour and opacity ------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity)
{
    // The opacity set is kept apart from the one shown, so it survives changes further up the
    // tree.
    _realOpacity = opacity;
    const bool inherit = _parent && _parent->_cascadeOpacityEnabled;
    updateDisplayedOpacity(inherit ? _parent->_displayedOpacity : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // Shares multiply and round down: 128 under a parent showing 128 gives 128 * 128 / 255 = 64.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    updateColor();
    if (_cascadeOpacityEnabled)
        for (Node* child : _children)
            child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (_cascadeOpacityEnabled == enabled)
        return;
    _cascadeOpacityEnabled = enabled;
    for (Node* child : _children)
        child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
}

void Node::setColor(const Color3B& color)
{
    _realColor = color;
    const bool inherit = _parent && _parent->_cascadeColorEnabled;
    updateDisplayedColor(inherit ? _parent->_displayedColor : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    _displayedColor = Color3B(static_cast<uint8_t>(_realColor.r * parentColor.r / 255),
                              static_cast<uint8_t>(_realColor.g * parentColor.g / 255),
                              static_cast<uint8_t>(_realColor.b * parentColor.b / 255));
    updateColor();
    if (_cascadeColorEnabled)
        for (Node* child : _children)
            child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (_cascadeColorEnabled == enabled)
        return;
    _cascadeColorEnabled = enabled;
    for (Node* child : _children)
        child->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE);
}

void Node::cascadeColorToChild(Node* child) const
{
    child->updateDisplayedOpacity(_cascadeOpacityEnabled ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColorEnabled ? _displayedColor : Color3B::WHITE);
}

// ---- stage hooks -------------------------------------------------------------------------

void Node::onEnter()
{
    // Reset first, so a child added while the transition runs does not get the finish hook early.
    _transitionFinished = false;
    _running = true;
    resume();
    // Hooks may add or remove siblings. Those added are entered by addChild, since _running is
    // already true; the tests stop a child from being entered after it left, or twice.
    for (const RefPtr<Node>& child : snapshot(_children))
        if (child->_parent == this && !child->_running)
            child->onEnter();
}

void Node::onEnterTransitionDidFinish()
{
    _transitionFinished = true;
    for (const RefPtr<Node>& child : snapshot(_children))
        if (child->_parent == this)
            child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    for (const RefPtr<Node>& child : snapshot(_children))
        if (child->_parent == this)
            child->onExitTransitionDidStart();
}

void Node::onExit()
{
    pause();
    // Cleared before the children leave, so a child added by their exit hooks is not entered.
    _running = false;
    for (const RefPtr<Node>& child : snapshot(_children))
        if (child->_parent == this && child->_running)
            child->onExit();
}

void Node::cleanup()
{
    // Ends actions and schedules for the whole subtree. Event listeners are not removed here:
    // onExit pauses them and the destructor removes them.
    stopAllActions();
    unscheduleAllCallbacks();
    for (const RefPtr<Node>& child : snapshot(_children))
        child->cleanup();
}

// ---- drawing -----------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    // Returning here leaves _visitDirty set, so a move made while hidden is still reported at the
    // first visible visit.
    if (!_visible)
        return;
    // A changed node sets the bit for its whole subtree, since the children's own flags do not
    // record a move of an ancestor.
    const uint32_t flags = parentFlags | (_visitDirty ? kVisitTransformDirty : 0u);
    const AffineTransform transform = transformFor(parentTransform);
    size_t i = 0;
    // Relies on the sorted list: children with z -2 and -1 are drawn before the node itself, those
    // with 0 and 3 after it.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, transform, flags);
    draw(renderer, transform, flags);
    for (; i < _children.size(); ++i)
        _children[i]->visit(renderer, transform, flags);
    _visitDirty = false;
}

void Node::visitChild(Node* child, Renderer& renderer, const AffineTransform& transform, uint32_t flags)
{
    child->visit(renderer, transform, flags);
}

void Node::draw(Renderer&, const AffineTransform&, uint32_t) {}

void Node::setProgram(Program* program) { _program = RefPtr<Program>(program); }

// ---- scheduler ---------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority)
{
    // Calls the virtual update. The lambda holds a bare this, so the destructor's unscheduling is
    // what keeps it from running later. Off stage it is added paused, and the resume in onEnter
    // starts it.
    scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, priority, !_running);
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const ScheduleCallback& callback, float interval, const std::string& key)
{
    scheduler().schedule(callback, this, interval, kRepeatForever, 0.0f, !_running, key);
}

void Node::schedule(const ScheduleCallback& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key)
{
    scheduler().schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key)
{
    scheduler().schedule(callback, this, 0.0f, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

void Node::pause()
{
    // Touches this node only; onExit and onEnter reach the children by calling each child's own
    // hook.
    scheduler().pauseTarget(this);
    ActionManager::getInstance().pauseTarget(this);
    EventDispatcher::getInstance().pauseEventListenersForTarget(this);
}

void Node::resume()
{
    scheduler().resumeTarget(this);
    ActionManager::getInstance().resumeTarget(this);
    EventDispatcher::getInstance().resumeEventListenersForTarget(this);
}

// ---- actions -----------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    // An action given before the node is on stage waits, paused, until onEnter resumes the node.
    ActionManager::getInstance().addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action) { ActionManager::getInstance().removeAction(action); }

void Node::stopActionByTag(int tag) { ActionManager::getInstance().removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { ActionManager::getInstance().removeAllActionsByTag(tag, this); }

void Node::stopAllActions() { ActionManager::getInstance().removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const { return ActionManager::getInstance().getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const
{
    return ActionManager::getInstance().getNumberOfRunningActionsInTarget(this);
}

} // namespace engine
