// Where a finger presses a node, and which nodes a finger cannot press.
#include <string>

#include "engine/Scene.h"
#include "engine/TouchTarget.h"
#include "engine/ui/Layout.h"
#include "widgets_support.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::TouchTarget;
using engine::Vec2;

// Places nodes in a scene and checks which point a finger would press on them, or which reason is
// given when there is no such point. The helper hangs a node on the scene or on a given parent,
// and positions count from that parent, so the expected rectangles are worked out in world
// coordinates. The tests then ask for a point and a reason text together. Nodes made by the helper
// share one name, which is why the refusal texts quote the same word.
class TouchTargetTest : public widgetstest::WidgetsTest {
protected:
    Node* box(const Vec2& position, const Size& size, Node* parent = nullptr) {
        Node* node = Node::create();
        node->setName("box");
        node->setContentSize(size);
        node->setPosition(position);
        (parent ? parent : scene())->addChild(node);
        return node;
    }
};

TEST_F(TouchTargetTest, AFingerPressesInsideTheDrawnRectangleAwayFromTheCentre) {
    Node* parent = box(Vec2(100, 50), Size(400, 300));
    parent->setScale(0.5f);
    Node* node = box(Vec2(40, 20), Size(200, 100), parent);  // world 120,60 to 220,110
    const Rect world = TouchTarget::worldRect(node);
    EXPECT_TRUE(world.equals(Rect(120, 60, 100, 50)));
    Vec2 point;
    std::string why;
    ASSERT_TRUE(TouchTarget::fingerPoint(node, &point, &why)) << why;
    EXPECT_TRUE(world.containsPoint(point));
    // The rectangle's centre is 120 + 50 = 170 and 60 + 25 = 85; the point must lie more than 5
    // units from it.
    EXPECT_GT(point.distance(Vec2(170, 85)), 5.0f) << "not the exact centre";
}

TEST_F(TouchTargetTest, ANodeAFingerCannotPressSaysWhy) {
    struct Case {
        const char* what;
        Vec2 position;
        Size size;
        bool hideParent;
        const char* why;
    };
    const Case cases[] = {
        {"no size", Vec2(100, 100), Size(0, 40), false, "\"box\" has no size"},
        {"off the screen", Vec2(100, 600), Size(50, 40), false, "\"box\" is off the screen"},
        {"left of the screen", Vec2(-80, 100), Size(50, 40), false, "\"box\" is off the screen"},
        {"hidden parent", Vec2(100, 100), Size(50, 40), true, "\"box\" is inside a hidden parent"},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        scene()->addChild(parent);
        box(c.position, c.size, parent);
        parent->setVisible(!c.hideParent);
        Vec2 point;
        std::string why;
        EXPECT_FALSE(TouchTarget::fingerPoint(parent->getChildByName("box"), &point, &why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
        // Takes the case's whole subtree off the scene, so the next row starts without leftovers.
        parent->removeFromParent();
    }
    std::string why;
    Vec2 point;
    // For a null node the refusal alone is checked, not its text.
    EXPECT_FALSE(TouchTarget::fingerPoint(nullptr, &point, &why));
    Node* hidden = box(Vec2(10, 10), Size(20, 20));
    hidden->setVisible(false);
    EXPECT_FALSE(TouchTarget::fingerPoint(hidden, &point, &why));
    EXPECT_EQ(why, "\"box\" is hidden");
}

TEST_F(TouchTargetTest, AClippingPanelLeavesOnlyItsWindowToPress) {
    auto* panel = engine::ui::Layout::create();
    panel->setClippingEnabled(true);
    panel->setContentSize(Size(200, 100));
    panel->setPosition(Vec2(100, 100));
    scene()->addChild(panel);
    // In the world it spans x 250 to 350, while the window ends at 300, so a strip 50 wide and 40
    // high stays pressable.
    Node* half = box(Vec2(150, 20), Size(100, 40), panel);  // half of it inside the window
    // It starts at world y 250, above the window's top at 200, and is reported with the same text
    // as a node off the screen.
    Node* outside = box(Vec2(0, 150), Size(100, 40), panel);
    Vec2 point;
    std::string why;
    ASSERT_TRUE(TouchTarget::fingerPoint(half, &point, &why)) << why;
    EXPECT_TRUE(Rect(250, 120, 50, 40).containsPoint(point));
    EXPECT_FALSE(TouchTarget::fingerPoint(outside, &point, &why));
    EXPECT_EQ(why, "\"box\" is off the screen");
}

}  // namespace
