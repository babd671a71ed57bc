#pragma once
// Reading a custom-joystick layout file into placements on the two 2 by 2 grids, apart from
// any screen. A control is placed only on free cells that exist and fit its kind, so a file
// never stacks two controls on a cell and never places more controls than the grids have cells.
#include <cstddef>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace joysticklayout {

constexpr int kGrids = 2;     // grid 1 on the left, 2 on the right
constexpr int kGridSide = 2;  // rows and columns of a grid

struct Cell {
    int mapIndex = 0;
    int row = 0;
    int column = 0;
};

struct Placement {
    int kind = 0;
    std::vector<Cell> cells;  // the anchor first, then in the order of the kind's offsets
    std::size_t entry = 0;    // the element of "componentArry" the control came from
};

enum class Outcome {
    Placed,        // the document was read (it may place nothing)
    Unparsable,    // not JSON: nothing is placed and the screen is left as it was
    NoList,        // JSON without a usable "componentArry": nothing is placed
    PastTheGrids,  // more entries than the grids have cells: what fits is placed, and the
                   // file is damaged all the same (no screen could have written it)
};

// Parses `text` into `document` and answers the controls to place, in file order. An entry
// whose kind is not made, whose cells lie outside the grids, repeat, are taken by an earlier
// control or do not fit the kind's shape from its first cell is skipped.
Outcome read(const std::string& text, rapidjson::Document& document, std::vector<Placement>& out);

}  // namespace joysticklayout
