/*
 * Asks the controller for calibration mode and opens the calibration steps once it has answered. A
 * press on the start button sends the request and arms a single delayed check, which reads the
 * mode number held by BlueService. Mode 3 replaces this scene with step 1, while -1 leads to a
 * failure prompt. Request and check meet only in that stored number, so the check has to run after
 * the request.
 */
#include "screens/balance/BalanceCalibrationScene.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TransitionMoveInB.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "screens/balance/BalanceCommonScene.h"
#include "screens/settings/SettingsPanel.h"

namespace {
constexpr const char* kModeCheckKey = "balanceModeCheck";
}

engine::Scene* BalanceCalibrationScene::createScene() {
    return SettingsPanel::sceneWith(BalanceCalibrationScene::create(), "balance calibration");
}

bool BalanceCalibrationScene::init() {
    if (!engine::Layer::init()) return false;
    ConfigDataManager::getInstance()->setPercentscene(3);
    listenToBackKey();
    addScreenFrame();
    initUI();
    return true;
}

void BalanceCalibrationScene::initUI() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    m_root = loadLayout(kLayout);
    addChild(m_root);
    adapt->setToScreenCentor(m_root);
    adapt->setScaleScreenMin(m_root, true);
    if (auto* hint = dynamic_cast<engine::ui::Text*>(m_root->getChildByName("Text_1")))
        hint->setString(text("put the main control the table"));
    if (auto* start = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_1"))) {
        start->setTitleText(text("start calibration"));
        start->addClickEventListener([this](engine::Ref*) { startCalibration(); });
    }
}

void BalanceCalibrationScene::startCalibration() {
    AudioCache::getInstance()->playEffect(kClickSound);
    BlueService::getInstance()->SwitchState(kCalibrationMode);
    // The timer is filed under the same key that myupdate passes to unschedule, so the two must
    // stay equal.
    scheduleOnce([this](float dt) { myupdate(dt); }, kModeCheckDelay, kModeCheckKey);
}

void BalanceCalibrationScene::myupdate(float) {
    BlueService* link = BlueService::getInstance();
    const int mode = link->getSwitchNum();
    if (mode == kCalibrationMode) {
        // Uses up the reply: with -1 put back, a later check cannot take this 3 for its own
        // answer.
        link->setSwitchNum(-1);
        unschedule(kModeCheckKey);
        engine::Director::getInstance()->replaceScene(
            engine::TransitionMoveInB::create(kStepsTransition, BalanceCommonScene::createScene(1)));
    } else if (mode == -1) {
        AudioCache::getInstance()->playEffect(kWarnSound);
        link->setSwitchNum(-1);
        unschedule(kModeCheckKey);
        // The confirm handler is null, so the user stays on this screen and can press start again.
        afterDelay(kDialogDelay, [this]() {
            showPop(text("prompt"), text("mode switch unsuccessful"), text("OK"), "", 1, nullptr, 200);
        });
    }
}

void BalanceCalibrationScene::backBtnClick() {
    AudioCache::getInstance()->playEffect(kBackSound);
    backToSettings();
}
