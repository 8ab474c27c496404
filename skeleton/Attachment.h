#pragma once
// What a slot shows: a region (a rectangle of an atlas picture placed on the slot's bone) or
// a mesh (triangles of an atlas picture, their vertices on one bone or weighted over several).

#include <cstdint>
#include <string>
#include <vector>

#include "skeleton/Color.h"

namespace skeleton {

struct AtlasRegion;
class Atlas;
class Bone;
class Skeleton;
class Slot;

enum class AttachmentType { Region, Mesh, LinkedMesh };

class Attachment {
public:
    Attachment(std::string name, AttachmentType type) : _name(std::move(name)), _type(type) {}
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    const std::string& getName() const { return _name; }
    AttachmentType getType() const { return _type; }

private:
    std::string _name;
    AttachmentType _type;
};

class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(std::string name) : Attachment(std::move(name), AttachmentType::Region) {}

    std::string path;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color color;
    const AtlasRegion* region = nullptr;

    // Picks up the region (texture coordinates and the stripped size).
    void setRegion(const AtlasRegion* newRegion);
    // Recomputes the corners from x, y, rotation, scale, size and the region's offsets.
    void updateOffset();
    // Corners in skeleton space: bottom-left, bottom-right, top-right, top-left (x, y pairs).
    void computeWorldVertices(const Bone& bone, float out[8]) const;
    // Texture coordinates in the same corner order.
    const float* getUVs() const { return _uvs; }
    const float* getOffsets() const { return _offsets; }

private:
    float _offsets[8] = {};
    float _uvs[8] = {};
};

class MeshAttachment : public Attachment {
public:
    explicit MeshAttachment(std::string name, AttachmentType type = AttachmentType::Mesh)
        : Attachment(std::move(name), type)
    {
    }

    std::string path;
    Color color;
    const AtlasRegion* region = nullptr;
    float width = 0, height = 0;
    int hullLength = 0;
    // Picture coordinates (0..1, v from the top) per vertex, and the mapped texture ones.
    std::vector<float> regionUVs;
    std::vector<float> uvs;
    std::vector<uint16_t> triangles;
    // Unweighted: x, y per vertex in the slot bone's space. Weighted: per vertex a bone count,
    // then per bone (bone index, x, y, weight); `bones` holds the counts and indices, `vertices`
    // the x, y, weight triples.
    std::vector<int> bones;
    std::vector<float> vertices;
    // For a linked mesh: the mesh whose geometry this one shows with its own picture.
    const MeshAttachment* parentMesh = nullptr;
    std::string parentName;
    std::string parentSkin;

    bool isWeighted() const { return !bones.empty(); }
    int getVertexCount() const { return int(regionUVs.size() / 2); }
    // The geometry holder: the parent for a linked mesh, this mesh otherwise.
    const MeshAttachment& geometry() const { return parentMesh ? *parentMesh : *this; }
    void setRegion(const AtlasRegion* newRegion);
    // Maps the picture coordinates into the region.
    void updateUVs();
    // One x, y pair per vertex, in skeleton space.
    void computeWorldVertices(const Skeleton& skeleton, const Slot& slot, std::vector<float>& out) const;
};

// Makes attachments whose pictures are regions of one atlas.
class AtlasAttachmentLoader {
public:
    explicit AtlasAttachmentLoader(const Atlas* atlas) : _atlas(atlas) {}
    // Null (and an error) when the atlas has no region for the path.
    const AtlasRegion* findRegion(const std::string& path, std::string* error) const;
    const Atlas* getAtlas() const { return _atlas; }

private:
    const Atlas* _atlas;
};

} // namespace skeleton
