#pragma once
// A perspective camera for 3D nodes. The default camera of a design area looks straight down
// at it from the distance where the plane z = 0 shows exactly as 2D nodes do, so a 3D node
// sits where its 2D position says. A scene's default camera is a camera child marked default.

#include "engine/scene/Node.h"
#include "engine/scene3d/Math3D.h"

namespace engine {

class Camera3D : public Node {
public:
    static constexpr float kDefaultFov = 60.0f;

    static Camera3D* createPerspective(float fovYDegrees, float aspect, float zNear, float zFar);
    // Looking at the middle of the area (design units, origin at its lower left).
    static Camera3D* createDefault(const Size& area);

    void lookAt(const Vec3& eye, const Vec3& center, const Vec3& up = Vec3(0, 1, 0));
    const Vec3& getEye() const { return _eye; }
    Mat4 getViewProjection() const { return _projection * _view; }

    // A point of the viewport (design units, origin lower left, y up) at depth 0 (near plane)
    // to 1 (far plane), back into the world; the viewport is the area the camera shows.
    Vec3 unproject(const Size& viewport, const Vec3& screen) const;
    // The ray from the eye through the viewport point.
    Ray rayThrough(const Size& viewport, const Vec2& point) const;
    // The area the camera shows, when known (a default camera knows its area).
    const Size& getViewportSize() const { return _viewport; }
    void setViewportSize(const Size& viewport) { _viewport = viewport; }

    void setDefaultCamera(bool isDefault) { _isDefault = isDefault; }
    bool isDefaultCamera() const { return _isDefault; }
    // The first child of the node that is a default camera; null when none.
    static Camera3D* findDefaultCamera(const Node* scene);

protected:
    Camera3D() = default;

private:
    Mat4 _projection;
    Mat4 _view;
    Vec3 _eye;
    Size _viewport;
    bool _isDefault = false;
};

} // namespace engine
