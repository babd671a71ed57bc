// The single-motor and motor-pair blocks.
#include "program/blocks/MotorBlocks.h"

#include <cmath>
#include <cstdlib>

#include "app/base/FixedText.h"
#include "app/GlobalFunction.h"
#include "program/ProgrammingStatement.h"

namespace {

constexpr const char* kFaces = "Scene/ProgrammingScene/ElementNode/";

constexpr int kSingleMotorOpcode = 0x2C;
// The KD4 block shares emitSingle with the other single-motor blocks; in the instruction only this
// opcode sets it apart from the timed block.
constexpr int kKD4MotorOpcode = 0x2E;
// Unit byte of the single-motor instruction.
constexpr int kUnitDegrees = 0;
constexpr int kUnitTenths = 1;
// Needed because turns held in a variable cannot be converted to degrees while compiling.
constexpr int kUnitTurnsInVariable = 2;
// Mode byte of the motor-pair instruction.
constexpr int kPairByAngle = 0;
constexpr int kPairForTime = 1;
// Speed bytes are centred here: above 128 is one direction, below it the other. The pair emitters
// also pass it for the axis that must stay still.
constexpr int kStopByte = 128;
// Flag bits of the single-motor instruction.
constexpr int kMotorSpeedVar = 2;
// Speed and amount have separate bits, so either, both or neither can be marked as a variable in
// one flags value.
constexpr int kMotorAmountVar = 1;
// Flag bits of the motor-pair instruction.
constexpr int kPairDriveVar = 4;
constexpr int kPairTurnVar = 2;
constexpr int kPairAmountVar = 1;
constexpr float kRadiansPerDegree = 0.017453292f;

// A named array with static storage, because showKeyAndValue takes it as a template argument and a
// string literal is not allowed there.
constexpr char kTheMotor[] = "The motor";
constexpr char kTheKD4Motor[] = "The KD4 motor";

// A register is a signed byte widened into the instruction.
int widened(int value, bool isRegister) { return isRegister ? static_cast<signed char>(value) : value; }

// The returned label is what the button shows after refreshSpeed has run, so the two calls must
// stay in this order. The other redraws that go through a GlobalFunction refresh call follow the
// same pattern.
std::string showMotorSpeed(ElementBase& block, ElementData& data) {
    GlobalFunction::refreshSpeed(DeviceElement::buttonOf(data), &block, "positive Direction",
                                 "opposite Direction", "stop");
    return DeviceElement::shownText(DeviceElement::buttonOf(data));
}
std::string showForwardSpeed(ElementBase& block, ElementData& data) {
    GlobalFunction::refreshSpeed(DeviceElement::buttonOf(data), &block, "EMforward", "EMBackward", "stop");
    return DeviceElement::shownText(DeviceElement::buttonOf(data));
}
std::string showTurnSpeed(ElementBase& block, ElementData& data) {
    GlobalFunction::refreshSpeed(DeviceElement::buttonOf(data), &block, "Turn left1", "Turn right1", "stop");
    return DeviceElement::shownText(DeviceElement::buttonOf(data));
}
std::string showTime(ElementBase& block, ElementData& data) {
    GlobalFunction::refreshTime(DeviceElement::buttonOf(data), &block);
    return DeviceElement::shownText(DeviceElement::buttonOf(data));
}
std::string showAngle(ElementBase& block, ElementData& data) {
    GlobalFunction::refreshAngle(DeviceElement::buttonOf(data), &block);
    return DeviceElement::shownText(DeviceElement::buttonOf(data));
}
std::string showSteeringAngle(ElementBase& block, ElementData& data) {
    GlobalFunction::refreshAngleByMaxAngle(DeviceElement::buttonOf(data), &block, 90);
    return DeviceElement::shownText(DeviceElement::buttonOf(data));
}
// Unlike its neighbours, this redraw works on the stored value and not on the button: the
// normalised text replaces data.value and is also the label, so what is shown and what is later
// compiled agree.
std::string showTurns(ElementBase&, ElementData& data) {
    data.value = GlobalFunction::getEMCircleMaxInt(static_cast<float>(fixedtext::parse(data.value)));
    return data.value;
}

// Anything finer than a tenth is cut off toward zero: "1.25" gives 12.5 and so 12.
int tenths(const std::string& seconds) { return static_cast<int>(fixedtext::parse(seconds) * 10.0); }

// ---- Single motor ----

enum class Amount { Tenths, Degrees, Turns };

// Shared path of the four single-motor blocks. amountKey must be the key used in the block's
// parameter rows, and amount says how its text converts. The two valueOrVariable calls also
// collect the flag bits, so both have to run before flags is passed on.
unsigned char* emitSingle(ElementBase& block, ProgrammingStatement& out, int opcode, const char* amountKey,
                          Amount amount) {
    int flags = 0;
    // The int that comes back does not tell a constant from a register, so the plug is tested
    // separately. It matters for bytes above 127: register 0xF0 must widen to -16, while a
    // constant speed of 200 must stay 200.
    const bool speedVar = block.pluggedBlock("speed") != nullptr;
    const int speed =
        widened(DeviceElement::valueOrVariable(
                    block, "speed", GlobalFunction::getEMSpeed(block.value("speed")), kMotorSpeedVar, flags),
                speedVar);
    const std::string text = block.value(amountKey);
    int constant = 0;
    // Brings the text to the instruction's units: 1.5 seconds become 15 tenths, 90 degrees stay
    // 90, and 1.5 turns become 540 degrees. The result is computed even when a variable is plugged
    // in, and serves as the constant argument below.
    switch (amount) {
        case Amount::Tenths:
            constant = tenths(text);
            break;
        case Amount::Degrees:
            // Reads whole degrees only: "45.5" gives 45, and text without a leading number gives
            // 0.
            constant = std::atoi(text.c_str());
            break;
        case Amount::Turns:
            // Rounded, not truncated, since a float product can land just under a whole degree and
            // would then lose one.
            constant = static_cast<int>(std::lround(static_cast<float>(fixedtext::parse(text)) * 360.0f));
            break;
    }
    const bool amountVar = block.pluggedBlock(amountKey) != nullptr;
    const int value = widened(
        DeviceElement::valueOrVariable(block, amountKey, constant, kMotorAmountVar, flags), amountVar);
    int unit = amount == Amount::Tenths ? kUnitTenths : kUnitDegrees;
    // Constant turns were already multiplied by 360 and go out as degrees. A variable still holds
    // turns when the program runs, so the unit byte has to say so.
    if (amount == Amount::Turns && amountVar) unit = kUnitTurnsInVariable;
    const int wait = std::atoi(block.value("isDelayed").c_str());
    return out.equip_motor_alone_control(
        opcode, static_cast<char>(ProgrammingStatement::getEMBYTE(block.value("EMType"))), speed, value,
        flags, wait, unit, block.getNextIndex(), block.getProIndex());
}

unsigned char* emitEMTime(ElementBase& b, ProgrammingStatement& out) {
    return emitSingle(b, out, kSingleMotorOpcode, "time", Amount::Tenths);
}
unsigned char* emitEMKDTime(ElementBase& b, ProgrammingStatement& out) {
    return emitSingle(b, out, kKD4MotorOpcode, "time", Amount::Tenths);
}
unsigned char* emitEMAngle(ElementBase& b, ProgrammingStatement& out) {
    return emitSingle(b, out, kSingleMotorOpcode, "Angle", Amount::Degrees);
}
unsigned char* emitEMCircle(ElementBase& b, ProgrammingStatement& out) {
    return emitSingle(b, out, kSingleMotorOpcode, "Circle", Amount::Turns);
}

// ---- Motor pair ----

int pairSpeed(ElementBase& block, int flag, int& flags) {
    const bool isVar = block.pluggedBlock("speed") != nullptr;
    return widened(DeviceElement::valueOrVariable(
                       block, "speed", GlobalFunction::getEMSpeed(block.value("speed")), flag, flags),
                   isVar);
}

// Drives the pair without turning: the speed fills the drive argument and the turn argument stays
// at the stop byte. pairSpeed gets the drive flag, so a plugged speed is marked for that axis.
unsigned char* emitEMPTime(ElementBase& block, ProgrammingStatement& out) {
    int flags = 0;
    const int drive = pairSpeed(block, kPairDriveVar, flags);
    // The amount is passed on as valueOrVariable returns it; only the speed goes through widened
    // in the pair blocks.
    const int time =
        DeviceElement::valueOrVariable(block, "time", tenths(block.value("time")), kPairAmountVar, flags);
    return out.equip_motor_control(drive, kStopByte, time, flags, std::atoi(block.value("isDelayed").c_str()),
                                   kPairForTime, block.getNextIndex(), block.getProIndex());
}

// Mirror of emitEMPTime: here the speed is the turn and the drive stays at the stop byte, so the
// turn flag must go with it.
unsigned char* emitEMPAngle(ElementBase& block, ProgrammingStatement& out) {
    int flags = 0;
    const int turn = pairSpeed(block, kPairTurnVar, flags);
    const int angle = DeviceElement::valueOrVariable(block, "Angle", std::atoi(block.value("Angle").c_str()),
                                                     kPairAmountVar, flags);
    return out.equip_motor_control(kStopByte, turn, angle, flags, std::atoi(block.value("isDelayed").c_str()),
                                   kPairByAngle, block.getNextIndex(), block.getProIndex());
}

// The steering block takes numbers only: a data block that a stored program
// plugs under one of its keys does not enter the computation.
unsigned char* emitEMTA(ElementBase& block, ProgrammingStatement& out) {
    int drive = 0;
    int turn = 0;
    // The key is "angle" in lower case, as in this block's own parameter row; the other angle
    // blocks use "Angle". Mixing them up would read a different parameter.
    steeringDriveAndTurn(GlobalFunction::getEMSpeed(block.value("speed")),
                         std::atoi(block.value("angle").c_str()), drive, turn);
    // The flags are a plain 0 because each argument here is a computed constant.
    return out.equip_motor_control(drive, turn, tenths(block.value("time")), 0,
                                   std::atoi(block.value("isDelayed").c_str()), kPairForTime,
                                   block.getNextIndex(), block.getProIndex());
}

const DeviceFace kEMTimeFace{{{"txt_speed", "speed"}, {"txt_time", "valueMotorType3"}}};
const DeviceFace kEMAngleFace{{{"txt_speed", "speed"}, {"txt_angle", "valueMotorType1"}}};
const DeviceFace kEMCircleFace{{{"txt_speed", "speed"}, {"txt_angle", "valueMotorType2"}}};
const DeviceFace kEMPTimeFace{{{"txt_speed", "speed"}, {"txt_time", "valueMotorType3"}}};
// This block loads the same face as the timed pair block, which is why its angle text is assigned
// to the node txt_time.
const DeviceFace kEMPAngleFace{{{"txt_speed", "speed"}, {"txt_time", "valueMotorType1"}}};
const DeviceFace kEMTAFace{
    {{"txt_speed", "speed"}, {"txt_time", "valueMotorType3"}, {"txt_angle", "valueMotorType1"}}};

}  // namespace

// Splits one speed into a drive and a turn byte, both centred on 128. Speed 228 at 30 degrees has
// sigma 100: drive is 86.6 + 128, cut to 214, and turn is 50 + 128 = 178. At 0 degrees the turn is
// 128 and the whole speed goes into the drive.
void steeringDriveAndTurn(int speedByte, int angle, int& drive, int& turn) {
    const float sigma = static_cast<float>(speedByte - kStopByte);
    const float r = static_cast<float>(angle) * kRadiansPerDegree;
    // The absolute value keeps the speed's sign out of the drive: speed 28 at 0 degrees gives 228,
    // just as speed 228 does. The sign acts on the turn alone, where it picks the side.
    drive = static_cast<int>(std::cos(r) * std::fabs(sigma) + 128.0f);
    turn = static_cast<int>(std::sin(r) * sigma + 128.0f);
}

// Model 0 offers the pair blocks and every other value the single-motor ones. The lists are
// static, so the returned reference stays valid.
const std::vector<std::string>& motorPaletteBlocks(int programModel) {
    static const std::vector<std::string> pair = {"EMPTimeE", "EMPAngleE", "EMTAE"};
    static const std::vector<std::string> single = {"EMTimeE", "EMAngleE", "EMCircleE", "EMKDTimeE"};
    return programModel == 0 ? pair : single;
}

const BlockRows& motorBlockRows() {
    // The path strings are static because the table below is given their c_str() pointers; as
    // plain locals they would be gone once the function returns.
    static const std::string emTime = std::string(kFaces) + "EMTimeElementNode";
    static const std::string emAngle = std::string(kFaces) + "EMAngleElementNode";
    static const std::string empTime = std::string(kFaces) + "EMPTimeElementNode";
    static const std::string empTA = std::string(kFaces) + "EMPTAElementNode";
    using S = ParamMap;
    // Port, speed, amount and wait switch; the amount's key and redraw vary.
    const auto single = [](int portPopup, ShowFn showPort, const char* amountKey, const char* amountDefault,
                           ShowFn showAmount) {
        // The amount's button is btn_imputTime whatever the key, so angle and turn blocks use that
        // node too. amountKey has to match the key the block's emit function reads, or the value
        // set by the user would not reach the instruction.
        return std::vector<ParamRow>{
            {"EMType", "A", "", "btn_imputEM", portPopup, S::Socket, "", showPort},
            {"speed", "10", kNumberSocket, "btn_imputSpeed", ImputShowNumber, S::Socket, kVariableSocket,
             &showMotorSpeed},
            {amountKey, amountDefault, kNumberSocket, "btn_imputTime", ImputShowNumber, S::Socket,
             kVariableSocket, showAmount},
            {"isDelayed", "1", "", "btn_switch", kPopupToggle, S::Socket, "", &DeviceElement::showWaitSwitch},
        };
    };
    const ShowFn motorPort = &DeviceElement::showKeyAndValue<kTheMotor>;
    const ShowFn kd4Port = &DeviceElement::showKeyAndValue<kTheKD4Motor>;
    const std::vector<RowSlot> timeRow = {
        {"img_ElectricMachinery"}, {"btn_imputEM"}, {"txt_speed"}, {"btn_imputSpeed"}, {"txt_time"},
        {"btn_imputTime"},         {"btn_switch"}};
    // Differs from timeRow only in the title node, txt_angle for txt_time. The turns block uses
    // this row as well, since it shares the angle face.
    const std::vector<RowSlot> angleRow = {
        {"img_ElectricMachinery"}, {"btn_imputEM"}, {"txt_speed"}, {"btn_imputSpeed"}, {"txt_angle"},
        {"btn_imputTime"},         {"btn_switch"}};
    // There is no port button here: the pair blocks have no "EMType" parameter and their emit
    // functions read none.
    const std::vector<RowSlot> pairRow = {{"img_ElectricMachinery"}, {"txt_speed"},
                                          {"btn_imputSpeed"},        {"txt_time"},
                                          {"btn_imputTime"},         {"btn_switch"}};
    // Built once, on the first call. Each entry ties a type name to its creator, face, parameters,
    // emit function and row layout, so a renamed key or node must be changed in all of them
    // together. The steering entry leaves the variable socket empty on its number parameters, in
    // keeping with emitEMTA, which compiles typed numbers only.
    static const BlockRows rows = {
        {elementTypes().EMTimeE.c_str(), &createDevice<EMTimeElement, &kEMTimeFace>, emTime.c_str(),
         single(ImputShowMotor, motorPort, "time", "10", &showTime), &emitEMTime, timeRow},
        {elementTypes().EMKDTimeE.c_str(), &createDevice<EMKDTimeElement, &kEMTimeFace>, emTime.c_str(),
         single(ImputShowKD4Motor, kd4Port, "time", "10", &showTime), &emitEMKDTime, timeRow},
        {elementTypes().EMAngleE.c_str(), &createDevice<EMAngleElement, &kEMAngleFace>, emAngle.c_str(),
         single(ImputShowMotor, motorPort, "Angle", "10", &showAngle), &emitEMAngle, angleRow},
        {elementTypes().EMCircleE.c_str(), &createDevice<EMCircleElement, &kEMCircleFace>, emAngle.c_str(),
         single(ImputShowMotor, motorPort, "Circle", "1", &showTurns), &emitEMCircle, angleRow},
        {elementTypes().EMPTimeE.c_str(),
         &createDevice<EMPTimeElement, &kEMPTimeFace>,
         empTime.c_str(),
         {{"speed", "10", kNumberSocket, "btn_imputSpeed", ImputShowNumber, S::Socket, kVariableSocket,
           &showForwardSpeed},
          {"time", "10", kNumberSocket, "btn_imputTime", ImputShowNumber, S::Socket, kVariableSocket,
           &showTime},
          {"isDelayed", "1", "", "btn_switch", kPopupToggle, S::Socket, "", &DeviceElement::showWaitSwitch}},
         &emitEMPTime,
         pairRow},
        {elementTypes().EMPAngleE.c_str(),
         &createDevice<EMPAngleElement, &kEMPAngleFace>,
         empTime.c_str(),
         {{"speed", "10", kNumberSocket, "btn_imputSpeed", ImputShowNumber, S::Socket, kVariableSocket,
           &showTurnSpeed},
          {"Angle", "10", kNumberSocket, "btn_imputTime", ImputShowNumber, S::Socket, kVariableSocket,
           &showAngle},
          {"isDelayed", "1", "", "btn_switch", kPopupToggle, S::Socket, "", &DeviceElement::showWaitSwitch}},
         &emitEMPAngle,
         pairRow},
        {elementTypes().EMTAE.c_str(),
         &createDevice<EMPTAElement, &kEMTAFace>,
         empTA.c_str(),
         {{"speed", "10", kNumberSocket, "btn_imputSpeed", ImputShowNumber, S::Socket, "", &showTurnSpeed},
          {"time", "10", kNumberSocket, "btn_imputTime", ImputShowNumber, S::Socket, "", &showTime},
          {"isDelayed", "1", "", "btn_switch", kPopupToggle, S::Socket, "", &DeviceElement::showWaitSwitch},
          {"angle", "10", kNumberSocket, "btn_imputAngle", ImputShowNumber, S::Socket, "",
           &showSteeringAngle}},
         &emitEMTA,
         {{"img_ElectricMachinery"},
          {"txt_speed"},
          {"btn_imputSpeed"},
          {"txt_time"},
          {"btn_imputTime"},
          {"txt_angle"},
          {"btn_imputAngle"},
          {"btn_switch"}}},
    };
    return rows;
}
