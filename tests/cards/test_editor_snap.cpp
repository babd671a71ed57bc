// Where a dragged card snaps, the marker shown there, the drop, duplicate links and the
// growing canvas. Cards are drawn at 1.5 times their layout: a plain card at (100, 500)
// has its 180 x 40 body picture between world x 100..370 and y 440..500, so a point p of
// the picture's own space lies at (100, 440) + 1.5 p.
#include "EditorTestKit.h"
#include "cards/CardDocument.h"
#include "cards/ElementMenu.h"
#include "cards/ElementSign.h"
#include "engine/Director.h"

#include <algorithm>
#include <string>

using cardtest::EditorTest;

namespace {

class SnapTest : public EditorTest {
protected:
    // Drags `card` so that its reference point is at p of `target`'s first picture.
    void dragTo(ElementUnit* card, const engine::Vec2& p, const engine::Vec2& pictureOrigin = {100, 440}) {
        card->setPosition(pictureOrigin + engine::Vec2(1.5f * p.x, 1.5f * p.y));
        op()->setSelectElementUnit(card);
        op()->detectUpdate(0);
    }
};

TEST_F(SnapTest, BelowAndAboveBandsOfAPlainCard) {
    struct Row {
        const char* what;
        engine::Vec2 p;
        bool found;
        eMoveType type;
    };
    const Row rows[] = {
        {"inside the body", {10, 20}, true, MoveTypeBelow},
        {"just inside the lower edge of the band", {-50, -9}, true, MoveTypeBelow},
        {"below the band", {-50, -11}, false, MoveTypeBelow},
        {"left of the band", {-56, 0}, false, MoveTypeBelow},
        {"inside the right edge of the band", {179, 0}, true, MoveTypeBelow},
        {"right of the band", {181, 0}, false, MoveTypeBelow},
        {"above the body, chain head", {10, 45}, true, MoveTypeAbove},
        {"above the band above", {10, 81}, false, MoveTypeBelow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testsupport::resetAppSingletons();
        op()->setCruProgrammingGameScene(&fake);
        ElementNormal* target = placed(12, {100, 500});
        ElementNormal* dragged = placed(21, {600, 100});
        dragTo(dragged, row.p);
        EXPECT_EQ(op()->getIsShowSign(), row.found);
        if (!row.found) continue;
        EXPECT_EQ(op()->getMoveType(), row.type);
        EXPECT_EQ(op()->getDetectElementUnit(), target);
        ASSERT_NE(op()->getElementSign(), nullptr);
        EXPECT_EQ(op()->getElementSign()->getIndex(), 21);
        EXPECT_EQ(op()->getElementSign()->getOpacity(), 50);
    }
}

TEST_F(SnapTest, TheBandAboveOnlyHeadsAChain) {
    ElementNormal* head = placed(2, {100, 700});
    ElementNormal* target = placed(12, {100, 500});
    head->addChildrenElement(target);  // the target has a parent now
    ElementNormal* dragged = placed(21, {600, 100});
    dragTo(dragged, {10, 45});
    EXPECT_FALSE(op()->getIsShowSign());
}

TEST_F(SnapTest, AConditionGoesOnlyIntoTheCentre) {
    ElementNormal* test = placed(4, {100, 500});
    ElementNormal* compare = placed(19, {600, 100});
    dragTo(compare, {100, 20});
    EXPECT_TRUE(op()->getIsShowSign());
    EXPECT_EQ(op()->getMoveType(), MoveTypeCentre);
    EXPECT_EQ(op()->getDetectElementUnit(), test);
    // The marker stands in the slot; the true card is hidden meanwhile.
    ElementUnit* builtIn = nullptr;
    EXPECT_EQ(test->getChildrenCentr(), op()->getElementSign());
    // Away from the slot there is no link at all, and the true card comes back.
    dragTo(compare, {100, 50});
    EXPECT_FALSE(op()->getIsShowSign());
    builtIn = test->getChildrenCentr();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(builtIn->getIndex(), 8);
    EXPECT_TRUE(builtIn->isVisible());
}

TEST_F(SnapTest, ADropLinksTheCardWhereTheMarkerStood) {
    ElementNormal* target = placed(12, {100, 500});
    ElementNormal* after = placed(2);
    target->addChildrenElement(after);
    target->orderChildren();
    ElementNormal* dragged = placed(21, {600, 100});
    dragTo(dragged, {10, 20});
    // The marker opens the gap: the card after the target moves down one card.
    EXPECT_EQ(after->getPosition(), engine::Vec2(100, 380));
    ASSERT_TRUE(op()->moveToTarget());
    EXPECT_EQ(target->getChildrenBottom(), dragged);
    EXPECT_EQ(dragged->getChildrenBottom(), after);
    EXPECT_EQ(after->getElementParent(), dragged);
    EXPECT_EQ(dragged->getPosition(), engine::Vec2(100, 440));
    EXPECT_EQ(after->getPosition(), engine::Vec2(100, 380));
    EXPECT_FALSE(op()->getIsShowSign());
    EXPECT_EQ(op()->getElementSign(), nullptr);
    // Nothing to drop on without a marker.
    EXPECT_FALSE(op()->moveToTarget());
}

TEST_F(SnapTest, ADropIntoALoopMouth) {
    ElementNormal* loop = placed(7, {100, 500});
    ElementNormal* dragged = placed(12, {600, 100});
    // The loop's top bar: 180 x 40 from world (100, 440).
    dragTo(dragged, {20, 10});
    EXPECT_TRUE(op()->getIsGroupDetect());
    EXPECT_EQ(op()->getDetectElementImage(), loop->getElementImages()[0]);
    ASSERT_TRUE(op()->moveToTarget());
    EXPECT_EQ(loop->getElementImages()[0]->getChildrenElement(), dragged);
    EXPECT_EQ(dragged->getElementParent(), loop);
    EXPECT_EQ(dragged->getAnnexImage(), loop->getElementImages()[0]);
    loop->orderChildren();
    EXPECT_EQ(dragged->getPosition(), engine::Vec2(121, 440));
    EXPECT_FLOAT_EQ(loop->getImageSize().height, 1.5f * (40 + 16 + 40));
}

TEST_F(SnapTest, TheEarlierCardKeepsADuplicateLink) {
    ElementNormal* a = placed(12);
    ElementNormal* b = placed(2);
    ElementNormal* x = placed(21);
    a->setChildrenBottom(x);
    b->setChildrenBottom(x);
    op()->resetElementCollapse();
    EXPECT_EQ(a->getChildrenBottom(), x);
    EXPECT_EQ(b->getChildrenBottom(), nullptr);
    EXPECT_EQ(x->getElementParent(), a);
}

TEST_F(SnapTest, TheCanvasGrowsUnderALongProgramAndNeverShrinks) {
    ElementNormal* begin = placed(1, {100, 480});
    op()->setStartElement(begin);
    std::vector<ElementUnit*> cards{begin};
    for (int i = 0; i < 6; ++i) cards.push_back(placed(12));
    chain(cards);
    begin->orderChildren();
    // Seven cards of 60: 420 > 500 - 0.45 x 540 = 257, so 420 + 243 = 663 high.
    op()->changeScrollViewSize();
    EXPECT_FLOAT_EQ(fake.scroll->getInnerContainerSize().height, 663);
    EXPECT_FLOAT_EQ(fake.scroll->getInnerContainerPosition().y, -163);
    EXPECT_EQ(begin->getPosition(), engine::Vec2(100, 643));
    EXPECT_EQ(cards.back()->getPosition(), engine::Vec2(100, 283));
    // 420 is not above 663 - 243: no change; a shorter program does not shrink it.
    op()->changeScrollViewSize();
    EXPECT_FLOAT_EQ(fake.scroll->getInnerContainerSize().height, 663);
    cards[1]->removeFromParentElement();
    op()->changeScrollViewSize();
    EXPECT_FLOAT_EQ(fake.scroll->getInnerContainerSize().height, 663);
}

TEST_F(SnapTest, ALoopDraggedWithItsCardsShowsCopiesOfThem) {
    ElementNormal* target = placed(12, {100, 500});
    ElementNormal* loop = placed(7, {600, 400});
    ElementNormal* one = placed(12);
    ElementNormal* two = placed(21);
    ElementNormal* after = placed(2);
    slot(loop, 0, one);
    one->addChildrenElement(two);
    loop->addChildrenElement(after);
    loop->orderChildren();
    dragTo(loop, {10, 20});
    ElementSign* sign = op()->getElementSign();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->getChildrenCount(), 1u + 3u);  // its layout root and three copies
    EXPECT_EQ(sign->getImageSize().height, loop->getElementSizeAndChildren().height);
    EXPECT_EQ(target->getChildrenBottom(), sign);
}

TEST_F(SnapTest, AHeldCardIsDraggedByTouchesAndSnapsBelowTheStartCard) {
    ElementNormal* begin = placed(1, {100, 500});
    op()->setStartElement(begin);
    ElementNormal* loose = placed(12, {300, 200});
    testsupport::touchBegan({400, 170});
    advance(ElementNormal::kHoldSeconds + 0.05f);
    testsupport::touchMoved({300, 290});
    testsupport::touchMoved({210, 400});
    EXPECT_TRUE(fake.zoneShown);
    EXPECT_TRUE(op()->getIsShowSign());
    testsupport::touchEnded({210, 400});
    EXPECT_EQ(begin->getChildrenBottom(), loose);
    EXPECT_EQ(loose->getPosition(), engine::Vec2(100, 440));
    EXPECT_FALSE(fake.zoneShown);
    EXPECT_FALSE(loose->getIsGrey());
}

TEST_F(SnapTest, AQuickTouchNeverMovesACard) {
    ElementNormal* loose = placed(12, {300, 200});
    testsupport::touchBegan({400, 170});
    advance(0.1f);
    testsupport::touchMoved({300, 300});
    testsupport::touchEnded({300, 300});
    EXPECT_EQ(loose->getPosition(), engine::Vec2(300, 200));
}

TEST_F(SnapTest, ADropOnTheShownDeleteZoneDeletesTheCardButNeverTheStartCard) {
    ElementNormal* begin = placed(1, {100, 500});
    op()->setStartElement(begin);
    ElementNormal* loose = placed(12, {300, 200});
    ElementNormal* below = placed(21);
    loose->addChildrenElement(below);
    loose->orderChildren();
    // Grabbed in the left third: the card below travels along.
    testsupport::touchBegan({320, 170});
    advance(ElementNormal::kHoldSeconds + 0.05f);
    testsupport::touchMoved({500, 100});
    testsupport::touchMoved({850, 100});
    testsupport::touchEnded({850, 100});
    const std::vector<ElementUnit*>& listed = op()->getElementUnits();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], begin);
    begin->deleteSelf();
    EXPECT_EQ(begin->getParent(), fake.canvas);
}

// A card that snapped into the program and is then released over the delete zone goes
// alone: the cards it would have been linked above stay in the program.
TEST_F(SnapTest, ACardSnappedAndReleasedOnTheDeleteZoneGoesAloneAndTheProgramStays) {
    ElementNormal* begin = placed(1, {600, 500});
    op()->setStartElement(begin);
    ElementNormal* first = placed(12);
    ElementNormal* second = placed(21);
    begin->addChildrenElement(first);
    first->addChildrenElement(second);
    begin->orderChildren();
    // Held here, so that a deleted card is still there to be looked at.
    first->retain();
    second->retain();
    ElementNormal* loose = placed(12, {300, 200});
    // Grabbed right of its left third, 220 right of and 30 below its corner.
    testsupport::touchBegan({520, 170});
    advance(ElementNormal::kHoldSeconds + 0.05f);
    testsupport::touchMoved({600, 250});
    testsupport::touchMoved({850, 440});  // the corner at (630, 470): on the start card's body
    ASSERT_TRUE(fake.zoneShown);
    ASSERT_TRUE(op()->getIsShowSign());
    ASSERT_EQ(op()->getDetectElementUnit(), begin);
    testsupport::touchEnded({850, 440});  // inside the delete zone (800..960)
    step();
    EXPECT_EQ(begin->getChildrenBottom(), first);
    EXPECT_EQ(first->getChildrenBottom(), second);
    EXPECT_EQ(second->getChildrenBottom(), nullptr);
    const std::vector<ElementUnit*>& listed = op()->getElementUnits();
    EXPECT_EQ(listed, (std::vector<ElementUnit*>{begin, first, second}));
    int onCanvas = 0;
    for (engine::Node* child : fake.canvas->getChildren()) {
        EXPECT_NE(child, loose);
        onCanvas += dynamic_cast<ElementUnit*>(child) != nullptr;
    }
    EXPECT_EQ(onCanvas, 3);
    EXPECT_EQ(op()->getElementSign(), nullptr);
    EXPECT_EQ(first->getParent(), fake.canvas);
    EXPECT_EQ(second->getParent(), fake.canvas);
    first->release();
    second->release();
}

}  // namespace

namespace {

// A chain taken by its head travels whole: on its way, in long and short steps, in every
// direction, none of its own cards is a target, and it lands as it left.
TEST_F(SnapTest, ADraggedChainNeverSnapsOntoItsOwnCards) {
    ElementNormal* head = placed(7, {300, 700});
    ElementNormal* inside = placed(12);
    ElementNormal* below = placed(21);
    ElementNormal* last = placed(2);
    slot(head, 0, inside);
    head->addChildrenElement(below);
    below->addChildrenElement(last);
    head->orderChildren();
    const std::vector<ElementUnit*> own = {head, inside, below, last};
    const engine::Vec2 corner = head->getPosition();
    // Grabbed in the left third of the loop's top bar: the chain travels along.
    engine::Vec2 finger = corner + engine::Vec2(20, -20);
    testsupport::touchBegan(finger);
    advance(ElementNormal::kHoldSeconds + 0.05f);
    const engine::Vec2 steps[] = {{0, -5},    {0, -30}, {0, -60}, {0, -90}, {0, -150}, {5, -20},
                                  {-40, -45}, {30, 60}, {0, 90},  {0, 150}, {-20, 10}, {0, -1}};
    for (const engine::Vec2& by : steps) {
        finger += by;
        testsupport::touchMoved(finger);
        step();
        SCOPED_TRACE(finger.y);
        for (ElementUnit* card : own) EXPECT_NE(op()->getDetectElementUnit(), card);
        EXPECT_FALSE(op()->getIsShowSign());
    }
    testsupport::touchEnded(finger);
    step();
    EXPECT_EQ(head->getPosition(), corner + engine::Vec2(-25, -91));
    EXPECT_EQ(head->getElementParent(), nullptr);
    EXPECT_EQ(head->getElementImages()[0]->getChildrenElement(), inside);
    EXPECT_EQ(head->getChildrenBottom(), below);
    EXPECT_EQ(below->getChildrenBottom(), last);
    EXPECT_EQ(last->getChildrenBottom(), nullptr);
    EXPECT_EQ(op()->getElementSign(), nullptr);
}

}  // namespace

namespace {

// A card pulled out of the palette that snapped into the program and is then released
// over the delete zone goes alone: the program keeps every card it had.
TEST_F(SnapTest, APaletteCardSnappedAndReleasedOnTheDeleteZoneGoesAloneAndTheProgramStays) {
    ElementNormal* begin = placed(1, {600, 500});
    op()->setStartElement(begin);
    ElementNormal* first = placed(12);
    ElementNormal* second = placed(21);
    begin->addChildrenElement(first);
    first->addChildrenElement(second);
    begin->orderChildren();
    first->retain();
    second->retain();
    // The palette's sample: its 180 x 40 picture below its corner at (300, 200).
    ElementMenu* sample = ElementMenu::create();
    fake.root->addChild(sample);
    sample->initElementByIndex(12);
    sample->setPosition({300, 200});
    // Pressed 150 right of and 20 below its corner, pulled sideways out of the palette.
    testsupport::touchBegan({450, 180});
    testsupport::touchMoved({490, 180});
    ElementUnit* made = op()->getSelectElementUnit();
    ASSERT_NE(made, nullptr);
    made->retain();
    testsupport::touchMoved({650, 320});
    testsupport::touchMoved({810, 450});  // its corner at (660, 470): on the start card's body
    ASSERT_TRUE(fake.zoneShown);
    ASSERT_TRUE(op()->getIsShowSign());
    ASSERT_EQ(op()->getDetectElementUnit(), begin);
    testsupport::touchEnded({810, 450});  // inside the delete zone (800..960)
    step();
    EXPECT_EQ(begin->getChildrenBottom(), first);
    EXPECT_EQ(first->getChildrenBottom(), second);
    EXPECT_EQ(second->getChildrenBottom(), nullptr);
    EXPECT_EQ(op()->getElementUnits(), (std::vector<ElementUnit*>{begin, first, second}));
    EXPECT_EQ(made->getParent(), nullptr);
    EXPECT_EQ(op()->getElementSign(), nullptr);
    EXPECT_EQ(first->getParent(), fake.canvas);
    EXPECT_EQ(second->getParent(), fake.canvas);
    EXPECT_FALSE(fake.zoneShown);
    made->release();
    first->release();
    second->release();
}

}  // namespace

namespace {

class FingerSnapTest : public EditorTest {
protected:
    // A finger holds `card` at `grab` from its corner and moves it in six steps until the
    // corner stands at `to`, then lifts.
    void fingerDrag(ElementUnit* card, engine::Vec2 grab, engine::Vec2 to) {
        const engine::Vec2 finger = card->getParent()->convertToWorldSpace(card->getPosition()) + grab;
        const engine::Vec2 end = to + grab;
        testsupport::touchBegan(finger);
        advance(ElementNormal::kHoldSeconds + 0.05f);
        for (int i = 1; i <= 6; ++i) testsupport::touchMoved(finger + (end - finger) * (i / 6.0f));
        testsupport::touchEnded(end);
        step();
    }
};

// A card moved from under a loop up into its mouth, in finger steps of any size: at every
// step the marker stands where the drop would link, and the drop links the card there. The
// card below the loop stays below it; a card already in the mouth goes on under the new one.
TEST_F(FingerSnapTest, TheDropLinksWhereTheMarkerStandsOnALoop) {
    for (bool filled : {false, true}) {
        for (float stepSize : {3.0f, 8.0f, 12.0f, 20.0f}) {
            SCOPED_TRACE(std::string(filled ? "a card in the mouth, " : "an empty mouth, ") + "steps of " +
                         std::to_string(stepSize));
            testsupport::resetAppSingletons();
            op()->setCruProgrammingGameScene(&fake);
            ElementNormal* begin = placed(1, {100, 700});
            op()->setStartElement(begin);
            ElementNormal* loop = placed(7);
            ElementNormal* inside = filled ? placed(12) : nullptr;
            ElementNormal* after = placed(21);
            begin->addChildrenElement(loop);
            if (inside != nullptr) slot(loop, 0, inside);
            loop->addChildrenElement(after);
            begin->orderChildren();
            ElementNormal* moved = placed(2, {400, 150});
            const engine::Vec2 corner = moved->getPosition();
            // Held right of its left third: the card comes alone.
            const engine::Vec2 grab = corner + engine::Vec2(200, -20);
            testsupport::touchBegan(grab);
            advance(ElementNormal::kHoldSeconds + 0.05f);
            // The corner just under the loop's foot: the marker stands below the loop.
            const engine::Vec2 loopAt = loop->getPosition();
            engine::Vec2 finger =
                grab + (loopAt + engine::Vec2(10, -loop->getImageSize().height - 5) - corner);
            testsupport::touchMoved(grab + engine::Vec2(3, 3));
            testsupport::touchMoved(finger);
            ASSERT_NE(op()->getElementSign(), nullptr);
            ASSERT_EQ(loop->getChildrenBottom(), op()->getElementSign());
            // Straight up until the corner is level with the middle of the loop's top bar.
            const float goal = grab.y + (loopAt.y - 30 - corner.y);
            while (finger.y < goal) {
                finger.y = std::min(goal, finger.y + stepSize);
                testsupport::touchMoved(finger);
                ElementSign* sign = op()->getElementSign();
                if (sign == nullptr || op()->getDetectElementUnit() != loop) continue;
                SCOPED_TRACE(finger.y);
                EXPECT_EQ(loop->getElementImages()[0]->getChildrenElement() == sign,
                          op()->getIsGroupDetect());
                EXPECT_EQ(loop->getChildrenBottom() == sign, !op()->getIsGroupDetect());
            }
            ASSERT_TRUE(op()->getIsGroupDetect());
            testsupport::touchEnded(finger);
            step();
            EXPECT_EQ(loop->getElementImages()[0]->getChildrenElement(), moved);
            EXPECT_EQ(moved->getElementParent(), loop);
            EXPECT_EQ(moved->getChildrenBottom(), inside);
            if (inside != nullptr) EXPECT_EQ(inside->getElementParent(), moved);
            EXPECT_EQ(loop->getChildrenBottom(), after);
            EXPECT_EQ(after->getElementParent(), loop);
            EXPECT_EQ(after->getChildrenBottom(), nullptr);
        }
    }
}

// Each touch decides afresh whether it takes the chain: after a tap on a card's left third,
// a hold on its right part pulls the card out alone and the card below closes the gap; a
// hold on the left third still takes the chain.
TEST_F(FingerSnapTest, ATapOnTheLeftThirdLeavesTheNextHoldItsOwnChoice) {
    ElementNormal* a = placed(12, {100, 500});
    ElementNormal* b = placed(21);
    ElementNormal* c = placed(2);
    chain({a, b, c});
    a->orderChildren();
    const engine::Vec2 corner = b->getPosition();
    testsupport::touchBegan(corner + engine::Vec2(20, -20));
    advance(0.1f);
    testsupport::touchEnded(corner + engine::Vec2(20, -20));
    step();
    fingerDrag(b, {220, -20}, corner + engine::Vec2(200, -300));
    EXPECT_EQ(a->getChildrenBottom(), c);
    EXPECT_EQ(c->getElementParent(), a);
    EXPECT_EQ(b->getChildrenBottom(), nullptr);
    EXPECT_EQ(b->getElementParent(), nullptr);

    fingerDrag(a, {20, -20}, {100, 300});
    EXPECT_EQ(a->getChildrenBottom(), c);
    EXPECT_EQ(a->getPosition(), engine::Vec2(100, 300));
    EXPECT_EQ(c->getPosition(), engine::Vec2(100, 240));
}

// A condition a finger put into an if card and pulled out again, onto the canvas or onto the
// delete zone: the if card shows its true card again and runs its body, and so does the
// program saved and opened again.
TEST_F(FingerSnapTest, AConditionPulledOutOfAnIfCardLeavesItsTrueCard) {
    for (bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "onto the delete zone" : "onto the canvas");
        testsupport::resetAppSingletons();
        op()->setCruProgrammingGameScene(&fake);
        ElementNormal* begin = placed(1, {100, 700});
        op()->setStartElement(begin);
        ElementNormal* test = placed(4);
        begin->addChildrenElement(test);
        slot(test, 0, placed(17));
        begin->orderChildren();
        ElementUnit* builtIn = test->getChildrenCentr();
        ASSERT_NE(builtIn, nullptr);
        ASSERT_EQ(builtIn->getIndex(), 8);
        const std::string plain = compile();
        ASSERT_NE(plain.find("algorithm_relation_equal(7,1,1)"), std::string::npos) << plain;

        ElementNormal* compare = placed(19, {600, 100});
        const engine::Vec2 grab(100, -20);
        fingerDrag(compare, grab, test->getPosition() + engine::Vec2(150, -30));
        ASSERT_EQ(test->getChildrenCentr(), compare);
        EXPECT_FALSE(builtIn->isVisible());
        fingerDrag(compare, grab, deleted ? engine::Vec2(760, 300) : engine::Vec2(500, 200));
        EXPECT_EQ(test->getChildrenCentr(), builtIn);
        EXPECT_EQ(builtIn->getElementParent(), test);
        EXPECT_TRUE(builtIn->isVisible());
        EXPECT_EQ(builtIn->getPosition(), test->getPosition() + engine::Vec2(70, -8));
        EXPECT_EQ(compile(), plain);

        const std::string saved = carddocument::write(begin);
        EXPECT_NE(saved.find("{\"Index\":4,\"CentrArray\":[{\"Index\":8,\"isVisible\":true}]"),
                  std::string::npos)
            << saved;
        rapidjson::Document document;
        ASSERT_TRUE(carddocument::read(document, saved));
        ElementNormal* opened = pd()->createElement();
        ASSERT_TRUE(carddocument::load(
            document, opened,
            []() -> ElementUnit* { return ProgrammingData::getInstance()->createElement(); }, nullptr));
        op()->setStartElement(opened);
        EXPECT_EQ(carddocument::write(opened), saved);
        EXPECT_EQ(compile(), plain);
    }
}

}  // namespace
