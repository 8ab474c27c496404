// The game's application: the start screen builds the welcome scene directly; every other scene
// comes through the scene registry, with stand-ins for the scenes that are not written yet.

#include <memory>

#include "game/app/AppDelegate.h"
#include "game/scenes/P001.h"
#include "game/scenes/P002.h"
#include "game/scenes/P003Free.h"
#include "game/scenes/P004Copy.h"
#include "game/scenes/P006.h"
#include "game/scenes/PPlaceholder.h"
#include "game/scenes/SceneGlobals.h"

namespace {

// Scenes register themselves from static objects in their own files; naming a function of each
// file keeps the linker from leaving a file (and its registration) out.
[[gnu::used]] void (*const kSceneFiles[])() = {&P001::asyncLoadSceneResource, &P002::asyncLoadSceneResource,
                                                    &P003Free::asyncLoadSceneResource, &P004Copy::asyncLoadSceneResource,
                                                    &P006::asyncLoadSceneResource};

} // namespace

namespace engine {

std::unique_ptr<Application> createApplication()
{
    PPlaceholder::registerMissing();
    return std::make_unique<AppDelegate>(
        AppDelegate::Scenes{&updateSceneScales, []() -> Node* { return P001::createSceneNode(nullptr); }});
}

} // namespace engine
