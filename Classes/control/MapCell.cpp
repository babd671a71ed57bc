/*
 * Builds a grid cell as a node of fixed size, anchored at its top left corner, whose background
 * sprite starts hidden and is shown on request.
 */
#include "control/MapCell.h"

#include "control/CustomComponentBase.h"
#include "engine/Sprite.h"

MapCell* MapCell::create() { return engine::createAndInit<MapCell>(); }

bool MapCell::init() {
    if (!engine::Node::init()) return false;
    setContentSize(RECT_SIZE);
    setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    return true;
}

void MapCell::setBgSprite(engine::Sprite* sprite) {
    mBgSprite = sprite;
    if (mBgSprite) mBgSprite->setVisible(false);
}

void MapCell::changeBgColor(bool shown) {
    if (mBgSprite) mBgSprite->setVisible(shown);
}
