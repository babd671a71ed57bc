/*
 * Builds a settings panel with five switches and three entry buttons, and leads the user from a
 * button to its page. One table describes the switches: init() reads the start state from it and
 * places the controls, and a change runs the write function of the same row. A tapped button first
 * passes the connection check and the running-program check. Calibration then opens directly,
 * while the other two pages first ask the controller for its PID values and open when the reply
 * event arrives. The name of the last tapped button is shared state: it decides which page that
 * reply opens.
 */
#include "screens/settings/AdvancedOtherSetting.h"

#include "app/AudioCache.h"
#include "app/ClipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"

namespace {

// A free function, so the lambdas in switchRows() can reach the configuration without captures.
// SwitchRow stores plain function pointers, and only a lambda without captures converts to one.
ConfigDataManager* config() { return ConfigDataManager::getInstance(); }

// node finds the button in the layout, titleKey gives its text, and name replaces the node name
// afterwards.
struct EntryButton {
    const char* node;
    const char* titleKey;
    const char* name;
};
// The third column must match the strings compared in openEntry() and
// Application_UpdateResultCallFunc(); a name changed only here would make its button do nothing.
constexpr EntryButton kEntries[] = {
    {"Button_1", "balance calibration", "btn"},
    {"Button_2", "Balance parameter", "btn1"},
    {"Button_3", "Angle gravity", "btn2"},
};
constexpr int kNormalUserType = 0;
// Switching normal mode off stores 5. Reading tests only for 0, so any other user type also shows
// the switch as off.
constexpr int kDeveloperUserType = 5;
constexpr int kRunningProgram = 1;

}  // namespace

// The position in this array ties everything together: row i belongs to m_switches[i], to
// kHandlers[i] in init() and to the handler that writes row i. Moving a row means moving its
// handler as well.
const std::array<AdvancedOtherSetting::SwitchRow, 5>& AdvancedOtherSetting::switchRows() {
    static const std::array<SwitchRow, 5> rows = {{
        {"Text_1", "Offline programming", "Sprite_2", false, []() { return config()->getOffline(); },
         [](bool on) {
             BlueService::getInstance()->outRunCardCallfunc(on ? 1 : 0);
             config()->setOffline(on);
             // Leaving offline mode also clears the running mark, so a 1 left from before cannot
             // bring up the stop question when offline mode is switched on again.
             if (!on) config()->setItemToggle(0);
         }},
        {"Text_1_0", "From machine model", "Sprite_2_0", false, []() { return config()->getSlaveState(); },
         [](bool on) {
             // Off is sent as 2 here, not as 0 like in the offline row; the configuration still
             // keeps a plain bool.
             BlueService::getInstance()->outRunSlaveState(on ? 1 : 2);
             config()->setSlaveState(on);
         }},
        // The controller reads 0 as eight colours on.
        {"Text_1_1", "Eight color model", "Sprite_2_1", false,
         []() { return config()->getEightColorState(); },
         [](bool on) {
             BlueService::getInstance()->outRunEightColorState(on ? 0 : 1);
             // Only the value sent is inverted. With the switch on, the controller gets 0 while
             // the configuration stores true, so read() needs no inversion.
             config()->setEightColorState(on);
         }},
        {"Text_1_2", "Mandatory update", "Sprite_2_2", true, []() { return ConfigIsForceUpdataFirm; },
         [](bool on) { ConfigIsForceUpdataFirm = on; }},
        {"Text_1_3", "Normal Mode", "Sprite_2_3", true, []() { return userType == kNormalUserType; },
         [](bool on) { userType = on ? kNormalUserType : kDeveloperUserType; }},
    }};
    return rows;
}

// Two independent choices form the name: ModeSelfBalancing with a board gives
// "AdvancedOtherNode_dev", another mode without a board gives "AdvancedOtherNode1".
std::string AdvancedOtherSetting::layoutName(int modeType, bool developmentBoard) {
    std::string name = modeType == ModeSelfBalancing ? "AdvancedOtherNode" : "AdvancedOtherNode1";
    if (developmentBoard) name += "_dev";
    return name;
}

engine::Scene* AdvancedOtherSetting::createScene() { return sceneWith(AdvancedOtherSetting::create(), ""); }

bool AdvancedOtherSetting::init() {
    if (!engine::Layer::init()) return false;
    m_switchToNormalOnEnter = false;
    addChild(ClipLayer::create(), 1024);
    using Handler = void (AdvancedOtherSetting::*)(bool);
    // Same order as switchRows(), because the loop below picks both by the same index.
    static constexpr Handler kHandlers[] = {
        &AdvancedOtherSetting::switchChange, &AdvancedOtherSetting::switchChange2,
        &AdvancedOtherSetting::switchChange3, &AdvancedOtherSetting::switchChange4,
        &AdvancedOtherSetting::switchChange5};
    for (std::size_t i = 0; i < m_switches.size(); ++i) {
        const Handler handler = kHandlers[i];
        // Attached after the stored state is shown: building the panel sends nothing.
        m_switches[i] = createSwitch(kBallOn, nullptr, switchRows()[i].read());
        if (m_switches[i]) {
            m_switches[i]->addHandler(
                this,
                [this, handler](engine::Ref* sender, engine::ui::Control::EventType) {
                    (this->*handler)(static_cast<engine::ui::ControlSwitch*>(sender)->isOn());
                },
                engine::ui::Control::EventType::VALUE_CHANGED);
        }
    }

    m_root = engine::LayoutLoader::createNode(
        config()->fullPathForSkin(layoutName(config()->getModeType(), IsDevelopmentBoard)));
    if (!m_root) return true;  // no layout: an empty panel
    const engine::Size box = boxSize();
    m_root->setPosition(engine::Vec2(box.width / 2.0f, box.height / 2.0f));
    addChild(m_root);
    m_scroll = dynamic_cast<engine::ui::ScrollView*>(m_root->getChildByName("ScrollView_1"));
    // Labels, placeholders and buttons are all looked up inside the scroll view, so without it
    // there is nothing left to fill in.
    if (!m_scroll) return true;

    CultrureService* texts = CultrureService::getInstance();
    for (std::size_t i = 0; i < m_switches.size(); ++i) {
        const SwitchRow& row = switchRows()[i];
        if (row.developer && !IsDevelopmentBoard) {
            // Built all the same, so their handlers and states stay as on a board, but never shown.
            if (m_switches[i]) {
                m_switches[i]->setVisible(false);
                addChild(m_switches[i]);
            }
            continue;
        }
        if (auto* label = dynamic_cast<engine::ui::Text*>(m_scroll->getChildByName(row.labelName))) {
            // Every name starts where the others do, in every language.
            label->setString(texts->getString(row.labelKey));
        }
        // The placeholder's position is relative to the scroll view, so the switch has to become a
        // child of that same view to land on the spot and scroll along.
        engine::Node* placeholder = m_scroll->getChildByName(row.placeholder);
        if (placeholder && m_switches[i]) {
            m_switches[i]->setPosition(placeholder->getPosition());
            m_scroll->addChild(m_switches[i]);
        }
    }
    for (const EntryButton& entry : kEntries) {
        auto* button = dynamic_cast<engine::ui::Button*>(m_scroll->getChildByName(entry.node));
        if (!button) continue;
        button->setTitleText(texts->getString(entry.titleKey));
        // Renamed only after the lookup; from here on the button is found as "btn", "btn1" or
        // "btn2" and no longer by its layout name.
        button->setName(entry.name);
        button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType event) {
            btnCallback(sender, static_cast<int>(event));
        });
    }
    // Restores the part of the list the user came from: the bottom for PercentSceneAdvanced3
    // unless another scene was entered, the top for PercentSceneAdvanced2. Other values leave the
    // view as the layout has it.
    const int percentscene = config()->getPercentscene();
    if (percentscene == PercentSceneAdvanced3 && !config()->getIsEnterOtherScene()) {
        m_scroll->jumpToBottom();
    } else if (percentscene == PercentSceneAdvanced2) {
        m_scroll->jumpToTop();
    }
    return true;
}

// Can run more than once for one panel. The check for an existing listener keeps it at one, so a
// single reply is not handled twice.
void AdvancedOtherSetting::onEnterTransitionDidFinish() {
    SettingsPanel::onEnterTransitionDidFinish();
    // Tied to the panel: paused while it is out of the scene graph, dropped with it.
    if (m_pidListener) return;
    m_pidListener = engine::EventListenerCustom::create(
        kPidEvent, [this](engine::EventCustom* event) { Application_UpdateResultCallFunc(event); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pidListener, this);
}

// Drops the waiting PID timeout, so the failure dialog does not come up for a panel that has been
// left.
void AdvancedOtherSetting::onExit() {
    unschedule(kTimeoutKey);
    SettingsPanel::onExit();
}

void AdvancedOtherSetting::switchChange(bool on) { switchRows()[0].write(on); }
void AdvancedOtherSetting::switchChange2(bool on) { switchRows()[1].write(on); }
void AdvancedOtherSetting::switchChange3(bool on) { switchRows()[2].write(on); }
void AdvancedOtherSetting::switchChange4(bool on) { switchRows()[3].write(on); }
void AdvancedOtherSetting::switchChange5(bool on) { switchRows()[4].write(on); }

// Acts only when the touch ends on the button. The name is stored before any check because the PID
// reply, which comes much later, reads it again.
void AdvancedOtherSetting::btnCallback(engine::Ref* sender, int event) {
    if (event != static_cast<int>(engine::ui::Widget::TouchEventType::ENDED)) return;
    auto* button = static_cast<engine::ui::Button*>(sender);
    m_btnName = button->getName();
    AudioCache::getInstance()->playEffect(kBackSound);
    BlueService* link = BlueService::getInstance();
    CultrureService* texts = CultrureService::getInstance();
    if (!link->getIsShakeHands()) {
        // Disabled until the delayed dialog appears, so quick taps cannot queue several dialogs.
        button->setEnabled(false);
        afterDelay(kDialogDelay, [button]() {
            button->setEnabled(true);
            AudioCache::getInstance()->playEffect(kWarnSound);
            showNotConnected();
        });
        return;
    }
    // Both conditions are needed: a running mark of 1 with offline mode off goes straight on to
    // the entry.
    if (config()->getOffline() && config()->getItemToggle() == kRunningProgram) {
        // Copied, since another tap would overwrite m_btnName before the dialog is answered.
        const std::string name = m_btnName;
        afterDelay(kDialogDelay, [this, texts, name]() {
            AudioCache::getInstance()->playEffect(kWarnSound);
            showDialog(
                "", texts->getString("stop this task"), texts->getString("OK"), texts->getString("Cancel"), 2,
                [this, name]() {
                    BlueService::getInstance()->SwitchState(11);
                    // Back to 0 before the entry opens, so the next tap passes the check without
                    // asking again.
                    config()->setItemToggle(0);
                    openEntry(name);
                },
                nullptr);
        });
        return;
    }
    openEntry(m_btnName);
}

void AdvancedOtherSetting::openEntry(const std::string& name) {
    if (name == "btn") {
        GameSceneManager::getInstance()->changeCurScene(StateBalanceCalibrationScene,
                                                        GameSceneManager::kTransitionMoveIn);
    } else if (name == "btn1" || name == "btn2") {
        balanceFailTip();
    }
}

// Asks before requesting the PID values. m_pidPending is set before the delay, so a second tap in
// between adds no second dialog; either answer clears it.
void AdvancedOtherSetting::balanceFailTip() {
    if (m_pidPending) return;
    m_pidPending = true;
    CultrureService* texts = CultrureService::getInstance();
    afterDelay(kPidDialogDelay, [this, texts]() {
        AudioCache::getInstance()->playEffect(kWarnSound);
        showDialog(
            "", texts->getString("balance the failure"), texts->getString("OK"), texts->getString("Cancel"),
            2,
            [this]() {
                m_pidPending = false;
                BlueService::getInstance()->GetPIDCallfunc();
                // Gives the controller 3 seconds to reply. The key lets onExit() and myupdate()
                // cancel exactly this timer.
                scheduleOnce([this](float dt) { myupdate(dt); }, kPidTimeout, kTimeoutKey);
            },
            [this]() { m_pidPending = false; });
    });
}

void AdvancedOtherSetting::myupdate(float) {
    unschedule(kTimeoutKey);
    CultrureService* texts = CultrureService::getInstance();
    showDialog("", texts->getString("Parameterfailure"), texts->getString("OK"), "", 1, nullptr, nullptr);
}

// The event's content is not looked at; its arrival alone opens the page. The name is copied
// before the delay, and "btn" or an empty name opens nothing.
void AdvancedOtherSetting::Application_UpdateResultCallFunc(engine::EventCustom*) {
    const std::string name = m_btnName;
    afterDelay(kPidDialogDelay, [this, name]() {
        m_pidPending = false;
        if (name == "btn1") {
            GameSceneManager::getInstance()->changeCurScene(StatePIDBalanceParameter,
                                                            GameSceneManager::kTransitionMoveIn);
        } else if (name == "btn2") {
            GameSceneManager::getInstance()->changeCurScene(StatePIDBalanceAngle,
                                                            GameSceneManager::kTransitionMoveIn);
        }
    });
}
