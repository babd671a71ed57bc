/*
 * Extends the block fixture with what device blocks depend on: registered sensors, variables
 * plugged into parameters, and the texts on their buttons. A test usually registers sensors first,
 * makes a block, changes its parameters by touch() or plug(), and then compares the output of
 * emit() or emitOne(). Sensors live in the SensorTool singleton and plugged variables are recorded
 * in ProgrammingData, so both are cleared between tests. The helpers are static because they work
 * on those singletons and on the block passed in.
 */
#pragma once
// Set-up of the device block tests: the block texts the device blocks show,
// registered sensors, plugged variables and single-block emission.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "BlockTestKit.h"
#include "app/GlobalFunction.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "link/records/Sensor.h"
#include "link/sensors/SensorTool.h"
#include "program/blocks/DeviceElement.h"

namespace devicetest {

// A stand-in data block: carries its variable name as its own user object.
class PlainVariable : public ElementBase {};

class DeviceTest : public blocktest::BlockTest {
protected:
    // The base set-up comes first because it creates the temporary folder that loadTexts() writes
    // to. This second call overwrites the texts.xml made there.
    void SetUp() override {
        BlockTest::SetUp();
        SensorTool::getInstance()->getSensorList().clear();
        loadTexts({{"The motor", "Motor"},
                   {"The KD4 motor", "KD4"},
                   {"speed", "Speed"},
                   {"valueMotorType1", "Angle"},
                   {"valueMotorType2", "Turns"},
                   {"valueMotorType3", "Time"},
                   {"positive Direction", "Fwd"},
                   {"opposite Direction", "Back"},
                   {"stop", "Stop"},
                   {"EMforward", "Forward"},
                   {"EMBackward", "Backward"},
                   {"Turn left1", "Left"},
                   {"Turn right1", "Right"},
                   {"ElectricMachinery", "EM"},
                   {"ResetEMAngle", "Reset angle"},
                   {"Unit_r_min", "r/min"},
                   {"variable", "Var"},
                   {"sensorless", "None"},
                   {"AngleReading", "Read angle"},
                   {"AngleControl", "Set angle"},
                   {"PowerControl", "Set power"},
                   {"Channel", "Channel"},
                   {"Rhythm", "Rhythm"},
                   {"CChord1", "C"},
                   {"CChord2", "Dm"},
                   {"CChord7", "Am"},
                   {"PIANO", "Piano"},
                   {"FLUTE", "Flute"},
                   {"valueMusicType1", "Animals"},
                   {"valueMusicType4", "Fun"},
                   {"valueMusic12", "Sound 12"},
                   {"valueMusic14", "Sound 14"},
                   {"Percussion", "Drums"},
                   {"PercussionName35", "Bass drum"},
                   {"PercussionName81", "Open triangle"},
                   {"ShortPress", "Short"},
                   {"LongPress", "Long"},
                   {"Keyboard", "Keyboard"},
                   {"KeyBtn", "Key"},
                   {"MultiMedia", "Media"},
                   {"VolumeR", "Vol+"}});
    }
    void TearDown() override {
        // The block fixture does not reset the sensor list, so it is emptied here as well as in
        // SetUp.
        SensorTool::getInstance()->getSensorList().clear();
        BlockTest::TearDown();
    }

    // Registers a sensor: type (e.g. "0x7e"), register id text, kind text.
    static void addSensor(const std::string& type, const std::string& id, const std::string& name,
                          const std::string& kind = "00", const std::string& workStates = "00") {
        Sensor sensor;
        sensor.typeText = type;
        sensor.registerId = id;
        sensor.name = name;
        sensor.kind = kind;
        sensor.workStates = workStates;
        SensorTool::getInstance()->getSensorList().push_back(sensor);
    }

    // Plugs a variable block of that name under a parameter.
    static ElementBase* plug(ElementBase* block, const std::string& key, const std::string& name) {
        // Static, so the row outlives the blocks that are created from it.
        static const BlockRow row{"VariableE", &createBlock<PlainVariable>, "", {}, nullptr, {}, "", -1, 1};
        ElementBase* variable = createBlock<PlainVariable>(row, "VariableE");
        ElementData* data = ElementData::create();
        data->value = name;
        variable->setUserObject(data);
        // Records the variable against the block, the parameter's node and the key, so the key
        // must be one the block has a node for.
        ProgrammingData::getInstance()->addChangeElement(block, block->parameterNode(key), variable, key);
        return variable;
    }

    // The block's instructions with these next and second targets, from a
    // fresh emitter.
    static std::vector<std::string> emit(ElementBase* block, int next, int pro) {
        // Starting from a new emitter leaves only this block's instructions in the result.
        // Instruction pointers taken from the old emitter must not be used after this.
        ProgrammingStatement::deleteProgrammingStatement();
        // Both targets have to be set before getStatement(), which produces the instructions.
        block->setNextIndex(next);
        block->setProIndex(pro);
        block->getStatement();
        return blocktest::emitted();
    }
    static std::string emitOne(ElementBase* block, int next = 5, int pro = 3) {
        const std::vector<std::string> lines = emit(block, next, pro);
        // Any count other than one gives a text such as "(2 instructions)", which can't equal a
        // hex line, so a failed comparison shows the count.
        return lines.size() == 1 ? lines[0] : "(" + std::to_string(lines.size()) + " instructions)";
    }

    // The text a parameter's button shows.
    static std::string shown(ElementBase* block, const std::string& key) {
        return DeviceElement::shownText(block->parameterNode(key));
    }

    // The text of a label node.
    static std::string textOf(engine::Node* label) {
        // The cast gives null for a null node as well as for one of another type, so both read as
        // "(no text)".
        auto* text = dynamic_cast<engine::ui::Text*>(label);
        return text ? text->getString() : std::string("(no text)");
    }

    // A touch event on a parameter's button.
    static void touch(ElementBase* block, const std::string& key, engine::ui::Widget::TouchEventType type) {
        // Calls the block's handler directly, without the touch dispatcher, so neither the
        // button's position nor its visibility matters. A full tap needs a call for each event
        // type.
        block->onParameterTouched(block->parameterNode(key), static_cast<int>(type));
    }
};

}  // namespace devicetest
