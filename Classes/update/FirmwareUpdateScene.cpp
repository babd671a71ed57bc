/*
 * Fills in the firmware-specific steps of the shared update list. The list itself lives in
 * ConfigDataManager, from which files and eraseFirst read and remove entries, while queryFiles
 * hands the entries to BlueService to be asked about. Leaving the screen also puts the link back
 * in its normal state.
 */
#include "update/FirmwareUpdateScene.h"

#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Scene.h"
#include "link/BlueService.h"
#include "update/UpdateScreenKit.h"

namespace {

// Two-phase creation: a screen whose init fails is deleted here and the caller gets null.
template <typename T>
T* createList() {
    auto* screen = new T();
    if (screen->init()) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

}  // namespace

FirmwareUpdateScene* FirmwareUpdateScene::create() { return createList<FirmwareUpdateScene>(); }

engine::Scene* FirmwareUpdateScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(updatekit::text("Firmware Update"));
        scene->addChild(bar, 2);
    }
    if (FirmwareUpdateScene* screen = create()) scene->addChild(screen, 0);
    return scene;
}

std::vector<firmWare> FirmwareUpdateScene::files() const {
    return ConfigDataManager::getInstance()->getFirmVector();
}

void FirmwareUpdateScene::eraseFirst() { ConfigDataManager::getInstance()->eraseFirmOne(); }

void FirmwareUpdateScene::queryFiles(const std::vector<firmWare>& list) {
    BlueService::getInstance()->firmwareStringNameCallfunc(list, BlueService::kSendFirmware);
}

void FirmwareUpdateScene::showNotes(const firmWare& entry) {
    const int language = ConfigDataManager::getInstance()->getLanguageType();
    // Languages other than Chinese and English get an empty text.
    const std::string notes = language == LanguageChinese   ? entry.updataContent
                              : language == LanguageEnglish ? entry.updataEnContent
                                                            : std::string();
    updatekit::afterDelay(this, updatekit::kDialogDelay,
                          [notes]() { ConfigDataManager::getInstance()->addPromptList(notes); });
}

void FirmwareUpdateScene::goBack() {
    GameSceneManager::getInstance()->changeCurScene(StateConfigScene, GameSceneManager::kTransitionMoveIn);
    BlueService* link = BlueService::getInstance();
    // Returns the link to normal mode and clears both update flags, so that they do not outlast
    // this screen.
    link->SwitchState(kNormalMode);
    link->setIsNewVersion(0);
    link->setIsSendStartData(0);
}
