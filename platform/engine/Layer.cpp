/*
 * A layer is placed without regard to its middle anchor, and init() gives it the window size of
 * that moment.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

Layer* Layer::create() { return createAndInit<Layer>(); }

Layer::Layer() {
    ignoreAnchorPointForPosition_ = true;
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

std::string Layer::getDescription() const { return "Layer"; }

}  // namespace engine
