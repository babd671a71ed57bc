// Firmware and voice-library transfer: the update query per file, then the
// start frame, after 3.0 s the file's data frames and its end frame, paced by
// the controller's idle frames. 200-byte data frames leave as ten 20-byte
// pieces every 0.02 s through the write that reports its result.
#include "link/BlueService.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bridge/plugin/BluePlugin.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "link/commands/QVEndDataCommand.h"
#include "link/commands/QVProgrommerCommand.h"
#include "link/commands/QVStartDataCommand.h"
#include "link/commands/QVUpdateQueryCommand.h"

namespace {

constexpr int kFileGroupStart = 2;  // byte 4 of a file's start and end frames

constexpr int kFirmwareGroup = 1;
constexpr int kVoiceGroup = 2;
constexpr int kVoiceDevice = 0xCB;

// Device byte of each controller-firmware kind.
struct FirmwareKind {
    const char* id;
    int device;
};
// Maps the id text of an entry to its device byte; the match is on the whole string, so "1" gives
// 0xCA and "01" gives no match.
constexpr FirmwareKind kFirmwareKinds[] = {{"1", 0xCA}, {"2", 0xCB}, {"3", 0xC8}};

// Returns -1 for an id outside the table; the query path then queues nothing, while
// getStartEndPara turns the -1 into 0.
int firmwareDevice(const std::string& id) {
    for (const FirmwareKind& kind : kFirmwareKinds) {
        if (id == kind.id) return kind.device;
    }
    return -1;
}

BlueService::ByteArray bytesOf(const QVFrame& frame) {
    return BlueService::ByteArray(frame.begin(), frame.end());
}

// toCommandtype gets a bare pointer without a length, so a frame under 4 bytes is reported as
// unknown before it is read.
QVCommandType typeOf(const BlueService::ByteArray& frame) {
    return frame.size() >= 4 ? QVCommand::toCommandtype(frame.data()) : eStateUnknownCommand;
}

}  // namespace

// ---- Starting and querying ----

bool BlueService::firmwareStringNameCallfunc(const std::vector<firmWare>& list, int what) {
    if (list.empty()) {
        engine::log("firmwareStringNameCallfunc: no file to send");
        return false;
    }
    // A file that is missing, empty or named outside its folder is never sent: the
    // controller would take a start frame of size FF FF FF FF or an empty file.
    for (const firmWare& entry : list) {
        // The whole list is checked before the send list, the transfer state or the queue is
        // touched, so one bad file keeps the good ones from going out alone.
        if (!transferFileUsable(entry, what)) {
            engine::log("firmwareStringNameCallfunc: file %s cannot be sent; nothing sent",
                        entry.filename.c_str());
            m_VolueFirmware = what;
            firmWarePopCallFun(FirmwarePopDataError, what);
            return false;
        }
    }
    m_SendType = SendTypeFileTransfer;
    m_FireQueryResult = -1;
    // settleTransfer and failTransfer change the state just while it is InFlight, so it is set
    // before the first query is queued.
    transferState_ = TransferState::InFlight;
    transferQuietSeconds_ = 0.0f;
    // The list must be in place before the query below: the query takes its entry from the front
    // of this list and derives its version-only flag from whether the list is empty.
    m_FirmwareStruct = list;
    m_VolueFirmware = what;
    updateFirmQueryCallfun(list.front().id, what);
    return true;
}

std::vector<firmWare> BlueService::getFirmwareData(const std::vector<firmWare>& list) {
    m_SendType = SendTypeFileTransfer;
    return getVoliceLibraryData(list);
}

// Keeps the entries whose id is not in the send list, to be asked about for their version alone.
// With id 1 in the send list and 1, 2, 3 passed in, 2 and 3 are kept. The result replaces the
// former version list, so the send list has to be filled first.
std::vector<firmWare> BlueService::getVoliceLibraryData(const std::vector<firmWare>& list) {
    m_SendType = SendTypeFileTransfer;
    std::vector<firmWare> kept;
    for (const firmWare& entry : list) {
        const bool sent = std::any_of(m_FirmwareStruct.begin(), m_FirmwareStruct.end(),
                                      [&entry](const firmWare& f) { return f.id == entry.id; });
        if (!sent) kept.push_back(entry);
    }
    m_FirmwareStructVersion = kept;
    return kept;
}

// For the voice library the file number comes from the front entry's own id and the id argument is
// not used; for firmware the id argument picks the device. Setting m_IsSendStartData back to 0
// makes the alternative pump send queued frames plainly until a query is answered with 1.
void BlueService::updateFirmQueryCallfun(const std::string& id, int what) {
    m_IsSendStartData = 0;
    m_IsNewVersion = 0;
    if (what == kSendVoiceLibrary) {
        const firmWare* entry = !m_FirmwareStruct.empty()          ? &m_FirmwareStruct.front()
                                : !m_FirmwareStructVersion.empty() ? &m_FirmwareStructVersion.front()
                                                                   : nullptr;
        if (!entry) return;
        queueFirmwareQuery(*entry, kVoiceGroup, kVoiceDevice, std::atoi(entry->id.c_str()));
    } else if (what == kSendFirmware) {
        m_IsNewVersion = 1;
        updateFirmQueryCallfun(id);
    }
}

// The send list goes before the version list; the entry found supplies the version, the id
// supplies the device byte. With both lists empty or an unknown id, nothing is queued.
void BlueService::updateFirmQueryCallfun(const std::string& id) {
    m_SendType = SendTypeFileTransfer;
    const firmWare* entry = !m_FirmwareStruct.empty()          ? &m_FirmwareStruct.front()
                            : !m_FirmwareStructVersion.empty() ? &m_FirmwareStructVersion.front()
                                                               : nullptr;
    const int device = firmwareDevice(id);
    if (!entry || device < 0) return;
    queueFirmwareQuery(*entry, kFirmwareGroup, device, 0);
}

void BlueService::queueFirmwareQuery(const firmWare& entry, int group, int device, int file) {
    m_SendType = SendTypeFileTransfer;
    // a.b.c travels as b and 2a + c; a version of fewer parts as 0 and 0.
    std::vector<std::string> parts;
    split(entry.firmVersion, ".", parts);
    int minor = 0;
    int majorPatch = 0;
    // "1.4.3" gives minor 4 and majorPatch 2 * 1 + 3 = 5. Parts after the third are ignored.
    if (parts.size() >= 3) {
        minor = std::atoi(parts[1].c_str());
        majorPatch = 2 * std::atoi(parts[0].c_str()) + std::atoi(parts[2].c_str());
    }
    // An empty send list means the entry came from the version list, so the query asks without a
    // file to follow.
    const int versionOnly = m_FirmwareStruct.empty() ? 1 : 0;
    appendFileFrame(
        bytesOf(QVUpdateQueryCommand(group, device, file, minor, majorPatch, versionOnly).toFrame()));
}

// ---- Sending ----

std::string BlueService::transferFilePath(const firmWare& entry, int what) const {
    if (what == kSendFirmware) return "sensor/" + entry.filename;
    if (what == kSendVoiceLibrary) return "sound/" + entry.filename;
    return std::string();
}

// The name is checked before a path is built from it, and the size test refuses an empty file as
// well as the negative size of a file that cannot be read.
bool BlueService::transferFileUsable(const firmWare& entry, int what) {
    if (!ConfigDataManager::isSafeFileName(entry.filename)) return false;
    const std::string path = transferFilePath(entry, what);
    if (path.empty()) return false;
    return getFileByteSizess(engine::FileUtils::getInstance()->getWritablePath() + path) > 0;
}

// Start and end frames are both filled from these five values, in this order. A firmware entry
// with id "1" and a file of 5000 bytes gives 2, 1, 0xCA, 0, 5000. The size is read from disk at
// each call.
std::array<int, 5> BlueService::getStartEndPara(const firmWare& entry, int what) {
    int group = 0;
    int device = 0;
    int file = 0;
    if (what == kSendVoiceLibrary) {
        group = kVoiceGroup;
        device = kVoiceDevice;
        file = std::atoi(entry.id.c_str());
    } else if (what == kSendFirmware) {
        group = kFirmwareGroup;
        device = std::max(firmwareDevice(entry.id), 0);
    }
    const std::string path = transferFilePath(entry, what);
    const long size =
        path.empty() ? -1 : getFileByteSizess(engine::FileUtils::getInstance()->getWritablePath() + path);
    return {kFileGroupStart, group, device, file, static_cast<int>(size)};
}

// The queue is emptied first so that the start frame stands alone in it: the 200-byte pump
// recognises a start frame just when it is the single frame queued.
void BlueService::addFirmStartCallfuc(const firmWare& entry, int what) {
    dropTransferFrames();
    m_SendType = SendTypeFileTransfer;
    const std::array<int, 5> p = getStartEndPara(entry, what);
    appendFileFrame(bytesOf(QVStartDataCommand(p[0], p[1], p[2], p[3], p[4]).toFrame()));
}

void BlueService::scheduleUpdateFile() {
    // The kind is copied now, so a later change of m_VolueFirmware does not reach the waiting
    // timer. The key lets dropTransferFrames cancel the timer and settleTransfer see that work is
    // still due.
    const int what = m_VolueFirmware;
    engine::Director::getInstance()->getScheduler()->schedule(
        [this, what](float dt) { updateFile(dt, what); }, this, kUpdateFileDelay, 1, kUpdateFileDelay, false,
        kUpdateFileKey);
}

void BlueService::updateFile(float /*dt*/, int what) {
    // The timer was set with a repeat count; taking it off here keeps the file from being queued a
    // second time.
    engine::Director::getInstance()->getScheduler()->unschedule(kUpdateFileKey, this);
    if (m_FirmwareStruct.empty()) return;
    transferQuietSeconds_ = 0.0f;
    const firmWare entry = m_FirmwareStruct.front();
    addFirmFileCallfuc(entry, what);
    if (fileQueue_.empty()) {
        // The file went between its start frame and now: an end frame alone would
        // report an empty file as sent.
        giveUpTransfer("the file to send can no longer be read");
        return;
    }
    addFirmEndCallfuc(entry, what);
}

// Returns with nothing queued for an unknown kind or an unsuitable name; updateFile reads the
// empty queue as a lost file and gives up.
void BlueService::addFirmFileCallfuc(const firmWare& entry, int what) {
    m_SendType = SendTypeFileTransfer;
    const std::string path = transferFilePath(entry, what);
    if (path.empty() || !ConfigDataManager::isSafeFileName(entry.filename)) return;
    getFileBinaryDataContent(path);
    // The frames are moved, not copied, and the emptied vectors they leave behind are then
    // cleared.
    for (ByteArray& frame : m_FileContent) fileQueue_.push_back(std::move(frame));
    m_FileContent.clear();
}

void BlueService::addFirmEndCallfuc(const firmWare& entry, int what) {
    m_SendType = SendTypeFileTransfer;
    const std::array<int, 5> p = getStartEndPara(entry, what);
    appendFileFrame(bytesOf(QVEndDataCommand(p[0], p[1], p[2], p[3], p[4]).toFrame()));
    // Counted after the end frame is in the queue: 50 data frames give 51. The start frame is not
    // part of this total when it has already gone out.
    m_MaxNum = static_cast<int>(fileQueue_.size());
    m_IsPronMove = true;
    m_IsScroll = false;
}

void BlueService::FirwareUpdateSwitchStateCallfunc(int mode) {
    if (!m_IsShakeHands) return;
    m_SendType = SendTypeFileTransfer;
    appendFileFrame(bytesOf(QVProgrommerCommand(mode).toFrame()));
}

// Calling this with no piece left does nothing.
void BlueService::clearFirmCommandBegin() {
    if (!chunkQueue_.empty()) chunkQueue_.pop_front();
}

void BlueService::sendTransferHead() {
    if (fileQueue_.empty()) return;
    // The flag keeps the transfer in flight after the end frame has left the queue empty; without
    // it settleTransfer would call the transfer done before the controller answered.
    const QVCommandType type = typeOf(fileQueue_.front());
    // A query and an end frame wait for the controller's answer.
    if (type == eStateUpdateQueryCommand || type == eStateEndCommand) awaitingTransferReply_ = true;
    transferQuietSeconds_ = 0.0f;
    writeFileHead();
}

// ---- The send-type-2 pump ----

void BlueService::FileMessageFirmwareCallfun(const unsigned char* frame, QVCommandType type) {
    if (type == eStateResponceQueryCommand) {
        awaitingTransferReply_ = false;
        transferQuietSeconds_ = 0.0f;
        const int result = frame[4];
        m_FireQueryResult = result;
        // The event's argument points into the received frame itself, not at a copy.
        unsigned char* resultByte = const_cast<unsigned char*>(frame) + 4;
        // With ConfigIsForceUpdataFirm set, every result takes this branch, so 2, 3 and 4 no
        // longer stop or skip a file.
        if (result == 1 || ConfigIsForceUpdataFirm) {
            if (!m_FirmwareStruct.empty()) {
                // The file is tested again because it may have changed since the transfer was
                // started or while earlier files were sent.
                if (!transferFileUsable(m_FirmwareStruct.front(), m_VolueFirmware)) {
                    giveUpTransfer("the file to send can no longer be read");
                    return;
                }
                addFirmStartCallfuc(m_FirmwareStruct.front(), m_VolueFirmware);
                // Must follow addFirmStartCallfuc, whose dropTransferFrames clears this flag; set
                // earlier, the file's data would never be scheduled.
                m_BIsStartUpdateFirming = true;
                raise(LinkEvent::QueryResult, resultByte);
            } else if (!m_FirmwareStructVersion.empty()) {
                m_FirmwareStructVersion.erase(m_FirmwareStructVersion.begin());
                if (!m_FirmwareStructVersion.empty()) {
                    updateFirmQueryCallfun(m_FirmwareStructVersion.front().id, m_VolueFirmware);
                    raise(LinkEvent::QueryResult, resultByte);
                }
            } else {
                raise(LinkEvent::QueryResult, resultByte);
            }
        } else if (result == 2 || result == 4) {
            // Results 2 and 4 end the whole transfer: both lists and the waiting frames go, not
            // just the front file.
            m_FirmwareStruct.clear();
            m_FirmwareStructVersion.clear();
            dropTransferFrames();
            raise(LinkEvent::QueryResult, resultByte);
        } else if (result == 3) {
            if (!m_FirmwareStruct.empty()) {
                // Result 3 skips the front file; the query for the next entry follows, from the
                // version list once the send list is empty.
                m_FirmwareStruct.erase(m_FirmwareStruct.begin());
                queryNextFirmware();
                raise(LinkEvent::QueryResult, resultByte);
            } else if (!m_FirmwareStructVersion.empty()) {
                m_FirmwareStructVersion.erase(m_FirmwareStructVersion.begin());
                queryNextFirmware();
            } else {
                raise(LinkEvent::QueryResult, resultByte);
            }
        } else {
            raise(LinkEvent::QueryResult, resultByte);
        }
        // Comes after the branches so that a newly queued query or start frame keeps the transfer
        // in flight; with nothing queued it becomes done here.
        settleTransfer();
        return;
    }
    if (type != eStateNullCommand || fileQueue_.empty()) return;

    // Taken before the send, so the count includes the frame about to leave.
    LeftNumCount left = static_cast<LeftNumCount>(fileQueue_.size());
    raise(LinkEvent::LeftNumMessage, &left);
    m_IsPronMove = fileQueue_.size() > 1;
    if (m_eUpdateFirmSendType == UpdateFirmFrames20) {
        sendTransferHead();
    } else if (m_eUpdateFirmSendType == UpdateFirmFrames200) {
        // The pieces of the frame before still go out: the next frame waits.
        if (!chunkQueue_.empty()) return;
        // Two or more frames normally mean file data with its end frame behind. They wait until a
        // start frame has opened the way through m_GUJIANGENGXIN.
        if (fileQueue_.size() >= 2) {
            if (!m_GUJIANGENGXIN) return;
            if (fileQueue_.front().size() == static_cast<std::size_t>(kLongFrameSize)) {
                transferQuietSeconds_ = 0.0f;
                newByteMessage();
                // The pop follows newByteMessage, which takes no argument, so the long frame is
                // still at the front during that call.
                fileQueue_.pop_front();
            } else {
                // A 20-byte frame ahead of others (a query queued by another caller) goes whole.
                sendTransferHead();
            }
            return;
        }
        if (typeOf(fileQueue_.front()) == eStateStartCommand) {
            m_GUJIANGENGXIN = true;
            engine::log("fir->start");
            printFirm(fileQueue_.front().data());
        }
        // A single frame left, be it a query, a start or an end frame, goes out whole rather than
        // in pieces.
        sendTransferHead();
    } else {
        return;
    }
    // Reached after a frame was sent, here the start frame; the delay before the file's data
    // therefore runs from that send. Clearing the flag keeps later idle frames from starting the
    // timer again.
    if (m_BIsStartUpdateFirming) {
        m_BIsStartUpdateFirming = false;
        scheduleUpdateFile();
    }
}

// With both lists empty nothing is queued, and the caller's settleTransfer can then end the
// transfer.
void BlueService::queryNextFirmware() {
    if (!m_FirmwareStruct.empty()) {
        updateFirmQueryCallfun(m_FirmwareStruct.front().id, m_VolueFirmware);
    } else if (!m_FirmwareStructVersion.empty()) {
        updateFirmQueryCallfun(m_FirmwareStructVersion.front().id, m_VolueFirmware);
    }
}

// Drops the front file without needing an answer for it. The wait flag is cleared first, as it
// would otherwise keep the transfer in flight when no file is left.
void BlueService::moveToNextFirmwareQuery() {
    awaitingTransferReply_ = false;
    if (!m_FirmwareStruct.empty()) m_FirmwareStruct.erase(m_FirmwareStruct.begin());
    queryNextFirmware();
    settleTransfer();
}

// ---- The alternative pump ----

void BlueService::FileMessageFirmwareNewCallfun(const unsigned char* frame, QVCommandType type) {
    if (type == eStateResponceQueryCommand) {
        const int result = frame[4];
        if (result == 1 && !m_FirmwareStruct.empty()) {
            awaitingTransferReply_ = false;
            m_FireQueryResult = result;
            if (!transferFileUsable(m_FirmwareStruct.front(), m_VolueFirmware)) {
                giveUpTransfer("the file to send can no longer be read");
                return;
            }
            m_IsSendStartData = 1;
            updateFirmwareCallfun(m_FirmwareStruct.front(), m_VolueFirmware);
            raise(LinkEvent::QueryResult, const_cast<unsigned char*>(frame) + 4);
            return;
        }
        // Other results, and a 1 with no file to send, are handled as in the other pump.
        FileMessageFirmwareCallfun(frame, type);
        return;
    }
    if (type != eStateNullCommand) return;
    if (m_IsSendStartData == 1) {
        // The first idle frame sends the start frame whatever its byte 4 holds; from then on a
        // frame leaves just when byte 4 is 1.
        m_IsSendStartData = 2;
        receiveNullSendData();
    } else if (m_IsSendStartData == 2) {
        if (frame[4] == 1) receiveNullSendData();
    } else {
        sendTransferHead();
    }
}

// Queues the file in one go, with the same five values in the start and end frames. The total
// includes the start frame: 50 data frames make m_MaxNum 52.
void BlueService::updateFirmwareCallfun(const firmWare& entry, int what) {
    m_SendType = SendTypeFileTransfer;
    if (what != kSendFirmware && what != kSendVoiceLibrary) return;
    dropTransferFrames();
    const std::array<int, 5> p = getStartEndPara(entry, what);
    appendFileFrame(bytesOf(QVStartDataCommand(p[0], p[1], p[2], p[3], p[4]).toFrame()));
    addFirmFileCallfuc(entry, what);
    appendFileFrame(bytesOf(QVEndDataCommand(p[0], p[1], p[2], p[3], p[4]).toFrame()));
    m_IsPronMove = true;
    m_IsScroll = false;
    m_MaxNum = static_cast<int>(fileQueue_.size());
}

void BlueService::receiveNullSendData() {
    LeftNumCount left = static_cast<LeftNumCount>(fileQueue_.size());
    // Raised before the empty test, so listeners also get a count of 0 once the last frame is
    // gone.
    raise(LinkEvent::LeftNumMessage, &left);
    if (fileQueue_.empty()) return;
    m_IsPronMove = fileQueue_.size() > 1;
    sendTransferHead();
}

// ---- Ending ----

void BlueService::dropTransferFrames() {
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->unschedule(kUpdateFileKey, this);
    scheduler->unschedule(kPieceKey, this);
    fileQueue_.clear();
    chunkQueue_.clear();
    m_BIsStartUpdateFirming = false;
    awaitingTransferReply_ = false;
}

void BlueService::giveUpTransfer(const char* why) {
    engine::log("The transfer is given up: %s", why);
    // The state, queues and lists are all settled before the dialog call at the end, so whatever
    // that call leads to finds the transfer already over.
    transferState_ = TransferState::Failed;
    dropTransferFrames();
    m_GUJIANGENGXIN = false;
    m_FirmwareStruct.clear();
    m_FirmwareStructVersion.clear();
    transferQuietSeconds_ = 0.0f;
    firmWarePopCallFun(FirmwarePopDataError, m_VolueFirmware);
}

// Unlike giveUpTransfer this shows no dialog and keeps the file lists. A transfer that was already
// done stays done.
void BlueService::failTransfer() {
    dropTransferFrames();
    if (transferState_ == TransferState::InFlight) transferState_ = TransferState::Failed;
}

void BlueService::settleTransfer() {
    if (transferState_ != TransferState::InFlight) return;
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    // Any one of these keeps the transfer in flight: frames, pieces, an expected answer, or the
    // timer that will queue the file. The timer matters between the start frame and the data, when
    // the queues may be empty.
    const bool due = !fileQueue_.empty() || !chunkQueue_.empty() || awaitingTransferReply_ ||
                     scheduler->isScheduled(kUpdateFileKey, this);
    if (!due) transferState_ = TransferState::Done;
}

void BlueService::checkTransferWait(float dt) {
    // Whichever pump has the idle frames: frames left waiting with no one to send them end
    // in the give-up below, never in a screen that waits for ever.
    settleTransfer();
    if (!isTransferPending()) {
        transferQuietSeconds_ = 0.0f;
        return;
    }
    // Adds up the time since the last sign of progress; sending a frame or receiving a query
    // answer sets it back to 0, so a long transfer that keeps moving does not run into the limit.
    transferQuietSeconds_ += dt;
    if (transferQuietSeconds_ >= kTransferQuietSeconds) {
        giveUpTransfer("the controller took nothing and answered nothing for too long");
    }
}
