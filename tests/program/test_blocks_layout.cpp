// Row layout, button sizes, attach points, chain heights and the bottom-up
// container sizing, with literal numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BlockTestKit.h"
#include "engine/ui/Button.h"
#include "program/blocks/CopyElement.h"
#include "program/blocks/LoopElement.h"

namespace {

using blocktest::BlockTest;

// A block whose row the test builds by hand.
class RowBlock : public ElementBase {
public:
    engine::Node* addFrame(float height) {
        engine::Node* frame = engine::Node::create();
        frame->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        frame->setContentSize(engine::Size(0.0f, height));
        addChild(frame);
        m_imgProgramFrame = frame;
        return frame;
    }
    engine::Node* addNode(engine::Node* node, const std::string& key, float width) {
        node->setContentSize(engine::Size(width, 40.0f));
        m_imgProgramFrame->addChild(node);
        node->retain();
        m_vecElementNode.push_back(new ElementNode(key, node, 10.0f, 10.0f));
        node->release();
        return node;
    }
};

// Records the order in which containers are sized.
std::vector<std::string> g_sized;

class SizedContainer : public ElementBase {
public:
    void freshSelfElementSize(int body) override { g_sized.push_back(getName() + std::to_string(body)); }
};

class LayoutTest : public BlockTest {
protected:
    template <class T>
    T* makeTest(const std::string& name) {
        static const BlockRow row{"TestE", &createBlock<T>, "", {}};
        auto* block = static_cast<T*>(createBlock<T>(row, "TestE"));
        block->setName(name);
        engine::Director::getInstance()->getRunningScene()->addChild(block);
        return block;
    }
};

TEST_F(LayoutTest, ButtonIsItsLabelPlusTenEachSideButAtLeastFifty) {
    struct Case {
        float labelWidth;
        float labelScale;
        float width;
    };
    const Case cases[] = {{20, 1, 50}, {30, 1, 50}, {40, 1, 60}, {60, 1, 80}, {30, 2, 80}, {0, 1, 50}};
    ElementBase* block = make("BreakE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labelWidth);
        engine::Node* background = engine::Node::create();
        background->setContentSize(engine::Size(99.0f, 40.0f));
        engine::Node* label = engine::Node::create();
        label->setContentSize(engine::Size(c.labelWidth, 20.0f));
        label->setScaleX(c.labelScale);
        block->refreshNodeSize(background, label);
        EXPECT_FLOAT_EQ(background->getContentSize().width, c.width);
        EXPECT_FLOAT_EQ(background->getContentSize().height, 40.0f);
        EXPECT_FLOAT_EQ(label->getPositionX(), c.width / 2.0f);
    }
}

TEST_F(LayoutTest, RowPlacesNodesLeftToRightWithTheirMargins) {
    auto* block = makeTest<RowBlock>("row");
    engine::Node* frame = block->addFrame(60.0f);
    engine::Node* icon = block->addNode(engine::Node::create(), "", 40.0f);
    engine::ui::Button* button = engine::ui::Button::create();
    button->ignoreContentAdaptWithSize(false);
    block->addNode(button, "time", 50.0f);
    ElementData* data = ElementData::create();
    data->key = "time";
    button->setUserObject(data);
    block->getMapDefaulNode()["time"] = button;
    button->setEnabled(false);

    block->changedData();
    // 10 + icon 40 + 10, then 10 + button 50 + 10.
    EXPECT_FLOAT_EQ(icon->getPositionX(), 30.0f);
    EXPECT_FLOAT_EQ(button->getPositionX(), 95.0f);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FLOAT_EQ(frame->getContentSize().width, 130.0f);
    EXPECT_FLOAT_EQ(frame->getContentSize().height, 60.0f);
    EXPECT_FLOAT_EQ(block->getTouchRect().origin.y, -60.0f);
    EXPECT_FLOAT_EQ(block->getTouchRect().size.width, 130.0f);

    // A plugged block takes the button's place with its frame width: 130 - 50 + 80.
    auto* plugged = makeTest<RowBlock>("plugged");
    plugged->addFrame(40.0f)->setContentSize(engine::Size(80.0f, 40.0f));
    block->getMapChangeElement()["time"] = plugged;
    block->changedData();
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(plugged->isVisible());
    EXPECT_FLOAT_EQ(plugged->getPositionX(), 70.0f) << "its left edge after the margin";
    EXPECT_FLOAT_EQ(frame->getContentSize().width, 160.0f);

    // The placeholder over the socket hides both and leaves room for its own width.
    static const BlockRow copyRow{"CopyE", &createBlock<CopyElement>, "", {}};
    auto* copy = static_cast<CopyElement*>(createBlock<CopyElement>(copyRow, "CopyE"));
    engine::Director::getInstance()->getRunningScene()->addChild(copy);
    copy->setTouchRect(engine::Rect(0.0f, -60.0f, 90.0f, 60.0f));
    data->copyElement = copy;
    block->changedData();
    EXPECT_FALSE(plugged->isVisible());
    EXPECT_FLOAT_EQ(copy->getPositionX(), 70.0f);
    EXPECT_FLOAT_EQ(frame->getContentSize().width, 170.0f);

    // Without the plugged block the placeholder still stands in for the button.
    block->getMapChangeElement().clear();
    block->changedData();
    EXPECT_FALSE(button->isVisible());
    EXPECT_FLOAT_EQ(frame->getContentSize().width, 170.0f);
    data->copyElement = nullptr;
    block->changedData();
    EXPECT_TRUE(button->isVisible());
    EXPECT_FLOAT_EQ(frame->getContentSize().width, 130.0f);
}

TEST_F(LayoutTest, WaitBlockRowFollowsItsButton) {
    ElementBase* wait = make("DeltaTimeE");
    engine::Node* frame = wait->getImgProgramFrame();
    engine::Node* button = wait->parameterNode("time");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(button, nullptr);
    // Icon 40 and the button, each with margins of 10.
    EXPECT_FLOAT_EQ(frame->getContentSize().width, 80.0f + button->getContentSize().width);
    EXPECT_GE(button->getContentSize().width, 50.0f);
    EXPECT_FLOAT_EQ(button->getPositionX(), 70.0f + button->getContentSize().width / 2.0f);
    const engine::Rect rect = wait->getTouchRect();
    EXPECT_FLOAT_EQ(rect.origin.x, 0.0f);
    EXPECT_FLOAT_EQ(rect.origin.y, -60.0f);
    EXPECT_FLOAT_EQ(wait->getNextElementPos().y, -60.0f);
    EXPECT_FLOAT_EQ(wait->getAllHeight(), 60.0f);
}

TEST_F(LayoutTest, LoopSizesItsBodyAndPlacesItsEnd) {
    auto* loop = static_cast<LoopElement*>(make("LoopE"));
    // Header 60, empty body bar 14, bottom cap 20.
    EXPECT_FLOAT_EQ(loop->getTouchRect().origin.y, -94.0f);
    EXPECT_FLOAT_EQ(loop->getTouchRect().size.height, 94.0f);
    EXPECT_GE(loop->getTouchRect().size.width, 200.0f) << "the header is never narrower than 200";
    EXPECT_FLOAT_EQ(loop->getCenterElementPos1().x, 14.0f);
    EXPECT_FLOAT_EQ(loop->getCenterElementPos1().y, -60.0f);
    EXPECT_FLOAT_EQ(loop->getNextElement()->getPositionY(), -94.0f);
    EXPECT_FLOAT_EQ(loop->getAllHeight(), 94.0f);

    ElementBase* first = ElementBase::createWithType("DeltaTimeE");
    loop->insertBodyHead(1, first);
    EXPECT_FLOAT_EQ(first->getPositionX(), 14.0f);
    EXPECT_FLOAT_EQ(first->getPositionY(), -60.0f);
    EXPECT_FLOAT_EQ(loop->getImgConditionFrame4()->getContentSize().height, 60.0f);
    EXPECT_FLOAT_EQ(loop->getNextElement()->getPositionY(), -140.0f);
    first->insertAfter(ElementBase::createWithType("DeltaTimeE"));
    EXPECT_FLOAT_EQ(loop->getImgConditionFrame4()->getContentSize().height, 120.0f);
    EXPECT_FLOAT_EQ(loop->getTouchRect().size.height, 200.0f);

    // An outer loop grows with the inner one.
    auto* outer = static_cast<LoopElement*>(make("LoopE"));
    loop->addToParent(nullptr, 0);
    outer->insertBodyHead(1, loop);
    EXPECT_FLOAT_EQ(outer->getImgConditionFrame4()->getContentSize().height, 200.0f);
    loop->getCenterElement1()->insertAfter(ElementBase::createWithType("BreakE"));
    EXPECT_FLOAT_EQ(loop->getImgConditionFrame4()->getContentSize().height, 180.0f);
    EXPECT_FLOAT_EQ(outer->getImgConditionFrame4()->getContentSize().height, 260.0f);
}

TEST_F(LayoutTest, BreakFrameIsAtLeast160Wide) {
    ElementBase* brk = make("BreakE");
    const engine::Rect rect = brk->getTouchRect();
    EXPECT_GE(rect.size.width, 160.0f);
    EXPECT_FLOAT_EQ(rect.size.height, 60.0f);
}

// Faces are found again by where a row keeps its layout text: a text rewritten in
// place names another face, and the next block made from the row wears that one.
TEST_F(LayoutTest, ARowWhoseLayoutTextIsRewrittenInPlaceGivesTheNewFace) {
    static char layout[96];
    static const BlockRow row{"TestE", &createBlock<RowBlock>, layout, {}};
    std::strcpy(layout, "Scene/ProgrammingScene/ElementNode/DeltaTimeElementNode");
    ElementBase* wait = createBlock<RowBlock>(row, "TestE");
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(wait->getLayoutRoot(), nullptr);
    EXPECT_NE(wait->getLayoutRoot()->findChildByName("img_timeIcon"), nullptr);

    std::strcpy(layout, "Scene/ProgrammingScene/ElementNode/BreakElementNode");
    ElementBase* brk = createBlock<RowBlock>(row, "TestE");
    ASSERT_NE(brk, nullptr);
    ASSERT_NE(brk->getLayoutRoot(), nullptr);
    EXPECT_EQ(brk->getLayoutRoot()->findChildByName("img_timeIcon"), nullptr);
    const engine::Node* madeBreak = make("BreakE")->getLayoutRoot();
    ASSERT_NE(madeBreak, nullptr);
    EXPECT_EQ(brk->getLayoutRoot()->getChildrenCount(), madeBreak->getChildrenCount());
    EXPECT_EQ(brk->getLayoutRoot()->getName(), madeBreak->getName());
}

TEST_F(LayoutTest, ContainersAreSizedFromTheInsideOut) {
    // A: two bodies; body 1 holds B, body 2 holds C; B's body 1 holds D.
    auto* a = makeTest<SizedContainer>("A");
    auto* b = makeTest<SizedContainer>("B");
    auto* c = makeTest<SizedContainer>("C");
    auto* d = makeTest<SizedContainer>("D");
    auto* plain = makeTest<SizedContainer>("plain");
    auto* plain2 = makeTest<SizedContainer>("plain2");
    for (ElementBase* n : {b, c, d, plain, plain2}) n->addToParent(nullptr, 0);
    a->insertBodyHead(1, b);
    a->insertBodyHead(2, c);
    b->insertBodyHead(1, d);
    d->insertBodyHead(1, plain);
    c->insertBodyHead(2, plain2);
    g_sized.clear();
    ElementTree root;
    root.refreshSize(a);
    EXPECT_EQ(g_sized, (std::vector<std::string>{"D1", "D2", "B1", "B2", "A1", "C1", "C2", "A2"}));
}

}  // namespace

namespace {

// Points climbed from a node to an ancestor land where a trip through world
// space puts them, whatever the nodes between do to them.
TEST_F(LayoutTest, PointsClimbToAnAncestorAsThroughWorldSpace) {
    struct Shape {
        const char* what;
        engine::Vec2 anchor;
        bool ignoreAnchor;
        float scaleX;
        float scaleY;
        float rotation;
    };
    const Shape shapes[] = {
        {"plain", {0.0f, 0.0f}, false, 1.0f, 1.0f, 0.0f},
        {"anchored", {0.5f, 1.0f}, false, 1.0f, 1.0f, 0.0f},
        {"anchor ignored", {0.5f, 0.5f}, true, 1.0f, 1.0f, 0.0f},
        {"scaled", {0.5f, 0.5f}, false, 2.0f, 0.5f, 0.0f},
        {"turned", {0.0f, 1.0f}, false, 1.0f, 1.0f, 30.0f},
        {"turned and scaled", {0.25f, 0.75f}, false, 1.5f, 1.5f, -90.0f},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        engine::Node* top = engine::Node::create();
        top->setPosition(engine::Vec2(100.0f, 300.0f));
        engine::Director::getInstance()->getRunningScene()->addChild(top);
        engine::Node* parent = top;
        for (int i = 0; i < 3; ++i) {
            engine::Node* node = engine::Node::create();
            node->setContentSize(engine::Size(160.0f, 60.0f));
            node->setAnchorPoint(shape.anchor);
            node->setIgnoreAnchorPointForPosition(shape.ignoreAnchor);
            node->setScale(shape.scaleX, shape.scaleY);
            node->setRotation(shape.rotation);
            node->setPosition(engine::Vec2(14.0f * static_cast<float>(i), -60.0f));
            parent->addChild(node);
            parent = node;
        }
        const engine::Vec2 point(12.5f, -7.0f);
        const engine::Vec2 expected = top->convertToNodeSpace(parent->convertToWorldSpace(point));
        const engine::Vec2 climbed = ElementBase::convertPoint(parent, point, top);
        EXPECT_NEAR(climbed.x, expected.x, 1e-3f);
        EXPECT_NEAR(climbed.y, expected.y, 1e-3f);
        engine::Vec2 a = point;
        engine::Vec2 b(-3.0f, 40.0f);
        ElementBase::convertPoints(parent, a, b, top);
        EXPECT_EQ(a.x, climbed.x);
        EXPECT_EQ(a.y, climbed.y);
        const engine::Vec2 other = ElementBase::convertPoint(parent, engine::Vec2(-3.0f, 40.0f), top);
        EXPECT_EQ(b.x, other.x);
        EXPECT_EQ(b.y, other.y);
        top->removeFromParent();
    }
}

}  // namespace
