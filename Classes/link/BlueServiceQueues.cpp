// Send queues, the pumps that the idle frame drives, mode switches and motion,
// the registration tables and the pieces of the transfers the dispatch drives.
#include "link/BlueService.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "bridge/plugin/BluePlugin.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "link/TimeCommands.h"
#include "link/commands/QVEndDataCommand.h"
#include "link/commands/QVMotorCubeCommand.h"
#include "link/commands/QVProgrommerCommand.h"
#include "link/commands/QVRockerCommand.h"
#include "link/commands/QVStartDataCommand.h"
#include "link/commands/QVSteeringGearStateCommand.h"
#include "link/commands/QVVirtualSensorCommand.h"
#include "link/commands/QVVolumeCommand.h"

namespace {

// Integer division: the pieces cover a long frame completely only while kLongFrameSize is an exact
// multiple of kFrameSize, so keep that relation if either size changes.
constexpr int kPiecesPerLongFrame = BlueService::kLongFrameSize / BlueService::kFrameSize;

// A battery curve: 101 thresholds in volts, index 0 first, never rising.
using Curve = std::array<double, 101>;

// One measured row. buildCurve needs the rows in strictly rising index order, because two
// neighbours with the same index would divide zero by zero.
struct CurvePoint {
    int index;
    double volts;
};

// The given rows, with straight lines between them.
template <std::size_t N>
Curve buildCurve(const CurvePoint (&points)[N]) {
    // Entries outside the given rows stay at 0.0, so a point list has to run from index 0 to index
    // 100 to fill the whole curve.
    Curve curve{};
    for (std::size_t k = 0; k + 1 < N; ++k) {
        const CurvePoint a = points[k];
        const CurvePoint b = points[k + 1];
        // Both ends are included, so a shared row is written by two segments and the later one
        // leaves its exact volts. Between {10, 4.1015} and {20, 3.997}, index 15 has t = 0.5 and
        // gets 4.04925.
        for (int i = a.index; i <= b.index; ++i) {
            const double t = double(i - a.index) / double(b.index - a.index);
            curve[static_cast<std::size_t>(i)] = a.volts + (b.volts - a.volts) * t;
        }
    }
    return curve;
}

// The table is built on the first call and shared afterwards. Indices 54 and 55 hold the same
// volts, and since percentOnCurve takes the first match, a reading of exactly that value gives 46,
// not 45.
const Curve& curveA() {
    static const CurvePoint points[] = {
        {0, 4.2466},  {1, 4.2265},  {2, 4.2091},  {3, 4.1923},  {4, 4.1775},  {5, 4.1604},
        {6, 4.1489},  {7, 4.1384},  {8, 4.1276},  {9, 4.1124},  {10, 4.1015}, {20, 3.997},
        {50, 3.7816}, {54, 3.7589}, {55, 3.7589}, {80, 3.6666}, {90, 3.6213}, {95, 3.5159},
        {96, 3.47},   {97, 3.42},   {98, 3.35},   {99, 3.23},   {100, 3.18},
    };
    static const Curve curve = buildCurve(points);
    return curve;
}

// The second curve, chosen by getSensorVoltageByType for the type text "0x72". Its first and last
// rows equal the limits that getSenSorVoltage2 clamps to, so keep the two in step.
const Curve& curveB() {
    static const CurvePoint points[] = {
        {0, 4.3089},  {1, 4.2832},  {2, 4.2658},  {3, 4.2491},  {4, 4.2327},  {5, 4.2147},
        {6, 4.1973},  {7, 4.1824},  {8, 4.1682},  {9, 4.1542},  {10, 4.1418}, {20, 4.0314},
        {50, 3.7884}, {80, 3.6883}, {90, 3.6368}, {95, 3.5918}, {99, 3.302},  {100, 2.9963},
    };
    static const Curve curve = buildCurve(points);
    return curve;
}

// Finds the first threshold that the clamped volts reach and returns 100 minus its index. On
// curveA, 4.0 V is below index 19 (about 4.007) and reaches index 20 (3.997), which gives 80. The
// scan relies on the thresholds never rising.
int percentOnCurve(const Curve& curve, double volts, double low, double high) {
    volts = std::min(std::max(volts, low), high);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        if (volts >= curve[i]) return 100 - static_cast<int>(i);
    }
    // Reached only if no threshold matches, for instance when rounding leaves the last entry a
    // hair above the lower limit; the answer is the same 0 that index 100 gives.
    return 0;
}

// Tells a sensor entry from the other frames of registerTableQueue_, because
// GroupMessageVirtualCallfun keeps an entry until the controller's count moves. Byte 2 is 0x03 in
// the entries that saveRegistInformation marks for removal, so both values must pass.
bool isTableEntry(const BlueService::Frame& frame) {
    return frame[0] == QVCommand::kStartByte && frame[1] == 0x05 && frame[3] == 0x00 &&
           (frame[2] == 0x00 || frame[2] == 0x03);
}

}  // namespace

// ---- Queue primitives ----

void BlueService::writeCommand(const QVCommand* command) { writeFrame(command->toFrame()); }

// The queue takes over the caller's reference: it is released after the command is written, when a
// newer drive replaces it, or in clearCommandVector.
void BlueService::appendCommand(QVCommand* command) { commandQueue_.push_back(command); }

// The queue must not be empty; the pumps check that first. The reference passes to the caller, who
// writes the command and then releases it.
QVCommand* BlueService::takeHeadCommand() {
    QVCommand* head = commandQueue_.front();
    commandQueue_.pop_front();
    forgetCommand(head);
    return head;
}

// Clears the side pointers that name this command without releasing it. Call it before release(),
// or pendingDrive_, m_MoveMessage or m_VolumeMessage could be left pointing at a destroyed object.
void BlueService::forgetCommand(const QVCommand* command) {
    if (command == pendingDrive_) pendingDrive_ = nullptr;
    // Screens read these pointers; they never name a destroyed command.
    if (command == static_cast<const QVCommand*>(m_MoveMessage)) m_MoveMessage = nullptr;
    if (command == static_cast<const QVCommand*>(m_VolumeMessage)) m_VolumeMessage = nullptr;
}

// Drops everything unsent in commandQueue_. The steering, drive and rocker slots are separate and
// are emptied by dropWaitingDrives.
void BlueService::clearCommandVector() {
    for (QVCommand* command : commandQueue_) {
        forgetCommand(command);
        command->release();
    }
    commandQueue_.clear();
}

// Steering and drive wait here outside commandQueue_, at most one of each, until
// singleMessageCallFun finds that queue empty.
void BlueService::dropSlots() {
    steeringSlot_.reset();
    driveSlot_.reset();
}

// Leaves commandQueue_ alone, so a mode switch or a drive already queued there is still sent.
void BlueService::dropWaitingDrives() {
    dropSlots();
    if (rockerSlot_) rockerSlot_->release();
    rockerSlot_ = nullptr;
    workingProgramQueue_.clear();
}

// Only the two frame sizes are accepted; for any other length nothing is queued and the caller
// gets false. The check matters because writeFileHead passes on a bare pointer without a length.
bool BlueService::appendFileFrame(ByteArray frame) {
    if (frame.size() != static_cast<std::size_t>(kFrameSize) &&
        frame.size() != static_cast<std::size_t>(kLongFrameSize)) {
        return false;
    }
    fileQueue_.push_back(std::move(frame));
    return true;
}

void BlueService::writeFileHead() {
    if (fileQueue_.empty()) return;
    // Send before popping: the pointer belongs to the front element and dies with it.
    sendBytes(fileQueue_.front().data());
    fileQueue_.pop_front();
}

// ---- Pumps ----

void BlueService::runPump(const unsigned char* frame, QVCommandType type) {
    switch (m_SendType) {
        case SendTypeCommands:
            singleMessageCallFun(frame, type);
            break;
        case SendTypeFileTransfer:
            fileTransferPump(frame, type);
            break;
        case SendTypeImageDisplay:
            groupMessageCallFun(frame, type);
            break;
        case SendTypeRegistration:
            GroupMessageVirtualCallfun(frame, type);
            break;
        case SendTypeProgramDownload:
            cardUpdateCallFun(frame, type);
            break;
        case SendTypeRawFile:
            otherMessageCallfun(frame, type);
            break;
        case SendTypeWorkingProgram:
            cardWorkingCallFun(frame, type);
            break;
        case SendTypeCube:
            CubeReductionCallFun(frame, type);
            break;
        default:
            break;
    }
}

// The two firmware handlers get every frame type, while the fallback for other values of
// m_IsNewVersion reacts only to the idle frame and writes one queued frame for it.
void BlueService::fileTransferPump(const unsigned char* frame, QVCommandType type) {
    if (m_VolueFirmware == kSendVoiceLibrary) {
        FileMessageFirmwareCallfun(frame, type);
    } else if (m_VolueFirmware == kSendFirmware) {
        if (m_IsNewVersion == 1) {
            FileMessageFirmwareCallfun(frame, type);
        } else if (m_IsNewVersion == 2) {
            FileMessageFirmwareNewCallfun(frame, type);
        } else if (type == eStateNullCommand) {
            writeFileHead();
        }
    }
}

// Sends at most one frame per idle frame. Queued commands go first, and the steering and drive
// slots are looked at only once commandQueue_ is empty, so a long queue delays them.
void BlueService::singleMessageCallFun(const unsigned char* /*frame*/, QVCommandType type) {
    if (type != eStateNullCommand) return;
    // Clearing m_MoveMessage here lets tankTrack accept its next call, which limits it to about
    // one new drive per idle frame.
    if (m_IsRobotMove) {
        m_IsRobotMove = false;
        m_MoveMessage = nullptr;
    }
    m_DrawLineName = true;
    if (!commandQueue_.empty()) {
        QVCommand* head = takeHeadCommand();
        writeCommand(head);
        head->release();
        return;
    }
    if (steeringSlot_ && driveSlot_) {
        // Both frames are copied out before dropSlots, which destroys the commands they come from.
        const Frame d = driveSlot_->getCommand()->toFrame();
        const Frame s = steeringSlot_->getCommand()->toFrame();
        dropSlots();
        // The last argument is an unsigned char, which promotes to int, so this picks the all-int
        // overload that fills rockerSlot_ and not the float one that queues a command. Steering
        // and drive thus leave as a single frame, written just below.
        moveSuvStrAndMotor(d[4], d[6], 1, s[5], s[6], s[7], s[8], s[9]);
        if (rockerSlot_) {
            writeCommand(rockerSlot_);
            rockerSlot_->release();
            rockerSlot_ = nullptr;
        }
    } else if (driveSlot_) {
        writeCommand(driveSlot_->getCommand());
        driveSlot_.reset();
    } else if (steeringSlot_) {
        writeCommand(steeringSlot_->getCommand());
        steeringSlot_.reset();
    }
}

// Serves commandQueue_ only; steering and drive slots stay untouched while this pump is active.
void BlueService::groupMessageCallFun(const unsigned char* /*frame*/, QVCommandType type) {
    if (type != eStateNullCommand || commandQueue_.empty()) return;
    QVCommand* head = takeHeadCommand();
    writeCommand(head);
    head->release();
}

void BlueService::otherMessageCallfun(const unsigned char* /*frame*/, QVCommandType type) {
    if (type == eStateNullCommand) writeFileHead();
}

void BlueService::cardWorkingCallFun(const unsigned char* /*frame*/, QVCommandType type) {
    if (type != eStateNullCommand || workingProgramQueue_.empty()) return;
    writeFrame(workingProgramQueue_.front());
    workingProgramQueue_.pop_front();
}

// Stores the merged frame in rockerSlot_, releasing one that was still there. Before the handshake
// it does nothing, so the caller has to test the slot before writing it.
void BlueService::moveSuvStrAndMotor(int a, int b, int c, int d, int e, int f, int g, int h) {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    auto* command = new QVRockerCommand(a, b, c, d, e, f, g, h);
    if (rockerSlot_) rockerSlot_->release();
    rockerSlot_ = command;
}

// ---- Mode switches and motion ----

void BlueService::SwitchState(int mode) {
    // Without a handshake the request is dropped, not kept for later.
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    // The switch joins the end of the queue, so commands already waiting reach the controller
    // before the mode changes.
    appendCommand(new QVProgrommerCommand(mode));
}

void BlueService::move(int x, int y, bool invertX, bool invertY) {
    if (!m_IsShakeHands) return;
    // A drive left over from moveSuv would otherwise go out after this newer one, once the queue
    // is empty.
    driveSlot_.reset();
    m_SendType = SendTypeCommands;
    m_IsRobotMove = true;
    // Inverting mirrors around the centre 128: 200 becomes 56 and 128 stays 128.
    auto* command = new QVRockerCommand(invertX ? 256 - x : x, invertY ? 256 - y : y);
    m_MoveMessage = command;
    replaceWaitingDrive(command);
}

// Only a drive frame still waiting is replaced; mode switches, stops and downloads
// ahead of or behind it stay.
void BlueService::replaceWaitingDrive(QVCommand* command) {
    // The new drive takes the old one's place in the queue, so fast stick input neither lengthens
    // the queue nor changes the order around it. If the old drive was already sent, pendingDrive_
    // is null and the command is appended.
    auto waiting = std::find(commandQueue_.begin(), commandQueue_.end(), pendingDrive_);
    if (pendingDrive_ && waiting != commandQueue_.end()) {
        QVCommand* replaced = *waiting;
        // Must run before release(). It also nulls pendingDrive_, which is set again at the end,
        // and leaves m_MoveMessage alone when move() has already pointed it at the new command.
        forgetCommand(replaced);
        replaced->release();
        *waiting = command;
    } else {
        appendCommand(command);
    }
    pendingDrive_ = command;
}

// Appends without touching pendingDrive_, so each call is sent and a later move() cannot overwrite
// it. The stop sent through moveAllStop depends on this.
void BlueService::move1(int x, int y) {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    appendCommand(new QVRockerCommand(x, y));
}

void BlueService::voiceControl(int x, int y) { move1(x, y); }

void BlueService::moveAllStop(int x, int y) { move1(x, y); }

void BlueService::tankTrack(int x, int y) {
    m_SendType = SendTypeCommands;
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    // While an earlier drive is still recorded the new input is ignored, not queued; the next idle
    // frame in the command pump clears the record.
    if (m_MoveMessage) return;
    m_IsRobotMove = true;
    int first;
    int second;
    // Turns a stick position into two values, with 128 as the centre. For y above 128 the first
    // value is at full scale (1 or 255) and the second is reduced: x = 50, y = 200 gives 1 and 60.
    // For y below 128 the roles swap, so x = 50 gives 60 and 1.
    if (y < 128) {
        first = x < 128 ? 60 : (x == 128 ? 128 : 200);
        second = x < 128 ? 1 : 255;
    } else if (y == 128) {
        first = x;
        second = x;
    } else {
        first = x < 128 ? 1 : 255;
        second = x < 128 ? 60 : (x == 128 ? 128 : 200);
    }
    auto* command = new QVRockerCommand(first, second);
    m_MoveMessage = command;
    // Recorded so that a later move() can replace this frame while it is still waiting.
    pendingDrive_ = command;
    appendCommand(command);
}

void BlueService::MovedSteeringControl(int first, int second, float angle) {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    // A newer call overwrites the waiting one, so only the latest steering is sent. If a drive is
    // waiting too, singleMessageCallFun merges both into one frame.
    steeringSlot_ = std::make_unique<TimeCommands>(new QVSteeringGearStateCommand(first, second, angle));
}

void BlueService::moveSuv(int x, int y) {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    driveSlot_ = std::make_unique<TimeCommands>(new QVRockerCommand(x, y, 0));
}

// Here a and b are offsets from the centre, so 0 is sent as 128. The whole part of the angle can
// exceed one byte and is split in two: 300 goes as 1 and 44, followed by the hundredths.
void BlueService::moveSuvStrAndMotor(int a, int b, int /*c*/, int /*d*/, int e, int f, int g, float angle) {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    const int whole = QVSteeringGearStateCommand::wholeOf(angle);
    const int hundredths = QVSteeringGearStateCommand::hundredthsOf(angle);
    replaceWaitingDrive(new QVRockerCommand(a + 128, b + 128, e, f, g, whole >> 8, whole & 0xFF, hundredths));
}

// The values pass through unchanged, without the shift by 128 that the float overload of
// moveSuvStrAndMotor adds.
void BlueService::moveSuvStrAndMotorCustomJoy(int a, int b, int c, int d, int e, int f, int g, int h, int i,
                                              int j) {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeCommands;
    replaceWaitingDrive(new QVRockerCommand(a, b, c, d, e, f, g, h, i, j));
}

void BlueService::moveRockerTest() {}

// ---- Registration and virtual sensors ----

void BlueService::appendVirtualTable(const unsigned char* registers, int count) {
    m_SendType = SendTypeRegistration;
    appendCommand(new QVStartDataCommand(1, 5, 0, 0, count));
    for (int i = 0; i < count; ++i) appendCommand(new QVVirtualSensorCommand(registers[i]));
    appendCommand(new QVEndDataCommand(1, 5, 0, 0, count));
}

// The count passed below has to match the array by hand. virtualSensorCallfun registers the same
// list without 0x94.
void BlueService::VirtualCallfun() {
    static const unsigned char registers[] = {0x8C, 0x8D, 0x8E, 0x92, 0x93, 0x94};
    appendVirtualTable(registers, 6);
}

void BlueService::virtualSensorCallfun() {
    static const unsigned char registers[] = {0x8C, 0x8D, 0x8E, 0x92, 0x93};
    appendVirtualTable(registers, 5);
}

void BlueService::saveRegistInformationRemain(const std::vector<Sensor>& list, std::string text) {
    m_SendType = SendTypeRegistration;
    m_SensorAddNum = RegistrationKeepListed;
    // Set before saveRegistInformation runs, because that method reads m_VirSumFunc to decide
    // between keeping and removing.
    m_VirSumFunc = RegistrationKeepListed;
    saveRegistInformation(list, std::move(text));
}

void BlueService::saveRegistInformationRemove(const std::vector<Sensor>& list, std::string text) {
    m_SendType = SendTypeRegistration;
    m_SensorAddNum = RegistrationRemoveListed;
    m_VirSumFunc = RegistrationRemoveListed;
    saveRegistInformation(list, std::move(text));
}

// Rebuilds the whole table, dropping what was unsent from an earlier one. With three sensors of
// which two carry a report, the announced count is 2 and four frames are queued. An empty list
// still queues a start and an end frame with count 0.
void BlueService::saveRegistInformation(const std::vector<Sensor>& list, std::string /*text*/) {
    m_SendType = SendTypeRegistration;
    m_SensorSaveCommandSum = 0;
    registerTableQueue_.clear();
    const bool removal = m_VirSumFunc == RegistrationRemoveListed;
    // Only sensors that carry their report can be entries; the counts match what is sent.
    const int count = static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const Sensor& s) { return s.reportBytes.has_value(); }));
    registerTableQueue_.push_back(QVStartDataCommand(1, 5, removal ? 3 : 0, 0, count).toFrame());
    for (const Sensor& sensor : list) {
        if (!sensor.reportBytes) continue;
        Frame entry = *sensor.reportBytes;
        if (removal) entry[2] = 3;
        // The entry has to be sealed after byte 2 is changed, since the seal must match the final
        // bytes.
        QVCommand::seal(entry.data());
        registerTableQueue_.push_back(entry);
    }
    registerTableQueue_.push_back(QVEndDataCommand(1, 5, removal ? 3 : 0, 0, count).toFrame());
    m_SensorSendedCommandSum = 0;
    m_SensorSaveCommandSum = static_cast<int>(registerTableQueue_.size());
}

// Sends the table in step with the controller. Start and end frames are popped when written from
// the front, but an entry stays queued until byte 6 of an idle frame differs from
// m_SensorSendedCommandSum. The frame pointer must be valid here.
void BlueService::GroupMessageVirtualCallfun(const unsigned char* frame, QVCommandType type) {
    if (type != eStateNullCommand) return;
    if (!commandQueue_.empty()) {
        QVCommand* head = takeHeadCommand();
        engine::log("wz5 virtual->appcc");
        writeCommand(head);
        head->release();
    }
    const bool sendingTable =
        m_VirSumFunc == RegistrationKeepListed || m_VirSumFunc == RegistrationRemoveListed;
    if (!sendingTable || registerTableQueue_.empty()) return;
    if (isTableEntry(registerTableQueue_.front())) {
        // An unchanged count means the entry has not been taken yet, so it is sent again. With the
        // sum at 0, idle frames carrying 0 repeat the first entry; one carrying 1 raises the sum
        // to 1, drops that entry and sends the next frame.
        if (m_SensorSendedCommandSum == frame[6]) {
            engine::log("wz sensor appcc->");
            writeFrame(registerTableQueue_.front());
            return;
        }
        ++m_SensorSendedCommandSum;
        registerTableQueue_.pop_front();
        if (registerTableQueue_.empty()) return;
        engine::log("wz sensor appcc->");
        writeFrame(registerTableQueue_.front());
        return;
    }
    engine::log("m_saveCommands->appcc");
    writeFrame(registerTableQueue_.front());
    registerTableQueue_.pop_front();
}

int BlueService::getSenSorVoltage(int raw, double divisor) {
    // Avoids a division by zero; such a reading shows as 0 percent.
    if (divisor == 0.0) return 0;
    return percentOnCurve(curveA(), raw / divisor, 3.18, 4.2841);
}

int BlueService::getSenSorVoltage2(int raw, double divisor) {
    if (divisor == 0.0) return 0;
    return percentOnCurve(curveB(), raw / divisor, 2.9963, 4.3089);
}

// A high byte below 71 is the upper half of a 16-bit reading: 15 and 160 make 4000, divided by
// 1000 that is 4.0 V, or 80 percent. From 71 up, the high byte alone is the reading and low is
// ignored: 120 / 30 is also 4.0 V. The type text must match "0x72" exactly.
int BlueService::getSensorVoltageByType(int high, int low, const std::string& typeText) {
    const bool curveBType = typeText == "0x72";
    int raw;
    double divisor;
    if (high < 71) {
        raw = high * 256 + low;
        divisor = curveBType ? 3000.0 : 1000.0;
    } else {
        raw = high;
        divisor = 30.0;
    }
    return curveBType ? getSenSorVoltage2(raw, divisor) : getSenSorVoltage(raw, divisor);
}

// ---- Transfer pieces ----

void BlueService::newByteMessage() {
    // Cuts up the front frame only when no pieces are left, so a second call cannot queue the
    // pieces of a half-sent frame twice. The frame itself stays in fileQueue_, which
    // updateFirmDelay2 needs to be non-empty.
    if (chunkQueue_.empty() && !fileQueue_.empty() &&
        fileQueue_.front().size() >= static_cast<std::size_t>(kLongFrameSize)) {
        const ByteArray& head = fileQueue_.front();
        for (int piece = 0; piece < kPiecesPerLongFrame; ++piece) {
            Frame bytes;
            std::copy(head.begin() + piece * kFrameSize, head.begin() + (piece + 1) * kFrameSize,
                      bytes.begin());
            chunkQueue_.push_back(bytes);
        }
    }
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { updateFirmDelay2(dt); },
                                                              this, kPieceInterval, false, kPieceKey);
}

void BlueService::updateFirmDelay2(float /*dt*/) {
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    // With nothing left to send the timer removes itself, using the same key and target that
    // newByteMessage scheduled it with.
    if (fileQueue_.empty() || chunkQueue_.empty()) {
        scheduler->unschedule(kPieceKey, this);
        return;
    }
    Frame piece = chunkQueue_.front();
    // A piece is popped only after a successful write; a failed one stays at the front and is
    // tried again on the next tick, which keeps the pieces in order.
    if (plugin_->sendFirmupdate(piece.data())) {
        chunkQueue_.pop_front();
        transferQuietSeconds_ = 0.0f;
    } else {
        engine::log("fir->failed %d", ++failedPieceWrites_);
    }
    if (chunkQueue_.empty()) scheduler->unschedule(kPieceKey, this);
}

void BlueService::printFirm(const unsigned char* frame) {
    if (!frame) return;
    std::string text = "fir->ss: ";
    // Exactly two hex digits, a space and the terminating zero.
    char piece[4];
    for (int i = 0; i < kFrameSize; ++i) {
        std::snprintf(piece, sizeof piece, "%02x ", frame[i]);
        text += piece;
    }
    engine::log("%s", text.c_str());
}

// The frame goes into fileQueue_, and CubeReductionCallFun writes it on a following idle frame.
void BlueService::CubeSendCallfun(const cubestr& /*move*/) {
    if (m_CubeStructVec.empty()) return;
    const Frame frame = QVMotorCubeCommand(1, 255, 270).toFrame();
    appendFileFrame(ByteArray(frame.begin(), frame.end()));
}

void BlueService::CubeReductionCallFun(const unsigned char* /*frame*/, QVCommandType type) {
    if (type == eStateAngleFinishCommand) {
        if (!m_CubeStructVec.empty()) {
            // The finished move leaves the list first, then the next one is queued. With three
            // moves, the first two finish reports each queue another frame and the third empties
            // the list and logs the end.
            m_CubeStructVec.erase(m_CubeStructVec.begin());
            if (!m_CubeStructVec.empty()) CubeSendCallfun(m_CubeStructVec.front());
        }
        if (m_CubeStructVec.empty()) engine::log("魔方复原成功");
    } else if (type == eStateNullCommand) {
        writeFileHead();
    }
}

// Builds a frame from 4 header bytes and 14 payload bytes, then seals it, so both inputs must be
// at least that long. The caller owns the returned array and frees it with delete[]; a null input
// gives null.
unsigned char* BlueService::getCompositeCWSMessage(const unsigned char* header,
                                                   const unsigned char* payload) {
    if (!header || !payload) return nullptr;
    auto* frame = new unsigned char[kFrameSize];
    std::copy(header, header + 4, frame);
    std::copy(payload, payload + 14, frame + 4);
    QVCommand::seal(frame);
    return frame;
}
