/*
 * Gathers the card rows of the four families into one table and finds a row by card index, so that
 * the compiler needs no knowledge of the families. It also holds the helpers with which the
 * families write pickers and texts to JSON and read them back. Picker choices travel as list
 * positions in decimal text, and unusable stored values leave the card unchanged.
 */
#include "cards/CardFamilyRow.h"

#include "cards/CardTexts.h"
#include "cards/ElementUnit.h"

#include <array>

namespace {

constexpr int kLastCardIndex = 55;

}  // namespace

const CardFamilyRow* cardFamilyRow(eElementIndex index) {
    static const std::vector<CardFamilyRow> rows = [] {
        std::vector<CardFamilyRow> all;
        for (auto family : {flowCardRows, motionCardRows, variableCardRows, sensorCardRows}) {
            for (const CardFamilyRow& row : family()) {
                all.push_back(row);
            }
        }
        return all;
    }();
    // Built after rows, whose elements it points to; rows must never change afterwards, or the
    // pointers would dangle. If two rows share an index, the later family wins. Indexes without a
    // row stay null.
    static const std::array<const CardFamilyRow*, kLastCardIndex + 1> byIndex = [] {
        std::array<const CardFamilyRow*, kLastCardIndex + 1> table{};
        for (const CardFamilyRow& row : rows) {
            if (row.index >= 0 && row.index <= kLastCardIndex) {
                table[static_cast<std::size_t>(row.index)] = &row;
            }
        }
        return table;
    }();
    if (index < 0 || index > kLastCardIndex) {
        return nullptr;
    }
    return byIndex[static_cast<std::size_t>(index)];
}

namespace cardmembers {

// Both strings are copied into the allocator, so the arguments may be temporaries. AddMember does
// not look for an existing member of the same name.
void addText(rapidjson::Value& object, const char* member, const std::string& text, Allocator& allocator) {
    object.AddMember(rapidjson::Value(member, allocator), rapidjson::Value(text.c_str(), allocator),
                     allocator);
}

// The returned pointer belongs to the JSON value and is valid only while that value is alive and
// unchanged.
const char* textOf(const rapidjson::Value& object, const char* member) {
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto found = object.FindMember(member);
    if (found == object.MemberEnd() || !found->value.IsString()) {
        return nullptr;
    }
    return found->value.GetString();
}

int getVariableIndex(const ElementUnit& card, const std::string& picker) {
    // With the names a, b, a and the title a, this saves 2, while variableReference gives 0.
    const int position = cardtext::lastIndex(CardTexts::current().varNames, card.getPickerTitle(picker));
    return position >= 0 ? position : 0;
}

std::string variableReference(const ElementUnit& card, const std::string& picker) {
    const std::string title = card.getPickerTitle(picker);
    const int position = cardtext::firstIndex(CardTexts::current().varNames, title);
    return position >= 0 ? std::to_string(position) : title;
}

void saveVariable(const ElementUnit& card, const char* picker, rapidjson::Value& object, Allocator& allocator,
                  const char* member) {
    addText(object, member != nullptr ? member : picker, std::to_string(getVariableIndex(card, picker)),
            allocator);
}

void loadListEntry(ElementUnit& card, const char* picker, const std::vector<std::string>& list,
                   const char* storedText) {
    if (storedText == nullptr) {
        return;
    }
    const long position = cardtext::leadingInt(storedText);
    // In a list of three, "2" selects the last entry and "3" changes nothing.
    if (position >= 0 && static_cast<unsigned long>(position) < list.size()) {
        card.setPickerTitle(picker, list[static_cast<std::size_t>(position)]);
    }
}

void loadVariable(ElementUnit& card, const char* picker, const rapidjson::Value& object, const char* member) {
    loadListEntry(card, picker, CardTexts::current().varNames,
                  textOf(object, member != nullptr ? member : picker));
}

void switchStateSave(const ElementUnit& card, rapidjson::Value& object, Allocator& allocator) {
    object.AddMember("isVisible", card.isShown("Button_3"), allocator);
}

// The value must be a JSON object, as FindMember requires. A non-boolean member is ignored.
void loadingSwitchState(ElementUnit& card, const rapidjson::Value& object) {
    const auto found = object.FindMember("isVisible");
    if (found != object.MemberEnd() && found->value.IsBool()) {
        card.setSwitchState(found->value.GetBool());
    }
}

}  // namespace cardmembers
