// The blocks that read a sensor the registry knows by its type: the phone's
// clock and sensors, the controller's built-in and sound sensors, and the
// on-screen controls of the run-time panel.
#include <cstdio>
#include <cstdlib>

#include "config/ConfigDataManager.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "link/records/Sensor.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"
#include "link/sensors/SensorTool.h"
#include "program/blocks/RockerBtnSensorElement.h"
#include "program/blocks/SensorBlocks.h"

namespace {

// Folder of the layout files. face() puts it before a file name, so the names given there carry no
// path of their own.
constexpr const char* kFaces = "Scene/ProgrammingScene/ElementNode/";
// An array, not a pointer like its neighbours: it is the template argument of showKeyAndValue
// below, and a pointer to a string literal can't be one.
constexpr char kVariable[] = "variable";
// The registry's key for the clock, as hex text. It is the same number as the decimal default in
// the clock's row: 0x8e is 142. Change both together.
constexpr const char* kClockType = "0x8e";
constexpr const char* kControlsType = "0x94";
// Buttons, rockers and sliders share one numbering of controls, kept apart by these offsets. A
// rocker takes two numbers, 10 and 11 or 12 and 13, so the sliders start at 14: slider 0 is
// control 14, slider 1 is control 15. Buttons use their own number unshifted.
constexpr int kFirstSlider = 14;
constexpr int kFirstRocker = 10;
constexpr int kSecondRocker = 12;

std::string face(const char* file) { return std::string(kFaces) + file; }

// Turns the decimal type of a parameter into the key form the registry uses: 142 gives "0x8e" and
// 5 gives "0x05", lower case and at least two digits. The mask keeps the low byte alone, so the
// text is four characters long and fits the buffer.
std::string typeText(int type) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", type & 0xFF);
    return text;
}

// Base 16 accepts the digits with or without "0x", so "0x10" and "10" both give 16. Empty text, or
// text that starts with no hex digit, gives 0 and no error.
int hexOf(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 16)); }

// The cast is unchecked: call this only for blocks that are DeviceElements. A block without an
// instruction label is left as it is.
void setInstruction(ElementBase& block, const std::string& text) {
    if (engine::Node* label = static_cast<DeviceElement&>(block).getTxtInstruction()) {
        ElementBase::setLabelText(label, text);
    }
}

// Does nothing when the block is no IconSensorElement or its icon node is no ImageView, so a
// caller needn't test first. It relies on the icon node that IconSensorElement::initUI() looked
// up.
void loadIcon(ElementBase& block, const char* path) {
    auto* owner = dynamic_cast<IconSensorElement*>(&block);
    if (auto* icon = dynamic_cast<engine::ui::ImageView*>(owner ? owner->getImgIcon() : nullptr)) {
        icon->loadTexture(ConfigDataManager::getInstance()->fullPathForSkin(path));
    }
}

// Disabling needs a Widget, while the dimming works on any node. Cascading is turned off so that
// the lowered opacity stays with the button and isn't handed down to its children.
void greyOut(engine::Node* button) {
    if (!button) return;
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(button)) widget->setEnabled(false);
    button->setCascadeOpacityEnabled(false);
    button->setOpacity(50);
}

// The registry's record of a type; null when none is registered.
const Sensor* recordOf(const std::string& type) {
    // The registry answers an unknown type with a record whose type text is "-1". That is turned
    // into null here, so the emitters have one plain test to make. The pointer leads to the
    // registry's own record, not to a copy: use it at once and don't keep it.
    const Sensor& record = SensorTool::getInstance()->getSensorDataByType(type);
    return record.typeText == "-1" ? nullptr : &record;
}

// The record's register id, recorded as used by the program.
int usedRecord(const Sensor& record) {
    // Call it after the null test of recordOf(): a block that emits a loop exit for want of a
    // sensor must not enter an id as used.
    const int id = hexOf(record.registerId);
    ProgrammingData::getInstance()->VecSensorPushBackOld(id);
    return id;
}

// ---- Phone clock ----

std::string showClock(ElementBase& block, ElementData& data) {
    // The sensor of this block is fixed and its row opens no popup, so the button is shown as not
    // usable.
    greyOut(DeviceElement::buttonOf(data));
    if (engine::Node* root = block.getLayoutRoot()) {
        // Pairs a label of the layout with the text key of its unit. Each label reads "=" and the
        // translated unit, and one that the layout lacks is skipped.
        const std::pair<const char*, const char*> labels[] = {
            {"txt_R", "HourE"}, {"txt_G", "MinuteE"}, {"txt_B", "SecondE"}};
        for (const auto& [node, key] : labels) {
            if (engine::Node* label = root->findChildByName(node)) {
                ElementBase::setLabelText(label, "=" + DeviceElement::text(key));
            }
        }
    }
    return ConfigDataManager::getInstance()->getSensorNameByType(kClockType, "");
}

unsigned char* emitClock(ElementBase& block, ProgrammingStatement& out) {
    // The registers are resolved before the registry is asked, so the three variables are looked
    // up even when the block ends as a loop exit.
    const int hour = DeviceElement::variableRegister(block.value("VTimeSensorVarH"));
    const int minute = DeviceElement::variableRegister(block.value("VTimeSensorVarM"));
    const int second = DeviceElement::variableRegister(block.value("VTimeSensorVarS"));
    const Sensor* record = recordOf(kClockType);
    // An instruction is emitted even without a clock. ProgramCompiler::compile() refuses a program
    // whose list length differs from the counted total, so a silent return here would not do.
    if (!record) return out.loop_break(block.getNextIndex(), block.getProIndex());
    const int id = usedRecord(*record);
    // The index is stored as hex text: "10" means 16, so atoi would read it wrongly.
    const int typeIndex = hexOf(record->typeIndexText);
    engine::log("VTimeSensorElement type = %s,regstr = %s,reg = %d,typeIndex %d", record->typeText.c_str(),
                record->registerId.c_str(), id, typeIndex);
    // The clock's register goes in byte 0 as it is: no spare-register form.
    return out.equip_sensor_get(static_cast<char>(hour), static_cast<char>(minute), static_cast<char>(second),
                                static_cast<char>(id), static_cast<char>(typeIndex), 0, block.getNextIndex(),
                                block.getProIndex());
}

// ---- Phone, built-in and sound sensors ----

std::string firstPhoneSensor() {
    // The starting value for a new phone sensor block, in decimal as the parameters keep it. With
    // no phone sensor on the list it is empty, which atoi reads as 0, a type without an entry in
    // the table of showPhoneSensor().
    const std::vector<SensorPhoneType> list = SensorTool::getInstance()->getSensorPhoneList();
    return list.empty() ? std::string() : std::to_string(static_cast<int>(list.front()));
}

std::string showPhoneSensor(ElementBase& block, ElementData& data) {
    const int type = std::atoi(data.value.c_str());
    struct Look {
        int type;
        const char* range;
        const char* icon;
    };
    // The types are decimal here, as in the parameter. A null icon means that the picture already
    // shown stays.
    static const Look looks[] = {
        {147, "0~120", "helpInterface/sensorSoundActive.png"},
        {146, "0~1200", "helpInterface/sensorBrightnessActive.png"},
        {140, "-180°~180°", "helpInterface/sensorLongitudeActive.png"},
        {141, "-90°~90°", "helpInterface/sensorLatitudeActive.png"},
        {142, "23.59.59", nullptr},
        {3, "-∞~+∞", nullptr},
        {4, "-∞~+∞", nullptr},
        {5, "-∞~+∞", nullptr},
    };
    std::string range;
    for (const Look& look : looks) {
        if (look.type != type) continue;
        range = look.range;
        if (look.icon) loadIcon(block, look.icon);
    }
    // Set after the search and for unknown types too: the range is then empty, which clears the
    // text left by an earlier choice.
    setInstruction(block, range);
    return SensorTool::getInstance()->getSensorNameByType(type, "");
}

// Besides naming the sensor, this may change the parameter: a type the controller doesn't have is
// replaced in data.value, so that emitBuiltInSensor() later reads the sensor that is shown here.
std::string showBuiltInSensor(ElementBase& block, ElementData& data) {
    SensorTool* tool = SensorTool::getInstance();
    std::map<std::string, int>& builtIn = tool->getMapMasterType();
    int type = std::atoi(data.value.c_str());
    // The map is keyed by hex text and sorted by it, so the replacement is the lowest key in text
    // order. Say the value is empty and the first key is "0x33": 0 becomes "0x00", which isn't
    // found, and the value becomes "51". With an empty map the value is kept.
    if (builtIn.count(typeText(type)) == 0 && !builtIn.empty()) {
        type = hexOf(builtIn.begin()->first);
        data.value = std::to_string(type);
    }
    // Stays the answer when no listed sensor fits. Otherwise the first sensor of kind "02" with
    // this type gives its name.
    std::string name = DeviceElement::text("sensorless");
    for (const Sensor& sensor : tool->getSensorList()) {
        if (sensor.kind == "02" && hexOf(sensor.typeText) == type) {
            name = sensor.name;
            break;
        }
    }
    // Cleared first, because types outside 51 to 57 match no branch below and would keep the range
    // of the type shown before.
    setInstruction(block, "");
    engine::log("intTypeData = %x", type);
    if (type >= 51 && type <= 53) {
        setInstruction(block, "-1960~1960");
        loadIcon(block, "helpInterface/sensorAccActive.png");
    } else if (type >= 54 && type <= 56) {
        setInstruction(block, "-500~500");
        loadIcon(block, "helpInterface/sensorGyroscopeActive.png");
    } else if (type == 57) {
        setInstruction(block, "-180~180");
        loadIcon(block, "helpInterface/sensorDipAngelActive.png");
    }
    return name;
}

// Shows the same for any stored value: the row fixes the type at 61, which is the 0x3d in the text
// key.
std::string showSoundSensor(ElementBase& block, ElementData& data) {
    greyOut(DeviceElement::buttonOf(data));
    setInstruction(block, "0-1000");
    return DeviceElement::text("VS0x3d");
}

// One read of the first registered sensor of the block's type, with its type
// index as the reading; a loop exit when none is registered.
unsigned char* emitTypedRead(ElementBase& block, ProgrammingStatement& out, const char* sensorKey,
                             const char* variableKey) {
    // The three emitters below differ in the keys they pass. The sensor parameter is decimal and
    // the registry's key is hex, hence the way through typeText(): "61" becomes 61 and then
    // "0x3d".
    const int variable = DeviceElement::variableRegister(block.value(variableKey));
    const Sensor* record = recordOf(typeText(std::atoi(block.value(sensorKey).c_str())));
    if (!record) return out.loop_break(block.getNextIndex(), block.getProIndex());
    const int id = usedRecord(*record);
    return out.assignment_sensor(static_cast<char>(variable), static_cast<char>(id),
                                 static_cast<char>(hexOf(record->typeIndexText)), block.getNextIndex(),
                                 block.getProIndex());
}

unsigned char* emitPhoneSensor(ElementBase& block, ProgrammingStatement& out) {
    // Reading the phone's microphone or position asks for permission again.
    SensorTool::getInstance()->setShowAll(true);
    return emitTypedRead(block, out, "VirtualS", "VirtualSVar");
}
unsigned char* emitBuiltInSensor(ElementBase& block, ProgrammingStatement& out) {
    return emitTypedRead(block, out, "MasterS", "MasterSVar");
}
unsigned char* emitSoundSensor(ElementBase& block, ProgrammingStatement& out) {
    return emitTypedRead(block, out, "MICS", "MICSVar");
}

// ---- On-screen controls ----

std::string firstOf(const std::vector<int>& ids) {
    // Falls back to "0", so that the parameter holds a number even when the panel has no such
    // control.
    return ids.empty() ? std::string("0") : std::to_string(ids.front());
}
std::string firstButton() { return firstOf(ProgrammingData::getInstance()->getVVirBtn()); }
std::string firstSlider() { return firstOf(ProgrammingData::getInstance()->getVSliderBtn()); }
std::string firstRocker() { return firstOf(ProgrammingData::getInstance()->getVRockerBtn()); }

// Controls count from 0 but are shown from 1: value 0 gives the key's text followed by "1". The
// buffer has room for any int with its sign.
std::string numbered(const char* key, int value) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", value + 1);
    return DeviceElement::text(key) + number;
}

// A stored button that is no longer on the panel is replaced in data.value by the first one there.
// With buttons 2 and 3 and a stored "4", the value becomes "2" and the label shows 3.
std::string showButton(ElementBase&, ElementData& data) {
    const int value = std::atoi(data.value.c_str());
    const std::vector<int>& ids = ProgrammingData::getInstance()->getVVirBtn();
    // -1 is accepted without being on the list and is left in the parameter.
    bool known = value == -1;
    for (int id : ids) known = known || id == value;
    if (!known) data.value = firstButton();
    // Read again from data.value, not from the number above, since the value may just have been
    // replaced.
    return numbered("KeyBtn", std::atoi(data.value.c_str()));
}

std::string showSlider(ElementBase&, ElementData& data) {
    return numbered("KeyBtnSlider", std::atoi(data.value.c_str()));
}

// Value 0 is the up and down axis, which emitRocker() reads as controls 10 and 11. Value 1 is left
// and right, controls 12 and 13. The cast is unchecked, so this belongs in a row that creates a
// RockerBtnSensorElement.
std::string showRocker(ElementBase& block, ElementData& data) {
    const bool upDown = std::atoi(data.value.c_str()) == 0;
    auto& rocker = static_cast<RockerBtnSensorElement&>(block);
    if (rocker.getTxtTop()) {
        ElementBase::setLabelText(rocker.getTxtTop(), DeviceElement::text(upDown ? "KeyT" : "KeyL"));
    }
    if (rocker.getTxtBottom()) {
        ElementBase::setLabelText(rocker.getTxtBottom(), DeviceElement::text(upDown ? "KeyB" : "KeyR"));
    }
    return DeviceElement::text(upDown ? "KeyBtnTB" : "KeyBtnLR");
}

// The controls the program reads enter the control map, so that the run-time
// panel shows them and the phone answers their states.
unsigned char* emitControl(ElementBase& block, ProgrammingStatement& out, int offset) {
    const int variable = DeviceElement::variableRegister(block.value("VirBtnSVar"));
    // The offset moves a control's own number into its kind's range: slider 2 becomes 2 + 14 = 16,
    // while a button's offset is 0.
    const int control = std::atoi(block.value("VirBtnS").c_str()) + offset;
    const Sensor* record = recordOf(kControlsType);
    if (!record) return out.loop_break(block.getNextIndex(), block.getProIndex());
    const int id = usedRecord(*record);
    // Done after the record is found, so a block that emits a loop exit adds no control to the
    // map.
    ProgrammingData::getInstance()->MapContainVirBtnInsert(control, 0);
    return out.assignment_sensor(static_cast<char>(variable), static_cast<char>(id),
                                 static_cast<char>(control), block.getNextIndex(), block.getProIndex());
}
unsigned char* emitButton(ElementBase& block, ProgrammingStatement& out) {
    return emitControl(block, out, 0);
}
unsigned char* emitSlider(ElementBase& block, ProgrammingStatement& out) {
    return emitControl(block, out, kFirstSlider);
}

// Two reads: the first continues at the companion's number, where the second
// stands; the second continues where the companion would.
unsigned char* emitRocker(ElementBase& block, ProgrammingStatement& out) {
    const int first = DeviceElement::variableRegister(block.value("VirBtnSVar"));
    const int second = DeviceElement::variableRegister(block.value("VirBtnSVar2"));
    const int value = std::atoi(block.value("VirBtnS").c_str());
    // Say the rocker has number 5, its companion 6 and the block after them 7. The first read then
    // continues at 6 and keeps the rocker's second target. The second read stands at 6, continues
    // at 7 and has 5 as its second target.
    const int own = block.getCurIndex();
    int firstNext = block.getNextIndex();
    int secondNext = firstNext + 1;
    if (ElementBase* partner = static_cast<RockerBtnSensorElement&>(block).companion()) {
        // The companion's target must be set by now. ProgramCompiler::compile() sets targets one
        // block ahead of the emits, which is enough as long as the companion is listed directly
        // after the rocker.
        secondNext = partner->getNextIndex();
    } else {
        // Loaded without a companion: the block counts both numbers itself.
        firstNext = own + 1;
        secondNext = block.getNextIndex();
    }
    const int pro = block.getProIndex();
    const Sensor* record = recordOf(kControlsType);
    // Two loop exits in place of the two reads: the rocker takes up two numbers either way, and
    // with one instruction the later jumps would land one place off.
    if (!record) {
        out.loop_break(firstNext, pro);
        return out.loop_break(secondNext, own);
    }
    const int id = usedRecord(*record);
    const int control = value == 1 ? kSecondRocker : kFirstRocker;
    ProgrammingData* data = ProgrammingData::getInstance();
    // Both controls of the axis are entered, since each is read by its own instruction.
    data->MapContainVirBtnInsert(control, 0);
    data->MapContainVirBtnInsert(control + 1, 0);
    // The order of the two calls matters: an instruction's place in the list is its number, and
    // the first one jumps to the place of the second.
    out.assignment_sensor(static_cast<char>(first), static_cast<char>(id), static_cast<char>(control),
                          firstNext, pro);
    return out.assignment_sensor(static_cast<char>(second), static_cast<char>(id),
                                 static_cast<char>(control + 1), secondNext, own);
}

// The address of each face is a template argument of createDevice, so these must stay objects with
// static storage and can't become locals of the row functions.
const DeviceFace kClockFace{
    {}, {{"img_icon", "Texture/sensorScene/select_time.png"}}, {}, {}, "txt_instruction"};
const DeviceFace kPhoneFace{
    {}, {{"img_icon", "Texture/ProgrammingUI/ElementUI/icon_phoneSensor.png"}}, {}, {}, "txt_instruction"};
// Names no picture, because it depends on the chosen sensor: showBuiltInSensor() loads one for
// types 51 to 57.
const DeviceFace kBuiltInFace{{}, {}, {}, {}, "txt_instruction"};
const DeviceFace kSoundFace{
    {}, {{"img_icon", "Texture/sensorScene/select_sound.png"}}, {}, {}, "txt_instruction"};
// The range is written here for the controls, as it doesn't depend on which one is chosen.
// showButton(), showSlider() and showRocker() leave this label alone.
const DeviceFace kButtonFace{{{"txt_instruction", "0~1", false}},
                             {{"img_icon", "Texture/ProgrammingUI/ElementUI/icon_btn.png"}},
                             {},
                             {},
                             "txt_instruction"};
const DeviceFace kSliderFace{{{"txt_instruction", "-100~100", false}},
                             {{"img_icon", "Texture/ProgrammingUI/ElementUI/icon_slider.png"}},
                             {},
                             {},
                             "txt_instruction"};
const DeviceFace kRockerFace{{{"txt_instruction", "0~1", false}},
                             {{"img_icon", "Texture/ProgrammingUI/ElementUI/icon_rocker.png"}},
                             {},
                             {},
                             "txt_instruction"};

// Shared by the blocks with one sensor and one variable, which use the same layout file. The names
// must match the nodes of that layout.
std::vector<RowSlot> typedReadRow() {
    return {{"img_icon"}, {"btn_virtualSensor"}, {"txt_instruction"}, {"btn_var"}};
}

}  // namespace

// The icon is looked up after the base has built the layout. If the base fails, nothing is looked
// up and the failure is passed on. A missing root is no failure here.
bool IconSensorElement::initUI() {
    if (!DeviceElement::initUI()) return false;
    if (engine::Node* root = getLayoutRoot()) m_imgIcon = root->findChildByName("img_icon");
    return true;
}

void FixedSensorElement::changedData() {
    DeviceElement::changedData();
    // The layout enables every shown button; this one stays greyed.
    if (const BlockRow* row = getBlockRow(); row && !row->params.empty())
        greyOut(parameterNode(row->params[0].key));
}

const BlockRows& phoneBlockRows() {
    // Static because the rows keep the c_str() pointers: the paths must live as long as the rows
    // do.
    static const std::string clock = face("ColorSensorNodeRGB");
    static const std::string phone = face("VirtualSensorNode");
    using S = ParamMap;
    const ShowFn variable = &DeviceElement::showKeyAndValue<kVariable>;
    // Built once, on the first call. The parameter names are the keys the emitters pass to
    // value(), so rename them in both places. An empty default is filled in later: by
    // firstPhoneSensor() for the phone sensor, by showBuiltInSensor() for the built-in one.
    static const BlockRows rows = {
        {elementTypes().VTimeSensorE.c_str(),
         &createDevice<VTimeSensorElement, &kClockFace>,
         clock.c_str(),
         {{"VTimeSensor", "142", "", "btn_sensor", kNoPopup, S::Self, "", &showClock},
          {"VTimeSensorVarH", "A", kVariableSocket, "btn_varR", ImputShowVariable, S::Self, "", variable},
          {"VTimeSensorVarM", "B", kVariableSocket, "btn_varG", ImputShowVariable, S::Self, "", variable},
          {"VTimeSensorVarS", "C", kVariableSocket, "btn_varB", ImputShowVariable, S::Self, "", variable}},
         &emitClock,
         {{"img_icon"},
          {"btn_sensor"},
          {"btn_varR"},
          {"txt_R"},
          {"btn_varG"},
          {"txt_G"},
          {"btn_varB"},
          {"txt_B"}}},
        {elementTypes().VirtualSensorE.c_str(),
         &createDevice<VirtualSensorElement, &kPhoneFace>,
         phone.c_str(),
         {{"VirtualS", "", "", "btn_virtualSensor", ImputShowPhoneSensor, S::Self, "", &showPhoneSensor,
           &firstPhoneSensor},
          {"VirtualSVar", "A", kVariableSocket, "btn_var", ImputShowVariable, S::Self, "", variable}},
         &emitPhoneSensor,
         typedReadRow()},
        {elementTypes().MasterSensorE.c_str(),
         &createDevice<MasterSensorElement, &kBuiltInFace>,
         phone.c_str(),
         {{"MasterS", "", "", "btn_virtualSensor", ImputShowMasterSensor, S::Self, "", &showBuiltInSensor},
          {"MasterSVar", "A", kVariableSocket, "btn_var", ImputShowVariable, S::Self, "", variable}},
         &emitBuiltInSensor,
         typedReadRow()},
        {elementTypes().MICSensorE.c_str(),
         &createDevice<MICSensorElement, &kSoundFace>,
         phone.c_str(),
         {{"MICS", "61", "", "btn_virtualSensor", kNoPopup, S::Self, "", &showSoundSensor},
          {"MICSVar", "A", kVariableSocket, "btn_var", ImputShowVariable, S::Self, "", variable}},
         &emitSoundSensor,
         typedReadRow()},
    };
    return rows;
}

// The three controls use the same names, VirBtnS and VirBtnSVar, which lets emitControl() serve
// button and slider alike. The rocker adds VirBtnSVar2 for its second read.
const BlockRows& controlBlockRows() {
    static const std::string phone = face("VirtualSensorNode");
    static const std::string rocker = face("RockerSensorNode");
    using S = ParamMap;
    const ShowFn variable = &DeviceElement::showKeyAndValue<kVariable>;
    // The rocker's second part has a row of its own, without layout, parameters or emitter: both
    // reads come from emitRocker() in the first part.
    static const BlockRows rows = {
        {elementTypes().VirBtnSensorE.c_str(),
         &createDevice<VirBtnSensorElement, &kButtonFace>,
         phone.c_str(),
         {{"VirBtnS", "0", "148", "btn_virtualSensor", ImputShowSensorReading, S::Self, "", &showButton,
           &firstButton},
          {"VirBtnSVar", "A", kVariableSocket, "btn_var", ImputShowVariable, S::Self, "", variable}},
         &emitButton,
         typedReadRow()},
        {elementTypes().SliderBtnSensorE.c_str(),
         &createDevice<SliderBtnSensorElement, &kSliderFace>,
         phone.c_str(),
         {{"VirBtnS", "0", "148", "btn_virtualSensor", ImputShowSlider, S::Self, "", &showSlider,
           &firstSlider},
          {"VirBtnSVar", "A", kVariableSocket, "btn_var", ImputShowVariable, S::Self, "", variable}},
         &emitSlider,
         typedReadRow()},
        withTwoParts(
            {elementTypes().RockerBtnSensorE.c_str(),
             &createDevice<RockerBtnSensorElement, &kRockerFace>,
             rocker.c_str(),
             {{"VirBtnS", "0", "2372", "btn_virtualSensor", ImputShowRocker, S::Self, "", &showRocker,
               &firstRocker},
              {"VirBtnSVar", "A", kVariableSocket, "btn_var", ImputShowVariable, S::Self, "", variable},
              {"VirBtnSVar2", "B", kVariableSocket, "btn_var_2", ImputShowVariable, S::Self, "", variable}},
             &emitRocker,
             {{"img_icon"},
              {"btn_virtualSensor"},
              {"txt_instruction"},
              {"txt_1"},
              {"btn_var"},
              {"txt_2"},
              {"btn_var_2"}}}),
        {elementTypes().RockerBtnSensor2E.c_str(),
         &createBlock<RockerBtnSensorElement2>,
         "",
         {},
         nullptr,
         {},
         ""},
    };
    return rows;
}
