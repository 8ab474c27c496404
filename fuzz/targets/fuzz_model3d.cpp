// 3D models: a glTF file read by the model loader (meshes, node tree, material picture and
// animations), then every node placed at rest and at a few times of its first animation.
#include "engine/scene3d/Model3D.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    const std::string file = fuzzsupport::writeScratch("model.gltf", data, size);
    const engine::RefPtr<engine::Model3D> model = engine::Model3D::readUnshared(file);
    if (!model)
        return 0;
    (void)model->nodeTransforms(nullptr, 0.0f);
    if (const engine::Animation3D* animation = model->getAnimation("")) {
        const float duration = animation->getDuration();
        for (const float t : {-1.0f, 0.0f, duration * 0.5f, duration + 1.0f})
            (void)model->nodeTransforms(animation, t);
    }
    return 0;
}
