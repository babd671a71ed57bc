// The wireless car's version screen shows the firmware of the module the phone is linked to,
// as the link read it from the simulated module: opened from the about panel by a touch.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Scene.h"
#include "engine/ui/ListView.h"
#include "java/standins/StandIns.h"
#include "mesh/ConnectDeviceInfo.h"
#include "mesh/MeshTestKit.h"
#include "mesh/WirelessBlueService.h"
#include "modules/MeshNetwork.h"
#include "screens/AboutUsScene.h"
#include "screens/ScreensTestKit.h"
#include "support/EngineFixture.h"
#include "update/VersioninformationScene.h"

namespace {

class ModuleVersions : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        net_ = std::make_shared<sim::MeshNetwork>();
        javapart::StandInOptions options;
        options.mesh = net_;
        java_ = &javapart::installStandIns(options);
        ConfigDataManager::getInstance()->setCarMode(CarModeWirelessCar);
    }
    void TearDown() override {
        WirelessBlueService::finalize();
        step(1);
        javapart::uninstallStandIns();
        net_.reset();
        ConfigDataManager::getInstance()->setCarMode(CarModeKitRobot);
        ScreensTest::TearDown();
    }
    // Each round moves the simulated Java side on by one frame time, waits until it is idle and
    // then steps the engine, so the outcome doesn't depend on thread speed.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            java_->blueMeshUtils().advance(testsupport::kFrameTime);
            java_->blueMeshUtils().waitIdle();
            step(1);
        }
    }
    // Links to the module and has the link read its version.
    void linkAndReadVersion(const sim::ModuleConfig& module) {
        WirelessBlueService* link = WirelessBlueService::getInstance();
        engine::RefPtr<ConnectDeviceInfo> record(new ConnectDeviceInfo());
        // Gives up the reference from new, leaving the RefPtr's own to keep the record alive.
        record->release();
        record->deviceName = module.name;
        record->deviceBDAddr = module.address;
        record->deviceState = 2;
        link->connectNormal(record.get());
        // Compares with this very record, so on the second pass the motor still being current
        // doesn't end the wait for the servo. It gives up after 120 frames.
        for (int i = 0; i < 120 && link->getCurConnectDevice() != record.get(); ++i) frames(1);
        ASSERT_EQ(link->getCurConnectDevice(), record.get());
        link->checkVersion();
        for (int i = 0; i < 60 && record->version <= 0; ++i) frames(1);
        ASSERT_GT(record->version, 0);
    }
    // The version layer the about panel lays over the car's settings, opened by a touch.
    VersioninformationScene* openVersions() {
        // Has to be chosen before the scene opens, so that the settings come up with the about
        // panel.
        ConfigDataManager::getInstance()->setPercentscene(PercentSceneAbout);
        engine::Scene* scene = open(StateConfigScene);
        AboutUsScene* about = nullptr;
        // Walks the whole tree, since the panel need not be a direct child of the scene. It is a
        // std::function because the lambda calls itself.
        std::function<void(engine::Node*)> search = [&](engine::Node* node) {
            for (engine::Node* child : node->getChildren()) {
                if (auto* found = dynamic_cast<AboutUsScene*>(child)) about = found;
                search(child);
            }
        };
        search(scene);
        EXPECT_NE(about, nullptr);
        if (!about) return nullptr;
        EXPECT_TRUE(tap(about->getListView()->getItem(0)));
        step(2);
        return dynamic_cast<VersioninformationScene*>(scene->getChildByTag(VersioninformationScene::kCarTag));
    }

    std::shared_ptr<sim::MeshNetwork> net_;
    javapart::StandIns* java_ = nullptr;
};

TEST_F(ModuleVersions, TheLineShowsTheLinkedModulesFirmware) {
    struct Case {
        sim::ModuleConfig module;
        const char* shown;
    };
    sim::ModuleConfig motor = meshtest::motor(1, true, 0x21);
    motor.version = {1, 0, 0, 7};
    sim::ModuleConfig servo = meshtest::servo(2, true, 0x22);
    servo.version = {0, 2, 1, 3};
    net_->addModule(motor);
    net_->addModule(servo);
    for (const Case& c : {Case{motor, "1.0.0.7"}, Case{servo, "2.1.3"}}) {
        linkAndReadVersion(c.module);
        VersioninformationScene* versions = openVersions();
        ASSERT_NE(versions, nullptr);
        EXPECT_EQ(versions->getControllerLabel()->getString(), text("gujian_version") + "    V" + c.shown);
        EXPECT_EQ(versions->getControllerLabel()->getPositionX(),
                  versions->getChildByName("appVersion")->getPositionX());
        // Leaves the version layer through its own button before the next pass links to the other
        // module.
        ASSERT_TRUE(tap(versions->getChildByName("btn_back")));
        step(2);
    }
}

}  // namespace
