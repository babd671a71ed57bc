// The blocks that read what the registry knows by type (the phone's clock and
// sensors, the controller's own sensors, the on-screen controls), the
// controller-timer block and the slave and host value block.
#include <gtest/gtest.h>

#include "SensorTestKit.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "program/blocks/BlockGroupJson.h"
#include "program/blocks/GlobalFunctionBlocks.h"
#include "program/blocks/RockerBtnSensorElement.h"

namespace {

using sensortest::SensorTest;
using Lines = std::vector<std::string>;
using Touch = engine::ui::Widget::TouchEventType;

// Most tests follow one pattern: put records in the sensor list, make a block, set its values,
// then compare the shown texts and the emitted bytes. Every expectation for emitOne here ends in
// 03 00 05, so only the bytes before that depend on the block.
class PhoneSensors : public SensorTest {
protected:
    std::vector<int> opened;
    // The factory notes the popup kind and returns an empty node, so a touch can be checked by its
    // number without building a real popup.
    void recordPopups() {
        ElementBase::setPopupFactory([this](int kind, engine::Node*) {
            opened.push_back(kind);
            return engine::Node::create();
        });
    }
    // The cast is unchecked, so pass only blocks whose class derives from DeviceElement.
    static std::string instruction(ElementBase* block) {
        return textOf(static_cast<DeviceElement*>(block)->getTxtInstruction());
    }
    // Returned by value, so a result taken earlier does not change when a later compile adds
    // controls.
    static std::map<int, char> controls() { return ProgrammingData::getInstance()->getMapContainVirBtn(); }
    // Lists the nodes now in the block's row, left to right. A parameter whose row was dropped is
    // missing here although its node still exists.
    static std::vector<std::string> rowNames(ElementBase* block) {
        std::vector<std::string> out;
        for (ElementNode* row : block->getVecElementNode()) out.push_back(row->node->getName());
        return out;
    }
};

// ---- Phone clock ----

TEST_F(PhoneSensors, TheClockReadsTheClockRecordWithoutTheSpareRegister) {
    struct Case {
        const char* id;
        const char* typeIndex;
        const char* bytes;
    };
    // The record's id is read as hex and becomes the first byte, its type index the second, and an
    // empty index gives 00. The three variables A, B and C follow as 00 01 02.
    const Case cases[] = {
        {"a", "3", "0A 03 00 01 02 00 00 00 00 00 00 03 00 05"},
        {"a", "", "0A 00 00 01 02 00 00 00 00 00 00 03 00 05"},
        {"2c", "1", "2C 01 00 01 02 00 00 00 00 00 00 03 00 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Cleared for each case, or the record of the case before would still be in the list and
        // could be the one found.
        SensorTool::getInstance()->getSensorList().clear();
        addRecord("0x8e", c.id, "phone clock", "01", c.typeIndex);
        EXPECT_EQ(emitOne(make("VTimeSensorE")), c.bytes);
    }
}

// Without a record the block emits A3 61, which leaves the loop, in place of its read. It still
// takes up one instruction, so the indices of the blocks behind it do not depend on whether the
// sensor is there.
TEST_F(PhoneSensors, WithoutAClockRecordTheClockLeavesTheLoopAndStillCounts) {
    ElementBase* clock = make("VTimeSensorE");
    clock->setValue("VTimeSensorVarS", "Q");
    EXPECT_EQ(emitOne(clock), "A3 61 00 00 00 00 00 00 00 00 00 03 00 05");
    EXPECT_EQ(clock->getSentenceCount(), 1);
    EXPECT_TRUE(usedSensors().empty());
    // The variables were looked up all the same: "Q" holds a register before "R".
    const int r = ProgrammingData::getInstance()->getVarValue("R");
    // R is looked up before Q on purpose. Had compiling skipped Q, it would be new at this point
    // and get a register after R's, and the comparison would fail.
    EXPECT_LT(ProgrammingData::getInstance()->getVarValue("Q"), r);
}

TEST_F(PhoneSensors, TheClockShowsItsNameAndAGreyedButtonThatOpensNothing) {
    recordPopups();
    ElementBase* clock = make("VTimeSensorE");
    // The touch tests put the block into the program state before they touch it.
    clock->setCurState(eElementStateProgram);
    EXPECT_EQ(shown(clock, "VTimeSensor"), "Clock");
    EXPECT_EQ(clock->value("VTimeSensor"), "142");
    auto* button = dynamic_cast<engine::ui::Widget*>(clock->parameterNode("VTimeSensor"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getOpacity(), 50);
    EXPECT_EQ(shown(clock, "VTimeSensorVarH"), "VarA");
    EXPECT_EQ(textOf(clock->getLayoutRoot()->findChildByName("txt_G")), "=m");
    touch(clock, "VTimeSensor", Touch::ENDED);
    touch(clock, "VTimeSensorVarM", Touch::ENDED);
    // Two touches leave one entry: the greyed sensor button opens nothing, and the variable button
    // opens kind 2.
    EXPECT_EQ(opened, std::vector<int>{2});
    EXPECT_EQ(rowNames(clock), (std::vector<std::string>{"img_icon", "btn_sensor", "btn_varR", "txt_R",
                                                         "btn_varG", "txt_G", "btn_varB", "txt_B"}));
}

// ---- Controller timer ----

TEST_F(PhoneSensors, ANewTimerReadsTimerOneInMicroseconds) {
    ElementBase* timer = make("TimerSensorE");
    EXPECT_EQ(shown(timer, "TimerSensor"), "Timer1");
    EXPECT_EQ(shown(timer, "TimerSensorType"), "Get");
    EXPECT_EQ(shown(timer, "TimerSensorTypeUnit"), "us");
    EXPECT_EQ(shown(timer, "TimerSensorVar"), "VarA");
    // After the leading 32 come the timer, get or reset, the variable and the unit. The second
    // emit below shows this: Timer2, get, C and ms give 01 00 02 01.
    EXPECT_EQ(emitOne(timer), "32 00 00 00 00 00 00 00 00 00 00 03 00 05");
    timer->setValue("TimerSensorTypeUnit", "1");
    EXPECT_EQ(shown(timer, "TimerSensorTypeUnit"), "ms");
    timer->setValue("TimerSensorVar", "C");
    timer->setValue("TimerSensor", "1");
    EXPECT_EQ(shown(timer, "TimerSensor"), "Timer2");
    EXPECT_EQ(emitOne(timer), "32 01 00 02 01 00 00 00 00 00 00 03 00 05");
}

// Choosing reset takes two rows out of the layout but leaves their values stored, so switching
// back restores both the rows and what they showed.
TEST_F(PhoneSensors, AResetDropsTheUnitAndVariableRowsAndAReadBringsThemBack) {
    ElementBase* timer = make("TimerSensorE");
    timer->setValue("TimerSensorTypeUnit", "2");
    timer->setValue("TimerSensorVar", "C");
    // Measured after the unit and variable are set, so the frame can be compared for exact
    // equality once the same texts are back.
    const float wide = timer->getImgProgramFrame()->getContentSize().width;
    timer->setValue("TimerSensor", "1");
    timer->setValue("TimerSensorType", "1");
    EXPECT_EQ(rowNames(timer), (std::vector<std::string>{"img_icon", "btn_timer", "btn_type"}));
    EXPECT_FALSE(timer->parameterNode("TimerSensorVar")->isVisible());
    EXPECT_LT(timer->getImgProgramFrame()->getContentSize().width, wide);
    // The hidden values still travel in a reset.
    EXPECT_EQ(emitOne(timer), "32 01 01 02 02 00 00 00 00 00 00 03 00 05");
    // A refresh must respect the current type. If it rebuilt the row from the full parameter list,
    // the two hidden buttons would reappear in a reset.
    timer->refreshData();
    EXPECT_EQ(rowNames(timer).size(), 3u);
    timer->setValue("TimerSensorType", "0");
    EXPECT_EQ(rowNames(timer),
              (std::vector<std::string>{"img_icon", "btn_timer", "btn_type", "btn_typeUnit", "btn_var"}));
    EXPECT_EQ(shown(timer, "TimerSensorTypeUnit"), "s");
    EXPECT_EQ(shown(timer, "TimerSensorVar"), "VarC");
    EXPECT_EQ(timer->getImgProgramFrame()->getContentSize().width, wide);
}

// The stored value itself is replaced, not just the text shown: "5" is read back as "0", so an
// unknown key cannot reach the emitted bytes.
TEST_F(PhoneSensors, TimerValuesOutsideTheirTablesFallBackToTheFirstKey) {
    ElementBase* timer = make("TimerSensorE");
    for (const char* key : {"TimerSensor", "TimerSensorType", "TimerSensorTypeUnit"}) {
        SCOPED_TRACE(key);
        timer->setValue(key, "5");
        EXPECT_EQ(timer->value(key), "0");
    }
    EXPECT_EQ(shown(timer, "TimerSensor"), "Timer1");
}

// ---- Phone, built-in and sound sensors ----

TEST_F(PhoneSensors, PhoneSensorNamesRangesAndReads) {
    ElementBase* phone = make("VirtualSensorE");
    EXPECT_EQ(phone->value("VirtualS"), "147");
    EXPECT_EQ(shown(phone, "VirtualS"), "Sound ");
    EXPECT_EQ(instruction(phone), "0~120");
    // The order matters for the icon check below. 141 is the last type here to bring an icon, so
    // its picture must survive 142, 4 and 99. The unknown type 99 ends the list with an empty
    // range and the name "None".
    const std::pair<const char*, const char*> ranges[] = {
        {"146", "0~1200"},   {"140", "-180\xC2\xB0~180\xC2\xB0"},  {"141", "-90\xC2\xB0~90\xC2\xB0"},
        {"142", "23.59.59"}, {"4", "-\xE2\x88\x9E~+\xE2\x88\x9E"}, {"99", ""}};
    for (const auto& [type, range] : ranges) {
        phone->setValue("VirtualS", type);
        EXPECT_EQ(instruction(phone), range) << type;
    }
    EXPECT_EQ(shown(phone, "VirtualS"), "None");
    auto* icon =
        dynamic_cast<engine::ui::ImageView*>(static_cast<VirtualSensorElement*>(phone)->getImgIcon());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getRenderFile(),
              ConfigDataManager::getInstance()->fullPathForSkin("helpInterface/sensorLatitudeActive.png"))
        << "a type without an icon keeps the one shown before";

    phone->setValue("VirtualS", "147");
    // No record of the type exists yet, so the read becomes the instruction that leaves the loop.
    // The same block emits a proper read as soon as a record is added.
    EXPECT_EQ(emitOne(phone), "A3 61 00 00 00 00 00 00 00 00 00 03 00 05");
    addRecord("0x93", "1a", "sound level", "01");
    EXPECT_EQ(emitOne(phone), "A5 02 00 1A 00 00 00 00 00 00 00 03 00 05");
    // Changes the record just added. Its type index is read as hex and goes into the sixth byte,
    // so "b" becomes 0B; without an index that byte was 00.
    SensorTool::getInstance()->getSensorList().back().typeIndexText = "b";
    phone->setValue("VirtualSVar", "B");
    EXPECT_EQ(emitOne(phone), "A5 02 01 1A 00 0B 00 00 00 00 00 03 00 05");
    EXPECT_EQ(usedSensors(), std::vector<int>{0x1A});
}

// The type must be one of the built-in ones; anything else, such as 99, goes back to 51. The name
// "None" at the start only means that no record of the type is listed yet.
TEST_F(PhoneSensors, TheBuiltInSensorBlockKeepsToTheBuiltInTypes) {
    ElementBase* builtIn = make("MasterSensorE");
    EXPECT_EQ(builtIn->value("MasterS"), "51");
    EXPECT_EQ(shown(builtIn, "MasterS"), "None");
    EXPECT_EQ(instruction(builtIn), "-1960~1960");
    builtIn->setValue("MasterS", "99");
    EXPECT_EQ(builtIn->value("MasterS"), "51");
    builtIn->setValue("MasterS", "57");
    EXPECT_EQ(instruction(builtIn), "-180~180");
    builtIn->setValue("MasterS", "55");
    EXPECT_EQ(instruction(builtIn), "-500~500");

    // Both records have type 0x37, which is the block's 55. The name shown comes from the second,
    // of kind 02, while the read uses the first: register 04 and type index 00, not 05 and 02.
    addRecord("0x37", "4", "wired gyro", "00");
    addRecord("0x37", "5", "gyro Z", "02", "2");
    builtIn->refreshData();
    EXPECT_EQ(shown(builtIn, "MasterS"), "gyro Z");
    // The read takes the first record of the type, whatever its kind.
    EXPECT_EQ(emitOne(builtIn), "A5 02 00 04 00 00 00 00 00 00 00 03 00 05");
}

// The block has no choice of sensor: its button is disabled and a touch opens nothing. The read
// still depends on a record of type 0x3d, whose id c becomes register 0C.
TEST_F(PhoneSensors, TheSoundSensorIsFixed) {
    recordPopups();
    ElementBase* mic = make("MICSensorE");
    mic->setCurState(eElementStateProgram);
    EXPECT_EQ(shown(mic, "MICS"), "Mic");
    EXPECT_EQ(instruction(mic), "0-1000");
    EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(mic->parameterNode("MICS"))->isEnabled());
    touch(mic, "MICS", Touch::ENDED);
    EXPECT_TRUE(opened.empty());
    addRecord("0x3d", "c", "sound sensor", "02");
    EXPECT_EQ(emitOne(mic), "A5 02 00 0C 00 00 00 00 00 00 00 03 00 05");
}

TEST_F(PhoneSensors, SensorAndVariableTouchesOpenTheirPopupKinds) {
    recordPopups();
    for (const char* type : {"VirtualSensorE", "MasterSensorE", "VirBtnSensorE", "SliderBtnSensorE",
                             "RockerBtnSensorE", "TimerSensorE", "SlaveSensorE"}) {
        ElementBase* block = make(type);
        block->setCurState(eElementStateProgram);
        // Touches go through the parameters in row order, so the expected list is the blocks'
        // lists end to end: 17, 2 for the first block, 20, 2, 2 for the rocker with its two
        // variables, and 22, 15, 23, 2 for the timer. Adding or moving a parameter changes it.
        for (const ParamRow& param : block->getBlockRow()->params) touch(block, param.key, Touch::ENDED);
    }
    EXPECT_EQ(opened, (std::vector<int>{17, 2, 18, 2, 15, 2, 21, 2, 20, 2, 2, 22, 15, 23, 2, 24, 25, 2}));
}

// ---- On-screen controls ----

TEST_F(PhoneSensors, ButtonsAndSlidersReadTheirControlIds) {
    addRecord("0x94", "d", "controls", "01");
    struct Case {
        const char* type;
        const char* value;
        const char* shows;
        const char* bytes;
        int control;
    };
    // A button's value is its control id, while a slider's is counted from 14, so slider 1 is id
    // 15 or 0F. The value 7 falls back to the first key, but -1 is kept: it shows as Key0, goes
    // out as FF and enters the map as -1.
    const Case cases[] = {
        {"VirBtnSensorE", "0", "Key1", "A5 02 00 0D 00 00 00 00 00 00 00 03 00 05", 0},
        {"VirBtnSensorE", "2", "Key3", "A5 02 00 0D 00 02 00 00 00 00 00 03 00 05", 2},
        {"VirBtnSensorE", "7", "Key1", "A5 02 00 0D 00 00 00 00 00 00 00 03 00 05", 0},
        {"VirBtnSensorE", "-1", "Key0", "A5 02 00 0D 00 FF 00 00 00 00 00 03 00 05", -1},
        {"SliderBtnSensorE", "0", "Slider1", "A5 02 00 0D 00 0E 00 00 00 00 00 03 00 05", 14},
        {"SliderBtnSensorE", "1", "Slider2", "A5 02 00 0D 00 0F 00 00 00 00 00 03 00 05", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        // The map is emptied for each case so that it ends up holding just the control of the
        // block under test.
        ProgrammingData::getInstance()->clearMapContainVirBtn();
        ElementBase* block = make(c.type);
        block->setValue("VirBtnS", c.value);
        EXPECT_EQ(shown(block, "VirBtnS"), c.shows);
        EXPECT_EQ(emitOne(block), c.bytes);
        EXPECT_EQ(controls(), (std::map<int, char>{{c.control, 0}}));
    }
    EXPECT_EQ(instruction(make("VirBtnSensorE")), "0~1");
    EXPECT_EQ(instruction(make("SliderBtnSensorE")), "-100~100");
}

// Compiling a read adds the control with state 0 only if it is not in the map yet. Control 1
// therefore keeps its state 1, and the second block, with the default value, adds control 0 beside
// it.
TEST_F(PhoneSensors, AControlReadTwiceEntersTheMapOnceAndKeepsItsState) {
    addRecord("0x94", "d", "controls", "01");
    ProgrammingData::getInstance()->MapContainVirBtnInsert(1, 1);
    ElementBase* button = make("VirBtnSensorE");
    button->setValue("VirBtnS", "1");
    emitOne(button);
    emitOne(make("VirBtnSensorE"));
    EXPECT_EQ(controls(), (std::map<int, char>{{0, 0}, {1, 1}}));
}

// The rocker keeps its two places even without a record: both reads become the instruction that
// leaves the loop, and the end stays at index 3. No control enters the map, so the run-time panel
// has nothing to show.
TEST_F(PhoneSensors, WithoutTheControlsRecordEveryReadLeavesTheLoopAndNoControlIsShown) {
    EXPECT_EQ(emitOne(make("VirBtnSensorE")), "A3 61 00 00 00 00 00 00 00 00 00 03 00 05");
    EXPECT_EQ(emitOne(make("SliderBtnSensorE")), "A3 61 00 00 00 00 00 00 00 00 00 03 00 05");
    ElementBase* begin = start();
    ElementBase* rocker = ElementBase::createWithType("RockerBtnSensorE");
    append(begin, {rocker});
    EXPECT_EQ(
        compile(begin),
        (Lines{"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "A3 61 00 00 00 00 00 00 00 00 00 00 00 02",
               "A3 61 00 00 00 00 00 00 00 00 00 01 00 03", "A2 00 00 00 00 00 00 00 00 00 00 00 00 03"}));
    EXPECT_TRUE(controls().empty());
    EXPECT_TRUE(usedSensors().empty());
}

// The rocker occupies two instructions but is one visible block. Its companion sits directly
// behind it in the chain and takes the second index, so the numbering of the blocks that follow
// needs no special case.
TEST_F(PhoneSensors, TheRockerEmitsTwoReadsAndItsCompanionTakesTheSecondNumber) {
    addRecord("0x94", "d", "controls", "01");
    struct Case {
        const char* value;
        const char* name;
        const char* top;
        const char* bottom;
        int first;
    };
    // The two ids are neighbours: 10 and 11 for up-down, 12 and 13 for left-right. The value 2 is
    // in neither pair: it shows the left-right texts but reads ids 10 and 11.
    const Case cases[] = {{"0", "Up-down", "Up", "Down", 10},
                          {"1", "Left-right", "L", "R", 12},
                          {"2", "Left-right", "L", "R", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ElementBase* begin = start();
        auto* rocker = static_cast<RockerBtnSensorElement*>(ElementBase::createWithType("RockerBtnSensorE"));
        ElementBase* timer = ElementBase::createWithType("TimerSensorE");
        append(begin, {rocker, timer});
        ASSERT_NE(rocker->companion(), nullptr);
        // Only the rocker and the timer were appended, so the companion was put between them by
        // the rocker itself.
        EXPECT_EQ(rocker->companion()->getNextElement(), timer);
        rocker->setValue("VirBtnS", c.value);
        rocker->setValue("VirBtnSVar2", "C");
        EXPECT_EQ(shown(rocker, "VirBtnS"), c.name);
        EXPECT_EQ(textOf(rocker->getTxtTop()), c.top);
        EXPECT_EQ(textOf(rocker->getTxtBottom()), c.bottom);
        char first[3], second[3];
        std::snprintf(first, sizeof first, "%02X", c.first);
        std::snprintf(second, sizeof second, "%02X", c.first + 1);
        // The first read stores into A (00), the second into C (02) as set by VirBtnSVar2. The
        // second also names the rocker's index, 01, in its twelfth byte, and both point on to the
        // next instruction.
        EXPECT_EQ(compile(begin), (Lines{"A1 01 00 00 00 00 00 00 00 00 00 00 00 01",
                                         "A5 02 00 0D 00 " + std::string(first) + " 00 00 00 00 00 00 00 02",
                                         "A5 02 02 0D 00 " + std::string(second) + " 00 00 00 00 00 01 00 03",
                                         "32 00 00 00 00 00 00 00 00 00 00 00 00 04",
                                         "A2 00 00 00 00 00 00 00 00 00 00 00 00 04"}));
        EXPECT_EQ(rocker->companion()->getCurIndex(), 2);
        EXPECT_EQ(controls(), (std::map<int, char>{{c.first, 0}, {c.first + 1, 0}}));
    }
}

// At the end of the first body the next instruction is not the next line, which belongs to the
// else body. The jump has to be carried by the companion, since the second read is the last one
// executed in that body.
TEST_F(PhoneSensors, TheRockersSecondReadAtTheEndOfAnIfBodyJumpsPastTheElseBody) {
    addRecord("0x94", "d", "controls", "01");
    ElementBase* begin = start();
    ElementBase* branch = ElementBase::createWithType("ConContainE");
    ASSERT_NE(branch, nullptr);
    append(begin, {branch});
    ElementBase* rocker = ElementBase::createWithType("RockerBtnSensorE");
    branch->insertBodyHead(1, rocker);
    branch->insertBodyHead(2, ElementBase::createWithType("TimerSensorE"));
    ElementBase* after = ElementBase::createWithType("MICSensorE");
    append(begin, {after});
    compile(begin);
    const auto* partner = static_cast<RockerBtnSensorElement*>(rocker)->companion();
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->getNextIndex(), after->getCurIndex());
    const Lines lines = blocktest::emitted();
    // Five characters and the terminator: an index of 5, for example, is written as "00 05", high
    // byte first.
    char next[6];
    std::snprintf(next, sizeof next, "%02X %02X", after->getCurIndex() >> 8, after->getCurIndex() & 0xFF);
    // The start instruction has index 0, so an index is also a position in the lines, and the
    // second read stands right behind the rocker's first.
    const std::string second = lines[static_cast<std::size_t>(rocker->getCurIndex()) + 1];
    EXPECT_EQ(second.substr(second.size() - 5), next);
}

// A block dropped on the rocker must not come between it and its companion, because the two reads
// have to stay adjacent. It goes in behind the companion and before the old successor.
TEST_F(PhoneSensors, ADropOnTheRockerLandsBehindItsCompanion) {
    ElementBase* begin = start();
    auto* rocker = static_cast<RockerBtnSensorElement*>(ElementBase::createWithType("RockerBtnSensorE"));
    ElementBase* timer = ElementBase::createWithType("TimerSensorE");
    append(begin, {rocker, timer});
    begin->setAllCurState(eElementStateProgram);
    ElementBase* dropped = ElementBase::createWithType("MICSensorE");
    engine::Director::getInstance()->getRunningScene()->addChild(dropped);
    // The centre of the touch area, turned into world coordinates, is a point certain to lie on
    // the rocker. The first attempt, 5000 units away, must be refused and leave the chain as it
    // was.
    const engine::Rect rect = rocker->getTouchRect();
    const engine::Vec2 inside = rocker->convertToWorldSpace(
        engine::Vec2(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2));
    EXPECT_FALSE(rocker->isContainAndAdd(inside + engine::Vec2(5000, 5000), inside + engine::Vec2(5001, 5001),
                                         dropped, [](ElementBase*&, int) { return false; }));
    EXPECT_TRUE(rocker->isContainAndAdd(inside, inside, dropped, [](ElementBase*&, int) { return false; }));
    ElementBase* partner = rocker->companion();
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->getNextElement(), dropped);
    EXPECT_EQ(dropped->getNextElement(), timer);
    // The dropped block takes over the state of the chain it joins; it was created without one
    // being set.
    EXPECT_EQ(dropped->getCurState(), eElementStateProgram);
}

// The pair moves as a unit. If the companion stayed behind, the chain would keep a second read
// without its first.
TEST_F(PhoneSensors, TakingTheRockerOutTakesItsCompanionAlong) {
    ElementBase* begin = start();
    auto* rocker = static_cast<RockerBtnSensorElement*>(ElementBase::createWithType("RockerBtnSensorE"));
    ElementBase* timer = ElementBase::createWithType("TimerSensorE");
    append(begin, {rocker, timer});
    // Removal from the chain can give up the last reference to the rocker, so the test holds one
    // of its own until the checks are done; the release at the end balances it.
    rocker->retain();
    GlobalFunction::removeSelfFromParentElement(rocker, false);
    EXPECT_EQ(begin->getNextElement(), timer);
    EXPECT_NE(rocker->companion(), nullptr);
    // The companion's link onward must be cut as well, or the removed pair would still lead into
    // the old chain.
    EXPECT_EQ(rocker->companion()->getNextElement(), nullptr);
    rocker->release();
}

// The companion is saved as an entry of its own, and a rocker also gets a companion when it is
// appended. Loading must use the saved one and not add another, which would shift the indices
// behind it.
TEST_F(PhoneSensors, ASavedRockerOpensWithExactlyOneCompanion) {
    addRecord("0x94", "d", "controls", "01");
    ElementBase* begin = start();
    ElementBase* rocker = ElementBase::createWithType("RockerBtnSensorE");
    append(begin, {rocker, ElementBase::createWithType("TimerSensorE")});
    rocker->setValue("VirBtnS", "1");
    const Lines before = compile(begin);
    rapidjson::Document doc;
    rapidjson::Value list = BlockGroupJson::writeElements(begin, doc.GetAllocator());
    // Start, rocker, companion and timer make four entries. The test stops here on another count
    // because the next line reads the third.
    ASSERT_EQ(list.Size(), 4u);
    EXPECT_STREQ(list[2]["typeName"].GetString(), "RockerBtnSensor2E");
    std::vector<BlockLoadProblem> problems;
    ElementBase* loaded = BlockGroupJson::readElements(list, eElementStateProgram, &problems);
    ASSERT_NE(loaded, nullptr);
    engine::Director::getInstance()->getRunningScene()->addChild(loaded);
    int companions = 0;
    for (ElementBase* b = loaded; b; b = b->getNextElement()) {
        companions += b->getElementType() == "RockerBtnSensor2E";
    }
    EXPECT_EQ(companions, 1);
    // Comparing the compiled lines checks the order, values and numbering of the loaded chain in
    // one go.
    EXPECT_EQ(compile(loaded), before);
}

TEST_F(PhoneSensors, ARockerLoadedWithoutItsCompanionStillNumbersItsTwoReads) {
    addRecord("0x94", "d", "controls", "01");
    ElementBase* begin = start();
    ElementBase* rocker = ElementBase::createWithType("RockerBtnSensorE");
    append(begin, {rocker, ElementBase::createWithType("TimerSensorE")});
    rapidjson::Document doc;
    rapidjson::Value list = BlockGroupJson::writeElements(begin, doc.GetAllocator());
    // An edited file: the rocker's next is the timer, the companion is gone.
    rapidjson::Value edited(rapidjson::kArrayType);
    // The copies are deep and use the document's allocator, because PushBack moves its argument
    // and the original list should stay intact.
    edited.PushBack(rapidjson::Value(list[0], doc.GetAllocator()), doc.GetAllocator());
    edited.PushBack(rapidjson::Value(list[1], doc.GetAllocator()), doc.GetAllocator());
    edited.PushBack(rapidjson::Value(list[3], doc.GetAllocator()), doc.GetAllocator());
    // The links are positions in the array. With the companion's entry left out the timer moves
    // from 3 to 2, so the rocker's next must be 2 and the timer's predecessor 1.
    edited[1]["nextE"].SetInt(2);
    edited[2]["proE"].SetInt(1);
    ElementBase* loaded = BlockGroupJson::readElements(edited, eElementStateProgram);
    ASSERT_NE(loaded, nullptr);
    engine::Director::getInstance()->getRunningScene()->addChild(loaded);
    ElementBase* loadedRocker = loaded->getNextElement();
    ASSERT_EQ(loadedRocker->getElementType(), "RockerBtnSensorE");
    EXPECT_EQ(static_cast<RockerBtnSensorElement*>(loadedRocker)->companion(), nullptr);
    // The rocker emits and numbers both reads itself when it has no companion, so the timer still
    // gets index 3. The second read goes to the default variable B, hence 01 in its third byte.
    EXPECT_EQ(compile(loaded),
              (Lines{"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "A5 02 00 0D 00 0A 00 00 00 00 00 00 00 02",
                     "A5 02 01 0D 00 0B 00 00 00 00 00 01 00 03", "32 00 00 00 00 00 00 00 00 00 00 00 00 04",
                     "A2 00 00 00 00 00 00 00 00 00 00 00 00 04"}));
}

// These blocks have meaning only beside their partner. Alone they take no index, so in the second
// case the timer directly follows the start and points to 2, as if the companion were not there.
TEST_F(PhoneSensors, ACompanionWithoutItsRockerNumbersNothingAndEmitsNothing) {
    addRecord("0x94", "d", "controls", "01");
    struct Case {
        const char* name;
        std::vector<const char*> blocks;
        Lines bytes;
    };
    const Case cases[] = {
        {"alone after the start",
         {"RockerBtnSensor2E"},
         {"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "A2 00 00 00 00 00 00 00 00 00 00 00 00 01"}},
        {"before a timer",
         {"RockerBtnSensor2E", "TimerSensorE"},
         {"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "32 00 00 00 00 00 00 00 00 00 00 00 00 02",
          "A2 00 00 00 00 00 00 00 00 00 00 00 00 02"}},
        {"the board without its sensor",
         {"AdapterPlateSE"},
         {"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "A2 00 00 00 00 00 00 00 00 00 00 00 00 01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementBase* begin = start();
        std::vector<ElementBase*> blocks;
        for (const char* type : c.blocks) blocks.push_back(ElementBase::createWithType(type));
        append(begin, blocks);
        EXPECT_EQ(compile(begin), c.bytes);
    }
}

// ---- Slave and host values ----

TEST_F(PhoneSensors, TheSlaveBlockExchangesWithTheHostOrASlave) {
    ElementBase* slave = make("SlaveSensorE");
    EXPECT_EQ(shown(slave, "SlaveSensorSlave"), "Host");
    EXPECT_EQ(shown(slave, "SlaveSensorType"), "Send");
    EXPECT_EQ(instruction(slave), "to");
    // With the host the bytes after A5 05 are the variable and the direction: A and send give 00
    // 00, C and receive give 02 01. No register is involved.
    EXPECT_EQ(emitOne(slave), "A5 05 00 00 00 00 00 00 00 00 00 03 00 05");
    slave->setValue("SlaveSensorType", "1");
    EXPECT_EQ(instruction(slave), "from");
    slave->setValue("SlaveSensorVar", "C");
    EXPECT_EQ(emitOne(slave), "A5 05 02 01 00 00 00 00 00 00 00 03 00 05");

    addSensor("0x72", "30", "slave 1", "00");
    addSensor("0x72", "31", "slave 2", "03");
    slave->setValue("SlaveSensorSlave", "31");
    EXPECT_EQ(shown(slave, "SlaveSensorSlave"), "slave 2");
    // With a slave the two directions have different layouts. Receiving is an ordinary A5 02 read
    // with the variable third and register 31 fourth; sending starts with the register itself and
    // has the variable, 02, in the fourth byte.
    EXPECT_EQ(emitOne(slave), "A5 02 02 31 00 01 00 00 00 00 00 03 00 05");
    slave->setValue("SlaveSensorType", "0");
    EXPECT_EQ(emitOne(slave), "31 00 00 02 00 01 FF 00 00 00 00 03 00 05");
    EXPECT_EQ(usedSensors(), std::vector<int>{0x31});
}

// A slave fits if it has a kind the block accepts: 00 is taken here, 01 is not. The fallback is
// stored as the new value, so the block keeps pointing at it later.
TEST_F(PhoneSensors, AGoneSlaveFallsBackToTheFirstFittingSlaveOrTheHost) {
    addSensor("0x72", "30", "wrong kind", "01");
    addSensor("0x72", "32", "slave", "00");
    ElementBase* slave = make("SlaveSensorE");
    slave->setValue("SlaveSensorSlave", "77");
    EXPECT_EQ(slave->value("SlaveSensorSlave"), "32");
    // The record at 30 exists, but its kind 01 does not fit, so asking for it by its exact
    // register ends at 32 as well.
    slave->setValue("SlaveSensorSlave", "30");
    EXPECT_EQ(slave->value("SlaveSensorSlave"), "32");
    // Removes the record at 32, which was added last. Only the one that does not fit remains, so
    // the refresh has to end at the host.
    SensorTool::getInstance()->getSensorList().pop_back();
    slave->refreshData();
    EXPECT_EQ(slave->value("SlaveSensorSlave"), "hostComputer");
    EXPECT_EQ(shown(slave, "SlaveSensorSlave"), "Host");
    slave->setValue("SlaveSensorType", "9");
    EXPECT_EQ(slave->value("SlaveSensorType"), "0");
}

}  // namespace
