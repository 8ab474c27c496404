/*
 * Checks how bones get their world position, rotation and scale from their parents, and how slots
 * and skins build on that. A test changes a local value or the skeleton's own scale and then has
 * to call updateWorldTransform, since the world values are stored and stay as they were until
 * then. The expected numbers can be worked out by hand from the small skeletons used.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "RuntimeFixture.h"
#include "skeleton/Attachment.h"

using skeleton::TransformMode;

namespace {

// A parent turned 90 degrees and scaled by 2 on x, a child 10 along the parent's x.
struct Inheritance {
    TransformMode mode;
    float worldX, worldY;   // the child's origin
    float rotation;         // the child's world rotation (x axis)
    float scaleX, scaleY;   // the child's world scales
};

} // namespace

TEST(Pose, ChildrenInheritWhatTheirTransformModeSays)
{
    // The origin is the same in all five cases: 10 along the parent's x is scaled to 20 and turned
    // 90 degrees, giving (0, 20). The modes differ only in how much rotation and scale the child
    // takes over.
    const Inheritance cases[] = {
        {TransformMode::Normal, 0, 20, 90, 2, 1},
        {TransformMode::OnlyTranslation, 0, 20, 0, 1, 1},
        {TransformMode::NoRotationOrReflection, 0, 20, 0, 2, 1},
        {TransformMode::NoScale, 0, 20, 90, 1, 1},
        {TransformMode::NoScaleOrReflection, 0, 20, 90, 1, 1},
    };
    for (const auto& c : cases) {
        skeleton::SkeletonData data;
        data.bones.resize(3);
        data.bones[0].name = "root";
        // The values are given by position: the seventh is the rotation, followed by the two
        // scales. In the child below, the fifth, 10, is its x.
        data.bones[1] = {1, "parent", 0, 0, 0, 0, 90, 2, 1, 0, 0, TransformMode::Normal};
        data.bones[2] = {2, "child", 1, 0, 10, 0, 0, 1, 1, 0, 0, c.mode};
        // Built from this case's data, which is declared first and therefore outlives it.
        skeleton::Skeleton posed(data);
        posed.updateWorldTransform();
        const skeleton::Bone& child = posed.getBones()[2];
        // A scoped enum has no stream output, so its number is printed when a check fails.
        const int mode = int(c.mode);
        EXPECT_NEAR(child.worldX, c.worldX, 1e-4) << mode;
        EXPECT_NEAR(child.worldY, c.worldY, 1e-4) << mode;
        EXPECT_NEAR(child.getWorldRotationX(), c.rotation, 1e-3) << mode;
        EXPECT_NEAR(child.getWorldScaleX(), c.scaleX, 1e-4) << mode;
        EXPECT_NEAR(child.getWorldScaleY(), c.scaleY, 1e-4) << mode;
    }
}

TEST(Pose, SkeletonFlipMirrorsTheRoot)
{
    fixture::Rig rig;
    rig.skeleton.scaleX = -1;
    rig.skeleton.updateWorldTransform();
    // The hand lies at 10 + 20 = 30 in the setup pose, and the flip mirrors that across the root.
    EXPECT_FLOAT_EQ(rig.bone("hand").worldX, -30);
}

TEST(Pose, RegionCornersFollowTheBone)
{
    fixture::Rig rig;
    rig.bone("arm").rotation = 90;
    rig.skeleton.updateWorldTransform();
    const auto* arm = rig.skeleton.findSlot("arm");
    // The cast is unchecked and relies on the fixture giving this slot a region attachment.
    const auto* region = static_cast<const skeleton::RegionAttachment*>(arm->attachment);
    // Four corners as x, y pairs, so corner n starts at index 2n.
    float corners[8];
    // A quarter turn takes local (x, y) to (-y, x), and the arm's origin (10, 0) is then added.
    region->computeWorldVertices(arm->getBone(), corners);
    // The 10 x 4 picture centred 5 along the arm, which now points up from (10, 0).
    EXPECT_NEAR(corners[0], 12, 1e-4); // bottom-left: local (0, -2) -> (12, 0)
    EXPECT_NEAR(corners[1], 0, 1e-4);
    EXPECT_NEAR(corners[4], 8, 1e-4);  // top-right: local (10, 2) -> (8, 10)
    EXPECT_NEAR(corners[5], 10, 1e-4);
}

TEST(Pose, SkinsSwapAttachmentsOfTheSameName)
{
    fixture::Rig rig;
    auto* arm = rig.skeleton.findSlot("arm");
    const auto* defaultArm = arm->attachment;
    ASSERT_TRUE(rig.skeleton.setSkin("party"));
    // The slot changes together with the skin, without a separate setAttachment call.
    EXPECT_NE(arm->attachment, defaultArm);
    EXPECT_FLOAT_EQ(static_cast<const skeleton::RegionAttachment*>(arm->attachment)->width, 20);
    // An unknown skin is reported by the return value.
    EXPECT_FALSE(rig.skeleton.setSkin("nope"));
    // armB exists only in the default skin, which stays the fallback.
    EXPECT_TRUE(rig.skeleton.setAttachment("arm", "armB"));
    EXPECT_FALSE(rig.skeleton.setAttachment("arm", "nope"));
    EXPECT_FALSE(rig.skeleton.setAttachment("nope", "armB"));
}
