// The editor screen driven by touches: palette, drag and drop, the delete
// area, the canvas gestures.
#include "EditorTestKit.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

#include "engine/Director.h"
#include "engine/TouchTarget.h"
#include "engine/render/PictureStore.h"
#include "engine/render/SceneRenderer.h"
#include "program/blocks/CopyElement.h"
#include "program/blocks/LoopElement.h"
#include "program/editor/InstructModelLayer.h"

namespace {

using editortest::blockCentre;
using editortest::blockWorldRect;

class EditorDrag : public editortest::EditorTest {
protected:
    // Hangs `waits` wait blocks under the start block, then lets one more go on the open
    // canvas, where it lies loose; returns that one (null when it is not there).
    ElementBase* waitsAndALooseOne(ProgrammingScene* scene, int waits) {
        ElementBase* start = scene->getNodeBeginElement();
        for (int i = 0; i < waits; ++i) dragFromPalette("DeltaTimeE", under(start->getLastElement()));
        dragFromPalette("DeltaTimeE", engine::Vec2(720.0f, 150.0f));
        return dynamic_cast<ElementBase*>(scene->getNodeProgrammingBg()->getChildren().back());
    }
};

// Types of the chain under the start block, in order.
std::vector<std::string> chain(ElementBase* start) {
    std::vector<std::string> types;
    for (ElementBase* b = start->getNextElement(); b; b = b->getNextElement())
        types.push_back(b->getElementType());
    return types;
}

TEST_F(EditorDrag, TheScreenOpensWithTheStartBlockAndFiveTabs) {
    ProgrammingScene* scene = openEditor();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getNodeBeginElement(), nullptr);
    EXPECT_EQ(scene->getNodeBeginElement()->getParent(), scene->getNodeProgrammingBg());
    EXPECT_EQ(scene->getNodeBeginElement()->getCurState(), eElementStateProgram);
    EXPECT_FLOAT_EQ(scene->getNodeProgrammingBg()->getScale(), 1.5f);
    // Without the development-board flag the board tab is gone.
    EXPECT_EQ(scene->getLvMenu()->getItems().size(), 5u);
    EXPECT_EQ(scene->getMenuGroups().size(), 5u);
    EXPECT_EQ(scene->getRunButton()->getParent(), scene);
    EXPECT_EQ(scene->getRunButton()->getLocalZOrder(), ProgrammingScene::kRunZIdle);
    EXPECT_FALSE(scene->getNodeDeleteElement()->isVisible());
    EXPECT_FALSE(scene->getIsRunning());
}

TEST_F(EditorDrag, ActionGroupFollowsTheProgrammingModel) {
    ProgrammingScene* scene = openEditor();
    scene->changeProgarmModel(0);
    ASSERT_EQ(scene->getMenuGroups()[0].vecElementType.size(), 9u);
    EXPECT_EQ(scene->getMenuGroups()[0].vecElementType.back(), "VarShowE");
    EXPECT_EQ(scene->getMenuGroups()[0].vecElementType[7], "EMTAE");
    openTab(0);
    ASSERT_EQ(scene->getOpenTab()->getTag(), 0);
    scene->changeProgarmModel(1);
    EXPECT_EQ(scene->getMenuGroups()[0].vecElementType.size(), 10u);
    EXPECT_EQ(scene->getMenuGroups()[0].vecElementType[5], "EMTimeE");
    // The open action tab was rebuilt at once: the wait sample is still there.
    EXPECT_NE(sample("DeltaTimeE"), nullptr);
}

TEST_F(EditorDrag, TabsOpenAndCloseTheirSamples) {
    ProgrammingScene* scene = openEditor();
    engine::ui::Widget* loops = openTab(3);
    ASSERT_NE(loops, nullptr);
    EXPECT_EQ(scene->getOpenTab(), loops);
    EXPECT_NE(sample("LoopE"), nullptr);
    EXPECT_NE(sample("BreakE"), nullptr);
    // Another tab closes the first one.
    openTab(0);
    EXPECT_EQ(sample("LoopE"), nullptr);
    EXPECT_NE(sample("DeltaTimeE"), nullptr);
    // The open tab closes itself.
    openTab(0);
    EXPECT_EQ(scene->getOpenTab(), nullptr);
    EXPECT_EQ(sample("DeltaTimeE"), nullptr);
}

TEST_F(EditorDrag, HoldAndDragAPaletteBlockUnderTheStartBlock) {
    ProgrammingScene* scene = openEditor();
    openTab(0);
    ElementBase* start = scene->getNodeBeginElement();
    ElementBase* s = sample("DeltaTimeE");
    ASSERT_NE(s, nullptr);
    const engine::Vec2 from = blockCentre(s);
    testsupport::touchBegan(from);
    advance(0.25f);
    testsupport::touchMoved(from + engine::Vec2(5.0f, 0.0f));
    step();
    slide(from + engine::Vec2(5.0f, 0.0f), under(start), 6);
    // While it is dragged the delete area shows and the placeholder stands under the start block.
    EXPECT_TRUE(scene->getNodeDeleteElement()->isVisible());
    ASSERT_NE(start->getNextElement(), nullptr);
    EXPECT_EQ(start->getNextElement()->getElementType(), "CopyE");
    EXPECT_EQ(s->getCurState(), eElementStateDragging);
    testsupport::touchEnded(under(start));
    step();
    EXPECT_EQ(start->getNextElement(), s);
    EXPECT_EQ(s->getCurState(), eElementStateProgram);
    EXPECT_FALSE(scene->getNodeDeleteElement()->isVisible());
    EXPECT_EQ(s->getSelfCopyElement(), nullptr);
    // The palette kept a sample.
    EXPECT_NE(sample("DeltaTimeE"), nullptr);
    EXPECT_NE(sample("DeltaTimeE"), s);
}

TEST_F(EditorDrag, APaletteTouchThatEndsTooSoonOrTravelsTooFarTakesNothing) {
    ProgrammingScene* scene = openEditor();
    openTab(0);
    ElementBase* start = scene->getNodeBeginElement();
    // Released before 0.2 s.
    ElementBase* s = sample("DeltaTimeE");
    engine::Vec2 from = blockCentre(s);
    testsupport::touchBegan(from);
    advance(0.1f);
    testsupport::touchEnded(from);
    step();
    EXPECT_EQ(s->getCurState(), eElementStateNew);
    // 25 points down within the first 0.2 s: the hold fires but the block stays.
    from = blockCentre(s);
    testsupport::touchBegan(from);
    slide(from, from + engine::Vec2(0.0f, -25.0f), 2);
    advance(0.25f);
    slide(from + engine::Vec2(0.0f, -25.0f), under(start), 4);
    testsupport::touchEnded(under(start));
    step();
    EXPECT_EQ(s->getCurState(), eElementStateNew);
    EXPECT_EQ(start->getNextElement(), nullptr);
}

TEST_F(EditorDrag, RightHalfTakesTheBlockAloneLeftHalfTakesTheChainBelow) {
    ProgrammingScene* scene = openEditor();
    openTab(0);
    ElementBase* start = scene->getNodeBeginElement();
    for (int i = 0; i < 3; ++i) {
        ElementBase* last = start->getLastElement();
        dragFromPalette("DeltaTimeE", under(last));
    }
    std::vector<ElementBase*> waits;
    for (ElementBase* b = start->getNextElement(); b; b = b->getNextElement()) waits.push_back(b);
    ASSERT_EQ(waits.size(), 3u);
    waits[0]->setValue("time", "1");
    waits[1]->setValue("time", "2");
    waits[2]->setValue("time", "3");

    // Right half of the middle block: it alone leaves, the last closes the gap.
    // The block's listener comes before the canvas's and swallows: the canvas stays.
    const engine::Vec2 canvasAt = scene->getNodeProgrammingBg()->getPosition();
    const engine::Vec2 away(720.0f, 200.0f);
    dragOnCanvas(waits[1], true, away);
    EXPECT_EQ(scene->getNodeProgrammingBg()->getPosition(), canvasAt);
    EXPECT_EQ(start->getNextElement(), waits[0]);
    EXPECT_EQ(waits[0]->getNextElement(), waits[2]);
    EXPECT_EQ(waits[1]->getCurState(), eElementStateLoose);
    EXPECT_EQ(waits[1]->getParent(), scene->getNodeProgrammingBg());
    EXPECT_EQ(waits[1]->getNextElement(), nullptr);

    // Left half of the first block: it leaves with the block below.
    // Dropped clear of the start block's right end.
    dragOnCanvas(waits[0], false, engine::Vec2(blockWorldRect(start).getMaxX() + 60.0f, 380.0f));
    EXPECT_EQ(start->getNextElement(), nullptr);
    EXPECT_EQ(waits[0]->getNextElement(), waits[2]);
    EXPECT_EQ(waits[0]->getCurState(), eElementStateLoose);
    EXPECT_EQ(waits[2]->getCurState(), eElementStateLoose);

    // The loose chain comes back under the start block in program state.
    dragOnCanvas(waits[0], false, under(start));
    EXPECT_EQ(chain(start), (std::vector<std::string>{"DeltaTimeE", "DeltaTimeE"}));
    EXPECT_EQ(waits[2]->getCurState(), eElementStateProgram);
}

TEST_F(EditorDrag, ThePlaceholderOfAChainIsAsHighAsTheChain) {
    ProgrammingScene* scene = openEditor();
    openTab(0);
    ElementBase* start = scene->getNodeBeginElement();
    // A loose chain of three.
    dragFromPalette("DeltaTimeE", engine::Vec2(640.0f, 220.0f));
    auto* head = dynamic_cast<ElementBase*>(scene->getNodeProgrammingBg()->getChildren().back());
    ASSERT_NE(head, nullptr);
    head->insertAfter(ElementBase::createWithType("DeltaTimeE"));
    head->getNextElement()->insertAfter(ElementBase::createWithType("DeltaTimeE"));
    const float chainHeight = head->getAllHeight();
    // Taken by its left half and held under the start block.
    const engine::Rect r = blockWorldRect(head);
    const engine::Vec2 grip(r.getMinX() + 10.0f, r.getMidY());
    testsupport::touchBegan(grip);
    for (int i = 1; i <= 5; ++i) {
        testsupport::touchMoved(grip + engine::Vec2(static_cast<float>(i), 0.0f));
        step();
    }
    const engine::Vec2 target(blockWorldRect(start).getMinX() + 10.0f, under(start).y);
    slide(grip + engine::Vec2(5.0f, 0.0f), target, 6);
    auto* copy = dynamic_cast<CopyElement*>(start->getNextElement());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy, head->getSelfCopyElement());
    EXPECT_FLOAT_EQ(copy->getElementHeight(), chainHeight);
    EXPECT_EQ(copy->getNextElementPos(), engine::Vec2(0.0f, -chainHeight));
    EXPECT_EQ(copy->getAddToElement(), start);
    // Moving away detaches it.
    slide(target, engine::Vec2(700.0f, 150.0f), 3);
    EXPECT_EQ(start->getNextElement(), nullptr);
    EXPECT_EQ(copy->getCopyPostype(), eCopyPosNone);
    testsupport::touchEnded(engine::Vec2(700.0f, 150.0f));
    step(2);
    EXPECT_EQ(head->getSelfCopyElement(), nullptr);
    EXPECT_EQ(head->getCurState(), eElementStateLoose);
}

// While a block is held over a place, the placeholder there shows the block, faint: the
// frame drawn shows no picture that cannot be drawn.
TEST_F(EditorDrag, ThePlaceholderShowsTheHeldBlockFaintly) {
    ProgrammingScene* scene = openEditor();
    openTab(0);
    ElementBase* start = scene->getNodeBeginElement();
    ElementBase* s = sample("DeltaTimeE");
    ASSERT_NE(s, nullptr);
    const engine::Rect r = blockWorldRect(s);
    const engine::Vec2 from(r.getMinX() + std::min(r.size.width / 2.0f, 60.0f), r.getMidY());
    testsupport::touchBegan(from);
    advance(0.25f);
    testsupport::touchMoved(from + engine::Vec2(5.0f, 0.0f));
    step();
    // Held to the right of the place, so that the placeholder's left part shows beside it.
    const engine::Rect place = blockWorldRect(start);
    const engine::Vec2 held(place.getMinX() + 150.0f, place.getMinY() - 30.0f);
    slide(from + engine::Vec2(5.0f, 0.0f), held, 6);
    auto* copy = dynamic_cast<CopyElement*>(start->getNextElement());
    ASSERT_NE(copy, nullptr) << "no placeholder under the start block";
    step(2);

    const std::set<std::string> missingBefore = engine::render::PictureStore::getInstance()->missingNames();
    const float k = 2.0f;
    const engine::render::SceneRenderer renderer(k);
    const engine::render::Image shown = renderer.renderRunningScene();
    const std::set<std::string> missingAfter = engine::render::PictureStore::getInstance()->missingNames();
    std::vector<std::string> added;
    std::set_difference(missingAfter.begin(), missingAfter.end(), missingBefore.begin(), missingBefore.end(),
                        std::back_inserter(added));
    EXPECT_TRUE(added.empty()) << "drawn as a missing picture: " << (added.empty() ? "" : added.front());
    copy->setVisible(false);
    const engine::render::Image bare = renderer.renderRunningScene();
    copy->setVisible(true);
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(shown.width(), bare.width());

    // Where the placeholder lies clear of the held block and of the open palette, it shows
    // the wait block's orange frame, faint over the canvas.
    ElementBase* dragged = nullptr;
    for (std::vector<engine::Node*> pending{engine::Director::getInstance()->getRunningScene()};
         !pending.empty() && !dragged;) {
        engine::Node* n = pending.back();
        pending.pop_back();
        if (auto* block = dynamic_cast<ElementBase*>(n); block && block->getSelfCopyElement() == copy)
            dragged = block;
        for (engine::Node* child : n->getChildren()) pending.push_back(child);
    }
    ASSERT_NE(dragged, nullptr);
    const engine::Rect box = blockWorldRect(copy);
    const engine::Rect palette = engine::TouchTarget::worldRect(scene->getLvMenu());
    const float right = std::min(box.getMaxX(), blockWorldRect(dragged).getMinX());
    const float left = std::max(box.getMinX(), palette.getMaxX());
    ASSERT_GT(right - left, 10.0f) << "no part of the placeholder shows beside the held block";
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    int pixels = 0, changed = 0, orange = 0;
    for (int y = static_cast<int>((height - box.getMaxY()) * k) + 4;
         y < static_cast<int>((height - box.getMinY()) * k) - 4; ++y) {
        for (int x = static_cast<int>(left * k) + 2; x < static_cast<int>(right * k) - 2; ++x) {
            ++pixels;
            const engine::render::Pixel a = shown.pixel(x, y);
            const engine::render::Pixel b = bare.pixel(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            ++changed;
            if (a.r > a.g + 20 && a.g > a.b && a.r < 200) ++orange;
        }
    }
    ASSERT_GT(pixels, 0);
    EXPECT_GT(changed, pixels / 3) << "the placeholder shows nothing";
    EXPECT_GT(orange, changed / 2) << "the placeholder does not show the wait block";
    testsupport::touchEnded(held);
    step();
}

// Picks a loose block up with finger 0 by its left part (as dragOnCanvas does) and slides
// it until its touch rectangle is centred on `centre`; the finger stays down. Returns the
// finger's point.
engine::Vec2 holdCentredAt(ElementBase* block, engine::Vec2 centre) {
    const engine::Rect r = blockWorldRect(block);
    const engine::Vec2 from(r.getMinX() + r.size.width * 0.2f, r.getMidY());
    testsupport::touchBegan(from);
    for (int i = 1; i <= 5; ++i) {
        testsupport::touchMoved(from + engine::Vec2(static_cast<float>(i), 0.0f));
        testsupport::stepFrames(1);
    }
    const engine::Vec2 grip = from + engine::Vec2(5.0f, 0.0f);
    const engine::Vec2 to = grip + (centre - blockCentre(block));
    for (int i = 1; i <= 6; ++i) {
        testsupport::touchMoved(grip + (to - grip) * (static_cast<float>(i) / 6.0f));
        testsupport::stepFrames(1);
    }
    return to;
}

// The placeholder hanging after `block`, or null.
CopyElement* placeholderAfter(ElementBase* block) {
    auto* copy = dynamic_cast<CopyElement*>(block->getNextElement());
    return copy && copy->getAddToElement() == block ? copy : nullptr;
}

// A block held over two blocks of the program at once goes after the one the walk from the
// start block meets first, the upper one.
TEST_F(EditorDrag, ABlockHeldOverTwoBlocksGoesAfterTheUpperOne) {
    ProgrammingScene* scene = openEditor();
    openTab(0);
    ElementBase* start = scene->getNodeBeginElement();
    ElementBase* held = waitsAndALooseOne(scene, 2);
    ElementBase* upper = start->getNextElement();
    ASSERT_NE(upper, nullptr);
    ElementBase* lower = upper->getNextElement();
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->getCurState(), eElementStateLoose);
    // Centred on the seam between them: half over each (the lower one then makes room).
    const engine::Rect u = blockWorldRect(upper);
    const engine::Rect below = blockWorldRect(lower);
    const engine::Vec2 finger = holdCentredAt(held, engine::Vec2(u.getMidX(), u.getMinY()));
    const engine::Rect h = blockWorldRect(held);
    ASSERT_TRUE(h.intersectsRect(u));
    ASSERT_TRUE(h.intersectsRect(below));
    EXPECT_NE(placeholderAfter(upper), nullptr);
    EXPECT_EQ(placeholderAfter(lower), nullptr);
    testsupport::touchEnded(finger);
    step();
    EXPECT_EQ(upper->getNextElement(), held);
    EXPECT_EQ(held->getNextElement(), lower);
}

// While one finger holds a block, a second finger adds a block at the end of the program
// under it: the next move of the held block sees the new one, and only then.
TEST_F(EditorDrag, AHeldBlockSeesABlockAnotherFingerAddsUnderIt) {
    ProgrammingScene* scene = openEditor();
    openTab(0);
    ElementBase* start = scene->getNodeBeginElement();
    ElementBase* held = waitsAndALooseOne(scene, 1);
    ElementBase* last = start->getLastElement();
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->getCurState(), eElementStateLoose);
    // One block's height below the place after the last block: clear of every block.
    const engine::Rect l = blockWorldRect(last);
    const engine::Vec2 finger =
        holdCentredAt(held, engine::Vec2(l.getMidX(), l.getMinY() - l.size.height * 1.3f));
    ASSERT_FALSE(blockWorldRect(held).intersectsRect(l));
    EXPECT_EQ(last->getNextElement(), nullptr);
    // The second finger brings a block from the palette to the end of the program.
    dragFromPalette("DeltaTimeE", under(last), 1);
    ElementBase* added = last->getNextElement();
    ASSERT_NE(added, nullptr);
    ASSERT_NE(added, held);
    ASSERT_TRUE(blockWorldRect(held).intersectsRect(blockWorldRect(added)));
    EXPECT_EQ(placeholderAfter(added), nullptr) << "nothing shows before the held block moves";
    testsupport::touchMoved(finger + engine::Vec2(1.0f, 0.0f));
    step();
    EXPECT_NE(placeholderAfter(added), nullptr);
    testsupport::touchEnded(finger + engine::Vec2(1.0f, 0.0f));
    step();
    EXPECT_EQ(added->getNextElement(), held);
}

// A second finger pans the canvas under a held block: the block goes with the canvas, and
// where it snaps is where it stands among the blocks, not where the program stood on the
// screen before.
TEST_F(EditorDrag, PanningUnderAHeldBlockKeepsWhereItSnaps) {
    ProgrammingScene* scene = openEditor();
    openTab(0);
    ElementBase* start = scene->getNodeBeginElement();
    ElementBase* held = waitsAndALooseOne(scene, 1);
    ElementBase* last = start->getLastElement();
    ASSERT_NE(held, nullptr);
    const engine::Rect l = blockWorldRect(last);
    const float rise = l.size.height * 2.0f;
    // Two blocks' height below the place after the last block.
    engine::Vec2 finger =
        holdCentredAt(held, engine::Vec2(l.getMidX(), l.getMinY() - l.size.height * 0.3f - rise));
    ASSERT_EQ(last->getNextElement(), nullptr);
    // The second finger, on the open canvas, lifts everything by that much.
    const engine::Vec2 open(820.0f, 120.0f);
    testsupport::touchBegan(open, 1);
    testsupport::touchMoved(open + engine::Vec2(0.0f, rise), 1);
    step();
    testsupport::touchEnded(open + engine::Vec2(0.0f, rise), 1);
    step();
    ASSERT_NEAR(blockWorldRect(last).getMinY(), l.getMinY() + rise, 1e-3f) << "the canvas was panned";
    // The held block now stands on the screen where the place after the last block was.
    testsupport::touchMoved(finger + engine::Vec2(1.0f, 0.0f));
    step();
    EXPECT_EQ(last->getNextElement(), nullptr);
    // Up by the same height among the blocks: there it is.
    finger += engine::Vec2(1.0f, rise);
    testsupport::touchMoved(finger);
    step();
    EXPECT_NE(placeholderAfter(last), nullptr);
    testsupport::touchEnded(finger);
    step();
    EXPECT_EQ(last->getNextElement(), held);
}

// A data block held over a parameter socket and a comparison held over an if block's slot
// show their placeholder there, take it away when they leave, and go there when let go.
TEST_F(EditorDrag, DataAndConditionBlocksShowTheirPlaceholderOverASocketAndASlot) {
    struct Case {
        const char* name;
        int holderTab;
        const char* holder;
        int heldTab;
        const char* held;
    };
    const Case cases[] = {
        {"a variable over an assignment's value", 4, "VarAssignmentE", 1, "VariableE"},
        {"a comparison over an if block's slot", 2, "ConditionE2", 2, "ConContainE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgrammingScene* scene = openEditor();
        engine::Node* canvas = scene->getNodeProgrammingBg();
        ElementBase* start = scene->getNodeBeginElement();
        ASSERT_NE(openTab(c.holderTab), nullptr);
        dragFromPalette(c.holder, under(start));
        ElementBase* holder = start->getNextElement();
        ASSERT_NE(holder, nullptr);
        ASSERT_EQ(holder->getElementType(), c.holder);
        // Where the held block goes: the slot, or the value socket.
        const bool condition = holder->getDefaultConElement() != nullptr;
        engine::Node* place = condition ? static_cast<engine::Node*>(holder->getDefaultConElement())
                                        : holder->getMapDefaulNode().find("VarAssValue")->second;
        ASSERT_NE(place, nullptr);
        const engine::Rect box =
            condition ? blockWorldRect(holder->getDefaultConElement())
                      : place->getParent()->getNodeToWorldTransform().applyToRect(place->getBoundingBox());
        const engine::Vec2 spot(box.getMidX(), box.getMidY());

        // Taken from the palette and held, its middle brought over the place.
        if (c.heldTab != c.holderTab) ASSERT_NE(openTab(c.heldTab), nullptr);
        ElementBase* s = sample(c.held);
        ASSERT_NE(s, nullptr);
        const engine::Rect r = blockWorldRect(s);
        const engine::Vec2 from(r.getMinX() + std::min(r.size.width / 2.0f, 60.0f), r.getMidY());
        testsupport::touchBegan(from);
        advance(0.25f);
        engine::Vec2 finger = from + engine::Vec2(5.0f, 0.0f);
        testsupport::touchMoved(finger);
        step();
        auto* held = dynamic_cast<ElementBase*>(canvas->getChildren().back());
        ASSERT_NE(held, nullptr);
        ASSERT_EQ(held->getElementType(), c.held);
        ASSERT_EQ(held->getCurState(), eElementStateDragging);
        const engine::Vec2 over = finger + (spot - blockCentre(held));
        slide(finger, over, 6);
        auto* copy = dynamic_cast<CopyElement*>(held->getSelfCopyElement());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getAddToElement(), place);
        EXPECT_EQ(copy->getParent(), place->getParent());
        // Away over the open canvas: the placeholder goes.
        const engine::Vec2 away = over + engine::Vec2(0.0f, -box.size.height * 4.0f);
        slide(over, away, 4);
        EXPECT_EQ(copy->getAddToElement(), nullptr);
        EXPECT_EQ(copy->getParent(), nullptr);
        // Back, and let go.
        slide(away, over, 4);
        EXPECT_EQ(copy->getAddToElement(), place);
        testsupport::touchEnded(over);
        step();
        if (condition) {
            EXPECT_EQ(holder->getConditionElement(), held);
        } else {
            EXPECT_EQ(holder->pluggedBlock("VarAssValue"), held);
        }
        EXPECT_EQ(held->getCurState(), eElementStateProgram);
    }
}

TEST_F(EditorDrag, ABlockDroppedOnALooseGroupStaysLoose) {
    ProgrammingScene* scene = openEditor();
    openTab(0);
    dragFromPalette("DeltaTimeE", engine::Vec2(700.0f, 250.0f));
    ElementBase* loose = dynamic_cast<ElementBase*>(scene->getNodeProgrammingBg()->getChildren().back());
    ASSERT_NE(loose, nullptr);
    ASSERT_EQ(loose->getCurState(), eElementStateLoose);
    dragFromPalette("DeltaTimeE", under(loose));
    EXPECT_EQ(loose->getNextElement(), nullptr);
    EXPECT_EQ(scene->getNodeProgrammingBg()->getChildrenCount(), 3u);
}

TEST_F(EditorDrag, DroppingOnTheDeleteAreaDestroysTheChain) {
    ProgrammingScene* scene = openEditor();
    openTab(0);
    ElementBase* start = scene->getNodeBeginElement();
    dragFromPalette("DeltaTimeE", under(start));
    dragFromPalette("DeltaTimeE", under(start->getLastElement()));
    ASSERT_EQ(chain(start).size(), 2u);
    ElementBase* first = start->getNextElement();
    first->retain();
    const engine::Rect area = scene->getNodeDeleteElement()->getBoundingBox();
    const engine::Vec2 top(area.getMidX() + 100.0f, area.getMidY());
    // Left half, so both go (clear of the open palette, which covers the canvas's left edge);
    // the basket blinks while the block is over it.
    const engine::Rect r = blockWorldRect(first);
    const engine::Vec2 grip(r.getMinX() + r.size.width * 0.2f, r.getMidY());
    testsupport::touchBegan(grip);
    for (int i = 1; i <= 5; ++i) {
        testsupport::touchMoved(grip + engine::Vec2(static_cast<float>(i), 0.0f));
        step();
    }
    slide(grip + engine::Vec2(5.0f, 0.0f), top, 6);
    engine::Node* basket = scene->getNodeDeleteElement()->getChildByName("img_basket");
    EXPECT_NE(basket->getActionByTag(ProgrammingScene::kDeleteActionTag), nullptr);
    testsupport::touchEnded(top);
    step();
    EXPECT_EQ(basket->getActionByTag(ProgrammingScene::kDeleteActionTag), nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(start->getNextElement(), nullptr);
    EXPECT_EQ(scene->getNodeProgrammingBg()->getChildrenCount(), 1u);
    first->release();
}

TEST_F(EditorDrag, ALoopTakesABlockIntoItsBodyAndTheStartBlockNeverMoves) {
    ProgrammingScene* scene = openEditor();
    ElementBase* start = scene->getNodeBeginElement();
    const engine::Vec2 before = start->getPosition();
    openTab(3);
    dragFromPalette("LoopE", under(start));
    auto* loop = dynamic_cast<LoopElement*>(start->getNextElement());
    ASSERT_NE(loop, nullptr);
    openTab(0);
    // Over the lower edge of the loop's header, clear of the start block: the body head.
    engine::Node* mouth = loop->findChildByName("img_loopFrame1");
    ASSERT_NE(mouth, nullptr);
    const engine::Rect box = mouth->getBoundingBox();
    const engine::Vec2 edge =
        mouth->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMinY()));
    dragFromPalette("DeltaTimeE", edge - engine::Vec2(0.0f, 10.0f));
    ASSERT_NE(loop->getCenterElement1(), nullptr);
    EXPECT_EQ(loop->getCenterElement1()->getElementType(), "DeltaTimeE");
    EXPECT_EQ(loop->getCenterElement1()->getProCenterElement1(), loop);
    // Touching the start block moves the canvas, not the block.
    const engine::Vec2 canvasAt = scene->getNodeProgrammingBg()->getPosition();
    dragOnCanvas(start, true, engine::Vec2(600.0f, 100.0f));
    EXPECT_EQ(start->getPosition(), before);
    EXPECT_NE(scene->getNodeProgrammingBg()->getPosition(), canvasAt);
    EXPECT_EQ(start->getParent(), scene->getNodeProgrammingBg());
}

// A new user's first loop, taken from the palette and dropped under the start block at
// the zoom the editor opens with: its value field lies on the screen, clear of the Run
// button and of the zoom, reset and clear buttons.
TEST_F(EditorDrag, AFirstLoopsValueFieldIsClearOfTheCanvasButtons) {
    ProgrammingScene* scene = openEditor();
    ElementBase* start = scene->getNodeBeginElement();
    openTab(3);
    dragFromPalette("LoopE", under(start));
    auto* loop = dynamic_cast<LoopElement*>(start->getNextElement());
    ASSERT_NE(loop, nullptr);
    openTab(3);  // closed again, as the user leaves it
    engine::Node* field = loop->findChildByName("btn_inputBg");
    ASSERT_NE(field, nullptr);
    const engine::Rect box = engine::TouchTarget::worldRect(field);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    EXPECT_TRUE(engine::Rect(origin.x, origin.y, visible.width, visible.height)
                    .containsPoint(engine::Vec2(box.getMaxX(), box.getMaxY())))
        << "field ends at " << box.getMaxX() << "," << box.getMaxY();
    for (const char* name : {"btn_start", "btn_add", "btn_minus", "btn_resetPos", "btn_clear", "btn_more"}) {
        engine::Node* button = testsupport::findNode(name);
        ASSERT_NE(button, nullptr) << name;
        const engine::Rect tool = engine::TouchTarget::worldRect(button);
        EXPECT_FALSE(tool.intersectsRect(box))
            << name << " at " << tool.origin.x << "," << tool.origin.y << ", field at " << box.origin.x << ","
            << box.origin.y << " " << box.size.width << "x" << box.size.height;
    }
}

TEST_F(EditorDrag, ZoomButtonsClampAndKeepTheZoomCentre) {
    ProgrammingScene* scene = openEditor();
    engine::Node* canvas = scene->getNodeProgrammingBg();
    canvas->setScale(2.9f);
    const engine::Vec2 c = scene->getZoomCentre();
    const engine::Vec2 p = canvas->getPosition();
    ASSERT_TRUE(tapButton("btn_add"));
    EXPECT_FLOAT_EQ(canvas->getScale(), 3.0f);
    EXPECT_NEAR(canvas->getPositionX(), c.x + (p.x - c.x) * 3.0f / 2.9f, 1e-3);
    ASSERT_TRUE(tapButton("btn_add"));
    EXPECT_FLOAT_EQ(canvas->getScale(), 3.0f);
    canvas->setScale(0.4f);
    ASSERT_TRUE(tapButton("btn_minus"));
    EXPECT_NEAR(canvas->getScale(), 0.3f, 1e-6);
    ASSERT_TRUE(tapButton("btn_minus"));
    EXPECT_NEAR(canvas->getScale(), 0.3f, 1e-6);
    // Reset keeps the zoom.
    canvas->setPosition(engine::Vec2(10.0f, 10.0f));
    ASSERT_TRUE(tapButton("btn_resetPos"));
    EXPECT_EQ(canvas->getPosition(), scene->getCanvasHome());
    EXPECT_NEAR(canvas->getScale(), 0.3f, 1e-6);
}

TEST_F(EditorDrag, OneFingerPansTwoFingersPinch) {
    ProgrammingScene* scene = openEditor();
    engine::Node* canvas = scene->getNodeProgrammingBg();
    const engine::Vec2 p = canvas->getPosition();
    // An empty spot of the canvas.
    const engine::Vec2 a(600.0f, 200.0f);
    testsupport::touchBegan(a);
    testsupport::touchMoved(a + engine::Vec2(30.0f, -10.0f));
    testsupport::touchEnded(a + engine::Vec2(30.0f, -10.0f));
    EXPECT_NEAR(canvas->getPositionX(), p.x + 30.0f, 1e-3);
    EXPECT_NEAR(canvas->getPositionY(), p.y - 10.0f, 1e-3);
    EXPECT_FLOAT_EQ(canvas->getScale(), 1.5f);
    // Apart by 100: the scale goes up by 1.
    const engine::Vec2 b(700.0f, 200.0f);
    testsupport::sendTouches(engine::EventTouch::EventCode::BEGAN, {0, 1}, {a, b});
    testsupport::sendTouches(engine::EventTouch::EventCode::MOVED, {0, 1},
                             {a - engine::Vec2(50.0f, 0.0f), b + engine::Vec2(50.0f, 0.0f)});
    EXPECT_NEAR(canvas->getScale(), 2.5f, 1e-4);
    // Far apart: capped at 3.
    testsupport::sendTouches(engine::EventTouch::EventCode::MOVED, {0, 1},
                             {a - engine::Vec2(200.0f, 0.0f), b + engine::Vec2(200.0f, 0.0f)});
    EXPECT_NEAR(canvas->getScale(), 3.0f, 1e-4);
    testsupport::sendTouches(engine::EventTouch::EventCode::ENDED, {0, 1},
                             {a - engine::Vec2(200.0f, 0.0f), b + engine::Vec2(200.0f, 0.0f)});
}

// True when the scene draws the node after the other one: of the two branches that hold
// them, the node's has the higher order, or the same and came later.
bool drawnAfter(const engine::Node* node, const engine::Node* other) {
    std::vector<const engine::Node*> up;
    for (const engine::Node* n = other; n; n = n->getParent()) up.push_back(n);
    const engine::Node* branch = node;
    for (const engine::Node* n = node->getParent(); n; branch = n, n = n->getParent()) {
        const auto at = std::find(up.begin(), up.end(), n);
        if (at == up.end()) continue;
        if (at == up.begin()) return true;  // the other holds the node
        const engine::Node* otherBranch = *(at - 1);
        if (branch->getLocalZOrder() != otherBranch->getLocalZOrder())
            return branch->getLocalZOrder() > otherBranch->getLocalZOrder();
        return branch->getOrderOfArrival() > otherBranch->getOrderOfArrival();
    }
    return false;
}

TEST_F(EditorDrag, CanvasToolsAreDrawnOverTheBlocksPannedUnderThem) {
    ProgrammingScene* scene = openEditor();
    ElementBase* start = scene->getNodeBeginElement();
    for (const char* name : {"btn_add", "btn_minus", "btn_resetPos", "btn_clear"}) {
        SCOPED_TRACE(name);
        engine::Node* tool = testsupport::findNode(name);
        ASSERT_NE(tool, nullptr);
        // A finger pans the canvas from an empty spot until the start block lies on the tool.
        const engine::Rect block = blockWorldRect(start);
        const engine::Rect button = engine::TouchTarget::worldRect(tool);
        const engine::Vec2 shift =
            engine::Vec2(button.getMidX(), button.getMidY()) - engine::Vec2(block.getMidX(), block.getMidY());
        const engine::Vec2 a(600.0f, 200.0f);
        testsupport::touchBegan(a);
        testsupport::touchMoved(a + shift);
        testsupport::touchEnded(a + shift);
        ASSERT_TRUE(blockWorldRect(start).intersectsRect(button));
        EXPECT_TRUE(drawnAfter(tool, start));
        ASSERT_TRUE(tapButton("btn_resetPos"));
    }
}

TEST_F(EditorDrag, ClearKeepsTheProgramAndRemovesLooseChains) {
    ProgrammingScene* scene = openEditor();
    openTab(0);
    ElementBase* start = scene->getNodeBeginElement();
    dragFromPalette("DeltaTimeE", under(start));
    dragFromPalette("DeltaTimeE", engine::Vec2(700.0f, 250.0f));
    ASSERT_EQ(scene->getNodeProgrammingBg()->getChildrenCount(), 2u);
    ASSERT_TRUE(tapButton("btn_clear"));
    EXPECT_EQ(scene->getNodeProgrammingBg()->getChildrenCount(), 1u);
    EXPECT_EQ(chain(start), std::vector<std::string>{"DeltaTimeE"});
}

TEST_F(EditorDrag, HideAndShowSlideThePaletteByItsWidth) {
    ProgrammingScene* scene = openEditor();
    engine::Node* menu = scene->getLvMenu()->getParent();
    const float x = menu->getPositionX();
    const float width = scene->getLvMenu()->getContentSize().width;
    engine::Node* button = menu->getChildByName("Button_1");
    ASSERT_TRUE(tap(button));
    // A second touch during the slide is ignored.
    tap(button);
    advance(0.4f);
    EXPECT_NEAR(menu->getPositionX(), x - width, 1e-3);
    EXPECT_FALSE(scene->getIsMenuShown());
    tap(button);
    advance(0.4f);
    EXPECT_NEAR(menu->getPositionX(), x, 1e-3);
    EXPECT_TRUE(scene->getIsMenuShown());
}

}  // namespace

namespace {

TEST_F(EditorDrag, TakingTheLoopThatHeadsALooseChainLeavesTheRestInPlace) {
    ProgrammingScene* scene = openEditor();
    engine::Node* canvas = scene->getNodeProgrammingBg();
    ElementBase* loop = ElementBase::createWithType("LoopE");
    ASSERT_NE(loop, nullptr);
    // On the screen, right of the start block's chain.
    loop->setPosition(canvas->convertToNodeSpace(engine::Vec2(250.0f, 300.0f)));
    canvas->addChild(loop);
    ElementBase* wait = ElementBase::createWithType("DeltaTimeE");
    loop->getNextElement()->insertAfter(wait);
    loop->setAllCurState(eElementStateLoose);
    step();
    const engine::Rect before = blockWorldRect(wait);

    // The right half takes the loop (with its end) alone.
    dragOnCanvas(loop, true, engine::Vec2(700.0f, 200.0f));
    ASSERT_EQ(loop->getNextElement()->getNextElement(), nullptr);
    EXPECT_EQ(wait->getParent(), canvas);
    const engine::Rect after = blockWorldRect(wait);
    EXPECT_NEAR(after.getMinX(), before.getMinX(), 0.5f);
    EXPECT_NEAR(after.getMinY(), before.getMinY(), 0.5f);
}

}  // namespace

namespace {

TEST_F(EditorDrag, EveryNameThePaletteAndTheHelpListUseIsABlockRow) {
    const auto isBlock = [](const std::string& name) {
        return findBlockRow(name) != nullptr ||
               (findBoardRow() != nullptr && ProgrammingData::getInstance()->getMapBoardS().count(name) != 0);
    };
    IsDevelopmentBoard = true;
    ProgrammingScene* scene = openEditor();
    IsDevelopmentBoard = false;
    ASSERT_EQ(scene->getMenuGroups().size(), 6u) << "the board tab is there";
    for (int model : {0, 1}) {
        scene->changeProgarmModel(model);
        for (const ElementGroup& group : scene->getMenuGroups()) {
            for (const std::string& name : group.vecElementType) EXPECT_TRUE(isBlock(name)) << name;
        }
    }
    for (const InstructModelLayer::HelpRow& row : InstructModelLayer::blockHelpRows()) {
        EXPECT_TRUE(isBlock(row.type)) << row.type;
    }
}

// A second finger acts on the screen while the first holds a block over the program, its
// placeholder standing in the chain: the program the screen then compiles, runs or keeps
// is the one under the start block without the placeholder.
class EditorHeldBlock : public EditorDrag {
protected:
    // Start -> wait -> wait; the first finger takes the second wait alone (its right half)
    // and holds it where it was, so its placeholder shows after the first wait.
    void holdTheSecondWait() {
        scene_ = openEditor();
        openTab(0);
        start_ = scene_->getNodeBeginElement();
        dragFromPalette("DeltaTimeE", under(start_));
        dragFromPalette("DeltaTimeE", under(start_->getLastElement()));
        openTab(0);  // closed again: the palette keeps clear of the program
        first_ = start_->getNextElement();
        ASSERT_NE(first_, nullptr);
        held_ = first_->getNextElement();
        ASSERT_NE(held_, nullptr);
        first_->setValue("time", "2");
        const engine::Rect r = blockWorldRect(held_);
        finger_ = engine::Vec2(r.getMaxX() - r.size.width * 0.2f, r.getMidY());
        testsupport::touchBegan(finger_, 0);
        for (int i = 1; i <= 5; ++i) {
            testsupport::touchMoved(finger_ + engine::Vec2(static_cast<float>(i), 0.0f), 0);
            step();
        }
        const engine::Vec2 grip = finger_ + engine::Vec2(5.0f, 0.0f);
        finger_ = grip + engine::Vec2(3.0f, 3.0f);
        slide(grip, finger_, 3, 0);
        ASSERT_EQ(held_->getCurState(), eElementStateDragging);
        ASSERT_NE(placeholderAfter(first_), nullptr) << "the placeholder shows after the first wait";
    }
    ProgrammingScene* scene_ = nullptr;
    ElementBase* start_ = nullptr;
    ElementBase* first_ = nullptr;
    ElementBase* held_ = nullptr;
    engine::Vec2 finger_;
};

TEST_F(EditorHeldBlock, ClearTappedByASecondFingerTakesTheHeldBlockAndItsPlaceholder) {
    connect();
    holdTheSecondWait();
    ASSERT_TRUE(tap(testsupport::findNode("btn_clear"), 1));
    step();
    EXPECT_EQ(chain(start_), std::vector<std::string>{"DeltaTimeE"}) << "no placeholder is left behind";
    EXPECT_EQ(scene_->getNodeProgrammingBg()->getChildrenCount(), 1u);
    EXPECT_FALSE(scene_->getNodeDeleteElement()->isVisible()) << "the screen as after a drop";
    testsupport::touchMoved(finger_ + engine::Vec2(10.0f, 0.0f), 0);
    step();
    testsupport::touchEnded(finger_ + engine::Vec2(10.0f, 0.0f), 0);
    step();
    EXPECT_EQ(chain(start_), std::vector<std::string>{"DeltaTimeE"});

    ASSERT_TRUE(tap(scene_->getRunButton()));
    run(3.0);
    EXPECT_EQ(dialogText(), "");
    EXPECT_TRUE(scene_->getIsRunning());
    EXPECT_EQ(kept().instructions.size(), 3u) << "start, the wait, the end";
}

TEST_F(EditorHeldBlock, RunTappedByASecondFingerSendsTheProgramWithoutThePlaceholder) {
    connect();
    holdTheSecondWait();
    ASSERT_TRUE(tap(scene_->getRunButton(), 1));
    run(3.0);
    EXPECT_EQ(dialogText(), "");
    ASSERT_TRUE(scene_->getIsRunning());
    const auto whileHeld = kept().instructions;
    EXPECT_EQ(whileHeld.size(), 3u) << "start, the first wait, the end";

    // Let go on the open canvas, stop, run again: the same program goes out.
    const engine::Vec2 open(720.0f, 150.0f);
    slide(finger_, open, 6, 0);
    testsupport::touchEnded(open, 0);
    step();
    ASSERT_EQ(chain(start_), std::vector<std::string>{"DeltaTimeE"});
    ASSERT_TRUE(tap(scene_->getRunButton()));
    run(1.0);
    ASSERT_FALSE(scene_->getIsRunning());
    ASSERT_TRUE(tap(scene_->getRunButton()));
    run(3.0);
    ASSERT_TRUE(scene_->getIsRunning());
    EXPECT_EQ(kept().instructions, whileHeld);
}

}  // namespace
