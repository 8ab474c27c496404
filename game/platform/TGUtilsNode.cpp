// TGUtils: node geometry and the conversions between design units and device pixels.
#include "game/platform/TGUtils.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace {

// Device pixels per design unit, and where the design area starts on the device.
struct ViewScale {
    // The two factors are separate because the viewport and the visible area may differ in shape:
    // 1920x1080 over 960x640 gives 2 and 1.6875.
    float x, y;
    engine::Vec2 origin;
};

ViewScale viewScale()
{
    const auto& director = engine::Director::getInstance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Rect viewport = director.getViewport();
    // An empty visible area would mean dividing by zero, so the conversions then leave values
    // unchanged.
    if (visible.width <= 0.0f || visible.height <= 0.0f)
        return {1.0f, 1.0f, {}};
    return {viewport.size.width / visible.width, viewport.size.height / visible.height, viewport.origin};
}

} // namespace

// Only the node's own content size counts, not its children. The node must not be null.
engine::Rect TGUtils::calculateAABBInWorld(const engine::Node* node)
{
    const engine::Rect own(engine::Vec2(), node->getContentSize());
    if (!node->getParent())
        return node->getBoundingBox();
    return node->getNodeToWorldTransform().apply(own);
}

// Multiplies the scales from the node up to the root, so 2 under a parent of 0.5 gives 1. A null
// node gives (1, 1).
engine::Vec2 TGUtils::getNodeToWorldScale(const engine::Node* node)
{
    engine::Vec2 scale(1.0f, 1.0f);
    for (const engine::Node* n = node; n; n = n->getParent()) {
        scale.x *= n->getScaleX();
        scale.y *= n->getScaleY();
    }
    return scale;
}

// Adds up the angles to the root without wrapping: 350 under 20 gives 370.
float TGUtils::getNodeToWorldRotation(const engine::Node* node)
{
    float rotation = 0.0f;
    for (const engine::Node* n = node; n; n = n->getParent())
        rotation += n->getRotation();
    return rotation;
}

engine::Vec2 TGUtils::getNodeToWorldRotationXY(const engine::Node* node)
{
    engine::Vec2 rotation;
    for (const engine::Node* n = node; n; n = n->getParent()) {
        rotation.x += n->getRotationSkewX();
        rotation.y += n->getRotationSkewY();
    }
    return rotation;
}

// One hidden ancestor is enough for false. A null node counts as visible.
bool TGUtils::isVisibleInParent(const engine::Node* node)
{
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return true;
}

// Checks all direct children before going deeper, so a near match wins over one inside an earlier
// child. The start node's own tag is not tested.
engine::Node* TGUtils::findChildByTag(engine::Node* node, int tag)
{
    if (!node)
        return nullptr;
    if (engine::Node* direct = node->getChildByTag(tag))
        return direct;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findChildByTag(child, tag))
            return found;
    return nullptr;
}

// The array owns its points: each must come from its own new, and pointers to them kept elsewhere
// are invalid afterwards.
void TGUtils::clearCcpArray(std::vector<engine::Vec2*>& points)
{
    for (engine::Vec2* p : points)
        delete p;
    points.clear();
}

// The vector itself must also come from new; the caller's pointer must not be used again.
void TGUtils::releaseCcpArray(std::vector<engine::Vec2*>* points)
{
    if (!points)
        return;
    clearCcpArray(*points);
    delete points;
}

float TGUtils::design2RuntimeX(float x, int alignment)
{
    const ViewScale view = viewScale();
    // The alignment decides how often the viewport offset is added. With scale 2, offset 30 and x
    // 10, case 1 gives 20, case 2 gives 80 and the default gives 50.
    switch (alignment) {
    case 1: return view.x * x;
    case 2: return view.x * x + 2.0f * view.origin.x;
    default: return view.x * x + view.origin.x;
    }
}

float TGUtils::design2RuntimeY(float y, int alignment)
{
    const ViewScale view = viewScale();
    switch (alignment) {
    case 1: return view.y * y;
    case 2: return view.y * y + 2.0f * view.origin.y;
    default: return view.y * y + view.origin.y;
    }
}

// Sizes are only scaled; the viewport offset matters to positions alone.
float TGUtils::design2RuntimeW(float w) { return w * viewScale().x; }
float TGUtils::design2RuntimeH(float h) { return h * viewScale().y; }
float TGUtils::runtime2DesignW(float w) { return w / viewScale().x; }
float TGUtils::runtime2DesignH(float h) { return h / viewScale().y; }
