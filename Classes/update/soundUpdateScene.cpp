/*
 * Fits the shared update list to the voice library: where its files come from, how the link is
 * asked about them and where the back button leads. The list lives in ConfigDataManager, so
 * files() and eraseFirst() work on the same data.
 */
#include "update/soundUpdateScene.h"

#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Scene.h"
#include "link/BlueService.h"
#include "update/UpdateScreenKit.h"

soundUpdateScene* soundUpdateScene::create() {
    auto* screen = new soundUpdateScene();
    if (screen->init()) {
        screen->autorelease();
        return screen;
    }
    // A failed screen was never autoreleased, so it is deleted directly.
    delete screen;
    return nullptr;
}

engine::Scene* soundUpdateScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(updatekit::text("Voice Data Update"));
        scene->addChild(bar, 2);
    }
    if (soundUpdateScene* screen = create()) scene->addChild(screen, 0);
    return scene;
}

std::vector<firmWare> soundUpdateScene::followUpList(const std::vector<firmWare>& list) {
    std::vector<firmWare> followUp;
    // back() on an empty vector is undefined, so an empty list gives an empty result.
    if (list.empty()) return followUp;
    for (int id = 1; id <= kFollowUpCount; ++id) {
        firmWare entry;
        entry.id = std::to_string(id);
        // For versions "1.0.1" and "1.0.4", all twelve entries carry "1.0.4".
        entry.firmVersion = list.back().firmVersion;
        followUp.push_back(entry);
    }
    return followUp;
}

// Returns a copy, which a later eraseFirst() does not change.
std::vector<firmWare> soundUpdateScene::files() const {
    return ConfigDataManager::getInstance()->getSoundVector();
}

void soundUpdateScene::eraseFirst() { ConfigDataManager::getInstance()->eraseSoundOne(); }

void soundUpdateScene::queryFiles(const std::vector<firmWare>& list) {
    BlueService* link = BlueService::getInstance();
    // A refused press leaves the link nothing: a later firmware run would take the follow-up
    // list for its own and ask the balance board with the voice library's version.
    if (!link->firmwareStringNameCallfunc(list, BlueService::kSendVoiceLibrary)) return;
    link->getFirmwareData(followUpList(list));
}

void soundUpdateScene::showNotes(const firmWare& entry) {
    // The null action leaves "OK" without a callback, and z-order 0 replaces the default.
    updatekit::showDialog(this, "", entry.updataContent, updatekit::text("OK"), updatekit::text("Cancel"), 1,
                          nullptr, 0);
}

void soundUpdateScene::goBack() {
    // The link leaves its update state before the scene changes.
    BlueService::getInstance()->SwitchState(kNormalMode);
    GameSceneManager::getInstance()->changeCurScene(StateConfigScene, GameSceneManager::kTransitionMoveIn);
}
