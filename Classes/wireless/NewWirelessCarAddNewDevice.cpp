/*
 * Lists the modules that a scan finds and that are not yet added, the connected one first, and
 * takes a tapped one through its connection and checks. Entering the pop-up starts the Bluetooth
 * check, which leads to reScan; events for found modules rebuild the list, and a tap hands the
 * row's module to scheduleConfigDevice. The answers for connection, version, mesh state and SN
 * count only while the named timer of their step is scheduled, and the handler cancels it before
 * going on. A lost link cancels the timers and leads through a dialog back to scanning.
 */
#include "wireless/NewWirelessCarAddNewDevice.h"

#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BlueConnectTipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GlobalFunction.h"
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
#include "wireless/WirelessDeviceUpdateLayer.h"
#include "wireless/WirelessDialog.h"
#include "wireless/ButtonTitleFit.h"

namespace {

constexpr const char* kClick = "wirelwss_btn_click.wav";
constexpr int kDialogZ = 900;
constexpr int kTipZ = 100;
constexpr float kNameWidth = 310.0f;
constexpr float kTitleWidth = 200.0f;
constexpr float kTipHide = 2.0f;
constexpr int kTipHideTag = 0x7101;
const engine::Color3B kMarked(218, 75, 56);
const engine::Color3B kPlain(255, 255, 255);

// Gives null for a missing parent, a missing child or a child of another type, so lookups can be
// chained and tested once at the end.
template <typename T>
T* named(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

void click() { AudioCache::getInstance()->playEffect(kClick); }

WirelessBlueService* link() { return WirelessBlueService::getInstance(); }

std::string textOf(const char* key) { return CultrureService::getInstance()->getString(key); }

void fitTitle(engine::ui::Button* button, const char* key) {
    if (button) ButtonTitleFit::fit(button, textOf(key), kTitleWidth);
}

}  // namespace

bool NewWirelessCarAddNewDevice::init() {
    if (!PopupBaseLayer::init()) return false;
    m_root = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (!m_root) {
        engine::log("NewWirelessCarAddNewDevice: layout %s could not be loaded", kLayout);
        return false;
    }
    m_root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(m_root);

    engine::Node* motor = m_root->getChildByName("Panel_frame");
    motor = motor ? motor->getChildByName("Panel_motor") : nullptr;
    if (auto* title = named<engine::ui::Text>(m_root, "Text_title"))
        title->setString(textOf("title_mortor_config"));
    if (auto* title = named<engine::ui::Text>(motor, "Text_title")) {
        title->setString(textOf("test_motor"));
        title->setVisible(false);
    }
    m_list = named<engine::ui::ListView>(motor, "ListView_device");
    // The layout must bring at least one row, because its first row is the pattern for every row
    // shown later.
    if (!m_list || m_list->getItems().empty()) {
        engine::log("NewWirelessCarAddNewDevice: layout %s lacks its device list", kLayout);
        return false;
    }
    // The pattern is cloned before the list is emptied, as emptying it takes the original row
    // away.
    m_rowModel = static_cast<engine::ui::Widget*>(m_list->getItem(0)->clone());
    m_list->removeAllItems();
    m_list->setScrollBarOpacity(0);
    m_list->addEventListener([this](engine::Ref*, engine::ui::ListView::EventType type) {
        if (type == engine::ui::ListView::EventType::ON_SELECTED_ITEM_END) listSelected();
    });

    if (auto* back = named<engine::ui::Button>(m_root, "Button_back"))
        back->addClickEventListener([this](engine::Ref* sender) { btnBackCallback(sender); });
    if (auto* fix = named<engine::ui::Button>(m_root, "Button_fix"))
        fix->addClickEventListener([this](engine::Ref* sender) { btnFixCallback(sender); });
    m_refresh = named<engine::ui::Button>(m_root, "Button_refresh");
    if (m_refresh) {
        m_refresh->setTitleText(textOf("refresh"));
        m_refresh->addClickEventListener([this](engine::Ref* sender) { btnRefreshCallback(sender); });
    }
    if (auto* next = named<engine::ui::Button>(m_root, "Button_next")) {
        next->setTitleText(textOf("add_steer_btn_complete"));
        next->addClickEventListener([this](engine::Ref* sender) { btnNextCallback(sender); });
        next->setVisible(false);
    }
    if (auto* fixText = named<engine::ui::Text>(m_root, "Text_fix")) {
        fixText->setString(textOf("tip_touch_add_new_device"));
        wirelessui::fitTextLink(fixText, true);
    }

    m_tipLayer = BlueConnectTipLayer::create();
    // Later methods use the overlay without a null test, as they do the list, so init fails when
    // either is missing.
    if (!m_tipLayer) return false;
    m_tipLayer->setVisible(false);
    addChild(m_tipLayer, kTipZ);
    // The listeners come after the widgets because their handlers write to the list and the
    // overlay.
    addListeners();
    adaptUI();
    return true;
}

void NewWirelessCarAddNewDevice::adaptUI() {
    wirelessui::fitPopupRoot(m_root, {"Panel_bg", "Image_bg"});
    engine::Node* back = m_root->getChildByName("Button_back");
    wirelessui::placeInCorner(back, wirelessui::Corner::TopLeft, true);
    if (auto* fix = named<engine::ui::Button>(m_root, "Button_fix")) {
        wirelessui::placeInCorner(fix, wirelessui::Corner::TopRight, true);
        fix->setVisible(false);
        fix->setTouchEnabled(false);
    }
    if (auto* title = named<engine::ui::Text>(m_root, "Text_title")) {
        if (back) title->setPositionY(back->getPositionY());
        // init calls this method near its end, so this text replaces the title that init set
        // first.
        title->setString(textOf("auto_connect_btn_add_new"));
        if (m_refresh) m_refresh->setPositionX(title->getPositionX());
    }
}

void NewWirelessCarAddNewDevice::addListeners() {
    auto* dispatcher = getEventDispatcher();
    // Each listener is bound to this node and passes on only the event's raw user data. A handler
    // that reads the data must know its type and test it for null.
    auto listen = [this, dispatcher](const char* name, const std::function<void(void*)>& act) {
        auto* listener = engine::EventListenerCustom::create(
            name, [act](engine::EventCustom* event) { act(event->getUserData()); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    };
    listen(meshevent::kFindNormalDevice, [this](void*) { updateDianjiListView(); });
    // A repeated success report finds the connection timer gone and is ignored, so the delayed
    // step is set up once. The attempt counter returns to 0 there because the version check counts
    // its own tries.
    listen(meshevent::kNormalConnectSuccess, [this](void*) {
        if (!isScheduled(kConnectTimer)) return;
        unschedule(kConnectTimer);
        scheduleOnce(
            [this](float) {
                showTip("tip_mesh_success");
                updateDianjiListView();
                m_stepAttempts = 0;
                scheduleCheckVersion();
            },
            kDelayShow, kDelayShowTimer);
    });
    listen(meshevent::kGetDeviceVersion, [this](void*) {
        if (!isScheduled(kVersionTimer)) return;
        unschedule(kVersionTimer);
        checkCreateUpdateLayer();
    });
    listen(meshevent::kSendMeshState, [this](void* data) {
        // The data is tested before the timer is cancelled, so an event without data leaves the
        // wait and its timeout running.
        if (!data || !isScheduled(kMeshTimer)) return;
        unschedule(kMeshTimer);
        checkMeshState(*static_cast<const int*>(data));
    });
    // The result's data is not read here: any answer that comes in time hides the overlay and goes
    // on to the update pop-up.
    listen(meshevent::kCheckSnResult, [this](void*) {
        if (!isScheduled(kSnTimer)) return;
        unschedule(kSnTimer);
        m_tipLayer->setVisible(false);
        showUpdateLayer();
    });
    listen(meshevent::kAddSubState, [this](void* data) {
        if (data) nextOperation(*static_cast<const AddSubState*>(data));
    });
    listen(meshevent::kAddSubStateSelf, [this](void* data) {
        if (!data) return;
        if (*static_cast<const int*>(data) == 1) {
            setSubSuccess();
        } else {
            setSubFail();
        }
    });
    listen(meshevent::kModifyAddressSuccess, [this](void*) {
        if (isScheduled(kModifyTimer)) unschedule(kModifyTimer);
    });
}

void NewWirelessCarAddNewDevice::btnBackCallback(engine::Ref*) {
    click();
    // The button takes the same way out as the back key, so an open box or a visible overlay holds
    // it back too.
    keyBackPressed();
}

void NewWirelessCarAddNewDevice::btnFixCallback(engine::Ref*) { click(); }

void NewWirelessCarAddNewDevice::btnRefreshCallback(engine::Ref*) {
    click();
    scheduleCheckBlueTooth();
}

void NewWirelessCarAddNewDevice::btnNextCallback(engine::Ref*) {
    click();
    keyBackPressed();
}

void NewWirelessCarAddNewDevice::onEnterTransitionDidFinish() {
    PopupBaseLayer::onEnterTransitionDidFinish();
    scheduleCheckBlueTooth();
}

void NewWirelessCarAddNewDevice::showTip(const std::string& key) {
    // A hide still pending from an earlier tip would otherwise take this one away too early.
    m_tipLayer->stopActionByTag(kTipHideTag);
    m_tipLayer->setVisible(true);
    m_tipLayer->setTipString(textOf(key.c_str()));
}

void NewWirelessCarAddNewDevice::hideTipLater() {
    // Only one hide may be pending, so the two seconds count from the latest call. It is an action
    // on the overlay and not a timer of this node, so cancelAllTimers does not stop it.
    m_tipLayer->stopActionByTag(kTipHideTag);
    engine::Action* hide =
        engine::Sequence::create(engine::DelayTime::create(kTipHide), engine::Hide::create());
    hide->setTag(kTipHideTag);
    m_tipLayer->runAction(hide);
}

// A step that gets a new timer must add its key here; otherwise the timer would still fire after a
// lost link. Keys that are not scheduled do no harm.
void NewWirelessCarAddNewDevice::cancelAllTimers() {
    for (const char* key :
         {kBlueTimer, kScanTimer, kWaitConnectTimer, kConnectTimer, kDelayShowTimer, kVersionTimer, kSnTimer,
          kMeshTimer, kModifyTimer, kSubscriptionTimer, kGroupTimer})
        unschedule(key);
}

void NewWirelessCarAddNewDevice::dropAndRescan() {
    link()->disconnect(true);
    reScan();
}

// ----- Bluetooth, scan and list

void NewWirelessCarAddNewDevice::scheduleCheckBlueTooth() {
    autosetup::pollBluetooth(this, [this]() { reScan(); });
}

// Starts over from any state: the old countdown, the overlay, the rows and the running scan all go
// before the new scan begins. Besides the refresh button, a lost link and a changed address lead
// here, so a countdown may well be running.
void NewWirelessCarAddNewDevice::reScan() {
    unschedule(kScanTimer);
    m_tipLayer->setVisible(false);
    m_list->removeAllItems();
    link()->stopScan();
    link()->startScan("", false);
    m_scanSecondsLeft = kScanSeconds;
    auto showLeft = [this]() {
        char title[16];
        // The cast cuts off the fraction, so 2.9 seconds left reads "2S". Sixteen characters hold
        // any int with its sign, the letter and the terminator.
        std::snprintf(title, sizeof title, "%dS", static_cast<int>(m_scanSecondsLeft));
        if (m_refresh) m_refresh->setTitleText(title);
    };
    // The first tick comes only after a full interval, so the starting value is written at once.
    showLeft();
    // The button stays disabled until the countdown ends, which keeps repeated presses from
    // restarting the scan.
    if (m_refresh) m_refresh->setEnabled(false);
    schedule(
        [this, showLeft](float) {
            // For example, 3 s with a tick of 1 s would show 3S, 2S and 1S; the third tick reaches
            // 0 and brings the refresh title back.
            m_scanSecondsLeft -= kScanTick;
            if (m_scanSecondsLeft > 0.0f) {
                showLeft();
                return;
            }
            if (m_refresh) {
                m_refresh->setTitleText(textOf("refresh"));
                m_refresh->setEnabled(true);
            }
            // Only the countdown ends here; this timer does not stop the link's scan.
            unschedule(kScanTimer);
        },
        kScanTick, kScanTimer);
}

// Builds the whole list anew on each call, so row pointers taken earlier must not be used after
// it.
void NewWirelessCarAddNewDevice::updateDianjiListView() {
    m_list->removeAllItems();
    std::vector<ConnectDeviceInfo*> found;
    link()->getNotAddDevice(found);
    std::vector<ConnectDeviceInfo*> shown;
    ConnectDeviceInfo* current = link()->getCurConnectDevice();
    if (current) shown.push_back(current);
    // The connected module already stands first. It is recognised by its device address and not by
    // its pointer, so another object for the same module does not give a second row.
    for (ConnectDeviceInfo* module : found)
        if (!current || module->deviceBDAddr != current->deviceBDAddr) shown.push_back(module);
    for (ConnectDeviceInfo* module : shown) {
        auto* row = static_cast<engine::ui::Widget*>(m_rowModel->clone());
        if (!row) continue;
        // The row carries its module: updateItem, rowOf and listSelected all read it back from
        // here.
        row->setUserObject(module);
        const int unicast = module->dstAddr;
        auto* test = named<engine::ui::Button>(row, "Button_sure");
        auto* other = named<engine::ui::Button>(row, "Button_sure_0");
        if (test) {
            // The second button stays hidden, so the test button takes over its place.
            if (other) test->setPositionX(other->getPositionX());
            test->setTag(unicast);
            // The address is read at the press: the mesh data may have arrived since the listing.
            engine::RefPtr<ConnectDeviceInfo> kept(module);
            // The captured reference keeps the module alive for as long as the button can be
            // pressed, even if the link has dropped it from its lists.
            test->addClickEventListener([kept](engine::Ref*) {
                click();
                if (kept->getDeviceType() == 1) link()->dianjiTest(kept->dstAddr);
                if (kept->getDeviceType() == 2) link()->duojiTest(kept->dstAddr);
            });
        }
        if (other) {
            other->setTag(unicast);
            other->setVisible(false);
        }
        m_list->pushBackCustomItem(row);
        // Comes after the user object is set, because updateItem finds its module through the row
        // and returns early without one.
        updateItem(row);
    }
}

void NewWirelessCarAddNewDevice::updateItem(engine::ui::Widget* row) {
    auto* module = dynamic_cast<ConnectDeviceInfo*>(row ? row->getUserObject() : nullptr);
    if (!module) return;
    // The module's number is stored under its device address; a module without a stored number
    // shows 0.
    const int number = engine::UserDefault::getInstance()->getIntegerForKey(module->deviceBDAddr.c_str(), 0);
    auto* name = named<engine::ui::Text>(row, "Text_name");
    if (name) {
        char text[256];
        // A longer name is cut to fit the buffer. The temporary caption string lives until the
        // call has returned, so its pointer stays valid.
        std::snprintf(text, sizeof text, "%s%d%s",
                      textOf(module->getDeviceType() == 1 ? "test_motor" : "test_rudder_small").c_str(),
                      number, "");
        name->setString(text);
        name->setTextColor(engine::Color4B(kPlain));
        const float width = name->getContentSize().width;
        // A name 620 wide is drawn at 310 / 620 = 0.5. The content size does not include the
        // node's scale, so updating the row again does not shrink it further, and a name that fits
        // goes back to 1.
        name->setScale(width > kNameWidth ? kNameWidth / width : 1.0f);
    }
    auto* test = named<engine::ui::Button>(row, "Button_sure");
    auto* other = named<engine::ui::Button>(row, "Button_sure_0");
    fitTitle(test, "test_roll");
    fitTitle(other, "btn_title_disconnect");
    // Both buttons are hidden first, and only the connected module's row gets its test button back
    // below, so a change of connection leaves no old button showing.
    if (test) test->setVisible(false);
    if (other) other->setVisible(false);
    ConnectDeviceInfo* current = link()->getCurConnectDevice();
    const bool marked = current && current->deviceBDAddr == module->deviceBDAddr;
    if (name && marked) name->setTextColor(engine::Color4B(kMarked));
    if (engine::Node* icon = row->getChildByName("Image_icon")) icon->setVisible(!marked);
    if (engine::Node* icon = row->getChildByName("Image_icon_select")) icon->setVisible(marked);
    if (test && marked) test->setVisible(true);
}

// Compares pointers, so it finds only the very object that the row was built with. The row still
// belongs to the list.
engine::ui::Widget* NewWirelessCarAddNewDevice::rowOf(ConnectDeviceInfo* module) const {
    for (engine::ui::Widget* row : m_list->getItems())
        if (row->getUserObject() == module) return row;
    return nullptr;
}

void NewWirelessCarAddNewDevice::listSelected() {
    click();
    engine::ui::Widget* row = m_list->getItem(static_cast<std::size_t>(m_list->getCurSelectedIndex()));
    auto* module = dynamic_cast<ConnectDeviceInfo*>(row ? row->getUserObject() : nullptr);
    if (!module) return;
    ConnectDeviceInfo* current = link()->getCurConnectDevice();
    // A tap on the connected module changes nothing; any other module starts its configuration,
    // even while one is connected.
    if (current && current->deviceBDAddr == module->deviceBDAddr) return;
    scheduleConfigDevice(module);
}

// ----- losing the link and leaving

void NewWirelessCarAddNewDevice::deviceDisConnect() {
    // A changed address makes this loss an expected one, so it is told as a success. The flag is
    // cleared first, so that the next loss counts as a real one, and the timers are left running
    // on this path.
    if (m_modifyPending) {
        m_modifyPending = false;
        WirelessDialog::show(
            this, {"prompt", "tip_modify_address_success", "OK", ""}, [this]() { reScan(); }, nullptr,
            kNormalTipName, kDialogZ);
        return;
    }
    // No answer can arrive for the steps that were waiting, and the boxes removed next concern the
    // lost module.
    cancelAllTimers();
    removeChildByName(kUpdateOfferName);
    removeChildByName(kNormalTipName);
    auto* update =
        dynamic_cast<WirelessDeviceUpdateLayer*>(getChildByName(WirelessDeviceUpdateLayer::kSmallName));
    // An open update pop-up is asked first; when it answers true it deals with the loss itself and
    // no dialog follows here.
    if (update && update->disConnect()) return;
    const char* message = "tip_device_disconnect";
    // A finished update decides the message, so a loss that follows it is told as the update's
    // result and not as a disconnection. The flag serves once. Without it, an update still running
    // gives its own failure text, and otherwise the plain disconnection text stays.
    if (m_updateFinished) {
        message = m_updateSucceeded ? "tip_update_success" : "tip_update_fail";
        m_updateFinished = false;
    } else if (update) {
        if (update->getIsUpdating()) message = "tip_update_fail_2";
        update->removeFromParent();
    }
    WirelessDialog::show(
        this, {"prompt", message, "OK", ""},
        [this]() {
            m_tipLayer->setVisible(false);
            // With Bluetooth on, this empties the list at once through reScan, so the rows must be
            // filled afterwards with the modules that the link already knows.
            scheduleCheckBlueTooth();
            updateDianjiListView();
        },
        nullptr, nullptr, kDialogZ);
}

void NewWirelessCarAddNewDevice::keyBackPressed() {
    // Leaving is refused while a step shows the overlay or a box is open, so a running
    // configuration is not abandoned halfway.
    if (m_tipLayer->isVisible() || GlobalFunction::isHavePopLayer(this)) return;
    // The listeners and timers go before the scan stops and another pop-up opens, so that no late
    // event can start a step on a screen that is closing.
    getEventDispatcher()->removeEventListenersForTarget(this);
    cancelAllTimers();
    link()->stopScan();
    WirelessCarControlLayer* screen = WirelessCarControlLayer::s_pWirelessCarControlLayer;
    if (screen) {
        // With a module connected the control screen is ready to start; without one the user is
        // sent back to the automatic connection.
        if (link()->getCurConnectDevice()) {
            screen->showStartLayer();
        } else if (screen->openPopup) {
            // Cleared before the pop-up opens: with the flag unset, closing the automatic
            // connection through closeAutoConnect ends the mesh and goes to product selection
            // instead of only closing the pop-up.
            WirelessCarControlLayer::s_AutoConnectBtnIn = false;
            screen->openPopup(screen, WirelessCarControlLayer::kAutoConnectTag, false);
        }
    }
    // The back button pressed is our own child: we go at the end of the frame.
    retain();
    removeFromParent();
    autorelease();
}
