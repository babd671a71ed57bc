// The logic blocks: if and if/else with their conditions, the variable block,
// assignments, the variable display, arithmetic, random and functions.
#include <cstdlib>
#include <string>

#include "app/base/CultrureService.h"
#include "app/base/FixedText.h"
#include "app/GlobalFunction.h"
#include "program/DataKeyName.h"
#include "program/InstructionFormat.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"
#include "program/blocks/AssignmentElement.h"
#include "program/blocks/ConContainColorElement.h"
#include "program/blocks/ConContainElement.h"
#include "program/blocks/ConditionElement1.h"
#include "program/blocks/ConditionElement2.h"
#include "program/blocks/GeneralFunElement.h"
#include "program/blocks/RanAssignmentElement.h"
#include "program/blocks/TrigElement.h"
#include "program/blocks/TrigElement2.h"
#include "program/blocks/TrueElement.h"
#include "program/blocks/VarAssignmentElement.h"
#include "program/blocks/VarKeyValueElement.h"
#include "program/blocks/VarSelfAssignmentElement.h"
#include "program/blocks/VarShowElement.h"
#include "program/blocks/VariableElement.h"

namespace {

constexpr const char* kFaces = "Scene/ProgrammingScene/ElementNode/";

// Popup kinds of the parameters of this family.

using Fmt = InstructionFormat;

// Byte 1 of A7; any other text compiles as 1.
struct TextCode {
    const char* text;
    int code;
};
// The codes are sent as they stand, so they must not be renumbered. The first row is also the
// fallback of codeOf, so rows may move only behind it.
constexpr TextCode kCompareCodes[] = {{"<", 1}, {"<=", 2}, {">", 3}, {">=", 4}, {"==", 5}, {"!=", 6}};
// Must stay equal to the code of "==" in the table above; the true and colour conditions use it
// directly, as they have no operator text to look up.
constexpr int kCompareEqual = 5;
// Byte 1 of A6; any other text compiles as addition.
constexpr TextCode kArithmeticCodes[] = {{"+", 1}, {"-", 2},    {"*", 3},   {"/", 4},
                                         {"%", 5}, {"&", 0x20}, {"|", 0x21}};
// Byte 1 of A8; any other text compiles as sine.
constexpr TextCode kTrigCodes[] = {{"sin", 1},  {"cos", 2},  {"tan", 3},  {"asin", 4}, {"acos", 5},
                                   {"atan", 6}, {"sinh", 7}, {"cosh", 8}, {"tanh", 9}};
// Byte 1 of A9.
constexpr int kRandomBetween = 1;
constexpr int kAtan2 = 2;
// Byte 1 of A5: the source is a constant or a register.
constexpr int kAssignConstant = 1;
// Tells the two meanings of the same value apart: 3 with kAssignConstant is the number 3, with
// kAssignRegister it is the content of register 3.
constexpr int kAssignRegister = 4;
// Byte 1 of the A6 step forms.
constexpr int kIncrement = 6;
// The step codes 6 and 7 lie between the arithmetic codes 1 to 5 and 0x20, so one byte can hold
// either sort without a clash.
constexpr int kDecrement = 7;

// Searches the table from the top for an exact match. Text that is not found gives the first row's
// code: with kTrigCodes "cos" gives 2, while "Cos" gives 1, the code of sine.
template <std::size_t N>
int codeOf(const TextCode (&table)[N], const std::string& text) {
    for (const TextCode& row : table) {
        if (text == row.text) return row.code;
    }
    return table[0].code;
}

// A variable's register as the blocks pass it: a signed byte.
float registerOf(const std::string& name) {
    // The narrowing wraps numbers above 127, so 200 comes out as -56; the same eight bits are left
    // when an emitter casts a target back to char. The result is a float because registers and
    // typed numbers travel through the same operand fields.
    return static_cast<float>(static_cast<signed char>(ProgrammingData::getInstance()->getVarValue(name)));
}

// Keeps a value together with how it is to be read. An emitter must pass on both halves: the value
// 2 alone could be the number 2 or register 2.
struct Operand {
    float value = 0.0f;
    bool isRegister = false;
};

// A number socket: the plugged variable's register, else the typed number.
Operand numberOrPluggedVariable(const ElementBase& block, const std::string& key) {
    // A plugged variable wins over the text typed in the socket, which is not read at all in that
    // case.
    if (ElementBase* variable = block.pluggedBlock(key)) {
        const ElementData* data = elementDataOf(variable);
        // A plugged block without data looks up an empty name, so the null pointer is not
        // followed.
        return {registerOf(data ? data->value : std::string()), true};
    }
    return {static_cast<float>(fixedtext::parse(block.value(key))), false};
}

// ---- Show functions ----

std::string showVariable(ElementBase&, ElementData& data) {
    // Only the caption gets the prefix. The stored value stays the bare name, such as "A", because
    // registerOf looks the variable up by it.
    return CultrureService::getInstance()->getString("variable") + data.value;
}

// Held within -32768..32767 with two decimals; the stored text is normalised too.
std::string showNumber(ElementBase&, ElementData& data) {
    // Writing the result back makes the emitters parse the same number the button shows.
    data.value = GlobalFunction::getMaxIntAndTwoFloat(static_cast<float>(fixedtext::parse(data.value)));
    return data.value;
}

std::string showGeneralFun(ElementBase&, ElementData& data) {
    const auto& table = ProgrammingData::getInstance()->getGeneralFunDataMap();
    // The stored value is a key into the function table. An unknown key falls back to entry 0, and
    // a table without that entry gives an empty caption. emitGeneralFun falls back in the same
    // way, so caption and instruction name the same function.
    auto found = table.find(std::atoi(data.value.c_str()));
    if (found == table.end()) found = table.find(0);
    return found == table.end() ? std::string() : found->second->getShowName();
}

// ---- Emit functions ----

unsigned char* emitTrue(ElementBase& block, ProgrammingStatement& out) {
    // "x == 1" with x 1 for "True" and 0 for anything else.
    const float x = block.value("con") == "1" ? 1.0f : 0.0f;
    // Both operands are plain numbers: "1" compiles as 1 == 1, which holds, and any other text as
    // 0 == 1, which does not. The last two arguments are zero because a condition does not know
    // its jump targets.
    return out.algorithm_relation_all(x, 1.0f, kCompareEqual, Fmt::kNumberNumber, 0, 0);
}

// The holding if block writes the targets (bytes 10-13) afterwards.
unsigned char* emitCompare(ElementBase& block, ProgrammingStatement& out) {
    // The left side is always a variable, so its operand kind is fixed as a register; the right
    // side may be either. "A > 10" compiles to the register of A, the number 10 and code 3.
    const float left = registerOf(block.value("variable1"));
    const Operand right = numberOrPluggedVariable(block, "variable2");
    return out.algorithm_relation_all(left, right.value, codeOf(kCompareCodes, block.value("equal")),
                                      Fmt::operandKinds(true, right.isRegister), 0, 0);
}

unsigned char* emitCompareColor(ElementBase& block, ProgrammingStatement& out) {
    const float left = registerOf(block.value("variable1"));
    const auto& colors = ProgrammingData::getInstance()->getMapConColorData();
    // The stored text is the key of the colour table, but the instruction compares with the
    // entry's index, which need not be the same number. A key the table does not hold compares
    // with 0.
    const auto found = colors.find(std::atoi(block.value("variable2").c_str()));
    const float color = found == colors.end() ? 0.0f : static_cast<float>(found->second->getIndex());
    return out.algorithm_relation_all(left, color, kCompareEqual, Fmt::operandKinds(true, false), 0, 0);
}

unsigned char* emitVarAssignment(ElementBase& block, ProgrammingStatement& out) {
    const Operand source = numberOrPluggedVariable(block, "VarAssValue");
    const float target = registerOf(block.value("VarAssVar"));
    // For A = 5 the source is the number 5 with kAssignConstant. With variable B plugged in, the
    // source is B's register with kAssignRegister. The source kind must come from the same Operand
    // as the value.
    return out.assignment_value_all(static_cast<char>(target), source.value,
                                    source.isRegister ? kAssignRegister : kAssignConstant,
                                    block.getNextIndex(), 0);
}

unsigned char* emitVarKeyValue(ElementBase& block, ProgrammingStatement& out) {
    const int code = std::atoi(block.value("KeyValue").c_str());
    const float target = registerOf(block.value("VarAssVar"));
    // A key code is assigned like any typed constant, so this block shares its instruction with
    // emitVarAssignment. It has no socket for a plugged variable, and text that is no number
    // assigns 0.
    return out.assignment_value_all(static_cast<char>(target), static_cast<float>(code), kAssignConstant,
                                    block.getNextIndex(), 0);
}

unsigned char* emitVarSelfAssignment(ElementBase& block, ProgrammingStatement& out) {
    const float reg = registerOf(block.value("VarSelfAssVar"));
    // Only the exact text "++" counts up; anything else counts down.
    const int op = block.value("VarSelfAssValue") == "++" ? kIncrement : kDecrement;
    return out.algorithm_arithmetic_incrementOrDecrement(static_cast<char>(op), static_cast<char>(reg),
                                                         block.getNextIndex(), block.getProIndex());
}

unsigned char* emitVarShow(ElementBase& block, ProgrammingStatement& out) {
    const float reg = registerOf(block.value("ShowVar"));
    const int screen = std::atoi(block.value("Screen").c_str());
    // The screen number is also entered in ProgrammingData, so compiling this block changes shared
    // state as well as the statement. An unreadable screen text counts as screen 0.
    ProgrammingData::getInstance()->MapContainScreenInsert(screen);
    return out.app_displayVar(static_cast<char>(screen), static_cast<char>(reg), block.getNextIndex(),
                              block.getProIndex());
}

unsigned char* emitAssignment(ElementBase& block, ProgrammingStatement& out) {
    const Operand a = numberOrPluggedVariable(block, "AssVar1");
    const Operand b = numberOrPluggedVariable(block, "AssVar2");
    const float target = registerOf(block.value("AssVar3"));
    const std::string op = block.value("AssS");
    // Only a one-character text names an operator.
    const int code = op.size() == 1 ? codeOf(kArithmeticCodes, op) : kArithmeticCodes[0].code;
    // For C = A * 3 the first operand is A's register, the second the number 3, the target C's
    // register and the code 3. The operand kinds take the register marks in the same order as the
    // values; swapping one pair alone would read a number as a register.
    return out.algorithm_arithmetic_all(a.value, b.value, static_cast<char>(target), code,
                                        Fmt::operandKinds(a.isRegister, b.isRegister), block.getNextIndex(),
                                        block.getProIndex());
}

unsigned char* emitRanAssignment(ElementBase& block, ProgrammingStatement& out) {
    const Operand low = numberOrPluggedVariable(block, "AssignmentVar1");
    const Operand high = numberOrPluggedVariable(block, "AssignmentVar2");
    const float target = registerOf(block.value("AssignmentVar3"));
    // The bounds are passed in the order of their sockets and are not sorted here. Either may be a
    // number or a register, and each mark has to stay with its own bound.
    return out.algorithm_arithmetic_round(low.value, high.value, static_cast<char>(target),
                                          Fmt::operandKinds(low.isRegister, high.isRegister),
                                          block.getNextIndex(), block.getProIndex());
}

unsigned char* emitTrig(ElementBase& block, ProgrammingStatement& out) {
    const Operand x = numberOrPluggedVariable(block, "TrigNumber");
    const float target = registerOf(block.value("TrigVar"));
    // There is one operand, so the kind is chosen directly between kOneRegister and kOneNumber and
    // not through operandKinds. The default row, sin of 1 into A, gives the value 1, code 1 and
    // kOneNumber.
    return out.algorithm_arithmetic_trig(
        x.value, static_cast<char>(target), codeOf(kTrigCodes, block.value("TrigTrig")),
        x.isRegister ? Fmt::kOneRegister : Fmt::kOneNumber, block.getNextIndex(), block.getProIndex());
}

unsigned char* emitGeneralFun(ElementBase& block, ProgrammingStatement& out) {
    const Operand x = numberOrPluggedVariable(block, "GeneralFunNumber");
    const float target = registerOf(block.value("GeneralFunVar"));
    const auto& table = ProgrammingData::getInstance()->getGeneralFunDataMap();
    auto found = table.find(std::atoi(block.value("GeneralFunGeneralFun").c_str()));
    // The same fallback as in showGeneralFun, so an unknown key compiles as the function the
    // button names.
    if (found == table.end()) found = table.find(0);
    const int function = found == table.end() ? 0 : found->second->getIndex();
    // Uses the instruction builder of emitTrig, with the table entry's index in the argument that
    // takes the codes 1 to 9 there. The index is sent and not the map key, so the two must not be
    // mixed up.
    return out.algorithm_arithmetic_trig(x.value, static_cast<char>(target), function,
                                         x.isRegister ? Fmt::kOneRegister : Fmt::kOneNumber,
                                         block.getNextIndex(), block.getProIndex());
}

unsigned char* emitTrig2(ElementBase& block, ProgrammingStatement& out) {
    const Operand a = numberOrPluggedVariable(block, "Trig2Number");
    const Operand b = numberOrPluggedVariable(block, "Trig2Number2");
    const float target = registerOf(block.value("Trig2Var"));
    // atan2 whatever the function button's text.
    return out.algorithm_arithmetic_twoAll(a.value, b.value, static_cast<char>(target), kAtan2,
                                           Fmt::operandKinds(a.isRegister, b.isRegister),
                                           block.getNextIndex(), block.getProIndex());
}

// Returns a new string, so a caller that keeps a pointer into it has to store the string first, as
// logicBlockRows does with its statics.
std::string face(const char* name) { return std::string(kFaces) + name; }

}  // namespace

// Ties each block type to its class, layout, parameters, emitter and row of nodes. The parameter
// keys are the strings the emitters above read, so a key has to be renamed in both places. Number
// parameters that name kVariableSocket in addition to kNumberSocket are those read through
// numberOrPluggedVariable.
const BlockRows& logicBlockRows() {
    using P = ParamMap;
    // These strings are static because the rows keep pointers into their text, and they stand
    // before the rows because they must exist when those are built. The if/else row and the if row
    // have no parameters or emitter of their own here.
    static const std::string ifElse = face("ConditionElementNode1");
    static const std::string ifOnly = face("ConditionElementNode2");
    static const std::string trueFace = face("TrueElementNode");
    // The variable block has no emitter: the block it is plugged into reads its name and turns it
    // into a register operand.
    static const std::string variable = face("VariableElementNode");
    // Shared by the number and the colour comparison. The colour row places the fixed text
    // txt_equal where the number row has btn_equal, since its emitter tests for equality alone.
    static const std::string compare = face("ConContainElementNode");
    // Shared by the assignment and the key-value block; both put their value on btn_number, but
    // the second fills it with a key code.
    static const std::string assign = face("VarAssignmentNode");
    static const std::string selfAssign = face("VarSelfAssignmentNode");
    static const std::string show = face("VarShowElementNode");
    // The row of nodes puts the target first, as in A = 1 + 1, while the parameters list the two
    // operands before it. The two orders are independent, because they are joined by node name.
    static const std::string arithmetic = face("AssignmentElementNode");
    static const std::string random = face("RanAssignmentElementNode");
    // Shared by the trigonometry and the general function block, which both read as target,
    // function and number; the key of the btn_trig parameter and its show function differ.
    static const std::string trig = face("TrigElementNode");
    // Its function button opens no popup and keeps the text "atan2", which fits the fixed code in
    // emitTrig2.
    static const std::string trig2 = face("TrigElementNode2");
    // Built on the first call and reused afterwards. The three condition rows are marked
    // eElementPosCondition and the variable row eElementPosData; the others leave that field at
    // its default. A new block needs its row here and an emitter that reads the same keys.
    static const BlockRows rows = {
        {elementTypes().ConditionE1.c_str(),
         &createBlock<ConditionElement1>,
         ifElse.c_str(),
         {},
         nullptr,
         {},
         ""},
        {elementTypes().ConditionE2.c_str(),
         &createBlock<ConditionElement2>,
         ifOnly.c_str(),
         {},
         nullptr,
         {},
         ""},
        {elementTypes().ConditionTrueE.c_str(),
         &createBlock<TrueElement>,
         trueFace.c_str(),
         {{"con", "1", "", "btn_programFrame", kNoPopup, P::Self, "", &TrueElement::showCon}},
         &emitTrue,
         {{"txt_true", 20.0f, 20.0f}},
         "btn_programFrame",
         -1,
         eElementPosCondition},
        {elementTypes().VariableE.c_str(),
         &createBlock<VariableElement>,
         variable.c_str(),
         {{"Variable", "A", kVariableSocket, "img_programFrame", ImputShowVariable, P::Socket}},
         nullptr,
         {{"img_programFrame"}},
         "img_programFrame",
         -1,
         eElementPosData},
        {elementTypes().ConContainE.c_str(),
         &createBlock<ConContainElement>,
         compare.c_str(),
         {{"variable1", "A", kVariableSocket, "btn_variable1", ImputShowVariable, P::Socket, "",
           &showVariable},
          {"equal", "==", "", "btn_equal", ImputShowJudgementSy, P::Socket},
          {"variable2", "1", kNumberSocket, "btn_variable2", ImputShowNumber, P::Socket, kVariableSocket,
           &showNumber}},
         &emitCompare,
         {{"btn_variable1", 25.0f, 5.0f}, {"btn_equal", 5.0f, 5.0f}, {"btn_variable2", 5.0f, 25.0f}},
         "img_programFrame",
         -1,
         eElementPosCondition},
        {elementTypes().ConContainCE.c_str(),
         &createBlock<ConContainColorElement>,
         compare.c_str(),
         {{"variable1", "A", kVariableSocket, "btn_variable1", ImputShowVariable, P::Socket, "",
           &showVariable},
          {"variable2", "", "", "btn_variable2", ImputShowColor, P::Socket, "",
           &ConContainColorElement::showColor, &ConContainColorElement::defaultColor}},
         &emitCompareColor,
         {{"btn_variable1", 25.0f, 5.0f}, {"txt_equal", 5.0f, 5.0f}, {"btn_variable2", 5.0f, 25.0f}},
         "img_programFrame",
         -1,
         eElementPosCondition},
        {elementTypes().VarAssignmentE.c_str(),
         &createBlock<VarAssignmentElement>,
         assign.c_str(),
         {{"VarAssVar", "A", kVariableSocket, "btn_variable", ImputShowVariable, P::Socket, "",
           &showVariable},
          {"VarAssValue", "1", kNumberSocket, "btn_number", ImputShowNumber, P::Socket, kVariableSocket,
           &showNumber}},
         &emitVarAssignment,
         {{"img_icon"}, {"btn_variable"}, {"txt_sy"}, {"btn_number"}},
         "img_operationFrame"},
        {elementTypes().VarKeyValueE.c_str(),
         &createBlock<VarKeyValueElement>,
         assign.c_str(),
         {{"VarAssVar", "A", kVariableSocket, "btn_variable", ImputShowVariable, P::Self, "", &showVariable},
          {"KeyValue", "0", "", "btn_number", ImputShowKeyValue, P::Self, "",
           &VarKeyValueElement::showKeyValue}},
         &emitVarKeyValue,
         {{"img_icon"}, {"btn_variable"}, {"txt_sy"}, {"btn_number"}},
         "img_operationFrame"},
        {elementTypes().VarSelfAssignmentE.c_str(),
         &createBlock<VarSelfAssignmentElement>,
         selfAssign.c_str(),
         {{"VarSelfAssVar", "A", kVariableSocket, "btn_variable", ImputShowVariable, P::Self, "",
           &showVariable},
          {"VarSelfAssValue", "++", "", "btn_symbol", kNoPopup, P::Self}},
         &emitVarSelfAssignment,
         {{"img_icon"}, {"btn_variable"}, {"btn_symbol"}},
         "img_operationFrame"},
        {elementTypes().VarShowE.c_str(),
         &createBlock<VarShowElement>,
         show.c_str(),
         {{"Screen", "", "", "btn_screen", ImputShowScreen, P::Self, "", &VarShowElement::showScreen,
           &VarShowElement::defaultScreen},
          {"ShowVar", "A", kVariableSocket, "btn_var", ImputShowVariable, P::Self, "", &showVariable}},
         &emitVarShow,
         {{"img_icon"}, {"btn_screen"}, {"txt_instruction"}, {"btn_var"}}},
        {elementTypes().AssignmentE.c_str(),
         &createBlock<AssignmentElement>,
         arithmetic.c_str(),
         {{"AssVar1", "1", kNumberSocket, "btn_var1", ImputShowNumber, P::Socket, kVariableSocket,
           &showNumber},
          {"AssVar2", "1", kNumberSocket, "btn_var2", ImputShowNumber, P::Socket, kVariableSocket,
           &showNumber},
          {"AssVar3", "A", "", "btn_var3", ImputShowVariable, P::Socket, "", &showVariable},
          {"AssS", "+", "", "btn_sy", ImputShowSymbol, P::Socket}},
         &emitAssignment,
         {{"img_icon"}, {"btn_var3"}, {"txt_equal"}, {"btn_var1"}, {"btn_sy"}, {"btn_var2"}},
         "img_operationFrame"},
        {elementTypes().RanAssignmentE.c_str(),
         &createBlock<RanAssignmentElement>,
         random.c_str(),
         {{"AssignmentVar1", "1", kNumberSocket, "btn_var1", ImputShowNumber, P::Socket, kVariableSocket,
           &showNumber},
          {"AssignmentVar2", "1", kNumberSocket, "btn_var2", ImputShowNumber, P::Socket, kVariableSocket,
           &showNumber},
          {"AssignmentVar3", "A", "", "btn_var3", ImputShowVariable, P::Socket, "", &showVariable}},
         &emitRanAssignment,
         {{"img_icon"}, {"btn_var3"}, {"txt_equal"}, {"txt_1"}, {"btn_var1"}, {"txt_2"}, {"btn_var2"}},
         "img_operationFrame"},
        {elementTypes().TrigE.c_str(),
         &createBlock<TrigElement>,
         trig.c_str(),
         {{"TrigVar", "A", "", "btn_variable", ImputShowVariable, P::Socket, "", &showVariable},
          {"TrigNumber", "1", kNumberSocket, "btn_number", ImputShowNumber, P::Socket, kVariableSocket,
           &showNumber},
          {"TrigTrig", "sin", "", "btn_trig", ImputShowTrig, P::Socket}},
         &emitTrig,
         {{"img_icon"}, {"btn_variable"}, {"txt_equal"}, {"btn_trig"}, {"btn_number"}},
         "img_operationFrame"},
        {elementTypes().Trig2E.c_str(),
         &createBlock<TrigElement2>,
         trig2.c_str(),
         {{"Trig2Var", "A", "", "btn_variable", ImputShowVariable, P::Socket, "", &showVariable},
          {"Trig2Number", "1", kNumberSocket, "btn_number", ImputShowNumber, P::Socket, kVariableSocket,
           &showNumber},
          {"Trig2Number2", "1", kNumberSocket, "btn_number2", ImputShowNumber, P::Socket, kVariableSocket,
           &showNumber},
          {"Trig2Trig2", "atan2", "", "btn_trig", kNoPopup, P::Socket}},
         &emitTrig2,
         {{"img_icon"}, {"btn_variable"}, {"txt_equal"}, {"btn_trig"}, {"btn_number"}, {"btn_number2"}},
         "img_operationFrame"},
        {elementTypes().GeneralFunE.c_str(),
         &createBlock<GeneralFunElement>,
         trig.c_str(),
         {{"GeneralFunVar", "A", "", "btn_variable", ImputShowVariable, P::Socket, "", &showVariable},
          {"GeneralFunNumber", "1", kNumberSocket, "btn_number", ImputShowNumber, P::Socket, kVariableSocket,
           &showNumber},
          {"GeneralFunGeneralFun", "0", "", "btn_trig", ImputShowGeneralFun, P::Socket, "", &showGeneralFun}},
         &emitGeneralFun,
         {{"img_icon"}, {"btn_variable"}, {"txt_equal"}, {"btn_trig"}, {"btn_number"}},
         "img_operationFrame"},
    };
    return rows;
}
