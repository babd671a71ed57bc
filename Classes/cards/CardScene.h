#pragma once

#include "engine/Geometry.h"

namespace engine {
class Node;
}  // namespace engine

// What the card controller asks of the current card screen (the card editor or the
// lesson): the screens implement it and register with `ElementOperation`, so the
// controller never includes a screen.
class CardScene {
public:
    virtual ~CardScene() = default;

    // The node that placed cards and markers are children of.
    virtual engine::Node* getCardCanvas() const = 0;
    // The screen's layout root, which holds the scrolling canvas "ScrollView_1".
    virtual engine::Node* getRootLayout() const = 0;
    // The grey delete zone over the palette, shown while a card is dragged.
    virtual engine::Rect getDeleteZoneBox() const = 0;
    virtual bool isDeleteZoneShown() const = 0;
    virtual void showLayerColor(bool shown) = 0;
    // The controller confirmed a run or a stop: the play toggle is unlocked.
    virtual void unlockPlayToggle() = 0;
    // Rebuilds the palette (the start mode changed).
    virtual void listInit() = 0;
    // The screen's own node, which holds the dialogs of its cards; null for the
    // running scene.
    virtual engine::Node* getSceneNode() const { return nullptr; }
    // The beginner guide's step after a drop (lesson only).
    virtual void setGuideStep(int /*step*/) {}
};
