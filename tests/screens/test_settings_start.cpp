// The developer start settings: the user-group table, the forced-update boxes, what is
// kept in the key-value settings and read back.
#include "SettingsTestKit.h"

#include "app/base/GlobalConstants.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "screens/start/StartScene.h"
#include "screens/start/StartSettingScene.h"

namespace {

using settingstest::SettingsTest;
using Type = engine::ui::Widget::TouchEventType;

class StartSettingTest : public SettingsTest {
protected:
    // These tests change globals through the screen. They are reset before the base class clears
    // up, so that no group or forced-update choice reaches the next test.
    void TearDown() override {
        ConfigDataManager::getInstance()->resetPubilcVersion();
        SettingsTest::TearDown();
    }
    // The buttons carry the tags of the user-group table, 100 to 104. A missing button gives null.
    static engine::ui::Button* userButton(StartSettingScene* screen, int tag) {
        return dynamic_cast<engine::ui::Button*>(screen->getUserPanel()->getChildByTag(tag));
    }
    static engine::ui::CheckBox* box(StartSettingScene* screen, const char* name) {
        return dynamic_cast<engine::ui::CheckBox*>(screen->getForcePanel()->getChildByName(name));
    }
    // A press takes two events: BEGAN disables the button and ENDED makes it the selected one.
    static void press(StartSettingScene* screen, engine::ui::Button* button) {
        screen->onButtonTouch(button, static_cast<int>(Type::BEGAN));
        screen->onButtonTouch(button, static_cast<int>(Type::ENDED));
    }
};

TEST(StartSettingRows, UserGroupTable) {
    // The columns are the button's tag, the user type, the sensor-update user type and the publish
    // flag. The user type is the tag less 100, but the sensor type has to be looked up: it is 1
    // for tag 100 and 5 for tag 101.
    const int expected[][4] = {
        {100, 0, 1, 0}, {101, 1, 5, 1}, {102, 2, 2, 1}, {103, 3, 3, 1}, {104, 4, 4, 1}};
    for (const auto& e : expected) {
        const StartSettingScene::UserRow* row = StartSettingScene::userRow(e[0]);
        ASSERT_NE(row, nullptr) << e[0];
        EXPECT_EQ(row->userType, e[1]);
        EXPECT_EQ(row->updateSensorUserType, e[2]);
        EXPECT_EQ(row->manualIsPublish, e[3]);
    }
    EXPECT_EQ(StartSettingScene::userRow(105), nullptr);
}

// Covers a full round: choose a group, tick two boxes, finish, and open the screen again.
// Finishing writes the globals and the key-value settings and then moves on to the start screen.
TEST_F(StartSettingTest, FinishAppliesTheGroupAndBoxesAndKeepsThem) {
    StartSettingScene* screen = StartSettingScene::create();
    ASSERT_NE(screen->getUserPanel(), nullptr);
    ASSERT_NE(screen->getForcePanel(), nullptr);
    EXPECT_EQ(screen->getSelectedButton(), userButton(screen, 100));  // userType 0 from empty settings
    press(screen, userButton(screen, 101));
    // The selected group is the one disabled button, so selecting 101 has to release 100.
    EXPECT_TRUE(userButton(screen, 100)->isEnabled());
    EXPECT_FALSE(userButton(screen, 101)->isEnabled());
    box(screen, "cb_VersionDivision")->setSelected(true);
    box(screen, "cb_board")->setSelected(true);
    screen->onFinishTouch(screen->getChildren().front()->getChildByTag(StartSettingScene::kFinishTag),
                          static_cast<int>(Type::ENDED));
    EXPECT_EQ(userType, 1);
    EXPECT_EQ(UpdateSensorUserType, 5);
    EXPECT_EQ(ManualIsPublish, 1);
    EXPECT_EQ(VersionDivision, 1);
    EXPECT_TRUE(IsDevelopmentBoard);
    EXPECT_FALSE(ConfigIsForceUpdataFirm);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The default of -1 is a value the screen does not store here, so a key that was never written
    // cannot be mistaken for a stored 0.
    EXPECT_EQ(settings->getIntegerForKey(kSettingUserType, -1), 1);
    EXPECT_EQ(settings->getIntegerForKey(kSettingVersionDivision, -1), 1);
    EXPECT_EQ(settings->getIntegerForKey(kSettingIsDevelopmentBoard, -1), 1);  // a boolean reads back as 1
    EXPECT_EQ(settings->getIntegerForKey(kSettingConfigIsForceUpdataFirm, -1), 0);
    step(2);
    EXPECT_NE(runningLayer<StartScene>(), nullptr);

    // A new launch of this screen reads them back.
    ConfigDataManager::getInstance()->resetPubilcVersion();
    // The globals were reset just before, so the user type and the ticks seen from here on can
    // only come from the stored settings.
    StartSettingScene* again = StartSettingScene::create();
    EXPECT_EQ(userType, 1);
    EXPECT_EQ(again->getSelectedButton(), userButton(again, 101));
    EXPECT_TRUE(box(again, "cb_VersionDivision")->isSelected());
    EXPECT_TRUE(box(again, "cb_board")->isSelected());
    EXPECT_FALSE(box(again, "cb_sensor")->isSelected());
}

TEST_F(StartSettingTest, UntickingVersionDivisionStoresZeroAndACancelledPressReleasesTheButton) {
    engine::UserDefault::getInstance()->setIntegerForKey(kSettingVersionDivision, 1);
    StartSettingScene* screen = StartSettingScene::create();
    EXPECT_TRUE(box(screen, "cb_VersionDivision")->isSelected());
    box(screen, "cb_VersionDivision")->setSelected(false);
    // The two steps are called directly, without the finish button, so no scene change follows.
    // They run after the box was unticked, so the 1 stored at the start is replaced by 0 and does
    // not simply stay behind.
    screen->settingForceUpdata();
    screen->saveData();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(kSettingVersionDivision, -1), 0);
    engine::ui::Button* group = userButton(screen, 103);
    screen->onButtonTouch(group, static_cast<int>(Type::BEGAN));
    EXPECT_FALSE(group->isEnabled());
    // A finger that slides off ends in CANCELED: the button is released again and the selection
    // stays on group 100.
    screen->onButtonTouch(group, static_cast<int>(Type::CANCELED));
    EXPECT_TRUE(group->isEnabled());
    EXPECT_EQ(screen->getSelectedButton(), userButton(screen, 100));
}

TEST_F(StartSettingTest, AStoredGroupOutsideTheTableSelectsNothing) {
    // The table covers the user types 0 to 4. A stored 9 matches no row, and the screen must still
    // open, only without a selected button.
    engine::UserDefault::getInstance()->setIntegerForKey(kSettingUserType, 9);
    EXPECT_EQ(StartSettingScene::create()->getSelectedButton(), nullptr);
}

}  // namespace
