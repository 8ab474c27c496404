#pragma once
// A scene switch through a colour: the old scene fades out to the colour in the first half of
// the duration, the new one fades in from it in the second half.
// Hooks: old onExitTransitionDidStart at the start; old onExit (and cleanup) and new onEnter at
// the midpoint; new onEnterTransitionDidFinish when the fade has ended and the new scene is the
// director's running scene. Touches are not dispatched to either scene during the fade.
// Another scene switch while the fade runs cuts it short: the scene it shows leaves as a
// running scene would, and the fade's own scene takes its place in the director's stack.

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

class FadeTransition : public Scene {
public:
    static FadeTransition* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    ~FadeTransition() override = default;

    bool isTransition() const override { return true; }
    Scene* getInScene() const { return _inScene.get(); }
    Scene* getOutScene() const { return _outScene.get(); }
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

    // What a switch that cuts the fade short finds on the stage.
    struct Shown {
        RefPtr<Scene> scene;      // none before the midpoint of a fade without an out scene
        bool cleanup = false;     // whether it is cleaned up when it leaves
        bool leaving = false;     // whether it was told already that it is leaving
        float cover = 0.0f;       // how far the fade's colour covered it, 0 to 1
        Color3B color;
    };

    // The director hands over the scene being left just before it runs the transition; with
    // `cleanupOut` false (a pushed scene) it is not cleaned up when it leaves.
    void setOutScene(Scene* scene, bool cleanupOut, bool alreadyLeaving = false);
    // Stops the fade where it stands and hands over the scene it shows; from then on the fade
    // leaves without touching its scenes. Past the midpoint the in scene is shown and is
    // kept (not cleaned up) when `keepInScene`; before it the out scene leaves as planned.
    Shown cutShort(bool keepInScene);
    // A fade that follows one cut short in the same colour goes on from that cover instead of
    // showing the scene uncovered for a moment.
    void startCovered(float cover, const Color3B& color);
    // The colour's opacity over the shown scene now, 0 to 1.
    float getCover() const;
    void reachMidpoint();
    void finish();

    RefPtr<Scene> _inScene;
    RefPtr<Scene> _outScene;
    float _duration = 0.0f;
    double _elapsed = 0.0;
    Color3B _color = Color3B::BLACK;
    bool _cleanupOut = true;
    bool _outLeaving = false;
    bool _pastMidpoint = false;
    // Ended or cut short: its scenes are the director's business now.
    bool _finished = false;
};

} // namespace engine
