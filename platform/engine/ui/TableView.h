#pragma once
// A list of cells in an OffsetScrollView, built from a data source. Only the
// cells in view exist; cells that leave the view are recycled (dequeueCell
// hands them back). Vertical tables fill bottom-up by default (cell 0 at the
// container's bottom) or top-down; the first reload puts the top of the
// content in view (the left end for horizontal tables). A tap on a cell,
// without scrolling, reaches the delegate.
#include <cstddef>
#include <vector>

#include "engine/ui/OffsetScrollView.h"
#include "engine/ui/TableViewCell.h"

namespace engine {
namespace ui {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, long idx);
    virtual Size cellSizeForTable(TableView*) { return Size::ZERO; }
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView*, TableViewCell*) {}
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

class TableView : public OffsetScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    static TableView* create(TableViewDataSource* dataSource, const Size& size, Node* container = nullptr);

    TableView() = default;
    ~TableView() override;
    bool initWithViewSize(const Size& size, Node* container = nullptr);

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Also the scroll delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source again: count, sizes and the cells in view.
    void reloadData();
    // The cell shown at the index, or null.
    TableViewCell* cellAtIndex(long idx) const;
    // A recycled cell to fill, or null.
    TableViewCell* dequeueCell();
    void updateCellAtIndex(long idx);
    void insertCellAtIndex(long idx);
    void removeCellAtIndex(long idx);
    const std::vector<TableViewCell*>& getCellsUsed() const { return cellsUsed_; }
    long getNumberOfCells() const {
        return static_cast<long>(positions_.empty() ? 0 : positions_.size() - 1);
    }
    // Where the cell sits in the container.
    Vec2 offsetFromIndex(long idx) const;

    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    bool onTouchBegan(Touch* touch, Event* event) override;

    std::string getDescription() const override;

protected:
    void onScroll() override;

private:
    void updateCellPositions();
    void updateContentSize();
    void layoutVisibleCells();
    void recycle(TableViewCell* cell);
    void placeCell(TableViewCell* cell, long idx);
    TableViewCell* cellUnderTouch(const Touch* touch) const;
    bool isVertical() const { return direction_ != Direction::HORIZONTAL; }

    TableViewDataSource* dataSource_ = nullptr;   // not owned
    TableViewDelegate* tableDelegate_ = nullptr;  // not owned
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BOTTOM_UP;
    std::vector<float> positions_;           // start of each cell along the scroll axis, plus the end
    std::vector<TableViewCell*> cellsUsed_;  // children of the container
    std::vector<RefPtr<TableViewCell>> cellsFree_;
    TableViewCell* touchedCell_ = nullptr;
    bool firstReloadDone_ = false;
    bool updating_ = false;
};

}  // namespace ui
}  // namespace engine
