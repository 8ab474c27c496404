/*
 * Each create stores its parameters in a new autoreleased action, and the instant actions do their
 * work in update, ignoring the time argument. Show and hide act on the stored node, while the
 * z-order, enable and user tag actions act on the target running them. The random delay instead
 * sets its duration before the base class starts counting.
 */
#include "game/toolkit/TGActions.h"

#include "engine/scene/Node.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGBase.h"

TGActionShow* TGActionShow::create(engine::Node* node)
{
    auto* action = new TGActionShow();
    action->_node = node;
    return engine::autoreleased(action);
}

void TGActionShow::update(float)
{
    // The check covers only a null given at creation. The pointer is not retained, so the caller
    // must keep the node alive until the action has run.
    if (_node)
        _node->setVisible(true);
}

TGActionHide* TGActionHide::create(engine::Node* node)
{
    auto* action = new TGActionHide();
    action->_node = node;
    return engine::autoreleased(action);
}

void TGActionHide::update(float)
{
    if (_node)
        _node->setVisible(false);
}

TGActionSetZOrder* TGActionSetZOrder::create(int zOrder)
{
    auto* action = new TGActionSetZOrder();
    action->_zOrder = zOrder;
    return engine::autoreleased(action);
}

void TGActionSetZOrder::update(float)
{
    if (_target)
        _target->setLocalZOrder(_zOrder);
}

TGActionSetEnabled* TGActionSetEnabled::create(bool enabled, bool recursive)
{
    auto* action = new TGActionSetEnabled();
    action->_enabled = enabled;
    action->_recursive = recursive;
    return engine::autoreleased(action);
}

void TGActionSetEnabled::update(float)
{
    // The cast gives null for a plain node as well as for a missing target, so one check covers
    // both.
    if (TGBase* base = TGBase::convertToTGBase(_target))
        base->setEnabled(_enabled, _recursive);
}

TGActionSetUserTag* TGActionSetUserTag::create(float tag)
{
    auto* action = new TGActionSetUserTag();
    action->_tag = tag;
    return engine::autoreleased(action);
}

void TGActionSetUserTag::update(float)
{
    if (TGBase* base = TGBase::convertToTGBase(_target))
        base->setUserTag(_tag);
}

TGActionStopEffect* TGActionStopEffect::create(unsigned int soundId)
{
    auto* action = new TGActionStopEffect();
    action->_soundId = soundId;
    return engine::autoreleased(action);
}

void TGActionStopEffect::update(float) { TGUtils::stopEffect(int(_soundId)); }

TGActionDelayTimeRandom* TGActionDelayTimeRandom::create(float shortest, float longest)
{
    auto* action = new TGActionDelayTimeRandom();
    action->_shortest = shortest;
    action->_longest = longest;
    // Gives the action a valid duration even before it is started.
    action->drawLength();
    return engine::autoreleased(action);
}

void TGActionDelayTimeRandom::drawLength()
{
    // Works in whole steps of 0.0001 s: from 0.5 to 1.5 there are 10000 steps, and a draw of 2500
    // gives 0.75 s.
    const int steps = int((_longest - _shortest) * 10000.0f);
    setDuration(_shortest + float(TGUtils::randomInt(steps)) / 10000.0f);
}

void TGActionDelayTimeRandom::startWithTarget(engine::Node* target)
{
    // The new length must be set before the base class starts the delay, so that this run already
    // uses it.
    drawLength();
    engine::DelayTime::startWithTarget(target);
}
