/*
 * Gives one-step actions their effect in `update`, which ignores the progress value and acts again
 * on each call. The node actions do nothing without a target. `create` returns an autoreleased
 * object, and `clone` builds a fresh one from the same parameters. Reversing yields the opposite
 * where there is one, as with Show and Hide or a negated flip, and otherwise an action equal to
 * the original.
 */
#include "engine/actions/InstantActions.h"

#include <utility>

#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// Sprites and nine-slice sprites mirror; other nodes have nothing to mirror.
void setFlipped(Node* target, bool horizontal, bool flipped)
{
    // A cast of a null target gives null in both branches, so the flip actions can pass `_target`
    // on without a check of their own.
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        horizontal ? sprite->setFlippedX(flipped) : sprite->setFlippedY(flipped);
    } else if (auto* slices = dynamic_cast<NineSliceSprite*>(target)) {
        horizontal ? slices->setFlippedX(flipped) : slices->setFlippedY(flipped);
    }
}

} // namespace

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float t)
{
    if (_target)
        _target->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float t)
{
    if (_target)
        _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling twice restores the first state, so the action is its own reverse.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
void ToggleVisibility::update(float t)
{
    if (_target)
        _target->setVisible(!_target->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    auto* action = new RemoveSelf();
    action->_cleanup = cleanup;
    return autoreleased(action);
}
RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }
// A removal is not undone: played backwards, the action removes the target again.
RemoveSelf* RemoveSelf::reverse() const { return create(_cleanup); }
void RemoveSelf::update(float t)
{
    if (_target)
        _target->removeFromParentAndCleanup(_cleanup);
}

Place* Place::create(const Vec2& position)
{
    auto* action = new Place();
    action->_position = position;
    return autoreleased(action);
}
Place* Place::clone() const { return create(_position); }
// The earlier position is not recorded, so the reverse places the target at the same point.
Place* Place::reverse() const { return create(_position); }
void Place::update(float t)
{
    if (_target)
        _target->setPosition(_position);
}

FlipX* FlipX::create(bool flipped)
{
    auto* action = new FlipX();
    action->_flipped = flipped;
    return autoreleased(action);
}
FlipX* FlipX::clone() const { return create(_flipped); }
// Sets the opposite flag rather than the one the sprite had before: the reverse of `create(true)`
// unflips even a sprite that was flipped from the start.
FlipX* FlipX::reverse() const { return create(!_flipped); }
void FlipX::update(float t) { setFlipped(_target, true, _flipped); }

FlipY* FlipY::create(bool flipped)
{
    auto* action = new FlipY();
    action->_flipped = flipped;
    return autoreleased(action);
}
FlipY* FlipY::clone() const { return create(_flipped); }
FlipY* FlipY::reverse() const { return create(!_flipped); }
void FlipY::update(float t) { setFlipped(_target, false, _flipped); }

CallFunc* CallFunc::create(Function function)
{
    auto* action = new CallFunc();
    action->_function = std::move(function);
    return autoreleased(action);
}
// The function object is copied, so values it captured by copy are separate in the clone, while
// captured references and pointers lead to the same objects.
CallFunc* CallFunc::clone() const { return create(_function); }
CallFunc* CallFunc::reverse() const { return create(_function); }
void CallFunc::update(float t)
{
    // A copy, so the function may drop the last reference to this action while it runs.
    if (const Function function = _function)
        function();
}

CallFuncN* CallFuncN::create(Function function)
{
    auto* action = new CallFuncN();
    action->_function = std::move(function);
    return autoreleased(action);
}
CallFuncN* CallFuncN::clone() const { return create(_function); }
CallFuncN* CallFuncN::reverse() const { return create(_function); }
void CallFuncN::update(float t)
{
    // Copied for the same reason as in `CallFunc::update`. An empty function is skipped, but the
    // target is passed on unchecked and may be null.
    if (const Function function = _function)
        function(_target);
}

} // namespace engine
