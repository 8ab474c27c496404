/*
 * Does by hand for one parentless node what the scene graph does for a child: entering, leaving,
 * taking colours and being drawn. The owner must forward its own stage calls here; until get has
 * made the node, those calls do nothing.
 */
#include "game/toolkit/TGProtectedNode.h"

#include "engine/scene/Node.h"

TGProtectedNode::TGProtectedNode() = default;

TGProtectedNode::~TGProtectedNode()
{
    // No parent will take the node off the stage, so it leaves here before the reference goes.
    if (_node && _node->isRunning())
        _node->onExit();
}

engine::Node* TGProtectedNode::get(const engine::Node* owner)
{
    if (!_node) {
        _node = engine::Node::create();
        _node->setCascadeOpacityEnabled(true);
        _node->setCascadeColorEnabled(true);
        if (owner) {
            cascadeFrom(owner);
            // An owner already on stage has had its enter call, so the node catches up now; the
            // check in enter stops a second one.
            if (owner->isRunning())
                _node->onEnter();
        }
    }
    return _node.get();
}

void TGProtectedNode::enter()
{
    if (_node && !_node->isRunning())
        _node->onEnter();
}

void TGProtectedNode::exit()
{
    if (_node && _node->isRunning())
        _node->onExit();
}

void TGProtectedNode::enterTransitionDidFinish()
{
    if (_node)
        _node->onEnterTransitionDidFinish();
}

void TGProtectedNode::exitTransitionDidStart()
{
    if (_node)
        _node->onExitTransitionDidStart();
}

void TGProtectedNode::cleanup()
{
    if (_node)
        _node->cleanup();
}

void TGProtectedNode::cascadeFrom(const engine::Node* owner)
{
    if (!_node || !owner)
        return;
    _node->updateDisplayedOpacity(owner->isCascadeOpacityEnabled() ? owner->getDisplayedOpacity() : 255);
    _node->updateDisplayedColor(owner->isCascadeColorEnabled() ? owner->getDisplayedColor() : engine::Color3B::WHITE);
}

void TGProtectedNode::visitOwner(engine::Node* owner, engine::Node* protectedNode, engine::Renderer& renderer,
                                 const engine::AffineTransform& parentTransform, uint32_t flags)
{
    if (!owner->isVisible())
        return;
    const engine::AffineTransform transform = parentTransform * owner->getNodeToParentTransform();
    const auto& children = owner->getChildren();
    // One index runs through both loops, which needs the children sorted by z: for -1, 0 and 2 the
    // order is -1, owner, protected node, 0, 2.
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        children[i]->visit(renderer, transform, flags);
    owner->draw(renderer, transform, flags);
    if (protectedNode)
        protectedNode->visit(renderer, transform, flags);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, transform, flags);
}
