#include "engine/scene/ClippingRectNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingRectNode* ClippingRectNode::create() { return create(Rect()); }

ClippingRectNode* ClippingRectNode::create(const Rect& clippingRegion)
{
    auto* node = new ClippingRectNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->_region = clippingRegion;
    node->autorelease();
    return node;
}

Rect ClippingRectNode::getClippingRegionInWorld() const { return getNodeToWorldTransform().apply(_region); }

// The scissor box brackets the children in the frame's command order; children given a higher
// global z than this node are drawn after the box is closed and are not clipped.
void ClippingRectNode::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (!isVisible())
        return;
    if (!_enabled) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    renderer.pushScissor(getGlobalZOrder(), transformFor(parentTransform).apply(_region));
    Node::visit(renderer, parentTransform, parentFlags);
    renderer.popScissor(getGlobalZOrder());
}

} // namespace engine
