/*
 * Routes button taps and the device's back and menu keys into one click handler. Buttons made by
 * addButton and an accepted back key both arrive at onMenuButtonClick, which flips the music
 * switch first and then calls the handler. Key presses pass a visibility check and a time check
 * against static key times, so an accepted press also blocks the other toolbars for a while. The
 * music button's picture is derived from the mute setting by musicButtonStatus, which runs
 * whenever either may have changed here.
 */
#include "game/dialogs/KVToolbar.h"

#include "engine/base/Create.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGButton.h"

bool KVToolbar::s_backKeyEnabled = true;
int64_t KVToolbar::s_keyBackClickedTime = KVToolbar::kNoKeyYet;
int64_t KVToolbar::s_keyMenuClickedTime = KVToolbar::kNoKeyYet;

KVToolbar* KVToolbar::create(ClickCallback onClick)
{
    return engine::finishCreate(new KVToolbar(), [&](KVToolbar* bar) { return bar->init(std::move(onClick)); });
}

KVToolbar* KVToolbar::createBackKey(Action action)
{
    KVToolbar* bar = create({});
    if (bar)
        bar->setOnBackKey(std::move(action));
    return bar;
}

bool KVToolbar::init(ClickCallback onClick)
{
    if (!TGLayer::init())
        return false;
    // Bound to the toolbar, so the listener lives, pauses and dies with it.
    auto* listener = engine::EventListenerKeyboard::create();
    // Goes through the virtual onKeyReleased, so a subclass can replace the key handling.
    listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, this);
    _onClick = std::move(onClick);
    return true;
}

void KVToolbar::resetKeyTimes()
{
    s_keyBackClickedTime = kNoKeyYet;
    s_keyMenuClickedTime = kNoKeyYet;
}

void KVToolbar::onEnter()
{
    TGLayer::onEnter();
    // The mute setting may have changed while the toolbar was off the stage, so the picture is
    // brought up to date.
    musicButtonStatus();
}

TGButton* KVToolbar::addButton(const std::string& picture, float x, float y, int tag, float scale,
                               const std::string& selectedSuffix, const std::string& selectedFile, int zOrder,
                               int touchPriority)
{
    TGButton* button = TGButton::create(picture);
    if (!button)
        return nullptr;
    button->setPosition(engine::Vec2(x, y));
    button->setScale(scale);
    // Must follow setScale, so that the saved scale is the requested one.
    button->saveCurrentScale();
    button->setTag(tag);
    if (!selectedSuffix.empty() || !selectedFile.empty())
        button->setSelectedSpriteSuffix(selectedSuffix, selectedFile);
    button->setTouchSwallowsTouches(true);
    button->setTouchPriority(touchPriority);
    button->setOnClick([this](engine::Node* node, TGTouchEvent* event) { onMenuButtonClick(node, event); });
    addChild(button, zOrder);
    // Only works after addChild, because the button is found again by its tag among the children.
    if (tag == kTagMusic)
        musicButtonStatus();
    return button;
}

TGButton* KVToolbar::getButtonByTag(int tag) const
{
    // Null also when the child with this tag is not a TGButton.
    return dynamic_cast<TGButton*>(getChildByTag(tag));
}

void KVToolbar::onMenuButtonClick(engine::Node* node, TGTouchEvent* event)
{
    if (node && node->getTag() == kTagMusic) {
        // Effects follow the music rather than flipping on their own: with music on and effects
        // muted, one click mutes both, and the next turns both on.
        const bool mute = !TGUtils::getIsBGMusicMute();
        TGUtils::setIsBGMusicMute(mute);
        TGUtils::setIsEffectMute(mute);
        musicButtonStatus();
    }
    if (_onClick)
        _onClick(node, event);
}

void KVToolbar::musicButtonStatus()
{
    TGButton* music = getButtonByTag(kTagMusic);
    if (!music)
        return;
    const std::string& on = _musicOnFile.empty() ? std::string(kDefaultMusicOn) : _musicOnFile;
    const std::string& off = _musicOffFile.empty() ? std::string(kDefaultMusicOff) : _musicOffFile;
    const std::string& wanted = TGUtils::getIsBGMusicMute() ? off : on;
    // Compared first so that repeated calls do not reload the same picture.
    if (music->getSpriteFileName() != wanted)
        music->loadSpriteTexture(wanted, false, true);
}

void KVToolbar::setMusicButtonFile(const std::string& on, const std::string& off)
{
    _musicOnFile = on;
    _musicOffFile = off;
    musicButtonStatus();
}

void KVToolbar::onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event*)
{
    // A hidden toolbar ignores keys and leaves the shared times alone, so it cannot use up a press
    // meant for another one.
    if (!TGUtils::isVisibleInParent(this))
        return;
    if (key == engine::EventKeyboard::KeyCode::Back)
        onBackKeyReleased();
    else if (key == engine::EventKeyboard::KeyCode::Menu)
        onMenuKeyReleased();
}

TGButton* KVToolbar::findBackButton() const
{
    for (const int tag : {kTagBack, kTagHome, kTagClose})
        if (TGButton* button = getButtonByTag(tag))
            return button;
    return nullptr;
}

void KVToolbar::onBackKeyReleased()
{
    TGButton* button = findBackButton();
    // Returns before the time is stored, so a toolbar with nothing to do leaves the press to
    // others.
    if (!s_backKeyEnabled || (!button && !_onBackKey))
        return;
    const int64_t now = TGUtils::millisecond();
    // After a press accepted at 10000, one at 10800 is still ignored and one at 10801 counts.
    if (now - s_keyBackClickedTime <= kKeyIntervalMs)
        return;
    // Stored before the action runs, so a toolbar that gets the same press during or after it
    // finds the interval not yet over.
    s_keyBackClickedTime = now;
    // The action may close what holds this toolbar.
    engine::RefPtr<KVToolbar> keep(this);
    // An unusable button is skipped, but the press still counts as accepted. _invisibleBackKey
    // waives the visibility test, not the enabled test.
    if (button && button->isEnabled() && (_invisibleBackKey || TGUtils::isVisibleInParent(button)))
        onMenuButtonClick(button, nullptr);
    // Runs in addition to the button's click, not instead of it.
    if (_onBackKey)
        _onBackKey();
}

void KVToolbar::onMenuKeyReleased()
{
    // The menu key has its own time, so it is not held up by a back press, and s_backKeyEnabled
    // does not affect it.
    const int64_t now = TGUtils::millisecond();
    if (now - s_keyMenuClickedTime <= kKeyIntervalMs)
        return;
    s_keyMenuClickedTime = now;
    TGUtils::callaction_void(kMenuKeyAction, "");
}
