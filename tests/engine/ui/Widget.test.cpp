// Widget touch handling through the real dispatcher: claiming, swallowing, invisible ancestors,
// clipping parents, click only on a release over the widget, and widgets removed by their own
// callbacks.
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Layout.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;
using Type = Widget::TouchEventType;

// Turns a phase into the word used in the expected logs.
const char* name(Type type) {
  switch (type) {
    case Type::BEGAN: return "began";
    case Type::MOVED: return "moved";
    case Type::ENDED: return "ended";
    case Type::CANCELED: return "canceled";
  }
  // Reached only for a value outside the four enumerators; it keeps every path returning a string.
  return "?";
}

// Collects everything the listeners report in one shared list, so a test checks the order between
// widgets, phases and clicks with a single comparison.
class WidgetTouchTest : public WidgetTest {
 protected:
  // A touch-enabled 100 x 50 widget centred on (100, 100): it covers x 50..150, y 75..125.
  Widget* makeWidget(Node* parent, const std::string& tag) {
    // The position is the centre because a widget's default anchor is (0.5, 0.5): 100 minus and
    // plus 50 across, 100 minus and plus 25 up.
    Widget* widget = Widget::create();
    widget->setContentSize(Size(100.f, 50.f));
    widget->setPosition(100.f, 100.f);
    widget->setTouchEnabled(true);
    // The phase listener and the click listener write to the same list, which is how a test sees
    // that the click follows the end.
    widget->addTouchEventListener(
        [this, tag](Ref*, Type type) { events_.push_back(tag + ":" + name(type)); });
    widget->addClickEventListener([this, tag](Ref*) { events_.push_back(tag + ":click"); });
    parent->addChild(widget);
    return widget;
  }

  // A listener behind every scene-graph listener that records the touches that reach it.
  void listenBehind() {
    // Returns false from the begin, so it claims nothing and gets no later phase. A touch that
    // reaches it leaves exactly one entry.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch*, Event*) {
      events_.push_back("behind:began");
      return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
  }

  std::vector<std::string> events_;
};

TEST_F(WidgetTouchTest, TapInsideReportsBeganEndedThenClick) {
  makeWidget(scene_, "w");
  tap(Vec2(100.f, 100.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"w:began", "w:ended", "w:click"}));
}

TEST_F(WidgetTouchTest, EdgesOfTheContentRectangleCount) {
  makeWidget(scene_, "w");
  // Corners of x 50..150, y 75..125 are inside; one point beyond is not.
  const struct {
    Vec2 point;
    bool claimed;
  } cases[] = {
      {{50.f, 75.f}, true},    {{150.f, 125.f}, true}, {{49.f, 100.f}, false},
      {{100.f, 126.f}, false}, {{151.f, 75.f}, false},
  };
  // The list is cleared for each point, otherwise the entries of an earlier hit would make a later
  // miss look claimed.
  for (const auto& c : cases) {
    events_.clear();
    tap(c.point);
    EXPECT_EQ(!events_.empty(), c.claimed) << c.point.x << "," << c.point.y;
  }
}

TEST_F(WidgetTouchTest, ReleaseOutsideIsCanceledWithoutClick) {
  Widget* widget = makeWidget(scene_, "w");
  touchBegan(Vec2(100.f, 100.f));
  // The highlight follows the finger: on at the begin, off as soon as a move leaves the widget.
  EXPECT_TRUE(widget->isHighlighted());
  touchMoved(Vec2(300.f, 300.f));
  EXPECT_FALSE(widget->isHighlighted());
  touchEnded(Vec2(300.f, 300.f));
  // A release outside reports canceled in place of ended, and no click follows.
  EXPECT_EQ(events_, (std::vector<std::string>{"w:began", "w:moved", "w:canceled"}));
}

TEST_F(WidgetTouchTest, ReleaseFarAwayWithoutAMoveIsCanceled) {
  makeWidget(scene_, "w");
  touchBegan(Vec2(100.f, 100.f));
  // The widget has to test the release point itself. Relying on the result of the last move would
  // give a click here, since no move ever left the widget.
  touchEnded(Vec2(600.f, 600.f));  // the end reports a point no move did
  EXPECT_EQ(events_, (std::vector<std::string>{"w:began", "w:canceled"}));
}

TEST_F(WidgetTouchTest, MovingOutAndBackBeforeTheReleaseStillClicks) {
  makeWidget(scene_, "w");
  touchBegan(Vec2(100.f, 100.f));
  touchMoved(Vec2(300.f, 300.f));
  // x 110 is back inside 50..150. The point of the release decides about the click, not the path
  // that led to it.
  touchMoved(Vec2(110.f, 100.f));
  touchEnded(Vec2(110.f, 100.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"w:began", "w:moved", "w:moved", "w:ended",
                                               "w:click"}));
}

TEST_F(WidgetTouchTest, CancelledTouchReportsCanceled) {
  makeWidget(scene_, "w");
  touchBegan(Vec2(100.f, 100.f));
  // The point is still over the widget, so the canceled report comes from the kind of call and not
  // from the position.
  touchCancelled(Vec2(100.f, 100.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"w:began", "w:canceled"}));
}

TEST_F(WidgetTouchTest, ClaimedTouchIsSwallowedUnlessSwallowingIsOff) {
  Widget* widget = makeWidget(scene_, "w");
  listenBehind();
  tap(Vec2(100.f, 100.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"w:began", "w:ended", "w:click"}));

  events_.clear();
  tap(Vec2(500.f, 500.f));  // not on the widget: the listener behind sees it
  EXPECT_EQ(events_, (std::vector<std::string>{"behind:began"}));

  events_.clear();
  // Without swallowing, the same begin goes on to the listener behind, which puts its entry
  // between the widget's begin and end. That listener declined the touch, so it sees no end.
  widget->setSwallowTouches(false);
  tap(Vec2(100.f, 100.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"w:began", "behind:began", "w:ended", "w:click"}));
}

TEST_F(WidgetTouchTest, FrontMostWidgetTakesTheTouch) {
  makeWidget(scene_, "back");
  makeWidget(scene_, "front");  // same place, added later: drawn in front
  tap(Vec2(100.f, 100.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"front:began", "front:ended", "front:click"}));
}

TEST_F(WidgetTouchTest, ModalLayerInFrontBlocksTheWidget) {
  makeWidget(scene_, "w");
  Layer* modal = Layer::create();
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Claims a touch at any point without looking at the position. Together with swallowing this
  // keeps the whole touch from the widget.
  listener->onTouchBegan = [this](Touch*, Event*) {
    events_.push_back("modal:began");
    return true;
  };
  // The z order of 10 puts the layer in front of the widget, and its listener is asked in that
  // order.
  scene_->addChild(modal, 10);
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                       modal);
  tap(Vec2(100.f, 100.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"modal:began"}));
}

TEST_F(WidgetTouchTest, InvisibleWidgetOrAncestorIgnoresTouches) {
  Node* grandparent = Node::create();
  Node* parent = Node::create();
  scene_->addChild(grandparent);
  grandparent->addChild(parent);
  Widget* widget = makeWidget(parent, "w");
  listenBehind();

  // Hides one node at a time, at each of the three levels, so the widget must look at its whole
  // chain of parents and not just at its own flag.
  const struct {
    Node* hidden;
    const char* what;
  } cases[] = {{widget, "widget"}, {parent, "parent"}, {grandparent, "grandparent"}};
  for (const auto& c : cases) {
    events_.clear();
    c.hidden->setVisible(false);
    tap(Vec2(100.f, 100.f));
    EXPECT_EQ(events_, (std::vector<std::string>{"behind:began"})) << c.what << " hidden";
    // Shown again before the next case; otherwise the node hidden earlier would be the reason that
    // case passes.
    c.hidden->setVisible(true);
  }
  events_.clear();
  tap(Vec2(100.f, 100.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"w:began", "w:ended", "w:click"}));
}

TEST_F(WidgetTouchTest, DisabledOrTouchDisabledWidgetIgnoresTouches) {
  Widget* widget = makeWidget(scene_, "w");
  // Enabled and touch-enabled are separate switches, and either one being off is enough to ignore
  // a touch.
  widget->setEnabled(false);
  tap(Vec2(100.f, 100.f));
  EXPECT_TRUE(events_.empty());
  widget->setEnabled(true);
  widget->setTouchEnabled(false);
  tap(Vec2(100.f, 100.f));
  EXPECT_TRUE(events_.empty());
  widget->setTouchEnabled(true);
  tap(Vec2(100.f, 100.f));
  // The three entries are began, ended and click.
  EXPECT_EQ(events_.size(), 3u);
}

// These defaults are what makeWidget() builds on: it has to switch touch on itself, while
// swallowing and the centred anchor come with the widget.
TEST_F(WidgetTouchTest, PlainWidgetIsNotTouchEnabledByDefault) {
  Widget* widget = Widget::create();
  EXPECT_FALSE(widget->isTouchEnabled());
  EXPECT_TRUE(widget->isSwallowTouches());
  EXPECT_EQ(widget->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(WidgetTouchTest, ClippingLayoutLimitsWhereChildrenTakeTouches) {
  // A 100 x 100 clipping layout at the origin; the child covers x 50..150, y 75..125, so its
  // right half sticks out of the layout.
  Layout* layout = Layout::create();
  layout->setContentSize(Size(100.f, 100.f));
  layout->setClippingEnabled(true);
  scene_->addChild(layout);
  makeWidget(layout, "w");

  tap(Vec2(120.f, 100.f));  // on the child, outside the layout
  EXPECT_TRUE(events_.empty());
  // The point lies exactly on the layout's top edge, y 100, which counts as inside.
  tap(Vec2(80.f, 100.f));   // on the child, inside the layout
  EXPECT_EQ(events_.size(), 3u);

  events_.clear();
  // The same point that was refused above is taken now, so the refusal came from the clipping
  // alone.
  layout->setClippingEnabled(false);
  tap(Vec2(120.f, 100.f));
  EXPECT_EQ(events_.size(), 3u);
}

TEST_F(WidgetTouchTest, WidgetRemovedByItsOwnClickIsSafe) {
  Widget* widget = makeWidget(scene_, "w");
  // Takes the place of the click listener set by makeWidget(): the expected log holds "removing"
  // and no "w:click".
  widget->addClickEventListener([this](Ref* sender) {
    events_.push_back("removing");
    static_cast<Widget*>(sender)->removeFromParent();
  });
  tap(Vec2(100.f, 100.f));
  step();  // the autorelease pool drains; the widget is gone
  // With the widget gone, a second tap at the same place must add nothing to the log.
  tap(Vec2(100.f, 100.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"w:began", "w:ended", "removing"}));
}

TEST_F(WidgetTouchTest, WidgetAddedAgainAfterCleanupStillTakesTouches) {
  Widget* widget = makeWidget(scene_, "w");
  // Removal gives up the parent's reference, so the test holds one of its own until the scene owns
  // the widget again.
  widget->retain();
  widget->removeFromParentAndCleanup(true);  // cleanup drops its scene-graph listener
  tap(Vec2(100.f, 100.f));
  EXPECT_TRUE(events_.empty());
  scene_->addChild(widget);
  widget->release();
  tap(Vec2(100.f, 100.f));
  EXPECT_EQ(events_, (std::vector<std::string>{"w:began", "w:ended", "w:click"}));
}

TEST_F(WidgetTouchTest, WidgetOffTheStageTakesNoTouches) {
  Widget* widget = makeWidget(scene_, "w");
  widget->retain();
  // Passes false, so the cleanup of the test above does not run. Being out of the scene must be
  // enough to keep touches away.
  widget->removeFromParentAndCleanup(false);
  tap(Vec2(100.f, 100.f));
  EXPECT_TRUE(events_.empty());
  // Balances the retain() above; no parent holds the widget at this point.
  widget->release();
}

TEST_F(WidgetTouchTest, PhasesAreOfferedToWidgetAncestorsFirst) {
  // A layout that records what its descendants report, with a plain node in between.
  struct Recorder : Layout {
    // Must be set before the first tap, because the override uses it without a null check.
    std::vector<std::string>* log = nullptr;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch*) override {
      log->push_back(std::string("parent saw ") + name(type) + " from " + sender->getName());
    }
  };
  // Built by hand because Layout::create() would make a plain Layout. The order is init(), then
  // autorelease(), then adding it to the scene, which keeps it alive.
  auto* recorder = new Recorder();
  recorder->init();
  recorder->autorelease();
  recorder->log = &events_;
  scene_->addChild(recorder);
  // A parent that is not a widget must not stop the offer on its way up to the recorder.
  Node* plain = Node::create();
  recorder->addChild(plain);
  Widget* widget = makeWidget(plain, "w");
  widget->setName("child");
  tap(Vec2(100.f, 100.f));
  // Each phase reaches the ancestor before the widget's own listener. The click is not a phase, so
  // the ancestor does not see it.
  EXPECT_EQ(events_, (std::vector<std::string>{"parent saw began from child", "w:began",
                                               "parent saw ended from child", "w:ended",
                                               "w:click"}));
}

TEST_F(WidgetTouchTest, ContentSizeGivenStopsFollowingThePicture) {
  Widget* widget = Widget::create();
  EXPECT_TRUE(widget->isIgnoreContentAdaptWithSize());
  // Giving a size does two things: it stops the widget following its picture and remembers the
  // size as the custom one.
  widget->setContentSize(Size(30.f, 20.f));
  EXPECT_FALSE(widget->isIgnoreContentAdaptWithSize());
  EXPECT_EQ(widget->getCustomSize(), Size(30.f, 20.f));
  widget->ignoreContentAdaptWithSize(true);  // a plain widget's picture is 0 x 0
  EXPECT_EQ(widget->getContentSize(), Size::ZERO);
  // Switching the following off brings back the remembered 30 x 20, which the 0 x 0 picture has
  // not overwritten.
  widget->ignoreContentAdaptWithSize(false);
  EXPECT_EQ(widget->getContentSize(), Size(30.f, 20.f));
}

}  // namespace
}  // namespace engine::ui
