// extension::ScrollView: container and offset, the delegate, animated offsets, and touches that
// are claimed inside the view without being swallowed.
#include "engine/extension/ScrollView.h"

#include <vector>

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"

namespace engine::extension {
namespace {

using engine::testing::WidgetTest;

// Collects the offset at each scroll report, so tests can check both how many reports came and
// what they held. The offset is the container's position within the view: it is zero at the
// bottom-left corner and goes negative as content further right or up comes into view. Tests
// change it with setContentOffset, at once or animated over the frames that advance runs, or with
// slide, which drags a touch in small moves. The delegate is a fixture member, so it is unhooked
// before the base tear-down.
class Scrolls : public ScrollViewDelegate {
 public:
  std::vector<Vec2> offsets;
  void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
};

class ExtensionScrollViewTest : public WidgetTest {
 protected:
  void TearDown() override {
    // Tests that build their own views never set view_, hence the null check.
    if (view_ != nullptr) view_->setDelegate(nullptr);
    WidgetTest::TearDown();
  }

  // A 200 x 100 view at (100, 100) (x 100..300, y 100..200) over a 600 x 400 container, so the
  // offset runs over x -400..0 and y -300..0.
  ScrollView* makeView(ScrollView::Direction direction) {
    view_ = ScrollView::create(Size(200.f, 100.f));
    // Sizes the container, not the view: getViewSize stays 200 x 100 while getContentSize gives
    // 600 x 400.
    view_->setContentSize(Size(600.f, 400.f));
    view_->setDirection(direction);
    view_->setPosition(100.f, 100.f);
    view_->setDelegate(&scrolls_);
    scene_->addChild(view_);
    return view_;
  }

  ScrollView* view_ = nullptr;
  Scrolls scrolls_;
};

TEST_F(ExtensionScrollViewTest, ContainerHoldsTheChildrenAndTheOffset) {
  ScrollView* view = makeView(ScrollView::Direction::BOTH);
  EXPECT_EQ(view->getViewSize(), Size(200.f, 100.f));
  EXPECT_EQ(view->getContentSize(), Size(600.f, 400.f));
  EXPECT_EQ(view->getContainer()->getContentSize(), Size(600.f, 400.f));
  // View size less container size: 200 - 600 = -400 and 100 - 400 = -300.
  EXPECT_EQ(view->minContainerOffset(), Vec2(-400.f, -300.f));
  EXPECT_EQ(view->getAnchorPoint(), Vec2::ZERO);
  Node* child = Node::create();
  view->addChild(child);
  // A child added to the view goes into the container, which is how it moves with the offset.
  EXPECT_EQ(child->getParent(), view->getContainer());
  view->setContentOffset(Vec2(-50.f, -60.f));
  EXPECT_EQ(view->getContainer()->getPosition(), Vec2(-50.f, -60.f));
  EXPECT_EQ(scrolls_.offsets, (std::vector<Vec2>{Vec2(-50.f, -60.f)}));
}

TEST_F(ExtensionScrollViewTest, OffsetIsClampedOnlyWhenNotBounceable) {
  ScrollView* view = makeView(ScrollView::Direction::BOTH);
  // Outside the range on both axes, and kept as given because a new view is bounceable.
  view->setContentOffset(Vec2(50.f, -900.f));
  EXPECT_EQ(view->getContentOffset(), Vec2(50.f, -900.f));
  view->setBounceable(false);
  view->setContentOffset(Vec2(50.f, -900.f));
  // Each axis is clamped by itself: 50 comes down to 0, and -900 comes up to -300.
  EXPECT_EQ(view->getContentOffset(), Vec2(0.f, -300.f));
}

TEST_F(ExtensionScrollViewTest, AnimatedOffsetTellsTheDelegateEachFrame) {
  ScrollView* view = makeView(ScrollView::Direction::BOTH);
  view->setContentOffset(Vec2(-100.f, 0.f), true);
  // An animated change moves nothing until a frame runs.
  EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);
  // The extra 0.05 seconds carries the frames past the end of the animation, so the target is
  // reached.
  advance(ScrollView::kRelocateSeconds + 0.05f);
  EXPECT_EQ(view->getContentOffset(), Vec2(-100.f, 0.f));
  // One report per frame, each further along, the last on the target.
  ASSERT_GE(scrolls_.offsets.size(), 8u);
  EXPECT_GT(scrolls_.offsets.front().x, -100.f);
  EXPECT_LT(scrolls_.offsets.front().x, 0.f);
  // Strictly decreasing, so no offset is reported twice, and nothing more is reported after
  // arrival.
  for (std::size_t i = 1; i < scrolls_.offsets.size(); ++i) {
    EXPECT_LT(scrolls_.offsets[i].x, scrolls_.offsets[i - 1].x);
  }
  EXPECT_EQ(scrolls_.offsets.back(), Vec2(-100.f, 0.f));
}

TEST_F(ExtensionScrollViewTest, NodeVisibility) {
  ScrollView* view = makeView(ScrollView::Direction::BOTH);
  Node* inside = Node::create();
  inside->setContentSize(Size(10.f, 10.f));
  inside->setPosition(50.f, 50.f);
  Node* outside = Node::create();
  outside->setContentSize(Size(10.f, 10.f));
  outside->setPosition(500.f, 300.f);
  view->addChild(inside);
  view->addChild(outside);
  // At offset zero the view shows container x 0..200 and y 0..100, which takes in (50, 50) but not
  // (500, 300).
  EXPECT_TRUE(view->isNodeVisible(inside));
  EXPECT_FALSE(view->isNodeVisible(outside));
  // The view now shows container x 400..600 and y 300..400.
  view->setContentOffset(Vec2(-400.f, -300.f));  // now the far corner is in view
  EXPECT_FALSE(view->isNodeVisible(inside));
  EXPECT_TRUE(view->isNodeVisible(outside));
}

TEST_F(ExtensionScrollViewTest, DragAlongTheDirectionWithoutSwallowing) {
  ScrollView* view = makeView(ScrollView::Direction::HORIZONTAL);
  view->setBounceable(false);
  int behind = 0;
  auto* listener = EventListenerTouchOneByOne::create();
  // Counts the touch and declines it, so this listener does not affect the drag.
  listener->onTouchBegan = [&behind](Touch*, Event*) {
    ++behind;
    return false;
  };
  // A positive fixed priority comes after the scene's own listeners, so this one hears of the
  // touch only if the view has not swallowed it.
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
  // Left 40 and up 40 in moves of 10: the first move starts the drag, the next three move 30
  // along x only.
  slide(Vec2(250.f, 150.f), Vec2(210.f, 190.f));
  EXPECT_EQ(view->getContentOffset(), Vec2(-30.f, 0.f));
  EXPECT_EQ(behind, 1);
  EXPECT_FALSE(view->isDragging());
}

TEST_F(ExtensionScrollViewTest, TouchOutsideOrWhileHiddenIsNotTaken) {
  ScrollView* view = makeView(ScrollView::Direction::BOTH);
  slide(Vec2(400.f, 150.f), Vec2(350.f, 150.f));  // begins right of the view
  EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);
  view->setVisible(false);
  // Begins inside the view, so only its being hidden can keep the touch from it.
  slide(Vec2(250.f, 150.f), Vec2(200.f, 150.f));
  EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);
  // Shown again first, so that the next slide tests the touch switch alone.
  view->setVisible(true);
  view->setTouchEnabled(false);
  slide(Vec2(250.f, 150.f), Vec2(200.f, 150.f));
  EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);
}

TEST_F(ExtensionScrollViewTest, DirectionNoneNeverDrags) {
  ScrollView* view = makeView(ScrollView::Direction::NONE);
  // Goes 100 left and 40 down, far enough to drag on either axis if the direction allowed it.
  slide(Vec2(250.f, 150.f), Vec2(150.f, 110.f));
  EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);
  EXPECT_FALSE(view->isTouchMoved());
}

TEST_F(ExtensionScrollViewTest, ContainerGivenAtCreation) {
  Node* container = Node::create();
  container->setContentSize(Size(200.f, 500.f));
  ScrollView* view = ScrollView::create(Size(200.f, 100.f), container);
  EXPECT_EQ(view->getContainer(), container);
  EXPECT_EQ(view->getContentSize(), Size(200.f, 500.f));
  clearLog();
  // Depends on the create above, which gave the container its parent. The refusal returns null and
  // logs one line.
  EXPECT_EQ(ScrollView::create(Size(10.f, 10.f), container), nullptr);  // it has a parent now
  EXPECT_EQ(logCount("ScrollView: the container already has a parent"), 1u);
}

TEST_F(ExtensionScrollViewTest, AnyContainerIsPlacedByItsBottomLeftCorner) {
  // Containers with anchors of their own: a label (0.5, 0.5), and a node set to ignore its anchor.
  Label* label = Label::createWithSystemFont("scores", "Arial", 20.f);
  // Gives the label a fixed size equal to the other container's, so the same checks serve both.
  label->setDimensions(300.f, 400.f);
  Node* ignoring = Node::create();
  ignoring->setContentSize(Size(300.f, 400.f));
  // If this anchor still counted, the box would start at (-300, -400) instead of at zero.
  ignoring->setAnchorPoint(Vec2(1.f, 1.f));
  ignoring->setIgnoreAnchorPointForPosition(true);
  // The cast gives both entries the type Node*, which the braced list needs to deduce its element
  // type.
  for (Node* container : {static_cast<Node*>(label), ignoring}) {
    ScrollView* view = ScrollView::create(Size(200.f, 100.f), container);
    view->setPosition(100.f, 100.f);
    scene_->addChild(view);
    EXPECT_EQ(container->getAnchorPoint(), Vec2::ZERO);
    const Rect box = container->getBoundingBox();
    EXPECT_EQ(box.origin, Vec2::ZERO);  // bottom-left at the view's, in the view's space
    EXPECT_EQ(box.size, Size(300.f, 400.f));
    view->setContentOffset(Vec2(-50.f, -60.f));
    // The offset is exactly where the corner lands, with no share of the container's size mixed
    // in.
    EXPECT_EQ(container->getBoundingBox().origin, Vec2(-50.f, -60.f));
  }
  // The same for a container given later.
  ScrollView* view = makeView(ScrollView::Direction::BOTH);
  Sprite* sprite = Sprite::create();
  sprite->setContentSize(Size(40.f, 20.f));
  view->setContainer(sprite);
  // With a sprite's usual centre anchor the box would start at (-20, -10), so setContainer has to
  // reset the anchor too.
  EXPECT_EQ(sprite->getBoundingBox(), Rect(0.f, 0.f, 40.f, 20.f));
}

}  // namespace
}  // namespace engine::extension
