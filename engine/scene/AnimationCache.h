#pragma once
// Frame animations shared by name; retained while cached.

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

class Animation;

class AnimationCache {
public:
    static AnimationCache& getInstance();

    void addAnimation(Animation* animation, const std::string& name);
    // Null when none has the name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAll();

private:
    AnimationCache() = default;

    std::unordered_map<std::string, RefPtr<Animation>> _animations;
};

} // namespace engine
