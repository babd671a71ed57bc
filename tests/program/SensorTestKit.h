/*
 * Extends the device fixture so that a sensor block can be built, chained, compiled and checked
 * against the instructions it gives. The base set-up runs first, then the product type and the
 * texts are put in place. A test registers its records with addRecord, builds a chain from start
 * and append, and hands the head to compile. The registered sensors, the used sensors and the
 * product type are held by singletons, so usedSensors reads what is stored there and not something
 * compile returns.
 */
#pragma once
// Set-up of the sensor block tests: the texts the sensor blocks show,
// registered sensor records (with a type index for the phone's and the
// controller's own sensors), chains to compile and the product type that
// records used sensors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestKit.h"
#include "config/ConfigDataManager.h"
#include "program/blocks/ProgramCompiler.h"

namespace sensortest {

class SensorTest : public devicetest::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ConfigDataManager::getInstance()->setTavoType(0);
        loadTexts({{"variable", "Var"},
                   {"sensorless", "None"},
                   {"Ranging", "Range"},
                   {"KeyState", "Key"},
                   {"SignalStrength", "Signal"},
                   {"SensorColor", "Colour"},
                   {"AmbientLight", "Ambient"},
                   {"StepNumber", "Steps"},
                   {"ResetSteps", "Reset steps"},
                   {"DistinguishFire", "Fire"},
                   {"BallSignalStrength", "Ball signal"},
                   {"AttackedAngle", "Hit angle"},
                   {"AttackSwitch", "Attack"},
                   {"HourE", "h"},
                   {"MinuteE", "m"},
                   {"SecondE", "s"},
                   {"VS0x8e", "Clock"},
                   {"VS0x32", "Timer"},
                   {"GetValue", "Get"},
                   {"Reset", "Reset"},
                   {"VS0x93", "Sound"},
                   {"VS0x92", "Light"},
                   {"VS0x3d", "Mic"},
                   {"KeyBtn", "Key"},
                   {"KeyBtnSlider", "Slider"},
                   {"KeyBtnTB", "Up-down"},
                   {"KeyBtnLR", "Left-right"},
                   {"KeyT", "Up"},
                   {"KeyB", "Down"},
                   {"KeyL", "L"},
                   {"KeyR", "R"},
                   {"GetData", "Get3"},
                   {"SetData", "Set3"},
                   {"AtmosphericP", "Pressure"},
                   {"Altitude", "Alt"},
                   {"RGBControl", "RGB"},
                   {"DisplayControl", "Display"},
                   {"NumericalControl", "Nums"},
                   {"VariableControl", "Vars"},
                   {"main engine", "Host"},
                   {"Sends Slave", "Send"},
                   {"Obtain Slave", "Obtain"},
                   {"To Slave", "to"},
                   {"from", "from"}});
    }

    // A record the registry holds after the phone or the controller registered it.
    static void addRecord(const std::string& type, const std::string& id, const std::string& name,
                          const std::string& kind, const std::string& typeIndex = "") {
        addSensor(type, id, name, kind);
        // The type index goes to whatever record is last, so this relies on addSensor having just
        // put the new one at the end of the list.
        SensorTool::getInstance()->getSensorList().back().typeIndexText = typeIndex;
    }

    ElementBase* start() {
        ElementBase* begin = make("BeginE");
        begin->setValue("mode", "1");
        return begin;
    }
    // Appends blocks after the last block of the chain of `head`.
    static void append(ElementBase* head, const std::vector<ElementBase*>& blocks) {
        // The end of the chain is looked up again for each block, so a block that brings a second
        // part, as a loop brings its end, is followed after that part and not between the two.
        for (ElementBase* b : blocks) head->getLastElement()->insertAfter(b);
    }
    static std::vector<std::string> compile(ElementBase* begin) {
        const ProgramCompiler::Result result = ProgramCompiler::compile(begin);
        // A failed compile marks the test as failed with the compiler's message but does not stop
        // it; the emitted instructions are still returned for comparison.
        EXPECT_TRUE(result.ok) << result.error;
        return blocktest::emitted();
    }
    static std::vector<int> usedSensors() { return ProgrammingData::getInstance()->getVecSensor(); }
};

}  // namespace sensortest
