#include "link/BlueService.h"

#include "link/commands/QVGetPIDCommand.h"
#include "link/commands/QVOutRunCardCommand.h"
#include "link/commands/QVSendChoiceCommand.h"
#include "link/commands/QVSetEightColorCommand.h"
#include "link/commands/QVSetSlaveCommand.h"
#include "link/commands/QVSyestemControlCommand.h"
#include "link/commands/QVVolumeCommand.h"

void BlueService::chooseMachine(int kind) {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    appendCommand(new QVSendChoiceCommand(kind));
}

// A release of the volume slider may come while other frames wait; the controller
// gets the next release instead of a pile of volume frames.
void BlueService::volumeCallfunc(int volume) {
    if (!m_IsShakeHands || !commandQueue_.empty()) return;
    m_SendType = SendTypeCommands;
    auto* command = new QVVolumeCommand(volume);
    m_VolumeMessage = command;
    appendCommand(command);
}

void BlueService::outRunCardCallfunc(int value) {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    appendCommand(new QVOutRunCardCommand(value));
}

void BlueService::outRunSlaveState(int value) {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    appendCommand(new QVSetSlaveCommand(value));
}

void BlueService::outRunEightColorState(int value) {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    appendCommand(new QVSetEightColorCommand(value));
}

void BlueService::restoreFacetoyMode(int value) {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    appendCommand(new QVSyestemControlCommand(value));
}

void BlueService::GetPIDCallfunc() {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    appendCommand(new QVGetPIDCommand());
}
