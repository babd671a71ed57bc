// The expansion-board block: one class for the twenty board names, its rows
// per mode and the five instruction forms it emits.
#include <gtest/gtest.h>

#include "SensorTestKit.h"
#include "engine/ui/Widget.h"
#include "program/DataKeyName.h"
#include "program/blocks/BoardSensorElement.h"

namespace {

using sensortest::SensorTest;
using Lines = std::vector<std::string>;
using Touch = engine::ui::Widget::TouchEventType;

// Fixture for the expansion-board tests. A row counts as hidden when its node has a horizontal
// scale of 0, and the helpers read visibility from that.
class BoardBlock : public SensorTest {
protected:
    // A board block with one registered board sensor of its code at `id`.
    ElementBase* board(const std::string& type, const std::string& id = "5") {
        // The buffer holds "0x", up to five hex digits and the terminator. The code is looked up
        // from the type name, so the registered sensor matches the block.
        char text[8];
        std::snprintf(text, sizeof text, "0x%02x", ProgrammingData::getInstance()->getBoardTypeByName(type));
        // The sensor is registered before the block is made because a new block takes its BoardS
        // value from the registered sensors. With id "2a" the block emits 2A without BoardS being
        // set.
        addSensor(text, id, type + " board", "00", "00");
        return make(type);
    }
    static float scaleOf(ElementBase* block, const char* key) {
        return block->parameterNode(key)->getScaleX();
    }
    static std::string instruction(ElementBase* block) {
        return textOf(static_cast<DeviceElement*>(block)->getTxtInstruction());
    }
    // The rows shown, by key (the range label as "BoardIns").
    static std::vector<std::string> shownRows(ElementBase* block) {
        std::vector<std::string> out;
        for (ElementNode* row : block->getVecElementNode()) {
            if (row->node->getScaleX() == 0.0f) continue;
            // The range label is recognised by comparing node pointers with getTxtInstruction(),
            // and the other rows are reported under their own names. One row has an empty name,
            // which is why the expected lists begin with "".
            out.push_back(row->node == static_cast<DeviceElement*>(block)->getTxtInstruction() ? "BoardIns"
                                                                                               : row->name);
        }
        return out;
    }
};

// The twenty names share one class, so what sets the blocks apart is the type name and the board
// code. The code is kept as decimal text in the dataType of BoardSType, and a clone must report
// the same one. Names outside the board table give a null block.
TEST_F(BoardBlock, EveryBoardNameMakesTheOneBoardClassUnderItsOwnName) {
    const std::map<std::string, int>& boards = ProgrammingData::getInstance()->getMapBoardS();
    ASSERT_EQ(boards.size(), 20u);
    for (const auto& [name, code] : boards) {
        SCOPED_TRACE(name);
        ElementBase* block = make(name);
        ASSERT_NE(dynamic_cast<BoardSensorElement*>(block), nullptr);
        EXPECT_EQ(block->getElementType(), name);
        EXPECT_EQ(block->parameterData("BoardSType")->dataType, std::to_string(code));
        EXPECT_EQ(dynamic_cast<BoardSensorElement*>(block->clone())->boardCode(), code);
    }
    EXPECT_EQ(ElementBase::createWithType("NoSuchSE"), nullptr);
    EXPECT_EQ(BoardSensorElement::create("LaserSensorE"), nullptr);
    EXPECT_EQ(make("HumitureSE")->getLayoutRoot()->findChildByName("txt_name"), nullptr);
    EXPECT_EQ(ProgrammingData::getInstance()->getMapBoardDataByType(119).size(), 2u);
    EXPECT_EQ(ProgrammingData::getInstance()->getMapBoardDataByType(138).size(), 2u);
}

TEST_F(BoardBlock, ANewBoardReadsThreeValues) {
    ElementBase* humiture = board("HumitureSE");
    EXPECT_EQ(humiture->value("BoardS"), "5");
    EXPECT_EQ(shown(humiture, "BoardSType"), "Get3");
    EXPECT_EQ(shownRows(humiture),
              (std::vector<std::string>{"", "BoardS", "BoardSType", "BoardVar1", "BoardVar2", "BoardVar3"}));
    EXPECT_EQ(shown(humiture, "BoardVar2"), "VarB");
    // The bytes are the id 05, mode 00 and the variables A, B and C as 00, 01 and 02. The closing
    // 00 03 and 00 05 are the two 16-bit jump numbers, the same in each emitOne() result here.
    EXPECT_EQ(emitOne(humiture), "05 00 00 01 02 00 00 00 00 00 00 03 00 05");
    EXPECT_TRUE(usedSensors().empty()) << "board registers are not recorded";
}

TEST_F(BoardBlock, InstructionForms) {
    struct Case {
        const char* type;
        const char* id;
        std::vector<std::pair<const char*, const char*>> values;
        const char* bytes;
    };
    // Three-value modes start with 05 for id 5, while ids 2a, 27 and 30 start with 27 and carry
    // the id in the tenth byte. Each number there keeps its low byte: 300 is 0x012C and gives 2C,
    // and -1 gives FF. A5 02 reads into one variable, with the variable before the id. A5 06
    // writes one 16-bit number after the id and mode, so -300.9 is cut to -300, or FE D4. The
    // unknown mode 9 falls back to the bytes of mode 0.
    const Case cases[] = {
        {"HumitureSE", "2a", {}, "27 00 00 01 02 00 00 00 00 2A 00 03 00 05"},
        {"HumitureSE",
         "5",
         {{"BoardSType", "1"}, {"BoardNum1", "300"}, {"BoardNum2", "-1"}},
         "05 01 2C FF 01 00 00 00 00 00 00 03 00 05"},
        {"HumitureSE",
         "27",
         {{"BoardSType", "1"}, {"BoardVNChange", "1"}, {"BoardVar1", "D"}},
         "27 01 03 01 02 01 00 00 00 27 00 03 00 05"},
        {"HumitureSE",
         "5",
         {{"BoardSType", "3"}, {"BoardVar", "C"}},
         "A5 02 02 05 00 03 00 00 00 00 00 03 00 05"},
        {"AtmosphericPSE", "2a", {{"BoardSType", "2"}}, "A5 02 00 2A 00 02 00 00 00 00 00 03 00 05"},
        {"AtmosphericPSE", "5", {{"BoardSType", "3"}}, "A5 02 00 05 00 03 00 00 00 00 00 03 00 05"},
        {"BuzzerSE", "5", {{"BoardSType", "2"}}, "A5 06 05 00 02 00 01 00 00 00 00 03 00 05"},
        {"NixieTubeSE",
         "2a",
         {{"BoardSType", "2"}, {"BoardNum", "-300.9"}},
         "A5 06 2A 00 02 FE D4 00 00 00 00 03 00 05"},
        {"RGBSE",
         "5",
         {{"BoardSType", "2"}, {"BoardNum1", "255"}, {"BoardNum3", "7"}},
         "05 02 FF 01 07 00 00 00 00 00 00 03 00 05"},
        {"RGBSE",
         "30",
         {{"BoardSType", "2"}, {"BoardVNChange", "1"}},
         "27 02 00 01 02 01 00 00 00 30 00 03 00 05"},
        {"HumitureSE", "5", {{"BoardSType", "9"}}, "05 00 00 01 02 00 00 00 00 00 00 03 00 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.bytes);
        // Without this, the sensor of an earlier case would still be registered, and the new block
        // could pick up that id.
        SensorTool::getInstance()->getSensorList().clear();
        ElementBase* block = board(c.type, c.id);
        // The values are written straight into the data, past setValue(), so raw texts such as
        // "-300.9" and the unknown mode "9" reach the emitter as they stand. refreshData() runs
        // once they are all in place.
        for (const auto& [key, value] : c.values) block->parameterData(key)->value = value;
        block->refreshData();
        EXPECT_EQ(emitOne(block), c.bytes);
    }
}

TEST_F(BoardBlock, APluggedVariableWritesItsRegister) {
    ElementBase* buzzer = board("BuzzerSE");
    buzzer->setValue("BoardSType", "3");
    plug(buzzer, "BoardNum", "B");
    // With a block plugged in, the form changes from A5 06 to A5 03 and the number gives way to
    // the variable's register: 01 for B, then id 05 and mode 03.
    EXPECT_EQ(emitOne(buzzer), "A5 03 01 05 00 03 00 00 00 00 00 03 00 05");
    EXPECT_EQ(buzzer->getMapDefaulNode().count("BoardNum"), 1u);
    EXPECT_EQ(buzzer->getMapDefaulNode().size(), 1u) << "only the single number takes a plugged block";
    // Another mode hides the row.
    buzzer->setValue("BoardSType", "0");
    EXPECT_EQ(scaleOf(buzzer, "BoardNum"), 0.0f);
}

// A switch value of 7 selects neither numbers nor variables. The block then returns no statement
// and emits the same A3 61 instruction as a break block, aimed at its next index, 5.
TEST_F(BoardBlock, AnImpossibleSwitchValueLeavesTheLoop) {
    ElementBase* humiture = board("HumitureSE");
    humiture->setValue("BoardSType", "1");
    humiture->parameterData("BoardVNChange")->value = "7";
    // The list is emptied first so that emitted() holds this one instruction. The indices are set
    // by hand because no compile runs here to number the block.
    ProgrammingStatement::deleteProgrammingStatement();
    humiture->setNextIndex(5);
    humiture->setProIndex(3);
    EXPECT_EQ(humiture->getStatement(), nullptr);
    EXPECT_EQ(blocktest::emitted(), Lines{"A3 61 00 00 00 00 00 00 00 00 00 00 00 05"});
}

// Mode 3 shows one variable with the range label, and mode 1 shows three values with the switch
// between numbers and variables. Rows are checked after each change, since one that stays visible
// from the previous mode would show up in the list.
TEST_F(BoardBlock, RowsFollowTheMode) {
    ElementBase* block = board("AtmosphericPSE");
    block->setValue("BoardSType", "3");
    EXPECT_EQ(shown(block, "BoardSType"), "Alt");
    EXPECT_EQ(instruction(block), "0~12000M");
    EXPECT_EQ(shownRows(block),
              (std::vector<std::string>{"", "BoardS", "BoardSType", "BoardIns", "BoardVar"}));
    EXPECT_FLOAT_EQ(static_cast<DeviceElement*>(block)->getTxtInstruction()->getScaleX(), 0.18f);
    block->setValue("BoardSType", "1");
    EXPECT_EQ(shownRows(block), (std::vector<std::string>{"", "BoardS", "BoardSType", "BoardVNChange",
                                                          "BoardNum1", "BoardNum2", "BoardNum3"}));
    EXPECT_EQ(shown(block, "BoardVNChange"), "Nums");
    block->setCurState(eElementStateProgram);
    // A finished touch turns "0" into "1", which swaps the three number rows for the three
    // variable rows. The next touch swaps back.
    touch(block, "BoardVNChange", Touch::ENDED);
    EXPECT_EQ(block->value("BoardVNChange"), "1");
    EXPECT_EQ(shown(block, "BoardVNChange"), "Vars");
    EXPECT_EQ(shownRows(block), (std::vector<std::string>{"", "BoardS", "BoardSType", "BoardVNChange",
                                                          "BoardVar1", "BoardVar2", "BoardVar3"}));
    touch(block, "BoardVNChange", Touch::ENDED);
    EXPECT_EQ(block->value("BoardVNChange"), "0");
    // A value that is neither "0" nor "1" is brought back to "0" by the next touch.
    block->parameterData("BoardVNChange")->value = "x";
    touch(block, "BoardVNChange", Touch::ENDED);
    EXPECT_EQ(block->value("BoardVNChange"), "0");

    ElementBase* buzzer = board("BuzzerSE", "6");
    buzzer->setValue("BoardSType", "2");
    EXPECT_EQ(shownRows(buzzer),
              (std::vector<std::string>{"", "BoardS", "BoardSType", "BoardIns", "BoardNum"}));
    // An entry the board lacks keeps the rows and the label.
    buzzer->setValue("BoardSType", "8");
    EXPECT_EQ(shownRows(buzzer),
              (std::vector<std::string>{"", "BoardS", "BoardSType", "BoardIns", "BoardNum"}));

    ElementBase* rgb = board("RGBSE", "7");
    rgb->setValue("BoardSType", "2");
    EXPECT_EQ(shown(rgb, "BoardSType"), "RGB");
    EXPECT_EQ(shownRows(rgb), (std::vector<std::string>{"", "BoardS", "BoardSType", "BoardVNChange",
                                                        "BoardNum1", "BoardNum2", "BoardNum3"}));
}

// Cutting differs from rounding down for negative input: -1.5 becomes -1, not -2. Text that is no
// number becomes 0, and 300 is stored whole even though the three-value instructions keep just its
// low byte.
TEST_F(BoardBlock, NumbersAreCutTowardZero) {
    ElementBase* block = board("NixieTubeSE");
    const std::pair<const char*, const char*> cases[] = {
        {"2.7", "2"}, {"-1.5", "-1"}, {"x", "0"}, {"300", "300"}};
    for (const auto& [typed, stored] : cases) {
        block->setValue("BoardNum", typed);
        EXPECT_EQ(block->value("BoardNum"), stored) << typed;
        block->setValue("BoardNum2", typed);
        EXPECT_EQ(shown(block, "BoardNum2"), stored) << typed;
    }
}

TEST_F(BoardBlock, SavedValuesComeBackInTheirMaps) {
    ElementBase* block = board("NixieTubeSE");
    block->setValue("BoardSType", "2");
    block->setValue("BoardNum", "42");
    // The document only lends its allocator. It is declared before the value so that it is
    // destroyed after it, as the value's contents live in that memory.
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    block->getRapidjson(value, doc.GetAllocator());
    EXPECT_STREQ(value["defaultMap"]["BoardNum"].GetString(), "42");
    EXPECT_STREQ(value["selfMap"]["BoardSType"].GetString(), "2");
    // HasMember is used because indexing a missing member trips an assertion in rapidjson. The
    // range label is not saved, and BoardNum is found in defaultMap alone.
    EXPECT_FALSE(value["selfMap"].HasMember("BoardIns"));
    EXPECT_FALSE(value["selfMap"].HasMember("BoardNum"));
    ElementBase* loaded = make("NixieTubeSE");
    loaded->initRapidjson(value, {});
    EXPECT_EQ(shown(loaded, "BoardNum"), "42");
    EXPECT_EQ(shownRows(loaded),
              (std::vector<std::string>{"", "BoardS", "BoardSType", "BoardIns", "BoardNum"}));
    // A clone does not take over the typed 42 but starts with the default number 1.
    EXPECT_EQ(block->clone()->value("BoardNum"), "1");
}

TEST_F(BoardBlock, TouchesOpenTheirPopupKinds) {
    std::vector<int> opened;
    // The factory records each popup kind and returns an empty node, so the test needs no real
    // popups.
    ElementBase::setPopupFactory([&opened](int kind, engine::Node*) {
        opened.push_back(kind);
        return engine::Node::create();
    });
    ElementBase* block = board("HumitureSE");
    block->setCurState(eElementStateProgram);
    // BoardVar, BoardNum2 and BoardNum are hidden in the default mode, yet touching them still
    // opens a popup. The results follow this order: 13 for the sensor, 36 for the mode, 2 for each
    // variable and 0 for each number.
    for (const char* key : {"BoardS", "BoardSType", "BoardVar1", "BoardVar", "BoardNum2", "BoardNum"}) {
        touch(block, key, Touch::ENDED);
    }
    EXPECT_EQ(opened, (std::vector<int>{13, 36, 2, 2, 0, 0}));
}

}  // namespace
