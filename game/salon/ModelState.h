#pragma once
#include "engine/base/Ref.h"
// The tool state the picker holds: which tool is chosen, and what it does with the item list
// and with a drop on the customer. The hooks that a state does not need do nothing.

#include <string>

#include "engine/base/Types.h"
#include "game/salon/StateBase.h"

namespace engine {
class Node;
}
class Hair;
class Model;
class TGTouchEvent;
class ToolItem;
class ToolScrollView;

enum ModelStateType : int {
    ModelStateNormal = 0,
    ModelStateSkin = 1,
    ModelStateScissor = 2,
    ModelStateGrow = 3,
    ModelStateStraight = 4,
    ModelStateWavyOne = 5,
    ModelStateWavyTwo = 6,
    ModelStateWavyThree = 7,
    ModelStateWavyFour = 8,
    ModelStateWavyFive = 9,
    ModelStateDyeing = 10,
    ModelStateColor = 11,
    ModelStateParticle = 12,
    ModelStateBangs = 13,
    ModelStateBun = 14,
    ModelStateEyes = 15,
    ModelStateMakeup = 16,
    ModelStateHeadwear = 17,
    ModelStateEarring = 18,
    ModelStateNecklace = 19,
    ModelStateCloth = 20,
};

class ModelState : public StateBase {
public:
    // Hair tools' animations sit above everything else on the scene.
    static constexpr int kAnimationZOrder = 1000;
    // The tool button flies back to where it was lifted in this time.
    static constexpr float kToolBackSeconds = 0.3f;

    ToolScrollView* getToolScrollView() const { return toolScrollView; }
    void setToolScrollView(ToolScrollView* picker) { toolScrollView = picker; }
    ToolItem* getToolItem() const { return toolItem; }
    void setToolItem(ToolItem* item);

    virtual bool getIsPlayAni() const { return IsPlayAni; }
    virtual void setIsPlayAni(bool playing) { IsPlayAni = playing; }
    virtual bool getAniOver() const { return AniOver; }
    virtual void setAniOver(bool over) { AniOver = over; }
    virtual void doEventTouchAble(TGTouchEvent*) {}
    virtual bool doEventWillMoveTo(TGTouchEvent*) { return false; }
    virtual void doEventMoving(TGTouchEvent*) {}
    virtual void doEventTouchEnded(TGTouchEvent*) {}
    virtual void doEventClick(TGTouchEvent*) {}
    // Drops the lifted tool button back into its place.
    virtual void gotoNormalState();
    virtual void onClickScrollMakeItem(engine::Node* item, TGTouchEvent* event) {}
    virtual void onScrollItemCollisonEndedCallBack(engine::Node* tool, TGTouchEvent* event) {}
    virtual bool onScrollMakeItemMovingCollision(engine::Node*, TGTouchEvent*) { return true; }
    virtual void onToolBeforeMoving() {}
    virtual void onToolItemRestorePosition() {}
    // Marks the first item of the list with the key (the very first for ""), and stops.
    virtual void setItemStateByKey(const std::string& key, bool selected);
    virtual void permHairAction(Hair* part, engine::Node*& backPiece, engine::Node*& frontPiece) {}
    virtual engine::Vec2 getBeginPosTool(Hair* part) const;
    virtual void playColorToolAction(Hair* part, const engine::Vec2& offset);
    virtual void addToolParticle(engine::Node* frontPiece);
    virtual int getModelStateType() const = 0;

    // The customer the picker works on, or null.
    Model* getModel() const;

protected:
    ModelState() = default;

    // The selected part with every highlight restored at once, or null (nothing to do then).
    Hair* takeSelectedHair() const;
    // The last step of every hair tool: the button comes back from the world point.
    void sendToolBack(const engine::Vec2& worldPoint, bool moveToScene);
    static engine::Node* runningScene();
    static void playSound(const std::string& key);
    static void stopSound(const std::string& key);

    ToolScrollView* toolScrollView = nullptr; // owns the state
    ToolItem* toolItem = nullptr;             // lives in the picker
    engine::RefPtr<engine::Ref> _toolHold;    // keeps toolItem alive while the state has it
    bool IsPlayAni = false;
    bool AniOver = false;
};

// No tool chosen.
class ModelNormalState : public ModelState {
public:
    static ModelNormalState* create();
    int getModelStateType() const override { return ModelStateNormal; }

protected:
    ModelNormalState() = default;
};
