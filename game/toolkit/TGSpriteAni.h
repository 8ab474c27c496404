#pragma once
// A sprite that plays a numbered sequence of pictures ("eye001.png", "eye002.png", ...). It
// shows its own picture until an animation plays; only one animation plays at a time, always
// under the action tag kAniActionTag.

#include <string>

#include "engine/base/Ref.h"
#include "game/toolkit/TGSprite.h"

namespace engine {
class Action;
class Animation;
} // namespace engine

class TGSpriteAni : public TGSprite {
public:
    static constexpr int kAniActionTag = 1331;

    // Null when the picture cannot be loaded.
    static TGSpriteAni* create(const std::string& file);
    ~TGSpriteAni() override;

    // The sequence prefix + number (zero-padded to `width`) + ".png" for `count` numbers from
    // `firstNumber`, each shown `delay` seconds, played `loops` times; with restoreAtEnd the
    // sprite's own picture returns when the last loop ends. Pictures that cannot be loaded
    // are left out; false when none could.
    bool initAni(const std::string& prefix, int count, float delay, unsigned int loops, bool restoreAtEnd,
                 int firstNumber = 1, int width = 3);
    // Plays the sequence (forever with loop, backwards with reverse) in place of any playing
    // one; null without a sequence.
    engine::Action* playAni(bool loop = false, bool restoreFirst = false, bool reverse = false);
    // Plays the given action in place of any playing one.
    engine::Action* playAni(engine::Action* action, bool restoreFirst = false);
    void stopAni(bool restore = false);
    // The sprite's own picture again (anchor, colour, opacity and flips kept).
    void restoreToOriginalFrame();
    engine::Animation* getAnimation() const { return _animation.get(); }

protected:
    TGSpriteAni() = default;

private:
    engine::RefPtr<engine::Animation> _animation;
};
