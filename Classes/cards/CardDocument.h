#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

class ElementUnit;

// The card-program document: {"array":[card object of the start card]}. A card object
// holds "Index", the card's own members, then "BottomArray" (the card below),
// "CentrArray" (the centre card) and "GroupArray" (one entry per bracket picture: the
// first card of that mouth, or {} for none). Chains nest, so a long program is a deep
// document: every walk here is iterative.
namespace carddocument {

using Allocator = rapidjson::Document::AllocatorType;

// Nesting bound for card-program documents: two levels per chained card, so programs
// of a few thousand cards open.
constexpr std::size_t kMaxDepth = 4096;

// What loading had to leave out, one line each ("card 99", "an object without an index"...).
struct LoadReport {
    std::vector<std::string> dropped;
    bool empty() const { return dropped.empty(); }
};

// Appends the card object of `card`, with everything that hangs from it, to `array`.
// A card met twice (a broken link that closes a loop) is written once.
void recursiveSave(ElementUnit* card, rapidjson::Value& array, Allocator& allocator);
// Adds "Index" and the card's own members.
void saveElement(ElementUnit* card, rapidjson::Value& object, Allocator& allocator);

// Builds the cards of `array` into `card` (just created) and links them, leaves first.
// New cards come from `create`; what could not be built is added to `report`.
using CardFactory = ElementUnit* (*)();
void recursiveLoading(const rapidjson::Value& array, ElementUnit* card, CardFactory create,
                      LoadReport* report);
// Restores the card's widgets from its members.
void loadingElement(ElementUnit* card, const rapidjson::Value& object);

// The document of the tree from `start`, compact.
std::string write(ElementUnit* start);
// Parses a card-program document with the card-program depth bound; false for text that
// is not JSON or too deep.
bool read(rapidjson::Document& document, const std::string& text);
// True for a card program: a root object with "array".
bool isCardProgram(const rapidjson::Value& root);
// The start card's object of a card program: the first entry of "array" when it is the
// start card, else null. Entries after the first are reported as left out.
const rapidjson::Value* startObject(const rapidjson::Value& root, LoadReport* report);
// Builds the tree of a card program under `start` (a new card); false, building
// nothing, when the document has no start card.
bool load(const rapidjson::Value& root, ElementUnit* start, CardFactory create, LoadReport* report);

}  // namespace carddocument
