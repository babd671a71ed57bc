// The connection screen's frame: building, layout, buttons, dialogs, lists and their items.
#include "wireless/WirelessBlueConnectLayer.h"

#include <cstdint>
#include <cstdio>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/WirelessCarBluetoothHelpLayer.h"
#include "wireless/PopupRootFit.h"

namespace {

// updateItem() sets names in kPlain, or kMarked for the linked module; updateListViewBtn() uses
// kPlain and kPicked.
const engine::Color4B kPlain(255, 255, 255, 255);
const engine::Color4B kMarked(218, 75, 56, 255);
const engine::Color4B kPicked(255, 0, 0, 255);

// Null for a missing parent, a missing child or a child of another type, so lookups can be nested
// and one check on the result covers them all.
template <typename T>
T* named(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

std::string textOf(const char* key) { return CultrureService::getInstance()->getString(key); }

void click() { AudioCache::getInstance()->playEffect(WirelessBlueConnectLayer::kClickSound); }

WirelessBlueService* link() { return WirelessBlueService::getInstance(); }

engine::ActionInstant* retained(const std::function<void()>& fn) {
    engine::CallFunc* action = engine::CallFunc::create(fn);
    return action;
}

// The linked module of a row: in a foreign mesh by its Bluetooth address, else by its unicast.
bool isCurrent(const ConnectDeviceInfo* module) {
    const ConnectDeviceInfo* current = link()->getCurConnectDevice();
    if (!current || !module) return false;
    if (current->deviceState == 3) return current->deviceBDAddr == module->deviceBDAddr;
    // Only the low 16 bits are compared, so an address kept as -1 equals one kept as 65535.
    return static_cast<std::uint16_t>(current->dstAddr) == static_cast<std::uint16_t>(module->dstAddr);
}

}  // namespace

engine::Scene* WirelessBlueConnectLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (WirelessBlueConnectLayer* layer = create()) scene->addChild(layer);
    return scene;
}

// Gives back the references buildList() took on the two row templates, which have no parent to
// free them.
WirelessBlueConnectLayer::~WirelessBlueConnectLayer() {
    if (mServoModel) mServoModel->release();
    if (mMotorModel) mMotorModel->release();
}

// Builds from back to front and lays out last, because adaptUI() uses the panel pointers looked up
// here and skips null ones. A missing background, text, button or panel is tolerated; only a
// failing base init() makes this return false.
bool WirelessBlueConnectLayer::init() {
    if (!engine::Layer::init()) return false;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    if (engine::Sprite* background =
            engine::Sprite::create(config->fullPathForSkin("bg_onlyblackscene.png"))) {
        background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        background->setPosition(origin + engine::Vec2(visible.width / 2.0f, visible.height / 2.0f));
        addChild(background);
        AdaptUIManager::getInstance()->setFillScreen(background);
    }
    mRootNode = engine::LayoutLoader::createNode(config->fullPathForSkin(kLayout));
    if (!mRootNode) {
        engine::log("WirelessBlueConnectLayer: layout %s could not be loaded", kLayout);
        // The empty node stands in for the layout, so the lookups below find nothing and are
        // skipped instead of working on null.
        mRootNode = engine::Node::create();
    }
    addChild(mRootNode);
    buildButtons();

    if (auto* title = named<engine::ui::Text>(mRootNode, "Text_title"))
        title->setString(textOf("blueconnect"));
    if (auto* tip = named<engine::ui::Text>(mRootNode, "Text_tip"))
        tip->setString(textOf("tip_howto_connect"));
    engine::Node* frame = mRootNode->getChildByName("Panel_frame");
    if (auto* t = named<engine::ui::Text>(named<engine::Node>(frame, "Panel_rudder"), "Text_title"))
        t->setString(textOf("test_rudder_small"));
    if (auto* t = named<engine::ui::Text>(named<engine::Node>(frame, "Panel_motor"), "Text_title"))
        t->setString(textOf("test_motor"));
    buildList("Panel_rudder", mServoListView, mServoModel);
    buildList("Panel_motor", mMotorListView, mMotorModel);

    if (auto* mode = named<engine::ui::Text>(mRootNode, "Text_testMode")) {
        mode->setString(textOf(mIsMeshMode ? kMeshModeText : kNormalModeText));
        mode->setVisible(false);
        mode->setTouchEnabled(true);
        mode->addClickEventListener([this](engine::Ref*) { toggleTestMode(); });
    }
    mTipPanel = named<engine::ui::Layout>(mRootNode, "panel_tip");
    mTipText = named<engine::ui::Text>(mTipPanel, "Text_tip");
    if (mTipPanel) mTipPanel->setVisible(false);
    mAutoConnectPanel = named<engine::ui::Layout>(mRootNode, "panel_auto_connect_layer");
    if (mAutoConnectPanel) mAutoConnectPanel->setVisible(false);

    addCustomEvenet();
    emptyLists();

    if (auto* scan = named<engine::ui::Button>(mAutoConnectPanel, "Button_scan"))
        scan->addClickEventListener([this](engine::Ref*) {
            click();
            startAutoConnect();
            setAutoBtnVisible(false);
        });
    if (auto* add = named<engine::ui::Button>(mAutoConnectPanel, "Button_add_new_device"))
        add->addClickEventListener([this](engine::Ref*) {
            click();
            // Needs no check: the button was found inside this panel.
            mAutoConnectPanel->setVisible(false);
            link()->setIsAutoFalse();
        });
    setAutoBtnVisible(false);

    mConnectModePanel = named<engine::ui::Layout>(mRootNode, "panel_select_connect_mode");
    if (mConnectModePanel) mConnectModePanel->setVisible(false);
    if (auto* scan = named<engine::ui::Button>(mConnectModePanel, "Button_scan"))
        scan->addClickEventListener([this](engine::Ref*) {
            click();
            startAutoConnect();
            // The button belongs to the other panel, so this one may be missing and is checked.
            if (mAutoConnectPanel) mAutoConnectPanel->setVisible(true);
            setAutoBtnVisible(false);
            mConnectModePanel->setVisible(false);
        });
    if (auto* manual = named<engine::ui::Button>(mConnectModePanel, "Button_add_new_device"))
        manual->addClickEventListener([this](engine::Ref*) {
            engine::log("WirelessBlueConnectLayer: manual connection chosen");
            mConnectModePanel->setVisible(false);
            click();
            link()->setIsAutoFalse();
        });
    adaptUI();
    return true;
}

// Attaches the handlers from a table and skips a button the layout lacks. The actions run on the
// tap and see the link as it is then: Button_unlock_self asks for dialog 2 with a module linked
// and dialog 3 without one.
void WirelessBlueConnectLayer::buildButtons() {
    struct Row {
        const char* name;
        const char* titleKey;  // null keeps the layout's title
        bool sound;
        std::function<void()> act;
    };
    const Row rows[] = {
        {"Button_back", nullptr, true, [this]() { checkTip(); }},
        {"Button_help", nullptr, true,
         [this]() {
             if (WirelessCarBluetoothHelpLayer* help = WirelessCarBluetoothHelpLayer::create())
                 addChild(help);
         }},
        {"Button_refresh", "disConnect_refresh", true, []() { link()->disconnect(false); }},
        {"Button_complete", "complete_connect", true, [this]() { checkTip(); }},
        {"Button_clear", nullptr, true, [this]() { showDialog(1); }},
        {"Button_unlock_self", "out_mesh", true,
         [this]() { showDialog(link()->getCurConnectDevice() ? 2 : 3); }},
        {"Button_refresh_0", "refresh", false,
         [this]() {
             // Emptied first, so rows left from the last scan are not taken for finds of this one;
             // checkisHaveDevice() goes by the rows too.
             emptyLists();
             startScanSchedule(true, kScanPhase);
         }},
        {"Button_unlock_all", nullptr, true, [this]() { showDialog(4); }},
    };
    for (const Row& row : rows) {
        auto* button = named<engine::ui::Button>(mRootNode, row.name);
        if (!button) continue;
        if (row.titleKey) button->setTitleText(textOf(row.titleKey));
        const bool sound = row.sound;
        // Copied out of the row, because the table is a local that is gone by the time a tap
        // arrives.
        std::function<void()> act = row.act;
        button->addClickEventListener([sound, act](engine::Ref*) {
            if (sound) click();
            act();
        });
    }
    if (engine::Node* b = mRootNode->getChildByName("Button_clear")) b->setVisible(true);
    if (engine::Node* b = mRootNode->getChildByName("Button_unlock_all")) b->setVisible(true);
    if (engine::Node* b = mRootNode->getChildByName("Button_unlock_self")) b->setVisible(false);
}

// Sets two of the caller's members through the references: the list view, and a template row
// cloned from the layout's first item before the list is emptied. With no item in the layout the
// template is not set, and rebuild() adds no rows while it is null.
void WirelessBlueConnectLayer::buildList(const char* panel, engine::ui::ListView*& list,
                                         engine::ui::Widget*& model) {
    engine::Node* holder = named<engine::Node>(mRootNode->getChildByName("Panel_frame"), panel);
    list = named<engine::ui::ListView>(holder, "ListView_device");
    if (!list) return;
    if (!list->getItems().empty()) {
        model = dynamic_cast<engine::ui::Widget*>(list->getItem(0)->clone());
        // The clone has no parent to hold it, so this reference keeps it alive until the
        // destructor releases it.
        if (model) model->retain();
    }
    list->removeAllItems();
    engine::ui::ListView* self = list;
    list->addEventListener([this, self](engine::Ref*, engine::ui::ListView::EventType type) {
        if (type == engine::ui::ListView::EventType::ON_SELECTED_ITEM_END) listSelected(self);
    });
}

void WirelessBlueConnectLayer::adaptUI() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setScaleScreenMin(mRootNode, true);
    // The halving multiplies the scale the fit has set, so the order matters: a fitted 0.9 becomes
    // 0.45.
    mRootNode->setScale(mRootNode->getScaleX() * 0.5f, mRootNode->getScaleY() * 0.5f);
    adapt->setToScreenCentor(mRootNode);
    wirelessui::placeInCorner(mRootNode->getChildByName("Button_back"), wirelessui::Corner::TopLeft, true);
    engine::Node* help = mRootNode->getChildByName("Button_help");
    wirelessui::placeInCorner(help, wirelessui::Corner::TopRight, true);
    // Lines the title up with the help button, so it has to follow the button's placing above.
    if (engine::Node* title = mRootNode->getChildByName("Text_title"))
        if (help) title->setPositionY(help->getPositionY());
    for (engine::Node* panel :
         {static_cast<engine::Node*>(mTipPanel), static_cast<engine::Node*>(mAutoConnectPanel),
          static_cast<engine::Node*>(mConnectModePanel)})
        if (panel) adapt->setFillScreen(panel);
}

void WirelessBlueConnectLayer::toggleTestMode() {
    mIsMeshMode = !mIsMeshMode;
    if (auto* mode = named<engine::ui::Text>(mRootNode, "Text_testMode"))
        mode->setString(textOf(mIsMeshMode ? kMeshModeText : kNormalModeText));
    emptyLists();
}

void WirelessBlueConnectLayer::emptyLists() {
    if (mServoListView) mServoListView->removeAllItems();
    if (mMotorListView) mMotorListView->removeAllItems();
}

// An empty `onConfirm` becomes a null action, and cancelling never has an action of its own. In
// the calls from showDialog(), `kind` is 2 with a cancel text and 1 without. kDialogTag serves as
// both z-order and tag.
void WirelessBlueConnectLayer::dialog(const std::string& content, const std::string& confirm,
                                      const std::string& cancel, int kind,
                                      const std::function<void()>& onConfirm) {
    PopMenu* menu = PopMenu::create("", content, confirm, cancel, kind,
                                    onConfirm ? retained(onConfirm) : nullptr, nullptr);
    if (menu) addChild(menu, kDialogTag, kDialogTag);
}

// Maps a number to a text and to what confirming does: 1, 5 and 6 close the screen, 2 and 7 call
// deviceOutOfMesh(), 4 asks the service for the mesh information, and 3, 8 and 9 only inform.
// Another number shows nothing.
void WirelessBlueConnectLayer::showDialog(int number) {
    const std::string ok = textOf("OK");
    const std::string cancel = textOf("Cancel");
    // The same two steps as the end of checkTip(), put off here until the user confirms leaving.
    auto leave = [this]() {
        link()->stopScan();
        removeFromParent();
    };
    switch (number) {
        case 1:
            dialog(textOf(kClearText), ok, cancel, 2, [this]() { removeFromParent(); });
            break;
        case 2:
            dialog(textOf("tip_device_out_mesh"), ok, cancel, 2, [this]() { deviceOutOfMesh(); });
            break;
        case 3:
            dialog(textOf("tip_no_device_connect"), ok, "", 1, nullptr);
            break;
        case 4:
            dialog(textOf(kUnlockAllText), ok, cancel, 2, []() { link()->commandsgGetMeshInfo(); });
            break;
        case 5:
            dialog(textOf("tip_not_connect_device"), ok, cancel, 2, leave);
            break;
        case 6:
            dialog(textOf("tip_have_device_not_config"), ok, cancel, 2, leave);
            break;
        case 7:
            dialog(textOf("tip_need_jiebang"), ok, cancel, 2, [this]() { deviceOutOfMesh(); });
            break;
        case 8:
            dialog(textOf("tip_no_device_find"), ok, "", 1, nullptr);
            break;
        case 9:
            dialog(textOf("CustomJoystick_search_equip_fail"), ok, "", 1, nullptr);
            break;
        default:
            break;
    }
}

void WirelessBlueConnectLayer::updateDianjiListView() { rebuild(mMotorListView, mMotorModel, true); }

void WirelessBlueConnectLayer::updateDuojiListView() { rebuild(mServoListView, mServoModel, false); }

// Makes the rows anew from the service's modules, those of the in-mesh vector last: 2 modules from
// the first vector and 3 from the in-mesh one give rows 0-1 and 2-4. Without a template the list
// is left empty.
void WirelessBlueConnectLayer::rebuild(engine::ui::ListView* list, engine::ui::Widget* model, bool motors) {
    if (!list) return;
    list->removeAllItems();
    if (!model) return;
    WirelessBlueService* service = link();
    // A copy, so appending the in-mesh modules below does not lengthen the service's own vector.
    std::vector<ConnectDeviceInfo*> modules =
        motors ? service->getDeviceDianJiVec() : service->getDeviceDuoJiVec();
    for (ConnectDeviceInfo* m :
         motors ? service->getInMeshDeviceDianJiVec() : service->getInMeshDeviceDuoJiVec())
        modules.push_back(m);
    for (ConnectDeviceInfo* module : modules) {
        auto* item = dynamic_cast<engine::ui::Widget*>(model->clone());
        if (!item) continue;
        list->pushBackCustomItem(item);
        // Has to precede updateItem(), which reads the module back from the row; checkTip() does
        // so too.
        item->setUserObject(module);
        if (auto* test = named<engine::ui::Button>(item, "Button_sure")) {
            test->setTag(module->dstAddr);
            // The listener holds a reference, so a tap still finds the module after the service
            // has dropped it. The address is read at the tap, not when the row is built.
            engine::RefPtr<ConnectDeviceInfo> keep(module);
            test->addClickEventListener([this, keep, motors](engine::Ref*) {
                click();
                if (motors) {
                    dianjiTestBaoWen(keep->dstAddr);
                } else {
                    duojiTestBaoWen(keep->dstAddr);
                }
            });
        }
        updateItem(item);
    }
}

// Gives the row its plain look, then marks it if its module is the linked one, so it can run again
// on the same row after the link has moved. A row without a module is left alone.
void WirelessBlueConnectLayer::updateItem(engine::ui::Widget* item) {
    auto* module = dynamic_cast<ConnectDeviceInfo*>(item ? item->getUserObject() : nullptr);
    if (!module) return;
    auto* name = named<engine::ui::Text>(item, "Text_name");
    if (name) {
        const std::string kind = textOf(module->getDeviceType() == 1 ? "test_motor" : "test_rudder_small");
        // The number is stored under the module's Bluetooth address, and 0 is shown when there is
        // none. With the kind "Motor", number 3 and state text "idle", the name reads
        // "Motor3-idle".
        const int number =
            engine::UserDefault::getInstance()->getIntegerForKey(module->deviceBDAddr.c_str(), 0);
        char text[256];
        std::snprintf(text, sizeof text, "%s%d-%s", kind.c_str(), number,
                      module->deviceStateToString().c_str());
        name->setString(text);
        name->setTextColor(kPlain);
        const float width = name->getContentSize().width;
        // A text twice as wide as kNameWidth gets the scale 0.5; the content size ignores the
        // scale, so a later refresh measures the full text again.
        if (width > kNameWidth) name->setScale(kNameWidth / width);
    }
    auto* test = named<engine::ui::Button>(item, "Button_sure");
    if (test) {
        test->setTitleText(textOf("test_roll"));
        engine::Label* label = test->getTitleRenderer();
        const float width = label ? label->getContentSize().width : 0.0f;
        // Shrinks the font until the title takes about 90% of the button: at size 24, a title 200
        // wide on a button 100 wide gets 24 * 0.9 * 100 / 200 = 10.8.
        if (width > kButtonTitleWidth)
            test->setTitleFontSize(test->getTitleFontSize() * 0.9f * test->getContentSize().width / width);
        // Hidden first, so that only the linked module's row shows the test button.
        test->setVisible(false);
    }
    const bool current = isCurrent(module);
    if (current && name) name->setTextColor(kMarked);
    if (current && test) test->setVisible(true);
    if (engine::Node* icon = item->getChildByName("Image_icon")) icon->setVisible(!current);
    if (engine::Node* picked = item->getChildByName("Image_icon_select")) picked->setVisible(current);
}

// Moves the picked look from one row to another and keeps the new index in the caller's variable:
// with `picked` 2 and `index` 0, row 2 turns plain, `picked` becomes 0 and row 0 is marked. A
// negative index marks nothing, so it just clears the old pick.
void WirelessBlueConnectLayer::updateListViewBtn(int index, engine::ui::ListView* list, int& picked) {
    if (!list) return;
    const std::string plainIcon =
        ConfigDataManager::getInstance()->fullPathForSkin("Texture/WirelessCar/icon_btooth.png");
    const std::string pickedIcon = ConfigDataManager::getInstance()->fullPathForSkin("icon_ok_select.png");
    auto mark = [&](int at, bool on) {
        // The sign is tested before the cast, which would turn -1 into a huge index.
        engine::ui::Widget* item = at >= 0 ? list->getItem(static_cast<std::size_t>(at)) : nullptr;
        if (!item) return;
        if (engine::Node* sure = item->getChildByName("Button_sure")) sure->setVisible(on);
        if (auto* name = named<engine::ui::Text>(item, "Text_name"))
            name->setTextColor(on ? kPicked : kPlain);
        if (auto* icon = named<engine::ui::ImageView>(item, "Image_icon"))
            icon->loadTexture(on ? pickedIcon : plainIcon);
    };
    // Clearing comes first, so picking the same row again leaves it marked.
    mark(picked, false);
    picked = index;
    mark(index, true);
}

// Runs updateItem() over the rows already there; modules found or lost since then need
// updateDianjiListView() or updateDuojiListView().
void WirelessBlueConnectLayer::updateRSSI() {
    for (engine::ui::ListView* list : {mServoListView, mMotorListView})
        if (list)
            for (engine::ui::Widget* item : list->getItems()) updateItem(item);
}

void WirelessBlueConnectLayer::dianjiTestBaoWen(int address) { link()->dianjiTest(address); }

void WirelessBlueConnectLayer::duojiTestBaoWen(int address) { link()->duojiTest(address); }

// Below 15, or with a row in either list, mSearchTime is left as it is; when the dialog is due it
// restarts from 0, so the next one waits for another 15.
void WirelessBlueConnectLayer::checkisHaveDevice() {
    if (mSearchTime < 15.0f) return;
    if (!mServoListView || !mMotorListView) return;
    if (!mServoListView->getItems().empty() || !mMotorListView->getItems().empty()) return;
    mSearchTime = 0.0f;
    showDialog(9);
}

// Decides for Button_back and Button_complete whether the screen closes at once. No linked module
// brings dialog 5, a listed module in state 1 dialog 6, and both leave only on confirmation. The
// first such row ends the search, so one dialog appears however many modules match.
void WirelessBlueConnectLayer::checkTip() {
    if (!link()->getCurConnectDevice()) {
        showDialog(5);
        return;
    }
    for (engine::ui::ListView* list : {mMotorListView, mServoListView}) {
        if (!list) continue;
        for (engine::ui::Widget* item : list->getItems()) {
            auto* module = dynamic_cast<ConnectDeviceInfo*>(item->getUserObject());
            if (module && module->deviceState == 1) {
                showDialog(6);
                return;
            }
        }
    }
    link()->stopScan();
    removeFromParent();
}
