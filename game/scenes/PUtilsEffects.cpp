// PUtils: node effects, collision and geometry tests, and placement helpers.
#include "game/scenes/PUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "game/data/Common.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGActions.h"
#include "game/toolkit/TGBase.h"
#include "game/toolkit/TGGraphics.h"

using engine::Vec2;

namespace {

// Builds engine actions and runs them on nodes, measures nodes against each other in world space,
// and moves or wires up toolkit nodes. Repeatable effects carry an action tag, by which a later
// call finds the running one and either replaces it or leaves it alone. Effects that need a
// resting state take it from the properties a toolkit node has saved, so those must be saved while
// the node is at rest; addListener() does this as its last step. Some effects stop all actions of
// the node, which also ends waits and callbacks queued on it by other helpers here.
constexpr float kBounceLength = 4.667f;
// kBounceLength is four full steps plus this share, 4 + 0.667. Both have to change together with
// bounceSequence(), because the returned length is computed and not read from the action.
constexpr float kBounceBackShare = 0.667f;
constexpr float kWaveStep = 0.2f;
constexpr float kWaveDegrees = 10.0f;
constexpr float kSuspendRise = 15.0f;
constexpr float kJumpLength = 0.5f;
constexpr float kDefaultJumpHeight = 60.0f;
constexpr float kScaleAniStep = 0.15f;
constexpr float kDefaultMaxScale = 1.1f;
constexpr float kTipFade = 0.3f;
constexpr int kTipBlinks = 4;
constexpr const char* kTipSound = "P006:009";
constexpr float kMoveLength = 0.5f;
constexpr float kCentreReach = 20.0f;
constexpr float kEraseLength = 0.5f;
constexpr float kEraseRise = 100.0f;
constexpr int kDarkChannel = 10;
constexpr int kBlankAlpha = 31;

// The action runs under the tag.
engine::Action* tagged(engine::Action* action, int tag)
{
    // The same action is handed back so that the tag can be set inside the runAction() call.
    action->setTag(tag);
    return action;
}

// The world position of a node's anchor (its own position without a parent).
Vec2 worldPosition(const engine::Node* node)
{
    // A position is given in the parent's space, so the parent converts it. The node's own
    // conversion would count its position twice.
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The toolkit node's saved position counts as saved once it has been set somewhere.
bool hasSavedPosition(const TGBase* tg) { return tg && tg->getSavedPosition() != Vec2(); }

// Three pulses from the saved scale to saved x max and back, 0.15 s per step.
engine::Sequence* scalePulses(const TGBase* tg, float maxScale)
{
    // The targets are absolute and come from the saved scale, so pulses that start while the node
    // is half scaled still end at rest. Saved 0.5 with a maximum of 1.1 swings between 0.55 and
    // 0.5, and the six steps take 0.9 s.
    const float sx = tg->getSavedScaleX();
    const float sy = tg->getSavedScaleY();
    std::vector<engine::FiniteTimeAction*> steps;
    for (int i = 0; i < 3; ++i) {
        steps.push_back(engine::ScaleTo::create(kScaleAniStep, sx * maxScale, sy * maxScale));
        steps.push_back(engine::ScaleTo::create(kScaleAniStep, sx, sy));
    }
    return engine::Sequence::create(steps);
}

// The steps aim at multiples of the saved scale, not of the current one, so a restarted bounce
// does not drift. A saved scale of 0.5 passes through 0.6, 0.4, 0.55 and 0.45 and ends at 0.5.
engine::Sequence* bounceSequence(const TGBase* tg, float t)
{
    const float sx = tg->getSavedScaleX();
    const float sy = tg->getSavedScaleY();
    return engine::Sequence::create({
        engine::ScaleTo::create(t, sx * 1.2f, sy * 1.2f),
        engine::ScaleTo::create(t, sx * 0.8f, sy * 0.8f),
        engine::ScaleTo::create(t, sx * 1.1f, sy * 1.1f),
        engine::ScaleTo::create(t, sx * 0.9f, sy * 0.9f),
        engine::ScaleTo::create(t * kBounceBackShare, sx, sy),
    });
}

// The two moves are relative and cancel out, so each round ends where it began. The resting height
// is therefore wherever the node stands at the start.
engine::RepeatForever* floatUpAndDown()
{
    return engine::RepeatForever::create(engine::Sequence::create({
        engine::MoveBy::create(1.0f, Vec2(0.0f, kSuspendRise)),
        engine::MoveBy::create(1.0f, Vec2(0.0f, -kSuspendRise)),
    }));
}

// Looks below the root, not at the root itself. Direct children are tried first and then each
// subtree in turn, so a direct child wins over a deeper node of the same name.
engine::Node* findByName(engine::Node* root, const std::string& name)
{
    if (!root)
        return nullptr;
    if (engine::Node* child = root->getChildByName(name))
        return child;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = findByName(child, name))
            return found;
    return nullptr;
}

// The growth goes to the right and upwards only, since the origin stays put. To widen a box by 10
// on both sides, pass dx = -10 and dw = 20.
engine::Rect movedAndGrown(engine::Rect box, float dx, float dy, float dw, float dh)
{
    box.origin.x += dx;
    box.origin.y += dy;
    box.size.width += dw;
    box.size.height += dh;
    return box;
}

// The point (50, 50) with half sizes 10 and 5 gives a box from (40, 45) to (60, 55).
engine::Rect aroundPoint(const Vec2& p, float halfWidth, float halfHeight)
{
    return engine::Rect(p.x - halfWidth, p.y - halfHeight, halfWidth * 2.0f, halfHeight * 2.0f);
}

} // namespace

// ---- effects ---------------------------------------------------------------------------------

float PUtils::playItemBounceEffect(engine::Node* node, float t)
{
    if (TGBase* tg = TGBase::convertToTGBase(node)) {
        // Two bounces at once would fight over the scale, so the new one replaces the old.
        node->stopActionByTag(kTagBounce);
        node->runAction(tagged(bounceSequence(tg, t), kTagBounce));
    }
    // The length comes back even when nothing was started, so a caller's timing is the same for
    // any node. A t of 0.3 gives about 1.4 s.
    return kBounceLength * t;
}

float PUtils::playItemBounceEffect(engine::Node* node, int times, float t)
{
    TGBase* tg = TGBase::convertToTGBase(node);
    // The test also protects the cast below, where a negative count would become a huge unsigned
    // one.
    if (tg && times > 0) {
        node->stopActionByTag(kTagBounce);
        node->runAction(tagged(engine::Repeat::create(bounceSequence(tg, t), unsigned(times)), kTagBounce));
    }
    return float(times) * t * kBounceLength;
}

void PUtils::playBubbleEffect(engine::Node* node)
{
    if (!node)
        return;
    node->stopAllActions();
    // These scales are absolute, so a node resting at another scale is pulled to about 1.
    // playBubbleEffectWithCurrentScale() keeps the node's own size.
    node->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(1.0f, 0.95f, 1.0f),
        engine::ScaleTo::create(1.0f, 1.0f, 0.95f),
    })));
}

void PUtils::playBubbleEffectWithCurrentScale(engine::Node* node)
{
    if (!node)
        return;
    // The scale at the moment of the call is the base: a node at (2, 2) swings between (1.9, 2)
    // and (2, 1.9).
    const float sx = node->getScaleX();
    const float sy = node->getScaleY();
    node->stopAllActions();
    node->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(1.0f, sx * 0.95f, sy),
        engine::ScaleTo::create(1.0f, sx, sy * 0.95f),
    })));
}

void PUtils::playNodeWaveEffect(engine::Node* node, int times)
{
    TGBase* tg = TGBase::convertToTGBase(node);
    // A wag already running is left to finish, so repeated calls do not restart it.
    if (!tg || node->getActionByTag(kTagWave))
        return;
    node->stopAllActions();
    // The wags are relative turns, so this first step has to bring the node to its saved rotation
    // or they would swing around a wrong angle.
    std::vector<engine::FiniteTimeAction*> steps{engine::RotateTo::create(kWaveStep, tg->getSavedRotation())};
    // One round goes to +10, 0, -10 and back to 0 degrees and takes 0.8 s. With two rounds the
    // whole effect lasts 0.2 + 1.6 = 1.8 s; with none, only the return to the saved rotation runs.
    if (times > 0)
        steps.push_back(engine::Repeat::create(engine::Sequence::create({
                                                   engine::RotateBy::create(kWaveStep, kWaveDegrees),
                                                   engine::RotateBy::create(kWaveStep, -kWaveDegrees),
                                                   engine::RotateBy::create(kWaveStep, -kWaveDegrees),
                                                   engine::RotateBy::create(kWaveStep, kWaveDegrees),
                                               }),
                                               unsigned(times)));
    node->runAction(tagged(engine::Sequence::create(steps), kTagWave));
}

void PUtils::playSuspenEffect(engine::Node* node)
{
    if (!node)
        return;
    // All actions with the tag are stopped, not just one, because the delayed form can have both
    // its waiting sequence and the float it starts under this tag.
    node->stopAllActionsByTag(kTagSuspend);
    TGBase* tg = TGBase::convertToTGBase(node);
    // Restoring undoes the offset of an interrupted float: stopped 9 up, the next one would
    // otherwise swing between 9 and 24. A saved position of exactly (0, 0) counts as not set, and
    // the node then starts where it stands.
    if (hasSavedPosition(tg))
        tg->restoreSavedPosition();
    node->runAction(tagged(floatUpAndDown(), kTagSuspend));
}

void PUtils::playSuspenEffect(engine::Node* node, float delay)
{
    if (!node)
        return;
    node->stopAllActionsByTag(kTagSuspend);
    TGBase* tg = TGBase::convertToTGBase(node);
    if (hasSavedPosition(tg))
        tg->restoreSavedPosition();
    // The wait carries the tag too, so stopping the effect also stops one that has not begun.
    auto* start = engine::CallFunc::create([node] { node->runAction(tagged(floatUpAndDown(), kTagSuspend)); });
    // The callback holds a plain pointer to the node, which works because the sequence runs on
    // that same node.
    node->runAction(tagged(engine::Sequence::create({engine::DelayTime::create(delay), start}), kTagSuspend));
}

void PUtils::playNodeJumpEffectWithHeight(engine::Node* node, int times, float height)
{
    // This test comes before the position is restored, so a node in mid-jump is not pulled back.
    // It also keeps a negative count away from the unsigned cast.
    if (!node || node->getActionByTag(kTagJump) || times <= 0)
        return;
    TGBase* tg = TGBase::convertToTGBase(node);
    if (hasSavedPosition(tg))
        tg->restoreSavedPosition();
    node->stopAllActions();
    // The distance is zero, so each jump lands where it started and the repeats do not wander.
    // Three times take 1.5 s.
    auto* jump = engine::JumpBy::create(kJumpLength, Vec2(), height, 2);
    node->runAction(tagged(engine::Repeat::create(jump, unsigned(times)), kTagJump));
}

void PUtils::playNodeJumpEffect(engine::Node* node, int times)
{
    playNodeJumpEffectWithHeight(node, times, kDefaultJumpHeight);
}

void PUtils::playNodeScaleAniWithMaxScale(engine::Node* node, int times, float delay, float maxScale)
{
    TGBase* tg = TGBase::convertToTGBase(node);
    if (!tg)
        return;
    // The running pulses stop before the count is tested, so a count of 0 ends the effect. The
    // scale then stays where it was; stopNodeScaleAction() also restores it.
    node->stopActionByTag(kTagScaleAni);
    if (times <= 0)
        return;
    // The wait follows every round, the last one included: two rounds with a delay of 1 take 2 x
    // (0.9 + 1) = 3.8 s.
    engine::Sequence* once = engine::Sequence::create({scalePulses(tg, maxScale), engine::DelayTime::create(delay)});
    node->runAction(tagged(engine::Repeat::create(once, unsigned(times)), kTagScaleAni));
}

void PUtils::playNodeScaleAni(engine::Node* node, int times, float delay)
{
    playNodeScaleAniWithMaxScale(node, times, delay, kDefaultMaxScale);
}

void PUtils::playNodeScaleAniForever(engine::Node* node, float delay)
{
    TGBase* tg = TGBase::convertToTGBase(node);
    if (!tg)
        return;
    node->stopActionByTag(kTagScaleAni);
    // The wait comes first here, so the node rests for the delay before its first pulse.
    node->runAction(tagged(engine::RepeatForever::create(engine::Sequence::create(
                               {engine::DelayTime::create(delay), scalePulses(tg, kDefaultMaxScale)})),
                           kTagScaleAni));
}

void PUtils::playNodeScaleAniForeverFirst(engine::Node* node, float delay)
{
    TGBase* tg = TGBase::convertToTGBase(node);
    if (!tg)
        return;
    node->stopActionByTag(kTagScaleAni);
    // Same loop with the order swapped: the pulses start at once and the wait follows them.
    node->runAction(tagged(engine::RepeatForever::create(engine::Sequence::create(
                               {scalePulses(tg, kDefaultMaxScale), engine::DelayTime::create(delay)})),
                           kTagScaleAni));
}

void PUtils::stopNodeScaleAction(engine::Node* node)
{
    if (!node)
        return;
    node->stopActionByTag(kTagScaleAni);
    // The stop can catch the node in mid-pulse, so the saved scale is put back. A plain node has
    // none and keeps the scale it was stopped at.
    if (TGBase* tg = TGBase::convertToTGBase(node))
        tg->restoreSavedScale();
}

void PUtils::playNodeCircleTipForever(engine::Node* node, float wait, float blink, bool sound)
{
    if (!node)
        return;
    node->setOpacity(0);
    // A blink takes 0.3 + blink + 0.3 + blink seconds. With blink at 0.2 that is 1 s, so a round
    // is 4 s plus the wait. The sound is the first step of the blink and plays four times per
    // round.
    std::vector<engine::FiniteTimeAction*> oneBlink;
    if (sound)
        oneBlink.push_back(engine::CallFunc::create([] { Common::sound->play(kTipSound); }));
    oneBlink.push_back(engine::FadeIn::create(kTipFade));
    oneBlink.push_back(engine::DelayTime::create(blink));
    oneBlink.push_back(engine::FadeOut::create(kTipFade));
    oneBlink.push_back(engine::DelayTime::create(blink));
    node->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::Repeat::create(engine::Sequence::create(oneBlink), kTipBlinks),
        engine::DelayTime::create(wait),
    })));
}

void PUtils::fadeAndRemoveSelf(engine::Node* node, float delay)
{
    if (!node)
        return;
    // The removal has to come last, as the fade needs the node in the scene. With a delay of 1 the
    // node is gone after 1.5 s.
    node->runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::FadeOut::create(0.5f),
        engine::RemoveSelf::create(),
    }));
}

float PUtils::ereasePhotLikeIphone(engine::Node* node)
{
    if (!node)
        return kEraseLength;
    // Touches are switched off first so that the shrinking node cannot be picked up. The spawn
    // shrinks and lifts it at the same time, which keeps the length at 0.5 s, and the easing
    // covers both. At a scale of 0.1 the node could still be seen, hence the Hide. It stays in its
    // parent, disabled, small and 100 higher, so showing it again means restoring all of that.
    node->runAction(engine::Sequence::create({
        TGActionSetEnabled::create(false, true),
        engine::EaseExponentialIn::create(engine::Spawn::create({
            engine::ScaleTo::create(kEraseLength, 0.1f),
            engine::MoveBy::create(kEraseLength, Vec2(0.0f, kEraseRise)),
        })),
        engine::Hide::create(),
    }));
    return kEraseLength;
}

void PUtils::delayPlayFunc(engine::Node* node, std::function<void()> call, float delay)
{
    if (!node)
        return;
    // The wait is an action of the node, so anything that stops the node's actions, such as the
    // wave or jump effect, also cancels the call.
    node->runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::CallFunc::create(std::move(call)),
    }));
}

void PUtils::runActionMoveToWithCallBack(engine::Node* node, const Vec2& worldPoint,
                                         std::function<void(engine::Node*)> done, bool enabled, bool stopFirst)
{
    TGBase* tg = TGBase::convertToTGBase(node);
    if (!tg)
        return;
    // The flag holds only for the journey; on arrival the node is enabled whatever was passed. If
    // the actions are stopped on the way, that step does not run and the node keeps this state.
    tg->setEnabled(enabled, true);
    if (stopFirst)
        node->stopAllActions();
    const engine::Node* parent = node->getParent();
    // MoveTo works in the parent's space. The point is converted once, here, so if the parent
    // moves during the journey the target moves with it.
    const Vec2 target = parent ? parent->convertToNodeSpace(worldPoint) : worldPoint;
    std::vector<engine::FiniteTimeAction*> steps{
        engine::MoveTo::create(kMoveLength, target),
        engine::CallFunc::create([tg] { tg->setEnabled(true, true); }),
    };
    // The callback comes 1 s after the start: 0.5 s of travel and a wait of the same length.
    // runActionMoveTo() passes an empty function, which skips both steps.
    if (done) {
        steps.push_back(engine::DelayTime::create(kMoveLength));
        steps.push_back(engine::CallFuncN::create(std::move(done)));
    }
    node->runAction(engine::Sequence::create(steps));
}

void PUtils::runActionMoveTo(engine::Node* node, const Vec2& worldPoint, bool enabled, bool stopFirst)
{
    runActionMoveToWithCallBack(node, worldPoint, nullptr, enabled, stopFirst);
}

// ---- collision and geometry -------------------------------------------------------------------

bool PUtils::isOneCollideWithOne(const Vec2& p1, const Vec2& p2, float radius) { return p1.distance(p2) <= radius; }

bool PUtils::isOneCollideWithOne(const engine::Node* a, const engine::Node* b, bool byCentre, const Vec2& offsetA,
                                 const Vec2& offsetB)
{
    if (!a || !b)
        return false;
    const engine::Rect boxA = TGUtils::calculateAABBInWorld(a);
    const engine::Rect boxB = TGUtils::calculateAABBInWorld(b);
    // The offsets count only in the centre test; the box test ignores them.
    if (!byCentre)
        return boxA.intersectsRect(boxB);
    // The limit itself is a hit: centres at (100, 100) and (112, 116) are exactly 20 apart and
    // collide.
    return (boxA.center() + offsetA).distance(boxB.center() + offsetB) <= kCentreReach;
}

bool PUtils::isOneCollideWithOne(const Vec2& p, const engine::Node* node, bool useBox, float halfWidth,
                                 float halfHeight)
{
    // Zero move and growth leave the node's box as it is, so both point forms share one
    // implementation.
    return isOneCollideWithOne(p, node, 0.0f, 0.0f, 0.0f, 0.0f, useBox, halfWidth, halfHeight);
}

bool PUtils::isOneCollideWithOne(const engine::Node* a, const engine::Node* b, float dx, float dy, float dw, float dh)
{
    if (!a || !b)
        return false;
    // Only b's box is changed, so swapping the two nodes can change the result.
    const engine::Rect boxB = movedAndGrown(TGUtils::calculateAABBInWorld(b), dx, dy, dw, dh);
    return boxB.intersectsRect(TGUtils::calculateAABBInWorld(a));
}

bool PUtils::isOneCollideWithOne(const Vec2& p, const engine::Node* node, float dx, float dy, float dw, float dh,
                                 bool useBox, float halfWidth, float halfHeight)
{
    if (!node)
        return false;
    const engine::Rect box = movedAndGrown(TGUtils::calculateAABBInWorld(node), dx, dy, dw, dh);
    // The half sizes are used only with useBox; otherwise the bare point is tested.
    return useBox ? box.intersectsRect(aroundPoint(p, halfWidth, halfHeight)) : box.containsPoint(p);
}

bool PUtils::isOneCollideWithAnotherOne(const engine::Node* a, const engine::Node* b, float radius)
{
    // The nodes are tested here because GetDistance() uses both without a check. It measures
    // between positions, so the size of the nodes plays no part.
    return a && b && GetDistance(a, b) <= radius;
}

float PUtils::GetDistance(const engine::Node* a, const engine::Node* b)
{
    return worldPosition(a).distance(worldPosition(b));
}

bool PUtils::getPointImageIsTransparent(const engine::Image& image, const Vec2& p)
{
    // Written as "inside" so that a point that is not a number counts as outside.
    const bool inside = p.x > 0.0f && p.x < float(image.width) && p.y > 0.0f && p.y < float(image.height);
    if (!inside)
        return true;
    const int x = int(p.x);
    // A y just above 0 rounds to the full height in float: that is still the bottom row.
    const int row = std::min(image.height - 1, int(float(image.height) - p.y));
    // Red is in the lowest byte, then green, then blue; the top byte is not looked at. 0x140a05
    // reads as red 5, green 10, blue 20 and is not transparent, because blue is above 10.
    const uint32_t colour = TGGraphics::getImagePointColor(image, x, row);
    const int red = int(colour & 0xff);
    const int green = int((colour >> 8) & 0xff);
    const int blue = int((colour >> 16) & 0xff);
    return red <= kDarkChannel && green <= kDarkChannel && blue <= kDarkChannel;
}

float PUtils::getImgBlankspace(const engine::Image& image)
{
    // An empty picture would make the sample count 0 and the division below meaningless.
    if (image.width <= 0 || image.height <= 0)
        return 0.0f;
    int blank = 0;
    for (int y = 0; y < image.height; y += 4)
        for (int x = 0; x < image.width; x += 4)
            if (image.at(x, y).a < kBlankAlpha)
                ++blank;
    // Rounding up matches the pixels the loops visit: a width of 10 is sampled at 0, 4 and 8, and
    // (10 + 3) / 4 is 3.
    const int samples = ((image.width + 3) / 4) * ((image.height + 3) / 4);
    return float(blank) / float(samples);
}

float PUtils::getRadain(const Vec2& a, const Vec2& b)
{
    const Vec2 direction = (a - b).normalized();
    // atan2 takes the signs of both parts into account, so the angle covers the full circle from
    // -pi to pi, with 0 pointing right.
    return std::atan2(direction.y, direction.x);
}

// With a straight above b the result is 90; with a straight below it is -90.
float PUtils::getDegree(const Vec2& a, const Vec2& b) { return getRadain(a, b) * 180.0f / float(M_PI); }

Vec2 PUtils::getPositionWorld(const engine::Node* node, const engine::Node* other)
{
    // Without the other node the result is (0, 0), which a caller cannot tell from a real position
    // there.
    if (!other)
        return Vec2();
    const Vec2 world = worldPosition(other);
    return node ? node->convertToNodeSpace(world) : world;
}

Vec2 PUtils::getPositionInWorldFromPoint(const engine::Node* node, const Vec2& p)
{
    // A null node is treated like one without a parent, so the point comes back unchanged.
    const engine::Node* parent = node ? node->getParent() : nullptr;
    return parent ? parent->convertToWorldSpace(p) : p;
}

void PUtils::addTGChildToAnotherParent(engine::Node* node, engine::Node* parent, int zOrder, const Vec2& worldPoint)
{
    if (!node || !parent)
        return;
    TGBase* tg = TGBase::convertToTGBase(node);
    // The setting is remembered so that a node which had automatic registration off does not come
    // back with it on.
    const bool autoRegister = tg && tg->isAutoRegisterTouchEventListener();
    if (tg)
        tg->setAutoRegisterTouchEventListener(false, false);
    // The old parent may hold the last reference, and removal would then destroy the node before
    // it is added again. The release waits until the new parent has its own reference.
    node->retain();
    // Without cleanup the node's running actions survive the change of parent.
    node->removeFromParentAndCleanup(false);
    parent->addChild(node, zOrder);
    // The conversion needs the new parent, because the node's position is now read in that
    // parent's space.
    node->setPosition(parent->convertToNodeSpace(worldPoint));
    node->release();
    if (tg)
        tg->setAutoRegisterTouchEventListener(autoRegister, false);
}

void PUtils::setNodeShadowVisible(engine::Node* layout, const engine::Node* node, bool visible)
{
    if (!layout || !node)
        return;
    // For a node named "hat" this looks for "hat_shadow" at any depth of the layout. A node
    // without a shadow is passed over silently.
    if (engine::Node* shadow = findByName(layout, node->getName() + "_shadow"))
        shadow->setVisible(visible);
}

void PUtils::addListener(engine::Node* node, TouchAbleHandler touchAble, TouchAbleHandler willMoveTo,
                         TouchHandler touchEnded, TouchHandler click)
{
    TGBase* tg = TGBase::convertToTGBase(node);
    if (!tg)
        return;
    // Each handler replaces the one set before, so passing an empty function clears it.
    tg->setOnTouchAble(std::move(touchAble));
    tg->setOnWillMoveTo(std::move(willMoveTo));
    tg->setOnTouchEnded(std::move(touchEnded));
    tg->setOnClick(std::move(click));
    tg->setRelativeMove(true);
    tg->setTouchSwallowsTouches(true);
    tg->noClickMoveEffect();
    // Saved last, the current scale, rotation and position become the resting state that the
    // effects above return to. Call this while the node is at rest.
    tg->saveCurrentProperties();
}

void PUtils::addListenerWithKey(engine::Node* layout, const std::string& prefix, int first, int last,
                                TouchAbleHandler touchAble, TouchAbleHandler willMoveTo, TouchHandler touchEnded,
                                TouchHandler click)
{
    // Both ends are included, and a first number above the last does nothing.
    for (int number = first; number <= last; ++number) {
        char digits[16];
        // Number 7 with the prefix "tool" looks for "tool007".
        std::snprintf(digits, sizeof digits, "%03d", number);
        engine::Node* node = findByName(layout, prefix + digits);
        TGBase* tg = TGBase::convertToTGBase(node);
        // Gaps in the numbering are allowed: a missing or plain node is skipped and the later
        // numbers are still handled.
        if (!tg)
            continue;
        // The handlers are copied for each node, not moved, because the next round needs them
        // again.
        addListener(node, touchAble, willMoveTo, touchEnded, click);
        // As all these nodes share the same handlers, the number in the user tag lets a handler
        // tell which node it was given.
        tg->setUserTag(float(number));
    }
}
