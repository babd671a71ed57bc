// The expansion-board block's row and what its parameters show and send.
#include <cstdio>
#include <cstdlib>

#include "app/GlobalFunction.h"
#include "app/base/FixedText.h"
#include "config/ConfigDataManager.h"
#include "engine/ui/ImageView.h"
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"
#include "program/blocks/BoardSensorElement.h"

namespace {

// A named array because showKeyAndValue takes it as a template argument, which a string literal
// cannot be.
constexpr char kVariable[] = "variable";
constexpr int kSettleLineOrWired = 3;
// These two codes are compared with the saved BoardSType value in showEntry and with the entry's
// getIndex() in emitBoard. The face matches the instruction sent only while key and index agree
// for them.
constexpr int kGetThree = 0;
constexpr int kSetThree = 1;
constexpr float kInstructionScale = 0.18f;
constexpr const char* kRgbBoard = "RGBSE";

std::string hexType(int code) {
    // The mask keeps the low byte, so the text has four characters at most: 10 gives "0x0a", 300
    // (0x12c) gives "0x2c".
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", code & 0xFF);
    return text;
}

// The cast relies on the block being a BoardSensorElement, which createBoard ensures for this row.
// The map belongs to ProgrammingData; callers use find(), so that looking up an unknown code adds
// no entry.
std::map<int, DataKeyName*>& entriesOf(const ElementBase& block) {
    return ProgrammingData::getInstance()->getMapBoardDataByType(
        static_cast<const BoardSensorElement&>(block).boardCode());
}

// Shows or hides one row: a hidden row takes no width (scale 0, no gaps), and
// neither does a block plugged into it.
void showRow(ElementBase& block, engine::Node* node, const std::string& key, bool visible) {
    const float scale = visible ? 1.0f : 0.0f;
    for (ElementNode* row : block.getVecElementNode()) {
        if (row->node != node) continue;
        // A row already at the wanted scale keeps its margins. The break leaves only the loop, so
        // the plugged block's frame below is still set on every call, also for a block plugged in
        // since the last redraw.
        if (row->node->getScaleX() == scale) break;
        row->node->setScale(scale);
        row->leftMargin = visible ? 10.0f : 0.0f;
        row->rightMargin = visible ? 10.0f : 0.0f;
        break;
    }
    if (ElementBase* plugged = key.empty() ? nullptr : block.pluggedBlock(key)) {
        if (engine::Node* frame = plugged->getImgProgramFrame()) frame->setScale(scale);
    }
}

// The rows of one mode; icon, board and entry always show.
void layRows(ElementBase& block, bool vnChange, bool threeVars, bool threeNums, bool oneVar, bool oneNum) {
    // Every mode names all nine rows, so whatever the mode before it showed is hidden again.
    // setDataNumShow, for example, shows the switch and BoardNum1 to BoardNum3 and hides the other
    // five.
    const std::pair<const char*, bool> rows[] = {
        {"BoardVNChange", vnChange}, {"BoardVar1", threeVars}, {"BoardVar2", threeVars},
        {"BoardVar3", threeVars},    {"BoardNum1", threeNums}, {"BoardNum2", threeNums},
        {"BoardNum3", threeNums},    {"BoardVar", oneVar},     {"BoardNum", oneNum}};
    for (const auto& [key, visible] : rows) showRow(block, block.parameterNode(key), key, visible);
}
void getDataShow(ElementBase& block) { layRows(block, false, true, false, false, false); }
void setDataNumShow(ElementBase& block) { layRows(block, true, false, true, false, false); }
void setDataVarShow(ElementBase& block) { layRows(block, true, true, false, false, false); }
void getChildVarShow(ElementBase& block) { layRows(block, false, false, false, true, false); }
void getChildNumShow(ElementBase& block) { layRows(block, false, false, false, false, true); }

// An empty text collapses the label's row to no width, and a later text brings it back at its own
// scale rather than at 1, which is why showRow is not used for it.
void setInsString(ElementBase& block, const std::string& text) {
    engine::Node* label = static_cast<DeviceElement&>(block).getTxtInstruction();
    if (!label) return;
    ElementBase::setLabelText(label, text);
    for (ElementNode* row : block.getVecElementNode()) {
        if (row->node != label) continue;
        const bool shown = !text.empty();
        label->setScale(shown ? kInstructionScale : 0.0f);
        row->leftMargin = shown ? 10.0f : 0.0f;
        row->rightMargin = shown ? 10.0f : 0.0f;
    }
}

std::string showBoardSensor(ElementBase& block, ElementData& data) {
    const int code = static_cast<BoardSensorElement&>(block).boardCode();
    data.dataType = hexType(code);
    engine::Node* button = DeviceElement::buttonOf(data);
    // The text returned is taken from the button after this call, so the refresh has to come
    // first.
    GlobalFunction::RefreshSensorType(&block, button, code, kSettleLineOrWired);
    return DeviceElement::shownText(button);
}

// The numbers-or-variables switch of the three-value write.
std::string showSwitch(ElementBase& block, ElementData& data) {
    data.dataType = hexType(static_cast<BoardSensorElement&>(block).boardCode());
    // Besides giving the label, the switch lays out the rows. A value other than "0" or "1" leaves
    // the rows as they are, and emitBoard sends no board instruction for it in a three-value
    // write.
    if (data.value == "0") {
        setDataNumShow(block);
        return DeviceElement::text("NumericalControl");
    }
    if (data.value == "1") {
        setDataVarShow(block);
        return DeviceElement::text("VariableControl");
    }
    return DeviceElement::shownText(DeviceElement::buttonOf(data));
}

std::string showNumber(ElementBase&, ElementData& data) {
    // The whole number is written back to the stored value, not just shown, so emitBoard later
    // reads the text without its fraction.
    data.value = std::to_string(static_cast<int>(fixedtext::parse(data.value)));
    return data.value;
}

std::string showEntry(ElementBase& block, ElementData& data) {
    // Decimal here, unlike the hex text of the sensor and switch parameters: board code 16 gives
    // "16", not "0x10".
    data.dataType = std::to_string(static_cast<BoardSensorElement&>(block).boardCode());
    std::map<int, DataKeyName*>& entries = entriesOf(block);
    const int code = std::atoi(data.value.c_str());
    const auto it = entries.find(code);
    // An unknown code or an empty entry changes neither rows nor instruction text; the button
    // keeps its label.
    if (it == entries.end() || !it->second) return DeviceElement::shownText(DeviceElement::buttonOf(data));
    const DataKeyName& entry = *it->second;
    setInsString(block, entry.getOtherData());
    // On the kRgbBoard type every code except kGetThree is a three-value write, whatever the
    // entry's type. showSwitch is called for its layout alone and its text is dropped. On other
    // boards a code of 5, say, falls through to the entry's type: 0 shows one variable, 1 one
    // number.
    if (code == kSetThree || (code != kGetThree && block.getElementType() == kRgbBoard)) {
        if (ElementData* vn = block.parameterData("BoardVNChange")) showSwitch(block, *vn);
    } else if (code == kGetThree) {
        getDataShow(block);
    } else if (entry.getType() == 0) {
        getChildVarShow(block);
    } else if (entry.getType() == 1) {
        getChildNumShow(block);
    }
    return DeviceElement::text(entry.getKeyName());
}

unsigned char* emitBoard(ElementBase& block, ProgrammingStatement& out) {
    const std::string sensor = block.value("BoardS");
    if (sensor == "-1") return nullptr;
    // Base 16 takes the text with or without the 0x prefix: "0x21" gives 33.
    int id = static_cast<int>(std::strtol(sensor.c_str(), nullptr, 16));
    const int next = block.getNextIndex();
    const int pro = block.getProIndex();
    std::map<int, DataKeyName*>& entries = entriesOf(block);
    const auto it = entries.find(std::atoi(block.value("BoardSType").c_str()));
    const DataKeyName* entry = it == entries.end() ? nullptr : it->second;
    // The entry is found by its map key, but its index is what gets sent. Without an entry the
    // block counts as a three-value read, so the branches further down are reached only with an
    // entry.
    const int d = entry ? entry->getIndex() : kGetThree;
    const auto var = [&block](const char* key) {
        return static_cast<char>(DeviceElement::variableRegister(block.value(key)));
    };
    if (d == kGetThree || d == kSetThree || block.getElementType() == kRgbBoard) {
        // Left unset here: each path that goes on to board_sensor fills all three, and the
        // remaining one returns first.
        char values[3];
        char flag = 0;
        if (d == kGetThree) {
            values[0] = var("BoardVar1"), values[1] = var("BoardVar2"), values[2] = var("BoardVar3");
        } else if (block.value("BoardVNChange") == "0") {
            // Typed numbers are cut to one byte each: 300 is sent as 44, and -1 as 255.
            static const char* keys[] = {"BoardNum1", "BoardNum2", "BoardNum3"};
            for (int i = 0; i < 3; ++i)
                values[i] = static_cast<char>(std::atoi(block.value(keys[i]).c_str()) & 0xFF);
        } else if (block.value("BoardVNChange") == "1") {
            values[0] = var("BoardVar1"), values[1] = var("BoardVar2"), values[2] = var("BoardVar3");
            // Marks the three bytes as variable registers; typed numbers go out with flag 0.
            flag = 1;
        } else {
            // With no valid switch value, a loop_break to the next index is emitted in place of
            // the board instruction, and the caller gets null.
            out.loop_break(next, 0);
            return nullptr;
        }
        const int spare = GlobalFunction::getSpareReg(id);
        return out.board_sensor(static_cast<char>(id), static_cast<char>(d), values[0], values[1], values[2],
                                flag, static_cast<char>(spare), next, pro);
    }
    if (entry && entry->getType() == 0) {
        return out.assignment_sensor(var("BoardVar"), static_cast<char>(id), static_cast<char>(d), next, pro);
    }
    if (entry && entry->getType() == 1) {
        // A plugged block sends the register that holds the value; otherwise the typed number
        // itself goes into the instruction as a float.
        if (block.pluggedBlock("BoardNum")) {
            int flags = 0;
            const int reg = DeviceElement::valueOrVariable(block, "BoardNum", 0, 1, flags);
            return out.sensor_assignment(static_cast<char>(reg), static_cast<char>(id), static_cast<char>(d),
                                         next, pro);
        }
        const float value = static_cast<float>(fixedtext::parse(block.value("BoardNum")));
        return out.sensor_assignment_value(static_cast<char>(id), static_cast<char>(d), value, next, pro);
    }
    out.loop_break(next, 0);
    return nullptr;
}

const DeviceFace kBoardFace{{}, {}, {}, {"txt_name"}, "txt_instruction"};

// One row serves all boards, so typeName carries the board's name; boardCode() and the kRgbBoard
// checks depend on it.
ElementBase* createBoard(const BlockRow& row, const std::string& typeName) {
    return createDevice<BoardSensorElement, &kBoardFace>(row, typeName);
}

}  // namespace

// The registry keeps this row out of its name lookup, so board names are checked against the board
// table here. A name missing there gives null.
ElementBase* BoardSensorElement::create(const std::string& typeName) {
    const BlockRow* row = findBoardRow();
    if (!row || ProgrammingData::getInstance()->getMapBoardS().count(typeName) == 0) return nullptr;
    return createBoard(*row, typeName);
}

// Looked up from the type name on each call; the block stores no code of its own that could go
// stale.
int BoardSensorElement::boardCode() const {
    return ProgrammingData::getInstance()->getBoardTypeByName(getElementType());
}

bool BoardSensorElement::initUI() {
    if (!DeviceElement::initUI()) return false;
    // Entered by hand because the label has no parameter row. The base initUI must have run, as
    // the label and layout root are asked for only after it succeeds.
    if (engine::Node* label = getTxtInstruction()) m_mapSelfNode["BoardIns"] = label;
    char icon[64];
    // Plain hex without prefix or padding, unlike hexType: code 10 loads sIcon_a.png. A layout
    // without the image node skips the icon and the block is still made.
    std::snprintf(icon, sizeof icon, "Texture/sensorScene/boardIcon/sIcon_%x.png", boardCode());
    engine::Node* root = getLayoutRoot();
    if (auto* image =
            dynamic_cast<engine::ui::ImageView*>(root ? root->findChildByName("img_icon") : nullptr)) {
        image->loadTexture(ConfigDataManager::getInstance()->fullPathForSkin(icon));
    }
    return true;
}

// BoardNum alone is a drop socket, taking variable blocks, hence the pluggedBlock check in
// emitBoard. The table is static because the registry keeps pointers to its rows. The closing true
// is anyBoard, which makes findBoardRow() return this row.
const BlockRows& boardBlockRows() {
    using S = ParamMap;
    const ShowFn variable = &DeviceElement::showKeyAndValue<kVariable>;
    // Redrawn in this order: the entry last, so that its rows win over the switch's.
    static const BlockRows rows = {
        {"BoardSensorE",
         &createBoard,
         "Scene/ProgrammingScene/ElementNode/BoardSensorNode",
         {{"BoardS", "", "", "btn_sensor", ImputShowSensorLine, S::Self, "", &showBoardSensor},
          {"BoardVNChange", "0", "", "btn_varNumChange", kPopupToggle, S::Self, "", &showSwitch},
          {"BoardVar1", "A", kVariableSocket, "btn_var1", ImputShowVariable, S::Self, "", variable},
          {"BoardVar2", "B", kVariableSocket, "btn_var2", ImputShowVariable, S::Self, "", variable},
          {"BoardVar3", "C", kVariableSocket, "btn_var3", ImputShowVariable, S::Self, "", variable},
          {"BoardVar", "A", kVariableSocket, "btn_var", ImputShowVariable, S::Self, "", variable},
          {"BoardNum1", "1", kNumberSocket, "btn_num1", ImputShowNumber, S::Self, "", &showNumber},
          {"BoardNum2", "1", kNumberSocket, "btn_num2", ImputShowNumber, S::Self, "", &showNumber},
          {"BoardNum3", "1", kNumberSocket, "btn_num3", ImputShowNumber, S::Self, "", &showNumber},
          {"BoardNum", "1", kNumberSocket, "btn_num", ImputShowNumber, S::Socket, kVariableSocket,
           &showNumber},
          {"BoardSType", "0", "", "btn_type", ImputShowBoardReading, S::Self, "", &showEntry}},
         &emitBoard,
         {{"img_icon"},
          {"btn_sensor"},
          {"btn_type"},
          {"txt_instruction"},
          {"btn_varNumChange"},
          {"btn_var1"},
          {"btn_var2"},
          {"btn_var3"},
          {"btn_num1"},
          {"btn_num2"},
          {"btn_num3"},
          {"btn_var"},
          {"btn_num"}},
         "img_programFrame",
         -1,
         0,
         1,
         true},
    };
    return rows;
}
