// The table view: a scroll view that shows one row (vertical) or column (horizontal) of cells
// asked from a data source, builds only the cells in sight, recycles the others through
// dequeueCell, and reports taps on cells to a delegate. Engine thread only.
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/extension/ScrollView.h"
#include "engine/extension/TableViewCell.h"

namespace engine::extension {

class TableView;

/// Supplies the cells. Not retained by the table: it must outlive the table or be cleared.
/// Indexes are 0 .. numberOfCellsInTableView - 1.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  /// Size of cell `idx`; by default cellSizeForTable.
  virtual Size tableCellSizeForIndex(TableView* table, long idx) {
    (void)idx;
    return cellSizeForTable(table);
  }
  /// One size for every cell (0 x 0 unless overridden).
  virtual Size cellSizeForTable(TableView* table) {
    (void)table;
    return Size::ZERO;
  }
  /// The cell showing `idx`: a cell from table->dequeueCell() when there is one, else a new one.
  /// Null is taken as "nothing to show" (logged).
  virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
  /// Negative counts are taken as 0 (logged).
  virtual long numberOfCellsInTableView(TableView* table) = 0;
};

/// Told of taps on cells and of recycling, and (as a ScrollViewDelegate) of scrolling. Not
/// retained by the table.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  /// A touch that began on `cell` ended inside the table's view without having scrolled.
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
  /// A touch began on `cell`.
  virtual void tableCellHighlight(TableView* table, TableViewCell* cell) { (void)table; (void)cell; }
  /// The touch on `cell` ended, scrolled or was cancelled.
  virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) { (void)table; (void)cell; }
  /// `cell` goes out of sight and becomes free for dequeueCell.
  virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) { (void)table; (void)cell; }
};

/// Direction VERTICAL by default (HORIZONTAL lays cells left to right; BOTH and NONE are taken as
/// vertical for the arrangement). Cells are anchored at (0, 0) and placed at their offset in the
/// container, which is as wide (vertical) or tall (horizontal) as the view and as long as all
/// cells together.
///
/// Fill order (vertical): BOTTOM_UP (the default) puts index 0 at the bottom of the container
/// and the last index at its top; TOP_DOWN the reverse. On the first reloadData the view shows
/// the top of the container (the left end for a horizontal table); later reloads keep the
/// offset, brought back into range.
///
/// Reuse: a cell that goes out of sight (or every cell, at reloadData) is taken out of the
/// container without cleanup and kept in a free list; dequeueCell hands it back with its
/// children, actions, schedules and other properties as they were, so the data source only
/// updates what differs.
class TableView : public ScrollView {
 public:
  enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

  /// A vertical table of `size`. With a data source, the cell positions and the container size
  /// are computed at once and the cells in sight are asked for. Never null.
  static TableView* create(TableViewDataSource* dataSource, const Size& size,
                           Node* container = nullptr);
  bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

  /// Not retained.
  void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
  [[nodiscard]] TableViewDataSource* getDataSource() const { return dataSource_; }
  /// Not retained; also receives the scroll delegate calls.
  void setDelegate(TableViewDelegate* delegate);
  [[nodiscard]] TableViewDelegate* getDelegate() const { return tableDelegate_; }

  /// Reloads when cells are shown.
  void setVerticalFillOrder(VerticalFillOrder order);
  [[nodiscard]] VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

  /// Frees every cell, asks the data source for the count and sizes again and builds the cells
  /// in sight. Warning: the data source and delegate are called from inside.
  void reloadData();
  /// Asks the data source for cell `idx` again (when it is in sight). Ignored out of range.
  void updateCellAtIndex(long idx);
  /// The cell showing `idx`, or null when it is not built.
  [[nodiscard]] TableViewCell* cellAtIndex(long idx) const;
  /// A free cell (autoreleased; the caller retains it by using it), or null when none is free.
  TableViewCell* dequeueCell();
  /// Number of cells the data source reported at the last reload.
  [[nodiscard]] long getNumberOfCells() const { return cellCount_; }

  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;

 protected:
  TableView() = default;
  ~TableView() override;
  void onScroll() override;

 private:
  [[nodiscard]] bool isVertical() const { return getDirection() != Direction::HORIZONTAL; }
  void updateCellPositions();
  void updateContentSize();
  [[nodiscard]] Vec2 offsetFromIndex(long idx) const;
  /// Index of the cell under a point of the container, or INVALID_INDEX.
  [[nodiscard]] long indexFromOffset(const Vec2& point) const;
  void layoutVisibleCells();
  void moveCellOutOfSight(TableViewCell* cell);
  void placeCell(long idx, TableViewCell* cell);
  void setTouchedCell(TableViewCell* cell);

  TableViewDataSource* dataSource_ = nullptr;  // not retained
  TableViewDelegate* tableDelegate_ = nullptr;  // not retained
  VerticalFillOrder fillOrder_ = VerticalFillOrder::BOTTOM_UP;
  long cellCount_ = 0;
  std::vector<float> positions_{0.f};  // start of each cell along the fill, then the total
  Vector<TableViewCell*> cellsUsed_;   // in sight, sorted by index
  Vector<TableViewCell*> cellsFreed_;
  RefPtr<TableViewCell> touchedCell_;  // held while touched
  bool offsetPlaced_ = false;             // the first reload has set the offset
  Direction placedDirection_ = Direction::VERTICAL;
  bool laying_ = false;                   // guards layoutVisibleCells against re-entry
};

}  // namespace engine::extension
