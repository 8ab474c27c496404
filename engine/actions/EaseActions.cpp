/*
 * Runs an inner action on bent progress: each update passes through `ease`, and the result goes to
 * the inner action, which does the work on the target. Start, stop and detach are handed on as
 * well. Reversing pairs the reversed inner action with a mirror that keeps the source ease alive
 * for its curve.
 */
#include "engine/actions/EaseActions.h"

namespace engine {

namespace {

// The time-mirror of another ease's curve; what `reverse` hands out for every ease.
class MirroredEase final : public ActionEase {
public:
    static MirroredEase* create(const ActionEase* source, ActionInterval* action)
    {
        if (!source || !action)
            return nullptr;
        auto* ease = new MirroredEase();
        ease->initWithAction(action);
        ease->_source = const_cast<ActionEase*>(source);
        return autoreleased(ease);
    }
    MirroredEase* clone() const override { return create(_source.get(), _inner->clone()); }
    // With a t * t source, 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    float ease(float t) const override { return 1.0f - _source->ease(1.0f - t); }

private:
    RefPtr<ActionEase> _source;   // only its curve is used
};

} // namespace

ActionEase* ActionEase::reverse() const
{
    // Null when the inner action has no reverse, as with a ScaleBy that has a zero factor.
    return MirroredEase::create(this, _inner->reverse());
}

void ActionEase::initWithAction(ActionInterval* inner)
{
    _inner = inner;
    setDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
    // Read again because the inner action's duration may have changed since the ease was made.
    setDuration(_inner->getDuration());
}

void ActionEase::stop()
{
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { _inner->update(ease(t)); }

void ActionEase::detachTarget()
{
    _inner->detachTarget();
    ActionInterval::detachTarget();
}

} // namespace engine
