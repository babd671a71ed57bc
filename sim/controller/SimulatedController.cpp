/*
 * Plays the controller's side of the link on a simulated clock. Time enters through advance(),
 * which emits whatever falls due, and the phone's bytes enter through receive(), which checks a
 * write, records it and hands it to handle() for dispatch. Both paths put their answers into
 * stream_ with emit(), and flush() later moves the finished chunks through outbox_ to the sink, so
 * handlers never call the sink themselves. The link must be up first: connect() starts the idle
 * schedule, and a program runs only after a complete download or a switch to mode 10 with one
 * kept. Pacing, downloads and tables are small state machines held in members, which
 * endLinkState() resets selectively.
 */
#include "controller/SimulatedController.h"
#include "controller/TransferWire.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim {

using namespace wire;

namespace {

constexpr std::uint8_t kBatteryRegister = 0xC8;
constexpr std::uint8_t kSpeedRegister = 0xCA;
constexpr std::int64_t kMinPaceUs = 1000;  // keeps a mistaken pace from flooding the link

// What a data-group start or end announces, from payload bytes 4-7.
enum class GroupKind { Other, Instructions, Registers, Table };

// Starts and ends go through the same test, so an end can only close the kind of group its own
// bytes name. Bytes 4-7 of 01 05 03 00 give Table; the caller then reads byte 6 to tell a removal
// table from a keep table.
GroupKind groupKindOf(const WireFrame& f) {
    if (f[4] != 0x01) return GroupKind::Other;
    if (f[5] == 0x02 && f[7] == 0x01) {
        if (f[6] == 0x07) return GroupKind::Instructions;
        if (f[6] == 0x08) return GroupKind::Registers;
    }
    if (f[5] == 0x05 && (f[6] == 0x00 || f[6] == 0x03) && f[7] == 0x00) return GroupKind::Table;
    return GroupKind::Other;
}

// The command must be 00, so a 05 03 00 entry of a removal table never counts as virtual, whatever
// its bytes 4 and 17 hold.
bool isVirtualEntry(const WireFrame& f) { return f.command() == 0x00 && f[4] == 0x00 && f[17] == 0x01; }

}  // namespace

SimulatedController::SimulatedController(ControllerConfig config) : config_(std::move(config)) {
    const std::int64_t pace = toMicros(config_.idlePace);
    // A pace of zero or less falls back to 50 ms, while a tiny positive one is raised: 0.0002 s is
    // 200 us and becomes 1000. The result must stay above zero, or the loop in advance() would
    // never get past the next idle time.
    paceUs_ = pace > 0 ? std::max(pace, kMinPaceUs) : 50000;
    const std::int64_t report = toMicros(config_.reportInterval);
    // Unlike the pace, an interval of zero or less has no fallback: reportUs_ stays 0 and
    // advance() sends no periodic reports.
    reportUs_ = report > 0 ? std::max(report, kMinPaceUs) : 0;
    // Working copies: the table handlers change sensors_ and leave the configured list as it was.
    sensors_ = config_.sensors;
    builtIn_ = config_.builtInSensors;
    const ControllerVersions& v = config_.versions;
    installed_ = {{kFirmwareGroup, kMainDevice, 0, v.firmware},
                  {kFirmwareGroup, kVoiceDevice, 0, v.voiceModule},
                  {kFirmwareGroup, kBalanceDevice, 0, v.balance}};
}

// ---- link -------------------------------------------------------------------

void SimulatedController::connect() {
    if (connected_) return;
    connected_ = true;
    handshaken_ = false;
    // The first idle frame comes one full pace after connecting, not at once.
    nextIdleUs_ = nowUs_ + paceUs_;
    // Counts as used although nothing was written, so a paced frame sent before the first idle
    // frame is an overrun.
    windowUsed_ = true;
}

// Does not call the drop handler; that is kept for dropLink(), where the controller itself ends
// the link.
void SimulatedController::disconnect() {
    if (!connected_) return;
    connected_ = false;
    endLinkState();
}

bool SimulatedController::dropLink() {
    if (!connected_) return false;
    // The link is already down when the handler runs, so a handler that calls disconnect() or
    // dropLink() in turn finds nothing left to do.
    disconnect();
    if (dropHandler_) dropHandler_();
    return true;
}

// Clears what belongs to one connection. mode_, program_, sensors_ and phoneRegisters_ are left
// alone, so a phone that reconnects can start a complete program with mode 10.
void SimulatedController::endLinkState() {
    handshaken_ = false;
    running_ = false;
    download_ = Download::None;
    table_ = Table{};
    confirmed_ = 0;
    transfer_ = FileTransfer{};
    longFrame_.clear();
    dueAnswers_.clear();
    stream_.discardBurst();
    outbox_.clear();  // bytes not yet delivered are lost with the link
}

// Steps from one due time to the next instead of jumping, so frames come out in time order. With a
// 50 ms pace and a connect at 0, advance(0.12) emits idle frames at 50000 and 100000 us, leaves
// the next at 150000 and sets the clock to 120000. Delivery happens once at the end, so the sink
// sees the whole batch with now() already at the target. Without a link only the clock moves.
void SimulatedController::advance(double seconds) {
    const std::int64_t target = nowUs_ + toMicros(seconds);
    while (connected_) {
        const bool reports = handshaken_ && reportUs_ > 0;
        std::int64_t next = nextIdleUs_;
        if (reports) next = std::min(next, nextReportUs_);
        if (!dueAnswers_.empty()) next = std::min(next, dueAnswers_.front().atUs);
        if (next > target) break;
        nowUs_ = next;
        // At equal times delayed answers go first, then the idle frame, then the reports.
        while (!dueAnswers_.empty() && dueAnswers_.front().atUs <= nowUs_) {
            emit(dueAnswers_.front().frame);
            dueAnswers_.pop_front();
        }
        if (nextIdleUs_ == next) {
            // The schedule moves on even while silent, so ending the silence does not release a
            // burst of overdue idle frames.
            if (!silent_) emitIdle();
            // Adds to the due time rather than to the target, so the rhythm does not drift with
            // the size of the steps passed to advance().
            nextIdleUs_ += paceUs_;
        }
        if (reports && nextReportUs_ == next) {
            emitReports();
            nextReportUs_ += reportUs_;
        }
    }
    nowUs_ = target;
    flush();
}

// ---- output -------------------------------------------------------------------

void SimulatedController::emit(const WireFrame& frame) {
    // Only stages the frame, and without a link drops it without a word; a caller outside
    // advance() and receive() has to flush() afterwards.
    if (connected_) stream_.push(frame);
}

void SimulatedController::flush() {
    for (auto& chunk : stream_.takeChunks()) outbox_.push_back(std::move(chunk));
    // The sink may answer by calling receive(), which flushes again. That inner call only appends
    // to outbox_, and the outer loop delivers its chunks after those already waiting.
    if (flushing_) return;
    flushing_ = true;
    while (!outbox_.empty()) {
        // The chunk is taken out before the sink runs, because the sink may disconnect, which
        // clears outbox_ under the loop.
        std::vector<std::uint8_t> chunk = std::move(outbox_.front());
        outbox_.pop_front();
        if (sink_) sink_(std::move(chunk));
    }
    flushing_ = false;
}

void SimulatedController::emitIdle() {
    WireFrame f = WireFrame::make(0x01, 0x02, 0x00);
    f[6] = confirmed_;
    // Bytes set one by one after make() need seal() before the frame goes out; frames given their
    // payload through make() are emitted as they are.
    emit(f.seal());
    ++idleSent_;
    // This is a flag, not a count of credits: three idle frames emitted in one advance() still
    // release a single paced write.
    windowUsed_ = false;
}

void SimulatedController::emitAnnouncement() {
    emitSettings();
    emitVersions();
    emitVoiceLibraryVersion();
    emitSerial(config_.serial);
    emitBattery(config_.batteryRaw);
}

void SimulatedController::emitSettings() {
    const ControllerSettings& s = config_.settings;
    WireFrame f = WireFrame::make(0x01, 0x04, 0x01);
    f[4] = s.speech;
    f[5] = s.volume;
    f[6] = s.modeChoice;
    f[8] = s.offline;
    f[9] = s.slave;
    f[10] = s.eightColour;
    f[11] = s.productType;
    emit(f.seal());
}

void SimulatedController::emitVersions() {
    const ControllerVersions& v = config_.versions;
    WireFrame f = WireFrame::make(0x01, 0x06, 0x00);
    f[6] = v.firmware.lo;
    f[7] = v.firmware.hi;
    f[10] = v.voiceModule.lo;
    f[11] = v.voiceModule.hi;
    f[14] = v.balance.lo;
    f[15] = v.balance.hi;
    emit(f.seal());
}

void SimulatedController::emitVoiceLibraryVersion() {
    WireFrame f = WireFrame::make(0x01, 0x06, 0x01);
    f[6] = config_.versions.voiceLibrary.lo;
    f[7] = config_.versions.voiceLibrary.hi;
    emit(f.seal());
}

void SimulatedController::emitSerial(const std::array<std::uint8_t, 7>& bytes) {
    WireFrame f = WireFrame::make(0x01, 0x07, 0x00);
    for (std::size_t i = 0; i < bytes.size(); ++i) f[4 + i] = bytes[i];
    emit(f.seal());
}

// Battery travels as a live value on its own register, high byte first: a raw 8000 (0x1F40) gives
// batteryHigh 0x1F and batteryLow 0x40.
void SimulatedController::emitBattery(std::uint16_t raw) {
    LiveValue v;
    v.reg = kBatteryRegister;
    v.batteryHigh = std::uint8_t(raw >> 8);
    v.batteryLow = std::uint8_t(raw & 0xFF);
    emit(v.frame());
}

void SimulatedController::emitReports() {
    emitBattery(config_.batteryRaw);
    for (const LiveValue& v : config_.liveValues) emit(v.frame());
    // A plugged sensor with no reading set still reports, as a real one does: idle, with
    // its own battery in millivolts.
    for (const SensorReport& s : sensors_) {
        // Skips sensors whose register already has a live value, so a register does not report
        // both a set reading and an idle one in the same round.
        const bool set = std::any_of(config_.liveValues.begin(), config_.liveValues.end(),
                                     [&s](const LiveValue& v) { return v.reg == s.reg; });
        if (set) continue;
        emit(idleReading(s).frame());
    }
}

LiveValue SimulatedController::idleReading(const SensorReport& sensor) {
    LiveValue v;
    v.reg = sensor.reg;
    v.batteryHigh = std::uint8_t(sensor.batteryMillivolts >> 8);
    v.batteryLow = std::uint8_t(sensor.batteryMillivolts & 0xFF);
    return v;
}

// Looks for a set live value first and falls back to an idle reading for a plugged sensor.
// Built-in sensors have no such fallback here: they answer only when a live value is set for their
// register.
void SimulatedController::handleStateRequest(const WireFrame& f) {
    const std::uint8_t reg = f[4];
    std::optional<LiveValue> reading;
    for (const LiveValue& v : config_.liveValues) {
        // The loop runs on after a match, so with two values for one register the later one is
        // sent.
        if (v.reg == reg) reading = v;
    }
    if (!reading) {
        for (const SensorReport& s : sensors_) {
            if (s.reg == reg) reading = idleReading(s);
        }
    }
    if (!reading) return;  // nothing on that register answers
    // Asked to show itself (b7 1), the sensor signals and says so in b17.
    if (f[7] == 0x01) reading->state = 0x01;
    emit(reading->frame());
}

void SimulatedController::emitError(std::uint8_t code, std::uint8_t b5, std::uint8_t b6, std::uint8_t b7) {
    emit(WireFrame::make(0x01, 0x04, 0x00, {code, b5, b6, b7}));
}

void SimulatedController::emitModeReply(std::uint8_t mode) {
    // The flag is raised for mode 2 alone; a reply for another mode carries 0 even when long
    // frames are allowed.
    const std::uint8_t longFrames = (mode == 2 && config_.allowLongFrames) ? 1 : 0;
    emit(WireFrame::make(0x01, 0x05, 0x01, {mode, longFrames}));
}

// ---- reports on request -----------------------------------------------------

bool SimulatedController::sendSettings() {
    if (!connected_) return false;
    emitSettings();
    flush();
    return true;
}

bool SimulatedController::sendSettings(const ControllerSettings& settings) {
    // Stored before the link is checked: without a connection this returns false, yet the next
    // announcement carries the new settings. sendVersions() works the same way, while
    // sendSerialBytes() and sendBattery() change nothing when not connected.
    config_.settings = settings;
    return sendSettings();
}

bool SimulatedController::sendVersions() {
    if (!connected_) return false;
    emitVersions();
    flush();
    return true;
}

bool SimulatedController::sendVersions(const ControllerVersions& versions) {
    config_.versions = versions;
    return sendVersions();
}

bool SimulatedController::sendVoiceLibraryVersion() {
    if (!connected_) return false;
    emitVoiceLibraryVersion();
    flush();
    return true;
}

// Packs the digits in pairs as plain numbers, not as nibbles: "1234567890123" becomes 12, 34, 56,
// 78, 90, 12 and 3. A wrong length or a non-digit returns false before anything is stored.
bool SimulatedController::sendSerial(const std::string& digits) {
    if (digits.size() != 13) return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    std::array<std::uint8_t, 7> bytes{};
    for (std::size_t i = 0; i < 6; ++i) {
        bytes[i] = std::uint8_t((digits[2 * i] - '0') * 10 + (digits[2 * i + 1] - '0'));
    }
    bytes[6] = std::uint8_t(digits[12] - '0');
    return sendSerialBytes(bytes);
}

bool SimulatedController::sendSerialBytes(const std::array<std::uint8_t, 7>& bytes) {
    if (!connected_) return false;
    config_.serial = bytes;
    emitSerial(bytes);
    flush();
    return true;
}

bool SimulatedController::sendBattery() { return sendBattery(config_.batteryRaw); }

bool SimulatedController::sendBattery(std::uint16_t raw) {
    if (!connected_) return false;
    config_.batteryRaw = raw;
    emitBattery(raw);
    flush();
    return true;
}

bool SimulatedController::sendSpeed(std::uint8_t speed) {
    LiveValue v;
    v.reg = kSpeedRegister;
    v.valueLow = speed;
    return sendLive(v);
}

bool SimulatedController::sendLive(const LiveValue& value) { return sendRaw(value.frame()); }

// Sends the report frame only; sensors_ is not changed, so a later registration does not list this
// sensor. sendSensorRemoved() likewise leaves the list as it is.
bool SimulatedController::sendSensorAdded(const SensorReport& report) { return sendRaw(report.frame()); }

bool SimulatedController::sendSensorRemoved(std::uint8_t reg) {
    return sendRaw(WireFrame::make(0x05, 0x03, 0x00, {reg}));
}

bool SimulatedController::sendModeReply(std::uint8_t mode) {
    if (!connected_) return false;
    // Sets the mode without going through handleMode(), so a running program or an open download
    // carries on.
    mode_ = mode;
    emitModeReply(mode);
    flush();
    return true;
}

bool SimulatedController::sendError(std::uint8_t code, std::uint8_t b5, std::uint8_t b6, std::uint8_t b7) {
    if (!connected_) return false;
    emitError(code, b5, b6, b7);
    flush();
    return true;
}

bool SimulatedController::sendFrame(std::uint8_t group, std::uint8_t command, std::uint8_t sub,
                                    const WireFrame::Payload& payload) {
    return sendRaw(WireFrame::make(group, command, sub, payload));
}

bool SimulatedController::sendRaw(const WireFrame& frame) {
    if (!connected_) return false;
    emit(frame);
    flush();
    return true;
}

// ---- program ----------------------------------------------------------------

std::optional<std::uint8_t> SimulatedController::phoneRegister(PhoneValue value) const {
    // Keyed by the sensor type, so a value has a register only once the phone has sent a virtual
    // entry of that type since the last full registration.
    auto it = phoneRegisters_.find(std::uint8_t(value));
    if (it == phoneRegisters_.end()) return std::nullopt;
    return it->second;
}

bool SimulatedController::requestPhoneValue(PhoneValue value, std::uint8_t controlId) {
    const auto reg = phoneRegister(value);
    if (!reg) return false;
    return requestPhoneValueAt(*reg, controlId);
}

bool SimulatedController::requestPhoneValueAt(std::uint8_t reg, std::uint8_t controlId) {
    if (!connected_ || !running_) return false;
    WireFrame f = WireFrame::make(0x01, 0x08, 0x00);
    f[4] = reg;
    f[6] = controlId;
    emit(f.seal());
    flush();
    return true;
}

bool SimulatedController::sendVariableReport(std::uint8_t screen, double value, std::uint8_t tag) {
    // NaN and infinities are refused here because the rounding and integer conversions below have
    // no defined result for them.
    if (!connected_ || !running_ || !std::isfinite(value)) return false;
    const double lo = double(std::numeric_limits<std::int32_t>::min());
    const double hi = double(std::numeric_limits<std::int32_t>::max());
    const double clamped = std::clamp(value, lo, hi);
    const double whole = std::trunc(clamped);
    // The fraction keeps the sign of the value: -2.5 goes as whole -2 and hundredths -50. Rounding
    // does not carry into the whole part, so 3.999 goes as 3 and 100.
    const long long hundredths = std::clamp<long long>(std::llround((clamped - whole) * 100.0), -128, 127);
    WireFrame f = WireFrame::make(0x03, 0x04, 0x01);
    f[4] = screen;
    f[5] = 0x02;
    f.setBe32(6, std::uint32_t(std::int32_t(whole)));
    f[10] = std::uint8_t(std::int8_t(hundredths));
    f[11] = tag;
    emit(f.seal());
    flush();
    return true;
}

// ---- input ------------------------------------------------------------------

void SimulatedController::reject(const std::uint8_t* data, std::size_t length, const char* reason) {
    RejectedWrite r;
    // A null pointer leaves the bytes empty, but the write is still recorded with its reason.
    if (data != nullptr) r.bytes.assign(data, data + length);
    r.reason = reason;
    rejected_.push_back(std::move(r));
}

void SimulatedController::receive(const std::uint8_t* data, std::size_t length) {
    if (!connected_) {
        reject(data, length, "not connected");
        return;
    }
    // The pieces of a long data frame: the first opens it, nine more follow.
    if (data != nullptr && transfer_.open && transfer_.longFrames &&
        (!longFrame_.empty() || isLongPieceStart(data, length))) {
        if (length != WireFrame::kSize) {
            reject(data, length, "not one piece of a long frame");
            // The transfer stays open but is marked bad, and the pieces collected so far are
            // dropped, so the next long frame has to begin with a first piece again.
            transfer_.bad = true;
            longFrame_.clear();
            return;
        }
        // Only the first piece uses up the idle window; the others belong to the same release.
        if (longFrame_.empty()) {
            if (windowUsed_) ++overruns_;
            windowUsed_ = true;
        }
        takeLongPiece(data, length);
        finishWrite();
        return;
    }
    const auto frame = WireFrame::fromBytes(data, length);
    if (!frame) {
        reject(data, length, "not one frame");
        return;
    }
    if (!frame->hasValidStart()) {
        reject(data, length, "bad start byte");
        return;
    }
    if (!frame->hasValidEnd()) {
        reject(data, length, "bad end byte");
        return;
    }
    if (!frame->hasValidChecksum()) {
        reject(data, length, "bad checksum");
        return;
    }
    ReceivedFrame r;
    r.frame = *frame;
    // Records how many idle frames had gone out when this write came, so frames sharing an index
    // came in the same idle window.
    r.idleIndex = idleSent_;
    // The phone writes these at once, outside its queues.
    r.paced = !(frame->is(0x01, 0x01, 0x00) || frame->is(0x02, 0x06, 0x00) || frame->is(0x01, 0x03, 0x04));
    if (r.paced) {
        if (windowUsed_) ++overruns_;
        windowUsed_ = true;
    }
    // Recorded before it is handled, so a sink reacting to the answer already finds the frame in
    // received().
    received_.push_back(r);
    handle(*frame);
    finishWrite();
}

// Answers go out before the drop, because disconnecting clears outbox_ and would lose them. The
// flag is reset first so that a handler that reconnects does not meet the same drop again.
void SimulatedController::finishWrite() {
    flush();
    if (dropDue_) {
        dropDue_ = false;
        dropLink();
    }
}

std::vector<WireFrame> SimulatedController::receivedOf(std::uint8_t group, std::uint8_t command,
                                                       std::uint8_t sub) const {
    std::vector<WireFrame> out;
    for (const ReceivedFrame& r : received_) {
        if (r.frame.is(group, command, sub)) out.push_back(r.frame);
    }
    return out;
}

void SimulatedController::handle(const WireFrame& f) {
    if (f.is(0x01, 0x01, 0x00)) {
        const bool first = !handshaken_;
        handshaken_ = true;
        // Only the first handshake of a link starts the report schedule. A repeated one is
        // answered and announced again, but does not push the next report back.
        if (first) nextReportUs_ = nowUs_ + reportUs_;
        emit(WireFrame::make(0x01, 0x01, 0x01));
        if (config_.announceOnHandshake) emitAnnouncement();
    } else if (f.is(0x01, 0x05, 0x00)) {
        handleMode(f[4]);
    } else if (f.is(0x01, 0x03, 0x00)) {
        // File transfers and data groups share the command bytes 01 03 00 and 01 03 01; byte 4
        // alone decides which handler gets the frame.
        if (f[4] == kFileGroupMark) {
            handleFileStart(f);
        } else {
            handleGroupStart(f);
        }
    } else if (f.is(0x01, 0x03, 0x01)) {
        if (f[4] == kFileGroupMark) {
            handleFileEnd(f);
        } else {
            handleGroupEnd(f);
        }
    } else if (f.is(0x01, 0x03, 0x04)) {
        handleQuery(f);
    } else if (f.is(0x01, 0x03, 0x02)) {
        // Data frames without an open transfer are neither counted nor stored as file data.
        if (transfer_.open) {
            countDataWrite();
            // A 20-byte data frame while long frames were agreed does not fit the file.
            if (transfer_.longFrames) transfer_.bad = true;
            handleFileData(f.bytes().data() + 4, kShortFileBytes);
        }
    } else if (f.is(0x02, 0x07, 0x00)) {
        handleProgramItem(f, true);
    } else if (f.is(0x02, 0x08, 0x00)) {
        handleProgramItem(f, false);
    } else if (f.is(0x05, 0x00, 0x00) || f.is(0x05, 0x03, 0x00)) {
        handleTableEntry(f);
    } else if (f.is(0x05, 0x01, 0x00)) {
        handleRegistration(true);
    } else if (f.is(0x05, 0x02, 0x00)) {
        handleRegistration(false);
    } else if (f.is(0x02, 0x06, 0x00)) {
        phoneAnswers_.push_back(PhoneAnswer{f[4], f});
    } else if (f.is(0x02, 0x06, 0x01)) {
        handleStateRequest(f);
    } else {
        handleSetting(f);
    }
    // The robot modes see every frame: a picture's marks travel as file starts and ends.
    for (const WireFrame& reply : robotModes_.handle(f, mode_, idleSent_)) emit(reply);
    // Everything else (motion, ...) is only kept in received().
}

// Mode 12 discards the kept program at once, before a replacement has arrived. Any other mode
// abandons an unfinished download without an error frame, and since complete is set only at the
// end of the register group, mode 10 cannot run a half-loaded program.
void SimulatedController::handleMode(std::uint8_t mode) {
    if (mode == 12) {
        program_ = DownloadedProgram{};
        download_ = Download::ExpectInstructions;
        running_ = false;
    } else {
        download_ = Download::None;
        running_ = mode == 10 && program_.complete;
    }
    mode_ = mode;
    emitModeReply(mode);
}

// Going back to None makes the group and item handlers ignore the rest of the failed download, so
// the phone gets one error frame and not one for each remaining frame.
void SimulatedController::failDownload() {
    program_.failed = true;
    program_.complete = false;
    download_ = Download::None;
    emitError(kFailedCode, 0, 0, kAboutNothing);
}

void SimulatedController::handleGroupStart(const WireFrame& f) {
    switch (groupKindOf(f)) {
        case GroupKind::Instructions:
            // Outside a download the program groups are ignored rather than refused; only mode 12
            // opens one.
            if (download_ == Download::None) return;
            if (download_ != Download::ExpectInstructions) return failDownload();
            program_.declaredInstructions = f.be32(8);
            download_ = Download::Instructions;
            return;
        case GroupKind::Registers:
            if (download_ == Download::None) return;
            if (download_ != Download::ExpectRegisters) return failDownload();
            program_.declaredRegisters = f.be32(8);
            download_ = Download::Registers;
            return;
        case GroupKind::Table:
            // A new start replaces a table still open and restarts the confirmed count, so byte 6
            // of the idle frames counts from 0 for each table.
            table_ = Table{};
            table_.open = true;
            table_.removal = f[6] == 0x03;
            table_.declared = f.be32(8);
            confirmed_ = 0;
            return;
        case GroupKind::Other:
            if (f[5] == 0x08) {
                imageOpen_ = true;
                imageRows_ = f.be32(8);
                imageSoFar_.clear();
            }
            return;
    }
}

void SimulatedController::handleGroupEnd(const WireFrame& f) {
    switch (groupKindOf(f)) {
        case GroupKind::Instructions:
            if (download_ == Download::None) return;
            // Three numbers must agree: the count at the start, the count at the end and the
            // frames taken. A start of 3 with two items and an end of 3 fails the download.
            if (download_ != Download::Instructions || f.be32(8) != program_.declaredInstructions ||
                program_.instructions.size() != program_.declaredInstructions)
                return failDownload();
            download_ = Download::ExpectRegisters;
            return;
        case GroupKind::Registers:
            if (download_ == Download::None) return;
            if (download_ != Download::Registers || f.be32(8) != program_.declaredRegisters ||
                program_.registers.size() != program_.declaredRegisters)
                return failDownload();
            download_ = Download::None;
            program_.complete = true;
            // The program starts here without a mode frame from the phone, so mode_ must be set
            // too, or mode() would still say 12.
            running_ = true;
            // As the real controller does, it says it now runs the program (mode 10).
            mode_ = 10;
            emitModeReply(10);
            return;
        case GroupKind::Table: {
            if (!table_.open) return;  // the registration pump writes the end twice
            table_.open = false;
            // Virtual entries were answered one by one as they came, so such a table leaves
            // sensors_ alone and ends without the success code. One virtual entry is enough to
            // treat the whole table this way.
            const bool virtualTable =
                std::any_of(table_.entries.begin(), table_.entries.end(), isVirtualEntry);
            if (virtualTable) return;
            if (table_.removal) {
                for (const WireFrame& e : table_.entries) {
                    const std::uint8_t reg = e[4];
                    sensors_.erase(std::remove_if(sensors_.begin(), sensors_.end(),
                                                  [reg](const SensorReport& s) { return s.reg == reg; }),
                                   sensors_.end());
                    // Phone sensors registered at a listed register lose it too, which frees it
                    // for reuse. erase() returns the next iterator, which keeps the walk valid
                    // after a removal.
                    for (auto it = phoneRegisters_.begin(); it != phoneRegisters_.end();) {
                        it = it->second == reg ? phoneRegisters_.erase(it) : std::next(it);
                    }
                }
            } else {
                // The controller's own sensors are not plugged: listed or not, they stay.
                std::vector<SensorReport> kept;
                for (const WireFrame& e : table_.entries) {
                    if (e[17] != 0x01 && !isBuiltIn(e[4])) kept.push_back(SensorReport::fromFrame(e));
                }
                sensors_ = std::move(kept);
            }
            emitError(kDoneCode, 0, 0, kAboutSensorTable);
            return;
        }
        case GroupKind::Other:
            if (f[5] == 0x08 && imageOpen_) {
                imageOpen_ = false;
                // Both the repeated count and the rows collected must match the start; otherwise
                // the previous whole image stays in image_.
                if (f.be32(8) == imageRows_ && imageSoFar_.size() == imageRows_) image_ = imageSoFar_;
            }
            return;
    }
}

void SimulatedController::handleProgramItem(const WireFrame& f, bool instruction) {
    if (download_ == Download::None) return;
    const Download expected = instruction ? Download::Instructions : Download::Registers;
    // An item before its group's start, or of the other kind, fails the download: a register frame
    // while instructions are open is enough.
    if (download_ != expected) return failDownload();
    auto& items = instruction ? program_.instructions : program_.registers;
    items.push_back(f.payload());
}

void SimulatedController::handleTableEntry(const WireFrame& f) {
    if (!table_.open) return;
    // Only the entry just before is compared, so A, A, B counts as 2 but A, B, A as 3. A resend of
    // a virtual entry is not answered a second time.
    if (!table_.entries.empty() && table_.entries.back() == f) return;  // a resend
    table_.entries.push_back(f);
    // Eight bits wide like the byte that carries it, so the 256th entry brings the count back to
    // 0.
    ++confirmed_;
    if (isVirtualEntry(f)) {
        SensorReport answer;
        answer.type = f[5];
        answer.reg = assignPhoneRegister(f[5]);
        answer.kind = 0x01;
        emit(answer.frame());
    }
}

void SimulatedController::handleRegistration(bool registerAll) {
    // Leaves before the registers are cleared, so an unanswered request changes nothing.
    if (!answersRegistration_) return;
    // Only a full registration forgets the phone registers; a search for new sensors keeps each
    // type on the register it had.
    if (registerAll) phoneRegisters_.clear();
    emit(WireFrame::make(0x01, 0x03, 0x00));
    for (const SensorReport& s : sensors_) emit(s.frame());
    for (const SensorReport& s : builtIn_) emit(s.frame());
    emit(WireFrame::make(0x01, 0x03, 0x01));
    if (registerAll) emitError(kDoneCode, 0, 0, kAboutRegistration);
}

bool SimulatedController::isBuiltIn(std::uint8_t reg) const {
    return std::any_of(builtIn_.begin(), builtIn_.end(),
                       [reg](const SensorReport& s) { return s.reg == reg; });
}

// Gives the lowest register not held by a plugged, built-in or phone sensor. With plugged sensors
// on 1 and 2 and a built-in one on 3, a new type gets 4, and asking again for that type returns 4.
std::uint8_t SimulatedController::assignPhoneRegister(std::uint8_t type) {
    auto it = phoneRegisters_.find(type);
    if (it != phoneRegisters_.end()) return it->second;
    // Counted in an int because an 8-bit counter would wrap to 0 after 255 and never end the loop.
    for (int reg = 1; reg < 256; ++reg) {
        const auto r = std::uint8_t(reg);
        // Battery and speed readings use these two registers, so a phone sensor there would be
        // mixed up with them.
        if (r == kBatteryRegister || r == kSpeedRegister) continue;
        const bool wired = std::any_of(sensors_.begin(), sensors_.end(),
                                       [r](const SensorReport& s) { return s.reg == r; }) ||
                           isBuiltIn(r);
        const bool phone = std::any_of(phoneRegisters_.begin(), phoneRegisters_.end(),
                                       [r](const auto& p) { return p.second == r; });
        if (!wired && !phone) {
            phoneRegisters_[type] = r;
            return r;
        }
    }
    // The 0 is not stored for the type, so a later request searches again and can succeed once a
    // register is free.
    return 0;  // table full: register 0 tells the phone nothing usable
}

}  // namespace sim
