// TGBase: the pressed, selected, disabled and grey looks, user data and saved properties.

#include "engine/actions/Actions.h"
#include "engine/render/ProgramCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/TGActions.h"
#include "game/toolkit/TGBase.h"
#include "game/toolkit/TGEffectProgramCache.h"

using engine::Node;

// ---- looks -------------------------------------------------------------------------------

void TGBase::setEffect(bool on)
{
    // The texture swap, the tint and the opacity are independent, and each is skipped unless it
    // was set up. Switching off removes the suffix that switching on added.
    if (_hasSelectedSuffix) {
        if (on)
            loadSpriteTextureAddSuffix(_selectedSuffix, _selectedSuffixFile, _selectedSuffixAsync);
        else
            loadSpriteTextureRemoveSuffix(_selectedSuffix, _selectedSuffixAsync);
    }
    // Off means white and 255 rather than remembered values: a node tinted red before selection is
    // white afterwards.
    if (_effectColorEnabled)
        setColorAndChildren(on ? _effectColor : engine::Color3B::WHITE);
    if (_effectOpacityEnabled)
        setOpacityAndChildren(on ? _effectOpacity : 255);
}

// There is no check for an unchanged value, so the look and the hook run on each call.
// copyProperties relies on this to apply the look to a fresh copy. The flag is set first, so
// doEventSelected already sees the new state.
void TGBase::setIsSelected(bool selected)
{
    _selected = selected;
    setEffect(selected);
    doEventSelected(selected);
}

// Only stores the names; the texture changes at the next setEffect. Call it before setIsSelected
// if the new look must show at once.
void TGBase::setSelectedSpriteSuffix(const std::string& suffix, const std::string& file, bool async)
{
    _hasSelectedSuffix = true;
    _selectedSuffix = suffix;
    _selectedSuffixFile = file;
    _selectedSuffixAsync = async;
}

void TGBase::setDisabledSpriteSuffix(const std::string& suffix, const std::string& file)
{
    _hasDisabledSuffix = true;
    _disabledSuffix = suffix;
    _disabledSuffixFile = file;
}

// Sets the opacity here and below. Toolkit children recurse and decide by their own cascade
// setting, while plain children get the value without any descent into their subtree.
void TGBase::setOpacityAndChildren(uint8_t opacity)
{
    Node* node = nodeInstance();
    if (!node)
        return;
    node->setOpacity(opacity);
    // A cascading node already passes its opacity down. Setting the children as well would count
    // it twice: 128 on both would show a child at about 64.
    if (node->isCascadeOpacityEnabled())
        return;
    for (Node* child : node->getChildren()) {
        if (TGBase* base = convertToTGBase(child))
            base->setOpacityAndChildren(opacity);
        else
            child->setOpacity(opacity);
    }
}

void TGBase::setColorAndChildren(const engine::Color3B& color)
{
    Node* node = nodeInstance();
    if (!node)
        return;
    node->setColor(color);
    // As with opacity, a cascading node tints its children itself, so the walk ends here.
    if (node->isCascadeColorEnabled())
        return;
    for (Node* child : node->getChildren()) {
        if (TGBase* base = convertToTGBase(child))
            base->setColorAndChildren(color);
        else
            child->setColor(color);
    }
}

// The flag is stored even when there is no node. The recursion runs through toolkit children only,
// so a toolkit object below a plain node is not reached.
void TGBase::setEnabled(bool enabled, bool recursive)
{
    _enabled = enabled;
    Node* node = nodeInstance();
    if (!recursive || !node)
        return;
    for (Node* child : node->getChildren())
        if (TGBase* base = convertToTGBase(child))
            base->setEnabled(enabled, true);
}

void TGBase::setGrayEnabled(bool gray, bool recursive)
{
    Node* node = nodeInstance();
    // Leaving before _grayEnabled changes keeps the flag equal to what was really applied, so a
    // later call with a node still takes effect.
    if (!node)
        return;
    engine::Program* program = gray ? TGEffectProgramCache::getGrayProgram() : nullptr;
    // The comparison guards this node only. The children below are visited even when the state
    // here is unchanged, which brings a child added since the last call into line.
    if (gray != _grayEnabled) {
        _grayEnabled = gray;
        // No program is the engine's standard sprite program.
        node->setProgram(program);
    }
    if (!recursive)
        return;
    for (Node* child : node->getChildren()) {
        if (TGBase* base = convertToTGBase(child))
            base->setGrayEnabled(gray, true);
        else if (dynamic_cast<engine::Sprite*>(child))
            child->setProgram(program);
    }
}

// ---- user data ---------------------------------------------------------------------------

void TGBase::setUserRef(engine::Ref* ref)
{
    if (ref == _userRef)
        return;
    // The new object is retained before the old one is released, because the old one may hold the
    // last reference to the new one. Null simply drops the old object.
    if (ref)
        ref->retain();
    if (_userRef)
        _userRef->release();
    _userRef = ref;
}

// ---- saved properties --------------------------------------------------------------------

void TGBase::saveCurrentPosition()
{
    if (const Node* node = nodeInstance())
        _savedPosition = node->getPosition();
}

void TGBase::restoreSavedPosition() { restoreSavedPosition(0.0f); }

// A duration of zero or less sets the position at once; a positive one moves there by an action,
// so the node is not yet in place when this returns.
void TGBase::restoreSavedPosition(float duration)
{
    Node* node = nodeInstance();
    if (!node)
        return;
    if (duration <= 0.0f)
        node->setPosition(_savedPosition);
    else
        node->runAction(engine::MoveTo::create(duration, _savedPosition));
}

// Runs disable or enable, wait, move, enable or disable, then the callback. The first state
// already holds during the delay: with a delay of 0.5 and a duration of 0.3, enabledAfter is
// applied at 0.8 s and fn follows it. Returns null without a node.
engine::Action* TGBase::restoreSavedPosition(float duration, bool enabledDuring, bool enabledAfter, bool recursive,
                                             float delay, std::function<void()> fn)
{
    Node* node = nodeInstance();
    if (!node)
        return nullptr;
    return node->runAction(engine::Sequence::create(
        {TGActionSetEnabled::create(enabledDuring, recursive), engine::DelayTime::create(delay),
         engine::MoveTo::create(duration, _savedPosition), TGActionSetEnabled::create(enabledAfter, recursive),
         engine::CallFunc::create(fn ? std::move(fn) : [] {})}));
}

// Both axes are kept, so an uneven scale survives. TGButton saves here on entering and builds its
// animations on the result.
void TGBase::saveCurrentScale()
{
    if (const Node* node = nodeInstance()) {
        _savedScaleX = node->getScaleX();
        _savedScaleY = node->getScaleY();
    }
}

void TGBase::restoreSavedScale(float duration)
{
    Node* node = nodeInstance();
    if (!node)
        return;
    if (duration <= 0.0f)
        node->setScale(_savedScaleX, _savedScaleY);
    else
        node->runAction(engine::ScaleTo::create(duration, _savedScaleX, _savedScaleY));
}

void TGBase::saveCurrentZOrder()
{
    if (const Node* node = nodeInstance())
        _savedZOrder = node->getLocalZOrder();
}

void TGBase::restoreSavedZOrder()
{
    if (Node* node = nodeInstance())
        node->setLocalZOrder(_savedZOrder);
}

// The global order is kept as a whole number, so 2.5 is restored as 2.
void TGBase::saveCurrentGlobalZOrder()
{
    if (const Node* node = nodeInstance())
        _savedGlobalZOrder = int(node->getGlobalZOrder());
}

void TGBase::restoreSavedGlobalZOrder()
{
    if (Node* node = nodeInstance())
        node->setGlobalZOrder(float(_savedGlobalZOrder));
}

void TGBase::saveCurrentRotation()
{
    if (const Node* node = nodeInstance())
        _savedRotation = node->getRotation();
}

void TGBase::restoreSavedRotation(float duration)
{
    Node* node = nodeInstance();
    if (!node)
        return;
    if (duration <= 0.0f)
        node->setRotation(_savedRotation);
    else
        node->runAction(engine::RotateTo::create(duration, _savedRotation));
}

// Recursive means this object and its direct toolkit children, since they are called with false.
// The restore and set variants below reach equally far, unlike setEnabled, which goes on down.
void TGBase::saveCurrentEnabled(bool recursive)
{
    _savedEnabled = isEnabled();
    Node* node = nodeInstance();
    if (!recursive || !node)
        return;
    for (Node* child : node->getChildren())
        if (TGBase* base = convertToTGBase(child))
            base->saveCurrentEnabled(false);
}

void TGBase::restoreSavedEnabled(bool recursive)
{
    // Not recursive on purpose: a recursive call would overwrite each child's flag with the
    // parent's, while the loop below gives each child its own saved one.
    setEnabled(_savedEnabled, false);
    Node* node = nodeInstance();
    if (!recursive || !node)
        return;
    for (Node* child : node->getChildren())
        if (TGBase* base = convertToTGBase(child))
            base->restoreSavedEnabled(false);
}

// Changes only what a later restoreSavedEnabled will apply; the current state stays as it is.
void TGBase::setSavedEnabled(bool enabled, bool recursive)
{
    _savedEnabled = enabled;
    Node* node = nodeInstance();
    if (!recursive || !node)
        return;
    for (Node* child : node->getChildren())
        if (TGBase* base = convertToTGBase(child))
            base->setSavedEnabled(enabled, false);
}

void TGBase::saveCurrentVisible()
{
    if (const Node* node = nodeInstance())
        _savedVisible = node->isVisible();
}

void TGBase::restoreSavedVisible()
{
    if (Node* node = nodeInstance())
        node->setVisible(_savedVisible);
}

void TGBase::saveCurrentOpacity()
{
    if (const Node* node = nodeInstance())
        _savedOpacity = node->getOpacity();
}

// Affects this node alone and does not walk the children as setOpacityAndChildren does.
void TGBase::restoreSavedOpacity(float duration)
{
    Node* node = nodeInstance();
    if (!node)
        return;
    if (duration <= 0.0f)
        node->setOpacity(_savedOpacity);
    else
        node->runAction(engine::FadeTo::create(duration, _savedOpacity));
}

void TGBase::saveCurrentProperties()
{
    saveCurrentPosition();
    saveCurrentRotation();
    saveCurrentScale();
    saveCurrentZOrder();
    saveCurrentGlobalZOrder();
    saveCurrentVisible();
    // Children keep whatever enabled state they saved earlier.
    saveCurrentEnabled(false);
    saveCurrentOpacity();
}
