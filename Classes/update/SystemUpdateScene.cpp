#include "update/SystemUpdateScene.h"

#include "app/ClipLayer.h"
#include "app/CubeCrossPlatform.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/Downloader.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/FileUtils.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "link/BlueService.h"
#include "net/DownloadCheck.h"
#include "net/NetRequest.h"
#include "update/UpdateScreenKit.h"

namespace {

constexpr const char* kFirmwareFolder = "sensor/";
constexpr const char* kFirmwareButton = "btn";
constexpr const char* kVoiceButton = "btn1";
constexpr const char* kAppButton = "btn2";

std::string writable() { return engine::FileUtils::getInstance()->getWritablePath(); }

void removeFirmwareFolder() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = writable() + kFirmwareFolder;
    if (files->isDirectoryExist(folder)) files->removeDirectory(folder);
}

}  // namespace

namespace {

// The screen of its own has no settings list around it: back leads to the settings hub.
void leaveToSettings() {
    GameSceneManager::getInstance()->changeCurScene(StateConfigScene, GameSceneManager::kTransitionSlideIn);
}

}  // namespace

engine::Scene* SystemUpdateScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(updatekit::text("System update"));
        scene->addChild(bar, 2);
    }
    if (SystemUpdateScene* hub = SystemUpdateScene::create()) {
        // On a screen of its own the hub's box stands in the middle of the visible area.
        const engine::Size box = updatekit::skinSprite("ui_box_setscene.png")->getContentSize();
        hub->setPosition(updatekit::visibleCentre() - engine::Vec2(box.width / 2.0f, box.height / 2.0f));
        scene->addChild(hub, 0);
    }
    engine::ui::Button* back = updatekit::backButton();
    back->setName("btn_back");
    back->addTouchEventListener([](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) leaveToSettings();
    });
    scene->addChild(back, 3);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [](engine::EventKeyboard::KeyCode, engine::Event*) {
        // A back key a dialog of the screen has taken already.
        ConfigDataManager* config = ConfigDataManager::getInstance();
        if (config->getIsCanelExit()) {
            config->setIsCanelExit(false);
            return;
        }
        leaveToSettings();
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, back);
    return scene;
}

SystemUpdateScene::~SystemUpdateScene() {
    *m_self = nullptr;
    if (httpWrapper) {
        httpWrapper->setDelegateDataRequest(nullptr);
        httpWrapper->release();
    }
}

bool SystemUpdateScene::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size box = updatekit::skinSprite("ui_box_setscene.png")->getContentSize();
    tipPop = false;
    addChild(ClipLayer::create(), 1024);
    downloadVec.clear();

    struct Row {
        const char* name;
        const char* titleKey;
        float dy;
    };
    static const Row kRows[] = {{kFirmwareButton, "Firmware Update", 80.0f},
                                {kVoiceButton, "Library update", 0.0f},
                                {kAppButton, "APP version update", -80.0f}};
    for (const Row& row : kRows) {
        engine::ui::Button* b = engine::ui::Button::create(updatekit::skin("button_updata.png"),
                                                           updatekit::skin("button_updata_click.png"),
                                                           updatekit::skin("button_updata.png"));
        b->setScale9Enabled(true);
        b->setTitleFontName(updatekit::kRegularFont);
        b->setTitleFontSize(20);
        b->setTitleText(updatekit::text(row.titleKey));
        b->setTitleColor(engine::Color3B(255, 255, 255));
        if (b->getTitleLabel()) b->getTitleLabel()->setOpacity(178);
        b->setName(row.name);
        b->setPosition(engine::Vec2(box.width / 2.0f, box.height / 2.0f + row.dy));
        b->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            btnCallback(sender, type);
        });
        addChild(b);
    }
    return true;
}

engine::ui::Button* SystemUpdateScene::button(const char* name) const {
    return dynamic_cast<engine::ui::Button*>(getChildByName(name));
}

void SystemUpdateScene::onEnter() {
    engine::Layer::onEnter();
    for (const char* name : {kFirmwareButton, kVoiceButton}) {
        if (engine::ui::Button* b = button(name)) b->setEnabled(true);
    }
    BlueService::getInstance()->SwitchState(1);
    removeFirmwareFolder();
}

void SystemUpdateScene::onExit() {
    engine::Layer::onExit();
    stopPoll();
    for (const char* name : {kFirmwareButton, kVoiceButton}) {
        if (engine::ui::Button* b = button(name)) b->setEnabled(false);
    }
    updatingPopShown = true;
    tipPop = false;
    // A reply that comes later is dropped and never reaches the hub.
    if (httpWrapper) {
        httpWrapper->setDelegateDataRequest(nullptr);
        httpWrapper->release();
        httpWrapper = nullptr;
    }
}

bool SystemUpdateScene::offlineProgramRunning() const {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    return config->getOffline() && config->getItemToggle() == 1;
}

void SystemUpdateScene::dialogLater(const std::string& title, const std::string& contentKey,
                                    const std::string& confirmKey, const std::string& cancelKey, int kind,
                                    std::function<void()> onConfirm) {
    updatekit::afterDelay(this, updatekit::kDialogDelay, [=]() {
        updatekit::play(updatekit::kWarnSound);
        updatekit::showDialog(nullptr, title.empty() ? std::string() : updatekit::text(title),
                              updatekit::text(contentKey), updatekit::text(confirmKey),
                              cancelKey.empty() ? std::string() : updatekit::text(cancelKey), kind,
                              onConfirm);
    });
}

void SystemUpdateScene::btnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* pressed = dynamic_cast<engine::ui::Button*>(sender);
    if (!pressed) return;
    updatekit::play(updatekit::kClickSound);
    updatingPopShown = false;
    pressed->setTitleColor(engine::Color3B(255, 255, 255));
    if (pressed->getTitleLabel()) pressed->getTitleLabel()->setOpacity(178);
    const std::string name = pressed->getName();
    BlueService* link = BlueService::getInstance();

    if ((name == kFirmwareButton || name == kVoiceButton) && !link->getIsShakeHands()) {
        pressed->setEnabled(false);
        updatekit::afterDelay(this, updatekit::kDialogDelay, [pressed]() {
            pressed->setEnabled(true);
            updatekit::play(updatekit::kWarnSound);
            updatekit::showDialog(nullptr, "", updatekit::text("Bluetooth not connected"),
                                  updatekit::text("Connect"), updatekit::text("Cancel"), 2, []() {
                                      GameSceneManager::getInstance()->changeCurScene(
                                          StateBlueAutoConnectLayer, GameSceneManager::kTransitionMoveIn);
                                  });
        });
        return;
    }
    if (name == kFirmwareButton) {
        if (CubeCrossPlatform::getInstance()->isNetWorkReach() == -1) {
            dialogLater("prompt", "check network states", "OK", "", 1, nullptr);
            return;
        }
        updateKind = kKindFirmware;
        // Only this check's reply may say that nothing is newer; a flag left by an earlier
        // check would end the wait before the reply is here.
        NetRequest::getInstance()->setLastVersion(false);
        NetRequest::getInstance()->setCheckFailed(false);
        firmRequestToNetwork();
        if (!offlineProgramRunning()) holdForServer(pressed);
        startPoll(updateKind);
    } else if (name == kVoiceButton) {
        updateKind = kKindVoiceLibrary;
        NetRequest::getInstance()->setLastVersion(false);
        NetRequest::getInstance()->ZipHttpPost(link->getVersionFirmStr(), link->getVersionSoundStr(), 2,
                                               VersionDivision);
        startPoll(kKindVoiceLibrary);
    } else if (name == kAppButton) {
        if (!tipPop) {
            tipPop = true;
            NetRequest::getInstance()->updateApplication(false);
        }
    }
}

void SystemUpdateScene::holdForServer(engine::ui::Button* pressed) {
    pressed->setEnabled(false);
    updatekit::afterDelay(this, updatekit::kDialogDelay, [this, pressed]() {
        pressed->setEnabled(true);
        if (updatingPopShown) return;
        updatingPopShown = true;
        updatekit::play(updatekit::kWarnSound);
        updatingPop =
            updatekit::showDialog(nullptr, updatekit::text("prompt"), updatekit::text("server updating"),
                                  updatekit::text("Cancel"), "", 1, [self = m_self]() {
                                      if (*self) (*self)->updatingPop = nullptr;
                                  });
    });
}

void SystemUpdateScene::firmRequestToNetwork() {
    if (httpWrapper) {
        httpWrapper->setDelegateDataRequest(nullptr);
        httpWrapper->release();
    }
    httpWrapper = new HttpWrapper();
    httpWrapper->setDelegateDataRequest(this);
    httpWrapper->setParameter(typeStr, "check_update");
    BlueService* link = BlueService::getInstance();
    const bool forced = ConfigIsForceUpdataFirm;
    std::vector<std::string> items = {
        "version_bal=" + (forced ? std::string(forceUpdateFirmV) : link->getVersionFirmStrBalance()),
        "version_code=" + (forced ? std::string(forceUpdateFirmV) : link->getVersionFirmStrVoice()),
        "version_cc=" + (forced ? std::string(forceUpdateFirmV) : link->getVersionFirmStrCC()),
        "type=" + std::to_string(1),
        "is_publish=" + std::to_string(VersionDivision),
        "myself=" + std::to_string(userType),
    };
    httpWrapper->sendPostRequest(kFirmwareTag, items, QVbotFormalUrl ? QVbotFormalUrl : "");
}

void SystemUpdateScene::sensorRequestToNetwork() {
    if (httpWrapper) {
        httpWrapper->setDelegateDataRequest(nullptr);
        httpWrapper->release();
    }
    httpWrapper = new HttpWrapper();
    httpWrapper->setDelegateDataRequest(this);
    httpWrapper->setParameter("Sensorupgrade", "check_update");
    std::vector<std::string> items = {"version_sen=1.0", "type=" + std::to_string(1),
                                      "is_publish=" + std::to_string(VersionDivision),
                                      "myself=" + std::to_string(userType)};
    httpWrapper->sendPostRequest(kSensorTag, items, QVbotFormalUrl ? QVbotFormalUrl : "");
}

void SystemUpdateScene::onHttpManagerRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response) return;
    if (!response->isSucceed()) {
        engine::log("response failed, error buffer:%s", response->getErrorBuffer().c_str());
        dialogLater("prompt", "check network states", "OK", "", 1, nullptr);
        return;
    }
    const std::string body = response->getResponseDataString();
    engine::log("%ld", response->getResponseCode());
    engine::log("SystemUpdateScene requestResponseFunc======%s", body.c_str());
    if (body.empty()) {
        GameSceneManager::getInstance()->changeCurScene(StateAllUpdateLayer,
                                                        GameSceneManager::kTransitionMoveIn);
        return;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string plain = writable() + "sensor";
    if (files->isFileExist(plain) && !files->isDirectoryExist(plain)) files->removeFile(plain);
    removeFirmwareFolder();
    files->createDirectory(writable() + kFirmwareFolder);

    ConfigDataManager* config = ConfigDataManager::getInstance();
    const bool usable = config->serverInitFirmLocal(body);
    clearDownloadVec();
    downloadFailureShown_ = false;
    if (!usable) {
        // An error page or a refusal: no file will come, the poll says so.
        engine::log("firmware check: the reply is no firmware list");
        NetRequest::getInstance()->setCheckFailed(true);
        return;
    }
    for (const firmWare& entry : config->getFirmVector()) {
        if (files->isFileExist(writable() + kFirmwareFolder + entry.filename)) {
            engine::log("存在，无需添加");
            continue;
        }
        engine::log("不存在，并添加");
        auto downloader = std::make_unique<engine::Downloader>();
        engine::Downloader* raw = downloader.get();
        downloadVec.push_back(std::move(downloader));
        const std::string name = entry.filename;
        NetRequest::getInstance()->downFirmBinFunc(
            entry.downAddress, name, writable() + kFirmwareFolder, raw,
            [](const engine::DownloadTask& task) { engine::log("%s", task.storagePath.c_str()); },
            [this, name](const engine::DownloadTask&, int, int, const std::string&) {
                downloadFailed(name);
            });
    }
}

void SystemUpdateScene::downloadFailed(const std::string& name) {
    // Waiting would never end: the file will not come. Say so once and stop waiting.
    engine::log("firmware download of %s failed", name.c_str());
    if (downloadFailureShown_) return;
    downloadFailureShown_ = true;
    stopWaitingWithNote();
}

void SystemUpdateScene::stopWaitingWithNote() {
    updatingPopShown = true;
    closeUpdatingPop();
    stopPoll();
    dialogLater("prompt", "check network states", "OK", "", 1, nullptr);
}

void SystemUpdateScene::closeUpdatingPop() {
    if (!updatingPop) return;
    // The dialog belongs to the running scene; it may have gone with it.
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) {
        for (engine::Node* child : running->getChildren()) {
            if (child != updatingPop) continue;
            child->removeFromParent();
            break;
        }
    }
    updatingPop = nullptr;
}

bool SystemUpdateScene::isPolling() const { return isScheduled(kPollKey); }

void SystemUpdateScene::startPoll(int kind) {
    if (isScheduled(kPollKey)) return;
    schedule([this, kind](float dt) { myupdate(dt, kind); }, kPollInterval, kPollKey);
}

void SystemUpdateScene::stopPoll() { unschedule(kPollKey); }

void SystemUpdateScene::myupdate(float, int kind) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    NetRequest* net = NetRequest::getInstance();
    const int network = CubeCrossPlatform::getInstance()->isNetWorkReach();
    if (network == -1) {
        stopPoll();
        if (kind == kKindVoiceLibrary) {
            if (!config->getSoundVector().empty()) {
                exitProgrammingPop(kKindVoiceLibrary);
            } else {
                dialogLater("prompt", "check network states", "OK", "", 1, nullptr);
            }
        }
        return;
    }
    if (network != 0 && network != 1) return;
    if (net->getCheckFailed()) {
        net->setCheckFailed(false);
        stopWaitingWithNote();
        return;
    }

    if (kind == kKindVoiceLibrary) {
        if (!config->getSoundVector().empty()) {
            stopPoll();
            closeUpdatingPop();
            exitProgrammingPop(kKindVoiceLibrary);
        } else if (net->getLastVersion()) {
            net->setLastVersion(false);
            GameSceneManager::getInstance()->changeCurScene(StateAllUpdateLayer,
                                                            GameSceneManager::kTransitionMoveIn);
        } else if (!offlineProgramRunning()) {
            if (engine::ui::Button* b = button(kVoiceButton)) holdForServer(b);
        }
        return;
    }
    if (kind != kKindFirmware) return;
    if (!config->checkUpgradeList()) {
        if (net->getLastVersion()) {
            net->setLastVersion(false);
            closeUpdatingPop();
            stopPoll();
            GameSceneManager::getInstance()->changeCurScene(StateAllUpdateLayer,
                                                            GameSceneManager::kTransitionMoveIn);
        }
        return;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<firmWare> list = config->getFirmVector();
    std::size_t present = 0;
    for (const firmWare& entry : list) {
        if (files->isFileExist(writable() + kFirmwareFolder + entry.filename)) ++present;
    }
    if (present < list.size()) return;
    closeUpdatingPop();
    stopPoll();
    clearDownloadVec();
    exitProgrammingPop(kKindFirmware);
}

void SystemUpdateScene::exitProgrammingPop(int kind) {
    BlueService* link = BlueService::getInstance();
    if (!link->getIsShakeHands()) return;
    const eGameState list = kind == kKindFirmware ? StateFirmwareUpdateScene : StateSoundUpdateScene;
    if (offlineProgramRunning()) {
        closeUpdatingPop();
        dialogLater("", "stop this task", "OK", "Cancel", 2, [kind, list]() {
            BlueService::getInstance()->SwitchState(11);
            ConfigDataManager::getInstance()->setItemToggle(0);
            if (kind == kKindFirmware || kind == kKindVoiceLibrary)
                GameSceneManager::getInstance()->changeCurScene(list, GameSceneManager::kTransitionMoveIn);
        });
        return;
    }
    link->SwitchState(2);
    if (kind == kKindFirmware || kind == kKindVoiceLibrary)
        GameSceneManager::getInstance()->changeCurScene(list, GameSceneManager::kTransitionMoveIn);
}

void SystemUpdateScene::clearDownloadVec() { downloadVec.clear(); }
