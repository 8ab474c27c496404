// Actions: eased moves side by side (one lane per curve), and a sequence of moves, fades and
// tints that runs over and over.

#include "engine/actions/Actions.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/testbed/TestbedPictures.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;
namespace pictures = host::pictures;

// The x of each lane's two ends. The track's width is their difference, 590, so balls and tracks
// stay matched when either changes.
constexpr float kLeft = 90.0f;
constexpr float kRight = 680.0f;
constexpr float kMoveSeconds = 2.0f;

using EaseFactory = engine::ActionInterval* (*)(engine::ActionInterval*);

// The ease is a plain function pointer, which lets the whole table be constexpr.
struct Lane {
    const char* name;
    EaseFactory ease;
};

// Returns the move unchanged, so the linear lane needs no special case in shuttle().
engine::ActionInterval* plain(engine::ActionInterval* a) { return a; }
engine::ActionInterval* inOut(engine::ActionInterval* a) { return engine::EaseInOut::create(a, 2.0f); }
engine::ActionInterval* sine(engine::ActionInterval* a) { return engine::EaseSineInOut::create(a); }
engine::ActionInterval* back(engine::ActionInterval* a) { return engine::EaseBackOut::create(a); }
engine::ActionInterval* bounce(engine::ActionInterval* a) { return engine::EaseBounceOut::create(a); }
engine::ActionInterval* elastic(engine::ActionInterval* a) { return engine::EaseElasticOut::create(a); }
engine::ActionInterval* exponential(engine::ActionInterval* a) { return engine::EaseExponentialInOut::create(a); }

// Each entry makes one lane, 100 lower than the one before: seven lanes run from y = 1280 down to
// 680. An eighth would sit at 580, near the sequence's highest point at 520.
constexpr Lane kLanes[] = {
    {"linear", &plain},   {"easeInOut", &inOut},     {"sineInOut", &sine},
    {"backOut", &back},   {"bounceOut", &bounce},    {"elasticOut", &elastic},
    {"exponentialInOut", &exponential},
};

// There and back with the lane's curve, a short rest at each end, forever.
engine::Action* shuttle(EaseFactory ease, float y)
{
    // Each leg gets its own ease, so the curve starts afresh on the way back instead of running in
    // reverse. A round takes 2 + 0.5 + 2 + 0.5 = 5 seconds whatever the curve, which keeps the
    // lanes in step for comparison.
    auto* there = ease(engine::MoveTo::create(kMoveSeconds, Vec2(kRight, y)));
    auto* back = ease(engine::MoveTo::create(kMoveSeconds, Vec2(kLeft, y)));
    return engine::RepeatForever::create(engine::Sequence::create(
        there, engine::DelayTime::create(0.5f), back, engine::DelayTime::create(0.5f)));
}

void addLanes(engine::Scene* scene)
{
    // One texture serves the balls of all lanes.
    engine::Texture* disc = pictures::texture(pictures::disc(56, Color4B(245, 200, 80, 255)));
    float y = 1280.0f;
    for (const Lane& lane : kLanes) {
        auto* track = engine::ColorLayer::create(Color4B(255, 255, 255, 40), kRight - kLeft, 4);
        // The track is 4 high, so starting it 2 below y puts its middle on the line the ball moves
        // along.
        track->setPosition(kLeft, y - 2);
        scene->addChild(track);
        auto* ball = engine::Sprite::createWithTexture(disc);
        ball->setPosition(kLeft, y);
        // The curve's name becomes the node's name, which tells the balls apart.
        ball->setName(lane.name);
        scene->addChild(ball);
        ball->runAction(shuttle(lane.ease, y));
        y -= 100.0f;
    }
}

// One sprite through a sequence: move, fade out and in, tint, scale and turn, then home.
void addSequence(engine::Scene* scene)
{
    // An arrow shows the half turns below, and its near-white colour lets the tints come through.
    auto* star = engine::Sprite::createWithTexture(
        pictures::texture(pictures::arrow(90, 130, Color4B(250, 250, 250, 255))));
    const Vec2 home(150, 300);
    star->setPosition(home);
    star->setName("sequence");
    scene->addChild(star);
    // The steps must end where they began, or each repeat would start with a jump: the two turns
    // of 180 add up to 360, the scale returns from 1.6 to 1, the tint to white and the position to
    // home. One round takes 10 seconds.
    auto* steps = engine::Sequence::create(
        engine::EaseSineInOut::create(engine::MoveTo::create(1.5f, Vec2(600, 300))),
        engine::FadeOut::create(0.5f),
        engine::FadeIn::create(0.5f),
        engine::TintTo::create(1.0f, Color3B(230, 60, 70)),
        engine::Spawn::create(engine::ScaleTo::create(1.0f, 1.6f), engine::RotateBy::create(1.0f, 180.0f)),
        engine::TintTo::create(1.0f, Color3B(80, 130, 235)),
        engine::EaseBackInOut::create(engine::MoveTo::create(1.5f, Vec2(600, 520))),
        engine::Spawn::create(engine::ScaleTo::create(1.0f, 1.0f), engine::RotateBy::create(1.0f, 180.0f),
                              engine::TintTo::create(1.0f, Color3B::WHITE)),
        engine::EaseExponentialInOut::create(engine::MoveTo::create(1.5f, home)),
        engine::DelayTime::create(0.5f));
    star->runAction(engine::RepeatForever::create(steps));

    // A layer that breathes: fading its opacity up and down.
    auto* glow = engine::ColorLayer::create(Color4B(120, 220, 160, 255), 120, 120);
    glow->setPosition(330, 80);
    glow->setName("fader");
    // Behind the lanes and the arrow at 0, but in front of the background at -10.
    scene->addChild(glow, -1);
    // Starts from full opacity, the value the second fade ends on, so the two-second loop is
    // smooth from its first round.
    glow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.0f, 40), engine::FadeTo::create(1.0f, 255))));
}

// The background's -10 keeps it behind everything else, whatever order the children are added in.
engine::Scene* createScene()
{
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::GradientLayer::create(Color4B(20, 60, 70, 255), Color4B(20, 30, 60, 255)), -10);
    addLanes(scene);
    addSequence(scene);
    return scene;
}

// Its constructor does the registering, so nothing needs to read the variable. The scene itself is
// built only when the factory is called.
const host::TestbedRegistration s_registration{"actions", "eased moves, fades and tints in sequences",
                                               &createScene};

} // namespace
