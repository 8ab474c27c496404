/*
 * Plays, stops and queries a set of actions held in two parallel lists, where index i pairs a node
 * with its action.
 */
#include "game/layout/TGJsonAnimation.h"

void TGJsonAnimation::addNodeAction(engine::Node* node, engine::Action* action)
{
    // Dropping a pair with a null half keeps both lists equally long and lets the loops below skip
    // null checks.
    if (!node || !action)
        return;
    _nodes.emplace_back(node);
    _actions.emplace_back(action);
}

void TGJsonAnimation::playAnimation(bool stopAll)
{
    for (size_t i = 0; i < _nodes.size(); ++i) {
        engine::Node* node = _nodes[i].get();
        engine::Action* action = _actions[i].get();
        // The stored action object is reused, so its earlier run is ended before it starts again.
        if (stopAll)
            node->stopAllActions();
        else
            node->stopAllActionsByTag(action->getTag());
        node->runAction(action);
    }
}

void TGJsonAnimation::stopAnimation()
{
    for (size_t i = 0; i < _nodes.size(); ++i)
        _nodes[i]->stopAllActionsByTag(_actions[i]->getTag());
}

bool TGJsonAnimation::isAnimationPlaying() const
{
    for (size_t i = 0; i < _nodes.size(); ++i)
        if (_nodes[i]->getActionByTag(_actions[i]->getTag()))
            return true;
    return false;
}
