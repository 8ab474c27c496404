/*
 * Sets up the welcome scene, from which play leads to the main scene, and turns its customer
 * pictures on a timer. init() prepares the layout and the toolbar, while startGame() adds what
 * belongs to a running scene: title sound, notification, device-side buttons and the timer. Those
 * buttons are not nodes of the scene, so they have to be taken away explicitly when it leaves.
 * modelIndex, counted from 1, is shared by init() and switchModel() and names the visible
 * customer.
 */
#include "game/scenes/P001.h"

#include "engine/actions/Actions.h"
#include "game/data/Common.h"
#include "game/data/CommonTemplate.h"
#include "game/data/FontsSingle.h"
#include "game/dialogs/KVToolbar.h"
#include "game/layout/TGLayerJson.h"
#include "game/layout/TGLayerJsonPreload.h"
#include "game/platform/KVLocalNotification.h"
#include "game/platform/TGUtils.h"
#include "game/scenes/Loading.h"
#include "game/scenes/PLoader.h"
#include "game/scenes/SceneGlobals.h"
#include "game/scenes/SceneSettings.h"
#include "game/scenes/TestGameMenu.h"
#include "game/toolkit/TGButton.h"

namespace {

// Ties the scene number to its factory and its preload function, the pair Loading fetches through
// PLoader when it switches here.
const PLoader s_loader(GameNumberWelcome, &P001::createSceneNode, &P001::asyncLoadSceneResource);

std::string platformSetting(const char* name)
{
    // The key is the platform prefix, a colon and the name; a missing record yields an empty
    // string rather than an error.
    const CommonTemplate* record =
        ConfigDataTemplate<CommonTemplate>::Tem(std::string(CommonTemplate::kPlatform) + ":" + name);
    return record ? record->text : "";
}

std::string modelName(int index)
{
    char name[16];
    // Two digits with a leading zero, as in the layout: 1 gives "model01".
    std::snprintf(name, sizeof name, "model%02i", index);
    return name;
}

} // namespace

void P001::asyncLoadSceneResource() { TGLayerJsonPreload::getInstance()->asyncPreload(kLayoutFile); }

bool P001::storeHasParentsButton(const std::string& store) { return store != "China_Telecom"; }

// A store not named in these two checks gets both buttons. "Huawei_InTouch" keeps the parents'
// button but loses this one, and "China_Telecom" loses both.
bool P001::storeHasInfoButton(const std::string& store)
{
    return store != "Huawei_InTouch" && store != "China_Telecom";
}

bool P001::init()
{
    if (!PBase::init())
        return false;
    modelIndex = 1;
    initSceneJson(kLayoutFile);
    if (sceneJson) {
        if (TGButton* play = sceneJson->getSubButton("play")) {
            play->setNormalAniType(TGButton::NormalAniBreath);
            sceneJson->setSubNodeOnClick("play", [](engine::Node*, TGTouchEvent*) {
                Common::sound->play("Common:button");
                // The sign-in button is hidden at the click itself, before the fade to the loading
                // screen begins.
                TGUtils::callaction_void(kHideSignInAction, "");
                Loading::gotoScene(GameNumberMain, nullptr);
            });
        }
        // Leaves one customer visible whatever the layout file shows by default; absent nodes are
        // skipped.
        for (int i = 1; i <= kModels; ++i)
            if (engine::Node* model = sceneJson->getSubNode(modelName(i)))
                model->setVisible(i == modelIndex);
    }
    g_isWelcomeIntoMain = true;
    initToolbar();
    return true;
}

void P001::initToolbar()
{
    // A second call keeps the existing toolbar instead of stacking another on top.
    if (toolbar)
        return;
    toolbar = KVToolbar::create([this](engine::Node* node, TGTouchEvent* event) { onToolbarClick(node, event); });
    if (!toolbar)
        return;
    toolbar->setName("welcomeToolbar");
    addChild(toolbar, 10);
    const std::string store = TGUtils::getPlatformStoreName();
    const float left = visibleOrigin.x, bottom = visibleOrigin.y;
    const float right = visibleRect.getMaxX(), top = visibleRect.getMaxY();

    if (storeHasParentsButton(store)) {
        // The anchor set below makes this point the button's top right corner. When the visible
        // area is centred in the window, the sum lands 20 inside its right edge: a window 1000
        // wide with 50 hidden on each side gives 1000 - 50 - 20 = 930, and the edge is at 950.
        if (TGButton* parents = toolbar->addButton("button/forParents.png", winSize.width - left - 20, top - 20,
                                                   kTagParents)) {
            parents->setName("toolParents");
            parents->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
            FontsSingle::getInstance()->initLabelIntoCenterNode(parents, "fid_button_forparents", engine::Vec2());
        }
    }
    if (TGButton* awards = toolbar->addButton("button/show.png", left + 10, bottom + 20, kTagAwards)) {
        awards->setName("toolAwards");
        awards->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    }
    if (storeHasInfoButton(store)) {
        if (TGButton* info = toolbar->addButton("button/uiButton014.png", left + 180, bottom + 20, kTagInfo)) {
            info->setName("toolInfo");
            info->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        }
    }
    const bool small = TGUtils::isSmallScreen();
    // Measured to the button's bottom right corner: 115 from the right and 25 up, or 275 and 45 on
    // a small screen.
    const float musicX = right - 115 - (small ? 160 : 0), musicY = bottom + 25 + (small ? 20 : 0);
    toolbar->setMusicButtonFile("button/uiButton015.png", "button/uiButton016.png");
    // Made with the picture of the current sound setting: a button made from the 4 x 4
    // "base/none.png" would keep that size when the toolbar gives it its picture.
    const char* musicPicture = TGUtils::getIsBGMusicMute() ? "button/uiButton016.png" : "button/uiButton015.png";
    if (TGButton* music = toolbar->addButton(musicPicture, musicX, musicY, kTagMusic)) {
        music->setName("toolMusic");
        music->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    }
    toolbar->musicButtonStatus();
}

void P001::onToolbarClick(engine::Node* node, TGTouchEvent*)
{
    // A null node counts as tag 0, which matches no button and falls through to the default.
    switch (node ? node->getTag() : 0) {
    case kTagAwards:
        Common::sound->play("Common:button");
        TGUtils::showAwardDialog(platformSetting("THIS_APP_ID"), SceneSettings::kAwardsPage);
        break;
    case kTagInfo:
        showInfoDialog();
        break;
    case kTagParents:
        Common::sound->play("Common:button");
        if (DEBUG_APP)
            TestGameMenu::show();
        else
            TGUtils::showForParentDialog(platformSetting("THIS_APP_ID"), SceneSettings::kParentsPage);
        break;
    default:
        break; // the music switch is the toolbar's own
    }
}

void P001::startGame()
{
    Common::sound->play("P001:title");
    KVLocalNotification::registerNotification();
    showMoreGameButton();
    // The delay comes first in the sequence, so the first customer stands a full 10 s before the
    // first change and a round of three takes 30 s.
    auto* turn = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kModelSeconds), engine::CallFunc::create([this] { switchModel(); })));
    turn->setTag(kModelSwitchTag);
    runAction(turn);
}

void P001::switchModel()
{
    if (sceneJson)
        if (engine::Node* model = sceneJson->getSubNode(modelName(modelIndex)))
            model->setVisible(false);
    // The index moves on even when the layout or a node is missing, so one absent picture leaves a
    // gap in the round but does not stop it.
    modelIndex = modelIndex >= kModels ? 1 : modelIndex + 1;
    if (sceneJson)
        if (engine::Node* model = sceneJson->getSubNode(modelName(modelIndex)))
            model->setVisible(true);
}

void P001::showMoreGameButton()
{
    TGUtils::showMoreGameButton(-1, -1, 74, 74, platformSetting("THIS_APP_ID"), SceneSettings::kMakerAppsPage, 0, '1');
    TGUtils::callaction_void(kShowSignInAction, "");
}

void P001::hideMoreGameButton()
{
    TGUtils::hideMoreGameButton();
    TGUtils::callaction_void(kHideSignInAction, "");
}

void P001::onExitTransitionDidStart()
{
    // Done as the leaving transition starts, so the device-side buttons do not stay over the fade.
    // After a click on play the sign-in button is told to hide a second time.
    hideMoreGameButton();
    PBase::onExitTransitionDidStart();
}
