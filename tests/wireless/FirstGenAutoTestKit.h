#pragma once
// The first-generation automatic configuration and connection pop-ups on the control screen,
// wired as the app wires them, over simulated modules: the screen opens without a start-up
// pop-up of its own, and the test adds the pop-up as its openers add it.
#include <gtest/gtest.h>

#include <string>

#include "SetupTestKit.h"
#include "app/GameSceneManager.h"
#include "app/root/WirelessCarWiring.h"
#include "engine/AudioEngine.h"
#include "engine/UserDefault.h"
#include "rapidjson/document.h"
#include "wireless/NewWirelessCarDeviceUpdateLayer.h"
#include "wireless/WirelessCarAutoConfig.h"
#include "wireless/WirelessCarAutoConnectLayer.h"
#include "wireless/WirelessCarClearConfigHelpLayer.h"
#include "wireless/WirelessCarClearConfigLayer.h"
#include "wireless/WirelessCarSetLayer.h"
#include "wireless/WirelessConfigMortorLayer.h"
#include "wireless/WirelessDeviceGroup.h"

namespace firstgenautotest {

using Control = WirelessCarControlLayer;

class FirstGenAutoTest : public setuptest::SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        // The repair button's guide was shown before unless a test asks for it.
        engine::UserDefault::getInstance()->setIntegerForKey(WirelessCarAutoConfig::kGuideKey, 2);
        GameSceneManager::getInstance()->registerScreen(StateSelectModeScene, [this]() {
            ++productSelections_;
            return engine::Scene::create();
        });
    }
    void TearDown() override {
        SetupTest::TearDown();
        GameSceneManager::getInstance()->registerScreen(StateSelectModeScene,
                                                        []() { return engine::Scene::create(); });
    }

    // The control screen with nothing linked and no start-up pop-up; wired once it stands.
    Control* openWired() {
        openScreen();
        if (layer_) WirelessCarWiring::attach(layer_);
        return layer_;
    }
    // A first-generation pop-up put on the control screen as its openers put it.
    template <typename T>
    T* addPopup(int tag) {
        T* popup = T::create();
        EXPECT_NE(popup, nullptr);
        if (!popup || !layer_) return popup;
        popup->setTag(tag);
        layer_->addChild(popup, Control::kPopupZ);
        frame();
        frame();
        return popup;
    }
    WirelessCarAutoConfig* firstConfig() const {
        return dynamic_cast<WirelessCarAutoConfig*>(layer_->getChildByTag(Control::kAutoConfigTag));
    }
    WirelessCarAutoConnectLayer* firstConnect() const {
        return dynamic_cast<WirelessCarAutoConnectLayer*>(layer_->getChildByTag(Control::kAutoConnectTag));
    }
    WirelessCarClearConfigLayer* clearLayer() const {
        return dynamic_cast<WirelessCarClearConfigLayer*>(layer_->getChildByTag(Control::kClearConfigTag));
    }

    // A car fresh from the factory: a motor and a servo module in no mesh.
    void freshCar() {
        motor_ = &net().addModule(meshtest::motor(1));
        servo_ = &net().addModule(meshtest::servo(1));
    }
    // A car saved earlier (motor unicast 5, servo unicast 6), on the air unless `present` is false.
    void savedCar(bool present = true) {
        dir().write(WirelessBlueService::kStoreFile,
                    std::string(R"({"Devices":[)") + meshtest::storedJson(meshtest::motor(1, true, 5), 2) +
                        "," + meshtest::storedJson(meshtest::servo(1, true, 6), 3) + "]}");
        const int group = service()->getMotorGroupAddress();
        if (!present) return;
        motor_ = &net().addModule(meshtest::motor(1, true, 5));
        servo_ = &net().addModule(meshtest::servo(1, true, 6));
        motor_->subscribe(group);
        servo_->subscribe(group);
    }
    // The firmware catalogue, both kinds at one version ("1.0.0.2" is the saved modules' own).
    void catalogue(const char* version) {
        rapidjson::Document document;
        const std::string json = std::string(R"([{"type":"1","sensorVersion":")") + version +
                                 R"("},{"type":"2","sensorVersion":")" + version + R"("}])";
        document.Parse(json.c_str());
        ASSERT_FALSE(document.HasParseError());
        service()->updateFirmwareMap(document);
    }

    int effectsPlayed(const std::string& name) const {
        int n = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->calls())
            n += call.operation == "playEffect" && call.path.find(name) != std::string::npos ? 1 : 0;
        return n;
    }
    PopMenu* onlyPrompt(engine::Node* owner) const {
        const std::vector<PopMenu*> all = prompts(owner);
        EXPECT_EQ(all.size(), 1u);
        return all.size() == 1 ? all[0] : nullptr;
    }
    // The clearing pop-up's own help closes; then the back key leaves it.
    void leaveClear(WirelessCarClearConfigLayer* clear) {
        run(0.2);
        WirelessCarClearConfigHelpLayer* help = nullptr;
        for (engine::Node* child : clear->getChildren())
            if (auto* hit = dynamic_cast<WirelessCarClearConfigHelpLayer*>(child)) help = hit;
        ASSERT_NE(help, nullptr);
        engine::Node* exit = testsupport::findNode(help->getRoot(), "Button_exit");
        ASSERT_TRUE(tap(exit));
        frame();
        testsupport::sendBackKey();
        frame();
    }

    sim::SimulatedModule* motor_ = nullptr;
    sim::SimulatedModule* servo_ = nullptr;
    int productSelections_ = 0;
};

}  // namespace firstgenautotest
