#pragma once
// The intro movie: a black screen over which the device side plays "movie/cg.mp4"; when the
// movie ends (or is skipped) the next scene is entered. The skip button is offered on every run
// but the first after installation.

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class CGMovie : public engine::Layer {
public:
    static constexpr const char* kMovieFile = "movie/cg.mp4";
    static constexpr const char* kSkipButtonFile = "button/next.png";
    static constexpr float kSkipButtonMargin = 20.0f;

    // Enters the next scene (the welcome scene through the loading screen).
    using NextScene = std::function<void()>;

    static engine::Scene* createScene(NextScene next);
    static CGMovie* create(NextScene next);

    bool init() override;
    void onEnterTransitionDidFinish() override;

    void playCGMovie();
    void gotoNextScene();

    // The skip button's picture (full path) and rectangle: empty and zero on the first run.
    struct SkipButton {
        std::string picture;
        engine::Rect rect;
    };
    static SkipButton skipButton(bool firstRun, float visibleWidth);

private:
    CGMovie() = default;
    NextScene _next;
};
