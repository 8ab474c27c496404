/*
 * Keeps animations by name in one process-wide map, which holds a reference to each until it is
 * removed or replaced.
 */
#include "engine/scene/AnimationCache.h"

#include "engine/scene/Animation.h"

namespace engine {

AnimationCache& AnimationCache::getInstance()
{
    static AnimationCache* cache = new AnimationCache();
    return *cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name)
{
    // A null animation leaves whatever is stored under the name in place.
    if (animation)
        _animations[name] = RefPtr<Animation>(animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) const
{
    const auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { _animations.erase(name); }

void AnimationCache::removeAll() { _animations.clear(); }

} // namespace engine
