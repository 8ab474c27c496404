/*
 * Maps scene ids to their loaders by plain pointer, so a registered loader must stay alive for all
 * later lookups.
 */
#include "game/scenes/PLoader.h"

#include "engine/base/Log.h"

std::map<int, const PLoader*>& PLoader::loaderMap()
{
    // Never destroyed: entries are looked up until the process ends.
    static auto* s_loaderMap = new std::map<int, const PLoader*>();
    return *s_loaderMap;
}

PLoader::PLoader(GameNumber id, CreateSceneSelector create, AsyncLoadSceneSelector asyncLoad)
    : _id(id), _create(create), _asyncLoad(asyncLoad)
{
    if (!create) {
        engine::Log::debug("TGUtils", "%s: %s %d", "PLoader", "no create function for scene", int(id));
        return;
    }
    // emplace() leaves an existing entry alone: with two loaders for id 2 the first stays, and
    // isRegistered() is false for the second.
    if (!loaderMap().emplace(int(id), this).second)
        engine::Log::debug("TGUtils", "%s: %s %d", "PLoader", "scene registered twice", int(id));
}

const PLoader* PLoader::getLoader(int id)
{
    const auto& map = loaderMap();
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

bool PLoader::isRegistered() const { return getLoader(_id) == this; }
