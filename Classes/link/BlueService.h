#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSceneManager.h"
#include "engine/Node.h"
#include "link/records/Sensor.h"
#include "link/cubestr.h"
#include "link/records/firmWare.h"
#include "link/LinkPrompt.h"
#include "link/commands/QVCommand.h"
#include "link/commands/QVCommandType.h"

class BluePlugin;
class LayerMask;
class ProgressLayer;  // a screen of a higher room: only the type of ProLayer
class QVRockerCommand;
class QVVolumeCommand;
class TimeCommands;

namespace engine {
class EventCustom;
}

// Battery display kind the controller selects with its mode reports 6 and 13.
enum voltageDisplayType : int {
    VoltageDisplayFollows = 0,     // after mode 6
    VoltageDisplayNeverRises = 1,  // after mode 13; the reset value
};

enum BluetoothConnectStatus : int {
    BluetoothStatusInitial = 100,
    BluetoothStatusDisconnectAsked = 107,
};

// Game-pad joystick mode.
enum handleState : int {
    HandleJoystickOn = 0,
    HandleJoystickOff = 1,
};

enum disconnectState : int {
    DisconnectAnnounced = 0,  // "deviceDisconnected" is raised
    DisconnectSilent = 1,     // the next disconnection raises only "deviceAllDisconnected"
};

// Which pump answers the controller's frames. Values without a name have no pump.
enum messageSendType : int {
    SendTypeCommands = 0,
    SendTypeFileTransfer = 2,
    SendTypeImageDisplay = 3,
    SendTypeRegistration = 5,
    SendTypeProgramDownload = 6,
    SendTypeRawFile = 7,
    SendTypeWorkingProgram = 9,
    SendTypeCube = 10,
};

// How the last firmware or voice-library transfer stands. It is in flight from its start
// until the controller's answers end it (done) or it cannot go on (failed: given up, cut by
// the link, or a file the controller reported failed), whichever pump has the idle frames.
enum class TransferState : int { Idle, InFlight, Done, Failed };

// Which dispatch received frames go to.
enum updateFirmStateType : int {
    UpdateStateSensorFirmware = 0,
    UpdateStateNormal = 1,
};

// What a registration exchange is doing (VirSumFunc; SensorAddNum shows the same number
// to the sensor screens). The fields stay ints: the exchange reads any value it is given,
// and those named here are the ones it acts on.
enum RegistrationAction : int {
    RegistrationNotAsked = -1,  // SensorAddNum only: no request since the reset or clearSensorVec
    RegistrationNone = 0,
    RegistrationAddSensors = 1,    // the controller reports its new sensors
    RegistrationRegister = 2,      // the controller reports every sensor
    RegistrationKeepListed = 3,    // the table sent names the sensors to keep
    RegistrationRemoveListed = 4,  // the table sent names the sensors to remove
};

// Byte 4 of the controller's error frame (01 04 00), the codes the link acts on. Every
// code but ErrorCodeDone means that what was being sent did not go through.
enum ErrorFrameCode : int {
    ErrorCodeFailed = 4,
    ErrorCodeDone = 5,
    ErrorCodeWrongSocket = 8,  // with b5 0xCA, b6 0 and b7 ErrorAboutNothing: a device in the wrong socket
};

// Byte 7 of the same frame: which exchange the code answers.
enum ErrorFrameSubject : int {
    ErrorAboutNothing = 0,
    ErrorAboutSelfTest = 2,      // the update the controller tries at power-on
    ErrorAboutSensorTable = 4,   // the keep or remove table (by VirSumFunc)
    ErrorAboutRegistration = 5,  // the register request
};

// The end-of-update dialogs of firmwarePop. Its kind stays an int: any other value shows none.
enum FirmwarePopKind : int {
    FirmwarePopDisconnected = 0,  // "Re-connect" opens the connection panel
    FirmwarePopCompleted = 1,     // "OK" opens the update list
    FirmwarePopDataError = 2,     // "OK" opens the update screen of the target
};

// Size of the data frames of a file transfer.
enum UpdateFirmSendType : int {
    UpdateFirmFrames20 = 0,
    UpdateFirmFrames200 = 1,
};

// What "LeftNumMessage" carries: the count of file frames still to go (a sensor update
// counts its progress steps down in it), raised and read as this one type.
using LeftNumCount = std::int32_t;

// The named events of the link, in the order they are created.
enum class LinkEvent : int {
    DeviceSpeedInfo,
    DeviceSpeedInfo1,
    FoundedDeviceChange,
    DeviceConnected,
    DeviceShakeHandle,
    DeviceDisconnected,
    DeviceAllDisconnected,
    DeviceConnectedFailed,
    DeviceVoltage,
    LineDrawMoved,
    ErrorMessgae,
    LeftNumMessage,
    ChargingModeEvent,
    BlueNameEvent,
    QueryResult,
    CorrectionSix,
    ModeSwitch,
    RequestPID,
    RequestRegistEnd,
    Count
};

// One get/set pair of the link state, getter first. Getters of texts, lists and
// records return copies; setters replace the whole value.
#define KIT_LINK_FIELD(Type, Name, ...)                 \
protected:                                              \
    Type m_##Name{__VA_ARGS__};                         \
                                                        \
public:                                                 \
    virtual Type get##Name() const { return m_##Name; } \
    virtual void set##Name(Type value) { m_##Name = std::move(value); }

// The app's link to the robot's main controller: link state, named events,
// scanning and connecting, reassembly and dispatch of received frames, and the
// send queues that the controller's idle frame (55 01 02 00) paces. Operations
// only queue frames; exactly one leaves per idle frame, from the pump that the
// send type names. One instance for the whole run, created on the engine
// thread; only the handle state and the byte-received state may be touched from
// other threads.
class BlueService : public engine::Node {
public:
    using Frame = QVFrame;
    using ByteArray = std::vector<unsigned char>;

    static constexpr int kFrameSize = 20;
    static constexpr int kLongFrameSize = 200;
    static constexpr float kTickInterval = 1.0f;

    // What the link asks of the rooms above it (the programming store, the card editor,
    // the server client, the connection panels, the title bar, the dialogs); the composition
    // root sets these when the library loads. Kept across destroyInstance. Engine thread.
    struct Hooks {
        // The sensor registers the program being downloaded uses.
        std::function<std::vector<int>()> programSensorRegisters;
        // A running program's value report and its request for a phone value.
        std::function<void(unsigned char* frame)> programValueReported;
        std::function<void(unsigned char* frame)> programAsksPhoneValue;
        // The controller left card mode: the card editor's items untoggle.
        std::function<void()> cardModeLeft;
        // The controller reported its versions: the firmware list is asked for.
        std::function<void()> askFirmwareList;
        // The controller's serial number arrived: the server records it.
        std::function<void()> reportSerialNumber;
        // A found device goes to the open device list, else to the open automatic connection
        // panel; each answers false when its screen is not open.
        std::function<bool(std::string address)> showInDeviceList;
        std::function<bool(std::string address)> showInAutoConnect;
        // The controller reported a device in the wrong socket: the title bar prompts.
        std::function<void()> wrongSocketReported;
        // The link's dialogs (not connected, the end of an update, a sensor update's
        // outcome), put up over the running scene; the dialog shown, or null.
        std::function<engine::Node*(LinkPrompt prompt)> showPrompt;
        // The progress overlay of a sensor firmware update, showing these tip lines.
        std::function<engine::Node*(std::string tipText, int lineCount)> sensorProgress;
    };
    static Hooks& hooks();

    // The service, created (and initialised) on the first call. Engine thread.
    static BlueService* getInstance();
    // The service when it exists, else null; safe on any thread.
    static BlueService* existingInstance();
    // Ends the service; the next getInstance makes a fresh one (a new run, in tests). Engine
    // thread, with no other thread delivering bytes.
    static void destroyInstance();
    static const char* eventName(LinkEvent event);

    bool init() override;

    // ---- Link state, in slot order ----
    KIT_LINK_FIELD(bool, IsConnected, false)
    KIT_LINK_FIELD(bool, IsShakeHands, false)
    KIT_LINK_FIELD(bool, IsGPSDataInit, false)
    KIT_LINK_FIELD(bool, IsSoundData, false)
    KIT_LINK_FIELD(bool, IsLightData, false)
    KIT_LINK_FIELD(bool, BIsStartUpdateFirming, false)
    KIT_LINK_FIELD(int, NullMsg, 0)
    KIT_LINK_FIELD(std::string, DeviceSnMessage)
    // A serial number read whole: "error" stands for a frame that did not give one.
    bool knowsSerialNumber() const {
        return !m_DeviceSnMessage.empty() && m_DeviceSnMessage != kNoSerialNumber;
    }
    static constexpr const char* kNoSerialNumber = "error";
    KIT_LINK_FIELD(std::string, ReSaveID)
    KIT_LINK_FIELD(std::string, ReSaveName)
    KIT_LINK_FIELD(double, VoltageRatio, 0.0)
    KIT_LINK_FIELD(int, Voltage, 0)
    KIT_LINK_FIELD(bool, IsAccordingVoltage, false)
    KIT_LINK_FIELD(voltageDisplayType, voltageType, VoltageDisplayFollows)
    KIT_LINK_FIELD(int, Prevoltage, 0)
    KIT_LINK_FIELD(BluetoothConnectStatus, CurStatusOfBluetooth, BluetoothStatusInitial)

public:
    // Atomic: written by the game pad's mode natives on a Java thread. The value lives for the
    // whole process, so a switch that comes before the service exists is what the service finds.
    virtual handleState getHandleState() const { return loadHandleState(); }
    virtual void setHandleState(handleState value) { storeHandleState(value); }
    static handleState loadHandleState();
    static void storeHandleState(handleState value);

    KIT_LINK_FIELD(disconnectState, DisconnectState, DisconnectAnnounced)
    KIT_LINK_FIELD(messageSendType, SendType, SendTypeCommands)
    // The rocker frame last queued by move or tankTrack; not owned.
    KIT_LINK_FIELD(QVRockerCommand*, MoveMessage, nullptr)
    KIT_LINK_FIELD(int, SpeedInfo, 0)
    // The volume frame last queued; not owned.
    KIT_LINK_FIELD(QVVolumeCommand*, VolumeMessage, nullptr)
    KIT_LINK_FIELD(Sensor, SensorStruct)
    KIT_LINK_FIELD(std::vector<Sensor>, RegisterTable)
    KIT_LINK_FIELD(std::vector<Sensor>, RegisterTableForever)
    KIT_LINK_FIELD(std::vector<Sensor>, saveSensorTable)
    // A RegistrationAction: the last registration request sent.
    KIT_LINK_FIELD(int, SensorAddNum, RegistrationNone)
    KIT_LINK_FIELD(Sensor, Sensor)
    KIT_LINK_FIELD(int, FireQueryResult, 0)
    KIT_LINK_FIELD(int, FirmwareRusult, 0)
    KIT_LINK_FIELD(int, SwitchNum, 0)
    KIT_LINK_FIELD(int, FileIsDown, 0)
    KIT_LINK_FIELD(std::string, FirmWareName)
    KIT_LINK_FIELD(bool, DrawLineName, false)
    KIT_LINK_FIELD(std::vector<ByteArray>, RegisterCard)
    KIT_LINK_FIELD(std::vector<std::string>, FirmwareNameID)
    KIT_LINK_FIELD(int, FirmVersion, 0)
    KIT_LINK_FIELD(int, VolueVersion, 0)
    KIT_LINK_FIELD(int, MaxNum, 0)
    KIT_LINK_FIELD(bool, IsPronMove, false)
    KIT_LINK_FIELD(bool, IsScroll, false)
    KIT_LINK_FIELD(std::string, VersionFirmStr)
    KIT_LINK_FIELD(std::string, VersionFirmStrCC)
    KIT_LINK_FIELD(std::string, VersionFirmStrVoice)
    KIT_LINK_FIELD(std::string, VersionFirmStrBalance)
    KIT_LINK_FIELD(std::string, VersionSoundStr)
    // Limit of the silence counter in seconds.
    KIT_LINK_FIELD(float, TimeoutHanglling, 0.0f)
    KIT_LINK_FIELD(double, RobotVolumes, 0.0)
    KIT_LINK_FIELD(updateFirmStateType, UpdateAllStateType, UpdateStateNormal)
    KIT_LINK_FIELD(std::vector<cubestr>, CubeStructVec)
    KIT_LINK_FIELD(bool, IsHangleState, false)
    KIT_LINK_FIELD(bool, IsRobotMove, false)
    KIT_LINK_FIELD(UpdateFirmSendType, eUpdateFirmSendType, UpdateFirmFrames20)
    KIT_LINK_FIELD(std::vector<ByteArray>, FileContent)
    KIT_LINK_FIELD(int, IsSendStartData, 0)
    KIT_LINK_FIELD(int, IsNewVersion, 0)
    KIT_LINK_FIELD(std::vector<firmWare>, FirmwareStructVersion)
    KIT_LINK_FIELD(std::vector<firmWare>, FirmwareStruct)
    KIT_LINK_FIELD(int, VolueFirmware, 0)
    KIT_LINK_FIELD(int, StateChiose, 0)
    KIT_LINK_FIELD(int, Offline, 0)
    // A RegistrationAction.
    KIT_LINK_FIELD(int, VirSumFunc, RegistrationNone)
    KIT_LINK_FIELD(bool, SaveSecusss, false)
    KIT_LINK_FIELD(bool, RemoveSaveSecusss, false)
    KIT_LINK_FIELD(bool, RemainSaveSecusss, false)
    KIT_LINK_FIELD(int, RemoveIntSaveSecusss, 0)
    KIT_LINK_FIELD(int, RemainIntSaveSecusss, 0)
    KIT_LINK_FIELD(int, SensorSendedCommandSum, 0)
    KIT_LINK_FIELD(int, SensorSaveCommandSum, 0)
    KIT_LINK_FIELD(bool, RegisterSecuss, false)
    KIT_LINK_FIELD(bool, IsEndData, false)
    KIT_LINK_FIELD(unsigned char*, szBufFile, nullptr)
    KIT_LINK_FIELD(LeftNumCount, ICurSersonCount, 0)

protected:
    std::atomic<int> m_ByteReceivedState{0};

public:
    // Atomic: read by the Java part on its own thread.
    virtual int getByteReceivedState() const { return m_ByteReceivedState.load(); }
    virtual void setByteReceivedState(int value) { m_ByteReceivedState.store(value); }

    KIT_LINK_FIELD(eGameState, CurSceneState, StateNone)
    // Progress overlay of a running transfer; not owned.
    KIT_LINK_FIELD(ProgressLayer*, ProLayer, nullptr)
    KIT_LINK_FIELD(bool, GUJIANGENGXIN, false)
    KIT_LINK_FIELD(int, Bluemodel, 0)

public:
    // ---- Life cycle ----
    // Back to the disconnected state: flags, lists and queues (see the source
    // for what it keeps).
    void resetVariable();
    // The service tick, every second: the silence counter and the found devices.
    void blueUpdate(float dt);
    // Empties the command queue and the file queue.
    void freeMemory();
    void freeMemory(std::vector<ByteArray>& list);
    // Releases every command of the list and empties it.
    void freeMemory(std::vector<QVCommand*>& list);
    // Raises "lineDrawMoved".
    void setCustomCallBackfun();

    // ---- Scan, connect, disconnect ----
    void scan();
    void stopScan();
    void connect(std::string address);
    void resumeConnect(std::string address);
    // Asks the Java part to disconnect when connected.
    void disconnect();
    // Closes the adapter's connection; the link counts as down at once, no event.
    void bluetoothClose();
    bool isBluetoothEnable();
    void enableBluetooth();
    // Writes one 20-byte frame at once, outside the queues.
    void sendBytes(const unsigned char* frame);
    void delayTimesendBytes(float seconds, const unsigned char* frame);
    // True when hands are shaken; otherwise warns and offers the connection panel.
    bool isBlueConnectAndNotice();

    // Callbacks of the Java part (posted to the engine thread).
    void foundedDeviceChanged(std::string device);
    void deviceConnected(std::string first, std::string second);
    // Writes the handshake frame at once.
    void shakeHandsCallfun(int value);
    void deviceConnectedFailed();
    void deviceDisconnected();
    void deviceVoltageChanged(double value);
    void deviceBluetoothState(int state);
    void deviceChargingMode(voltageDisplayType kind);
    void deviceShakeHandle();

    // ---- Reception ----
    // One delivery of any length; every complete valid frame in it is accepted
    // in stream order, a partial frame at its end waits for the next delivery.
    void bytesReceived(const unsigned char* bytes, int length);
    // Start byte, end byte and checksum of 20 bytes; logs a mismatch.
    bool checkOXR(const unsigned char* frame);
    // The accept step for one valid frame.
    void checkFinishBytes(const unsigned char* frame);
    void printMessage(const std::string& title, const unsigned char* frame, bool show);

    // ---- Dispatch ----
    void bytesReceivedCallfun(const unsigned char* frame);
    void bytesReceivedSensorCallfun(const unsigned char* frame);

    // ---- Pumps and queues ----
    void singleMessageCallFun(const unsigned char* frame, QVCommandType type);
    void groupMessageCallFun(const unsigned char* frame, QVCommandType type);
    void otherMessageCallfun(const unsigned char* frame, QVCommandType type);
    void cardWorkingCallFun(const unsigned char* frame, QVCommandType type);
    // Puts one eight-value rocker frame into the rocker slot.
    void moveSuvStrAndMotor(int a, int b, int c, int d, int e, int f, int g, int h);
    void clearCommandVector();
    // Appends a 20- or 200-byte frame to the file queue (file transfers and the
    // cube); frames of any other length are refused.
    bool appendFileFrame(ByteArray frame);

    // ---- Mode switches and motion (nothing before the handshake) ----
    void SwitchState(int mode);
    // Replaces the joystick value still waiting, if any.
    void move(int x, int y, bool invertX, bool invertY);
    void move1(int x, int y);
    void voiceControl(int x, int y);
    void moveAllStop(int x, int y);
    // The all-stop pair: 0x80 in bytes 4, 5 and 6 of the rocker frame, every channel at its
    // centre. Not 32768, whose low byte 0 would drive a channel at full value.
    static constexpr int kAllStopFirst = 128;
    static constexpr int kAllStopSecond = 0x8080;
    // moveAllStop with the all-stop pair: how the screens, the game pad and the app going to
    // the background stop the robot.
    void allStop() { moveAllStop(kAllStopFirst, kAllStopSecond); }
    void tankTrack(int x, int y);
    void MovedSteeringControl(int first, int second, float angle);
    void moveSuv(int x, int y);
    void moveSuvStrAndMotor(int a, int b, int c, int d, int e, int f, int g, float angle);
    void moveSuvStrAndMotorCustomJoy(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j);
    void moveRockerTest();

    // ---- Robot configuration commands (BlueServiceSettings.cpp) ----
    // Each queues one frame with send type 0; nothing before the handshake. Arguments
    // travel as their low 8 bits.
    void chooseMachine(int kind);
    void restoreFacetoyMode(int value);
    // b6 is the low byte of c / 256 (truncated toward zero), b7 the low byte of c.
    void CubeRotateCallfunc(int a, int b, int c);
    void GetPIDCallfunc();
    void SetAngleAPCallfunc(int a, int b, int c);
    void SetAngleADCallfunc(int a, int b, int c);
    void SetSpeedSPCallfunc(int a, int b, int c);
    void SetSpeedSICallfunc(int a, int b, int c);
    void SetPIDCallfunc(int value);
    void SetHeartAngleCallfunc(int a, int b, int c);
    void SetSpeedCallfunc(int a, int b, int c);
    void CalibrationCallfunc(int a, int b);
    void fireVolumeMoveCallfunc(int value);
    // Only while the command queue is empty; 0 to 15, any other value sends 0; the frame is
    // also kept as VolumeMessage.
    void volumeCallfunc(int volume);
    void outRunCardCallfunc(int value);
    // The value goes in byte 5.
    void outRunSlaveState(int value);
    void outRunEightColorState(int value);
    void speechCallfunc(int value);
    // The joystick's centre, then the fire frame and three rocker frames (b and c unused).
    void fireVolumeCallfunc(int value, int b, int c);
    // Send type 3 and a fresh command queue: a start, one frame per full row of eight
    // values, an end; values past the last full row are not sent.
    void ImagedisplayCallfun(const std::vector<int>& values);
    // Send type 10: one cube frame per move, each after the controller reported the last done.
    void CubeReduction(const std::vector<cubestr>& moves);

    // ---- Registration and virtual sensors ----
    // The six-entry (8C 8D 8E 92 93 94), respectively five-entry, virtual-sensor table.
    void VirtualCallfun();
    void virtualSensorCallfun();
    void saveRegistInformationRemain(const std::vector<Sensor>& list, std::string text);
    void saveRegistInformationRemove(const std::vector<Sensor>& list, std::string text);
    // Builds the register table from the sensors' report bytes.
    void saveRegistInformation(const std::vector<Sensor>& list, std::string text);
    void GroupMessageVirtualCallfun(const unsigned char* frame, QVCommandType type);
    // Sensor battery percentages 0-100 (curve A, curve B, by sensor type).
    int getSenSorVoltage(int raw, double divisor);
    int getSenSorVoltage2(int raw, double divisor);
    int getSensorVoltageByType(int high, int low, const std::string& typeText);

    // ---- Registration commands the sensor screens drive (BlueServiceVirtual.cpp) ----
    // Each sets send type 5 (the state request: 0) and queues one frame; the texts are
    // not used.
    void virtualSensorSwitchStateCallfunc(int mode);
    // Register (05 01 00): VirSumFunc and SensorAddNum RegistrationRegister.
    void virtualSensorRegister(std::string text);
    // Add new sensors (05 02 00): VirSumFunc and SensorAddNum RegistrationAddSensors.
    void virtualSensorAddtional(std::string text);
    // Sensor state request 02 06 01 with a, b, 0, c.
    void virtualSensorSearch(int a, int b, int c);
    void virtualSensorRequestCall(int a, int b, int c);
    // Only once hands are shaken: the request (a, b, b) with send type 0.
    void SensorStateRequestCallfunc(int a, int b);
    // SensorAddNum RegistrationNotAsked and an empty register table.
    void clearSensorVec();
    // ---- end of the registration commands ----

    // ---- Transfers used by the dispatch ----
    // Cuts the head of the file queue into ten pieces and starts their timer.
    void newByteMessage();
    void updateFirmDelay2(float dt);
    void printFirm(const unsigned char* frame);
    void CubeSendCallfun(const cubestr& move);
    void CubeReductionCallFun(const unsigned char* frame, QVCommandType type);
    // A new frame (new[], the caller deletes it) from 4 header and 14 payload
    // bytes, with its checksum and end byte; null when either is missing.
    unsigned char* getCompositeCWSMessage(const unsigned char* header, const unsigned char* payload);
    // Ends a sensor firmware update: the outcome dialog, mode 1, normal dispatch.
    void updateSonserNote(std::string text);
    void deleteSonserProgressLayer();

    // ---- Phone values, time, helpers ----
    std::string soundSend(std::string key);
    void stopSoundSend();
    std::string lightSend(std::string key);
    std::string gpslongitude(std::string key);
    std::string gpslatitude(std::string key);
    bool isAudioEnable();
    void settingAuidoEnable();
    bool isLocationEnable();
    void settingLocationEnable();
    void showToast(std::string text);
    int getLiuHaiPixel();
    int getTimeHour();
    int getTimeMin();
    int getTimeSec();
    std::string getTime();
    // Creates the folder when missing, then has the Java part unpack into it.
    void unzip(const std::string& zipPath, const std::string& folder);
    bool removeDirectory(const std::string& path);
    static void split(const std::string& text, const std::string& separators,
                      std::vector<std::string>& pieces);
    static std::vector<std::string> split_s(const std::string& text, const std::string& separator);

    // ---- Read-only views for screens and checks ----
    std::vector<std::string> getFoundDevices() const { return foundDevices_; }
    std::vector<unsigned char> getReceiveBuffer() const;
    float getSilenceSeconds() const { return silenceSeconds_; }
    std::size_t getCommandQueueSize() const { return commandQueue_.size(); }
    std::vector<Frame> getCommandQueueFrames() const;
    const TimeCommands* getSteeringSlot() const { return steeringSlot_.get(); }
    const TimeCommands* getDriveSlot() const { return driveSlot_.get(); }
    std::size_t getFileQueueSize() const { return fileQueue_.size(); }
    std::size_t getChunkQueueSize() const { return chunkQueue_.size(); }
    std::size_t getRegisterTableQueueSize() const { return registerTableQueue_.size(); }
    std::vector<Frame> getProgramQueueFrames() const {
        return std::vector<Frame>(programQueue_.begin(), programQueue_.end());
    }
    BluePlugin* getPlugin() const { return plugin_; }

protected:
    BlueService();
    ~BlueService() override;

private:
    void raise(LinkEvent event);
    void raise(LinkEvent event, void* userData);
    void writeFrame(const Frame& frame);
    void writeCommand(const QVCommand* command);
    void runPump(const unsigned char* frame, QVCommandType type);
    void fileTransferPump(const unsigned char* frame, QVCommandType type);
    void acceptCandidate(const unsigned char* frame);
    // Command queue helpers; the queue owns one reference of each command.
    void appendCommand(QVCommand* command);
    void replaceWaitingDrive(QVCommand* command);
    template <typename Command, typename... Args>
    Command* queueSetting(Args... args);
    QVCommand* takeHeadCommand();
    // A command of the queue is being destroyed: no pointer may name it any more.
    void forgetCommand(const QVCommand* command);
    void dropSlots();
    // The slots, the combined rocker frame and the working-program frames.
    void dropWaitingDrives();
    void writeFileHead();

    // Dispatch pieces.
    void handleErrorFrame(const unsigned char* frame);
    void handleSettingsReport(const unsigned char* frame);
    void handleVersions(const unsigned char* frame);
    void handleSoundVersion(const unsigned char* frame);
    void handleSerialNumber(const unsigned char* frame);
    void handleModeReply(const unsigned char* frame);
    void handleLiveValues(const unsigned char* frame);
    void handleSensorAdded(const unsigned char* frame);
    void handlePidReply(const unsigned char* frame);
    void handleRegisterStart();
    void handleRegisterEnd();
    void moveToNextFirmwareQuery();
    void sensorUpdateIdle();
    void sensorUpdateNote(const unsigned char* frame, QVCommandType type);
    void sensorUpdatePercentTick(float dt);
    void appendVirtualTable(const unsigned char* registers, int count);

    static std::string versionRule(unsigned char low, unsigned char high);

    BluePlugin* plugin_ = nullptr;  // retained
    std::array<engine::EventCustom*, static_cast<std::size_t>(LinkEvent::Count)> events_{};

    std::vector<std::string> foundDevices_;
    std::array<unsigned char, kFrameSize> rxBuffer_{};
    std::size_t rxSize_ = 0;
    // How many of the held bytes belong to a frame already taken: a frame may still start
    // among them (the taken one may have been random bytes that passed the checks), but
    // they are not reported as waiting.
    std::size_t rxTakenBytes_ = 0;
    float silenceSeconds_ = 0.0f;

    std::deque<QVCommand*> commandQueue_;
    // The move or tankTrack frame still in the command queue, so a newer joystick
    // value replaces it instead of growing the queue.
    QVCommand* pendingDrive_ = nullptr;
    std::unique_ptr<TimeCommands> steeringSlot_;
    std::unique_ptr<TimeCommands> driveSlot_;
    QVRockerCommand* rockerSlot_ = nullptr;
    std::deque<ByteArray> fileQueue_;
    std::deque<Frame> chunkQueue_;
    // Frames of a program download, sent in send type 6.
    std::deque<Frame> programQueue_;
    std::deque<Frame> workingProgramQueue_;
    std::deque<Frame> registerTableQueue_;
    int failedPieceWrites_ = 0;

    // ==== Program download, run and stop (BlueServiceProgram.cpp) ====
public:
    using Instruction = std::array<unsigned char, 14>;
    using Payload = std::array<unsigned char, 14>;

    // Keeps its own copy of the instructions (14 bytes each, statement order),
    // marks a program as running and asks the controller for download mode
    // (12); the download follows the controller's confirmation. A list with a
    // missing (null) instruction is refused: false, nothing asked.
    bool runProgram(const std::vector<unsigned char*>& instructions);
    // The controller confirmed mode 12: queues the kept program and the
    // registers of the used sensors, and sets send type 6. Only once per
    // runProgram; a confirmation nobody asked for sends nothing.
    void cardUpdateSwitchStateCallFun(int mode);
    // Send-type-6 pump: variable reports and phone-value requests are answered
    // at once; each idle frame sends the next program frame, and the last one
    // raises "FinishCardByteCommand".
    void cardUpdateCallFun(const unsigned char* frame, QVCommandType type);
    // Drops the file and program queues and the kept program, then mode 11.
    void stopProgram();
    void runCardUpdateProgram(const std::vector<Instruction>& instructions);
    void runCardWorkingSensorProgram(const std::vector<int>& registers);
    std::vector<Frame> getCompisteCardWorkingSensorMessage(const std::vector<int>& registers);
    // The register payload of the first listed sensor whose report names the
    // register; none when no sensor does.
    std::optional<Payload> getCardsRegister(int reg);
    // A new instruction frame (delete[] by the caller); null for null input.
    unsigned char* getCompositeMessage(const unsigned char* instruction);
    // Appends the fixed recovery program as one instruction group.
    void cardUpdateRecoveryMaster();
    std::vector<ByteArray> getRegisgerAlls() const;
    void clearAllVecBYTE();
    // The link went or starts over: what was not sent is dropped, never sent
    // later, and the run's send type ends.
    void resetProgramDownload();
    // The controller refused the download (an error frame while it goes): what is left of it is
    // dropped, so it is never reported finished.
    void abandonProgramDownload();
    // Asks again for the download mode the controller has not confirmed, a few times, then
    // gives the download up. Called by the link's tick.
    void checkDownloadModeWait(float dt);
    static constexpr float kModeConfirmSeconds = 3.0f;
    static constexpr int kModeRequestLimit = 3;
    // A download that sends no frame for this long (the controller fell silent) is given up.
    static constexpr float kDownloadStallSeconds = 5.0f;
    std::size_t getProgramQueueSize() const { return programQueue_.size(); }
    // Each runProgram is numbered; the number stays "held" from the last frame of its
    // download until another program is sent, a download fails or the link goes.
    std::uint64_t getProgramSerial() const { return programSerial_; }
    bool controllerHoldsProgram(std::uint64_t serial) const { return serial != 0 && landedSerial_ == serial; }

private:
    void clearProgramQueue();
    // Every way a download ends unfinished: nothing more is sent, nothing is reported finished
    // and no program is marked running.
    void endProgramDownload();
    // The same, and a later confirmation sends nothing: the controller fell silent.
    void giveUpProgramDownload();

    std::vector<Instruction> programToDownload_;
    // The link holds a program copy (an empty program is one too): every mode-12 confirmation
    // builds the download from it until stopProgram or the end of the link drops it.
    bool programHeld_ = false;
    // A download-mode request is out and not confirmed yet.
    bool awaitingDownloadMode_ = false;
    // The confirmed download's frames are not all sent yet.
    bool downloadInFlight_ = false;
    int modeRequests_ = 0;
    float modeWaitSeconds_ = 0.0f;
    float downloadStallSeconds_ = 0.0f;
    std::uint64_t programSerial_ = 0;
    std::uint64_t landedSerial_ = 0;
    void checkDownloadProgress(float dt);
    // ==== end of program download ====

    // ==== Firmware and voice-library transfer (BlueServiceTransfer.cpp) ====
public:
    // What is sent: 1 controller firmware (files in "sensor/"), 2 voice library ("sound/").
    static constexpr int kSendFirmware = 1;
    static constexpr int kSendVoiceLibrary = 2;
    // A transfer that moves nothing for this long (no frame out, no reply in) is given up.
    static constexpr float kTransferQuietSeconds = 10.0f;
    static constexpr float kUpdateFileDelay = 3.0f;
    static constexpr float kPieceInterval = 0.02f;
    // Timer keys: the one-shot wait before a file's data, the pieces of a 200-byte frame.
    static constexpr const char* kUpdateFileKey = "updateFile";
    static constexpr const char* kPieceKey = "newByteMessage";

    // Replaces the files to send with `list` and asks the controller about the first one.
    // Every file of the list must exist in its folder, be non-empty and have a plain name;
    // otherwise nothing is sent and the data-error pop-up shows (an empty list sends nothing).
    // True when the files were taken.
    bool firmwareStringNameCallfunc(const std::vector<firmWare>& list, int what);
    std::vector<firmWare> getFirmwareData(const std::vector<firmWare>& list);
    // Keeps, as the list that is only queried, the entries whose id no file to send has.
    std::vector<firmWare> getVoliceLibraryData(const std::vector<firmWare>& list);
    void updateFirmQueryCallfun(const std::string& id, int what);
    // The controller-firmware query for kind "1", "2" or "3".
    void updateFirmQueryCallfun(const std::string& id);
    // Send-type-2 pump: update-query replies and idle frames.
    void FileMessageFirmwareCallfun(const unsigned char* frame, QVCommandType type);
    void addFirmStartCallfuc(const firmWare& entry, int what);
    // The data and end frames of the current file, 3.0 s after its start frame left.
    void updateFile(float dt, int what);
    void addFirmFileCallfuc(const firmWare& entry, int what);
    void addFirmEndCallfuc(const firmWare& entry, int what);
    // 2, group, device, file number, file size (-1 when it cannot be read).
    std::array<int, 5> getStartEndPara(const firmWare& entry, int what);
    void FirwareUpdateSwitchStateCallfunc(int mode);
    void clearFirmCommandBegin();
    // The alternative pump (transfer path 2), which sends a whole file without the wait.
    void FileMessageFirmwareNewCallfun(const unsigned char* frame, QVCommandType type);
    void updateFirmwareCallfun(const firmWare& entry, int what);
    void receiveNullSendData();
    // A transfer is in flight: the link's tick gives it up when nothing moves for
    // kTransferQuietSeconds, also when something else took the idle frames from its pump.
    bool isTransferPending() const { return transferState_ == TransferState::InFlight; }
    TransferState getTransferState() const { return transferState_; }
    void checkTransferWait(float dt);

    // ==== Transfer files, versions and update pop-ups (BlueServiceFiles.cpp) ====
    // Empties FileContent and cuts the file at writable folder + name into data frames of
    // the current send size (14 or 194 file bytes each, the last zero-padded).
    void getFileBinaryDataContent(const std::string& name);
    long getFileByteSizess(const std::string& path);
    long file_size(const std::string& path);
    int getZuFromFiless(const std::string& path);
    // Up to 40 hexadecimal digits into a new 20-byte buffer (delete[] by the caller).
    unsigned char* getHexFun(const std::string& text);
    bool checkHexfromByte(const unsigned char* frame);
    // The resource `name` copied to writable folder + name; false when nothing was written.
    bool copyFile(const std::string& name);
    // Dotted versions, part by part as integers; a missing part counts as 0.
    static bool isUpdateCompareV(const std::string& current, const std::string& other);
    static bool isEqualCompareV(const std::string& a, const std::string& b);
    static bool addDataByVersion(const std::string& a, const std::string& b);
    // End-of-update dialogs (FirmwarePopKind), 0.01 s later on the running scene: disconnected
    // (state 49), completed (state 16), data error (state 15 for target 1, 17 for 2).
    void firmwarePop(int kind, int target);
    void firmWarePopCallFun(int kind, int target);

private:
    std::string transferFilePath(const firmWare& entry, int what) const;
    bool transferFileUsable(const firmWare& entry, int what);
    void sendTransferHead();
    void scheduleUpdateFile();
    void queueFirmwareQuery(const firmWare& entry, int group, int device, int file);
    void queryNextFirmware();
    // Drops every frame and piece of a transfer and stops its timers; the lists stay.
    void dropTransferFrames();
    // Ends a transfer that cannot go on: nothing more is sent and the user is told.
    void giveUpTransfer(const char* why);
    // A transfer whose last answer left nothing to send or wait for is done.
    void settleTransfer();
    // The frames of a file are dropped (the controller reported a failure, or the link went):
    // a transfer in flight has failed, and the user already hears of it.
    void failTransfer();

    TransferState transferState_ = TransferState::Idle;
    bool awaitingTransferReply_ = false;
    float transferQuietSeconds_ = 0.0f;
    // ==== end of transfers ====

    // ==== Sensor firmware update (BlueServiceSensorUpdate.cpp) ====
public:
    static constexpr const char* kSensorFileKey = "updateSensorFile";
    static constexpr const char* kSensorMaskKey = "deleteSonserMaskLayer";
    static constexpr float kSensorFileDelay = 1.0f;
    static constexpr float kSensorMaskSeconds = 2.0f;
    // At or under this battery percentage a sensor is not updated.
    static constexpr int kSensorLowBattery = 14;
    static constexpr int kSensorProgressZOrder = 100;

    // Keeps the row (a node that is a SensorUpdateTarget) whose sensor is updated, with one
    // reference; the row kept before is let go.
    void setCurUpdateSensorNode(engine::Node* row);
    engine::Node* getCurUpdateSensorNode() const { return sensorUpdateRow_.get(); }
    // With the controller in mode 2: the progress overlay and, written at once, the update
    // query for the sensor of the update record. A firmware file that is missing, empty or
    // named outside "sensor/" is never offered: the update ends with "file error".
    void sersonUpdateStart();
    // The battery check on the controller's query reply (b10 b11 the sensor's millivolts):
    // true when the update goes on (the start frame queued, the file 1.0 s later); false with
    // the note in *message.
    bool sensorUpdateBatteryCheck(const unsigned char* frame, std::string* message);
    void addSensorStartCallfuc();
    void updateSensorFile(float dt);
    void addSensorFileCallfuc();
    void addSensorEndCallfuc(bool clear);
    // 2, 1, the sensor's register number, 0, the file's size (-1 when it cannot be read).
    std::array<int, 5> getSensorStartEndPara();
    // The controller took the file: the row drops its button, the sensor's registry entry
    // gets the new version, the row is let go.
    void updateSensorSuccess();
    void setSensorMaskLayer(LayerMask* mask);
    void setSensorLayerMaskTitle(std::string text, bool autoRemove);
    void deleteSonserMaskLayer(float dt);
    bool isForceSensorUpdata() const;
    engine::Node* getSensorProgressLayer() const { return sensorProgress_.get(); }
    // The query frame for a register and a dotted version (fewer than three parts: 0 and 0).
    static Frame sensorUpdateQuery(int reg, const std::string& version);
    // A sensor update that hears nothing from the controller for this long ends with
    // "connection overtime": a silent controller never leaves the overlay up for good.
    static constexpr float kSensorQuietSeconds = 10.0f;
    // The link's tick: counts the silence of a running sensor update.
    void checkSensorUpdateWait(float dt);

private:
    std::string sensorFilePath() const;
    // The link went while a sensor update ran: its overlay and frames go, normal dispatch.
    void endSensorUpdate();

    engine::RefPtr<engine::Node> sensorUpdateRow_;
    engine::RefPtr<engine::Node> sensorProgress_;
    engine::RefPtr<engine::Node> sensorMask_;
    float sensorQuietSeconds_ = 0.0f;
    // ==== end of the sensor firmware update ====

public:
    // The firmware list the versions frame asks the server for: at most one request is out at a
    // time; a versions frame that repeats while it is (a faulty controller, a noisy link) asks
    // nothing. The request counts as out until its reply is taken or the longest a request may
    // take has passed.
    static constexpr double kFirmwareListWindowSeconds = 60.0;
    bool isFirmwareListRequestOut() const;
    // The server's firmware list was taken.
    void firmwareListAnswered() { firmwareListAskedAt_ = -1.0; }

private:
    double firmwareListAskedAt_ = -1.0;
};

#undef KIT_LINK_FIELD
