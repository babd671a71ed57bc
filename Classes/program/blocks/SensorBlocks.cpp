// The sensor-reading, colour-light, controller-timer and slave blocks.
#include "program/blocks/GlobalFunctionBlocks.h"
#include "program/blocks/SensorBlocks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "app/base/FixedText.h"
#include "app/GlobalFunction.h"
#include "config/ConfigDataManager.h"
#include "link/records/Sensor.h"
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"
#include "program/SensorChildData.h"
#include "link/sensors/SensorTool.h"

namespace {

constexpr const char* kFaces = "Scene/ProgrammingScene/ElementNode/";
// A named array with static storage, because it serves as a template argument of showKeyAndValue,
// where a string literal is not allowed.
constexpr char kVariable[] = "variable";
constexpr int kSettleLine = 1;
constexpr int kSettleWired = 2;
constexpr int kSettleLineOrWired = 3;

std::string face(const char* file) { return std::string(kFaces) + file; }

// ---- Sensor-reading blocks ----

// An entry of a reading list of a type without a readings table.
struct FixedReading {
    const char* nameKey;
    const char* range;
};

// What tells the seven reading blocks apart.
struct ReadingBlock {
    // Compared with a block's element type to find its entry, so it has to be unique in the list.
    const char* typeName;
    int sensorType;
    int settleMode;  // acceptance mode of the sensor-id settling
    // Parameter names: readingRow declares the parameters under these three keys and emitReading
    // fetches their values by them.
    const char* sensorKey;
    const char* readingKey;
    const char* variableKey;
    // The fixed reading list of a type without a table; empty for a table.
    std::vector<FixedReading> fixed;
    // Applies to reading 0 alone; the other readings keep the table's range.
    bool eightColours = false;  // the "SensorColor" range follows the eight-colour setting
    bool resetSteps = false;    // a command entry resets the step count
    bool attackSwitch = false;  // reading 1 writes the variable to the sensor
};

// The order matters: sensorBlockRows picks entries by position, from 0 for the laser to 6 for PK,
// and readingBlockOf falls back to the first. An entry inserted in between shifts those indices.
// The first four leave the fixed list empty and take their readings from ProgrammingData's tables;
// the last three carry their own.
const std::vector<ReadingBlock>& readingBlocks() {
    static const std::vector<ReadingBlock> blocks = {
        {"LaserSensorE", 81, kSettleLineOrWired, "LaserS", "LaserSType", "LaserSVar", {}},
        {"ColorSensorE", 82, kSettleLine, "ColorS", "ColorSType", "ColorSVar", {}},
        {"WLColorSensorE", 82, kSettleWired, "ColorS", "ColorSType", "ColorSVar", {}, true},
        {"SixAxisSensorE",
         87,
         kSettleLineOrWired,
         "SixAxisSensor",
         "SixAxisType",
         "SixAxisVar",
         {},
         false,
         true},
        {"FireSensorE",
         85,
         kSettleLineOrWired,
         "FireS",
         "FireSType",
         "FireSVar",
         {{"DistinguishFire", "0~5"},
          {"FlameIntensity", "0~100"},
          {"KeyState", "0~1"},
          {"BallSensorDirection", "0~5"},
          {"BallSignalStrength", "0~100"}}},
        {"CompassSensorE",
         86,
         kSettleLineOrWired,
         "CompassS",
         "CompassSType",
         "CompassSVar",
         {{"MagnetIcntensity", "0°~360°"}, {"KeyState", "0~1"}}},
        {"PKSensorE",
         88,
         kSettleLineOrWired,
         "PKS",
         "PKSType",
         "PKSVar",
         {{"AttackedAngle", "0~8"}, {"AttackSwitch", "0~255"}},
         false,
         false,
         true},
    };
    return blocks;
}

// An unlisted type gets the laser entry, so callers need no null test. The reference stays valid
// because the list is static.
const ReadingBlock& readingBlockOf(const ElementBase& block) {
    for (const ReadingBlock& reading : readingBlocks()) {
        if (block.getElementType() == reading.typeName) return reading;
    }
    return readingBlocks().front();
}

// The readings-table entry under a reading value, or null.
const DataKeyName* tableEntry(int sensorType, int reading) {
    // Null covers both a sensor type with no table and a reading the table lacks, so callers have
    // to test before using the entry.
    SensorChildData* table = ProgrammingData::getInstance()->getChildDataByType(sensorType);
    if (!table) return nullptr;
    const auto it = table->m_mapChildData.find(reading);
    return it == table->m_mapChildData.end() ? nullptr : it->second;
}

// The cast is unchecked, so the block has to derive from DeviceElement, as those created by the
// rows below do. A block without an instruction label is left alone.
void setInstruction(ElementBase& block, const std::string& text) {
    if (engine::Node* label = static_cast<DeviceElement&>(block).getTxtInstruction()) {
        ElementBase::setLabelText(label, text);
    }
}

// The reading's name on its button, its range on the instruction label; a
// value the block does not know keeps both as they are.
std::string showReading(ElementBase& block, ElementData& data) {
    const ReadingBlock& family = readingBlockOf(block);
    // The current caption is fetched first, since it is what an unknown value returns.
    const std::string shown = DeviceElement::shownText(DeviceElement::buttonOf(data));
    if (!family.fixed.empty()) {
        // A fixed list is indexed by a single digit. For the fire block, "1" gives position 1 and
        // so FlameIntensity with 0~100; "5" equals the list's size of five and keeps the caption,
        // as do an empty value and one of two digits.
        if (data.value.size() != 1 || data.value[0] < '0') return shown;
        const std::size_t position = static_cast<std::size_t>(data.value[0] - '0');
        if (position >= family.fixed.size()) return shown;
        setInstruction(block, family.fixed[position].range);
        return DeviceElement::text(family.fixed[position].nameKey);
    }
    // Here the value is a table key, which may have several digits, so it is parsed as a number;
    // text that is no number counts as 0.
    const DataKeyName* entry = tableEntry(family.sensorType, std::atoi(data.value.c_str()));
    if (!entry) return shown;
    std::string range = entry->getOtherData();
    // The range of reading 0 depends on a setting, so the table's own text is replaced at display
    // time.
    if (family.eightColours && std::atoi(data.value.c_str()) == 0) {
        range = ConfigDataManager::getInstance()->getEightColorState() ? "0~8" : "0~12";
    }
    setInstruction(block, range);
    if (family.resetSteps) {
        // For a command entry emitReading sends a step reset, which takes no variable, so the
        // variable's button shrinks to scale 0. Choosing an ordinary reading brings it back to 1.
        if (engine::Node* variable = block.parameterNode(family.variableKey)) {
            variable->setScale(entry->getType() != 0 ? 0.0f : 1.0f);
        }
    }
    return DeviceElement::text(entry->getKeyName()) + entry->getShowName();
}

std::string showReadingSensor(ElementBase& block, ElementData& data) {
    const ReadingBlock& family = readingBlockOf(block);
    engine::Node* button = DeviceElement::buttonOf(data);
    // Refresh first, read second: the returned caption is what the button shows after the sensor
    // has been settled.
    GlobalFunction::RefreshSensorType(&block, button, family.sensorType, family.settleMode);
    return DeviceElement::shownText(button);
}

// Sends one of three instructions: a step reset, a write of the variable to the sensor or, in the
// ordinary case, a read of the sensor into the variable. When the sensor value cannot be turned
// into an id, it returns null and emits nothing.
unsigned char* emitReading(ElementBase& block, ProgrammingStatement& out) {
    const ReadingBlock& family = readingBlockOf(block);
    const int variable = DeviceElement::variableRegister(block.value(family.variableKey));
    const int reading = std::atoi(block.value(family.readingKey).c_str());
    int id = 0;
    if (!DeviceElement::usedSensorId(block.value(family.sensorKey), id)) return nullptr;
    const int next = block.getNextIndex();
    const int pro = block.getProIndex();
    // A reading the table does not know (only an edited program holds one) is
    // sent as it stands, so the block still fills its statement number.
    int number = reading;
    if (family.fixed.empty()) {
        if (const DataKeyName* entry = tableEntry(family.sensorType, reading)) {
            if (family.resetSteps && entry->getType() != 0)
                return out.resetStep(static_cast<char>(id), next, pro);
            // The instruction carries the entry's index, not the key stored in the block; the two
            // may differ. A fixed list has no such step, so its position is the number sent.
            number = entry->getIndex();
        }
    } else if (family.attackSwitch && reading == 1) {
        // The opposite direction to the read below: on the PK block, reading "1" sends the
        // variable to the sensor, while "0" falls through and is read with number 0.
        return out.sensor_assignment(static_cast<char>(variable), static_cast<char>(id), 1, next, pro);
    }
    return out.assignment_sensor(static_cast<char>(variable), static_cast<char>(id),
                                 static_cast<char>(number), next, pro);
}

// Type and Face are template arguments, so each row gets create and preset functions that carry
// these values with them. Type has to equal the family's sensorType, since the preset uses the one
// and the display and emit code the other.
template <class T, int Type, const DeviceFace* Face>
BlockRow readingRow(const ReadingBlock& family, const char* sensorKind, const char* readingKind, int popup,
                    const std::string& layout) {
    using S = ParamMap;
    return {
        family.typeName,
        &createDevice<T, Face>,
        layout.c_str(),
        {{family.sensorKey, "", sensorKind, "btn_laser", popup, S::Self, "", &showReadingSensor,
          &DeviceElement::presetSensor<Type>},
         {family.readingKey, "0", readingKind, "btn_type", ImputShowSensorReading, S::Self, "", &showReading},
         {family.variableKey, "A", kVariableSocket, "btn_var", ImputShowVariable, S::Self, "",
          &DeviceElement::showKeyAndValue<kVariable>}},
        &emitReading,
        {{"img_icon"}, {"btn_laser"}, {"btn_type"}, {"txt_instruction"}, {"btn_var"}}};
}

// The seven reading blocks share one layout, so a face supplies the icon picture that tells a
// block apart. Faces are namespace-scope constants because their addresses are template arguments
// of createDevice.
const DeviceFace kLaserFace{
    {}, {{"img_icon", "Texture/sensorScene/select_speed.png"}}, {}, {}, "txt_instruction"};
const DeviceFace kColorFace{
    {}, {{"img_icon", "Texture/sensorScene/select_color.png"}}, {}, {}, "txt_instruction"};
const DeviceFace kSixAxisFace{
    {}, {{"img_icon", "Texture/sensorScene/select_tuoluoyi.png"}}, {}, {}, "txt_instruction"};
const DeviceFace kFireFace{
    {}, {{"img_icon", "Texture/sensorScene/select_fire.png"}}, {}, {}, "txt_instruction"};
const DeviceFace kCompassFace{
    {}, {{"img_icon", "Texture/sensorScene/select_campass.png"}}, {}, {}, "txt_instruction"};
const DeviceFace kPKFace{{}, {}, {}, {}, "txt_instruction"};

// ---- Colour-light blocks ----

// A typed colour: the whole number nearest to its magnitude, at most 255.
std::string showColourNumber(ElementBase&, ElementData& data) {
    // The result replaces the stored value, so the block emits the number it shows. "-12.5" gives
    // 12.5 and, with halves rounded away from zero, "13"; "300" gives "255".
    const double magnitude = std::fabs(fixedtext::parse(data.value));
    const long rounded = std::lround(magnitude);
    data.value = std::to_string(rounded > 255 ? 255 : rounded);
    return data.value;
}

// Shared by the three colour-light blocks. numbers says how to take the parameters: as typed
// values or as variables to turn into registers. flag tells the instruction the same thing, so the
// two have to agree: the setting callers pass 1 for registers and 0 for numbers.
unsigned char* emitColour(ElementBase& block, ProgrammingStatement& out, int operation, int flag,
                          bool numbers) {
    int colours[3];
    static const char* keys[] = {"ColorSRGBVarR", "ColorSRGBVarG", "ColorSRGBVarB"};
    for (int i = 0; i < 3; ++i) {
        // The mask keeps the value within one byte; numbers that went through showColourNumber
        // already lie in 0 to 255 and pass unchanged.
        colours[i] = numbers ? std::atoi(block.value(keys[i]).c_str()) & 0xFF
                             : DeviceElement::variableRegister(block.value(keys[i]));
    }
    int id = 0;
    // Without a resolved sensor id the block emits nothing and reports it with null.
    if (!DeviceElement::usedSensorId(block.value("ColorSRGB"), id)) return nullptr;
    // The spare register is derived from the sensor id, so this has to follow the lookup.
    const int spare = GlobalFunction::getSpareReg(id);
    const char r = static_cast<char>(colours[0]), g = static_cast<char>(colours[1]),
               b = static_cast<char>(colours[2]);
    // Operation 2 fetches the light into the three registers; any other value sets it. The fetch
    // takes no flag.
    if (operation == 2) {
        return out.equip_sensor_get(r, g, b, static_cast<char>(id), 2, static_cast<char>(spare),
                                    block.getNextIndex(), block.getProIndex());
    }
    return out.equip_sensor_set(r, g, b, static_cast<char>(id), static_cast<char>(operation),
                                static_cast<char>(flag), static_cast<char>(spare), block.getNextIndex(),
                                block.getProIndex());
}
// The flag of 0 is a filler here, as the fetching branch drops it.
unsigned char* emitColourRead(ElementBase& block, ProgrammingStatement& out) {
    return emitColour(block, out, 2, 0, false);
}
// Flag 1 goes with registers from which the colours are taken.
unsigned char* emitColourVariables(ElementBase& block, ProgrammingStatement& out) {
    return emitColour(block, out, 5, 1, false);
}
// Flag 0 goes with bytes that are the colours themselves.
unsigned char* emitColourNumbers(ElementBase& block, ProgrammingStatement& out) {
    return emitColour(block, out, 5, 0, true);
}

// numbers switches socket kind, popup, display function and defaults together, so the three
// colours are either all typed or all variables. The emit function passed in has to match: typed
// numbers need emitColourNumbers, because the other two turn the values into registers.
BlockRow colourRow(const char* typeName, CreateFn create, const std::string& layout, bool numbers,
                   EmitFn emit, std::vector<RowSlot> colours) {
    using S = ParamMap;
    const char* kind = numbers ? kNumberSocket : kVariableSocket;
    const int popup = numbers ? ImputShowNumber : ImputShowVariable;
    const ShowFn show = numbers ? &showColourNumber : &DeviceElement::showKeyAndValue<kVariable>;
    // The icon and the sensor button lead in each of these rows; the caller's order of labels and
    // colour buttons follows.
    std::vector<RowSlot> row = {{"img_icon"}, {"btn_sensor"}};
    row.insert(row.end(), colours.begin(), colours.end());
    return {typeName,
            create,
            layout.c_str(),
            {{"ColorSRGB", "", "0x52", "btn_sensor", ImputShowSensorAny, S::Self, "",
              &DeviceElement::showSensor<82, kSettleLineOrWired>, &DeviceElement::presetSensor<82>},
             {"ColorSRGBVarR", numbers ? "255" : "A", kind, "btn_varR", popup, S::Self, "", show},
             {"ColorSRGBVarG", numbers ? "255" : "B", kind, "btn_varG", popup, S::Self, "", show},
             {"ColorSRGBVarB", numbers ? "255" : "C", kind, "btn_varB", popup, S::Self, "", show}},
            emit,
            row};
}

// ---- Controller-timer block ----

int firstKey(const std::map<int, DataKeyName*>& table) { return table.empty() ? 0 : table.begin()->first; }

// A value that is no key of its table becomes the table's first key; the
// entry of the (corrected) value, or null for an empty table.
const DataKeyName* tableValue(ElementData& data, const std::map<int, DataKeyName*>& table) {
    // With keys 1 and 3, the value "7" is rewritten to "1", the smallest key, because a map is
    // ordered. The rewrite changes the parameter's own data, so the correction outlasts this
    // redraw.
    auto it = table.find(std::atoi(data.value.c_str()));
    if (it == table.end()) {
        // In an empty table begin() equals end(), so the second test guards the dereference below.
        it = table.begin();
        if (it == table.end()) return nullptr;
        data.value = std::to_string(it->first);
    }
    return it->second;
}

// References to the shared tables, not copies, so each call sees their current contents.
std::map<int, DataKeyName*>& timers() { return ProgrammingData::getInstance()->getMapTimerData(); }
std::map<int, DataKeyName*>& timerActions() { return ProgrammingData::getInstance()->getMapTimerTypeData(); }
std::map<int, DataKeyName*>& timerUnits() { return ProgrammingData::getInstance()->getMapTimerUnitData(); }

// These defaults are functions rather than literals, so the key is looked up when the default is
// asked for and comes from the table as it is then; an empty table gives "0".
std::string firstTimer() { return std::to_string(firstKey(timers())); }
std::string firstTimerAction() { return std::to_string(firstKey(timerActions())); }
std::string firstTimerUnit() { return std::to_string(firstKey(timerUnits())); }

std::string showTimer(ElementBase&, ElementData& data) {
    const DataKeyName* entry = tableValue(data, timers());
    if (!entry) return data.value;
    char text[16];
    // The caption is one higher than the key: "0" shows as the name followed by 1. The value is
    // parsed after tableValue, which may have corrected it.
    std::snprintf(text, sizeof text, "%d", std::atoi(data.value.c_str()) + 1);
    return DeviceElement::text(entry->getKeyName()) + text;
}

std::string showTimerUnit(ElementBase&, ElementData& data) {
    const DataKeyName* entry = tableValue(data, timerUnits());
    return entry ? entry->getShowName() : data.value;
}

// An empty list answers false, so callers can ask without a check of their own.
bool lastRowIs(ElementBase& block, const char* key) {
    const ElementBase::ElementNodeList& rows = block.getVecElementNode();
    return !rows.empty() && rows.back()->name == key;
}

// A reset needs neither unit nor variable: their rows leave the block (the
// variable's first) and come back, unit first, for a reading.
std::string showTimerAction(ElementBase& block, ElementData& data) {
    const DataKeyName* entry = tableValue(data, timerActions());
    if (!entry) return data.value;
    ElementBase::ElementNodeList& rows = block.getVecElementNode();
    // The entry's index, not its key, marks the reset.
    if (entry->getIndex() == 1) {
        // Two passes take at most two rows, the variable and then the unit. The break keeps the
        // other rows in place when the block is already shortened and the reset is shown again.
        for (int i = 0; i < 2; ++i) {
            if (!lastRowIs(block, "TimerSensorVar") && !lastRowIs(block, "TimerSensorTypeUnit")) break;
            // Hide first: the node is reached through the list entry, which release may destroy.
            // The pop then drops the pointer from the list.
            rows.back()->node->setVisible(false);
            rows.back()->release();
            rows.pop_back();
        }
    } else if (!lastRowIs(block, "TimerSensorVar")) {
        // The variable has to go in last, because its place at the end is how the next call
        // recognises that both rows are present. If it is there already, this branch is skipped
        // and no row appears twice.
        for (const char* key : {"TimerSensorTypeUnit", "TimerSensorVar"}) {
            if (engine::Node* button = block.parameterNode(key)) {
                button->setVisible(true);
                // The reference that comes with new belongs to the list and is the one given up by
                // release above.
                rows.push_back(new ElementNode(key, button, 10.0f, 10.0f));
            }
        }
    }
    return DeviceElement::text(entry->getKeyName());
}

// Translates a stored key into the index the instruction carries. Nothing is corrected here: a key
// missing from the table is sent as it is, so "4" without an entry gives 4.
int indexIn(const std::map<int, DataKeyName*>& table, const std::string& value) {
    const int key = std::atoi(value.c_str());
    const auto it = table.find(key);
    return it != table.end() && it->second ? it->second->getIndex() : key;
}

// Resolves no sensor id, so unlike the other emit functions here it has no early null return of
// its own.
unsigned char* emitTimer(ElementBase& block, ProgrammingStatement& out) {
    const int timer = indexIn(timers(), block.value("TimerSensor"));
    const int action = indexIn(timerActions(), block.value("TimerSensorType"));
    const int unit = indexIn(timerUnits(), block.value("TimerSensorTypeUnit"));
    const int variable = DeviceElement::variableRegister(block.value("TimerSensorVar"));
    // All four arguments go out for a reset as well, although its unit and variable rows are off
    // the block.
    return out.equip_count_control(static_cast<char>(timer), static_cast<char>(action),
                                   static_cast<char>(variable), static_cast<char>(unit), block.getNextIndex(),
                                   block.getProIndex());
}

// ---- Slave and host value block ----

constexpr const char* kHost = "hostComputer";

// Keeps the partner valid: the host, a registered slave controller (kind "00"
// or "03"), else the first such slave, else the host again.
std::string showPartner(ElementBase&, ElementData& data) {
    // The host is a fixed word rather than a sensor id, so it is answered before the sensor list
    // is searched.
    if (data.value == kHost) return DeviceElement::text("main engine");
    const Sensor* first = nullptr;
    for (const Sensor& sensor : ConfigDataManager::getInstance()->getSensorVector()) {
        if ((sensor.kind != "00" && sensor.kind != "03") || sensor.typeText != data.dataType) continue;
        // An exact match wins even behind other slaves. With slaves X and Y registered, the value
        // Y stays Y, while an unknown Z becomes X.
        if (sensor.registerId == data.value) return sensor.name;
        if (!first) first = &sensor;
    }
    if (first) {
        // The substitute's id is stored as well as shown, so the partner named on the button is
        // the one the block holds.
        data.value = first->registerId;
        return first->name;
    }
    data.value = kHost;
    return DeviceElement::text("main engine");
}

std::map<int, DataKeyName*>& slaveActions() { return ProgrammingData::getInstance()->getMapSlaveTypeData(); }
std::string firstSlaveAction() { return std::to_string(firstKey(slaveActions())); }

std::string showSlaveAction(ElementBase& block, ElementData& data) {
    const DataKeyName* entry = tableValue(data, slaveActions());
    if (!entry) return data.value;
    // Index 0 is the sending direction, matching the branch for action 0 in emitSlave; any other
    // index is labelled as coming from the partner.
    setInstruction(block, DeviceElement::text(entry->getIndex() == 0 ? "To Slave" : "from"));
    return DeviceElement::text(entry->getKeyName());
}

unsigned char* emitSlave(ElementBase& block, ProgrammingStatement& out) {
    const int action = indexIn(slaveActions(), block.value("SlaveSensorType"));
    const int variable = DeviceElement::variableRegister(block.value("SlaveSensorVar"));
    const std::string partner = block.value("SlaveSensorSlave");
    const int next = block.getNextIndex();
    const int pro = block.getProIndex();
    // The host has an instruction of its own that takes the action as an argument. It has to be
    // handled before the lookup below, which expects a sensor id.
    if (partner == kHost) {
        return out.assignment_slave_value(static_cast<char>(variable), static_cast<char>(action), next, pro);
    }
    int slave = 0;
    if (!DeviceElement::usedSensorId(partner, slave)) return nullptr;
    // Action 1 fetches: the slave is read like a sensor, with reading number 1, into the variable.
    if (action == 1)
        return out.assignment_sensor(static_cast<char>(variable), static_cast<char>(slave), 1, next, pro);
    // Action 0 goes the other way and hands the variable's value to the slave.
    if (action == 0) {
        return out.assignment_master_slave_value(static_cast<char>(variable), static_cast<char>(slave), next,
                                                 pro);
    }
    // An action other than 0 and 1 has no instruction for a slave, so the block emits nothing.
    return nullptr;
}

const DeviceFace kColourLightFace{
    {}, {{"img_icon", "Texture/sensorScene/select_color.png"}}, {}, {}, "txt_instruction"};
const DeviceFace kPlainFace{};
const DeviceFace kSlaveFace{{}, {}, {}, {}, "txt_instruction"};

}  // namespace

const BlockRows& sensorBlockRows() {
    // Static, because the rows are built from its character pointer: a local string would leave
    // any row that keeps the pointer dangling.
    static const std::string laser = face("LaserSensorNode");
    const std::vector<ReadingBlock>& r = readingBlocks();
    // The sensor number appears in three forms that have to agree: 82 as template argument, "0x52"
    // as sensor kind (5 * 16 + 2 = 82) and "82" as reading kind. The index into r has to select
    // the matching family.
    static const BlockRows rows = {
        readingRow<LaserSensorElement, 81, &kLaserFace>(r[0], "0x51", "81", ImputShowSensorAny, laser),
        readingRow<ColorSensorElement, 82, &kColorFace>(r[1], "0x52", "82", ImputShowSensorLine, laser),
        readingRow<WLColorSensorElement, 82, &kColorFace>(r[2], "0x52", "82", ImputShowSensorWired, laser),
        readingRow<SixAxisSensorElement, 87, &kSixAxisFace>(r[3], "0x57", "87", ImputShowSensorAny, laser),
        readingRow<FireSensorElement, 85, &kFireFace>(r[4], "0x55", "85", ImputShowSensorLine, laser),
        readingRow<CompassSensorElement, 86, &kCompassFace>(r[5], "0x56", "86", ImputShowSensorLine, laser),
        readingRow<PKSensorElement, 88, &kPKFace>(r[6], "0x58", "88", ImputShowSensorLine, laser),
    };
    return rows;
}

const BlockRows& colourLightBlockRows() {
    static const std::string read = face("ColorSensorNodeRGB");
    static const std::string write = face("ColorTRGBSensorNode");
    const std::vector<RowSlot> readOrder = {{"btn_varR"}, {"txt_R"},    {"btn_varG"},
                                            {"txt_G"},    {"btn_varB"}, {"txt_B"}};
    // The setting blocks put each label before its button, the fetching block the button before
    // its label. Both lists matter on the first call alone, since colourRow copies them into its
    // static rows.
    const std::vector<RowSlot> writeOrder = {{"txt_R"},    {"btn_varR"}, {"txt_G"},
                                             {"btn_varG"}, {"txt_B"},    {"btn_varB"}};
    static const BlockRows rows = {
        colourRow("ColorSensorRGBE", &createDevice<ColorSensorRGBElement, &kColourLightFace>, read, false,
                  &emitColourRead, readOrder),
        colourRow("ColorSensorVTRGBE", &createDevice<ColorSensorVTRGBElement, &kColourLightFace>, write,
                  false, &emitColourVariables, writeOrder),
        colourRow("ColorSensorNTRGBE", &createDevice<ColorSensorNTRGBElement, &kColourLightFace>, write, true,
                  &emitColourNumbers, writeOrder),
    };
    return rows;
}

const BlockRows& timerSlaveBlockRows() {
    static const std::string timer = face("TimerSensorNode");
    static const std::string slave = face("SlaveSensorNode");
    using S = ParamMap;
    // The unit and variable buttons have to remain the last two of the timer's nodes, because
    // showTimerAction takes rows from the end of the block and stops at the first other one.
    static const BlockRows rows = {
        {elementTypes().TimerSensorE.c_str(),
         &createDevice<TimerSensorElement, &kPlainFace>,
         timer.c_str(),
         {{"TimerSensor", "0", "", "btn_timer", ImputShowTimer, S::Self, "", &showTimer, &firstTimer},
          {"TimerSensorType", "0", "50", "btn_type", ImputShowSensorReading, S::Self, "", &showTimerAction,
           &firstTimerAction},
          {"TimerSensorTypeUnit", "0", "", "btn_typeUnit", ImputShowTimerUnit, S::Self, "", &showTimerUnit,
           &firstTimerUnit},
          {"TimerSensorVar", "A", kVariableSocket, "btn_var", ImputShowVariable, S::Self, "",
           &DeviceElement::showKeyAndValue<kVariable>}},
         &emitTimer,
         {{"img_icon"}, {"btn_timer"}, {"btn_type"}, {"btn_typeUnit"}, {"btn_var"}}},
        {elementTypes().SlaveSensorE.c_str(),
         &createDevice<SlaveSensorElement, &kSlaveFace>,
         slave.c_str(),
         {{"SlaveSensorSlave", kHost, "0x72", "btn_slave", ImputShowSlave, S::Self, "", &showPartner},
          {"SlaveSensorType", "0", "", "btn_type", ImputShowSlaveType, S::Self, "", &showSlaveAction,
           &firstSlaveAction},
          {"SlaveSensorVar", "A", kVariableSocket, "btn_var", ImputShowVariable, S::Self, "",
           &DeviceElement::showKeyAndValue<kVariable>}},
         &emitSlave,
         {{"img_icon"}, {"txt_instruction"}, {"btn_slave"}, {"btn_type"}, {"btn_var"}}},
    };
    return rows;
}
