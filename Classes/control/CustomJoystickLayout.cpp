/*
 * Turns the JSON text of a layout into a list of placements that cannot overlap. read walks the
 * entries in file order, fit checks one entry against the shape of its kind, and the cells of an
 * accepted entry are marked as used before the next one is tried. Earlier entries therefore win a
 * contested cell, and a bad entry is skipped without spoiling the rest.
 */
#include "control/CustomJoystickLayout.h"

#include <array>

#include "app/base/JsonRead.h"
#include "control/CustomComponentBase.h"

namespace joysticklayout {

namespace {

// 2 grids of 2 by 2 give 8 cells, which is also the size of the occupancy arrays.
constexpr int kCells = kGrids * kGridSide * kGridSide;

// A missing or non-integer member reads as 0. For mapIndex that fails inGrid, which starts at 1,
// but for "x" or "y" it means the first row or column.
int intOf(const rapidjson::Value& object, const char* name) {
    auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsInt() ? member->value.GetInt() : 0;
}

bool inGrid(int mapIndex, int row, int column) {
    return mapIndex >= 1 && mapIndex <= kGrids && row >= 0 && row < kGridSide && column >= 0 &&
           column < kGridSide;
}

// Valid only for a cell that passed inGrid; others would index outside the arrays. Grid 2, row 1,
// column 0 gives ((2 - 1) * 2 + 1) * 2 + 0 = 6.
int slotOf(const Cell& cell) {
    return ((cell.mapIndex - 1) * kGridSide + cell.row) * kGridSide + cell.column;
}

// The kind's cells from the entry's first cell, or false when the entry does not name exactly
// them on free cells.
bool fit(const rapidjson::Value& entry, const gf::ComponentKindRow& kind,
         const std::array<bool, kCells>& used, std::vector<Cell>& cells) {
    auto places = entry.FindMember("mapcells");
    if (places == entry.MemberEnd() || !places->value.IsArray()) return false;
    const auto& list = places->value.GetArray();
    // read has already refused kinds without offsets, so equal sizes mean that list[0] exists.
    if (list.Size() != kind.offsets.size() || !list[0].IsObject()) return false;
    const int mapIndex = intOf(entry, "mapIndex");
    const Cell anchor{mapIndex, intOf(list[0], "x"), intOf(list[0], "y")};
    if (!inGrid(anchor.mapIndex, anchor.row, anchor.column)) return false;
    cells.assign(1, anchor);
    for (const auto& offset : kind.offsets) {
        // The zero offset is the anchor itself, already in the list. Offsets (0,0) and (0,1) from
        // row 0, column 0 give columns 0 and 1 of that row.
        if (offset.first == 0.0f && offset.second == 0.0f) continue;
        cells.push_back(Cell{mapIndex, anchor.row + static_cast<int>(offset.first),
                             anchor.column + static_cast<int>(offset.second)});
    }
    std::array<bool, kCells> wanted{};
    for (const Cell& cell : cells) {
        // inGrid has to come first, since slotOf is used as an index right after it.
        if (!inGrid(cell.mapIndex, cell.row, cell.column) || used[slotOf(cell)] || wanted[slotOf(cell)])
            return false;
        wanted[slotOf(cell)] = true;
    }
    // Every named cell must be one of the kind's, each once.
    for (const auto& place : list) {
        if (!place.IsObject()) return false;
        const Cell named{mapIndex, intOf(place, "x"), intOf(place, "y")};
        if (!inGrid(named.mapIndex, named.row, named.column) || !wanted[slotOf(named)]) return false;
        // Clearing the mark makes a second mention of the same cell fail the test above.
        wanted[slotOf(named)] = false;
    }
    return true;
}

}  // namespace

Outcome read(const std::string& text, rapidjson::Document& document, std::vector<Placement>& out) {
    out.clear();
    if (!jsonread::readJson(document, text)) return Outcome::Unparsable;
    if (!document.IsObject()) return Outcome::NoList;
    auto list = document.FindMember("componentArry");
    if (list == document.MemberEnd() || !list->value.IsArray()) return Outcome::NoList;
    std::array<bool, kCells> used{};
    int free = kCells;
    const auto& entries = list->value.GetArray();
    // Counts raw entries, valid or not: 9 entries report PastTheGrids even if some of them are
    // skipped.
    const bool pastTheGrids = entries.Size() > static_cast<rapidjson::SizeType>(kCells);
    for (rapidjson::SizeType i = 0; i < entries.Size() && free > 0; ++i) {
        const rapidjson::Value& entry = entries[i];
        if (!entry.IsObject()) continue;
        const gf::ComponentKindRow* kind = gf::findComponentKind(intOf(entry, "componentType"));
        if (!kind || kind->offsets.empty()) continue;
        Placement placement;
        if (!fit(entry, *kind, used, placement.cells)) continue;
        for (const Cell& cell : placement.cells) used[slotOf(cell)] = true;
        free -= static_cast<int>(placement.cells.size());
        placement.kind = static_cast<int>(kind->type);
        // The index in the file's array, which differs from the position in `out` once an entry
        // has been skipped.
        placement.entry = i;
        out.push_back(std::move(placement));
    }
    return pastTheGrids ? Outcome::PastTheGrids : Outcome::Placed;
}

}  // namespace joysticklayout
