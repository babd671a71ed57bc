/*
 * Leads the user through four calibration steps inside one scene, rebuilding only the contents of
 * a container node from step to step. A button press sends the request for the current step and
 * opens a wait tip; the answer arrives as a custom event, is decoded to a number and, together
 * with the current step, decides what follows. Dialogs and step changes run after a short delay,
 * so their callbacks must cope with a screen that has changed meanwhile. The event listener and
 * the wait tip are retained here and have to be released on exit.
 */
#include "screens/balance/BalanceCommonScene.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"

namespace {

// Names the wait-tip timer; popWaitTip starts it and both myupdate and onExit stop it by this key.
constexpr const char* kWaitKey = "calibrationWait";

// Row order is step order. Each row gives the layout, the node that takes the translated
// instruction, the text key, and the two nodes placed from left to right after one another. The
// instruction is Text_2 in the first layout but Text_1 in the others, so node names cannot be
// shared between rows.
const BalanceCommonScene::StepLayout kSteps[4] = {
    {"balance_2", "Text_2", "Keep logo side up", {"Text_3", "Text_4"}},
    {"balance_3", "Text_1", "Forward 90 degrees turn over", {"Text_2", "Text_3"}},
    {"balance_4", "Text_1", "the back with a label side up", {"Text_2", "Text_3"}},
    {"balance_5", "Text_1", "the motor interface side up", {"Text_2", "Text_3"}},
};

// A missing node counts as width 0, so the placement sums need no null checks of their own. The
// width is the content size, before any scaling.
float widthOf(engine::Node* node) { return node ? node->getContentSize().width : 0.0f; }

}  // namespace

// Steps count from 1, so step 1 reads kSteps[0] and step 4 reads kSteps[3]. There is no range
// check here; initUI tests the step before it calls this.
const BalanceCommonScene::StepLayout& BalanceCommonScene::stepLayout(int step) { return kSteps[step - 1]; }

engine::Scene* BalanceCommonScene::createScene(int step) {
    engine::Scene* scene = engine::Scene::create();
    if (BalanceCommonScene* layer = create(step)) scene->addChild(layer);
    return scene;
}

// Two-phase creation: a layer that initialises is handed to the autorelease pool, so the caller
// must add it to a parent or retain it. One that fails was never pooled and is deleted directly.
BalanceCommonScene* BalanceCommonScene::create(int step) {
    auto* layer = new BalanceCommonScene();
    if (layer->initWithStep(step)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool BalanceCommonScene::initWithStep(int step) {
    // m_step is 0 only until the first call gets past this line, so the base layer is initialised
    // once and calls for later steps skip it.
    if (m_step == 0 && !engine::Layer::init()) return false;
    m_step = step;
    // The frame is built once, by the first step shown; later steps reuse it.
    if (!m_stepContainer && step >= 1 && step <= 4) {
        m_stepContainer = engine::Node::create();
        addChild(m_stepContainer);
        ConfigDataManager::getInstance()->setPercentscene(3);
        listenToBackKey();
        addScreenFrame();
        if (QVBaseLayer* bar = QVBaseLayer::create()) {
            bar->initTitle(text("balance calibration"));
            addChild(bar, 2);
        }
    }
    initUI(step);
    return true;
}

void BalanceCommonScene::initUI(int step) {
    removeWaitTip();
    if (step < 1 || step > 4 || !m_stepContainer) return;
    // This destroys the previous step's button as well; m_calibrateButton is stale until it is
    // assigned again below.
    m_stepContainer->removeAllChildren();
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const StepLayout& info = stepLayout(step);
    engine::Node* layout = loadLayout(info.layout);
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    layout->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f));
    m_stepContainer->addChild(layout);

    engine::Node* instruction = layout->getChildByName(info.instruction);
    if (auto* label = dynamic_cast<engine::ui::Text*>(instruction)) label->setString(text(info.textKey));
    m_calibrateButton = dynamic_cast<engine::ui::Button*>(layout->getChildByName("Button_1"));
    if (m_calibrateButton) {
        m_calibrateButton->setTitleText(text("calibration"));
        m_calibrateButton->addClickEventListener([this, step](engine::Ref*) { clickCalibration(step); });
    }
    // One line: the instruction, then the two texts that follow it, then the button. The
    // button sits 60 from the right edge; the instruction ends before it, never under it.
    if (instruction) {
        // Space kept free at the right of the instruction: margin, button and a gap of 10. A
        // button 100 wide gives 60 + 100 + 10 = 170; without a button only 10 remain.
        const float beforeButton = m_calibrateButton ? 60.0f + widthOf(m_calibrateButton) + 10.0f : 10.0f;
        instruction->setPositionX(
            adapt->getToRTInByDis(instruction, beforeButton, 0.0f, AnchorPointRightMiddle).x);
        engine::Node* first = layout->getChildByName(info.following[0]);
        engine::Node* second = layout->getChildByName(info.following[1]);
        if (first) {
            // Uses the instruction's new position, so it must follow the move above. With centre
            // anchors, an instruction 200 wide at x 500 starts at 400; a first text 80 wide then
            // goes to 440 and also starts at 400. A second text 60 wide goes to 440 + 40 + 30 =
            // 510 and starts at 480, where the first ends.
            first->setPositionX(instruction->getPositionX() - widthOf(instruction) / 2.0f +
                                widthOf(first) / 2.0f);
            if (second)
                second->setPositionX(first->getPositionX() + widthOf(first) / 2.0f + widthOf(second) / 2.0f);
        }
        if (m_calibrateButton)
            m_calibrateButton->setPositionX(
                adapt->getToRTInByDis(m_calibrateButton, 60.0f, 0.0f, AnchorPointRightMiddle).x);
    }
    adapt->setScaleScreenMin(layout, true);
}

void BalanceCommonScene::clickCalibration(int step) {
    AudioCache::getInstance()->playEffect(kClickSound);
    // Blocks a second request while this one is being handled; with a connected controller
    // popWaitTip enables the button again.
    if (m_calibrateButton) m_calibrateButton->setTouchEnabled(false);
    BlueService::getInstance()->CalibrationCallfunc(kRequestByte, step);
    popWaitTip();
}

void BalanceCommonScene::popWaitTip() {
    engine::ui::Button* button = m_calibrateButton;
    if (BlueService::getInstance()->getIsShakeHands()) {
        afterDelay(kDialogDelay, [this, button]() {
            // A result may have rebuilt the step during the delay and destroyed the captured
            // button. The pointer is therefore compared with the current one before it is used.
            if (button && button == m_calibrateButton) button->setTouchEnabled(true);
            removeWaitTip();
            m_waitTip = showPop("", text("wait Calibration"), text("OK"), "", 0, nullptr, 100);
            // The tip can leave the scene before removeWaitTip runs, so a reference of our own
            // keeps the pointer valid until then.
            if (m_waitTip) m_waitTip->retain();
        });
        // The 5 seconds count from this call, not from the moment the delayed tip appears.
        scheduleOnce([this](float dt) { myupdate(dt); }, kWaitTipTime, kWaitKey);
        return;
    }
    afterDelay(kDialogDelay, [this]() {
        AudioCache::getInstance()->playEffect(kWarnSound);
        showPop(
            "", text("Bluetooth not connected"), text("Connect"), text("Cancel"), 2,
            []() {
                GameSceneManager::getInstance()->changeCurScene(StateBlueAutoConnectLayer,
                                                                GameSceneManager::kTransitionMoveIn);
            },
            100);
    });
}

void BalanceCommonScene::myupdate(float) {
    unschedule(kWaitKey);
    removeWaitTip();
}

// Can be called at any time, as it does nothing without a tip. The release pairs with the retain
// in popWaitTip, and clearing the pointer prevents a second release.
void BalanceCommonScene::removeWaitTip() {
    if (!m_waitTip) return;
    m_waitTip->removeFromParent();
    m_waitTip->release();
    m_waitTip = nullptr;
}

void BalanceCommonScene::Application_UpdateResultCallFunc(engine::EventCustom* event) {
    const auto* bytes = static_cast<const unsigned char*>(event ? event->getUserData() : nullptr);
    if (!bytes) return;
    // Each byte is widened before the shift, so a high byte of 0x80 or more does not overflow a
    // signed int. Bytes 2, 0, 0, 0 give 2, ResultDone; four bytes of 255 give -1. The event data
    // must hold at least four bytes.
    const std::uint32_t raw = std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
                              (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
    takeResult(static_cast<std::int32_t>(raw));
}

// The key is captured as a bare pointer and read after the delay, so it must outlive the call, as
// the string literals passed here do. The wait tip is removed inside the callback because
// popWaitTip may have queued one that is not open yet.
void BalanceCommonScene::showResultDialog(const char* key, std::function<void()> onConfirm) {
    afterDelay(kDialogDelay, [this, key, onConfirm]() {
        removeWaitTip();
        AudioCache::getInstance()->playEffect(kWarnSound);
        showPop("", text(key), text("OK"), text("Cancel"), 1, onConfirm, 100);
    });
}

// A failure keeps the current step. In steps 1 to 3 every other value moves on, 0 and 2 included;
// only step 4 tells them apart, and there an unknown value is ignored.
void BalanceCommonScene::takeResult(std::int32_t result) {
    if (result == ResultFailed) {
        showResultDialog("Calibration failed", nullptr);
        return;
    }
    if (m_step >= 1 && m_step <= 3) {
        // Worked out before the delay: two results arriving in step 2 before the change both lead
        // to step 3, instead of the second one skipping to step 4.
        const int next = m_step + 1;
        afterDelay(kDialogDelay, [this, next]() { initWithStep(next); });
        return;
    }
    if (m_step != 4) return;
    if (result == ResultDone) {
        showResultDialog("Balance completed", []() { backToSettings(); });
    } else if (result == ResultAgain) {
        BlueService::getInstance()->CalibrationCallfunc(kRequestByte, 4);
    }
}

void BalanceCommonScene::backBtnClick() {
    AudioCache::getInstance()->playEffect(kBackSound);
    backToSettings();
}

// The listener lives only between onEnter and onExit, so results reach this screen only while it
// is the running one.
void BalanceCommonScene::onEnter() {
    RobotModeScreen::onEnter();
    m_listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        BlueService::eventName(LinkEvent::CorrectionSix),
        [this](engine::EventCustom* event) { Application_UpdateResultCallFunc(event); });
    // Kept until this screen removes it, also when the dispatcher forgets it first.
    m_listener->retain();
}

// The listener goes first so that no result can arrive during the teardown, then the timer and the
// tip. The pointer is cleared so that a repeated exit does not release it twice.
void BalanceCommonScene::onExit() {
    if (m_listener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
        m_listener->release();
        m_listener = nullptr;
    }
    unschedule(kWaitKey);
    removeWaitTip();
    RobotModeScreen::onExit();
}
