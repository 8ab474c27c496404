#pragma once
// A frame animation: sprite frames, each shown for a number of delay units, a delay per unit
// in seconds and a loop count. The Animate action plays it on a sprite.

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class SpriteFrame;

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits);
    ~AnimationFrame() override;

    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float units) { _delayUnits = units; }

private:
    AnimationFrame();

    RefPtr<SpriteFrame> _frame;
    float _delayUnits = 1.0f;
};

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops = 1);
    ~Animation() override;

    // One delay unit per added frame.
    void addSpriteFrame(SpriteFrame* frame);
    // A frame of the whole picture; false when the file cannot be loaded.
    bool addSpriteFrameWithFile(const std::string& file);
    void addFrame(AnimationFrame* frame);
    const std::vector<AnimationFrame*>& getFrames() const { return _frames; }

    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    // One loop: total delay units x delay per unit.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }
    void setLoops(unsigned int loops) { _loops = loops; }
    unsigned int getLoops() const { return _loops; }
    // Whether the sprite shows its original frame again when the animation ends.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    Animation* clone() const;

private:
    Animation() = default;

    std::vector<AnimationFrame*> _frames; // retained
    float _delayPerUnit = 0.0f;
    float _totalDelayUnits = 0.0f;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace engine
