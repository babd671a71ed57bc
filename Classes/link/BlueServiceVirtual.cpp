// The registration commands the sensor screens drive: register or add sensors, the
// mode switch and state requests of the registration, and the register table's reset.
// Each command waits in the command queue for its idle frame.
#include "link/BlueService.h"

#include "link/commands/QVNewSensorsCommand.h"
#include "link/commands/QVProgrommerCommand.h"
#include "link/commands/QVRegisterCommand.h"
#include "link/commands/QVSensorStateRequestCommand.h"

void BlueService::virtualSensorSwitchStateCallfunc(int mode) {
    m_SendType = SendTypeRegistration;
    appendCommand(new QVProgrommerCommand(mode));
}

void BlueService::virtualSensorRegister(std::string /*text*/) {
    m_VirSumFunc = RegistrationRegister;
    m_SensorAddNum = RegistrationRegister;
    m_SendType = SendTypeRegistration;
    appendCommand(new QVRegisterCommand());
}

void BlueService::virtualSensorAddtional(std::string /*text*/) {
    m_VirSumFunc = RegistrationAddSensors;
    m_SensorAddNum = RegistrationAddSensors;
    m_SendType = SendTypeRegistration;
    appendCommand(new QVNewSensorsCommand());
}

void BlueService::virtualSensorSearch(int a, int b, int c) {
    m_SendType = SendTypeRegistration;
    appendCommand(new QVSensorStateRequestCommand(a, b, c));
}

void BlueService::virtualSensorRequestCall(int a, int b, int c) {
    m_SendType = SendTypeRegistration;
    appendCommand(new QVSensorStateRequestCommand(a, b, c));
}

void BlueService::SensorStateRequestCallfunc(int a, int b) {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    appendCommand(new QVSensorStateRequestCommand(a, b, b));
}

void BlueService::clearSensorVec() {
    m_SensorAddNum = RegistrationNotAsked;
    m_RegisterTable.clear();
}
