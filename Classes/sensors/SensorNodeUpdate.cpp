// The row's side of a sensor firmware update: the button offered when the server lists a
// newer version, the checks before the query, the query and the download into "sensor/",
// the mode-2 confirmation, and the hand-over to the controller link.
#include "sensors/SensorNode.h"

#include <algorithm>
#include <string>
#include <utility>

#include <rapidjson/document.h>

#include "app/AudioCache.h"
#include "app/CubeCrossPlatform.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/base/JsonRead.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Downloader.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "link/BlueService.h"
#include "net/DownloadCheck.h"
#include "net/NetRequest.h"

namespace {

constexpr const char* kFolder = "sensor/";
constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
constexpr float kLabelSize = 20.0f;
constexpr int kNormalLook = 1;
constexpr int kPressedLook = 2;

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }
std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }
void play(const char* sound) { AudioCache::getInstance()->playEffect(sound, false, false); }

engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

engine::ActionInstant* action(std::function<void()> fn) {
    engine::CallFunc* call = engine::CallFunc::create(std::move(fn));
    return call;
}

PopMenu* dialog(const std::string& title, const std::string& content, const std::string& confirm,
                const std::string& cancel, int kind, std::function<void()> onConfirm = nullptr,
                std::function<void()> onCancel = nullptr) {
    return PopMenu::create(title, content, confirm, cancel, kind,
                           onConfirm ? action(std::move(onConfirm)) : nullptr,
                           onCancel ? action(std::move(onCancel)) : nullptr);
}

void showOnScene(PopMenu* box, int zOrder) {
    if (engine::Scene* scene = runningScene(); box && scene) scene->addChild(box, zOrder);
}

void setLook(engine::Node* button, bool pressed) {
    if (!button) return;
    if (engine::Node* normal = button->getChildByTag(kNormalLook)) normal->setOpacity(pressed ? 0 : 255);
    if (engine::Node* down = button->getChildByTag(kPressedLook)) down->setOpacity(pressed ? 255 : 0);
}

bool isErrorOne(const rapidjson::Document& reply) {
    if (!reply.IsObject()) return false;
    auto error = reply.FindMember("error");
    return error != reply.MemberEnd() && error->value.IsInt() && error->value.GetInt() == 1;
}

// Everything after the letter of "v1.2.3"; empty for an empty text.
std::string versionNumber(const std::string& versionId) {
    return versionId.empty() ? std::string() : versionId.substr(1);
}

}  // namespace

// ---- Offering ----

void SensorNode::addUpdateSensorUi(Sensor sensor) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const std::map<std::string, std::string>& offers =
        sensor.kind == "03" ? config->getSensorCableUpdateMap() : config->getSensorUpdateMap();
    const auto offer = offers.find(sensor.typeText);
    if (offer == offers.end()) return;
    // A sensor that reports no version is only offered the update when it is forced.
    const std::string current = versionNumber(sensor.versionId);
    BlueService* link = BlueService::getInstance();
    const bool newer = !current.empty() && BlueService::isUpdateCompareV(current, offer->second);
    if (!link->isForceSensorUpdata() && !newer) return;

    engine::ui::Button* button =
        engine::ui::Button::create(skin("btn_updateSensor.png"), skin("btn_updateSensor.png"));
    if (!button) return;
    button->setName("sensorUpdateBt");
    placeUpdateBadge(button);
    // It lies over the row's picture button: a press on it must not open the live panel too.
    button->setSwallowTouches(true);
    button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        sensorUpdateTouch(sender, type);
    });
    const engine::Size size = button->getContentSize();
    // The mark before the words, both on the badge's middle line: over the words, as high
    // as the badge is, it covered them.
    const engine::Vec2 middle(0.12f * size.width, 0.5f * size.height);
    if (engine::Sprite* normal = engine::Sprite::create(skin("btn_updateSensorN.png"))) {
        normal->setPosition(middle);
        button->addChild(normal, 0, kNormalLook);
    }
    if (engine::Sprite* down = engine::Sprite::create(skin("btn_updateSensorS.png"))) {
        down->setPosition(middle);
        down->setOpacity(0);
        button->addChild(down, 1, kPressedLook);
    }
    engine::Label* label = engine::Label::createWithTTF(text("Click for update"), kFont, kLabelSize);
    if (label) {
        label->setPosition(engine::Vec2(0.57f * size.width, 0.5f * size.height));
        button->addChild(label, 2);
    }
    m_updateButton = button;
    m_updateShown = false;
}

// In the card's top strip, right of the battery figure and level with it: on the card's
// corner (1, 0) it crossed the card's lower-left edge and lay over Find and Delete. The strip
// beside the figure is narrower than the badge, so the badge is drawn smaller to fit it.
void SensorNode::placeUpdateBadge(engine::ui::Button* badge) {
    constexpr float kMargin = 4.0f;
    // Half the width of the widest battery figure, "100%", at its 14 points.
    constexpr float kBatteryHalfWidth = 20.0f;
    engine::Node* card = m_root ? m_root->getChildByName("sensorBg") : nullptr;
    engine::Node* battery = m_root ? m_root->getChildByName("batteryNum") : nullptr;
    badge->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    if (!card || !battery) {
        badge->setPosition(engine::Vec2(1.0f, 0.0f));
        return;
    }
    const engine::Rect box = card->getBoundingBox();
    const float right = box.getMaxX() - kMargin;
    const float left = battery->getPositionX() + kBatteryHalfWidth + kMargin;
    const float width = badge->getContentSize().width;
    if (width > 0.0f && right - left < width) badge->setScale((right - left) / width);
    badge->setPosition(engine::Vec2(right, battery->getPositionY()));
}

void SensorNode::showUpdateBg() {
    if (!m_updateButton || m_updateShown || !m_root) return;
    m_root->addChild(m_updateButton.get(), kUpdateButtonZOrder);
    m_updateShown = true;
}

void SensorNode::hideUpdateBg() {
    if (!m_updateButton || !m_updateShown) return;
    m_updateButton->removeFromParentAndCleanup(false);
    m_updateShown = false;
}

void SensorNode::deleteUpdateBg() {
    if (!m_updateButton) return;
    m_updateButton->removeFromParentAndCleanup(true);
    m_updateButton = nullptr;
    m_updateShown = false;
}

void SensorNode::deleteNote() {
    if (!m_updateDialog) return;
    engine::RefPtr<PopMenu> closing = std::move(m_updateDialog);
    m_updateDialog = nullptr;
    closing->removeFromParent();
}

void SensorNode::showUpdateDialog(PopMenu* box) {
    deleteNote();
    m_updateDialog = box;
    showOnScene(box, kUpdateDialogZOrder);
}

// ---- Pressing and checking ----

void SensorNode::sensorUpdateTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    switch (type) {
        case engine::ui::Widget::TouchEventType::BEGAN:
            setLook(button, true);
            break;
        case engine::ui::Widget::TouchEventType::ENDED:
            setLook(button, false);
            sensorUpdate(sender);
            break;
        case engine::ui::Widget::TouchEventType::CANCELED:
            setLook(button, false);
            break;
        default:
            break;
    }
}

const Sensor* SensorNode::registryEntry() const {
    for (const Sensor& entry : ConfigDataManager::getInstance()->getSensorVector()) {
        if (entry.typeText == m_sensor.typeText && entry.registerId == m_sensor.registerId) return &entry;
    }
    return nullptr;
}

void SensorNode::sensorUpdate(engine::Ref* sender) {
    play(kClickSound);
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    BlueService* link = BlueService::getInstance();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    auto later = [this](std::function<void()> then) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kUpdatePressDelay),
                                           engine::CallFunc::create(std::move(then)), nullptr));
    };
    auto prompt = [later](engine::ui::Button* pressed, std::function<PopMenu*()> make) {
        if (pressed) pressed->setEnabled(false);
        engine::RefPtr<engine::ui::Button> keep(pressed);
        later([keep, make] {
            if (keep) keep->setEnabled(true);
            play(kWarnSound);
            showOnScene(make(), kUpdatePromptZOrder);
        });
    };
    // The row's own sensor, wherever it stands in the registry now.
    const Sensor* entry = registryEntry();
    if (!entry || !isWorking(entry->workStates)) {
        prompt(button, [] { return dialog(text("prompt"), text("Sensor disconnected"), text("OK"), "", 1); });
        return;
    }
    if (!link->getIsShakeHands()) {
        prompt(button, [] {
            return dialog("", text("Bluetooth not connected"), text("Connect"), text("Cancel"), 2, [] {
                GameSceneManager::getInstance()->changeCurScene(StateBlueAutoConnectLayer, 0);
            });
        });
        return;
    }
    if (CubeCrossPlatform::getInstance()->isNetWorkReach() == -1) {
        later([] {
            play(kWarnSound);
            showOnScene(dialog(text("prompt"), text("check network states"), text("OK"), "", 1),
                        kUpdatePromptZOrder);
        });
        return;
    }
    if (config->getOffline() && config->getItemToggle() == 1) return;
    if (button) button->setEnabled(false);
    engine::RefPtr<engine::ui::Button> keep(button);
    later([this, keep] {
        if (keep) keep->setEnabled(true);
        startSensorQuery();
    });
}

// ---- Query and download ----

void SensorNode::startSensorQuery() {
    play(kWarnSound);
    ConfigDataManager* config = ConfigDataManager::getInstance();
    std::vector<bool>& flags = config->getVIsUpdateSensorContinue();
    flags.push_back(true);
    const long number = static_cast<long>(flags.size()) - 1;
    showUpdateDialog(dialog(text("prompt"), text("server updating"), text("Cancel"), "", 1,
                            [self = engine::RefPtr<SensorNode>(this)] {
                                std::vector<bool>& all =
                                    ConfigDataManager::getInstance()->getVIsUpdateSensorContinue();
                                if (!all.empty()) all.back() = false;
                                // The dialog removes itself once this returns.
                                self->m_updateDialog = nullptr;
                            }));
    config->setSensorUpdateDataCId(m_sensor.channelId);
    config->setSensorUpdateDataregisterId(m_sensor.registerId);
    const std::string version = BlueService::getInstance()->isForceSensorUpdata()
                                    ? std::string("0.0.0")
                                    : versionNumber(m_sensor.versionId);
    engine::RefPtr<SensorNode> self(this);
    auto completion = [self](engine::HttpClient*, engine::HttpResponse* response) {
        self->sensorQueryAnswered(response);
    };
    if (m_sensor.kind == "00") {
        NetRequest::getInstance()->sensorPushRequest(m_sensor.typeText, version, number, completion);
    } else if (m_sensor.kind == "03") {
        NetRequest::getInstance()->sensorCablePushRequest(m_sensor.typeText, version, number, completion);
    }
}

void SensorNode::sensorQueryAnswered(engine::HttpResponse* response) {
    if (!response || !response->getHttpRequest()) return;
    const std::string tag = response->getHttpRequest()->getTag();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (!config->isUpdateSensorContinue(tag)) return;
    if (!response->isSucceed()) {
        deleteNote();
        return;
    }
    rapidjson::Document reply;
    if (!jsonread::readJson(reply, response->getResponseDataString()) || !reply.IsObject()) {
        engine::log("sensor update: the server's reply cannot be read");
        deleteNote();
        return;
    }
    if (isErrorOne(reply)) {
        deleteNote();
        return;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    const std::string folder = writable + kFolder;
    // Only the last sensor file goes: the controller's own firmware files share the folder.
    const std::string previous = config->getSensorUpdateData().fileName;
    if (files->isFileExist(writable + "sensor") && !files->isDirectoryExist(writable + "sensor"))
        files->removeFile(writable + "sensor");
    if (ConfigDataManager::isSafeFileName(previous) && files->isFileExist(folder + previous))
        files->removeFile(folder + previous);
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);

    sensorUpdateStruct record = config->getSensorUpdateData();
    record.fileName.clear();
    record.downAddress.clear();
    config->getSensorUpdateData() = record;
    config->serverInitSensorLocal(reply);
    record = config->getSensorUpdateData();
    if (!ConfigDataManager::isSafeFileName(record.fileName) || record.downAddress.empty()) {
        engine::log("sensor update: the reply names no usable file");
        deleteNote();
        return;
    }
    // The row owns the downloader: its reports never outlive the row. Finished ones go here,
    // outside their own reports.
    m_downloaders.erase(std::remove_if(m_downloaders.begin(), m_downloaders.end(),
                                       [](const std::unique_ptr<engine::Downloader>& d) {
                                           return d->runningTaskCount() == 0;
                                       }),
                        m_downloaders.end());
    auto downloader = std::make_unique<engine::Downloader>();
    downloadcheck::start(
        *downloader, DownloadRule::firmware(), record.downAddress, folder + record.fileName, tag,
        [this](const engine::DownloadTask& task) { sensorFileArrived(task.identifier); },
        [this](const engine::DownloadTask& task, int, int, const std::string& why) {
            engine::log("sensor update: the download failed: %s", why.c_str());
            sensorFileFailed(task.identifier);
        });
    m_downloaders.push_back(std::move(downloader));
}

void SensorNode::sensorFileArrived(const std::string& identifier) {
    if (!ConfigDataManager::getInstance()->isUpdateSensorContinue(identifier)) return;
    deleteNote();
    downSensorFinsh();
}

void SensorNode::sensorFileFailed(const std::string& identifier) {
    if (!ConfigDataManager::getInstance()->isUpdateSensorContinue(identifier)) return;
    BlueService::getInstance()->SwitchState(1);
    deleteNote();
}

// ---- Confirmation and hand-over ----

void SensorNode::downSensorFinsh() {
    BlueService::getInstance()->SwitchState(2);
    engine::RefPtr<SensorNode> self(this);
    showUpdateDialog(dialog(
        "", text("Update sensor"), text("OK"), text("Cancel"), 2,
        [self] {
            self->m_updateDialog = nullptr;
            BlueService* link = BlueService::getInstance();
            if (link->getSwitchNum() == 2) {
                play(kClickSound);
                self->startTransfer();
                return;
            }
            play(kWarnSound);
            link->setSwitchNum(1);
            showOnScene(dialog(text("prompt"), text("continue switch download mode"), text("OK"), "", 1,
                               [self] {
                                   play(kClickSound);
                                   BlueService::getInstance()->SwitchState(2);
                                   self->downSensorFinsh();
                               }),
                        kReaskZOrder);
        },
        [self] {
            play(kClickSound);
            self->m_updateDialog = nullptr;
            BlueService::getInstance()->SwitchState(1);
        }));
}

void SensorNode::startTransfer() {
    BlueService* link = BlueService::getInstance();
    link->setCurUpdateSensorNode(this);
    link->sersonUpdateStart();
}

void SensorNode::onExit() {
    // A row that leaves the screen gives up the query its waiting dialog stands for.
    if (m_updateDialog) {
        std::vector<bool>& flags = ConfigDataManager::getInstance()->getVIsUpdateSensorContinue();
        if (!flags.empty()) flags.back() = false;
        deleteNote();
    }
    engine::ui::Widget::onExit();
}

void SensorNode::Application_StartSensorUpdateCallFunc(engine::EventCustom* event) {
    if (event) getEventDispatcher()->removeCustomEventListeners(event->getEventName());
    scheduleOnce([this](float) { startTransfer(); }, 0.0f, "updateStart");
}
