// The phone's answers to a program running on the controller: phone values on
// request and the variable values the program shows on the phone's screens.
#include "program/ProgrammingData.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GlobalFunction.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "link/BlueService.h"
#include "program/CallbackVarValue.h"
#include "program/ProgrammingStatement.h"
#include "link/sensors/SensorPhoneValueS.h"
#include "link/sensors/SensorTool.h"

namespace {

// Length in bytes of the buffer a number reply is composed in.
constexpr int kFrameLength = 20;
constexpr unsigned char kReportKindScreenValue = 2;

// Decimal reading of a phone value text: leading blanks skipped, the longest
// decimal number at the start read, 0 when there is none.
float phoneNumber(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    const std::size_t start = at;
    // One sign at most is taken; a second one stops the scan before any digit, so "--5" reads as
    // 0.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    std::size_t digits = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
        ++digits;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
            ++at;
            ++digits;
        }
    }
    // Digits on both sides of the point count together, so ".5" and "5." are numbers while "-" and
    // "." give 0.
    if (digits == 0) {
        return 0.0f;
    }
    // An exponent is taken only when a digit follows it; otherwise the number ends before the
    // letter. "1.5e3 m" gives 1500, "12e" gives 12.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && std::isdigit(static_cast<unsigned char>(text[exponent])) != 0) {
            at = exponent;
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
                ++at;
            }
        }
    }
    // Only the decimal characters reach strtod, so no hexadecimal or "nan" form.
    const std::string number = text.substr(start, at - start);
    const double value = std::strtod(number.c_str(), nullptr);
    // Converting a double beyond float's range is undefined, so the value is clamped first:
    // "1e999" becomes the largest float and "-1e999" its negative.
    const double limit = std::numeric_limits<float>::max();
    return static_cast<float>(std::max(-limit, std::min(limit, value)));
}

void sendNumber(unsigned char reg, float value) {
    std::unique_ptr<unsigned char[]> reply(new unsigned char[kFrameLength]);
    ProgrammingStatement::getGPSVirtualSensor(reply.get(), static_cast<char>(reg), value);
    BlueService::getInstance()->sendBytes(reply.get());
}

// Puts the register first, then hour, minute and second; the other ten bytes stay zero. Register 7
// at 14:05:09 gives 7, 14, 5, 9 and zeros.
void sendTime(unsigned char reg) {
    SensorTool* tool = SensorTool::getInstance();
    unsigned char payload[14] = {};
    payload[0] = reg;
    payload[1] = static_cast<unsigned char>(tool->getTimeHour());
    payload[2] = static_cast<unsigned char>(tool->getTimeMin());
    payload[3] = static_cast<unsigned char>(tool->getTimeSec());
    const QVFrame reply = QVCommand::compose(eStateSensorStateCommand, payload);
    BlueService::getInstance()->sendBytes(reply.data());
}

}  // namespace

// Reads the register from byte 4 and, for a control, its id from byte 6, so the frame must hold at
// least seven bytes. The comparisons run in order and the first match answers.
void ProgrammingData::RequestVirtualSensorCommand(unsigned char* frame) {
    if (frame == nullptr) {
        return;
    }
    const SensorPhoneValueS& registers = SensorPhoneValueS::shared();
    const unsigned char reg = frame[4];
    const int asked = reg;
    engine::log("RequestVirtualSensorCommand = %d  VirBtnValueReg = %d", asked, registers.controlsReg);

    SensorTool* tool = SensorTool::getInstance();
    if (asked == registers.longitudeReg) {
        sendNumber(reg, phoneNumber(tool->gpslongitude()));
    } else if (asked == registers.latitudeReg) {
        sendNumber(reg, phoneNumber(tool->gpslatitude()));
    } else if (asked == registers.soundReg) {
        sendNumber(reg, phoneNumber(tool->soundSend("")));
    } else if (asked == registers.lightReg) {
        sendNumber(reg, phoneNumber(tool->lightSend("")));
    } else if (asked == registers.timeReg) {
        sendTime(reg);
    } else if (asked == registers.controlsReg) {
        const auto& controls = getMapContainVirBtn();
        // Looked up with find, because indexing the map would register an unknown control with
        // state 0. An id that is not registered gets no reply.
        const auto control = controls.find(frame[6]);
        if (control == controls.end()) {
            return;
        }
        // Plain char is signed on some platforms and unsigned on others; going through signed char
        // makes a stored 0xFF read as -1 everywhere, not 255.
        sendNumber(reg, static_cast<float>(static_cast<signed char>(control->second)));
    } else {
        engine::log("RequestVirtualSensorCommand default %d", asked);
    }
}

// Takes the screen from byte 4, the kind from byte 5, the value from bytes 6 to 10 and the extra
// byte from 11, so a report of the handled kind needs at least twelve bytes. Other kinds are
// ignored.
void ProgrammingData::CallbackValue(unsigned char* frame) {
    if (frame == nullptr || frame[5] != kReportKindScreenValue) {
        return;
    }
    CallbackVarValue report;
    report.screen = frame[4];
    report.extra = frame[11];
    report.value = GlobalFunction::getfloatByChar(frame[6], frame[7], frame[8], frame[9], frame[10]);
    // The report is a local variable passed by address: a listener must copy what it wants to keep
    // and not store the pointer.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CallbackScreenVarValue",
                                                                               &report);
}
