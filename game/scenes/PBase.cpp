/*
 * Builds the furniture that scene layers share and runs their common flows: menu, music, photo and
 * information dialog. init() takes the geometry from the director first, because the menu, the
 * layout and the backdrop are placed by it, and then hangs the popup menu in menuLayer. When the
 * entering fade is done, onEnterTransitionDidFinish() starts the music, calls startGame() and
 * schedules a cache purge. Menu taps are told apart by tag and lead to a scene switch, the photo
 * flow or the dialog; taps in the photo frame and the dialog are told apart by name. Subclasses
 * steer this through getGameNumber() and the virtual hooks.
 */
#include "game/scenes/PBase.h"

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/media/Label.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/FadeTransition.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/Common.h"
#include "game/data/CommonTemplate.h"
#include "game/data/FontsSingle.h"
#include "game/data/MessageTemplate.h"
#include "game/dialogs/KVDialogLayout.h"
#include "game/dialogs/KVModalDialog.h"
#include "game/dialogs/KVPopupMenu.h"
#include "game/dialogs/KVSnapshotLayerJson.h"
#include "game/layout/TGLayerJson.h"
#include "game/platform/TGUtils.h"
#include "game/scenes/Loading.h"
#include "game/scenes/PUtils.h"
#include "game/scenes/SceneGlobals.h"
#include "game/scenes/SceneSettings.h"
#include "game/scenes/TestGameMenu.h"
#include "game/toolkit/TGButton.h"
#include "game/toolkit/TGSkeletonDataCache.h"
#include "game/toolkit/TGSprite.h"

namespace {

constexpr float kMenuInset = 60.0f;
constexpr int kMainButtonZOrder = 100;
constexpr float kPurgeDelay = 0.1f;

// A missing record gives an empty string, so callers pass the result straight on without a null
// check.
std::string message(const std::string& key)
{
    const MessageTemplate* record = ConfigDataTemplate<MessageTemplate>::Tem(key);
    return record ? record->text : std::string();
}

// The record key is the platform constant, a colon and the name. As in message(), a missing record
// gives an empty string.
std::string platformSetting(const std::string& name)
{
    const CommonTemplate* record = ConfigDataTemplate<CommonTemplate>::Tem(std::string(CommonTemplate::kPlatform) + ":" + name);
    return record ? record->text : std::string();
}

// Every menu button looks and presses the same way.
TGButton* styleMenuButton(TGButton* button, const char* name)
{
    // Null is passed through, so a call can wrap the menu's add functions directly and its result
    // can still be tested.
    if (!button)
        return nullptr;
    button->setName(name);
    button->setScale(1.0f);
    button->setClickAniType(TGButton::ClickAniPress);
    button->noClickMoveEffect();
    return button;
}

// Uses nothing of the scene that scheduled it, just the two shared instances.
void dropUnusedCaches()
{
    TGSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    engine::Director::getInstance().purgeCachedData();
}

} // namespace

// ---- building ------------------------------------------------------------------------------

bool PBase::init()
{
    if (!TGLayer::init())
        return false;
    engine::Director& director = engine::Director::getInstance();
    winSize = director.getWinSize();
    visibleSize = director.getVisibleSize();
    visibleOrigin = director.getVisibleOrigin();
    visibleRect = engine::Rect(visibleOrigin, visibleSize);

    // Both layers must exist before initPopupMenu() runs, since it adds the menu to menuLayer
    // without a check.
    menuLayer = TGLayer::create();
    bottomLayer = TGLayer::create();
    if (!menuLayer || !bottomLayer)
        return false;
    menuLayer->setName("menuLayer");
    bottomLayer->setName("bottomLayer");
    menuLayer->saveCurrentPosition();
    bottomLayer->saveCurrentPosition();
    addChild(menuLayer, kOverlayZOrder);
    addChild(bottomLayer, kOverlayZOrder);

    // getGameNumber() is virtual, so this choice belongs in init(): in the base constructor the
    // subclass's id could not be asked for yet.
    if (getGameNumber() == GameNumberWelcome) {
        // The device side decides about leaving the game.
        KVToolbar* backKey = KVToolbar::createBackKey([] { TGUtils::callaction_void(kLeaveGameAction, ""); });
        if (!backKey)
            return false;
        backKey->setName("backKey");
        addChild(backKey);
    } else {
        initPopupMenu();
    }
    return true;
}

std::string PBase::getGameName() const { return Common::getGameName(getGameNumber()); }

// Once a layout is loaded, a further call does nothing, even with another file. A failed load is
// logged and leaves sceneJson null, so callers must test it, and a later call may try again.
void PBase::initSceneJson(const char* file)
{
    if (sceneJson || !file)
        return;
    sceneJson = TGLayerJson::create(file);
    if (!sceneJson) {
        engine::Log::debug("TGUtils", "%s: %s", "initSceneJson", file);
        return;
    }
    // With the anchor in the middle and in force, the layout sits on the window's centre and
    // scales around it.
    sceneJson->setIgnoreAnchorPointForPosition(false);
    sceneJson->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sceneJson->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2));
    sceneJson->setScale(TO_SCALE_WIDTH);
    addChild(sceneJson);
}

engine::Sprite* PBase::addBackdrop(const char* file, int zOrder)
{
    engine::Sprite* backdrop = file ? engine::Sprite::create(file) : nullptr;
    if (!backdrop)
        return nullptr;
    const engine::Size size = backdrop->getContentSize();
    // An empty picture would make the scale below divide by zero.
    if (size.width <= 0.0f || size.height <= 0.0f)
        return nullptr;
    backdrop->setName("backdrop");
    // The larger of the two ratios covers both directions. A 480x400 picture in a 960x640 area has
    // the ratios 2 and 1.6; scaled by 2 it measures 960x800 and hangs over by 80 above and below.
    backdrop->setScale(std::max(visibleSize.width / size.width, visibleSize.height / size.height));
    backdrop->setPosition(visibleRect.getMidX(), visibleRect.getMidY());
    addChild(backdrop, zOrder);
    return backdrop;
}

void PBase::initPopupMenu()
{
    if (popupMenu)
        return;
    // The callback holds a plain pointer to this scene, so the menu must not outlive it. The tags
    // given to the buttons below are what onPopupMenuClick() switches on.
    popupMenu = KVPopupMenu::create([this](engine::Node* node, TGTouchEvent* event) { onPopupMenuClick(node, event); });
    if (!popupMenu)
        return;
    popupMenu->setName("popupMenu");
    popupMenu->setAutoCloseMenu(true);
    const float top = visibleRect.getMaxY();
    // The position counts from the visible area, not the window: with an origin of (0, 0) and a
    // visible size of 960x640 the button goes to (60, 580).
    styleMenuButton(popupMenu->setMainButton("button/menu.png", visibleOrigin.x + kMenuInset, top - kMenuInset,
                                             kTagMenuMain, 1.0f, "", "", kMainButtonZOrder),
                    "menuMain");

    const int id = getGameNumber();
    styleMenuButton(popupMenu->addHorizontalButton("button/home.png", kTagMenuHome), "menuHome");
    // Back leads to the salon, so the salon itself gets no such button.
    if (id != GameNumberMain)
        styleMenuButton(popupMenu->addHorizontalButton("button/back.png", kTagMenuBack), "menuBack");

    styleMenuButton(popupMenu->addVerticalButton("button/music_on.png", kTagMenuMusic), "menuMusic");
    if (id == GameNumberFree || id == GameNumberCopy)
        styleMenuButton(popupMenu->addVerticalButton("button/camera.png", kTagMenuCamera), "menuCamera");
    const std::string store = TGUtils::getPlatformStoreName();
    // For these two store names the information button is left out, so code and scripts cannot
    // count on "menuInfo" being there.
    if (store != "Huawei_InTouch" && store != "China_Telecom")
        styleMenuButton(popupMenu->addVerticalButton("button/rate.png", kTagMenuInfo), "menuInfo");

    if (TGUtils::isMoreGameEnabled()) {
        // The label is laid into the button, so it is made just when the button exists.
        if (TGButton* more = styleMenuButton(
                popupMenu->setVerticalMoreGameButton("button/moregame.png", kTagMenuMoreGame), "menuMoreGame"))
            FontsSingle::getInstance()->initLabelIntoCenterNode(more, "fid_button_moregame", engine::Vec2(9.0f, -8.5f));
    }
    popupMenu->setMusicButtonFile("button/music_on.png", "button/music_off.png");
    popupMenu->saveCurrentPosition();
    menuLayer->addChild(popupMenu, kOverlayZOrder);
}

// ---- life cycle ----------------------------------------------------------------------------

void PBase::onEnterTransitionDidFinish()
{
    // An override has to call this one, or the scene gets neither music nor startGame(). The purge
    // comes 0.1 s later, after startGame() has run, so what that call has put to use is no longer
    // unused by then.
    TGLayer::onEnterTransitionDidFinish();
    playGameBgMusic();
    startGame();
    runActionDelay(kPurgeDelay, dropUnusedCaches);
}

void PBase::playGameBgMusic()
{
    const int id = getGameNumber();
    const char* key = id == GameNumberWelcome ? "BGM:bgm_home" : id == GameNumberMain ? "BGM:bgm_main" : "BGM:bgm_hair";
    Common::sound->playBackgroundMusic(key, -1.0f);
}

std::string PBase::savePhotoFrame() { return ""; }

PBase* PBase::getRunningSceneBase()
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // During a fade the running scene is the transition itself, and the layer looked for is in the
    // scene it brings in. The cast is unchecked, so it relies on the transitions in use being
    // FadeTransition objects.
    if (scene && scene->isTransition())
        scene = static_cast<engine::FadeTransition*>(scene)->getInScene();
    // Covers both cases: no scene running yet, and a transition without an incoming scene.
    if (!scene)
        return nullptr;
    // Looks at direct children and takes the first match; a PBase nested deeper is not found.
    for (engine::Node* child : scene->getChildren())
        if (auto* base = dynamic_cast<PBase*>(child))
            return base;
    return nullptr;
}

// ---- the popup menu ------------------------------------------------------------------------

void PBase::onPopupMenuClick(engine::Node* node, TGTouchEvent*)
{
    if (!node)
        return;
    switch (node->getTag()) {
    case kTagMenuMain:
        Common::sound->play("Common:button");
        break;
    case kTagMenuHome:
        Common::sound->play("Common:button");
        Loading::gotoScene(GameNumberWelcome, nullptr);
        break;
    case kTagMenuBack: {
        Common::sound->play("Common:button");
        const int id = getGameNumber();
        // The index is written before the switch, so it is in place when the salon is built. It is
        // 1 coming from the copy or customer scene and 2 from the free scene; other scenes leave
        // its value as it was.
        if (id == GameNumberCopy || id == GameNumberCustomer)
            g_playMainSoundIndex = 1;
        else if (id == GameNumberFree)
            g_playMainSoundIndex = 2;
        Loading::gotoScene(GameNumberMain, nullptr);
        break;
    }
    case kTagMenuCamera:
        if (TGUtils::canClick("camera", kPhotoClickIntervalMs))
            showSnapshot(nullptr);
        break;
    case kTagMenuInfo:
        showInfoDialog();
        break;
    case kTagMenuMoreGame:
        TGUtils::umengEvent0("moregame");
        // A debug build opens the developer's menu here in place of the promotion panel.
        if (DEBUG_APP)
            TestGameMenu::show();
        else
            TGUtils::showMoreGameDialog(platformSetting("THIS_APP_ID"), SceneSettings::kMakerAppsPage);
        break;
    default:
        // The music button switches the music itself.
        break;
    }
}

// ---- the photo -----------------------------------------------------------------------------

void PBase::onSnapshotBefore()
{
    // The welcome scene has no popup menu, so the pointer may be null here and in
    // onSnapshotClosed().
    if (popupMenu)
        popupMenu->setVisible(false);
}

void PBase::onSnapshotClosed()
{
    if (popupMenu)
        popupMenu->setVisible(true);
}

// The order matters: the menu is hidden and the logo and frame are added before the capture, and
// both pictures are taken off right after it, so they are in the photo but do not stay on the
// stage. The menu stays hidden until the close button of the photo frame is tapped.
void PBase::showSnapshot(const char* framePicture)
{
    onSnapshotBefore();
    Common::sound->play("Common:camera");
    // The two earlier tips are stopped first so that they do not sound over the new one.
    Common::sound->stop("P003:tip01");
    Common::sound->stop("P003:tip04");
    Common::sound->play("P003:tip05");

    // A null path becomes an empty string, which means no frame. The copy also serves as the
    // texture key at the end.
    const std::string frameFile = framePicture ? framePicture : "";
    TGSprite* frame = nullptr;
    if (!frameFile.empty() && (frame = TGSprite::create(frameFile))) {
        const float width = frame->getContentSize().width;
        // Scaled by width alone, with the height following: a frame 480 wide in a 960 wide area is
        // doubled. It starts at the bottom left corner of the visible area.
        if (width > 0.0f)
            frame->setScale(visibleSize.width / width);
        frame->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        frame->setPosition(visibleOrigin);
        addChild(frame, kPhotoOverlayZOrder);
    }
    TGSprite* logo = TGSprite::create(kLogoFile);
    if (logo) {
        logo->setName("photoLogo");
        logo->setScale(TO_SCALE_WIDTH);
        logo->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
        logo->setPosition(engine::Vec2(visibleRect.getMaxX() - 20.0f, visibleOrigin.y + 20.0f));
        addChild(logo, kPhotoOverlayZOrder);
    }

    // Capturing the parent takes in whatever hangs beside this layer too; a layer without a parent
    // is captured alone.
    engine::Node* stage = getParent() ? getParent() : this;
    engine::Texture* photo = TGUtils::captureScreen(stage, true);
    // A failed capture and a frame that cannot be shown both end as a null snapshot, so the code
    // below needs one test for the two.
    KVSnapshotLayerJson* snapshot = photo ? KVSnapshotLayerJson::snapShow(kSnapshotFile, photo, nullptr, 0) : nullptr;
    if (snapshot) {
        // Holds a plain pointer to this scene, which must still exist when a button is tapped.
        snapshot->setOnButtonClick([this](engine::Node* node, TGTouchEvent* event) { onSnapshotClick(node, event); });
        snapshot->setButtonLabelString("text1", message("snapshot:share"));
        snapshot->setButtonLabelString("text2", message("snapshot:email"));
        snapshot->setButtonLabelString("text3", message("snapshot:photos"));
        snapshot->setButtonLabelString("text4", message("snapshot:album"));
    } else {
        engine::Log::debug("TGUtils", "%s: %s", "showSnapshot", "the photo could not be taken");
    }

    if (logo)
        logo->removeFromParent();
    if (frame) {
        frame->removeFromParent();
        // The texture is dropped by its file name, after its sprite has left the stage. Otherwise
        // a later frame picture written to the same path could be shown with the old cached image.
        engine::TextureCache::getInstance().removeTextureForKey(frameFile);
    }
    // Runs whether or not the photo succeeded, and before onSnapshotClosed() in the failure case,
    // so an override must not assume there is a photo.
    onSnapshotAfter();
    // Without a frame to close, nothing would bring the menu back.
    if (!snapshot)
        onSnapshotClosed();
}

void PBase::onSnapshotClick(engine::Node* node, TGTouchEvent*)
{
    if (!node)
        return;
    // The button numbers go with the labels "text1" to "text4" set in showSnapshot(); a change of
    // order has to be made in both places.
    const std::string& name = node->getName();
    if (name == "button1")
        shareLastScreenShot();
    else if (name == "button2")
        emailLastScreenShot();
    else if (name == "button3")
        saveToDeviceAlbum();
    else if (name == "button4")
        saveToGameAlbum();
    else if (name == "close") {
        Common::sound->play("Common:close");
        onSnapshotClosed();
    }
}

void PBase::shareLastScreenShot()
{
    Common::sound->play("Common:button");
    // The photo is written when sharing is tapped; an empty path means that failed, and nothing is
    // shared.
    const std::string path = TGUtils::saveLastScreenShot(true, false);
    if (path.empty()) {
        engine::Log::debug("TGUtils", "%s: %s", "sharePhoto", "the photo could not be saved");
        return;
    }
    TGUtils::sharePhoto(path, "", SceneSettings::kShareApplicationId);
}

void PBase::emailLastScreenShot()
{
    Common::sound->play("Common:button");
    // The callback captures nothing of the scene, so it does not matter to it whether the scene
    // still exists when the answer comes. Any answer but "2" ends it before a file is written.
    TGUtils::showMessage3Button(0, message("show:title"), message("show:text"), message("show:buttonCancel"),
                                message("show:buttonOk"), "", [](int, const std::string& button) {
                                    if (button != "2")
                                        return;
                                    std::string text = platformSetting("EMAIL_SHARE");
                                    // The placeholder is filled before the photo's path is added,
                                    // so a path containing "%s" would stay as it is. The path is
                                    // appended without a separator; one that is wanted has to end
                                    // the configured text.
                                    TGUtils::replace(text, "%s", platformSetting("THIS_APP_STORE_URL_LONG"));
                                    const std::string path = TGUtils::saveLastScreenShot(true, false);
                                    if (path.empty()) {
                                        engine::Log::debug("TGUtils", "%s: %s", "sharePhoto",
                                                           "the photo could not be saved");
                                        return;
                                    }
                                    text += path;
                                    TGUtils::umengEvent0("sharePhoto");
                                    TGUtils::callaction_void(kComposeEmailAction, text);
                                });
}

void PBase::saveToDeviceAlbum()
{
    // The interval is asked for under this button's own key; the camera and the game album use
    // others.
    if (!TGUtils::canClick("photos", kPhotoClickIntervalMs))
        return;
    Common::sound->play("Common:button");
    TGUtils::umengEvent0("SaveToPhotos");
    if (TGUtils::saveLastScreenShotToSystemAlbum(kDeviceAlbumName, true, false).empty())
        engine::Log::debug("TGUtils", "%s: %s", "saveToPhotos", "the photo could not be saved");
}

void PBase::saveToGameAlbum()
{
    if (!TGUtils::canClick("savedToApp", kPhotoClickIntervalMs))
        return;
    // Taking a number puts it into the album; a photo that cannot be written must not take a
    // slot (or push out the oldest photo), so the album is put back then.
    const std::vector<int> before = PUtils::getSavedPhotoSequence();
    const std::string path = PUtils::getSavedPhotosFilePath();
    if (!path.empty()) {
        if (PUtils::savedToAlbumPhoto(path)) {
            TGUtils::showMessage("", FontsSingle::getInstance()->getValueFromFontsTemplate("fid_save_to_album"));
        } else {
            engine::Log::debug("TGUtils", "%s: %s", "savedToAlbumPhoto", "the photo could not be saved");
            // If the album held photos 1 and 2 and this one took number 3, writing the earlier
            // list back leaves 1 and 2.
            PUtils::savedSequenece(before);
        }
    }
    // Sounds for a failed save as well; just a tap inside the interval stays silent.
    Common::sound->play("Common:button");
}

// ---- the information dialog ----------------------------------------------------------------

void PBase::showInfoDialog()
{
    // One dialog at a time: the pointer is set when it opens and cleared by the close callback
    // below.
    if (_infoDialog)
        return;
    Common::sound->play("Common:popup");
    TGLayerJson* layout = KVDialogLayout::read(kInfoDialogFile);
    if (!layout)
        return;
    layout->setIgnoreAnchorPointForPosition(false);
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2));
    fillInfoDialog(layout);

    KVModalDialog* dialog = KVModalDialog::create(layout, true);
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    // The layer's own parent comes first because during a fade the running scene is the
    // transition, not the scene this layer belongs to.
    engine::Node* parent = getParent() ? getParent() : running;
    if (!dialog || !parent)
        return;
    // A dialog closes once: a second tap on close while it goes does nothing.
    auto closing = std::make_shared<bool>(false);
    // The flag is shared because this handler and the close callback are stored separately and
    // outlive this function, yet must see the same value.
    layout->setSubNodeOnClick("close", [dialog, closing](engine::Node*, TGTouchEvent*) {
        if (*closing)
            return;
        *closing = true;
        Common::sound->play("Common:close");
        dialog->close(-1);
    });
    // Each handler captures its own copy of the name, so it does not depend on the loop variable.
    for (const char* name : {"like_us", "contact_us", "rate_us"}) {
        const std::string key = name;
        layout->setSubNodeOnClick(key, [this, key](engine::Node*, TGTouchEvent*) { onInfoDialogClick(key); });
    }
    // Setting the flag here too makes the close button inert when the dialog was closed some other
    // way.
    dialog->setOnDialogClose([this, closing](KVModalDialog*) {
        *closing = true;
        _infoDialog = nullptr;
    });
    // The handlers and the pointer are in place before the dialog is shown, so a close coming as
    // early as show() is not overwritten by a stale pointer.
    _infoDialog = dialog;
    parent->addChild(dialog);
    dialog->show(KVModalDialogAnimationType::Pop);
}

// Missing nodes are tolerated: a row without a label is skipped, and without "text_limited" the
// texts are set but not fitted.
void PBase::fillInfoDialog(TGLayerJson* layout)
{
    if (engine::Node* close = layout->getSubNode("close"))
        close->setTag(KVModalDialog::kTagOwnerClose);
    // The limit is the node's size as scaled in the layout; abs() keeps it positive for a mirrored
    // node.
    const engine::Node* limit = layout->getSubNode("text_limited");
    const engine::Size limitSize = limit ? engine::Size(limit->getContentSize().width * std::abs(limit->getScaleX()),
                                                        limit->getContentSize().height * std::abs(limit->getScaleY()))
                                         : engine::Size();
    for (const char* name : {"contact_us", "like_us", "rate_us"}) {
        engine::Node* holder = layout->getSubNode(name);
        auto* label = holder ? dynamic_cast<engine::Label*>(holder->getChildByName("text")) : nullptr;
        if (!label)
            continue;
        label->setString(message(std::string("info:") + name));
        if (!limit)
            continue;
        // Measured after setString(), since the text decides the size. A label is shrunk but not
        // enlarged: 300x40 at scale 1 in a 200x50 limit gives the ratios 0.67 and 1.25, and the
        // smaller one makes it about 200x27.
        const float scale = label->getScale();
        const float width = label->getContentSize().width * scale;
        const float height = label->getContentSize().height * scale;
        if ((width > limitSize.width || height > limitSize.height) && width > 0.0f && height > 0.0f)
            label->setScale(std::min(scale * limitSize.width / width, scale * limitSize.height / height));
    }
}

// The names are the node names bound in showInfoDialog(). None of the branches closes the dialog.
void PBase::onInfoDialogClick(const std::string& name)
{
    Common::sound->play("Common:button");
    if (name == "like_us") {
        TGUtils::openURL(SceneSettings::kSocialMediaPage);
    } else if (name == "contact_us") {
        // The version text returned by the device side is joined to the end of the configured
        // feedback text.
        const std::string text =
            platformSetting("EMAIL_FEEDBACK") + TGUtils::callaction_retstr(kAppVersionAction, "");
        TGUtils::callaction_void(kComposeEmailAction, text);
    } else if (name == "rate_us") {
        TGUtils::promptForRating("", "", platformSetting("THIS_APP_STORE_URL"), false);
    }
}
