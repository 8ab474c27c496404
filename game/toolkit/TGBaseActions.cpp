// TGBase: fades, moves, delays and repeats run as one action sequence on the node.

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "game/toolkit/TGBase.h"

using engine::FiniteTimeAction;
using engine::Node;

namespace {

// The node's own fade unless it is a layer that does not cascade: such a layer only shows.
bool fadesItself(const Node* node)
{
    return TGBase::nodeTGInstanceType(node) != TGInstanceType::Layer || node->isCascadeOpacityEnabled();
}

// A step that shows, or an empty step in its place.
FiniteTimeAction* showOrWait(bool show)
{
    // The cast gives both arms one type: neither Show* nor DelayTime* converts to the other, so
    // the conditional would not compile without it.
    return show ? static_cast<FiniteTimeAction*>(engine::Show::create()) : engine::DelayTime::create(0.0f);
}

FiniteTimeAction* hideOrWait(bool hide)
{
    return hide ? static_cast<FiniteTimeAction*>(engine::Hide::create()) : engine::DelayTime::create(0.0f);
}

} // namespace

// Handles the children that are not toolkit nodes. They hold no saved opacity, so -2 means 255;
// other negative values mean the child's current opacity, and larger values are capped, so 300
// fades to 255.
void TGBase::fadePlainChild(Node* child, float duration, int opacity, float delay, bool show)
{
    uint8_t target = opacity == -2 ? 255 : opacity < 0 ? child->getOpacity() : uint8_t(std::min(opacity, 255));
    // Must follow the reading of target, or a fade to the current opacity would end at 0. The
    // child turns transparent at once, before the delay runs.
    if (opacity < 0)
        child->setOpacity(0);
    child->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), showOrWait(show), engine::FadeTo::create(duration, target)}));
}

void TGBase::runActionFadeTo(float duration, int opacity, float delay, bool show, int showDepth, bool stopActions)
{
    Node* node = nodeInstance();
    if (!node)
        return;
    const uint8_t target = opacity == -2 ? _savedOpacity
                           : opacity < 0 ? node->getOpacity()
                                         : uint8_t(std::min(opacity, 255));
    if (opacity < 0)
        node->setOpacity(0);
    if (fadesItself(node)) {
        // Stopping has to come before runAction, or it would take the new fade with it. It ends
        // every action on the node, so a move or a pending runActionDelay callback is lost as
        // well.
        if (stopActions)
            node->stopAllActions();
        node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), showOrWait(show), engine::FadeTo::create(duration, target)}));
    } else if (show && !node->isVisible()) {
        node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create()));
    }
    // The return also ends the revealing: under a cascading node showDepth has no effect and
    // hidden children stay hidden.
    if (node->isCascadeOpacityEnabled())
        return;
    // showDepth counts the levels below this node. With 1 the direct children are shown and get
    // depth 0, so their own children get show false; those still fade but stay hidden.
    const bool showChildren = show && showDepth > 0;
    for (Node* child : node->getChildren()) {
        // The raw opacity is handed down, not target, so each node resolves -1 or -2 for itself:
        // with -1, a parent at 180 returns to 180 and its child at 90 to 90.
        if (TGBase* base = convertToTGBase(child))
            base->runActionFadeTo(duration, opacity, delay, showChildren, showDepth - 1, stopActions);
        else
            fadePlainChild(child, duration, opacity, delay, showChildren);
    }
}

void TGBase::runActionFadeIn(float duration, float delay, bool show, int showDepth, bool stopActions)
{
    // runActionFadeTo zeroes the start only for negative opacities, so a fade to 255 needs this
    // first.
    setOpacityAndChildren(0);
    runActionFadeTo(duration, 255, delay, show, showDepth, stopActions);
}

void TGBase::runActionFadeInCurrentOpacity(float duration, float delay, bool show, int showDepth, bool stopActions)
{
    // The target is the opacity at the moment of the call. After runActionFadeOut that is 0 and
    // nothing would appear; use the saved form there.
    runActionFadeTo(duration, -1, delay, show, showDepth, stopActions);
}

void TGBase::runActionFadeInSavedOpacity(float duration, float delay, bool show, int showDepth, bool stopActions)
{
    // Without an earlier save, the saved opacity is its initial 255.
    runActionFadeTo(duration, -2, delay, show, showDepth, stopActions);
}

// Children are faded only where the node does not cascade: a cascading node fades them with
// itself, and fading them as well would leave them at 0 after the node fades back in.
void TGBase::runActionFadeOut(float duration, float delay, bool hide, int hideDepth, bool stopActions)
{
    Node* node = nodeInstance();
    if (!node)
        return;
    if (fadesItself(node)) {
        if (stopActions)
            node->stopAllActions();
        node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::FadeOut::create(duration), hideOrWait(hide)}));
    } else if (hide) {
        // This layer has no fade of its own, so it waits for its children's: delay 0.5 and
        // duration 0.3 hide it at 0.8 seconds.
        node->runAction(engine::Sequence::create(engine::DelayTime::create(delay + duration), engine::Hide::create()));
    }
    if (node->isCascadeOpacityEnabled())
        return;
    const bool hideChildren = hide && hideDepth >= 1;
    for (Node* child : node->getChildren()) {
        if (TGBase* base = convertToTGBase(child)) {
            base->runActionFadeOut(duration, delay, hideChildren, hideDepth - 1, stopActions);
        } else if (child->isVisible()) {
            child->runAction(engine::Sequence::create(
                {engine::DelayTime::create(delay), engine::FadeOut::create(duration), hideOrWait(hide)}));
        }
    }
}

engine::Action* TGBase::runActionMoveIn(float duration, const engine::Vec2& offset, float delay)
{
    Node* node = nodeInstance();
    if (!node)
        return nullptr;
    // Call this with the node at its resting place, because the current position becomes the
    // destination. From (100, 50) with offset (0, -200) it jumps to (100, -150) at once and slides
    // back after the delay.
    const engine::Vec2 home = node->getPosition();
    node->setPosition(home + offset);
    // Keeps the node from being seen at the displaced spot during the delay.
    node->setVisible(false);
    return node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::Show::create(), engine::MoveTo::create(duration, home)}));
}

engine::Action* TGBase::runActionMoveOut(float duration, const engine::Vec2& offset, float delay)
{
    Node* node = nodeInstance();
    if (!node)
        return nullptr;
    const engine::Vec2 home = node->getPosition();
    // Hide precedes the zero-length move so the jump home is unseen. The node ends hidden at its
    // old position, ready for runActionMoveIn.
    return node->runAction(engine::Sequence::create({engine::DelayTime::create(delay),
                                                     engine::MoveTo::create(duration, home + offset),
                                                     engine::Hide::create(), engine::MoveTo::create(0.0f, home)}));
}

engine::Action* TGBase::runActionMoveTo(float duration, const engine::Vec2& position, float delay)
{
    Node* node = nodeInstance();
    if (!node)
        return nullptr;
    if (delay > 0.0f)
        return node->runAction(
            engine::Sequence::create(engine::DelayTime::create(delay), engine::MoveTo::create(duration, position)));
    return node->runAction(engine::MoveTo::create(duration, position));
}

engine::Action* TGBase::runActionDelayRemoveSelf(float delay)
{
    Node* node = nodeInstance();
    if (!node)
        return nullptr;
    // The removal is itself an action on the node, so stopAllActions before the delay is over
    // cancels it.
    return node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::RemoveSelf::create(true)));
}

engine::Action* TGBase::runActionDelay(float delay, std::function<void()> fn)
{
    Node* node = nodeInstance();
    // An empty fn schedules nothing and gives null, so check the result before using it.
    if (!node || !fn)
        return nullptr;
    return node->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(std::move(fn))));
}

engine::Action* TGBase::runActionRepeat(float interval, unsigned int times, std::function<void()> fn)
{
    Node* node = nodeInstance();
    if (!node || !fn)
        return nullptr;
    // The wait comes before the call: interval 0.5 and times 3 call fn at about 0.5, 1.0 and 1.5
    // seconds.
    auto* once = engine::Sequence::create(engine::DelayTime::create(interval), engine::CallFunc::create(std::move(fn)));
    return node->runAction(engine::Repeat::create(once, times));
}

engine::Action* TGBase::runActionRepeatForever(float interval, std::function<void()> fn)
{
    Node* node = nodeInstance();
    if (!node || !fn)
        return nullptr;
    auto* once = engine::Sequence::create(engine::DelayTime::create(interval), engine::CallFunc::create(std::move(fn)));
    // Nothing here ends the repetition; keep the returned action to stop it alone. A fade on this
    // node with stopActions on can end it too.
    return node->runAction(engine::RepeatForever::create(once));
}
