// Scene flow: the game's scene switch from the welcome scene on, through the loading screen,
// with stand-in scenes for every scene id whose scene is not part of this build. Each stand-in
// shows its name and a button per scene id ("goto1".."goto6"), and has the scene base's menu,
// music, photo flow and information dialog. Scene 5, which the game never enters, stands here
// for a scene whose preload never completes: its resource function starts one task that never
// reports back, so the switch gives up after 10 s and shows it anyway.
// The "scenes" state section follows the flow (see host/game/GameState.h).

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/layout/TGLayerJsonPreload.h"
#include "game/scenes/Loading.h"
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
        PPlaceholder::registerStandIn(GameNumberBase, &hangingPreload);
        PPlaceholder::registerMissing();
        host::registerGameState();
        Loading::gotoScene(GameNumberWelcome, nullptr);
    }
};

const host::TestbedRegistration s_registration{
    "sceneflow", "the scene switch and the scene base, with stand-in scenes", [] { return SceneFlowStart::create(); }};

} // namespace
