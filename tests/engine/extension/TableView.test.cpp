// TableView: fill order, which cells are built, reuse through dequeueCell, reloads, and cell taps
// through the real dispatcher (claimed without swallowing, ignored outside the view).
#include "engine/extension/TableView.h"

#include <string>
#include <vector>

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace engine::extension {
namespace {

using engine::testing::WidgetTest;

constexpr int kLabelTag = 123;

// Rows of 300 x 50 with a label each; records what the table asks and tells.
class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  long count = 10;
  int created = 0;  // cells made new (not dequeued)
  std::vector<std::string> log;

  Size tableCellSizeForIndex(TableView*, long) override { return Size(300.f, 50.f); }
  TableViewCell* tableCellAtIndex(TableView* table, long idx) override {
    TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
      cell = TableViewCell::create();
      cell->addChild(Label::createWithSystemFont("", "Arial", 20.f), 0, kLabelTag);
      ++created;
    }
    static_cast<Label*>(cell->getChildByTag(kLabelTag))->setString("row " + std::to_string(idx));
    return cell;
  }
  long numberOfCellsInTableView(TableView*) override { return count; }
  void tableCellTouched(TableView*, TableViewCell* cell) override {
    log.push_back("touched " + std::to_string(cell->getIdx()));
  }
  void tableCellWillRecycle(TableView*, TableViewCell* cell) override {
    log.push_back("recycle " + std::to_string(cell->getIdx()));
  }
};

std::string labelOf(const TableViewCell* cell) {
  return static_cast<const Label*>(cell->getChildByTag(kLabelTag))->getString();
}

class TableViewTest : public WidgetTest {
 protected:
  // A 300 x 200 table at (100, 100): its view covers x 100..400, y 100..300. Ten rows of 50
  // make a 300 x 500 container, first shown at offset (0, 200 - 500) = (0, -300), its top.
  TableView* makeTable(Node* parent) {
    TableView* table = TableView::create(&rows_, Size(300.f, 200.f));
    table->setDelegate(&rows_);
    table->setPosition(100.f, 100.f);
    parent->addChild(table);
    table->reloadData();
    rows_.log.clear();
    return table;
  }

  // Indexes of the cells that are built, lowest first.
  static std::vector<long> builtCells(const TableView* table) {
    std::vector<long> built;
    for (long i = 0; i < table->getNumberOfCells(); ++i) {
      if (table->cellAtIndex(i) != nullptr) built.push_back(i);
    }
    return built;
  }

  void listenBehind() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch*, Event*) {
      rows_.log.push_back("behind began");
      return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
  }

  Rows rows_;
};

TEST_F(TableViewTest, BottomUpFillPutsIndexZeroLowestAndShowsTheTop) {
  TableView* table = makeTable(scene_);
  EXPECT_EQ(table->getVerticalFillOrder(), TableView::VerticalFillOrder::BOTTOM_UP);
  EXPECT_EQ(table->getDirection(), ScrollView::Direction::VERTICAL);
  EXPECT_EQ(table->getContentSize(), Size(300.f, 500.f));
  EXPECT_EQ(table->getContentOffset(), Vec2(0.f, -300.f));
  // The view shows container y 300..500: cells 6..9 (cell i spans 50i .. 50i + 50).
  EXPECT_EQ(builtCells(table), (std::vector<long>{6, 7, 8, 9}));
  EXPECT_EQ(table->cellAtIndex(9)->getPosition(), Vec2(0.f, 450.f));
  EXPECT_EQ(table->cellAtIndex(6)->getPosition(), Vec2(0.f, 300.f));
  EXPECT_EQ(labelOf(table->cellAtIndex(9)), "row 9");
  EXPECT_EQ(rows_.created, 4);
}

TEST_F(TableViewTest, TopDownFillPutsIndexZeroAtTheTop) {
  TableView* table = makeTable(scene_);
  table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
  EXPECT_EQ(builtCells(table), (std::vector<long>{0, 1, 2, 3}));
  // Cell i spans 500 - 50(i + 1) .. 500 - 50i.
  EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0.f, 450.f));
  EXPECT_EQ(table->cellAtIndex(3)->getPosition(), Vec2(0.f, 300.f));
}

TEST_F(TableViewTest, HorizontalTableRunsFromTheLeft) {
  TableView* table = TableView::create(&rows_, Size(700.f, 50.f));
  table->setDirection(ScrollView::Direction::HORIZONTAL);
  scene_->addChild(table);
  table->reloadData();
  EXPECT_EQ(table->getContentSize(), Size(3000.f, 50.f));
  EXPECT_EQ(table->getContentOffset(), Vec2::ZERO);
  // 700 points of view over cells 300 wide: cells 0, 1 and 2 (which starts at 600).
  EXPECT_EQ(builtCells(table), (std::vector<long>{0, 1, 2}));
  EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(600.f, 0.f));
}

TEST_F(TableViewTest, ScrollingRecyclesCellsThatKeepTheirChildrenAndProperties) {
  TableView* table = makeTable(scene_);
  TableViewCell* top = table->cellAtIndex(9);
  Node* label = top->getChildByTag(kLabelTag);
  top->setOpacity(150);
  int ticks = 0;
  label->schedule([&ticks](float) { ++ticks; }, "tick");
  step();
  EXPECT_EQ(ticks, 1);

  table->setContentOffset(Vec2(0.f, -250.f));  // container y 250..450: cells 5..8
  EXPECT_EQ(rows_.log, (std::vector<std::string>{"recycle 9"}));
  EXPECT_EQ(builtCells(table), (std::vector<long>{5, 6, 7, 8}));
  EXPECT_EQ(rows_.created, 4);  // cell 5 is the recycled cell of row 9
  TableViewCell* reused = table->cellAtIndex(5);
  EXPECT_EQ(reused, top);
  EXPECT_EQ(reused->getChildByTag(kLabelTag), label);
  EXPECT_EQ(labelOf(reused), "row 5");
  EXPECT_EQ(reused->getOpacity(), 150);
  EXPECT_EQ(reused->getPosition(), Vec2(0.f, 250.f));
  step();
  EXPECT_EQ(ticks, 2);  // its child's schedule went on: no cleanup on the way
}

TEST_F(TableViewTest, DequeueCellIsEmptyWhenNoCellIsFree) {
  TableView* table = makeTable(scene_);
  EXPECT_EQ(table->dequeueCell(), nullptr);
}

TEST_F(TableViewTest, ReloadRecyclesEveryCellAndKeepsTheOffsetInRange) {
  TableView* table = makeTable(scene_);
  rows_.count = 2;
  table->reloadData();
  EXPECT_EQ(rows_.log, (std::vector<std::string>{"recycle 6", "recycle 7", "recycle 8",
                                                 "recycle 9"}));
  EXPECT_EQ(rows_.created, 4);  // both new cells came from the free list
  EXPECT_EQ(table->getContentSize(), Size(300.f, 100.f));
  // Shorter than the view: its top meets the view's top, offset 200 - 100.
  EXPECT_EQ(table->getContentOffset(), Vec2(0.f, 100.f));
  EXPECT_EQ(builtCells(table), (std::vector<long>{0, 1}));
  EXPECT_EQ(labelOf(table->cellAtIndex(1)), "row 1");
}

TEST_F(TableViewTest, TapOnACellTouchesIt) {
  TableView* table = makeTable(scene_);
  (void)table;
  // The container's bottom is at scene y 100 - 300 = -200: cell 9 spans scene y 250..300 and
  // cell 6 spans 100..150.
  tap(Vec2(200.f, 290.f));
  tap(Vec2(200.f, 110.f));
  EXPECT_EQ(rows_.log, (std::vector<std::string>{"touched 9", "touched 6"}));
}

TEST_F(TableViewTest, TapOnATopDownCellTouchesIt) {
  TableView* table = makeTable(scene_);
  table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
  rows_.log.clear();
  tap(Vec2(200.f, 290.f));  // container y 490: the top cell, index 0
  EXPECT_EQ(rows_.log, (std::vector<std::string>{"touched 0"}));
}

TEST_F(TableViewTest, TouchIsClaimedWithoutSwallowing) {
  makeTable(scene_);
  listenBehind();
  tap(Vec2(200.f, 290.f));
  EXPECT_EQ(rows_.log, (std::vector<std::string>{"behind began", "touched 9"}));
}

TEST_F(TableViewTest, EnclosingPopupStillSeesWhereTheTouchBegan) {
  Layer* popup = Layer::create();
  scene_->addChild(popup);
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    rows_.log.push_back("popup began at " + std::to_string(static_cast<int>(touch->getLocation().y)));
    return true;
  };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                       popup);
  makeTable(popup);
  tap(Vec2(200.f, 290.f));
  tap(Vec2(600.f, 600.f));  // outside the table: only the popup
  EXPECT_EQ(rows_.log, (std::vector<std::string>{"popup began at 290", "touched 9",
                                                 "popup began at 600"}));
}

TEST_F(TableViewTest, TouchOutsideTheViewIsIgnored) {
  TableView* table = makeTable(scene_);
  listenBehind();
  // Cell 0 exists in the container far below the view, but touches there are outside it.
  table->setContentOffset(Vec2(0.f, 0.f));  // container y 0..200 in view: cells 0..3
  rows_.log.clear();
  tap(Vec2(200.f, 350.f));  // above the view
  tap(Vec2(450.f, 200.f));  // right of it
  EXPECT_EQ(rows_.log, (std::vector<std::string>{"behind began", "behind began"}));
}

TEST_F(TableViewTest, InvisibleAncestorOrTouchOffIgnoresTouches) {
  Node* parent = Node::create();
  scene_->addChild(parent);
  TableView* table = makeTable(parent);
  parent->setVisible(false);
  tap(Vec2(200.f, 290.f));
  EXPECT_TRUE(rows_.log.empty());
  parent->setVisible(true);
  table->setTouchEnabled(false);
  tap(Vec2(200.f, 290.f));
  EXPECT_TRUE(rows_.log.empty());
  table->setTouchEnabled(true);
  tap(Vec2(200.f, 290.f));
  EXPECT_EQ(rows_.log, (std::vector<std::string>{"touched 9"}));
}

TEST_F(TableViewTest, TouchThatScrollsTouchesNoCell) {
  TableView* table = makeTable(scene_);
  // Up 40 in moves of 10: the first reaches the 7-point threshold and starts the drag without
  // moving, the next three move the container by 30.
  slide(Vec2(200.f, 150.f), Vec2(200.f, 190.f));
  EXPECT_EQ(table->getContentOffset(), Vec2(0.f, -270.f));
  EXPECT_TRUE(rows_.log.empty());
  // After the release it slides on upwards, slowing down, and stops inside its range.
  advance(0.1f);
  const float sliding = table->getContentOffset().y;
  EXPECT_GT(sliding, -270.f);
  advance(3.f);
  const float stopped = table->getContentOffset().y;
  EXPECT_GT(stopped, sliding);
  EXPECT_LE(stopped, 0.f);
  advance(1.f);
  EXPECT_EQ(table->getContentOffset().y, stopped);
}

TEST_F(TableViewTest, DragPastTheTopBouncesBack) {
  TableView* table = makeTable(scene_);
  slide(Vec2(200.f, 250.f), Vec2(200.f, 150.f));  // down 100 at the top of the range
  EXPECT_LT(table->getContentOffset().y, -300.f);
  advance(3.f);
  EXPECT_EQ(table->getContentOffset(), Vec2(0.f, -300.f));
}

TEST_F(TableViewTest, WithoutBounceTheOffsetStaysInRange) {
  TableView* table = makeTable(scene_);
  table->setBounceable(false);
  slide(Vec2(200.f, 250.f), Vec2(200.f, 150.f));
  EXPECT_EQ(table->getContentOffset(), Vec2(0.f, -300.f));
}

TEST_F(TableViewTest, NegativeCountIsRefusedWithOneLogLine) {
  TableView* table = makeTable(scene_);
  rows_.count = -5;
  clearLog();
  table->reloadData();
  EXPECT_EQ(logCount("numberOfCellsInTableView returned -5"), 1u);
  EXPECT_EQ(table->getNumberOfCells(), 0);
  EXPECT_TRUE(builtCells(table).empty());
  rows_.count = 3;
  table->reloadData();
  EXPECT_EQ(builtCells(table), (std::vector<long>{0, 1, 2}));
}

TEST_F(TableViewTest, CellTouchedCanStopTheTableTakingTouches) {
  // As a quick-chat panel does: the first tap disables the list; later taps touch nothing.
  struct Once : Rows {
    void tableCellTouched(TableView* table, TableViewCell* cell) override {
      Rows::tableCellTouched(table, cell);
      table->setTouchEnabled(false);
    }
  } once;
  TableView* table = TableView::create(&once, Size(300.f, 200.f));
  table->setDelegate(&once);
  table->setPosition(100.f, 100.f);
  scene_->addChild(table);
  table->reloadData();
  once.log.clear();
  tap(Vec2(200.f, 290.f));
  tap(Vec2(200.f, 290.f));
  EXPECT_EQ(once.log, (std::vector<std::string>{"touched 9"}));
  // Before `once` goes: the table does not retain its data source or delegate.
  table->setDelegate(nullptr);
  table->setDataSource(nullptr);
  table->removeFromParent();
}

}  // namespace
}  // namespace engine::extension
