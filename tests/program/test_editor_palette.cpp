// The palette's samples as a user sees them: readable, whole inside the open palette, which
// lies over the canvas clear of its tools and of the collapse arrow, in either language;
// the palette still scrolls, a sample taken from it is a full-size block, and a block let go
// over it is deleted.
#include "EditorTestKit.h"

#include "engine/TouchTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using editortest::blockWorldRect;

// On the 960x540 screen a full-size block's texts are about 22 high; half of that still reads.
constexpr float kReadableHeight = 11.0f;

struct SampleText {
    std::string text;
    engine::Rect rect;  // as drawn, in world space
};

class EditorPalette : public editortest::EditorTest {
protected:
    // The text table of a language, loaded the way the app loads it at start.
    static void useLanguage(eLanguageType language) {
        ConfigDataManager* config = ConfigDataManager::getInstance();
        config->setLanguageType(language);
        CultrureService::getInstance()->init(
            config->fullPathForSkin(config->fullPathForLanguage("data.xml")));
    }
    // A loose wait block on the canvas, moved so its middle lies on `spot`.
    ElementBase* looseBlockUnder(ProgrammingScene* scene, const engine::Vec2& spot) {
        ElementBase* loose = ElementBase::createWithType("DeltaTimeE");
        if (!loose) return nullptr;
        engine::Node* canvas = scene->getNodeProgrammingBg();
        canvas->addChild(loose);
        loose->setAllCurState(eElementStateLoose);
        const engine::Rect r = blockWorldRect(loose);
        loose->setPosition(loose->getPosition() + canvas->convertToNodeSpace(spot) -
                           canvas->convertToNodeSpace(engine::Vec2(r.getMidX(), r.getMidY())));
        step();
        return loose;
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
    static engine::Rect worldRect(const engine::Node* node) { return engine::TouchTarget::worldRect(node); }
    // The open tab's panel of samples.
    engine::ui::Widget* openPanel() {
        for (engine::ui::Widget* item : editor()->getLvMenu()->getItems()) {
            if (item->getName() == ProgrammingScene::kMenuItemName) return item;
        }
        return nullptr;
    }
    // Every text the block shows: its labels and the titles of its value boxes.
    static std::vector<SampleText> textsOf(engine::Node* block) {
        std::vector<SampleText> found;
        std::vector<engine::Node*> pending{block};
        while (!pending.empty()) {
            engine::Node* node = pending.back();
            pending.pop_back();
            // Unused value boxes are kept at scale 0: not drawn.
            if (!node->isVisible() || node->getScaleX() == 0.0f || node->getScaleY() == 0.0f) continue;
            if (auto* label = dynamic_cast<engine::ui::Text*>(node)) {
                if (!label->getString().empty()) found.push_back({label->getString(), worldRect(label)});
            } else if (auto* button = dynamic_cast<engine::ui::Button*>(node)) {
                if (!button->getTitleText().empty() && button->getTitleRenderer())
                    found.push_back({button->getTitleText(), titleRect(button)});
            }
            for (engine::Node* child : node->getChildren()) pending.push_back(child);
        }
        return found;
    }
    // A button draws its title itself, centred in the button's own space.
    static engine::Rect titleRect(const engine::ui::Button* button) {
        const engine::Node* title = button->getTitleRenderer();
        const engine::Size size = title->getContentSize();
        const engine::Vec2 drawn(size.width * std::fabs(title->getScaleX()),
                                 size.height * std::fabs(title->getScaleY()));
        const engine::Vec2 corner = title->getPosition() - engine::Vec2(drawn.x * title->getAnchorPoint().x,
                                                                        drawn.y * title->getAnchorPoint().y);
        const engine::Vec2 a = button->convertToWorldSpace(corner);
        const engine::Vec2 b = button->convertToWorldSpace(corner + drawn);
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                            std::fabs(b.y - a.y));
    }
    // The leftmost edge of the canvas tools at the right of the screen.
    static float toolsLeft() {
        float left = 1e9f;
        for (const char* name : {"btn_add", "btn_minus", "btn_resetPos", "btn_clear"}) {
            engine::Node* tool = testsupport::findNode(name);
            EXPECT_NE(tool, nullptr) << name;
            if (tool) left = std::min(left, worldRect(tool).getMinX());
        }
        if (engine::Node* run = editor()->getRunButton()) left = std::min(left, worldRect(run).getMinX());
        return left;
    }
    engine::Node* collapseArrow() { return editor()->getLvMenu()->getParent()->getChildByName("Button_1"); }
    // A text of the sample that a finger can reach, right of `x`; none gives an empty text.
    static SampleText reachableTextOf(ElementBase* block, float x) {
        std::vector<engine::Node*> pending{block};
        while (!pending.empty()) {
            engine::Node* node = pending.back();
            pending.pop_back();
            auto* label = dynamic_cast<engine::ui::Text*>(node);
            if (label && !label->getString().empty() && worldRect(label).getMinX() >= x) {
                const engine::Rect reach = engine::TouchTarget::reachableRect(label);
                if (reach.size.width > 0.0f && reach.size.height > 0.0f) return {label->getString(), reach};
            }
            for (engine::Node* child : node->getChildren()) pending.push_back(child);
        }
        return {};
    }
    void leaveEditor() {
        engine::Director::getInstance()->getRunningScene()->removeAllChildren();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        step(2);
        GameSceneManager::getInstance()->setCurProgrammingScene(nullptr);
    }
};

struct LanguageCase {
    eLanguageType language;
    const char* name;
};
const LanguageCase kLanguages[] = {{LanguageEnglish, "English"}, {LanguageChinese, "Chinese"}};

TEST_F(EditorPalette, EverySampleIsReadableAndWholeInTheOpenPaletteClearOfTheToolsInBothLanguages) {
    for (const LanguageCase& lang : kLanguages) {
        SCOPED_TRACE(lang.name);
        useLanguage(lang.language);
        IsDevelopmentBoard = true;
        ProgrammingScene* scene = openEditor();
        IsDevelopmentBoard = false;
        ASSERT_NE(scene, nullptr);
        engine::ui::ListView* list = scene->getLvMenu();
        ASSERT_NE(collapseArrow(), nullptr);
        const float tools = toolsLeft();
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
        float smallest = 1e9f;
        std::string smallestText;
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
                const engine::Rect arrow = worldRect(collapseArrow());
                // The open palette lies on the screen left of the canvas tools, the arrow at its edge.
                EXPECT_GE(palette.getMinX(), origin.x - 0.01f);
                EXPECT_LE(arrow.getMaxX(), tools + 0.01f);
                EXPECT_LE(arrow.getMaxX(), origin.x + visible.width + 0.01f);
                EXPECT_NEAR(arrow.getMinX(), palette.getMaxX(), 0.01f);
                const std::vector<ElementBase*> shown = samples();
                EXPECT_FALSE(shown.empty());
                for (ElementBase* s : shown) {
                    SCOPED_TRACE(s->getElementType());
                    const engine::Rect r = blockWorldRect(s);
                    EXPECT_GE(r.getMinX(), palette.getMinX() - 0.01f);
                    EXPECT_LE(r.getMaxX(), palette.getMaxX() + 0.01f);
                    EXPECT_GE(r.getMinY(), inPanel.getMinY() - 0.01f);
                    EXPECT_LE(r.getMaxY(), inPanel.getMaxY() + 0.01f);
                    EXPECT_FALSE(r.intersectsRect(arrow)) << "under the collapse arrow";
                    for (const SampleText& t : textsOf(s)) {
                        SCOPED_TRACE(t.text);
                        EXPECT_GE(t.rect.size.height, kReadableHeight) << "too small to read";
                        EXPECT_GE(t.rect.getMinX(), palette.getMinX() - 0.01f);
                        EXPECT_LE(t.rect.getMaxX(), palette.getMaxX() + 0.01f);
                        if (t.rect.size.height < smallest) {
                            smallest = t.rect.size.height;
                            smallestText = t.text;
                        }
                    }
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
        std::cout << lang.name << ": the smallest sample text, \"" << smallestText << "\", is drawn "
                  << smallest << " high\n";
        // Closed again, the palette is as narrow as the layout gives it.
        ASSERT_NE(openTab(scene->getOpenTab()->getTag()), nullptr);
        EXPECT_NEAR(worldRect(collapseArrow()).getMinX(), worldRect(list).getMaxX(), 0.01f);
        EXPECT_FLOAT_EQ(list->getContentSize().width, 200.0f);
        leaveEditor();
    }
}

// The open palette is drawn over the canvas: a block panned under it shows over none of its
// samples, and a finger on a sample there takes the sample, not the block.
TEST_F(EditorPalette, TheOpenPaletteLiesOverTheCanvasBlocksUnderIt) {
    ProgrammingScene* scene = openEditor();
    ASSERT_NE(openTab(1), nullptr);
    ElementBase* wide = sample("ColorSensorRGBE");
    ASSERT_NE(wide, nullptr);
    const SampleText label = reachableTextOf(wide, 260.0f);
    ASSERT_FALSE(label.text.empty());
    // A loose block on the canvas right under that text.
    const engine::Vec2 target(label.rect.getMidX(), label.rect.getMidY());
    ElementBase* loose = looseBlockUnder(scene, target);
    ASSERT_NE(loose, nullptr);
    ASSERT_TRUE(blockWorldRect(loose).containsPoint(target));
    // The finger lands on what is drawn on top.
    testsupport::touchBegan(target);
    advance(0.25f);
    testsupport::touchMoved(target + engine::Vec2(5.0f, 0.0f));
    step();
    EXPECT_EQ(loose->getCurState(), eElementStateLoose);
    EXPECT_EQ(wide->getCurState(), eElementStateDragging)
        << "the sample drawn over the block takes the finger";
    testsupport::touchEnded(engine::Vec2(700.0f, 150.0f));
    step();
}

// Between and beside the samples the open palette shows its own backdrop, not the canvas.
TEST_F(EditorPalette, ABlockUnderTheOpenPaletteDoesNotShowBetweenItsSamples) {
    ProgrammingScene* scene = openEditor();
    ASSERT_NE(openTab(1), nullptr);
    ElementBase* variable = sample("VariableE");
    ASSERT_NE(variable, nullptr);
    const engine::Rect palette = worldRect(scene->getLvMenu());
    const engine::Rect first = blockWorldRect(variable);
    // Right of the short first sample, inside the widened palette.
    const engine::Vec2 spot(first.getMaxX() + 120.0f, first.getMidY());
    ASSERT_TRUE(palette.containsPoint(spot));
    for (ElementBase* s : samples())
        ASSERT_FALSE(blockWorldRect(s).containsPoint(spot)) << s->getElementType();
    ElementBase* loose = looseBlockUnder(scene, spot);
    ASSERT_NE(loose, nullptr);
    ASSERT_TRUE(blockWorldRect(loose).containsPoint(spot));
    const engine::render::Image shown = engine::render::SceneRenderer().renderRunningScene();
    ASSERT_FALSE(shown.empty());
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    const engine::render::Pixel at = shown.pixel(static_cast<int>(spot.x), static_cast<int>(height - spot.y));
    // Closed, the palette shows the block there again.
    ASSERT_NE(openTab(1), nullptr);
    const engine::render::Image closed = engine::render::SceneRenderer().renderRunningScene();
    const engine::render::Pixel block =
        closed.pixel(static_cast<int>(spot.x), static_cast<int>(height - spot.y));
    EXPECT_FALSE(at.r == block.r && at.g == block.g && at.b == block.b)
        << "the block shows through the open palette";
    // The backdrop is darker than any block face.
    EXPECT_LT(std::max({at.r, at.g, at.b}), 60);
}

TEST_F(EditorPalette, ASampleTakenBeyondTheNarrowPaletteIsAFullSizeBlockHeldWhereTheFingerTookIt) {
    for (const LanguageCase& lang : kLanguages) {
        SCOPED_TRACE(lang.name);
        useLanguage(lang.language);
        ProgrammingScene* scene = openEditor();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(openTab(0), nullptr);
        // The first shrunk sample with a text a finger reaches past the palette's narrow width.
        ElementBase* shrunk = nullptr;
        SampleText label;
        for (ElementBase* s : samples()) {
            if (s->getScale() > 0.999f) continue;
            label = reachableTextOf(s, 220.0f);
            if (!label.text.empty()) {
                shrunk = s;
                break;
            }
        }
        ASSERT_NE(shrunk, nullptr) << "no shrunk sample shows a text past the narrow palette";
        const std::string type = shrunk->getElementType();
        const float paletteScale = shrunk->getScale();
        SCOPED_TRACE(type + " by \"" + label.text + "\"");

        const engine::Vec2 from(label.rect.getMidX(), label.rect.getMidY());
        const engine::Vec2 taken = from + engine::Vec2(5.0f, 0.0f);
        const engine::Vec2 grip = shrunk->convertToNodeSpace(taken);
        testsupport::touchBegan(from);
        advance(0.25f);
        testsupport::touchMoved(taken);
        step(3);
        ASSERT_EQ(shrunk->getCurState(), eElementStateDragging);
        // Full size, the point of it that was held under the finger.
        EXPECT_FLOAT_EQ(shrunk->getScale(), 1.0f);
        const engine::Vec2 held = shrunk->convertToWorldSpace(grip);
        EXPECT_NEAR(held.x, taken.x, 0.5f);
        EXPECT_NEAR(held.y, taken.y, 0.5f);
        // While it is dragged the canvas, and the block on it, is drawn over the palette.
        engine::Node* canvas = scene->getNodeProgrammingBg();
        engine::Node* window = scene->getCanvasArea();
        engine::Node* palette = scene->getLvMenu()->getParent()->getParent();
        ASSERT_EQ(window->getParent(), palette->getParent());
        EXPECT_GT(window->getLocalZOrder(), palette->getLocalZOrder());
        ElementBase* start = scene->getNodeBeginElement();
        slide(taken, under(start), 6);
        testsupport::touchEnded(under(start));
        step();
        ASSERT_EQ(start->getNextElement(), shrunk);
        EXPECT_EQ(shrunk->getCurState(), eElementStateProgram);
        EXPECT_LT(window->getLocalZOrder(), palette->getLocalZOrder())
            << "the palette is over the canvas again";

        // The same block added to the canvas the ordinary way, for comparison.
        ElementBase* added = ElementBase::createWithType(type);
        ASSERT_NE(added, nullptr);
        added->setPosition(engine::Vec2(100.0f, 100.0f));
        canvas->addChild(added);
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
        leaveEditor();
    }
}

TEST_F(EditorPalette, TheWidenedPaletteScrollsUnderAFingerThatMovesAtOnce) {
    ProgrammingScene* scene = openEditor();
    ASSERT_NE(openTab(1), nullptr);
    engine::ui::ListView* list = scene->getLvMenu();
    ElementBase* wide = sample("ColorSensorRGBE");
    ASSERT_NE(wide, nullptr);
    const SampleText label = reachableTextOf(wide, 260.0f);
    ASSERT_FALSE(label.text.empty()) << "no text of the sample past the narrow palette";
    const std::size_t onCanvas = scene->getNodeProgrammingBg()->getChildrenCount();
    const float before = list->getInnerContainer()->getPositionY();
    const engine::Vec2 from(label.rect.getMidX(), label.rect.getMidY());
    testsupport::touchBegan(from);
    step();
    slide(from, from + engine::Vec2(0.0f, 80.0f), 4);
    advance(0.3f);
    slide(from + engine::Vec2(0.0f, 80.0f), from + engine::Vec2(0.0f, 100.0f), 2);
    testsupport::touchEnded(from + engine::Vec2(0.0f, 100.0f));
    advance(0.5f);
    EXPECT_GT(list->getInnerContainer()->getPositionY(), before + 40.0f) << "the list did not scroll";
    EXPECT_EQ(wide->getCurState(), eElementStateNew);
    EXPECT_EQ(scene->getNodeProgrammingBg()->getChildrenCount(), onCanvas) << "a block was taken";
}

TEST_F(EditorPalette, ABlockLetGoOverThePaletteIsDeletedAndOneLetGoBesideItStays) {
    ProgrammingScene* scene = openEditor();
    ASSERT_NE(openTab(0), nullptr);
    engine::Node* canvas = scene->getNodeProgrammingBg();
    const std::size_t before = canvas->getChildrenCount();
    const engine::Rect palette = worldRect(scene->getLvMenu());
    // Taken out and brought back: over the open palette's widened part.
    const engine::Vec2 back(palette.getMaxX() - 30.0f, palette.getMidY());
    dragFromPalette("DeltaTimeE", engine::Vec2(700.0f, 250.0f));
    ASSERT_EQ(canvas->getChildrenCount(), before + 1);
    ElementBase* block = dynamic_cast<ElementBase*>(canvas->getChildren().back());
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->getCurState(), eElementStateLoose);
    dragOnCanvas(block, true, back);
    EXPECT_EQ(canvas->getChildrenCount(), before)
        << "the block let go over the palette is still on the canvas";

    // Let go just right of the palette, the block stays loose on the canvas.
    const engine::Vec2 beside(worldRect(collapseArrow()).getMaxX() + 40.0f, palette.getMidY() - 100.0f);
    dragFromPalette("DeltaTimeE", beside);
    ASSERT_EQ(canvas->getChildrenCount(), before + 1);
    block = dynamic_cast<ElementBase*>(canvas->getChildren().back());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getCurState(), eElementStateLoose);
}

TEST_F(EditorPalette, AnOpenPaletteSlidesAwayWholeAndBackEvenWhenItsWidthChangesMeanwhile) {
    ProgrammingScene* scene = openEditor();
    engine::Node* menu = scene->getLvMenu()->getParent();
    const float home = menu->getPositionX();
    ASSERT_NE(openTab(0), nullptr);
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    ASSERT_TRUE(tap(collapseArrow()));
    advance(0.4f);
    ASSERT_FALSE(scene->getIsMenuShown());
    EXPECT_LE(worldRect(scene->getLvMenu()).getMaxX(), origin.x + 0.01f)
        << "part of the list is still showing";
    EXPECT_NEAR(worldRect(collapseArrow()).getMinX(), origin.x, 0.01f);
    // The start block's mode button switches the model: the action group gets other samples.
    scene->changeProgarmModel(scene->getProgramModel() == 0 ? 1 : 0);
    step();
    EXPECT_LE(worldRect(scene->getLvMenu()).getMaxX(), origin.x + 0.01f)
        << "part of the list is still showing";
    EXPECT_NEAR(worldRect(collapseArrow()).getMinX(), origin.x, 0.01f);
    ASSERT_TRUE(tap(collapseArrow()));
    advance(0.4f);
    EXPECT_TRUE(scene->getIsMenuShown());
    EXPECT_NEAR(menu->getPositionX(), home, 1e-3);
    EXPECT_NEAR(worldRect(collapseArrow()).getMinX(), worldRect(scene->getLvMenu()).getMaxX(), 0.01f);
}

}  // namespace
