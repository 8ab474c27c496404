/*
 * Folds and unfolds a row and a column of toolbar buttons around a main button. The lists hold
 * tags, not pointers, and buttons are looked up by tag when they are moved. openMenu and closeMenu
 * set _opened, send both lists to unfoldList or foldList with a step worked out from the main
 * button's place, then refresh its picture. foldList and unfoldList need an existing main button,
 * so their callers test for one first. Presses and outside touches lead into the same open and
 * close calls.
 */
#include "game/dialogs/KVPopupMenu.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGButton.h"

KVPopupMenu* KVPopupMenu::create(ClickCallback onClick)
{
    return engine::finishCreate(new KVPopupMenu(), [&](KVPopupMenu* menu) { return menu->init(std::move(onClick)); });
}

bool KVPopupMenu::init(ClickCallback onClick)
{
    if (!KVToolbar::init(std::move(onClick)))
        return false;
    // The back button can lie hidden in the folded menu, and the back key still has to reach it.
    setInvisibleBackKey(true);
    // Every touch that reaches the menu layer may fold the menu, and goes on to what lies behind.
    const engine::Size win = engine::Director::getInstance().getWinSize();
    setCustomizeTouchRect(engine::Rect(0, 0, win.width, win.height), false);
    setClickAble(true);
    noClickMoveEffect();
    setTouchSwallowsTouches(false);
    return true;
}

void KVPopupMenu::onEnter()
{
    KVToolbar::onEnter();
    // Entering the stage puts the buttons in their folded places at once and without a report. It
    // has to be the instant form, since an animated close does nothing on a menu that is not open.
    closeMenu(false, true);
}

bool KVPopupMenu::touchBegan(engine::Touch* touch, engine::Event*)
{
    // closeMenu returns early when the menu is already folded, so a touch is reported only if it
    // really folds something. The result is false in either case, which leaves the touch
    // unclaimed.
    if (_autoCloseMenu && isEnabled() && TGUtils::isVisibleInParent(this) && containsTouchLocation(touch))
        closeMenu(true, false);
    return false;
}

// ---- buttons -----------------------------------------------------------------------------

TGButton* KVPopupMenu::setMainButton(const std::string& picture, float x, float y, int tag, float scale,
                                     const std::string& selectedSuffix, const std::string& selectedFile, int zOrder,
                                     int touchPriority)
{
    TGButton* button = addButton(picture, x, y, tag, scale, selectedSuffix, selectedFile, zOrder, touchPriority);
    if (!button)
        return nullptr;
    _mainButtonTag = tag;
    // The content size is unscaled, so the scale is applied here: a picture 80 wide at scale 0.5
    // counts as 40 when the steps are worked out.
    _mainButtonSize = button->getContentSize() * scale;
    return button;
}

void KVPopupMenu::setMainButtonTag(int tag)
{
    // The tag is kept even if no such button exists yet; the size and the folding then wait. With
    // a button present, both lists snap to it and the menu ends up folded.
    _mainButtonTag = tag;
    if (TGButton* main = mainButton())
        _mainButtonSize = main->getContentSize() * main->getScale();
    closeMenu(false, true);
}

TGButton* KVPopupMenu::addListButton(bool horizontal, bool fixed, const std::string& picture, int tag, float scale,
                                     const std::string& selectedSuffix, const std::string& selectedFile,
                                     int touchPriority)
{
    // New buttons start on top of the main button, or at the origin when there is none yet.
    const TGButton* main = mainButton();
    const engine::Vec2 at = main ? main->getPosition() : engine::Vec2();
    TGButton* button = addButton(picture, at.x, at.y, tag, scale, selectedSuffix, selectedFile, 0, touchPriority);
    if (!button)
        return nullptr;
    std::vector<int>& list = horizontal ? _horizontalTags : _verticalTags;
    std::vector<int>& fixedList = horizontal ? _fixedHorizontalTags : _fixedVerticalTags;
    // A fixed button's tag goes into both lists: its place in the full list gives the open slot,
    // its place in the fixed list the folded one.
    list.push_back(tag);
    if (fixed)
        fixedList.push_back(tag);
    // In a folded menu the button is put in its folded place at once. In an open one it stays at
    // the main button until the menu is next folded and opened.
    if (main && !_opened)
        foldList(list, fixedList, listStep(horizontal), true);
    return button;
}

TGButton* KVPopupMenu::addHorizontalButton(const std::string& picture, int tag, float scale,
                                           const std::string& selectedSuffix, const std::string& selectedFile,
                                           int touchPriority)
{
    return addListButton(true, false, picture, tag, scale, selectedSuffix, selectedFile, touchPriority);
}

TGButton* KVPopupMenu::addVerticalButton(const std::string& picture, int tag, float scale,
                                         const std::string& selectedSuffix, const std::string& selectedFile,
                                         int touchPriority)
{
    return addListButton(false, false, picture, tag, scale, selectedSuffix, selectedFile, touchPriority);
}

TGButton* KVPopupMenu::addFixedHorizontalButton(const std::string& picture, int tag, float scale,
                                                const std::string& selectedSuffix, const std::string& selectedFile,
                                                int touchPriority)
{
    return addListButton(true, true, picture, tag, scale, selectedSuffix, selectedFile,
                         touchPriority);
}

TGButton* KVPopupMenu::addFixedVerticalButton(const std::string& picture, int tag, float scale,
                                              const std::string& selectedSuffix, const std::string& selectedFile,
                                              int touchPriority)
{
    return addListButton(false, true, picture, tag, scale, selectedSuffix, selectedFile,
                         touchPriority);
}

void KVPopupMenu::setHorizontalButtonTags(const std::vector<int>& tags)
{
    // The fixed list is left alone, so a fixed tag missing from the new list is no longer moved by
    // folding.
    _horizontalTags = tags;
    if (mainButton())
        foldList(_horizontalTags, _fixedHorizontalTags, listStep(true), true);
}

void KVPopupMenu::setVerticalButtonTags(const std::vector<int>& tags)
{
    _verticalTags = tags;
    if (mainButton())
        foldList(_verticalTags, _fixedVerticalTags, listStep(false), true);
}

// Gives the position of the first match, counted from 0, or -1: tag 8 in {5, 8, 9} gives 1.
int KVPopupMenu::getTagIndex(const std::vector<int>& list, int tag)
{
    const auto it = std::find(list.begin(), list.end(), tag);
    return it == list.end() ? -1 : int(it - list.begin());
}

void KVPopupMenu::removeItem(int tag)
{
    if (TGButton* button = getButtonByTag(tag)) {
        // In an open menu the button first folds in with the others, which takes 0.2 s, and leaves
        // after 0.5 s. closeMenu must run before the tags are erased below, or this button would
        // not be folded.
        if (_opened) {
            closeMenu(true, false);
            button->runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveDelay),
                                                       engine::RemoveSelf::create()));
        } else {
            button->removeFromParent();
        }
    }
    // Erased at once, even while the button is still waiting to leave, so reopening the menu no
    // longer moves it. Repeated tags go too.
    for (std::vector<int>* list : {&_horizontalTags, &_verticalTags, &_fixedHorizontalTags, &_fixedVerticalTags})
        list->erase(std::remove(list->begin(), list->end(), tag), list->end());
}

// ---- folding -----------------------------------------------------------------------------

engine::Vec2 KVPopupMenu::steps() const
{
    const TGButton* main = mainButton();
    if (!main)
        return engine::Vec2();
    const engine::Size win = engine::Director::getInstance().getWinSize();
    // The position is relative to the parent, so it is turned into world coordinates before it is
    // compared with the window's middle.
    const engine::Vec2 world = main->getParent() ? main->getParent()->convertToWorldSpace(main->getPosition())
                                                 : main->getPosition();
    // With a space of 10 and a main button 80 wide, dx is 90. In a 960 wide window a main button
    // at x 100 steps by +90, one at x 900 by -90; exactly in the middle the step is negative.
    const float dx = float(_buttonSpace) + _mainButtonSize.width;
    const float dy = float(_buttonSpace) + _mainButtonSize.height;
    return engine::Vec2(world.x < win.width / 2 ? dx : -dx, world.y < win.height / 2 ? dy : -dy);
}

engine::Vec2 KVPopupMenu::listStep(bool horizontal) const
{
    const engine::Vec2 step = steps();
    return horizontal ? engine::Vec2(step.x, 0) : engine::Vec2(0, step.y);
}

void KVPopupMenu::unfoldList(const std::vector<int>& list, const engine::Vec2& step)
{
    // From home x 100 with step 90 the buttons go to 190, 280 and so on. A tag without a button is
    // skipped before the position advances, so it leaves no gap.
    engine::Vec2 at = mainButton()->getPosition();
    for (const int tag : list) {
        TGButton* button = getButtonByTag(tag);
        if (!button)
            continue;
        at = at + step;
        // A fold still under way ends by hiding the button, so it must be stopped before the
        // button is shown and sent out.
        button->stopActionByTag(kMoveActionTag);
        button->setVisible(true);
        engine::Action* move = engine::EaseBackOut::create(engine::MoveTo::create(kMoveDuration, at));
        move->setTag(kMoveActionTag);
        button->runAction(move);
    }
}

void KVPopupMenu::foldList(const std::vector<int>& list, const std::vector<int>& fixed, const engine::Vec2& step,
                           bool instant)
{
    const TGButton* main = mainButton();
    const engine::Vec2 home = main->getPosition();
    for (int i = 0; i < int(list.size()); ++i) {
        TGButton* button = getButtonByTag(list[size_t(i)]);
        // The main button may be listed itself; it must neither move nor be hidden.
        if (!button || button == main)
            continue;
        // Buttons that are not fixed (k is -1) go home. The second fixed one (k is 1) goes two
        // steps out: from x 100 with step 90 to 280.
        const int k = getTagIndex(fixed, list[size_t(i)]);
        const engine::Vec2 target = k < 0 ? home : home + step * float(k + 1);
        button->stopActionByTag(kMoveActionTag);
        if (instant) {
            button->setPosition(target);
            if (k < 0)
                button->setVisible(false);
            // Stacks the buttons beneath the main one, earlier entries on top: with the main
            // button at 0 they get -1, -2, -3.
            button->setLocalZOrder(main->getLocalZOrder() - 1 - i);
            continue;
        }
        // Hiding comes after the move, so the button is seen sliding in; fixed buttons stay
        // visible.
        engine::Action* move = k < 0 ? static_cast<engine::Action*>(engine::Sequence::create(
                                           engine::MoveTo::create(kMoveDuration, target), engine::Hide::create()))
                                     : engine::MoveTo::create(kMoveDuration, target);
        // The tag sits on the whole sequence, so stopping it by tag cancels the hiding as well.
        move->setTag(kMoveActionTag);
        button->runAction(move);
    }
}

void KVPopupMenu::openMenu(bool notify)
{
    if (_opened || !mainButton())
        return;
    // Set before refreshMainItem, which chooses the picture from it, and before the report, so the
    // callback sees the new state.
    _opened = true;
    unfoldList(_horizontalTags, listStep(true));
    unfoldList(_verticalTags, listStep(false));
    refreshMainItem();
    if (notify)
        reportMain();
}

void KVPopupMenu::closeMenu(bool notify, bool instant)
{
    // An animated close of a folded menu does nothing and reports nothing. An instant one goes
    // through even when folded, which is how buttons are put in place after a change.
    if ((!_opened && !instant) || !mainButton())
        return;
    _opened = false;
    foldList(_horizontalTags, _fixedHorizontalTags, listStep(true), instant);
    foldList(_verticalTags, _fixedVerticalTags, listStep(false), instant);
    refreshMainItem();
    if (notify)
        reportMain();
}

void KVPopupMenu::toggleMenu(bool notify)
{
    if (_opened)
        closeMenu(notify, false);
    else
        openMenu(notify);
}

void KVPopupMenu::refreshMainItem()
{
    TGButton* main = mainButton();
    if (!main)
        return;
    if (_opened)
        main->loadSpriteTextureAddSuffix("_", kOpenedSuffix, false);
    else
        main->loadSpriteTextureRemoveSuffix(std::string("_") + kOpenedSuffix, false);
}

// Calls the toolbar's handler directly; going through this class's own override would toggle the
// menu again.
void KVPopupMenu::reportMain() { KVToolbar::onMenuButtonClick(mainButton(), nullptr); }

void KVPopupMenu::onMenuButtonClick(engine::Node* node, TGTouchEvent* event)
{
    // Toggled without a report, because the call below already passes the press on; otherwise it
    // would be reported twice. The menu has changed state by the time that call runs.
    if (node && node == mainButton())
        toggleMenu(false);
    KVToolbar::onMenuButtonClick(node, event);
}
