// 3D sprites: a gift box bouncing and turning in the middle (a tap on it counts a hit and
// shows its touch box as a green wire cube), and a small box at the lower right whose touch
// box is set by hand and always drawn. The "model3d" state section counts hits.

#include <string>

#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene3d/Camera3D.h"
#include "game/toolkit/TGSprite3D.h"
#include "game/toolkit/TGTouchEvent.h"
#include "host/app/StateJson.h"
#include "host/testbed/ReportingScene.h"
#include "host/testbed/TestbedCaption.h"
#include "host/testbed/TestbedRegistry.h"

namespace {

using engine::Color4B;
using engine::Vec2;
using engine::Vec3;

// Builds a scene with two copies of one glTF model and counts the taps on each. create() allocates
// the scene and lets build() add the camera and sprites; a failed step there discards the scene,
// so create() returns null. The click handlers raise the counters, and writeState() reads them
// back together with the big box's debug and animation state.
constexpr const char* kSection = "model3d";
constexpr const char* kModel = "model3d/giftbox.gltf";

class Model3DScene final : public host::ReportingScene {
public:
    Model3DScene() : ReportingScene(kSection) {}

    static Model3DScene* create()
    {
        auto* scene = new Model3DScene();
        scene->init();
        if (!scene->build()) {
            // Deleted directly, because the scene has not yet been handed to the autorelease pool.
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

protected:
    void writeState(host::JsonWriter& w) const override
    {
        w.StartObject();
        w.Key("hits");
        w.Int(_hits);
        w.Key("smallHits");
        w.Int(_smallHits);
        w.Key("debugDraw");
        // _box is read unchecked: create() never hands out a scene whose box failed to load.
        w.Bool(_box->isDebugDrawEnabled());
        w.Key("animationTime");
        w.Double(_box->getAnimationTime());
        w.EndObject();
    }

private:
    bool build()
    {
        addChild(engine::GradientLayer::create(Color4B(20, 40, 80, 255), Color4B(90, 30, 60, 255)), -10);
        host::addCaption(this, "3D sprites", Vec2(384, 1290), 48.0f);
        host::addCaption(this, "tap the gift box", Vec2(384, 1230), 32.0f);

        engine::Camera3D* camera = engine::Camera3D::createDefault(engine::Director::getInstance().getVisibleSize());
        if (!camera)
            return false;
        camera->setDefaultCamera(true);
        addChild(camera);

        _box = TGSprite3D::create(kModel);
        if (!_box)
            return false;
        _box->setName("giftBox");
        _box->setPosition(384, 700);
        _box->setScale(220.0f);
        _box->setRotation3D(Vec3(18.0f, 30.0f, 0.0f));
        // The handler captures a plain this; the scene holds the sprite, so a strong reference
        // back would form a cycle. The debug box stays on after the first tap, since later taps
        // only set it again.
        _box->setOnClick([this](engine::Node*, TGTouchEvent*) {
            ++_hits;
            _box->setDebugDrawEnabled(true);
        });
        addChild(_box.get());
        // A gift box whose animation cannot start fails the whole build, whereas the small box's
        // result below is ignored.
        if (!_box->playAnimation(0.0f, 0.0f, 0, true))
            return false;

        TGSprite3D* small = TGSprite3D::create(kModel);
        if (!small)
            return false;
        small->setName("smallBox");
        small->setPosition(620, 260);
        small->setScale(90.0f);
        small->setRotation3D(Vec3(-25.0f, -35.0f, 0.0f));
        // The box measures 1.6 by 2.0 by 1.6 and reaches from -0.6 to 1.4 in y, so its centre lies
        // at 0.4 and not at the origin.
        small->setCustomizeTouchAABB(engine::AABB(Vec3(-0.8f, -0.6f, -0.8f), Vec3(0.8f, 1.4f, 0.8f)));
        small->setDebugDrawEnabled(true);
        small->setOnClick([this](engine::Node*, TGTouchEvent*) { ++_smallHits; });
        addChild(small);
        small->playAnimation(0.0f, 0.0f, 0, true);
        return true;
    }

    // Held by reference, as the click handler and writeState() use it after build() has returned.
    engine::RefPtr<TGSprite3D> _box;
    int _hits = 0;
    int _smallHits = 0;
};

const host::TestbedRegistration s_registration{
    "model3d", "a 3D gift box turning and bouncing; tap it to hit-test, the debug box drawn around it",
    [] { return static_cast<engine::Scene*>(Model3DScene::create()); }};

} // namespace
