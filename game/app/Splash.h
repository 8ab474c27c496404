#pragma once
// The start screen: builds the first scene directly, without the loading screen, and shows it
// once the start screen has been up for at least kHoldMs (at once if building took longer).

#include <cstdint>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class Splash : public engine::Layer {
public:
    static constexpr int64_t kHoldMs = 3000;
    // Builds the welcome scene's layer; null when it cannot be built.
    using SceneBuilder = std::function<engine::Node*()>;

    static engine::Scene* createScene(SceneBuilder buildWelcome);
    static Splash* create(SceneBuilder buildWelcome);

    bool init() override;
    void onEnterTransitionDidFinish() override;

    int64_t getStartTime() const { return _startTime; }
    // The built scene while it waits to be shown; null before and after.
    engine::Scene* getNextScene() const { return _nextScene.get(); }

private:
    Splash() = default;
    void buildNextScene();
    void showNextScene();

    SceneBuilder _buildWelcome;
    int64_t _startTime = 0;
    engine::RefPtr<engine::Scene> _nextScene;
};
