#pragma once

// Kind of a controller frame, decoded from its header bytes 1 to 3.
// 36, 37, 47, 58 and 59 are never used. 15 and 46 are only recorded by the
// commands that build those frames; the decoder never yields them.
enum QVCommandType : int {
    eStateStartCommand = 0,
    eStateEndCommand = 1,
    eStateFileDataCommand = 2,
    eStateUpdateQueryCommand = 3,
    eStateResponceQueryCommand = 4,
    eStateSystemMessageCommand = 5,
    eStateDeviceStateCommand = 6,
    eStateConnectCommand = 7,
    eStateFirmwareVersionCommand = 8,
    eStateSoundVersionCommand = 9,
    eStateNullCommand = 10,  // the controller's idle frame; paces every send queue
    eStateDeviceSnCommand = 11,
    eStateProgrommerCommand = 12,
    eStateResumSwitchCommand = 13,
    eStateRequestVirtualSensorCommand = 14,  // phone-value request
    eStateVirtualSensorCommand = 15,
    eStateRockerCommand = 16,
    eStateFrame020201Command = 17,
    eStateFireVolumeCommand = 18,
    eStateFrame020203Command = 19,
    eStateVolumeCommand = 20,
    eStateOutRunCardCommand = 21,
    eStateValueSwitchCommand = 22,
    eStateGesturesCommand = 23,
    eStateSendChoiceCommand = 24,
    eStateSyestemControlCommand = 25,
    eStateFrame020503Command = 26,
    eStateFrame020504Command = 27,
    eStateSensorStateCommand = 28,
    eStateSteeringGearStateCommand = 29,
    eStateSensorStateRequestCommand = 30,
    eStateCardUpdateCommand = 31,
    eStateCardWorkingCommand = 32,
    eStateTemplateCardUpdateCommand = 33,
    eStateSendregistyCommand = 34,  // sensor registration report
    eStateRemoveSensorCommand = 35,
    eStateMotorCubeCommand = 38,
    eStateAngleFinishCommand = 39,
    eStateRegisterCommand = 40,
    eStateNewSensorsCommand = 41,
    eStateCailbrationMessageCommand = 42,
    eStateResponceCailbrationCommand = 43,
    eStateFrame080100Command = 44,
    eStateFrame080101Command = 45,
    eStateMesseageResultCommand = 46,
    eStateUnknownCommand = 48,  // any header the decoder does not know
    eStateGetPIDCommand = 49,
    eStateResponsePIDCommand = 50,
    eStateSetAnglePCommand = 51,
    eStateSetAngleDCommand = 52,
    eStateSetSpeedPCommand = 53,
    eStateSetSpeedICommand = 54,
    eStateSavePIDCommand = 55,
    eStateSetHeartAngleCommand = 56,
    eStateSetSpeedCommand = 57,
    eStateCallbackValueCommand = 60,  // variable report of a running program
};
