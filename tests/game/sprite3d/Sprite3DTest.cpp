// 3D sprites with the generated gift box: what the model file holds, rays against the box
// turned with the node, the touch rules (no camera, custom box), animations repeated a number
// of times or forever, the debug cube, clones, and drawing with depth into a read-back target.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/actions/ComposedActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/Touch.h"
#include "engine/platform/Files.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene3d/Camera3D.h"
#include "engine/scene3d/Model3D.h"
#include "game/toolkit/DrawNode3D.h"
#include "game/toolkit/TGSprite3D.h"
#include "support/HeadlessGl.h"

using engine::AABB;
using engine::Vec2;
using engine::Vec3;

namespace {

// Exercises TGSprite3D and the model, animation and ray code below it with one gift box model. The
// fixture prepares a GL context and a camera for a 200 by 200 area, and box() stands a sprite in
// the middle of that area, so taps and read-back pixels are given as offsets from (100, 100). Hit
// tests, actions and drawing are called directly on the objects, with no running scene or input
// dispatch between them. What the tests create is left to the autorelease pool, which TearDown
// empties.
constexpr const char* kModel = "model3d/giftbox.gltf";
constexpr int kArea = 200;

class Sprite3DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::headlessGl(64, 64);
        // The static initializer runs once per process: the search paths belong to a singleton, so
        // adding the folder in every SetUp would pile up the same entry. Without the variable no
        // path is added.
        static const bool once = [] {
            if (const char* assets = std::getenv("FROSTLOCKS_ASSETS"))
                engine::Files::getInstance().addSearchPath(assets);
            return true;
        }();
        (void)once;
        camera = engine::Camera3D::createDefault(engine::Size(kArea, kArea));
        ASSERT_NE(camera, nullptr);
        // Holds the camera beyond the autorelease pool for the whole test; TearDown gives this
        // reference back before it empties the pool.
        camera->retain();
    }
    void TearDown() override
    {
        camera->release();
        engine::AutoreleasePool::getInstance().clear();
    }

    // A box 80 units wide in the middle of the area.
    TGSprite3D* box(engine::Camera3D* withCamera)
    {
        TGSprite3D* sprite = TGSprite3D::create(kModel, withCamera);
        // ASSERT_NE returns without a value and so can't be used in a function with a result. The
        // failure is recorded here, and each caller asserts on the null it gets back.
        EXPECT_NE(sprite, nullptr) << "the gift box comes from the content tree";
        if (sprite) {
            sprite->setPosition(kArea / 2.0f, kArea / 2.0f);
            // The model reaches from -0.5 to 0.5, so at this scale it covers about 40 units either
            // side of the middle, x from 60 to 140.
            sprite->setScale(80.0f);
        }
        return sprite;
    }

    bool touches(TGSprite3D* sprite, Vec2 at) { return sprite->containsTouchLocation(engine::Touch::create(1, at)); }

    engine::Camera3D* camera = nullptr;
};

TEST_F(Sprite3DTest, GiftBoxModelHoldsItsMeshPictureAndBounce)
{
    engine::Model3D* model = engine::Model3D::getOrLoad(kModel);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->meshes().size(), 1u);
    // Six faces of two triangles with three corners each: 6 * 2 * 3 = 36.
    EXPECT_EQ(model->meshes()[0].indices.size(), 36u);
    EXPECT_EQ(model->getTextureFile(), "model3d/giftbox.png");
    const AABB box = model->meshes()[0].box;
    EXPECT_NEAR(box.min.x, -0.5f, 1e-5);
    EXPECT_NEAR(box.max.y, 0.5f, 1e-5);
    engine::Animation3D* bounce = model->getAnimation("bounce");
    ASSERT_NE(bounce, nullptr);
    EXPECT_NEAR(bounce->getDuration(), 1.0f, 1e-3);
    // Half way the box is at the top of its hop, turned a quarter round.
    Vec3 t, s;
    engine::Quat r;
    ASSERT_TRUE(bounce->evaluate("GiftBox", 0.5f, t, r, s));
    EXPECT_NEAR(t.y, 0.8f, 1e-3);
    // A turn by an angle about y has sin(angle / 2) as the quaternion's y. A quarter turn is pi /
    // 2, so sin(pi / 4), about 0.707, is expected.
    EXPECT_NEAR(r.y, std::sin(3.14159265f / 4), 1e-3);
    EXPECT_EQ(engine::Animation3D::create(kModel, "no such animation"), nullptr);
}

TEST_F(Sprite3DTest, MissingOrBrokenModelFilesGiveNull)
{
    EXPECT_EQ(TGSprite3D::create("model3d/none.gltf"), nullptr);
    const std::string broken = ::testing::TempDir() + "broken.gltf";
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // closed before create() reads the file. The JSON breaks off inside the mesh list and can't be
    // parsed.
    std::ofstream(broken) << "{ \"asset\": { \"version\": \"2.0\" }, \"meshes\": [ { oops";
    EXPECT_EQ(TGSprite3D::create(broken), nullptr);
}

struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    engine::Mat4 boxToWorld;
    bool hits;
};

TEST_F(Sprite3DTest, RaysMeetTheBoxAsItIsTurned)
{
    const AABB unit(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    // Turned by 45 degrees about z, the square seen along the ray is |x| + |y| <= sqrt(2), about
    // 1.414. The point (1.35, 0) lies inside it though it misses the unturned box, while (1.2,
    // 1.2) adds up to 2.4 and lies outside.
    const engine::Mat4 turned = engine::Mat4::rotationEuler(Vec3(0, 0, 45));
    const RayCase cases[] = {
        {"straight on", {0, 0, 10}, {0, 0, -1}, engine::Mat4::identity(), true},
        {"beside", {1.2f, 1.2f, 10}, {0, 0, -1}, engine::Mat4::identity(), false},
        // The corner region of the square is empty once it is turned by 45 degrees ...
        {"corner of the turned box", {1.2f, 1.2f, 10}, {0, 0, -1}, turned, false},
        // ... and its tip now reaches past 1.
        {"tip of the turned box", {1.35f, 0, 10}, {0, 0, -1}, turned, true},
        {"moved away", {0, 0, 10}, {0, 0, -1}, engine::Mat4::translation(Vec3(5, 0, 0)), false},
        {"pointing away", {0, 0, 10}, {0, 0, 1}, engine::Mat4::identity(), false},
    };
    for (const RayCase& c : cases) {
        const engine::Ray ray{c.origin, c.direction};
        EXPECT_EQ(ray.intersects(unit, c.boxToWorld).has_value(), c.hits) << c.name;
    }
}

TEST_F(Sprite3DTest, WithoutAnyCameraNothingIsHit)
{
    TGSprite3D* sprite = box(nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getCamera3d(), nullptr);
    EXPECT_FALSE(touches(sprite, Vec2(kArea / 2.0f, kArea / 2.0f)));
    // The same sprite at the same place becomes touchable, so the miss before came from the absent
    // camera and not from the box.
    sprite->setCamera3d(camera);
    EXPECT_TRUE(touches(sprite, Vec2(kArea / 2.0f, kArea / 2.0f)));
    EXPECT_FALSE(touches(sprite, Vec2(kArea / 2.0f + 60, kArea / 2.0f)));
}

TEST_F(Sprite3DTest, CustomBoxReplacesTheModelsBoxForTouchAndDebugCube)
{
    TGSprite3D* sprite = box(camera);
    ASSERT_NE(sprite, nullptr);
    // 60 units from the middle is past the model's own half width of 40 but within the custom box,
    // whose half width of 1 becomes 80 at the sprite's scale.
    const Vec2 outsideModel(kArea / 2.0f + 60, kArea / 2.0f);
    EXPECT_FALSE(touches(sprite, outsideModel));
    const AABB wide(Vec3(-1, -0.5f, -0.5f), Vec3(1, 0.5f, 0.5f));
    sprite->setCustomizeTouchAABB(wide);
    EXPECT_TRUE(touches(sprite, outsideModel));
    sprite->setDebugDrawEnabled(true);
    ASSERT_NE(sprite->getDebugDrawer(), nullptr);
    EXPECT_EQ(sprite->getDebugDrawer()->getVertexCount(), 24u); // twelve edges
    EXPECT_EQ(sprite->getTouchAABB().max.x, 1.0f);
    sprite->cancelCustomizeTouchAABB();
    EXPECT_FALSE(touches(sprite, outsideModel));
    EXPECT_NEAR(sprite->getTouchAABB().max.x, 0.5f, 1e-5);
}

TEST_F(Sprite3DTest, DebugDrawEnabledTwiceMakesOneDrawer)
{
    TGSprite3D* sprite = box(camera);
    ASSERT_NE(sprite, nullptr);
    sprite->setDebugDrawEnabled(true);
    DrawNode3D* drawer = sprite->getDebugDrawer();
    sprite->setDebugDrawEnabled(true);
    EXPECT_EQ(sprite->getDebugDrawer(), drawer);
    int drawers = 0;
    // The unchanged pointer alone would not show a second drawer left among the children, so they
    // are counted too.
    for (engine::Node* child : sprite->getChildren())
        drawers += dynamic_cast<DrawNode3D*>(child) ? 1 : 0;
    EXPECT_EQ(drawers, 1);
    sprite->setDebugDrawEnabled(false);
    EXPECT_EQ(sprite->getDebugDrawer(), nullptr);
    EXPECT_TRUE(sprite->getChildren().empty());
}

TEST_F(Sprite3DTest, RepeatCountsBelowOnePlayForeverThreePlayThreeTimes)
{
    TGSprite3D* sprite = box(camera);
    ASSERT_NE(sprite, nullptr);
    struct RepeatCase {
        int repeat;
        // The expected isDone() once 210 frames have been stepped.
        bool doneAfterThreeAndAHalfTurns;
    };
    for (const RepeatCase c : {RepeatCase{0, false}, {-2, false}, {3, true}, {4, false}}) {
        engine::Action* action = sprite->playAnimation(0.0f, 0.0f, c.repeat, true);
        ASSERT_NE(action, nullptr) << c.repeat;
        EXPECT_EQ(dynamic_cast<engine::RepeatForever*>(action) != nullptr, c.repeat < 1) << c.repeat;
        // 210 steps of 1/60 make 3.5 seconds, and the bounce lasts one second: three repeats are
        // over, while four are still in their last.
        for (int frame = 0; frame < 60 * 3 + 30; ++frame)
            action->step(1.0f / 60.0f);
        EXPECT_EQ(action->isDone(), c.doneAfterThreeAndAHalfTurns) << c.repeat;
    }
    // The pose follows the animation: a quarter into a turn the box is off the ground.
    engine::Action* once = sprite->playAnimation(0.0f, 0.0f, 1, true);
    for (int frame = 0; frame < 15; ++frame)
        once->step(1.0f / 60.0f);
    // 15 steps of 1/60 are 0.25 seconds, so the very first step already counts in full.
    EXPECT_NEAR(sprite->getAnimationTime(), 0.25f, 1e-3);
    EXPECT_GT(sprite->getAABB().min.y, -0.5f + 0.5f);
    EXPECT_EQ(sprite->playAnimation("", "no such animation", 0, 1, 1, true), nullptr);
}

TEST_F(Sprite3DTest, CloneIsTheSameModelWithoutCamera)
{
    TGSprite3D* sprite = box(camera);
    ASSERT_NE(sprite, nullptr);
    sprite->setCustomizeTouchAABB(AABB(Vec3(-2, -2, -2), Vec3(2, 2, 2)));
    // The custom box is set before cloning so that its copy can be seen. The camera does not come
    // along: a clone needs setCamera3d() before a touch can hit it.
    auto* copy = dynamic_cast<TGSprite3D*>(sprite->clone(true, true));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getModelFileName(), kModel);
    EXPECT_EQ(copy->getCamera3d(), nullptr);
    EXPECT_TRUE(copy->hasCustomizeTouchAABB());
    EXPECT_EQ(TGBase::nodeTGInstanceType(copy), TGInstanceType::Sprite3D);
}

TEST_F(Sprite3DTest, DrawsTheBoxWithDepthWhereItStands)
{
    TGSprite3D* sprite = box(camera);
    ASSERT_NE(sprite, nullptr);
    sprite->setRotation3D(Vec3(20, 30, 0));
    engine::RenderTarget* target = engine::RenderTarget::create(kArea, kArea, true);
    ASSERT_NE(target, nullptr);
    // Cleared to full transparency, so the alpha of a pixel read later tells whether the box was
    // drawn there.
    target->beginWithClear(0, 0, 0, 0);
    // Visited by hand between begin and end, so the sprite is drawn into the target without being
    // part of a scene.
    sprite->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), 0);
    target->end();
    const engine::Image out = target->newImage();
    const engine::Color4B middle = out.at(kArea / 2, kArea / 2);
    EXPECT_EQ(middle.a, 255);
    EXPECT_GT(middle.r, middle.b); // red paper or gold ribbon
    EXPECT_EQ(out.at(5, 5).a, 0);
    // However the cube is turned, no corner is farther from its centre than 40 * sqrt(3), about 69
    // units, so 80 to the right stays empty.
    EXPECT_EQ(out.at(kArea / 2 + 80, kArea / 2).a, 0);
}

} // namespace
