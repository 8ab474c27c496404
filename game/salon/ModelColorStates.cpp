/*
 * Carries the two colouring tools from the choice of a colour to the return of the tool. A click
 * in the list stores the item's key in a static string, a drop takes a hair part and starts the
 * tool's motion, and update then polls until the part can be handed to the subclass's colourHair.
 * targetHair and IsPlayAni link the drop to update, and both must be set before a part is
 * coloured. The base class owns this flow, while the subclasses supply the key, the sound and the
 * colouring itself.
 */
#include "game/salon/ModelColorStates.h"

#include "game/data/Common.h"
#include "game/data/SoundTemplate.h"
#include "game/salon/Hair.h"
#include "game/salon/MakeItem.h"
#include "game/salon/ToolItem.h"
#include "game/salon/ToolScrollView.h"
#include "game/scenes/PUtils.h"
#include "game/toolkit/TGSprite.h"

std::string ModelDyeingState::s_strHslKey = "Dyeing001";
std::string ModelColorState::s_colorKey = "Color001";

namespace {

constexpr const char* kBrushTipName = "tool_10c";

} // namespace

// ---- shared by both ------------------------------------------------------------------------

void ModelColorToolState::execute()
{
    if (!toolScrollView)
        return;
    toolScrollView->initToolItemScroll(getModelStateType(), false);
    toolScrollView->showItemScroll();
    // Marks the stored choice only after the list has been set up for this tool.
    setItemStateByKey(chosenKey(), true);
}

void ModelColorToolState::exitState()
{
    // Leaving during the slide forgets the part without colouring it, because update does nothing
    // while targetHair is null.
    targetHair = nullptr;
    IsPlayAni = false;
    ModelState::exitState();
    if (toolScrollView)
        toolScrollView->hideItemScroll();
}

void ModelColorToolState::onToolBeforeMoving()
{
    if (toolScrollView)
        toolScrollView->hideItemScroll();
}

void ModelColorToolState::onToolItemRestorePosition()
{
    if (toolScrollView)
        toolScrollView->showItemScroll();
}

void ModelColorToolState::update(float dt)
{
    ModelState::update(dt);
    // The comparison includes equality, so the test still waits at exactly 0.5 seconds. Both
    // pointers are needed below: the tool gives the height to test and the part receives the
    // colour.
    if (!IsPlayAni || elapsed <= kTestAfterSeconds || !toolItem || !targetHair)
        return;
    if (targetHair->checkPointYIncludeTrue(toolItem->getPositionWorld().y, true))
        return;
    stopSound(toolSound());
    // With the flag down and the part dropped, later frames return early, so one drop colours the
    // part once.
    IsPlayAni = false;
    colourHair(*targetHair);
    targetHair = nullptr;
    sendToolBack(toolItem->getPositionWorld(), true);
}

// ---- dye brush -------------------------------------------------------------------------------

ModelDyeingState* ModelDyeingState::create()
{
    auto* state = new ModelDyeingState();
    state->autorelease();
    return state;
}

void ModelDyeingState::enterState()
{
    // showTipColour reads the observer at index 0, so old observers are cleared before the tool is
    // attached.
    clearAttach();
    Attach(toolItem);
    ModelColorToolState::enterState();
}

void ModelDyeingState::exitState()
{
    if (toolItem)
        toolItem->setChildParticleVisible(false);
    ModelColorToolState::exitState();
}

void ModelDyeingState::onClickScrollMakeItem(engine::Node* node, TGTouchEvent*)
{
    auto* item = dynamic_cast<MakeItem*>(node);
    if (!item)
        return;
    // Stored before the tip is looked up, so the choice counts even when showTipColour returns
    // early.
    s_strHslKey = item->getItemKey();
    showTipColour(item->getItemValue());
}

void ModelDyeingState::showTipColour(const std::string& value)
{
    auto* tool = dynamic_cast<ToolItem*>(getObserverFromIndex(0));
    TGSprite* picture = tool ? tool->getSprite() : nullptr;
    auto* tip = picture ? dynamic_cast<TGSprite*>(picture->getChildByName(kBrushTipName)) : nullptr;
    // An empty value leaves the tip's picture as it is and plays no click.
    if (!tip || value.empty())
        return;
    playSound("Common:click");
    tip->loadSpriteTexture(value + ".png", false, true);
}

void ModelDyeingState::onScrollItemCollisonEndedCallBack(engine::Node*, TGTouchEvent*)
{
    // A drop during a running slide must not replace targetHair, but the list is still hidden
    // below.
    if (!IsPlayAni) {
        targetHair = takeSelectedHair();
        if (targetHair) {
            const SoundTemplate* brush = ConfigDataTemplate<SoundTemplate>::Tem("Common:brush");
            if (brush)
                Common::sound->play("Common:brush", brush->duration, brush->delay, true, brush, 1.0f);
            if (toolItem) {
                toolItem->setChildParticleColor(s_strHslKey);
                toolItem->setChildParticleVisible(true);
            }
            playColorToolAction(targetHair, engine::Vec2());
        }
    }
    if (toolScrollView)
        toolScrollView->hideItemScroll();
}

void ModelDyeingState::colourHair(Hair& part)
{
    part.dyeingHairAndAttachHair(s_strHslKey);
    if (toolItem)
        toolItem->setChildParticleVisible(false);
}

// ---- colour-pattern spray ----------------------------------------------------------------------

ModelColorState* ModelColorState::create()
{
    auto* state = new ModelColorState();
    state->autorelease();
    return state;
}

void ModelColorState::onClickScrollMakeItem(engine::Node* node, TGTouchEvent*)
{
    auto* item = dynamic_cast<MakeItem*>(node);
    if (!item)
        return;
    playSound("Common:click");
    s_colorKey = item->getItemKey();
}

void ModelColorState::onScrollItemCollisonEndedCallBack(engine::Node*, TGTouchEvent*)
{
    if (IsPlayAni)
        return;
    targetHair = takeSelectedHair();
    if (!targetHair)
        return;
    // The tag is how colourHair finds this particle again to remove it from the tool.
    if (toolItem)
        PUtils::playParticle("penwu.plist", toolItem, engine::Vec2(20.0f, 200.0f), 100, kSprayParticleTag);
    playSound("Common:sprinkle");
    // The sideways offset follows the part's direction: -50 for a flipped part, 50 otherwise. The
    // brush passes a zero offset.
    playColorToolAction(targetHair, engine::Vec2(targetHair->hairIsFilped() ? -50.0f : 50.0f, 0.0f));
}

void ModelColorState::colourHair(Hair& part)
{
    part.refreshHairTextureFromColor(s_colorKey);
    if (toolItem)
        toolItem->removeChildByTag(kSprayParticleTag);
}
