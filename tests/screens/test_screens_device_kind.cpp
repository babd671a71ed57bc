// The device-kind chooser (screen state 9): the car or the robot, only the first
// tap counts, the main menu a second later, and the phone's virtual sensors
// queued with the link 0.2 s after every entry.
#include <gtest/gtest.h>

#include <string>

#include "ScreensTestKit.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/AudioEngine.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "link/panels/BluetoothConnectScene.h"

namespace {

class DeviceKindChooser : public screenstest::ScreensTest {
protected:
    static ConfigDataManager* config() { return ConfigDataManager::getInstance(); }
    BluetoothConnectScene* openChooser() {
        engine::Scene* scene = open(StateBluetoothConnectScene);
        return layerOf<BluetoothConnectScene>(scene);
    }
    static std::string pictureOf(const engine::Sprite* sprite) {
        const std::string& name = sprite->getTextureName();
        return name.substr(name.rfind('/') + 1);
    }
    int effectsPlayed(const std::string& name) {
        int n = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->calls()) {
            if (call.operation == "playEffect" && call.path.find(name) != std::string::npos) ++n;
        }
        return n;
    }
    static bool sameColour(const engine::Color3B& a, const engine::Color3B& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }
    const engine::Color3B kChosen{255, 208, 44};
    const engine::Color3B kWhite{255, 255, 255};
};

TEST_F(DeviceKindChooser, TheScreenShowsTheCarChosenAndBothChoicesOnScreen) {
    BluetoothConnectScene* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(pictureOf(chooser->getCarBox()), "ui_icon_selectedbox.png");
    EXPECT_EQ(pictureOf(chooser->getRobotBox()), "ui_icon_unselectbox.png");
    EXPECT_EQ(chooser->getTitleLabel()->getString(), "Choose a device");
    EXPECT_EQ(chooser->getCarLabel()->getString(), "Car");
    EXPECT_EQ(chooser->getRobotLabel()->getString(), "Robot");
    EXPECT_TRUE(sameColour(chooser->getCarLabel()->getColor(), kChosen));
    EXPECT_EQ(chooser->getRobotLabel()->getOpacity(), 128);
    EXPECT_EQ(chooser->getCarButton()->getTag(), BluetoothConnectScene::kCarTag);
    EXPECT_EQ(chooser->getRobotButton()->getTag(), BluetoothConnectScene::kRobotTag);
}

TEST_F(DeviceKindChooser, TheLabelsSpeakTheScreensLanguage) {
    struct Case {
        const char* table;
        const char* title;
        const char* car;
        const char* robot;
    };
    const Case cases[] = {{"skin001/en/data.xml", "Choose a device", "Car", "Robot"},
                          {"skin001/ch/data.xml", "请选择设备", "汽车", "机器人"}};
    for (const Case& c : cases) {
        CultrureService::getInstance()->init(c.table);
        BluetoothConnectScene* chooser = openChooser();
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->getTitleLabel()->getString(), c.title);
        EXPECT_EQ(chooser->getCarLabel()->getString(), c.car);
        EXPECT_EQ(chooser->getRobotLabel()->getString(), c.robot);
    }
}

TEST_F(DeviceKindChooser, ChoosingTheCarKeepsTheLookAndReturnsHomeASecondLater) {
    BluetoothConnectScene* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    config()->setCarrobot(5);
    ASSERT_TRUE(tap(chooser->getCarButton()));
    EXPECT_EQ(config()->getCarrobot(), 1);
    EXPECT_EQ(effectsPlayed("selectcar.wav"), 1);
    EXPECT_FALSE(chooser->getCarButton()->isEnabled());
    EXPECT_FALSE(chooser->getRobotButton()->isEnabled());
    EXPECT_EQ(pictureOf(chooser->getCarBox()), "ui_icon_selectedbox.png");
    // A second tap, on either button, does nothing.
    tap(chooser->getRobotButton());
    tap(chooser->getCarButton());
    EXPECT_EQ(config()->getCarrobot(), 1);
    EXPECT_EQ(effectsPlayed("selecttavo.wav"), 0);
    EXPECT_EQ(effectsPlayed("selectcar.wav"), 1);
    advance(0.9f);
    EXPECT_EQ(manager()->getGameState(), StateBluetoothConnectScene);
    advance(0.2f);
    testsupport::settleScenes();
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
}

TEST_F(DeviceKindChooser, ChoosingTheRobotSwapsTheHighlightAndRecordsIt) {
    BluetoothConnectScene* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(tap(chooser->getRobotButton()));
    EXPECT_EQ(config()->getCarrobot(), 0);
    EXPECT_EQ(effectsPlayed("selecttavo.wav"), 1);
    EXPECT_EQ(pictureOf(chooser->getCarBox()), "ui_icon_unselectbox.png");
    EXPECT_EQ(pictureOf(chooser->getRobotBox()), "ui_icon_selectedbox.png");
    EXPECT_TRUE(sameColour(chooser->getCarLabel()->getColor(), kWhite));
    EXPECT_TRUE(sameColour(chooser->getRobotLabel()->getColor(), kChosen));
    EXPECT_EQ(chooser->getRobotLabel()->getOpacity(), 128);
    tap(chooser->getCarButton());
    EXPECT_EQ(config()->getCarrobot(), 0);
    advance(1.1f);
    testsupport::settleScenes();
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
}

TEST_F(DeviceKindChooser, TheVirtualSensorsAreQueuedShortlyAfterEveryEntry) {
    BlueService* link = BlueService::getInstance();
    link->clearCommandVector();
    ASSERT_NE(openChooser(), nullptr);
    EXPECT_EQ(link->getCommandQueueSize(), 0u);
    advance(0.25f);
    // A start, the six virtual sensors, an end; whether or not a controller is connected.
    EXPECT_EQ(link->getCommandQueueSize(), 8u);
    EXPECT_EQ(link->getSendType(), SendTypeRegistration);
}

}  // namespace
