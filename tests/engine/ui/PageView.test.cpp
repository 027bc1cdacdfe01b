// PageView: pages side by side, turning by slides, and TURNING events.
#include "engine/ui/PageView.h"

#include <vector>

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/ui/Layout.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;

// Checks that a paged view turns by at most one page for a slide, settles exactly on a page, and
// reports just the turns made by touch. A factory builds the view with three pages of its own
// size, and its listener stores the current index at each event. After a slide the index and the
// event can be checked at once, but the container position is right only after time has been
// advanced past the page animation. Calls that change the page from code go through the same view
// and must leave the log of turns empty.
class PageViewTest : public WidgetTest {
 protected:
  // A 400 x 300 page view at (100, 100) with three pages: it covers x 100..500, y 100..400.
  PageView* makeView() {
    PageView* view = PageView::create();
    view->setContentSize(Size(400.f, 300.f));
    view->setPosition(100.f, 100.f);
    for (int i = 0; i < 3; ++i) {
      Layout* page = Layout::create();
      page->setContentSize(Size(400.f, 300.f));
      view->addPage(page);
    }
    view->addEventListener([this](Ref* sender, PageView::EventType) {
      turns_.push_back(static_cast<PageView*>(sender)->getCurrentPageIndex());
    });
    scene_->addChild(view);
    return view;
  }

  // Page index read at the time of each turning event, in order. It stays empty when the page
  // changes without a touch.
  std::vector<long> turns_;
};

// Page k stands at x = 400k, so page 2 is at 800 and three pages need an inner width of 1200. The
// direction is fixed because this layout depends on it.
TEST_F(PageViewTest, PagesStandOneViewWidthApart) {
  PageView* view = makeView();
  EXPECT_EQ(view->getCurrentPageIndex(), 0);
  EXPECT_EQ(view->getInnerContainerSize(), Size(1200.f, 300.f));
  EXPECT_EQ(view->getPage(2)->getPosition(), Vec2(800.f, 0.f));
  EXPECT_EQ(view->getDirection(), ScrollView::Direction::HORIZONTAL);
  view->setDirection(ScrollView::Direction::VERTICAL);  // ignored
  EXPECT_EQ(view->getDirection(), ScrollView::Direction::HORIZONTAL);
}

TEST_F(PageViewTest, LongSlideTurnsOnePage) {
  PageView* view = makeView();
  slide(Vec2(400.f, 200.f), Vec2(250.f, 200.f));  // 150 left: more than 400 x 0.25
  // The index and the event are settled at the release, before the container has finished moving,
  // so both are checked before time is advanced.
  EXPECT_EQ(view->getCurrentPageIndex(), 1);
  EXPECT_EQ(turns_, (std::vector<long>{1}));
  // The extra 0.05 seconds carries the clock past the end of the animation, so the final position
  // can be compared exactly.
  advance(PageView::kPageSeconds + 0.05f);
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-400.f, 0.f));
  slide(Vec2(250.f, 200.f), Vec2(400.f, 200.f));  // back to the right
  advance(PageView::kPageSeconds + 0.05f);
  EXPECT_EQ(view->getCurrentPageIndex(), 0);
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2::ZERO);
  EXPECT_EQ(turns_, (std::vector<long>{1, 0}));
}

// The limit is a quarter of the view width, 400 x 0.25 = 100. A slide of 80 still moves the
// container, so it has to be animated back to 0, but as the index does not change there is no
// event.
TEST_F(PageViewTest, ShortSlideReturnsToThePage) {
  PageView* view = makeView();
  slide(Vec2(400.f, 200.f), Vec2(320.f, 200.f));  // 80 left: less than 100
  EXPECT_EQ(view->getCurrentPageIndex(), 0);
  advance(PageView::kPageSeconds + 0.05f);
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2::ZERO);
  EXPECT_TRUE(turns_.empty());
}

TEST_F(PageViewTest, NoTurnPastTheLastPage) {
  PageView* view = makeView();
  view->setCurrentPageIndex(2);
  // Setting the index places the container at once, -2 x 400 = -800, with no time advanced.
  // Scrolling to a page, in contrast, needs the animation to run.
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-800.f, 0.f));
  // 250 points is well past the turning limit, so it is the lack of a next page that keeps the
  // index at 2.
  slide(Vec2(400.f, 200.f), Vec2(150.f, 200.f));
  advance(PageView::kPageSeconds + 0.05f);
  EXPECT_EQ(view->getCurrentPageIndex(), 2);
  EXPECT_TRUE(turns_.empty());
}

TEST_F(PageViewTest, ScrollToPageAndRemovingPages) {
  PageView* view = makeView();
  view->scrollToPage(5);  // clamped to the last page
  advance(PageView::kPageSeconds + 0.05f);
  EXPECT_EQ(view->getCurrentPageIndex(), 2);
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-800.f, 0.f));
  // The page removed here is the current one and also the last, so the index falls back to the new
  // last page, 1.
  view->removePageAtIndex(2);
  EXPECT_EQ(view->getPages().size(), 2u);
  EXPECT_EQ(view->getCurrentPageIndex(), 1);
  view->removeAllPages();
  // With no pages left there is no valid index, and -1 says so.
  EXPECT_EQ(view->getCurrentPageIndex(), -1);
  EXPECT_TRUE(turns_.empty());  // only turns made by touches are reported
}

}  // namespace
}  // namespace engine::ui
