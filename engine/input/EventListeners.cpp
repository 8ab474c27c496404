/*
 * Builds the four kinds of listener and looks up claimed fingers. Every factory returns an
 * autoreleased object, so the caller has to register or retain it to keep it.
 */
#include <algorithm>

#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouch.h"

namespace engine {

// No callback is set yet: onTouchBegan must be filled in before registering, or checkAvailable
// fails.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

bool EventListenerTouchOneByOne::claims(int touchId) const
{
    return std::find(_claimedTouchIds.begin(), _claimedTouchIds.end(), touchId) != _claimedTouchIds.end();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create()
{
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

// Name and callback have no setters, so they are fixed here; an empty callback is accepted but
// makes checkAvailable false.
EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback)
{
    auto* listener = new EventListenerCustom();
    listener->_eventName = eventName;
    listener->_callback = std::move(callback);
    listener->autorelease();
    return listener;
}

} // namespace engine
