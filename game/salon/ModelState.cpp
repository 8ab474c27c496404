/*
 * Gives the picker's tool states their shared moves: reaching the customer through the picker,
 * marking an item in the open list, and taking the tool button from its page to the hair and back.
 * A hair tool gets its part from takeSelectedHair, slides the button over it with
 * playColorToolAction and returns the button with sendToolBack. The button is reparented on the
 * way, so positions pass through world space. Without a picker, button or customer these steps
 * mostly do nothing.
 */
#include "game/salon/ModelState.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/Common.h"
#include "game/salon/Hair.h"
#include "game/salon/MakeItem.h"
#include "game/salon/Model.h"
#include "game/salon/ToolItem.h"
#include "game/salon/ToolScrollView.h"
#include "game/scenes/PUtils.h"

namespace {

// A brush or spray slides down the hair this far every step.
constexpr float kSlideStep = 20.0f;
constexpr float kSlideStepSeconds = 0.03f;

} // namespace

ModelNormalState* ModelNormalState::create()
{
    auto* state = new ModelNormalState();
    state->autorelease();
    return state;
}

Model* ModelState::getModel() const
{
    return toolScrollView ? toolScrollView->getModel() : nullptr;
}

engine::Node* ModelState::runningScene()
{
    return engine::Director::getInstance().getRunningScene();
}

void ModelState::playSound(const std::string& key)
{
    Common::sound->play(key);
}

void ModelState::stopSound(const std::string& key)
{
    Common::sound->stop(key);
}

// The raw pointer is the one the states use and the second reference keeps the button alive, so
// both must change together. Null lets the button go.
void ModelState::setToolItem(ToolItem* item)
{
    toolItem = item;
    _toolHold = item;
}

void ModelState::gotoNormalState()
{
    if (!toolItem)
        return;
    // A slide or flight still running would keep moving the button against the restore, so it is
    // stopped first.
    toolItem->stopAllActions();
    toolItem->setIsSelected(false);
    toolItem->setShadowSpVisiable(true);
    toolItem->restoreSavedPosition(kToolBackSeconds, false, true, false, 0.0f, {});
}

void ModelState::setItemStateByKey(const std::string& key, bool selected)
{
    if (!toolScrollView)
        return;
    for (MakeItem* item : toolScrollView->getMakeItems())
        if (key.empty() || item->getItemKey() == key) {
            item->setItemBeSelected(selected);
            return;
        }
}

Hair* ModelState::takeSelectedHair() const
{
    Model* model = getModel();
    Hair* part = model ? model->getSelectHairFromModel() : nullptr;
    if (part)
        model->restoreHairAndAttachHairSelectEffect(0.0f);
    return part;
}

// The part must not be null. A flipped top part starts at x 300 and an unflipped one at x 513,
// both at height 764; a level without a case gets (0, 0).
engine::Vec2 ModelState::getBeginPosTool(Hair* part) const
{
    const bool mirrored = part->hairIsFilped();
    switch (part->getHairLevel()) {
    case HairTop:
        return engine::Vec2(mirrored ? 300.0f : 513.0f, 764.0f);
    case HairMid:
        return engine::Vec2(mirrored ? 334.0f : 466.0f, 764.0f);
    case HairBotFront:
        return engine::Vec2(871.0f, 764.0f);
    default:
        return engine::Vec2();
    }
}

// The target is worked out in the space of the part's parent. An unflipped middle part at (400,
// 500) with no offset gives (300, 420); a flipped one gives (500, 420) and mirrors the tool. The
// offset counts for the middle and top levels alone.
void ModelState::playColorToolAction(Hair* part, const engine::Vec2& offset)
{
    if (!toolItem || !part || !part->getParent())
        return;
    const engine::Vec2 p = part->getPosition();
    const float width = part->getContentSize().width;
    const bool mirrored = part->hairIsFilped();
    engine::Vec2 target;
    float scaleX = 1.0f;
    switch (part->getHairLevel()) {
    case HairBot:
        target = engine::Vec2(p.x, p.y - 60.0f);
        break;
    case HairBotFront:
        target = engine::Vec2(p.x, p.y - 180.0f);
        break;
    case HairBun:
        target = engine::Vec2(p.x - width / 2.0f, p.y);
        break;
    case HairBangs:
        target = engine::Vec2(p.x - width / 2.0f, p.y - 150.0f);
        break;
    case HairMid:
    case HairTop:
        target = engine::Vec2(p.x + (mirrored ? 100.0f : -100.0f) + offset.x, p.y - 80.0f + offset.y);
        scaleX = mirrored ? -1.0f : 1.0f;
        break;
    }
    engine::Node* parent = part->getParent();
    PUtils::addTGChildToAnotherParent(toolItem, parent, part->getLocalZOrder() + 1000,
                                      parent->convertToWorldSpace(target));
    toolItem->setVisible(true);
    toolItem->setScaleX(scaleX);
    toolItem->stopAllActions();
    // This slide never ends by itself, which is why older actions are stopped first: two slides
    // would add up. At 20 units every 0.03 seconds the tool drops about 667 units a second until
    // its actions are stopped.
    toolItem->runAction(engine::RepeatForever::create(
        engine::MoveBy::create(kSlideStepSeconds, engine::Vec2(0.0f, -kSlideStep))));
    // From here elapsed counts the time of the slide, no longer the time since the state was
    // entered.
    IsPlayAni = true;
    elapsed = 0.0f;
}

void ModelState::addToolParticle(engine::Node* frontPiece)
{
    if (!toolItem || !frontPiece)
        return;
    // The tool's child named after its key, such as "tool_21_particle" for "tool_21", gives the
    // smoke its position; a tool without that child makes no smoke.
    engine::Node* marker = toolItem->getChildByName(toolItem->getToolKey() + "_particle");
    if (!marker)
        return;
    PUtils::playParticle("particles/smoke.plist", frontPiece, marker->getPosition(), kAnimationZOrder);
}

void ModelState::sendToolBack(const engine::Vec2& worldPoint, bool moveToScene)
{
    if (!toolItem)
        return;
    if (moveToScene && runningScene())
        PUtils::addTGChildToAnotherParent(toolItem, runningScene(), ToolItem::kOnSceneZOrder,
                                          toolItem->getPositionWorld());
    engine::Node* parent = toolItem->getParent();
    // The stored point must be in the space of the parent the button flies from, so it is
    // converted after any move to the scene.
    toolItem->setIsCollisonPosWorld(parent ? parent->convertToNodeSpace(worldPoint) : worldPoint);
    toolItem->restoreSavedPositionAndSelectState();
}
