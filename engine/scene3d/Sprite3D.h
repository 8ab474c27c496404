#pragma once
// A 3D model in the 2D scene: drawn with depth through a perspective camera at the node's 2D
// place (its position, rotation about the screen's axis and scale), turned further in 3D by
// its own rotation, posed by an animation.

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene3d/Camera3D.h"
#include "engine/scene3d/Model3D.h"

namespace engine {

class Sprite3D : public Node {
public:
    // Null when the model cannot be read.
    static Sprite3D* create(const std::string& modelFile);
    bool initWithFile(const std::string& modelFile);

    Model3D* getModel() const { return _model.get(); }
    // The picture on every mesh; false (and the old one kept) when it cannot be loaded.
    bool setTexture(const std::string& file);
    Texture* getTexture() const { return _texture.get(); }

    // The camera to draw with; null: the running scene's default camera, else one for the
    // visible area.
    void setDrawCamera(Camera3D* camera) { _drawCamera = camera; }
    Camera3D* getDrawCamera() const { return _drawCamera.get(); }
    Camera3D* cameraForDrawing() const;

    void setRotation3D(const Vec3& degrees) { _rotation3D = degrees; }
    const Vec3& getRotation3D() const { return _rotation3D; }

    void setAnimationPose(Animation3D* animation, float seconds);
    float getAnimationTime() const { return _animationTime; }

    int getMeshCount() const { return int(_meshVisible.size()); }
    void setMeshVisible(int index, bool visible);
    bool isMeshVisible(int index) const;
    // Each mesh's box in the model's space at the current pose, recalculated.
    AABB getMeshBox(int index) const;
    // The union of the visible meshes' boxes.
    AABB getAABB() const;
    // Model space to world space in 3D.
    Mat4 getNodeToWorld3D() const;
    static Mat4 toWorld3D(const AffineTransform& world, const Vec3& rotation3D);

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Sprite3D() = default;

private:
    std::vector<Mat4> currentNodeTransforms() const;

    RefPtr<Model3D> _model;
    RefPtr<Texture> _texture;
    RefPtr<Camera3D> _drawCamera;
    mutable RefPtr<Camera3D> _fallbackCamera; // made when first needed
    Vec3 _rotation3D;
    RefPtr<Animation3D> _animation;
    float _animationTime = 0.0f;
    std::vector<bool> _meshVisible;
};

// Plays a model animation on a 3D sprite from a time for a duration.
class Animate3D : public ActionInterval {
public:
    // A duration of 0 or less plays to the animation's end. Null without an animation.
    static Animate3D* create(Animation3D* animation, float fromTime, float duration);
    Animate3D* clone() const override;
    void update(float t) override;
    Animation3D* getAnimation() const { return _animation.get(); }

private:
    Animate3D() = default;
    RefPtr<Animation3D> _animation;
    float _from = 0.0f;
};

} // namespace engine
