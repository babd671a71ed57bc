// Reassembly and checking of received frames, and their dispatch.
#include "link/BlueService.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GlobalFunction.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "link/BlueNameData.h"
#include "link/records/SensorStatus.h"
#include "engine/Clock.h"
#include "link/sensors/SensorTool.h"

namespace {

constexpr unsigned char kStart = QVCommand::kStartByte;
constexpr unsigned char kEnd = QVCommand::kEndByte;
constexpr const char* kPercentKey = "sensorUpdatePercent";

// No exchange, or one in which the controller reports its sensors: the register start
// and end frames belong to it and the pump answers them.
bool reportsSensors(int action) {
    return action == RegistrationNone || action == RegistrationAddSensors || action == RegistrationRegister;
}

std::string hexText(unsigned char value, const char* format) {
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The computed checksum beside the received one.
void logChecksumMismatch(const unsigned char* frame) {
    engine::log("char18 = %02x,BayteArray18 = %02x", QVCommand::checksumOf(frame),
                frame[QVCommand::kChecksumIndex]);
}

std::string framePrint(const unsigned char* frame, int size) {
    std::string text;
    text.reserve(static_cast<std::size_t>(size) * 3);
    char piece[4];
    for (int i = 0; i < size; ++i) {
        std::snprintf(piece, sizeof piece, "%02x ", frame[i]);
        text += piece;
    }
    return text;
}

// A text of hexadecimal digits (with an optional 0x), as a number; false for
// anything else, so a bad record never matches a register.
bool parseHex(const std::string& text, long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 16);
    if (end == text.c_str() || *end != '\0') return false;
    *value = parsed;
    return true;
}

}  // namespace

// ---- Reception ----

void BlueService::bytesReceived(const unsigned char* bytes, int length) {
    if (!bytes || length <= 0) return;
    // The waiting bytes and the delivery form one stream; a frame may start at
    // any 0x55 and is taken when its 20 bytes pass the checks, also where it overlaps
    // another taken frame, so no valid frame is lost to bytes that only look like one.
    Frame pending = rxBuffer_;
    const std::size_t held = rxSize_;
    // End of the bytes that belong to a taken frame, in stream positions.
    std::size_t takenEnd = rxTakenBytes_;
    rxSize_ = 0;
    rxTakenBytes_ = 0;
    const std::size_t total = held + static_cast<std::size_t>(length);
    auto byteAt = [&](std::size_t i) { return i < held ? pending[i] : bytes[i - held]; };

    std::size_t p = 0;
    Frame joined;
    while (p < total) {
        if (p >= held) {
            const void* found = std::memchr(bytes + (p - held), kStart, total - p);
            if (!found) {
                p = total;
                break;
            }
            p = held + static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes);
        } else if (pending[p] != kStart) {
            ++p;
            continue;
        }
        // A start too near the end waits for the next delivery, also one inside a taken frame.
        if (total - p < static_cast<std::size_t>(kFrameSize)) break;
        const unsigned char* candidate;
        if (p >= held) {
            candidate = bytes + (p - held);
        } else {
            for (int i = 0; i < kFrameSize; ++i)
                joined[static_cast<std::size_t>(i)] = byteAt(p + static_cast<std::size_t>(i));
            candidate = joined.data();
        }
        if (QVCommand::isAcceptedFrame(candidate, static_cast<std::size_t>(kFrameSize))) {
            checkFinishBytes(candidate);
            takenEnd = p + static_cast<std::size_t>(kFrameSize);
            ++p;
            continue;
        }
        // Only a start and an end with a wrong checksum is worth a line; any 0x55 of the
        // stream is tried, and noise would flood the log.
        if (candidate[kFrameSize - 1] == kEnd) logChecksumMismatch(candidate);
        ++p;
    }
    // What is left starts with 0x55 and is shorter than a frame.
    const std::size_t left = total - p;
    for (std::size_t i = 0; i < left; ++i) rxBuffer_[i] = byteAt(p + i);
    rxSize_ = left;
    rxTakenBytes_ = takenEnd > p ? std::min(takenEnd - p, left) : 0;
}

bool BlueService::checkOXR(const unsigned char* frame) {
    if (!frame) return false;
    if (QVCommand::isAcceptedFrame(frame, static_cast<std::size_t>(kFrameSize))) return true;
    logChecksumMismatch(frame);
    return false;
}

void BlueService::checkFinishBytes(const unsigned char* frame) {
    if (!frame) return;
    silenceSeconds_ = 0.0f;
    if (!m_IsShakeHands) {
        m_IsConnected = true;
        m_IsShakeHands = true;
        landedSerial_ = 0;  // a controller met again may hold any program
        raise(LinkEvent::DeviceShakeHandle);
    }
    if (m_UpdateAllStateType != UpdateStateSensorFirmware) {
        bytesReceivedCallfun(frame);
    } else {
        bytesReceivedSensorCallfun(frame);
    }
}

void BlueService::printMessage(const std::string& title, const unsigned char* frame, bool show) {
    if (!show || !frame) return;
    engine::log("%s->%s", title.c_str(), framePrint(frame, kFrameSize).c_str());
}

std::string BlueService::versionRule(unsigned char low, unsigned char high) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d", high >> 1, low & 0x0F, high & 1);
    return text;
}

// ---- Normal dispatch ----

void BlueService::bytesReceivedCallfun(const unsigned char* received) {
    if (!received) return;
    // Listeners get pointers into this copy, valid while they are called.
    Frame frame;
    std::copy(received, received + kFrameSize, frame.begin());
    const QVCommandType type = QVCommand::toCommandtype(frame.data());
    const bool pumpRegisterFrames = reportsSensors(m_VirSumFunc);
    bool pump = true;
    switch (type) {
        case eStateStartCommand:
            handleRegisterStart();
            pump = pumpRegisterFrames;
            break;
        case eStateEndCommand:
            handleRegisterEnd();
            pump = pumpRegisterFrames;
            break;
        case eStateSystemMessageCommand:
            handleErrorFrame(frame.data());
            break;
        case eStateDeviceStateCommand:
            handleSettingsReport(frame.data());
            break;
        case eStateFirmwareVersionCommand:
            handleVersions(frame.data());
            break;
        case eStateSoundVersionCommand:
            handleSoundVersion(frame.data());
            break;
        case eStateDeviceSnCommand:
            handleSerialNumber(frame.data());
            break;
        case eStateResumSwitchCommand:
            handleModeReply(frame.data());
            break;
        case eStateSensorStateCommand:
            handleLiveValues(frame.data());
            pump = frame[10] != 0;
            break;
        case eStateSendregistyCommand:
            handleSensorAdded(frame.data());
            break;
        case eStateRemoveSensorCommand:
            SensorTool::getInstance()->rmNewSensor(frame[4]);
            break;
        case eStateResponceCailbrationCommand:
            raise(LinkEvent::CorrectionSix, &frame[4]);
            break;
        case eStateResponsePIDCommand:
            handlePidReply(frame.data());
            break;
        default:
            break;
    }
    if (pump) runPump(frame.data(), type);
}

void BlueService::handleRegisterStart() {
    engine::log("eStateStartCommand--------------------");
    std::vector<Sensor>().swap(m_RegisterTable);
    std::vector<ByteArray>().swap(m_RegisterCard);
    if (reportsSensors(m_VirSumFunc)) m_IsEndData = false;
}

void BlueService::handleRegisterEnd() {
    engine::log("eStateEndCommand--------------------");
    if (m_VirSumFunc == RegistrationAddSensors || m_VirSumFunc == RegistrationRegister) {
        m_IsEndData = true;
    } else if (m_VirSumFunc == RegistrationNone) {
        raise(LinkEvent::RequestRegistEnd);
        // An empty table would wipe the saved sensor list; only a real one replaces it.
        if (!m_RegisterTableForever.empty()) {
            ConfigDataManager::getInstance()->CCResetSensor(std::vector<Sensor>(m_RegisterTableForever));
        }
    }
}

void BlueService::handleErrorFrame(const unsigned char* frame) {
    m_GUJIANGENGXIN = false;
    printMessage("ccapp(system)", frame, true);
    const unsigned char code = frame[4];
    m_FirmwareRusult = code;
    Frame copy;
    std::copy(frame, frame + kFrameSize, copy.begin());
    raise(LinkEvent::ErrorMessgae, copy.data());
    // A refused download must never be reported finished.
    if (code != ErrorCodeDone) abandonProgramDownload();

    const bool sendingFile = m_SendType == SendTypeFileTransfer || isTransferPending();
    switch (code) {
        case ErrorCodeFailed:
            if (sendingFile) failTransfer();
            if (frame[7] == ErrorAboutRegistration) {
                m_RegisterSecuss = false;
            } else if (frame[7] == ErrorAboutSensorTable) {
                if (m_VirSumFunc == RegistrationRemoveListed) {
                    m_RemoveSaveSecusss = false;
                    m_RemoveIntSaveSecusss = 0;
                }
                if (m_VirSumFunc == RegistrationKeepListed) {
                    m_RemainSaveSecusss = false;
                    m_RemainIntSaveSecusss = 0;
                }
            }
            break;
        case ErrorCodeDone:
            if (frame[7] == ErrorAboutRegistration) {
                m_RegisterSecuss = true;
                virtualSensorCallfun();
            } else if (frame[7] == ErrorAboutSensorTable) {
                if (m_VirSumFunc == RegistrationRemoveListed) {
                    m_RemoveSaveSecusss = true;
                    m_RemoveIntSaveSecusss = 1;
                }
                if (m_VirSumFunc == RegistrationKeepListed) {
                    m_RemainSaveSecusss = true;
                    m_RemainIntSaveSecusss = 1;
                }
            } else {
                moveToNextFirmwareQuery();
            }
            break;
        case ErrorCodeWrongSocket:
            if (sendingFile) failTransfer();
            if (frame[5] == 0xCA && frame[6] == 0 && frame[7] == ErrorAboutNothing &&
                hooks().wrongSocketReported)
                hooks().wrongSocketReported();
            break;
        default:
            if (sendingFile) failTransfer();
            break;
    }
}

void BlueService::handleSettingsReport(const unsigned char* frame) {
    auto* names = BlueNameData::getInstance();
    if (frame[4] == 1) {
        names->setSpeechrecognition(2);
    } else if (frame[4] == 0) {
        names->setSpeechrecognition(1);
    }
    auto* config = ConfigDataManager::getInstance();
    if (frame[5] <= 15) {
        m_RobotVolumes = frame[5];
        config->setRobotVolume(frame[5]);
    }
    m_StateChiose = frame[6];
    config->setModeType(frame[6]);
    auto* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey("offline", false);
    settings->setBoolForKey("mainPopOffline", false);
    m_Offline = frame[8];
    if (m_Offline == 0 || m_Offline == 2) {
        config->setItemToggle(0);
    } else if (m_Offline == 1) {
        config->setItemToggle(1);
    }
    if (frame[8] == 1 || frame[8] == 2) {
        config->setOffline(true);
    } else if (frame[8] == 0) {
        config->setOffline(false);
    }
    config->setSlaveState(frame[9] != 0);
    config->setEightColorState(frame[10] == 0);
    config->setTavoType(frame[11]);
}

void BlueService::handleVersions(const unsigned char* frame) {
    m_VersionFirmStr = versionRule(frame[6], frame[7]);
    m_VersionFirmStrCC = m_VersionFirmStr;
    m_VersionFirmStrVoice = versionRule(frame[10], frame[11]);
    m_VersionFirmStrBalance = versionRule(frame[14], frame[15]);
    if (isFirmwareListRequestOut()) {
        engine::log("versions repeated while the firmware list is asked for; not asked again");
        return;
    }
    firmwareListAskedAt_ = engine::Clock::secondsSinceStart();
    if (hooks().askFirmwareList) hooks().askFirmwareList();
}

bool BlueService::isFirmwareListRequestOut() const {
    return firmwareListAskedAt_ >= 0.0 &&
           engine::Clock::secondsSinceStart() - firmwareListAskedAt_ < kFirmwareListWindowSeconds;
}

void BlueService::handleSoundVersion(const unsigned char* frame) {
    m_VersionSoundStr = versionRule(frame[6], frame[7]);
    auto* settings = engine::UserDefault::getInstance();
    settings->setStringForKey("versionNum", "");
    settings->setStringForKey("soundVersion", "");
    ConfigDataManager::getInstance()->setFirmwarePopMenu(false);
}

void BlueService::handleSerialNumber(const unsigned char* frame) {
    if (knowsSerialNumber()) return;
    char text[48];
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02d%01d", frame[4], frame[5], frame[6], frame[7],
                  frame[8], frame[9], frame[10]);
    m_DeviceSnMessage = text;
    // A garbled number is bound to no account: the next frame may still bring the real one.
    if (m_DeviceSnMessage.size() != 13) {
        m_DeviceSnMessage = kNoSerialNumber;
        return;
    }
    if (hooks().reportSerialNumber) hooks().reportSerialNumber();
}

void BlueService::handleModeReply(const unsigned char* frame) {
    unsigned char* mode = const_cast<unsigned char*>(frame) + 4;
    raise(LinkEvent::ModeSwitch, mode);
    m_SwitchNum = *mode;
    switch (*mode) {
        case 2:
            if (frame[5] == 1) {
                m_eUpdateFirmSendType = UpdateFirmFrames200;
            } else if (frame[5] == 0) {
                m_eUpdateFirmSendType = UpdateFirmFrames20;
            }
            break;
        case 6:
            m_voltageType = VoltageDisplayFollows;
            raise(LinkEvent::ChargingModeEvent);
            break;
        case 13:
            m_voltageType = VoltageDisplayNeverRises;
            raise(LinkEvent::ChargingModeEvent);
            break;
        case 10:
        case 11:
            if (hooks().cardModeLeft) hooks().cardModeLeft();
            break;
        case 12:
            cardUpdateSwitchStateCallFun(*mode);
            break;
        default:
            break;
    }
}

void BlueService::handleLiveValues(const unsigned char* frame) {
    const unsigned char reg = frame[4];
    if (reg == 0xCA) {
        m_SpeedInfo = frame[6];
        Frame copy;
        std::copy(frame, frame + kFrameSize, copy.begin());
        raise(LinkEvent::DeviceSpeedInfo, copy.data());
        raise(LinkEvent::DeviceSpeedInfo1, copy.data());
    } else if (reg == 0xC8) {
        int reading;
        if (frame[8] < 71) {
            reading = frame[8] * 256 + frame[9];
            m_VoltageRatio = 3000.0;
        } else {
            reading = frame[8];
            m_VoltageRatio = 30.0;
        }
        if (std::abs(reading - m_Voltage) > 1) {
            m_Voltage = reading;
            m_IsAccordingVoltage = true;
            double value = reading;
            raise(LinkEvent::DeviceVoltage, &value);
        }
    }

    auto* config = ConfigDataManager::getInstance();
    const std::string state = hexText(frame[17], "%02x");
    // Listeners may change the list; it is walked by index and re-read each step.
    for (std::size_t i = 0; i < config->getSensorVector().size(); ++i) {
        Sensor& record = config->getSensorVector()[i];
        long registerNumber = 0;
        if (!parseHex(record.registerId, &registerNumber) || registerNumber != reg) continue;
        long type = 0;
        const bool typeKnown = parseHex(record.typeText, &type);
        const bool wiredReading = record.kind == "00" && !(typeKnown && (type == 0x52 || type == 0x72));
        const std::string registerId = record.registerId;
        if (record.kind == "03" || wiredReading) {
            if (record.kind == "00") {
                record.uiWorkStates = hexText(frame[10], "%02x");
                record.workStates = record.uiWorkStates;
                record.batteryText =
                    std::to_string(getSensorVoltageByType(frame[8], frame[9], record.typeText));
                record.stateText = state;
            }
            SensorStatus status = SensorStatus::fromFrame(frame);
            SensorTool::getInstance()->addSensorStatusData(reg, status);
        } else {
            record.uiWorkStates = hexText(frame[10], "0x%02x");
            record.workStates = record.uiWorkStates;
            const int battery = getSensorVoltageByType(frame[8], frame[9], record.typeText);
            Sensor scratch;
            scratch.uiWorkStates = hexText(frame[10], "%02x");
            scratch.workStates = scratch.uiWorkStates;
            char value[64];
            std::snprintf(value, sizeof value, "%f",
                          static_cast<double>(GlobalFunction::getfloatByChar(frame[5], frame[6], frame[7])));
            scratch.valueText = value;
            scratch.value1Text = std::to_string(frame[5]);
            scratch.value2Text = std::to_string(frame[6]);
            scratch.value3Text = std::to_string(frame[7]);
            scratch.channelText = hexText(frame[11], "%02x");
            config->resetSensorVoltageByIndex(i, static_cast<float>(battery), state, scratch);
        }
        if (state == "01") {
            engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("SensorSearch" +
                                                                                       registerId);
        }
    }
}

void BlueService::handleSensorAdded(const unsigned char* frame) {
    auto* config = ConfigDataManager::getInstance();
    Sensor sensor =
        Sensor::fromReport(frame, [config](const std::string& typeText, const std::string& registerId) {
            return config->getSensorNameByType(typeText, registerId);
        });
    SensorTool::getInstance()->resetPhoneSensorReg(frame[5], frame[4]);
    if (sensor.typeText == "0x8b") {
        config->setSteeringFGearNum(frame[4]);
        engine::log("ConfigDataManager::getInstance()->setSteeringFGearNum->%d", frame[4]);
    }
    // The sensors reported inside an add or register exchange are its register table,
    // which the sensor setup screen reads when the exchange ends.
    if (m_VirSumFunc == RegistrationAddSensors || m_VirSumFunc == RegistrationRegister)
        m_RegisterTable.push_back(sensor);
    SensorTool::getInstance()->addNewSensor(sensor);
}

void BlueService::handlePidReply(const unsigned char* frame) {
    auto* config = ConfigDataManager::getInstance();
    config->setPidAP((long(frame[4]) << 16) | (long(frame[5]) << 8) | frame[6]);
    config->setPidSP((long(frame[7]) << 16) | (long(frame[8]) << 8) | frame[9]);
    config->setPidAD((long(frame[10]) << 8) | frame[11]);
    config->setPidSI((long(frame[12]) << 8) | frame[13]);
    config->setPidAngle((long(frame[14]) << 8) | frame[15]);
    config->setPidSpeed(frame[16]);
    Frame copy;
    std::copy(frame, frame + kFrameSize, copy.begin());
    raise(LinkEvent::RequestPID, copy.data());
}

// ---- Sensor-update dispatch ----

void BlueService::bytesReceivedSensorCallfun(const unsigned char* received) {
    if (!received) return;
    sensorQuietSeconds_ = 0.0f;
    Frame frame;
    std::copy(received, received + kFrameSize, frame.begin());
    const QVCommandType type = QVCommand::toCommandtype(frame.data());
    if (type == eStateNullCommand) {
        sensorUpdateIdle();
    } else if (type == eStateResponceQueryCommand || type == eStateSystemMessageCommand) {
        sensorUpdateNote(frame.data(), type);
    }
}

void BlueService::sensorUpdateIdle() {
    if (fileQueue_.empty()) return;
    if (QVCommand::toCommandtype(fileQueue_.front().data()) != eStateStartCommand) {
        engine::log("MaxNum = %d", m_MaxNum);
        if (m_MaxNum == 1) {
            m_IsPronMove = true;
            m_MaxNum = 10002;
            m_ICurSersonCount = 10002;
            engine::Director::getInstance()->getScheduler()->schedule(
                [this](float dt) { sensorUpdatePercentTick(dt); }, this, 0.1f, false, kPercentKey);
        } else {
            LeftNumCount count = static_cast<LeftNumCount>(fileQueue_.size());
            raise(LinkEvent::LeftNumMessage, &count);
            engine::log("ByteCommands size = %ld", static_cast<long>(count));
            m_IsPronMove = count != 1;
        }
    }
    if (fileQueue_.empty()) return;
    switch (m_eUpdateFirmSendType) {
        case UpdateFirmFrames20:
            writeFileHead();
            break;
        case UpdateFirmFrames200:
            // A 200-byte frame whose pieces are still going out keeps the next one waiting.
            if (!chunkQueue_.empty()) break;
            if (fileQueue_.size() >= 2) {
                engine::log("fir->m_GUJIANGENGXIN");
                if (m_GUJIANGENGXIN) {
                    newByteMessage();
                    fileQueue_.pop_front();
                }
            } else {
                const ByteArray& head = fileQueue_.front();
                if (QVCommand::toCommandtype(head.data()) == eStateStartCommand) {
                    m_GUJIANGENGXIN = true;
                    engine::log("fir->start");
                    printFirm(head.data());
                }
                engine::log("endByte = %s", framePrint(head.data(), kFrameSize).c_str());
                writeFileHead();
            }
            break;
        default:
            break;
    }
}

void BlueService::sensorUpdatePercentTick(float /*dt*/) {
    engine::log("LeftNumMessageEvent");
    m_ICurSersonCount -= 50;
    raise(LinkEvent::LeftNumMessage, &m_ICurSersonCount);
    if (m_ICurSersonCount <= 49)
        engine::Director::getInstance()->getScheduler()->unschedule(kPercentKey, this);
}

void BlueService::sensorUpdateNote(const unsigned char* frame, QVCommandType type) {
    static const char* const kQueryNotes[] = {"Do not update",
                                              nullptr,
                                              "Main controller low on battery",
                                              "Version matching",
                                              "Update explore failed",
                                              "Sensor disconnected"};
    static const char* const kErrorNotes[] = {
        "system error",           "connection overtime", "file error",
        "file oversize",          "date error",          "Sensor update completed",
        "Bluetooth disconnected", "Creation failed",     "Motor wrong port",
        "Sensor disconnected"};
    const unsigned char code = frame[4];
    std::string key;
    std::string note;
    if (type == eStateResponceQueryCommand) {
        if (code == 1 || (code == 3 && ConfigIsForceSensorUpdata)) {
            if (sensorUpdateBatteryCheck(frame, &note)) return;
        } else if (code < sizeof(kQueryNotes) / sizeof(kQueryNotes[0])) {
            key = kQueryNotes[code];
        }
    } else {
        if (code == ErrorCodeDone) updateSensorSuccess();
        if (code < sizeof(kErrorNotes) / sizeof(kErrorNotes[0])) key = kErrorNotes[code];
    }
    if (!key.empty()) note = CultrureService::getInstance()->getString(key);
    deleteSonserProgressLayer();
    updateSonserNote(note);
}

void BlueService::updateSonserNote(std::string text) {
    AudioCache::getInstance()->playEffect("warn.wav", false);
    if (hooks().showPrompt) {
        auto* texts = CultrureService::getInstance();
        LinkPrompt prompt;
        prompt.title = texts->getString("prompt");
        prompt.content = std::move(text);
        prompt.confirmText = texts->getString("OK");
        // Over the update's progress overlay, which may still be up.
        prompt.zOrder = kSensorProgressZOrder + 1;
        hooks().showPrompt(std::move(prompt));
    }
    SwitchState(1);
    m_UpdateAllStateType = UpdateStateNormal;
}
