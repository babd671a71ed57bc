/*
 * Stores a sprite frame with its delay; init refuses a null sprite frame or a negative delay
 * before changing either field, while zero passes.
 */
#include "engine/AnimationFrame.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits) {
    return createAndInit<AnimationFrame>(spriteFrame, delayUnits);
}

bool AnimationFrame::init(SpriteFrame* spriteFrame, float delayUnits) {
    if (!spriteFrame || delayUnits < 0.0f) return false;
    spriteFrame_ = spriteFrame;
    delayUnits_ = delayUnits;
    return true;
}

}  // namespace engine
