// The motor blocks: one motor, the motor pair and the encoder; defaults,
// normalised values, plugged variables and their exact instructions.
#include <gtest/gtest.h>

#include "DeviceTestKit.h"
#include "config/ConfigDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "program/blocks/MotorBlocks.h"

namespace {

using devicetest::DeviceTest;
using Touch = engine::ui::Widget::TouchEventType;

// Checks motor blocks from the value a user types to the instruction bytes they emit. A case makes
// a fresh block, changes it through setValue, a plugged variable or a touch, then compares the
// stored value, the shown text and the string emitOne returns. Stored and sent forms differ, since
// a time of "10.0" is sent as 100 tenths, so the tables pin both. Touches act only after
// setCurState has put the block in a program. The skin index and the popup factory are set outside
// the block, so a test that changes them affects blocks beyond its own.
class MotorBlocks : public DeviceTest {};

// Uses untouched blocks, so a changed default shows up here as a changed byte. The amounts are
// scaled before they are sent: 10.0 seconds becomes 0x0064, which is 100 tenths, and 1.0 turn
// becomes 0x0168, which is 360 degrees.
TEST_F(MotorBlocks, DefaultsCompileToTheWorkedExamples) {
    struct Case {
        const char* type;
        // The two indices given to emitOne. They come back at the end of the instruction: pro 3
        // and next 5 end it in 00 03 00 05, pro 0 in 00 00 00 05.
        int next, pro;
        const char* bytes;
    };
    const Case cases[] = {
        {"EMTimeE", 5, 0, "2C 01 8C 00 64 00 01 01 00 00 00 00 00 05"},
        {"EMKDTimeE", 5, 0, "2E 01 8C 00 64 00 01 01 00 00 00 00 00 05"},
        {"EMAngleE", 5, 0, "2C 01 8C 00 0A 00 01 00 00 00 00 00 00 05"},
        {"EMCircleE", 5, 0, "2C 01 8C 01 68 00 01 00 00 00 00 00 00 05"},
        {"EMPTimeE", 5, 3, "29 00 8C 00 80 00 00 64 01 01 00 03 00 05"},
        {"EMPAngleE", 5, 3, "29 00 80 00 8C 00 00 0A 01 00 00 03 00 05"},
        {"EMTAE", 5, 3, "29 00 8B 00 82 00 00 64 01 01 00 03 00 05"},
        {"EMSensorE", 5, 3, "2C 00 00 00 00 00 00 00 01 00 00 03 00 05"},
        {"EMResetASensorE", 5, 3, "2C 00 01 00 00 00 00 00 01 00 00 03 00 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ElementBase* block = make(c.type);
        ASSERT_NE(block, nullptr);
        // The sentence count must agree with the single instruction emitted below.
        EXPECT_EQ(block->getSentenceCount(), 1);
        EXPECT_EQ(emitOne(block, c.next, c.pro), c.bytes);
    }
}

// The stored value and the label are separate: "10.0" is stored without a unit and shown as
// "10.0s". The direction word depends on the block, so the same speed of 10 reads Fwd10, Forward10
// or Left10.
TEST_F(MotorBlocks, DefaultsAreShownNormalised) {
    ElementBase* time = make("EMTimeE");
    EXPECT_EQ(time->value("time"), "10.0");
    EXPECT_EQ(shown(time, "time"), "10.0s");
    EXPECT_EQ(shown(time, "speed"), "Fwd10");
    EXPECT_EQ(shown(time, "EMType"), "MotorA");
    EXPECT_EQ(shown(make("EMKDTimeE"), "EMType"), "KD4A");
    EXPECT_EQ(make("EMCircleE")->value("Circle"), "1.0");
    EXPECT_EQ(shown(make("EMPTimeE"), "speed"), "Forward10");
    EXPECT_EQ(shown(make("EMPAngleE"), "speed"), "Left10");
    ElementBase* read = make("EMSensorE");
    EXPECT_EQ(shown(read, "EMSensor"), "EMA");
    EXPECT_EQ(shown(read, "EMSensorType"), "Angle");
    EXPECT_EQ(shown(read, "EMSensorVar"), "VarA");
    EXPECT_EQ(textOf(static_cast<DeviceElement*>(read)->getTxtInstruction()), "0°~65535°");
}

// Out-of-range or unreadable input is not refused: setValue still returns true and stores a
// corrected value. Speeds are cut to a whole number within -100 to 100, and text that is no number
// becomes 0. Times, angles and turns lose their sign, are rounded and are capped.
TEST_F(MotorBlocks, TypedValuesAreStoredNormalisedAndCompiled) {
    struct Case {
        const char* type;
        const char* key;
        const char* typed;
        const char* stored;
        const char* shownText;
        const char* bytes;  // next 5, pro 0
    };
    // The caps keep the scaled amount within two bytes: 6552.5 s is 65525 tenths, or FF F5, and
    // 182.0 turns is 65520 degrees, or FF F0, while 183 turns would be 65880 and not fit. Turns
    // are rounded before scaling, so 1.26 becomes 1.3 and is sent as 468 degrees, 01 D4. A speed
    // of 0 is sent as 80, with 100 at FF and -100 at 01. Each port letter has its own bit: A is
    // 01, C is 04 and D is 08.
    const Case cases[] = {
        {"EMTimeE", "speed", "150", "100", "Fwd100", "2C 01 FF 00 64 00 01 01 00 00 00 00 00 05"},
        {"EMTimeE", "speed", "-150", "-100", "Back100", "2C 01 01 00 64 00 01 01 00 00 00 00 00 05"},
        {"EMTimeE", "speed", "0", "0", "Stop0", "2C 01 80 00 64 00 01 01 00 00 00 00 00 05"},
        {"EMTimeE", "speed", "abc", "0", "Stop0", "2C 01 80 00 64 00 01 01 00 00 00 00 00 05"},
        {"EMTimeE", "speed", "50.9", "50", "Fwd50", "2C 01 BF 00 64 00 01 01 00 00 00 00 00 05"},
        {"EMTimeE", "speed", "-50", "-50", "Back50", "2C 01 40 00 64 00 01 01 00 00 00 00 00 05"},
        {"EMTimeE", "time", "-3", "3.0", "3.0s", "2C 01 8C 00 1E 00 01 01 00 00 00 00 00 05"},
        {"EMTimeE", "time", "7000.5", "6552.5", "6552.5s", "2C 01 8C FF F5 00 01 01 00 00 00 00 00 05"},
        {"EMTimeE", "time", "2.56", "2.6", "2.6s", "2C 01 8C 00 1A 00 01 01 00 00 00 00 00 05"},
        {"EMKDTimeE", "time", "2.5", "2.5", "2.5s", "2E 01 8C 00 19 00 01 01 00 00 00 00 00 05"},
        {"EMAngleE", "Angle", "-90.5", "91", "91", "2C 01 8C 00 5B 00 01 00 00 00 00 00 00 05"},
        {"EMAngleE", "Angle", "70000", "65535", "65535", "2C 01 8C FF FF 00 01 00 00 00 00 00 00 05"},
        {"EMCircleE", "Circle", "200", "182.0", "182.0", "2C 01 8C FF F0 00 01 00 00 00 00 00 00 05"},
        {"EMCircleE", "Circle", "1.26", "1.3", "1.3", "2C 01 8C 01 D4 00 01 00 00 00 00 00 00 05"},
        {"EMTimeE", "EMType", "C", "C", "MotorC", "2C 04 8C 00 64 00 01 01 00 00 00 00 00 05"},
        {"EMTimeE", "EMType", "D", "D", "MotorD", "2C 08 8C 00 64 00 01 01 00 00 00 00 00 05"},
        // Anything but one port letter drives port A; the label keeps the text.
        {"EMTimeE", "EMType", "AB", "AB", "MotorAB", "2C 01 8C 00 64 00 01 01 00 00 00 00 00 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.key + " " + c.typed);
        // A new block for each row, so that a row changes one key and the other bytes stay at
        // their defaults.
        ElementBase* block = make(c.type);
        ASSERT_TRUE(block->setValue(c.key, c.typed));
        EXPECT_EQ(block->value(c.key), c.stored);
        EXPECT_EQ(shown(block, c.key), c.shownText);
        EXPECT_EQ(emitOne(block, 5, 0), c.bytes);
    }
}

// The pair has two speed bytes, the third and the fifth, and 80 in either means no speed. EMPTimeE
// puts its speed in the third, EMPAngleE in the fifth, and EMTAE divides it between both according
// to the angle.
TEST_F(MotorBlocks, PairValuesAreStoredNormalisedAndCompiled) {
    struct Case {
        const char* type;
        const char* key;
        const char* typed;
        const char* stored;
        const char* bytes;  // next 5, pro 3
    };
    // The steering angle loses its sign and is capped at 90, where the whole speed has moved to
    // the fifth byte. At 30 degrees the default speed gives 8A and 86, which are 10 and 6 above
    // 80.
    const Case cases[] = {
        {"EMPTimeE", "speed", "150", "100", "29 00 FF 00 80 00 00 64 01 01 00 03 00 05"},
        {"EMPTimeE", "speed", "-150", "-100", "29 00 01 00 80 00 00 64 01 01 00 03 00 05"},
        {"EMPTimeE", "speed", "0", "0", "29 00 80 00 80 00 00 64 01 01 00 03 00 05"},
        {"EMPTimeE", "time", "0.3", "0.3", "29 00 8C 00 80 00 00 03 01 01 00 03 00 05"},
        {"EMPTimeE", "time", "12.5", "12.5", "29 00 8C 00 80 00 00 7D 01 01 00 03 00 05"},
        {"EMPTimeE", "time", "-2", "2.0", "29 00 8C 00 80 00 00 14 01 01 00 03 00 05"},
        {"EMPAngleE", "speed", "-100", "-100", "29 00 80 00 01 00 00 0A 01 00 00 03 00 05"},
        {"EMPAngleE", "Angle", "-90.5", "91", "29 00 80 00 8C 00 00 5B 01 00 00 03 00 05"},
        {"EMTAE", "angle", "-30", "30", "29 00 8A 00 86 00 00 64 01 01 00 03 00 05"},
        {"EMTAE", "angle", "120", "90", "29 00 80 00 8C 00 00 64 01 01 00 03 00 05"},
        {"EMTAE", "speed", "0", "0", "29 00 80 00 80 00 00 64 01 01 00 03 00 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.key + " " + c.typed);
        ElementBase* block = make(c.type);
        ASSERT_TRUE(block->setValue(c.key, c.typed));
        EXPECT_EQ(block->value(c.key), c.stored);
        // Called without indices, emitOne uses next 5 and pro 3, which the ending 00 03 00 05 in
        // the table relies on.
        EXPECT_EQ(emitOne(block), c.bytes);
    }
}

// Calls the splitting function directly, so rounding can be checked without building a block.
TEST_F(MotorBlocks, SteeringSplitsTheSpeedInSinglePrecision) {
    struct Case {
        const char* speed;
        int angle;
        int drive, turn;
    };
    // The forward rows fit the offset from 128 multiplied by the cosine and the sine, with the
    // fraction dropped at the end. Speed 10 has an offset of 12: at 10 degrees that gives 11.8 and
    // 2.08, hence 139 and 130. Speed 100 has an offset of 127, and at 45 degrees both parts are
    // 89.8, hence 217 twice. Rounding to nearest instead would change these results.
    const Case cases[] = {
        {"10", 90, 128, 140}, {"-10", 30, 139, 121}, {"0", 45, 128, 128},  {"0", 90, 128, 128},
        {"10", 0, 140, 128},  {"-10", 0, 141, 128},  {"10", 10, 139, 130}, {"100", 45, 217, 217},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.speed) + " at " + std::to_string(c.angle));
        // Starting from 0 makes an output the function failed to write show up, as no row expects
        // 0.
        int drive = 0;
        int turn = 0;
        steeringDriveAndTurn(GlobalFunction::getEMSpeed(c.speed), c.angle, drive, turn);
        EXPECT_EQ(drive, c.drive);
        EXPECT_EQ(turn, c.turn);
    }
    // At angle 0 a forward speed drives as the straight block does.
    ElementBase* straight = make("EMPTimeE");
    ElementBase* steering = make("EMTAE");
    steering->setValue("angle", "0");
    // Each byte takes three characters, two digits and a space, so 24 characters are the first
    // eight bytes: both speeds and the time are compared, the rest is not.
    EXPECT_EQ(emitOne(straight).substr(0, 24), emitOne(steering).substr(0, 24));
}

// A plugged variable replaces the constant with its register number, A as 0, B as 1 and C as 2,
// and sets a bit in the sixth byte. Without that bit, register 1 could not be told from a constant
// of 1.
TEST_F(MotorBlocks, PluggedVariablesSetTheirFlagsAndSendRegisters) {
    struct Case {
        const char* type;
        std::vector<std::pair<const char*, const char*>> plugged;  // key, variable
        int next, pro;
        const char* bytes;
    };
    // The bits add up when several keys are plugged. For a single motor the speed is 02 and the
    // amount 01, so both give 03. For the pair the amount is 01, the EMPTimeE speed 04 and the
    // EMPAngleE speed 02, so a timed drive with both plugged gives 05.
    const Case cases[] = {
        {"EMTimeE", {{"speed", "B"}}, 5, 0, "2C 01 01 00 64 02 01 01 00 00 00 00 00 05"},
        {"EMTimeE", {{"time", "B"}}, 5, 0, "2C 01 8C 00 01 01 01 01 00 00 00 00 00 05"},
        {"EMTimeE", {{"speed", "A"}, {"time", "B"}}, 5, 0, "2C 01 00 00 01 03 01 01 00 00 00 00 00 05"},
        {"EMAngleE", {{"Angle", "B"}}, 5, 0, "2C 01 8C 00 01 01 01 00 00 00 00 00 00 05"},
        // Turns in a variable: the register holds turns, unit 2.
        {"EMCircleE", {{"Circle", "B"}}, 5, 0, "2C 01 8C 00 01 01 01 02 00 00 00 00 00 05"},
        {"EMKDTimeE", {{"time", "C"}}, 5, 0, "2E 01 8C 00 02 01 01 01 00 00 00 00 00 05"},
        {"EMPTimeE", {{"speed", "B"}}, 5, 3, "29 00 01 00 80 04 00 64 01 01 00 03 00 05"},
        {"EMPTimeE", {{"time", "B"}}, 5, 3, "29 00 8C 00 80 01 00 01 01 01 00 03 00 05"},
        {"EMPTimeE", {{"speed", "A"}, {"time", "B"}}, 5, 3, "29 00 00 00 80 05 00 01 01 01 00 03 00 05"},
        {"EMPAngleE", {{"speed", "B"}}, 5, 3, "29 00 80 00 01 02 00 0A 01 00 00 03 00 05"},
        {"EMPAngleE", {{"Angle", "B"}}, 5, 3, "29 00 80 00 8C 01 00 01 01 00 00 03 00 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ElementBase* block = make(c.type);
        for (const auto& [key, name] : c.plugged) plug(block, key, name);
        EXPECT_EQ(emitOne(block, c.next, c.pro), c.bytes);
    }
}

// The constant survives while a variable covers it: its node is only hidden, and -30 is shown and
// sent again once the variable is gone.
TEST_F(MotorBlocks, UnpluggingShowsTheConstantAgain) {
    ElementBase* block = make("EMTimeE");
    block->setValue("speed", "-30");
    ElementBase* variable = plug(block, "speed", "B");
    EXPECT_FALSE(block->parameterNode("speed")->isVisible());
    // Unplugging takes all three steps here: the map entry is erased, the variable's node leaves
    // its parent, and changedData makes the block bring its own state up to date.
    block->getMapChangeElement().erase("speed");
    variable->removeFromParent();
    block->changedData();
    EXPECT_TRUE(block->parameterNode("speed")->isVisible());
    EXPECT_EQ(block->value("speed"), "-30");
    EXPECT_EQ(emitOne(block, 5, 0), "2C 01 59 00 64 00 01 01 00 00 00 00 00 05");
}

// EMTAE must refuse a variable on each of its three values, because its two speed bytes are worked
// out from speed and angle together and need known numbers.
TEST_F(MotorBlocks, TheSteeringBlockAndTheEncoderTakeNoVariables) {
    for (const char* key : {"speed", "time", "angle"}) {
        EXPECT_FALSE(elementDataOf(make("EMTAE")->parameterNode(key))->accepts("VariableE")) << key;
    }
    ElementBase* read = make("EMSensorE");
    EXPECT_TRUE(read->getMapDefaulNode().empty());
    // One entry for each of the encoder's keys: EMSensor, EMSensorType and EMSensorVar.
    EXPECT_EQ(read->getMapSelfNode().size(), 3u);
    EXPECT_TRUE(make("EMPTimeE")->getMapSelfNode().empty());
}

// The switch needs both a block in a program and an ended touch. Each state and event that must be
// ignored is tried on its own, so a failure tells which condition was lost.
TEST_F(MotorBlocks, TheWaitSwitchFlipsOnlyOnAnEndedTouchInAProgram) {
    ElementBase* block = make("EMTimeE");
    touch(block, "isDelayed", Touch::ENDED);
    EXPECT_EQ(block->value("isDelayed"), "1") << "a palette sample does not change";
    block->setCurState(eElementStateProgram);
    touch(block, "isDelayed", Touch::BEGAN);
    touch(block, "isDelayed", Touch::CANCELED);
    EXPECT_EQ(block->value("isDelayed"), "1");
    touch(block, "isDelayed", Touch::ENDED);
    EXPECT_EQ(block->value("isDelayed"), "0");
    // Only the seventh byte differs from the default instruction, 00 in place of 01. On the motor
    // pair below, the same switch is the ninth byte.
    EXPECT_EQ(emitOne(block, 5, 0), "2C 01 8C 00 64 00 00 01 00 00 00 00 00 05");
    touch(block, "isDelayed", Touch::ENDED);
    EXPECT_EQ(block->value("isDelayed"), "1");
    block->setCurState(eElementStateLoose);
    touch(block, "isDelayed", Touch::ENDED);
    EXPECT_EQ(block->value("isDelayed"), "1");

    ElementBase* pair = make("EMPTimeE");
    pair->setCurState(eElementStateProgram);
    touch(pair, "isDelayed", Touch::ENDED);
    EXPECT_EQ(emitOne(pair), "29 00 8C 00 80 00 00 64 00 01 00 03 00 05");
}

// The pressed picture is the normal picture of the opposite setting, so the two files swap when
// the value changes.
TEST_F(MotorBlocks, TheWaitSwitchShowsItsPicturesFromTheSkin) {
    for (const char* type : {"EMTimeE", "EMPAngleE"}) {
        SCOPED_TRACE(type);
        ElementBase* block = make(type);
        auto* button = dynamic_cast<engine::ui::Button*>(block->parameterNode("isDelayed"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getNormalFile(), "skin001/icon_waiting_001.png");
        EXPECT_EQ(button->getPressedFile(), "skin001/icon_waiting_002.png");
        block->setValue("isDelayed", "0");
        EXPECT_EQ(button->getNormalFile(), "skin001/icon_waiting_002.png");
        EXPECT_EQ(button->getPressedFile(), "skin001/icon_waiting_001.png");
        EXPECT_EQ(button->getDisabledFile(), "");
    }
    // The pictures follow a change of skin.
    ElementBase* block = make("EMTimeE");
    // The new skin is picked up when setValue refreshes the button, so a value is set after each
    // change of index before the files are read.
    ConfigDataManager::getInstance()->setSkinIndex(2);
    block->setValue("isDelayed", "0");
    auto* button = dynamic_cast<engine::ui::Button*>(block->parameterNode("isDelayed"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalFile(), "skin002/icon_waiting_002.png");
    EXPECT_EQ(button->getPressedFile(), "skin002/icon_waiting_001.png");
    // Back to the first skin, which the checks below expect. The manager is shared, so the index
    // would otherwise stay at 2 for later blocks too.
    ConfigDataManager::getInstance()->setSkinIndex(1);
    block->setValue("isDelayed", "1");
    EXPECT_EQ(button->getNormalFile(), "skin001/icon_waiting_001.png");
    ElementBase* read = make("EMSensorE");
    auto* icon = dynamic_cast<engine::ui::ImageView*>(read->getLayoutRoot()->findChildByName("img_icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getRenderFile(), "skin001/Texture/ProgrammingUI/ElementUI/ElectricMachineryIcon.png");
}

TEST_F(MotorBlocks, ParameterTouchesOpenTheirPopupKinds) {
    std::vector<int> opened;
    // Stands in for the real popups: it records the kind asked for and hands back an empty node.
    ElementBase::setPopupFactory([&opened](int kind, engine::Node*) {
        opened.push_back(kind);
        return engine::Node::create();
    });
    ElementBase* time = make("EMTimeE");
    touch(time, "speed", Touch::ENDED);
    EXPECT_TRUE(opened.empty()) << "state 0 opens nothing";
    time->setCurState(eElementStateProgram);
    touch(time, "speed", Touch::MOVED);
    touch(time, "speed", Touch::ENDED);
    touch(time, "time", Touch::ENDED);
    touch(time, "EMType", Touch::ENDED);
    touch(time, "isDelayed", Touch::ENDED);
    ElementBase* kd4 = make("EMKDTimeE");
    kd4->setCurState(eElementStateProgram);
    touch(kd4, "EMType", Touch::ENDED);
    ElementBase* read = make("EMSensorE");
    read->setCurState(eElementStateProgram);
    for (const char* key : {"EMSensor", "EMSensorType", "EMSensorVar"}) touch(read, key, Touch::ENDED);
    // Kinds in the order of the touches: speed and time both open 0, EMType opens 3 on EMTimeE but
    // 4 on EMKDTimeE, and the encoder's three keys open 3, 15 and 2. The wait switch adds nothing,
    // since it flips in place, and neither does the moved touch.
    EXPECT_EQ(opened, (std::vector<int>{0, 0, 3, 4, 3, 15, 2}));
}

TEST_F(MotorBlocks, EncoderReadingsAndPorts) {
    struct Case {
        const char* port;
        const char* reading;
        const char* variable;
        const char* bytes;
    };
    // Port and reading share the second byte: the port counts from 0 and the speed reading adds 4,
    // so C with reading 1 is 2 + 4 = 06 and D is 07. A port outside the known letters, such as E,
    // is sent like A. The variable's register is the fourth byte.
    const Case cases[] = {
        {"A", "0", "A", "2C 00 00 00 00 00 00 00 01 00 00 03 00 05"},
        {"C", "1", "B", "2C 06 00 01 00 00 00 00 01 00 00 03 00 05"},
        {"D", "1", "A", "2C 07 00 00 00 00 00 00 01 00 00 03 00 05"},
        {"E", "0", "A", "2C 00 00 00 00 00 00 00 01 00 00 03 00 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        ElementBase* read = make("EMSensorE");
        read->setValue("EMSensor", c.port);
        read->setValue("EMSensorType", c.reading);
        read->setValue("EMSensorVar", c.variable);
        EXPECT_EQ(emitOne(read), c.bytes);
    }
    ElementBase* read = make("EMSensorE");
    read->setValue("EMSensorType", "1");
    EXPECT_EQ(shown(read, "EMSensorType"), "Speed");
    EXPECT_EQ(textOf(static_cast<DeviceElement*>(read)->getTxtInstruction()), "0~170r/min");
    // A reading the block does not know leaves both texts.
    read->setValue("EMSensorType", "7");
    EXPECT_EQ(shown(read, "EMSensorType"), "Speed");

    ElementBase* reset = make("EMResetASensorE");
    reset->setValue("EMResetASensor", "B");
    // Resetting sets the third byte to 01, and the second holds the port alone, 01 for B.
    EXPECT_EQ(emitOne(reset), "2C 01 01 00 00 00 00 00 01 00 00 03 00 05");
    EXPECT_EQ(textOf(static_cast<DeviceElement*>(reset)->getTxtInstruction()), "Reset angle");
    // A reset has no reading to choose and no variable to fill, so both buttons are hidden
    // although the layout still holds them.
    EXPECT_FALSE(reset->getLayoutRoot()->findChildByName("btn_type")->isVisible());
    EXPECT_FALSE(reset->getLayoutRoot()->findChildByName("btn_var")->isVisible());
    EXPECT_EQ(reset->getVecElementNode().size(), 3u);
}

// Model 0 is offered the blocks that drive the motor pair, models 1 and 2 those for a single
// motor.
TEST_F(MotorBlocks, ThePaletteOffersTheMotorBlocksOfTheProgramModel) {
    EXPECT_EQ(motorPaletteBlocks(0), (std::vector<std::string>{"EMPTimeE", "EMPAngleE", "EMTAE"}));
    for (int model : {1, 2}) {
        EXPECT_EQ(motorPaletteBlocks(model),
                  (std::vector<std::string>{"EMTimeE", "EMAngleE", "EMCircleE", "EMKDTimeE"}));
    }
    // Models 1 and 2 share one list, so trying 0 and 1 makes each offered type once. A name
    // without a matching block would fail here.
    for (int model : {0, 1}) {
        for (const std::string& type : motorPaletteBlocks(model)) EXPECT_NE(make(type), nullptr) << type;
    }
}

TEST_F(MotorBlocks, RowsFitTheFrameAndCloneGivesDefaults) {
    ElementBase* block = make("EMTimeE");
    // Sums the margins alone, so the frame must be wider than the gaps between its rows, with room
    // left for the rows themselves.
    float gaps = 0.0f;
    for (ElementNode* row : block->getVecElementNode()) gaps += row->leftMargin + row->rightMargin;
    EXPECT_EQ(block->getVecElementNode().size(), 7u);
    EXPECT_GT(block->getImgProgramFrame()->getContentSize().width, gaps);
    for (const char* key : {"EMType", "speed", "time"}) {
        EXPECT_GE(block->parameterNode(key)->getContentSize().width, 50.0f) << key;
    }
    block->setValue("speed", "-70");
    ElementBase* copy = block->clone();
    // A clone starts from the defaults of its type: the speed is 10 again, not the -70 set on the
    // source.
    EXPECT_EQ(copy->value("speed"), "10");
    EXPECT_EQ(copy->getElementType(), "EMTimeE");
    // An unknown key only refits the frame.
    engine::Node* speed = block->parameterNode("speed");
    // Widens one row behind the block's back, so the frame keeps its old width until something
    // refits it. The refit must then add exactly these 40 units.
    speed->setContentSize(
        engine::Size(speed->getContentSize().width + 40.0f, speed->getContentSize().height));
    const float before = block->getImgProgramFrame()->getContentSize().width;
    block->freshShow("nothing");
    EXPECT_EQ(block->value("speed"), "-70");
    EXPECT_FLOAT_EQ(block->getImgProgramFrame()->getContentSize().width, before + 40.0f);
}

}  // namespace
