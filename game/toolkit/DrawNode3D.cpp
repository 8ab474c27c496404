/*
 * Collects coloured line segments as pairs of vertices and passes them to the renderer as one
 * custom command. drawLine appends a pair, drawCube builds on it, and clear empties the list while
 * keeping its storage. On draw, the vertices, matrix and blend mode go into the command by value,
 * so it does not depend on the node when it runs.
 */
#include "game/toolkit/DrawNode3D.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

DrawNode3D* DrawNode3D::create()
{
    return engine::finishCreate(new DrawNode3D(), [](DrawNode3D* d) { return d->init(); });
}

bool DrawNode3D::init()
{
    if (!engine::Node::init())
        return false;
    _blend = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    _vertices.clear();
    _capacity = kInitialCapacity;
    _vertices.reserve(_capacity);
    _buffer = std::make_shared<engine::LineBuffer>();
    _dirty = true;
    return true;
}

void DrawNode3D::ensureCapacity(size_t count)
{
    if (_vertices.size() + count <= _capacity)
        return;
    // Grows by at least the current capacity, so repeated small appends seldom reallocate: with
    // 512 slots full, two more vertices raise it to 1024.
    _capacity += std::max(count, _capacity);
    _vertices.reserve(_capacity);
}

void DrawNode3D::clear()
{
    _vertices.clear();
    _dirty = true;
}

void DrawNode3D::drawLine(const engine::Vec3& from, const engine::Vec3& to, const engine::Color4F& color)
{
    ensureCapacity(2);
    // Components outside 0..1 are clamped before scaling, since a byte would wrap; 0.5 becomes
    // 127.5 and rounds to 128.
    const auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const engine::Color4B c(byte(color.r), byte(color.g), byte(color.b), byte(color.a));
    _vertices.push_back(engine::LineVertex{{from.x, from.y, from.z}, c});
    _vertices.push_back(engine::LineVertex{{to.x, to.y, to.z}, c});
    _dirty = true;
}

void DrawNode3D::drawCube(const std::array<engine::Vec3, 8>& c, const engine::Color4F& color)
{
    // Two rings, 0-3 and 4-7, then the links between them. The second ring runs the opposite way,
    // so corner 0 pairs with 7 and 1 with 6.
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 7}, {1, 6}, {2, 5}, {3, 4}};
    for (const auto& e : kEdges)
        drawLine(c[size_t(e[0])], c[size_t(e[1])], color);
}

void DrawNode3D::draw(engine::Renderer& renderer, const engine::AffineTransform&, uint32_t)
{
    if (_vertices.empty() || !_camera)
        return;
    const engine::Mat4 mvp = _camera->getViewProjection() * _modelToWorld;
    // The lines as they are now: the node may change them before the queue runs.
    std::vector<engine::LineVertex> vertices = _vertices;
    // Sharing ownership keeps the buffer alive if the node is destroyed before the command runs.
    std::shared_ptr<engine::LineBuffer> buffer = _buffer;
    const engine::BlendFunc blend = _blend;
    _dirty = false;
    renderer.addCustom(getGlobalZOrder(), [buffer, vertices = std::move(vertices), mvp, blend] {
        buffer->draw(vertices, mvp.data(), blend);
    });
}
