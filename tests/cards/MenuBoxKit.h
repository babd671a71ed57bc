#pragma once
// The card editor's menu box in the top-right corner, used by finger: opened when closed,
// then one of its entries tapped.
#include <gtest/gtest.h>

#include "cards/editor/ProgrammingGameScene.h"
#include "engine/ui/ListView.h"
#include "screens/manuals/GuideBuildLayer.h"
#include "support/EngineFixture.h"

namespace menubox {

// The entries, top to bottom.
enum Entry { kHelp = 0, kSave = 1, kRead = 2 };

inline GuideBuildLayer* find(ProgrammingGameScene* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (auto* box = dynamic_cast<GuideBuildLayer*>(child)) return box;
    }
    return nullptr;
}

inline void tapEntry(ProgrammingGameScene* scene, int row) {
    GuideBuildLayer* box = find(scene);
    ASSERT_NE(box, nullptr);
    // The panel stays open after an entry ran; closed, its open button shows.
    engine::Node* openButton = box->getChildByTag(GuideBuildLayer::kOpenTag);
    if (openButton->isVisible()) {
        ASSERT_TRUE(testsupport::tapNode(openButton));
        testsupport::advanceSeconds(GuideBuildLayer::kSlideSeconds + 0.1f);
    }
    engine::ui::Widget* item = box->getListView()->getItem(row);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(testsupport::tapNode(item->getChildren().at(0)));
    testsupport::stepFrames(2);
}

}  // namespace menubox
