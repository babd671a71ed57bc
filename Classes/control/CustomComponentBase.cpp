/*
 * Creates joystick components from a table of kinds, loads their layouts and manages the motor and
 * servo bindings they own. The numeric type is the index into both the maker table and the row
 * table, so the two must stay in the same order. Each component owns its bindings, while the
 * static lists hold plain pointers to bindings of components in use. A component therefore takes
 * its pointers out of the shared state before it releases anything.
 */
#include "control/CustomComponentBase.h"

#include <algorithm>
#include <cstdlib>

#include "app/AudioCache.h"
#include "config/ConfigDataManager.h"
#include "control/CustomComponentKinds.h"
#include "engine/Director.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "program/sensors/SensorTool.h"

// loadRoot reads this at the time of the call, so a later change does not resize components that
// are already loaded. A 2 by 1 kind at this default becomes 360 by 180.
engine::Size RECT_SIZE(180.0f, 180.0f);

namespace gf {

namespace {

constexpr const char* kFourDirLayout = "Scene/CustomPonentScene/ComponentFourDir";
constexpr const char* kHorDirLayout = "Scene/CustomPonentScene/ComponentHorDir";
constexpr const char* kVerDirLayout = "Scene/CustomPonentScene/ComponentVerDir";
constexpr const char* kHorRudderLayout = "Scene/CustomPonentScene/ComponentHorRudder";
constexpr const char* kVerRudderLayout = "Scene/CustomPonentScene/ComponentverRudder";

// The cells are (row, column) pairs: kWide covers two columns of one row and kTall two rows of one
// column. Their number must match the cells given in the kind's row.
const std::vector<std::pair<float, float>> kSquare = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
const std::vector<std::pair<float, float>> kWide = {{0, 0}, {0, 1}};
const std::vector<std::pair<float, float>> kTall = {{0, 0}, {1, 0}};
const std::vector<const char*> kFourButtons = {"Button_top", "Button_bottom", "Button_left", "Button_right"};
const std::vector<const char*> kSideButtons = {"Button_left", "Button_right"};
const std::vector<const char*> kUpDownButtons = {"Button_top", "Button_bottom"};

// Gives every constructor the same function type so that it fits the table below. A failed
// allocation yields null, which the caller checks.
template <typename T>
CustomComponentBase* make() {
    return new (std::nothrow) T();
}

using Maker = CustomComponentBase* (*)();
// Indexed directly by CustomCompType: HorRudder is 3 and picks the fourth entry. Only
// findComponentKind checks the range, so this table must have as many entries as
// componentKindRows.
const Maker kMakers[] = {
    &make<ComponentFourDir>,
    &make<ComponentHorDir>,
    &make<ComponentVerDir>,
    &make<ComponentHorRudder>,
    &make<ComponentVerRudder>,
    &make<WirelessCarComponentFourDir>,
    &make<WirelessCarComponentHorDir>,
    &make<WirelessCarComponentVerDir>,
    &make<WirelessCarComponentHorRudder>,
    &make<WirelessCarComponentVerRudder>,
};

}  // namespace

// Rows are found by position, not by their type field, so a new kind belongs at the index equal to
// its enum value. The table copies the vectors above on the first call, so that call must not come
// from a static initialiser that runs before them. The car kinds reuse the layouts of the first
// five.
const std::vector<ComponentKindRow>& componentKindRows() {
    static const std::vector<ComponentKindRow> rows = {
        {FourDir, kFourDirLayout, {2, 2}, kSquare, kFourButtons, false, true},
        {HorDir, kHorDirLayout, {2, 1}, kWide, kSideButtons, false, true},
        {VerDir, kVerDirLayout, {1, 2}, kTall, kUpDownButtons, false, true},
        {HorRudder, kHorRudderLayout, {2, 1}, kWide, {}, false, false},
        {VerRudder, kVerRudderLayout, {1, 2}, kTall, {}, false, false},
        {WirelessCarFourDir, kFourDirLayout, {2, 2}, kSquare, kFourButtons, true, true},
        {WirelessCarHorDir, kHorDirLayout, {2, 1}, kWide, kSideButtons, true, true},
        {WirelessCarVerDir, kVerDirLayout, {1, 2}, kTall, kUpDownButtons, true, true},
        {WirelessCarHorRudder, kHorRudderLayout, {2, 1}, kWide, {}, true, false},
        {WirelessCarVerRudder, kVerRudderLayout, {1, 2}, kTall, {}, true, false},
    };
    return rows;
}

// The pointer stays valid for the whole run because the rows are static and never change.
const ComponentKindRow* findComponentKind(int type) {
    const auto& rows = componentKindRows();
    return type >= 0 && type < static_cast<int>(rows.size()) ? &rows[type] : nullptr;
}

std::vector<ElectricMachineList> CustomComponentBase::mAllTouchElectricVec;
ElectricMachineList CustomComponentBase::mSingleAllTouchElectricVec;
std::vector<Sensor> CustomComponentBase::mDuoJiSensorvec;
std::map<int, int> CustomComponentBase::sAutoBackDuojiRegidterNumMap;
std::map<int, int> CustomComponentBase::sAutoBackDuoJiMeshAddMap;
RudderData* CustomComponentBase::sCurRudderData = nullptr;

CustomComponentBase* CustomComponentBase::createCustomComponentByType(CustomCompType type) {
    if (!findComponentKind(type)) return nullptr;
    CustomComponentBase* component = kMakers[type]();
    if (!component) return nullptr;
    // A component whose init fails can be deleted directly because it has not yet been handed to
    // the autorelease pool.
    if (!component->init()) {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

// The type must be within 0..9, since the row is dereferenced at once. mRow has to stay declared
// before mSize and mRectVec, because members are initialised in declaration order. The speed step
// is cut to a whole number: an interval of 1/60 s gives 1.05 and so 1, while 1/30 s gives 2.1 and
// so 2.
CustomComponentBase::CustomComponentBase(CustomCompType type)
    : mRow(findComponentKind(type)),
      mComponentType(type),
      mSize(mRow->cells),
      mRectVec(mRow->offsets),
      mAddSpeedStep(static_cast<int>(engine::Director::getInstance()->getAnimationInterval() * 63.0)) {}

CustomComponentBase::~CustomComponentBase() {
    // The order matters: forgetShared recognises this component's bindings through the maps that
    // clearBindings empties, and the shared lists must not keep pointers to released data.
    forgetShared();
    clearBindings();
}

void CustomComponentBase::clearBindings() {
    for (auto& entry : mElectricMachineMap)
        for (ElectricMachineData* data : entry.second) data->release();
    mElectricMachineMap.clear();
    // mRudderData may be one of the map's entries or stand alone. This is worked out while the map
    // is still filled, so that a shared entry is released once and a separate one is not
    // forgotten.
    const bool ownedByMap = std::any_of(mRudderDataMap.begin(), mRudderDataMap.end(),
                                        [this](const auto& e) { return e.second == mRudderData; });
    for (auto& entry : mRudderDataMap)
        if (entry.second) entry.second->release();
    mRudderDataMap.clear();
    if (mRudderData && !ownedByMap) mRudderData->release();
    mRudderData = nullptr;
}

// A component can go while a finger holds it (the screen is left): no later send may read
// its bindings.
void CustomComponentBase::forgetShared() {
    // Ownership is decided by comparing pointers, so another component's binding with equal values
    // is not affected.
    auto mine = [this](const ElectricMachineData* data) {
        for (const auto& entry : mElectricMachineMap)
            if (std::find(entry.second.begin(), entry.second.end(), data) != entry.second.end()) return true;
        return false;
    };
    auto& lists = mAllTouchElectricVec;
    // A whole list goes as soon as one of its motors belongs to this component. Nothing is
    // released here; the shared lists only refer to the data.
    lists.erase(std::remove_if(lists.begin(), lists.end(),
                               [&](const ElectricMachineList& list) {
                                   return std::any_of(list.begin(), list.end(), mine);
                               }),
                lists.end());
    auto& singles = mSingleAllTouchElectricVec;
    singles.erase(std::remove_if(singles.begin(), singles.end(), mine), singles.end());
    if (sCurRudderData && (sCurRudderData == mRudderData ||
                           std::any_of(mRudderDataMap.begin(), mRudderDataMap.end(),
                                       [](const auto& e) { return e.second == sCurRudderData; })))
        sCurRudderData = nullptr;
}

bool CustomComponentBase::init() {
    if (!engine::Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    return true;
}

bool CustomComponentBase::loadRoot() {
    // The content size must be set before the layout is scaled, because the scale is taken from
    // it: two cells of 180 make 360, and a layout 720 wide gets 0.5. Only the width is fitted, and
    // the height follows the same factor.
    setContentSize(engine::Size(RECT_SIZE.width * mSize.width, RECT_SIZE.height * mSize.height));
    mRootNode =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(mRow->layout));
    if (!mRootNode) return false;
    const float own = mRootNode->getContentSize().width;
    if (own > 0.0f) mRootNode->setScale(getContentSize().width / own);
    addChild(mRootNode);
    mEditBtn = mRootNode->getChildByName<engine::ui::Button*>("Button_edit");
    // The edit button is optional; without it the component loads but offers no way into its
    // settings here.
    if (mEditBtn) {
        mEditBtn->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type != engine::ui::Widget::TouchEventType::ENDED) return;
            AudioCache::getInstance()->playEffect(kClickSound, false, false);
            openSettings();
        });
    }
    return true;
}

// The state is recorded even when no root is loaded; only the opacity change needs the root.
void CustomComponentBase::changeState(ComponentState state) {
    if (state == mComponentState) return;
    mComponentState = state;
    if (!mRootNode) return;
    if (state == Normal) mRootNode->setOpacity(255);
    if (state == ToDelete) mRootNode->setOpacity(100);
}

void CustomComponentBase::setEditBtnVisible(bool visible) {
    if (!mRootNode) return;
    if (engine::Node* edit = mRootNode->getChildByName("Button_edit")) edit->setVisible(visible);
}

// With all set, every direct child widget gets the same value. Otherwise the edit button gets the
// opposite: enable false locks the controls and leaves only the edit button touchable, and true
// does the reverse.
void CustomComponentBase::resetChildrenTouchEnable(bool enable, bool all) {
    if (!mRootNode) return;
    for (engine::Node* child : mRootNode->getChildren()) {
        auto* widget = dynamic_cast<engine::ui::Widget*>(child);
        if (!widget) continue;
        if (all || widget->getName() != "Button_edit")
            widget->setTouchEnabled(enable);
        else
            widget->setTouchEnabled(!enable);
    }
}

// Asking for an unknown group adds it to the map with a null entry, so the lookup changes the
// component and callers must expect null.
RudderData* CustomComponentBase::getRudderDataByroupIndex(int group) {
    auto found = mRudderDataMap.find(group);
    if (found == mRudderDataMap.end()) {
        mRudderDataMap[group] = nullptr;
        return nullptr;
    }
    return found->second;
}

// Drops the pointers without releasing them, since the components own the data. The servo list is
// not just emptied but filled again from the current sensors.
void CustomComponentBase::resetData() {
    mAllTouchElectricVec.clear();
    mSingleAllTouchElectricVec.clear();
    refreshDuojiVec();
    sAutoBackDuojiRegidterNumMap.clear();
    sAutoBackDuoJiMeshAddMap.clear();
    sCurRudderData = nullptr;
}

void CustomComponentBase::refreshDuojiVec() {
    mDuoJiSensorvec.clear();
    for (const Sensor& sensor : SensorTool::getInstance()->getSensorList()) {
        char* end = nullptr;
        // The type text is read as hexadecimal, so "8B", "8b" and "0x8B" all match. An end pointer
        // still at the start means that no digits were read. The sensors are copied, so later
        // changes to the sensor list show only after another refresh.
        const long type = std::strtol(sensor.typeText.c_str(), &end, 16);
        if (end != sensor.typeText.c_str() && type == 0x8B) mDuoJiSensorvec.push_back(sensor);
    }
}

// Clearing first keeps at most one entry: after (3, 90) and then (5, 120) only 5 remains.
void CustomComponentBase::sAutoBackDuojiRegidterNumVecAddData(int reg, int angle) {
    sAutoBackDuojiRegidterNumMap.clear();
    sAutoBackDuojiRegidterNumMap[reg] = angle;
}

// Erasing a register that has already been replaced does nothing, so a late delete cannot remove
// the newer entry. The second argument is ignored.
void CustomComponentBase::sAutoBackDuojiRegidterNumVecDeleteData(int reg, int) {
    sAutoBackDuojiRegidterNumMap.erase(reg);
}

// Follows the same single-entry rule, keyed by group instead of register.
void CustomComponentBase::sAutoBackDuojiAddNumVecAddData(int group, int value) {
    sAutoBackDuoJiMeshAddMap.clear();
    sAutoBackDuoJiMeshAddMap[group] = value;
}

// Only the group decides what is erased; the value passed along is not compared.
void CustomComponentBase::sAutoBackDuojiAddNumVecDeleteData(int group, int) {
    sAutoBackDuoJiMeshAddMap.erase(group);
}

}  // namespace gf
