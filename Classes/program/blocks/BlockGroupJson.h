#pragma once
// The "element" list of a saved group: every block of a chain as one object,
// links as positions in the list (pre-order numbering: block, body 1, body 2,
// next).
//
// Reading checks the list before it builds anything: a type with no block (or
// one that never belongs in a document: the placeholder, the end block, a loop
// end without its loop), a link outside the list, a link backwards (every
// block's parent comes before it), a second parent and a loop whose next block
// is no loop end are dropped and reported; the rest is built. Blocks that no
// longer hang under the first block are discarded.
#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "program/InstructionFormat.h"
#include "program/blocks/BlockLoadProblem.h"

class ElementBase;

class BlockGroupJson {
public:
    using Allocator = rapidjson::Document::AllocatorType;

    // Every link makes a block the child node of another, so a group is as deep in the
    // scene as its longest path of links. A block deeper than this below the group's first
    // block is not built (nor what hangs under it): a chain that long has more statements
    // than a program can address, so it could never run.
    static constexpr int kMaxNesting = InstructionFormat::kMaxStatementCount;

    // Numbers the chain from `first` by list position and writes its list.
    static rapidjson::Value writeElements(ElementBase* first, Allocator& allocator);
    // The list of blocks already numbered by list position.
    static rapidjson::Value writeList(const std::vector<ElementBase*>& list, Allocator& allocator);
    // Builds the object of each block of the list in turn and hands it to `take`, which
    // writes or copies it (it is gone after the call): a writer given the objects
    // between StartArray and EndArray writes the list without a document. False when
    // `take` fails.
    static bool eachObject(const std::vector<ElementBase*>& list,
                           const std::function<bool(const rapidjson::Value&)>& take);

    // Builds the chain of a list; the first block, autoreleased, or null when
    // the list yields none. Every block gets `state`. `problems` (optional)
    // receives one entry per thing dropped (group -1: the caller knows it).
    static ElementBase* readElements(const rapidjson::Value& elements, int state,
                                     std::vector<BlockLoadProblem>* problems = nullptr);

    // The links of a list entry as the list reader kept them. While one lives, the block it
    // names reads these in place of its entry's own link members: the links that name its
    // parent, the links dropped and a second of any link are not read.
    class CheckedEntry {
    public:
        // The parent links, in the order of their list positions below.
        enum Link { kNext, kCenter1, kCenter2, kLinks };
        // `targets`: the list position each kept link names, -1 where none is kept.
        CheckedEntry(const ElementBase& block, const int (&targets)[kLinks]);
        ~CheckedEntry();
        CheckedEntry(const CheckedEntry&) = delete;
        CheckedEntry& operator=(const CheckedEntry&) = delete;

        // The entry being read into `block`, or null when the block reads its entry's own links.
        static const CheckedEntry* of(const ElementBase& block);
        int target(Link link) const { return targets_[link]; }

    private:
        const ElementBase& block_;
        int targets_[kLinks];
        const CheckedEntry* outer_;
    };
};
