// End to end by touches: sensors plugged into the simulated controller are registered from
// the setup screen, a row opens its live panel, the panel follows the sensor's readings and
// closes with the row when the sensor is unplugged; the controller's registration outlives
// a restart of the app.
#include "SensorScreensTestKit.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "sensors/CampassSensorLayer.h"
#include "sensors/FireSensorLayer.h"

namespace {

using namespace sensortest;

sim::LiveValue liveOf(std::uint8_t reg, std::uint8_t index, std::uint8_t low) {
    sim::LiveValue value;
    value.reg = reg;
    value.valueLow = low;
    value.workState = 0;
    value.channel = index;
    return value;
}

class SetupEndToEnd : public SensorScreenTest {};

TEST_F(SetupEndToEnd, RegisterWatchUnplugAndRestart) {
    // Fire (0x55), laser (0x51) and infrared (0x50) sensors on registers 10 to 12.
    connect({wired(10, 0x55), wired(11, 0x51), wired(12, 0x50)}, 0.1);
    NewSensorConfigScene* screen = openSetup();
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    run(2.0);
    EXPECT_TRUE(showsDialog(screen, "Re-registration successfully"));
    closeDialogs(screen);
    std::vector<SensorNode*> list = rows(screen, NewSensorConfigScene::kRealTab);
    ASSERT_EQ(list.size(), 3u);
    SensorNode* fire = list[0];
    ASSERT_EQ(fire->getSensor().typeText, "0x55");

    // Tapping the fire sensor's picture opens its panel.
    ASSERT_TRUE(tap(fire->getLayoutRoot()->getChildByName("sensorBt")));
    step(2);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* panel = dynamic_cast<FireSensorLayer*>(scene->getChildByName("SensorShowLayer_a"));
    ASSERT_NE(panel, nullptr);
    auto* intensity = panel->getLayout()->findChildByName<engine::ui::Text*>("txt_show1");
    ASSERT_NE(intensity, nullptr);

    // The controller streams the flame intensity; the panel follows it.
    onController([](sim::SimulatedController& c) { c.setLiveValue(liveOf(10, 1, 12)); });
    run(0.5);
    EXPECT_EQ(intensity->getString(), text("FlameIntensity") + ":12");
    onController([](sim::SimulatedController& c) { c.setLiveValue(liveOf(10, 1, 40)); });
    run(0.5);
    EXPECT_EQ(intensity->getString(), text("FlameIntensity") + ":40");

    // Unplugging the sensor closes its panel and takes its row out of the list.
    onController([](sim::SimulatedController& c) { c.unplugSensor(10); });
    run(1.5);
    EXPECT_EQ(scene->getChildByName("SensorShowLayer_a"), nullptr);
    list = rows(screen, NewSensorConfigScene::kRealTab);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->getSensor().typeText, "0x51");

    // A new run: the app forgets its sensors, the controller keeps its registrations and
    // reports them on the first mount, without registering again.
    BlueService::getInstance()->disconnect();
    run(0.5);
    SensorTool::destroyInstance();
    ASSERT_TRUE(sim_->connect());
    screen = openSetup();
    EXPECT_TRUE(rows(screen, NewSensorConfigScene::kRealTab).empty());
    ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
    run(2.0);
    list = rows(screen, NewSensorConfigScene::kRealTab);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->getSensor().registerId, "b");
    EXPECT_EQ(list[1]->getSensor().registerId, "c");
}

TEST_F(SetupEndToEnd, SensorsThatAnswerNothingOrGarbageGetAClearMessageAndNothingStored) {
    for (const bool garbage : {false, true}) {
        connect({wired(1, 0x52), wired(2, 0x51)});
        NewSensorConfigScene* screen = openSetup();
        ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
        run(2.0);
        closeDialogs(screen);
        const std::size_t stored = ConfigDataManager::getInstance()->getConfigSensors().size();
        ASSERT_GT(stored, 0u);

        onController([garbage](sim::SimulatedController& c) {
            c.setAnswersRegistration(false);
            if (garbage) c.injectGarbage({0x55, 0x05, 0x00, 0x00, 0x13, 0x37, 0xAA, 0x00, 0xFF});
        });
        ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
        run(30.0);
        EXPECT_NE(screen->getRegisterDialog(), nullptr);
        EXPECT_FALSE(showsDialog(screen, "Re-registration successfully"));
        run(31.0);
        EXPECT_EQ(screen->getRegisterDialog(), nullptr) << garbage;
        EXPECT_TRUE(showsDialog(screen, "SensorConnectionOvertime")) << garbage;
        EXPECT_EQ(ConfigDataManager::getInstance()->getConfigSensors().size(), stored) << garbage;
        EXPECT_EQ(BlueService::getInstance()->getSwitchNum(), 1) << garbage;
        sim_.reset();
        SensorTool::destroyInstance();
    }
}

// The flame sensor pulled and a compass plugged on the same port: Mount reports the compass
// on the flame sensor's register. The flame sensor's row goes, and the compass gets its own
// row, whose picture opens the compass panel, not the flame sensor's.
TEST_F(SetupEndToEnd, ASensorSwappedOnItsRegisterIsTheNewKindAfterMount) {
    connect({wired(10, 0x55), wired(11, 0x50)}, 0.1);
    NewSensorConfigScene* screen = openSetup();
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    run(2.0);
    closeDialogs(screen);
    std::vector<SensorNode*> list = rows(screen, NewSensorConfigScene::kRealTab);
    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(list[0]->getSensor().typeText, "0x55");

    onController([](sim::SimulatedController& c) { c.plugSensor(wired(10, 0x56)); });
    run(0.5);
    ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
    run(2.0);
    closeDialogs(screen);

    int onRegister = 0;
    for (const Sensor& sensor : ConfigDataManager::getInstance()->getSensorVector())
        if (sensor.registerId == "a") {
            ++onRegister;
            EXPECT_EQ(sensor.typeText, "0x56");
        }
    EXPECT_EQ(onRegister, 1);
    list = rows(screen, NewSensorConfigScene::kRealTab);
    std::vector<std::string> shown;
    SensorNode* compass = nullptr;
    for (SensorNode* row : list) {
        shown.push_back(row->getSensor().registerId + ":" + row->getSensor().typeText);
        if (row->getSensor().typeText == "0x56") compass = row;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"b:0x50", "a:0x56"}));
    ASSERT_NE(compass, nullptr);
    std::vector<std::string> texts;
    textsOf(compass, &texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Compass sensor a"), texts.end());
    ASSERT_TRUE(tap(compass->getLayoutRoot()->getChildByName("sensorBt")));
    step(2);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    EXPECT_EQ(dynamic_cast<FireSensorLayer*>(scene->getChildByName("SensorShowLayer_a")), nullptr);
    EXPECT_NE(dynamic_cast<CampassSensorLayer*>(scene->getChildByName("SensorShowLayer_a")), nullptr);
}

}  // namespace
