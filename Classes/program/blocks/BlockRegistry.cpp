// Type name -> row, built once from every family.
#include <unordered_map>

#include "engine/Log.h"
#include "program/blocks/BlockRow.h"

namespace {

struct Registry {
    std::unordered_map<std::string, const BlockRow*> byName;
    const BlockRow* boardRow = nullptr;
};

const Registry& registry() {
    static const Registry built = [] {
        Registry r;
        for (const BlockRows* family : blockFamilies()) {
            for (const BlockRow& row : *family) {
                if (row.anyBoard) {
                    r.boardRow = &row;
                    continue;
                }
                if (!r.byName.emplace(row.typeName, &row).second) {
                    engine::log("BlockRegistry: type %s has two rows; the first is used", row.typeName);
                }
            }
        }
        return r;
    }();
    return built;
}

}  // namespace

const BlockRow* findBlockRow(const std::string& typeName) {
    // A program is read block after block, most of one kind after another: the
    // name of the last row found is asked first, without hashing.
    thread_local const BlockRow* last = nullptr;
    if (last && typeName == last->typeName) return last;
    const Registry& r = registry();
    const auto it = r.byName.find(typeName);
    if (it == r.byName.end()) return nullptr;
    last = it->second;
    return last;
}

const BlockRow* findBoardRow() { return registry().boardRow; }
