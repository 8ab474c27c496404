#pragma once
// The dye brush and the colour-pattern spray: each opens its list of colours (the last choice
// is kept for the whole run of the app), and a drop on a part slides the tool down the hair
// and colours the part when it passes the tip.

#include <string>

#include "game/salon/Colleague.h"
#include "game/salon/ModelState.h"

class ModelColorToolState : public ModelState {
public:
    // The tool must travel this long before the hair under it is tested.
    static constexpr float kTestAfterSeconds = 0.5f;

    void execute() override;
    void exitState() override;
    void onToolBeforeMoving() override;
    void onToolItemRestorePosition() override;
    void update(float dt) override;

protected:
    ModelColorToolState() = default;

    virtual const std::string& chosenKey() const = 0;
    virtual const char* toolSound() const = 0;
    virtual void colourHair(Hair& part) = 0;

    Hair* targetHair = nullptr;
};

class ModelDyeingState final : public ModelColorToolState, public Colleague {
public:
    static std::string s_strHslKey;

    static ModelDyeingState* create();
    int getModelStateType() const override { return ModelStateDyeing; }
    void enterState() override;
    void exitState() override;
    void onClickScrollMakeItem(engine::Node* item, TGTouchEvent* event) override;
    void onScrollItemCollisonEndedCallBack(engine::Node* tool, TGTouchEvent* event) override;

private:
    ModelDyeingState() = default;
    const std::string& chosenKey() const override { return s_strHslKey; }
    const char* toolSound() const override { return "Common:brush"; }
    void colourHair(Hair& part) override;
    // The brush tip shows the dye's colour.
    void showTipColour(const std::string& value);
};

class ModelColorState final : public ModelColorToolState {
public:
    static constexpr int kSprayParticleTag = 8963;
    static std::string s_colorKey;

    static ModelColorState* create();
    int getModelStateType() const override { return ModelStateColor; }
    void onClickScrollMakeItem(engine::Node* item, TGTouchEvent* event) override;
    void onScrollItemCollisonEndedCallBack(engine::Node* tool, TGTouchEvent* event) override;

private:
    ModelColorState() = default;
    const std::string& chosenKey() const override { return s_colorKey; }
    const char* toolSound() const override { return "Common:sprinkle"; }
    void colourHair(Hair& part) override;
};
