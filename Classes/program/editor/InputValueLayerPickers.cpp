// Parameter popup: the sensor, reading, port and key pickers and the list kinds built on them.
#include <cstdlib>

#include "app/GlobalFunction.h"
#include "config/ConfigDataManager.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "link/records/Sensor.h"
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"
#include "program/SensorChildData.h"
#include "program/blocks/GlobalFunctionBlocks.h"
#include "link/sensors/SensorTool.h"
#include "program/blocks/ElementData.h"
#include "program/editor/InputValueLayer.h"

namespace {

// These picture paths and the font path below are relative; each goes through skin() before a
// widget gets it, so a new path here needs the same call.
constexpr const char* kNormal = "Texture/CustomPonentScene/new_ui_image_null.png";
constexpr const char* kSelected = "Texture/CustomPonentScene/new_ui_image_select.png";
constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
constexpr float kListFontSize = 24.0f;
constexpr float kLabelMargin = 20.0f;
constexpr float kTitleWidth = 200.0f;
// Share of the background width given to the title on the wide layouts: a background 500 units
// wide yields 200, the same figure as the fixed kTitleWidth used by initMotor.
constexpr float kWideTitleRatio = 0.4f;
// Both the number of check boxes, tagged 1 to 8, and the number of bits in the mask. showKeyC and
// onTouchKeyCSelectOK must share it, or a mask written by one would be read differently by the
// other.
constexpr int kModifierBoxes = 8;
const engine::Color4B kGrey(148, 148, 148, 255);

std::string skin(const char* name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

// Reading lists of the sensor types without a reading table, as text keys.
const std::map<int, std::vector<const char*>>& fixedReadings() {
    // Built once, at the first call. The position inside a list matters: buildSensorReading turns
    // it into the row tag, which is compared with the holder's value. For type 85 the value 2
    // marks "KeyState", so reordering a list changes which reading an existing value marks; new
    // readings belong at the end.
    static const std::map<int, std::vector<const char*>> lists = {
        {44, {"valueMotorType1", "speed"}},
        {85, {"DistinguishFire", "FlameIntensity", "KeyState", "BallSensorDirection"}},
        {86, {"MagnetIcntensity", "KeyState"}},
        {88, {"AttackedAngle", "AttackSwitch"}},
        {139, {"AngleReading", "AngleControl"}},
    };
    return lists;
}

// These two types take their rows from ProgrammingData at run time, so they have no entry in the
// table above. buildSensorReading tests them after the lookups by type have found nothing.
constexpr int kTimerType = 50;
constexpr int kVirtualButtonType = 148;

}  // namespace

// ---- Rows and the list layout ----

engine::ui::ListView* InputValueLayer::sensorList() const {
    // The result is null when the panel child is absent or of another class. addListRow accepts
    // that null, so a layout without this list simply gets no rows.
    return dynamic_cast<engine::ui::ListView*>(panelChild("lv_sensor"));
}

// Appends one row holding a centred button with a caption, and returns the button so the caller
// can name or mark it. It returns null only when list is null. The tag is the item's number, by
// which the item is recognised later. Both height ratios refer to the list, not to the row: a list
// 300 high with 1/3 and 0.25 gives a row of 100 and a button of 75.
engine::ui::Button* InputValueLayer::addListRow(engine::ui::ListView* list, int tag, const std::string& label,
                                                TouchHandler handler, float rowRatio, float widthRatio,
                                                float heightRatio, float fontSize) {
    if (!list) return nullptr;
    const engine::Size size = list->getContentSize();
    auto* row = engine::ui::Layout::create();
    row->setContentSize(engine::Size(size.width, size.height * rowRatio));
    // The row has its size before it is filled, because the button's position below is computed
    // from it.
    list->pushBackCustomItem(row);

    auto* button = engine::ui::Button::create(skin(kNormal), skin(kSelected), skin(kSelected));
    button->setScale9Enabled(true);
    button->setContentSize(engine::Size(size.width * widthRatio, size.height * heightRatio));
    button->setTag(tag);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Half the row on both axes, to match the centred anchor. In a list of 400 x 300 with the
    // sensor ratios, the row is 400 x 100 and the button, 240 x 75, sits at (200, 50).
    button->setPosition(
        engine::Vec2(row->getContentSize().width / 2.0f, row->getContentSize().height / 2.0f));
    row->addChild(button);

    // Created empty on purpose: the label goes in through setTextScaleByBgWidth, after the caption
    // has become a child of a button that already has its final size. labelOf later finds the
    // label through this child.
    auto* caption = engine::ui::Text::create("", skin(kFont), fontSize);
    caption->setTextColor(kGrey);
    caption->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    caption->setPosition(
        engine::Vec2(button->getContentSize().width / 2.0f, button->getContentSize().height / 2.0f));
    button->addChild(caption);
    GlobalFunction::setTextScaleByBgWidth(caption, label, kLabelMargin);
    // The handler can be null: addSlaveItem passes none and attaches its own listener to the
    // returned button.
    wire(button, handler);
    return button;
}

// Sets up the initial selection while a list is being built. It takes the result of addListRow
// unchecked, hence the null test. chosen is a reference to the layer's member, the one the touch
// handlers compare with to ignore a touch on the current item. shown may be null when the builder
// has already filled the text field, as the music layout does.
void InputValueLayer::markChosen(engine::ui::Button* button, bool match, engine::ui::Button*& chosen,
                                 engine::ui::Text* shown, const std::string& label) {
    if (!button || !match) return;
    chosen = button;
    // A disabled button takes no touches, so the current item can't be picked again until it is
    // enabled.
    button->setEnabled(false);
    if (shown) shown->setString(label);
}

namespace {

// A list row of the sensor layout: as wide as the list, a third of its height; the button
// 0.6 x 0.25 of the list.
constexpr float kRowRatio = 1.0f / 3.0f;
constexpr float kButtonWidth = 0.6f;
constexpr float kButtonHeight = 0.25f;

// Returns the string of the first Text child, which for an addListRow button is its caption. Rows
// read this way need no node name. A null button or one without a Text child gives an empty
// string.
std::string labelOf(engine::ui::Button* button) {
    if (!button || button->getChildren().empty()) return std::string();
    for (engine::Node* child : button->getChildren()) {
        if (auto* text = dynamic_cast<engine::ui::Text*>(child)) return text->getString();
    }
    return std::string();
}

}  // namespace

// Rows are numbered by their position in texts, and the holder's value is read as such a position:
// with three texts and the value "1", the second row is marked and its label shown. An empty
// vector adds no rows and leaves the text field as the layout had it.
void InputValueLayer::showSensorChild(const std::vector<std::string>& texts) {
    // Fetched before the loop because markChosen writes the matching label into it, and
    // onTouchSensorType uses the same member afterwards.
    m_txtSensor = panelText("img_input", "txt_sensor");
    const int v = leadingInt(holderValue());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        engine::ui::Button* button =
            addListRow(sensorList(), static_cast<int>(i), texts[i], &InputValueLayer::onTouchSensorType,
                       kRowRatio, kButtonWidth, kButtonHeight, kListFontSize);
        markChosen(button, static_cast<int>(i) == v, m_selectSensorBtn, m_txtSensor, texts[i]);
    }
    // Comes after the loop, since markChosen may just have replaced the string.
    refreshInputNameSize(m_txtSensor);
}

// Here the row tag is the map key, not the position as in showSensorChild. Keys may have gaps:
// with keys 1, 2 and 5, the value 5 marks the third row. Rows appear in ascending key order, as
// std::map iterates that way.
void InputValueLayer::showDataKeyNameList(const std::map<int, DataKeyName*>& table) {
    if (auto* title = dynamic_cast<engine::ui::Text*>(panelChild("txt_title"))) {
        GlobalFunction::setScaleByWidth(title, m_imgBg->getContentSize().width * kWideTitleRatio);
    }
    m_txtSensor = panelText("img_input", "txt_sensor");
    const int v = leadingInt(holderValue());
    for (const auto& [key, entry] : table) {
        // Skipping a null entry doesn't renumber the others, because each tag comes from its own
        // key.
        if (!entry) continue;
        const std::string label = text(entry->getKeyName()) + entry->getShowName();
        engine::ui::Button* button = addListRow(sensorList(), key, label, &InputValueLayer::onTouchSensorType,
                                                kRowRatio, kButtonWidth, kButtonHeight, kListFontSize);
        markChosen(button, key == v, m_selectSensorBtn, m_txtSensor, label);
    }
    refreshInputNameSize(m_txtSensor);
}

// The tag is the entry's index and the map key only fixes the row order. buildMasterSensor depends
// on this: it counts its keys up from 1 and hands the type code to the entry, so several sensors
// of one type keep separate rows.
void InputValueLayer::showSensorList(const std::map<int, DataKeyName*>& table) {
    m_txtSensor = panelText("img_input", "txt_sensor");
    const int v = leadingInt(holderValue());
    for (const auto& [key, entry] : table) {
        if (!entry) continue;
        engine::ui::Button* button = addListRow(sensorList(), entry->getIndex(), entry->getShowName(),
                                                &InputValueLayer::onTouchSensorType, kRowRatio, kButtonWidth,
                                                kButtonHeight, kListFontSize);
        markChosen(button, entry->getIndex() == v, m_selectSensorBtn, m_txtSensor, entry->getShowName());
    }
    refreshInputNameSize(m_txtSensor);
}

// Offers the known sensors whose type text equals the holder's dataType and which isRightSensor
// accepts for kind. The three builders below differ only in that kind. Each row carries the
// register id as its tag and the sensor name as its node name, which onTouchSensor displays.
void InputValueLayer::initSensorList(int kind) {
    m_txtSensor = panelText("img_input", "txt_sensor");
    // The placeholder goes in first and markChosen overwrites it on a match. It therefore stays
    // visible when the holder's sensor is no longer in the list.
    if (m_txtSensor) m_txtSensor->setString(text("sensorless"));
    ElementData* data = holder();
    const std::string type = data ? data->dataType : std::string();
    const std::string value = holderValue();
    for (Sensor& sensor : SensorTool::getInstance()->getSensorList()) {
        if (sensor.typeText != type || !GlobalFunction::isRightSensor(sensor, kind)) continue;
        // Register ids are hexadecimal text: "1F" becomes tag 31. Text without a leading hex digit
        // becomes 0.
        const int id = static_cast<int>(std::strtol(sensor.registerId.c_str(), nullptr, 16));
        engine::ui::Button* button =
            addListRow(sensorList(), id, sensor.name, &InputValueLayer::onTouchSensor, kRowRatio,
                       kButtonWidth, kButtonHeight, kListFontSize);
        if (!button) continue;
        button->setName(sensor.name);
        // The match compares the id as text, not the parsed tag, so the holder's value must have
        // the same spelling: "0A" does not match "A".
        markChosen(button, sensor.registerId == value, m_selectSensorBtn, m_txtSensor, sensor.name);
    }
    refreshInputNameSize(m_txtSensor);
}

void InputValueLayer::buildSensorWired() { initSensorList(2); }
void InputValueLayer::buildSensorLine() { initSensorList(1); }
void InputValueLayer::buildSensorAny() { initSensorList(3); }

void InputValueLayer::buildColor() {
    showDataKeyNameList(ProgrammingData::getInstance()->getMapConColorData());
}

// dataType selects the table of readings and the holder's value selects the row within it; both
// are read as leading integers.
void InputValueLayer::buildBoardReading() {
    ElementData* data = holder();
    const int type = leadingInt(data ? data->dataType : std::string());
    engine::log("SensorType = %d", type);
    showDataKeyNameList(ProgrammingData::getInstance()->getMapBoardDataByType(type));
}

// Looks for the readings in a fixed order: the store's table for this type, then the fixed lists,
// then the timer and virtual button data. A table gives rows tagged by map key, while the other
// sources give rows tagged by position. A type that none of them knows ends with an empty list and
// no rows.
void InputValueLayer::buildSensorReading() {
    ElementData* data = holder();
    const int type = leadingInt(data ? data->dataType : std::string());
    ProgrammingData* store = ProgrammingData::getInstance();
    if (SensorChildData* readings = store->getChildDataByType(type)) {
        showDataKeyNameList(readings->m_mapChildData);
        return;
    }
    std::vector<std::string> items;
    const auto fixed = fixedReadings().find(type);
    if (fixed != fixedReadings().end()) {
        for (const char* key : fixed->second) items.push_back(text(key));
    } else if (type == kTimerType) {
        for (const auto& [key, entry] : store->getMapTimerTypeData()) {
            if (entry) items.push_back(text(entry->getKeyName()));
        }
    } else if (type == kVirtualButtonType) {
        // The caption counts from 1 and shows the button's own number, while the tag is its place
        // in the list: buttons 0 and 3 are captioned 1 and 4 but tagged 0 and 1.
        for (int button : store->getVVirBtn()) items.push_back(text("KeyBtn") + std::to_string(button + 1));
    }
    showSensorChild(items);
}

// The order is part of the value: 0 marks the colour row, 1 the grey row.
void InputValueLayer::buildColorReading() { showSensorChild({text("SensorColor"), text("GrayLeve")}); }

// The caption comes from the map key plus one and the tag from the position. The two stay in step
// as long as the keys run 0, 1, 2 without gaps: key 2 is then captioned 3 and tagged 2.
void InputValueLayer::buildTimer() {
    std::vector<std::string> items;
    for (const auto& [key, entry] : ProgrammingData::getInstance()->getMapTimerData()) {
        if (entry) items.push_back(text(entry->getKeyName()) + std::to_string(key + 1));
    }
    showSensorChild(items);
}

// Captions are the entries' show names taken as they are, whereas the timer and slave type lists
// pass a key name through text().
void InputValueLayer::buildTimerUnit() {
    std::vector<std::string> items;
    for (const auto& [key, entry] : ProgrammingData::getInstance()->getMapTimerUnitData()) {
        if (entry) items.push_back(entry->getShowName());
    }
    showSensorChild(items);
}

void InputValueLayer::buildSlaveType() {
    std::vector<std::string> items;
    for (const auto& [key, entry] : ProgrammingData::getInstance()->getMapSlaveTypeData()) {
        if (entry) items.push_back(text(entry->getKeyName()));
    }
    showSensorChild(items);
}

// Lists sensors of kind "02" whose type text appears in the master type map. The running key keeps
// the rows in the order of the sensor list, and what identifies a row is the type, not the single
// sensor.
void InputValueLayer::buildMasterSensor() {
    SensorTool* sensors = SensorTool::getInstance();
    std::map<int, DataKeyName*> table;
    int key = 1;
    for (Sensor& sensor : sensors->getSensorList()) {
        if (sensor.kind != "02" || sensors->getMapMasterType().count(sensor.typeText) == 0) continue;
        // The type text is hexadecimal: "2C" gives 44.
        const int type = static_cast<int>(std::strtol(sensor.typeText.c_str(), nullptr, 16));
        table[key++] = new DataKeyName(type, "", sensor.name);
    }
    showSensorList(table);
    // The entries were made with new and the local map would not delete them, so the table goes to
    // ProgrammingData. That happens after the rows have been built from it.
    ProgrammingData::getInstance()->swapMapDatakeyName(table);
}

// Works like initSensorList, but an item is identified by its enum number: the tag holds it, and
// its decimal text is compared with the holder's value. A type numbered 3 matches "3" and not
// "03".
void InputValueLayer::buildPhoneSensor() {
    m_txtSensor = panelText("img_input", "txt_sensor");
    if (m_txtSensor) m_txtSensor->setString(text("sensorless"));
    const std::string value = holderValue();
    for (SensorPhoneType type : SensorTool::getInstance()->getSensorPhoneList()) {
        const std::string name = SensorTool::getInstance()->getSensorNameByType(type, "");
        engine::ui::Button* button =
            addListRow(sensorList(), type, name, &InputValueLayer::onTouchPhoneSensor, kRowRatio,
                       kButtonWidth, kButtonHeight, kListFontSize);
        if (!button) continue;
        button->setName(name);
        markChosen(button, std::to_string(static_cast<int>(type)) == value, m_selectSensorBtn, m_txtSensor,
                   name);
    }
    refreshInputNameSize(m_txtSensor);
}

// Two fixed rows, where value 0 stands for the "KeyBtnTB" item and 1 for "KeyBtnLR". The loop
// bound must follow the length of items.
void InputValueLayer::buildRocker() {
    m_txtSensor = panelText("img_input", "txt_sensor");
    const int v = leadingInt(holderValue());
    const std::string items[] = {text("KeyBtnTB"), text("KeyBtnLR")};
    for (int i = 0; i < 2; ++i) {
        engine::ui::Button* button =
            addListRow(sensorList(), i, items[i], &InputValueLayer::onTouchSensorType, kRowRatio,
                       kButtonWidth, kButtonHeight, kListFontSize);
        markChosen(button, i == v, m_selectSensorBtn, m_txtSensor, items[i]);
    }
    refreshInputNameSize(m_txtSensor);
}

// Only the number of sliders is used, not the contents of the list. Tags count from 0 and captions
// from 1, so the value 0 marks the slider captioned 1.
void InputValueLayer::buildSlider() {
    m_txtSensor = panelText("img_input", "txt_sensor");
    const int v = leadingInt(holderValue());
    const std::size_t count = ProgrammingData::getInstance()->getVSliderBtn().size();
    for (std::size_t i = 0; i < count; ++i) {
        const int tag = static_cast<int>(i);
        const std::string item = text("KeyBtnSlider") + std::to_string(tag + 1);
        engine::ui::Button* button = addListRow(sensorList(), tag, item, &InputValueLayer::onTouchSensorType,
                                                kRowRatio, kButtonWidth, kButtonHeight, kListFontSize);
        markChosen(button, tag == v, m_selectSensorBtn, m_txtSensor, item);
    }
    refreshInputNameSize(m_txtSensor);
}

// The main engine comes first and doesn't depend on the sensor vector, so it is offered even when
// no slave qualifies. The text field has to be set before the first addSlaveItem, which writes to
// it when the item matches.
void InputValueLayer::buildSlave() {
    m_txtSensor = panelText("img_input", "txt_sensor");
    if (m_txtSensor) m_txtSensor->setString(text("sensorless"));
    addSlaveItem(text("main engine"), "hostComputer");
    ElementData* data = holder();
    const std::string type = data ? data->dataType : std::string();
    for (Sensor& sensor : ConfigDataManager::getInstance()->getSensorVector()) {
        // An exact text comparison with three state codes; a sensor in another state, or with an
        // empty one, is left out.
        const bool working =
            sensor.workStates == "00" || sensor.workStates == "01" || sensor.workStates == "02";
        if (sensor.typeText == type && working) addSlaveItem(sensor.name, sensor.registerId);
    }
    refreshInputNameSize(m_txtSensor);
}

// All rows here share tag 0. An item is known by its node name, used for display, and by the value
// text its listener holds.
void InputValueLayer::addSlaveItem(const std::string& shown, const std::string& value) {
    engine::ui::Button* button =
        addListRow(sensorList(), 0, shown, nullptr, kRowRatio, kButtonWidth, kButtonHeight, kListFontSize);
    if (!button) return;
    button->setName(shown);
    markChosen(button, holderValue() == value, m_selectSensorBtn, m_txtSensor, shown);
    // This picker stores the value at the touch; OK only redraws.
    button->addTouchEventListener(
        [this, button, value](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            // Once m_closing is set, a late touch must not change the element's value any more. A
            // touch on the current item has nothing to change.
            if (!ended(type) || m_closing || button == m_selectSensorBtn) return;
            if (m_txtSensor) m_txtSensor->setString(button->getName());
            choose(m_selectSensorBtn, button);
            // The lambda holds its own copy of value, so the text is still valid long after the
            // reference parameter is gone. The holder is asked for at the touch rather than
            // captured, and may be null.
            if (ElementData* data = holder()) data->value = value;
            refreshInputNameSize(m_txtSensor);
        });
}

// ---- Item touches of the lists ----

void InputValueLayer::onTouchSensorType(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Moves the selection and the displayed text only; the element's value isn't written here. The
    // label is read from the caption, because the rows that use this handler are given no node
    // name.
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!ended(type) || !button || button == m_selectSensorBtn) return;
    choose(m_selectSensorBtn, button);
    if (m_txtSensor) m_txtSensor->setString(labelOf(button));
    refreshInputNameSize(m_txtSensor);
}

// Takes the text from the node name, so a row wired to this handler must have had setName called,
// as initSensorList and buildPhoneSensor do.
void InputValueLayer::onTouchSensor(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!ended(type) || !button || button == m_selectSensorBtn) return;
    choose(m_selectSensorBtn, button);
    if (m_txtSensor) m_txtSensor->setString(button->getName());
    refreshInputNameSize(m_txtSensor);
}

void InputValueLayer::onTouchPhoneSensor(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    onTouchSensor(sender, type);
}

// ---- Motor ports (kinds 3 and 4) ----

void InputValueLayer::buildMotor() {
    // One layout serves both motor kinds and only the title differs, so m_showType must be set
    // before this runs.
    initMotor(text(m_showType == ImputShowKD4Motor ? "The KD4 motor" : "The motor"));
}

// The port buttons already exist in the layout, so they are wired rather than created. A port's
// node name is also its value: with the holder at "B", the button named "B" is chosen and "B" is
// shown.
void InputValueLayer::initMotor(const std::string& title) {
    setTitle(title, kTitleWidth);
    m_txtEM = panelText("img_inputBg", "txt_EM");
    const std::string value = holderValue();
    // The value is shown as it stands, even when no port carries that name.
    if (m_txtEM) m_txtEM->setString(value);
    if (engine::Node* ports = panelChild("node_input")) {
        for (engine::Node* child : ports->getChildren()) {
            auto* port = dynamic_cast<engine::ui::Button*>(child);
            // Children that aren't buttons, such as decoration, are passed over.
            if (!port) continue;
            if (port->getName() == value) choose(m_selectEMBtn, port);
            wire(port, &InputValueLayer::onTouchEM);
        }
    }
    refreshInputNameSize(m_txtEM);
}

void InputValueLayer::onTouchEM(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* port = dynamic_cast<engine::ui::Button*>(sender);
    if (!ended(type) || !port || port == m_selectEMBtn) return;
    if (m_txtEM) m_txtEM->setString(port->getName());
    choose(m_selectEMBtn, port);
    refreshInputNameSize(m_txtEM);
}

// ---- Keyboard keys (kinds 34 and 35) ----

void InputValueLayer::buildKeyC() { showKeyC(); }
void InputValueLayer::buildKeyValue() { showKeyValue(); }

// Unpacks the holder's number into the eight check boxes. The value 5 is binary 00000101, so boxes
// 6 and 8 are ticked.
void InputValueLayer::showKeyC() {
    if (auto* title = dynamic_cast<engine::ui::Text*>(panelChild("txt_title"))) {
        GlobalFunction::setScaleByWidth(title, m_imgBg->getContentSize().width * kWideTitleRatio);
    }
    const int v = leadingInt(holderValue());
    if (engine::Node* boxes = panelChild("Panel")) {
        for (int k = 1; k <= kModifierBoxes; ++k) {
            // Box k stands for bit 8 - k: box 1 is bit 7, box 8 bit 0.
            if (auto* box = dynamic_cast<engine::ui::CheckBox*>(boxes->getChildByTag(k))) {
                // Written for both states, so a tick preset in the layout is cleared when its bit
                // is 0.
                box->setSelected(((v >> (kModifierBoxes - k)) & 1) != 0);
            }
        }
    }
}

// The inverse of showKeyC: boxes 1 and 8 give 128 + 1, passed on as "129". A missing box counts as
// not ticked, and no ticks at all give "0".
void InputValueLayer::onTouchKeyCSelectOK(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!ended(type)) return;
    int mask = 0;
    if (engine::Node* boxes = panelChild("Panel")) {
        for (int k = 1; k <= kModifierBoxes; ++k) {
            auto* box = dynamic_cast<engine::ui::CheckBox*>(boxes->getChildByTag(k));
            if (box && box->isSelected()) mask |= 1 << (kModifierBoxes - k);
        }
    }
    confirm(true, std::to_string(mask));
}

// The keys come from the layout and each button's tag is its key value. Every button is wired, but
// only the one whose tag equals the holder's number is chosen at the start.
void InputValueLayer::showKeyValue() {
    const int v = leadingInt(holderValue());
    if (engine::Node* keys = panelChild("Panel")) {
        for (engine::Node* child : keys->getChildren()) {
            auto* key = dynamic_cast<engine::ui::Button*>(child);
            if (!key) continue;
            wire(key, &InputValueLayer::onTouchSelectKey);
            if (key->getTag() == v) choose(m_selectKeyBtn, key);
        }
    }
}

// There is no text field to update here; the choice lives only in m_selectKeyBtn.
void InputValueLayer::onTouchSelectKey(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* key = dynamic_cast<engine::ui::Button*>(sender);
    if (!ended(type) || !key) return;
    choose(m_selectKeyBtn, key);
}
