// Where parts of single screens stand, on both screens and in both languages of the audit:
// lines under titles, hints and fields over what they belong to.
#include <gtest/gtest.h>

#include <functional>

#include "AuditTestKit.h"
#include "engine/Sprite.h"
#include "engine/TouchTarget.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "screens/balance/AngleNode.h"
#include "sensors/NewSensorConfigScene.h"

namespace {

using namespace audittest;

// The sensor setup's four tabs stand below the line under its title, and their lists below
// the tabs.
TEST_P(EveryScreen, SensorTabsStandBelowTheTitleLine) {
    prepare(GetParam());
    engine::Node* root = enter(StateNewSensorConfigScene);
    ASSERT_NE(root, nullptr);
    NewSensorConfigScene* screen = nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (auto* found = dynamic_cast<NewSensorConfigScene*>(child)) screen = found;
    }
    ASSERT_NE(screen, nullptr);
    engine::Node* line = nullptr;
    for (engine::Node* child : screen->getChildren()) {
        if (dynamic_cast<engine::Sprite*>(child)) line = child;
    }
    ASSERT_NE(line, nullptr);
    const engine::Rect drawnLine = engine::TouchTarget::worldRect(line);
    for (int tag : {NewSensorConfigScene::kMobileTab, NewSensorConfigScene::kSpecialTab,
                    NewSensorConfigScene::kRealTab, NewSensorConfigScene::kLineTab}) {
        engine::Node* button =
            screen->getRootNode()->getChildByName(NewSensorConfigScene::tabOf(tag)->button);
        ASSERT_NE(button, nullptr);
        const engine::Rect tab = engine::TouchTarget::worldRect(button);
        EXPECT_LT(tab.getMaxY(), drawnLine.getMinY()) << screenaudit::pathOf(button);
        EXPECT_LE(engine::TouchTarget::worldRect(screen->listOf(tag)).getMaxY(), tab.getMinY()) << tag;
    }
}

// The balance angle's hint stands between the line under the title and the angles.
TEST_P(EveryScreen, BalanceAngleHintStandsBelowTheTitleLine) {
    prepare(GetParam());
    engine::Node* layout = testsupport::findNode(enter(StatePIDBalanceAngle), "PIDAngleLayer");
    ASSERT_NE(layout, nullptr);
    engine::Node* screen = layout->getParent();
    engine::Node* line = nullptr;
    for (engine::Node* child : screen->getChildren()) {
        if (dynamic_cast<engine::Sprite*>(child)) line = child;
    }
    ASSERT_NE(line, nullptr);
    auto* hint = dynamic_cast<engine::ui::Text*>(layout->getChildByName("Text_1"));
    ASSERT_TRUE(hint != nullptr && !hint->getString().empty());
    const engine::Rect shown = engine::TouchTarget::worldRect(hint);
    EXPECT_LT(shown.getMaxY(), engine::TouchTarget::worldRect(line).getMinY()) << hint->getString();
    // Nor does it touch what the angles show (an angle is a layer the size of the screen).
    std::function<void(engine::Node*, bool)> visit = [&](engine::Node* node, bool inItem) {
        if (dynamic_cast<AngleNode*>(node)) {
            for (engine::Node* child : node->getChildren()) visit(child, true);
            return;
        }
        if (inItem && screenaudit::shownOnScreen(node) && node->getContentSize().width > 0.0f)
            EXPECT_FALSE(shown.intersectsRect(engine::TouchTarget::worldRect(node)))
                << screenaudit::pathOf(node);
        for (engine::Node* child : node->getChildren()) visit(child, inItem);
    };
    visit(screen, false);
}

// The phone-number screen's layout, added where the screen puts it, covers the screen.
TEST_P(EveryScreen, PhoneNumberScreenBackgroundCoversTheScreen) {
    prepare(GetParam());
    engine::Node* layout = testsupport::findNode(enter(StatePhoneNumberLogin), "phonelogin");
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(layout->getChildByName("Image_1"), nullptr);
    const engine::Rect drawn = engine::TouchTarget::worldRect(layout->getChildByName("Image_1"));
    const engine::Vec2 origin = director()->getVisibleOrigin();
    const engine::Size visible = director()->getVisibleSize();
    EXPECT_TRUE(drawn.containsPoint(origin)) << drawn.origin.x << "," << drawn.origin.y;
    EXPECT_TRUE(drawn.containsPoint(origin + engine::Vec2(visible.width, visible.height)))
        << drawn.getMaxX() << "," << drawn.getMaxY();
}

// The phone-number field's frame lies where its edit box is, and the texts above stand over
// the middle of what the screen shows.
TEST_P(EveryScreen, PhoneNumberFrameLiesUnderTheEditBox) {
    prepare(GetParam());
    engine::Node* scene = enter(StatePhoneNumberLogin);
    engine::Node* layout = testsupport::findNode(scene, "phonelogin");
    engine::Node* box = testsupport::findNode(scene, "editBox");
    ASSERT_TRUE(layout != nullptr && box != nullptr);
    ASSERT_NE(layout->getChildByName("Image_2"), nullptr);
    const engine::Rect frame = engine::TouchTarget::worldRect(layout->getChildByName("Image_2"));
    const engine::Rect field = engine::TouchTarget::worldRect(box);
    EXPECT_NEAR(frame.getMinX(), field.getMinX(), 0.5f) << frame.getMinX() << " / " << field.getMinX();
    EXPECT_NEAR(frame.getMaxX(), field.getMaxX(), 0.5f);
    EXPECT_NEAR(frame.getMinY(), field.getMinY(), 0.5f) << frame.getMinY() << " / " << field.getMinY();
    EXPECT_NEAR(frame.getMaxY(), field.getMaxY(), 0.5f);
    const float middle = director()->getVisibleOrigin().x + director()->getVisibleSize().width / 2.0f;
    for (const char* name : {"Text_1", "Text_2"}) {
        ASSERT_NE(layout->getChildByName(name), nullptr) << name;
        EXPECT_NEAR(engine::TouchTarget::worldRect(layout->getChildByName(name)).getMidX(), middle, 0.5f)
            << name;
    }
}

}  // namespace
