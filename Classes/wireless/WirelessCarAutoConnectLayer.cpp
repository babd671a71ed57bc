/*
 * Moves through search, link and mesh query by keyed timers, with mesh events cutting a wait
 * short. Sightings of saved modules either link at once or wait in m_found until the second search
 * phase ends, when the first of them is taken. connectDevice is the one way to a link, and the
 * success event, the mesh-info reply and that query's timeout all meet in removeSelf, which hands
 * over after an overlay delay. Failures go through showTipPanel, which reads texts and follow-up
 * actions from one table.
 */
#include "wireless/WirelessCarAutoConnectLayer.h"

#include <functional>

#include "app/AudioCache.h"
#include "app/BlueConnectTipLayer.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/ui/Button.h"
#include "mesh/ConnectDeviceInfo.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/PopupRootFit.h"
#include "wireless/WirelessCarClearConfigLayer.h"
#include "wireless/WirelessCarControlLayer.h"
#include "wireless/WirelessDialog.h"

namespace {

// The mesh state of a module that answered as one of this car's.
constexpr int kInThisMesh = 2;

// What a button of an error box does besides hiding the overlay.
enum class After { Nothing, ClearConfig, SearchAgain, DropModule };

// One row per error code: the text keys of the box, what each button does, and whether confirming
// also hides the overlay. Cancelling hides it in every case, so there is no flag for that.
struct ErrorBox {
    AutoConnectErrorCode code;
    const char* content;
    const char* confirm;
    After onConfirm;
    After onCancel;
    bool confirmHides;
};
// showTipPanel takes the first row whose code matches, so a second row for the same code would
// have no effect. For MeshInfoFailed, OK hides the overlay and opens the clear-configuration
// pop-up, while Cancel hides it and drops the link.
constexpr ErrorBox kErrorBoxes[] = {
    {DeviceNotFound, "auto_config_notfindDevice_content", "title_clear_config", After::ClearConfig,
     After::Nothing, true},
    // The new search shows the overlay itself.
    {ConnectFailed, "tip_connect_fail", "search again", After::SearchAgain, After::Nothing, false},
    {MeshInfoFailed, "tip_need_jiebang_2", "OK", After::ClearConfig, After::DropModule, true},
    {MeshStateFailed, "tip_need_jiebang_3", "OK", After::Nothing, After::DropModule, true},
};

}  // namespace

// Defined here because the header only forward-declares ConnectDeviceInfo, and destroying m_found
// has to release those records.
WirelessCarAutoConnectLayer::~WirelessCarAutoConnectLayer() = default;

bool WirelessCarAutoConnectLayer::init() {
    if (!PopupBaseLayer::init()) return false;
    m_root = autosetup::loadRoot(this, kLayout);
    if (!m_root) return false;

    // The buttons are optional: a child that is absent or of another type gives null and is left
    // without a handler. Only a missing root makes init fail.
    if (auto* back = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_back")))
        back->addClickEventListener([this](engine::Ref* sender) { btnBackCallback(sender); });
    if (auto* add = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_add_new"))) {
        add->addClickEventListener([this](engine::Ref* sender) { btnAddNewCallback(sender); });
        add->setTitleText(autosetup::text("auto_connect_btn_add_new"));
    }
    if (auto* start = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_connect"))) {
        start->addClickEventListener([this](engine::Ref* sender) { btnStartCallback(sender); });
        start->setTitleText(autosetup::text("auto_connect_btn_connect"));
    }

    m_tipLayer = autosetup::addHiddenOverlay(this);
    addCustomEvent();
    adaptUI();
    return true;
}

void WirelessCarAutoConnectLayer::adaptUI() {
    wirelessui::fitPopupRoot(m_root, {"panel_bg", "Image_bg"});
    wirelessui::placeInCorner(m_root->getChildByName("Button_back"), wirelessui::Corner::TopLeft);
}

void WirelessCarAutoConnectLayer::addCustomEvent() {
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // The listener keeps its own copy of act, since the parameter is gone by the time an event
    // arrives.
    auto listen = [this, dispatcher](const char* name, std::function<void(void*)> act) {
        auto* listener = engine::EventListenerCustom::create(
            name, [act](engine::EventCustom* e) { act(e->getUserData()); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    };
    listen(meshevent::kFindInMeshDianJi, [this](void*) { onSavedSeen(1); });
    listen(meshevent::kFindInMeshDuoJi, [this](void*) { onSavedSeen(2); });
    listen(meshevent::kNormalConnectSuccess, [this](void*) { connectSuccess(); });
    // The event carries a pointer to the state byte. No data counts as 0, which is not
    // kInMeshAnswer and so ends in the error box.
    listen(meshevent::kSendIsMesh,
           [this](void* data) { onMeshAnswer(data ? *static_cast<const int*>(data) : 0); });
    listen(meshevent::kSendMeshState, [this](void*) { onMeshInfo(); });
}

// The pointers are borrowed in order of sighting; m_found keeps the references, so a new search
// can end their validity.
std::vector<ConnectDeviceInfo*> WirelessCarAutoConnectLayer::getFoundList() const {
    std::vector<ConnectDeviceInfo*> out;
    for (const auto& module : m_found) out.push_back(module.get());
    return out;
}

void WirelessCarAutoConnectLayer::tip(const char* key) {
    if (m_tipLayer) m_tipLayer->setTipString(autosetup::text(key));
}

// The pending overlay step is cancelled before hiding, or it would still run later, for example to
// call removeSelf after the user has dismissed the overlay.
void WirelessCarAutoConnectLayer::hideTip() {
    autosetup::cancelOverlayStep(m_tipLayer);
    if (m_tipLayer) m_tipLayer->setVisible(false);
}

void WirelessCarAutoConnectLayer::dropModule() { WirelessBlueService::getInstance()->disconnect(true); }

// ----- Bluetooth and the search

bool WirelessCarAutoConnectLayer::scheduleCheckBlueTooth() { return autosetup::checkBluetooth(this); }

// Old finds are cleared first, so that a new search cannot link to a module seen only in an
// earlier one. This phase lasts 5 seconds and the next 8, so a search without an immediate link
// takes about 13.
void WirelessCarAutoConnectLayer::scheduleScanNotInMeshDevice() {
    unschedule(kFirstScanKey);
    m_found.clear();
    autosetup::showSearchOverlay(m_tipLayer);
    tip("tip_scan_device");
    WirelessBlueService::getInstance()->startScan("", true);
    scheduleOnce([this](float) { scheduleScanDevice(); }, kFirstScanSeconds, kFirstScanKey);
}

// The running scan is stopped and started again with the other flag. m_found is not cleared here,
// so finds of the first phase still count when this one ends.
void WirelessCarAutoConnectLayer::scheduleScanDevice() {
    unschedule(kScanKey);
    WirelessBlueService* link = WirelessBlueService::getInstance();
    link->stopScan();
    link->startScan("", false);
    scheduleOnce(
        [this](float) {
            WirelessBlueService::getInstance()->stopScan();
            if (m_found.empty()) {
                showTipPanel(DeviceNotFound);
                tip("tip_auto_not_find_device");
                return;
            }
            // The earliest sighting wins; the others stay in m_found unused.
            connectDevice(m_found.front().get());
        },
        kScanSeconds, kScanKey);
}

// Both phase timers go, because connectDevice can be reached in either phase and a timer left
// behind would start another scan or pick another module during the attempt.
void WirelessCarAutoConnectLayer::stopscheduleScanDevice() {
    unschedule(kFirstScanKey);
    unschedule(kScanKey);
    WirelessBlueService::getInstance()->stopScan();
}

// A module that connectsAtOnce accepts ends the search early; any other waits for the end of the
// second phase. Repeated sightings are appended again, which is harmless as only the front entry
// is used.
void WirelessCarAutoConnectLayer::onSavedSeen(int kind) {
    ConnectDeviceInfo* module = autosetup::lastSeenSaved(kind);
    if (!module) return;
    if (autosetup::connectsAtOnce(module, kind)) {
        connectDevice(module);
        return;
    }
    m_found.emplace_back(module);
}

// ----- connecting

void WirelessCarAutoConnectLayer::connectDevice(ConnectDeviceInfo* module) {
    // The pending timeout doubles as the mark of an attempt in progress, so further sightings
    // within those 15 seconds do not disturb it.
    if (isScheduled(kConnectKey)) return;
    stopscheduleScanDevice();
    WirelessBlueService* link = WirelessBlueService::getInstance();
    // Forgotten first, so that the drop reports no loss.
    link->disconnect(true);
    link->connect(module);
    scheduleOnce([this](float) { connectTimedOut(); }, kConnectSeconds, kConnectKey);
}

// The overlay hides itself after its delay even if neither button of the box has been pressed.
void WirelessCarAutoConnectLayer::connectTimedOut() {
    showTipPanel(ConnectFailed);
    tip("tip_connect_fail");
    autosetup::afterOverlayDelay(m_tipLayer, [this]() {
        if (m_tipLayer) m_tipLayer->setVisible(false);
    });
}

void WirelessCarAutoConnectLayer::connectSuccess() {
    // Without this the timeout would still put up the failure box over a link that stands.
    unschedule(kConnectKey);
    tip("tip_connect_success");
    autosetup::afterOverlayDelay(m_tipLayer, [this]() { removeSelf(); });
}

// Only 255 leads on to the mesh-info query; a state of 0 or 2, for instance, shows the
// MeshStateFailed box.
void WirelessCarAutoConnectLayer::onMeshAnswer(int state) {
    if (state == kInMeshAnswer) {
        scheduleGetMeshInfo();
        return;
    }
    showTipPanel(MeshStateFailed);
}

void WirelessCarAutoConnectLayer::scheduleGetMeshInfo() {
    // A repeated answer restarts the 5 second wait instead of adding a second one.
    unschedule(kMeshInfoKey);
    WirelessBlueService::getInstance()->commandsgGetMeshInfo();
    tip("check_mesh_state");
    // An unanswered query ends the pop-up as an answered one does.
    scheduleOnce([this](float) { removeSelf(); }, kMeshInfoSeconds, kMeshInfoKey);
}

void WirelessCarAutoConnectLayer::onMeshInfo() {
    // The reply has come, so the timeout must not end the pop-up as well.
    unschedule(kMeshInfoKey);
    scheduleOnce(
        [this](float) {
            // The module is looked up when the timer fires, not when the reply arrives, since the
            // link may have gone in those 0.2 seconds.
            ConnectDeviceInfo* current = WirelessBlueService::getInstance()->getCurConnectDevice();
            if (!current) return;
            current->deviceState = kInThisMesh;
            removeSelf();
        },
        kShowTipDelay, kShowTipKey);
}

// Does not remove the pop-up at once: it shows the closing text and leaves finishConnection to a
// delayed overlay step, which hideTip can still cancel.
void WirelessCarAutoConnectLayer::removeSelf() {
    unschedule(kMeshInfoKey);
    tip("check_mesh_state_end");
    autosetup::afterOverlayDelay(m_tipLayer, [this]() { autosetup::finishConnection(this); });
}

// ----- boxes, buttons and leaving

void WirelessCarAutoConnectLayer::showTipPanel(AutoConnectErrorCode code) {
    for (const ErrorBox& box : kErrorBoxes) {
        if (box.code != code) continue;
        auto act = [this](After after) {
            switch (after) {
                case After::ClearConfig:
                    toClearConfigLayer();
                    return;
                case After::SearchAgain:
                    scheduleScanNotInMeshDevice();
                    return;
                case After::DropModule:
                    dropModule();
                    return;
                case After::Nothing:
                    return;
            }
        };
        // The handlers capture this copy by value, as they run long after the loop has ended.
        const ErrorBox row = box;
        WirelessDialog::show(
            this, {"", row.content, row.confirm, "Cancel"},
            [this, row, act]() {
                // Hiding comes before the action, so an action that shows the overlay again is not
                // undone by it.
                if (row.confirmHides) hideTip();
                act(row.onConfirm);
            },
            [this, row, act]() {
                hideTip();
                act(row.onCancel);
            },
            nullptr, kPromptZ);
        return;
    }
}

void WirelessCarAutoConnectLayer::toClearConfigLayer() { autosetup::openClearConfig(this); }

void WirelessCarAutoConnectLayer::btnBackCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(autosetup::kClickSound);
    keyBackPressed();
}

void WirelessCarAutoConnectLayer::btnStartCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(autosetup::kClickSound);
    // The search starts only when the Bluetooth check returns true; otherwise the press does
    // nothing more here.
    if (scheduleCheckBlueTooth()) scheduleScanNotInMeshDevice();
}

void WirelessCarAutoConnectLayer::btnAddNewCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(autosetup::kClickSound);
    WirelessCarClearConfigLayer::openFirstGenerationPopup(WirelessCarControlLayer::kAddDeviceTag);
    autosetup::removeSelf(this);
}

void WirelessCarAutoConnectLayer::keyBackPressed() {
    // While the helper reports the key as held, the press is swallowed and the pop-up stays.
    if (autosetup::backKeyHeld(this, m_tipLayer)) return;
    autosetup::closeAutoConnect(this);
}
