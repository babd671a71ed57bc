#pragma once
// One frame of an Animation: a sprite frame shown for a number of delay units.
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"

namespace engine {

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits);

    AnimationFrame() = default;
    bool init(SpriteFrame* spriteFrame, float delayUnits);

    SpriteFrame* getSpriteFrame() const { return spriteFrame_.get(); }
    void setSpriteFrame(SpriteFrame* frame) { spriteFrame_ = frame; }
    float getDelayUnits() const { return delayUnits_; }
    void setDelayUnits(float units) { delayUnits_ = units; }
    AnimationFrame* clone() const { return create(spriteFrame_.get(), delayUnits_); }

private:
    RefPtr<SpriteFrame> spriteFrame_;
    float delayUnits_ = 1.0f;
};

}  // namespace engine
