// Screen adaptation: the screen factor, fill and centre, and corner placement.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestKit.h"
#include "app/AdaptUIManager.h"
#include "engine/Node.h"

namespace {

using engine::Size;
using engine::Vec2;

// Fixture for the adaptation tests. The expected positions rest on a visible area of 960 x 540
// points, whose centre is (480, 270), unless a test sets another width. Nodes are hung straight
// under the scene, whose scale is 1, so their positions and scales can be read as world values;
// tests that need a scaled or moved parent add one themselves.
class AdaptTest : public uitest::UiTest {
protected:
    // Fetches the singleton anew on each call instead of keeping a pointer, so a test may delete
    // the manager and the next adapt() gets a fresh one.
    static AdaptUIManager* adapt() { return AdaptUIManager::getInstance(); }
    // A node of the size inside a full-screen parent at the origin.
    engine::Node* addNode(const Size& size, const Vec2& anchor = Vec2(0.5f, 0.5f)) {
        engine::Node* node = engine::Node::create();
        node->setContentSize(size);
        node->setAnchorPoint(anchor);
        scene()->addChild(node);
        return node;
    }
};

// Placement goes through scales and world transforms in float, so results are compared to a
// thousandth of a point instead of exactly.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(AdaptTest, ScreenFactorShrinksOnlyOnNarrowScreens) {
    struct Case {
        float visibleWidth;
        float factor;
    };
    // The factor is the visible width over 960, capped at 1: 864 / 960 = 0.9 and 720 / 960 = 0.75,
    // while 1170 stays at 1 instead of growing to about 1.22. The 959 case pins the edge, as one
    // point less than 960 already shrinks.
    const Case cases[] = {
        {864.0f, 0.9f}, {720.0f, 0.75f}, {960.0f, 1.0f}, {1170.0f, 1.0f}, {959.0f, 959.0f / 960.0f}};
    for (const Case& c : cases) {
        setVisibleWidth(c.visibleWidth);
        ASSERT_FLOAT_EQ(engine::Director::getInstance()->getVisibleSize().width, c.visibleWidth);
        // The manager keeps the factor it computed first. Without dropping it here, the later
        // cases would read the 0.9 of the first one.
        AdaptUIManager::deleteAdaptUIManager();
        EXPECT_FLOAT_EQ(adapt()->getScaleScreenMinWidth(), c.factor) << c.visibleWidth;
    }
}

TEST_F(AdaptTest, ScreenFactorIsComputedOnceUntilTheManagerIsDeleted) {
    setVisibleWidth(864.0f);
    EXPECT_FLOAT_EQ(adapt()->getScaleScreenMinWidth(), 0.9f);
    setVisibleWidth(720.0f);
    // The width is now 720, yet the answer is still the one computed at 864. A change of screen
    // width takes effect only after the manager is deleted.
    EXPECT_FLOAT_EQ(adapt()->getScaleScreenMinWidth(), 0.9f);
    AdaptUIManager::deleteAdaptUIManager();
    EXPECT_EQ(AdaptUIManager::m_adaptUIManager, nullptr);
    EXPECT_FLOAT_EQ(adapt()->getScaleScreenMinWidth(), 0.75f);
    EXPECT_FALSE(adapt()->isIphoneX());
}

TEST_F(AdaptTest, ScaleScreenMinGivesTheWorldScaleTheFactor) {
    setVisibleWidth(864.0f);
    engine::Node* parent = addNode(Size(100, 100));
    parent->setScale(2.0f, 4.0f);
    engine::Node* child = engine::Node::create();
    parent->addChild(child);
    // With false the parents' scale is divided out per axis: 0.9 / 2 = 0.45 and 0.9 / 4 = 0.225,
    // so the child appears at 0.9 both ways under its unevenly scaled parent. With true the factor
    // itself becomes the local scale.
    expectNear(adapt()->setScaleScreenMin(child, false), Vec2(0.45f, 0.225f));
    expectNear(adapt()->getTrueScale(child), Vec2(0.9f, 0.9f));
    expectNear(adapt()->setScaleScreenMin(child, true), Vec2(0.9f, 0.9f));
    EXPECT_FLOAT_EQ(child->getScaleX(), 0.9f);
    adapt()->setMinScale(child, false);
    EXPECT_FLOAT_EQ(child->getScaleY(), 0.225f);
}

TEST_F(AdaptTest, AncestorScalesMultiplyUpToTheNearestHundred) {
    engine::Node* far = engine::Node::create();
    far->setScale(2.0f);
    scene()->addChild(far);
    engine::Node* top = far;
    // Builds a chain under the node scaled 2: the first link carries the 3 and sits 100 steps
    // above the leaf, the other 99 links are neutral. Counting one ancestor too many would give 6,
    // one too few would give 1.
    for (int i = 0; i < 100; ++i) {
        engine::Node* next = engine::Node::create();
        next->setScale(i == 0 ? 3.0f : 1.0f);
        top->addChild(next);
        top = next;
    }
    engine::Node* leaf = engine::Node::create();
    top->addChild(leaf);
    // 100 ancestors above the leaf hold a 3; the 101st, with the 2, is not counted.
    expectNear(adapt()->getParentsScale(leaf), Vec2(3.0f, 3.0f));
    expectNear(adapt()->getParentsScale(far), Vec2(1.0f, 1.0f));  // the scene's scale
    engine::Node* orphan = engine::Node::create();
    orphan->setScale(5.0f);
    // Without a parent the ancestors' product is 1, and the node's own 5 is left out of it.
    // getTrueScale multiplies that own scale in.
    expectNear(adapt()->getParentsScale(orphan), Vec2(1.0f, 1.0f));
    expectNear(adapt()->getTrueScale(orphan), Vec2(5.0f, 5.0f));
    EXPECT_EQ(adapt()->getNodeParent(leaf), top);
}

TEST_F(AdaptTest, ScaleByScreenWidthMakesTheNodeAsWideAsTheScreen) {
    engine::Node* parent = addNode(Size(10, 10));
    parent->setScale(2.0f);
    engine::Node* node = engine::Node::create();
    node->setContentSize(Size(480, 100));
    parent->addChild(node);
    // True ignores the parent: 960 / 480 = 2. False divides by the parent's 2 as well, which
    // leaves 1. The height scale is not touched by either.
    adapt()->setScaleByScreenWidth(node, true);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
    adapt()->setScaleByScreenWidth(node, false);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
}

TEST_F(AdaptTest, FillScreenCoversOrFitsAndCentres) {
    engine::Node* square = addNode(Size(100, 100), Vec2(0.0f, 0.0f));
    // The two candidate scales are 960 / 100 = 9.6 and 540 / 100 = 5.4. A false second argument
    // takes the smaller, so the node fits inside the screen, and a false third one leaves the
    // position alone. The defaults used next take the larger and centre the node.
    adapt()->setFillScreen(square, false, false);
    EXPECT_FLOAT_EQ(square->getScaleX(), 5.4f);
    EXPECT_FLOAT_EQ(square->getScaleY(), 5.4f);
    EXPECT_EQ(square->getPosition(), Vec2::ZERO);
    adapt()->setFillScreen(square);
    EXPECT_FLOAT_EQ(square->getScaleX(), 9.6f);
    // The node's centre lands on the visible centre.
    expectNear(square->convertToWorldSpace(Vec2(50, 50)), Vec2(480, 270));

    engine::Node* parent = addNode(Size(10, 10), Vec2(0, 0));
    parent->setScale(2.0f);
    engine::Node* inner = engine::Node::create();
    inner->setContentSize(Size(100, 100));
    parent->addChild(inner);
    // Fitting needs a world scale of 5.4, and the parent already gives 2, so the local scale is
    // 5.4 / 2 = 2.7.
    adapt()->setFillScreen(inner, false, true);
    EXPECT_FLOAT_EQ(inner->getScaleX(), 2.7f);
    expectNear(inner->convertToWorldSpace(Vec2(50, 50)), Vec2(480, 270));

    engine::Node* lone = engine::Node::create();
    lone->setContentSize(Size(100, 100));
    // A node without a parent still gets its scale, but it is not moved although centring is asked
    // for.
    adapt()->setFillScreen(lone, true, true);
    EXPECT_FLOAT_EQ(lone->getScaleX(), 9.6f);
    EXPECT_EQ(lone->getPosition(), Vec2::ZERO);
}

TEST_F(AdaptTest, CentreHelpersPutTheNodesCentreOnTheVisibleCentre) {
    engine::Node* node = addNode(Size(100, 50), Vec2(0.0f, 0.0f));
    // The result is the position for the node's anchor, not for its centre. With the anchor at the
    // left bottom it is (480 - 50, 270 - 25).
    expectNear(adapt()->getNodeScreenCentor(node), Vec2(430, 245));
    node->setPosition(7, 9);
    adapt()->setToHorizontalCentor(node);
    EXPECT_EQ(node->getPosition(), Vec2(430, 9));
    adapt()->setToVerticalCentor(node);
    EXPECT_EQ(node->getPosition(), Vec2(430, 245));
    node->setScale(2.0f);
    node->setAnchorPoint(Vec2(1.0f, 1.0f));
    adapt()->setToScreenCentor(node);
    // At scale 2 the node covers 200 x 100, and its anchor is the right top corner, so it goes
    // half that size beyond the centre: 480 + 100 and 270 + 50.
    EXPECT_EQ(node->getPosition(), Vec2(580, 320));
    engine::Node* orphan = engine::Node::create();
    orphan->setPosition(1, 2);
    adapt()->setToScreenCentor(orphan);
    EXPECT_EQ(orphan->getPosition(), Vec2(1, 2));
}

TEST_F(AdaptTest, WorldContentSizeSetsOnlyPositiveParts) {
    engine::Node* node = addNode(Size(40, 30));
    node->setScale(2.0f);
    adapt()->setWorldConentSize(node, Size(0, 0));
    EXPECT_EQ(node->getContentSize(), Size(40, 30));
    // The size is meant in world units, so a width of 100 at scale 2 becomes a content width of
    // 50. A zero or negative part leaves that side as it was.
    adapt()->setWorldConentSize(node, Size(100, 0));
    EXPECT_EQ(node->getContentSize(), Size(50, 30));
    adapt()->setWorldConentSize(node, Size(-1, 90));
    EXPECT_EQ(node->getContentSize(), Size(50, 45));
}

TEST_F(AdaptTest, CornerDistancesPlaceTheReferencePoint) {
    engine::Node* node = addNode(Size(100, 40), Vec2(0.5f, 0.5f));
    struct Case {
        // The four functions are overloaded on the last parameter; the int in this pointer type
        // selects the versions that take an anchor kind instead of a reference point.
        Vec2 (AdaptUIManager::*op)(engine::Node*, float, float, int);
        int kind;
        Vec2 expected;
    };
    const Case cases[] = {
        // Right-top corner 10 left of and 20 below the visible right-top corner.
        {&AdaptUIManager::getToRTInByDis, AnchorPointRightTop, Vec2(960 - 10 - 50, 540 - 20 - 20)},
        {&AdaptUIManager::getToLBInByDis, AnchorPointLeftBottom, Vec2(10 + 50, 20 + 20)},
        {&AdaptUIManager::getToLTInByDis, AnchorPointLeftTop, Vec2(10 + 50, 540 - 20 - 20)},
        {&AdaptUIManager::getToRBInByDis, AnchorPointRightBottom, Vec2(960 - 10 - 50, 20 + 20)},
        {&AdaptUIManager::getToLBInByDis, AnchorPointCenter, Vec2(10, 20)},
        {&AdaptUIManager::getToLBInByDis, AnchorPointLeftMiddle, Vec2(60, 20)},
        {&AdaptUIManager::getToRTInByDis, AnchorPointRightMiddle, Vec2(900, 520)},
        {&AdaptUIManager::getToRTInByDis, AnchorPointTopMiddle, Vec2(950, 500)},
        {&AdaptUIManager::getToLBInByDis, AnchorPointBottomMiddle, Vec2(10, 40)},
        {&AdaptUIManager::getToLBInByDis, 0, Vec2(10, 20)},  // the node's own anchor
    };
    for (const Case& c : cases) expectNear((adapt()->*c.op)(node, 10, 20, c.kind), c.expected);
    // The reference point overload, with the node scaled in a moved parent.
    engine::Node* parent = addNode(Size(10, 10), Vec2(0, 0));
    // The child covers 200 x 80 in the world. Its corner has to reach (950, 520), so its centre
    // goes to (850, 480), which is (750, 430) inside a parent moved by (100, 50).
    parent->setPosition(100, 50);
    engine::Node* child = engine::Node::create();
    child->setContentSize(Size(100, 40));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setScale(2.0f);
    parent->addChild(child);
    const Vec2 at = adapt()->getToRTInByDis(child, 10, 20, Vec2(1.0f, 1.0f));
    child->setPosition(at);
    expectNear(child->convertToWorldSpace(Vec2(100, 40)), Vec2(950, 520));
    expectNear(adapt()->getToWorldPosDis(child, 5, 6, Vec2(200, 300), Vec2(0, 0)),
               Vec2(200 + 5 + 100 - 100, 300 + 6 + 40 - 50));
}

TEST_F(AdaptTest, NegativeDistancesKeepTheCurrentCoordinate) {
    engine::Node* node = addNode(Size(100, 40));
    node->setPosition(123, 77);
    // Each axis is judged by itself: the negative distance keeps x at 123, while y is still placed
    // at 30.
    EXPECT_EQ(adapt()->getToLBInByDis(node, -1, 30, AnchorPointCenter), Vec2(123, 30));
    EXPECT_EQ(adapt()->getToRTInByDis(node, 10, -5, AnchorPointCenter), Vec2(950, 77));
    EXPECT_EQ(adapt()->getToLTInByDis(node, -1, -1, AnchorPointCenter), Vec2(123, 77));
    EXPECT_EQ(adapt()->getToRBInByDis(node, -3, -1, Vec2(0, 0)), Vec2(123, 77));
}

TEST_F(AdaptTest, RatiosAreFractionsOfTheVisibleArea) {
    engine::Node* node = addNode(Size(100, 40));
    node->setPosition(123, 77);
    expectNear(adapt()->getToLBInByRatio(node, 0.5f, 0.5f, AnchorPointCenter), Vec2(480, 270));
    // The ratios become distances of 0.1 * 960 = 96 and 0.2 * 540 = 108, and from there on the
    // corner rules for distances apply. A negative ratio keeps its coordinate just as a negative
    // distance does.
    expectNear(adapt()->getToRTInByRatio(node, 0.1f, 0.2f, AnchorPointRightTop),
               Vec2(960 - 96 - 50, 540 - 108 - 20));
    expectNear(adapt()->getToLTInByRatio(node, -1, 0.5f, AnchorPointCenter), Vec2(123, 270));
    expectNear(adapt()->getToRBInByRatio(node, 0.25f, -1, Vec2(0.5f, 0.5f)), Vec2(720, 77));
    EXPECT_EQ(adapt()->getToRBInByRatio(node, -0.1f, -2, AnchorPointCenter), Vec2(123, 77));
}

}  // namespace
