/*
 * Works out which cells the scroll offset brings into view and keeps just those in the container.
 * Sizes from the data source become running sums in positions_, which give the container its
 * length and the cells their places. layoutVisibleCells then recycles cells outside the window and
 * asks the data source for missing ones, moving cells between cellsUsed_ and cellsFree_. While
 * positions or cells are changing, updating_ stops onScroll from starting another layout. A touch
 * follows one cell in touchedCell_ until it scrolls, ends or is cancelled, or the cell is
 * recycled.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/Touch.h"

namespace engine {
namespace ui {

Size TableViewDataSource::tableCellSizeForIndex(TableView* table, long) { return cellSizeForTable(table); }

TableView* TableView::create(TableViewDataSource* dataSource, const Size& size, Node* container) {
    TableView* table = new TableView();
    if (table->initWithViewSize(size, container)) {
        table->autorelease();
        table->setDataSource(dataSource);
        // Positions must exist before the content size, which reads their last entry. No cells are
        // made here; they come with reloadData or a later onScroll.
        table->updateCellPositions();
        table->updateContentSize();
        return table;
    }
    delete table;
    return nullptr;
}

TableView::~TableView() = default;

bool TableView::initWithViewSize(const Size& size, Node* container) {
    if (!OffsetScrollView::initWithViewSize(size, container)) return false;
    direction_ = Direction::VERTICAL;
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    OffsetScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (fillOrder_ == order) return;
    fillOrder_ = order;
    // With no cells on show there is nothing to move, and the next layout reads the new order.
    if (!cellsUsed_.empty()) reloadData();
}

// Stores one entry more than there are cells: lengths 30, 50 and 20 give 0, 30, 80, 100. Cell i
// runs from entry i to entry i + 1. Negative counts and lengths are taken as 0.
void TableView::updateCellPositions() {
    positions_.clear();
    long count = dataSource_ ? std::max(0L, dataSource_->numberOfCellsInTableView(this)) : 0;
    positions_.reserve(static_cast<std::size_t>(count) + 1);
    float cursor = 0.0f;
    for (long i = 0; i < count; ++i) {
        positions_.push_back(cursor);
        Size cell = dataSource_->tableCellSizeForIndex(this, i);
        cursor += std::max(0.0f, isVertical() ? cell.height : cell.width);
    }
    positions_.push_back(cursor);
}

void TableView::updateContentSize() {
    float total = positions_.empty() ? 0.0f : positions_.back();
    // Restored afterwards rather than cleared, because reloadData calls this with the flag already
    // set.
    bool wasUpdating = updating_;
    updating_ = true;
    setContainerSize(isVertical() ? Size(contentSize_.width, total) : Size(total, contentSize_.height));
    // The starting offset is set once, when there is a data source; later reloads do not send the
    // list back to its start.
    if (!firstReloadDone_ && dataSource_) {
        firstReloadDone_ = true;
        setContentOffset(isVertical() ? Vec2(0.0f, minContainerOffset().y) : Vec2::ZERO);
    }
    updating_ = wasUpdating;
}

Vec2 TableView::offsetFromIndex(long idx) const {
    if (idx < 0 || idx + 1 >= static_cast<long>(positions_.size())) return Vec2::ZERO;
    auto i = static_cast<std::size_t>(idx);
    if (!isVertical()) return Vec2(positions_[i], 0.0f);
    // The y axis points up, so top-down cells are measured from the container's top. With ends 30,
    // 80, 100 and height 100, cell 0 sits at y = 70 and cell 2 at 0; bottom-up, cell 0 sits at 0.
    if (fillOrder_ == VerticalFillOrder::TOP_DOWN)
        return Vec2(0.0f, getContainerSize().height - positions_[i + 1]);
    return Vec2(0.0f, positions_[i]);
}

void TableView::reloadData() {
    bool wasUpdating = updating_;
    updating_ = true;
    // A copy, since recycle erases from cellsUsed_ during the loop.
    std::vector<TableViewCell*> used = cellsUsed_;
    for (TableViewCell* cell : used) recycle(cell);
    updateCellPositions();
    updateContentSize();
    // The flag goes back before the layout, which returns at once while it is set.
    updating_ = wasUpdating;
    layoutVisibleCells();
}

void TableView::onScroll() {
    if (!updating_) layoutVisibleCells();
}

void TableView::layoutVisibleCells() {
    if (updating_ || !dataSource_ || !container_) return;
    updating_ = true;
    RefPtr<TableView> keep(this);
    Vec2 offset = getContentOffset();
    // The container's offset is negated to get the window in container space: offset y = -120 in a
    // view 200 high shows 120 to 320. A cell that merely touches an edge is not in view.
    float low = isVertical() ? -offset.y : -offset.x;
    float high = low + (isVertical() ? contentSize_.height : contentSize_.width);
    long count = getNumberOfCells();
    std::vector<bool> visible(static_cast<std::size_t>(count), false);
    for (long i = 0; i < count; ++i) {
        Vec2 at = offsetFromIndex(i);
        float start = isVertical() ? at.y : at.x;
        float length = positions_[static_cast<std::size_t>(i) + 1] - positions_[static_cast<std::size_t>(i)];
        visible[static_cast<std::size_t>(i)] = start + length > low && start < high;
    }
    std::vector<TableViewCell*> used = cellsUsed_;
    // Recycling comes before filling, so the data source can get these same cells back from
    // dequeueCell. Cells whose index is past the new count go too.
    for (TableViewCell* cell : used) {
        long idx = cell->getIdx();
        if (idx < 0 || idx >= count || !visible[static_cast<std::size_t>(idx)]) recycle(cell);
    }
    for (long i = 0; i < count; ++i) {
        if (!visible[static_cast<std::size_t>(i)] || cellAtIndex(i)) continue;
        TableViewCell* cell = dataSource_->tableCellAtIndex(this, i);
        // A null cell leaves a gap, and the data source is asked for that index again at the next
        // layout.
        if (cell) placeCell(cell, i);
    }
    updating_ = false;
}

void TableView::placeCell(TableViewCell* cell, long idx) {
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(offsetFromIndex(idx));
    if (cell->getParent() != container_) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        container_->addChild(cell);
    }
    // The data source may return a cell that still waits in the free list; it must leave it, or
    // dequeueCell could hand out a cell in use.
    auto it = std::find(cellsFree_.begin(), cellsFree_.end(), cell);
    if (it != cellsFree_.end()) cellsFree_.erase(it);
    if (std::find(cellsUsed_.begin(), cellsUsed_.end(), cell) == cellsUsed_.end()) cellsUsed_.push_back(cell);
}

void TableView::recycle(TableViewCell* cell) {
    auto it = std::find(cellsUsed_.begin(), cellsUsed_.end(), cell);
    // A cell not in use is ignored, so it cannot enter the free list twice.
    if (it == cellsUsed_.end()) return;
    RefPtr<TableViewCell> keep(cell);
    cellsUsed_.erase(it);
    if (touchedCell_ == cell) touchedCell_ = nullptr;
    // The delegate hears of it while the cell still has its index and parent; reset clears the
    // index last.
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
    cellsFree_.emplace_back(cell);
    if (cell->getParent()) cell->removeFromParentAndCleanup(true);
    cell->reset();
}

TableViewCell* TableView::cellAtIndex(long idx) const {
    for (TableViewCell* cell : cellsUsed_) {
        if (cell->getIdx() == idx) return cell;
    }
    return nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (cellsFree_.empty()) return nullptr;
    TableViewCell* cell = cellsFree_.back().get();
    // The extra reference, given to the autorelease pool, keeps the cell alive after pop_back
    // drops the list's own. The caller does not release it.
    cell->retain();
    cell->autorelease();
    cellsFree_.pop_back();
    return cell;
}

void TableView::updateCellAtIndex(long idx) {
    if (idx < 0 || idx >= getNumberOfCells()) return;
    // A recycled cell in view is asked for again by the layout. Positions are not rebuilt, so a
    // changed cell size needs reloadData.
    if (TableViewCell* cell = cellAtIndex(idx)) recycle(cell);
    layoutVisibleCells();
}

// Every index after the changed cell moves: rebuild the cells in view, keeping the offset.
void TableView::insertCellAtIndex(long) { reloadData(); }

// The index is not used: the data source must already have dropped the entry, as its count is read
// again.
void TableView::removeCellAtIndex(long) { reloadData(); }

TableViewCell* TableView::cellUnderTouch(const Touch* touch) const {
    if (!container_) return nullptr;
    Vec2 local = container_->convertToNodeSpace(touch->getLocation());
    for (TableViewCell* cell : cellsUsed_) {
        long idx = cell->getIdx();
        if (idx < 0 || idx >= getNumberOfCells()) continue;
        Vec2 at = cell->getPosition();
        // The touch area is the size the data source gives, not the cell node's own. placeCell
        // anchors cells at their lower left corner, so the position is the rectangle's origin.
        Size size =
            dataSource_ ? dataSource_->tableCellSizeForIndex(const_cast<TableView*>(this), idx) : Size::ZERO;
        if (Rect(at, size).containsPoint(local)) return cell;
    }
    return nullptr;
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!OffsetScrollView::onTouchBegan(touch, event)) return false;
    touchedCell_ = cellUnderTouch(touch);
    if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, touchedCell_);
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    OffsetScrollView::onTouchMoved(touch, event);
    // Once the touch counts as moved the cell is forgotten, so the release is no tap.
    if (touchedCell_ && isTouchMoved()) {
        TableViewCell* cell = touchedCell_;
        touchedCell_ = nullptr;
        if (tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell);
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<TableView> keep(this);
    TableViewCell* cell = touchedCell_;
    touchedCell_ = nullptr;
    // A tap needs the finger to lift over the cell it went down on.
    if (cell && cellUnderTouch(touch) == cell && tableDelegate_) {
        RefPtr<TableViewCell> keepCell(cell);
        tableDelegate_->tableCellUnhighlight(this, cell);
        // Checked again because the unhighlight handler may have removed the delegate.
        if (tableDelegate_) tableDelegate_->tableCellTouched(this, cell);
    }
    OffsetScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    TableViewCell* cell = touchedCell_;
    touchedCell_ = nullptr;
    if (cell && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell);
    OffsetScrollView::onTouchCancelled(touch, event);
}

std::string TableView::getDescription() const { return "TableView"; }

}  // namespace ui
}  // namespace engine
