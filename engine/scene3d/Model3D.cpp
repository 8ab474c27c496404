/*
 * Reads 3D models with Assimp and copies them into plain lists of meshes, nodes and animations
 * that outlive the importer. Models loaded through getOrLoad stay in a cache by file name, and
 * Animation3D::create goes through it too, so asking for an animation may load a whole model.
 * Nodes are stored parent first, an order that load sets up and nodeTransforms depends on. For a
 * pose, nodeTransforms starts from each node's own placement, lets the animation overwrite the
 * parts it has keys for, and multiplies down the tree.
 */
#include "engine/scene3d/Model3D.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

constexpr const char* kTag = "TGUtils";

// Allocated once and never deleted, so the map and its models are not torn down by static
// destruction when the program exits.
std::map<std::string, RefPtr<Model3D>>& cache()
{
    static auto* models = new std::map<std::string, RefPtr<Model3D>>();
    return *models;
}

// Maps a component from -1..1 to a byte: -1 gives 0, 0 gives 127.5 and rounds to 128, 1 gives 255.
// The clamp keeps a slightly overlong normal from wrapping round in the byte.
uint8_t packNormal(float n) { return uint8_t(std::lround(std::clamp(n * 0.5f + 0.5f, 0.0f, 1.0f) * 255.0f)); }

// Needs at least one key, and keys in ascending time. Times outside the keys hold the first or
// last value; nothing is extrapolated or looped.
template <typename Value, typename Lerp>
Value sample(const std::vector<std::pair<float, Value>>& keys, float t, Lerp lerp)
{
    if (t <= keys.front().first)
        return keys.front().second;
    if (t >= keys.back().first)
        return keys.back().second;
    // Here t lies between the first and last times, so upper_bound returns neither begin nor end
    // and prev exists. With keys at 0, 1 and 3 seconds and t = 2, next is the key at 3, prev the
    // one at 1, and the blend is (2 - 1) / 2 = 0.5.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float v, const std::pair<float, Value>& k) { return v < k.first; });
    const auto prev = next - 1;
    const float span = next->first - prev->first;
    return lerp(prev->second, next->second, span > 0.0f ? (t - prev->first) / span : 0.0f);
}

Vec3 lerp3(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

} // namespace

// ---- animations --------------------------------------------------------------------------

Animation3D* Animation3D::create(const std::string& file, const std::string& name)
{
    // The returned pointer is borrowed: the animation belongs to the model, which the cache keeps
    // alive.
    Model3D* model = Model3D::getOrLoad(file);
    return model ? model->getAnimation(name) : nullptr;
}

// An output is written only where the channel has keys of that kind, so the caller fills in the
// rest pose first. A channel with rotations alone leaves translation and scale as passed.
bool Animation3D::evaluate(const std::string& node, float seconds, Vec3& translation, Quat& rotation, Vec3& scale) const
{
    const auto found = _channels.find(node);
    if (found == _channels.end())
        return false;
    const AnimationChannel& c = found->second;
    if (!c.positions.empty())
        translation = sample(c.positions, seconds, lerp3);
    if (!c.rotations.empty())
        rotation = sample(c.rotations, seconds, &Quat::slerp);
    if (!c.scales.empty())
        scale = sample(c.scales, seconds, lerp3);
    return true;
}

// ---- models ------------------------------------------------------------------------------

Model3D* Model3D::getOrLoad(const std::string& file)
{
    // The key is the name as given, before the search paths are applied, so two spellings of one
    // path give two models. A failed read is not remembered and is tried again on the next call.
    if (const auto found = cache().find(file); found != cache().end())
        return found->second.get();
    RefPtr<Model3D> model = readUnshared(file);
    if (!model)
        return nullptr;
    cache()[file] = model; // the cache holds the one reference
    return model.get();
}

RefPtr<Model3D> Model3D::readUnshared(const std::string& file)
{
    auto* model = new Model3D();
    // A failed load can leave the object half filled, so it is dropped whole. Nothing else refers
    // to it yet, so a plain delete will do.
    if (!model->load(file)) {
        delete model;
        return {};
    }
    return RefPtr<Model3D>::adopt(model);
}

Animation3D* Model3D::getAnimation(const std::string& name) const
{
    // File order decides: an empty name matches the first animation, and of two with the same name
    // the first is returned.
    for (const auto& animation : _animations)
        if (name.empty() || animation->getName() == name)
            return animation.get();
    return nullptr;
}

bool Model3D::load(const std::string& file)
{
    const Files& files = Files::getInstance();
    const std::string path = files.fullPathForFilename(file);
    if (path.empty() || !files.isFileExist(path)) {
        Log::warn(kTag, "%s: %s", "Model3D missing file", file.c_str());
        return false;
    }
    std::error_code error;
    // The overload with an error code reports a failure without throwing. The limit of 64 MiB is
    // checked before the importer reads anything.
    const auto bytes = std::filesystem::file_size(path, error);
    if (error || bytes == 0 || bytes > kMaxFileBytes) {
        Log::warn(kTag, "%s: %s", "Model3D unreadable, empty or too large", file.c_str());
        return false;
    }
    // The importer owns the scene and frees it when this method returns, so whatever is needed
    // later is copied out below.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_GenSmoothNormals |
                                                       aiProcess_JoinIdenticalVertices | aiProcess_ValidateDataStructure);
    if (!scene || !scene->mRootNode || scene->mNumMeshes == 0) {
        Log::warn(kTag, "%s: %s %s", "Model3D cannot read", file.c_str(), importer.GetErrorString());
        return false;
    }
    _file = file;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        const aiMesh* source = scene->mMeshes[i];
        ModelMesh mesh;
        mesh.name = source->mName.C_Str();
        // Indices are stored in 16 bits. 65535 vertices pass; 65536 fail the whole model, not just
        // this mesh.
        if (source->mNumVertices > std::numeric_limits<uint16_t>::max()) {
            Log::warn(kTag, "%s: %s %d", "Model3D mesh too large", file.c_str(), int(source->mNumVertices));
            return false;
        }
        for (unsigned v = 0; v < source->mNumVertices; ++v) {
            const aiVector3D& p = source->mVertices[v];
            // Missing normals become +z. Missing texture coordinates become (0, 0), which the flip
            // below turns into (0, 1).
            const aiVector3D n = source->mNormals ? source->mNormals[v] : aiVector3D(0, 0, 1);
            const aiVector3D uv = source->mTextureCoords[0] ? source->mTextureCoords[0][v] : aiVector3D();
            // The importer counts texture rows from the bottom; our textures start at the top.
            mesh.vertices.push_back(MeshVertex{{p.x, p.y, p.z},
                                               {packNormal(n.x), packNormal(n.y), packNormal(n.z), 255},
                                               {uv.x, 1.0f - uv.y}});
            mesh.box.merge(Vec3(p.x, p.y, p.z));
        }
        for (unsigned f = 0; f < source->mNumFaces; ++f) {
            const aiFace& face = source->mFaces[f];
            // Triangulation leaves points and lines with their one or two indices, and those would
            // shift every later triangle in the list.
            if (face.mNumIndices != 3)
                continue;
            for (unsigned k = 0; k < 3; ++k)
                mesh.indices.push_back(uint16_t(face.mIndices[k]));
        }
        // Each mesh must be kept, in order, even one without triangles: the nodes refer to meshes
        // by their index in the scene.
        _meshes.push_back(std::move(mesh));
    }
    // Stops at the first material whose picture name is accepted; a rejected name leaves
    // _textureFile empty and the search goes on.
    for (unsigned i = 0; i < scene->mNumMaterials && _textureFile.empty(); ++i) {
        aiString texture;
        if (scene->mMaterials[i]->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS ||
            scene->mMaterials[i]->GetTexture(aiTextureType_BASE_COLOR, 0, &texture) == AI_SUCCESS) {
            // Assimp marks a picture embedded in the model with a name that starts with '*', which
            // is no file to open.
            const std::string name = texture.C_Str();
            // Only pictures beside the model: a name that climbs out of its folder is ignored.
            if (!name.empty() && name[0] != '*' && name[0] != '/' && name.find("..") == std::string::npos)
                _textureFile = folderOf(file) + name;
        }
    }
    // Appends a node before it visits the children, so a parent's index is always smaller than its
    // child's. It is a std::function because the lambda calls itself.
    std::function<void(const aiNode*, int)> addNode = [&](const aiNode* source, int parent) {
        ModelNode node;
        node.name = source->mName.C_Str();
        node.parent = parent;
        aiVector3D s, t;
        aiQuaternion r;
        source->mTransformation.Decompose(s, r, t);
        node.translation = Vec3(t.x, t.y, t.z);
        node.rotation = Quat{r.x, r.y, r.z, r.w};
        node.scale = Vec3(s.x, s.y, s.z);
        for (unsigned m = 0; m < source->mNumMeshes; ++m)
            if (source->mMeshes[m] < _meshes.size())
                node.meshes.push_back(int(source->mMeshes[m]));
        const int index = int(_nodes.size());
        _nodes.push_back(node);
        for (unsigned c = 0; c < source->mNumChildren; ++c)
            addNode(source->mChildren[c], index);
    };
    addNode(scene->mRootNode, -1);
    for (unsigned i = 0; i < scene->mNumAnimations; ++i) {
        const aiAnimation* source = scene->mAnimations[i];
        // A rate of 0 means that the file gives none; 25 ticks a second are then assumed, so a key
        // at tick 50 lies at 2 seconds.
        const double ticks = source->mTicksPerSecond > 0 ? source->mTicksPerSecond : 25.0;
        auto* animation = new Animation3D();
        animation->_name = source->mName.C_Str();
        animation->_duration = float(source->mDuration / ticks);
        for (unsigned c = 0; c < source->mNumChannels; ++c) {
            const aiNodeAnim* channel = source->mChannels[c];
            AnimationChannel& keys = animation->_channels[channel->mNodeName.C_Str()];
            for (unsigned k = 0; k < channel->mNumPositionKeys; ++k) {
                const auto& key = channel->mPositionKeys[k];
                keys.positions.emplace_back(float(key.mTime / ticks), Vec3(key.mValue.x, key.mValue.y, key.mValue.z));
            }
            for (unsigned k = 0; k < channel->mNumRotationKeys; ++k) {
                const auto& key = channel->mRotationKeys[k];
                keys.rotations.emplace_back(float(key.mTime / ticks),
                                            Quat{key.mValue.x, key.mValue.y, key.mValue.z, key.mValue.w});
            }
            for (unsigned k = 0; k < channel->mNumScalingKeys; ++k) {
                const auto& key = channel->mScalingKeys[k];
                keys.scales.emplace_back(float(key.mTime / ticks), Vec3(key.mValue.x, key.mValue.y, key.mValue.z));
            }
        }
        _animations.emplace_back(animation);
        // The RefPtr in the list now holds the animation, so the reference from its creation is
        // given up.
        animation->release();
    }
    return true;
}

std::vector<Mat4> Model3D::nodeTransforms(const Animation3D* animation, float seconds) const
{
    std::vector<Mat4> out(_nodes.size());
    for (size_t i = 0; i < _nodes.size(); ++i) {
        const ModelNode& node = _nodes[i];
        Vec3 t = node.translation, s = node.scale;
        Quat r = node.rotation;
        // The result can be ignored: for a node without a channel, t, r and s still hold the rest
        // pose.
        if (animation)
            animation->evaluate(node.name, seconds, t, r, s);
        const Mat4 local = Mat4::compose(t, r, s);
        // Parents come before their children.
        out[i] = node.parent >= 0 ? out[size_t(node.parent)] * local : local;
    }
    return out;
}

} // namespace engine
