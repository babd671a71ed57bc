// The servo blocks and the HID keyboard, mouse and media-key blocks: sensor
// settling, values, variables, flags and exact instructions.
#include <gtest/gtest.h>

#include "DeviceTestKit.h"
#include "engine/Log.h"

namespace {

using devicetest::DeviceTest;
using Touch = engine::ui::Widget::TouchEventType;

// Each test starts with one servo, id 21, in the sensor list, because a new servo block picks its
// sensor while it is being made. A test that needs other servos adds them before it calls make.
class ServoBlocks : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        addSensor("0x8b", "21", "Servo 1", "03");
    }
};

TEST_F(ServoBlocks, ModesCompileToTheirInstructions) {
    struct Case {
        const char* mode;
        const char* number;
        const char* plugged;  // variable on the number, or null
        const char* bytes;    // next 5, pro 0
    };
    // Bytes count from 0. A typed number goes into bytes 5 and 6 as a signed 16-bit value, high
    // byte first: 90 is 00 5A, and -45 is 65536 - 45 = 65491 = FF D3. With a variable on the
    // number, byte 2 holds its register instead (A is 00, so C is 02) and the sensor id moves to
    // byte 3. Reading uses that second layout for SteeringSVar, where B is 01. Bytes 12 and 13
    // hold the next block.
    const Case cases[] = {
        {"1", "90", nullptr, "A5 06 21 00 01 00 5A 00 00 00 00 00 00 05"},
        {"1", "-45", nullptr, "A5 06 21 00 01 FF D3 00 00 00 00 00 00 05"},
        {"2", "50", nullptr, "A5 06 21 00 02 00 32 00 00 00 00 00 00 05"},
        {"1", "1", "C", "A5 03 02 21 00 01 00 00 00 00 00 00 00 05"},
        // Reading: the variable receives the angle; the number is ignored,
        // a variable on it too.
        {"0", "90", nullptr, "A5 02 01 21 00 00 00 00 00 00 00 00 00 05"},
        {"0", "90", "C", "A5 02 01 21 00 00 00 00 00 00 00 00 00 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.number);
        ElementBase* servo = make("SteeringSensorE");
        // B is stored in each row, but only mode 0 sends it, so the other rows also show that a
        // left-over variable does not leak into a set instruction.
        servo->setValue("SteeringSVar", "B");
        servo->setValue("SteeringSNum", c.number);
        servo->setValue("SteeringSType", c.mode);
        // Plugged after the number was typed: the variable takes the place of the typed number,
        // which stays stored.
        if (c.plugged) plug(servo, "SteeringSNum", c.plugged);
        EXPECT_EQ(emitOne(servo, 5, 0), c.bytes);
    }
}

TEST_F(ServoBlocks, NewBlockShowsTheServoAndSetAngle) {
    ElementBase* servo = make("SteeringSensorE");
    EXPECT_EQ(servo->value("SteeringS"), "21");
    EXPECT_EQ(elementDataOf(servo->parameterNode("SteeringS"))->dataType, "0x8b");
    EXPECT_EQ(shown(servo, "SteeringS"), "Servo 1");
    EXPECT_EQ(servo->value("SteeringSType"), "1");
    EXPECT_EQ(shown(servo, "SteeringSType"), "Set angle");
    EXPECT_EQ(textOf(static_cast<DeviceElement*>(servo)->getTxtInstruction()), "-160°~160°");
    // A row that the mode does not use is scaled to 0 rather than removed. Setting an angle needs
    // the number, so the variable row is the collapsed one here.
    EXPECT_EQ(servo->parameterNode("SteeringSVar")->getScaleX(), 0.0f);
    EXPECT_EQ(servo->parameterNode("SteeringSNum")->getScaleX(), 1.0f);
    EXPECT_EQ(servo->getSentenceCount(), 1);
    EXPECT_EQ(servo->getMapDefaulNode().size(), 1u);
    EXPECT_EQ(servo->getMapSelfNode().size(), 3u);
}

TEST_F(ServoBlocks, NumbersAreClampedByTheServoType) {
    struct Case {
        const char* type;
        const char* typed;
        const char* stored;
    };
    // The limit depends on the block type: 160 either way for SteeringSensorE, 359 either way for
    // CaSteeringSensorE. Fractions are cut, not rounded (12.7 gives 12), and text that is no
    // number gives 0.
    const Case cases[] = {
        {"SteeringSensorE", "200", "160"},      {"SteeringSensorE", "-400", "-160"},
        {"SteeringSensorE", "12.7", "12"},      {"SteeringSensorE", "servo", "0"},
        {"CaSteeringSensorE", "400", "359"},    {"CaSteeringSensorE", "-359", "-359"},
        {"CaSteeringSensorE", "-1000", "-359"},
    };
    // CaSteeringSensorE looks for another sensor data type than the servo of the fixture, so it
    // needs a sensor of its own; with both listed it must pick 22, not 21.
    addSensor("0x6e", "22", "Servo 2", "03");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.typed);
        ElementBase* servo = make(c.type);
        servo->setValue("SteeringSNum", c.typed);
        EXPECT_EQ(servo->value("SteeringSNum"), c.stored);
    }
    ElementBase* ca = make("CaSteeringSensorE");
    EXPECT_EQ(ca->value("SteeringS"), "22");
    EXPECT_EQ(textOf(static_cast<DeviceElement*>(ca)->getTxtInstruction()), "-359°~359°");
    // The range hint follows the mode as well as the type: a power is shown as -100~100 without
    // the degree signs.
    ca->setValue("SteeringSType", "2");
    EXPECT_EQ(textOf(static_cast<DeviceElement*>(ca)->getTxtInstruction()), "-100~100");
}

TEST_F(ServoBlocks, ChangingTheModeSwapsTheRowsAndRefitsTheFrame) {
    ElementBase* servo = make("SteeringSensorE");
    // The variable on the number makes the switch to reading harder: the number row has to
    // collapse although a block sits on it.
    plug(servo, "SteeringSNum", "C");
    // Fits the frame to the plugged variable first. Without this the width taken below could
    // differ from the later one merely because of the plugging.
    servo->changedData();
    const float before = servo->getImgProgramFrame()->getContentSize().width;
    // One setValue call must do it all: change the caption, swap the two rows and fit the frame
    // again. The test makes no redraw call after it.
    servo->setValue("SteeringSType", "0");
    EXPECT_EQ(shown(servo, "SteeringSType"), "Read angle");
    EXPECT_EQ(servo->parameterNode("SteeringSNum")->getScaleX(), 0.0f);
    EXPECT_EQ(servo->parameterNode("SteeringSVar")->getScaleX(), 1.0f);
    for (ElementNode* row : servo->getVecElementNode()) {
        if (row->name == "SteeringSNum") {
            // Scaling a row to 0 does not take away its margins, so they must be 0 too or the
            // hidden row would leave a gap. The row that appears gets its 20 back.
            EXPECT_EQ(row->leftMargin + row->rightMargin, 0.0f);
        }
        if (row->name == "SteeringSVar") {
            EXPECT_EQ(row->leftMargin + row->rightMargin, 20.0f);
        }
    }
    EXPECT_NE(servo->getImgProgramFrame()->getContentSize().width, before);
    // The power mode leaves the rows as they are.
    servo->setValue("SteeringSType", "2");
    EXPECT_EQ(servo->parameterNode("SteeringSVar")->getScaleX(), 1.0f);
    EXPECT_EQ(shown(servo, "SteeringSType"), "Set power");
}

TEST_F(ServoBlocks, SettlingKeepsChoosesOrGivesUp) {
    // Both are of the data type the block wants and differ in the last argument, so the type alone
    // does not make a sensor acceptable.
    addSensor("0x8b", "23", "Servo wired", "00", "01");
    addSensor("0x8b", "24", "Servo other", "00", "05");
    ElementBase* servo = make("SteeringSensorE");
    servo->setValue("SteeringS", "23");
    EXPECT_EQ(servo->value("SteeringS"), "23") << "a wired servo is accepted too";
    servo->setValue("SteeringS", "24");
    EXPECT_EQ(servo->value("SteeringS"), "21") << "an unacceptable servo gives way to the first acceptable";
    SensorTool::getInstance()->getSensorList().clear();
    // The list was emptied without telling the block, so its stored id is settled again only by
    // this redraw. With nothing to choose from it becomes -1, and the block then counts no
    // sentence and gives no instruction.
    servo->freshShow("SteeringS");
    EXPECT_EQ(servo->value("SteeringS"), "-1");
    EXPECT_EQ(shown(servo, "SteeringS"), "None");
    EXPECT_EQ(servo->getSentenceCount(), 0);
    EXPECT_EQ(emit(servo, 5, 0).size(), 0u);
    EXPECT_EQ(servo->getStatement(), nullptr);
}

// One HID module, id 1f, is listed before each test, and the keyboard, mouse and media blocks all
// settle on it.
class HidBlocks : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        addSensor("0x7e", "1f", "HID");
    }
};

TEST_F(HidBlocks, NewBlocksOnOneModule) {
    struct Case {
        const char* type;
        const char* module;
        const char* bytes;
    };
    // Byte 0 is the module id and byte 1 tells the three blocks apart: 00 keyboard, 01 mouse, 02
    // media. An untouched block leaves its flags and values at 0.
    const Case cases[] = {
        {"HIDKeyboardSensorE", "HIDKeyboardS", "1F 00 00 00 00 00 00 00 00 00 00 00 00 05"},
        {"HIDMouseSensorE", "HIDMouseS", "1F 01 00 00 00 00 00 00 00 00 00 00 00 05"},
        {"HIDMediaSensorE", "HIDMediaS", "1F 02 00 00 00 00 00 00 00 00 00 00 00 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ElementBase* block = make(c.type);
        EXPECT_EQ(block->value(c.module), "1f");
        EXPECT_EQ(elementDataOf(block->parameterNode(c.module))->dataType, "0x7e");
        EXPECT_EQ(shown(block, c.module), "HID");
        EXPECT_EQ(block->getSentenceCount(), 1);
        EXPECT_EQ(emitOne(block, 5, 0), c.bytes);
    }
    ElementBase* keyboard = make("HIDKeyboardSensorE");
    EXPECT_EQ(shown(keyboard, "HIDKeyBdSType"), "Short");
    for (const char* key : {"HIDKeyBdKey2", "HIDKeyBdKey3", "HIDKeyBdKey4", "HIDKeyBdKey5"}) {
        EXPECT_EQ(shown(keyboard, key), "null") << key;
    }
    // The six are the module, the press type and the four keys; none of them is in the other map,
    // which stays empty.
    EXPECT_EQ(keyboard->getMapDefaulNode().size(), 6u);
    EXPECT_TRUE(keyboard->getMapSelfNode().empty());
    EXPECT_EQ(keyboard->getVecElementNode().size(), 12u);
    EXPECT_EQ(keyboard->getLayoutRoot()->findChildByName("btn_middleBtn"), nullptr);
    // The child names speak of mouse parts although the captions are those of keys: txt_leftBtn
    // shows Key1 and txt_wheel shows Key4. Look children up by these names, and expect the caption
    // to depend on the block type.
    EXPECT_EQ(textOf(keyboard->getLayoutRoot()->findChildByName("txt_leftBtn")), "Key1");
    EXPECT_EQ(textOf(keyboard->getLayoutRoot()->findChildByName("txt_wheel")), "Key4");
    EXPECT_EQ(textOf(keyboard->getLayoutRoot()->findChildByName("txt_type")), "Keyboard");

    ElementBase* mouse = make("HIDMouseSensorE");
    EXPECT_EQ(mouse->getMapSelfNode().size(), 2u);
    EXPECT_EQ(mouse->getMapDefaulNode().size(), 6u);
    EXPECT_EQ(mouse->getVecElementNode().size(), 16u);
    EXPECT_EQ(textOf(make("HIDMediaSensorE")->getLayoutRoot()->findChildByName("txt_middleBtn")), "Vol+");
    EXPECT_EQ(textOf(make("HIDMediaSensorE")->getLayoutRoot()->findChildByName("txt_type")), "Media");
}

TEST_F(HidBlocks, KeyboardKeysPressTypeAndVariables) {
    ElementBase* keyboard = make("HIDKeyboardSensorE");
    keyboard->setValue("HIDKeyBdKey2", "4");
    keyboard->setValue("HIDKeyBdKey5", "224");
    // One key code can have a caption of two lines, here the shifted and the plain character of
    // code 4.
    EXPECT_EQ(shown(keyboard, "HIDKeyBdKey2"), "A\na");
    EXPECT_EQ(shown(keyboard, "HIDKeyBdKey5"), "LeftControl");
    // Keys 2 to 5 fill bytes 5 to 8 in order. Codes are stored as decimal text, so 224 goes out as
    // E0 in byte 8.
    EXPECT_EQ(emitOne(keyboard, 5, 0), "1F 00 00 00 00 04 00 00 E0 00 00 00 00 05");
    EXPECT_TRUE(engine::Log::recentContains("HIDKeyboardSensorElement::getStatement"));
    // The log repeats the same 14 bytes in lower case, each followed by a comma, the last one too.
    EXPECT_TRUE(engine::Log::recentContains("byte: 1f,00,00,00,00,04,00,00,e0,00,00,00,00,05,"));

    keyboard->setCurState(eElementStateProgram);
    touch(keyboard, "HIDKeyBdSType", Touch::ENDED);
    EXPECT_EQ(keyboard->value("HIDKeyBdSType"), "1");
    EXPECT_EQ(shown(keyboard, "HIDKeyBdSType"), "Long");
    plug(keyboard, "HIDKeyBdKey3", "B");
    // Byte 2 collects the flags: 01 for a long press plus 08 for a variable on Key3 gives 09. Byte
    // 6 then holds the register of B, 01, instead of a key code.
    EXPECT_EQ(emitOne(keyboard, 5, 0), "1F 00 09 00 00 04 01 00 E0 00 00 00 00 05");
    touch(keyboard, "HIDKeyBdSType", Touch::ENDED);
    EXPECT_EQ(keyboard->value("HIDKeyBdSType"), "0");
    EXPECT_EQ(shown(keyboard, "HIDKeyBdSType"), "Short");

    // A code the table does not hold keeps the text and is still sent.
    keyboard->setValue("HIDKeyBdKey4", "50");
    EXPECT_EQ(shown(keyboard, "HIDKeyBdKey4"), "null");
    keyboard->setValue("HIDKeyBdKey4", "x");
    // Back to a short press, only 08 is left in the flags. The text x does not read as a number,
    // so byte 7 is 00.
    EXPECT_EQ(emitOne(keyboard, 5, 0), "1F 00 08 00 00 04 01 00 E0 00 00 00 00 05");
}

TEST_F(HidBlocks, MouseAndMediaValuesAreBounded) {
    struct Case {
        const char* type;
        const char* key;
        const char* typed;
        const char* stored;
    };
    // Buttons and media values lose their sign and stop at 255, so -5 becomes 5. Movement keeps
    // its sign and stops at 127 either way; -128 would fit a signed byte but is still brought to
    // -127. Fractions are cut towards zero: -2.9 gives -2.
    const Case cases[] = {
        {"HIDMouseSensorE", "HIDMouseMBtn", "300", "255"}, {"HIDMouseSensorE", "HIDMouseMBtn", "-5", "5"},
        {"HIDMouseSensorE", "HIDMouseLBtn", "2.9", "2"},   {"HIDMouseSensorE", "HIDMouseX", "200", "127"},
        {"HIDMouseSensorE", "HIDMouseX", "-200", "-127"},  {"HIDMouseSensorE", "HIDMouseX", "-128", "-127"},
        {"HIDMouseSensorE", "HIDMouseY", "-2.9", "-2"},    {"HIDMouseSensorE", "HIDMouseWheel", "wheel", "0"},
        {"HIDMediaSensorE", "HIDMediaNS", "-200", "200"},  {"HIDMediaSensorE", "HIDMediaSP", "999", "255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.typed);
        ElementBase* block = make(c.type);
        block->setValue(c.key, c.typed);
        EXPECT_EQ(block->value(c.key), c.stored);
        EXPECT_EQ(shown(block, c.key), c.stored);
    }
}

TEST_F(HidBlocks, MouseAndMediaInstructions) {
    ElementBase* mouse = make("HIDMouseSensorE");
    mouse->setValue("HIDMouseX", "-1");
    mouse->setValue("HIDMouseY", "127");
    mouse->setValue("HIDMouseRBtn", "3");
    // Next 9 and pro 2 differ from each other and from the values, so swapped fields would show. X
    // and Y are signed bytes: -1 is FF and 127 is 7F.
    EXPECT_EQ(emitOne(mouse, 9, 2), "1F 01 00 00 03 00 FF 7F 00 00 00 02 00 09");
    EXPECT_TRUE(engine::Log::recentContains("HIDMouseSensorElement::getStatement"));
    plug(mouse, "HIDMouseWheel", "C");
    EXPECT_EQ(emitOne(mouse, 9, 2), "1F 01 02 00 03 00 FF 7F 02 00 00 02 00 09");
    plug(mouse, "HIDMouseMBtn", "B");
    // Each plugged parameter has its own flag bit: 02 for the wheel and 40 for HIDMouseMBtn make
    // 42. The registers go where the numbers were, C in byte 8 and B in byte 3.
    EXPECT_EQ(emitOne(mouse, 9, 2), "1F 01 42 01 03 00 FF 7F 02 00 00 02 00 09");

    ElementBase* all = make("HIDMediaSensorE");
    all->setCurState(eElementStateProgram);
    touch(all, "HIDMediaSType", Touch::ENDED);
    const char* keys[] = {"HIDMediaVR", "HIDMediaVI", "HIDMediaLS", "HIDMediaNS", "HIDMediaM", "HIDMediaSP"};
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    // Six different variables give the registers 00 to 05 in bytes 3 to 8, so two swapped
    // parameters would be seen. Their six flags and the toggled type fill the low seven bits of
    // byte 2: 7F.
    for (int i = 0; i < 6; ++i) plug(all, keys[i], names[i]);
    EXPECT_EQ(emitOne(all, 5, 0), "1F 02 7F 00 01 02 03 04 05 00 00 00 00 05");
}

TEST_F(HidBlocks, WithoutAModuleTheBlocksCompileToNothing) {
    // Takes away the module of the fixture before any block is made, so each block settles for the
    // first time with no usable choice.
    SensorTool::getInstance()->getSensorList().clear();
    addSensor("0x7e", "2a", "Elsewhere", "01");  // a phone sensor: not acceptable
    for (const char* type : {"HIDKeyboardSensorE", "HIDMouseSensorE", "HIDMediaSensorE"}) {
        SCOPED_TRACE(type);
        ElementBase* block = make(type);
        EXPECT_EQ(block->getSentenceCount(), 0);
        EXPECT_EQ(emit(block, 5, 0).size(), 0u);
    }
    EXPECT_EQ(shown(make("HIDMouseSensorE"), "HIDMouseS"), "None");
}

TEST_F(HidBlocks, SensorPopupsAndNumberPads) {
    std::vector<int> opened;
    ElementBase::setPopupFactory([&opened](int kind, engine::Node*) {
        opened.push_back(kind);
        return engine::Node::create();
    });
    ElementBase* keyboard = make("HIDKeyboardSensorE");
    ElementBase* mouse = make("HIDMouseSensorE");
    ElementBase* servo = make("SteeringSensorE");
    for (ElementBase* b : {keyboard, mouse, servo}) b->setCurState(eElementStateProgram);
    touch(keyboard, "HIDKeyboardS", Touch::ENDED);
    touch(keyboard, "HIDKeyBdKey2", Touch::ENDED);
    touch(keyboard, "HIDKeyBdSType", Touch::ENDED);
    touch(mouse, "HIDMouseS", Touch::ENDED);
    touch(mouse, "HIDMouseX", Touch::ENDED);
    for (const char* key : {"SteeringS", "SteeringSType", "SteeringSVar", "SteeringSNum"})
        touch(servo, key, Touch::ENDED);
    // Nine touches open eight popups: HIDKeyBdSType toggles in place and adds no entry. In order,
    // the module gives 14, a key 35, the mouse module 14 and its X value 0, then the four servo
    // parameters give 13, 15, 2 and 0.
    EXPECT_EQ(opened, (std::vector<int>{14, 35, 14, 0, 13, 15, 2, 0}));
}

}  // namespace
