#pragma once

#include "controller/ControllerTypes.h"
#include "controller/OutgoingStream.h"
#include "controller/RobotModes.h"
#include "controller/WireFrame.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// The robot's main controller, seen from the wire. Deterministic: time moves
// only through advance(), bytes from the phone arrive through receive(), and
// everything it sends goes to the sink in the order it was sent.
//
// How it behaves where the app leaves the controller's side open:
// - Idle frames (55 01 02 00) go out every idlePace seconds from connect()
//   on, whether or not hands are shaken; byte 6 carries the number of table
//   entries taken since the last table start (see registration below).
// - The handshake 55 01 01 00 is answered with 55 01 01 01; with
//   announceOnHandshake it is followed by the settings report, the versions,
//   the voice-library version, the serial number and the battery reading, as
//   a controller tells a newly connected phone what it is.
// - Every mode switch is answered with the mode reply 55 01 05 01 (b4 the
//   mode; for mode 2, b5 = allowLongFrames). Mode 12 opens a new download.
//   Mode 10 runs the kept program when it is complete; every other mode ends
//   a run. A download needs no mode 10: the program runs as soon as both
//   groups are in, and the controller reports it with the mode reply for mode
//   10; the phone keeps answering in its download send state.
// - A download is the instruction group (start 01 02 07 01 + count, 02 07 00
//   frames, end) then the register group (01 02 08 01, 02 08 00 frames, end).
//   A group out of order or whose counts disagree ends the download with the
//   error frame 55 01 04 00 code 4 and nothing runs.
// - Tables (start 01 05 x 00 + count): every entry taken raises the confirmed
//   count; an entry equal to the one taken last is a resend and is not
//   counted twice. A virtual-sensor entry (b4 0, b17 1) gets the lowest free
//   register for its type (the same one again when the type already has one)
//   and is answered at once with a sensor report of kind 1. A keep table
//   (x 0) leaves only the listed wired sensors, a removal table (x 3) drops
//   the listed ones; either ends with the error frame code 5, b7 4 (success).
// - Register (05 01 00) forgets the phone registers and reports the wired
//   sensors and then its built-in ones as 01 03 00, one 05 00 00 each, 01 03
//   01, then code 5 with b7 5 (after which the app sends its virtual sensors
//   again). Add new sensors (05 02 00) reports the same without the outcome.
//   Built-in sensors keep their registers: no table drops them and no phone
//   sensor gets one of them.
// - A sensor state request (02 06 01, b4 register) is answered at once with
//   that register's reading (02 06 00), b17 1 when b7 asked the sensor to
//   show itself; a register with nothing on it gets no answer.
// - Phone-value requests and variable reports go out only while a program
//   runs; the phone's 02 06 00 answers are kept.
// - Each write must be exactly one frame; anything else, and a frame whose
//   start, end or checksum is wrong, is kept in rejected() and not acted on.
// - Pacing: a frame the phone sends from its queues is counted as an overrun
//   when no idle frame released it (a second frame since the last idle frame,
//   or one before the first). The handshake, the sensor-update query
//   (01 03 04) and the answers to phone-value requests are written at once by
//   the phone and are exempt. The registration pump may legally send two
//   frames per idle frame.
// - Update query 55 01 03 04 (b4 group, b5 device, b6 file, b9 minor,
//   b10 2 x major + patch): answered with 55 01 03 05, b4 = 4 for a target
//   the controller does not have, 2 while its battery reads below the
//   behaviour's limit, 3 when that version is already installed there, else
//   1 (or the behaviour's result, late or not at all). Installed versions start from the versions report
//   (C8 firmware, CB voice module, CA balance board); voice-library files
//   start with none.
// - File transfer: start 55 01 03 00 with b4 = 2 (b5 group, b6 device, b7
//   file, b8-b11 size), data frames 55 01 03 02, end 55 01 03 01 with the
//   start's values. A 20-byte data frame carries 14 file bytes. After the
//   mode-2 reply allowed long frames (allowLongFrames), a data frame is 200
//   bytes (194 file bytes, XOR of bytes 0-197 in byte 198, AA in byte 199)
//   written as ten 20-byte pieces; the controller asks for the next one with
//   an idle frame as soon as a whole one is in. Every frame and long frame
//   is checked; the end is answered with the error frame 55 01 04 00, code 5
//   when the file arrived whole (size bytes, the rest of the last frame
//   zeros) and every frame was good, else code 4. A good file is kept, its
//   version becomes the installed one and the versions report follows it.
//   Pieces and long frames are exempt from the one-frame-per-idle pacing
//   count after their first piece.
// - A sensor's firmware goes the same way with group 1 and the sensor's
//   register as the device: its query (b9 minor, b10 2 x major + patch) is
//   answered 1 (3 when the sensor has that version), with the sensor's own
//   version in b8 b9 (lo, hi) and its battery in millivolts in b10 b11; a
//   file taken whole becomes the sensor's version, as its next report says.
//   Unplugging the sensor while its file comes ends the transfer with the
//   error frame code 9 (sensor disconnected).
// - Configuration frames: the balance setters (03 00 03 angle P, 04 angle D,
//   05 speed P, 06 speed I, 09 balance angle, 0A speed; b4-b6 high first,
//   the 16-bit values from b5-b6, the speed from b6) change what the PID
//   request (03 00 01) reports in its reply 03 00 02; 03 00 07 saves. A
//   calibration step (06 00 00) is answered with 06 00 01 carrying its b4. A
//   cube motor frame (02 02 04) is answered cubeMoveSeconds later with the
//   move-done report 02 02 05. Volume (02 03 00 b4, 0-15), speech (02 04 00
//   b4), slave (03 03 00 b5) and the eight-colour switch (02 04 02 b4) change
//   what the settings report says. An image (start 01 08 02 00 + rows, 08 02
//   00 rows of eight values, end) is kept whole when the rows match the count.
// - A link drop or disconnection ends a run and an unfinished download; the
//   kept program, the wired sensors and the phone registers stay.
class SimulatedController {
public:
    // The error frame's b4 codes and its b7 subjects, as the controller writes them.
    static constexpr std::uint8_t kFailedCode = 4;
    static constexpr std::uint8_t kDoneCode = 5;
    static constexpr std::uint8_t kSensorGoneCode = 9;
    static constexpr std::uint8_t kAboutNothing = 0;
    static constexpr std::uint8_t kAboutSensorTable = 4;
    static constexpr std::uint8_t kAboutRegistration = 5;
    using Sink = std::function<void(std::vector<std::uint8_t>)>;
    using DropHandler = std::function<void()>;

    explicit SimulatedController(ControllerConfig config = {});

    const ControllerConfig& config() const { return config_; }
    void setSink(Sink sink) { sink_ = std::move(sink); }
    // Called when the controller itself drops the link (dropLink()).
    void setDropHandler(DropHandler handler) { dropHandler_ = std::move(handler); }

    // Link, as the transport sees it.
    void connect();
    void disconnect();
    bool connected() const { return connected_; }
    bool handshaken() const { return handshaken_; }

    // Moves time on, sending the idle frames and reports that fall due.
    void advance(double seconds);
    double now() const { return double(nowUs_) / 1e6; }

    // One write from the phone.
    void receive(const std::uint8_t* data, std::size_t length);
    void receive(const std::vector<std::uint8_t>& bytes) { receive(bytes.data(), bytes.size()); }

    // Reports, sent at once; false (nothing sent) while not connected.
    bool sendSettings();
    bool sendSettings(const ControllerSettings& settings);
    bool sendVersions();
    bool sendVersions(const ControllerVersions& versions);
    bool sendVoiceLibraryVersion();
    // 13 decimal digits: six two-digit numbers then one digit (b4-b10).
    bool sendSerial(const std::string& digits);
    bool sendSerialBytes(const std::array<std::uint8_t, 7>& bytes);
    bool sendBattery();
    bool sendBattery(std::uint16_t raw);
    bool sendSpeed(std::uint8_t speed);
    bool sendLive(const LiveValue& value);
    bool sendSensorAdded(const SensorReport& report);
    bool sendSensorRemoved(std::uint8_t reg);
    // A mode reply the controller sends on its own (6 and 13: charging state).
    bool sendModeReply(std::uint8_t mode);
    bool sendError(std::uint8_t code, std::uint8_t b5 = 0, std::uint8_t b6 = 0, std::uint8_t b7 = 0);
    // Any frame, sealed here.
    bool sendFrame(std::uint8_t group, std::uint8_t command, std::uint8_t sub,
                   const WireFrame::Payload& payload);
    // A frame exactly as given (no resealing).
    bool sendRaw(const WireFrame& frame);

    // Program.
    std::uint8_t mode() const { return mode_; }
    bool running() const { return running_; }
    const DownloadedProgram& program() const { return program_; }
    bool downloading() const { return download_ != Download::None; }
    // Asks for a phone value by the register assigned to its type; false when
    // no program runs or the type has no register yet.
    bool requestPhoneValue(PhoneValue value, std::uint8_t controlId = 0);
    bool requestPhoneValueAt(std::uint8_t reg, std::uint8_t controlId = 0);
    // Variable report 55 03 04 01 (kind 2): the value as a signed 32-bit whole
    // part (toward zero) and signed hundredths; false when no program runs.
    bool sendVariableReport(std::uint8_t screen, double value, std::uint8_t tag = 0);
    const std::vector<PhoneAnswer>& phoneAnswers() const { return phoneAnswers_; }
    std::optional<std::uint8_t> phoneRegister(PhoneValue value) const;

    // Configuration.
    const BalanceParameters& balance() const { return config_.balance; }
    // The rows of the last whole image (eight values each).
    const std::vector<std::array<std::uint8_t, 8>>& image() const { return image_; }
    std::size_t cubeMoves() const { return cubeMoves_; }

    // File transfers.
    void setTransferBehaviour(const TransferBehaviour& behaviour) { config_.transfer = behaviour; }
    const std::vector<ReceivedFile>& files() const { return files_; }
    // The last file taken for the target, if any.
    std::optional<ReceivedFile> file(std::uint8_t group, std::uint8_t device, std::uint8_t fileNo = 0) const;
    std::optional<VersionBytes> installedVersion(std::uint8_t group, std::uint8_t device,
                                                 std::uint8_t fileNo = 0) const;
    bool transferOpen() const { return transfer_.open; }
    std::size_t dataWrites() const { return dataWrites_; }

    // Registration.
    std::uint8_t confirmedEntries() const { return confirmed_; }
    const std::vector<SensorReport>& sensors() const { return sensors_; }
    const std::vector<SensorReport>& builtInSensors() const { return builtIn_; }
    // Sensors plugged, moved and unplugged while the controller runs (SimulatedControllerSensors.cpp).
    // A plugged sensor is reported at the next mount or register; one on the same register
    // is replaced. Unplugging reports the removal (05 03 00) at once when connected; moving
    // gives the sensor a new register, reported like a plug. False for an unknown register.
    void plugSensor(const SensorReport& report);
    bool unplugSensor(std::uint8_t reg);
    bool moveSensor(std::uint8_t from, std::uint8_t to);
    // The live reading streamed for a register with every report (reportInterval);
    // replaces the one for the same register. A plugged sensor without one streams an idle
    // reading carrying its batteryMillivolts.
    void setLiveValue(const LiveValue& value);
    // Off: register and add-new-sensors requests go unanswered (a controller whose sensors
    // do not answer).
    void setAnswersRegistration(bool answers) { answersRegistration_ = answers; }

    // What the phone sent.
    const std::vector<ReceivedFrame>& received() const { return received_; }
    std::vector<WireFrame> receivedOf(std::uint8_t group, std::uint8_t command, std::uint8_t sub) const;
    const std::vector<RejectedWrite>& rejected() const { return rejected_; }
    std::uint64_t idleFramesSent() const { return idleSent_; }
    std::size_t pacingOverruns() const { return overruns_; }

    // Faults.
    void corruptChecksums(std::size_t count) { stream_.corruptNext(count); }
    void setChunkPolicy(const ChunkPolicy& policy) { stream_.setPolicy(policy); }
    const ChunkPolicy& chunkPolicy() const { return stream_.policy(); }
    void injectGarbage(const std::vector<std::uint8_t>& bytes) { stream_.injectGarbage(bytes); }
    // No idle frames while silent (other frames still go out).
    void setSilent(bool silent) { silent_ = silent; }
    bool silent() const { return silent_; }
    // Drops the link from the controller's side and tells the transport.
    bool dropLink();

    // Calibration, the PID store, path driving, the dot matrix and the cube.
    RobotModes& robotModes() { return robotModes_; }
    const RobotModes& robotModes() const { return robotModes_; }

private:
    enum class Download { None, ExpectInstructions, Instructions, ExpectRegisters, Registers };
    struct Table {
        bool open = false;
        bool removal = false;
        std::uint32_t declared = 0;
        std::vector<WireFrame> entries;
    };

    void emit(const WireFrame& frame);
    void flush();
    void emitIdle();
    void emitAnnouncement();
    void emitSettings();
    void emitVersions();
    void emitVoiceLibraryVersion();
    void emitSerial(const std::array<std::uint8_t, 7>& bytes);
    void emitBattery(std::uint16_t raw);
    void emitReports();
    void emitError(std::uint8_t code, std::uint8_t b5, std::uint8_t b6, std::uint8_t b7);
    void emitModeReply(std::uint8_t mode);

    void handle(const WireFrame& frame);
    void handleMode(std::uint8_t mode);
    void handleGroupStart(const WireFrame& frame);
    void handleGroupEnd(const WireFrame& frame);
    void handleProgramItem(const WireFrame& frame, bool instruction);
    void handleTableEntry(const WireFrame& frame);
    void handleRegistration(bool registerAll);
    void failDownload();
    void finishWrite();
    void handleSetting(const WireFrame& frame);
    // Sends `frame` at `atUs`, in time order with the others waiting.
    void sendLater(std::int64_t atUs, const WireFrame& frame);
    void handleQuery(const WireFrame& frame);
    void handleFileStart(const WireFrame& frame);
    void handleFileData(const std::uint8_t* bytes, std::size_t fileBytes);
    void handleFileEnd(const WireFrame& frame);
    void takeLongPiece(const std::uint8_t* data, std::size_t length);
    void countDataWrite();
    void setInstalled(std::uint8_t group, std::uint8_t device, std::uint8_t fileNo, VersionBytes version);
    // The plugged sensor a group-1 target names, when the device is not one of the controller's parts.
    SensorReport* sensorTarget(std::uint8_t group, std::uint8_t device);
    bool longFramesOn() const { return config_.allowLongFrames && mode_ == 2; }
    void endLinkState();
    std::uint8_t assignPhoneRegister(std::uint8_t type);
    bool isBuiltIn(std::uint8_t reg) const;
    void handleStateRequest(const WireFrame& frame);
    static LiveValue idleReading(const SensorReport& sensor);
    void reject(const std::uint8_t* data, std::size_t length, const char* reason);

    ControllerConfig config_;
    RobotModes robotModes_;
    Sink sink_;
    DropHandler dropHandler_;
    OutgoingStream stream_;

    bool connected_ = false;
    bool handshaken_ = false;
    bool silent_ = false;
    std::int64_t nowUs_ = 0;
    std::int64_t paceUs_ = 50000;
    std::int64_t nextIdleUs_ = 0;
    std::int64_t reportUs_ = 0;
    std::int64_t nextReportUs_ = 0;

    std::uint64_t idleSent_ = 0;
    bool windowUsed_ = true;  // no idle frame yet: nothing is released
    std::size_t overruns_ = 0;
    std::vector<ReceivedFrame> received_;
    std::vector<RejectedWrite> rejected_;

    std::uint8_t mode_ = 1;
    bool running_ = false;
    Download download_ = Download::None;
    DownloadedProgram program_;

    Table table_;
    std::uint8_t confirmed_ = 0;
    std::vector<SensorReport> sensors_;
    std::vector<SensorReport> builtIn_;
    bool answersRegistration_ = true;
    std::map<std::uint8_t, std::uint8_t> phoneRegisters_;  // type -> register
    std::vector<PhoneAnswer> phoneAnswers_;

    struct FileTransfer {
        bool open = false;
        bool bad = false;
        std::uint8_t group = 0;
        std::uint8_t device = 0;
        std::uint8_t file = 0;
        std::uint32_t size = 0;
        std::vector<std::uint8_t> bytes;
        bool longFrames = false;
    };
    struct Accepted {  // the version a query accepted, per target
        std::uint8_t group, device, file;
        VersionBytes version;
    };
    struct DueAnswer {
        std::int64_t atUs;
        WireFrame frame;
    };
    FileTransfer transfer_;
    std::vector<std::uint8_t> longFrame_;  // pieces of a long frame so far
    std::vector<Accepted> accepted_;
    std::vector<Accepted> installed_;
    std::vector<ReceivedFile> files_;
    std::deque<DueAnswer> dueAnswers_;
    std::size_t dataWrites_ = 0;
    bool dropDue_ = false;
    bool imageOpen_ = false;
    std::uint32_t imageRows_ = 0;
    std::vector<std::array<std::uint8_t, 8>> imageSoFar_;
    std::vector<std::array<std::uint8_t, 8>> image_;
    std::size_t cubeMoves_ = 0;

    // Deliveries waiting for the sink; a sink that answers at once must not
    // see its answer overtake bytes already on their way.
    std::deque<std::vector<std::uint8_t>> outbox_;
    bool flushing_ = false;
};

}  // namespace sim
