/*
 * Places a 3D model in the 2D scene and plays its animations. Creation loads the shared model,
 * marks its meshes visible and takes the content size from their box. Each draw settles the
 * camera, the pose and the world matrix, then hands the renderer a callback that draws the visible
 * meshes node by node. Animate3D only sets an animation and a time on its target; the pose is
 * calculated from them whenever a box or a draw needs it.
 */
#include "engine/scene3d/Sprite3D.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

Sprite3D* Sprite3D::create(const std::string& modelFile)
{
    return finishCreate(new Sprite3D(), [&](Sprite3D* s) { return s->initWithFile(modelFile); });
}

bool Sprite3D::initWithFile(const std::string& modelFile)
{
    if (!Node::init())
        return false;
    _model = Model3D::getOrLoad(modelFile);
    if (!_model)
        return false;
    // Must come before getAABB: the mesh count is the length of this list, and an empty list would
    // give an empty box and a content size of zero.
    _meshVisible.assign(_model->meshes().size(), true);
    // The result is not checked, so a picture that cannot be loaded does not stop the sprite from
    // being created.
    if (!_model->getTextureFile().empty())
        setTexture(_model->getTextureFile());
    const Vec3 size = getAABB().size();
    setContentSize(Size(size.x, size.y));
    return true;
}

bool Sprite3D::setTexture(const std::string& file)
{
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture)
        return false;
    _texture = texture;
    return true;
}

Camera3D* Sprite3D::cameraForDrawing() const
{
    if (_drawCamera)
        return _drawCamera.get();
    if (Camera3D* camera = Camera3D::findDefaultCamera(Director::getInstance().getRunningScene()))
        return camera;
    const Size visible = Director::getInstance().getVisibleSize();
    // Made once and then reused. While the visible width is 0 none is made and null is returned;
    // draw then does nothing and a later call tries again.
    if (!_fallbackCamera && visible.width > 0.0f)
        _fallbackCamera = Camera3D::createDefault(visible);
    return _fallbackCamera.get();
}

void Sprite3D::setAnimationPose(Animation3D* animation, float seconds)
{
    _animation = animation;
    _animationTime = seconds;
}

void Sprite3D::setMeshVisible(int index, bool visible)
{
    if (index >= 0 && index < getMeshCount())
        _meshVisible[size_t(index)] = visible;
}

bool Sprite3D::isMeshVisible(int index) const
{
    return index >= 0 && index < getMeshCount() && _meshVisible[size_t(index)];
}

std::vector<Mat4> Sprite3D::currentNodeTransforms() const
{
    return _model->nodeTransforms(_animation.get(), _animationTime);
}

AABB Sprite3D::getMeshBox(int index) const
{
    AABB box;
    if (index < 0 || index >= getMeshCount())
        return box;
    const std::vector<Mat4> transforms = currentNodeTransforms();
    const auto& nodes = _model->nodes();
    // Several nodes may hold the same mesh, so the box grows to cover it at each of those places.
    for (size_t n = 0; n < nodes.size(); ++n)
        for (const int mesh : nodes[n].meshes)
            if (mesh == index)
                box.merge(_model->meshes()[size_t(mesh)].box.transformed(transforms[n]));
    return box;
}

AABB Sprite3D::getAABB() const
{
    AABB box;
    for (int i = 0; i < getMeshCount(); ++i)
        if (isMeshVisible(i))
            box.merge(getMeshBox(i));
    return box;
}

Mat4 Sprite3D::toWorld3D(const AffineTransform& w, const Vec3& rotation3D)
{
    Mat4 m;
    // The 2D transform fills x and y, and z is scaled by the square root of its area factor to
    // keep depth in proportion: scales of 2 and 3 give sqrt(6), about 2.45. The fabs covers
    // mirrored nodes, whose determinant is negative.
    m.m = {w.a, w.b, 0, 0, w.c, w.d, 0, 0, 0, 0, std::sqrt(std::fabs(w.a * w.d - w.b * w.c)), 0, w.tx, w.ty, 0, 1};
    return m * Mat4::rotationEuler(rotation3D);
}

Mat4 Sprite3D::getNodeToWorld3D() const { return toWorld3D(getNodeToWorldTransform(), _rotation3D); }

void Sprite3D::draw(Renderer& renderer, const AffineTransform& transform, uint32_t)
{
    Camera3D* camera = cameraForDrawing();
    if (!camera || !_model || getDisplayedOpacity() == 0)
        return;
    const Mat4 viewProjection = camera->getViewProjection();
    const Mat4 toWorld = toWorld3D(transform, _rotation3D);
    const std::vector<Mat4> transforms = currentNodeTransforms();
    const Color3B& c = getDisplayedColor();
    const Color4F color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, getDisplayedOpacity() / 255.0f);
    const RefPtr<Sprite3D> self(this);
    // The callback carries its own matrices and colour, so later changes of place or pose do not
    // reach it, and self keeps the sprite alive for it. Visibility and texture are read when it
    // runs.
    renderer.addCustom(getGlobalZOrder(), [self, viewProjection, toWorld, transforms, color] {
        const auto& nodes = self->_model->nodes();
        for (size_t n = 0; n < nodes.size(); ++n)
            for (const int index : nodes[n].meshes) {
                if (!self->isMeshVisible(index))
                    continue;
                ModelMesh& mesh = self->_model->meshes()[size_t(index)];
                // The buffer sits in the shared model, so other sprites of the same file reuse it.
                // If it cannot be made, the mesh is skipped and the next draw tries again.
                if (!mesh.gpu)
                    mesh.gpu = MeshBuffer::create(mesh.vertices, mesh.indices);
                if (!mesh.gpu)
                    continue;
                const Mat4 model = toWorld * transforms[n];
                const Mat4 mvp = viewProjection * model;
                mesh.gpu->draw(mvp.data(), model.data(), self->_texture.get(), color);
            }
    });
}

// ---- the animate action ------------------------------------------------------------------

Animate3D* Animate3D::create(Animation3D* animation, float fromTime, float duration)
{
    if (!animation)
        return nullptr;
    auto* action = new Animate3D();
    action->_animation = animation;
    action->_from = fromTime;
    // With an animation of 2 seconds and a start at 0.5, a duration of 0 becomes 1.5 seconds.
    action->setDuration(duration > 0.0f ? duration : animation->getDuration() - fromTime);
    action->autorelease();
    return action;
}

Animate3D* Animate3D::clone() const { return create(_animation.get(), _from, getDuration()); }

void Animate3D::update(float t)
{
    // Starting at 0.5 with a duration of 1.5 seconds, t = 0.5 shows the pose at 1.25 seconds. A
    // target that is no Sprite3D is left alone.
    if (auto* sprite = dynamic_cast<Sprite3D*>(getTarget()))
        sprite->setAnimationPose(_animation.get(), _from + t * getDuration());
}

} // namespace engine
