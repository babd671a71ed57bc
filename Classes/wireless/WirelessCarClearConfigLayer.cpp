/*
 * Lists the modules found in a mesh, links to the one picked, asks whether it holds a
 * configuration and then orders it out of the mesh. The content stays hidden until the help
 * closes; setRootNodeVisible then starts the Bluetooth check, which leads to the scan. From there
 * mesh events and keyed timers drive the steps, and a query's pending timer also marks that its
 * answer is still expected. m_selected remembers the picked module, m_clearing tells an expected
 * loss of link from an unexpected one, and m_cleared keeps finished modules out of later lists.
 * The overlay shows progress and, unless the second back button is visible, holds the back key.
 */
#include "wireless/WirelessCarClearConfigLayer.h"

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
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/PopupRootFit.h"
#include "wireless/WirelessCarClearConfigHelpLayer.h"
#include "wireless/WirelessCarControlLayer.h"
#include "wireless/WirelessDialog.h"
#include "wireless/ButtonTitleFit.h"

namespace {

constexpr const char* kClick = "wirelwss_btn_click.wav";
constexpr const char* kBlueOffName = "blueOff";
// Stacking order inside the pop-up: the tip overlay at 5, the second back button above it at 10,
// dialogs at 900 and the Bluetooth notice on top at 9999.
constexpr int kDialogZ = 900;
constexpr int kBlueOffZ = 9999;
constexpr int kTipZ = 5;
constexpr int kSecondBackZ = 10;
constexpr float kFindDelay = 0.5f;
constexpr float kLostDelay = 0.25f;
constexpr float kShowTipDelay = 0.2f;
constexpr float kNameWidth = 310.0f;
constexpr float kTitleWidth = 200.0f;
const engine::Color3B kMarked(218, 75, 56);

// Gives null for a null parent, an absent child or a child of another type, so lookups can be
// chained and checked once at the end.
template <typename T>
T* named(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

WirelessBlueService* link() { return WirelessBlueService::getInstance(); }
std::string textOf(const char* key) { return CultrureService::getInstance()->getString(key); }
void click() { AudioCache::getInstance()->playEffect(kClick); }

}  // namespace

// Returned by reference so that other code can assign the factory. It is empty until then, and
// openFirstGenerationPopup tests for that.
std::function<engine::Node*(int)>& WirelessCarClearConfigLayer::makeFirstGenerationPopup() {
    static std::function<engine::Node*(int)> hook;
    return hook;
}

// After success m_root, m_list, m_rowModel and m_tipLayer are set, and the other methods use them
// unchecked. The buttons and the not-found text are optional and may be null, so each use of them
// needs a test.
bool WirelessCarClearConfigLayer::init() {
    if (!PopupBaseLayer::init()) return false;
    m_root = engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (!m_root) {
        engine::log("WirelessCarClearConfigLayer: layout %s could not be loaded", kLayout);
        return false;
    }
    m_root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(m_root);
    // setRootNodeVisible takes this hidden state as the sign that the search has not been started
    // yet.
    m_root->setVisible(false);

    auto* back = named<engine::ui::Button>(m_root, "Button_back");
    if (back) {
        // Copied before it carries a handler: a copy cannot share one.
        m_secondBack = dynamic_cast<engine::ui::Button*>(back->clone());
        auto leave = [this](engine::Ref* sender) { btnBackCallback(sender); };
        back->addClickEventListener(leave);
        if (m_secondBack) {
            m_secondBack->addClickEventListener(leave);
            m_secondBack->setVisible(false);
            addChild(m_secondBack, kSecondBackZ);
        }
    }
    if (auto* fix = named<engine::ui::Button>(m_root, "Button_fix"))
        fix->addClickEventListener([this](engine::Ref* sender) { btnHelpCallback(sender); });
    if (auto* title = named<engine::ui::Text>(m_root, "Text_title"))
        title->setString(textOf("title_clear_config"));
    engine::Node* motor = m_root->getChildByName("Panel_frame");
    motor = motor ? motor->getChildByName("Panel_motor") : nullptr;
    m_notFound = named<engine::ui::Text>(motor, "Text_3");
    if (m_notFound) {
        m_notFound->setString(textOf("auto_config_notfindDevice_title"));
        m_notFound->setVisible(false);
    }
    m_list = named<engine::ui::ListView>(motor, "ListView_device");
    // The list must come with at least one item, as its first one is the pattern for all rows.
    if (!m_list || m_list->getItems().empty()) {
        engine::log("WirelessCarClearConfigLayer: layout %s lacks its device list", kLayout);
        return false;
    }
    // Cloned before the list is emptied, which takes the original out.
    m_rowModel = static_cast<engine::ui::Widget*>(m_list->getItem(0)->clone());
    if (!m_rowModel) return false;
    m_list->removeAllItems();
    m_list->setScrollBarOpacity(0);

    m_tipLayer = BlueConnectTipLayer::create();
    if (!m_tipLayer) return false;
    m_tipLayer->setVisible(false);
    addChild(m_tipLayer, kTipZ);
    addCustomEvent();
    adaptUI();
    return true;
}

void WirelessCarClearConfigLayer::btnBackCallback(engine::Ref*) {
    click();
    keyBackPressed();
}

void WirelessCarClearConfigLayer::btnHelpCallback(engine::Ref*) {
    click();
    if (WirelessCarClearConfigHelpLayer* help = WirelessCarClearConfigHelpLayer::create()) {
        // The tag lets keyBackPressed see that this help is open and ignore the key.
        help->setTag(kHelpTag);
        addChild(help);
    }
}

void WirelessCarClearConfigLayer::adaptUI() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    wirelessui::fitPopupRoot(m_root, {"Panel_bg", "Image_bg"});
    engine::Node* back = m_root->getChildByName("Button_back");
    wirelessui::placeInCorner(back, wirelessui::Corner::TopLeft, true);
    if (m_secondBack && back) {
        // Over the first back button exactly, above the tip overlay.
        const engine::Vec2 scale = adapt->getTrueScale(back);
        m_secondBack->setScale(scale.x, scale.y);
        // The two buttons have different parents, so the position goes through world space into
        // this layer's space. This must follow placeInCorner, which moves the original.
        m_secondBack->setPosition(
            convertToNodeSpace(back->getParent()->convertToWorldSpace(back->getPosition())));
    }
    engine::Node* fix = m_root->getChildByName("Button_fix");
    if (fix) {
        wirelessui::placeInCorner(fix, wirelessui::Corner::TopRight, true);
        // Button and title are both children of m_root, so the height can be copied directly once
        // the button has its final place.
        if (engine::Node* title = m_root->getChildByName("Text_title"))
            title->setPositionY(fix->getPositionY());
    }
}

void WirelessCarClearConfigLayer::addCustomEvent() {
    auto* dispatcher = getEventDispatcher();
    auto listen = [this, dispatcher](const char* name, const std::function<void(void*)>& act) {
        auto* listener = engine::EventListenerCustom::create(
            name, [act](engine::EventCustom* event) { act(event->getUserData()); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    };
    for (const char* event : {meshevent::kFindDianJi, meshevent::kFindDuoJi}) {
        // Comparing pointers is enough here, as event is itself one of the two constants in the
        // loop.
        const char* timer = event == meshevent::kFindDianJi ? kFindMotorTimer : kFindServoTimer;
        listen(event, [this, timer](void*) {
            // Sightings within half a second share one rebuild. A pending timer is not pushed
            // back, so a steady stream of them still refreshes the list.
            if (!isScheduled(timer))
                scheduleOnce([this](float) { updateDeviceListView(); }, kFindDelay, timer);
        });
    }
    listen(meshevent::kNormalConnectSuccess, [this](void*) {
        scheduleOnce(
            [this](float) {
                connectSuccess();
                updateDeviceListView();
            },
            kFindDelay, kConnectedTimer);
    });
    listen(meshevent::kSendIsMesh, [this](void* data) {
        // An answer counts only while its query is open; a late or unasked one is dropped, as is
        // one without data.
        if (!data || !isScheduled(kMeshStateTimer)) return;
        unschedule(kMeshStateTimer);
        if (*static_cast<const int*>(data) == kHoldsConfiguration) {
            scheduleGetMeshInfo();
            return;
        }
        // Any other value means there is nothing to clear. The state is stored before the list is
        // rebuilt, so that the row shows it.
        if (ConnectDeviceInfo* current = link()->getCurConnectDevice())
            current->deviceState = kNoConfiguration;
        removeSelf();
        // The notice takes the key of a pending list rebuild, and rebuilds the list itself.
        unschedule(kFindServoTimer);
        scheduleOnce(
            [this](float) {
                updateDeviceListView();
                WirelessDialog::show(
                    this, {"prompt", "not_need_clear", "OK", ""},
                    [this]() {
                        // The row is removed and the module remembered as done, and only then is
                        // the link dropped.
                        listViewDeleteData();
                        link()->disconnect(true);
                    },
                    nullptr, nullptr, kDialogZ);
            },
            kFindDelay, kFindServoTimer);
    });
    listen(meshevent::kSendMeshState, [this](void* data) {
        if (!data || !isScheduled(kMeshInfoTimer)) return;
        unschedule(kMeshInfoTimer);
        // Copied out now because the callback runs later, when the event's data may be gone.
        const int value = *static_cast<const int*>(data);
        scheduleOnce(
            [this, value](float) {
                if (ConnectDeviceInfo* current = link()->getCurConnectDevice())
                    current->deviceState = value == 1 ? kConfigurationWithInfo : kConfigurationWithoutInfo;
                // removeSelf comes first because outOfMesh may start clearing at once, and its
                // showTip then cancels the hide step queued here. The other way round, the
                // clearing text would be replaced and hidden.
                removeSelf();
                outOfMesh();
            },
            kShowTipDelay, kShowTipTimer);
    });
    listen(meshevent::kDeviceDisconnect, [this](void*) { linkLost(); });
}

// The help opens by itself after the transition, and closing it is what reveals the content and
// starts the search.
void WirelessCarClearConfigLayer::onEnterTransitionDidFinish() {
    PopupBaseLayer::onEnterTransitionDidFinish();
    scheduleOnce(
        [this](float) {
            if (WirelessCarClearConfigHelpLayer* help = WirelessCarClearConfigHelpLayer::create())
                addChild(help);
        },
        kHelpDelay, kEnterTimer);
}

void WirelessCarClearConfigLayer::setRootNodeVisible() {
    // Only the first call acts, so closing a help opened later from the button does not drop the
    // link or restart the scan.
    if (m_root->isVisible()) return;
    m_root->setVisible(true);
    if (link()->getCurConnectDevice()) link()->disconnect(true);
    scheduleCheckBlueTooth();
}

// Stopping the overlay's actions cancels any step queued by afterTip. Otherwise a hide step
// belonging to an earlier text could close the overlay under the new one.
void WirelessCarClearConfigLayer::showTip(const std::string& text) {
    m_tipLayer->stopAllActions();
    m_tipLayer->setVisible(true);
    m_tipLayer->setTipString(text);
}

// The step runs as an action of the overlay itself, which is why the next showTip can cancel it.
// Calling afterTip alone cancels nothing.
void WirelessCarClearConfigLayer::afterTip(const std::function<void()>& fn) {
    m_tipLayer->runAction(
        engine::Sequence::create(engine::DelayTime::create(kTipSeconds), engine::CallFunc::create(fn)));
}

// Takes every timer key from a list kept by hand, so a new key has to be added here to be
// cancelled on leaving.
void WirelessCarClearConfigLayer::cancelAllTimers() {
    for (const char* key :
         {kEnterTimer, kBlueTimer, kScanTimer, kFindMotorTimer, kFindServoTimer, kConnectedTimer,
          kConnectTimer, kMeshStateTimer, kMeshInfoTimer, kShowTipTimer, kClearTimer, kLostTimer})
        unschedule(key);
}

// ----- Bluetooth, scan and list

void WirelessCarClearConfigLayer::scheduleCheckBlueTooth() {
    if (link()->isBlueOn()) {
        removeChildByName(kBlueOffName);
        unschedule(kBlueTimer);
        scheduleScanDevice();
        return;
    }
    if (!isScheduled(kBlueTimer)) schedule([this](float) { scheduleCheckBlueTooth(); }, 1.0f, kBlueTimer);
    if (getChildByName(kBlueOffName)) return;
    WirelessDialog::show(
        this, {"", "bluetooth_off", "OK", ""},
        [this]() {
            // Removed first, so that the check below finds no notice and can show a new one if
            // Bluetooth is still off.
            removeChildByName(kBlueOffName);
            scheduleCheckBlueTooth();
        },
        nullptr, kBlueOffName, kBlueOffZ);
}

// Runs a scan in two phases under one timer that ticks about once a second. A call during a scan
// stops it and begins again from zero.
void WirelessCarClearConfigLayer::scheduleScanDevice() {
    if (isScheduled(kScanTimer)) {
        link()->stopScan();
        unschedule(kScanTimer);
    }
    if (m_notFound) m_notFound->setVisible(false);
    // Makes leaving possible during the scan, as keyBackPressed accepts the key under a visible
    // overlay only if this button shows too.
    if (m_secondBack) m_secondBack->setVisible(true);
    m_scanSeconds = 0.0f;
    m_firstPhase = true;
    auto countdown = [this]() {
        char text[256];
        // The cast drops the fraction, so 2.9 seconds left are shown as 2S.
        std::snprintf(text, sizeof text, "%s%d%s", textOf("tip_scan_device").c_str(),
                      static_cast<int>(kScanSeconds - m_scanSeconds), "S");
        return std::string(text);
    };
    showTip(countdown());
    link()->startScan("", true);
    schedule(
        [this, countdown](float dt) {
            m_scanSeconds += dt;
            m_tipLayer->setTipString(countdown());
            // At the end the overlay and its back button go together, and the not-found text
            // appears only if the list is empty.
            if (m_scanSeconds >= kScanSeconds) {
                unschedule(kScanTimer);
                link()->stopScan();
                m_tipLayer->setVisible(false);
                if (m_secondBack) m_secondBack->setVisible(false);
                if (m_notFound) m_notFound->setVisible(m_list->getItems().empty());
                return;
            }
            // The flag makes the switch to the second phase happen once, although the condition on
            // the time stays true for the later ticks.
            if (m_scanSeconds > kFirstPhaseSeconds && m_firstPhase) {
                m_firstPhase = false;
                link()->stopScan();
                link()->startScan("", false);
            }
        },
        1.0f, kScanTimer);
}

// Compares Bluetooth addresses rather than pointers, so a different record of the same module is
// recognised too.
bool WirelessCarClearConfigLayer::isCleared(const ConnectDeviceInfo* module) const {
    for (const auto& cleared : m_cleared)
        if (cleared->deviceBDAddr == module->deviceBDAddr) return true;
    return false;
}

// Rebuilds all rows from the link's two lists, DianJi modules before DuoJi ones, leaving out those
// already cleared. Rows have no state of their own that needs saving; everything shown is read
// again from the module.
void WirelessCarClearConfigLayer::updateDeviceListView() {
    m_list->removeAllItems();
    std::vector<ConnectDeviceInfo*> candidates = link()->getInMeshDeviceDianJiVec();
    for (ConnectDeviceInfo* servo : link()->getInMeshDeviceDuoJiVec()) candidates.push_back(servo);
    for (ConnectDeviceInfo* module : candidates) {
        if (isCleared(module)) continue;
        auto* row = static_cast<engine::ui::Widget*>(m_rowModel->clone());
        if (!row) continue;
        // updateItem and listViewDeleteData find the row's module through this object, so it must
        // be set before either is called.
        row->setUserObject(module);
        if (auto* button = named<engine::ui::Button>(row, "Button_sure")) {
            button->setTag(module->dstAddr);
            // The handler holds its own reference, so the module stays alive for a press even if
            // the link has emptied its lists.
            engine::RefPtr<ConnectDeviceInfo> kept(module);
            button->addClickEventListener([this, kept](engine::Ref*) {
                click();
                rowPressed(kept.get());
            });
        }
        m_list->pushBackCustomItem(row);
        updateItem(row);
    }
    if (m_notFound) m_notFound->setVisible(m_list->getItems().empty());
}

// Fills in name, button and icons of one row from its module. A row without a module is left
// untouched, and parts the layout lacks are skipped.
void WirelessCarClearConfigLayer::updateItem(engine::ui::Widget* row) {
    auto* module = dynamic_cast<ConnectDeviceInfo*>(row ? row->getUserObject() : nullptr);
    if (!module) return;
    // The number is stored under the module's Bluetooth address and is 0 if none was saved.
    const int number = engine::UserDefault::getInstance()->getIntegerForKey(module->deviceBDAddr.c_str(), 0);
    auto* name = named<engine::ui::Text>(row, "Text_name");
    auto* button = named<engine::ui::Button>(row, "Button_sure");
    engine::Node* icon = row->getChildByName("Image_icon");
    engine::Node* iconSelected = row->getChildByName("Image_icon_select");
    if (name) {
        char text[256];
        std::snprintf(text, sizeof text, "%s%d-%s",
                      textOf(module->getDeviceType() == 1 ? "test_motor" : "test_rudder_small").c_str(),
                      number, module->deviceStateToString().c_str());
        name->setString(text);
        name->setTextColor(engine::Color4B(255, 255, 255, 255));
        const float width = name->getContentSize().width;
        // A name wider than 310 shrinks to fit, for example 620 wide to a scale of 0.5; a shorter
        // one keeps its full size. The scale must be set before the bounding box is read below, as
        // the box includes it.
        name->setScale(width > kNameWidth ? kNameWidth / width : 1.0f);
        if (button && icon) {
            // The space between the icon's right edge and the name is repeated between name and
            // button. With the icon at 50 and 60 wide and the name at 100, the gap is 20; a name
            // 200 wide and a button 80 wide then put the button at 100 + 200 + 20 + 40 = 360.
            const float gap =
                name->getPositionX() - (icon->getPositionX() + icon->getContentSize().width / 2.0f);
            button->setPositionX(name->getPositionX() + name->getBoundingBox().size.width + gap +
                                 button->getContentSize().width / 2.0f);
        }
    }
    if (button) ButtonTitleFit::fit(button, textOf("title_clear_config"), kTitleWidth);
    ConnectDeviceInfo* current = link()->getCurConnectDevice();
    bool marked = false;
    if (current) {
        // In the state without info the linked module is matched by Bluetooth address. Otherwise
        // the mesh addresses decide, compared in their low 16 bits, so that 49153 and -16383 count
        // as equal. With no link, no row is marked.
        marked =
            current->deviceState == kConfigurationWithoutInfo
                ? current->deviceBDAddr == module->deviceBDAddr
                : static_cast<std::int16_t>(current->dstAddr) == static_cast<std::int16_t>(module->dstAddr);
    }
    if (icon) icon->setVisible(!marked);
    if (iconSelected) iconSelected->setVisible(marked);
    if (marked) {
        if (name) name->setTextColor(engine::Color4B(kMarked));
        if (button) button->setVisible(true);
    }
}

// ----- picking, connecting and the two queries

void WirelessCarClearConfigLayer::rowPressed(ConnectDeviceInfo* module) {
    ConnectDeviceInfo* current = link()->getCurConnectDevice();
    if (current && current->deviceBDAddr != module->deviceBDAddr) {
        m_selected = module;
        link()->disconnect(true);
        connectDevice(module);
        return;
    }
    if (current) {
        m_selected = module;
        outOfMesh();
        return;
    }
    connectDevice(module);
    m_selected = module;
}

void WirelessCarClearConfigLayer::connectDevice(ConnectDeviceInfo* module) {
    // With this button hidden and the overlay up, keyBackPressed ignores the key for as long as
    // the attempt shows.
    if (m_secondBack) m_secondBack->setVisible(false);
    if (link()->getCurConnectDevice()) link()->disconnect(true);
    // A pending timeout means an attempt is running, and no second one is started beside it.
    if (isScheduled(kConnectTimer)) return;
    link()->connect(module);
    showTip(textOf("Connecting device"));
    scheduleOnce(
        [this](float) {
            // Sets the text directly, as the overlay is already showing, and then queues its
            // hiding.
            m_tipLayer->setTipString(textOf("tip_connect_fail"));
            afterTip([this]() { m_tipLayer->setVisible(false); });
        },
        kStepSeconds, kConnectTimer);
}

void WirelessCarClearConfigLayer::connectSuccess() {
    // Stops the timeout, which would otherwise replace the success text with the failure one. The
    // mesh query waits until that text has been shown.
    unschedule(kConnectTimer);
    showTip(textOf("tip_connect_success"));
    afterTip([this]() { scheduleCheckMeshState(); });
}

// Asks the module whether it is in a mesh. The timer is both the limit and the sign that an answer
// is awaited, so the listener ignores answers once it has fired or been cancelled.
void WirelessCarClearConfigLayer::scheduleCheckMeshState() {
    unschedule(kMeshStateTimer);
    if (m_secondBack) m_secondBack->setVisible(false);
    link()->checkMeshState();
    showTip(textOf("check_mesh_state"));
    scheduleOnce(
        [this](float) {
            // Silence is treated as a configuration without info, which outOfMesh clears without
            // asking. If the link has gone meanwhile, only the overlay is closed.
            if (ConnectDeviceInfo* current = link()->getCurConnectDevice()) {
                current->deviceState = kConfigurationWithoutInfo;
                outOfMesh();
            }
            removeSelf();
        },
        kStepSeconds, kMeshStateTimer);
}

// The second query, sent only after the first answer was kHoldsConfiguration. Without a reply in
// time the module counts as configured without info, and clearing starts directly.
void WirelessCarClearConfigLayer::scheduleGetMeshInfo() {
    unschedule(kMeshInfoTimer);
    if (m_secondBack) m_secondBack->setVisible(false);
    link()->commandsgGetMeshInfo();
    showTip(textOf("check_mesh_state"));
    scheduleOnce(
        [this](float) {
            if (ConnectDeviceInfo* current = link()->getCurConnectDevice()) {
                current->deviceState = kConfigurationWithoutInfo;
                outOfMesh();
            }
        },
        kStepSeconds, kMeshInfoTimer);
}

// Ends the checking phase and later hides the overlay; the pop-up itself stays open. With both
// query timers cancelled, answers that still arrive are ignored.
void WirelessCarClearConfigLayer::removeSelf() {
    unschedule(kMeshStateTimer);
    unschedule(kMeshInfoTimer);
    showTip(textOf("check_mesh_state_end"));
    afterTip([this]() { m_tipLayer->setVisible(false); });
}

// Decides whether clearing needs consent: a module without info is cleared at once, while any
// other state asks first and does nothing on Cancel. The state must therefore be stored before
// this is called.
void WirelessCarClearConfigLayer::outOfMesh() {
    ConnectDeviceInfo* current = link()->getCurConnectDevice();
    if (!current) return;
    if (current->deviceState == kConfigurationWithoutInfo) {
        scheduleClearConfig();
        return;
    }
    WirelessDialog::show(
        this, {"", "title_device_not_need_unlock", "OK", "Cancel"}, [this]() { scheduleClearConfig(); },
        nullptr, nullptr, kDialogZ);
}

void WirelessCarClearConfigLayer::scheduleClearConfig() {
    unschedule(kClearTimer);
    if (m_secondBack) m_secondBack->setVisible(false);
    showTip(textOf("tip_device_out_mesh_tip"));
    // Set before the command goes out, so that linkLost takes the following drop as the result of
    // clearing.
    m_clearing = true;
    link()->commandDeviceOutMesh(true);
    // If the link is still up after the wait, it is dropped from this side, with false where the
    // other drops in this class pass true.
    scheduleOnce([](float) { link()->disconnect(false); }, kStepSeconds, kClearTimer);
}

// Handles both kinds of loss after a short delay: the end of a clearing, or an unexpected drop,
// which starts a new scan. The clearing timer is cancelled at once, since the link it would drop
// is already gone.
void WirelessCarClearConfigLayer::linkLost() {
    if (m_clearing) unschedule(kClearTimer);
    scheduleOnce(
        [this](float) {
            if (m_clearing) {
                WirelessDialog::show(this, {"prompt", "reset_device_success", "OK", ""}, nullptr, nullptr,
                                     nullptr, kDialogZ);
                // Reset here so that the next loss is not taken for another success.
                m_clearing = false;
                showTip(textOf("tip_device_out_mesh_complete"));
                afterTip([this]() {
                    m_tipLayer->setVisible(false);
                    listViewDeleteData();
                });
                return;
            }
            scheduleScanDevice();
            updateDeviceListView();
            WirelessDialog::show(this, {"prompt", "tip_device_disconnect", "OK", ""}, nullptr, nullptr,
                                 nullptr, kDialogZ);
        },
        kLostDelay, kLostTimer);
}

// Removes the picked module's row and records the module in m_cleared, so that a rebuild leaves it
// out even while the link still lists it. The record is made even if the row is not found, and a
// second call without a new pick does nothing.
void WirelessCarClearConfigLayer::listViewDeleteData() {
    if (!m_selected) return;
    for (std::size_t i = 0; i < m_list->getItems().size(); ++i) {
        if (m_list->getItems()[i]->getUserObject() == m_selected.get()) {
            m_list->removeItem(i);
            break;
        }
    }
    m_cleared.push_back(m_selected);
    m_selected = nullptr;
}

// ----- leaving

int WirelessCarClearConfigLayer::leavingTag() const {
    if (link()->getInMeshDeviceVec().empty()) return WirelessCarControlLayer::kAutoConfigTag;
    if (m_fromAutoConnect) return WirelessCarControlLayer::kAutoConnectTag;
    if (m_fromAutoConfig) return WirelessCarControlLayer::kAutoConfigTag;
    if (m_fromMotorList) return WirelessCarControlLayer::kAddDeviceTag;
    return WirelessCarControlLayer::kServoListTag;
}

// Returns null and adds nothing if there is no control screen, no factory is installed or the
// factory makes no pop-up. The tag both selects the pop-up and is set on it, so it can be found on
// the screen again.
engine::Node* WirelessCarClearConfigLayer::openFirstGenerationPopup(int tag) {
    WirelessCarControlLayer* screen = WirelessCarControlLayer::s_pWirelessCarControlLayer;
    if (!screen || !makeFirstGenerationPopup()) return nullptr;
    engine::Node* popup = makeFirstGenerationPopup()(tag);
    if (!popup) return nullptr;
    popup->setTag(tag);
    screen->addChild(popup, WirelessCarControlLayer::kPopupZ);
    return popup;
}

void WirelessCarClearConfigLayer::keyBackPressed() {
    if (dynamic_cast<WirelessCarClearConfigHelpLayer*>(getChildByTag(kHelpTag))) return;
    // The key is refused while connecting, querying or clearing, when the second back button is
    // hidden, but accepted during a scan, when it is visible.
    if (m_tipLayer->isVisible() && !(m_secondBack && m_secondBack->isVisible())) return;
    if (GlobalFunction::isHavePopLayer(this)) return;
    // Listeners and timers go before the next pop-up opens, so that no late event or timer acts on
    // a layer that is leaving.
    getEventDispatcher()->removeEventListenersForTarget(this);
    cancelAllTimers();
    openFirstGenerationPopup(leavingTag());
    // Removal may release the last reference while one of this layer's own button handlers is
    // still running. The extra reference keeps it alive through that, and autorelease gives it
    // back later.
    retain();
    removeFromParent();
    autorelease();
}
