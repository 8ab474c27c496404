#pragma once
// Free styling (scene 3): the customer in level 1's starting look, the full tool picker, no
// target and no score. Done goes back to the salon. The first entry of a run shows the picker
// on its last page and eases it back, as a hint that it scrolls.

#include "game/scenes/P005Base.h"

class P003Free : public P005Base {
public:
    static constexpr float kLeaveSeconds = 1.0f;

    static PBase* createSceneNode(void* data) { return PBase::createSceneNodeOf<P003Free>(data); }
    // Nothing to preload; defined in the scene's file so that naming it keeps the file linked.
    static void asyncLoadSceneResource();

    int getGameNumber() const override { return GameNumberFree; }
    bool init() override;
    void startGame() override;
    void onClickCompleted(engine::Node* node, TGTouchEvent* event) override;

    // True until the first free styling of the run has shown its hint.
    static bool isFirstEntry() { return s_firstFreeEntry; }
    static void resetFirstEntryForTests() { s_firstFreeEntry = true; }

protected:
    P003Free() = default;
    friend class PBase;

private:
    static bool s_firstFreeEntry;
};
