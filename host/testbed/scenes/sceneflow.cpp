// Scene flow: the game's scene switch from the welcome scene on, through the loading screen,
// with stand-in scenes for every scene id whose scene is not part of this build. Each stand-in
// shows its name and a button per scene id ("goto1".."goto6"), and has the scene base's menu,
// music, photo flow and information dialog. Scene 5, which the game never enters, stands here
// for a scene whose preload never completes: its resource function starts one task that never
// reports back, so the switch gives up after 10 s and shows it anyway. It then opens a dialog
// whose close button is hidden (the back key must do nothing over it) and closes it after 3 s.
// The "scenes" state section follows the flow (see host/game/GameState.h).

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/media/Label.h"
#include "game/data/FontsLabelBackendEngine.h"
#include "game/data/FontsSingle.h"
#include "game/dialogs/FBModalDialog.h"
#include "game/layout/TGLayerJson.h"
#include "game/layout/TGLayerJsonPreload.h"
#include "game/scenes/Loading.h"
#include "game/scenes/PLoader.h"
#include "game/scenes/PPlaceholder.h"
#include "game/scenes/SceneGlobals.h"
#include "host/game/GameState.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

// One task that starts and never completes, beside a real preload.
void hangingPreload()
{
    if (engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher())
        dispatcher->dispatchCustomEvent(TGLayerJsonPreload::kStartEvent, nullptr);
    PPlaceholder::preloadLayout();
}

constexpr const char* kHiddenCloseDialog = "game/json/testbed_dialog_hidden_close.json";
constexpr float kHiddenCloseSeconds = 3.0f;

class HangingScene final : public PBase {
public:
    static PBase* createSceneNode(void* data) { return PBase::createSceneNodeOf<HangingScene>(data); }
    int getGameNumber() const override { return GameNumberBase; }

    bool init() override
    {
        if (!PBase::init())
            return false;
        setName(getGameName());
        initSceneJson(PPlaceholder::kLayoutFile);
        if (sceneJson)
            if (engine::Label* title = sceneJson->getSubLabel("title"))
                title->setString(getGameName());
        return true;
    }

    void startGame() override
    {
        FBModalDialog* dialog = FBModalDialog::create(kHiddenCloseDialog);
        if (!dialog || !getParent())
            return;
        getParent()->addChild(dialog);
        dialog->show(KVModalDialogAnimationType::Zoom);
        dialog->runActionDelay(kHiddenCloseSeconds, [dialog] { dialog->close(-1); });
    }

private:
    friend class PBase;
    HangingScene() = default;
};

class SceneFlowStart final : public engine::Scene {
public:
    static SceneFlowStart* create()
    {
        auto* scene = new SceneFlowStart();
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

    void onEnterTransitionDidFinish() override
    {
        engine::Scene::onEnterTransitionDidFinish();
        updateSceneScales();
        // What the game's start does: styled labels become engine labels.
        FontsLabelBackendEngine::install();
        FontsSingle::getInstance()->loadStyleFile();
        // Kept for the whole process, like the static entries of real scenes.
        static const PLoader s_hanging(GameNumberBase, &HangingScene::createSceneNode, &hangingPreload);
        PPlaceholder::registerMissing();
        host::registerGameState();
        Loading::gotoScene(GameNumberWelcome, nullptr);
    }
};

const host::TestbedRegistration s_registration{
    "sceneflow", "the scene switch and the scene base, with stand-in scenes", [] { return SceneFlowStart::create(); }};

} // namespace
