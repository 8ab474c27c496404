#pragma once
// Routes touches, device keys and named custom events to listeners.
//
// Order: listeners of negative fixed priority (lower first), then listeners bound to nodes
// (the node drawn last, i.e. top-most, first), then listeners of positive fixed priority (lower
// first). Equal fixed priorities, and several listeners of one node, keep the order in which
// they were added. A listener bound to a node gets nothing while the node is not running or is
// paused. Listeners may be added and removed from inside any callback: removed ones get nothing
// more, added ones take part from the next event on.
//
// The host hands in window points already converted to world (design) space.

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/Ref.h"
#include "engine/input/Event.h"
#include "engine/input/EventListener.h"

namespace engine {

class EventListenerCustom;
class EventListenerTouchOneByOne;
class Node;
class Touch;

class EventDispatcher {
public:
    struct TouchPoint {
        int id = 0;
        Vec2 location;
    };

    static EventDispatcher& getInstance();

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Retains the listener. A listener can be registered once; a second registration, a null
    // listener or node, or a listener without its callbacks is refused with a log line.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (0 means scene-graph order).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A custom listener of fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void setPriority(EventListener* listener, int fixedPriority);

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // A disabled dispatcher drops every event (touches still keep their state).
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // ---- from the host --------------------------------------------------------------------
    void dispatchTouchesBegan(const std::vector<TouchPoint>& points);
    void dispatchTouchesMoved(const std::vector<TouchPoint>& points);
    void dispatchTouchesEnded(const std::vector<TouchPoint>& points);
    void dispatchTouchesCancelled(const std::vector<TouchPoint>& points);
    // Every finger still down is cancelled (the window lost focus, the app went away).
    void cancelAllTouches();
    void dispatchKey(EventKeyboard::KeyCode key, bool pressed);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Fingers currently down.
    size_t getActiveTouchCount() const { return _touches.size(); }
    bool isRegistered(const EventListener* listener) const;
    size_t getListenerCount() const;

private:
    void addListener(EventListener* listener);
    void markRemoved(EventListener* listener);
    // Listeners of one kind (and event name, for custom ones) in dispatch order.
    std::vector<RefPtr<EventListener>> orderedListeners(EventListener::Kind kind,
                                                        const std::string* eventName = nullptr) const;
    bool isReceiving(const EventListener* listener) const;
    void dispatchTouches(EventTouch::Phase phase, const std::vector<TouchPoint>& points);
    // Returns the touches that no swallowing listener took.
    std::vector<Touch*> dispatchOneByOne(EventTouch::Phase phase, const std::vector<Touch*>& touches);
    void dispatchAllAtOnce(EventTouch::Phase phase, const std::vector<Touch*>& touches);
    void setTargetPaused(Node* node, bool paused, bool recursive);
    void sweep();
    void endDispatch();

    // A finger from down to up. One that went down during a scene transition is held back:
    // nobody is offered it, so nobody hears its moves and end either.
    struct ActiveTouch {
        RefPtr<Touch> touch;
        bool heldBack = false;
    };

    std::vector<RefPtr<EventListener>> _listeners; // in the order of adding
    std::unordered_map<int, ActiveTouch> _touches;  // fingers down by id
    unsigned long long _nextOrder = 0;
    int _dispatching = 0;
    bool _dirty = false;
    bool _enabled = true;
};

} // namespace engine
