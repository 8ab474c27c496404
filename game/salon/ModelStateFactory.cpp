/*
 * Turns the state number of a tool record into a new state object. ToolItem asks for one when its
 * button is clicked and passes it to the picker together with the button.
 */
#include "game/salon/ModelStateFactory.h"

#include "game/salon/ModelColorStates.h"
#include "game/salon/ModelHairStates.h"
#include "game/salon/ModelItemStates.h"

// A new tool state needs its own case here; without one its button quietly behaves as if no tool
// were chosen.
ModelState* createModelState(int stateType)
{
    switch (stateType) {
    case ModelStateSkin: return ModelSkinState::create();
    case ModelStateScissor: return ModelScissorState::create();
    case ModelStateGrow: return ModelGrowState::create();
    case ModelStateStraight: return ModelStraightState::create();
    case ModelStateWavyOne: return ModelWavyOneState::create();
    case ModelStateWavyTwo: return ModelWavyTwoState::create();
    case ModelStateWavyThree: return ModelWavyThreeState::create();
    case ModelStateWavyFour: return ModelWavyFourState::create();
    case ModelStateDyeing: return ModelDyeingState::create();
    case ModelStateColor: return ModelColorState::create();
    case ModelStateParticle: return ModelParticleState::create();
    case ModelStateBangs: return ModelBangsState::create();
    case ModelStateBun: return ModelBunState::create();
    case ModelStateEyes: return ModelEyesState::create();
    case ModelStateMakeup: return ModelMakeupState::create();
    case ModelStateHeadwear: return ModelHeadwearState::create();
    case ModelStateEarring: return ModelEarringState::create();
    case ModelStateNecklace: return ModelNecklaceState::create();
    case ModelStateCloth: return ModelClothState::create();
    // ModelStateWavyFive has no case and ends here, as does the 0 that ToolItem passes when its
    // tool has no record.
    default: return ModelNormalState::create();
    }
}
