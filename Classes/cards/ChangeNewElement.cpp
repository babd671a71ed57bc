/*
 * Converts the cards of a parsed JSON document into linked program blocks, driven by a table of
 * recipes instead of code per card. getFirstElement makes the start block, then takes the cards
 * below it level by level: childBlock reads a card, convert builds and fills its block, and
 * linkChildElements hangs it in a body or after the block above. Cards without a recipe are noted
 * as texts and dropped with all that hangs from them. Containers are collected on the way and get
 * their back-links only when all blocks are linked; sizing comes last. The pointers kept during a
 * run point into the document, so it must stay alive and unchanged until the run ends.
 */
#include "cards/ChangeNewElement.h"

#include "app/base/CultrureService.h"
#include "cards/CardFaces.h"
#include "cards/CardTexts.h"
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"
#include "program/blocks/BlockRow.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/ElementData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string_view>

namespace {

// Blocks placed in the program and editable.
constexpr int kStateProgram = 2;

// The JSON type a step demands of its member. A member of another type counts as missing, so the
// step is skipped and the block keeps its own value. None reads nothing and its step still runs.
enum class Json { String, Int, Bool, None };

// How a card member becomes a block parameter.
enum class Way {
    AsIs,           // the string unchanged
    Letter,         // a variable or port position -> "A" + position
    VarBlock,       // the letter, plugged in as a variable block
    Number,         // an integer in decimal
    // Card speed 200 becomes 72, 0 becomes -128 and 255 becomes 127.
    Speed,          // card speed 0-255 (128 still) -> the block's signed speed
    Wait,           // true -> "1", false -> "0"
    Register,       // decimal register -> lower-case hexadecimal; "-1" stays
    Fixed,          // a fixed text, nothing read
    LoopKind,       // "looptype" := kind "_" text
    LoopTenths,     // "looptype" := kind "_" seconds of the card's whole tenths
    Count,          // true -> "++", false -> "--"
    TimerAction,    // switch on -> "0" (read), off -> "1" (reset)
    ColourReading,  // "2" -> "0", any other text as is
    BuiltIn,        // register + 50: the built-in sensor type
    Slave,          // "666666" -> "hostComputer", else a register
    Sound,          // a sound position -> its category, then the sound
    Unit,           // a unit text -> its position among the timer units
};

// One parameter of a block and the card member that fills it. The strings are literals, so the
// bare pointers stay valid.
struct Step {
    // Empty when kind is None. Any other name must also stand in kSlotNames, or the step finds no
    // value and is skipped.
    const char* member;
    Json kind;
    const char* param;
    Way way;
    // Read by Fixed, LoopKind and LoopTenths; the other ways ignore it.
    const char* fixed = "";
};

// All that is needed to turn one kind of card into a block. An index may appear only once in the
// table, because kindOf appends the slots of a second recipe to those of the first and they would
// no longer match the steps.
struct Recipe {
    int index;
    const char* type;
    std::vector<Step> steps;
};

// The members of a card the conversion reads.
enum Slot : unsigned char {
    kIndex,
    kBottom,
    kCentre,
    kGroups,
    kFileNode1,
    kFileNode2,
    kFileNode3,
    kFileNode4,
    kFileNodeSensor,
    kSpeed,
    kText,
    kVisible,
    kAngle,
    kOn,
    kTextField1,
    kTextFieldNode1,
    kTextFieldNode2,
    kSlots
};

// The spelling, "CentrArray" included, is that of the JSON and must match it exactly, upper and
// lower case too.
constexpr std::array<std::string_view, kSlots> kSlotNames = {
    "Index",           "BottomArray", "CentrArray",  "GroupArray",
    "FileNode_1",      "FileNode_2",  "FileNode_3",  "FileNode_4",
    "FileNodeSensor",  "Speed",       "Text",        "isVisible",
    "Angle",           "isOn",        "TextField_1", "TextField_Node_1",
    "TextField_Node_2"};

// kSlots for a member the conversion does not read.
Slot slotOf(std::string_view name) {
    // A plain search is enough for 17 short names; recipe members pass through here once, when the
    // kinds are built, and card members once per card read.
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        if (kSlotNames[slot] == name) return static_cast<Slot>(slot);
    }
    return kSlots;
}

// Built on the first call and never changed after, since each Kind keeps a pointer to its recipe.
// The same member can mean different things on different cards: FileNode_1 is the target variable
// on card 13 but the first operand on card 14. Parameter names follow the block type down to their
// case: EMAngleE takes "Angle", EMTAE takes "angle".
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> table = {
        {1, "BeginE", {{"FileNode_1", Json::String, "mode", Way::AsIs}}},
        {2,
         "EMPTimeE",
         {{"Speed", Json::Int, "speed", Way::Speed},
          {"Text", Json::String, "time", Way::AsIs},
          {"isVisible", Json::Bool, "isDelayed", Way::Wait}}},
        {4, "ConditionE2", {}},
        {5, "ConditionE1", {}},
        {6, "LoopE", {{"", Json::None, "looptype", Way::LoopKind, "LoopInfinite"}}},
        {7, "LoopE", {{"Text", Json::String, "looptype", Way::LoopKind, "LoopCount"}}},
        {11, "LoopE", {{"Text", Json::String, "looptype", Way::LoopTenths, "LoopTime"}}},
        {12, "DeltaTimeE", {{"Text", Json::String, "time", Way::AsIs}}},
        {13,
         "AssignmentE",
         {{"FileNode_1", Json::String, "AssVar3", Way::Letter},
          {"FileNode_4", Json::String, "AssVar1", Way::VarBlock},
          {"FileNode_3", Json::String, "AssS", Way::AsIs},
          {"FileNode_2", Json::String, "AssVar2", Way::VarBlock}}},
        {14,
         "AssignmentE",
         {{"FileNode_4", Json::String, "AssVar3", Way::Letter},
          {"FileNode_1", Json::String, "AssVar1", Way::VarBlock},
          {"FileNode_2", Json::String, "AssS", Way::AsIs},
          {"TextField_1", Json::String, "AssVar2", Way::AsIs}}},
        {15,
         "VarSelfAssignmentE",
         {{"FileNode_1", Json::String, "VarSelfAssVar", Way::Letter},
          {"isVisible", Json::Bool, "VarSelfAssValue", Way::Count}}},
        {17,
         "VarAssignmentE",
         {{"FileNode_1", Json::String, "VarAssVar", Way::Letter},
          {"TextField_1", Json::String, "VarAssValue", Way::AsIs}}},
        {18,
         "ConContainE",
         {{"FileNode_1", Json::String, "variable2", Way::VarBlock},
          {"FileNode_2", Json::String, "variable1", Way::Letter},
          {"FileNode_3", Json::String, "equal", Way::AsIs}}},
        {19,
         "ConContainE",
         {{"FileNode_1", Json::String, "variable1", Way::Letter},
          {"FileNode_2", Json::String, "equal", Way::AsIs},
          {"TextField_1", Json::String, "variable2", Way::AsIs}}},
        {20,
         "EMAngleE",
         {{"FileNode_1", Json::String, "EMType", Way::Letter},
          {"Speed", Json::Int, "speed", Way::Speed},
          {"Angle", Json::Int, "Angle", Way::Number},
          {"isVisible", Json::Bool, "isDelayed", Way::Wait}}},
        {21,
         "MusicE",
         {{"FileNode_1", Json::Int, "musicType", Way::Sound},
          {"isVisible", Json::Bool, "isDelayed", Way::Wait}}},
        {27,
         "EMCircleE",
         {{"FileNode_1", Json::String, "EMType", Way::Letter},
          {"Text", Json::String, "Circle", Way::AsIs},
          {"Speed", Json::Int, "speed", Way::Speed},
          {"isVisible", Json::Bool, "isDelayed", Way::Wait}}},
        {28,
         "EMTimeE",
         {{"FileNode_1", Json::String, "EMType", Way::Letter},
          {"Speed", Json::Int, "speed", Way::Speed},
          {"Text", Json::String, "time", Way::AsIs},
          {"isVisible", Json::Bool, "isDelayed", Way::Wait}}},
        {30,
         "EMPAngleE",
         {{"Speed", Json::Int, "speed", Way::Speed},
          {"Angle", Json::Int, "Angle", Way::Number},
          {"isVisible", Json::Bool, "isDelayed", Way::Wait}}},
        {31,
         "EMTAE",
         {{"Speed", Json::Int, "speed", Way::Speed},
          {"Angle", Json::Int, "angle", Way::Number},
          {"Text", Json::String, "time", Way::AsIs},
          {"isVisible", Json::Bool, "isDelayed", Way::Wait}}},
        {32,
         "RanAssignmentE",
         {{"FileNode_1", Json::String, "AssignmentVar3", Way::Letter},
          {"FileNode_4", Json::String, "AssignmentVar1", Way::VarBlock},
          {"FileNode_2", Json::String, "AssignmentVar2", Way::VarBlock}}},
        {33,
         "RanAssignmentE",
         {{"FileNode_1", Json::String, "AssignmentVar3", Way::Letter},
          {"FileNode_4", Json::String, "AssignmentVar1", Way::VarBlock},
          {"TextField_1", Json::String, "AssignmentVar2", Way::AsIs}}},
        {34,
         "RanAssignmentE",
         {{"FileNode_1", Json::String, "AssignmentVar3", Way::Letter},
          {"TextField_1", Json::String, "AssignmentVar1", Way::AsIs},
          {"FileNode_4", Json::String, "AssignmentVar2", Way::VarBlock}}},
        {35,
         "RanAssignmentE",
         {{"FileNode_1", Json::String, "AssignmentVar3", Way::Letter},
          {"TextField_Node_2", Json::String, "AssignmentVar1", Way::AsIs},
          {"TextField_Node_1", Json::String, "AssignmentVar2", Way::AsIs}}},
        {36,
         "TimerSensorE",
         {{"FileNode_1", Json::String, "TimerSensor", Way::AsIs},
          {"FileNode_2", Json::String, "TimerSensorVar", Way::Letter},
          {"isOn", Json::Bool, "TimerSensorType", Way::TimerAction},
          {"FileNode_3", Json::String, "TimerSensorTypeUnit", Way::Unit}}},
        {37,
         "WLColorSensorE",
         {{"FileNodeSensor", Json::String, "ColorS", Way::Register},
          {"FileNode_3", Json::String, "ColorSType", Way::ColourReading},
          {"FileNode_2", Json::String, "ColorSVar", Way::Letter}}},
        {38,
         "ConContainCE",
         {{"FileNode_2", Json::String, "variable1", Way::Letter},
          {"FileNode_1", Json::String, "variable2", Way::AsIs}}},
        {40,
         "MasterSensorE",
         {{"FileNode_1", Json::String, "MasterSVar", Way::Letter},
          {"FileNodeSensor", Json::String, "MasterS", Way::BuiltIn}}},
        {43,
         "VirtualSensorE",
         {{"FileNode_1", Json::String, "VirtualSVar", Way::Letter},
          {"", Json::None, "VirtualS", Way::Fixed, "146"}}},
        {44,
         "VirtualSensorE",
         {{"FileNode_1", Json::String, "VirtualSVar", Way::Letter},
          {"", Json::None, "VirtualS", Way::Fixed, "147"}}},
        {48,
         "SlaveSensorE",
         {{"FileNode_1", Json::String, "SlaveSensorVar", Way::Letter},
          {"", Json::None, "SlaveSensorType", Way::Fixed, "0"},
          {"FileNodeSensor", Json::String, "SlaveSensorSlave", Way::Slave}}},
        {49,
         "SlaveSensorE",
         {{"FileNode_1", Json::String, "SlaveSensorVar", Way::Letter},
          {"", Json::None, "SlaveSensorType", Way::Fixed, "1"},
          {"FileNodeSensor", Json::String, "SlaveSensorSlave", Way::Slave}}},
        {52,
         "ColorSensorRGBE",
         {{"FileNodeSensor", Json::String, "ColorSRGB", Way::Register},
          {"FileNode_2", Json::String, "ColorSRGBVarR", Way::Letter},
          {"FileNode_3", Json::String, "ColorSRGBVarG", Way::Letter},
          {"FileNode_4", Json::String, "ColorSRGBVarB", Way::Letter}}},
    };
    return table;
}

// What a card index converts by: its recipe and its block's row, found once per kind
// (the first conversion) instead of once per card.
struct Kind {
    // Null marks an index that has no recipe.
    const Recipe* recipe = nullptr;
    std::string type;
    const BlockRow* row = nullptr;
    // Each step's member as a slot of the card's walk.
    std::vector<Slot> slots;
};

// One more than the highest card index that can have a recipe. The table ends at 52, so there is
// room up to 63.
constexpr int kCardIndexes = 64;

// Gives null for an index outside 0 to 63 and for one without a recipe, such as 3 or 8; callers
// use that as the test for "this card becomes no block". The result points into a static array, so
// it may be kept.
const Kind* kindOf(int index) {
    static const std::array<Kind, kCardIndexes> kinds = [] {
        std::array<Kind, kCardIndexes> made{};
        for (const Recipe& recipe : recipes()) {
            // The recipe's index is used unchecked, so the table may hold only indexes from 0 to
            // 63.
            Kind& kind = made[static_cast<std::size_t>(recipe.index)];
            kind.recipe = &recipe;
            kind.type = recipe.type;
            kind.row = findBlockRow(kind.type);
            // Keeps slots parallel to steps: convert uses one position for both. A step that reads
            // nothing gets kSlots, for which Card::value gives null.
            for (const Step& step : recipe.steps)
                kind.slots.push_back(step.kind == Json::None ? kSlots : slotOf(step.member));
        }
        // Cards 41 and 42 share the built-in sensor recipe of card 40.
        made[41] = made[40];
        // The copies must follow the loop, as card 40's entry is empty before it. They share its
        // recipe pointer, so recipe->index reads 40 for cards 41 and 42 as well.
        made[42] = made[40];
        return made;
    }();
    if (index < 0 || index >= kCardIndexes) return nullptr;
    const Kind& kind = kinds[static_cast<std::size_t>(index)];
    return kind.recipe != nullptr ? &kind : nullptr;
}

// Stops at the first character that is no digit: "12a" gives 12, and an empty or non-numeric text
// gives 0. Values too large for a long are clamped to its limits.
long leadingInt(const char* text) { return std::strtol(text, nullptr, 10); }

// The timed-loop card sends its whole number as tenths of a second (the controller's unit);
// the loop block holds seconds with one decimal: 25 -> "2.5", 10 -> "1".
std::string secondsOfTenths(long tenths) {
    // Negating as unsigned keeps the smallest long defined, where a plain minus would overflow.
    const unsigned long magnitude =
        tenths < 0 ? 0ul - static_cast<unsigned long>(tenths) : static_cast<unsigned long>(tenths);
    // The sign is taken from the input, because whole seconds alone would lose it: -5 has 0 whole
    // seconds and must become "-0.5".
    std::string text = (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10);
    if (magnitude % 10 != 0) text += "." + std::to_string(magnitude % 10);
    return text;
}

std::string letter(const char* text) { return ProgrammingData::getInstance()->getVarNameByIndex(text); }

// A converted value's text, made in place: most are a digit or two.
class Text {
public:
    // Keeps only a view, so the characters must outlive this object. In convert the temporary
    // strings last until the end of the whole set(...) expression, which is long enough.
    explicit Text(std::string_view text) : view_(text) {}
    // The longest 64-bit number takes 20 characters with its sign, so 24 suffice and the result is
    // not checked. to_chars writes no closing zero, so the length comes from the end pointer.
    explicit Text(long number) {
        const auto made = std::to_chars(buffer_, buffer_ + sizeof buffer_, number);
        view_ = std::string_view(buffer_, static_cast<std::size_t>(made.ptr - buffer_));
    }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    std::string_view view() const { return view_; }

private:
    char buffer_[24];
    std::string_view view_;
};

// Lower-case hexadecimal of a decimal register; "-1" stays.
std::string hexRegister(const char* text) {
    // Must come before the conversion, which would turn -1 into "ffffffff".
    if (std::strcmp(text, "-1") == 0) return "-1";
    char buffer[24];
    // The mask keeps 32 bits, so a negative number gives the same eight digits whether long has 32
    // or 64 bits: "-2" gives "fffffffe".
    std::snprintf(buffer, sizeof buffer, "%lx", static_cast<unsigned long>(leadingInt(text)) & 0xFFFFFFFFul);
    return buffer;
}

// The sound category of a stored sound 18-38.
int soundCategory(int sound) {
    if (sound <= 24) return 1;
    if (sound <= 28) return 2;
    if (sound <= 30) return 0;
    return 3;
}

// Compares the card's text with the names the units show, not with their keys. The search does not
// stop at a match, so of two units with the same name the later one in the map wins; a text that
// matches none gives 0.
int unitPosition(const char* text) {
    int result = 0;
    for (const auto& [key, unit] : ProgrammingData::getInstance()->getMapTimerUnitData()) {
        if (unit != nullptr && unit->getShowName() == text) result = key;
    }
    return result;
}

// A block's parameter record: its "selfMap" button first, then its "defaultMap" one.
ElementData* parameterOf(std::string_view key, ElementBase* block) {
    const auto self = block->getMapSelfNode().find(key);
    if (self != block->getMapSelfNode().end()) return elementDataOf(self->second);
    const auto fallback = block->getMapDefaulNode().find(key);
    return fallback != block->getMapDefaulNode().end() ? elementDataOf(fallback->second) : nullptr;
}

// Changes the record alone, not what the block shows, so showValues or refreshData has to follow
// once the values are set. A key the block does not have is passed over silently.
void setValue(std::string_view key, const Text& text, ElementBase* block) {
    if (ElementData* data = parameterOf(key, block))
        data->value.assign(text.view().data(), text.view().size());
}

// The first entry of a child array when it is an array with one.
const rapidjson::Value* firstOf(const rapidjson::Value* array) {
    return array != nullptr && array->IsArray() && !array->Empty() ? &(*array)[0] : nullptr;
}

const rapidjson::Value* arrayMember(const rapidjson::Value& card, const char* name) {
    // RapidJSON's FindMember may only be called on an object, so any other value is turned away
    // first.
    if (!card.IsObject()) return nullptr;
    const auto found = card.FindMember(name);
    return found != card.MemberEnd() && found->value.IsArray() ? &found->value : nullptr;
}

// Gives -1 when the card is no object or its Index is missing or not an integer; an Index written
// as text, such as "16", counts as missing too.
int indexOf(const rapidjson::Value& card) {
    if (!card.IsObject()) return -1;
    const auto found = card.FindMember("Index");
    return found != card.MemberEnd() && found->value.IsInt() ? found->value.GetInt() : -1;
}

// How many cards hang from a card object, itself included (iterative).
int cardsIn(const rapidjson::Value& card) {
    // Used for the text about a left-out card, so it should follow the same links as the
    // conversion. A card with one card below it and two bodies of one card each counts 4. The
    // explicit stack keeps long chains from deepening the call stack.
    int count = 0;
    std::vector<const rapidjson::Value*> pending{&card};
    while (!pending.empty()) {
        const rapidjson::Value* next = pending.back();
        pending.pop_back();
        // A value that is no card was queued like the others and is dropped here without being
        // counted.
        if (!next->IsObject()) continue;
        ++count;
        for (const char* name : {"BottomArray", "CentrArray", "GroupArray"}) {
            const rapidjson::Value* array = arrayMember(*next, name);
            if (array == nullptr) continue;
            for (const rapidjson::Value& entry : array->GetArray()) {
                // GroupArray holds one array per body. Only the first card of each is queued,
                // since the rest of a body hangs from that card through its BottomArray.
                if (entry.IsArray()) {
                    if (!entry.Empty()) pending.push_back(&entry[0]);
                } else if (std::string(name) != "GroupArray") {
                    pending.push_back(&entry);
                    // Further cards in the same array are not counted, as firstOf takes just the
                    // first when linking.
                    break;
                }
            }
        }
    }
    return count;
}

}  // namespace

// Owns nothing: it holds pointers to values inside the document, so it is valid only as long as
// they are.
struct ChangeNewElement::Card {
    Card() = default;
    explicit Card(const rapidjson::Value& card) { read(card); }
    void read(const rapidjson::Value& card) {
        // One Card is reused for several children, so the members of the previous card must be
        // wiped, or they would pass for members of this one.
        std::fill(std::begin(found), std::end(found), nullptr);
        // A value that is no object leaves all slots empty, and index() then gives -1.
        if (!card.IsObject()) return;
        // The first of a name, as FindMember finds it.
        for (const auto& entry : card.GetObject()) {
            const Slot slot = slotOf(std::string_view(entry.name.GetString(), entry.name.GetStringLength()));
            if (slot != kSlots && found[slot] == nullptr) found[slot] = &entry.value;
        }
    }
    int index() const {
        return found[kIndex] != nullptr && found[kIndex]->IsInt() ? found[kIndex]->GetInt() : -1;
    }
    const rapidjson::Value* array(Slot slot) const {
        return found[slot] != nullptr && found[slot]->IsArray() ? found[slot] : nullptr;
    }
    // Null means "leave the parameter alone" to convert, whether the member is absent, of the
    // wrong type, or not read at all (slot kSlots, one past the end of found).
    const rapidjson::Value* value(Slot slot, Json kind) const {
        const rapidjson::Value* value = slot < kSlots ? found[slot] : nullptr;
        if (value == nullptr) return nullptr;
        switch (kind) {
            case Json::String:
                return value->IsString() ? value : nullptr;
            case Json::Int:
                // IsInt is false for a number written with a decimal point, so 128.0 counts as
                // missing.
                return value->IsInt() ? value : nullptr;
            case Json::Bool:
                return value->IsBool() ? value : nullptr;
            case Json::None:
                return nullptr;
        }
        return nullptr;
    }

    const rapidjson::Value* found[kSlots] = {};
};

// Each converter holds this object's pointer and must not be called after the object is gone.
// getFirstElement does not go through the map; a converter makes the block of one card and does
// not link the cards below it.
std::map<int, ChangeNewElement::Converter>& ChangeNewElement::getMapFuction() {
    if (!m_mapFuction.empty()) {
        return m_mapFuction;
    }
    for (int index = 0; index < kCardIndexes; ++index) {
        if (kindOf(index) == nullptr) continue;
        m_mapFuction.emplace(index,
                             [this, index](const rapidjson::Value& card) { return convert(index, card); });
    }
    return m_mapFuction;
}

// Both lists are cleared at the start, so the object can run again and getNotConverted speaks of
// the latest run alone.
ElementBase* ChangeNewElement::getFirstElement(const rapidjson::Value& document) {
    m_bodyOwners.clear();
    m_notConverted.clear();
    ElementBase* first = nullptr;
    const rapidjson::Value* array = arrayMember(document, "array");
    const rapidjson::Value* start = firstOf(array);
    const Card startCard = start != nullptr ? Card(*start) : Card();
    // A card program always starts with its start card; anything else opens nothing.
    if (startCard.index() == 1) {
        // Entries after the first are not converted; each adds the same text, so an "array" of
        // three entries gives two.
        for (rapidjson::SizeType i = 1; i < array->Size(); ++i) {
            m_notConverted.push_back(CultrureService::getInstance()->getString("ConvertedSecondProgram"));
        }
        first = convert(1, startCard);
    }
    if (first != nullptr) {
        // Has to come before linking, because each child copies the state of the block it is
        // attached to.
        first->setAllCurState(kStateProgram);
        // Level by level, the two lists taking turns: each keeps the room it grew to.
        std::vector<Item> level;
        // Children are added to a list other than the one being walked, since growing that one
        // could move its items during the loop.
        std::vector<Item> next;
        linkChildElements({first, startCard.array(kGroups), startCard.array(kBottom)}, &level);
        while (!level.empty()) {
            next.clear();
            for (const Item& item : level) {
                linkChildElements(item, &next);
            }
            // The finished level lands in next, which is cleared at the top of the following
            // round.
            level.swap(next);
        }
    }
    // Waits until here because a body's chain is complete only after the last level is linked;
    // earlier, later blocks of the body would be missed.
    setProElementCentor();
    if (first != nullptr) {
        // Every body sized once, inside out, as opening a saved program sizes them: the
        // containers fit what they hold and each next block sits below its container.
        ElementTree tree;
        tree.refreshSize(first);
    }
    return first;
}

namespace {

// What the user knows the cards by that have no block and no title text on their face.
const std::map<int, const char*>& untitledNames() {
    // The values are keys for getString, not the texts themselves. The table is asked only when
    // titleKey has nothing for the index.
    static const std::map<int, const char*> names = {
        {8, "ConvertedCardName8"},   {16, "ConvertedCardName16"}, {22, "ConvertedCardName22"},
        {23, "ConvertedCardName23"}, {29, "ConvertedCardName29"}, {45, "ConvertedCardName45"},
        {50, "ConvertedCardName50"}, {51, "ConvertedCardName51"}, {53, "ConvertedCardName53"},
        {54, "ConvertedCardName54"}, {55, "ConvertedCardName55"},
    };
    return names;
}

// A card as the user sees it: by its title, else by its name, else (a card this editor does
// not describe) by its number.
std::string leftOutCard(int index) {
    // The number is shown only as a last resort, and a card without a usable Index has no number,
    // so it gets its own text first.
    CultrureService* texts = CultrureService::getInstance();
    if (index < 0) return texts->getString("ConvertedCardNoIndex");
    const char* key = cardfaces::titleKey(index);
    if (key == nullptr) {
        const auto named = untitledNames().find(index);
        if (named != untitledNames().end()) key = named->second;
    }
    if (key == nullptr) return CultrureService::fillNumber(texts->getString("ConvertedCard"), index);
    // Language files may come with a downloaded skin: the name goes in by replacement, never printf.
    std::string text = texts->getString("ConvertedCardTitled");
    // Only the first "%s" is replaced: "card %s" with the name "Light" gives "card Light".
    const std::size_t at = text.find("%s");
    const std::string name = texts->getString(key);
    // A text without the marker yields the bare name, so the user still learns which card it was.
    return at == std::string::npos ? name : text.replace(at, 2, name);
}

}  // namespace

void ChangeNewElement::noteLeftOut(const rapidjson::Value& card) {
    // The card itself is taken off the count. Card 16 with a chain of two cards below it counts 3,
    // so 2 are reported. A value that is no object counts 0 and gives -1, which adds neither
    // ending.
    const int below = cardsIn(card) - 1;
    CultrureService* texts = CultrureService::getInstance();
    std::string text = leftOutCard(indexOf(card));
    if (below == 1) text += texts->getString("ConvertedAndOneBelow");
    if (below > 1) text += CultrureService::fillNumber(texts->getString("ConvertedAndMoreBelow"), below);
    m_notConverted.push_back(text);
}

// After a success the caller takes the child's own arrays from `walked`. After null it queues
// nothing, so the cards below a left-out card are dropped too, even those that have a recipe.
ElementBase* ChangeNewElement::childBlock(const rapidjson::Value& card, Card* walked) {
    walked->read(card);
    const int index = walked->index();
    // A start card has a recipe but may only open a program, so below another card it is left out.
    if (index == 1 || kindOf(index) == nullptr) {
        noteLeftOut(card);
        return nullptr;
    }
    return convert(index, *walked);
}

// Attaches up to three children of one block: first body, second body, next card. Each child made
// is queued with its own arrays for the following level, so nesting adds no call depth.
void ChangeNewElement::linkChildElements(const Item& item, std::vector<Item>* next) {
    ElementBase* block = item.block;
    const rapidjson::Value* groups = item.groups;
    // Shared by the three children in turn. That works because the array pointers are copied into
    // the queue before the next read overwrites them.
    Card child;
    if (groups != nullptr && groups->Size() >= 1) {
        // An empty body, or an entry that is no array, gives null here, and the container simply
        // stays without that body.
        if (const rapidjson::Value* c = firstOf(&(*groups)[0])) {
            if (ElementBase* body = childBlock(*c, &child)) {
                block->setCenterElement1(body);
                body->setPosition(block->getCenterElementPos1());
                block->addChild(body);
                body->setAllCurState(block->getCurState());
                next->push_back({body, child.array(kGroups), child.array(kBottom)});
            }
        }
    }
    if (groups != nullptr && groups->Size() >= 2) {
        if (const rapidjson::Value* c = firstOf(&(*groups)[1])) {
            if (ElementBase* body = childBlock(*c, &child)) {
                block->setCenterElement2(body);
                body->setAllCurState(block->getCurState());
                body->setPosition(block->getCenterElementPos2());
                block->addChild(body);
                next->push_back({body, child.array(kGroups), child.array(kBottom)});
            }
        }
    }
    // Kept after the two bodies because `block` may be moved to the loop's end block below; the
    // bodies must be attached to the loop itself.
    if (const rapidjson::Value* c = firstOf(item.bottom)) {
        if (ElementBase* below = childBlock(*c, &child)) {
            // A loop block closes with its own end block: the next card follows that end,
            // or the loop would lose its end.
            ElementBase* loopEnd = block->getNextElement();
            if (loopEnd != nullptr && loopEnd->getLoopPart() == LoopPart::End) block = loopEnd;
            block->setNextElement(below);
            below->setAllCurState(block->getCurState());
            below->setPosition(block->getNextElementPos());
            block->addChild(below);
            next->push_back({below, child.array(kGroups), child.array(kBottom)});
        }
    }
}

// Searches in the same order as parameterOf but returns the node itself, which is what
// addChangeElement is given to plug a block into.
engine::Node* ChangeNewElement::getNode(const std::string& key, ElementBase* block) {
    if (block == nullptr) return nullptr;
    const auto self = block->getMapSelfNode().find(key);
    if (self != block->getMapSelfNode().end()) return self->second;
    const auto fallback = block->getMapDefaulNode().find(key);
    return fallback != block->getMapDefaulNode().end() ? fallback->second : nullptr;
}

// A null block is ignored. The new value is not shown by this call; it only reaches the
// parameter's record.
void ChangeNewElement::setElementData(const std::string& key, const std::string& text, ElementBase* block) {
    if (block != nullptr) setValue(key, Text(text), block);
}

void ChangeNewElement::setElementVarData(const std::string& key, const std::string& name,
                                         ElementBase* block) {
    // The variable block's row, found once.
    static const std::string type = "VariableE";
    static const BlockRow* const row = findBlockRow(type);
    ElementBase* variable = nullptr;
    {
        // Shown once, with its name.
        const ElementBase::ValuesFollow named;
        // The braces end the guard right after creation, before the name is written and showValues
        // is called.
        variable = ElementBase::createWithType(type, row);
    }
    if (variable == nullptr) return;
    setValue("Variable", Text(name), variable);
    variable->showValues();
    ProgrammingData::getInstance()->addChangeElement(block, getNode(key, block), variable, key);
}

void ChangeNewElement::setConElementData(const rapidjson::Value& card, ElementBase* block) {
    setCondition(Card(card), block);
}

// Ends in one of three ways: card 8 sets a value on the block's default condition, a card without
// a block leaves that default as it is, and any other card becomes a new condition block that
// takes its place.
void ChangeNewElement::setCondition(const Card& card, ElementBase* block) {
    const rapidjson::Value* centre = firstOf(card.array(kCentre));
    if (centre == nullptr) return;
    const Card walked(*centre);
    const int index = walked.index();
    // Without a usable Index the default condition stays and nothing is noted.
    if (index < 0) return;
    ElementBase* fallback = block->getDefaultConElement();
    // Card 8 is a plain true or false, not a block: isVisible true writes "1" under "con", false
    // writes "0". If the flag or the default condition is missing, nothing changes.
    if (index == 8) {
        const rapidjson::Value* shown = walked.value(kVisible, Json::Bool);
        if (fallback == nullptr || shown == nullptr) return;
        fallback->setAllCurState(block->getCurState());
        setElementData("con", shown->GetBool() ? "1" : "0", fallback);
        fallback->refreshData();
        return;
    }
    // The start card is refused here as it is in childBlock.
    if (kindOf(index) == nullptr || index == 1) {
        // Cards 9 and 10 carry no condition; the block keeps its own.
        if (index != 9 && index != 10) noteLeftOut(*centre);
        return;
    }
    ElementBase* condition = convert(index, walked);
    block->setConditionElement(condition);
    block->setAllCurState(block->getCurState());
    if (fallback != nullptr && fallback->getParent() != nullptr) {
        const engine::Vec2 at = fallback->getPosition();
        const engine::Size size = fallback->getTouchRect().size;
        const engine::Size own = condition->getTouchRect().size;
        // Shifts the default's position by half the difference in size. A default at (100, 50)
        // sized 80 by 40 and a condition of 60 by 30 give x = 100 + 40 - 30 = 110 and y = 50 - 20
        // + 15 = 45; equal sizes leave the position unchanged.
        condition->setPosition(engine::Vec2(at.x + size.width * 0.5f - own.width * 0.5f,
                                            at.y - size.height * 0.5f + own.height * 0.5f));
        // Added to the default's own parent, so the position copied from the default is in the
        // same coordinates.
        fallback->getParent()->addChild(condition);
        // The default is hidden, not removed, and stays a child of its parent.
        fallback->setVisible(false);
    } else {
        block->addChild(condition);
    }
}

void ChangeNewElement::setProElementCentor() {
    // Owners come in the order they were converted, so a container is handled before the
    // containers inside its bodies. Clearing the list afterwards makes a second call do nothing.
    for (ElementBase* owner : m_bodyOwners) {
        // Either body may be absent, as in a container whose body was empty or whose first card
        // was left out.
        if (owner->getCenterElement1() != nullptr) owner->getCenterElement1()->setAllProElement1(owner);
        if (owner->getCenterElement2() != nullptr) owner->getCenterElement2()->setAllProElement2(owner);
    }
    m_bodyOwners.clear();
}

ElementBase* ChangeNewElement::convert(int index, const rapidjson::Value& card) {
    return convert(index, Card(card));
}

// Makes the block of one card by running its recipe's steps in order. It also makes what sits
// inside the block, that is, plugged-in variables and the condition, but leaves bodies and the
// next card to linkChildElements. Null for an index without a recipe or when no block could be
// created.
ElementBase* ChangeNewElement::convert(int index, const Card& card) {
    const Kind* kind = kindOf(index);
    if (kind == nullptr) return nullptr;
    ElementBase* block = nullptr;
    {
        // Its face shows the card's values once, when they are all set.
        const ElementBase::ValuesFollow fromCard;
        block = ElementBase::createWithType(kind->type, kind->row);
    }
    if (block == nullptr) return nullptr;
    for (std::size_t at = 0; at < kind->recipe->steps.size(); ++at) {
        const Step& step = kind->recipe->steps[at];
        const rapidjson::Value* value = card.value(kind->slots[at], step.kind);
        // A missing or mistyped member leaves the block's own default in place, and the other
        // steps go on. Steps of kind None must pass, as they never have a value.
        if (step.kind != Json::None && value == nullptr) continue;
        const auto set = [&](const Text& text) { setValue(step.param, text, block); };
        switch (step.way) {
            case Way::AsIs:
                set(Text(value->GetString()));
                break;
            case Way::Letter:
                set(Text(letter(value->GetString())));
                break;
            case Way::VarBlock:
                // Creates a whole variable block for the parameter, where Letter would only write
                // the name as text.
                setElementVarData(step.param, letter(value->GetString()), block);
                break;
            case Way::Number:
                set(Text(value->GetInt()));
                break;
            case Way::Speed:
                set(Text(static_cast<long>(value->GetInt()) - 128));
                break;
            case Way::Wait:
                set(Text(value->GetBool() ? "1" : "0"));
                break;
            case Way::Register:
                set(Text(hexRegister(value->GetString())));
                break;
            case Way::Fixed:
                set(Text(step.fixed));
                break;
            // The underscore is written even with nothing after it: card 6 gives "LoopInfinite_",
            // while card 7 with "5" gives "LoopCount_5".
            case Way::LoopKind:
                set(Text(std::string(step.fixed) + "_" + (value != nullptr ? value->GetString() : "")));
                break;
            // A card text of "25" gives "LoopTime_2.5".
            case Way::LoopTenths:
                set(Text(std::string(step.fixed) + "_" + secondsOfTenths(leadingInt(value->GetString()))));
                break;
            case Way::Count:
                set(Text(value->GetBool() ? "++" : "--"));
                break;
            case Way::TimerAction:
                set(Text(value->GetBool() ? "0" : "1"));
                break;
            case Way::ColourReading:
                set(Text(std::strcmp(value->GetString(), "2") == 0 ? "0" : value->GetString()));
                break;
            // A register of "3" gives 53.
            case Way::BuiltIn:
                set(Text(leadingInt(value->GetString()) + 50));
                break;
            case Way::Slave:
                set(Text(std::strcmp(value->GetString(), "666666") == 0 ? std::string("hostComputer")
                                                                        : hexRegister(value->GetString())));
                break;
            // One member fills two parameters, the category and then the sound, so both keys are
            // written out here and step.param is not used. The category must be taken from the
            // converted number, because soundCategory's ranges are for stored sounds.
            case Way::Sound: {
                const int sound = cardtext::storedSound(value->GetInt());
                setValue("musicTypeType", Text(soundCategory(sound)), block);
                setValue("musicType", Text(sound), block);
                break;
            }
            case Way::Unit:
                set(Text(unitPosition(value->GetString())));
                break;
        }
    }
    // Recipes 4 and 5 have no steps: what these cards carry themselves is the condition in their
    // centre slot.
    if (index == 4 || index == 5) {
        setCondition(card, block);
    }
    // The steps changed records only; this call brings the values onto the block's face.
    block->showValues();
    // The kinds that can hold bodies: two conditions and three loops. A new container card must be
    // added here too, or setProElementCentor will not reach its bodies.
    if (index == 4 || index == 5 || index == 6 || index == 7 || index == 11) {
        m_bodyOwners.push_back(block);
    }
    return block;
}

// Cards 40, 41 and 42 all pass through here with index 40, which matches the shared entry in
// kindOf.
ElementBase* ChangeNewElement::getMasterSensor(const rapidjson::Value& card) { return convert(40, card); }

// Pastes the number into the method's name, so each use needs a declaration of that name in the
// class. A number without a recipe would compile, but its method would return null.
#define KIT_CARD_CONVERTER(N)                                                               \
    ElementBase* ChangeNewElement::getElementByRapidjson##N(const rapidjson::Value& card) { \
        return convert(N, card);                                                            \
    }
// Cards 40 to 42 are absent from this list because their methods are written out below and go
// through getMasterSensor.
KIT_CARD_CONVERTER(1)
KIT_CARD_CONVERTER(2)
KIT_CARD_CONVERTER(4)
KIT_CARD_CONVERTER(5)
KIT_CARD_CONVERTER(6)
KIT_CARD_CONVERTER(7)
KIT_CARD_CONVERTER(11)
KIT_CARD_CONVERTER(12)
KIT_CARD_CONVERTER(13)
KIT_CARD_CONVERTER(14)
KIT_CARD_CONVERTER(15)
KIT_CARD_CONVERTER(17)
KIT_CARD_CONVERTER(18)
KIT_CARD_CONVERTER(19)
KIT_CARD_CONVERTER(20)
KIT_CARD_CONVERTER(21)
KIT_CARD_CONVERTER(27)
KIT_CARD_CONVERTER(28)
KIT_CARD_CONVERTER(30)
KIT_CARD_CONVERTER(31)
KIT_CARD_CONVERTER(32)
KIT_CARD_CONVERTER(33)
KIT_CARD_CONVERTER(34)
KIT_CARD_CONVERTER(35)
KIT_CARD_CONVERTER(36)
KIT_CARD_CONVERTER(37)
KIT_CARD_CONVERTER(38)
KIT_CARD_CONVERTER(43)
KIT_CARD_CONVERTER(44)
KIT_CARD_CONVERTER(48)
KIT_CARD_CONVERTER(49)
KIT_CARD_CONVERTER(52)
#undef KIT_CARD_CONVERTER

ElementBase* ChangeNewElement::getElementByRapidjson40(const rapidjson::Value& card) {
    return getMasterSensor(card);
}
ElementBase* ChangeNewElement::getElementByRapidjson41(const rapidjson::Value& card) {
    return getMasterSensor(card);
}
ElementBase* ChangeNewElement::getElementByRapidjson42(const rapidjson::Value& card) {
    return getMasterSensor(card);
}
