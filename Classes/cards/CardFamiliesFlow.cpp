// The cards that give a card program its shape: the start card, conditions and the
// cards of their centre slot, loops, the delay, and cards without content.
#include "cards/CardFamilyRow.h"
#include "cards/CardProgramCompiler.h"
#include "cards/CardTexts.h"
#include "cards/ElementUnit.h"

using namespace cardmembers;

namespace {

// Starts the card program, opens its loops, adds delays and supplies the condition texts of cards
// 8, 18, 19 and 38. In each row the second slot sends a statement to the compiler, the third
// returns a condition as text for its caller to place, and the last two save and load the card.
// Rows with only null slots register an index without behaviour of its own. Model and colour
// titles come from the current CardTexts, so they are turned into list positions for the program
// and for storage, and back into titles on load.
std::string relationKeyword(const std::string& symbol) {
    if (symbol == ">") return "algorithm_relation_greater(";
    if (symbol == "<") return "algorithm_relation_less(";
    if (symbol == ">=") return "algorithm_relation_greater_equal(";
    if (symbol == "<=") return "algorithm_relation_less_equal(";
    if (symbol == "==") return "algorithm_relation_equal(";
    // Any other symbol, an empty title included, means unequal. The keywords bring their opening
    // bracket, so callers add only the operand code, the operands and the closing bracket.
    return "algorithm_relation_unequal(";
}

// Tenths of a second from a field of seconds, cut toward zero.
std::string tenths(const std::string& text) {
    // A text of 1.25 becomes 12.5 and then 12; anything from 0 to below 0.1 becomes 0.
    return std::to_string(static_cast<int>(cardtext::leadingNumber(text) * 10));
}

// Serves both the start statement and the stored member, so the two agree. The size tests allow
// for a list with fewer than two names, and a title that matches neither is passed on unchanged.
std::string modelOf(const ElementUnit& card) {
    const std::string title = card.getPickerTitle("FileNode_1");
    const std::vector<std::string>& models = CardTexts::current().modelNames;
    if (models.size() > 0 && title == models[0]) return "0";
    if (models.size() > 1 && title == models[1]) return "1";
    return title;
}

std::string colourOf(const ElementUnit& card) {
    const std::string title = card.getPickerTitle("FileNode_1");
    const int position = cardtext::firstIndex(CardTexts::current().colorNames, title);
    // The third colour name gives "2". A title outside the list has a negative position and is
    // passed on as text.
    return position >= 0 ? std::to_string(position) : title;
}

// Shared with loadText by cards 7, 11 and 12, so renaming the "Text" member affects all three.
void saveText(ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
    addText(object, "Text", card.getFieldText(), allocator);
}

void loadText(ElementUnit& card, const rapidjson::Value& object) {
    if (const char* text = textOf(object, "Text")) card.setFieldText(text);
}

}  // namespace

// The slots are filled by position: index, statement, condition, save, load. A card that only
// forms a condition keeps its second slot null.
std::vector<CardFamilyRow> flowCardRows() {
    return {
        {1, [](CardProgramCompiler& c, ElementUnit& card) { c.begin(modelOf(card)); }, nullptr,
         [](ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
             addText(object, "FileNode_1", modelOf(card), allocator);
         },
         [](ElementUnit& card, const rapidjson::Value& object) {
             // Reverses modelOf: the stored position and the current name list go together to find
             // the title to show.
             loadListEntry(card, "FileNode_1", CardTexts::current().modelNames, textOf(object, "FileNode_1"));
         }},
        {3, nullptr, nullptr, nullptr, nullptr},
        {4, nullptr, nullptr, nullptr, nullptr},
        {5, nullptr, nullptr, nullptr, nullptr},
        {6, [](CardProgramCompiler& c, ElementUnit&) { c.openLoop(6, "loop_forever_begin()"); }, nullptr,
         nullptr, nullptr},
        {7,
         [](CardProgramCompiler& c, ElementUnit& card) {
             // The loop is opened under the card's own index, 7, as cards 6 and 11 do with theirs.
             // A field text of 3 gives loop_for_limited_begin(3).
             c.openLoop(7, "loop_for_limited_begin(" + card.getFieldText() + ")");
         },
         nullptr, saveText, loadText},
        {8, nullptr,
         [](CardProgramCompiler&, ElementUnit& card) -> std::string {
             return card.isShown("Button_1") ? "algorithm_relation_equal(7,1,1)"
                                             : "algorithm_relation_equal(7,1,0)";
         },
         [](ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
             // Only Button_1 is stored; loading derives Button_2 as its opposite, which leaves
             // exactly one of them showing.
             object.AddMember("isVisible", card.isShown("Button_1"), allocator);
         },
         [](ElementUnit& card, const rapidjson::Value& object) {
             const auto found = object.FindMember("isVisible");
             // A missing or non-boolean member leaves both buttons as they are.
             if (found != object.MemberEnd() && found->value.IsBool()) {
                 card.setShown("Button_1", found->value.GetBool());
                 card.setShown("Button_2", !found->value.GetBool());
             }
         }},
        {9, nullptr, nullptr, nullptr, nullptr},
        {10, [](CardProgramCompiler& c, ElementUnit&) { c.plain("10 10 10;"); }, nullptr, nullptr, nullptr},
        {11,
         [](CardProgramCompiler& c, ElementUnit& card) {
             // The time goes in as the field shows it, while card 12 converts its field to tenths
             // first.
             c.openLoop(11, "loop_for_time_begin(" + card.getFieldText() + ")");
         },
         nullptr, saveText, loadText},
        {12,
         [](CardProgramCompiler& c, ElementUnit& card) {
             // A field text of 1.5 gives delay_100ms(15).
             c.delay("delay_100ms(" + tenths(card.getFieldText()) + ")");
         },
         nullptr, saveText, loadText},
        {18, nullptr,
         [](CardProgramCompiler&, ElementUnit& card) -> std::string {
             // FileNode_2 is the first operand and FileNode_1 the second. With ">" the result is
             // algorithm_relation_greater(04,A,B), where A is FileNode_2's variable and B is
             // FileNode_1's.
             return relationKeyword(card.getPickerTitle("FileNode_3")) + "04," +
                    CardProgramCompiler::variable(card, "FileNode_2") + "," +
                    CardProgramCompiler::variable(card, "FileNode_1") + ")";
         },
         [](ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
             saveVariable(card, "FileNode_1", object, allocator);
             saveVariable(card, "FileNode_2", object, allocator);
             addText(object, "FileNode_3", card.getPickerTitle("FileNode_3"), allocator);
         },
         [](ElementUnit& card, const rapidjson::Value& object) {
             loadVariable(card, "FileNode_1", object);
             loadVariable(card, "FileNode_2", object);
             if (const char* symbol = textOf(object, "FileNode_3")) card.setPickerTitle("FileNode_3", symbol);
         }},
        {19, nullptr,
         [](CardProgramCompiler&, ElementUnit& card) -> std::string {
             // The symbol sits in FileNode_2 here, which on card 18 is a variable picker. The
             // second operand is the field text, hence code 05 instead of 04.
             return relationKeyword(card.getPickerTitle("FileNode_2")) + "05," +
                    CardProgramCompiler::variable(card, "FileNode_1") + "," + card.getFieldText() + ")";
         },
         [](ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
             addText(object, "FileNode_2", card.getPickerTitle("FileNode_2"), allocator);
             saveVariable(card, "FileNode_1", object, allocator);
             addText(object, "TextField_1", card.getFieldText(), allocator);
         },
         [](ElementUnit& card, const rapidjson::Value& object) {
             loadVariable(card, "FileNode_1", object);
             if (const char* symbol = textOf(object, "FileNode_2")) card.setPickerTitle("FileNode_2", symbol);
             if (const char* text = textOf(object, "TextField_1")) card.setFieldText(text);
         }},
        {23, nullptr, nullptr,
         [](ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
             // The title is stored as shown, not as a list position, and loading puts the same
             // text back whatever name lists are current.
             addText(object, "FileNode_1", card.getPickerTitle("FileNode_1"), allocator);
         },
         [](ElementUnit& card, const rapidjson::Value& object) {
             if (const char* title = textOf(object, "FileNode_1")) card.setPickerTitle("FileNode_1", title);
         }},
        {24, nullptr, nullptr, nullptr, nullptr},
        {25, nullptr, nullptr, nullptr, nullptr},
        {26, nullptr, nullptr, nullptr, nullptr},
        {38, nullptr,
         [](CardProgramCompiler&, ElementUnit& card) -> std::string {
             // The comparison is fixed to equality, and the colour is written as its list
             // position: the fifth name gives algorithm_relation_equal(05,A,4) for a variable A.
             return "algorithm_relation_equal(05," + CardProgramCompiler::variable(card, "FileNode_2") + "," +
                    colourOf(card) + ")";
         },
         [](ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
             // Storing the position lets the load pick the title from whichever colour list is
             // current then.
             addText(object, "FileNode_1", colourOf(card), allocator);
             saveVariable(card, "FileNode_2", object, allocator);
         },
         [](ElementUnit& card, const rapidjson::Value& object) {
             loadVariable(card, "FileNode_2", object);
             loadListEntry(card, "FileNode_1", CardTexts::current().colorNames, textOf(object, "FileNode_1"));
         }},
        {39, nullptr, nullptr, nullptr, nullptr},
    };
}
