/*
 * Puts a 3D model on the toolkit's touch and clone paths. The file names recorded on a successful
 * load are the key shared state: playAnimation falls back to the model's name, and clone builds
 * the copy from both. The camera serves drawing and touch tests alike, and a touch becomes a ray
 * that is tested against the model's box or a custom one. The same box feeds the debug cube, which
 * update redraws while debug drawing is on.
 */
#include "game/toolkit/TGSprite3D.h"

#include "engine/actions/ComposedActions.h"
#include "engine/base/Create.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/toolkit/DrawNode3D.h"

namespace {

const engine::Color4F kDebugGreen(0.0f, 1.0f, 0.0f, 1.0f);

// The box's rectangle in the x-y plane.
engine::Rect planeRect(const engine::AABB& box)
{
    // An empty box has no extent worth subtracting, so it becomes a zero rectangle.
    if (box.isEmpty())
        return engine::Rect();
    // Depth is dropped: a box from (-1, 0, -2) to (3, 5, 2) gives origin (-1, 0) and size 4 by 5.
    return engine::Rect(box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y);
}

} // namespace

TGSprite3D* TGSprite3D::create(const std::string& modelFile, engine::Camera3D* camera)
{
    return engine::finishCreate(new TGSprite3D(), [&](TGSprite3D* s) { return s->initWithFile(modelFile, camera); });
}

TGSprite3D* TGSprite3D::create(const std::string& modelFile, const std::string& textureFile, engine::Camera3D* camera)
{
    return engine::finishCreate(new TGSprite3D(), [&](TGSprite3D* s) {
        if (!s->initWithFile(modelFile, camera) || !s->setTexture(textureFile))
            return false;
        // Recorded only once the picture is on the model, since a non-empty name makes clone ask
        // for this picture again.
        s->_textureFileName = textureFile;
        return true;
    });
}

bool TGSprite3D::initWithFile(const std::string& modelFile, engine::Camera3D* camera)
{
    setCamera3d(camera);
    if (!engine::Sprite3D::initWithFile(modelFile))
        return false;
    // Set only after a successful load; playAnimation and clone read it as the name of a usable
    // model.
    _modelFileName = modelFile;
    return true;
}

void TGSprite3D::setCamera3d(engine::Camera3D* camera)
{
    // Also returns for null on a node that has no camera yet, so setDrawCamera is not called then.
    if (camera == _camera.get())
        return;
    _camera = camera;
    setDrawCamera(camera);
}

// ---- animations --------------------------------------------------------------------------

engine::Action* TGSprite3D::playAnimation(float fromTime, float duration, int repeatCount, bool stopOthers)
{
    return playAnimation("", "", fromTime, duration, repeatCount, stopOthers);
}

engine::Action* TGSprite3D::playAnimation(const std::string& file, const std::string& animationName, float fromTime,
                                          float duration, int repeatCount, bool stopOthers)
{
    engine::Animation3D* animation = engine::Animation3D::create(file.empty() ? _modelFileName : file, animationName);
    engine::Animate3D* animate = engine::Animate3D::create(animation, fromTime, duration);
    if (!animate)
        return nullptr;
    // The test comes before the unsigned cast, so a negative count cannot turn into a huge one: 0
    // and -1 repeat forever, 3 plays three times.
    engine::Action* action = repeatCount < 1 ? static_cast<engine::Action*>(engine::RepeatForever::create(animate))
                                             : engine::Repeat::create(animate, unsigned(repeatCount));
    if (!action)
        return nullptr;
    // Stops every action on the node, moves and fades included, not just model animations. It
    // waits until the new action exists, so a failed request leaves the running ones alone.
    if (stopOthers)
        stopAllActions();
    runAction(action);
    return action;
}

// ---- touch -------------------------------------------------------------------------------

engine::AABB TGSprite3D::getTouchAABB() const { return _hasCustomBox ? _customBox : getAABB(); }

void TGSprite3D::setCustomizeTouchAABB(const engine::AABB& box)
{
    _customBox = box;
    _hasCustomBox = true;
}

bool TGSprite3D::containsTouchLocation(engine::Touch* touch)
{
    engine::Camera3D* camera = _camera.get();
    // The fallback is looked up for each touch and not stored, so it follows a change of the
    // running scene.
    if (!camera)
        camera = engine::Camera3D::findDefaultCamera(engine::Director::getInstance().getRunningScene());
    if (!camera || !touch)
        return false;
    // A camera whose viewport width is zero or less is treated as covering the visible screen
    // area.
    const engine::Size viewport = camera->getViewportSize().width > 0.0f ? camera->getViewportSize()
                                                                        : engine::Director::getInstance().getVisibleSize();
    const engine::Ray ray = camera->rayThrough(viewport, touch->getLocation());
    // The box is in the model's space and the ray comes from the camera, so the node's matrix goes
    // along to relate the two; this is what makes the node's rotation count.
    return ray.intersects(getTouchAABB(), getNodeToWorld3D()).has_value();
}

// ---- geometry ----------------------------------------------------------------------------

// The model sits at the node's origin: its box in the x-y plane is the node's content.
engine::Rect TGSprite3D::getContentRectInNode() const { return planeRect(getAABB()); }

engine::Rect TGSprite3D::getContentRectInWorld() const
{
    return getNodeToWorldTransform().apply(getContentRectInNode());
}

// Measured in world space, so scaling by parent nodes counts as well as the node's own.
engine::Size TGSprite3D::getContentScaleSize() const { return getContentRectInWorld().size; }

// ---- debug drawing -----------------------------------------------------------------------

void TGSprite3D::setDebugDrawEnabled(bool enabled)
{
    _debugDraw = enabled;
    if (enabled) {
        // Enabling twice keeps the one drawer instead of adding a second child.
        if (!_debugDrawer) {
            _debugDrawer = DrawNode3D::create();
            addChild(_debugDrawer);
        }
        scheduleUpdate();
        // Draws the cube at once; otherwise it would first appear with the next update.
        refreshDebugDrawer();
        return;
    }
    if (_debugDrawer) {
        _debugDrawer->removeFromParentAndCleanup(true);
        // The child list was what held the drawer, so the raw pointer must not outlive the
        // removal.
        _debugDrawer = nullptr;
    }
}

void TGSprite3D::refreshDebugDrawer()
{
    if (!_debugDrawer)
        return;
    // Without clearing, each frame's cube would be added to the earlier ones.
    _debugDrawer->clear();
    _debugDrawer->drawCube(getTouchAABB().corners(), kDebugGreen);
    _debugDrawer->setModelToWorld(getNodeToWorld3D());
    _debugDrawer->setCamera(cameraForDrawing());
}

void TGSprite3D::update(float dt)
{
    engine::Sprite3D::update(dt);
    // Switching debug drawing off does not unschedule update, so this flag is what ends the
    // redrawing.
    if (_debugDraw)
        refreshDebugDrawer();
}

// ---- stage and clones --------------------------------------------------------------------

void TGSprite3D::onEnter()
{
    doOnEnter();
    engine::Sprite3D::onEnter();
}

void TGSprite3D::onExit()
{
    doOnExit();
    engine::Sprite3D::onExit();
}

TGBase* TGSprite3D::clone(bool copyHandlers, bool clonePlainChildren)
{
    TGSprite3D* copy = _textureFileName.empty() ? TGSprite3D::create(_modelFileName)
                                                : TGSprite3D::create(_modelFileName, _textureFileName);
    if (!copy)
        return nullptr;
    copyProperties(this, copy, copyHandlers);
    copy->setOpacity(getOpacity());
    copy->setColor(getColor());
    copy->setRotation3D(getRotation3D());
    // Copied only when set, so a copy without a custom box keeps using its own model's box.
    if (_hasCustomBox)
        copy->setCustomizeTouchAABB(_customBox);
    cloneSubNodes(this, copy, copyHandlers, clonePlainChildren);
    return copy;
}
