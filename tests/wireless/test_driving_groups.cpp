// The group check of the car's control screen and its two dialogs, against simulated modules.
#include <gtest/gtest.h>

#include "DrivingTestKit.h"
#include "app/PopMenu.h"
#include "engine/EventDispatcher.h"

namespace {

using drivingtest::DrivingTest;

// No linkCar() here, so no module is reachable: the movement must send neither a drive message nor
// a group request, and must put up the dialog instead.
TEST_F(DrivingTest, WithoutAModuleTheNoDeviceDialogShowsOnceAndNothingGoes) {
    addCar();
    openScreen();
    press(true, 1.0f);
    run(0.5);
    EXPECT_TRUE(drives().empty());
    EXPECT_EQ(callCount("getVendorModelSubscription"), 0);
    // The cast gives null both for a missing child and for a child of another type, so the
    // assertion below covers both.
    auto* dialog = dynamic_cast<PopMenu*>(layer_->getChildByTag(WirelessCarControlLayer::kNoDeviceTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), WirelessCarControlLayer::kDialogZ);
    // The next movement starts the schedule again and stops it again, without a second dialog.
    moveTo(true, 0.5f);
    run(0.5);
    int dialogs = 0;
    // getChildByTag would return one match and hide a duplicate, so the children are counted by
    // hand.
    for (engine::Node* child : layer_->getChildren())
        dialogs += child->getTag() == WirelessCarControlLayer::kNoDeviceTag ? 1 : 0;
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(drives().empty());
}

TEST_F(DrivingTest, AModuleOutsideTheCarGroupStopsSendingWithTheErrorDialog) {
    // With false the car is set up outside the group, so the list that comes back lacks it.
    addCar(false);
    linkCar();
    openScreen();
    press(true, 1.0f);
    EXPECT_EQ(callCount("getVendorModelSubscription 5"), 1);
    run(1.0);
    EXPECT_TRUE(layer_->getIsGroupListReceived());
    ASSERT_NE(layer_->getChildByTag(WirelessCarControlLayer::kDeviceErrorTag), nullptr);
    // Taken once the error dialog is up; another full second with the lever still held must not
    // raise the count.
    const std::size_t sentBefore = drives().size();
    // Messages went to the group only until the list arrived; none go after.
    for (const Drive& d : drives()) EXPECT_EQ(d.destination, group16());
    run(1.0);
    EXPECT_EQ(drives().size(), sentBefore);
    EXPECT_TRUE(speedActions().empty());  // not in the group: the modules ignored them

    // OK hands over to whoever repairs the group.
    int opened = 0;
    // The lambda holds a reference to the local counter while layer_ belongs to the fixture, so
    // the callback is cleared at the end of the test, before the counter dies.
    layer_->openPopup = [&opened](WirelessCarControlLayer*, int tag, bool flag) {
        opened += tag == WirelessCarControlLayer::kAutoConnectTag && flag ? 1 : 0;
    };
    auto* dialog = dynamic_cast<PopMenu*>(layer_->getChildByTag(WirelessCarControlLayer::kDeviceErrorTag));
    ASSERT_NE(dialog, nullptr);
    engine::Node* ok = nullptr;
    // The confirm button is a child of the dialog's background, not of the dialog, so it takes two
    // steps to find.
    for (engine::Node* child : dialog->getChildren())
        if (child->getTag() == PopMenu::kBackgroundTag) ok = child->getChildByTag(PopMenu::kConfirmButtonTag);
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(tap(ok));
    run(0.2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kDeviceErrorTag), nullptr);
    layer_->openPopup = nullptr;
}

TEST_F(DrivingTest, AnUnansweredGroupListSendsToEveryNodeAfterThreeSeconds) {
    addCar();
    linkCar(false);
    openScreen();
    press(true, 1.0f);
    // 2.8 s and then 3.2 s lie on either side of the three-second limit: the group is still
    // addressed before it, and destination -1 after it.
    run(2.8);
    EXPECT_FALSE(layer_->getIsGroupCheckTimedOut());
    ASSERT_FALSE(drives().empty());
    EXPECT_EQ(drives().back().destination, group16());
    run(0.4);
    EXPECT_TRUE(layer_->getIsGroupCheckTimedOut());
    run(0.5);
    EXPECT_EQ(drives().back().destination, -1);
    EXPECT_EQ(speedActions().back(), 200);
}

TEST_F(DrivingTest, ALostLinkArmsTheGroupCheckAgain) {
    addCar();
    linkCar();
    openScreen();
    press(true, 1.0f);
    run(0.5);
    release(true, 1.0f);
    run(0.5);
    moveTo(true, 1.0f);
    EXPECT_EQ(callCount("getVendorModelSubscription"), 1);  // once per screen until a loss
    // Only the event is raised; the test does not unlink the simulated modules, which is why the
    // drive at the end still arrives.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("device_disconnect", nullptr);
    press(true, 1.0f);
    // The count runs over the whole test, so 2 means exactly one new request since the loss.
    EXPECT_EQ(callCount("getVendorModelSubscription"), 2);
    run(1.0);
    EXPECT_EQ(speedActions().back(), 200);
}

TEST_F(DrivingTest, TheGroupListIsLeftToTheAutomaticConnectionWhileItIsOpen) {
    addCar(false);
    linkCar();
    openScreen();
    engine::Node* autoConnect = engine::Node::create();
    // A bare node with the tag stands in for the open connection dialog. It has to be there before
    // the press, because the press is what asks for the list. The car is outside the group as in
    // the error dialog test, so without this node that dialog would be expected.
    layer_->addChild(autoConnect, 500, WirelessCarControlLayer::kAutoConnectTag);
    press(true, 1.0f);
    run(1.0);
    EXPECT_FALSE(layer_->getIsGroupListReceived());
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kDeviceErrorTag), nullptr);
}

}  // namespace
