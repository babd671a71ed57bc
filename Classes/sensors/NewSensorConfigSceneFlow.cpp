// The mount, register and save exchanges of the sensor setup screen: mode 4, wait for the
// controller's confirmation, send the request, watch the link's result flags every frame for
// at most 60 s, report the outcome and go back to mode 1.
#include "app/AudioCache.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "link/BlueService.h"
#include "link/sensors/SensorTool.h"
#include "sensors/NewSensorConfigScene.h"
#include "sensors/SensorDialogs.h"

namespace {

constexpr const char* kSwitchKey = "stateSwitchUpdate";
constexpr const char* kWatchKey = "myupdate";

}  // namespace

void NewSensorConfigScene::showNotice(const std::string& contentKey) {
    sensordialogs::show(this, kProgressZOrder, 1, "", contentKey, "OK", "");
}

void NewSensorConfigScene::removeDialog(PopMenu*& dialog) {
    if (!dialog) return;
    dialog->removeFromParentAndCleanup(true);
    dialog->release();
    dialog = nullptr;
}

bool NewSensorConfigScene::checkLink() {
    if (BlueService::getInstance()->getIsShakeHands()) return true;
    scheduleOnce(
        [this](float) {
            AudioCache::getInstance()->playEffect(kWarnSound);
            sensordialogs::show(this, kNotConnectedZOrder, 2, "", "Bluetooth not connected", "Connect",
                                "Cancel", []() {
                                    GameSceneManager::getInstance()->changeCurScene(
                                        StateBlueAutoConnectLayer, GameSceneManager::kTransitionMoveIn);
                                });
        },
        kSwitchPollSeconds, "notConnected");
    return false;
}

void NewSensorConfigScene::startExchange(int operation) {
    m_currentOperation = operation;
    m_switchElapsed = 0.0f;
    BlueService::getInstance()->SwitchState(4);
    schedule([this](float dt) { stateSwitchUpdate(dt); }, kSwitchPollSeconds, kSwitchKey);
    const char* key = operation == kOperationMount      ? "Please tune on the sensor"
                      : operation == kOperationRegister ? "Sensor connecting"
                                                        : "Saving";
    PopMenu*& slot = operation == kOperationMount      ? m_mountDialog
                     : operation == kOperationRegister ? m_registerDialog
                                                       : m_saveDialog;
    removeDialog(slot);
    slot = sensordialogs::show(this, kProgressZOrder, 0, "", key, "", "");
    if (slot) slot->retain();
}

void NewSensorConfigScene::mountCall(engine::Ref*) {
    if (!checkLink()) return;
    ConfigDataManager::getInstance()->saveWirelessSensor();
    startExchange(kOperationMount);
}

void NewSensorConfigScene::registerCall(engine::Ref*) {
    if (!checkLink()) return;
    SensorTool::getInstance()->swapVecSensorList();
    if (m_currentTab && m_currentTab->getTag() == kRealTab && m_realList) m_realList->removeAllItems();
    startExchange(kOperationRegister);
}

void NewSensorConfigScene::saveCall(engine::Ref*) {
    if (!checkLink()) return;
    if (ConfigDataManager::getInstance()->getDeletedSensorVector().empty()) {
        showNotice("NoNeedToSave");
        return;
    }
    startExchange(kOperationSave);
}

void NewSensorConfigScene::stateSwitchUpdate(float dt) {
    BlueService* link = BlueService::getInstance();
    // The mode switch asked for went with the link: no confirmation can come, so the wait
    // ends as a lost link ends the watch.
    if (!link->getIsShakeHands()) {
        unschedule(kSwitchKey);
        m_currentOperation = kOperationNone;
        closeExchange();
        return;
    }
    if (link->getSwitchNum() != 4) {
        // A controller that never takes the mode leaves no dialog up for good: the wait ends
        // as the watch's own time limit ends it.
        m_switchElapsed += dt;
        if (m_switchElapsed < kExchangeLimitSeconds) return;
        unschedule(kSwitchKey);
        m_currentOperation = kOperationNone;
        closeExchange();
        endWatch();
        showNotice("SensorConnectionOvertime");
        return;
    }
    switch (m_currentOperation) {
        case kOperationRegister:
            link->virtualSensorRegister("register");
            break;
        case kOperationSave:
            link->saveRegistInformationRemain(ConfigDataManager::getInstance()->getKeptSensorVector(), "");
            break;
        case kOperationMount:
            link->virtualSensorAddtional("add");
            break;
        default:
            break;
    }
    m_currentOperation = kOperationNone;
    unschedule(kSwitchKey);
    m_elapsed = 0.0f;
    schedule([this](float dt) { myupdate(dt); }, kWatchSeconds, kWatchKey);
}

void NewSensorConfigScene::closeExchange() {
    removeDialog(m_registerDialog);
    removeDialog(m_mountDialog);
    removeDialog(m_saveDialog);
    rebuildRealList();
}

void NewSensorConfigScene::endWatch() {
    unschedule(kWatchKey);
    m_elapsed = 0.0f;
    BlueService::getInstance()->SwitchState(1);
}

void NewSensorConfigScene::myupdate(float dt) {
    BlueService* link = BlueService::getInstance();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (m_elapsed >= kExchangeLimitSeconds) {
        closeExchange();
        endWatch();
        showNotice("SensorConnectionOvertime");
        return;
    }
    m_elapsed += dt;

    if (!link->getIsShakeHands()) {
        closeExchange();
        endWatch();
        return;
    }

    const int remain = link->getRemainIntSaveSecusss();
    if (remain == 0) {
        AudioCache::getInstance()->playEffect(kWarnSound);
        removeDialog(m_saveDialog);
        link->setRemainIntSaveSecusss(-1);
        showNotice("unable to save");
        endWatch();
        return;
    }
    if (remain == 1) {
        link->setRemainIntSaveSecusss(-1);
        removeDialog(m_saveDialog);
        link->saveRegistInformationRemove(config->getDeletedSensorVector(), "");
        m_saveDialog = sensordialogs::show(this, kProgressZOrder, 0, "", "Saving", "", "");
        if (m_saveDialog) m_saveDialog->retain();
    }

    const int removal = link->getRemoveIntSaveSecusss();
    if (removal == 0) {
        AudioCache::getInstance()->playEffect(kWarnSound);
        removeDialog(m_saveDialog);
        link->setRemoveIntSaveSecusss(-1);
        showNotice("unable to save");
        endWatch();
        return;
    }
    if (removal == 1) {
        removeDialog(m_saveDialog);
        showNotice("Save success");
        link->setRemoveIntSaveSecusss(-1);
        config->deleteSensorByNum({});
        rebuildRealList();
        endWatch();
        return;
    }

    if (!link->getRegisterSecuss()) {
        AudioCache::getInstance()->playEffect(kWarnSound);
        link->setRegisterSecuss(true);
        removeDialog(m_registerDialog);
        showNotice("unable to register,re-try");
        endWatch();
        return;
    }

    if (!link->getIsEndData()) return;
    switch (link->getSensorAddNum()) {
        case RegistrationAddSensors: {
            unschedule(kWatchKey);
            removeDialog(m_mountDialog);
            if (link->getRegisterTable().size() == config->getSensorVector().size()) {
                showNotice("No sensor found");
            } else {
                AudioCache::getInstance()->playEffect(kWarnSound);
                showNotice(config->isNewWirelessSensor() ? "New sensor found" : "No sensor found");
            }
            rebuildRealList();
            endWatch();
            break;
        }
        case RegistrationRegister: {
            unschedule(kWatchKey);
            AudioCache::getInstance()->playEffect(kWarnSound);
            removeDialog(m_registerDialog);
            showNotice("Re-registration successfully");
            config->registerSensor(link->getRegisterTable());
            rebuildRealList();
            endWatch();
            break;
        }
        default:
            break;
    }
    link->setIsEndData(false);
    link->clearSensorVec();
}
