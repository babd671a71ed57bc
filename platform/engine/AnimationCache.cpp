/*
 * Holds animations by name in one map for the whole program; its references keep them alive until
 * they are replaced or removed.
 */
#include "engine/AnimationCache.h"

namespace engine {

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache instance;
    return &instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // A null animation or an empty name is ignored.
    if (!animation || name.empty()) return;
    animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

}  // namespace engine
