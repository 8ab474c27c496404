/*
 * Adds a target picture to the styling scene and moves it between the window's middle and a
 * corner. init reads the level, lets the base build, then adds target and mask and hides the
 * tools. After startGame's delay the target shrinks; from then on taps choose between
 * playTargetAction and playTargetMiddle, which turn touches off, animate and give control back in
 * a closing callback. Large or small is not stored but read from the target's position, and a
 * running move is found by its action tag.
 */
#include "game/scenes/P004Copy.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/data/Common.h"
#include "game/dialogs/KVPopupMenu.h"
#include "game/layout/TGLayerJson.h"
#include "game/layout/TGLayerJsonPreload.h"
#include "game/platform/TGUtils.h"
#include "game/salon/Model.h"
#include "game/salon/ModelState.h"
#include "game/salon/ToolScrollView.h"
#include "game/scenes/CompleteDialog.h"
#include "game/scenes/PLoader.h"
#include "game/scenes/SceneGlobals.h"
#include "game/toolkit/TGSprite.h"

bool P004Copy::s_firstCopyEntry = true;

namespace {

const PLoader s_loader(GameNumberCopy, &P004Copy::createSceneNode, nullptr);

std::string numbered(const char* format, int n)
{
    char text[96];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// Positions reached by animation are floats, so a gap under one unit counts as the same place.
bool near(const engine::Vec2& a, const engine::Vec2& b) { return a.distance(b) < 1.0f; }

} // namespace

void P004Copy::asyncLoadSceneResource() { TGLayerJsonPreload::getInstance()->asyncPreload(kTargetFile); }

std::string P004Copy::toolJsonForLevel(int level)
{
    // Level 2 gives "game/json/p002_tool_level2.json"; level 4, 0 or -1 falls to the shared
    // kToolCopyFile.
    return level >= 1 && level <= 3 ? numbered(kToolLevelFormat, level) : kToolCopyFile;
}

// P005Base::init calls this override, so levelIndex has to be set by then; its initial -1 would
// pick the shared picker.
std::string P004Copy::getToolJson() const { return toolJsonForLevel(levelIndex); }

std::string P004Copy::reactionVoice(int stars)
{
    if (stars <= 0)
        return "P003:model00";
    if (stars == 1)
        return "P003:model01";
    if (stars == 2)
        return "P003:model02";
    // Three stars and anything higher share this voice, as zero and anything lower share the
    // first.
    return "P003:model03";
}

bool P004Copy::init()
{
    // The level decides the picker, so it is known before the styling scene builds.
    levelIndex = levelFromData(_sceneData, 1);
    if (!P005Base::init())
        return false;
    setName(getGameName());
    initTarget();
    refreshModel();
    if (s_firstCopyEntry)
        showLastToolPage();
    return true;
}

void P004Copy::refreshModel()
{
    if (model)
        model->refreshModelObject(levelIndex, true);
}

TGSprite* P004Copy::getBackground() const { return model ? model->getPicture("bg") : nullptr; }

void P004Copy::initTarget()
{
    targetTip = TGLayerJson::create(kTargetFile);
    if (targetTip) {
        targetTip->setName("targetTip");
        // A centred anchor makes the position mean the picture's middle, so turning and scaling
        // happen around that point.
        targetTip->setIgnoreAnchorPointForPosition(false);
        targetTip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        targetTip->setPosition(winSize.width / 2.0f, winSize.height / 2.0f);
        // The saved position is the corner: playTargetAction moves there, and onTargetPictureClick
        // compares with it to tell that the target is small.
        targetTip->setSavedPosition(engine::Vec2(kCornerX, kCornerY));
        targetTip->noClickMoveEffect();
        targetTip->setCustomizeTouchRect(engine::Rect(0, 0, 768, 1363));
        targetTip->setOnClick([this](engine::Node*, TGTouchEvent*) { onTargetLayerClick(); });
        // In its corner the layer's full-window touch area would cover the tools beside it;
        // there only its picture takes taps.
        targetTip->setOnTouchAble([this](engine::Node*, TGTouchEvent*) { return isTargetLarge(); });
        addChild(targetTip, kTargetZOrder);
        if (TGSprite* picture = targetTip->getSubSprite("target")) {
            // Level 7 asks for target07.png. If that sprite can't be created, the layout's own
            // picture stays; the click is attached after the swap, to whichever picture is in
            // place.
            const std::string file = numbered("game/p002_hair/target/target%02i.png", levelIndex);
            if (TGSprite* shown = TGSprite::create(file)) {
                targetTip->replaceSubNode("target", shown, true);
                picture = shown;
            }
            picture->setName("target");
        }
        targetTip->setSubNodeOnClick("target", [this](engine::Node*, TGTouchEvent*) { onTargetPictureClick(); });
    }
    targetMask = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 0));
    if (targetMask) {
        targetMask->setName("targetMask");
        targetMask->setOpacity(kMaskOpacity);
        addChild(targetMask, kMaskZOrder);
    }
    // The tools stay hidden until onTargetShrunk shows them.
    setToolsShown(false);
}

void P004Copy::setTargetTouchable(bool touchable)
{
    if (targetTip)
        targetTip->setEnabled(touchable, true);
    if (popupMenu)
        popupMenu->setEnabled(touchable, true);
}

void P004Copy::startGame()
{
    P005Base::startGame();
    Common::sound->play("P003:tip02");
    // Touches are off during the wait, so a tap can't start a move before the delayed one.
    setTargetTouchable(false);
    runActionDelay(kShrinkDelay, [this] { playTargetAction(); });
}

bool P004Copy::isTargetLarge() const
{
    return targetTip && near(targetTip->getPosition(), engine::Vec2(winSize.width / 2.0f, winSize.height / 2.0f));
}

bool P004Copy::isTargetMoving() const { return targetTip && targetTip->getActionByTag(kTargetMoveTag); }

void P004Copy::playTargetAction()
{
    if (!targetTip)
        return;
    Common::sound->play("Common:besmall");
    // Drops a move still under way, so two moves never pull at the target together.
    targetTip->stopAllActions();
    setTargetTouchable(false);
    if (targetMask)
        targetMask->runAction(engine::FadeTo::create(kMoveSeconds, 0));
    // Move, turn and scale run side by side for kMoveSeconds, and only then does the callback
    // fire. The full -360 degree turn ends at the angle it began with.
    auto* move = engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kMoveSeconds, targetTip->getSavedPosition()),
                              engine::RotateBy::create(kMoveSeconds, -360.0f),
                              engine::ScaleTo::create(kMoveSeconds, kCornerScale)),
        engine::CallFunc::create([this] { onTargetShrunk(); }));
    move->setTag(kTargetMoveTag);
    targetTip->runAction(move);
}

void P004Copy::onTargetShrunk()
{
    // Hidden only after the fade has finished; onTargetLayerClick also relies on the mask's
    // visibility.
    if (targetMask)
        targetMask->setVisible(false);
    setToolsShown(true);
    setTargetTouchable(true);
    // The scroll hint waits until here because the picker is hidden before this point.
    if (s_firstCopyEntry) {
        s_firstCopyEntry = false;
        runPageScrollAction();
    }
}

void P004Copy::playTargetMiddle()
{
    if (!targetTip)
        return;
    Common::sound->play("Common:bebig");
    setToolsShown(false);
    if (popupMenu)
        popupMenu->setEnabled(false, true);
    targetTip->stopAllActions();
    targetTip->setEnabled(false, true);
    if (targetMask) {
        // onTargetShrunk made the mask invisible, so it must be made visible again for the fade to
        // show.
        targetMask->setVisible(true);
        targetMask->runAction(engine::FadeTo::create(kMoveSeconds, kMaskOpacity));
    }
    // The callback restores touches only; the tools stay away while the target is large.
    auto* move = engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kMoveSeconds, engine::Vec2(winSize.width / 2.0f, winSize.height / 2.0f)),
                              engine::RotateBy::create(kMoveSeconds, -360.0f), engine::ScaleTo::create(kMoveSeconds, 1.0f)),
        engine::CallFunc::create([this] { setTargetTouchable(true); }));
    move->setTag(kTargetMoveTag);
    targetTip->runAction(move);
}

// Changes the position alone: scale, mask and touch state stay as they are. The tag makes
// isTargetMoving report this move too, so taps are refused until it ends.
void P004Copy::playTargetJsonAction(const engine::Vec2& point)
{
    if (!targetTip)
        return;
    targetTip->stopAllActions();
    auto* move = engine::EaseBackOut::create(engine::MoveTo::create(0.3f, point));
    move->setTag(kTargetMoveTag);
    targetTip->runAction(move);
}

bool P004Copy::canTakeTargetClick() const
{
    // Without a picker or a current tool state, only the target's own movement can refuse the tap.
    ModelState* state = toolScrollView ? toolScrollView->getNowModelState() : nullptr;
    if (state && state->getIsPlayAni())
        return false;
    return !isTargetMoving();
}

void P004Copy::onTargetLayerClick()
{
    if (!canTakeTargetClick())
        return;
    if (isTargetLarge() && targetMask && targetMask->isVisible())
        playTargetAction();
}

void P004Copy::onTargetPictureClick()
{
    // The movement check comes first, so a tap refused by it never reaches canClick.
    if (!canTakeTargetClick() || !TGUtils::canClick("clickTarget", kTargetClickMs))
        return;
    // A target resting at neither place ignores the tap.
    if (near(targetTip->getPosition(), targetTip->getSavedPosition()))
        playTargetMiddle();
    else if (isTargetLarge())
        playTargetAction();
}

void P004Copy::onSnapshotBefore()
{
    P005Base::onSnapshotBefore();
    if (targetTip)
        targetTip->setVisible(false);
}

void P004Copy::onSnapshotClosed()
{
    P005Base::onSnapshotClosed();
    if (targetTip)
        targetTip->setVisible(true);
}

void P004Copy::onClickCompleted(engine::Node* node, TGTouchEvent* event)
{
    if (!isEnabled())
        return;
    P005Base::onClickCompleted(node, event);
    setEnabled(false, true);
    g_playMainSoundIndex = 1;
    // The stars are counted at once for the voice; the dialog follows after kDialogDelay, with the
    // scene already disabled against a second tap.
    const int stars = CompleteDialog::getStarNumber(this);
    // The base has just played the button sound, so it may ring out while other sounds make way
    // for the reaction.
    Common::sound->stopAllExcept({"Common:button"});
    Common::sound->play(reactionVoice(stars));
    runActionDelay(kDialogDelay, [this] { CompleteDialog::showDialog(this); });
}
