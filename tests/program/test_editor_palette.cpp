// The palette's samples as a user sees them: whole inside the clipped palette list in
// either language, and full size once dragged onto the canvas.
#include "EditorTestKit.h"

#include "engine/TouchTarget.h"

namespace {

using editortest::blockWorldRect;

class EditorPalette : public editortest::EditorTest {
protected:
    // The text table of a language, loaded the way the app loads it at start.
    static void useLanguage(eLanguageType language) {
        ConfigDataManager* config = ConfigDataManager::getInstance();
        config->setLanguageType(language);
        CultrureService::getInstance()->init(config->fullPathForSkin(config->fullPathForLanguage("data.xml")));
    }
    // The samples of the open tab.
    std::vector<ElementBase*> samples() {
        std::vector<ElementBase*> found;
        for (engine::ui::Widget* item : editor()->getLvMenu()->getItems()) {
            if (item->getName() != ProgrammingScene::kMenuItemName) continue;
            for (engine::Node* child : item->getChildren()) {
                if (auto* block = dynamic_cast<ElementBase*>(child)) found.push_back(block);
            }
        }
        return found;
    }
    static engine::Rect worldRect(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2::ZERO);
        const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    }
    // The open tab's panel of samples.
    engine::ui::Widget* openPanel() {
        for (engine::ui::Widget* item : editor()->getLvMenu()->getItems()) {
            if (item->getName() == ProgrammingScene::kMenuItemName) return item;
        }
        return nullptr;
    }
};

struct LanguageCase {
    eLanguageType language;
    const char* name;
};

TEST_F(EditorPalette, EverySampleLiesWholeInsideThePaletteInBothLanguages) {
    for (const LanguageCase& lang : {LanguageCase{LanguageEnglish, "English"}, LanguageCase{LanguageChinese, "Chinese"}}) {
        SCOPED_TRACE(lang.name);
        useLanguage(lang.language);
        IsDevelopmentBoard = true;
        ProgrammingScene* scene = openEditor();
        IsDevelopmentBoard = false;
        ASSERT_NE(scene, nullptr);
        engine::ui::ListView* list = scene->getLvMenu();
        engine::Node* collapse = list->getParent()->getChildByName("Button_1");
        ASSERT_NE(collapse, nullptr);
        const engine::Rect arrow = worldRect(collapse);
        for (int model : {0, 1}) {
            scene->changeProgarmModel(model);
            for (int tab = 0; tab < static_cast<int>(scene->getMenuGroups().size()); ++tab) {
                SCOPED_TRACE("model " + std::to_string(model) + " tab " + std::to_string(tab));
                // The user closes the open tab first, so the next one is in view.
                if (scene->getOpenTab()) {
                    ASSERT_NE(openTab(scene->getOpenTab()->getTag()), nullptr);
                }
                ASSERT_EQ(scene->getOpenTab(), nullptr);
                ASSERT_NE(openTab(tab), nullptr);
                engine::ui::Widget* panel = openPanel();
                ASSERT_NE(panel, nullptr);
                const engine::Rect palette = worldRect(list);
                const engine::Rect inPanel = worldRect(panel);
                const std::vector<ElementBase*> shown = samples();
                EXPECT_FALSE(shown.empty());
                for (ElementBase* s : shown) {
                    SCOPED_TRACE(s->getElementType());
                    const engine::Rect r = blockWorldRect(s);
                    EXPECT_GE(r.getMinX(), palette.getMinX() - 0.01f);
                    EXPECT_LE(r.getMaxX(), palette.getMaxX() + 0.01f);
                    EXPECT_GE(r.getMinY(), inPanel.getMinY() - 0.01f);
                    EXPECT_LE(r.getMaxY(), inPanel.getMaxY() + 0.01f);
                    // The collapse arrow beside the list covers no sample.
                    EXPECT_FALSE(r.intersectsRect(arrow)) << "under the collapse arrow";
                }
                // Samples do not lie over one another.
                for (std::size_t i = 0; i < shown.size(); ++i) {
                    for (std::size_t j = i + 1; j < shown.size(); ++j) {
                        const engine::Rect a = blockWorldRect(shown[i]);
                        const engine::Rect b = blockWorldRect(shown[j]);
                        EXPECT_TRUE(a.getMaxY() <= b.getMinY() + 0.01f || b.getMaxY() <= a.getMinY() + 0.01f)
                            << shown[i]->getElementType() << " over " << shown[j]->getElementType();
                    }
                }
            }
        }
        // Back to the screen before this one, for the other language.
        engine::Director::getInstance()->getRunningScene()->removeAllChildren();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        step(2);
        GameSceneManager::getInstance()->setCurProgrammingScene(nullptr);
    }
}

TEST_F(EditorPalette, AShrunkSampleDraggedToTheCanvasIsAsBigAsABlockAddedThere) {
    ProgrammingScene* scene = openEditor();
    ASSERT_NE(scene, nullptr);
    // The first sample the palette had to shrink.
    ElementBase* shrunk = nullptr;
    for (int tab = 0; tab < static_cast<int>(scene->getMenuGroups().size()) && !shrunk; ++tab) {
        ASSERT_NE(openTab(tab), nullptr);
        for (ElementBase* s : samples()) {
            if (s->getScale() < 0.999f) {
                shrunk = s;
                break;
            }
        }
    }
    ASSERT_NE(shrunk, nullptr) << "no palette sample is wider than the palette";
    const std::string type = shrunk->getElementType();
    const float paletteScale = shrunk->getScale();
    SCOPED_TRACE(type);

    // Taken up, the block keeps under the finger the point of it that was held.
    const engine::Rect before = blockWorldRect(shrunk);
    const engine::Vec2 from(before.getMinX() + 40.0f, before.getMidY());
    const engine::Vec2 taken = from + engine::Vec2(5.0f, 0.0f);
    // The block is taken where the finger is at the move that takes it.
    const engine::Vec2 grip = shrunk->convertToNodeSpace(taken);
    testsupport::touchBegan(from);
    advance(0.25f);
    testsupport::touchMoved(taken);
    step(3);
    ASSERT_EQ(shrunk->getCurState(), eElementStateDragging);
    const engine::Vec2 held = shrunk->convertToWorldSpace(grip);
    EXPECT_NEAR(held.x, taken.x, 0.5f);
    EXPECT_NEAR(held.y, taken.y, 0.5f);
    ElementBase* start = scene->getNodeBeginElement();
    slide(taken, under(start), 6);
    testsupport::touchEnded(under(start));
    step();
    ASSERT_EQ(start->getNextElement(), shrunk);
    EXPECT_EQ(shrunk->getCurState(), eElementStateProgram);

    // The same block added to the canvas the ordinary way, for comparison.
    ElementBase* added = ElementBase::createWithType(type);
    ASSERT_NE(added, nullptr);
    added->setPosition(engine::Vec2(100.0f, 100.0f));
    scene->getNodeProgrammingBg()->addChild(added);
    added->setAllCurState(eElementStateLoose);
    step();
    EXPECT_FLOAT_EQ(shrunk->getScale(), added->getScale());
    const engine::Rect dropped = blockWorldRect(shrunk);
    const engine::Rect normal = blockWorldRect(added);
    EXPECT_NEAR(dropped.size.width, normal.size.width, 0.01f);
    EXPECT_NEAR(dropped.size.height, normal.size.height, 0.01f);

    // The sample left in its place is shrunk like the one taken.
    ElementBase* again = sample(type);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, shrunk);
    EXPECT_FLOAT_EQ(again->getScale(), paletteScale);
}

}  // namespace
