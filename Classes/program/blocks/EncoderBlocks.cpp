// The encoder blocks: read a motor's angle count or speed into a variable,
// reset its angle count. The motor is chosen by its port letter.
#include <cstdlib>

#include "program/ProgrammingStatement.h"
#include "program/blocks/MotorBlocks.h"

namespace {

// Describes the two encoder blocks as table rows and turns each into an instruction. A row ties a
// type name to its creator, face, parameters and emitter; the show function supplies the text on a
// parameter's button, and the emitters read the parameters back by key. Both emitters end in
// getOrReset_EM, told apart by its second argument.
constexpr const char* kFaces = "Scene/ProgrammingScene/ElementNode/";
constexpr const char* kMotorIcon = "Texture/ProgrammingUI/ElementUI/ElectricMachineryIcon.png";
// Byte 2 of the encoder instruction.
constexpr int kReadIntoRegister = 0;
constexpr int kResetAngleCount = 1;

// Named arrays because a string literal cannot be a template argument, and showKeyAndValue takes
// its key as one.
constexpr char kElectricMachinery[] = "ElectricMachinery";
constexpr char kVariable[] = "variable";

// Port "A" to "D" as 0 to 3; anything else is port 0.
int encoderPort(const std::string& text) {
    // "C" gives 2; an empty text, "c" and "AB" all give 0.
    if (text.size() != 1 || text[0] < 'A' || text[0] > 'D') return 0;
    return text[0] - 'A';
}

// Besides returning the button's text, this rewrites the hint label, if there is one, to the range
// of the chosen reading. Values other than "0" and "1" keep the text already shown.
std::string showReading(ElementBase& block, ElementData& data) {
    auto& device = static_cast<DeviceElement&>(block);
    engine::Node* hint = device.getTxtInstruction();
    if (data.value == "0") {
        if (hint) ElementBase::setLabelText(hint, "0°~65535°");
        return DeviceElement::text("valueMotorType1");
    }
    if (data.value == "1") {
        if (hint) ElementBase::setLabelText(hint, "0~170" + DeviceElement::text("Unit_r_min"));
        return DeviceElement::text("speed");
    }
    return DeviceElement::shownText(DeviceElement::buttonOf(data));
}

// The keys read here must match those in the EMSensorE row below.
unsigned char* emitRead(ElementBase& block, ProgrammingStatement& out) {
    const int reg = DeviceElement::variableRegister(block.value("EMSensorVar"));
    // atoi turns an empty or non-numeric text into 0, the angle reading.
    const int reading = std::atoi(block.value("EMSensorType").c_str());
    // The port fills the two low bits and the reading starts at bit 2: port "C" with reading 1
    // gives 2 | 4 = 6. The mask keeps one byte.
    const int portAndReading = (encoderPort(block.value("EMSensor")) | (reading << 2)) & 0xFF;
    return out.getOrReset_EM(static_cast<char>(portAndReading), kReadIntoRegister, static_cast<char>(reg),
                             block.getNextIndex(), block.getProIndex());
}

// Sends the bare port with no reading bits, and 0 in the register's place, as a reset stores
// nothing.
unsigned char* emitReset(ElementBase& block, ProgrammingStatement& out) {
    return out.getOrReset_EM(static_cast<char>(encoderPort(block.value("EMResetASensor"))), kResetAngleCount,
                             0, block.getNextIndex(), block.getProIndex());
}

const DeviceFace kReadFace{{}, {{"img_icon", kMotorIcon}}, {}, {}, "txt_instruction"};
// Names btn_type and btn_var, the two buttons of the common face for which the reset row has no
// parameter.
const DeviceFace kResetFace{{{"txt_instruction", "ResetEMAngle"}},
                            {{"img_icon", kMotorIcon}},
                            {"btn_type", "btn_var"},
                            {},
                            "txt_instruction"};

}  // namespace

const BlockRows& encoderBlockRows() {
    // Static and declared ahead of the rows, because they take its c_str() and are themselves kept
    // between calls.
    static const std::string laser = std::string(kFaces) + "LaserSensorNode";
    using S = ParamMap;
    static const BlockRows rows = {
        {elementTypes().EMSensorE.c_str(),
         &createDevice<EMSensorElement, &kReadFace>,
         laser.c_str(),
         {{"EMSensor", "A", "", "btn_laser", ImputShowMotor, S::Self, "",
           &DeviceElement::showKeyAndValue<kElectricMachinery>},
          {"EMSensorType", "0", "44", "btn_type", ImputShowSensorReading, S::Self, "", &showReading},
          {"EMSensorVar", "A", kVariableSocket, "btn_var", ImputShowVariable, S::Self, "",
           &DeviceElement::showKeyAndValue<kVariable>}},
         &emitRead,
         {{"img_icon"}, {"btn_laser"}, {"btn_type"}, {"txt_instruction"}, {"btn_var"}}},
        {elementTypes().EMResetASensorE.c_str(),
         &createDevice<EMResetASensorElement, &kResetFace>,
         laser.c_str(),
         {{"EMResetASensor", "A", "", "btn_laser", ImputShowMotor, S::Self, "",
           &DeviceElement::showKeyAndValue<kElectricMachinery>}},
         &emitReset,
         {{"img_icon"}, {"btn_laser"}, {"txt_instruction"}}},
    };
    return rows;
}
