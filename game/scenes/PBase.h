#pragma once
// The base of every scene layer. A scene is built by its registry entry (PLoader) when
// Loading::gotoScene switches to it, and gets the same furniture everywhere:
//
// - the window size, the visible size and origin, and the visible rectangle;
// - `menuLayer` (the popup menu and the scene's top controls) and `bottomLayer`, two empty
//   toolkit layers at z-order 1000;
// - the scene layout (initSceneJson), centred and scaled by TO_SCALE_WIDTH, loaded once;
// - the popup menu (every scene but the welcome scene, which has the device's back key
//   instead): home, back (not in the salon), music, camera (styling scenes only), information
//   and, when the platform offers it, the promotion panel;
// - background music per scene, played when the entering fade has finished;
// - the photo flow: the scene with the logo is captured and shown in the snapshot frame, whose
//   four buttons share the photo, send it by e-mail, save it to the device album and save it
//   to the game's album;
// - the information dialog.
//
// A scene class derives from PBase, returns its id from getGameNumber(), builds itself in
// init() (calling PBase::init() first) and registers an entry:
//
//   class P002 : public PBase {
//   public:
//       static PBase* createSceneNode(void* data) { return PBase::createSceneNodeOf<P002>(data); }
//       static void asyncLoadSceneResource() { TGLayerJsonPreload::getInstance()->asyncPreload("game/json/p001_main.json"); }
//       int getGameNumber() const override { return GameNumberMain; }
//       bool init() override { return PBase::init() && (initSceneJson("game/json/p001_main.json"), true); }
//   };
//   static const PLoader s_loader(GameNumberMain, &P002::createSceneNode, &P002::asyncLoadSceneResource);
//
// Node names for scripts: the menu's buttons are "menuMain", "menuHome", "menuBack",
// "menuMusic", "menuCamera", "menuInfo" and "menuMoreGame"; the information dialog's layout is
// "game/json/infoDialog.json" and the photo frame's "game/json/snapshot.json".

#include <string>

#include "engine/base/Types.h"
#include "game/scenes/GameNumber.h"
#include "game/toolkit/TGLayer.h"

class KVModalDialog;
class KVPopupMenu;
class TGLayerJson;
class TGTouchEvent;

namespace engine {
class Node;
class Sprite;
}

class PBase : public TGLayer {
public:
    // ---- fixed numbers --------------------------------------------------------------------
    static constexpr int kTagMenuMain = 3101;
    static constexpr int kTagMenuMusic = 3102;
    static constexpr int kTagMenuBack = 3103;
    static constexpr int kTagMenuHome = 3105;
    static constexpr int kTagMenuCamera = 109;
    static constexpr int kTagMenuInfo = 111;
    static constexpr int kTagMenuMoreGame = 125;
    static constexpr int kOverlayZOrder = 1000;
    static constexpr int kPhotoOverlayZOrder = 9000;
    // The bridge action that lets the device side decide about leaving the game.
    static constexpr int kLeaveGameAction = 16;
    // Bridge actions of the information dialog and the photo flow.
    static constexpr int kComposeEmailAction = 2;
    static constexpr int kAppVersionAction = 18;
    static constexpr const char* kSnapshotFile = "game/json/snapshot.json";
    static constexpr const char* kInfoDialogFile = "game/json/infoDialog.json";
    static constexpr const char* kLogoFile = "appIcon_unlock.png";
    static constexpr const char* kDeviceAlbumName = "Frostlocks";
    // Taps of the camera and of the two save buttons closer than this are ignored.
    static constexpr int64_t kPhotoClickIntervalMs = 2000;

    // ---- building -------------------------------------------------------------------------
    // What every createSceneNode does: allocate, store the data pointer, autorelease,
    // initialise. Null when initialisation fails.
    template <typename Scene>
    static PBase* createSceneNodeOf(void* data)
    {
        Scene* scene = new Scene();
        scene->_sceneData = data;
        scene->autorelease();
        return scene->init() ? scene : nullptr;
    }

    // The geometry, the two overlay layers, and the back key (welcome scene) or the popup menu.
    bool init() override;

    // ---- the scene's operations, in this order ------------------------------------------
    virtual int getGameNumber() const = 0;
    // Loads the scene layout once: centred, scaled by TO_SCALE_WIDTH, added to the scene.
    virtual void initSceneJson(const char* file);
    virtual void initPopupMenu();
    // Called when the entering fade has finished, after the music has started.
    virtual void startGame() {}
    virtual void pauseGame() {}
    virtual void resumeGame() {}
    virtual void onPopupMenuClick(engine::Node* node, TGTouchEvent* event);
    virtual void onSnapshotClick(engine::Node* node, TGTouchEvent* event);
    // Hides the popup menu.
    virtual void onSnapshotBefore();
    virtual void onSnapshotAfter() {}
    // Shows the popup menu again.
    virtual void onSnapshotClosed();
    virtual void showInfoDialog();
    // "BGM:bgm_home" in the welcome scene, "BGM:bgm_main" in the salon, "BGM:bgm_hair" elsewhere.
    virtual void playGameBgMusic();
    virtual void showCameraCallBack(int code, const char* text) {}
    // The path of a frame picture for the photo; "" here (the styling scenes render one).
    virtual std::string savePhotoFrame();
    // Photographs the scene with the logo (and the frame picture over it, when one is given)
    // and shows the photo in the snapshot frame.
    virtual void showSnapshot(const char* framePicture);

    // "P001Welcome", "P002", ...
    std::string getGameName() const;

    // ---- what the scene holds ---------------------------------------------------------------
    void* getSceneData() const { return _sceneData; }
    const engine::Size& getWinSize() const { return winSize; }
    const engine::Size& getVisibleSize() const { return visibleSize; }
    const engine::Rect& getVisibleRect() const { return visibleRect; }
    const engine::Vec2& getVisibleOrigin() const { return visibleOrigin; }
    TGLayer* getMenuLayer() const { return menuLayer; }
    TGLayer* getBottomLayer() const { return bottomLayer; }
    TGLayerJson* getSceneJson() const { return sceneJson; }
    KVPopupMenu* getPopupMenu() const { return popupMenu; }
    // The open information dialog, or null.
    KVModalDialog* getInfoDialog() const { return _infoDialog; }

    // The scene layer on the stage (the one a fade is bringing in counts), or null.
    static PBase* getRunningSceneBase();

    void onEnterTransitionDidFinish() override;

protected:
    PBase() = default;
    // A picture behind everything, scaled to cover the whole visible area, for scenes whose own
    // pictures are laid out for the design height only; named "backdrop". Null without it.
    engine::Sprite* addBackdrop(const char* file, int zOrder);

    void* _sceneData = nullptr;
    engine::Size winSize;
    engine::Size visibleSize;
    engine::Rect visibleRect;
    engine::Vec2 visibleOrigin;
    TGLayer* menuLayer = nullptr;      // a child
    TGLayer* bottomLayer = nullptr;    // a child
    TGLayerJson* sceneJson = nullptr;  // a child, once loaded
    KVPopupMenu* popupMenu = nullptr;  // a child of menuLayer, or none

private:
    // The texts of the information dialog and their fit.
    void fillInfoDialog(TGLayerJson* layout);
    void onInfoDialogClick(const std::string& name);
    void shareLastScreenShot();
    void emailLastScreenShot();
    void saveToDeviceAlbum();
    void saveToGameAlbum();

    KVModalDialog* _infoDialog = nullptr; // in the running scene while open
};
