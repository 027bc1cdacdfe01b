// The widget benchmark workloads do what the benchmarks measure: the table recycles its cells
// while it scrolls, a tap on the list selects its top item, and a tap reaches the back-most of
// the buttons.
#include "bench/widgets/WidgetWorkloads.h"

#include "tests/engine/support/WidgetTestSupport.h"

namespace engine::workloads {
namespace {

using engine::testing::WidgetTest;

TEST_F(WidgetTest, TableWorkloadRecyclesWhileScrolling) {
  TableRows rows(1000);
  extension::TableView* table = buildTable(scene_, rows);
  // A 600-point view over rows of 40: 15 cells in sight.
  EXPECT_EQ(rows.cellsMade, 15);
  for (int i = 1; i <= 50; ++i) {
    table->setContentOffset(Vec2(0.f, table->minContainerOffset().y + 40.f * static_cast<float>(i)));
  }
  EXPECT_LE(rows.cellsMade, 16);  // one row in flight at most
  tap(Vec2(200.f, 300.f));
  EXPECT_EQ(rows.taps, 1);
  table->setDelegate(nullptr);
  table->setDataSource(nullptr);
}

TEST_F(WidgetTest, ListWorkloadSelectsItsTopItem) {
  int selections = 0;
  ui::ListView* list = buildButtonList(scene_, 200, &selections);
  tap(Vec2(200.f, 570.f));
  EXPECT_EQ(selections, 1);
  EXPECT_EQ(list->getCurSelectedIndex(), 0);
}

TEST_F(WidgetTest, ButtonScreenTapReachesTheBackMostButton) {
  int clicks = 0;
  buildButtonScreen(scene_, 200, &clicks);
  tap(Vec2(20.f, 20.f));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::workloads
