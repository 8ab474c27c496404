#pragma once
// The customer's arrival (scene 6): the customer of the chosen level in her starting look with
// her request in a speech bubble. The next button, or 8 s without it, leads on to level styling
// with the same level, once.
//
// Node names for scripts: the next button is "next".

#include "game/scenes/PBase.h"

class LevelPreDiaLayer;
class Model;
class TGSprite;

class P006 : public PBase {
public:
    static constexpr const char* kNextFile = "game/p002_hair/done.png";
    static constexpr float kAutoNextSeconds = 8.0f;
    static constexpr int kModelZOrder = 100;
    static constexpr int kRequestZOrder = 200;
    // The height of the top buttons and a gap, above the request bubble's layout.
    static constexpr float kTopButtonsBand = 118.0f;

    static PBase* createSceneNode(void* data) { return PBase::createSceneNodeOf<P006>(data); }
    static void asyncLoadSceneResource();

    int getGameNumber() const override { return GameNumberCustomer; }
    bool init() override;
    void startGame() override;

    virtual void gotoNextScene();

    int getLevelIndex() const { return levelIndex; }
    Model* getModel() const { return model; }
    TGSprite* getNextButton() const { return nextButton; }
    // How many times this scene has switched on (0 or 1).
    int getSwitchCount() const { return _switches; }

protected:
    P006() = default;
    friend class PBase;

private:
    void hangBubbleFromTop();

    int levelIndex = -1;
    LevelPreDiaLayer* levelPreDia = nullptr; // a child
    TGSprite* nextButton = nullptr;          // a child of menuLayer
    Model* model = nullptr;                  // a child
    int _switches = 0;
};
