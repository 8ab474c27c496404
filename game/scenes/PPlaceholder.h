#pragma once
// A stand-in for a scene whose class is not written yet: a PBase built from the layout
// "game/json/scene_placeholder.json", showing the scene's name, with one button per scene id
// ("goto1".."goto6") that switches to it. It has every furniture of the scene base (menu,
// music, photo, information dialog), so the scene flow can be driven end to end.
//
// registerMissing() registers a stand-in for every id 1..6 that has no entry yet; real scenes
// register from static objects before it runs and so keep their own. Stand-ins preload their
// layout in the background except for ids 3 and 4, which need no preloading.

#include "game/scenes/PBase.h"

class PPlaceholder : public PBase {
public:
    static constexpr const char* kLayoutFile = "game/json/scene_placeholder.json";
    static constexpr int kFirstId = GameNumberWelcome;
    static constexpr int kLastId = GameNumberCustomer;

    // The ids it registered just now.
    static int registerMissing();
    // A stand-in registered under an id of its choosing, with the given resource function
    // (tests and showcases use this for scenes of their own). False when the id is taken.
    static bool registerStandIn(int id, void (*asyncLoad)());
    // Queues the stand-in layout with the layout preloader.
    static void preloadLayout();

    int getGameNumber() const override { return _id; }
    bool init() override;

protected:
    PPlaceholder() = default;

private:
    template <int Id>
    static PBase* createFor(void* data);
    static PBase* create(int id, void* data);
    int _id = 0;
};
