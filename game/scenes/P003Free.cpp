/*
 * Runs the shared styling scene with a fixed starting look and no scoring. The static first-entry
 * flag links two steps: init reads it to open on the last tool page, and startGame clears it and
 * scrolls back, so init must leave it set.
 */
#include "game/scenes/P003Free.h"

#include "game/data/Common.h"
#include "game/salon/Model.h"
#include "game/scenes/Loading.h"
#include "game/scenes/PLoader.h"
#include "game/scenes/SceneGlobals.h"

bool P003Free::s_firstFreeEntry = true;

namespace {

const PLoader s_loader(GameNumberFree, &P003Free::createSceneNode, &P003Free::asyncLoadSceneResource);

} // namespace

void P003Free::asyncLoadSceneResource() {}

bool P003Free::init()
{
    if (!P005Base::init())
        return false;
    setName(getGameName());
    if (model)
        model->refreshModelObject(1, true);
    if (s_firstFreeEntry)
        showLastToolPage();
    return true;
}

void P003Free::startGame()
{
    Common::sound->play("P003:tip01");
    P005Base::startGame();
    if (s_firstFreeEntry) {
        s_firstFreeEntry = false;
        runPageScrollAction();
    }
}

void P003Free::onClickCompleted(engine::Node* node, TGTouchEvent* event)
{
    if (!isEnabled())
        return;
    P005Base::onClickCompleted(node, event);
    g_playMainSoundIndex = 2;
    Common::sound->play("Common:new");
    // With the scene disabled, the check at the top turns away further taps while the delay runs.
    setEnabled(false, true);
    runActionDelay(kLeaveSeconds, [] { Loading::gotoScene(GameNumberMain, nullptr); });
}
