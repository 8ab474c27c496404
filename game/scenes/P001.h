#pragma once
// The welcome scene (scene 1): the title, the play button into the salon, a toolbar of
// parent-facing buttons and the music switch, the promotion button the device side places, and
// three customers who take turns every 10 s.
//
// Node names for scripts: "play", "model01".."model03" (the layout), "welcomeToolbar" with
// "toolParents" (131), "toolAwards" (114), "toolInfo" (126) and "toolMusic" (3102).

#include <string>

#include "game/scenes/PBase.h"

class KVToolbar;
class TGTouchEvent;

class P001 : public PBase {
public:
    static constexpr const char* kLayoutFile = "game/json/welcome.json";
    static constexpr int kTagParents = 131;
    static constexpr int kTagAwards = 114;
    static constexpr int kTagInfo = 126;
    static constexpr int kTagMusic = 3102;
    static constexpr int kModels = 3;
    static constexpr float kModelSeconds = 10.0f;
    static constexpr int kModelSwitchTag = 5688;
    // Store sign-in button of the device side: shown with the promotion button, hidden with it.
    static constexpr int kShowSignInAction = 115;
    static constexpr int kHideSignInAction = 116;

    static PBase* createSceneNode(void* data) { return PBase::createSceneNodeOf<P001>(data); }
    static void asyncLoadSceneResource();

    int getGameNumber() const override { return GameNumberWelcome; }
    bool init() override;
    void startGame() override;
    void onExitTransitionDidStart() override;

    virtual void initToolbar();
    virtual void onToolbarClick(engine::Node* node, TGTouchEvent* event);
    virtual void showMoreGameButton();
    virtual void hideMoreGameButton();

    // Which toolbar buttons a store gets: parents' page unless "China_Telecom", information
    // unless "Huawei_InTouch" or "China_Telecom".
    static bool storeHasParentsButton(const std::string& store);
    static bool storeHasInfoButton(const std::string& store);

    KVToolbar* getToolbar() const { return toolbar; }
    int getModelIndex() const { return modelIndex; }
    // Hides the current model, advances to the next (after 3 comes 1) and shows it.
    void switchModel();

protected:
    P001() = default;
    friend class PBase;

    KVToolbar* toolbar = nullptr; // a child
    int modelIndex = 1;
};
