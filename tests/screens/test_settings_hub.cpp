// The settings hub: the entry panel chosen by Percentscene, category choice, the
// other-scene flag, the arrows and leaving.
#include "SettingsTestKit.h"

#include <typeinfo>

#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "net/screens/UserCenterScene.h"
#include "screens/settings/AboutUsScene.h"
#include "screens/settings/AdvancedOtherSetting.h"
#include "screens/settings/AdvancedSetScene.h"
#include "screens/settings/ConfigScene.h"
#include "screens/settings/LanguageConfigScene.h"
#include "screens/settings/ModeSwithScene.h"
#include "screens/settings/MusicConfigScene.h"
#include "screens/root/ScreenTable.h"
#include "sensors/SensorConfigScene.h"

namespace {

using settingstest::SettingsTest;

// Fixture that opens the hub the way the program does, through its scene, and reads the look of
// single rows by child tag.
class HubTest : public SettingsTest {
protected:
    // Percentscene has to be set before the scene is created, since it decides the entry panel.
    // The returned hub belongs to the scene; a second call replaces that scene, so a pointer from
    // an earlier call must be dropped. Null means that the scene holds no hub as a direct child.
    ConfigScene* openHub(int percentscene) {
        config()->setPercentscene(percentscene);
        engine::Scene* scene = ConfigScene::createScene();
        engine::Director::getInstance()->replaceScene(scene);
        step(2);
        for (engine::Node* child : scene->getChildren()) {
            if (auto* hub = dynamic_cast<ConfigScene*>(child)) return hub;
        }
        return nullptr;
    }
    // Each row carries two tagged children: the icon at kIconTagBase + row and the label at row
    // itself. The icon's node name is its picture name, which lets a test compare it with the
    // category table. A missing icon gives an empty string instead of a null access.
    static std::string iconOf(ConfigScene* hub, int row) {
        engine::Node* icon = hub->getListView()->getItem(row)->getChildByTag(ConfigScene::kIconTagBase + row);
        return icon ? icon->getName() : "";
    }
    static engine::Color4B textColourOf(ConfigScene* hub, int row) {
        auto* label = dynamic_cast<engine::ui::Text*>(hub->getListView()->getItem(row)->getChildByTag(row));
        return label ? label->getTextColor() : engine::Color4B();
    }
};

// The entry value is not a row index. 0 leads to row 0, 1 to row 7, 2 to row 6, and 3, 4 and 5 all
// share row 4. The value 9 has no panel: the index stays 0, but the panel area is empty, so the
// index alone does not tell whether a panel is shown.
TEST_F(HubTest, EntryPanelFollowsPercentscene) {
    struct Case {
        int percentscene;
        int index;
        const char* panel;  // description of the panel shown, empty for none
    };
    const Case cases[] = {
        {0, 0, "UserCenterScene"},
        {1, 7, "AboutUsScene"},
        {2, 6, "SystemUpdateScene"},
        {3, 4, "AdvancedOtherSetting"},
        {4, 4, "AdvancedOtherSetting"},
        {5, 4, "AdvancedOtherSetting"},
        {9, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentscene);
        ConfigScene* hub = openHub(c.percentscene);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->getCurIndex(), c.index);
        engine::Node* panel = hub->getShownPanel();
        if (*c.panel) {
            ASSERT_NE(panel, nullptr);
            // Row 0 is also accepted by its type, so its panel passes whatever description it
            // reports; the other rows must match by description.
            EXPECT_EQ(
                panel->getDescription() == c.panel || (c.index == 0 && dynamic_cast<UserCenterScene*>(panel)),
                true)
                << panel->getDescription();
            // The chosen row is marked twice, by red text and by the yellow icon from the category
            // table, and both must follow the index.
            EXPECT_EQ(textColourOf(hub, c.index), engine::Color4B(220, 38, 38, 255));
            EXPECT_EQ(iconOf(hub, c.index), ConfigScene::categories()[c.index].yellowIcon);
        } else {
            EXPECT_EQ(panel, nullptr);
        }
    }
}

TEST_F(HubTest, ChoosingACategoryReplacesThePanel) {
    ConfigScene* hub = openHub(0);
    // The hub opens on row 0 and the list runs through 1 to 7, so every step is a real change;
    // choosing the row already shown would be ignored.
    const std::vector<std::pair<int, const char*>> choices = {
        {1, "MusicConfigScene"},     {2, "ModeSwithScene"},   {3, "LanguageConfigScene"},
        {4, "AdvancedOtherSetting"}, {5, "AdvancedSetScene"}, {6, "SystemUpdateScene"},
        {7, "AboutUsScene"}};
    for (const auto& [index, name] : choices) {
        SCOPED_TRACE(name);
        hub->selectCategory(index);
        EXPECT_EQ(hub->getCurIndex(), index);
        // Read without running a frame: the old panel must be gone and the new one in place when
        // selectCategory() returns.
        ASSERT_EQ(hub->getPanelContainer()->getChildrenCount(), 1u);
        EXPECT_EQ(hub->getShownPanel()->getDescription(), name);
        // All eight rows are checked, so the mark of the previous row must be taken back as well:
        // the others show white at about half opacity, 127 of 255.
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(textColourOf(hub, row),
                      row == index ? engine::Color4B(220, 38, 38, 255) : engine::Color4B(255, 255, 255, 127));
        }
    }
}

TEST_F(HubTest, AFingerLiftedOnARowChoosesItsCategory) {
    ConfigScene* hub = openHub(0);
    engine::ui::Widget* row = hub->getListView()->getItem(1);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(tap(row->getChildren().front()));  // the row background
    EXPECT_EQ(hub->getCurIndex(), 1);
    ASSERT_NE(hub->getShownPanel(), nullptr);
    EXPECT_EQ(hub->getShownPanel()->getDescription(), "MusicConfigScene");
}

// A press on a row that the system takes away, or that slides off the list
// before the finger lifts, leaves the chosen category and its panel as they were.
TEST_F(HubTest, APressCancelledOrSlidOffARowChoosesNothing) {
    for (bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "slid off");
        ConfigScene* hub = openHub(0);
        engine::ui::Widget* row = hub->getListView()->getItem(1);
        ASSERT_NE(row, nullptr);
        engine::Vec2 point;
        // The finger goes down on the row's background, the same node the tap test above uses, so
        // the press itself is a valid one and only its end differs.
        ASSERT_TRUE(testsupport::fingerPointOf(row->getChildren().front(), &point));
        testsupport::touchBegan(point);
        if (cancelled) {
            testsupport::touchCancelled(point);
        } else {
            // The finger leaves in two moves, first 100 units to the right and then 400, before it
            // lifts at the far point. The row must not take that lift as a choice.
            const engine::Vec2 away(point.x + 400.0f, point.y + 60.0f);
            testsupport::touchMoved(engine::Vec2(point.x + 100.0f, point.y + 20.0f));
            testsupport::touchMoved(away);
            testsupport::touchEnded(away);
        }
        step(2);
        EXPECT_EQ(hub->getCurIndex(), 0);
        // The panel is checked along with the index, since either could change without the other.
        EXPECT_NE(dynamic_cast<UserCenterScene*>(hub->getShownPanel()), nullptr);
    }
}

// The older sensor list has no row of its own; chosen, it shows its panel in the panel area
// when the robot is there, and otherwise asks to connect and shows nothing.
TEST_F(HubTest, TheOlderSensorListShowsItsPanelOnlyWithTheRobot) {
    ConfigScene* hub = openHub(0);
    hub->selectCategory(ConfigScene::kSensorListIndex);
    // Zero children means that the user center panel has been taken out although nothing replaces
    // it. The request to connect comes a little later, hence the 0.2 s before the dialog is read.
    EXPECT_EQ(hub->getPanelContainer()->getChildrenCount(), 0u);
    advance(0.2f);
    EXPECT_EQ(dialogTexts(), (std::vector<std::string>{"Bluetooth not connected"}));

    connect();
    // Reopened after connecting, so the second half starts again from row 0 with its panel shown.
    hub = openHub(0);
    hub->selectCategory(ConfigScene::kSensorListIndex);
    step(2);
    EXPECT_EQ(hub->getCurIndex(), ConfigScene::kSensorListIndex);
    ASSERT_EQ(hub->getPanelContainer()->getChildrenCount(), 1u);
    auto* panel = dynamic_cast<SensorConfigScene*>(hub->getShownPanel());
    ASSERT_NE(panel, nullptr);
    // The panel must really be entered and not just be held by the container, which is why two
    // steps run first.
    EXPECT_TRUE(panel->isRunning());
    EXPECT_NE(panel->getListView(), nullptr);
    EXPECT_TRUE(dialogTexts().empty());
    // Another category replaces it.
    hub->selectCategory(1);
    ASSERT_NE(hub->getShownPanel(), nullptr);
    EXPECT_EQ(hub->getShownPanel()->getDescription(), "MusicConfigScene");
}

TEST_F(HubTest, AdvancedEntryLeavesTheOtherSceneFlagAlone) {
    ConfigScene* hub = openHub(0);
    // Cleared by hand after the hub has opened, so that only the choices below can set it. Row 4
    // leaves it false; row 1 sets it.
    config()->setIsEnterOtherScene(false);
    hub->selectCategory(4);
    EXPECT_FALSE(config()->getIsEnterOtherScene());
    hub->selectCategory(1);
    EXPECT_TRUE(config()->getIsEnterOtherScene());
}

TEST_F(HubTest, ChoosingTheShownCategoryIsIgnored) {
    // Percentscene 3 opens the hub on row 4, so choosing 4 repeats the current row. The same
    // pointer afterwards shows that the panel was not built anew.
    ConfigScene* hub = openHub(3);
    engine::Node* before = hub->getShownPanel();
    config()->setIsEnterOtherScene(false);
    hub->selectCategory(4);
    EXPECT_EQ(hub->getShownPanel(), before);
    EXPECT_FALSE(config()->getIsEnterOtherScene());
}

TEST_F(HubTest, LeavingTheSoundPanelWritesConfigJsonAtOnce) {
    ConfigScene* hub = openHub(0);
    hub->selectCategory(1);
    // Changes the value in memory only. The file is then removed, so if it exists after the next
    // choice, leaving the sound panel must have written it, and the search shows that it holds the
    // new value.
    config()->setAppEffect(0);
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "config.json";
    engine::FileUtils::getInstance()->removeFile(path);
    // No frame runs between this choice and the check: the file is written while the panel is
    // being replaced, not at some later save.
    hub->selectCategory(2);
    ASSERT_TRUE(engine::FileUtils::getInstance()->isFileExist(path));
    EXPECT_NE(engine::FileUtils::getInstance()->getStringFromFile(path).find("\"appEffect\":0"),
              std::string::npos);
}

// With row 0 the list stands at its top, so only the bottom arrow shows. Percentscene 1 opens on
// row 7, the last one, which scrolls the list to its end and swaps the arrows.
TEST_F(HubTest, ArrowsFollowTheListPosition) {
    ConfigScene* hub = openHub(0);
    EXPECT_TRUE(hub->getBottomArrow()->isVisible());
    EXPECT_FALSE(hub->getTopArrow()->isVisible());
    ConfigScene* atBottom = openHub(1);
    // The arrows have a meaning only if the rows are taller than the list; this stops the test if
    // the layout ever makes them all fit.
    ASSERT_GT(atBottom->getListView()->getInnerContainerSize().height,
              atBottom->getListView()->getContentSize().height);
    EXPECT_TRUE(atBottom->getTopArrow()->isVisible());
    EXPECT_FALSE(atBottom->getBottomArrow()->isVisible());
}

TEST_F(HubTest, BackKeyFirstClearsTheDialogFlag) {
    // This fixture names no screens of its own, so the target of the back key is registered here.
    registerNamedScreen(StateMainScene, "main");
    openHub(0);
    config()->setIsCanelExit(true);
    testsupport::sendBackKey();
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_FALSE(config()->getIsCanelExit());
    EXPECT_NE(runningName(), "main");
    testsupport::sendBackKey();
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "main");
}

TEST_F(HubTest, ScreenTableOpensTheHubAndItsStandAlonePanels) {
    // Installs the real screen table, so the states below build the real screens and not named
    // ones.
    ScreenTable::install();
    struct Case {
        eGameState state;
        const char* layer;
    };
    for (const Case& c :
         {Case{StateConfigScene, "ConfigScene"}, Case{StateMusicConfigScene, "MusicConfigScene"},
          Case{StateLanguageConfigScene, "LanguageConfigScene"}, Case{StateAboutUsScene, "AboutUsScene"}}) {
        SCOPED_TRACE(c.layer);
        ASSERT_TRUE(
            GameSceneManager::getInstance()->changeCurScene(c.state, GameSceneManager::kTransitionNone));
        ASSERT_TRUE(testsupport::settleScenes());
        bool found = false;
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            // The screen is a direct child of the running scene and is known by its description;
            // other children of the scene are allowed.
            found = found || child->getDescription() == c.layer;
        }
        EXPECT_TRUE(found);
    }
}

}  // namespace
