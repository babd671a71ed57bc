#pragma once
// A cell of a TableView: a plain node that knows its index.
#include <cstddef>

#include "engine/Node.h"

namespace engine {
namespace ui {

class TableViewCell : public Node {
public:
    static constexpr long kInvalidIndex = -1;

    static TableViewCell* create();

    TableViewCell() = default;
    bool init() override;

    long getIdx() const { return idx_; }
    void setIdx(long idx) { idx_ = idx; }
    // Clears the index when the cell is recycled.
    void reset() { idx_ = kInvalidIndex; }

    std::string getDescription() const override;

private:
    long idx_ = kInvalidIndex;
};

}  // namespace ui
}  // namespace engine
