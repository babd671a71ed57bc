// Sensor firmware update through the main controller in mode 2: the update query written at
// once, the battery check on its reply, then the start frame, 1.0 s later the file's data
// frames and the end frame in the file queue, paced by the sensor-update dispatch.
#include "link/BlueService.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "link/SensorUpdateTarget.h"
#include "link/commands/QVEndDataCommand.h"
#include "link/commands/QVStartDataCommand.h"
#include "link/commands/QVUpdateQueryCommand.h"

namespace {

constexpr int kFileGroupStart = 2;
constexpr int kSensorGroup = 1;
constexpr int kProgressLines = 4;
constexpr const char* kFolder = "sensor/";

BlueService::ByteArray bytesOf(const QVFrame& frame) {
    return BlueService::ByteArray(frame.begin(), frame.end());
}

int registerNumber(const std::string& registerId) {
    char* end = nullptr;
    const long value = std::strtol(registerId.c_str(), &end, 16);
    return end == registerId.c_str() ? 0 : static_cast<int>(value & 0xFF);
}

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

}  // namespace

bool BlueService::isForceSensorUpdata() const { return ConfigIsForceSensorUpdata; }

void BlueService::setCurUpdateSensorNode(engine::Node* row) {
    if (row == sensorUpdateRow_.get()) return;
    sensorUpdateRow_ = row;
}

BlueService::Frame BlueService::sensorUpdateQuery(int reg, const std::string& version) {
    std::vector<std::string> parts;
    split(version, ".", parts);
    int minor = 0;
    int majorPatch = 0;
    if (parts.size() >= 3) {
        minor = std::atoi(parts[1].c_str());
        majorPatch = 2 * std::atoi(parts[0].c_str()) + std::atoi(parts[2].c_str());
    }
    return QVUpdateQueryCommand(kSensorGroup, reg, 0, minor, majorPatch, 0).toFrame();
}

std::string BlueService::sensorFilePath() const {
    const std::string& name = ConfigDataManager::getInstance()->getSensorUpdateData().fileName;
    if (!ConfigDataManager::isSafeFileName(name)) return std::string();
    return kFolder + name;
}

void BlueService::sersonUpdateStart() {
    const sensorUpdateStruct entry = ConfigDataManager::getInstance()->getSensorUpdateData();
    const std::string path = sensorFilePath();
    if (path.empty() || getFileByteSizess(engine::FileUtils::getInstance()->getWritablePath() + path) <= 0) {
        engine::log("sensor update: the firmware file is missing, empty or misnamed");
        updateSonserNote(text("file error"));
        return;
    }
    const std::string tip = text("UpdatingSensor") + "\n" + text("UpdatingTip2") + "\n" +
                            text("UpdatingTip3") + "\n" + text("UpdatingTip5");
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (sensorProgress_) sensorProgress_->removeFromParent();
    sensorProgress_ = nullptr;
    if (hooks().sensorProgress && scene) {
        if (engine::Node* overlay = hooks().sensorProgress(tip, kProgressLines)) {
            overlay->setPosition(engine::Vec2::ZERO);
            scene->addChild(overlay, kSensorProgressZOrder);
            sensorProgress_ = overlay;
        }
    }
    engine::log("chId =========== %s", entry.registerId.c_str());
    const Frame query = sensorUpdateQuery(registerNumber(entry.registerId), entry.sensorVersion);
    std::string printed;
    for (unsigned char byte : query) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x ", byte);
        printed += hex;
    }
    engine::log("%s", printed.c_str());
    m_UpdateAllStateType = UpdateStateSensorFirmware;
    sensorQuietSeconds_ = 0.0f;
    sendBytes(query.data());
}

void BlueService::checkSensorUpdateWait(float dt) {
    if (!sensorProgress_ || m_UpdateAllStateType != UpdateStateSensorFirmware) {
        sensorQuietSeconds_ = 0.0f;
        return;
    }
    sensorQuietSeconds_ += dt;
    if (sensorQuietSeconds_ < kSensorQuietSeconds) return;
    engine::log("sensor update: the controller has said nothing for too long");
    sensorQuietSeconds_ = 0.0f;
    scheduler()->unschedule(kSensorFileKey, this);
    fileQueue_.clear();
    chunkQueue_.clear();
    deleteSonserProgressLayer();
    updateSonserNote(text("connection overtime"));
}

bool BlueService::sensorUpdateBatteryCheck(const unsigned char* frame, std::string* message) {
    if (!frame) return false;
    const int millivolts = frame[10] * 256 + frame[11];
    const int percent = getSenSorVoltage(millivolts, 1000.0);
    engine::log("sensor battery %d mV = %d%%", millivolts, percent);
    if (frame[8] != 0xFF || frame[9] != 0xFF) {
        const std::string current = std::to_string(frame[9] >> 1) + "." + std::to_string(frame[8] & 0x0F) +
                                    "." + std::to_string(frame[9] & 1);
        const std::string offered = ConfigDataManager::getInstance()->getSensorUpdateData().sensorVersion;
        // The controller has already agreed; an equal version is only noted.
        if (!ConfigIsForceSensorUpdata && isEqualCompareV(current, offered))
            engine::log("sensor update: the sensor already has %s", current.c_str());
    }
    if (percent <= kSensorLowBattery) {
        if (message) *message = text("Sensor low on battery");
        return false;
    }
    addSensorStartCallfuc();
    scheduler()->scheduleOnce([this](float dt) { updateSensorFile(dt); }, this, kSensorFileDelay, false,
                              kSensorFileKey);
    return true;
}

std::array<int, 5> BlueService::getSensorStartEndPara() {
    const sensorUpdateStruct& entry = ConfigDataManager::getInstance()->getSensorUpdateData();
    const std::string path = sensorFilePath();
    const long size =
        path.empty() ? -1 : getFileByteSizess(engine::FileUtils::getInstance()->getWritablePath() + path);
    return {kFileGroupStart, kSensorGroup, registerNumber(entry.registerId), 0, static_cast<int>(size)};
}

void BlueService::addSensorStartCallfuc() {
    fileQueue_.clear();
    chunkQueue_.clear();
    const std::array<int, 5> p = getSensorStartEndPara();
    appendFileFrame(bytesOf(QVStartDataCommand(p[0], p[1], p[2], p[3], p[4]).toFrame()));
}

void BlueService::updateSensorFile(float /*dt*/) {
    scheduler()->unschedule(kSensorFileKey, this);
    addSensorFileCallfuc();
    addSensorEndCallfuc(false);
}

void BlueService::addSensorFileCallfuc() {
    const std::string path = sensorFilePath();
    if (path.empty()) return;
    getFileBinaryDataContent(path);
    for (ByteArray& frame : m_FileContent) fileQueue_.push_back(std::move(frame));
    m_FileContent.clear();
}

void BlueService::addSensorEndCallfuc(bool clear) {
    if (clear) fileQueue_.clear();
    const std::array<int, 5> p = getSensorStartEndPara();
    appendFileFrame(bytesOf(QVEndDataCommand(p[0], p[1], p[2], p[3], p[4], clear).toFrame()));
    m_MaxNum = static_cast<int>(fileQueue_.size());
    m_IsPronMove = true;
    m_IsScroll = false;
}

void BlueService::updateSensorSuccess() {
    if (!sensorUpdateRow_) return;
    engine::RefPtr<engine::Node> row = sensorUpdateRow_;
    sensorUpdateRow_ = nullptr;
    auto* target = dynamic_cast<SensorUpdateTarget*>(row.get());
    if (!target) return;
    target->deleteUpdateBg();
    // The row's own sensor gets the version, wherever it stands in the registry now.
    ConfigDataManager* config = ConfigDataManager::getInstance();
    config->setSensorVectorVersion(target->getSensor(), config->getSensorUpdateData().sensorVersion);
}

void BlueService::deleteSonserProgressLayer() {
    scheduler()->unschedule("sensorUpdatePercent", this);
    if (sensorProgress_) sensorProgress_->removeFromParent();
    sensorProgress_ = nullptr;
}

void BlueService::setSensorMaskLayer(LayerMask* mask) { sensorMask_ = mask; }

void BlueService::setSensorLayerMaskTitle(std::string title, bool autoRemove) {
    auto* mask = dynamic_cast<LayerMask*>(sensorMask_.get());
    if (!mask) return;
    mask->setShowTitle(std::move(title));
    if (!autoRemove) return;
    scheduler()->schedule([this](float dt) { deleteSonserMaskLayer(dt); }, this, kSensorMaskSeconds, false,
                          kSensorMaskKey);
    SwitchState(1);
    m_UpdateAllStateType = UpdateStateNormal;
}

void BlueService::deleteSonserMaskLayer(float /*dt*/) {
    scheduler()->unschedule(kSensorMaskKey, this);
    if (sensorMask_) sensorMask_->removeFromParent();
    sensorMask_ = nullptr;
}

void BlueService::endSensorUpdate() {
    scheduler()->unschedule(kSensorFileKey, this);
    // Without its overlay no update of ours was running: the dispatch is left as it is.
    if (!sensorProgress_) return;
    fileQueue_.clear();
    chunkQueue_.clear();
    deleteSonserProgressLayer();
    m_UpdateAllStateType = UpdateStateNormal;
}
