/*
 * Runs a modal dialog from show to close over a fading mask. init stores the content's scale,
 * position, rotation and opacity and leaves it disabled; show enables it and starts the
 * animations, and close disables it again before anything else. That enabled flag is what close,
 * the back key and the touch test use to tell an open dialog from a closing one. Hiding and
 * removal run as delayed actions on the dialog itself, apart from the content's animation.
 */
#include "game/dialogs/KVModalDialog.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "game/dialogs/KVToolbar.h"
#include "game/platform/TGUtils.h"

namespace {

engine::Size windowSize() { return engine::Director::getInstance().getWinSize(); }

} // namespace

KVModalDialog* KVModalDialog::create(TGBase* content, bool removeOnClose)
{
    return engine::finishCreate(new KVModalDialog(),
                                [&](KVModalDialog* dialog) { return dialog->init(content, removeOnClose); });
}

bool KVModalDialog::init(TGBase* content, bool removeOnClose)
{
    if (!content || !content->nodeInstance() || !TGLayer::init())
        return false;
    _maskOpacity = kDefaultMaskOpacity;
    _maskDuration = kDefaultMaskDuration;
    _removeOnClose = removeOnClose;
    _onShown = {};
    _onClose = {};
    _shown = false;
    setVisible(false);

    // The whole window is the dialog's: touches outside the content stop here.
    const engine::Size win = windowSize();
    setCustomizeTouchRect(engine::Rect(0, 0, win.width, win.height), false);
    noClickMoveEffect();
    setClickAble(true);
    setTouchSwallowsTouches(true);

    _maskLayer = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 255));
    if (!_maskLayer)
        return false;
    _maskLayer->setOpacity(0);
    addChild(_maskLayer, kMaskZOrder);

    _content = content;
    _contentNode = content->nodeInstance();
    // The show and close animations work from these saved values, so they must be taken before the
    // first animation changes the node.
    content->saveCurrentScale();
    content->saveCurrentPosition();
    content->saveCurrentRotation();
    content->saveCurrentOpacity();
    content->setClickAble(true);
    content->noClickMoveEffect();
    content->setTouchSwallowsTouches(true);
    content->setSavedEnabled(true);
    // The saved state is enabled but the current one is not: until show restores it, close and
    // invokeOrClose return at once.
    content->setEnabled(false);
    addChild(_contentNode, kContentZOrder);

    setKeyEscapeClose(true);
    return true;
}

// ---- show --------------------------------------------------------------------------------

void KVModalDialog::show(KVModalDialogAnimationType type) { show(int(type)); }

void KVModalDialog::show(int type)
{
    if (isVisible())
        return;
    _animationType = type;
    _shown = false;
    // The content stays hidden until the animation's Show action, by which time it has been set to
    // its starting scale.
    _contentNode->setVisible(false);
    _content->restoreSavedEnabled();
    setVisible(true);
    coverWindowWithMask();
    doShowMaskLayer();
    doShowAnimation(type);
}

void KVModalDialog::coverWindowWithMask()
{
    const engine::Size win = windowSize();
    const engine::Vec2 a = convertToNodeSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = convertToNodeSpace(engine::Vec2(win.width, win.height));
    // A mirrored or rotated dialog can swap the converted corners, so the lower and upper bounds
    // are sorted out for each axis.
    const engine::Vec2 low(std::min(a.x, b.x), std::min(a.y, b.y));
    const engine::Vec2 high(std::max(a.x, b.x), std::max(a.y, b.y));
    _maskLayer->setIgnoreAnchorPointForPosition(false);
    _maskLayer->setAnchorPoint(engine::Vec2(0, 0));
    _maskLayer->setPosition(low);
    _maskLayer->changeWidthAndHeight(high.x - low.x, high.y - low.y);
}

void KVModalDialog::fadeMaskTo(uint8_t opacity)
{
    // A close during the fade-in would otherwise leave two fades working on the same opacity; the
    // new one starts from the value reached so far.
    _maskLayer->stopAllActions();
    _maskLayer->runAction(engine::FadeTo::create(_maskDuration, opacity));
}

void KVModalDialog::doShowMaskLayer() { fadeMaskTo(_maskOpacity); }

void KVModalDialog::doShowAnimation(int type)
{
    // Scales are relative to the saved ones. With a saved scale of 0.8, Pop starts at 0.4 and goes
    // through 0.96 and 0.64 back to 0.8 in 0.4 seconds; Zoom goes from 0.4 to 0.8 in 0.5 seconds,
    // overshooting on the way.
    const float sx = _content->getSavedScaleX(), sy = _content->getSavedScaleY();
    _contentNode->stopAllActions();
    _contentNode->setScale(sx * 0.5f, sy * 0.5f);
    if (type != int(KVModalDialogAnimationType::Pop) && type != int(KVModalDialogAnimationType::Zoom))
        return;
    _content->runActionFadeInSavedOpacity(0.3f, 0.0f, false, 0, false);
    // Being last in the sequence, this makes isShown true only once the content has reached its
    // full scale.
    auto* shown = engine::CallFunc::create([this] { onDialogShown(); });
    if (type == int(KVModalDialogAnimationType::Pop)) {
        _contentNode->runAction(engine::Sequence::create(
            {engine::Show::create(), engine::ScaleTo::create(0.2f, sx * 1.2f, sy * 1.2f),
             engine::ScaleTo::create(0.1f, sx * 0.8f, sy * 0.8f), engine::ScaleTo::create(0.1f, sx, sy), shown}));
    } else {
        _contentNode->runAction(engine::Sequence::create(
            {engine::Show::create(), engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, sx, sy)), shown}));
    }
}

void KVModalDialog::onDialogShown()
{
    _shown = true;
    if (_onShown)
        _onShown(this);
}

// ---- close -------------------------------------------------------------------------------

void KVModalDialog::close(int type)
{
    if (!_content || !_content->isEnabled())
        return;
    // A callback may let go of the dialog.
    engine::RefPtr<KVModalDialog> keep(this);
    // Disabling comes before the closed callback, so a callback that calls close again returns at
    // the guard above.
    _content->setEnabled(false);
    // This must precede doCloseHide, whose delayed hide and removal run on this same node and
    // would be cancelled with the rest.
    stopAllActions();
    doHideMaskLayer();
    doEventClosed();
    doCloseHide();
    doCloseAnimation(type == -1 ? _animationType : type);
}

void KVModalDialog::doHideMaskLayer() { fadeMaskTo(0); }

void KVModalDialog::doEventClosed()
{
    if (_onClose)
        _onClose(this);
}

void KVModalDialog::doCloseHide()
{
    // The 0.6 seconds outlast both close animations (Pop 0.4, Zoom 0.5), and removal follows 0.1
    // seconds later. A mask duration above 0.6 is cut off by the hide. Until then the dialog still
    // counts as visible, so show is ignored.
    runAction(engine::Sequence::create(engine::DelayTime::create(kHideDelay), engine::Hide::create()));
    if (_removeOnClose)
        runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveDelay), engine::RemoveSelf::create()));
}

void KVModalDialog::doCloseAnimation(int type)
{
    const float sx = _content->getSavedScaleX(), sy = _content->getSavedScaleY();
    // Also cancels an unfinished show sequence, so a dialog closed that early does not report
    // "shown".
    _contentNode->stopAllActions();
    if (type == int(KVModalDialogAnimationType::Pop)) {
        _content->runActionFadeOut(0.2f, 0.0f, false, 0, false);
        _contentNode->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.2f, sx * 1.3f, sy * 1.3f), engine::ScaleTo::create(0.2f, sx * 0.1f, sy * 0.1f),
             engine::Hide::create()}));
    } else if (type == int(KVModalDialogAnimationType::Zoom)) {
        _content->runActionFadeOut(0.2f, 0.3f, false, 0, false);
        _contentNode->runAction(engine::Sequence::create(
            engine::Spawn::create({engine::FadeOut::create(0.5f),
                                   engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.5f))}),
            engine::Hide::create()));
    }
}

// ---- back key and outside clicks ---------------------------------------------------------

void KVModalDialog::invokeOrClose()
{
    // A dialog that is closing (or not shown) takes no more presses.
    if (!_content || !_content->isEnabled())
        return;
    engine::Node* button = TGUtils::findChildByTag(_contentNode, kTagOwnerClose);
    if (!button)
        button = TGUtils::findChildByTag(_contentNode, kTagClose);
    TGBase* base = TGBase::convertToTGBase(button);
    // Without a toolkit button that has a click handler, the dialog closes by itself with the
    // animation of the last show.
    if (!base || !base->getOnClick()) {
        close(-1);
        return;
    }
    // A disabled or hidden close button blocks the back key too: the dialog stays open.
    if (!base->isEnabled() || !TGUtils::isVisibleInParent(button))
        return;
    // The handler may remove the button or replace its callback while running, so the node is held
    // and the callback is called from a copy.
    engine::RefPtr<engine::Node> keep(button);
    const TouchCallback handler = base->getOnClick();
    handler(button, nullptr);
}

void KVModalDialog::setKeyEscapeClose(bool close)
{
    // Repeating the same setting does nothing. Switching off clears the pointer, so that switching
    // on later creates a new key.
    if (close && !_backKey) {
        _backKey = KVToolbar::createBackKey([this] { invokeOrClose(); });
        if (_backKey)
            addChild(_backKey, kBackKeyZOrder);
    } else if (!close && _backKey) {
        _backKey->removeFromParent();
        _backKey = nullptr;
    }
}

void KVModalDialog::setClickOutsideClose(bool close)
{
    // Shares the single click handler with setOnClickOutside, so the later call wins; passing
    // false also removes a handler set there.
    setOnClick(close ? TouchCallback([this](engine::Node*, TGTouchEvent*) { invokeOrClose(); }) : TouchCallback());
    setClickAble(true);
}

void KVModalDialog::setOnClickOutside(TouchCallback handler)
{
    setOnClick(std::move(handler));
    setClickAble(true);
}

// Returns false inside the content of an open dialog, leaving that touch to the content. Other
// touches go to TGBase, which works with the full-window touch rectangle set in init.
bool KVModalDialog::touchBegan(engine::Touch* touch, engine::Event* event)
{
    if (!isVisible() || !isEnabled())
        return false;
    // A closing content takes no touch; the dialog still keeps it from the scene behind.
    if (_content->isEnabled() && _contentNode->isVisible() &&
        _content->getContentRectInWorld().containsPoint(touch->getLocation()))
        return false;
    return TGBase::touchBegan(touch, event);
}
