/*
 * Drives a scan-and-join pop-up whose texts, events, timer keys and module type come from one data
 * row. Entering starts the Bluetooth poll, which is given the rescan as its callback; each find
 * event then rebuilds the rows from the link service. A tap on a row leads through a disconnect, a
 * pause and a connect, and link events or a time-out settle the outcome. The tip layer doubles as
 * the busy flag: while it is visible, a row tap starts no join and the back key is ignored.
 * Leaving by the back key or the forward button ends listeners and timers first.
 */
#include "wireless/WirelessConfigListLayer.h"

#include <cstdint>
#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BlueConnectTipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GlobalFunction.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/AutoSetupSteps.h"
#include "wireless/PopupRootFit.h"
#include "wireless/WirelessCarControlLayer.h"

namespace {

// Marks the delayed hide on the tip layer, so that showTip can cancel it without touching the
// layer's other actions.
constexpr int kTipHideTag = 0x2211;
constexpr int kTipZ = 100;
const engine::Color4B kPlain(255, 255, 255, 255);
const engine::Color4B kMarked(218, 75, 56, 255);

// Gives null for a missing child, a child of another type or a null parent, so lookups can be
// nested and checked once at the end.
template <typename T>
T* named(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

WirelessBlueService* link() { return WirelessBlueService::getInstance(); }

std::string textOf(const char* key) { return CultrureService::getInstance()->getString(key); }

engine::ActionInstant* retained(const std::function<void()>& fn) {
    engine::CallFunc* action = engine::CallFunc::create(fn);
    return action;
}

// A long title shrinks to nine tenths of its button.
void fitTitle(engine::ui::Button* button, const char* key) {
    // The limit of 200 decides whether to shrink, but the new size follows the button's own width.
    // A title 250 wide at size 30 on a button 220 wide gets 30 * 0.9 * 220 / 250 = 23.76, which
    // makes it about 198 wide.
    if (!button) return;
    button->setTitleText(textOf(key));
    engine::Label* label = button->getTitleRenderer();
    const float width = label ? label->getContentSize().width : 0.0f;
    if (width <= WirelessConfigListLayer::kButtonTitleWidth) return;
    button->setTitleFontSize(button->getTitleFontSize() * 0.9f * button->getContentSize().width / width);
}

std::string seconds(float remaining) {
    char text[16];
    std::snprintf(text, sizeof text, "%dS", static_cast<int>(remaining));
    return text;
}

}  // namespace

WirelessConfigListLayer::WirelessConfigListLayer(const Kind& kind) : m_kind(kind) {}

void WirelessConfigListLayer::playClick() { AudioCache::getInstance()->playEffect(kClickSound); }

WirelessConfigListLayer::~WirelessConfigListLayer() {
    // Balances the retain in init; the pointer is still null if init stopped before the row was
    // copied.
    if (m_rowModel) m_rowModel->release();
}

bool WirelessConfigListLayer::init() {
    if (!PopupBaseLayer::init()) return false;
    m_root =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(m_kind.layout));
    if (!m_root) {
        engine::log("WirelessConfigListLayer: layout %s could not be loaded", m_kind.layout);
        return false;
    }
    m_root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(m_root);

    if (auto* title = named<engine::ui::Text>(m_root, "Text_title"))
        title->setString(textOf(m_kind.titleKey));
    engine::Node* panel = named<engine::Node>(named<engine::Node>(m_root, "Panel_frame"), "Panel_motor");
    if (auto* title = named<engine::ui::Text>(panel, "Text_title")) {
        title->setString(textOf(m_kind.panelTitleKey));
        title->setVisible(false);
    }
    // The layout must ship with at least one row in the list, because that row is the pattern for
    // every module row built later.
    m_list = named<engine::ui::ListView>(panel, "ListView_device");
    if (!m_list || m_list->getItems().empty()) {
        engine::log("WirelessConfigListLayer: layout %s has no device list", m_kind.layout);
        return false;
    }
    m_rowModel = dynamic_cast<engine::ui::Widget*>(m_list->getItem(0)->clone());
    if (!m_rowModel) {
        engine::log("WirelessConfigListLayer: the row of %s cannot be copied", m_kind.layout);
        return false;
    }
    // The copy belongs to no parent, so this reference keeps it alive between rebuilds. It has to
    // be taken before removeAllItems discards the original row.
    m_rowModel->retain();
    m_list->removeAllItems();
    m_list->setScrollBarOpacity(0);
    m_list->addEventListener([this](engine::Ref*, engine::ui::ListView::EventType type) {
        if (type == engine::ui::ListView::EventType::ON_SELECTED_ITEM_END) listSelected();
    });

    if (auto* back = named<engine::ui::Button>(m_root, "Button_back"))
        back->addClickEventListener([this](engine::Ref* sender) { btnBackCallback(sender); });
    if (auto* fix = named<engine::ui::Button>(m_root, "Button_fix")) {
        fix->addClickEventListener([this](engine::Ref* sender) { btnFixCallback(sender); });
        // The button stays hidden while the text link below does the same job through the same
        // callback.
        fix->setVisible(false);
    }
    if (auto* fixText = named<engine::ui::Text>(m_root, "Text_fix")) {
        fixText->setTouchEnabled(true);
        fixText->setString(textOf("tip_show_hide_device"));
        fixText->addClickEventListener([this](engine::Ref* sender) { btnFixCallback(sender); });
        wirelessui::fitTextLink(fixText, false);
    }
    m_refresh = named<engine::ui::Button>(m_root, "Button_refresh");
    if (m_refresh) {
        m_refresh->setTitleText(textOf("refresh"));
        m_refresh->addClickEventListener([this](engine::Ref* sender) { btnRefreshCallback(sender); });
    }
    // Its click listener is left to the subclass, since the motor and servo lists go on to
    // different places.
    m_forward = named<engine::ui::Button>(m_root, m_kind.forwardButton);
    if (m_forward) m_forward->setTitleText(textOf(m_kind.forwardTitleKey));

    // Must exist before any event or tap arrives: listSelected, showTip and keyBackPressed use it
    // without a null check.
    m_tipLayer = BlueConnectTipLayer::create();
    if (!m_tipLayer) return false;
    m_tipLayer->setVisible(false);
    addChild(m_tipLayer, kTipZ);
    addCustomEvent();
    adaptUI();
    return true;
}

void WirelessConfigListLayer::adaptUI() {
    wirelessui::fitPopupRoot(m_root, {"Panel_bg", "Image_bg"});
    engine::Node* back = m_root->getChildByName("Button_back");
    wirelessui::placeInCorner(back, wirelessui::Corner::TopLeft, true);
    wirelessui::placeInCorner(m_root->getChildByName("Button_fix"), wirelessui::Corner::TopRight, true);
    // The title copies the back button's height, so the button has to be placed in its corner
    // first.
    if (engine::Node* title = m_root->getChildByName("Text_title"))
        if (back) title->setPositionY(back->getPositionY());
}

void WirelessConfigListLayer::addCustomEvent() {
    auto* dispatcher = getEventDispatcher();
    // Ties each listener to this node, which lets detach remove them all with one call. The action
    // is captured by value because the function object passed in is gone once addCustomEvent
    // returns.
    auto listen = [this, dispatcher](const char* name, const std::function<void()>& act) {
        auto* listener = engine::EventListenerCustom::create(name, [act](engine::EventCustom*) { act(); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    };
    // Only the find event depends on the module kind; the other three concern the link as a whole
    // and are the same for both lists.
    listen(m_kind.findEvent, [this]() { updateDianjiListView(); });
    listen(meshevent::kInviteMeshSuccess, [this]() { configSucceeded(); });
    listen(meshevent::kNormalConnectSuccess, [this]() { configSucceeded(); });
    listen(meshevent::kDeviceDisconnect, [this]() { onDeviceDisconnect(); });
}

void WirelessConfigListLayer::onEnterTransitionDidFinish() {
    PopupBaseLayer::onEnterTransitionDidFinish();
    scheduleCheckBlueTooth();
}

void WirelessConfigListLayer::scheduleCheckBlueTooth() {
    autosetup::pollBluetooth(this, [this]() { reScan(); });
}

void WirelessConfigListLayer::reScan() {
    // A refresh or a dropped link can arrive in mid-countdown, so the old timer goes before the
    // count restarts at ten. Join and unbinding timers use other keys and run on.
    if (isScheduled(m_kind.countdownKey)) unschedule(m_kind.countdownKey);
    m_list->removeAllItems();
    link()->stopScan();
    link()->startScan("", true);
    m_scanTime = kScanSeconds;
    if (m_refresh) {
        m_refresh->setTitleText(seconds(m_scanTime));
        // The button stays disabled until the countdown ends. It reads 10S at once, 9S after the
        // first tick and 1S after the ninth; the tenth restores its normal title.
        m_refresh->setEnabled(false);
    }
    schedule([this](float dt) { countdownTick(dt); }, 1.0f, m_kind.countdownKey);
}

void WirelessConfigListLayer::countdownTick(float) {
    // One second per tick, whatever the frames made of the interval, so the label counts
    // down through every whole second.
    m_scanTime -= 1.0f;
    if (m_scanTime > 0.0f) {
        if (m_refresh) m_refresh->setTitleText(seconds(m_scanTime));
        return;
    }
    m_scanTime = 0.0f;
    if (m_refresh) {
        m_refresh->setTitleText(textOf("refresh"));
        m_refresh->setEnabled(true);
    }
    // Ends the countdown only; the scan itself is not stopped here, so modules found later still
    // refresh the list.
    unschedule(m_kind.countdownKey);
}

// Rebuilds the whole list instead of patching it, so it can run after any change. It reads the
// link's current state, and the rows need no memory of their own.
void WirelessConfigListLayer::updateDianjiListView() {
    m_list->removeAllItems();
    WirelessBlueService* service = link();
    const std::vector<ConnectDeviceInfo*> found =
        m_kind.deviceType == 1 ? service->getDeviceDianJiVec() : service->getDeviceDuoJiVec();
    std::vector<ConnectDeviceInfo*> entries;
    // The current module is added separately so that it heads the list even if the scan results
    // lack it. A current module of the other kind is left out.
    ConnectDeviceInfo* current = service->getCurConnectDevice();
    if (current && current->getDeviceType() == m_kind.deviceType) entries.push_back(current);
    // Each result is compared with the first entry only. With A connected and A, B found, the list
    // becomes A, B.
    for (ConnectDeviceInfo* module : found)
        if (entries.empty() || module->deviceBDAddr != entries.front()->deviceBDAddr)
            entries.push_back(module);

    for (ConnectDeviceInfo* module : entries) {
        auto* row = static_cast<engine::ui::Widget*>(m_rowModel->clone());
        m_list->pushBackCustomItem(row);
        row->setUserObject(module);
        // The test button captures this number rather than the record, so the click does not
        // depend on the record still existing.
        const int address = module->dstAddr;
        if (auto* test = named<engine::ui::Button>(row, "Button_sure")) {
            test->setTag(address);
            test->addClickEventListener([this, address](engine::Ref*) {
                playClick();
                // The test commands get the low 16 bits as a signed number: 32769 (0x8001) is
                // passed as -32767.
                const int signedAddress = static_cast<std::int16_t>(address);
                if (m_kind.deviceType == 1) {
                    link()->dianjiTest(signedAddress);
                } else {
                    link()->duojiTest(signedAddress);
                }
            });
        }
        if (auto* unbind = named<engine::ui::Button>(row, "Button_sure_0")) {
            unbind->setTag(address);
            unbind->addClickEventListener([this](engine::Ref*) {
                playClick();
                // The command sent from here names no module; updateItem shows this button only on
                // the current module's row, which ties the two together.
                scheduleClearConfig();
            });
        }
        updateItem(row);
    }
}

bool WirelessConfigListLayer::isCurrentModule(const ConnectDeviceInfo* module) {
    const ConnectDeviceInfo* current = link()->getCurConnectDevice();
    if (!current || !module) return false;
    // In state 3 the Bluetooth address decides. Otherwise the low 16 bits of the mesh addresses
    // are compared, so 32769 and -32767 count as the same module.
    if (current->deviceState == 3) return current->deviceBDAddr == module->deviceBDAddr;
    return static_cast<std::int16_t>(current->dstAddr) == static_cast<std::int16_t>(module->dstAddr);
}

void WirelessConfigListLayer::updateItem(engine::ui::Widget* row) {
    auto* module = dynamic_cast<ConnectDeviceInfo*>(row ? row->getUserObject() : nullptr);
    if (!module) return;
    if (auto* name = named<engine::ui::Text>(row, "Text_name")) {
        const std::string kind = textOf(module->getDeviceType() == 1 ? "test_motor" : "test_rudder_small");
        // The number shown is stored in the user defaults under the module's Bluetooth address,
        // and is 0 when nothing has been stored.
        const int number =
            engine::UserDefault::getInstance()->getIntegerForKey(module->deviceBDAddr.c_str(), 0);
        char text[256];
        std::snprintf(text, sizeof text, "%s%d-%s", kind.c_str(), number,
                      module->deviceStateToString().c_str());
        name->setString(text);
        name->setTextColor(kPlain);
        const float width = name->getContentSize().width;
        // Scales the whole text node instead of the font: a name 620 wide gets 310 / 620 = 0.5.
        // Shorter names are left as they are.
        if (width > kNameWidth) name->setScale(kNameWidth / width);
    }
    auto* test = named<engine::ui::Button>(row, "Button_sure");
    auto* unbind = named<engine::ui::Button>(row, "Button_sure_0");
    fitTitle(test, "test_roll");
    fitTitle(unbind, "btn_title_disconnect");
    // Both buttons start hidden and come back for the current module only, since testing and
    // unbinding make sense just for the linked one.
    if (test) test->setVisible(false);
    if (unbind) unbind->setVisible(false);
    engine::Node* icon = row->getChildByName("Image_icon");
    engine::Node* selected = row->getChildByName("Image_icon_select");
    const bool current = isCurrentModule(module);
    if (current) {
        if (auto* name = named<engine::ui::Text>(row, "Text_name")) name->setTextColor(kMarked);
        if (test) test->setVisible(true);
        if (unbind) unbind->setVisible(true);
    }
    if (icon) icon->setVisible(!current);
    if (selected) selected->setVisible(current);
}

void WirelessConfigListLayer::listSelected() {
    const long index = m_list->getCurSelectedIndex();
    engine::ui::Widget* row = index >= 0 ? m_list->getItem(static_cast<std::size_t>(index)) : nullptr;
    if (!row) return;
    playClick();
    // While the tip shows, a join or an unbinding is running: a tap must not cancel its time-out.
    if (m_tipLayer->isVisible()) return;
    auto* module = dynamic_cast<ConnectDeviceInfo*>(row->getUserObject());
    if (!module) return;
    WirelessBlueService* service = link();
    ConnectDeviceInfo* current = service->getCurConnectDevice();
    // Tapping the module already joined does nothing. The test for a positive address matters
    // because two modules that both hold 0 would otherwise pass for the same one.
    if (current && current->dstAddr == module->dstAddr && module->dstAddr > 0) return;
    // The record may leave the link's lists while it waits to be connected.
    engine::RefPtr<ConnectDeviceInfo> keep(module);
    if (current) service->disconnect(true);
    scheduleConfigDevice(keep.get());
}

// Joins in timed steps: disconnect, wait 3 seconds, connect, then allow 20 seconds for an answer.
// A silent module therefore brings up the failure tip about 23 seconds after the tap.
void WirelessConfigListLayer::scheduleConfigDevice(ConnectDeviceInfo* module) {
    if (m_tipLayer->isVisible()) return;
    if (isScheduled(m_kind.configTimeoutKey)) unschedule(m_kind.configTimeoutKey);
    showTip("tip_is_meshing");
    link()->disconnect(true);
    engine::RefPtr<ConnectDeviceInfo> keep(module);
    // The callback owns a counted reference, so the record survives the pause even if a rescan
    // drops it meanwhile.
    scheduleOnce(
        [this, keep](float) {
            link()->connect(keep.get());
            // Started only after connect, so the pause does not use up the answer time.
            // configSucceeded cancels it through the same key.
            scheduleOnce(
                [this](float) {
                    showTip("tip_invite_fail");
                    hideTipLater();
                },
                kAnswerTimeout, m_kind.configTimeoutKey);
        },
        kConnectDelay, kDelayConfigTimer);
}

// Serves both the mesh invitation and the normal connection. The time-out is cancelled at once,
// before the one-second delay, so a late success cannot be followed by the failure tip.
void WirelessConfigListLayer::configSucceeded() {
    if (isScheduled(m_kind.configTimeoutKey)) unschedule(m_kind.configTimeoutKey);
    scheduleOnce(
        [this](float) {
            showTip("tip_mesh_success");
            updateDianjiListView();
            hideTipLater();
        },
        kShowDelay, kDelayShowTimer);
}

void WirelessConfigListLayer::scheduleClearConfig() {
    if (isScheduled(m_kind.clearTimeoutKey)) unschedule(m_kind.clearTimeoutKey);
    showTip("tip_device_out_mesh_tip");
    // Tells onDeviceDisconnect that the next drop was asked for. It is set before the command goes
    // out, so the answer finds it in place.
    m_isClearing = true;
    link()->commandDeviceOutMesh(true);
    scheduleOnce(
        [this](float) {
            // Silence is no proof the module left; the drop that follows is not reported as a success.
            m_isClearing = false;
            showTip("tip_device_out_mesh_no_answer");
            // Passing true also drops the link once the tip has been shown for 2 seconds, about 22
            // seconds after the command.
            hideTipLater(true);
        },
        kAnswerTimeout, m_kind.clearTimeoutKey);
}

void WirelessConfigListLayer::onDeviceDisconnect() {
    // Every drop starts a new scan, whoever caused it; the success message below is kept for a
    // drop during an unbinding.
    reScan();
    if (!m_isClearing) return;
    if (isScheduled(m_kind.clearTimeoutKey)) unschedule(m_kind.clearTimeoutKey);
    m_isClearing = false;
    showTip("tip_device_out_mesh_complete");
    hideTipLater();
    // The rescan above emptied the list, so it is filled again from what the link service still
    // holds.
    updateDianjiListView();
}

void WirelessConfigListLayer::showTip(const char* key) {
    // A hide left over from an earlier tip would otherwise cut this one short. Cancelling it also
    // cancels a disconnect queued behind it.
    m_tipLayer->stopActionByTag(kTipHideTag);
    m_tipLayer->setVisible(true);
    m_tipLayer->addNormalEffect();
    m_tipLayer->setTipString(textOf(key));
}

void WirelessConfigListLayer::hideTipLater(bool disconnectAfter) {
    m_tipLayer->stopActionByTag(kTipHideTag);
    // The optional disconnect is the last step of the sequence, so the link drops after the
    // message has gone from view.
    engine::Action* hide = m_tipLayer->runAction(engine::Sequence::create(
        engine::DelayTime::create(kTipHold), engine::Hide::create(),
        disconnectAfter ? engine::CallFunc::create([]() { link()->disconnect(false); }) : nullptr));
    if (hide) hide->setTag(kTipHideTag);
}

void WirelessConfigListLayer::keyBackPressed() {
    if (m_tipLayer->isVisible() || GlobalFunction::isHavePopLayer(this)) return;
    // Listeners and timers end before the scan stops and the previous pop-up opens, so no late
    // event can rebuild or rescan a list that is leaving.
    detach();
    link()->stopScan();
    openPrevious();
}

void WirelessConfigListLayer::btnBackCallback(engine::Ref*) {
    playClick();
    keyBackPressed();
}

void WirelessConfigListLayer::btnFixCallback(engine::Ref*) {
    playClick();
    handOverByTag(WirelessCarControlLayer::kClearConfigTag, m_kind.fixFromMotorList);
}

void WirelessConfigListLayer::btnRefreshCallback(engine::Ref*) {
    playClick();
    // The motor list goes through the Bluetooth poll again, while the servo list scans directly.
    if (m_kind.refreshChecksBluetooth) {
        scheduleCheckBlueTooth();
    } else {
        reScan();
    }
}

void WirelessConfigListLayer::forwardPrompt(const std::function<void()>& onConfirm) {
    CultrureService* texts = CultrureService::getInstance();
    // The same choice sets the button count and the cancel text, so the two must stay in step: 2
    // with Cancel for the motor list, 1 with OK alone for the servo list.
    const int kind = m_kind.forwardPromptHasCancel ? 2 : 1;
    PopMenu* prompt =
        PopMenu::create("", texts->getString(m_kind.forwardPromptKey), texts->getString("OK"),
                        m_kind.forwardPromptHasCancel ? texts->getString("Cancel") : std::string(), kind,
                        onConfirm ? retained(onConfirm) : nullptr, nullptr);
    if (prompt) addChild(prompt, kDialogZ);
}

void WirelessConfigListLayer::detach() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    unscheduleAllCallbacks();
}

namespace {
engine::Node* controlScreenOf(engine::Node* popup) {
    // Prefers the registered control screen and falls back on the pop-up's parent, so it must be
    // asked before the pop-up is removed.
    if (WirelessCarControlLayer* control = WirelessCarControlLayer::s_pWirelessCarControlLayer)
        return control;
    return popup->getParent();
}
}  // namespace

void WirelessConfigListLayer::handOver(engine::Node* next) {
    engine::Node* control = controlScreenOf(this);
    // Removal may release the last reference to this object, so the local one keeps it alive until
    // the method returns. A null `next` just closes this pop-up.
    engine::RefPtr<WirelessConfigListLayer> self(this);
    if (control && next) control->addChild(next, kPopupZ);
    removeFromParent();
}

void WirelessConfigListLayer::handOverByTag(int tag, bool flag) {
    engine::RefPtr<WirelessConfigListLayer> self(this);
    WirelessCarControlLayer* control = WirelessCarControlLayer::s_pWirelessCarControlLayer;
    // The hook may be unset, and there is no fallback on the parent here; in that case the pop-up
    // closes and nothing takes its place.
    if (control && control->openPopup) control->openPopup(control, tag, flag);
    removeFromParent();
}
