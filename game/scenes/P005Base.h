#pragma once
// The common styling scene: the customer in the chair at the middle of the window, the tool
// picker at the bottom (the customer is its first observer, so tool states reach her), the
// done button at the top right and a reminder voice every 10 s until done. Free styling and
// level styling derive from it; the registry holds it as scene 5, which the game never enters.
//
// Node names for scripts: the done button is "done"; the picker's own names are its layout's.

#include <string>

#include "game/scenes/PBase.h"

class Model;
class TGSprite;
class TGTouchEvent;
class ToolScrollView;

class P005Base : public PBase {
public:
    static constexpr const char* kToolFile = "game/json/p002_tool.json";
    static constexpr const char* kDoneFile = "game/p002_hair/done.png";
    static constexpr const char* kPhotoFrameFile = "photo_frame.png";
    static constexpr const char* kBackdropFile = "game/p002_hair/bg/bg002.png";
    static constexpr int kBackdropZOrder = -1;
    static constexpr int kModelZOrder = 100;
    static constexpr int kPickerZOrder = 200;
    static constexpr int kTipActionTag = 8963;
    static constexpr float kTipSeconds = 10.0f;
    static constexpr int kDoneParticleZOrder = 9999;
    static constexpr float kHintSpeed = 800.0f;
    static constexpr float kHintMinSeconds = 0.5f;
    static constexpr float kHintMaxSeconds = 2.0f;
    static constexpr float kHintDelay = 0.3f;
    static constexpr float kPhotoWidth = 768.0f;
    static constexpr float kPhotoHeight = 1363.0f;

    static PBase* createSceneNode(void* data) { return PBase::createSceneNodeOf<P005Base>(data); }
    static void asyncLoadSceneResource() {}

    int getGameNumber() const override { return GameNumberBase; }
    bool init() override;
    void startGame() override;
    void onSnapshotBefore() override;
    void onSnapshotClosed() override;
    std::string savePhotoFrame() override;

    // ---- the styling scene's operations, in this order --------------------------------------
    virtual void onClickCompleted(engine::Node* node, TGTouchEvent* event);
    // Draws the customer alone (no picker, buttons or target) at the middle of the photo
    // frame's picture.
    virtual void visitModel();
    virtual std::string getToolJson() const { return kToolFile; }
    // Eases the picker's pages back to the first one, as a hint that they scroll.
    virtual void runPageScrollAction();

    Model* getSceneModel() const { return model; }
    ToolScrollView* getToolScrollView() const { return toolScrollView; }
    TGSprite* getDoneButton() const { return doneButton; }
    // The tip reminder runs (until done).
    bool isTipRepeating() const;
    // The time the first-entry hint takes for a distance (seconds).
    static float hintSeconds(float distance);
    // The level number a scene's data carries (an int behind the pointer); `fallback` without.
    static int levelFromData(void* data, int fallback);

protected:
    P005Base() = default;
    friend class PBase;
    // The picker starts on its last page (for the first-entry hint).
    void showLastToolPage();
    void setToolsShown(bool shown);

    TGSprite* doneButton = nullptr;          // a child of menuLayer
    Model* model = nullptr;                  // a child
    ToolScrollView* toolScrollView = nullptr; // a child
};
