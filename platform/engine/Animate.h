#pragma once
// Plays an Animation on a Sprite: each frame shows when its share of the
// duration starts; the duration is the animation's duration times its loops.
// With the animation's restore flag the sprite gets its frame back when the
// action ends or is stopped. On a node that is not a Sprite it does nothing.
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/Animation.h"

namespace engine {

class Animate : public ActionInterval {
public:
    // Null without an animation.
    static Animate* create(Animation* animation);

    Animate() = default;
    ~Animate() override = default;
    bool init(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame shown last; -1 before the first one.
    int getCurrentFrameIndex() const { return currentFrameIndex_; }

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<Animation> animation_;
    std::vector<float> splitTimes_;  // start of each frame within one loop, 0..1
    RefPtr<SpriteFrame> originalFrame_;
    int nextFrame_ = 0;
    int currentFrameIndex_ = -1;
    unsigned int executedLoops_ = 0;
};

}  // namespace engine
