#pragma once
// A 3D model as a toolkit node: touched, dragged and cloned like any toolkit node. A touch
// hits when the ray from the camera through the finger meets the model's box turned with the
// node; a debug mode outlines that box as a green wire cube.

#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/scene3d/Sprite3D.h"
#include "game/toolkit/TGBase.h"

class DrawNode3D;

class TGSprite3D : public engine::Sprite3D, public TGBase {
public:
    // Null when the model cannot be read.
    static TGSprite3D* create(const std::string& modelFile, engine::Camera3D* camera = nullptr);
    // With the picture put on the model; null when either cannot be loaded.
    static TGSprite3D* create(const std::string& modelFile, const std::string& textureFile,
                              engine::Camera3D* camera = nullptr);
    bool initWithFile(const std::string& modelFile, engine::Camera3D* camera);

    const std::string& getModelFileName() const { return _modelFileName; }
    const std::string& getModelTextureFileName() const { return _textureFileName; }
    // The camera of touch tests (and of drawing); retained.
    engine::Camera3D* getCamera3d() const { return _camera.get(); }
    void setCamera3d(engine::Camera3D* camera);

    // The model's own animation (file empty: the model's file; name empty: its first),
    // repeated `repeatCount` times, forever below 1. Null when there is no such animation.
    engine::Action* playAnimation(float fromTime, float duration, int repeatCount, bool stopOthers);
    engine::Action* playAnimation(const std::string& file, const std::string& animationName, float fromTime,
                                  float duration, int repeatCount, bool stopOthers);

    // The box of touch tests and of the debug cube, in the model's space.
    engine::AABB getTouchAABB() const;
    void setCustomizeTouchAABB(const engine::AABB& box);
    void cancelCustomizeTouchAABB() { _hasCustomBox = false; }
    bool hasCustomizeTouchAABB() const { return _hasCustomBox; }

    void setDebugDrawEnabled(bool enabled);
    bool isDebugDrawEnabled() const { return _debugDraw; }
    DrawNode3D* getDebugDrawer() const { return _debugDrawer; }

    bool containsTouchLocation(engine::Touch* touch) override;

    void loadSpriteTexture(bool) override {}
    void unloadSpriteTexture() override {}
    void loadSpriteTextureAddSuffix(const std::string&, const std::string&, bool) override {}
    void loadSpriteTextureRemoveSuffix(const std::string&, bool) override {}
    engine::Size getContentScaleSize() const override;
    engine::Rect getContentRectInWorld() const override;
    engine::Rect getContentRectInNode() const override;
    TGBase* clone(bool copyHandlers, bool clonePlainChildren) override;

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

protected:
    TGSprite3D() = default;

private:
    // The debug cube follows the box and the node every frame.
    void refreshDebugDrawer();

    std::string _modelFileName;
    std::string _textureFileName;
    engine::RefPtr<engine::Camera3D> _camera;
    bool _debugDraw = false;
    DrawNode3D* _debugDrawer = nullptr; // a child, held by the child list
    bool _hasCustomBox = false;
    engine::AABB _customBox;
};
