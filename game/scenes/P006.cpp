#include "game/scenes/P006.h"

#include <algorithm>

#include "game/data/Common.h"
#include "game/data/FontsSingle.h"
#include "game/layout/TGLayerJson.h"
#include "game/layout/TGLayerJsonPreload.h"
#include "game/salon/Model.h"
#include "game/scenes/LevelPreDiaLayer.h"
#include "game/scenes/Loading.h"
#include "game/scenes/P005Base.h"
#include "game/scenes/PLoader.h"
#include "game/scenes/SceneGlobals.h"
#include "game/toolkit/TGSprite.h"

namespace {

const PLoader s_loader(GameNumberCustomer, &P006::createSceneNode, &P006::asyncLoadSceneResource);

// The level handed on to level styling; it must outlive this scene.
int s_nextLevel = 1;

} // namespace

void P006::asyncLoadSceneResource() { TGLayerJsonPreload::getInstance()->asyncPreload(LevelPreDiaLayer::kLayoutFile); }

bool P006::init()
{
    if (!PBase::init())
        return false;
    setName(getGameName());
    levelIndex = P005Base::levelFromData(_sceneData, 1);
    // The customer keeps the design's proportions on a short screen too; the room fills beside her.
    addBackdrop(P005Base::kBackdropFile, P005Base::kBackdropZOrder);
    model = Model::createWithSkin(ModelSkinOne);
    if (model) {
        model->setName("model");
        model->setPosition(winSize.width / 2.0f, winSize.height / 2.0f);
        model->setScale(TO_SCALE_HEIGHT);
        model->refreshModelObject(levelIndex, true);
        addChild(model, kModelZOrder);
    }
    levelPreDia = LevelPreDiaLayer::create();
    if (levelPreDia) {
        levelPreDia->initShowInfo(levelIndex);
        hangBubbleFromTop();
        addChild(levelPreDia, kRequestZOrder);
    }
    nextButton = TGSprite::create(kNextFile);
    if (nextButton) {
        nextButton->setName("next");
        nextButton->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
        nextButton->setPosition(winSize.width - 5.0f, winSize.height - 5.0f);
        nextButton->setOnClick([this](engine::Node*, TGTouchEvent*) { gotoNextScene(); });
        menuLayer->addChild(nextButton);
        FontsSingle::getInstance()->initLabelIntoCenterNode(nextButton, "fid_button_next", engine::Vec2());
    }
    return true;
}

void P006::hangBubbleFromTop()
{
    // The bubble's layout is drawn for the design height with its bubble just under the band of
    // the menu and next buttons; it hangs from the top of the screen, shrinks with the customer
    // on a short screen, and the buttons' band keeps its height.
    engine::Node* bubble = levelPreDia ? levelPreDia->getLayout() : nullptr;
    if (!bubble)
        return;
    const float scale = std::min(1.0f, TO_SCALE_HEIGHT);
    bubble->setIgnoreAnchorPointForPosition(false);
    bubble->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    bubble->setPosition(visibleRect.getMidX(), visibleRect.getMaxY() - kTopButtonsBand * (1.0f - scale));
    bubble->setScale(scale);
}

void P006::startGame()
{
    runActionDelay(kAutoNextSeconds, [this] { gotoNextScene(); });
}

void P006::gotoNextScene()
{
    if (!isEnabled())
        return;
    setEnabled(false, true);
    ++_switches;
    Common::sound->play("Common:button");
    s_nextLevel = levelIndex;
    Loading::gotoScene(GameNumberCopy, &s_nextLevel);
}
