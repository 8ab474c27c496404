#pragma once
// A small skeleton in skeleton JSON, read without an atlas, with its posed skeleton and state.

#include <memory>
#include <string>

#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJson.h"

namespace fixture {

// root -> arm (x 10) -> hand (x 20); slots body (root) and arm; animations:
//   spin   arm rotates 0 -> 90 over 1 s (linear)
//   hold   arm held at 40 degrees for 1 s
//   events "step" at 0.5 s (int 7) and "say" at 0.5 s with "hi", 1 s long
//   swap   draws arm before body from 0.5 s
//   fade   arm slot colour alpha 1 -> 0 over 1 s, attachment "armB" at 0.5 s
inline const char* kSkeleton = R"({
  "skeleton": { "hash": "h", "spine": "3.8" },
  "bones": [ { "name": "root" },
             { "name": "arm", "parent": "root", "x": 10 },
             { "name": "hand", "parent": "arm", "x": 20, "length": 5 } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" },
             { "name": "arm", "bone": "arm", "attachment": "armA", "color": "ff000080", "blend": "additive" } ],
  "skins": { "default": {
     "body": { "body": { "width": 40, "height": 60 } },
     "arm":  { "armA": { "x": 5, "width": 10, "height": 4 }, "armB": { "x": 5, "width": 12, "height": 4 } } },
     "party": { "arm": { "armA": { "x": 6, "width": 20, "height": 8 } } } },
  "events": { "step": { "int": 7 }, "say": { "string": "default" } },
  "animations": {
    "spin": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] } } },
    "hold": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 40 }, { "time": 1, "angle": 40 } ] } } },
    "events": { "bones": { "hand": { "rotate": [ { "time": 1, "angle": 0 } ] } },
                "events": [ { "time": 0.5, "name": "step" }, { "time": 0.5, "name": "say", "string": "hi" } ] },
    "swap": { "drawOrder": [ { "time": 0.5, "offsets": [ { "slot": "arm", "offset": -1 } ] } ],
              "bones": { "hand": { "rotate": [ { "time": 1, "angle": 0 } ] } } },
    "fade": { "slots": { "arm": { "color": [ { "time": 0, "color": "ff0000ff" }, { "time": 1, "color": "ff000000" } ],
                                  "attachment": [ { "time": 0.5, "name": "armB" } ] } } }
  }
})";

inline std::unique_ptr<skeleton::SkeletonData> read(const std::string& json, std::string* error = nullptr)
{
    skeleton::SkeletonJson reader(nullptr);
    auto data = reader.readSkeletonData(json);
    if (error)
        *error = reader.getError();
    return data;
}

// Data, posed skeleton and animation state; step() runs one frame the way the node does.
struct Rig {
    std::unique_ptr<skeleton::SkeletonData> data = read(kSkeleton);
    skeleton::Skeleton skeleton{*data};
    skeleton::AnimationStateData mixes{*data};
    skeleton::AnimationState state{mixes};

    void step(float dt)
    {
        state.update(dt);
        skeleton.setBonesToSetupPose();
        state.apply(skeleton);
        skeleton.updateWorldTransform();
    }
    skeleton::Bone& bone(const char* name) { return *skeleton.findBone(name); }
};

} // namespace fixture
