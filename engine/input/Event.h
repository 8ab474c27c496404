#pragma once
// What the dispatcher hands to listeners. An event is a short-lived value on the dispatcher's
// stack; listeners must not keep it.

#include <string>
#include <vector>

namespace engine {

class Node;
class Touch;

class Event {
public:
    enum class Type { Touch, Keyboard, Custom };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    // No listener after the current one gets this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called (null for listeners of fixed priority).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    EventTouch(Phase phase, std::vector<Touch*> touches)
        : Event(Type::Touch), _phase(phase), _touches(std::move(touches)) {}
    Phase getPhase() const { return _phase; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    Phase _phase;
    std::vector<Touch*> _touches;
};

class EventKeyboard : public Event {
public:
    // The device keys the game listens to.
    enum class KeyCode { Back, Menu };

    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), _key(key), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _key; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _key;
    bool _pressed;
};

class EventCustom : public Event {
public:
    EventCustom(std::string name, void* userData)
        : Event(Type::Custom), _name(std::move(name)), _userData(userData) {}
    const std::string& getEventName() const { return _name; }
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }

private:
    std::string _name;
    void* _userData;
};

} // namespace engine
