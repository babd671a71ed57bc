#pragma once
// Turns the program under a start block into controller instructions: numbers
// every block, appends the end block, links and emits (into
// ProgrammingStatement, emptied first). Screen-free: the editor's Run and the
// tests use it alike.
#include <string>
#include <vector>

class ElementBase;

class ProgramCompiler {
public:
    // Loop numbers of a program run from these, one range per loop mode.
    static constexpr int kFirstInfiniteLoop = 1;
    static constexpr int kFirstCountLoop = 33;
    static constexpr int kFirstTimeLoop = 65;
    static constexpr int kLoopsPerMode = 32;

    // Why a program was not compiled, as the user is told it.
    enum class Refusal { None, Faulty, TooManyLoops, TooManyStatements, NoRegisterLeft };

    struct Result {
        bool ok = false;
        Refusal refusal = Refusal::None;
        std::string error;                 // why nothing was emitted, for the log
        int statementCount = 0;            // the end block's number
        std::vector<ElementBase*> blocks;  // in numbering order, the end block last
    };

    // Numbers the blocks from `first` in pre-order (block, body 1, body 2,
    // next): curIndex = the running sum of sentenceCount, or the list position
    // when `forSave`. Loops get their loop numbers unless `forSave`. Returns
    // the total; appends the blocks to `list`. Iterative: a corrupted chain
    // that loops back is numbered once.
    static int setElementCurIndex(ElementBase* first, std::vector<ElementBase*>& list, bool forSave);

    // Empties the emitter and the compile registries, numbers, links and emits.
    // The end block exists only during the call.
    static Result compile(ElementBase* start);

    // Test helper: links and emits one block as numbered (its curIndex as it
    // is), into a fresh emitter. Returns its instruction or null.
    static unsigned char* compileAlone(ElementBase& block);
};
