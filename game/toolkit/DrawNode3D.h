#pragma once
// A node that draws coloured 3D lines with depth, in the space its owner gives it (a model
// matrix) through a camera.

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Mesh3DBuffers.h"
#include "engine/scene/Node.h"
#include "engine/scene3d/Camera3D.h"
#include "engine/scene3d/Math3D.h"

class DrawNode3D : public engine::Node {
public:
    static constexpr size_t kInitialCapacity = 512;

    static DrawNode3D* create();
    bool init() override;

    void clear();
    void drawLine(const engine::Vec3& from, const engine::Vec3& to, const engine::Color4F& color);
    // The twelve edges of a box from its eight corners in the axis-aligned box's order.
    void drawCube(const std::array<engine::Vec3, 8>& corners, const engine::Color4F& color);

    const engine::BlendFunc& getBlendFunc() const { return _blend; }
    void setBlendFunc(const engine::BlendFunc& blend) { _blend = blend; }

    // Where the lines are drawn: model space to world, and the camera.
    void setModelToWorld(const engine::Mat4& matrix) { _modelToWorld = matrix; }
    void setCamera(engine::Camera3D* camera) { _camera = camera; }

    size_t getVertexCount() const { return _vertices.size(); }
    size_t getCapacity() const { return _capacity; }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform, uint32_t flags) override;

protected:
    DrawNode3D() = default;

private:
    void ensureCapacity(size_t count);

    std::vector<engine::LineVertex> _vertices;
    size_t _capacity = 0;
    bool _dirty = true;
    engine::BlendFunc _blend = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    engine::Mat4 _modelToWorld;
    engine::RefPtr<engine::Camera3D> _camera;
    std::shared_ptr<engine::LineBuffer> _buffer;
};
