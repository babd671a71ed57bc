// GlobalFunction's block-label helpers and a data block made from a row.
#include <gtest/gtest.h>

#include "BlockTestKit.h"
#include "app/GlobalFunction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "link/records/Sensor.h"
#include "program/sensors/SensorTool.h"

namespace {

using blocktest::BlockTest;

// Checks the values and label texts that the GlobalFunction helpers leave on a block's button,
// then how a block made from a row is plugged into a socket and how a parameter record is told
// from other nodes. The fixture builds one block with a button, a label and a data record; a test
// writes the record's value, calls a helper and reads back value and label. The sensor list
// belongs to a singleton that outlives a test, so it is emptied before and after each one.
class LabelTest : public BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        SensorTool::getInstance()->clearSensor();
        // The trailing blanks count: word and number are simply joined, so "Forward " and 100 show
        // as "Forward 100".
        loadTexts({{"fwd", "Forward "}, {"back", "Back "}, {"stop", "Stop "}, {"sensorless", "none"}});
        owner_ = make("BreakE");
        button_ = engine::ui::Button::create();
        // Turned off before the size is set, so that 50 by 40 stays and is not replaced by a size
        // taken from the content.
        button_->ignoreContentAdaptWithSize(false);
        button_->setContentSize(engine::Size(50.0f, 40.0f));
        label_ = engine::ui::Text::create();
        button_->addChild(label_);
        data_ = ElementData::create();
        // The helpers are handed only the button, so the record must be reachable from it; it
        // hangs there both as user object and as child.
        button_->setUserObject(data_);
        button_->addChild(data_);
        owner_->addChild(button_);
    }
    void TearDown() override {
        SensorTool::getInstance()->clearSensor();
        BlockTest::TearDown();
    }
    // All five arguments are strings, so two swapped ones still compile. The type is text such as
    // "0x50", which the helpers match against the number 0x50.
    void addSensor(const std::string& reg, const std::string& type, const std::string& kind,
                   const std::string& work, const std::string& name) {
        Sensor sensor;
        sensor.registerId = reg;
        sensor.typeText = type;
        sensor.kind = kind;
        sensor.workStates = work;
        sensor.name = name;
        SensorTool::getInstance()->getSensorList().push_back(sensor);
    }

    ElementBase* owner_ = nullptr;
    engine::ui::Button* button_ = nullptr;
    engine::ui::Text* label_ = nullptr;
    ElementData* data_ = nullptr;
};

// The stored value keeps its sign and is held within -100 to 100, while the label shows the sign
// as a word: "-300" is stored as "-100" and shown as "Back 100". Text that is no number counts as
// 0.
TEST_F(LabelTest, SpeedIsLimitedToAHundredEachWay) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"250", "100", "Forward 100"}, {"-7", "-7", "Back 7"}, {"0", "0", "Stop 0"},
        {"-300", "-100", "Back 100"},  {"x", "0", "Stop 0"},   {"42", "42", "Forward 42"}};
    for (const auto& [typed, kept, shown] : cases) {
        SCOPED_TRACE(typed);
        data_->value = typed;
        GlobalFunction::refreshSpeed(button_, owner_, "fwd", "back", "stop");
        EXPECT_EQ(data_->value, kept);
        EXPECT_EQ(label_->getString(), shown);
    }
}

TEST_F(LabelTest, TimeAndAngleTexts) {
    data_->value = "7000.5";
    GlobalFunction::refreshTime(button_, owner_);
    EXPECT_EQ(data_->value, "6552.5");
    EXPECT_EQ(label_->getString(), "6552.5s");
    // The sign is dropped and the half rounds away from zero, so -2.5 ends as 3.
    data_->value = "-2.5";
    GlobalFunction::refreshAngle(button_, owner_);
    EXPECT_EQ(data_->value, "3");
    data_->value = "70000";
    GlobalFunction::refreshAngle(button_, owner_);
    EXPECT_EQ(data_->value, "65535");
    // Here the caller gives the upper bound: 400 is cut to 360, far below the 65535 that holds
    // without one.
    data_->value = "400";
    GlobalFunction::refreshAngleByMaxAngle(button_, owner_, 360);
    EXPECT_EQ(data_->value, "360");
    EXPECT_EQ(label_->getString(), "360");
}

TEST_F(LabelTest, SensorKinds) {
    Sensor s;
    // The same pair can pass or fail by the wanted number alone: "00" with "00" is right for 3 and
    // wrong for 4. For 2, work "02" passes but "03" does not.
    const std::tuple<const char*, const char*, int, bool> cases[] = {
        {"03", "07", 1, true},  {"00", "01", 1, false}, {"00", "02", 2, true}, {"00", "03", 2, false},
        {"01", "00", 2, false}, {"03", "00", 3, true},  {"00", "00", 3, true}, {"00", "00", 4, false}};
    for (const auto& [kind, work, wanted, right] : cases) {
        s.kind = kind;
        s.workStates = work;
        EXPECT_EQ(GlobalFunction::isRightSensor(s, wanted), right) << kind << " " << work << " " << wanted;
    }
}

TEST_F(LabelTest, SensorLabelKeepsAChosenSensorOrTakesTheFirst) {
    GlobalFunction::RefreshSensorType(owner_, button_, 0x50, 2);
    EXPECT_EQ(data_->value, "-1");
    EXPECT_EQ(label_->getString(), "none");
    EXPECT_EQ(owner_->getSentenceCount(), 0) << "no sensor: the block compiles to nothing";

    // A sensor of another type stands between the two of type 0x50, and the chosen one is the
    // last, so keeping "23" cannot come from taking the first match.
    addSensor("21", "0x50", "00", "01", "Light 1");
    addSensor("22", "0x33", "00", "01", "Sound");
    addSensor("23", "0x50", "00", "02", "Light 2");
    data_->value = "23";
    GlobalFunction::RefreshSensorType(owner_, button_, 0x50, 2);
    EXPECT_EQ(data_->value, "23");
    EXPECT_EQ(label_->getString(), "Light 2");
    EXPECT_EQ(owner_->getSentenceCount(), 1);
    // Sensor 22 exists but has type 0x33, so the choice is given up for the first 0x50 sensor, 21.
    data_->value = "22";
    GlobalFunction::RefreshSensorType(owner_, button_, 0x50, 2);
    EXPECT_EQ(data_->value, "21");
    EXPECT_EQ(label_->getString(), "Light 1");

    GlobalFunction::defaultSensorType(button_, 0x33);
    EXPECT_EQ(data_->dataType, "0x33");
    EXPECT_EQ(data_->value, "22");
    // With no sensor of type 0x44 the value stays as it was, even though no sensor has the id "9".
    data_->value = "9";
    GlobalFunction::defaultSensorType(button_, 0x44);
    EXPECT_EQ(data_->value, "9");
}

// A data block from a row alone: its parameter is also its own user object.
class RowDataBlock : public ElementBase {};

TEST_F(BlockTest, DataBlockFromARowPlugsIntoASocket) {
    // Static, so the row outlives the blocks made from it.
    static const BlockRow row{"VariableE",
                              &createBlock<RowDataBlock>,
                              "Scene/ProgrammingScene/ElementNode/DeltaTimeElementNode",
                              {{"Variable", "A", "VariableE", "img_programFrame", ImputShowVariable}},
                              nullptr,
                              {},
                              "img_programFrame",
                              -1,
                              eElementPosData};
    ElementBase* variable = createBlock<RowDataBlock>(row, "VariableE");
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->getElementPosType(), eElementPosData);
    ElementData* own = elementDataOf(variable);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own, variable->parameterData("Variable"));
    own->value = "D";
    ElementBase* wait = make("DeltaTimeE");
    // Set before plugging, so that the 2 found on the variable afterwards shows that a plugged
    // block takes its holder's state.
    wait->setCurState(2);
    ProgrammingData::getInstance()->addChangeElement(wait, wait->parameterNode("time"), variable, "time");
    EXPECT_EQ(variable->getCurState(), 2);
    EXPECT_EQ(variable->getDataTypePosParentE(), wait);
    // The plugged block becomes a sibling of the socket's node, not its child.
    EXPECT_EQ(variable->getParent(), wait->parameterNode("time")->getParent());
    EXPECT_EQ(variable->getLocalZOrder(), 10);
    wait->setCurIndex(1);
    // Five bytes of two digits with four blanks between them make the 14 characters compared.
    EXPECT_EQ(blocktest::hexOf(ProgramCompiler::compileAlone(*wait)).substr(0, 14), "A4 01 00 03 01");
}

}  // namespace

namespace {

// A parameter record of its own kind, as the joystick bindings make.
class BoundData : public ElementData {};

}  // namespace

// The record a node carries is told apart from its other children by kind,
// asked again and again in any order: the kinds the first answers were about
// keep their answers.
TEST_F(BlockTest, ParameterRecordsAreToldApartFromOtherNodesEveryTime) {
    engine::RefPtr<ElementData> plain(ElementData::create());
    engine::RefPtr<BoundData> bound(new BoundData());
    // The new object starts with a count of one and the RefPtr adds another; giving back the first
    // leaves the RefPtr as sole owner.
    bound->release();
    engine::RefPtr<engine::Node> text(engine::ui::Text::create());
    engine::RefPtr<engine::Node> button(engine::ui::Button::create());
    engine::RefPtr<engine::Node> node(engine::Node::create());
    ElementBase* block = make("BreakE");
    const std::vector<std::pair<engine::Ref*, bool>> cases = {
        {text.get(), false}, {plain.get(), true}, {bound.get(), true}, {button.get(), false},
        {block, false},      {node.get(), false}, {nullptr, false},
    };
    for (int round = 0; round < 3; ++round) {
        for (const auto& [object, isRecord] : cases) {
            ElementData* record = asElementData(object);
            EXPECT_EQ(record != nullptr, isRecord) << round;
            if (isRecord) {
                EXPECT_EQ(static_cast<engine::Ref*>(record), object) << round;
            }
        }
    }
    // A second object of a kind already asked about: the answer must hold for the kind, not for
    // one address.
    engine::RefPtr<BoundData> another(new BoundData());
    another->release();
    EXPECT_EQ(asElementData(another.get()), another.get());
}
