/*
 * Keeps all listeners in one list and delivers touches, keys and custom events to them. Each
 * dispatch works on a sorted snapshot that retains its listeners, so callbacks may add or remove
 * listeners freely. Removal only marks an entry; sweep() takes it out of the list once no dispatch
 * is running. Touches go first to the one-by-one listeners, which can claim and swallow them, and
 * what is left goes to the all-at-once listeners. The table of active fingers ties later moves and
 * ends to the touch that began.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Draw order of every node below a root: children below z 0, the node, the other children.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, size_t>& order)
{
    // Relies on the children being sorted by local z, since the first loop stops at the first
    // child that is not negative. With children at z -1, 0 and 2 the numbers are: first child 0,
    // the node 1, the others 2 and 3.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i], order);
    order.emplace(node, order.size());
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i], order);
}

// The topmost ancestor, or the node itself when it has no parent. The node must not be null.
const Node* rootOf(const Node* node)
{
    while (node->getParent())
        node = node->getParent();
    return node;
}

// A node counts as under itself; a null node is under nothing.
bool isUnder(const Node* node, const Node* ancestor)
{
    for (; node; node = node->getParent())
        if (node == ancestor)
            return true;
    return false;
}

} // namespace

EventDispatcher& EventDispatcher::getInstance()
{
    // Never destroyed: nodes released late in the process still reach it.
    static EventDispatcher* dispatcher = new EventDispatcher();
    return *dispatcher;
}

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() = default;

// ---- registration ------------------------------------------------------------------------

void EventDispatcher::addListener(EventListener* listener)
{
    // Claims from an earlier registration must not let the listener take up touches whose start it
    // did not see this time.
    if (listener->getKind() == EventListener::Kind::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouchIds.clear();
    listener->_registered = true;
    listener->_paused = false;
    // Breaks ties between equal priorities: whoever registered first is called first. Registering
    // again gives a new, later number.
    listener->_order = _nextOrder++;
    if (listener->_removed) {
        // Removed earlier in this dispatch and not swept yet: it is still in the list (and
        // still retained by it), so it comes back in place instead of being listed twice.
        listener->_removed = false;
        return;
    }
    _listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    // A listener can be registered only once at a time; to move it to another node, remove it
    // first.
    if (!listener || !node || listener->_registered || !listener->checkAvailable()) {
        Log::warn("TGUtils", "%s: %s", "EventDispatcher::addEventListenerWithSceneGraphPriority",
                  "listener refused");
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    // Negative priorities run before the scene graph listeners and positive ones after them. 0
    // would be on neither side, so it is refused.
    if (!listener || priority == 0 || listener->_registered || !listener->checkAvailable()) {
        Log::warn("TGUtils", "%s: %s %d", "EventDispatcher::addEventListenerWithFixedPriority",
                  "listener refused, priority", priority);
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback)
{
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 places the callback after the scene graph listeners and after those of negative
    // priority.
    addEventListenerWithFixedPriority(listener, 1);
    // The list holds its own reference, so the returned pointer stays good while the listener is
    // registered.
    return listener->isRegistered() ? listener : nullptr;
}

// Leaves the entry in the list, so loops over the list are not disturbed. Clearing `_registered`
// stops delivery at once, even for snapshots already taken, and `_removed` tells sweep() what to
// drop. The node is forgotten here because it may be on its way out.
void EventDispatcher::markRemoved(EventListener* listener)
{
    listener->_registered = false;
    listener->_removed = true;
    listener->_node = nullptr;
    _dirty = true;
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || !listener->_registered)
        return;
    markRemoved(listener);
    // During a dispatch the entry waits for endDispatch().
    if (_dispatching == 0)
        sweep();
}

// Nodes call this as they are destroyed, so it must stay cheap when the node has no listener.
void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive)
{
    if (!node)
        return;
    for (const RefPtr<EventListener>& listener : _listeners) {
        if (!listener->_registered || !listener->_node)
            continue;
        // Descendants are found by walking up from each listener's node, not down through the
        // tree. Only marking happens inside this loop, since a sweep would replace the list being
        // walked.
        if (listener->_node == node || (recursive && isUnder(listener->_node, node)))
            markRemoved(listener.get());
    }
    if (_dispatching == 0)
        sweep();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName)
{
    // The kind is tested first, because the cast is valid only for custom listeners.
    for (const RefPtr<EventListener>& listener : _listeners)
        if (listener->_registered && listener->getKind() == EventListener::Kind::Custom &&
            static_cast<EventListenerCustom*>(listener.get())->getEventName() == eventName)
            markRemoved(listener.get());
    if (_dispatching == 0)
        sweep();
}

void EventDispatcher::removeAllEventListeners()
{
    for (const RefPtr<EventListener>& listener : _listeners)
        if (listener->_registered)
            markRemoved(listener.get());
    if (_dispatching == 0)
        sweep();
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority)
{
    // Works only for registered listeners of fixed priority. The new value counts from the next
    // snapshot on; a dispatch already under way keeps its order.
    if (!listener || !listener->_registered || listener->_node || fixedPriority == 0)
        return;
    listener->_fixedPriority = fixedPriority;
}

void EventDispatcher::setTargetPaused(Node* node, bool paused, bool recursive)
{
    if (!node)
        return;
    // Reaches only the listeners registered now; one added later starts unpaused. The flag does
    // not count, so a single resume ends any number of pauses.
    for (const RefPtr<EventListener>& listener : _listeners)
        if (listener->_registered && listener->_node &&
            (listener->_node == node || (recursive && isUnder(listener->_node, node))))
            listener->_paused = paused;
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive)
{
    setTargetPaused(node, true, recursive);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive)
{
    setTargetPaused(node, false, recursive);
}

bool EventDispatcher::isRegistered(const EventListener* listener) const
{
    return listener && listener->_registered;
}

size_t EventDispatcher::getListenerCount() const
{
    // Entries marked as removed can still be in the list during a dispatch, so its size would be
    // too high.
    return static_cast<size_t>(std::count_if(_listeners.begin(), _listeners.end(),
                                             [](const RefPtr<EventListener>& l) { return l->_registered; }));
}

void EventDispatcher::sweep()
{
    if (!_dirty)
        return;
    // Cleared before anything is released, so that removals set off by a dying listener can mark
    // the list dirty again and run a sweep of their own.
    _dirty = false;
    std::vector<RefPtr<EventListener>> kept, dropped;
    kept.reserve(_listeners.size());
    for (RefPtr<EventListener>& listener : _listeners) {
        if (listener->_removed) {
            // Reset so that a listener that outlives its removal is listed afresh when it is
            // registered again, not taken for one still in the list.
            listener->_removed = false;
            dropped.push_back(std::move(listener));
        } else {
            kept.push_back(std::move(listener));
        }
    }
    _listeners.swap(kept);
    // `dropped` lets go last, once the list is whole again: a listener's end may end nodes
    // that take their own listeners away.
}

void EventDispatcher::endDispatch()
{
    // Pairs with the increment at the start of each dispatch. A callback may dispatch again; only
    // the outermost dispatch brings the count to 0 and sweeps.
    if (--_dispatching == 0)
        sweep();
}

// ---- order -------------------------------------------------------------------------------

bool EventDispatcher::isReceiving(const EventListener* listener) const
{
    // Asked right before each callback and not when the snapshot is made, so a listener that an
    // earlier callback removed, disabled or paused is skipped in the same dispatch.
    if (!listener->_registered || !listener->_enabled || listener->_paused)
        return false;
    // A scene graph listener also needs its node to be running; a fixed one has no such condition.
    return !listener->_node || listener->_node->isRunning();
}

std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(EventListener::Kind kind,
                                                                     const std::string* eventName) const
{
    // Three groups, sorted apart and then joined: priorities 3, -5 and 1 plus a scene graph
    // listener come out as -5, scene graph, 1, 3.
    std::vector<EventListener*> fixedBefore, graph, fixedAfter;
    for (const RefPtr<EventListener>& entry : _listeners) {
        EventListener* listener = entry.get();
        if (!listener->_registered || listener->getKind() != kind)
            continue;
        // A name is passed only together with the custom kind, which makes the cast valid; null
        // means no filter by name.
        if (eventName && static_cast<EventListenerCustom*>(listener)->getEventName() != *eventName)
            continue;
        if (listener->_node)
            graph.push_back(listener);
        else if (listener->_fixedPriority < 0)
            fixedBefore.push_back(listener);
        else
            fixedAfter.push_back(listener);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->_fixedPriority != b->_fixedPriority ? a->_fixedPriority < b->_fixedPriority : a->_order < b->_order;
    };
    std::stable_sort(fixedBefore.begin(), fixedBefore.end(), byPriority);
    std::stable_sort(fixedAfter.begin(), fixedAfter.end(), byPriority);

    if (!graph.empty()) {
        // Number every tree that holds a listener's node; trees keep the order in which their
        // first listener was added.
        std::unordered_map<const Node*, size_t> drawOrder;
        std::unordered_map<const Node*, size_t> rootRank;
        for (const EventListener* listener : graph) {
            const Node* root = rootOf(listener->_node);
            // emplace() reports true only for a root not seen before, so each tree is numbered
            // once however many listeners it holds.
            if (rootRank.emplace(root, rootRank.size()).second)
                numberInDrawOrder(root, drawOrder);
        }
        // Both lookups find entries made by the loop above. The tree's rank is compared before the
        // draw number.
        auto key = [&](const EventListener* l) {
            return std::make_pair(rootRank[rootOf(l->_node)], drawOrder[l->_node]);
        };
        std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            const auto ka = key(a), kb = key(b);
            if (ka.first != kb.first)
                return ka.first < kb.first;
            if (ka.second != kb.second)
                return ka.second > kb.second; // drawn last = on top = first
            // Same node: the earlier registration goes first.
            return a->_order < b->_order;
        });
    }

    // Each RefPtr retains its listener, so one removed by a callback stays alive until the caller
    // drops the snapshot.
    std::vector<RefPtr<EventListener>> ordered;
    ordered.reserve(fixedBefore.size() + graph.size() + fixedAfter.size());
    for (auto* list : {&fixedBefore, &graph, &fixedAfter})
        for (EventListener* listener : *list)
            ordered.emplace_back(listener);
    return ordered;
}

// ---- touches -----------------------------------------------------------------------------

std::vector<Touch*> EventDispatcher::dispatchOneByOne(EventTouch::Phase phase, const std::vector<Touch*>& touches)
{
    // One snapshot serves all touches of this call; a listener first added by a callback has to
    // wait for a later one.
    const auto listeners = orderedListeners(EventListener::Kind::TouchOneByOne);
    std::vector<Touch*> unswallowed;
    for (Touch* touch : touches) {
        // Each touch has an event of its own, so stopping one touch does not stop the next.
        EventTouch event(phase, {touch});
        bool swallowed = false;
        for (const RefPtr<EventListener>& entry : listeners) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.get());
            // After the start, a touch goes only to listeners that claimed it. If a listener
            // claims and swallows finger 3, those behind it see neither its start nor its moves.
            if (phase != EventTouch::Phase::Began && !listener->claims(touch->getId()))
                continue;
            if (!isReceiving(listener))
                continue;
            event.setCurrentTarget(listener->_node);
            bool claimed = false;
            switch (phase) {
            case EventTouch::Phase::Began:
                claimed = listener->onTouchBegan(touch, &event);
                // The callback may have removed its own listener, in which case no claim is
                // recorded. The last test keeps an id from being listed twice.
                if (claimed && listener->_registered && !listener->claims(touch->getId()))
                    listener->_claimedTouchIds.push_back(touch->getId());
                break;
            case EventTouch::Phase::Moved:
                // The listener claimed this touch earlier, so swallowing applies even when it has
                // no callback for this phase.
                claimed = true;
                if (listener->onTouchMoved)
                    listener->onTouchMoved(touch, &event);
                break;
            case EventTouch::Phase::Ended:
                claimed = true;
                if (listener->onTouchEnded)
                    listener->onTouchEnded(touch, &event);
                break;
            case EventTouch::Phase::Cancelled:
                claimed = true;
                if (listener->onTouchCancelled)
                    listener->onTouchCancelled(touch, &event);
                break;
            }
            // A swallowed touch reaches no later listener here and is also kept from the
            // all-at-once listeners.
            if (claimed && listener->_swallowTouches) {
                swallowed = true;
                break;
            }
            // Stopping ends this pass only: the touch is not swallowed and still goes on to the
            // all-at-once listeners.
            if (event.isStopped())
                break;
        }
        // Claims end with the touch for every listener in the snapshot, including those skipped as
        // paused or disabled. Otherwise a new finger with the same id would look claimed already.
        if (phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled)
            for (const RefPtr<EventListener>& entry : listeners) {
                auto& ids = static_cast<EventListenerTouchOneByOne*>(entry.get())->_claimedTouchIds;
                std::erase(ids, touch->getId());
            }
        if (!swallowed)
            unswallowed.push_back(touch);
    }
    return unswallowed;
}

void EventDispatcher::dispatchAllAtOnce(EventTouch::Phase phase, const std::vector<Touch*>& touches)
{
    // Nothing is left when each touch was swallowed.
    if (touches.empty())
        return;
    // All touches share one event, so stopping it stops the whole group.
    EventTouch event(phase, touches);
    // This snapshot is made after the one-by-one pass, so listeners added or removed there are
    // already taken into account.
    for (const RefPtr<EventListener>& entry : orderedListeners(EventListener::Kind::TouchAllAtOnce)) {
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(entry.get());
        if (!isReceiving(listener))
            continue;
        event.setCurrentTarget(listener->_node);
        const EventListenerTouchAllAtOnce::TouchesCallback* callback = nullptr;
        switch (phase) {
        case EventTouch::Phase::Began: callback = &listener->onTouchesBegan; break;
        case EventTouch::Phase::Moved: callback = &listener->onTouchesMoved; break;
        case EventTouch::Phase::Ended: callback = &listener->onTouchesEnded; break;
        case EventTouch::Phase::Cancelled: callback = &listener->onTouchesCancelled; break;
        }
        if (*callback)
            (*callback)(touches, &event);
        if (event.isStopped())
            break;
    }
}

void EventDispatcher::dispatchTouches(EventTouch::Phase phase, const std::vector<TouchPoint>& points)
{
    // New fingers wait while a scene transition runs, and such a finger stays held back until it
    // is lifted; fingers already down still finish.
    const bool holdBack = phase == EventTouch::Phase::Began && Director::getInstance().isInTransition();
    // `touches` has only bare pointers; `held` keeps those objects alive until the callbacks have
    // returned.
    std::vector<RefPtr<Touch>> held;
    std::vector<Touch*> touches;
    for (const TouchPoint& point : points) {
        auto found = _touches.find(point.id);
        if (phase == EventTouch::Phase::Began) {
            if (found != _touches.end()) {
                // A finger that went down again without an up: finish the old one first.
                const Vec2 at = found->second.touch->getLocation();
                // The nested call erases the old entry, which is why the location was copied first
                // and `found` is not used again on this path.
                dispatchTouches(EventTouch::Phase::Cancelled, {{point.id, at}});
            }
            RefPtr<Touch> touch(Touch::create(point.id, point.location));
            // Held-back fingers are recorded too, so that their later moves and end are recognised
            // and kept from the listeners.
            _touches[point.id] = ActiveTouch{touch, holdBack};
            if (!holdBack) {
                touches.push_back(touch.get());
                held.push_back(std::move(touch));
            }
            continue;
        }
        if (found == _touches.end())
            continue; // moves and ends of fingers we never saw go nowhere
        // Retained before the entry is erased below, since the table's reference goes with it.
        RefPtr<Touch> touch = found->second.touch;
        const bool heldBack = found->second.heldBack;
        // A move is passed on even when the location is unchanged; an end or cancel only when it
        // differs.
        if (touch->getLocation() != point.location || phase == EventTouch::Phase::Moved)
            touch->moveTo(point.location);
        if (phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled)
            _touches.erase(found);
        if (heldBack)
            continue;
        touches.push_back(touch.get());
        held.push_back(std::move(touch)); // keeps ended fingers alive for this dispatch
    }
    // Tested only now so that the finger table stays up to date while dispatching is disabled.
    if (touches.empty() || !_enabled)
        return;

    // Spans both passes, so listeners removed in the first are not swept before the second is
    // done.
    ++_dispatching;
    const std::vector<Touch*> rest = dispatchOneByOne(phase, touches);
    dispatchAllAtOnce(phase, rest);
    endDispatch();
}

void EventDispatcher::dispatchTouchesBegan(const std::vector<TouchPoint>& points)
{
    dispatchTouches(EventTouch::Phase::Began, points);
}

void EventDispatcher::dispatchTouchesMoved(const std::vector<TouchPoint>& points)
{
    dispatchTouches(EventTouch::Phase::Moved, points);
}

void EventDispatcher::dispatchTouchesEnded(const std::vector<TouchPoint>& points)
{
    dispatchTouches(EventTouch::Phase::Ended, points);
}

void EventDispatcher::dispatchTouchesCancelled(const std::vector<TouchPoint>& points)
{
    dispatchTouches(EventTouch::Phase::Cancelled, points);
}

void EventDispatcher::cancelAllTouches()
{
    // Collected first, because dispatchTouches() erases entries from the table while it works.
    std::vector<TouchPoint> points;
    for (const auto& [id, active] : _touches)
        points.push_back({id, active.touch->getLocation()});
    // Sorting by id makes the order of the cancels independent of how the table is laid out.
    std::sort(points.begin(), points.end(), [](const TouchPoint& a, const TouchPoint& b) { return a.id < b.id; });
    dispatchTouches(EventTouch::Phase::Cancelled, points);
}

// ---- keys and custom events --------------------------------------------------------------

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode key, bool pressed)
{
    // While disabled, keys are dropped and not saved for later.
    if (!_enabled)
        return;
    ++_dispatching;
    EventKeyboard event(key, pressed);
    for (const RefPtr<EventListener>& entry : orderedListeners(EventListener::Kind::Keyboard)) {
        auto* listener = static_cast<EventListenerKeyboard*>(entry.get());
        if (!isReceiving(listener))
            continue;
        event.setCurrentTarget(listener->_node);
        // Keys have no claims or swallowing; only stopPropagation() keeps the event from the
        // listeners further down.
        const auto& callback = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (callback)
            callback(key, &event);
        if (event.isStopped())
            break;
    }
    endDispatch();
}

// Runs the listeners before it returns, so `userData` needs to last only for the call unless a
// listener keeps it. Callbacks may send further events, which are delivered in full before this
// one continues.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData)
{
    if (!_enabled)
        return;
    ++_dispatching;
    EventCustom event(eventName, userData);
    for (const RefPtr<EventListener>& entry : orderedListeners(EventListener::Kind::Custom, &eventName)) {
        auto* listener = static_cast<EventListenerCustom*>(entry.get());
        if (!isReceiving(listener))
            continue;
        event.setCurrentTarget(listener->_node);
        listener->invoke(&event);
        if (event.isStopped())
            break;
    }
    endDispatch();
}

} // namespace engine
