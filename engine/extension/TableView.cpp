// TableView: cell positions, cells in sight, recycling and cell taps.
#include "engine/extension/TableView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"

namespace engine::extension {
namespace {


// Turns the data source's counts and sizes into running start positions, then uses binary searches
// on them to find which cells lie in the view and which one a touch hits. Scrolling and reloading
// both end in layoutVisibleCells, which frees the cells that left before it asks for the ones
// coming in. Cells move between a used list, kept sorted by index through this comparison, and a
// free list that dequeueCell empties from the front. Positions must be computed before the content
// size, and the content size before cells are placed. Since the data source and delegate are
// called midway, methods hold references across those calls.
bool byIndex(const TableViewCell* a, const TableViewCell* b) { return a->getIdx() < b->getIdx(); }

}  // namespace

TableView* TableView::create(TableViewDataSource* dataSource, const Size& size, Node* container) {
  auto* table = new TableView();
  if (!table->initWithViewSize(size, container)) {
    table->release();
    return nullptr;
  }
  table->autorelease();
  table->setDataSource(dataSource);
  // Needs the data source set just above; with a null one the count is 0 and positions_ holds the
  // single entry 0.
  table->updateCellPositions();
  table->updateContentSize();
  return table;
}

TableView::~TableView() = default;

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
  if (!ScrollView::initWithViewSize(viewSize, container)) return false;
  setDirection(Direction::VERTICAL);
  return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
  tableDelegate_ = delegate;
  ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
  if (order == fillOrder_) return;
  fillOrder_ = order;
  if (!cellsUsed_.empty()) reloadData();
}

// --- positions ----------------------------------------------------------------------------------

void TableView::updateCellPositions() {
  long count = dataSource_ != nullptr ? dataSource_->numberOfCellsInTableView(this) : 0;
  if (count < 0) {
    log("TableView: numberOfCellsInTableView returned %ld; showing no cells", count);
    count = 0;
  }
  cellCount_ = count;
  // One entry more than there are cells: entry i is where cell i starts and entry i + 1 where it
  // ends. Lengths 40, 60 and 50 give 0, 40, 100, 150.
  positions_.assign(static_cast<std::size_t>(count) + 1, 0.f);
  const bool vertical = isVertical();
  for (long i = 0; i < count; ++i) {
    const Size size = dataSource_->tableCellSizeForIndex(this, i);
    // A negative length counts as 0, which keeps positions_ from decreasing; the binary searches
    // depend on that order.
    const float length = std::max(0.f, vertical ? size.height : size.width);
    positions_[static_cast<std::size_t>(i) + 1] = positions_[static_cast<std::size_t>(i)] + length;
  }
}

void TableView::updateContentSize() {
  const float total = positions_.back();
  const Size& view = getViewSize();
  setContentSize(isVertical() ? Size(view.width, total) : Size(total, view.height));
  // A changed direction is treated like a first placement, because the old offset ran along the
  // other axis.
  if (!offsetPlaced_ || placedDirection_ != getDirection()) {
    offsetPlaced_ = true;
    placedDirection_ = getDirection();
    setContentOffset(isVertical() ? Vec2(0.f, minContainerOffset().y) : Vec2::ZERO);
  } else {
    // The content may have become shorter since the offset was set, so the old offset can lie
    // beyond the new end.
    setContentOffset(clampOffset(getContentOffset()));
  }
}

// Gives the lower left corner of a cell, so idx must be below the cell count. With positions 0,
// 40, 100, 150, cell 1 sits at y 40 bottom-up, and at 150 - 100 = 50 top-down, where its end is
// measured from the top.
Vec2 TableView::offsetFromIndex(long idx) const {
  const auto i = static_cast<std::size_t>(idx);
  if (!isVertical()) return {positions_[i], 0.f};
  if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) return {0.f, positions_[i]};
  return {0.f, getContentSize().height - positions_[i + 1]};
}

long TableView::indexFromOffset(const Vec2& point) const {
  float along = isVertical() ? point.y : point.x;
  if (isVertical() && fillOrder_ == VerticalFillOrder::TOP_DOWN) {
    along = getContentSize().height - along;
  }
  // The end is exclusive: a point exactly at the total length belongs to no cell. A point on the
  // border of two cells goes to the later one, and a cell of length 0 is never hit.
  if (cellCount_ == 0 || along < 0.f || along >= positions_.back()) return TableViewCell::INVALID_INDEX;
  // The first start beyond `along` closes the cell that holds it.
  auto next = std::upper_bound(positions_.begin() + 1, positions_.end(), along);
  return static_cast<long>(next - (positions_.begin() + 1));
}

// --- cells --------------------------------------------------------------------------------------

TableViewCell* TableView::cellAtIndex(long idx) const {
  // Lets callers pass INVALID_INDEX straight from indexFromOffset.
  if (idx < 0) return nullptr;
  const std::vector<TableViewCell*>& used = cellsUsed_.data();
  auto it = std::lower_bound(used.begin(), used.end(), idx,
                             [](const TableViewCell* cell, long i) { return cell->getIdx() < i; });
  return it != used.end() && (*it)->getIdx() == idx ? *it : nullptr;
}

TableViewCell* TableView::dequeueCell() {
  TableViewCell* cell = cellsFreed_.front();
  if (cell == nullptr) return nullptr;
  // The free list may hold the last reference, so the cell is retained before it is erased;
  // autorelease then balances that retain.
  cell->retain();
  cellsFreed_.erase(0);
  cell->autorelease();
  return cell;
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
  const RefPtr<Ref> keep(cell);
  // Called before the lists and the index change, so the delegate can still read which index the
  // cell was showing.
  if (tableDelegate_ != nullptr) tableDelegate_->tableCellWillRecycle(this, cell);
  // Forgetting the touch keeps a later touch end from reporting a tap on a cell that may by then
  // show another index.
  if (cell == touchedCell_) setTouchedCell(nullptr);
  cellsFreed_.pushBack(cell);
  cellsUsed_.eraseObject(cell);
  cell->reset();
  // Without cleanup: the cell keeps its actions, schedules and listeners for its next use.
  if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, false);
}

void TableView::placeCell(long idx, TableViewCell* cell) {
  // Erasing from the lists below could drop the last reference to the cell.
  const RefPtr<Ref> keep(cell);
  cellsFreed_.eraseObject(cell);  // a data source may hand back a free cell without dequeueCell
  cellsUsed_.eraseObject(cell);   // or the cell of another index
  if (cell->getParent() != getContainer()) {
    if (cell->getParent() != nullptr) {
      log("TableView: tableCellAtIndex(%ld) returned a cell that is in another parent", idx);
      return;
    }
    getContainer()->addChild(cell);
  }
  cell->setAnchorPoint(Vec2::ZERO);
  cell->setPosition(offsetFromIndex(idx));
  // The index must be set before the search below, which compares by it. The cell was taken out of
  // the used list earlier, so changing its index cannot upset the sorting there.
  cell->setIdx(idx);
  const std::vector<TableViewCell*>& used = cellsUsed_.data();
  auto at = std::upper_bound(used.begin(), used.end(), cell, byIndex);
  cellsUsed_.insert(static_cast<std::size_t>(at - used.begin()), cell);
}

void TableView::updateCellAtIndex(long idx) {
  if (idx < 0 || idx >= cellCount_ || dataSource_ == nullptr) return;
  const RefPtr<Ref> guard(this);
  // The old cell is freed before the data source is asked, so dequeueCell can offer it for the
  // same index.
  if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
  TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
  if (cell == nullptr) {
    log("TableView: tableCellAtIndex(%ld) returned no cell", idx);
    return;
  }
  placeCell(idx, cell);
}

void TableView::layoutVisibleCells() {
  // A data source that calls reloadData while it is asked for a cell would otherwise start a
  // second layout inside this one.
  if (laying_) return;
  laying_ = true;
  const RefPtr<Ref> guard(this);
  // The view's extent in container space along the fill, then in fill coordinates.
  const Vec2 origin = getContentOffset() * -1.f;
  const bool vertical = isVertical();
  const float scale = vertical ? getContainer()->getScaleY() : getContainer()->getScaleX();
  const float viewLength = (vertical ? getViewSize().height : getViewSize().width) / scale;
  float low = (vertical ? origin.y : origin.x) / scale;
  float high = low + viewLength;
  if (vertical && fillOrder_ == VerticalFillOrder::TOP_DOWN) {
    const float total = getContentSize().height;
    // Top-down coordinates run from the container's top, so the two ends swap. With a total of 500
    // and a view from 380 to 500 in the container, low becomes 0 and high 120.
    low = total - high;
    high = low + viewLength;
  }
  // First cell that ends after `low`, last one that starts before `high`.
  const long first =
      static_cast<long>(std::upper_bound(positions_.begin() + 1, positions_.end(), low) -
                        (positions_.begin() + 1));
  const long last = static_cast<long>(std::lower_bound(positions_.begin(),
                                                       positions_.begin() + cellCount_, high) -
                                      positions_.begin()) - 1;

  // Cells out of sight first, so the data source can dequeue them for the ones coming in.
  Vector<TableViewCell*> used(cellsUsed_);
  // Walks a copy, because moveCellOutOfSight erases from cellsUsed_.
  for (TableViewCell* cell : used) {
    if (cell->getIdx() < first || cell->getIdx() > last) moveCellOutOfSight(cell);
  }
  // cellCount_ is read again on each round, since a data source call can change it. Cells already
  // built are left as they are.
  for (long i = std::max(first, 0L); i <= std::min(last, cellCount_ - 1); ++i) {
    if (cellAtIndex(i) == nullptr) updateCellAtIndex(i);
  }
  laying_ = false;
}

void TableView::reloadData() {
  const RefPtr<Ref> guard(this);
  Vector<TableViewCell*> used(cellsUsed_);
  // Every cell is freed first, so the data source can reuse them all when the layout asks again.
  for (TableViewCell* cell : used) moveCellOutOfSight(cell);
  updateCellPositions();
  updateContentSize();
  layoutVisibleCells();
}

void TableView::onScroll() {
  if (dataSource_ != nullptr) layoutVisibleCells();
  ScrollView::onScroll();
}

// --- touch --------------------------------------------------------------------------------------

void TableView::setTouchedCell(TableViewCell* cell) {
  touchedCell_ = cell;
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
  if (!ScrollView::onTouchBegan(touch, event)) return false;
  const RefPtr<Ref> guard(this);
  // Converting to the container's space takes in its scroll offset and scale, so the point can be
  // compared with cell positions.
  const long idx = indexFromOffset(getContainer()->convertToNodeSpace(touch->getLocation()));
  setTouchedCell(cellAtIndex(idx));
  if (touchedCell_ != nullptr && tableDelegate_ != nullptr) {
    tableDelegate_->tableCellHighlight(this, touchedCell_);
  }
  return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
  const RefPtr<Ref> guard(this);
  ScrollView::onTouchMoved(touch, event);
  if (touchedCell_ != nullptr && isTouchMoved()) {
    TableViewCell* cell = touchedCell_;
    const RefPtr<Ref> keep(cell);
    // Cleared before the delegate is called, so the same touch cannot end as a tap; the local
    // reference keeps the cell alive meanwhile.
    setTouchedCell(nullptr);
    if (tableDelegate_ != nullptr) tableDelegate_->tableCellUnhighlight(this, cell);
  }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
  if (!isDragging()) return;
  const RefPtr<Ref> guard(this);
  if (touchedCell_ != nullptr) {
    // A touched cell still set here has neither been scrolled away from nor recycled since the
    // touch began.
    TableViewCell* cell = touchedCell_;
    const RefPtr<Ref> keep(cell);
    setTouchedCell(nullptr);
    if (tableDelegate_ != nullptr && getViewRect().containsPoint(touch->getLocation())) {
      tableDelegate_->tableCellUnhighlight(this, cell);
      tableDelegate_->tableCellTouched(this, cell);
    }
  }
  ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
  const RefPtr<Ref> guard(this);
  if (touchedCell_ != nullptr) {
    TableViewCell* cell = touchedCell_;
    const RefPtr<Ref> keep(cell);
    setTouchedCell(nullptr);
    if (tableDelegate_ != nullptr) tableDelegate_->tableCellUnhighlight(this, cell);
  }
  ScrollView::onTouchCancelled(touch, event);
}

}  // namespace engine::extension
