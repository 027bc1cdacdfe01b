// ListView: item arrangement, item bookkeeping, and selection events for taps on items.
#include "engine/ui/ListView.h"

#include <string>
#include <vector>

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;

// Checks how a list places its items and which index it reports when they are touched. The tests
// build the list through one factory, which puts it in the scene and attaches a listener that
// writes events into a shared string log. Plain layouts are then added as items, and either the
// geometry is read back directly or touches are sent in scene coordinates and the log is compared.
// Item positions are relative to the inner container, so a scene point has to be shifted by the
// list's origin and the scroll offset before it can be matched to an item.
class ListViewTest : public WidgetTest {
 protected:
  // A 300 x 200 list at (100, 100): it covers x 100..400, y 100..300.
  ListView* makeList(ScrollView::Direction direction) {
    ListView* list = ListView::create();
    list->setContentSize(Size(300.f, 200.f));
    list->setPosition(100.f, 100.f);
    list->setDirection(direction);
    // The index is read from the list while the event is being delivered, so a log entry such as
    // "start 2" also proves that the selection was updated before the listener ran.
    list->addEventListener([this](Ref* sender, ListView::EventType type) {
      auto* view = static_cast<ListView*>(sender);
      events_.push_back(std::string(type == ListView::EventType::ON_SELECTED_ITEM_START ? "start "
                                                                                         : "end ") +
                        std::to_string(view->getCurSelectedIndex()));
    });
    scene_->addChild(list);
    return list;
  }

  // A plain layout item (not touch-enabled) of `size`.
  static Layout* item(const Size& size) {
    Layout* layout = Layout::create();
    layout->setContentSize(size);
    return layout;
  }

  // Log of selection events in arrival order, written as "start k" or "end k", where k is the
  // selected index at that moment.
  std::vector<std::string> events_;
};

// An item's y is the inner height minus everything from the top down to its own bottom edge. Item
// 1 gives 320 - 100 - 10 - 100 = 110, and the last item ends at 0 because no margin follows it.
TEST_F(ListViewTest, VerticalItemsStandFromTheTopWithTheMargin) {
  ListView* list = makeList(ScrollView::Direction::VERTICAL);
  list->setItemsMargin(10.f);
  for (int i = 0; i < 3; ++i) list->pushBackCustomItem(item(Size(300.f, 100.f)));
  // 3 x 100 + 2 x 10 = 320 high; the container starts at the top: y = 200 - 320.
  EXPECT_EQ(list->getInnerContainerSize(), Size(300.f, 320.f));
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0.f, -120.f));
  // Layouts are anchored at (0, 0): tops at 320, 210, 100.
  EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0.f, 220.f));
  EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0.f, 110.f));
  EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(0.f, 0.f));
}

// Along the row, x is the sum of the widths before the item: 3 x 120 = 360 for item 3. Gravity
// affects just the cross axis.
TEST_F(ListViewTest, HorizontalItemsStandFromTheLeftPlacedByGravity) {
  ListView* list = makeList(ScrollView::Direction::HORIZONTAL);
  for (int i = 0; i < 4; ++i) list->pushBackCustomItem(item(Size(120.f, 80.f)));
  // The four widths add up to 480, while the height stays at the view's 200 although the items are
  // 80 high. That leaves 120 points of free height for gravity to share out.
  EXPECT_EQ(list->getInnerContainerSize(), Size(480.f, 200.f));
  // Default gravity: centred vertically, (200 - 80) / 2 = 60.
  EXPECT_EQ(list->getItem(3)->getPosition(), Vec2(360.f, 60.f));
  // Changing gravity must move items that are already in the list. At the top, y is 200 - 80 =
  // 120.
  list->setGravity(ListView::Gravity::TOP);
  EXPECT_EQ(list->getItem(3)->getPosition(), Vec2(360.f, 120.f));
  list->setGravity(ListView::Gravity::BOTTOM);
  EXPECT_EQ(list->getItem(3)->getPosition(), Vec2(360.f, 0.f));
}

// A single item of 50 is less than the view's 200, so the inner container is stretched to the view
// height. The item is measured from that stretched top: 200 - 50 = 150. Without the stretch it
// would sit at y 0, at the bottom of the view.
TEST_F(ListViewTest, ShortListKeepsItsItemsAtTheTopOfTheView) {
  ListView* list = makeList(ScrollView::Direction::VERTICAL);
  list->pushBackCustomItem(item(Size(300.f, 50.f)));
  EXPECT_EQ(list->getInnerContainerSize(), Size(300.f, 200.f));
  EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0.f, 150.f));
}

TEST_F(ListViewTest, ItemsCanBeInsertedFoundAndRemoved) {
  ListView* list = makeList(ScrollView::Direction::VERTICAL);
  Layout* a = item(Size(300.f, 100.f));
  Layout* b = item(Size(300.f, 100.f));
  Layout* c = item(Size(300.f, 100.f));
  list->pushBackCustomItem(a);
  list->pushBackCustomItem(c);
  // Inserting at 1 pushes c from index 1 to index 2, giving the order a, b, c.
  list->insertCustomItem(b, 1);
  EXPECT_EQ(list->getItems().size(), 3u);
  EXPECT_EQ(list->getIndex(b), 1);
  EXPECT_EQ(list->getItem(2), c);
  // Indexes on either side of the range, 3 with three items and -1, give a null pointer, so
  // callers can probe without checking the count first.
  EXPECT_EQ(list->getItem(3), nullptr);
  EXPECT_EQ(list->getItem(-1), nullptr);
  // Removing a shifts the later items down by one index, and the positions are worked out again as
  // well.
  list->removeItem(0);
  EXPECT_EQ(list->getItem(0), b);
  EXPECT_EQ(b->getPosition(), Vec2(0.f, 100.f));  // two items: 200 high, b on top
  c->removeFromParent();                          // leaving by itself still updates the list
  EXPECT_EQ(list->getItems().size(), 1u);
  list->removeAllItems();
  EXPECT_TRUE(list->getItems().empty());
}

// An item may have just one parent. One that already has a parent is refused with a log entry and
// leaves the list unchanged, and null is handled the same way.
TEST_F(ListViewTest, ItemAlreadyInAParentIsRefused) {
  ListView* list = makeList(ScrollView::Direction::VERTICAL);
  Layout* a = item(Size(300.f, 100.f));
  scene_->addChild(a);
  // The counts below are totals since this call, so the second refusal is expected to read 2, not
  // 1.
  clearLog();
  list->pushBackCustomItem(a);
  EXPECT_EQ(logCount("ListView::insertCustomItem"), 1u);
  EXPECT_TRUE(list->getItems().empty());
  list->pushBackCustomItem(nullptr);
  EXPECT_EQ(logCount("ListView::insertCustomItem"), 2u);
  // A valid item still goes in after two refusals, which shows that they left the list usable.
  list->pushBackCustomItem(item(Size(300.f, 100.f)));
  EXPECT_EQ(list->getItems().size(), 1u);
}

// Adding through the general child call gives the same bookkeeping as the item call when the child
// is a widget. A plain node adds nothing to the item count, so item indexes need not match child
// indexes.
TEST_F(ListViewTest, WidgetsAddedAsChildrenBecomeItems) {
  ListView* list = makeList(ScrollView::Direction::VERTICAL);
  list->addChild(item(Size(300.f, 40.f)));
  list->addChild(Node::create());  // a plain node is no item
  EXPECT_EQ(list->getItems().size(), 1u);
}

TEST_F(ListViewTest, TapOnAnItemSelectsIt) {
  ListView* list = makeList(ScrollView::Direction::HORIZONTAL);
  for (int i = 0; i < 4; ++i) list->pushBackCustomItem(item(Size(120.f, 200.f)));
  // Item k covers scene x 100 + 120k .. 220 + 120k; item 2 starts at 340.
  tap(Vec2(350.f, 200.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"start 2", "end 2"}));
  // The selected index stays set after the touch has ended, so it can still be queried outside the
  // listener.
  EXPECT_EQ(list->getCurSelectedIndex(), 2);
}

// A button handles touches itself, yet the list has to hear about them too. One tap must therefore
// give both the button's click and the list's start and end events.
TEST_F(ListViewTest, TapOnATouchEnabledItemSelectsItToo) {
  ListView* list = makeList(ScrollView::Direction::VERTICAL);
  list->pushBackCustomItem(item(Size(300.f, 100.f)));
  Button* button = Button::create(picture("row.png", 300, 100));
  int clicks = 0;
  button->addClickEventListener([&clicks](Ref*) { ++clicks; });
  list->pushBackCustomItem(button);
  // Item 1 covers scene y 100..200.
  tap(Vec2(200.f, 150.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"start 1", "end 1"}));
  EXPECT_EQ(clicks, 1);
}

// The start event is sent when the finger goes down, before it is known whether a drag will
// follow. Once the list scrolls, the end event is withheld, so a start without an end means that
// the choice was dropped.
TEST_F(ListViewTest, DragIsNoSelection) {
  ListView* list = makeList(ScrollView::Direction::VERTICAL);
  for (int i = 0; i < 4; ++i) list->pushBackCustomItem(item(Size(300.f, 100.f)));
  // 400 high: starts at -200. Items from the top: item 0 covers scene y 200..300.
  slide(Vec2(200.f, 250.f), Vec2(200.f, 290.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"start 0"}));
  // The first step of 10 does not scroll, so 30 of the 40 points count: -200 + 30 = -170.
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0.f, -170.f));  // moved by 40 - 10
}

// With scrolling switched off, no drag can be the cause of the missing end event. It is missing
// because the finger is lifted over a different item from the one it went down on.
TEST_F(ListViewTest, ReleaseOverAnotherItemIsNoSelection) {
  ListView* list = makeList(ScrollView::Direction::HORIZONTAL);
  list->setDirection(ScrollView::Direction::NONE);  // arranged as a column, never scrolled
  for (int i = 0; i < 2; ++i) list->pushBackCustomItem(item(Size(300.f, 100.f)));
  touchBegan(Vec2(200.f, 250.f));  // item 0 (y 200..300)
  touchMoved(Vec2(200.f, 150.f));  // item 1
  touchEnded(Vec2(200.f, 150.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"start 0"}));
}

// The same scene point lies on item 0 while the list is at its top. After the jump the inner y is
// 0, so item 2, at inner y 100..200, is under it, and the lookup has to use the current offset.
TEST_F(ListViewTest, SelectionFollowsTheScrolledPosition) {
  ListView* list = makeList(ScrollView::Direction::VERTICAL);
  for (int i = 0; i < 4; ++i) list->pushBackCustomItem(item(Size(300.f, 100.f)));
  list->jumpToBottom();  // items 2 and 3 in view: item 2 covers scene y 200..300
  tap(Vec2(200.f, 250.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"start 2", "end 2"}));
}

TEST_F(ListViewTest, TouchOutsideTheItemsSelectsNothing) {
  ListView* list = makeList(ScrollView::Direction::VERTICAL);
  list->pushBackCustomItem(item(Size(300.f, 50.f)));  // covers scene y 250..300
  // The point is inside the list but below its one item, so the touch reaches the list without
  // matching an index.
  tap(Vec2(200.f, 150.f));
  EXPECT_TRUE(events_.empty());
  // -1 stands for no selection and is also the value before the first touch on an item.
  EXPECT_EQ(list->getCurSelectedIndex(), -1);
}

}  // namespace
}  // namespace engine::ui
