#pragma once
// One thing a saved program could not be opened with as it stood: what kind of
// fault, where (group and element, -1 where it does not apply) and the type
// name of the entry. The editor lists them under its "opened partly" alert.
#include <string>

struct BlockLoadProblem {
    enum class Kind {
        NoElementList,      // a group whose list of blocks is missing, empty or no list
        NotABlock,          // an entry without a type name, or of a type never saved in a program
        UnknownType,        // a type name the factory makes no block for
        NoFirstBlock,       // the group's first entry gives no block: the group is left out
        LinkOutsideList,    // a link that is no position in the list
        LinkBackOrShared,   // a link to the entry itself, to one before it, or to one another holds
        LoopWithoutEnd,     // a loop whose next entry is no loop end (it keeps its own)
        HangsUnderNoBlock,  // an entry that no kept link reaches
        TooDeep,            // what hangs under the entry is nested deeper than the limit
        BadMember,          // a member of the wrong kind or for a key the block lacks, or a bad value
        SecondStartBlock,   // a second program group: left out
        NoStartBlock,       // no program group: a fresh start block stands in
    };

    Kind kind;
    int group = -1;
    int element = -1;
    std::string type;

    // The line the alert shows, e.g. "group 0, element 3 (LoopE): a link outside the list".
    std::string text() const;
    // The words for a kind.
    static const char* describe(Kind kind);
};
