#pragma once
// The tools dropped on a hair part that change it at the end of a short animation: the
// scissors, the grow spray, the straightener and the curling irons.

#include "game/salon/ModelState.h"

class Hair;
class TGSpriteAni;
class TGSprite;

class ModelScissorState final : public ModelState {
public:
    static constexpr float kFrameSeconds = 0.15f;
    static constexpr float kSpeed = 600.0f; // points a second along the tip line
    static constexpr float kRaiseAboveTip = 200.0f;

    static ModelScissorState* create();
    int getModelStateType() const override { return ModelStateScissor; }
    void onScrollItemCollisonEndedCallBack(engine::Node* tool, TGTouchEvent* event) override;
    void update(float dt) override;
    void exitState() override;

private:
    ModelScissorState() = default;
    void finish();

    Hair* targetHair = nullptr;
    TGSpriteAni* scissorAni = nullptr; // a child of the running scene
};

class ModelGrowState final : public ModelState {
public:
    static constexpr float kTurnSeconds = 0.4f;
    static constexpr float kTurnBackSeconds = 0.25f;

    static ModelGrowState* create();
    int getModelStateType() const override { return ModelStateGrow; }
    void onScrollItemCollisonEndedCallBack(engine::Node* tool, TGTouchEvent* event) override;
    void update(float dt) override;
    void exitState() override;

private:
    ModelGrowState() = default;

    Hair* targetHair = nullptr;
    TGSprite* sprayIcon = nullptr; // a child of the running scene
};

// The straightener (style 2) and the curling irons (styles 3 to 6): a back and a front piece
// close on the hair and slide down it; the style changes when they pass the tip.
class ModelPermState : public ModelState {
public:
    static constexpr float kCloseSeconds = 0.15f;

    void onScrollItemCollisonEndedCallBack(engine::Node* tool, TGTouchEvent* event) override;
    void permHairAction(Hair* part, engine::Node*& back, engine::Node*& front) override;
    void update(float dt) override;
    void exitState() override;
    // The style the part takes.
    virtual int getPermStyle() const = 0;

protected:
    ModelPermState() = default;
    void removePieces();

    Hair* targetHair = nullptr;
    engine::Node* backPiece = nullptr;  // a child of the part's parent
    engine::Node* frontPiece = nullptr; // a child of the part's parent
};

#define FROSTLOCKS_PERM_STATE(ClassName, TypeNumber, Style)                                                       \
    class ClassName final : public ModelPermState {                                                              \
    public:                                                                                                       \
        static ClassName* create()                                                                                \
        {                                                                                                         \
            auto* state = new ClassName();                                                                        \
            state->autorelease();                                                                                 \
            return state;                                                                                         \
        }                                                                                                         \
        int getModelStateType() const override { return TypeNumber; }                                           \
        int getPermStyle() const override { return Style; }                                                      \
                                                                                                                  \
    private:                                                                                                      \
        ClassName() = default;                                                                                    \
    };

FROSTLOCKS_PERM_STATE(ModelStraightState, ModelStateStraight, 2)
FROSTLOCKS_PERM_STATE(ModelWavyOneState, ModelStateWavyOne, 3)
FROSTLOCKS_PERM_STATE(ModelWavyTwoState, ModelStateWavyTwo, 4)
FROSTLOCKS_PERM_STATE(ModelWavyThreeState, ModelStateWavyThree, 5)
FROSTLOCKS_PERM_STATE(ModelWavyFourState, ModelStateWavyFour, 6)
FROSTLOCKS_PERM_STATE(ModelWavyFiveState, ModelStateWavyFive, 6)

#undef FROSTLOCKS_PERM_STATE
