#pragma once
// GPU halves of the 3D nodes: a textured, lit triangle mesh and a list of coloured lines,
// both drawn with depth testing through a model-view-projection matrix. Used from custom
// render commands; the renderer puts its own state back afterwards.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Texture;

// Position, the normal as four normalised bytes (n * 0.5 + 0.5), texture coordinate: 24 bytes.
struct MeshVertex {
    float position[3];
    uint8_t normal[4];
    float texCoord[2];
};
static_assert(sizeof(MeshVertex) == 24, "mesh vertices are tightly packed");

// Position and colour: 16 bytes.
struct LineVertex {
    float position[3];
    Color4B color;
};
static_assert(sizeof(LineVertex) == 16, "line vertices are tightly packed");

class MeshBuffer {
public:
    // Null without a GL context or with no triangles.
    static std::unique_ptr<MeshBuffer> create(const std::vector<MeshVertex>& vertices,
                                              const std::vector<uint16_t>& indices);
    ~MeshBuffer();
    MeshBuffer(const MeshBuffer&) = delete;
    MeshBuffer& operator=(const MeshBuffer&) = delete;

    // Column-major matrices; the light comes from the viewer's upper left. A null texture
    // draws white.
    void draw(const float* mvp, const float* model, const Texture* texture, const Color4F& color) const;
    size_t indexCount() const { return _indexCount; }

private:
    MeshBuffer() = default;
    uint32_t _vertexBuffer = 0;
    uint32_t _indexBuffer = 0;
    size_t _indexCount = 0;
};

class LineBuffer {
public:
    LineBuffer() = default;
    ~LineBuffer();
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    // Uploads (stream draw) and draws the pairs of vertices as lines; false without a GL
    // context.
    bool draw(const std::vector<LineVertex>& vertices, const float* mvp, const BlendFunc& blend);

private:
    uint32_t _buffer = 0;
};

} // namespace engine
