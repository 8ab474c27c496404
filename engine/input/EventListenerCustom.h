#pragma once
// Named events from game code; the event carries a void* chosen by the sender.

#include <functional>
#include <string>

#include "engine/input/EventListener.h"

namespace engine {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return _eventName; }
    bool checkAvailable() const override { return static_cast<bool>(_callback); }
    void invoke(EventCustom* event) const { _callback(event); }

private:
    EventListenerCustom() : EventListener(Kind::Custom) {}

    std::string _eventName;
    Callback _callback;
};

} // namespace engine
