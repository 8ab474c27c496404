#pragma once
// The base of every listener. A listener is either bound to a node (scene-graph priority: it
// follows the node's draw order and its running and paused state) or has a fixed priority.
// The dispatcher retains listeners while they are registered.

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Kind { TouchOneByOne, TouchAllAtOnce, Keyboard, Custom };

    Kind getKind() const { return _kind; }
    // A disabled listener receives nothing but stays registered.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Whether the listener has the callbacks its kind needs.
    virtual bool checkAvailable() const = 0;

    // Set by the dispatcher.
    Node* getSceneGraphNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }
    bool isPaused() const { return _paused; }

protected:
    explicit EventListener(Kind kind) : _kind(kind) {}

private:
    friend class EventDispatcher;

    Kind _kind;
    bool _enabled = true;
    bool _registered = false;
    bool _removed = false;
    bool _paused = false;
    Node* _node = nullptr;   // weak: a node takes its listeners away when it is destroyed
    int _fixedPriority = 0;  // 0 with a node: scene-graph priority
    unsigned long long _order = 0;
};

} // namespace engine
