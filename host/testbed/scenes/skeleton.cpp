// Skeletons: the snowman plays "idle" and cross-fades to "dance" and back every few seconds
// (0.4 s mixes), holds a bauble bound to its hand bone that turns with the arm, and fades its
// scarf slot out and in; tapping it makes it jump, with "idle" queued after. Beside it the
// welcome scene's customer idles, waves and hops for joy in turn.

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/TGSkeletonAnimation.h"
#include "host/testbed/TestbedCaption.h"
#include "host/testbed/TestbedPictures.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color4B;
using engine::Vec2;

// Puts two animated skeletons side by side on a strip of snow and drives them by timers.
// createScene() builds the backdrop and calls one function per figure; each loads its skeleton,
// sets the mixes, starts "idle" and schedules callbacks on the skeleton itself. Those callbacks
// keep no state of their own: they ask the skeleton what it is playing, or how opaque a slot is,
// and choose the next step from that. A skeleton that fails to load is replaced by a caption, and
// the other still appears.
constexpr float kSwitchSeconds = 2.5f;
// Must stay below kSwitchSeconds, so that a fade has finished before the next tick reads the
// opacity.
constexpr float kFadeSeconds = 1.0f;

void addSnowman(engine::Scene* scene)
{
    TGSkeletonAnimation* snowman = TGSkeletonAnimation::createWithFile("skeleton/testbed/snowman");
    if (!snowman) {
        host::addCaption(scene, "skeleton/testbed/snowman is missing", Vec2(384, 700));
        return;
    }
    snowman->setName("snowman");
    snowman->setPosition(250, 260);
    scene->addChild(snowman, 1);
    const std::string names[] = {"idle", "dance", "jump"};
    snowman->setAnimationMix(names, 3, 0.4f);
    snowman->playAnimation("idle", true);
    snowman->schedule(
        [snowman](float) {
            // Whatever is not "dance" leads to "dance", so a tick that falls into a jump goes on
            // to the dance.
            const bool dancing = snowman->getPlayingAnimationName(0) == "dance";
            snowman->playAnimation(dancing ? "idle" : "dance", true);
        },
        kSwitchSeconds, "switch");

    if (engine::Texture* texture = host::pictures::texture(host::pictures::disc(36, Color4B(230, 40, 60, 255)))) {
        engine::Sprite* bauble = engine::Sprite::createWithTexture(texture);
        bauble->setName("bauble");
        // The bauble is a child of the scene, not of the snowman; its order 2 draws it in front of
        // the snowman at 1.
        scene->addChild(bauble, 2);
        snowman->bindNodeToBone(bauble, "handR", Vec2(), true);
    }

    snowman->schedule(
        [snowman](float) {
            // With fades complete at each tick the opacity is near one end or the other, and the
            // midpoint tells which way to go.
            if (snowman->getSlotOpacity("scarf") > 127)
                snowman->slotFadeOut("scarf", kFadeSeconds);
            else
                snowman->slotFadeIn("scarf", kFadeSeconds);
        },
        kSwitchSeconds, "fade");

    snowman->setOnClick([](engine::Node* node, TGTouchEvent*) {
        auto* skeleton = static_cast<TGSkeletonAnimation*>(node);
        skeleton->playAnimation("jump", false);
        // Queued after the jump has been started, so it follows the jump instead of preceding it.
        skeleton->addAnimation("idle", true, 0, 0);
    });
}

void addCustomer(engine::Scene* scene)
{
    TGSkeletonAnimation* customer = TGSkeletonAnimation::createWithFile("skeleton/customer/customer");
    if (!customer) {
        host::addCaption(scene, "skeleton/customer/customer is missing", Vec2(384, 640));
        return;
    }
    customer->setName("customer");
    customer->setPosition(560, 260);
    scene->addChild(customer, 1);
    customer->setAnimationMix(std::vector<std::string>{"idle", "wave", "happy"}, 0.3f);
    customer->playAnimation("idle", true);
    customer->schedule(
        [customer](float) {
            // "happy" has no branch, so a tick during it changes nothing and the hop plays out.
            // The idle queued behind it then brings the round back to "wave" at the next tick.
            const std::string playing = customer->getPlayingAnimationName(0);
            if (playing == "idle") {
                customer->playAnimation("wave", true);
            } else if (playing == "wave") {
                customer->playAnimation("happy", false);
                customer->addAnimation("idle", true, 0, 0);
            }
        },
        kSwitchSeconds, "switch");
}

engine::Scene* createScene()
{
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::GradientLayer::create(Color4B(30, 60, 110, 255), Color4B(170, 210, 240, 255)), -10);
    // The snow is 260 high, the same y at which both figures are placed, so they stand on its
    // upper edge.
    auto* snow = engine::ColorLayer::create(Color4B(245, 250, 255, 255), 768, 260);
    scene->addChild(snow, -5);
    addSnowman(scene);
    addCustomer(scene);
    host::addCaption(scene, "skeletons: mixes, a bound bauble, a fading scarf (tap the snowman)", Vec2(384, 1300),
                     36);
    return scene;
}

const host::TestbedRegistration s_registration{"skeleton",
                                               "skeleton animations: mixing, a bound node, a fading slot",
                                               &createScene};

} // namespace
