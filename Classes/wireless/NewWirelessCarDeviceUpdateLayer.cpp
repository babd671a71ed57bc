/*
 * Runs a chain of timed steps: Bluetooth poll, scan, list, connection, version query, serial query
 * where needed, and the prompt that opens the update layer. Link events arrive through the custom
 * listeners, and the connection, version and serial answers count only while the keyed timer of
 * their step is still scheduled, so those keys serve as the state of the pop-up. The two queries
 * share one retry counter. An update only records its outcome in two flags, which the handler for
 * the lost link later turns into a message and a new scan. Closing removes the listeners and
 * timers before the node leaves its parent.
 */
#include "wireless/NewWirelessCarDeviceUpdateLayer.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BlueConnectTipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GlobalFunction.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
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

// Titles up to this width keep their scale; only wider ones are fitted to their button.
constexpr float kWideTitle = 200.0f;
constexpr float kTitleFit = 0.9f;
// The connection attempt gave nothing in its time.
constexpr const char* kConnectFailedTip = "tip_connect_device_fail";
// The content of an update prompt without a catalogue entry.
constexpr const char* kNoEntryContent = "update_notes_none";
const engine::Color3B kNameColour(255, 255, 255);
const engine::Color3B kCurrentColour(218, 75, 56);

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// An empty function gives a null action, which is how a dialog button without an effect is passed
// on.
engine::ActionInstant* retained(std::function<void()> fn) {
    if (!fn) return nullptr;
    engine::CallFunc* action = engine::CallFunc::create(std::move(fn));
    return action;
}

// Null for a missing parent, a missing child or a child of another type, so callers test one
// pointer and a changed layout does not crash them.
template <typename T>
T* child(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

void fitTitle(engine::ui::Button* button) {
    engine::Label* title = button ? button->getTitleRenderer() : nullptr;
    if (!title) return;
    const float width = title->getContentSize().width;
    // The measured width is the unscaled one and the scale is set, not multiplied, so fitting the
    // same title twice gives the same result. A title 250 wide on a button 180 wide gets 0.9 * 180
    // / 250 = 0.648 and is drawn 162 wide.
    if (width > kWideTitle) title->setScale(kTitleFit * button->getContentSize().width / width);
}

}  // namespace

// One set of hooks serves all instances of the pop-up. It is built on first use with empty
// functions, so each hook has to be tested before it is called.
NewWirelessCarDeviceUpdateLayer::UpdateLayerHooks& NewWirelessCarDeviceUpdateLayer::hooks() {
    static UpdateLayerHooks instance;
    return instance;
}

NewWirelessCarDeviceUpdateLayer::NewWirelessCarDeviceUpdateLayer() { setName(kName); }

// Defined here because the header only forward declares the types its RefPtr members hold.
NewWirelessCarDeviceUpdateLayer::~NewWirelessCarDeviceUpdateLayer() = default;

// Fails only when the base or the layout cannot be built. Widgets missing from the layout are
// skipped, which is why later code tests these pointers before use.
bool NewWirelessCarDeviceUpdateLayer::init() {
    if (!PopupBaseLayer::init()) return false;
    rootNode = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (!rootNode) return false;
    rootNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(rootNode);

    engine::Node* frame = rootNode->getChildByName("Panel_frame");
    engine::Node* motorPanel = frame ? frame->getChildByName("Panel_motor") : nullptr;
    if (auto* title = child<engine::ui::Text>(rootNode, "Text_title"))
        title->setString(text("title_mortor_config"));
    if (auto* title = child<engine::ui::Text>(motorPanel, "Text_title")) {
        title->setString(text("test_motor"));
        title->setVisible(false);
    }
    deviceListView = child<engine::ui::ListView>(motorPanel, "ListView_device");
    if (deviceListView) {
        // The first row of the layout is the pattern for every row. The RefPtr has to take it
        // before the list is emptied, or the removal could free it.
        if (engine::ui::Widget* first = deviceListView->getItem(0)) m_itemTemplate = first;
        deviceListView->removeAllItems();
        deviceListView->setScrollBarOpacity(0);
        deviceListView->addEventListener([this](engine::Ref*, engine::ui::ListView::EventType type) {
            // React to the end of the touch only; the start of a selection raises an event of its
            // own.
            if (type == engine::ui::ListView::EventType::ON_SELECTED_ITEM_END) onListSelected();
        });
    }

    if (auto* back = child<engine::ui::Button>(rootNode, "Button_back"))
        back->addClickEventListener([this](engine::Ref* sender) { btnBackCallback(sender); });
    if (auto* fix = child<engine::ui::Button>(rootNode, "Button_fix")) {
        fix->addClickEventListener([this](engine::Ref* sender) { btnFixCallback(sender); });
        fix->setVisible(false);
    }
    if (auto* fixText = child<engine::ui::Text>(rootNode, "Text_fix")) {
        fixText->setTouchEnabled(false);
        fixText->setString(text("tip_show_hide_device"));
        fixText->addClickEventListener([this](engine::Ref* sender) { btnFixCallback(sender); });
        fixText->setVisible(false);
        wirelessui::fitTextLink(fixText, true);
    }
    refreshButton = child<engine::ui::Button>(rootNode, "Button_refresh");
    if (refreshButton) {
        refreshButton->setTitleText(text("refresh"));
        refreshButton->addClickEventListener([this](engine::Ref* sender) { btnRefreshCallback(sender); });
    }
    if (auto* next = child<engine::ui::Button>(rootNode, "Button_next")) {
        next->setTitleText(text("add_steer_btn_complete"));
        next->addClickEventListener([this](engine::Ref* sender) { btnNextCallback(sender); });
        next->setVisible(false);
    }

    tipLayer = BlueConnectTipLayer::create();
    if (tipLayer) {
        tipLayer->setVisible(false);
        addChild(tipLayer);
    }
    // These two come last: adaptUI places the refresh button and needs the members that were
    // looked up above.
    addCustomEvent();
    adaptUI();
    return true;
}

void NewWirelessCarDeviceUpdateLayer::adaptUI() {
    wirelessui::fitPopupRoot(rootNode, {"Panel_bg", "Image_bg"});
    engine::Node* back = rootNode->getChildByName("Button_back");
    // The back button goes to its corner first, since the title then takes its height from it.
    wirelessui::placeInCorner(back, wirelessui::Corner::TopLeft);
    wirelessui::placeInCorner(rootNode->getChildByName("Button_fix"), wirelessui::Corner::TopRight);
    auto* title = child<engine::ui::Text>(rootNode, "Text_title");
    if (title) {
        // Replaces the text that init gave this title, so this is the one the user sees.
        title->setString(text("ner_car_tip_update"));
        if (back) title->setPositionY(back->getPositionY());
    }
    if (refreshButton && title) refreshButton->setPositionX(title->getPositionX());
}

// The listeners are bound to this node, so the closing methods can remove them all by target. The
// handlers capture this pop-up and must not outlive it.
void NewWirelessCarDeviceUpdateLayer::addCustomEvent() {
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // The listener keeps its own copy of the action, because the parameter is gone once this
    // helper returns.
    auto add = [this, dispatcher](const char* name, std::function<void()> act) {
        auto* listener = engine::EventListenerCustom::create(name, [act](engine::EventCustom*) { act(); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    };
    add(meshevent::kFindNormalDevice, [this]() { updateDianjiListView(); });
    // The success is handled a moment later, under a key of its own. A second success event within
    // that delay does not start a second version check, because onConnected ends the connection
    // timer that it requires.
    add(meshevent::kNormalConnectSuccess,
        [this]() { scheduleOnce([this](float) { onConnected(); }, kShowDelay, kShowKey); });
    add(meshevent::kGetDeviceVersion, [this]() {
        // No running timer means that nobody waits for this answer: it came after the timeout or
        // belongs to another query.
        if (!isScheduled(kVersionKey)) return;
        unschedule(kVersionKey);
        if (tipLayer) tipLayer->setVisible(false);
        // Decides on the update from the version just read; the rows are then rebuilt because
        // their status text depends on that version too.
        checkCreateUpdateLayer();
        updateDianjiListView();
    });
    add(meshevent::kCheckSnResult, [this]() {
        if (!isScheduled(kSerialKey)) return;
        unschedule(kSerialKey);
        WirelessBlueService* link = WirelessBlueService::getInstance();
        // The link can be gone by the time the answer is handled; then no update is offered.
        if (ConnectDeviceInfo* current = link->getCurConnectDevice())
            showUpdateLayer(link->getWirelessCarFirmwareDataByType(current->getDeviceType()));
    });
}

// The search starts only after the opening transition, not in init.
void NewWirelessCarDeviceUpdateLayer::onEnterTransitionDidFinish() {
    PopupBaseLayer::onEnterTransitionDidFinish();
    scheduleCheckBlueTooth();
}

// The title and both button texts are catalogue keys, while the content is finished text. An empty
// title stays empty, and a null second key gives an empty second button text. A name is needed
// only when the dialog must be found again, as deviceDisConnect does with the update prompt.
void NewWirelessCarDeviceUpdateLayer::dialog(const char* title, const std::string& content, int kind,
                                             const char* first, std::function<void()> onFirst,
                                             const char* second, std::function<void()> onSecond,
                                             const char* name, int z) {
    PopMenu* menu = PopMenu::create(*title ? text(title) : std::string(), content, text(first),
                                    second ? text(second) : std::string(), kind, retained(std::move(onFirst)),
                                    retained(std::move(onSecond)));
    if (!menu) return;
    if (name) menu->setName(name);
    addChild(menu, z);
}

// False for visible does not hide the tip: it changes the text and leaves the tip shown or hidden
// as it was. Hiding is done by the callers.
void NewWirelessCarDeviceUpdateLayer::showTip(const std::string& tip, bool visible) {
    if (!tipLayer) return;
    tipLayer->setTipString(tip);
    if (visible) tipLayer->setVisible(true);
}

// ----- Bluetooth and the scan

void NewWirelessCarDeviceUpdateLayer::scheduleCheckBlueTooth() {
    // Entering the pop-up, the refresh button and the loss of the link after a finished update all
    // reach the scan through this poll.
    autosetup::pollBluetooth(this, [this]() { reScan(); });
}

void NewWirelessCarDeviceUpdateLayer::reScan() {
    // A countdown still running from an earlier scan must not count this one down as well.
    unschedule(kScanKey);
    WirelessBlueService* link = WirelessBlueService::getInstance();
    // The link is dropped and the rows are cleared before the new scan; the rows come back through
    // the find event as modules are reported.
    link->disconnect(true);
    if (deviceListView) deviceListView->removeAllItems();
    link->stopScan();
    link->startScan("", false);
    scanCountdown = kScanSeconds;
    if (refreshButton) {
        char label[16];
        std::snprintf(label, sizeof label, "%dS", static_cast<int>(scanCountdown));
        refreshButton->setTitleText(label);
        // Locked until the countdown ends, so the user cannot restart the scan in the middle.
        refreshButton->setEnabled(false);
    }
    // Each tick counts as one whole second whatever time really passed, so the label has no
    // fractions: 10S at once, then 9S down to 1S, and the tenth tick brings back the refresh text.
    schedule([this](float) { scanTick(1.0f); }, 1.0f, kScanKey);
}

void NewWirelessCarDeviceUpdateLayer::scanTick(float interval) {
    scanCountdown -= interval;
    if (!refreshButton) return;
    if (scanCountdown > 0.0f) {
        char label[16];
        std::snprintf(label, sizeof label, "%dS", static_cast<int>(scanCountdown));
        refreshButton->setTitleText(label);
        return;
    }
    refreshButton->setTitleText(text("refresh"));
    refreshButton->setEnabled(true);
    unschedule(kScanKey);
}

// ----- the list

void NewWirelessCarDeviceUpdateLayer::updateDianjiListView() {
    if (!deviceListView) return;
    // The list is rebuilt from nothing on each call, so rows and their widgets must not be kept by
    // others across it.
    deviceListView->removeAllItems();
    WirelessBlueService* link = WirelessBlueService::getInstance();
    std::vector<ConnectDeviceInfo*> found;
    link->getNotAddDevice(found);
    std::vector<ConnectDeviceInfo*> shown;
    ConnectDeviceInfo* current = link->getCurConnectDevice();
    if (current) shown.push_back(current);
    // The linked module comes first and is left out of the found ones by address. With A linked
    // and B, A, C found, the rows are A, B, C.
    for (ConnectDeviceInfo* module : found)
        if (!current || module->deviceBDAddr != current->deviceBDAddr) shown.push_back(module);

    for (ConnectDeviceInfo* module : shown) {
        auto* item =
            m_itemTemplate.get() ? dynamic_cast<engine::ui::Widget*>(m_itemTemplate->clone()) : nullptr;
        if (!item) return;
        // The row carries its module; updateItem and onListSelected read it back from here.
        item->setUserObject(module);
        deviceListView->pushBackCustomItem(item);
        // The cast keeps the tag within 0 to 65535, so an address with its top bit set does not
        // become a negative tag.
        const int tag = static_cast<std::uint16_t>(module->dstAddr);
        auto* update = child<engine::ui::Button>(item, "Button_sure");
        auto* drop = child<engine::ui::Button>(item, "Button_sure_0");
        if (update) {
            update->setTag(tag);
            // The handler needs no module: updateItem shows this button only in the row of the
            // linked module, and the query goes to the link.
            update->addClickEventListener([this](engine::Ref*) {
                AudioCache::getInstance()->playEffect(kClickSound);
                scheduleCheckVersion();
            });
        }
        if (drop) {
            // The disconnect button is hidden, so the update button takes its place in the row.
            if (update) update->setPositionX(drop->getPositionX());
            drop->setVisible(false);
            drop->setTag(tag);
            drop->addClickEventListener(
                [](engine::Ref*) { WirelessBlueService::getInstance()->disconnect(false); });
        }
        updateItem(item);
    }
}

void NewWirelessCarDeviceUpdateLayer::updateItem(engine::ui::Widget* item) {
    auto* module = item ? dynamic_cast<ConnectDeviceInfo*>(item->getUserObject()) : nullptr;
    if (!module) return;
    WirelessBlueService* link = WirelessBlueService::getInstance();
    // The number of the module is stored under its Bluetooth address; a module without an entry
    // shows 0.
    const int number = engine::UserDefault::getInstance()->getIntegerForKey(module->deviceBDAddr.c_str(), 0);
    const std::string kind = text(module->getDeviceType() == 1 ? "test_motor" : "test_rudder_small");
    // A version of zero or less means that none has been read yet. This is tested first, so such a
    // module is not reported as current or outdated.
    const char* statusKey = module->version <= 0                      ? "title_update_null"
                            : link->checkIsWirelessNeedUpdate(module) ? "title_need_update"
                                                                      : "title_not_need_update";
    const std::string status = text(statusKey);
    auto* name = child<engine::ui::Text>(item, "Text_name");
    if (name) {
        // The 24 spare bytes cover the number with its sign (at most 11 characters), the dash and
        // the terminator, 13 in all, so the line is not cut whatever the length of the translated
        // texts.
        std::vector<char> line(kind.size() + status.size() + 24);
        std::snprintf(line.data(), line.size(), "%s%d-%s", kind.c_str(), number, status.c_str());
        name->setString(line.data());
        name->setTextColor(engine::Color4B(kNameColour));
    }
    auto* update = child<engine::ui::Button>(item, "Button_sure");
    auto* drop = child<engine::ui::Button>(item, "Button_sure_0");
    if (update) {
        update->setTitleText(text("btn_title_update"));
        fitTitle(update);
        // Both buttons start hidden, and the linked row alone gets its update button back at the
        // end.
        update->setVisible(false);
    }
    if (drop) {
        drop->setTitleText(text("btn_title_disconnect"));
        fitTitle(drop);
        drop->setVisible(false);
    }
    engine::Node* icon = item->getChildByName("Image_icon");
    engine::Node* selected = item->getChildByName("Image_icon_select");
    ConnectDeviceInfo* current = link->getCurConnectDevice();
    // Compared by address, not by pointer, so two records of the same module count as one.
    const bool isCurrent = current && current->deviceBDAddr == module->deviceBDAddr;
    if (name && isCurrent) name->setTextColor(engine::Color4B(kCurrentColour));
    if (icon) icon->setVisible(!isCurrent);
    if (selected) selected->setVisible(isCurrent);
    if (update && isCurrent) update->setVisible(true);
}

// ----- connecting

void NewWirelessCarDeviceUpdateLayer::onListSelected() {
    if (!deviceListView) return;
    const long index = deviceListView->getCurSelectedIndex();
    // A negative index means that no row is selected; it must not reach the unsigned conversion.
    engine::ui::Widget* item =
        index >= 0 ? deviceListView->getItem(static_cast<std::size_t>(index)) : nullptr;
    auto* module = item ? dynamic_cast<ConnectDeviceInfo*>(item->getUserObject()) : nullptr;
    if (!module) return;
    AudioCache::getInstance()->playEffect(kClickSound);
    ConnectDeviceInfo* current = WirelessBlueService::getInstance()->getCurConnectDevice();
    // A tap on the module already linked only makes the click sound; connecting again would drop a
    // working link.
    if (current && current->deviceBDAddr == module->deviceBDAddr) return;
    scheduleConnectDevice(module);
}

void NewWirelessCarDeviceUpdateLayer::scheduleConnectDevice(ConnectDeviceInfo* module) {
    // An attempt whose timeout is still running is left to finish.
    if (isScheduled(kConnectKey)) return;
    // Held by a RefPtr because the connection starts from a timer, and a rebuilt list may have let
    // go of the module by then.
    m_connecting = module;
    showTip(text("Connecting device"), true);
    WirelessBlueService* link = WirelessBlueService::getInstance();
    float wait = 0.0f;
    // A link to another module is dropped first and given 4 seconds before the new connection. The
    // failure dialog then comes 4 + 10 = 14 seconds after the tap, or about 10 when nothing was
    // linked.
    if (link->getCurConnectDevice()) {
        link->disconnect(true);
        wait = kReconnectWait;
    }
    scheduleOnce(
        [this](float) {
            // The timeout starts together with the connection, not with the tap, so the waiting
            // time is not taken from it.
            WirelessBlueService::getInstance()->connectNormal(m_connecting.get());
            scheduleOnce(
                [this](float) {
                    showTip(text(kConnectFailedTip), false);
                    // The dialog keeps its own reference, so a retry goes to the module that
                    // failed even if the member has changed since.
                    engine::RefPtr<ConnectDeviceInfo> same = m_connecting;
                    dialog(
                        "auto_config_onlyfindone_title", text("tip_connect_fail"), 2, "Re-connect",
                        [this, same]() { scheduleConnectDevice(same.get()); }, "CancelBtnTitle",
                        [this]() {
                            if (tipLayer) tipLayer->setVisible(false);
                        });
                },
                kConnectSeconds, kConnectKey);
        },
        wait, kConnectWaitKey);
}

void NewWirelessCarDeviceUpdateLayer::onConnected() {
    // Only a success that this pop-up waits for is taken. Without a running attempt, or with the
    // update layer open, a connection event must not start a version check.
    if (updateLayer() || !isScheduled(kConnectKey)) return;
    unschedule(kConnectKey);
    showTip(text("tip_connect_success"), false);
    updateDianjiListView();
    // Gives the new module its full number of queries.
    retryCount = 0;
    scheduleCheckVersion();
}

// ----- version and serial checks

void NewWirelessCarDeviceUpdateLayer::scheduleCheckVersion() {
    unschedule(kVersionKey);
    showTip(text("tip_check_version"), false);
    WirelessBlueService::getInstance()->checkVersion();
    // This timer is both the timeout and the mark that an answer is expected; the version event is
    // ignored without it.
    scheduleOnce([this](float) { versionTimedOut(); }, kQuerySeconds, kVersionKey);
}

void NewWirelessCarDeviceUpdateLayer::versionTimedOut() {
    // Counted from zero, the values 0 and 1 ask again and 2 gives up: three queries of 5 seconds
    // each, so the dialog appears after about 15 seconds.
    if (retryCount++ < kQueryRetries) {
        scheduleCheckVersion();
        return;
    }
    if (tipLayer) tipLayer->setVisible(false);
    dialog(
        "prompt", text("get_version_fail"), 2, "re_get",
        [this]() {
            retryCount = 0;
            scheduleCheckVersion();
        },
        "CancelBtnTitle", nullptr);
}

// Three ways out: no newer firmware ends in a message, a version above the limit goes through the
// serial query first, and the others get the prompt at once. Version 200 is offered the update
// directly, 201 is not.
void NewWirelessCarDeviceUpdateLayer::checkCreateUpdateLayer() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    ConnectDeviceInfo* current = link->getCurConnectDevice();
    if (!current) return;
    if (!link->checkIsWirelessNeedUpdate(current)) {
        dialog("prompt", text("ner_car_tip_not_need_update"), 1, "OK", nullptr);
        return;
    }
    if (current->version > kSerialCheckVersion) {
        // The counter is shared with the version query, which may have used it up; without the
        // reset the serial query could lose its retries.
        retryCount = 0;
        scheduleCheckSN();
        return;
    }
    showUpdateLayer(link->getWirelessCarFirmwareDataByType(current->getDeviceType()));
}

void NewWirelessCarDeviceUpdateLayer::scheduleCheckSN() {
    unschedule(kSerialKey);
    showTip(text("tip_check_version"), false);
    WirelessBlueService::getInstance()->checkDeviceSN();
    scheduleOnce([this](float) { serialTimedOut(); }, kQuerySeconds, kSerialKey);
}

void NewWirelessCarDeviceUpdateLayer::serialTimedOut() {
    // The same counting as for the version: two repeats after the first query, then the user is
    // asked.
    if (retryCount++ < kQueryRetries) {
        scheduleCheckSN();
        return;
    }
    if (tipLayer) tipLayer->setVisible(false);
    dialog(
        "prompt", text("tip_check_sn_timeout"), 2, "re_check",
        [this]() {
            retryCount = 0;
            scheduleCheckSN();
        },
        "CancelBtnTitle", nullptr);
}

// ----- the update and its outcome

void NewWirelessCarDeviceUpdateLayer::showUpdateLayer(WirelessCarFirmwareData* entry) {
    // Keeps the catalogue entry alive until the user confirms, which can be much later. It may be
    // null: the prompt then shows the fallback text, and the create hook is called with null and
    // has to cope with that.
    engine::RefPtr<WirelessCarFirmwareData> kept(entry);
    dialog(
        "Firmware Update", entry ? entry->getUpdateContent() : text(kNoEntryContent), 1, "OK",
        [this, kept]() {
            if (!hooks().create) return;
            engine::Node* layer = hooks().create(this, kept.get());
            if (!layer) return;
            // The name is the only handle to the layer: updateLayer finds it by this, and so do
            // the checks for a running update.
            layer->setName(kUpdateLayerName);
            addChild(layer, kUpdateLayerZ);
        },
        nullptr, nullptr, kPromptName);
}

// Looked up each time instead of stored, so no pointer is left dangling when the layer has been
// removed. Null when no update is open.
engine::Node* NewWirelessCarDeviceUpdateLayer::updateLayer() const {
    return getChildByName(kUpdateLayerName);
}

// Records the result and shows a tip for 5 seconds. The dialog waits for deviceDisConnect, which
// reads both flags once the link is lost.
void NewWirelessCarDeviceUpdateLayer::updateDeviceSuccess() {
    isUpdateFinished = true;
    isUpdateSucceeded = true;
    showTip(text("tip_update_success_1"), true);
    if (tipLayer)
        tipLayer->runAction(
            engine::Sequence::create({engine::DelayTime::create(kOutcomeSeconds), engine::Hide::create()}));
}

void NewWirelessCarDeviceUpdateLayer::updateDeviceFail() {
    isUpdateFinished = true;
    isUpdateSucceeded = false;
    showTip(text("tip_update_fail_1"), true);
    if (tipLayer)
        tipLayer->runAction(
            engine::Sequence::create({engine::DelayTime::create(kOutcomeSeconds), engine::Hide::create()}));
}

// Decides what a lost link means, in this order: the update layer may take it over, a finished
// update gets its result and a new scan, an open layer is closed, and otherwise a plain disconnect
// is reported.
void NewWirelessCarDeviceUpdateLayer::deviceDisConnect() {
    // Confirming this prompt would open an update without a link, so it goes first.
    removeChildByName(kPromptName);
    engine::Node* layer = updateLayer();
    // A true answer ends the handling here: no message appears and the layer stays.
    if (layer && hooks().disConnect && hooks().disConnect(layer)) return;
    if (tipLayer) tipLayer->setVisible(false);
    std::string message = text("tip_device_disconnect");
    if (isUpdateFinished) {
        message = text(isUpdateSucceeded ? "tip_update_success" : "tip_update_fail");
        // Consumed here, so the next loss of the link is not reported as the result of this
        // update.
        isUpdateFinished = false;
        scheduleCheckBlueTooth();
    } else if (layer) {
        // Has to be asked before the layer is removed, since the hook reads the layer.
        if (hooks().isUpdating && hooks().isUpdating(layer)) message = text("tip_update_fail_2");
        layer->removeFromParent();
    }
    dialog("prompt", message, 1, "OK", [this]() { updateDianjiListView(); });
}

// ----- buttons

void NewWirelessCarDeviceUpdateLayer::btnBackCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(kClickSound);
    keyBackPressed();
}

void NewWirelessCarDeviceUpdateLayer::keyBackPressed() {
    // While the tip is up a step is still running or its outcome is being shown, and going back is
    // refused.
    if (tipLayer && tipLayer->isVisible()) return;
    if (GlobalFunction::isHavePopLayer(this)) return;
    // Listeners and timers go first because their handlers use this object. The closed event
    // follows while the pop-up is still in the scene.
    getEventDispatcher()->removeEventListenersForTarget(this);
    unscheduleAllCallbacks();
    getEventDispatcher()->dispatchCustomEvent(kClosedEvent);
    // The parent may hold the last reference, and this runs inside a callback of the pop-up's own
    // button. The extra reference keeps the object alive until the autorelease pool is emptied.
    retain();
    removeFromParent();
    autorelease();
}

void NewWirelessCarDeviceUpdateLayer::btnRefreshCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(kClickSound);
    scheduleCheckBlueTooth();
}

// The same teardown as in keyBackPressed, but without its two refusals and without raising the
// closed event, so whoever listens for that event hears nothing of this way out.
void NewWirelessCarDeviceUpdateLayer::closeQuietly() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    unscheduleAllCallbacks();
    retain();
    removeFromParent();
    autorelease();
}

void NewWirelessCarDeviceUpdateLayer::btnFixCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(kClickSound);
    WirelessCarControlLayer* control = WirelessCarControlLayer::s_pWirelessCarControlLayer;
    // Without a control screen, or with no function set for opening pop-ups, the button only
    // closes this one.
    if (control && control->openPopup)
        control->openPopup(control, WirelessCarControlLayer::kClearConfigTag, true);
    closeQuietly();
}

void NewWirelessCarDeviceUpdateLayer::btnNextCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(kClickSound);
    // With a module linked the pop-up closes at once; without one the user confirms first, and
    // cancelling leaves it open.
    if (WirelessBlueService::getInstance()->getCurConnectDevice()) {
        closeQuietly();
        return;
    }
    dialog(
        "prompt", text("tip_no_device_config"), 2, "OK", [this]() { closeQuietly(); }, "Cancel", nullptr);
}
