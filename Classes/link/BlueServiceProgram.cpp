// Program download, run and stop: the compiled instructions and the used
// sensors' registers go to the controller one frame per idle frame, and while
// the program runs the same pump answers the controller's phone-value
// requests and passes its variable reports on.
#include "link/BlueService.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/base/GlobalConstants.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "link/commands/QVEndDataCommand.h"
#include "link/commands/QVStartDataCommand.h"
#include "link/sensors/SensorTool.h"

namespace {

constexpr int kDownloadMode = 12;
constexpr int kStopMode = 11;

// Values 1, 2, 7|8, 1 of the group start and end frames.
constexpr int kGroupA = 1;
constexpr int kGroupB = 2;
constexpr int kInstructionGroup = 7;
constexpr int kRegisterGroup = 8;
constexpr int kGroupD = 1;

unsigned char* newArray(const BlueService::Frame& frame) {
    auto* bytes = new unsigned char[BlueService::kFrameSize];
    std::copy(frame.begin(), frame.end(), bytes);
    return bytes;
}

std::string dump(const BlueService::Frame& frame) {
    std::string text(20, '-');
    char piece[4];
    for (unsigned char b : frame) {
        std::snprintf(piece, sizeof piece, "%02x,", b);
        text += piece;
    }
    return text;
}

// The recovery program: begin, a forever loop around two device writes, end.
const BlueService::Instruction kRecoveryProgram[] = {
    {0xA1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01},    {0xA3, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02},
    {0x28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03},    {0x2A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04},
    {0xA3, 0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}, {0xA2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x05},
};

}  // namespace

bool BlueService::runProgram(const std::vector<unsigned char*>& instructions) {
    if (std::find(instructions.begin(), instructions.end(), nullptr) != instructions.end()) {
        engine::log("runProgram: the program has a missing instruction and is not downloaded");
        return false;
    }
    // The emitter frees its buffers at the next compilation; the download
    // goes from this copy.
    std::vector<Instruction> copy;
    copy.reserve(instructions.size());
    for (const unsigned char* instruction : instructions) {
        Instruction bytes;
        std::copy(instruction, instruction + bytes.size(), bytes.begin());
        copy.push_back(bytes);
    }
    programToDownload_ = std::move(copy);
    programHeld_ = true;
    ++programSerial_;
    landedSerial_ = 0;
    ConfigDataManager::getInstance()->setItemToggle(1);
    SwitchState(kDownloadMode);
    awaitingDownloadMode_ = true;
    modeRequests_ = 1;
    modeWaitSeconds_ = 0.0f;
    return true;
}

void BlueService::cardUpdateSwitchStateCallFun(int /*mode*/) {
    if (!programHeld_) {
        // Only a program that runProgram handed over and nothing dropped since is sent: a stopped
        // or lost one must not become an empty download over the controller's stored program.
        engine::log("Download mode confirmed without a program to download");
        return;
    }
    awaitingDownloadMode_ = false;
    m_IsGPSDataInit = false;
    m_IsSoundData = false;
    m_IsLightData = false;

    programQueue_.clear();
    downloadStallSeconds_ = 0.0f;
    m_SendType = SendTypeProgramDownload;
    runCardUpdateProgram(programToDownload_);
    const std::vector<int> registers =
        hooks().programSensorRegisters ? hooks().programSensorRegisters() : std::vector<int>();
    runCardWorkingSensorProgram(registers);
    downloadInFlight_ = true;

    for (const Frame& frame : programQueue_) {
        engine::log("%s", dump(frame).c_str());
    }
}

void BlueService::cardUpdateCallFun(const unsigned char* frame, QVCommandType type) {
    switch (type) {
        case eStateCallbackValueCommand:
            if (hooks().programValueReported) hooks().programValueReported(const_cast<unsigned char*>(frame));
            break;
        case eStateRequestVirtualSensorCommand:
            if (hooks().programAsksPhoneValue)
                hooks().programAsksPhoneValue(const_cast<unsigned char*>(frame));
            break;
        case eStateNullCommand:
            if (!programQueue_.empty()) {
                const Frame head = programQueue_.front();
                programQueue_.pop_front();
                downloadStallSeconds_ = 0.0f;
                writeFrame(head);
                if (programQueue_.empty()) {
                    clearProgramQueue();
                    if (m_SendType == SendTypeProgramDownload) landedSerial_ = programSerial_;
                    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                        kFinishCardByteCommandEvent);
                }
            }
            break;
        default:
            break;
    }
}

void BlueService::stopProgram() {
    ConfigDataManager::getInstance()->setItemToggle(0);
    fileQueue_.clear();
    clearProgramQueue();
    programToDownload_.clear();
    programHeld_ = false;
    awaitingDownloadMode_ = false;
    SwitchState(kStopMode);
}

void BlueService::runCardUpdateProgram(const std::vector<Instruction>& instructions) {
    const int count = static_cast<int>(instructions.size());
    programQueue_.push_back(
        QVStartDataCommand(kGroupA, kGroupB, kInstructionGroup, kGroupD, count).toFrame());
    for (const Instruction& instruction : instructions) {
        programQueue_.push_back(QVCommand::compose(eStateCardUpdateCommand, instruction.data()));
    }
    programQueue_.push_back(QVEndDataCommand(kGroupA, kGroupB, kInstructionGroup, kGroupD, count).toFrame());
}

void BlueService::runCardWorkingSensorProgram(const std::vector<int>& registers) {
    const std::vector<Frame> frames = getCompisteCardWorkingSensorMessage(registers);
    const int count = static_cast<int>(frames.size());
    programQueue_.push_back(QVStartDataCommand(kGroupA, kGroupB, kRegisterGroup, kGroupD, count).toFrame());
    programQueue_.insert(programQueue_.end(), frames.begin(), frames.end());
    programQueue_.push_back(QVEndDataCommand(kGroupA, kGroupB, kRegisterGroup, kGroupD, count).toFrame());
}

std::vector<BlueService::Frame> BlueService::getCompisteCardWorkingSensorMessage(
    const std::vector<int>& registers) {
    std::vector<Frame> frames;
    for (int reg : registers) {
        const std::optional<Payload> payload = getCardsRegister(reg);
        if (payload) {
            frames.push_back(QVCommand::compose(eStateCardWorkingCommand, payload->data()));
        }
    }
    return frames;
}

std::optional<BlueService::Payload> BlueService::getCardsRegister(int reg) {
    if (reg < 0 || reg > 0xFF) {
        return std::nullopt;
    }
    for (const Sensor& sensor : SensorTool::getInstance()->getSensorList()) {
        if (!sensor.reportBytes || (*sensor.reportBytes)[4] != reg) {
            continue;
        }
        const Sensor::ReportBytes& report = *sensor.reportBytes;
        Payload payload{};
        payload[0] = report[4];
        payload[1] = report[5];
        payload[2] = report[11];
        payload[8] = report[16];
        payload[10] = report[17];
        return payload;
    }
    return std::nullopt;
}

unsigned char* BlueService::getCompositeMessage(const unsigned char* instruction) {
    if (instruction == nullptr) {
        return nullptr;
    }
    return newArray(QVCommand::compose(eStateCardUpdateCommand, instruction));
}

void BlueService::cardUpdateRecoveryMaster() {
    runCardUpdateProgram(std::vector<Instruction>(std::begin(kRecoveryProgram), std::end(kRecoveryProgram)));
}

std::vector<BlueService::ByteArray> BlueService::getRegisgerAlls() const { return m_RegisterCard; }

void BlueService::clearAllVecBYTE() {
    fileQueue_.clear();
    clearProgramQueue();
}

void BlueService::resetProgramDownload() {
    // What was not sent before the link went is never sent later, so no
    // half-sent program is reported finished.
    clearProgramQueue();
    programToDownload_.clear();
    programHeld_ = false;
    awaitingDownloadMode_ = false;
    landedSerial_ = 0;  // a controller met again may hold anything
    if (m_SendType == SendTypeProgramDownload) {
        m_SendType = SendTypeCommands;
    }
}

void BlueService::checkDownloadProgress(float dt) {
    // Whichever pump has the idle frames: a download that something else interrupted (a game
    // pad stick, a stray reply) is given up like one the controller stopped taking.
    if (!downloadInFlight_) {
        downloadStallSeconds_ = 0.0f;
        return;
    }
    downloadStallSeconds_ += dt;
    if (downloadStallSeconds_ < kDownloadStallSeconds) return;
    // The controller stopped asking for frames in the middle: the rest is never sent, the
    // download is not reported finished, and a later confirmation sends nothing.
    engine::log("The controller fell silent during the download; %zu frame(s) not sent",
                programQueue_.size());
    downloadStallSeconds_ = 0.0f;
    giveUpProgramDownload();
}

void BlueService::checkDownloadModeWait(float dt) {
    checkDownloadProgress(dt);
    if (!awaitingDownloadMode_) {
        return;
    }
    modeWaitSeconds_ += dt;
    if (modeWaitSeconds_ < kModeConfirmSeconds) {
        return;
    }
    modeWaitSeconds_ = 0.0f;
    if (modeRequests_ < kModeRequestLimit) {
        // The request or its reply may have been lost (a bad checksum is dropped).
        ++modeRequests_;
        engine::log("Download mode not confirmed; asking again (%d of %d)", modeRequests_, kModeRequestLimit);
        SwitchState(kDownloadMode);
        return;
    }
    // A controller that stays silent: the download is given up, nothing is reported finished,
    // and a later confirmation sends nothing.
    engine::log("The controller did not confirm the download mode; the program is not downloaded");
    awaitingDownloadMode_ = false;
    giveUpProgramDownload();
}

void BlueService::abandonProgramDownload() {
    if (!downloadInFlight_) {
        return;
    }
    engine::log("The controller refused the program download; %zu frame(s) not sent", programQueue_.size());
    endProgramDownload();
}

void BlueService::giveUpProgramDownload() {
    programHeld_ = false;
    programToDownload_.clear();
    endProgramDownload();
}

void BlueService::endProgramDownload() {
    clearProgramQueue();
    ConfigDataManager::getInstance()->setItemToggle(0);
    landedSerial_ = 0;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kProgramDownloadFailedEvent);
}

void BlueService::clearProgramQueue() {
    std::deque<Frame>().swap(programQueue_);
    downloadInFlight_ = false;
}
