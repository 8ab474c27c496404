#pragma once
// A 3D model read from a file (glTF and whatever else the model importer reads): its meshes
// with their boxes, the node tree that places them, the picture its material names, and its
// animations by name. Models are read once per file and shared.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Mesh3DBuffers.h"
#include "engine/scene3d/Math3D.h"

namespace engine {

struct ModelMesh {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    AABB box; // in the space of the node that holds the mesh
    std::unique_ptr<MeshBuffer> gpu; // made at the first draw
};

struct ModelNode {
    std::string name;
    int parent = -1; // index of the parent node, -1 for the root
    Vec3 translation;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    std::vector<int> meshes;
};

// One animated node's keys, times in seconds.
struct AnimationChannel {
    std::vector<std::pair<float, Vec3>> positions;
    std::vector<std::pair<float, Quat>> rotations;
    std::vector<std::pair<float, Vec3>> scales;
};

class Animation3D : public Ref {
public:
    // Null when the file has no animation of that name (an empty name: its first one).
    static Animation3D* create(const std::string& file, const std::string& name = "");

    const std::string& getName() const { return _name; }
    float getDuration() const { return _duration; }
    // The node's pose at the time; false when the animation does not move the node.
    bool evaluate(const std::string& node, float seconds, Vec3& translation, Quat& rotation, Vec3& scale) const;

private:
    friend class Model3D;
    Animation3D() = default;
    std::string _name;
    float _duration = 0.0f;
    std::map<std::string, AnimationChannel> _channels;
};

class Model3D : public Ref {
public:
    static constexpr size_t kMaxFileBytes = 64u << 20;

    // The shared model of the file (found through the search paths); null with a log line
    // when it cannot be read or holds no mesh.
    static Model3D* getOrLoad(const std::string& file);
    // A model of its own read from the file, not shared and not kept; null as above.
    static RefPtr<Model3D> readUnshared(const std::string& file);

    const std::string& getFile() const { return _file; }
    std::vector<ModelMesh>& meshes() { return _meshes; }
    const std::vector<ModelMesh>& meshes() const { return _meshes; }
    const std::vector<ModelNode>& nodes() const { return _nodes; }
    // The diffuse picture of the first material that names one, next to the model file; "" when none.
    const std::string& getTextureFile() const { return _textureFile; }
    Animation3D* getAnimation(const std::string& name) const;

    // Each node's model-space transform, with the animation's pose at the time where it moves
    // a node (no animation: the file's rest pose).
    std::vector<Mat4> nodeTransforms(const Animation3D* animation, float seconds) const;

private:
    Model3D() = default;
    bool load(const std::string& file);

    std::string _file;
    std::vector<ModelMesh> _meshes;
    std::vector<ModelNode> _nodes;
    std::string _textureFile;
    std::vector<RefPtr<Animation3D>> _animations;
};

} // namespace engine
