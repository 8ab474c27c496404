#pragma once
// Level styling (scene 4): the customer of the level in her starting look, the level's tool
// picker and the target look. The target shows large over a dimmed scene, shrinks into its
// corner after 3.5 s, and a tap on it brings it back large (a tap while large shrinks it).
// Done scores the customer, she reacts, and 5 s later the result dialog opens.
//
// Node names for scripts: "done", "targetTip" (its picture "target"), "targetMask"; the result
// dialog's are its layout's ("exit", "retry").

#include <string>

#include "game/scenes/P005Base.h"

class TGLayerJson;
class TGSprite;

namespace engine {
class ColorLayer;
}

class P004Copy : public P005Base {
public:
    static constexpr const char* kTargetFile = "game/json/p002_target_tip.json";
    static constexpr const char* kToolLevelFormat = "game/json/p002_tool_level%i.json";
    static constexpr const char* kToolCopyFile = "game/json/p002_tool_copy.json";
    static constexpr int kTargetZOrder = 9999;
    static constexpr int kMaskZOrder = 9998;
    static constexpr int kMaskOpacity = 150;
    static constexpr int kTargetMoveTag = 9686;
    static constexpr float kCornerX = 75.0f;
    static constexpr float kCornerY = 305.0f;
    static constexpr float kCornerScale = 0.3f;
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kShrinkDelay = 3.5f;
    static constexpr float kDialogDelay = 5.0f;
    static constexpr int64_t kTargetClickMs = 500;

    static PBase* createSceneNode(void* data) { return PBase::createSceneNodeOf<P004Copy>(data); }
    static void asyncLoadSceneResource();

    int getGameNumber() const override { return GameNumberCopy; }
    bool init() override;
    void startGame() override;
    void onClickCompleted(engine::Node* node, TGTouchEvent* event) override;
    std::string getToolJson() const override;
    void onSnapshotBefore() override;
    void onSnapshotClosed() override;

    // ---- level styling's operations, in this order ------------------------------------------
    virtual int getLevelIndex() const { return levelIndex; }
    virtual void setLevelIndex(int level) { levelIndex = level; }
    virtual void initTarget();
    // Shrinks the target into its corner.
    virtual void playTargetAction();
    virtual void playTargetJsonAction(const engine::Vec2& point);
    // Brings the target back large.
    virtual void playTargetMiddle();
    virtual void refreshModel();
    virtual Model* getModel() const { return model; }
    virtual TGSprite* getBackground() const;

    TGLayerJson* getTargetTip() const { return targetTip; }
    engine::ColorLayer* getTargetMask() const { return targetMask; }
    // The target is large at the window's middle / moving.
    bool isTargetLarge() const;
    bool isTargetMoving() const;
    // The picker layout of a level.
    static std::string toolJsonForLevel(int level);
    // The customer's reaction voice for a star count.
    static std::string reactionVoice(int stars);
    // True until the first level styling of the run has shown its hint.
    static bool isFirstEntry() { return s_firstCopyEntry; }

protected:
    P004Copy() = default;
    friend class PBase;

private:
    // A click is taken only while no tool animation plays and the target is still.
    bool canTakeTargetClick() const;
    void onTargetLayerClick();
    void onTargetPictureClick();
    void setTargetTouchable(bool touchable);
    // Stands the tools up again once the target is in its corner.
    void onTargetShrunk();

    int levelIndex = -1;
    TGLayerJson* targetTip = nullptr;       // a child
    engine::ColorLayer* targetMask = nullptr; // a child
    static bool s_firstCopyEntry;
};
