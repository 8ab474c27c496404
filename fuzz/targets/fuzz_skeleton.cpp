// libFuzzer target: the skeleton JSON reader, then a pose and a second of every animation, so
// that indices the reader accepted are also used.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "skeleton/Animation.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Attachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    skeleton::SkeletonJson reader(nullptr);
    const auto skeletonData = reader.readSkeletonData(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!skeletonData)
        return 0;
    skeleton::Skeleton posed(*skeletonData);
    // Every skin is applied in turn; the last one set is the one the animations below start with.
    for (const auto& skin : skeletonData->skins)
        posed.setSkin(skin.get());
    skeleton::AnimationStateData mixes(*skeletonData);
    skeleton::AnimationState state(mixes);
    std::vector<float> vertices;
    for (const auto& animation : skeletonData->animations) {
        // Each animation takes over track 0 of the same state, looping, so one that is shorter
        // than the second played here wraps round.
        state.setAnimation(0, animation.get(), true);
        for (int frame = 0; frame < 4; ++frame) {
            // The order matters: time moves on, the bones return to their setup pose, the
            // animation is applied on top, and only then are world transforms worked out. Four
            // steps of 0.25 make one second.
            state.update(0.25f);
            posed.setBonesToSetupPose();
            state.apply(posed);
            posed.updateWorldTransform();
        }
    }
    // Vertices are computed once, from the pose the last animation left behind.
    for (const skeleton::Slot* slot : posed.getDrawOrder()) {
        const skeleton::Attachment* attachment = slot->attachment;
        if (!attachment)
            continue;
        // A region has four corners of x and y, hence eight floats. Every other type goes through
        // an unchecked cast to MeshAttachment, so a new attachment type needs its own branch here.
        if (attachment->getType() == skeleton::AttachmentType::Region) {
            float corners[8];
            static_cast<const skeleton::RegionAttachment*>(attachment)->computeWorldVertices(slot->getBone(), corners);
        } else {
            static_cast<const skeleton::MeshAttachment*>(attachment)->computeWorldVertices(posed, *slot, vertices);
        }
    }
    return 0;
}
