/*
 * Sets up a perspective view and converts viewport points back into world space for picking. The
 * projection is fixed at creation and the view by lookAt; unprojecting inverts their product, and
 * a picking ray is drawn through two unprojected points.
 */
#include "engine/scene3d/Camera3D.h"

#include <cmath>

#include "engine/base/Create.h"

namespace engine {

Camera3D* Camera3D::createPerspective(float fovYDegrees, float aspect, float zNear, float zFar)
{
    return finishCreate(new Camera3D(), [&](Camera3D* c) {
        if (!c->init() || aspect <= 0.0f || zNear <= 0.0f || zFar <= zNear)
            return false;
        c->_projection = Mat4::perspective(fovYDegrees, aspect, zNear, zFar);
        return true;
    });
}

Camera3D* Camera3D::createDefault(const Size& area)
{
    if (area.width <= 0.0f || area.height <= 0.0f)
        return nullptr;
    // Half the height over the tangent of half the angle: an area 640 high gives 320 / 0.577,
    // about 554, where z = 0 exactly fills the view.
    const float distance = area.height * 0.5f / std::tan(kDefaultFov * 0.5f * 3.14159265f / 180.0f);
    // The default mark is not set here, so findDefaultCamera passes over this camera until
    // setDefaultCamera(true).
    Camera3D* camera = createPerspective(kDefaultFov, area.width / area.height, 10.0f, distance + area.height * 2.0f);
    if (camera) {
        const Vec3 middle(area.width * 0.5f, area.height * 0.5f, 0.0f);
        camera->lookAt(middle + Vec3(0, 0, distance), middle);
        camera->setViewportSize(area);
    }
    return camera;
}

void Camera3D::lookAt(const Vec3& eye, const Vec3& center, const Vec3& up)
{
    _eye = eye;
    _view = Mat4::lookAt(eye, center, up);
}

Vec3 Camera3D::unproject(const Size& viewport, const Vec3& screen) const
{
    const std::optional<Mat4> inverse = getViewProjection().inverse();
    if (!inverse || viewport.width <= 0.0f || viewport.height <= 0.0f)
        return Vec3();
    // Maps each axis to -1..1: x = 480 in a viewport 960 wide becomes 0.
    const Vec3 ndc(screen.x / viewport.width * 2.0f - 1.0f, screen.y / viewport.height * 2.0f - 1.0f,
                   screen.z * 2.0f - 1.0f);
    return inverse->transformProjected(ndc);
}

Ray Camera3D::rayThrough(const Size& viewport, const Vec2& point) const
{
    const Vec3 nearPoint = unproject(viewport, Vec3(point.x, point.y, 0.0f));
    const Vec3 farPoint = unproject(viewport, Vec3(point.x, point.y, 1.0f));
    // The origin lies on the near plane, so hit distances count from there.
    return Ray{nearPoint, (farPoint - nearPoint).normalized()};
}

Camera3D* Camera3D::findDefaultCamera(const Node* scene)
{
    if (!scene)
        return nullptr;
    for (Node* child : scene->getChildren())
        if (auto* camera = dynamic_cast<Camera3D*>(child); camera && camera->isDefaultCamera())
            return camera;
    return nullptr;
}

} // namespace engine
