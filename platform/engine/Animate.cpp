/*
 * Maps the progress of an interval action to the frames of an Animation and sets them on a Sprite.
 * init works out when each frame begins, startWithTarget resets the run, and update moves forward
 * through the frames from where the last call ended.
 */
#include "engine/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) { return createAndInit<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    // A loop count of 0 plays once; update applies the same minimum.
    unsigned int loops = std::max(1u, animation->getLoops());
    initWithDuration(animation->getDuration() * static_cast<float>(loops));

    splitTimes_.clear();
    float totalUnits = animation->getTotalDelayUnits();
    float accumulated = 0.0f;
    for (const auto& frame : animation->getFrames()) {
        // Delay units 1, 2 and 1 give 0, 0.25 and 0.75. update reads this by frame index, so the
        // animation's frame list must not change afterwards.
        splitTimes_.push_back(totalUnits > 0.0f ? accumulated / totalUnits : 0.0f);
        accumulated += frame->getDelayUnits();
    }
    return true;
}

Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
    std::vector<AnimationFrame*> frames;
    const auto& own = animation_->getFrames();
    for (auto it = own.rbegin(); it != own.rend(); ++it) frames.push_back((*it)->clone());
    Animation* reversed = Animation::create(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalFrame_ = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        if (animation_->getRestoreOriginalFrame()) originalFrame_ = sprite->getSpriteFrame();
    }
    nextFrame_ = 0;
    currentFrameIndex_ = -1;
    executedLoops_ = 0;
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) {
        if (animation_->getRestoreOriginalFrame() && originalFrame_)
            sprite->setSpriteFrame(originalFrame_.get());
    }
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    // Progress 1 skips the loop arithmetic, whose remainder would be 0 and lead back to the first
    // frame. Left at 1, it shows what remains up to the last frame.
    if (t < 1.0f) {
        unsigned int loops = std::max(1u, animation_->getLoops());
        t *= static_cast<float>(loops);
        // With 2 loops, progress 0.6 becomes 1.2: loop 1, 0.2 into it.
        auto loopNumber = static_cast<unsigned int>(t);
        if (loopNumber > executedLoops_) {
            nextFrame_ = 0;
            ++executedLoops_;
        }
        t = std::fmod(t, 1.0f);
    }
    const auto& frames = animation_->getFrames();
    for (int i = nextFrame_; i < static_cast<int>(frames.size()); ++i) {
        // A long step may pass several frames; they are set in turn and the last one stays.
        if (splitTimes_[static_cast<std::size_t>(i)] > t) break;
        sprite->setSpriteFrame(frames[static_cast<std::size_t>(i)]->getSpriteFrame());
        currentFrameIndex_ = i;
        nextFrame_ = i + 1;
    }
}

}  // namespace engine
