#pragma once
// Animations by name, shared by the screens.
#include <string>
#include <unordered_map>

#include "engine/Animation.h"

namespace engine {

class AnimationCache {
public:
    static AnimationCache* getInstance();

    // An animation of the same name is replaced.
    void addAnimation(Animation* animation, const std::string& name);
    // Null for an unknown name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations() { animations_.clear(); }
    std::size_t getAnimationCount() const { return animations_.size(); }

private:
    AnimationCache() = default;
    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
