#pragma once
// A scene switch through a colour: the old scene fades out to the colour in the first half of
// the duration, the new one fades in from it in the second half.
// Hooks: old onExitTransitionDidStart at the start; old onExit (and cleanup) and new onEnter at
// the midpoint; new onEnterTransitionDidFinish when the fade has ended and the new scene is the
// director's running scene. Touches are not dispatched to either scene during the fade.

#include "engine/scene/Scene.h"

namespace engine {

class FadeTransition : public Scene {
public:
    static FadeTransition* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    ~FadeTransition() override;

    bool isTransition() const override { return true; }
    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    // 0 at the start, 1 at the end.
    float getProgress() const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

private:
    friend class Director;
    FadeTransition() = default;

    // The director hands over the scene being left just before it runs the transition; with
    // `cleanupOut` false (a pushed scene) it is not cleaned up when it leaves.
    void setOutScene(Scene* scene, bool cleanupOut);
    void reachMidpoint();
    void finish();

    Scene* _inScene = nullptr;  // retained
    Scene* _outScene = nullptr; // retained
    float _duration = 0.0f;
    double _elapsed = 0.0;
    Color3B _color = Color3B::BLACK;
    bool _cleanupOut = true;
    bool _pastMidpoint = false;
    bool _finished = false;
};

} // namespace engine
