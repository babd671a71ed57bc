/*
 * Shows a picker over its opener and writes the chosen value into the record that the opener holds
 * as its user object. The init function checks the arguments, loads the layout of the kind, lets
 * one of three builders attach the handlers, then marks the current choice and fits the result to
 * the screen. A handler changes the record first and then has the marks redrawn from it, so the
 * record and not the widgets holds the truth. The opener must therefore carry its user object
 * before the picker is created, and must outlive it.
 */
#include "control/ComponentImputValueLayer.h"

#include <string>

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "control/ComponentSettingsPopup.h"
#include "control/CustomComponentBase.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "mesh/WirelessBlueService.h"

namespace {

constexpr float kDesignWidth = 960.0f;
// A direction box that a kind doesn't offer is moved to this height instead of being removed, so
// updateUI can still look up all four boxes by name.
constexpr float kHiddenY = 9999.0f;
constexpr float kRowY = 225.0f;

// The table is indexed by the value of InputLayerType, so its rows must stay in the order of that
// enum. Only buildList reads title and tip, which is why the first four rows can leave them null.
struct KindRow {
    const char* layout;
    const char* title;
    const char* tip;
};
// One row per kind: layout, and for the lists their title and empty-list tip keys.
const KindRow kKinds[] = {
    {"Scene/CustomPonentScene/InputMarchineTurn", nullptr, nullptr},
    {"Scene/CustomPonentScene/InputDirButtonFour", nullptr, nullptr},
    {"Scene/CustomPonentScene/InputDirButtonFour", nullptr, nullptr},
    {"Scene/CustomPonentScene/InputDirButtonFour", nullptr, nullptr},
    {"Scene/CustomPonentScene/InputRudderSelect", "select_cur_rudder", "CustomJoystick_no_steering"},
    {"Scene/CustomPonentScene/InputRudderSelect", "wireless_car_selec_mortor", "wireless_car_no_mortor"},
    {"Scene/CustomPonentScene/InputRudderSelect", "select_cur_rudder", "CustomJoystick_no_steering"},
};

// The direction boxes of kinds 1 to 3 and the direction each stands for.
const std::pair<const char*, int> kDirectionBoxes[] = {
    {"CheckBox_up", 2}, {"CheckBox_down", 3}, {"CheckBox_left", 0}, {"CheckBox_right", 1}};

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

void click() { AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav", false, false); }

// A touch listener is also called for the other phases of a touch; acting on the end alone makes
// one tap count once.
bool ended(engine::ui::Widget::TouchEventType type) {
    return type == engine::ui::Widget::TouchEventType::ENDED;
}

}  // namespace

// Returns null when the layer can't be allocated or init refuses. A failed layer is deleted
// directly because it has not been handed to autorelease yet; a successful one needs a parent
// soon, or the pool lets it go.
ComponentImputValueLayer* ComponentImputValueLayer::create(InputLayerType kind, engine::Node* opener) {
    auto* layer = new (std::nothrow) ComponentImputValueLayer();
    if (layer && layer->init(kind, opener)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ComponentImputValueLayer::init(InputLayerType kind, engine::Node* opener) {
    // The range check protects the index into kKinds below: a kind of 7 would read past its last
    // row. The opener is dereferenced without further checks from here on.
    if (kind < InputMarchineTurn || kind > InputRudderDevice || !opener) return false;
    if (!engine::Layer::init()) return false;
    popuphelp::swallowTouchesBelow(this);
    mKind = kind;
    mOpener = opener;
    mRoot = engine::LayoutLoader::createNode(
        ConfigDataManager::getInstance()->fullPathForSkin(kKinds[kind].layout));
    if (!mRoot) return false;
    mPanel = mRoot->getChildByName("img_imputEMBg");
    if (!mPanel) return false;
    bool built = false;
    if (kind == InputMarchineTurn)
        built = buildTurn();
    else if (kind <= InputDirButtonVer)
        built = buildDirections();
    else
        built = buildList();
    if (!built) return false;
    // Runs only after a builder has succeeded, because updateUI uses the boxes and the list
    // without testing them for null.
    updateUI();
    fit();
    // The root is attached last, so an init that fails earlier leaves the layer without a child.
    addChild(mRoot);
    return true;
}

// Gives null for a missing box. The builders test for that and fail, which lets updateUI use the
// result directly.
engine::ui::CheckBox* ComponentImputValueLayer::box(const char* name) const {
    return mPanel->getChildByName<engine::ui::CheckBox*>(name);
}

// The motor record is looked up once and captured by the handlers, so it has to stay alive as long
// as the picker does.
bool ComponentImputValueLayer::buildTurn() {
    auto* data = dynamic_cast<ElectricMachineData*>(mOpener->getUserObject());
    if (!data) return false;
    const std::pair<const char*, std::pair<const char*, int>> boxes[] = {
        {"CheckBox_dir_adjctive", {"Forward1", 0}},
        {"CheckBox_dir_wise", {"Reverse1", 1}},
        {"CheckBox_dir_none", {"Undefined", -1}}};
    for (const auto& row : boxes) {
        engine::ui::CheckBox* check = box(row.first);
        if (!check) return false;
        if (auto* label = check->getChildByName<engine::ui::Text*>("Text_2"))
            label->setString(text(row.second.first));
        const int value = row.second.second;
        // Selecting and unselecting both choose: one touch decides and closes.
        check->addEventListener([this, data, value](engine::Ref*, engine::ui::CheckBox::EventType) {
            click();
            data->dirType = value;
            updateUI();
            refreshOpener(true, true);
            close();
        });
    }
    if (auto* title = mPanel->getChildByName<engine::ui::Text*>("Text_5"))
        title->setString(text("select_marchine_mode"));
    return true;
}

bool ComponentImputValueLayer::buildDirections() {
    for (const auto& row : kDirectionBoxes) {
        engine::ui::CheckBox* check = box(row.first);
        if (!check) return false;
        const int dir = row.second;
        check->addEventListener([this, dir](engine::Ref*, engine::ui::CheckBox::EventType type) {
            // Only selecting counts here. The box that is already selected takes no touches, see
            // updateUI, so the four behave like radio buttons.
            if (type != engine::ui::CheckBox::EventType::SELECTED) return;
            setSelectedDirection(dir);
            updateUI();
        });
        const bool vertical = dir >= 2;
        // With InputDirButtonHor, left (0) and right (1) go to height 225 while up (2) and down
        // (3) go to 9999; InputDirButtonVer does the reverse. InputDirButtonFour keeps the
        // positions of the layout.
        if (mKind == InputDirButtonHor) check->setPositionY(vertical ? kHiddenY : kRowY);
        if (mKind == InputDirButtonVer) check->setPositionY(vertical ? kRowY : kHiddenY);
    }
    auto* ok = mPanel->getChildByName<engine::ui::Button*>("btn_ok");
    if (!ok) return false;
    // The direction was already stored when its box was selected, so this button only has the
    // opener redraw and closes.
    ok->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (!ended(type)) return;
        refreshOpener(true, true);
        close();
    });
    return true;
}

bool ComponentImputValueLayer::buildList() {
    // The list is looked up under the root, while the button and the texts are looked up under the
    // panel; a layout change has to keep that nesting.
    mList = mRoot->getChildByName<engine::ui::ListView*>("ListView_1");
    auto* ok = mPanel->getChildByName<engine::ui::Button*>("btn_ok");
    auto* tip = mPanel->getChildByName<engine::ui::Text*>("Text_tip");
    // An empty list is refused because its first item serves as the template for all further rows.
    if (!mList || !ok || !tip || mList->getItems().empty()) return false;
    if (auto* title = mPanel->getChildByName<engine::ui::Text*>("Text_title"))
        title->setString(text(kKinds[mKind].title));
    tip->setString(text(kKinds[mKind].tip));
    std::vector<std::string> names;
    std::vector<int> tags;
    if (mKind == InputRudderSelect) {
        const auto& servos = gf::CustomComponentBase::mDuoJiSensorvec;
        for (std::size_t i = 0; i < servos.size(); ++i) {
            names.push_back(servos[i].name);
            // For controller servos the tag is the position in the shared servo list, whereas for
            // modules it is the module address itself.
            tags.push_back(static_cast<int>(i));
        }
        mList->setVisible(!servos.empty());
        tip->setVisible(servos.empty());
    } else {
        std::vector<int>& values = mKind == InputMortorDevice ? mMortorVec : mRudderVec;
        WirelessBlueService* link = WirelessBlueService::getInstance();
        const std::vector<ConnectDeviceInfo*> modules = mKind == InputMortorDevice
                                                            ? link->getInMeshAndOnineDianJiVec()
                                                            : link->getInMeshAndOnineDuoJiVec();
        // The first entry stands for no module and gives the row that clears the binding. Modules
        // with addresses 3 and 5 give the values 999, 3, 5. Row i must keep showing values[i],
        // since updateUI pairs them by position.
        values.assign(1, kNoModule);
        for (const ConnectDeviceInfo* module : modules) values.push_back(module->dstAddr);
        const std::string prefix = text(mKind == InputMortorDevice ? "The motor" : "CustomJoystick_Steering");
        for (int value : values) {
            names.push_back(value == kNoModule || value == -1 ? text("Undefined")
                                                              : prefix + std::to_string(value));
            tags.push_back(value);
        }
        // Tests the modules and not the values, which always hold at least the first entry.
        // Without modules the whole list is hidden, including the row for no module, and the tip
        // shows instead.
        mList->setVisible(!modules.empty());
        tip->setVisible(modules.empty());
    }
    // Copies are made of the template before any row gets its handler: a node holding a
    // callback cannot be copied.
    while (mList->getItems().size() < names.size()) {
        auto* copy = dynamic_cast<engine::ui::Widget*>(mList->getItem(0)->clone());
        if (!copy) return false;
        mList->pushBackCustomItem(copy);
    }
    for (std::size_t n = 0; n < names.size(); ++n) {
        engine::ui::Widget* item = mList->getItem(n);
        auto* label = item->getChildByName<engine::ui::Text*>("Text_1");
        if (!label) return false;
        label->setString(names[n]);
        label->setTag(tags[n]);
        // updateUI reads this tag from the item to find the servo that the row stands for.
        item->setTag(tags[n]);
        label->setTouchEnabled(true);
        const int tag = tags[n];
        label->addTouchEventListener([this, tag](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (!ended(type)) return;
            click();
            // The record is fetched at the tap and cast for the kind, so a user object of another
            // type leaves everything unchanged.
            engine::Ref* edited = mOpener->getUserObject();
            if (mKind == InputRudderSelect) {
                auto* servo = dynamic_cast<RudderData*>(edited);
                const auto& servos = gf::CustomComponentBase::mDuoJiSensorvec;
                // The shared servo list is read again at the tap and may have changed since the
                // rows were built, so the index is checked against its present size.
                if (!servo || tag < 0 || tag >= static_cast<int>(servos.size())) return;
                servo->rudder_registeNum = servos[static_cast<std::size_t>(tag)].registerId;
                servo->rudder_id = servos[static_cast<std::size_t>(tag)].number;
                servo->rudderName = servos[static_cast<std::size_t>(tag)].name;
            } else if (mKind == InputMortorDevice) {
                if (auto* motor = dynamic_cast<ElectricMachineData*>(edited)) motor->meshID = tag;
            } else if (auto* servo = dynamic_cast<RudderData*>(edited)) {
                servo->meshID = tag;
            }
            updateUI();
        });
    }
    ok->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (!ended(type)) return;
        click();
        // A controller servo belongs to the classic pop-up and a wireless module to the other one,
        // so only the matching sort of opener is redrawn.
        refreshOpener(mKind == InputRudderSelect, mKind != InputRudderSelect);
        close();
    });
    return true;
}

// Shrinks the layout on screens narrower than 960 and never enlarges it. At a visible size of 480
// by 320 the factor is 0.5, and the background becomes 960 by 640 so that it covers the screen
// again once scaled.
void ComponentImputValueLayer::fit() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float factor = visible.width < kDesignWidth ? visible.width / kDesignWidth : 1.0f;
    mRoot->setScale(factor);
    if (engine::Node* background = mRoot->getChildByName("Panel_bg"))
        background->setContentSize(engine::Size(visible.width / factor, visible.height / factor));
    // Taken after scaling, because the box has to include the factor. The shift is relative and so
    // works with any anchor: a box 600 wide starting at 0 on a 960 wide screen moves by 180.
    const engine::Rect box = mRoot->getBoundingBox();
    mRoot->setPosition(mRoot->getPosition() +
                       engine::Vec2((visible.width - box.size.width) / 2.0f - box.getMinX(),
                                    (visible.height - box.size.height) / 2.0f - box.getMinY()));
}

// Handlers call this as their last step, since removal can destroy the layer and with it the
// members they use.
void ComponentImputValueLayer::close() { removeFromParent(); }

// Redraws only when the opener is a settings pop-up of a sort the caller names; with both flags
// set, either sort is redrawn.
void ComponentImputValueLayer::refreshOpener(bool classic, bool car) {
    auto* popup = dynamic_cast<ComponentSettingsPopup*>(mOpener);
    if (!popup) return;
    const bool isClassic = popup->isClassicComponentSet();
    if ((isClassic && classic) || (!isClassic && car)) popup->refreshShowLayer();
}

// For the direction kinds the opener's user object is itself a settings pop-up and not a binding.
// A result of -1 matches no box, so all four stay unselected and touchable.
int ComponentImputValueLayer::selectedDirection() const {
    auto* popup = dynamic_cast<ComponentSettingsPopup*>(mOpener->getUserObject());
    return popup ? popup->getSelectDir() : -1;
}

void ComponentImputValueLayer::setSelectedDirection(int dir) {
    if (auto* popup = dynamic_cast<ComponentSettingsPopup*>(mOpener->getUserObject()))
        popup->setSelectDir(dir);
}

void ComponentImputValueLayer::updateUI() {
    engine::Ref* edited = mOpener->getUserObject();
    if (mKind == InputMarchineTurn) {
        auto* data = dynamic_cast<ElectricMachineData*>(edited);
        if (!data) return;
        box("CheckBox_dir_adjctive")->setSelected(data->dirType == 0);
        box("CheckBox_dir_wise")->setSelected(data->dirType == 1);
        box("CheckBox_dir_none")->setSelected(data->dirType == -1);
        return;
    }
    if (mKind <= InputDirButtonVer) {
        const int dir = selectedDirection();
        for (const auto& row : kDirectionBoxes) {
            engine::ui::CheckBox* check = box(row.first);
            check->setSelected(dir == row.second);
            // The current direction can't be touched, so a tap can't unselect it and leave the
            // group without a choice.
            check->setTouchEnabled(dir != row.second);
        }
        return;
    }
    const std::vector<engine::ui::Widget*>& items = mList->getItems();
    // All marks are cleared first, so the mark of the previous choice doesn't stay beside the new
    // one.
    for (engine::ui::Widget* item : items)
        if (engine::Node* mark = item->getChildByName("Image_select")) mark->setVisible(false);
    if (mKind == InputRudderSelect) {
        auto* servo = dynamic_cast<RudderData*>(edited);
        const auto& servos = gf::CustomComponentBase::mDuoJiSensorvec;
        if (!servo) return;
        for (engine::ui::Widget* item : items) {
            const int tag = item->getTag();
            // The bound servo is recognised by its register id, not by its position, which can
            // differ from one refresh of the list to the next.
            if (tag >= 0 && tag < static_cast<int>(servos.size()) &&
                servos[static_cast<std::size_t>(tag)].registerId == servo->rudder_registeNum)
                if (engine::Node* mark = item->getChildByName("Image_select")) mark->setVisible(true);
        }
        return;
    }
    const std::vector<int>& values = mKind == InputMortorDevice ? mMortorVec : mRudderVec;
    // Without a usable record the mark falls on the row for no module.
    int meshID = kNoModule;
    if (auto* motor = dynamic_cast<ElectricMachineData*>(edited)) meshID = motor->meshID;
    if (auto* servo = dynamic_cast<RudderData*>(edited)) meshID = servo->meshID;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (i < values.size() && values[i] == meshID)
            if (engine::Node* mark = items[i]->getChildByName("Image_select")) mark->setVisible(true);
}
