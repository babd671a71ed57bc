/*
 * Builds the line shown for one load problem: text() puts group, element and type name in front of
 * the fixed words that describe() picks for the kind, leaving out each part that is not set.
 */
#include "program/blocks/BlockLoadProblem.h"

const char* BlockLoadProblem::describe(Kind kind) {
    switch (kind) {
        case Kind::NoElementList:
            return "has no blocks";
        case Kind::NotABlock:
            return "is not a block of a program";
        case Kind::UnknownType:
            return "has no block";
        case Kind::NoFirstBlock:
            return "the first element is no block";
        case Kind::LinkOutsideList:
            return "a link outside the list, dropped";
        case Kind::LinkBackOrShared:
            return "a link back or to a block held elsewhere, dropped";
        case Kind::LoopWithoutEnd:
            return "a loop whose next block is no loop end";
        case Kind::HangsUnderNoBlock:
            return "hangs under no block";
        case Kind::TooDeep:
            return "what hangs under it is nested too deep";
        case Kind::BadMember:
            return "members skipped";
        case Kind::SecondStartBlock:
            return "a second start block";
        case Kind::NoStartBlock:
            return "no start block";
    }
    // Reached only by a value that is none of the enumerators, as every listed kind returns above.
    return "";
}

std::string BlockLoadProblem::text() const {
    std::string line;
    if (group >= 0) line = "group " + std::to_string(group);
    // The comma is added only after a group: group 0, element 3, type LoopE gives "group 0,
    // element 3 (LoopE): " and then the words; with group -1 it starts at "element 3".
    if (element >= 0) line += (line.empty() ? "" : ", ") + std::string("element ") + std::to_string(element);
    if (!type.empty()) line += " (" + type + ")";
    if (!line.empty()) line += ": ";
    return line + describe(kind);
}
