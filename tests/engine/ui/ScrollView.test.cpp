// ui::ScrollView: the inner container and its range, drags in each direction, bounce, jumps and
// timed scrolls, and widgets inside that lose their click when a drag starts on them.
#include "engine/ui/ScrollView.h"

#include <string>
#include <vector>

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/ui/Button.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;
using Event = ScrollView::EventType;

// Checks how dragging, jumping and timed scrolling move an inner container behind a smaller view,
// and which edge events come out. A factory builds a view of known size and attaches a listener
// that turns event types into short words, so a whole sequence can be compared as a list of
// strings. Tests then send touches in scene coordinates or call the view directly, advance the
// clock where an animation is running, and read the container position. An inner point appears in
// the scene at view origin plus container position plus its own position, which is how the button
// tests choose their touch points.
const char* name(Event type) {
  switch (type) {
    case Event::SCROLL_TO_TOP: return "top";
    case Event::SCROLL_TO_BOTTOM: return "bottom";
    case Event::SCROLL_TO_LEFT: return "left";
    case Event::SCROLL_TO_RIGHT: return "right";
    case Event::SCROLLING: return "scrolling";
    case Event::BOUNCE_TOP: return "bounce-top";
    case Event::BOUNCE_BOTTOM: return "bounce-bottom";
    case Event::BOUNCE_LEFT: return "bounce-left";
    case Event::BOUNCE_RIGHT: return "bounce-right";
    case Event::AUTOSCROLL_ENDED: return "autoscroll-ended";
  }
  // Reached just for a value outside the cases above. With no default in the switch, compilers can
  // warn when an enumerator has no case.
  return "?";
}

class ScrollViewTest : public WidgetTest {
 protected:
  // A 200 x 300 view at (100, 400): it covers x 100..300, y 400..700. Inner container 600 x 900,
  // so its position runs over x -400..0 and y -600..0, and starts at (0, -600): the top left.
  ScrollView* makeView(ScrollView::Direction direction) {
    // The sizes are set before the listener is attached, so events from this setup cannot enter
    // the log. The lower limits come from view minus inner size: 200 - 600 = -400 and 300 - 900 =
    // -600.
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(200.f, 300.f));
    view->setPosition(100.f, 400.f);
    view->setInnerContainerSize(Size(600.f, 900.f));
    view->setDirection(direction);
    view->addEventListener([this](Ref*, Event type) {
      // Plain scrolling events are left out so that the expected lists hold edges, bounces and the
      // end of automatic scrolls, whatever number of moves a slide is made of.
      if (type != Event::SCROLLING) events_.push_back(name(type));
    });
    scene_->addChild(view);
    return view;
  }

  std::vector<std::string> events_;
};

TEST_F(ScrollViewTest, StartsAtTheTopLeftWithChildrenInTheInnerContainer) {
  ScrollView* view = makeView(ScrollView::Direction::VERTICAL);
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0.f, -600.f));
  EXPECT_TRUE(view->isTouchEnabled());
  EXPECT_TRUE(view->isClippingEnabled());
  Node* child = Node::create();
  // A child added to the view is handed to the inner container, so it scrolls with the content.
  // Its parent is therefore not the view, yet removing it through the view still works.
  view->addChild(child);
  EXPECT_EQ(child->getParent(), view->getInnerContainer());
  view->removeChild(child);
  EXPECT_EQ(child->getParent(), nullptr);
}

// Both axes are raised to the view's size, 50 to 200 and 100 to 300. The range then has no length,
// so the position can only be (0, 0).
TEST_F(ScrollViewTest, InnerContainerIsNeverSmallerThanTheView) {
  ScrollView* view = makeView(ScrollView::Direction::VERTICAL);
  view->setInnerContainerSize(Size(50.f, 100.f));
  EXPECT_EQ(view->getInnerContainerSize(), Size(200.f, 300.f));
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2::ZERO);
}

TEST_F(ScrollViewTest, DragMovesTheContainerAlongTheDirectionOnly) {
  const struct {
    ScrollView::Direction direction;
    Vec2 expected;  // after a slide 60 up and 80 left, from the top left (0, -600)
  } cases[] = {
      {ScrollView::Direction::VERTICAL, {0.f, -540.f}},
      {ScrollView::Direction::HORIZONTAL, {-80.f, -600.f}},
      {ScrollView::Direction::BOTH, {-80.f, -540.f}},
      {ScrollView::Direction::NONE, {0.f, -600.f}},
  };
  for (const auto& c : cases) {
    ScrollView* view = makeView(c.direction);
    slide(Vec2(250.f, 500.f), Vec2(170.f, 560.f));
    EXPECT_EQ(view->getInnerContainerPosition(), c.expected) << static_cast<int>(c.direction);
    // The view is taken out before the next case, because the next one is built at the same place
    // and two views would then lie under the same touch.
    view->removeFromParent();
  }
}

TEST_F(ScrollViewTest, WithoutBounceTheContainerStaysInRange) {
  ScrollView* view = makeView(ScrollView::Direction::VERTICAL);
  // Unclamped, this would give -600 - 150 = -750.
  slide(Vec2(200.f, 600.f), Vec2(200.f, 450.f));  // down 150, past the top
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0.f, -600.f));
  view->jumpToBottom();
  // The jump itself reports the bottom edge, so the log is emptied to leave just what the next
  // slide causes.
  events_.clear();
  slide(Vec2(200.f, 450.f), Vec2(200.f, 650.f));  // up 200, past the bottom
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2::ZERO);
  EXPECT_TRUE(events_.empty());  // already at the bottom: nothing was reached again
}

// With bounce on, the drag may leave the range: -600 - 100 = -700. The release starts an automatic
// scroll back to the edge, which is why the view already counts as auto-scrolling before any time
// passes. The return ends with its own event and does not report the top edge again.
TEST_F(ScrollViewTest, BouncePassesTheEdgeAndReturnsAfterTheRelease) {
  ScrollView* view = makeView(ScrollView::Direction::VERTICAL);
  view->setBounceEnabled(true);
  slide(Vec2(200.f, 600.f), Vec2(200.f, 500.f));  // down 100 past the top
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0.f, -700.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"bounce-top"}));
  EXPECT_TRUE(view->isAutoScrolling());
  advance(ScrollView::kBounceSeconds + 0.05f);
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0.f, -600.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"bounce-top", "autoscroll-ended"}));
}

// An edge is reported when it is newly reached. The jump to the right keeps y at 0, so the bottom
// is not reported a second time, and the four jumps give exactly four events.
TEST_F(ScrollViewTest, ReachingAnEdgeIsReported) {
  ScrollView* view = makeView(ScrollView::Direction::BOTH);
  view->jumpToBottom();
  view->jumpToRight();
  view->jumpToLeft();
  view->jumpToTop();
  EXPECT_EQ(events_, (std::vector<std::string>{"bottom", "right", "left", "top"}));
}

TEST_F(ScrollViewTest, JumpsGoToEdgesAndPercentages) {
  ScrollView* view = makeView(ScrollView::Direction::BOTH);
  const struct {
    // Lambdas without captures convert to plain function pointers, so the table can hold the calls
    // themselves.
    void (*jump)(ScrollView*);
    Vec2 expected;
  } cases[] = {
      {[](ScrollView* v) { v->jumpToBottom(); }, {0.f, 0.f}},
      {[](ScrollView* v) { v->jumpToRight(); }, {-400.f, 0.f}},
      {[](ScrollView* v) { v->jumpToTopLeft(); }, {0.f, -600.f}},
      {[](ScrollView* v) { v->jumpToBottomRight(); }, {-400.f, 0.f}},
      // 25 % down from the top: -600 x (1 - 0.25) = -450.
      {[](ScrollView* v) { v->jumpToPercentVertical(25.f); }, {-400.f, -450.f}},
      // 25 % across from the left: -400 x 0.25 = -100.
      {[](ScrollView* v) { v->jumpToPercentHorizontal(25.f); }, {-100.f, -450.f}},
      {[](ScrollView* v) { v->jumpToPercentBothDirection(Vec2(100.f, 0.f)); }, {-400.f, -600.f}},
      // Percentages beyond 0 .. 100 stop at the edges.
      {[](ScrollView* v) { v->jumpToPercentVertical(250.f); }, {-400.f, 0.f}},
  };
  // The cases share one view and build on each other: a jump along one axis keeps the other
  // coordinate from the case before. Reordering the table would change the expected values.
  for (const auto& c : cases) {
    c.jump(view);
    EXPECT_EQ(view->getInnerContainerPosition(), c.expected);
  }
}

TEST_F(ScrollViewTest, TimedScrollTakesItsTime) {
  ScrollView* view = makeView(ScrollView::Direction::VERTICAL);
  view->scrollToBottom(1.f, false);
  advance(0.5f);  // half way, linear: -600 + 600 x 0.5
  EXPECT_NEAR(view->getInnerContainerPosition().y, -300.f, 0.5f);
  EXPECT_TRUE(events_.empty());
  // The total is now 1.1 seconds, past the duration of 1. The edge is reported before the end of
  // the scroll.
  advance(0.6f);
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2::ZERO);
  EXPECT_EQ(events_, (std::vector<std::string>{"bottom", "autoscroll-ended"}));
  EXPECT_FALSE(view->isAutoScrolling());
}

// Attenuation starts fast and slows towards the end. A linear scroll would be at -300 at this
// moment, so a result near -75 tells the two apart.
TEST_F(ScrollViewTest, AttenuatedScrollIsAheadOfALinearOne) {
  ScrollView* view = makeView(ScrollView::Direction::VERTICAL);
  view->scrollToBottom(1.f, true);
  advance(0.5f);  // 1 - (1 - 0.5)^3 = 0.875 of the way: -600 + 525
  EXPECT_NEAR(view->getInnerContainerPosition().y, -75.f, 1.f);
}

TEST_F(ScrollViewTest, TouchStopsATimedScroll) {
  ScrollView* view = makeView(ScrollView::Direction::VERTICAL);
  view->scrollToBottom(1.f, false);
  advance(0.25f);
  touchBegan(Vec2(200.f, 500.f));
  // The position is taken after the finger went down, so the comparison does not depend on how far
  // the scroll got in its first quarter second.
  const float y = view->getInnerContainerPosition().y;
  advance(0.5f);
  EXPECT_EQ(view->getInnerContainerPosition().y, y);
  touchEnded(Vec2(200.f, 500.f));
}

// The button and the view compete for the same touch. Until the movement passes the threshold the
// button keeps it; then the view takes over, the button gets a cancel in place of an end, and no
// click follows.
TEST_F(ScrollViewTest, DragThatStartsOnAButtonScrollsAndCancelsTheClick) {
  ScrollView* view = makeView(ScrollView::Direction::VERTICAL);
  Button* button = Button::create(picture("b.png", 100, 40));
  button->setPosition(100.f, 800.f);  // inner (100, 800): scene (200, 400 - 600 + 800) = (200, 600)
  view->addChild(button);
  std::vector<std::string> touches;
  button->addTouchEventListener([&touches](Ref*, Widget::TouchEventType type) {
    touches.push_back(type == Widget::TouchEventType::ENDED      ? "ended"
                      : type == Widget::TouchEventType::CANCELED ? "canceled"
                      : type == Widget::TouchEventType::BEGAN    ? "began"
                                                                  : "moved");
  });
  int clicks = 0;
  button->addClickEventListener([&clicks](Ref*) { ++clicks; });

  // A plain tap first proves that the button lies under this point and can be clicked. Otherwise
  // the unchanged count after the drag would prove nothing.
  tap(Vec2(200.f, 600.f));
  EXPECT_EQ(clicks, 1);

  touches.clear();
  // Up 40: the first move (10) is still within the threshold, then it scrolls.
  slide(Vec2(200.f, 600.f), Vec2(200.f, 640.f));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(touches.back(), "canceled");
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0.f, -570.f));  // moves after the first: 30
}

// Below the threshold neither side changes its mind: the container does not move at all, and the
// release still counts as a click.
TEST_F(ScrollViewTest, ShortMoveOnAButtonIsStillAClick) {
  ScrollView* view = makeView(ScrollView::Direction::VERTICAL);
  Button* button = Button::create(picture("b.png", 100, 40));
  button->setPosition(100.f, 800.f);
  view->addChild(button);
  int clicks = 0;
  button->addClickEventListener([&clicks](Ref*) { ++clicks; });
  slide(Vec2(200.f, 600.f), Vec2(200.f, 608.f));  // 8 points: below the threshold
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0.f, -600.f));
}

// The button lies in the scene at the tapped point, but outside the view's visible area, and that
// alone must keep the touch from it.
TEST_F(ScrollViewTest, WidgetScrolledOutOfTheViewTakesNoTouch) {
  ScrollView* view = makeView(ScrollView::Direction::VERTICAL);
  Button* button = Button::create(picture("b.png", 100, 40));
  button->setPosition(100.f, 500.f);  // scene (200, 300): below the view's bottom at 400
  view->addChild(button);
  int clicks = 0;
  button->addClickEventListener([&clicks](Ref*) { ++clicks; });
  tap(Vec2(200.f, 300.f));
  EXPECT_EQ(clicks, 0);
  // Half way is -600 x 0.5 = -300, so the button's scene y becomes 400 - 300 + 500 = 600, inside
  // the view's 400..700.
  view->jumpToPercentVertical(50.f);  // inner y -300: the button is at scene y 600
  tap(Vec2(200.f, 600.f));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::ui
