// The canvas as a person meets it, on the 960x540 screen and on a wide phone with a notch, in
// both languages: the program is drawn only in the canvas's own area and only touched there,
// a block let go away from the program stays where it was let go, the first loop lies clear
// of the canvas tools, Reset brings back the view the editor opened with, and a comparison's
// field opens its pop-up.
#include "EditorTestKit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/AdaptUIManager.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/TouchTarget.h"
#include "engine/render/SceneRenderer.h"
#include "program/ProgrammingShowType.h"
#include "program/blocks/LoopElement.h"
#include "program/editor/InputValueLayer.h"

namespace {

using editortest::blockWorldRect;

struct Frame {
    const char* name;
    float width;
    float height;
    bool notch;
};

const Frame kFrames[] = {
    {"design frame", 1920.0f, 1080.0f, false},
    {"wide phone with a notch", 2160.0f, 1080.0f, true},
};

struct Language {
    const char* name;
    eLanguageType language;
};

const Language kLanguages[] = {{"English", LanguageEnglish}, {"Chinese", LanguageChinese}};

// Tab indexes of the palette.
constexpr int kSensorsTab = 1;
constexpr int kConditionsTab = 2;
constexpr int kLoopsTab = 3;

class EditorCanvas : public editortest::EditorTest {
protected:
    void TearDown() override {
        AdaptUIManager::deleteAdaptUIManager();
        EditorTest::TearDown();
    }
    // The phone's frame and language, set before the editor opens, as at the app's start.
    void use(const Frame& frame, const Language& language) {
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        view->setFrameSize(frame.width, frame.height);
        view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::FIXED_HEIGHT);
        standIns_->haveNotch().setHasNotch(frame.notch);
        ASSERT_TRUE(standIns_->settle());
        AdaptUIManager::deleteAdaptUIManager();
        ConfigDataManager* config = ConfigDataManager::getInstance();
        config->setLanguageType(language.language);
        CultrureService::getInstance()->init(
            config->fullPathForSkin(config->fullPathForLanguage("data.xml")));
    }
    static engine::Rect visibleRect() {
        engine::Director* director = engine::Director::getInstance();
        return engine::Rect(director->getVisibleOrigin(), director->getVisibleSize());
    }
    // The top of the canvas's area: the line under the title bar.
    static float areaTop() {
        engine::Node* line = testsupport::findNode("Image_2");
        EXPECT_NE(line, nullptr);
        return line ? engine::TouchTarget::worldRect(line).getMinY() : visibleRect().getMaxY() - 110.0f;
    }
    // A first loop dropped from the palette under the start block, the tab closed again.
    LoopElement* firstLoop(ProgrammingScene* scene) {
        ElementBase* start = scene->getNodeBeginElement();
        if (!openTab(kLoopsTab)) return nullptr;
        dragFromPalette("LoopE", under(start));
        openTab(kLoopsTab);
        return dynamic_cast<LoopElement*>(start->getNextElement());
    }
    // One finger from an empty spot of the canvas, moved in small steps.
    void pan(engine::Vec2 from, engine::Vec2 by) {
        testsupport::touchBegan(from);
        slide(from, from + by, 10);
        testsupport::touchEnded(from + by);
        step();
    }
    // Everything the loop draws: its header, its body bar and its foot, in world space.
    static std::vector<engine::Rect> loopPieces(LoopElement* loop) {
        std::vector<engine::Rect> pieces;
        for (const char* name : {"img_loopFrame1", "img_loopFrame4", "img_loopFrame3", "btn_inputBg"}) {
            engine::Node* piece = loop->findChildByName(name);
            EXPECT_NE(piece, nullptr) << name;
            if (piece) pieces.push_back(engine::TouchTarget::worldRect(piece));
        }
        return pieces;
    }
    // The loop lies whole on the screen, clear of every button of the editor.
    void expectClearOfTheTools(LoopElement* loop) {
        for (const engine::Rect& piece : loopPieces(loop)) {
            EXPECT_TRUE(visibleRect().containsPoint(engine::Vec2(piece.getMaxX(), piece.getMaxY())))
                << "a piece ends at " << piece.getMaxX() << "," << piece.getMaxY();
            for (const char* name :
                 {"btn_start", "btn_add", "btn_minus", "btn_resetPos", "btn_clear", "btn_more"}) {
                engine::Node* button = testsupport::findNode(name);
                ASSERT_NE(button, nullptr) << name;
                const engine::Rect tool = engine::TouchTarget::worldRect(button);
                EXPECT_FALSE(tool.intersectsRect(piece))
                    << name << " at " << tool.origin.x << "," << tool.origin.y << " " << tool.size.width
                    << "x" << tool.size.height << ", loop piece at " << piece.origin.x << ","
                    << piece.origin.y << " " << piece.size.width << "x" << piece.size.height;
            }
        }
    }
    // The comparison let go last on the canvas, or null.
    static ElementBase* lastOnCanvas(ProgrammingScene* scene, const std::string& type) {
        ElementBase* found = nullptr;
        for (engine::Node* child : scene->getNodeProgrammingBg()->getChildren()) {
            auto* block = dynamic_cast<ElementBase*>(child);
            if (block && block->getElementType() == type) found = block;
        }
        return found;
    }
    static InputValueLayer* openPopup() {
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* layer = dynamic_cast<InputValueLayer*>(child)) return layer;
        }
        return nullptr;
    }
};

// Dragged up, the program goes under the title bar, which stays as it was: the title, the
// battery and the buttons show whole, with no block over them.
TEST_F(EditorCanvas, TheProgramDraggedUpIsDrawnOnlyBelowTheTitleBar) {
    for (const Frame& frame : kFrames) {
        for (const Language& language : kLanguages) {
            SCOPED_TRACE(std::string(frame.name) + ", " + language.name);
            use(frame, language);
            ProgrammingScene* scene = openEditor();
            ASSERT_NE(scene, nullptr);
            LoopElement* loop = firstLoop(scene);
            ASSERT_NE(loop, nullptr);
            const float top = areaTop();
            pan(engine::Vec2(visibleRect().getMidX() + 100.0f, 120.0f), engine::Vec2(0.0f, 190.0f));
            ASSERT_GT(blockWorldRect(loop).getMaxY(), top + 20.0f) << "the loop was not taken under the bar";
            ASSERT_GT(blockWorldRect(scene->getNodeBeginElement()).getMaxY(), top + 20.0f);

            const engine::render::SceneRenderer renderer(2.0f);
            const engine::render::Image shown = renderer.renderRunningScene();
            scene->getNodeProgrammingBg()->setVisible(false);
            const engine::render::Image bare = renderer.renderRunningScene();
            scene->getNodeProgrammingBg()->setVisible(true);
            ASSERT_FALSE(shown.empty());
            ASSERT_EQ(shown.width(), bare.width());
            // Rows of the picture above the canvas's area (row 0 at the top).
            const float height = visibleRect().size.height;
            const int rows = static_cast<int>((height - top) * 2.0f) - 1;
            int differing = 0;
            for (int y = 0; y < rows; ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const engine::render::Pixel a = shown.pixel(x, y);
                    const engine::render::Pixel b = bare.pixel(x, y);
                    if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
                }
            }
            EXPECT_EQ(differing, 0) << "pixels of the title bar drawn over by blocks";
            // Below the bar the program still shows.
            const engine::Rect inside = blockWorldRect(loop);
            ASSERT_LT(inside.getMinY(), top - 5.0f);
            const int x = static_cast<int>(inside.getMinX() * 2.0f) + 20;
            const int y = static_cast<int>((height - (inside.getMinY() + 3.0f)) * 2.0f);
            const engine::render::Pixel a = shown.pixel(x, y);
            const engine::render::Pixel b = bare.pixel(x, y);
            EXPECT_FALSE(a.r == b.r && a.g == b.g && a.b == b.b)
                << "the loop's foot does not show below the bar";
        }
    }
}

// Where the canvas is not drawn a finger finds nothing of it: a block hidden under the title
// bar is neither picked up nor does the canvas move.
TEST_F(EditorCanvas, AFingerOnTheTitleBarOverAHiddenBlockTakesNothing) {
    for (const Frame& frame : kFrames) {
        SCOPED_TRACE(frame.name);
        use(frame, kLanguages[0]);
        ProgrammingScene* scene = openEditor();
        ASSERT_NE(scene, nullptr);
        LoopElement* loop = firstLoop(scene);
        ASSERT_NE(loop, nullptr);
        loop->retain();
        const float top = areaTop();
        pan(engine::Vec2(visibleRect().getMidX() + 100.0f, 120.0f), engine::Vec2(0.0f, 250.0f));
        const engine::Rect hidden = blockWorldRect(loop);
        ASSERT_GT(hidden.getMaxY(), top + 20.0f);
        // On the loop's header, between the title bar's buttons.
        const engine::Vec2 finger(hidden.getMinX() + 40.0f, std::min(hidden.getMaxY() - 10.0f, top + 40.0f));
        ASSERT_GT(finger.y, top);
        for (const char* name : {"btn_return", "btn_more"}) {
            ASSERT_FALSE(engine::TouchTarget::worldRect(testsupport::findNode(name)).containsPoint(finger))
                << name;
        }
        const engine::Vec2 canvasAt = scene->getNodeProgrammingBg()->getPosition();
        testsupport::touchBegan(finger);
        for (int i = 1; i <= 5; ++i) {
            testsupport::touchMoved(finger + engine::Vec2(static_cast<float>(i), 0.0f));
            step();
        }
        slide(finger + engine::Vec2(5.0f, 0.0f), finger + engine::Vec2(5.0f, -150.0f), 6);
        testsupport::touchEnded(finger + engine::Vec2(5.0f, -150.0f));
        step();
        EXPECT_EQ(loop->getCurState(), eElementStateProgram) << "the hidden loop was taken";
        EXPECT_EQ(scene->getNodeBeginElement()->getNextElement(), loop);
        EXPECT_EQ(scene->getNodeProgrammingBg()->getPosition(), canvasAt) << "the canvas moved";
        loop->release();
    }
}

// A block dragged over the delete area at the top is seen there, over the title bar it covers.
TEST_F(EditorCanvas, ABlockDraggedOntoTheDeleteAreaIsSeenThereAndGoes) {
    ProgrammingScene* scene = openEditor();
    LoopElement* loop = firstLoop(scene);
    ASSERT_NE(loop, nullptr);
    loop->retain();
    const engine::Rect r = blockWorldRect(loop);
    const engine::Vec2 grip(r.getMinX() + 20.0f, r.getMidY());
    testsupport::touchBegan(grip);
    for (int i = 1; i <= 5; ++i) {
        testsupport::touchMoved(grip + engine::Vec2(static_cast<float>(i), 0.0f));
        step();
    }
    const engine::Vec2 up(grip.x + 5.0f, visibleRect().getMaxY() - 40.0f);
    slide(grip + engine::Vec2(5.0f, 0.0f), up, 6);
    ASSERT_EQ(loop->getCurState(), eElementStateDragging);
    ASSERT_TRUE(scene->getNodeDeleteElement()->isVisible());
    const engine::render::SceneRenderer renderer(1.0f);
    const engine::render::Image shown = renderer.renderRunningScene();
    loop->setVisible(false);
    const engine::render::Image bare = renderer.renderRunningScene();
    loop->setVisible(true);
    const float height = visibleRect().size.height;
    const engine::render::Pixel a = shown.pixel(static_cast<int>(up.x), static_cast<int>(height - up.y));
    const engine::render::Pixel b = bare.pixel(static_cast<int>(up.x), static_cast<int>(height - up.y));
    EXPECT_FALSE(a.r == b.r && a.g == b.g && a.b == b.b)
        << "the dragged block does not show over the delete area";
    testsupport::touchEnded(up);
    step();
    EXPECT_EQ(loop->getParent(), nullptr);
    EXPECT_EQ(scene->getNodeBeginElement()->getNextElement(), nullptr);
    loop->release();
    // With no block dragged, the bar is the bar again.
    pan(engine::Vec2(visibleRect().getMidX() + 100.0f, 120.0f), engine::Vec2(0.0f, 250.0f));
    const engine::render::Image after = renderer.renderRunningScene();
    scene->getNodeProgrammingBg()->setVisible(false);
    const engine::render::Image afterBare = renderer.renderRunningScene();
    scene->getNodeProgrammingBg()->setVisible(true);
    const engine::render::Pixel c = after.pixel(static_cast<int>(up.x), static_cast<int>(height - up.y));
    const engine::render::Pixel d = afterBare.pixel(static_cast<int>(up.x), static_cast<int>(height - up.y));
    EXPECT_TRUE(c.r == d.r && c.g == d.g && c.b == d.b) << "the start block shows over the title bar";
}

// A block let go on the canvas away from the program stays there, loose and grey, whatever
// kind it is, even held by its end just inside the edge of the open palette (the sensors'
// palette reaches past 640 on the wide phone); only the palette, where a block lies over it,
// and the delete area take blocks away.
TEST_F(EditorCanvas, ABlockLetGoAwayFromTheProgramStaysWhereItWasLetGo) {
    struct Case {
        int tab;
        const char* type;
    };
    const Case cases[] = {
        {kConditionsTab, "ConContainCE"}, {kConditionsTab, "ConContainE"},  {kConditionsTab, "ConditionE2"},
        {kSensorsTab, "ColorSensorE"},    {kSensorsTab, "ColorSensorRGBE"}, {kLoopsTab, "LoopE"},
    };
    for (const Frame& frame : kFrames) {
        for (const Language& language : kLanguages) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(frame.name) + ", " + language.name + ", " + c.type);
                use(frame, language);
                ProgrammingScene* scene = openEditor();
                ASSERT_NE(openTab(c.tab), nullptr);
                const engine::Vec2 spot(640.0f, 150.0f);
                dragFromPalette(c.type, spot);
                ElementBase* dropped = lastOnCanvas(scene, c.type);
                ASSERT_NE(dropped, nullptr) << "the block vanished";
                EXPECT_EQ(dropped->getCurState(), eElementStateLoose);
                const engine::Rect at = blockWorldRect(dropped);
                EXPECT_TRUE(at.containsPoint(spot))
                    << "let go at " << spot.x << "," << spot.y << ", lies at " << at.origin.x << ","
                    << at.origin.y << " " << at.size.width << "x" << at.size.height;
                // And it is seen there: the middle of what of it lies on the screen shows it.
                const engine::render::SceneRenderer renderer(1.0f);
                const engine::render::Image shown = renderer.renderRunningScene();
                dropped->setVisible(false);
                const engine::render::Image bare = renderer.renderRunningScene();
                dropped->setVisible(true);
                const float height = visibleRect().size.height;
                const float middle = (at.getMinX() + std::min(at.getMaxX(), visibleRect().getMaxX())) / 2.0f;
                int seen = 0;
                for (int dx = -20; dx <= 20; dx += 5) {
                    const engine::render::Pixel a =
                        shown.pixel(static_cast<int>(middle) + dx, static_cast<int>(height - at.getMidY()));
                    const engine::render::Pixel b =
                        bare.pixel(static_cast<int>(middle) + dx, static_cast<int>(height - at.getMidY()));
                    if (a.r != b.r || a.g != b.g || a.b != b.b) ++seen;
                }
                EXPECT_GT(seen, 0) << "the block is not drawn where it lies";
            }
        }
    }
}

// A new user's first loop at the zoom the editor opens with lies whole on the screen, clear of
// the Run button, the zoom, reset and clear buttons and the menu; after zooming in, Reset
// brings the canvas back to where it opened and keeps the zoom.
TEST_F(EditorCanvas, TheFirstLoopIsClearOfTheToolsAtTheOpeningViewAndResetKeepsTheZoom) {
    for (const Frame& frame : kFrames) {
        for (const Language& language : kLanguages) {
            SCOPED_TRACE(std::string(frame.name) + ", " + language.name);
            use(frame, language);
            ProgrammingScene* scene = openEditor();
            ASSERT_NE(scene, nullptr);
            engine::Node* canvas = scene->getNodeProgrammingBg();
            const float opening = canvas->getScale();
            const engine::Vec2 home = canvas->getPosition();
            LoopElement* loop = firstLoop(scene);
            ASSERT_NE(loop, nullptr);
            expectClearOfTheTools(loop);
            ASSERT_TRUE(tapButton("btn_add"));
            ASSERT_TRUE(tapButton("btn_add"));
            pan(engine::Vec2(visibleRect().getMidX() + 100.0f, 120.0f), engine::Vec2(-60.0f, 40.0f));
            const float zoomed = canvas->getScale();
            ASSERT_GT(zoomed, opening + 0.3f);
            ASSERT_TRUE(tapButton("btn_resetPos"));
            // Reset brings the canvas home and keeps the zoom the user chose.
            EXPECT_FLOAT_EQ(canvas->getScale(), zoomed);
            EXPECT_EQ(canvas->getPosition(), home);
        }
    }
}

// A tap on the colour of a colour comparison opens the colour pop-up, loose on the canvas as
// well as in an if block's slot.
TEST_F(EditorCanvas, AColourComparisonsColourOpensItsPopUpLooseAndInAnIfSlot) {
    ProgrammingScene* scene = openEditor();
    ElementBase* start = scene->getNodeBeginElement();
    ASSERT_NE(openTab(kConditionsTab), nullptr);
    dragFromPalette("ConContainCE", engine::Vec2(640.0f, 150.0f));
    ElementBase* loose = lastOnCanvas(scene, "ConContainCE");
    ASSERT_NE(loose, nullptr);
    ASSERT_EQ(loose->getCurState(), eElementStateLoose);
    ASSERT_TRUE(tap(loose->parameterNode("variable2")));
    step();
    InputValueLayer* popup = openPopup();
    ASSERT_NE(popup, nullptr) << "a tap on the loose comparison's colour opens nothing";
    EXPECT_EQ(popup->getShowType(), ImputShowColor);
    popup->removeFromParentAndCleanup(true);
    step();

    dragFromPalette("ConditionE2", under(start));
    ElementBase* ifBlock = start->getNextElement();
    ASSERT_NE(ifBlock, nullptr);
    ASSERT_EQ(ifBlock->getElementType(), "ConditionE2");
    ElementBase* slot = ifBlock->getDefaultConElement();
    ASSERT_NE(slot, nullptr);
    const engine::Rect slotRect = blockWorldRect(slot);
    dragFromPalette("ConContainCE", engine::Vec2(slotRect.getMidX(), slotRect.getMidY()));
    ElementBase* held = ifBlock->getConditionElement();
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->getElementType(), "ConContainCE");
    ASSERT_TRUE(tap(held->parameterNode("variable2")));
    step();
    popup = openPopup();
    ASSERT_NE(popup, nullptr) << "a tap on the comparison's colour in the if block opens nothing";
    EXPECT_EQ(popup->getShowType(), ImputShowColor);
}

}  // namespace
