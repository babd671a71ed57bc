// The cards that work on variables: arithmetic, counting, assignment and random
// numbers.
#include "cards/CardFamilyRow.h"
#include "cards/CardProgramCompiler.h"
#include "cards/ElementUnit.h"
#include "engine/ui/Button.h"

using namespace cardmembers;

namespace {

// Turns cards 13, 14, 15, 17 and 32 to 35 into program statements and moves their settings to and
// from JSON. Each row pairs a card index with a function that emits through the compiler, an empty
// slot, a save function and a load function. The card's pickers, fields and buttons hold the
// state, so emit, save and load have to agree on widget names and JSON keys. Four rows are written
// out in place; the random number cards share one set of functions that switch on the card's
// index.
std::string arithmeticKeyword(const std::string& symbol) {
    if (symbol == "+") return "algorithm_arithmetic_add";
    if (symbol == "-") return "algorithm_arithmetic_sub";
    if (symbol == "*") return "algorithm_arithmetic_mutiply";
    if (symbol == "/") return "algorithm_arithmetic_division";
    if (symbol == "%") return "algorithm_arithmetic_remainder";
    if (symbol == "&") return "algorithm_logic_and";
    // Every symbol other than the six above ends here, an empty picker title included.
    return "algorithm_logic_or";
}

std::string v(const ElementUnit& card, const char* picker) {
    return CardProgramCompiler::variable(card, picker);
}

// When textOf gives null the picker keeps the title it already has, so an object without the
// member changes nothing.
void loadTitle(ElementUnit& card, const char* picker, const rapidjson::Value& object) {
    if (const char* title = textOf(object, picker)) card.setPickerTitle(picker, title);
}

// The JSON key and the group are separate names: the text stored as "TextField_Node_2" goes into
// the field of group "Node_2". An empty group means the card's ungrouped field.
void loadField(ElementUnit& card, const char* member, const rapidjson::Value& object,
               const char* group = "") {
    if (const char* text = textOf(object, member)) card.setFieldText(text, group);
}

// ---- Random numbers: the operand-form code says which operands are variables ----

struct RandomForm {
    int index;
    // Carries its own trailing comma, so the first operand is appended straight after it.
    const char* code;
};

// Maps an operand's place in the statement to the widget that holds it. Card 32 takes two
// variables, 33 a variable then a number, 34 a number then a variable, and 35 two numbers, with
// "Node_2" as the first.
std::string randomOperand(const ElementUnit& card, int index, bool firstOperand) {
    switch (index) {
        case 32:
            return variableReference(card, firstOperand ? "FileNode_4" : "FileNode_2");
        case 33:
            return firstOperand ? variableReference(card, "FileNode_4") : card.getFieldText();
        case 34:
            return firstOperand ? card.getFieldText() : variableReference(card, "FileNode_4");
        default:
            return card.getFieldText(firstOperand ? "Node_2" : "Node_1");
    }
}

// The indices in the table are distinct, so a card emits at most one statement, and an index
// without an entry emits none. Card 33 with field text 9 gives
// algorithm_arithmetic_round(05,A,9,R), where A and R stand for the references of FileNode_4 and
// FileNode_1.
void emitRandom(CardProgramCompiler& c, ElementUnit& card) {
    static const RandomForm forms[] = {{32, "04,"}, {33, "05,"}, {34, "09,"}, {35, "07,"}};
    for (const RandomForm& form : forms) {
        if (form.index == card.getIndex()) {
            c.ordinary("algorithm_arithmetic_round(" + std::string(form.code) +
                       randomOperand(card, form.index, true) + "," + randomOperand(card, form.index, false) +
                       "," + variableReference(card, "FileNode_1") + ")");
        }
    }
}

void saveRandom(ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
    switch (card.getIndex()) {
        case 32:
            for (const char* picker : {"FileNode_2", "FileNode_1", "FileNode_4"}) {
                addText(object, picker, variableReference(card, picker), allocator);
            }
            break;
        // Cards 33 and 34 store the same three members; their operand order follows from the card
        // index and needs no member of its own.
        case 33:
        case 34:
            addText(object, "FileNode_1", variableReference(card, "FileNode_1"), allocator);
            addText(object, "FileNode_4", variableReference(card, "FileNode_4"), allocator);
            addText(object, "TextField_1", card.getFieldText(), allocator);
            break;
        default:
            addText(object, "FileNode_1", variableReference(card, "FileNode_1"), allocator);
            addText(object, "TextField_Node_2", card.getFieldText("Node_2"), allocator);
            addText(object, "TextField_Node_1", card.getFieldText("Node_1"), allocator);
            break;
    }
}

// Mirrors the keys of saveRandom. FileNode_1, the last argument of the statement, belongs to all
// four cards and is therefore loaded ahead of the switch.
void loadRandom(ElementUnit& card, const rapidjson::Value& object) {
    loadVariable(card, "FileNode_1", object);
    switch (card.getIndex()) {
        case 32:
            loadVariable(card, "FileNode_2", object);
            loadVariable(card, "FileNode_4", object);
            break;
        case 33:
        case 34:
            loadVariable(card, "FileNode_4", object);
            loadField(card, "TextField_1", object);
            break;
        default:
            loadField(card, "TextField_Node_2", object, "Node_2");
            loadField(card, "TextField_Node_1", object, "Node_1");
            break;
    }
}

}  // namespace

std::vector<CardFamilyRow> variableCardRows() {
    std::vector<CardFamilyRow> rows = {
        {13,
         [](CardProgramCompiler& c, ElementUnit& card) {
             // With "+" this gives algorithm_arithmetic_add(04,A,B,R), where A, B and R come from
             // FileNode_4, FileNode_2 and FileNode_1 in that order.
             c.ordinary(arithmeticKeyword(card.getPickerTitle("FileNode_3")) + "(04," +
                        v(card, "FileNode_4") + "," + v(card, "FileNode_2") + "," + v(card, "FileNode_1") +
                        ")");
         },
         nullptr,
         [](ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
             saveVariable(card, "FileNode_1", object, allocator);
             saveVariable(card, "FileNode_2", object, allocator);
             // FileNode_3 holds the operator symbol, not a variable, so its title is stored as
             // plain text.
             addText(object, "FileNode_3", card.getPickerTitle("FileNode_3"), allocator);
             saveVariable(card, "FileNode_4", object, allocator);
         },
         [](ElementUnit& card, const rapidjson::Value& object) {
             loadVariable(card, "FileNode_1", object);
             loadVariable(card, "FileNode_2", object);
             loadTitle(card, "FileNode_3", object);
             loadVariable(card, "FileNode_4", object);
         }},
        {14,
         [](CardProgramCompiler& c, ElementUnit& card) {
             // The pickers have other roles than on card 13: FileNode_2 holds the operator,
             // FileNode_1 the first operand and FileNode_4 the last argument. The field text
             // stands between them as the second operand.
             c.ordinary(arithmeticKeyword(card.getPickerTitle("FileNode_2")) + "(05," +
                        v(card, "FileNode_1") + "," + card.getFieldText() + "," + v(card, "FileNode_4") +
                        ")");
         },
         nullptr,
         [](ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
             addText(object, "FileNode_2", card.getPickerTitle("FileNode_2"), allocator);
             saveVariable(card, "FileNode_1", object, allocator);
             addText(object, "TextField_1", card.getFieldText(), allocator);
             saveVariable(card, "FileNode_4", object, allocator);
         },
         [](ElementUnit& card, const rapidjson::Value& object) {
             loadVariable(card, "FileNode_1", object);
             loadTitle(card, "FileNode_2", object);
             loadVariable(card, "FileNode_4", object);
             loadField(card, "TextField_1", object);
         }},
        {15,
         [](CardProgramCompiler& c, ElementUnit& card) {
             // The direction is read from the title of whichever button is showing. A missing
             // child, or one that is not a button, makes the cast give null, and the card then
             // decrements.
             engine::Node* shown =
                 card.getElementNode()->getChildByName(card.isShown("Button_3") ? "Button_3" : "Button_2");
             auto* button = dynamic_cast<engine::ui::Button*>(shown);
             const bool up = button != nullptr && button->getTitleText() == "++";
             c.ordinary(
                 std::string(up ? "algorithm_arithmetic_increment(" : "algorithm_arithmetic_decrement(") +
                 v(card, "FileNode_1") + ")");
         },
         nullptr,
         [](ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
             switchStateSave(card, object, allocator);
             saveVariable(card, "FileNode_1", object, allocator);
         },
         [](ElementUnit& card, const rapidjson::Value& object) {
             // Without a stored state the card counts down.
             const auto found = object.FindMember("isVisible");
             // The end test has to come before the member is read. The switch is set in every
             // case, so a missing or non-boolean member overrides whatever state the card had.
             card.setSwitchState(found != object.MemberEnd() && found->value.IsBool() &&
                                 found->value.GetBool());
             loadVariable(card, "FileNode_1", object);
         }},
        {17,
         [](CardProgramCompiler& c, ElementUnit& card) {
             // The field text is inserted as it stands, without conversion: text 5 gives
             // assignment_value(X,5) for a variable X.
             c.ordinary("assignment_value(" + v(card, "FileNode_1") + "," + card.getFieldText() + ")");
         },
         nullptr,
         [](ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
             saveVariable(card, "FileNode_1", object, allocator);
             addText(object, "TextField_1", card.getFieldText(), allocator);
         },
         [](ElementUnit& card, const rapidjson::Value& object) {
             loadVariable(card, "FileNode_1", object);
             loadField(card, "TextField_1", object);
         }},
    };
    // An index added here also needs an entry in emitRandom's table. Without one it emits nothing,
    // and without case labels it is saved and loaded like card 35.
    for (int index : {32, 33, 34, 35}) {
        rows.push_back({index, emitRandom, nullptr, saveRandom, loadRandom});
    }
    return rows;
}
