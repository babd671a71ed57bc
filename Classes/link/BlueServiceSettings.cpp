// Robot configuration commands: one frame each through the command queue, the
// fire sequence, the image display group and the cube solution.
#include "link/BlueService.h"

#include "link/commands/QVCailbrationMessageCommand.h"
#include "link/commands/QVEndDataCommand.h"
#include "link/commands/QVFireVolumeCommand.h"
#include "link/commands/QVGetPIDCommand.h"
#include "link/commands/QVMesseageResultCommand.h"
#include "link/commands/QVMotorCubeCommand.h"
#include "link/commands/QVOutRunCardCommand.h"
#include "link/commands/QVRockerCommand.h"
#include "link/commands/QVSavePIDCommand.h"
#include "link/commands/QVSendChoiceCommand.h"
#include "link/commands/QVSetAngleDCommand.h"
#include "link/commands/QVSetAnglePCommand.h"
#include "link/commands/QVSetEightColorCommand.h"
#include "link/commands/QVSetHeartAngleCommand.h"
#include "link/commands/QVSetSlaveCommand.h"
#include "link/commands/QVSetSpeedCommand.h"
#include "link/commands/QVSetSpeedICommand.h"
#include "link/commands/QVSetSpeedPCommand.h"
#include "link/commands/QVStartDataCommand.h"
#include "link/commands/QVSyestemControlCommand.h"
#include "link/commands/QVValueSwitchCommand.h"
#include "link/commands/QVVolumeCommand.h"

namespace {

constexpr int kRowValues = 8;

}  // namespace

// Every one-frame command: nothing before the handshake (not even the send type), then send
// type 0 and the frame at the end of the command queue.
template <typename Command, typename... Args>
Command* BlueService::queueSetting(Args... args) {
    if (!m_IsShakeHands) return nullptr;
    m_SendType = SendTypeCommands;
    auto* command = new Command(args...);
    appendCommand(command);
    return command;
}

void BlueService::chooseMachine(int kind) { queueSetting<QVSendChoiceCommand>(kind); }

void BlueService::restoreFacetoyMode(int value) { queueSetting<QVSyestemControlCommand>(value); }

void BlueService::CubeRotateCallfunc(int a, int b, int c) { queueSetting<QVMotorCubeCommand>(a, b, c); }

void BlueService::GetPIDCallfunc() { queueSetting<QVGetPIDCommand>(); }

void BlueService::SetAngleAPCallfunc(int a, int b, int c) { queueSetting<QVSetAnglePCommand>(a, b, c); }

void BlueService::SetAngleADCallfunc(int a, int b, int c) { queueSetting<QVSetAngleDCommand>(a, b, c); }

void BlueService::SetSpeedSPCallfunc(int a, int b, int c) { queueSetting<QVSetSpeedPCommand>(a, b, c); }

void BlueService::SetSpeedSICallfunc(int a, int b, int c) { queueSetting<QVSetSpeedICommand>(a, b, c); }

void BlueService::SetPIDCallfunc(int value) { queueSetting<QVSavePIDCommand>(value); }

void BlueService::SetHeartAngleCallfunc(int a, int b, int c) {
    queueSetting<QVSetHeartAngleCommand>(a, b, c);
}

void BlueService::SetSpeedCallfunc(int a, int b, int c) { queueSetting<QVSetSpeedCommand>(a, b, c); }

void BlueService::CalibrationCallfunc(int a, int b) { queueSetting<QVCailbrationMessageCommand>(a, b); }

void BlueService::fireVolumeMoveCallfunc(int value) { queueSetting<QVFireVolumeCommand>(value); }

// A release of the volume slider may come while other frames wait; the controller gets the
// next release instead of a pile of volume frames (the sound panel relies on the drop).
void BlueService::volumeCallfunc(int volume) {
    if (!commandQueue_.empty()) return;
    if (QVVolumeCommand* command = queueSetting<QVVolumeCommand>(volume)) m_VolumeMessage = command;
}

void BlueService::outRunCardCallfunc(int value) { queueSetting<QVOutRunCardCommand>(value); }

void BlueService::outRunSlaveState(int value) { queueSetting<QVSetSlaveCommand>(value); }

void BlueService::outRunEightColorState(int value) { queueSetting<QVSetEightColorCommand>(value); }

void BlueService::speechCallfunc(int value) { queueSetting<QVValueSwitchCommand>(value); }

void BlueService::fireVolumeCallfunc(int value, int /*b*/, int /*c*/) {
    if (!m_IsShakeHands) return;
    move(128, 128, false, false);
    // The send type stays as move left it.
    appendCommand(new QVFireVolumeCommand(value));
    for (int second : {127, 129, 127}) {
        auto* rocker = new QVRockerCommand(200, second);
        appendCommand(rocker);
        m_MoveMessage = rocker;
    }
}

void BlueService::ImagedisplayCallfun(const std::vector<int>& values) {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeImageDisplay;
    clearCommandVector();
    const int rows = static_cast<int>(values.size()) / kRowValues;
    appendCommand(new QVStartDataCommand(1, 8, 2, 0, rows));
    for (int r = 0; r < rows; ++r) {
        const int* v = values.data() + r * kRowValues;
        appendCommand(new QVMesseageResultCommand(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
    }
    appendCommand(new QVEndDataCommand(1, 8, 2, 0, rows));
}

void BlueService::CubeReduction(const std::vector<cubestr>& moves) {
    m_SendType = SendTypeCube;
    m_CubeStructVec = moves;
    if (!m_CubeStructVec.empty()) CubeSendCallfun(m_CubeStructVec.front());
}
