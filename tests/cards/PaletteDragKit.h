#pragma once
// Dragging a card out of a card screen's palette as a finger does: pressed inside its picture,
// moved sideways out of the palette, then on in four steps and lifted.
#include <gtest/gtest.h>

#include "cards/ElementImage.h"
#include "cards/ElementMenu.h"
#include "cards/ElementUnit.h"
#include "cards/editor/CardEditorLayer.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "support/EngineFixture.h"

namespace palettedrag {

// The open palette's sample card of a kind, or null.
inline ElementMenu* paletteCard(const CardEditorLayer* scene, int index) {
    for (engine::ui::Widget* item : scene->getCategoryList()->getItems()) {
        if (item->getName() != "tempwidget") continue;
        for (engine::Node* child : item->getChildren()) {
            if (auto* card = dynamic_cast<ElementMenu*>(child);
                card != nullptr && card->getIndex() == index) {
                return card;
            }
        }
    }
    return nullptr;
}

inline engine::Vec2 worldOf(const engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// The sample's top-left corner ends at the world point `wanted`; the caller runs the frame after.
inline void dragTo(ElementMenu* sample, engine::Vec2 wanted) {
    ASSERT_NE(sample, nullptr);
    engine::Vec2 finger;
    ASSERT_TRUE(testsupport::fingerPointOf(sample->getElementImages()[0]->getImage(), &finger));
    const engine::Vec2 end = finger + (wanted - worldOf(sample));
    const engine::Vec2 out = finger + engine::Vec2(40, 0);
    testsupport::touchBegan(finger);
    testsupport::touchMoved(out);
    for (int i = 1; i <= 4; ++i) testsupport::touchMoved(out + (end - out) * (i / 4.0f));
    testsupport::touchEnded(end);
}

// The new card stands just below `target`, inside the band under its body.
inline void dragBelow(ElementMenu* sample, const ElementUnit* target) {
    dragTo(sample, worldOf(target) + engine::Vec2(10, -50));
}

}  // namespace palettedrag
