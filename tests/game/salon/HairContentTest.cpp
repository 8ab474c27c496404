// The hair parts on the game's own pictures, placed with the customer geometry: the scissors'
// tip line follows the drawn tip at every length.
#include <gtest/gtest.h>

#include "content/common/CustomerGeometry.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/salon/Hair.h"
#include "game/salon/SalonStage.h"

namespace {

namespace geometry = content::geometry;

// Runs an empty scene that the hair parts are added to, with names looked up directly from the
// resource root that the stage has set up.
class HairContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        salon_test::startStage();
        engine::Files::getInstance().setSearchPaths({""});
        // Dropped before and after each test, so that a texture cached under the same name
        // elsewhere can't stand in for the real picture.
        engine::TextureCache::getInstance().removeAllTextures();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override
    {
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance().removeAllTextures();
    }
    engine::Scene* scene = nullptr;
};

TEST_F(HairContent, TipLineFollowsTheDrawnTipAtEveryLength)
{
    for (const geometry::HairSpot& spot : geometry::kHairSpots) {
        // These two kinds are left out; the rest are cut down through four lengths.
        if (spot.kind == geometry::HairKind::Bun || spot.kind == geometry::HairKind::Bangs)
            continue;
        // The kind is cast straight to HairLevel and also picks the row of kTipY, so the numbering
        // of the enums and the table has to stay in step.
        Hair* hair = Hair::create(spot.key, 1, HairLevel(int(spot.kind)), spot.mirrored);
        ASSERT_NE(hair, nullptr) << spot.key;
        hair->setPosition(spot.anchor.x, spot.anchor.y);
        scene->addChild(hair);
        // New hair is expected at length 4 and each cut takes off one. Length 4 reads column 3 of
        // the table, length 1 reads column 0.
        for (int length = 4; length >= 1; --length) {
            const std::vector<engine::Vec2> path = hair->getScissorMovePoints();
            ASSERT_EQ(path.size(), 2u);
            // Compares the height at which the scissors' path starts with the table, within 15
            // units either way.
            EXPECT_NEAR(path[0].y, geometry::kTipY[int(spot.kind)][length - 1], 15.0f)
                << spot.key << " length " << length;
            hair->cutHair();
        }
    }
}

} // namespace
