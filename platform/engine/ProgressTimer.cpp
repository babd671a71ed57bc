/*
 * Keeps a clamped percentage and one retained inner node, whose size the timer copies when the
 * node is set.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>

namespace engine {

ProgressTimer* ProgressTimer::create(Node* sprite) { return createAndInit<ProgressTimer>(sprite); }

bool ProgressTimer::init(Node* sprite) {
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    setSprite(sprite);
    return true;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN becomes 0, as max keeps its first argument when the comparison fails.
    percentage_ = std::min(100.0f, std::max(0.0f, percentage));
}

void ProgressTimer::setSprite(Node* sprite) {
    if (sprite == sprite_) return;
    // Retained before the old node is released, which might hold the last reference to it.
    if (sprite) sprite->retain();
    if (sprite_) sprite_->release();
    sprite_ = sprite;
    setContentSize(sprite_ ? sprite_->getContentSize() : Size::ZERO);
}

std::string ProgressTimer::getDescription() const { return "ProgressTimer"; }

}  // namespace engine
