// TGBase: geometry between nodes, following another node, and cloning.

#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGBase.h"

using engine::Node;
using engine::Vec2;

namespace {

// Names the scheduled callback, so that followNode can remove exactly that one.
constexpr const char* kFollowKey = "TGBaseFollowNode";

// A missing node counts as scale 1, which makes it neutral in the divisions below.
Vec2 worldScaleOf(const Node* node) { return node ? TGUtils::getNodeToWorldScale(node) : Vec2(1.0f, 1.0f); }

// Divides each axis on its own. A zero divisor leaves that axis undivided instead of giving
// infinity: (4, 3) by (2, 0) is (2, 3).
Vec2 divided(const Vec2& a, const Vec2& b)
{
    return Vec2(b.x != 0.0f ? a.x / b.x : a.x, b.y != 0.0f ? a.y / b.y : a.y);
}

// A node's position is given in its parent's space, so the parent does the conversion. Without a
// parent the position is taken as world position already. The node must not be null; the callers
// check.
Vec2 worldPositionOf(const Node* node)
{
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// What every plain clone takes from its source.
void copyPlainTransform(const Node* src, Node* dst)
{
    // Z-order and tag are absent here because cloneSubNodes hands them to addChild.
    dst->setPosition(src->getPosition());
    dst->setScale(src->getScaleX(), src->getScaleY());
    dst->setRotationSkewX(src->getRotationSkewX());
    dst->setRotationSkewY(src->getRotationSkewY());
    dst->setVisible(src->isVisible());
    dst->setAnchorPoint(src->getAnchorPoint());
}

// A copy of a plain engine node of the kinds the toolkit knows; null for any other kind.
Node* clonePlainNode(Node* child)
{
    // dynamic_cast also accepts derived classes, so a kind that derives from another has to be
    // tested before it. Keep the gradient ahead of the colour layer and the nine-slice ahead of
    // the sprite. Only the node itself is copied, not its children.
    Node* copy = nullptr;
    if (auto* gradient = dynamic_cast<engine::GradientLayer*>(child)) {
        auto* layer = engine::GradientLayer::create(engine::Color4B(gradient->getStartColor(), gradient->getStartOpacity()),
                                                    engine::Color4B(gradient->getEndColor(), gradient->getEndOpacity()),
                                                    gradient->getVector());
        layer->setContentSize(gradient->getContentSize());
        copy = layer;
    } else if (auto* colour = dynamic_cast<engine::ColorLayer*>(child)) {
        const engine::Size size = colour->getContentSize();
        copy = engine::ColorLayer::create(engine::Color4B(colour->getColor(), colour->getOpacity()), size.width,
                                          size.height);
    } else if (auto* slices = dynamic_cast<engine::NineSliceSprite*>(child)) {
        // The frame is cloned so that source and copy do not share one frame object. A source
        // without a frame gives an empty nine-slice.
        auto* nine = slices->getSpriteFrame()
                         ? engine::NineSliceSprite::createWithSpriteFrame(slices->getSpriteFrame()->clone(),
                                                                          slices->getCapInsets())
                         : engine::NineSliceSprite::create();
        nine->setScale9Enabled(slices->isScale9Enabled());
        nine->setContentSize(slices->getContentSize());
        copy = nine;
    } else if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
        // The texture itself is shared. The rectangle and its rotated flag go along, so a sprite
        // cut from an atlas shows the same part of it.
        copy = sprite->getTexture()
                   ? engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect(),
                                                       sprite->isTextureRectRotated())
                   : engine::Sprite::create();
    }
    if (copy)
        copyPlainTransform(child, copy);
    return copy;
}

} // namespace

// ---- geometry ----------------------------------------------------------------------------

void TGBase::setPositionWorld(const Vec2& world)
{
    // Without a parent there is no space to convert into, and the call does nothing.
    Node* node = nodeInstance();
    if (node && node->getParent())
        node->setPosition(node->getParent()->convertToNodeSpace(world));
}

Vec2 TGBase::getPositionWorld() const
{
    const Node* node = nodeInstance();
    return node ? worldPositionOf(node) : Vec2();
}

void TGBase::setPositionFromNode(const Node* other)
{
    if (other)
        setPositionWorld(worldPositionOf(other));
}

// Gives this node's position as seen from inside other, or the world position if other is null.
Vec2 TGBase::getPositionInNode(const Node* other) const
{
    const Vec2 world = getPositionWorld();
    return other ? other->convertToNodeSpace(world) : world;
}

// The reverse question to getPositionInNode: where this node must stand in its own parent to lie
// on other. With an unscaled, unrotated parent at world (100, 0) and other at world (130, 50), the
// answer is (30, 50).
Vec2 TGBase::getPositionFromNode(const Node* other) const
{
    const Node* node = nodeInstance();
    if (!node || !other)
        return Vec2();
    const Vec2 world = worldPositionOf(other);
    return node->getParent() ? node->getParent()->convertToNodeSpace(world) : world;
}

// The local scale this node needs to appear as large as other: if other has world scale 2 and this
// node's parent 4, the result is 0.5.
Vec2 TGBase::getScaleFromNode(const Node* other) const
{
    const Node* node = nodeInstance();
    return divided(worldScaleOf(other), worldScaleOf(node ? node->getParent() : nullptr));
}

// This node's size measured in other's units: world scale 3 inside a node of world scale 1.5 gives
// 2.
Vec2 TGBase::getScaleInNode(const Node* other) const { return divided(worldScaleOf(nodeInstance()), worldScaleOf(other)); }

// The local rotation that would line this node up with other. Other at 90 in the world and a
// parent at 30 give 60; a missing node counts as 0.
float TGBase::getRotationFromNode(const Node* other) const
{
    const Node* node = nodeInstance();
    const Node* parent = node ? node->getParent() : nullptr;
    return (other ? TGUtils::getNodeToWorldRotation(other) : 0.0f) -
           (parent ? TGUtils::getNodeToWorldRotation(parent) : 0.0f);
}

// Starts from this node's own world rotation, not its parent's, since the question is how it looks
// from within other.
float TGBase::getRotationInNode(const Node* other) const
{
    const Node* node = nodeInstance();
    return (node ? TGUtils::getNodeToWorldRotation(node) : 0.0f) -
           (other ? TGUtils::getNodeToWorldRotation(other) : 0.0f);
}

// Per-axis form of getRotationFromNode; followUpdate writes the two parts to the X and Y rotation
// skew.
Vec2 TGBase::getRotationFromNodeXY(const Node* other) const
{
    const Node* node = nodeInstance();
    const Node* parent = node ? node->getParent() : nullptr;
    return (other ? TGUtils::getNodeToWorldRotationXY(other) : Vec2()) -
           (parent ? TGUtils::getNodeToWorldRotationXY(parent) : Vec2());
}

Vec2 TGBase::getRotationInNodeXY(const Node* other) const
{
    const Node* node = nodeInstance();
    return (node ? TGUtils::getNodeToWorldRotationXY(node) : Vec2()) -
           (other ? TGUtils::getNodeToWorldRotationXY(other) : Vec2());
}

// ---- following ---------------------------------------------------------------------------

// The followed node is held while followed, so a followed node that goes away in the meantime
// is only skipped, never read after its end.
void TGBase::followNode(Node* target, const Vec2& offset, bool followScale, bool followRotation)
{
    Node* node = nodeInstance();
    if (!node)
        return;
    // Retaining before releasing matters when the same target is passed again: the other order
    // could destroy it in between.
    if (target)
        target->retain();
    if (_following)
        _following->release();
    // Must be read before _following is overwritten, as it decides whether a callback is already
    // scheduled.
    const bool wasFollowing = _following != nullptr;
    _following = target;
    _followOffset = offset;
    _followScale = followScale;
    _followRotation = followRotation;
    // Scheduled only on the change from no target to a target, so switching targets keeps the one
    // callback, which reads the new fields on its next run. A null target ends the following.
    if (target && !wasFollowing)
        node->schedule([this](float) { followUpdate(); }, 0.0f, kFollowKey);
    else if (!target)
        node->unschedule(kFollowKey);
}

// Runs every frame while following. It waits, without giving up the target, as long as either node
// is not running.
void TGBase::followUpdate()
{
    Node* node = nodeInstance();
    if (!node || !_following || !_following->isRunning() || !node->isRunning())
        return;
    // The offset is added after the conversion, so it is in the units of this node's parent: (0,
    // 20) stays 20 there, however the target is scaled or turned.
    const Vec2 position = getPositionFromNode(_following) + _followOffset;
    // Written only on a difference, so a still target causes no setter calls. A position set by
    // other code is pulled back on the next run.
    if (position != node->getPosition())
        node->setPosition(position);
    if (_followScale) {
        const Vec2 scale = getScaleFromNode(_following);
        if (scale.x != node->getScaleX() || scale.y != node->getScaleY())
            node->setScale(scale.x, scale.y);
    }
    if (_followRotation) {
        const Vec2 rotation = getRotationFromNodeXY(_following);
        if (rotation.x != node->getRotationSkewX())
            node->setRotationSkewX(rotation.x);
        if (rotation.y != node->getRotationSkewY())
            node->setRotationSkewY(rotation.y);
    }
}

// ---- cloning -----------------------------------------------------------------------------

TGBase* TGBase::cloneToNode(Node* target, int zOrder, bool copyHandlers, bool clonePlainChildren)
{
    Node* node = nodeInstance();
    if (!node || !target)
        return nullptr;
    // The clone is made first and its placement then overwritten, since the values it brings are
    // relative to the source's parent and not to target.
    TGBase* copy = clone(copyHandlers, clonePlainChildren);
    Node* copyNode = copy ? copy->nodeInstance() : nullptr;
    if (!copyNode)
        return nullptr;
    // Position, rotation and scale are worked out from world values, so the copy appears where the
    // source does even under a different parent. A source of world scale 3 in a target of world
    // scale 2 gets 1.5.
    copyNode->setPosition(target->convertToNodeSpace(getPositionWorld()));
    const Vec2 rotation = TGUtils::getNodeToWorldRotationXY(node) - TGUtils::getNodeToWorldRotationXY(target);
    copyNode->setRotationSkewX(rotation.x);
    copyNode->setRotationSkewY(rotation.y);
    const Vec2 scale = divided(worldScaleOf(node), worldScaleOf(target));
    copyNode->setScale(scale.x, scale.y);
    // kOwnZOrder is a marker and not a real order: it asks for the source's own z-order.
    target->addChild(copyNode, zOrder == kOwnZOrder ? node->getLocalZOrder() : zOrder);
    return copy;
}

// Toolkit children copy themselves through clone; plain ones are copied only on request. A child
// that yields no copy is left out together with everything below it.
void TGBase::cloneSubNodes(Node* src, Node* dst, bool copyHandlers, bool clonePlainChildren)
{
    if (!src || !dst)
        return;
    for (Node* child : src->getChildren()) {
        Node* copy = nullptr;
        if (TGBase* base = convertToTGBase(child)) {
            TGBase* cloned = base->clone(copyHandlers, clonePlainChildren);
            copy = cloned ? cloned->nodeInstance() : nullptr;
        } else if (clonePlainChildren) {
            copy = clonePlainNode(child);
        }
        if (copy)
            dst->addChild(copy, child->getLocalZOrder(), child->getTag());
    }
}

// Copies transform, name and state, but no children. The order inside matters, because
// setIsSelected reads fields that must be filled before it.
void TGBase::copyProperties(TGBase* src, TGBase* dst, bool copyHandlers)
{
    Node* from = src ? src->nodeInstance() : nullptr;
    Node* to = dst ? dst->nodeInstance() : nullptr;
    if (!from || !to)
        return;
    to->setScale(from->getScaleX(), from->getScaleY());
    to->setRotationSkewX(from->getRotationSkewX());
    to->setRotationSkewY(from->getRotationSkewY());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setPosition(from->getPosition());
    to->setVisible(from->isVisible());
    to->setName(from->getName());
    if (copyHandlers) {
        dst->_onTouchAble = src->_onTouchAble;
        dst->_onClick = src->_onClick;
        dst->_onDoubleClick = src->_onDoubleClick;
        dst->_onMoveEnded = src->_onMoveEnded;
        dst->_onTouchEnded = src->_onTouchEnded;
        dst->_onMoving = src->_onMoving;
        dst->_onWillMoveTo = src->_onWillMoveTo;
        dst->setMoveAble(src->_moveAble);
        dst->_horizontalMove = src->_horizontalMove;
        dst->_verticalMove = src->_verticalMove;
        dst->setClickAble(src->_clickAble);
        dst->setTouchPriority(src->_touchPriority);
        dst->setTouchSwallowsTouches(src->_swallowTouches);
        dst->_moveEffect = src->_moveEffect;
        dst->_clickEffect = src->_clickEffect;
        // The effect fields have to arrive before setIsSelected below, whose setEffect uses them.
        dst->_effectColor = src->_effectColor;
        dst->_effectOpacity = src->_effectOpacity;
        dst->_effectColorEnabled = src->_effectColorEnabled;
        dst->_effectOpacityEnabled = src->_effectOpacityEnabled;
    }
    if (src->_hasCustomTouchRect)
        dst->setCustomizeTouchRect(src->_customTouchRect, src->_customTouchRectInNode);
    // Set ahead of setIsSelected so that a selected copy shows its suffix texture at once. The
    // copy's async flag is false whatever the source has.
    if (src->_hasSelectedSuffix)
        dst->setSelectedSpriteSuffix(src->_selectedSuffix, src->_selectedSuffixFile, false);
    // Applies the look as well as the flag. _onSelected is copied only further down, so the
    // source's handler is not yet on dst while its state is being set up.
    dst->setIsSelected(src->_selected);
    if (copyHandlers) {
        dst->_zoomAble = src->_zoomAble;
        dst->_zoomMinScale = src->_zoomMinScale;
        dst->_zoomMaxScale = src->_zoomMaxScale;
        dst->_rotateAble = src->_rotateAble;
        dst->_anchorAtFingers = src->_anchorAtFingers;
        dst->_onSelected = src->_onSelected;
    }
    // Not recursive, so children already added to dst keep their own state.
    dst->setEnabled(src->isEnabled(), false);
    dst->_invisibleTouchAble = src->_invisibleTouchAble;
    dst->_relativeMove = src->_relativeMove;
    dst->_userTag = src->_userTag;
}
