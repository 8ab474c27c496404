#pragma once
// Reads skeleton data from skeleton JSON:
//
//   { "skeleton": { "hash": "", "spine": "3.8", "x": 0, "y": 0, "width": 0, "height": 0 },
//     "bones": [ { "name": "root" },                                 parents come first
//                { "name": "b", "parent": "root", "length": 0, "x": 0, "y": 0, "rotation": 0,
//                  "scaleX": 1, "scaleY": 1, "shearX": 0, "shearY": 0,
//                  "transform": "normal" | "onlyTranslation" | "noRotationOrReflection" |
//                               "noScale" | "noScaleOrReflection" } ],
//     "slots": [ { "name": "s", "bone": "b", "color": "RRGGBBAA", "attachment": "a",
//                  "blend": "normal" | "additive" | "multiply" | "screen" } ],
//     "skins": { "default": { "<slot>": { "<attachment>": ATTACHMENT } } }
//              or [ { "name": "default", "attachments": { ... } } ],
//     "events": { "<name>": { "int": 0, "float": 0, "string": "" } },
//     "animations": { "<name>": {
//        "bones": { "<bone>": { "rotate": [ { "time": 0, "angle": 0, "curve": CURVE } ],
//                               "translate" | "scale" | "shear": [ { "time", "x", "y", "curve" } ] } },
//        "slots": { "<slot>": { "attachment": [ { "time": 0, "name": "a" | null } ],
//                               "color": [ { "time": 0, "color": "RRGGBBAA", "curve": CURVE } ] } },
//        "drawOrder": [ { "time": 0, "offsets": [ { "slot": "s", "offset": 1 } ] } ],
//        "events": [ { "time": 0, "name": "e", "int", "float", "string" } ] } } }
//
//   ATTACHMENT: { "type": "region" (default), "name", "path", "x", "y", "rotation", "scaleX",
//                 "scaleY", "width", "height", "color" }
//             | { "type": "mesh", "path", "uvs": [...], "triangles": [...], "vertices": [...],
//                 "hull", "width", "height", "color" }   weighted when vertices are longer than uvs
//             | { "type": "linkedmesh", "path", "parent", "skin", "width", "height", "color" }
//             other types (bounding boxes, paths, points, clipping) are skipped.
//   CURVE: "stepped" | [cx1, cy1, cx2, cy2] | cx1 with "c2", "c3", "c4"; linear when absent.
//   Rotate keys may say "value" for "angle"; missing numbers take their defaults. Angles
//   are degrees, counter-clockwise; y is up.
//
// Parsing is iterative (no recursion on nesting), the text is size-limited and every index
// is checked, so a malformed file gives an error, never a crash.

#include <memory>
#include <string>
#include <string_view>

namespace skeleton {

class AtlasAttachmentLoader;
class SkeletonData;

class SkeletonJson {
public:
    static constexpr size_t kMaxTextSize = 16u << 20;

    explicit SkeletonJson(const AtlasAttachmentLoader* loader) : _loader(loader) {}
    // Multiplies positions, lengths and sizes.
    void setScale(float scale) { _scale = scale; }
    std::unique_ptr<SkeletonData> readSkeletonDataFile(const std::string& file);
    std::unique_ptr<SkeletonData> readSkeletonData(std::string_view json);
    // The reason of the last failure, "" after a success.
    const std::string& getError() const { return _error; }

private:
    const AtlasAttachmentLoader* _loader;
    float _scale = 1;
    std::string _error;
};

} // namespace skeleton
