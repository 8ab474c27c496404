/*
 * Holds key callbacks; the kind given to the base lets the dispatcher pick these listeners out.
 */
#pragma once
// The device keys: back and menu.

#include <functional>

#include "engine/input/Event.h"
#include "engine/input/EventListener.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    using KeyCallback = std::function<void(EventKeyboard::KeyCode, Event*)>;

    static EventListenerKeyboard* create();

    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;

    // One callback is enough, so the other may be empty and must be tested before it is called.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

private:
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

} // namespace engine
