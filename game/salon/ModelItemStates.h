#pragma once
// The tools that open an item list and put the clicked item on the customer: skin, sparkle,
// bangs, bun, eyes, make-up, headwear, earrings, necklace, clothes.

#include <string>
#include <vector>

#include "game/salon/ModelState.h"

class MakeItem;

class ModelItemListState : public ModelState {
public:
    // Opens the list of the state's type and marks what the customer wears.
    void execute() override;
    void exitState() override;
    // Sound, particle, the item on the customer, and the engine's caches purged.
    void onClickScrollMakeItem(engine::Node* item, TGTouchEvent* event) override;

protected:
    ModelItemListState() = default;

    // Lists of things worn on the customer can be dragged onto her.
    virtual bool isDragOutList() const { return false; }
    // The model keys marked in the list, in order.
    virtual std::vector<std::string> wornKeys(const Model& model) const = 0;
    // The particle file played at each anchor node ("" for none).
    virtual const char* particleFile() const = 0;
    virtual std::vector<const char*> particleAnchors() const = 0;
    virtual bool particleAfterApplying() const { return false; }
    virtual void apply(Model& model, const MakeItem& item) = 0;

    void markWorn();
};

#define FROSTLOCKS_ITEM_STATE(ClassName, TypeNumber)                                                              \
    class ClassName final : public ModelItemListState {                                                          \
    public:                                                                                                       \
        static ClassName* create();                                                                               \
        int getModelStateType() const override { return TypeNumber; }                                           \
                                                                                                                  \
    protected:                                                                                                    \
        bool isDragOutList() const override;                                                                      \
        std::vector<std::string> wornKeys(const Model& model) const override;                                    \
        const char* particleFile() const override;                                                                \
        std::vector<const char*> particleAnchors() const override;                                               \
        bool particleAfterApplying() const override;                                                              \
        void apply(Model& model, const MakeItem& item) override;                                                  \
                                                                                                                  \
    private:                                                                                                      \
        ClassName() = default;                                                                                    \
    };

FROSTLOCKS_ITEM_STATE(ModelSkinState, ModelStateSkin)
FROSTLOCKS_ITEM_STATE(ModelParticleState, ModelStateParticle)
FROSTLOCKS_ITEM_STATE(ModelBangsState, ModelStateBangs)
FROSTLOCKS_ITEM_STATE(ModelBunState, ModelStateBun)
FROSTLOCKS_ITEM_STATE(ModelEyesState, ModelStateEyes)
FROSTLOCKS_ITEM_STATE(ModelMakeupState, ModelStateMakeup)
FROSTLOCKS_ITEM_STATE(ModelHeadwearState, ModelStateHeadwear)
FROSTLOCKS_ITEM_STATE(ModelEarringState, ModelStateEarring)
FROSTLOCKS_ITEM_STATE(ModelNecklaceState, ModelStateNecklace)
FROSTLOCKS_ITEM_STATE(ModelClothState, ModelStateCloth)

#undef FROSTLOCKS_ITEM_STATE
