// The HID keyboard, mouse and media-key blocks. All three emit the HID output
// instruction: module id, kind, press type and variable flags, six values.
#include <array>
#include <cstdlib>

#include "app/GlobalFunction.h"
#include "app/base/FixedText.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"
#include "program/blocks/HidBlocks.h"

namespace {

constexpr const char* kFaces = "Scene/ProgrammingScene/ElementNode/";
// Decimal 126 is 0x7e, the text the module parameters carry; the two spellings have to change
// together.
constexpr int kHidType = 126;
// The same number makes GlobalFunction::isRightSensor accept both line and wired sensors.
constexpr int kSettleLineOrWired = 3;
constexpr int kKeyboard = 0;
constexpr int kMouse = 1;
constexpr int kMedia = 2;

// The six value keys of an HID instruction, for bytes 3 to 8 (flag bits 6 to
// 1); null: the byte is always 0.
using ValueKeys = std::array<const char*, 6>;

// Shared by the three emitters, which differ in their parameter keys and in the kind. It collects
// the six values and their variable flags, then resolves the module. The result is null when no
// instruction was made.
unsigned char* emitHid(ElementBase& block, ProgrammingStatement& out, const char* moduleKey,
                       const char* typeKey, int kind, const ValueKeys& keys, const char* logName) {
    const std::string module = block.value(moduleKey);
    const int pressType = std::atoi(block.value(typeKey).c_str());
    std::array<int, 6> values{};
    int flags = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i]) continue;
        // The mask falls from 64 for the first value to 2 for the last, which leaves bit 0 free
        // for the press type. The position in the key array therefore fixes both the value's byte
        // and its flag.
        values[i] = DeviceElement::valueOrVariable(block, keys[i], std::atoi(block.value(keys[i]).c_str()),
                                                   1 << (6 - i), flags);
    }
    int id = 0;
    // A module that does not resolve to a sensor id ends here, before anything is added to the
    // statement.
    if (!DeviceElement::usedSensorId(module, id)) return nullptr;
    // Press type and flags share one byte by addition, which keeps them apart as long as the press
    // type is 0 or 1: press type 1 with flag 16 gives 17. The casts keep the low eight bits, so a
    // value of 255 goes out as 0xFF.
    unsigned char* bytes = out.sensorHIDMouse_assignment(
        static_cast<char>(id), static_cast<char>(kind), static_cast<char>(pressType + flags),
        static_cast<char>(values[0]), static_cast<char>(values[1]), static_cast<char>(values[2]),
        static_cast<char>(values[3]), static_cast<char>(values[4]), static_cast<char>(values[5]),
        block.getNextIndex(), block.getProIndex());
    if (logName) engine::log("%s", logName);
    GlobalFunction::logByte(bytes, 14);
    return bytes;
}

unsigned char* emitKeyboard(ElementBase& block, ProgrammingStatement& out) {
    // The two null keys leave bytes 3 and 4 at 0, so the four key codes go into bytes 5 to 8 with
    // the flags 16, 8, 4 and 2.
    return emitHid(block, out, "HIDKeyboardS", "HIDKeyBdSType", kKeyboard,
                   {nullptr, nullptr, "HIDKeyBdKey2", "HIDKeyBdKey3", "HIDKeyBdKey4", "HIDKeyBdKey5"},
                   "HIDKeyboardSensorElement::getStatement");
}
unsigned char* emitMouse(ElementBase& block, ProgrammingStatement& out) {
    // Buttons come first, in the order middle, right, left, with the flags 64, 32 and 16; the
    // movements and the wheel follow with 8, 4 and 2.
    return emitHid(
        block, out, "HIDMouseS", "HIDMouseSType", kMouse,
        {"HIDMouseMBtn", "HIDMouseRBtn", "HIDMouseLBtn", "HIDMouseX", "HIDMouseY", "HIDMouseWheel"},
        "HIDMouseSensorElement::getStatement");
}
unsigned char* emitMedia(ElementBase& block, ProgrammingStatement& out) {
    // The key order must match the media list in hidBlockRows, which ties each key to its button.
    // Without a log name only the instruction's bytes are logged.
    return emitHid(block, out, "HIDMediaS", "HIDMediaSType", kMedia,
                   {"HIDMediaVR", "HIDMediaVI", "HIDMediaLS", "HIDMediaNS", "HIDMediaM", "HIDMediaSP"},
                   nullptr);
}

// A key button shows the key table's text of its code, at the block's font size and fitted
// to the button; a code the table does not hold keeps the text shown before.
std::string showKey(ElementBase&, ElementData& data) {
    engine::Node* button = DeviceElement::buttonOf(data);
    std::map<int, DataKeyName*>& keys = ProgrammingData::getInstance()->getMapKeyValueData();
    // An entry with a null record counts as missing, like a code that is not in the table. Text
    // that is no number looks up code 0.
    const auto it = keys.find(std::atoi(data.value.c_str()));
    const std::string caption =
        it != keys.end() && it->second ? it->second->getShowName() : DeviceElement::shownText(button);
    ElementBase::fitCaption(button, caption);
    return caption;
}

// Mouse movements are signed, every other value is 0 to 255.
std::string showSigned(ElementBase&, ElementData& data) {
    // The converted text is stored back, so the number compiled later is the one on the button.
    data.value = GlobalFunction::getOneInt(static_cast<float>(fixedtext::parse(data.value)));
    return data.value;
}
std::string showUnsigned(ElementBase&, ElementData& data) {
    data.value = GlobalFunction::getUOneInt(static_cast<float>(fixedtext::parse(data.value)));
    return data.value;
}

// The captions numbered 1 to 4 belong to the buttons of HIDKeyBdKey2 to HIDKeyBdKey5, in that
// order. The middle and right button nodes named here are the ones hidRow(false) leaves out, as
// the keyboard has four values and not six.
const DeviceFace kKeyboardFace{{{"txt_type", "Keyboard"},
                                {"txt_leftBtn", "KeyBtn", true, "1"},
                                {"txt_X", "KeyBtn", true, "2"},
                                {"txt_Y", "KeyBtn", true, "3"},
                                {"txt_wheel", "KeyBtn", true, "4"}},
                               {},
                               {},
                               {"btn_middleBtn", "btn_rightBtn", "txt_middleBtn", "txt_rightBtn"},
                               "",
                               true};
const DeviceFace kMouseFace{{}, {}, {}, {}, "", true};
// These captions run in the order of the media keys: the middle button's label belongs to
// HIDMediaVR and the wheel's label to HIDMediaSP. Reordering the keys without the captions would
// put a label beside the wrong value.
const DeviceFace kMediaFace{{{"txt_type", "MultiMedia"},
                             {"txt_middleBtn", "VolumeR"},
                             {"txt_rightBtn", "VolumeI"},
                             {"txt_leftBtn", "LSong"},
                             {"txt_X", "NSong"},
                             {"txt_Y", "Mute"},
                             {"txt_wheel", "StartOrPause"}},
                            {},
                            {},
                            {},
                            "",
                            true};

// Icon, module, press type, then label-and-button pairs close together.
std::vector<RowSlot> hidRow(bool withMouseButtons) {
    // The order of the slots is the order along the row. The four middle and right button slots go
    // in before the rest, so the shared tail stays the same for all three blocks.
    std::vector<RowSlot> row = {{"img_icon"}, {"btn_Sensor"}, {"txt_type"}, {"btn_type"}};
    if (withMouseButtons) {
        row.insert(row.end(), {{"txt_middleBtn", 2, 2},
                               {"btn_middleBtn", 2, 2},
                               {"txt_rightBtn", 2, 2},
                               {"btn_rightBtn", 2, 2}});
    }
    row.insert(row.end(), {{"txt_leftBtn", 2, 2},
                           {"btn_leftBtn", 2, 2},
                           {"txt_X", 2, 2},
                           {"btn_X", 2, 2},
                           {"txt_Y", 2, 2},
                           {"btn_Y", 2, 2},
                           {"txt_wheel", 2, 2},
                           {"btn_wheel", 2, 10}});
    return row;
}

// The module and press type of the mouse and media blocks, then six values.
std::vector<ParamRow> pointerParams(const char* module, const char* type,
                                    const std::array<const char*, 6>& keys,
                                    const std::array<ShowFn, 6>& shows) {
    using S = ParamMap;
    // Pairs by index with the keys and show functions passed in: index 0 is the middle button,
    // index 5 the wheel. The callers use the same key order as their emitters.
    static const char* buttons[] = {"btn_middleBtn", "btn_rightBtn", "btn_leftBtn",
                                    "btn_X",         "btn_Y",        "btn_wheel"};
    std::vector<ParamRow> params = {
        {module, "", "0x7e", "btn_Sensor", ImputShowSensorAny, S::Self, "",
         &DeviceElement::showSensor<kHidType, kSettleLineOrWired>, &DeviceElement::presetSensor<kHidType>},
        {type, "0", "126", "btn_type", kPopupToggle, S::Self, "", &DeviceElement::showPressType},
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Each value starts at 0 and can take a plugged variable instead of a typed number, which
        // emitHid then marks in the flags.
        params.push_back(
            {keys[i], "0", kNumberSocket, buttons[i], ImputShowNumber, S::Socket, kVariableSocket, shows[i]});
    }
    return params;
}

}  // namespace

const BlockRows& hidBlockRows() {
    // Static because the rows keep a pointer into this string. All three blocks share the one
    // layout and differ in their faces and rows.
    static const std::string layout = std::string(kFaces) + "HIDMouseSensorNode";
    using S = ParamMap;
    const ShowFn u = &showUnsigned;
    const ShowFn s = &showSigned;
    // Built on the first call and shared from then on. The keyboard's parameters are written out,
    // since it has four values shown through the key table, while the mouse and media lists come
    // from pointerParams. The mouse passes three unsigned show functions for its buttons and three
    // signed ones for X, Y and wheel.
    static const BlockRows rows = {
        {elementTypes().HIDKeyboardSensorE.c_str(),
         &createDevice<HIDKeyboardSensorElement, &kKeyboardFace>,
         layout.c_str(),
         {{"HIDKeyboardS", "", "0x7e", "btn_Sensor", ImputShowSensorAny, S::Socket, "",
           &DeviceElement::showSensor<kHidType, kSettleLineOrWired>, &DeviceElement::presetSensor<kHidType>},
          {"HIDKeyBdSType", "0", "126", "btn_type", kPopupToggle, S::Socket, "",
           &DeviceElement::showPressType},
          {"HIDKeyBdKey2", "0", "", "btn_leftBtn", ImputShowKeyValue, S::Socket, kVariableSocket, &showKey},
          {"HIDKeyBdKey3", "0", "", "btn_X", ImputShowKeyValue, S::Socket, kVariableSocket, &showKey},
          {"HIDKeyBdKey4", "0", "", "btn_Y", ImputShowKeyValue, S::Socket, kVariableSocket, &showKey},
          {"HIDKeyBdKey5", "0", "", "btn_wheel", ImputShowKeyValue, S::Socket, kVariableSocket, &showKey}},
         &emitKeyboard,
         hidRow(false)},
        {elementTypes().HIDMouseSensorE.c_str(), &createDevice<HIDMouseSensorElement, &kMouseFace>,
         layout.c_str(),
         pointerParams(
             "HIDMouseS", "HIDMouseSType",
             {"HIDMouseMBtn", "HIDMouseRBtn", "HIDMouseLBtn", "HIDMouseX", "HIDMouseY", "HIDMouseWheel"},
             {u, u, u, s, s, s}),
         &emitMouse, hidRow(true)},
        {elementTypes().HIDMediaSensorE.c_str(), &createDevice<HIDMediaSensorElement, &kMediaFace>,
         layout.c_str(),
         pointerParams("HIDMediaS", "HIDMediaSType",
                       {"HIDMediaVR", "HIDMediaVI", "HIDMediaLS", "HIDMediaNS", "HIDMediaM", "HIDMediaSP"},
                       {u, u, u, u, u, u}),
         &emitMedia, hidRow(true)},
    };
    return rows;
}
