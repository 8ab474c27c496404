#pragma once
// The scene registry: one entry per scene class, with its id, the function that builds the
// scene layer (already initialised and autoreleased) from the switch's data pointer, and the
// function that queues its layout files with the layout preloader (none when the scene needs
// no preloading). A scene class registers once, before the first scene runs, usually from a
// static object in its own file:
//
//   static const PLoader s_loader(GameNumberMain, &P002::createSceneNode, &P002::asyncLoadSceneResource);
//
// Entries are never removed; they live as long as the process.

#include <map>

#include "game/scenes/GameNumber.h"

class PBase;

class PLoader {
public:
    using CreateSceneSelector = PBase* (*)(void* data);
    using AsyncLoadSceneSelector = void (*)();

    // Registers the entry. An id registered already keeps its first entry (logged), and so
    // does an entry without a create function.
    PLoader(GameNumber id, CreateSceneSelector create, AsyncLoadSceneSelector asyncLoad = nullptr);
    PLoader(const PLoader&) = delete;
    PLoader& operator=(const PLoader&) = delete;

    // The entry of the id, or null.
    static const PLoader* getLoader(int id);
    // Whether this entry is the one the registry holds for its id.
    bool isRegistered() const;

    GameNumber getGameNumber() const { return _id; }
    CreateSceneSelector getCreateSceneSelector() const { return _create; }
    AsyncLoadSceneSelector getAsyncLoadSceneSelector() const { return _asyncLoad; }

private:
    // Made on the first registration, whatever the order of static objects.
    static std::map<int, const PLoader*>& loaderMap();

    GameNumber _id;
    CreateSceneSelector _create;
    AsyncLoadSceneSelector _asyncLoad;
};
