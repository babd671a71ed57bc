// The servo blocks, on the servo types 139 and 110.
#include <cstdlib>

#include "app/GlobalFunction.h"
#include "app/base/FixedText.h"
#include "program/ProgrammingStatement.h"
#include "program/blocks/ServoBlocks.h"

namespace {

constexpr const char* kFaces = "Scene/ProgrammingScene/ElementNode/";
constexpr const char* kServoIcon = "Texture/sensorScene/select_duoji.png";
constexpr int kServoType = 139;
constexpr int kCaServoType = 110;
constexpr int kSettleLineOrWired = 3;
// The one mode in which emitServo reads; other modes are passed into the instruction as they are.
constexpr int kReadAngle = 0;

constexpr char kVariable[] = "variable";

// Shows one of the variable / number rows and hides the other: a hidden row
// takes no width (scale 0, no gaps), and neither does a block plugged into it.
void showRow(ElementBase& block, const std::string& shown, const std::string& hidden) {
    // Both rows stay in the block's list and change just their size and margins, so switching back
    // needs no rebuilding. Rows with other names are passed over.
    for (ElementNode* row : block.getVecElementNode()) {
        if (row->name != shown && row->name != hidden) continue;
        const bool visible = row->name == shown;
        row->leftMargin = visible ? 10.0f : 0.0f;
        row->rightMargin = visible ? 10.0f : 0.0f;
        row->node->setScale(visible ? 1.0f : 0.0f);
        if (ElementBase* plugged = block.pluggedBlock(row->name)) {
            if (engine::Node* frame = plugged->getImgProgramFrame()) frame->setScale(visible ? 1.0f : 0.0f);
        }
    }
}

template <int Limit>
std::string showMode(ElementBase& block, ElementData& data) {
    // Built once per Limit: 160 gives "-160°~160°" and 359 gives "-359°~359°".
    static const std::string angleHint = "-" + std::to_string(Limit) + "°~" + std::to_string(Limit) + "°";
    engine::Node* hint = static_cast<DeviceElement&>(block).getTxtInstruction();
    const std::string shown = DeviceElement::shownText(DeviceElement::buttonOf(data));
    if (data.value.size() != 1) return shown;
    switch (data.value[0]) {
        case '0':
            if (hint) ElementBase::setLabelText(hint, angleHint);
            // Reading writes the angle into a variable, so the number row gives way.
            showRow(block, "SteeringSVar", "SteeringSNum");
            return DeviceElement::text("AngleReading");
        case '1':
            if (hint) ElementBase::setLabelText(hint, angleHint);
            // Control takes its angle from the number row, so the variable row gives way.
            showRow(block, "SteeringSNum", "SteeringSVar");
            return DeviceElement::text("AngleControl");
        case '2':
            if (hint) ElementBase::setLabelText(hint, "-100~100");
            return DeviceElement::text("PowerControl");
        default:
            return shown;
    }
}

template <int Limit>
std::string showNumber(ElementBase&, ElementData& data) {
    // atoi drops a fraction, so "12.7" becomes 12 before the limits apply. With a limit of 160,
    // "200" ends as "160"; with 359 it stays. The result is stored, so the block keeps the number
    // it shows.
    data.value = GlobalFunction::getIntByMinAndMax(std::atoi(data.value.c_str()), -Limit, Limit);
    return data.value;
}

// Picks one of three instructions: mode 0 reads the servo into a variable, a block plugged into
// the number row supplies a register, and otherwise the typed number goes out as a float constant.
// Without a resolved servo id it returns null and emits nothing.
unsigned char* emitServo(ElementBase& block, ProgrammingStatement& out) {
    int id = 0;
    if (!DeviceElement::usedSensorId(block.value("SteeringS"), id)) return nullptr;
    const int mode = std::atoi(block.value("SteeringSType").c_str());
    const int next = block.getNextIndex();
    const int pro = block.getProIndex();
    // Tested first, because reading ignores the number row even if a block is still plugged into
    // it.
    if (mode == kReadAngle) {
        const int reg = DeviceElement::variableRegister(block.value("SteeringSVar"));
        return out.assignment_sensor(static_cast<char>(reg), static_cast<char>(id), 0, next, pro);
    }
    if (block.pluggedBlock("SteeringSNum")) {
        int flags = 0;
        // The call requires flags, but nothing looks at it afterwards: the test above has already
        // settled that a plugged block supplies the value.
        const int reg = DeviceElement::valueOrVariable(block, "SteeringSNum", 0, 1, flags);
        return out.sensor_assignment(static_cast<char>(reg), static_cast<char>(id), static_cast<char>(mode),
                                     next, pro);
    }
    const float value = static_cast<float>(fixedtext::parse(block.value("SteeringSNum")));
    return out.sensor_assignment_value(static_cast<char>(id), static_cast<char>(mode), value, next, pro);
}

const DeviceFace kServoFace{{}, {{"img_icon", kServoIcon}}, {}, {}, "txt_instruction"};

// sensorKind and modeKind have to name the same sensor type as Type, since the display and preset
// functions are bound to Type alone.
template <class T, int Type, int Limit>
BlockRow servoRow(const char* typeName, const char* layout, const char* sensorKind, const char* modeKind) {
    using S = ParamMap;
    // Redrawn in this order: servo, variable, number, then the mode, which
    // decides which of the two rows shows.
    return {
        typeName,
        &createDevice<T, &kServoFace>,
        layout,
        {{"SteeringS", "", sensorKind, "btn_sensor", ImputShowSensorLine, S::Self, "",
          &DeviceElement::showSensor<Type, kSettleLineOrWired>, &DeviceElement::presetSensor<Type>},
         {"SteeringSVar", "A", kVariableSocket, "btn_var", ImputShowVariable, S::Self, "",
          &DeviceElement::showKeyAndValue<kVariable>},
         {"SteeringSNum", "1", kNumberSocket, "btn_num", ImputShowNumber, S::Socket, kVariableSocket,
          &showNumber<Limit>},
         {"SteeringSType", "1", modeKind, "btn_type", ImputShowSensorReading, S::Self, "", &showMode<Limit>}},
        &emitServo,
        {{"img_icon"}, {"btn_sensor"}, {"btn_type"}, {"txt_instruction"}, {"btn_var"}, {"btn_num"}}};
}

}  // namespace

// Both servos share one layout and differ in sensor type and limit. The type's forms agree: 0x8b
// is 8 * 16 + 11 = 139, and 0x6e is 6 * 16 + 14 = 110.
const BlockRows& servoBlockRows() {
    static const std::string layout = std::string(kFaces) + "SteeringSensorNode";
    static const BlockRows rows = {
        servoRow<SteeringSensorElement, kServoType, 160>("SteeringSensorE", layout.c_str(), "0x8b", "139"),
        servoRow<CaSteeringSensorElement, kCaServoType, 359>("CaSteeringSensorE", layout.c_str(), "0x6e",
                                                             "110"),
    };
    return rows;
}
