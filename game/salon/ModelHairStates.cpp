/*
 * Plays the short animation of each hair tool and changes the part when it ends. A drop takes the
 * selected part, puts temporary sprites on screen and raises IsPlayAni; update waits for the end,
 * applies the change, removes the sprites and sends the tool back. The scissors and the spray
 * learn of the end through AniOver, set by the last action of their sequence, while the perm tools
 * compare the height of the back piece with the part. Leaving a state removes its sprites and
 * leaves the part unchanged.
 */
#include "game/salon/ModelHairStates.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "game/data/Common.h"
#include "game/data/ItemTemplate.h"
#include "game/platform/TGUtils.h"
#include "game/salon/Hair.h"
#include "game/salon/Model.h"
#include "game/salon/ToolItem.h"
#include "game/scenes/PUtils.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGSpriteAni.h"

namespace {

using engine::Vec2;

constexpr const char* kToolFolder = "game/p002_hair/toolsScrollView/";
constexpr float kSprayDrop = 170.0f;
constexpr float kSprayTurn = 30.0f;
constexpr float kEaseRate = 2.0f;
constexpr float kSlideStep = 20.0f;
// One step of 20 points in 0.03 seconds makes the perm pieces slide at about 667 points a second.
constexpr float kSlideStepSeconds = 0.03f;

// The middle is computed in the node's own space and then converted, so the node's position, scale
// and rotation are taken into account.
Vec2 worldCentre(const engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f));
}

// The particle takes the part's dye colour when the dye has one.
void colourLikeHair(engine::ParticleSystem* particle, const Hair& part)
{
    const ItemTemplate* dye = ConfigDataTemplate<ItemTemplate>::Tem(part.getHairColorKey());
    // The dye's rgb text must split into three parts, as "255,51,0" does, before getRgbColor is
    // used. Otherwise the particle keeps the colours of its own file.
    if (!particle || !dye || TGUtils::split(dye->rgb, ",").size() != 3)
        return;
    const engine::Color3B rgb = dye->getRgbColor();
    // Channels go from 0-255 to 0-1, so 255 becomes 1.0 and 51 becomes 0.2.
    const engine::Color4F colour(rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, 1.0f);
    particle->setStartColor(colour);
    particle->setEndColor(colour);
}

// Takes the pointer by reference so that the caller's field is cleared along with the node, which
// makes a second call do nothing. It is a template because a TGSprite* field cannot bind to a
// reference to Node*.
template <class NodeKind>
void removeNode(NodeKind*& node)
{
    if (!node)
        return;
    // Actions stop first, so a pending callback that captured the state or a sprite cannot run
    // after the removal.
    node->stopAllActions();
    node->removeFromParent();
    node = nullptr;
}

// Back and front picture, opening angle and front anchor of the straightener and the irons.
struct PermTool {
    int toolType;
    const char* folder;
    // The front piece starts turned by this many degrees and closes to 0.
    float angle;
    Vec2 frontAnchor;
};

// clang-format off
const PermTool kPermTools[] = {
    {4, "straightener",   20.0f, Vec2(1.0f, 0.0f)},
    {5, "crispingiron01", 30.0f, Vec2(0.5f, 0.5f)},
    {6, "crispingiron02", 30.0f, Vec2(0.5f, 0.5f)},
    {7, "crispingiron03", 30.0f, Vec2(0.36f, 0.58f)},
    {8, "crispingiron04", 30.0f, Vec2(0.37f, 0.54f)},
    {9, "crispingiron05", 30.0f, Vec2(0.5f, 0.5f)},
};
// clang-format on

const PermTool* permToolOf(int toolType)
{
    // Tool types outside 4 to 9 have no entry and give null, which callers must check.
    for (const PermTool& tool : kPermTools)
        if (tool.toolType == toolType)
            return &tool;
    return nullptr;
}

} // namespace

// ---- scissors --------------------------------------------------------------------------------

ModelScissorState* ModelScissorState::create()
{
    auto* state = new ModelScissorState();
    state->autorelease();
    return state;
}

void ModelScissorState::onScrollItemCollisonEndedCallBack(engine::Node*, TGTouchEvent*)
{
    engine::Node* scene = runningScene();
    if (IsPlayAni || !scene)
        return;
    targetHair = takeSelectedHair();
    if (!targetHair)
        return;
    const std::string folder = std::string(kToolFolder) + "scissor/";
    scissorAni = TGSpriteAni::create(folder + "001.png");
    if (scissorAni) {
        scissorAni->initAni(folder, 2, kFrameSeconds, 1, false);
        scene->addChild(scissorAni, kAnimationZOrder);
        scissorAni->playAni(true);
    }
    // Raised before the early exit below, because update calls finish only while this flag is set.
    IsPlayAni = true;
    elapsed = 0.0f;

    std::vector<Vec2> path = targetHair->getScissorMovePoints();
    // Without two path points or an animation there is nothing to play, so the end is reported at
    // once and the next update still cuts the part.
    if (path.size() < 2 || !scissorAni) {
        AniOver = true;
        return;
    }
    // Only parts longer than the shortest length have the cutting line raised, by 200 points.
    if (targetHair->getHairLenIndex() > Hair::kShortestLength)
        path[0].y += kRaiseAboveTip;
    // Only the x distance counts, so the cut is level at the height of path[0]. From x 100 to 400,
    // dx is 300 and the move takes 0.5 seconds; a negative dx moves left, with fabs keeping the
    // duration positive.
    const float dx = path[1].x - path[0].x;
    scissorAni->setPosition(scene->convertToNodeSpace(path[0]));
    // The callback only sets a flag. The cut and the removal of this node wait for update, outside
    // the node's own running action.
    scissorAni->runAction(engine::Sequence::create(engine::MoveBy::create(std::fabs(dx) / kSpeed, Vec2(dx, 0.0f)),
                                                   engine::CallFunc::create([this] { AniOver = true; })));
    playSound("Common:scissor");
    // The crumbs fall from the middle of the cut, at x 250 for a path from 100 to 400.
    auto* crumbs = PUtils::playParticle("brokenHair.plist", scene,
                                        scene->convertToNodeSpace(Vec2((path[0].x + path[1].x) / 2.0f, path[0].y)),
                                        kAnimationZOrder);
    colourLikeHair(crumbs, *targetHair);
}

void ModelScissorState::update(float dt)
{
    ModelState::update(dt);
    if (IsPlayAni && AniOver)
        finish();
}

void ModelScissorState::finish()
{
    if (targetHair)
        targetHair->cutHairLengthAndAttachHair();
    // The position must be read before removeNode clears scissorAni. Without an animation the
    // tool's own position is used, then the zero point.
    const Vec2 from = scissorAni ? worldCentre(scissorAni) : (toolItem ? toolItem->getPositionWorld() : Vec2());
    removeNode(scissorAni);
    sendToolBack(from, false);
    targetHair = nullptr;
    IsPlayAni = false;
    AniOver = false;
    elapsed = 0.0f;
}

void ModelScissorState::exitState()
{
    // A state left mid-cut takes its animation with it; the part stays as it was.
    removeNode(scissorAni);
    targetHair = nullptr;
    IsPlayAni = false;
    AniOver = false;
    ModelState::exitState();
}

// ---- grow spray ------------------------------------------------------------------------------

ModelGrowState* ModelGrowState::create()
{
    auto* state = new ModelGrowState();
    state->autorelease();
    return state;
}

void ModelGrowState::onScrollItemCollisonEndedCallBack(engine::Node*, TGTouchEvent*)
{
    engine::Node* scene = runningScene();
    if (IsPlayAni || !scene)
        return;
    targetHair = takeSelectedHair();
    if (!targetHair)
        return;
    // The dropped tool is hidden while sprayIcon takes its place in the animation.
    if (toolItem)
        toolItem->setVisible(false);
    sprayIcon = TGSprite::create(std::string(kToolFolder) + "tsv_toolIcon_3.png");
    IsPlayAni = true;
    // With no picture to turn, the flag is set directly, so the part still grows on the next
    // update.
    if (!sprayIcon) {
        AniOver = true;
        return;
    }
    sprayIcon->setAnchorPoint(Vec2(0.5f, 0.5f));
    // A flipped part at level HairBotFront is still sprayed from the left.
    const bool rightSide = targetHair->hairIsFilped() && targetHair->getHairLevel() != HairBotFront;
    Model* model = getModel();
    engine::Node* mark = model ? model->getLayoutNode(rightSide ? "hairMid_right" : "hairMid_left") : nullptr;
    // The mark's position is in its parent's space, so the parent does the conversion. Without a
    // mark the centre of the part is used.
    Vec2 at = mark && mark->getParent() ? mark->getParent()->convertToWorldSpace(mark->getPosition())
                                        : worldCentre(targetHair);
    at.y -= kSprayDrop;
    if (rightSide)
        sprayIcon->setScaleX(-sprayIcon->getScaleX());
    // The icon turns 30 degrees one way in 0.4 seconds and back in 0.25, so it ends at its
    // starting angle after 0.65 seconds.
    const float turn = rightSide ? kSprayTurn : -kSprayTurn;
    sprayIcon->setPosition(scene->convertToNodeSpace(at));
    scene->addChild(sprayIcon, kAnimationZOrder);
    playSound("Common:spray");
    sprayIcon->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::RotateBy::create(kTurnSeconds, turn), kEaseRate),
        engine::EaseOut::create(engine::RotateBy::create(kTurnBackSeconds, -turn), kEaseRate),
        engine::CallFunc::create([this] { AniOver = true; })));
    PUtils::playParticle("spray.plist", sprayIcon, Vec2(10.66f, 221.52f), 10);
}

void ModelGrowState::update(float dt)
{
    ModelState::update(dt);
    if (!IsPlayAni || !AniOver)
        return;
    stopSound("Common:spray");
    if (targetHair)
        targetHair->growHairLengthAndAttachHair();
    // Read before the icon is removed, so the tool returns from where the spray was seen.
    const Vec2 from = sprayIcon ? worldCentre(sprayIcon) : (toolItem ? toolItem->getPositionWorld() : Vec2());
    removeNode(sprayIcon);
    sendToolBack(from, false);
    targetHair = nullptr;
    IsPlayAni = false;
    AniOver = false;
    elapsed = 0.0f;
}

void ModelGrowState::exitState()
{
    removeNode(sprayIcon);
    targetHair = nullptr;
    IsPlayAni = false;
    AniOver = false;
    ModelState::exitState();
}

// ---- straightener and curling irons ------------------------------------------------------------

void ModelPermState::onScrollItemCollisonEndedCallBack(engine::Node*, TGTouchEvent*)
{
    if (IsPlayAni)
        return;
    targetHair = takeSelectedHair();
    if (!targetHair)
        return;
    permHairAction(targetHair, backPiece, frontPiece);
}

// back and front are outputs: they are written only once both sprites exist, and an early return
// leaves them untouched.
void ModelPermState::permHairAction(Hair* part, engine::Node*& back, engine::Node*& front)
{
    engine::Node* parent = part ? part->getParent() : nullptr;
    // The tool's own type chooses the pictures; the state's number is used only when there is no
    // tool.
    const PermTool* tool = permToolOf(toolItem ? toolItem->getToolType() : getModelStateType());
    if (!parent || !tool)
        return;
    if (toolItem)
        toolItem->setVisible(false);
    const int z = part->getLocalZOrder();
    const bool mirrored = part->hairIsFilped();
    const Vec2 start = getBeginPosTool(part);
    const HairLevel level = part->getHairLevel();
    // Only flipped parts at the middle and top levels mirror the tool.
    const float scaleX = mirrored && (level == HairMid || level == HairTop) ? -1.0f : 1.0f;
    const std::string folder = std::string(kToolFolder) + tool->folder + "/";

    TGSprite* backSprite = TGSprite::create(folder + "001.png");
    TGSprite* frontSprite = TGSprite::create(folder + "002.png");
    if (!backSprite || !frontSprite)
        return;
    backSprite->setAnchorPoint(Vec2(1.0f, 0.0f));
    backSprite->setPosition(start);
    backSprite->setScaleX(scaleX);
    // One piece goes behind the hair and the other in front of it, so the part appears held
    // between them.
    parent->addChild(backSprite, z - 1);
    const engine::Size backSize = backSprite->getContentSize();
    // The straightener's pieces share one point, while an iron's front piece sits at the centre of
    // the back one. With start (300, 400) and a back piece of 100 by 60, that is (250, 430), or
    // (350, 430) when mirrored.
    const Vec2 frontAt = tool->toolType == 4
                             ? start
                             : Vec2(start.x - backSize.width * scaleX / 2.0f, start.y + backSize.height / 2.0f);
    frontSprite->setAnchorPoint(tool->frontAnchor);
    frontSprite->setPosition(frontAt);
    frontSprite->setScaleX(scaleX);
    parent->addChild(frontSprite, z + 10);
    back = backSprite;
    front = frontSprite;

    frontSprite->setRotation(scaleX > 0 ? tool->angle : -tool->angle);
    // Builds a new action on each call, since one action object cannot drive two nodes. The slide
    // has no end of its own and stops when the pieces are removed.
    auto slide = [] { return engine::RepeatForever::create(engine::MoveBy::create(kSlideStepSeconds, Vec2(0, -kSlideStep))); };
    frontSprite->runAction(engine::Sequence::create(
        engine::RotateTo::create(kCloseSeconds, 0.0f), engine::CallFunc::create([backSprite, frontSprite, slide] {
            // Both slides start in the same callback, so the pieces go down together.
            backSprite->runAction(slide());
            frontSprite->runAction(slide());
        })));
    addToolParticle(frontSprite);
    playSound("Common:straight");
    IsPlayAni = true;
}

void ModelPermState::update(float dt)
{
    ModelState::update(dt);
    if (!IsPlayAni || !backPiece || !targetHair)
        return;
    // The back piece is tested from the first frame, even while the front one is still closing, so
    // its centre must start within the height the part accepts. It is also kept as the point the
    // tool returns from.
    const Vec2 centre = worldCentre(backPiece);
    if (targetHair->checkPointYIncludeTrue(centre.y, true))
        return;
    IsPlayAni = false;
    removePieces();
    targetHair->permHairAndAttachHair(getPermStyle());
    sendToolBack(centre, false);
    targetHair = nullptr;
}

void ModelPermState::removePieces()
{
    removeNode(backPiece);
    removeNode(frontPiece);
}

void ModelPermState::exitState()
{
    removePieces();
    targetHair = nullptr;
    IsPlayAni = false;
    ModelState::exitState();
}
