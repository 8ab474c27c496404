/*
 * Fills scene ids that nobody has registered with a simple layer that shows its scene's name and
 * offers buttons to scenes 1 to 6. registerMissing() walks the id range and registerStandIn()
 * refuses ids already taken, so real scenes have to register first. A loader takes a plain
 * function pointer, which cannot carry an id, so a template supplies one create function per id.
 */
#include "game/scenes/PPlaceholder.h"

#include <memory>
#include <vector>

#include "engine/media/Label.h"
#include "game/data/Common.h"
#include "game/layout/TGLayerJson.h"
#include "game/layout/TGLayerJsonPreload.h"
#include "game/scenes/Loading.h"
#include "game/scenes/PLoader.h"

namespace {

constexpr int kButtons = 6;
// Stand-ins can be registered for ids up to this (the developer menu lists 20).
constexpr int kMaxId = 20;

// The registry keeps the loaders' addresses. Holding them by unique_ptr lets the vector grow
// without moving them.
std::vector<std::unique_ptr<PLoader>>& standIns()
{
    // Entries stay registered for the whole process, like static ones.
    static auto* loaders = new std::vector<std::unique_ptr<PLoader>>();
    return *loaders;
}

} // namespace

PBase* PPlaceholder::create(int id, void* data)
{
    auto* scene = new PPlaceholder();
    // Id and data are set before init(), because building may already depend on them.
    scene->_id = id;
    scene->_sceneData = data;
    scene->autorelease();
    return scene->init() ? scene : nullptr;
}

template <int Id>
PBase* PPlaceholder::createFor(void* data)
{
    return create(Id, data);
}

void PPlaceholder::preloadLayout() { TGLayerJsonPreload::getInstance()->asyncPreload(kLayoutFile); }

bool PPlaceholder::registerStandIn(int id, void (*asyncLoad)())
{
    static const PLoader::CreateSceneSelector creators[] = {
        &createFor<1>,  &createFor<2>,  &createFor<3>,  &createFor<4>,  &createFor<5>,
        &createFor<6>,  &createFor<7>,  &createFor<8>,  &createFor<9>,  &createFor<10>,
        &createFor<11>, &createFor<12>, &createFor<13>, &createFor<14>, &createFor<15>,
        &createFor<16>, &createFor<17>, &createFor<18>, &createFor<19>, &createFor<20>};
    static_assert(sizeof creators / sizeof creators[0] == kMaxId);
    // The check also guards the index below: id 1 uses creators[0] and id 20 uses creators[19].
    if (id < 1 || id > kMaxId || PLoader::getLoader(id))
        return false;
    standIns().push_back(std::make_unique<PLoader>(GameNumber(id), creators[id - 1], asyncLoad));
    return standIns().back()->isRegistered();
}

int PPlaceholder::registerMissing()
{
    int count = 0;
    for (int id = kFirstId; id <= kLastId; ++id) {
        const bool preloads = id != GameNumberFree && id != GameNumberCopy;
        count += registerStandIn(id, preloads ? &preloadLayout : nullptr) ? 1 : 0;
    }
    return count;
}

bool PPlaceholder::init()
{
    if (!PBase::init())
        return false;
    setName(getGameName());
    initSceneJson(kLayoutFile);
    // A missing layout is no failure; the scene still has what PBase::init() built.
    if (!sceneJson)
        return true;
    if (engine::Label* title = sceneJson->getSubLabel("title"))
        title->setString(getGameName());
    for (int i = 1; i <= kButtons; ++i)
        sceneJson->setSubNodeOnClick("goto" + std::to_string(i),
                                     [i](engine::Node*, TGTouchEvent*) {
                                         Common::sound->play("Common:button");
                                         Loading::gotoScene(i, nullptr);
                                     },
                                     1);
    return true;
}
