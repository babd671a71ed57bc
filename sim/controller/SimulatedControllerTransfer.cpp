// The simulated controller's file transfers and its answers to configuration frames.
#include <algorithm>

#include "controller/SimulatedController.h"
#include "controller/TransferWire.h"

namespace sim {

using namespace wire;

// ---- file transfer ------------------------------------------------------------

std::optional<ReceivedFile> SimulatedController::file(std::uint8_t group, std::uint8_t device,
                                                      std::uint8_t fileNo) const {
    // Searched from the back, so when the same file was received more than once the latest copy is
    // returned.
    for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
        if (it->group == group && it->device == device && it->file == fileNo) return *it;
    }
    return std::nullopt;
}

std::optional<VersionBytes> SimulatedController::installedVersion(std::uint8_t group, std::uint8_t device,
                                                                  std::uint8_t fileNo) const {
    for (const Accepted& a : installed_) {
        if (a.group == group && a.device == device && a.file == fileNo) return a.version;
    }
    return std::nullopt;
}

// Replaces the version held for this target, so installed_ keeps one entry per group, device and
// file. The same version is then copied to the plugged sensor or the matching controller field,
// which keeps query answers and reported versions in step.
void SimulatedController::setInstalled(std::uint8_t group, std::uint8_t device, std::uint8_t fileNo,
                                       VersionBytes version) {
    installed_.erase(std::remove_if(installed_.begin(), installed_.end(),
                                    [&](const Accepted& a) {
                                        return a.group == group && a.device == device && a.file == fileNo;
                                    }),
                     installed_.end());
    installed_.push_back({group, device, fileNo, version});
    if (SensorReport* sensor = sensorTarget(group, device)) sensor->version = version;
    ControllerVersions& v = config_.versions;
    if (group == kFirmwareGroup && device == kMainDevice) v.firmware = version;
    if (group == kFirmwareGroup && device == kVoiceDevice) v.voiceModule = version;
    if (group == kFirmwareGroup && device == kBalanceDevice) v.balance = version;
    if (group == kVoiceLibraryGroup) v.voiceLibrary = version;
}

// Returns a pointer into sensors_ itself, so setInstalled can write the new version through it.
// The three built-in device numbers are ruled out first, so a sensor plugged at one of those
// registers is never taken as a firmware target. Null means the target is not a plugged sensor.
SensorReport* SimulatedController::sensorTarget(std::uint8_t group, std::uint8_t device) {
    if (group != kFirmwareGroup || device == kMainDevice || device == kBalanceDevice ||
        device == kVoiceDevice)
        return nullptr;
    auto it = std::find_if(sensors_.begin(), sensors_.end(),
                           [device](const SensorReport& s) { return s.reg == device; });
    return it == sensors_.end() ? nullptr : &*it;
}

void SimulatedController::handleQuery(const WireFrame& f) {
    const TransferBehaviour& behaviour = config_.transfer;
    if (!behaviour.answerQueries) return;
    const std::uint8_t group = f[4];
    const std::uint8_t device = f[5];
    // Only the voice library distinguishes file numbers; other groups use 0. handleFileEnd folds
    // the number the same way, which is what lets it find the version accepted here.
    const std::uint8_t fileNo = group == kVoiceLibraryGroup ? f[6] : 0;
    VersionBytes asked;
    asked.lo = f[9];
    asked.hi = f[10];
    const SensorReport* sensor = sensorTarget(group, device);
    const bool knownTarget = (group == kFirmwareGroup && (device == kMainDevice || device == kBalanceDevice ||
                                                          device == kVoiceDevice)) ||
                             (group == kVoiceLibraryGroup && device == kVoiceDevice) || sensor != nullptr;
    // The battery reading in millivolts (its form below 71 x 256).
    const bool batteryLow =
        config_.batteryRaw < (71u << 8) && config_.batteryRaw < behaviour.lowBatteryMillivolts;
    // Result 1 accepts the file, 2 means the battery is low, 3 that this version is already
    // installed and 4 that the target is unknown. The order sets the priority: an unknown target
    // gives 4 even with a low battery, and a low battery hides an equal version. A configured
    // queryResult overrides all of these checks. A target with no recorded version stays at 1.
    std::uint8_t result = 1;
    if (behaviour.queryResult) {
        result = *behaviour.queryResult;
    } else if (!knownTarget) {
        result = 4;
    } else if (batteryLow) {
        result = 2;
    } else if (sensor) {
        if (sensor->version.lo == asked.lo && sensor->version.hi == asked.hi) result = 3;
    } else if (const auto have = installedVersion(group, device, fileNo)) {
        if (have->lo == asked.lo && have->hi == asked.hi) result = 3;
    }
    // Remembers the offered version, because the frames that carry the file do not bring it;
    // handleFileEnd looks it up here. The older entry is removed first, so a repeated query leaves
    // just the newest version.
    if (result == 1) {
        accepted_.erase(std::remove_if(accepted_.begin(), accepted_.end(),
                                       [&](const Accepted& a) {
                                           return a.group == group && a.device == device && a.file == fileNo;
                                       }),
                        accepted_.end());
        accepted_.push_back({group, device, fileNo, asked});
    }
    WireFrame::Payload payload{};
    payload[0] = result;
    // Payload index n is frame byte n + 4, so the version lands in bytes 8 and 9 and the battery
    // in 10 and 11, high byte first. 3700 mV is 0x0E74 and goes out as 0E 74.
    if (sensor) {
        payload[4] = sensor->version.lo;
        payload[5] = sensor->version.hi;
        payload[6] = std::uint8_t(sensor->batteryMillivolts >> 8);
        payload[7] = std::uint8_t(sensor->batteryMillivolts & 0xFF);
    }
    const WireFrame answer = WireFrame::make(0x01, 0x03, 0x05, payload);
    const std::int64_t delay = toMicros(behaviour.queryReplyDelay);
    if (delay > 0) {
        sendLater(nowUs_ + delay, answer);
    } else {
        emit(answer);
    }
}

// A start frame always begins afresh: bytes of a transfer still open and a half-collected long
// frame are discarded. The frame mode is stored with the transfer because handleFileEnd needs it
// to judge the padding.
void SimulatedController::handleFileStart(const WireFrame& f) {
    transfer_ = FileTransfer{};
    transfer_.open = true;
    transfer_.group = f[5];
    transfer_.device = f[6];
    transfer_.file = f[7];
    transfer_.size = f.be32(8);
    transfer_.longFrames = longFramesOn();
    longFrame_.clear();
    dataWrites_ = 0;
}

void SimulatedController::countDataWrite() {
    ++dataWrites_;
    const std::size_t drop = config_.transfer.dropAfterDataWrites;
    // Zero turns the drop off. The count restarts with each start frame, so a value of 3 sets
    // dropDue_ on the third data write of a transfer.
    if (drop != 0 && dataWrites_ == drop) dropDue_ = true;
}

void SimulatedController::handleFileData(const std::uint8_t* bytes, std::size_t fileBytes) {
    if (!transfer_.open) return;
    transfer_.bytes.insert(transfer_.bytes.end(), bytes, bytes + fileBytes);
}

// Collects pieces until 200 bytes are there, for instance ten pieces of 20. The layout is 4 header
// bytes, 194 file bytes, the XOR of bytes 0 to 197 at 198 and the end byte at 199. A bad frame
// adds no file bytes but marks the transfer, so it fails at its end while the idle answer still
// goes out.
void SimulatedController::takeLongPiece(const std::uint8_t* data, std::size_t length) {
    countDataWrite();
    longFrame_.insert(longFrame_.end(), data, data + length);
    if (longFrame_.size() < kLongSize) return;
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < kLongSize - 2; ++i) sum ^= longFrame_[i];
    if (longFrame_[kLongSize - 2] != sum || longFrame_[kLongSize - 1] != WireFrame::kEnd) {
        reject(longFrame_.data(), longFrame_.size(), "bad long frame");
        transfer_.bad = true;
    } else {
        handleFileData(longFrame_.data() + 4, kLongFileBytes);
    }
    longFrame_.clear();
    // Ready for the next long frame at once.
    if (!silent_) emitIdle();
}

void SimulatedController::handleFileEnd(const WireFrame& f) {
    if (!transfer_.open) return;
    // Taken out and closed before anything is answered, so a second end frame finds no open
    // transfer and is ignored.
    FileTransfer done = std::move(transfer_);
    transfer_ = FileTransfer{};
    const std::size_t perFrame = done.longFrames ? kLongFileBytes : kShortFileBytes;
    // The end frame must repeat the start frame's target and size, with no partial long frame left
    // over. Padding must be shorter than one frame: 30 bytes in short frames arrive as 3 x 14 =
    // 42, and the 12 extra bytes pass, while a fourth frame would make 26 and fail. The padding
    // must also be all zero.
    bool whole = !done.bad && longFrame_.empty() && f[5] == done.group && f[6] == done.device &&
                 f[7] == done.file && f.be32(8) == done.size && done.size > 0 &&
                 done.bytes.size() >= done.size && done.bytes.size() - done.size < perFrame;
    if (whole) {
        whole = std::all_of(done.bytes.begin() + static_cast<std::ptrdiff_t>(done.size), done.bytes.end(),
                            [](std::uint8_t b) { return b == 0; });
    }
    longFrame_.clear();
    const std::uint8_t fileNo = done.group == kVoiceLibraryGroup ? done.file : 0;
    if (whole) {
        done.bytes.resize(done.size);
        ReceivedFile kept;
        kept.group = done.group;
        kept.device = done.device;
        kept.file = fileNo;
        kept.bytes = std::move(done.bytes);
        kept.longFrames = done.longFrames;
        // Without an accepted query for this target the version keeps its default value, and the
        // file is still stored and installed.
        for (const Accepted& a : accepted_) {
            if (a.group == done.group && a.device == done.device && a.file == fileNo)
                kept.version = a.version;
        }
        setInstalled(kept.group, kept.device, kept.file, kept.version);
        files_.push_back(std::move(kept));
    }
    if (!config_.transfer.answerEnds) return;
    emitError(whole ? kDoneCode : kFailedCode, done.device, done.file, kAboutNothing);
}

// ---- configuration ----------------------------------------------------------

void SimulatedController::sendLater(std::int64_t atUs, const WireFrame& frame) {
    // Keeps the queue sorted by due time. upper_bound places a frame after those due at the same
    // moment, so equal times go out in the order they were queued.
    auto at = std::upper_bound(dueAnswers_.begin(), dueAnswers_.end(), atUs,
                               [](std::int64_t t, const DueAnswer& d) { return t < d.atUs; });
    dueAnswers_.insert(at, DueAnswer{atUs, frame});
}

void SimulatedController::handleSetting(const WireFrame& f) {
    BalanceParameters& p = config_.balance;
    ControllerSettings& settings = config_.settings;
    // Both values are big-endian and end at byte 6: bytes 01 02 03 give 0x010203 for the
    // three-byte form and 0x0203 for the two-byte one.
    const std::uint32_t three = (std::uint32_t(f[4]) << 16) | (std::uint32_t(f[5]) << 8) | f[6];
    const auto two = std::uint16_t((f[5] << 8) | f[6]);
    // Every sub-command of this group and command returns inside the switch, so unknown ones are
    // ignored and never reach the checks below.
    if (f.group() == 0x03 && f.command() == 0x00) {
        switch (f.sub()) {
            case 0x01:
                return;  // the robot modes report the balance parameters
            case 0x03:
                p.angleP = three;
                return;
            case 0x04:
                p.angleD = two;
                return;
            case 0x05:
                p.speedP = three;
                return;
            case 0x06:
                p.speedI = two;
                return;
            case 0x07:
                p.saved = f[4];
                return;
            case 0x09:
                p.angle = two;
                return;
            case 0x0A:
                p.speed = f[6];
                return;
            default:
                return;
        }
    }
    if (f.is(0x06, 0x00, 0x00)) {
        // A calibration step (0xCA) is answered by the robot modes with its result.
        if (f[4] != 0xCA) emit(WireFrame::make(0x06, 0x00, 0x01, {f[4]}));
    } else if (f.is(0x02, 0x02, 0x04)) {
        ++cubeMoves_;
        // At least 1 microsecond ahead, so even a move of zero length is answered through the
        // queue and not within this call.
        sendLater(nowUs_ + std::max<std::int64_t>(toMicros(config_.cubeMoveSeconds), 1),
                  WireFrame::make(0x02, 0x02, 0x05));
    } else if (f.is(0x02, 0x03, 0x00)) {
        // A volume above 15 is ignored and the previous one stays.
        if (f[4] <= 15) settings.volume = f[4];
    } else if (f.is(0x02, 0x04, 0x00)) {
        settings.speech = f[4];
    } else if (f.is(0x03, 0x03, 0x00)) {
        settings.slave = f[5];
    } else if (f.is(0x02, 0x04, 0x02)) {
        // Rows count only while an image is open; each frame appends one row of eight bytes, taken
        // from frame bytes 4 to 11.
        settings.eightColour = f[4];
    } else if (f.is(0x08, 0x02, 0x00) && imageOpen_) {
        std::array<std::uint8_t, 8> row{};
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = f[4 + i];
        imageSoFar_.push_back(row);
    }
}

}  // namespace sim
