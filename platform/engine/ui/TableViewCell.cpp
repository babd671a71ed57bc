/*
 * Makes a bare cell node anchored at its lower left corner, the corner TableView places cells by.
 */
#include "engine/ui/TableViewCell.h"

namespace engine {
namespace ui {

TableViewCell* TableViewCell::create() { return createAndInit<TableViewCell>(); }

bool TableViewCell::init() {
    anchorPoint_ = Vec2::ZERO;
    return true;
}

std::string TableViewCell::getDescription() const { return "TableViewCell"; }

}  // namespace ui
}  // namespace engine
