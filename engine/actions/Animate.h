#pragma once
// Plays a frame animation on a sprite: each frame shows for its delay units times the
// animation's delay per unit, over the animation's loops. When the animation asks for it, the
// sprite shows the frame it had before the animation once the animation has run to its end.
// Targets that are not sprites are left alone.

#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Animation;
class SpriteFrame;

class Animate final : public ActionInterval {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);

    Animate* clone() const override;
    // The frames in the opposite order with the same delays.
    Animate* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return _animation.get(); }
    // The frame index shown last, -1 before the first.
    int getCurrentFrameIndex() const { return _shownIndex; }

private:
    Animate() = default;
    void showFrame(int index);

    RefPtr<Animation> _animation;
    std::vector<float> _starts;    // each frame's start as a share of one loop
    RefPtr<SpriteFrame> _original;
    int _shownIndex = -1;
    unsigned int _shownLoop = 0;
};

} // namespace engine
