// Particle effects through a real GLES2 context: placed, named and removed when finished.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/media/ParticleSystem.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/platform/TGUtils.h"
#include "game/toolkit/TGLayer.h"
#include "game/toolkit/TGSprite.h"
#include "support/HeadlessGl.h"

namespace fs = std::filesystem;
using engine::Vec2;

namespace {

// One step of run() in seconds. mainLoop() takes it as it stands, and the virtual clock gets it as
// whole microseconds.
constexpr float kFrame = 1.0f / 60.0f;

engine::HeadlessContext& context()
{
    return testsupport::headlessGl(64, 64);
}

// Writes a small effect to a temporary folder, points the file lookup at it and runs an empty
// scene under a virtual clock. The folder name carries the process id, so two test processes at
// once don't delete each other's files.
class Particle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because the scene and its particles need a current GL context.
        context();
        folder = fs::temp_directory_path() / ("tgutils-particle-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        // Creates the parent folder too. The effect below emits for 0.2 s and a particle lives 0.3
        // s, so it is over after about 0.5 s.
        fs::create_directories(folder / "particles");
        // A short burst of soft dots (no texture).
        std::ofstream(folder / "particles" / "sparkle.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            << "<key>maxParticles</key><integer>10</integer>\n"
            << "<key>duration</key><real>0.2</real>\n"
            << "<key>emissionRate</key><real>20</real>\n"
            << "<key>particleLifespan</key><real>0.3</real>\n"
            << "<key>startParticleSize</key><real>8</real>\n"
            << "<key>finishParticleSize</key><real>-1</real>\n"
            << "<key>startColorAlpha</key><real>1</real>\n"
            << "<key>finishColorAlpha</key><real>1</real>\n"
            << "</dict>\n</plist>\n";
        auto& files = engine::Files::getInstance();
        files.setResourceRoot(folder.string() + "/");
        files.setSearchPaths({""});
        // Set before the scene starts, so that time moves just as far as run() pushes it and not
        // with the speed of the machine.
        engine::Clock::setCurrent(&clock);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override
    {
        // The director lets go of the scene before the pool is emptied, and the clock is taken
        // back last: it is a member of this fixture and must not stay current after the fixture is
        // gone.
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().clear();
        engine::Clock::setCurrent(nullptr);
        fs::remove_all(folder);
    }

    // Advances clock and director together, frame by frame. The count is rounded because 1.0f /
    // kFrame may fall just under 60 and would be cut to 59. A step is 16666 whole microseconds, so
    // run(1.0f) moves the clock by 999,960, a little less than a second.
    void run(float seconds)
    {
        for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) {
            clock.advanceMicros(int64_t(kFrame * 1e6));
            engine::Director::getInstance().mainLoop(kFrame);
        }
    }

    fs::path folder;
    engine::VirtualClock clock;
    engine::Scene* scene = nullptr;
};

TEST_F(Particle, PlacedScaledTurnedAndNamedByItsFile)
{
    engine::ParticleSystem* system =
        TGUtils::playParticle("particles/sparkle.plist", scene, 7, false, false, Vec2(30, 40), 2.0f, 45.0f);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getParent(), scene);
    // The node's name is the path exactly as passed in, folder and extension included, which lets
    // callers find a running effect again.
    EXPECT_EQ(scene->getChildByName("particles/sparkle.plist"), system);
    EXPECT_EQ(system->getLocalZOrder(), 7);
    EXPECT_EQ(system->getPosition(), Vec2(30, 40));
    EXPECT_FLOAT_EQ(system->getScale(), 2.0f);
    EXPECT_FLOAT_EQ(system->getRotation(), 45.0f);
    run(1.0f); // finished, but kept: it was not asked to remove itself
    EXPECT_EQ(system->getParent(), scene);

    // A missing file and a null parent both give a null result, so callers have to check it before
    // use.
    EXPECT_EQ(TGUtils::playParticle("particles/missing.plist", scene, 0, true, false), nullptr);
    EXPECT_EQ(TGUtils::playParticle("particles/sparkle.plist", nullptr, 0, true, false), nullptr);
}

TEST_F(Particle, CentredOnTheParentAndGoneWhenFinished)
{
    // A plain node: half its content size.
    engine::Node* plain = engine::Node::create();
    // Half of 200 x 100 is (100, 50), the position expected on the plain node.
    plain->setContentSize(engine::Size(200, 100));
    scene->addChild(plain);
    // A toolkit layer: the centre of its content rectangle, here the one sprite it holds.
    TGLayer* layer = TGLayer::create();
    TGSprite* sprite = TGSprite::create();
    sprite->setContentSize(engine::Size(40, 20));
    // With the anchor at the corner the sprite covers x 100 to 140 and y 300 to 320, so the centre
    // of the layer's content is (120, 310).
    sprite->setAnchorPoint(Vec2());
    sprite->setPosition(100, 300);
    layer->addChild(sprite);
    scene->addChild(layer);

    // Centring wins over the position passed in: (5, 5) is neither used nor added to the centre.
    engine::ParticleSystem* onPlain =
        TGUtils::playParticle("particles/sparkle.plist", plain, 0, true, true, Vec2(5, 5));
    engine::ParticleSystem* onLayer = TGUtils::playParticle("particles/sparkle.plist", layer, 0, true, true);
    ASSERT_NE(onPlain, nullptr);
    ASSERT_NE(onLayer, nullptr);
    EXPECT_EQ(onPlain->getPosition(), Vec2(100, 50));
    EXPECT_EQ(onLayer->getPosition(), Vec2(120, 310));

    // One second outlasts the 0.5 s of the effect. From here on the two system pointers may be
    // dangling, so the checks ask the parents instead.
    run(1.0f);
    EXPECT_EQ(plain->getChildrenCount(), 0u);
    // The layer still holds its sprite, so the effect is looked up by name here rather than by
    // counting children.
    EXPECT_EQ(layer->getChildByName("particles/sparkle.plist"), nullptr);
}

} // namespace
