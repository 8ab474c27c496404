/*
 * Builds a centred dialog from a layout file and wires its two named buttons. A press passes
 * takePress, runs the button's callback and then closeMySelf, which plays the sound and starts the
 * base class's close. The base class's enabled flag on the content decides whether presses still
 * count.
 */
#include "game/dialogs/FBModalDialog.h"

#include "engine/base/Create.h"
#include "engine/scene/Director.h"
#include "game/data/Common.h"
#include "game/dialogs/KVDialogLayout.h"
#include "game/layout/TGLayerJson.h"
#include "game/toolkit/TGSprite.h"

FBModalDialog* FBModalDialog::create(const std::string& file)
{
    return engine::finishCreate(new FBModalDialog(), [&](FBModalDialog* dialog) { return dialog->init(file.c_str()); });
}

bool FBModalDialog::init(const char* file)
{
    // Both callbacks are cleared here, so they have to be set after init.
    _onConfirmButton = {};
    _onCloseButton = {};
    if (!file || !initFromJsonFile(file))
        return false;
    initButtonEvent();
    return true;
}

bool FBModalDialog::initFromJsonFile(const char* file)
{
    // Holds the layout until the base init has added it as a child; _layoutJson is a plain pointer
    // that relies on that parent.
    engine::RefPtr<TGLayerJson> layout(KVDialogLayout::read(file));
    if (!layout)
        return false;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->setIgnoreAnchorPointForPosition(false);
    layout->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    if (!KVModalDialog::init(layout.get(), true))
        return false;
    _layoutJson = layout.get();
    return true;
}

void FBModalDialog::initButtonEvent()
{
    if (TGSprite* close = _layoutJson->getSubSprite(kCloseName)) {
        // With this tag invokeOrClose finds the button for the back key and calls its handler with
        // a null event.
        close->setTag(kTagClose);
        close->setOnClick([this](engine::Node* node, TGTouchEvent* event) { onClickClose(node, event); });
    }
    if (TGSprite* confirm = _layoutJson->getSubSprite(kConfirmName))
        confirm->setOnClick([this](engine::Node* node, TGTouchEvent* event) { onClickConfirm(node, event); });
}

void FBModalDialog::show(KVModalDialogAnimationType type)
{
    // Tested here as well as in the base class, so that an ignored show plays no sound.
    if (isVisible())
        return;
    Common::sound->play(kShowSound);
    KVModalDialog::show(type);
}

bool FBModalDialog::takePress(engine::Node* node)
{
    TGBase* base = TGBase::convertToTGBase(node);
    // A second press of the same button, or a press while the dialog closes, does nothing.
    if (!base || !base->isClickAble() || !getContentBase()->isEnabled())
        return false;
    base->setClickAble(false);
    return true;
}

void FBModalDialog::onClickClose(engine::Node* node, TGTouchEvent*)
{
    if (!takePress(node))
        return;
    // The callback may drop the last outside reference, and closeMySelf still needs the dialog
    // afterwards.
    engine::RefPtr<FBModalDialog> keep(this);
    doEventClickClose();
    closeMySelf();
}

void FBModalDialog::onClickConfirm(engine::Node* node, TGTouchEvent*)
{
    if (!takePress(node))
        return;
    engine::RefPtr<FBModalDialog> keep(this);
    doEventClickConfirm();
    closeMySelf();
}

void FBModalDialog::doEventClickClose()
{
    if (_onCloseButton)
        _onCloseButton(this);
}

void FBModalDialog::doEventClickConfirm()
{
    if (_onConfirmButton)
        _onConfirmButton(this);
}

void FBModalDialog::closeMySelf()
{
    Common::sound->play(kCloseSound);
    close(-1);
    engine::Director::getInstance().purgeCachedData();
}
