// A card program built by touches in the card editor: cards dragged out of the first
// palette under the start card, run on the simulated controller, and saved on leaving.
#include "../program/EditorTestKit.h"
#include "app/GameSceneManager.h"
#include "cards/ElementImage.h"
#include "cards/ElementMenu.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "cards/editor/ProgrammingGameScene.h"
#include "engine/MenuItemToggle.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "program/ProgramParser.h"

namespace {

class CardEditorTouches : public editortest::EditorTest {
protected:
    void TearDown() override {
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
        EditorTest::TearDown();
    }
    ProgrammingGameScene* open() {
        EXPECT_TRUE(GameSceneManager::getInstance()->changeCurScene(StateProgrammingGameScene,
                                                                    GameSceneManager::kTransitionNone));
        testsupport::settleScenes();
        step();
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* scene = dynamic_cast<ProgrammingGameScene*>(child)) return scene;
        }
        return nullptr;
    }
    ElementMenu* paletteCard(ProgrammingGameScene* scene, int index) {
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
    static engine::Vec2 worldOf(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Drags a palette card out sideways and drops it so that the new card stands just
    // below `target` (inside the band below the target's body).
    void dragBelow(ElementMenu* sample, ElementUnit* target) {
        ASSERT_NE(sample, nullptr);
        engine::Vec2 finger;
        ASSERT_TRUE(testsupport::fingerPointOf(sample->getElementImages()[0]->getImage(), &finger));
        const engine::Vec2 cardAt = worldOf(sample);
        const engine::Vec2 wanted = worldOf(target) + engine::Vec2(10, -50);
        const engine::Vec2 end = finger + (wanted - cardAt);
        testsupport::touchBegan(finger);
        testsupport::touchMoved(finger + engine::Vec2(40, 0));
        for (int i = 1; i <= 4; ++i) {
            testsupport::touchMoved(finger + engine::Vec2(40, 0) +
                                    (end - finger - engine::Vec2(40, 0)) * (i / 4.0f));
        }
        testsupport::touchEnded(end);
        step();
    }
};

TEST_F(CardEditorTouches, AProgramBuiltByTouchesRunsOnTheControllerAndIsSaved) {
    connect();
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    ElementUnit* start = ElementOperation::getInstance()->getStartElement();
    ASSERT_NE(start, nullptr);
    dragBelow(paletteCard(scene, 12), start);
    ElementUnit* wait = start->getChildrenBottom();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->getIndex(), 12);
    dragBelow(paletteCard(scene, 21), wait);
    ElementUnit* sound = wait->getChildrenBottom();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getIndex(), 21);
    EXPECT_EQ(ElementOperation::getInstance()->getElementUnits().size(), 3u);
    EXPECT_FALSE(sound->getIsGrey());

    const std::string statements = ProgrammingData::getInstance()->logicReturn();
    // Wait 1 s, then the fourth sound, waiting its 0.8 s.
    EXPECT_EQ(
        statements,
        "begin(0)|0|1;delay_100ms(10)|1|2;equip_voice_control(1,15,21)|0|3;delay_100ms(8)|3|4;end()|0|4;");
    ASSERT_TRUE(tap(scene->getPlayToggle()));
    run(3.0);
    std::vector<std::string> sent;
    for (const auto& payload : kept().instructions) sent.push_back(testhex::text(payload.data(), 14));
    std::vector<std::string> expected;
    {
        ProgramParser parser;
        for (unsigned char* bytes : parser.parseResults(statements)) {
            expected.push_back(testhex::text(bytes, 14));
            delete[] bytes;
        }
    }
    EXPECT_EQ(sent, expected);

    // The overlay covers the editor until its second signal, here the end of the lock.
    advance(ProgrammingGameScene::kRunLockSeconds);
    EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
    scene->backBtnClick(nullptr);
    engine::Node* save = scene->getChildByTag(ProgrammingGameScene::kSaveTag);
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(tap(save->getChildByName("Button_1")));
    testsupport::settleScenes();
    run(0.5);
    DataBaseManage::getInstance()->queryArchive();
    ASSERT_FALSE(DataBaseManage::getInstance()->getArchiveData().empty());
    EXPECT_NE(DataBaseManage::getInstance()->getArchiveData().back().ArchiveJSON.find("\"array\""),
              std::string::npos);
}

}  // namespace
