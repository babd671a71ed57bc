/*
 * Runs a fixed sequence in which timers and link events hand control on: search, confirmation,
 * motor, servo, finish. checkFindState fills m_motorDevice and m_steerDevice from the link's
 * lists, and startConfiguration then puts them into m_configDevice one after the other. Join
 * events are the same for both modules, so configDeviceSuccess compares m_configDevice with the
 * two records to know which half is done. A time limit runs beside the search and beside each
 * join, and whichever answer comes first must cancel it.
 */
#include "wireless/WirelessCarAutoConfig.h"

#include <vector>

#include "app/AudioCache.h"
#include "app/BlueConnectTipLayer.h"
#include "control/AllInstructionScene.h"
#include "engine/ActionInstant.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/PopupRootFit.h"
#include "wireless/WirelessCarClearConfigLayer.h"
#include "wireless/WirelessCarControlLayer.h"
#include "wireless/WirelessDialog.h"

namespace {

// The boxes at the end of a search that did not find both modules: "search again" or clear
// a module that belongs to another car.
struct SearchEndBox {
    AutoConfigType type;
    const char* title;
    const char* content;
};
// Covers the two incomplete results; finding both modules is handled apart in showTipPanel,
// because that box leads on to the configuration.
constexpr SearchEndBox kSearchEndBoxes[] = {
    {AutoConfigNothingFound, "auto_config_notfindDevice_title", "auto_config_notfindDevice_content"},
    {AutoConfigOneKindFound, "auto_config_onlyfindone_title", "auto_config_onlyfindone_content"},
};

// An empty list gives null, which also clears the record the caller held before.
ConnectDeviceInfo* firstOf(const std::vector<ConnectDeviceInfo*>& list) {
    return list.empty() ? nullptr : list.front();
}

}  // namespace

// Defined here because the header merely forward-declares ConnectDeviceInfo, and destroying the
// RefPtr members releases those records.
WirelessCarAutoConfig::~WirelessCarAutoConfig() = default;

bool WirelessCarAutoConfig::init() {
    if (!PopupBaseLayer::init()) return false;
    m_root = autosetup::loadRoot(this, kLayout);
    if (!m_root) return false;

    if (auto* back = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_back")))
        back->addClickEventListener([this](engine::Ref* sender) { btnBackCallback(sender); });
    // The button may be missing from the layout; the later uses of the pointer allow for null.
    m_fixButton = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_fix"));
    if (m_fixButton)
        m_fixButton->addClickEventListener([this](engine::Ref* sender) { btnFixCallback(sender); });

    m_tipLayer = autosetup::addHiddenOverlay(this);

    autosetup::findScanPictures(m_root, &m_scanImage, &m_motorImage, &m_steerImage);

    // Comes after the lookups, since it places the root and the repair button found above.
    adaptUI();
    addCustomEvent();
    return true;
}

void WirelessCarAutoConfig::adaptUI() {
    wirelessui::fitPopupRoot(m_root, {"panel_bg", "Image_7"});
    wirelessui::placeInCorner(m_root->getChildByName("Button_back"), wirelessui::Corner::TopLeft);
    wirelessui::placeInCorner(m_fixButton, wirelessui::Corner::TopRight);
}

// Both find events lead to the same check, which reads both lists. Two separate timers may run it
// twice, but the second run changes nothing unless the lists have changed.
void WirelessCarAutoConfig::addCustomEvent() {
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    auto listen = [this, dispatcher](const char* event, std::function<void()> act) {
        auto* listener = engine::EventListenerCustom::create(event, [act](engine::EventCustom*) { act(); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    };
    // Arming a pending key keeps its timer: a burst of reports runs one check.
    listen(meshevent::kFindDianJi,
           [this]() { scheduleOnce([this](float) { checkFindState(); }, kFindDebounce, kFindMotorKey); });
    listen(meshevent::kFindDuoJi,
           [this]() { scheduleOnce([this](float) { checkFindState(); }, kFindDebounce, kFindServoKey); });
    listen(meshevent::kInviteMeshSuccess, [this]() {
        // The time limit is lifted at once and not in the delayed step. A join answered at 29.5
        // seconds would otherwise be declared failed at 30, before configDeviceSuccess runs at
        // 30.5.
        unschedule(kConfigKey);
        scheduleOnce([this](float) { configDeviceSuccess(); }, kDelayShowSeconds, kDelayShowKey);
    });
}

void WirelessCarAutoConfig::onEnterTransitionDidFinish() {
    PopupBaseLayer::onEnterTransitionDidFinish();
    checkCreateGuide();
}

void WirelessCarAutoConfig::checkCreateGuide() {
    // The guide opens on the control screen if there is one, otherwise on this pop-up's parent.
    // The repair button's position goes along in world coordinates because the guide lives under
    // another node.
    engine::Node* host = WirelessCarControlLayer::s_pWirelessCarControlLayer;
    if (!host) host = getParent();
    std::vector<engine::Vec2> points;
    if (m_fixButton && m_fixButton->getParent())
        points.push_back(m_fixButton->getParent()->convertToWorldSpace(m_fixButton->getPosition()));
    // Holds the pop-up for as long as the callback exists, so asking it for its parent stays valid
    // even after it was closed.
    engine::RefPtr<WirelessCarAutoConfig> self(this);
    // The search starts when the guide ends, or at once when it was shown before; a pop-up
    // closed meanwhile starts none.
    auto* startSearch = engine::CallFunc::create([self]() {
        if (self->getParent()) self->scheduleScanNotInMeshDevice();
    });
    // With no node to carry the guide, the search starts directly.
    if (!host) {
        scheduleScanNotInMeshDevice();
        return;
    }
    AllInstructionScene::openOnce(kGuideKey, 2, &AllInstructionScene::startWirelessAutoCOnfigGuide,
                                  std::move(points), host, kGuideZ, startSearch);
}

// ----- searching

void WirelessCarAutoConfig::scheduleScanNotInMeshDevice() {
    unschedule(kSearchKey);
    // Forgetting the old records makes the next check treat a module as newly found, so its
    // picture pops in again after "search again".
    m_motorDevice = nullptr;
    m_steerDevice = nullptr;
    autosetup::restartScanPictures(m_scanImage, m_motorImage, m_steerImage);
    // The link empties its lists of modules in no mesh before it scans.
    WirelessBlueService::getInstance()->startScan("", true);
    // Reached when 15 seconds pass without checkFindState having seen both kinds; that case
    // removes this timer. One held record selects the "one kind" box, none the "nothing" box.
    scheduleOnce(
        [this](float) {
            WirelessBlueService::getInstance()->stopScan();
            showTipPanel(m_motorDevice || m_steerDevice ? AutoConfigOneKindFound : AutoConfigNothingFound);
        },
        kSearchSeconds, kSearchKey);
}

void WirelessCarAutoConfig::checkFindState() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    // Remembered before the records are replaced, so a picture pops in just when its module
    // changes from absent to found, not on every report.
    const bool hadMotor = m_motorDevice.get() != nullptr;
    const bool hadServo = m_steerDevice.get() != nullptr;
    // One module of each kind is enough, so the first in each list is taken and the others are
    // ignored.
    m_motorDevice = firstOf(link->getDeviceDianJiVec());
    m_steerDevice = firstOf(link->getDeviceDuoJiVec());
    if (!hadMotor && m_motorDevice) autosetup::popInPicture(m_motorImage);
    if (!hadServo && m_steerDevice) autosetup::popInPicture(m_steerImage);
    // Only while the search runs: the found box is armed once per search.
    if (!m_motorDevice || !m_steerDevice || !isScheduled(kSearchKey)) return;
    // Cancelling the search keeps its time limit from opening a second box, and makes later checks
    // stop at the test above. The 1.5 seconds leave the second picture time to appear before the
    // box covers it.
    unschedule(kSearchKey);
    scheduleOnce(
        [this](float) {
            WirelessBlueService::getInstance()->stopScan();
            showTipPanel(AutoConfigBothFound);
        },
        kFoundTipSeconds, kFoundTipKey);
}

void WirelessCarAutoConfig::showTipPanel(AutoConfigType type) {
    if (type == AutoConfigBothFound) {
        unschedule(kSearchKey);
        // The box is found by its name, so a repeated call doesn't stack a second one.
        if (getChildByName(kFoundPanelName)) return;
        WirelessDialog::show(
            this, {"auto_config_findsuccess_title", "auto_config_findsuccess_content", "OK", ""},
            [this]() { startConfiguration(); }, nullptr, kFoundPanelName, kPromptZ);
        return;
    }
    // The first button starts a whole new search; the second opens the screen for clearing a
    // configuration.
    for (const SearchEndBox& box : kSearchEndBoxes) {
        if (box.type != type) continue;
        WirelessDialog::show(
            this, {box.title, box.content, "search again", "title_clear_config"},
            [this]() { scheduleScanNotInMeshDevice(); }, [this]() { autosetup::openClearConfig(this); },
            nullptr, kPromptZ);
        return;
    }
}

// ----- configuring

void WirelessCarAutoConfig::tip(const char* key) {
    // Takes a text key, not the text itself; without the overlay nothing is shown.
    if (m_tipLayer) m_tipLayer->setTipString(autosetup::text(key));
}

// Shows the overlay and waits two seconds before the first connection, then takes the motor first.
// configDeviceSuccess relies on that order: it moves on to the servo after the motor.
void WirelessCarAutoConfig::startConfiguration() {
    if (m_tipLayer) {
        m_tipLayer->setVisible(true);
        m_tipLayer->addConfigEffect();
    }
    tip("auto_config_tip_1");
    removeChildByName(kFoundPanelName, true);
    scheduleOnce(
        [this](float) {
            tip("auto_config_tip_2");
            if (m_tipLayer) m_tipLayer->setPercentage(0.0f);
            scheduleAddPercentage();
            // Must be set before scheduleConfigDevice, which connects whatever record is held
            // here.
            m_configDevice = m_motorDevice;
            scheduleConfigDevice();
        },
        kDelayConfigSeconds, kDelayConfigKey);
}

void WirelessCarAutoConfig::scheduleAddPercentage() {
    // The ticker gets the address of the ceiling, so later steps let the bar go further just by
    // assigning a higher value.
    autosetup::startProgressTicker(this, m_tipLayer, &m_progressCeiling);
}

// Used for both modules, so the servo gets a fresh 30 seconds however long the motor took.
void WirelessCarAutoConfig::scheduleConfigDevice() {
    unschedule(kConfigKey);
    WirelessBlueService::getInstance()->connect(m_configDevice.get());
    scheduleOnce([this](float) { configFailed(); }, kConfigSeconds, kConfigKey);
}

void WirelessCarAutoConfig::configDeviceSuccess() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    // The motor's half: the bar may go up to 50 percent, and the link is released because the
    // servo needs a connection of its own. After four seconds the bar is set to 50, the ceiling
    // rises to 90 and the servo is connected.
    if (m_configDevice && m_configDevice == m_motorDevice) {
        m_progressCeiling = kMotorJoinedCeiling;
        unschedule(kConfigKey);
        tip("auto_config_tip_3");
        // Forgotten first, so that the drop reports no loss.
        link->disconnect(true);
        scheduleOnce(
            [this](float) {
                tip("auto_config_tip_4");
                m_configDevice = m_steerDevice;
                if (m_tipLayer) m_tipLayer->setPercentage(kMotorJoinedCeiling);
                m_progressCeiling = kServoCeiling;
                scheduleConfigDevice();
            },
            kServoPauseSeconds, kConfigServoKey);
        return;
    }
    if (m_configDevice && m_configDevice == m_steerDevice) {
        m_progressCeiling = kDoneCeiling;
        // Cleared so that a repeated join event matches neither branch and can't finish twice.
        m_configDevice = nullptr;
        tip("auto_config_tip_5");
        if (m_tipLayer) m_tipLayer->setPercentage(kDoneCeiling);
        // Reusing the key is fine here: the servo became m_configDevice inside the earlier timer
        // with this key, so that one has already fired.
        scheduleOnce(
            [this](float) {
                AudioCache::getInstance()->playEffect(kStartSound);
                // The parent is asked before the pop-up removes itself, as it has none afterwards.
                // Under any other parent the guide step is skipped.
                if (auto* control = dynamic_cast<WirelessCarControlLayer*>(getParent()))
                    control->checkCreateGuide();
                autosetup::removeSelf(this);
            },
            kFinishSeconds, kConfigServoKey);
    }
}

// Runs when either module gives no answer in 30 seconds. The user then chooses between the manual
// list and leaving the car; the configuration is not retried from here.
void WirelessCarAutoConfig::configFailed() {
    WirelessBlueService::getInstance()->disconnect(true);
    WirelessDialog::show(
        this, {"", "title_auto_config_fail", "OK", "Cancel"}, [this]() { openMotorList(); },
        [this]() { autosetup::leaveCar(this); }, nullptr, kPromptZ);
    // The bar stays where it stopped.
    unschedule(kProgressKey);
}

void WirelessCarAutoConfig::openMotorList() {
    // Opens the manual way of adding a module, after which this pop-up and its timers go.
    WirelessCarClearConfigLayer::openFirstGenerationPopup(WirelessCarControlLayer::kAddDeviceTag);
    autosetup::removeSelf(this);
}

// ----- buttons and the back key

void WirelessCarAutoConfig::keyBackPressed() {
    // A true answer means the key press has been dealt with and the pop-up stays.
    if (autosetup::backKeyHeld(this, m_tipLayer)) return;
    autosetup::leaveCar(this);
}

void WirelessCarAutoConfig::btnBackCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(autosetup::kClickSound);
    // Goes through the key handler, so the button is held back in the same situations as the back
    // key.
    keyBackPressed();
}

void WirelessCarAutoConfig::btnFixCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(autosetup::kClickSound);
    autosetup::openClearConfig(this);
}
