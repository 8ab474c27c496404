/*
 * Groups toolkit nodes into one layer: bounds are gathered from the direct toolkit children, and
 * picture loading and suffix changes are passed down to them. The protected node is held apart
 * from the child list, so the engine hooks here first run the engine's own version and then repeat
 * the step on it, except on exit, where it goes first. Drawing sends both through visitOwner,
 * inside a scissor when clipping is on.
 */
#include "game/toolkit/TGLayer.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

namespace {
// Marks a bound that nothing has set. It is compared for exact equality later, which works because
// std::min and std::max return one of their arguments unchanged.
constexpr float kNoEdge = 99999.0f;
}

TGLayer* TGLayer::create()
{
    return engine::finishCreate(new TGLayer(), [&](TGLayer* layer) { return layer->init(); });
}

bool TGLayer::init()
{
    if (!engine::Layer::init())
        return false;
    // The qualified calls go straight to the engine layer and skip the overrides below, which
    // would also cascade to the protected node.
    engine::Layer::setCascadeOpacityEnabled(true);
    engine::Layer::setCascadeColorEnabled(true);
    return true;
}

void TGLayer::setClipArea(const engine::Rect& area, bool inParentSpace)
{
    _clipArea = area;
    _clipAreaInParent = inParentSpace;
    _clipEnabled = true;
}

// ---- pictures and bounds -----------------------------------------------------------------

void TGLayer::spriteTexture(bool load, bool async)
{
    // Visibility is switched on the layer itself, so children that are not toolkit nodes disappear
    // with it although their pictures are not unloaded.
    setVisible(load);
    for (engine::Node* child : getChildren()) {
        TGBase* base = convertToTGBase(child);
        if (!base)
            continue;
        if (load)
            base->loadSpriteTexture(async);
        else
            base->unloadSpriteTexture();
    }
}

engine::Rect TGLayer::getSelfRectInNode() const { return engine::Rect(engine::Vec2(), getContentSize()); }

engine::Rect TGLayer::getSelfRectInWorld() const { return getNodeToWorldTransform().apply(getSelfRectInNode()); }

engine::Rect TGLayer::getContentRectInWorld() const
{
    if (getChildren().empty())
        return getSelfRectInWorld();
    float minX = kNoEdge, minY = kNoEdge, maxX = -kNoEdge, maxY = -kNoEdge;
    // The hook may fill in starting bounds; the children then only widen them. Child rectangles
    // (10, 10, 20 x 20) and (50, 0, 10 x 10) without a seed give (10, 0, 50 x 30).
    initContentRectInWorldEdge(minX, minY, maxX, maxY);
    for (engine::Node* child : getChildren()) {
        const TGBase* base = convertToTGBase(child);
        if (!base)
            continue;
        const engine::Rect rect = base->getContentRectInWorld();
        minX = std::min(minX, rect.getMinX());
        minY = std::min(minY, rect.getMinY());
        maxX = std::max(maxX, rect.getMaxX());
        maxY = std::max(maxY, rect.getMaxY());
    }
    // Still unset means that neither the hook nor a toolkit child gave bounds, and the subtraction
    // below would yield a negative size.
    if (minX == kNoEdge)
        return getSelfRectInWorld();
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

engine::Rect TGLayer::getContentRectInNode() const { return getWorldToNodeTransform().apply(getContentRectInWorld()); }

engine::Size TGLayer::getContentScaleSize() const { return getContentRectInWorld().size; }

void TGLayer::loadSpriteTextureAddSuffix(const std::string& suffix, const std::string& file, bool async)
{
    for (engine::Node* child : getChildren())
        if (TGBase* base = convertToTGBase(child))
            base->loadSpriteTextureAddSuffix(suffix, file, async);
}

void TGLayer::loadSpriteTextureRemoveSuffix(const std::string& suffix, bool async)
{
    for (engine::Node* child : getChildren())
        if (TGBase* base = convertToTGBase(child))
            base->loadSpriteTextureRemoveSuffix(suffix, async);
}

// The copy is made by TGLayer's own create, so a derived class that needs its own type back has to
// override this. The copy's protected node is asked for only when this layer has one.
TGBase* TGLayer::clone(bool copyHandlers, bool clonePlainChildren)
{
    TGLayer* copy = create();
    if (!copy)
        return nullptr;
    copy->setContentSize(getContentSize());
    copy->setIgnoreAnchorPointForPosition(isIgnoreAnchorPointForPosition());
    copyProperties(this, copy, copyHandlers);
    if (hasProtectedNode())
        cloneSubNodes(_protected.peek(), copy->getProtectedNode(), copyHandlers, clonePlainChildren);
    cloneSubNodes(this, copy, copyHandlers, clonePlainChildren);
    return copy;
}

// ---- drawing -----------------------------------------------------------------------------

// The clip area is taken through the transforms of this visit, so a layer drawn into a
// capture (moved and scaled for the picture) clips where its content is drawn.
void TGLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (!isVisible())
        return;
    if (!_clipEnabled) {
        TGProtectedNode::visitOwner(this, _protected.peek(), renderer, parentTransform, parentFlags);
        return;
    }
    // An area in the layer's own space needs the layer's transform as well; one in the parent's
    // space must not get it, or the clip would move with the layer.
    const engine::AffineTransform clipTransform =
        _clipAreaInParent ? parentTransform : parentTransform * getNodeToParentTransform();
    _lastScissorRect = clipTransform.apply(_clipArea);
    // Push and pop have to stay paired around the visit and use the same global z order.
    renderer.pushScissor(getGlobalZOrder(), _lastScissorRect);
    TGProtectedNode::visitOwner(this, _protected.peek(), renderer, parentTransform, parentFlags);
    renderer.popScissor(getGlobalZOrder());
}

// ---- engine hooks ------------------------------------------------------------------------

void TGLayer::onEnter()
{
    // doOnEnter runs before the engine layer and the protected node enter; onExit undoes the three
    // steps in reverse order.
    doOnEnter();
    engine::Layer::onEnter();
    _protected.enter();
}

void TGLayer::onExit()
{
    _protected.exit();
    engine::Layer::onExit();
    doOnExit();
}

void TGLayer::onEnterTransitionDidFinish()
{
    engine::Layer::onEnterTransitionDidFinish();
    _protected.enterTransitionDidFinish();
}

void TGLayer::onExitTransitionDidStart()
{
    engine::Layer::onExitTransitionDidStart();
    _protected.exitTransitionDidStart();
}

void TGLayer::cleanup()
{
    engine::Layer::cleanup();
    _protected.cleanup();
}

void TGLayer::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The layer's own displayed opacity has to be updated first, because cascadeFrom takes this
    // layer as its source. The colour and cascade-switch overrides keep the same order.
    engine::Layer::updateDisplayedOpacity(parentOpacity);
    _protected.cascadeFrom(this);
}

void TGLayer::updateDisplayedColor(const engine::Color3B& parentColor)
{
    engine::Layer::updateDisplayedColor(parentColor);
    _protected.cascadeFrom(this);
}

void TGLayer::setCascadeOpacityEnabled(bool enabled)
{
    engine::Layer::setCascadeOpacityEnabled(enabled);
    _protected.cascadeFrom(this);
}

void TGLayer::setCascadeColorEnabled(bool enabled)
{
    engine::Layer::setCascadeColorEnabled(enabled);
    _protected.cascadeFrom(this);
}
