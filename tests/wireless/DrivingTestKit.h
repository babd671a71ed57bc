#pragma once
// The car's control screen over simulated modules: a motor and a servo module in the car's
// group, the link to the motor module, and fingers on the two levers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../mesh/MeshTestKit.h"
#include "app/AudioCache.h"
#include "engine/AudioEngine.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "wireless/WirelessCarControlLayer.h"

namespace drivingtest {

class DrivingTest : public meshtest::MeshFixture {
protected:
    void SetUp() override {
        MeshFixture::SetUp();
        AudioCache::destroyInstance();
        engine::AudioEngine::destroyInstance();
    }
    void TearDown() override {
        AudioCache::destroyInstance();
        MeshFixture::TearDown();
    }

    // Two modules of the car, both listening to the car's group (or not, for `grouped` false).
    void addCar(bool grouped = true) {
        const int group = service()->getMotorGroupAddress();
        sim::SimulatedModule& m = net().addModule(meshtest::motor(1, true, 5));
        sim::SimulatedModule& s = net().addModule(meshtest::servo(1, true, 6));
        if (grouped) {
            m.subscribe(group);
            s.subscribe(group);
        }
        motorAddress_ = m.config().address;
        servoAddress_ = s.config().address;
    }
    // Links to the motor module; `answersGroups` false leaves its unicast unknown, so that the
    // group list request finds no module and goes unanswered.
    void linkCar(bool answersGroups = true) {
        ConnectDeviceInfo* current = linkTo(meshtest::motor(1, true, 5));
        ASSERT_NE(current, nullptr);
        if (answersGroups) current->dstAddr = 5;
    }
    WirelessCarControlLayer* openScreen() {
        engine::Scene* scene = WirelessCarControlLayer::createScene();
        director()->replaceScene(scene);
        frame();
        frame();
        layer_ = WirelessCarControlLayer::s_pWirelessCarControlLayer;
        EXPECT_NE(layer_, nullptr);
        return layer_;
    }

    // The world point of a lever's knob moved to `share` of its travel (+1 top, -1 bottom).
    engine::Vec2 leverPoint(bool speed, float share) const {
        engine::Node* lever =
            speed ? static_cast<engine::Node*>(layer_->getSpeedLever()) : layer_->getSteerLever();
        const engine::Vec2 home = speed ? layer_->getSpeedKnobHome() : layer_->getSteerKnobHome();
        const float top = speed ? layer_->getSpeedKnobTop() : layer_->getSteerKnobTop();
        const float bottom = speed ? layer_->getSpeedKnobBottom() : layer_->getSteerKnobBottom();
        const float y = share >= 0 ? home.y + (top - home.y) * share : home.y + (home.y - bottom) * share;
        return lever->convertToWorldSpace(engine::Vec2(home.x, y));
    }
    // A finger takes the knob and holds it at `share` of its travel.
    void press(bool speed, float share, int id = 0) {
        engine::Node* knob = speed ? layer_->getSpeedKnob() : layer_->getSteerKnob();
        engine::Vec2 at;
        ASSERT_TRUE(testsupport::fingerPointOf(knob, &at));
        testsupport::touchBegan(at, id);
        testsupport::touchMoved(leverPoint(speed, share), id);
        frame();
    }
    void moveTo(bool speed, float share, int id = 0) {
        testsupport::touchMoved(leverPoint(speed, share), id);
        frame();
    }
    void release(bool speed, float share, int id = 0) {
        testsupport::touchEnded(leverPoint(speed, share), id);
        frame();
    }

    // Motor-and-servo messages on the air: {destination, speed, servo}.
    struct Drive {
        int destination;
        int speed;
        int servo;
        bool operator==(const Drive& o) const {
            return destination == o.destination && speed == o.speed && servo == o.servo;
        }
    };
    std::vector<Drive> drives() const {
        std::vector<Drive> out;
        for (const std::string& call : sent()) {
            // "sendData <destination> 0101SS023DHHLL"
            const std::size_t space = call.find(' ', 9);
            const std::string hex = call.substr(space + 1);
            if (hex.size() != 14 || hex.compare(0, 4, "0101") != 0 || hex.compare(6, 4, "023D") != 0)
                continue;
            Drive d;
            d.destination = std::stoi(call.substr(9, space - 9));
            d.speed = std::stoi(hex.substr(4, 2), nullptr, 16);
            d.servo = std::stoi(hex.substr(10, 4), nullptr, 16);
            out.push_back(d);
        }
        return out;
    }
    int group16() const { return static_cast<std::int16_t>(service()->getMotorGroupAddress()); }
    // The servo values that the servo module carried out.
    std::vector<int> servoActions() {
        std::vector<int> out;
        for (const sim::ModuleAction& a : net().actionsOf(servoAddress_))
            if (a.opcode == 0x3D && !a.values.empty()) out.push_back(a.values[0]);
        return out;
    }
    std::vector<int> speedActions() {
        std::vector<int> out;
        for (const sim::ModuleAction& a : net().actionsOf(motorAddress_))
            if (a.opcode == 0x01 && !a.values.empty()) out.push_back(a.values[0]);
        return out;
    }
    int vibrations() const { return callCount("vibrate 40"); }

    WirelessCarControlLayer* layer_ = nullptr;
    std::string motorAddress_;
    std::string servoAddress_;
};

}  // namespace drivingtest
