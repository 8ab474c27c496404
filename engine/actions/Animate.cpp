/*
 * Plays an Animation on a sprite by turning progress from 0 to 1 into a loop number and a frame
 * index. create() works out where each frame starts within a loop, update() searches that table,
 * and showFrame() touches the sprite only when the index changes. startWithTarget() must come
 * first, as it resets the shown frame and saves the one stop() puts back.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation)
{
    if (!animation)
        return nullptr;
    auto* animate = new Animate();
    animate->_animation = animation;
    animate->setDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));

    const float total = animation->getTotalDelayUnits();
    float units = 0.0f;
    for (const AnimationFrame* frame : animation->getFrames()) {
        // With delay units 1, 1 and 2 the total is 4 and the starts are 0, 0.25 and 0.5. A zero
        // total would divide by zero, so the starts are then 0.
        animate->_starts.push_back(total > 0.0f ? units / total : 0.0f);
        units += frame->getDelayUnits();
    }
    return autoreleased(animate);
}

Animate* Animate::clone() const { return create(_animation->clone()); }

Animate* Animate::reverse() const
{
    Animation* reversed = Animation::create();
    const auto& frames = _animation->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        reversed->addFrame(AnimationFrame::create((*it)->getSpriteFrame(), (*it)->getDelayUnits()));
    reversed->setDelayPerUnit(_animation->getDelayPerUnit());
    reversed->setLoops(_animation->getLoops());
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _shownIndex = -1;
    _shownLoop = 0;
    _original.reset();
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && _animation->getRestoreOriginalFrame())
        _original = sprite->getSpriteFrame();
}

void Animate::stop()
{
    // The sprite is reached through _target, so the frame goes back before the base stop() runs.
    if (auto* sprite = dynamic_cast<Sprite*>(_target); sprite && _original)
        sprite->setSpriteFrame(_original.get());
    _original.reset();
    ActionInterval::stop();
}

void Animate::update(float t)
{
    const auto& frames = _animation->getFrames();
    if (!_target || frames.empty())
        return;
    const unsigned int loops = std::max(1u, _animation->getLoops());
    if (t >= 1.0f) {
        _shownLoop = loops - 1;
        showFrame(static_cast<int>(frames.size()) - 1);
        return;
    }
    // A loop boundary reached within float noise counts as reached, as frame starts do below.
    const double whole = std::max(0.0, static_cast<double>(t)) * loops;
    const auto loop = std::min(loops - 1, static_cast<unsigned int>(whole + kTimeTolerance * loops));
    // The tolerance can pick a loop just above whole, hence the clamp at 0. For 3 loops at t =
    // 0.5, whole is 1.5, loop is 1 and withinLoop is 0.5.
    const float withinLoop = static_cast<float>(std::max(0.0, whole - loop));
    if (loop != _shownLoop) {
        _shownLoop = loop;
        _shownIndex = -1;   // a new loop starts from its first frame
    }
    // Finds the first start after this moment; the frame before it is showing. With starts 0, 0.25
    // and 0.5, a share of 0.3 gives index 1.
    const auto after = std::upper_bound(_starts.begin(), _starts.end(),
                                        withinLoop + static_cast<float>(kTimeTolerance));
    showFrame(std::max(0, static_cast<int>(after - _starts.begin()) - 1));
}

void Animate::showFrame(int index)
{
    if (index == _shownIndex)
        return;
    _shownIndex = index;
    if (auto* sprite = dynamic_cast<Sprite*>(_target))
        sprite->setSpriteFrame(_animation->getFrames()[index]->getSpriteFrame());
}

} // namespace engine
