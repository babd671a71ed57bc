// The sensor-reading and colour-light blocks: sensor-id settling against the
// registered sensors, readings and ranges, and their exact instructions.
#include <gtest/gtest.h>

#include "SensorTestKit.h"
#include "engine/ui/Widget.h"
#include "program/blocks/SensorBlocks.h"

namespace {

using sensortest::SensorTest;
using Lines = std::vector<std::string>;

// The empty derived fixture gives these tests a suite name of their own, while whatever SensorTest
// sets up still applies to each of them.
class SensorReading : public SensorTest {};

// Every block whose sensor id is settled: type name, sensor key, sensor type
// text, a sensor kind (and sub-kind) the block accepts and one it refuses.
struct Settled {
    const char* type;
    const char* key;
    const char* sensorType;
    const char* kind;
    const char* subKind;
    const char* refusedKind;
    const char* refusedSubKind;
};
// In each row the refused pair differs from the accepted one in kind, sub-kind or both, so the
// tests can tell which part is checked. LaserSensorE takes 00/02 but not 00/05, which differs only
// in sub-kind; ColorSensorE takes 03/00 but not 00/00, which differs only in kind. Five rows share
// the type 0x52, so for them the type alone cannot decide which sensor fits.
const Settled kSettled[] = {
    {"LaserSensorE", "LaserS", "0x51", "00", "02", "00", "05"},
    {"ColorSensorE", "ColorS", "0x52", "03", "00", "00", "00"},
    {"WLColorSensorE", "ColorS", "0x52", "00", "01", "03", "00"},
    {"SixAxisSensorE", "SixAxisSensor", "0x57", "03", "00", "01", "00"},
    {"FireSensorE", "FireS", "0x55", "00", "01", "02", "00"},
    {"CompassSensorE", "CompassS", "0x56", "03", "00", "00", "05"},
    {"PKSensorE", "PKS", "0x58", "00", "00", "00", "03"},
    {"ColorSensorRGBE", "ColorSRGB", "0x52", "03", "00", "00", "07"},
    {"ColorSensorVTRGBE", "ColorSRGB", "0x52", "00", "00", "02", "00"},
    {"ColorSensorNTRGBE", "ColorSRGB", "0x52", "03", "00", "01", "01"},
    {"HumitureSE", "BoardS", "0x59", "00", "02", "00", "03"},
    {"RGBSE", "BoardS", "0x75", "03", "00", "02", "02"},
};

// The id "-1" is the unsettled state, and everything else follows from it: the shown text is
// "None", the block counts zero sentences, it emits no line and has no statement.
TEST_F(SensorReading, WithNoSensorRegisteredABlockHoldsMinusOneAndEmitsNothing) {
    for (const Settled& c : kSettled) {
        SCOPED_TRACE(c.type);
        ElementBase* block = make(c.type);
        // ASSERT rather than EXPECT, because the lines below dereference the block and a null one
        // must end the test here.
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->value(c.key), "-1");
        EXPECT_EQ(block->getSentenceCount(), 0);
        EXPECT_EQ(shown(block, c.key), "None");
        EXPECT_EQ(emit(block, 5, 3), Lines{});
        EXPECT_EQ(block->getStatement(), nullptr);
    }
    // Checked after the loop, so it covers every block type at once: emitting an unsettled block
    // must not record "-1" or anything else as a used sensor.
    EXPECT_TRUE(usedSensors().empty());
}

// Two decoys are registered, each wrong in one respect: id 5 has the right type with a refused
// kind, id 6 has an accepted kind under type 0x99. A block that compared only type or only kind
// would take one of them.
TEST_F(SensorReading, ASensorOfAnotherKindOrTypeIsNotTaken) {
    for (const Settled& c : kSettled) {
        SCOPED_TRACE(c.type);
        // The sensor list belongs to a singleton, so without clearing it the sensors of the
        // previous row would still be there, and rows sharing a type such as 0x52 could settle on
        // them.
        SensorTool::getInstance()->getSensorList().clear();
        addSensor(c.sensorType, "5", "refused", c.refusedKind, c.refusedSubKind);
        addSensor("0x99", "6", "other type", c.kind, c.subKind);
        ElementBase* block = make(c.type);
        EXPECT_EQ(block->value(c.key), "-1");
        EXPECT_EQ(block->getSentenceCount(), 0);
    }
}

TEST_F(SensorReading, TheOneAcceptableSensorIsTaken) {
    for (const Settled& c : kSettled) {
        SCOPED_TRACE(c.type);
        SensorTool::getInstance()->getSensorList().clear();
        // The refused sensor goes in first on purpose: a block that took the first sensor of its
        // type would end up with "5" instead of "1a".
        addSensor(c.sensorType, "5", "refused", c.refusedKind, c.refusedSubKind);
        addSensor(c.sensorType, "1a", "mine", c.kind, c.subKind);
        ElementBase* block = make(c.type);
        EXPECT_EQ(block->value(c.key), "1a");
        EXPECT_EQ(block->getSentenceCount(), 1);
        EXPECT_EQ(shown(block, c.key), "mine");
    }
}

// Walks one block through the whole life of its id. The order matters, since each step starts from
// the id and the sensor list that the step before left behind.
TEST_F(SensorReading, ARegisteredIdIsKeptElseTheFirstAcceptableOneIsTaken) {
    for (const Settled& c : kSettled) {
        SCOPED_TRACE(c.type);
        SensorTool::getInstance()->getSensorList().clear();
        addSensor(c.sensorType, "10", "first", c.kind, c.subKind);
        addSensor(c.sensorType, "11", "second", c.kind, c.subKind);
        addSensor(c.sensorType, "12", "refused", c.refusedKind, c.refusedSubKind);
        ElementBase* block = make(c.type);
        EXPECT_EQ(block->value(c.key), "10");
        // Choosing "11" must hold although "10" comes earlier in the list: the first acceptable
        // sensor is only a fallback for an id that cannot be kept.
        block->setValue(c.key, "11");
        EXPECT_EQ(block->value(c.key), "11");
        EXPECT_EQ(shown(block, c.key), "second");
        block->refreshData();
        EXPECT_EQ(block->value(c.key), "11") << "a refresh keeps a registered id";
        // Id 12 is registered under the right type but has a refused kind, so being in the list is
        // not enough. setValue settles at once, without a refresh, and falls back to "10".
        block->setValue(c.key, "12");
        EXPECT_EQ(block->value(c.key), "10") << "an id of a refused sensor";
        // Back to "11", so that erasing entry 1 of the list removes exactly the sensor the block
        // holds.
        block->setValue(c.key, "11");
        // The program opened again with only the first sensor registered.
        SensorTool::getInstance()->getSensorList().erase(SensorTool::getInstance()->getSensorList().begin() +
                                                         1);
        block->refreshData();
        EXPECT_EQ(block->value(c.key), "10");
        EXPECT_EQ(shown(block, c.key), "first");
        // And with none: the block no longer counts.
        SensorTool::getInstance()->getSensorList().clear();
        block->refreshData();
        EXPECT_EQ(block->value(c.key), "-1");
        EXPECT_EQ(block->getSentenceCount(), 0);
        // A sensor registered again counts once more after the next refresh.
        addSensor(c.sensorType, "13", "again", c.kind, c.subKind);
        // The count is read from the id already held, still "-1", and does not search the list
        // again. Only the refresh below finds sensor 13.
        EXPECT_EQ(block->getSentenceCount(), 0) << "compiling does not settle";
        block->refreshData();
        EXPECT_EQ(block->value(c.key), "13");
        EXPECT_EQ(block->getSentenceCount(), 1);
    }
}

// Only a laser sensor is registered, so the other blocks show that the data type does not depend
// on having a sensor. The sensor parameters give the type as hex text, the reading parameters as
// decimal: 87 is 0x57 and 89 is 0x59.
TEST_F(SensorReading, TheSensorsValueKindNamesItsType) {
    addSensor("0x51", "3", "laser", "00", "00");
    EXPECT_EQ(make("LaserSensorE")->parameterData("LaserS")->dataType, "0x51");
    EXPECT_EQ(make("SixAxisSensorE")->parameterData("SixAxisType")->dataType, "87");
    EXPECT_EQ(make("ColorSensorRGBE")->parameterData("ColorSRGB")->dataType, "0x52");
    EXPECT_EQ(make("HumitureSE")->parameterData("BoardS")->dataType, "0x59");
    EXPECT_EQ(make("HumitureSE")->parameterData("BoardSType")->dataType, "89");
}

TEST_F(SensorReading, ANewLaserBlockWithoutSensorShowsItsFirstReading) {
    ElementBase* laser = make("LaserSensorE");
    EXPECT_EQ(shown(laser, "LaserSType"), "Range(mm)");
    EXPECT_EQ(textOf(static_cast<DeviceElement*>(laser)->getTxtInstruction()), "0~1000");
    EXPECT_EQ(shown(laser, "LaserSVar"), "VarA");
    ElementBase* begin = start();
    ElementBase* timer = ElementBase::createWithType("TimerSensorE");
    append(begin, {laser, timer});
    // The laser stands between the start block and the timer but leaves no line. The timer's line
    // ends in 00 02, directly after the 00 01 of the start line, so the skipped block leaves no
    // gap in the numbering.
    EXPECT_EQ(compile(begin),
              (Lines{"A1 01 00 00 00 00 00 00 00 00 00 00 00 01", "32 00 00 00 00 00 00 00 00 00 00 00 00 02",
                     "A2 00 00 00 00 00 00 00 00 00 00 00 00 02"}));
    EXPECT_EQ(laser->getCurIndex(), timer->getCurIndex()) << "the next block takes its number";
}

// The laser is the last block of the first body and has no line of its own, so it must borrow a
// number. In program order the else body comes next, but control leaving the first body has to go
// to the block behind the whole branch. Borrowing the number of the else head would run both
// bodies.
TEST_F(SensorReading, ASensorlessBlockEndingAnIfBodyIsSkippedPastTheElseBody) {
    ElementBase* begin = start();
    ElementBase* branch = ElementBase::createWithType("ConContainE");
    append(begin, {branch});
    ElementBase* first = ElementBase::createWithType("TimerSensorE");
    ElementBase* laser = ElementBase::createWithType("LaserSensorE");
    branch->insertBodyHead(1, first);
    first->insertAfter(laser);
    ElementBase* other = ElementBase::createWithType("TimerSensorE");
    branch->insertBodyHead(2, other);
    ElementBase* after = ElementBase::createWithType("TimerSensorE");
    append(begin, {after});
    compile(begin);
    EXPECT_EQ(laser->getSentenceCount(), 0);
    EXPECT_EQ(laser->getCurIndex(), after->getCurIndex());
    // The timer before the laser is the one that really jumps, so its next index shows whether the
    // borrowed number was used correctly.
    EXPECT_EQ(first->getNextIndex(), after->getCurIndex()) << "not the head of the else body";
    EXPECT_NE(other->getCurIndex(), after->getCurIndex());
}

TEST_F(SensorReading, ReadingsCompileToTheirReadingNumbers) {
    // Two sensors of type 0x52 are registered with different kinds, so each colour block has to
    // find its own: ColorSensorE emits 1A and WLColorSensorE emits 1B.
    addSensor("0x51", "12", "laser", "03");
    addSensor("0x52", "1a", "line colour", "03");
    addSensor("0x52", "1b", "colour", "00", "00");
    addSensor("0x57", "20", "gyro", "00", "01");
    addSensor("0x55", "21", "flame", "00", "01");
    addSensor("0x56", "22", "compass", "03");
    addSensor("0x58", "23", "battle", "03");
    struct Case {
        const char* type;
        const char* readingKey;
        const char* reading;
        const char* variableKey;
        const char* variable;
        const char* bytes;
    };
    // In the A5 lines the third byte is the variable counted from A, the fourth the sensor id read
    // as hex, the sixth the reading number; the last four are the next and own index. Laser
    // reading 3 into C on sensor 12 gives 02, 12 and 03. The reading number is not always the
    // stored value: ColorSensorE turns 2 into 03 and 3 into 04. PKSensorE reading 1 also changes
    // the second byte to 03, and SixAxisSensorE reading 13 uses a line starting with 20 instead.
    const Case cases[] = {
        {"LaserSensorE", "LaserSType", "0", "LaserSVar", "A", "A5 02 00 12 00 00 00 00 00 00 00 03 00 05"},
        {"LaserSensorE", "LaserSType", "3", "LaserSVar", "C", "A5 02 02 12 00 03 00 00 00 00 00 03 00 05"},
        {"ColorSensorE", "ColorSType", "2", "ColorSVar", "A", "A5 02 00 1A 00 03 00 00 00 00 00 03 00 05"},
        {"ColorSensorE", "ColorSType", "3", "ColorSVar", "A", "A5 02 00 1A 00 04 00 00 00 00 00 03 00 05"},
        {"WLColorSensorE", "ColorSType", "6", "ColorSVar", "B", "A5 02 01 1B 00 06 00 00 00 00 00 03 00 05"},
        {"SixAxisSensorE", "SixAxisType", "12", "SixAxisVar", "A",
         "A5 02 00 20 00 0C 00 00 00 00 00 03 00 05"},
        {"SixAxisSensorE", "SixAxisType", "13", "SixAxisVar", "B",
         "20 FF 01 00 00 00 00 00 00 00 00 03 00 05"},
        {"FireSensorE", "FireSType", "4", "FireSVar", "A", "A5 02 00 21 00 04 00 00 00 00 00 03 00 05"},
        {"CompassSensorE", "CompassSType", "1", "CompassSVar", "A",
         "A5 02 00 22 00 01 00 00 00 00 00 03 00 05"},
        {"PKSensorE", "PKSType", "0", "PKSVar", "B", "A5 02 01 23 00 00 00 00 00 00 00 03 00 05"},
        {"PKSensorE", "PKSType", "1", "PKSVar", "B", "A5 03 01 23 00 01 00 00 00 00 00 03 00 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.reading);
        ElementBase* block = make(c.type);
        block->setValue(c.readingKey, c.reading);
        block->setValue(c.variableKey, c.variable);
        EXPECT_EQ(emitOne(block), c.bytes);
    }
}

TEST_F(SensorReading, AUsedSensorIsRecordedOnceAndOnlyForProductTypeZero) {
    addSensor("0x51", "12", "laser", "03");
    ElementBase* begin = start();
    append(begin, {ElementBase::createWithType("LaserSensorE"), ElementBase::createWithType("LaserSensorE"),
                   ElementBase::createWithType("LaserSensorE")});
    compile(begin);
    // Three blocks use the same sensor, yet one entry is expected. The id text "12" is read as
    // hex, so the recorded number is 18 in decimal.
    EXPECT_EQ(usedSensors(), std::vector<int>{0x12});
    ConfigDataManager::getInstance()->setTavoType(1);
    // The same chain is compiled again, so the empty list also shows that ids from the first
    // compile do not linger.
    compile(begin);
    EXPECT_TRUE(usedSensors().empty());
}

TEST_F(SensorReading, ReadingNamesAndRanges) {
    struct Case {
        const char* type;
        const char* key;
        const char* value;
        const char* name;
        const char* range;
    };
    // The range for the colour reading "Key" is split into two literals because a hex escape takes
    // in every hex digit that follows it; joined up, the final "1" would become part of the
    // escape.
    const Case cases[] = {
        {"LaserSensorE", "LaserSType", "1", "Range(cm)", "0~100"},
        {"ColorSensorE", "ColorSType", "3", "Key",
         "0\xEF\xBD\x9E"
         "1"},
        {"ColorSensorE", "ColorSType", "2", "Ambient", "0~1000"},
        {"SixAxisSensorE", "SixAxisType", "9", "Steps", "0~32768"},
        {"SixAxisSensorE", "SixAxisType", "13", "Reset steps", ""},
        {"FireSensorE", "FireSType", "4", "Ball signal", "0~100"},
        {"CompassSensorE", "CompassSType", "0", "", "0\xC2\xB0~360\xC2\xB0"},
        {"PKSensorE", "PKSType", "1", "Attack", "0~255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        ElementBase* block = make(c.type);
        block->setValue(c.key, c.value);
        EXPECT_EQ(shown(block, c.key), c.name);
        EXPECT_EQ(textOf(static_cast<DeviceElement*>(block)->getTxtInstruction()), c.range);
    }
}

// For a reading outside its table a block leaves both name and range alone. The laser therefore
// keeps the texts of reading 2, and the fire block, which had no earlier choice, keeps those it
// was created with.
TEST_F(SensorReading, AnUnknownReadingKeepsTheTextsShownBefore) {
    ElementBase* laser = make("LaserSensorE");
    laser->setValue("LaserSType", "2");
    laser->setValue("LaserSType", "9");
    EXPECT_EQ(shown(laser, "LaserSType"), "Key");
    EXPECT_EQ(textOf(static_cast<DeviceElement*>(laser)->getTxtInstruction()), "0~1");
    ElementBase* fire = make("FireSensorE");
    fire->setValue("FireSType", "12");
    EXPECT_EQ(shown(fire, "FireSType"), "Fire");
    EXPECT_EQ(textOf(static_cast<DeviceElement*>(fire)->getTxtInstruction()), "0~5");
}

TEST_F(SensorReading, TheEightColourSettingNarrowsTheColourRangeOfTheWiredBlockOnly) {
    ConfigDataManager::getInstance()->setEightColorState(true);
    // A new block is made after each change of the setting, so this covers blocks created under
    // it, not ones that already exist when it changes.
    EXPECT_EQ(textOf(static_cast<DeviceElement*>(make("WLColorSensorE"))->getTxtInstruction()), "0~8");
    EXPECT_EQ(textOf(static_cast<DeviceElement*>(make("ColorSensorE"))->getTxtInstruction()), "0~12");
    ConfigDataManager::getInstance()->setEightColorState(false);
    EXPECT_EQ(textOf(static_cast<DeviceElement*>(make("WLColorSensorE"))->getTxtInstruction()), "0~12");
}

TEST_F(SensorReading, ResetStepsHidesTheVariable) {
    ElementBase* gyro = make("SixAxisSensorE");
    gyro->setValue("SixAxisType", "13");
    // The variable node is hidden by scaling its width to zero and stays in the block, so choosing
    // another reading can bring it back with a scale of one.
    EXPECT_EQ(gyro->parameterNode("SixAxisVar")->getScaleX(), 0.0f);
    gyro->setValue("SixAxisType", "9");
    EXPECT_EQ(gyro->parameterNode("SixAxisVar")->getScaleX(), 1.0f);
}

TEST_F(SensorReading, ReadingBlocksSaveTheirValuesInTheSelfMap) {
    addSensor("0x58", "23", "battle", "03");
    ElementBase* pk = make("PKSensorE");
    pk->setValue("PKSType", "1");
    pk->setValue("PKSVar", "D");
    // The saved strings may live in memory of this document's allocator, so the document has to
    // outlive the value; declaring it first ensures that.
    rapidjson::Document doc;
    rapidjson::Value value(rapidjson::kObjectType);
    pk->getRapidjson(value, doc.GetAllocator());
    ASSERT_TRUE(value.HasMember("selfMap"));
    EXPECT_STREQ(value["selfMap"]["PKS"].GetString(), "23");
    EXPECT_STREQ(value["selfMap"]["PKSType"].GetString(), "1");
    EXPECT_STREQ(value["selfMap"]["PKSVar"].GetString(), "D");
    ElementBase* loaded = make("PKSensorE");
    loaded->initRapidjson(value, {});
    // The loaded block gives the saved choices back as bytes: reading 1 as A5 03, variable D as
    // 03, sensor 23. Sensor 23 must still be registered here, or the id would not survive
    // settling.
    EXPECT_EQ(emitOne(loaded), "A5 03 03 23 00 01 00 00 00 00 00 03 00 05");
    EXPECT_EQ(make("PKSensorE")->clone()->value("PKSType"), "0") << "a copy has the defaults";
}

TEST_F(SensorReading, TouchesOpenTheSensorReadingAndVariablePickers) {
    std::vector<int> opened;
    // The factory stands in for the real pickers: it notes the kind asked for and returns a plain
    // node.
    ElementBase::setPopupFactory([&opened](int kind, engine::Node*) {
        opened.push_back(kind);
        return engine::Node::create();
    });
    for (const char* type :
         {"LaserSensorE", "ColorSensorE", "WLColorSensorE", "SixAxisSensorE", "FireSensorE", "CompassSensorE",
          "PKSensorE", "ColorSensorRGBE", "ColorSensorNTRGBE"}) {
        ElementBase* block = make(type);
        const std::size_t before = opened.size();
        for (const ParamRow& param : block->getBlockRow()->params) {
            touch(block, param.key, engine::ui::Widget::TouchEventType::ENDED);
        }
        EXPECT_EQ(opened.size(), before) << "a palette sample opens nothing";
        // From here on the block belongs to a program and its parameters react. Only ENDED opens a
        // picker; the CANCELED touch sent before it must add nothing, or an extra kind would show
        // up in the list.
        block->setCurState(eElementStateProgram);
        for (const ParamRow& param : block->getBlockRow()->params) {
            touch(block, param.key, engine::ui::Widget::TouchEventType::CANCELED);
            touch(block, param.key, engine::ui::Widget::TouchEventType::ENDED);
        }
        // The -9 marks the end of one block's pickers. The touch in state 3 comes after it, so a
        // picker wrongly opened there would appear behind the marker and break the comparison.
        opened.push_back(-9);
        block->setCurState(3);
        touch(block, block->getBlockRow()->params[0].key, engine::ui::Widget::TouchEventType::ENDED);
    }
    // One group per block, in the order of its parameters: the sensor picker (12, 13 or 14 by
    // block), then 15 for the reading and 2 for the variable. The last two blocks have no reading:
    // ColorSensorRGBE opens 2 for its three variables, ColorSensorNTRGBE opens 0 for its three
    // numbers.
    EXPECT_EQ(opened,
              (std::vector<int>{14, 15, 2,  -9, 13, 15, 2,  -9, 12, 15, 2, -9, 14, 15, 2,  -9, 13, 15, 2,
                                -9, 13, 15, 2,  -9, 13, 15, 2,  -9, 14, 2, 2,  2,  -9, 14, 0,  0,  0,  -9}));
}

// ---- Colour lights ----

TEST_F(SensorReading, ColourLightsUseTheSpareRegisterAboveThirtyEight) {
    struct Case {
        const char* type;
        const char* id;
        const char* bytes;
    };
    // Ids up to hex 26, which is 38, are the first byte themselves. Above that the first byte is
    // fixed at 27 and the id moves to the tenth byte, so 2A gives 27 ... 2A. Id 27 is the telling
    // edge: its first byte would be 27 either way, and only the filled tenth byte shows that the
    // second form is used. Bytes three to five hold the colours, variables A, B and C as 00 01 02
    // or the default numbers as FF FF FF.
    const Case cases[] = {
        {"ColorSensorRGBE", "2a", "27 02 00 01 02 00 00 00 00 2A 00 03 00 05"},
        {"ColorSensorRGBE", "26", "26 02 00 01 02 00 00 00 00 00 00 03 00 05"},
        {"ColorSensorRGBE", "27", "27 02 00 01 02 00 00 00 00 27 00 03 00 05"},
        {"ColorSensorVTRGBE", "2a", "27 05 00 01 02 01 00 00 00 2A 00 03 00 05"},
        {"ColorSensorVTRGBE", "5", "05 05 00 01 02 01 00 00 00 00 00 03 00 05"},
        {"ColorSensorNTRGBE", "26", "26 05 FF FF FF 00 00 00 00 00 00 03 00 05"},
        {"ColorSensorNTRGBE", "80", "27 05 FF FF FF 00 00 00 00 80 00 03 00 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.id);
        SensorTool::getInstance()->getSensorList().clear();
        addSensor("0x52", c.id, "colour", "03");
        ElementBase* block = make(c.type);
        EXPECT_EQ(emitOne(block), c.bytes);
    }
}

TEST_F(SensorReading, ColourVariablesAndNumbers) {
    addSensor("0x52", "4", "colour", "03");
    ElementBase* read = make("ColorSensorRGBE");
    EXPECT_EQ(shown(read, "ColorSRGBVarG"), "VarB");
    read->setValue("ColorSRGBVarR", "D");
    read->setValue("ColorSRGBVarB", "N");
    // Green was left at its default B, so the colour bytes are 03 01 0D for D, B and N. The other
    // index arguments, 9 and 0, show up as 00 00 00 09 at the end.
    EXPECT_EQ(emitOne(read, 9, 0), "04 02 03 01 0D 00 00 00 00 00 00 00 00 09");

    ElementBase* numbers = make("ColorSensorNTRGBE");
    // Typed text is cleaned as it is stored: the sign is dropped, a fraction is rounded with
    // halves going up, the result is capped at 255, and text that is no number gives 0. So "-0.5"
    // becomes 0.5 and then 1, not 0.
    const std::pair<const char*, const char*> typed[] = {{"300", "255"}, {"-3", "3"}, {"12.5", "13"},
                                                         {"2.4", "2"},   {"x", "0"},  {"-0.5", "1"}};
    for (const auto& [text, stored] : typed) {
        SCOPED_TRACE(text);
        numbers->setValue("ColorSRGBVarG", text);
        EXPECT_EQ(numbers->value("ColorSRGBVarG"), stored);
        EXPECT_EQ(shown(numbers, "ColorSRGBVarG"), stored);
    }
    numbers->setValue("ColorSRGBVarR", "12.5");
    numbers->setValue("ColorSRGBVarG", "300");
    numbers->setValue("ColorSRGBVarB", "-3");
    // The colour bytes come from the cleaned values 13, 255 and 3, so no number can overflow its
    // single byte.
    EXPECT_EQ(emitOne(numbers), "04 05 0D FF 03 00 00 00 00 00 00 03 00 05");
}

// The two blocks use the same node names and differ only in order: the variable block puts each
// letter after its button, the number block before it. Comparing the whole list also catches a
// missing or extra node.
TEST_F(SensorReading, ColourRowsFollowTheirLayouts) {
    const auto names = [](ElementBase* block) {
        std::vector<std::string> out;
        for (ElementNode* row : block->getVecElementNode()) out.push_back(row->node->getName());
        return out;
    };
    EXPECT_EQ(names(make("ColorSensorRGBE")),
              (std::vector<std::string>{"img_icon", "btn_sensor", "btn_varR", "txt_R", "btn_varG", "txt_G",
                                        "btn_varB", "txt_B"}));
    EXPECT_EQ(names(make("ColorSensorNTRGBE")),
              (std::vector<std::string>{"img_icon", "btn_sensor", "txt_R", "btn_varR", "txt_G", "btn_varG",
                                        "txt_B", "btn_varB"}));
}

}  // namespace
