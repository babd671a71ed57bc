#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "cards/ElementIndex.h"

class CardProgramCompiler;
class ElementUnit;

// One card index's part in the card programs: the statements it appends to a
// program's text, the condition it gives as a centre card, the members it adds to its
// card object and how those members restore it. Any step may be absent.
struct CardFamilyRow {
    using Allocator = rapidjson::Document::AllocatorType;

    eElementIndex index;
    void (*emit)(CardProgramCompiler& compiler, ElementUnit& card);
    // The condition statement without its numbers; "" for none.
    std::string (*condition)(CardProgramCompiler& compiler, ElementUnit& card);
    void (*save)(ElementUnit& card, rapidjson::Value& object, Allocator& allocator);
    void (*load)(ElementUnit& card, const rapidjson::Value& object);
};

// The row of a card index, or null for an index without one (above 55, 1000, 1001).
const CardFamilyRow* cardFamilyRow(eElementIndex index);

// The rows of each family, gathered by cardFamilyRow.
std::vector<CardFamilyRow> flowCardRows();
std::vector<CardFamilyRow> motionCardRows();
std::vector<CardFamilyRow> variableCardRows();
std::vector<CardFamilyRow> sensorCardRows();

// Shared steps of the families' save and load cases.
namespace cardmembers {

using Allocator = CardFamilyRow::Allocator;

void addText(rapidjson::Value& object, const char* member, const std::string& text, Allocator& allocator);
// The text of a string member, or null when it is missing or not a string.
const char* textOf(const rapidjson::Value& object, const char* member);
// The variable position of a picker: its last equal entry, 0 when none.
int getVariableIndex(const ElementUnit& card, const std::string& picker);
// The first equal position as decimal text, or the title itself.
std::string variableReference(const ElementUnit& card, const std::string& picker);
// Saves a picker's variable position under `member` (defaulting to the picker's name).
void saveVariable(const ElementUnit& card, const char* picker, rapidjson::Value& object, Allocator& allocator,
                  const char* member = nullptr);
// Sets the picker to the variable at the stored position; a position outside the list
// leaves the picker as it is.
void loadVariable(ElementUnit& card, const char* picker, const rapidjson::Value& object,
                  const char* member = nullptr);
// Sets the picker's title to the entry of `list` at the stored position, when there is one.
void loadListEntry(ElementUnit& card, const char* picker, const std::vector<std::string>& list,
                   const char* storedText);
// The wait switch "isVisible".
void switchStateSave(const ElementUnit& card, rapidjson::Value& object, Allocator& allocator);
void loadingSwitchState(ElementUnit& card, const rapidjson::Value& object);

}  // namespace cardmembers
