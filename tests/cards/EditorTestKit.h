#pragma once
// A card screen stand-in for the card controller's tests: a canvas, a layout root with
// the scrolling canvas "ScrollView_1", a delete zone and a play toggle that only
// records what the controller asked.
#include "CardTestKit.h"
#include "cards/CardScene.h"
#include "engine/Scene.h"
#include "engine/ui/ScrollView.h"

namespace cardtest {

class FakeCardScene : public CardScene {
public:
    FakeCardScene() {
        root = engine::Node::create();
        root->retain();
        scroll = engine::ui::ScrollView::create();
        scroll->setName("ScrollView_1");
        scroll->setContentSize(engine::Size(900, 500));
        scroll->setInnerContainerSize(engine::Size(900, 500));
        root->addChild(scroll);
        canvas = engine::Node::create();
        root->addChild(canvas);
    }
    ~FakeCardScene() override { root->release(); }

    engine::Node* getCardCanvas() const override { return canvas; }
    engine::Node* getRootLayout() const override { return root; }
    engine::Rect getDeleteZoneBox() const override { return deleteZone; }
    bool isDeleteZoneShown() const override { return zoneShown; }
    void showLayerColor(bool shown) override { zoneShown = shown; }
    void unlockPlayToggle() override { ++unlocks; }
    void listInit() override { ++palettes; }
    void setGuideStep(int step) override { guideStep = step; }

    engine::Node* root = nullptr;
    engine::ui::ScrollView* scroll = nullptr;
    engine::Node* canvas = nullptr;
    engine::Rect deleteZone{800, 0, 160, 540};
    bool zoneShown = false;
    int unlocks = 0;
    int palettes = 0;
    int guideStep = -1;
};

class EditorTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        ElementOperation::getInstance()->resetData();
        ElementOperation::getInstance()->setCruProgrammingGameScene(&fake);
        scene()->addChild(fake.root);
    }
    void TearDown() override {
        testsupport::resetAppSingletons();
        fake.root->removeFromParent();
        CardTest::TearDown();
    }
    // A card of a kind at a place on the canvas, registered with the controller.
    ElementNormal* placed(int index, engine::Vec2 at = engine::Vec2()) {
        ElementNormal* made = ElementNormal::create();
        made->setPosition(at);
        fake.canvas->addChild(made);
        ElementOperation::getInstance()->addElementUnitSingle(made);
        made->initElementByIndex(index);
        return made;
    }
    ElementOperation* op() { return ElementOperation::getInstance(); }

    FakeCardScene fake;
};

}  // namespace cardtest
