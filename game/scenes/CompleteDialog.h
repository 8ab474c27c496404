#pragma once
// The level result: the target look beside a photo of the styled customer, zero to three
// stars popping one after another, the win or lose text and voice, and two buttons, back to the
// salon ("exit") and the level again ("retry"). Building it stores the level's best stars
// (never lower) and, for a won level at the front of the progress, opens the next level.
//
// Node names for scripts (the layout's): "exit", "retry", "target_photo", "current_photo",
// "star01".."star03", "lose_text", "win01", "win02", "win_icon".

#include <string>

#include "game/dialogs/FBModalDialog.h"

class Model;
class P004Copy;
class TGSprite;

namespace engine {
class Node;
class Sprite;
} // namespace engine

class CompleteDialog : public FBModalDialog {
public:
    static constexpr const char* kLayoutFile = "game/json/p002_level_complete.json";
    static constexpr int kZOrder = 99999;
    static constexpr int kLevels = 18;
    static constexpr int kParticleZOrder = 10;
    static constexpr float kPhotoScale = 0.7f;

    // Builds the dialog for the level styling scene, adds it at z-order 99999 and shows it;
    // null when the scene is not one or the layout cannot be read.
    static CompleteDialog* showDialog(engine::Node* scene);
    // The stars the scene's customer earns now against its level's record (0 without one).
    static int getStarNumber(engine::Node* scene);
    // What a result of `stars` does to the stored progress of `level`: the best stars kept,
    // the next level opened when this level was the front one. Kept apart so the rule is
    // plain to read and test.
    static void storeProgress(int level, int stars);

    virtual int getStarNum() const { return starNum; }
    virtual void setStarNum(int stars) { starNum = stars; }
    virtual void initCurrentPhotoTexture(P004Copy* scene, engine::Sprite* sprite);
    virtual void initLevelStar(P004Copy* scene);
    virtual void visitNode(engine::Node* node, const engine::Vec2& point);
    virtual void onPlayParticle(engine::Node* node);
    virtual void playStarSpriteAni(engine::Sprite* sprite);
    virtual void onPlayStarEnded(engine::Node* node);
    // Photographs the model into a picture of the sprite's size and puts it in place of the
    // layout node `name`; "target_photo" also saves it as "target%02i.png" with `index`.
    virtual void renderTexture(Model* model, engine::Sprite* sprite, const std::string& name, int index);
    // The level's target look on a model of its own, rendered as "target_photo".
    virtual void initTargetPhotoTexture(P004Copy* scene, engine::Sprite* sprite);
    virtual bool init(P004Copy* scene);

    void onDialogShown() override;

    int getLevel() const { return level; }
    // The stars whose pop has started, in order (for scripts and tests).
    int getStarsPopped() const { return starsPopped; }
    // The result voice for a star count.
    static std::string resultVoice(int stars);

protected:
    CompleteDialog() = default;

private:
    void initButtons();
    void setOptionalVisible(const char* name, bool visible);

    int level = -1;
    int starNum = 0;
    int starsPopped = 0;
};
