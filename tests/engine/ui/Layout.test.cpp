// Layout: absolute, vertical and horizontal arrangement with margins and gravity, and arranging
// again when children change.
#include "engine/ui/Layout.h"

#include "tests/engine/support/WidgetTestSupport.h"
#include "engine/ui/LayoutParameter.h"

namespace engine::ui {
namespace {

using engine::testing::WidgetTest;
using Gravity = LinearLayoutParameter::LinearGravity;

class LayoutTest : public WidgetTest {
 protected:
  // A 200 x 300 layout at the origin.
  Layout* makeLayout(Layout::Type type) {
    Layout* layout = Layout::create();
    layout->setContentSize(Size(200.f, 300.f));
    layout->setLayoutType(type);
    scene_->addChild(layout);
    return layout;
  }

  // A widget of `size` (anchor 0.5, 0.5) with a margin and a gravity.
  static Widget* item(const Size& size, const Margin& margin = Margin(),
                      Gravity gravity = Gravity::NONE) {
    Widget* widget = Widget::create();
    widget->setContentSize(size);
    LinearLayoutParameter* parameter = LinearLayoutParameter::create();
    parameter->setMargin(margin);
    parameter->setGravity(gravity);
    widget->setLayoutParameter(parameter);
    return widget;
  }
};

TEST_F(LayoutTest, DefaultsAreAbsoluteWithoutClippingAnchoredAtTheOrigin) {
  Layout* layout = Layout::create();
  EXPECT_EQ(layout->getLayoutType(), Layout::Type::ABSOLUTE);
  EXPECT_FALSE(layout->isClippingEnabled());
  EXPECT_EQ(layout->getClippingType(), Layout::ClippingType::STENCIL);
  EXPECT_EQ(layout->getAnchorPoint(), Vec2::ZERO);
  EXPECT_FALSE(layout->isIgnoreContentAdaptWithSize());
}

TEST_F(LayoutTest, AbsoluteLayoutLeavesChildrenWhereTheyArePut) {
  Layout* layout = makeLayout(Layout::Type::ABSOLUTE);
  Widget* a = item(Size(50.f, 20.f));
  a->setPosition(33.f, 44.f);
  layout->addChild(a);
  EXPECT_EQ(a->getPosition(), Vec2(33.f, 44.f));
}

TEST_F(LayoutTest, VerticalLayoutStacksFromTheTopWithMarginsAndGravity) {
  Layout* layout = makeLayout(Layout::Type::VERTICAL);
  Widget* a = item(Size(50.f, 20.f), Margin(10.f, 5.f, 0.f, 3.f));
  Widget* b = item(Size(40.f, 30.f), Margin(0.f, 2.f, 6.f, 0.f), Gravity::RIGHT);
  Widget* c = item(Size(60.f, 10.f), Margin(4.f, 0.f, 2.f, 0.f), Gravity::CENTER_HORIZONTAL);
  layout->addChild(a);
  layout->addChild(b);
  layout->addChild(c);
  // a: top 300 - 5 = 295, centre y 295 - 10 = 285; x = 10 + 25 = 35; its bottom margin ends at
  //    295 - 20 - 3 = 272.
  EXPECT_EQ(a->getPosition(), Vec2(35.f, 285.f));
  // b: top 272 - 2 = 270, centre y 255; right: x = 200 - 6 - 20 = 174; ends at 240.
  EXPECT_EQ(b->getPosition(), Vec2(174.f, 255.f));
  // c: top 240, centre y 235; centred: (200 - 60) / 2 + 30 + 4 - 2 = 102.
  EXPECT_EQ(c->getPosition(), Vec2(102.f, 235.f));
}

TEST_F(LayoutTest, HorizontalLayoutRowsFromTheLeftWithGravity) {
  Layout* layout = makeLayout(Layout::Type::HORIZONTAL);
  Widget* a = item(Size(50.f, 20.f), Margin(10.f, 4.f, 5.f, 0.f));
  Widget* b = item(Size(40.f, 30.f), Margin(), Gravity::BOTTOM);
  Widget* c = item(Size(20.f, 100.f), Margin(0.f, 0.f, 0.f, 0.f), Gravity::CENTER_VERTICAL);
  layout->addChild(a);
  layout->addChild(b);
  layout->addChild(c);
  // a: left 10, centre x 35, ends at 10 + 50 + 5 = 65; top gravity: y = 300 - 4 - 10 = 286.
  EXPECT_EQ(a->getPosition(), Vec2(35.f, 286.f));
  // b: left 65, centre x 85, ends at 105; bottom: y = 15.
  EXPECT_EQ(b->getPosition(), Vec2(85.f, 15.f));
  // c: left 105, centre x 115; centred: (300 - 100) / 2 + 50 = 150.
  EXPECT_EQ(c->getPosition(), Vec2(115.f, 150.f));
}

TEST_F(LayoutTest, ArrangesAgainWhenAChildChangesOrLeaves) {
  Layout* layout = makeLayout(Layout::Type::VERTICAL);
  Widget* a = item(Size(50.f, 20.f));
  Widget* b = item(Size(50.f, 20.f));
  layout->addChild(a);
  layout->addChild(b);
  EXPECT_EQ(b->getPosition(), Vec2(25.f, 270.f));  // below a: 300 - 20 - 10
  a->setContentSize(Size(50.f, 60.f));
  EXPECT_EQ(b->getPosition(), Vec2(25.f, 230.f));  // 300 - 60 - 10
  LinearLayoutParameter* parameter = LinearLayoutParameter::create();
  parameter->setMargin(Margin(0.f, 0.f, 0.f, 7.f));
  a->setLayoutParameter(parameter);
  EXPECT_EQ(b->getPosition(), Vec2(25.f, 223.f));  // 300 - 60 - 7 - 10
  layout->removeChild(a);
  EXPECT_EQ(b->getPosition(), Vec2(25.f, 290.f));
}

TEST_F(LayoutTest, ChangingTypeOrSizeArrangesAgain) {
  Layout* layout = makeLayout(Layout::Type::ABSOLUTE);
  Widget* a = item(Size(50.f, 20.f));
  layout->addChild(a);
  EXPECT_EQ(a->getPosition(), Vec2::ZERO);
  layout->setLayoutType(Layout::Type::HORIZONTAL);
  EXPECT_EQ(a->getPosition(), Vec2(25.f, 290.f));
  layout->setContentSize(Size(200.f, 100.f));
  EXPECT_EQ(a->getPosition(), Vec2(25.f, 90.f));
}

TEST_F(LayoutTest, PlainNodesAreNotMoved) {
  Layout* layout = makeLayout(Layout::Type::VERTICAL);
  Node* plain = Node::create();
  plain->setPosition(7.f, 8.f);
  layout->addChild(plain);
  Widget* a = item(Size(50.f, 20.f));
  layout->addChild(a);
  EXPECT_EQ(plain->getPosition(), Vec2(7.f, 8.f));
  EXPECT_EQ(a->getPosition(), Vec2(25.f, 290.f));  // the node takes no room
}

TEST_F(LayoutTest, ScaledChildTakesItsScaledRoom) {
  Layout* layout = makeLayout(Layout::Type::VERTICAL);
  Widget* a = item(Size(50.f, 20.f));
  a->setScale(2.f);
  Widget* b = item(Size(50.f, 20.f));
  layout->addChild(a);
  layout->addChild(b);
  // a is 100 x 40: centre (50, 280); b starts below it at 260.
  EXPECT_EQ(a->getPosition(), Vec2(50.f, 280.f));
  EXPECT_EQ(b->getPosition(), Vec2(25.f, 250.f));
}

}  // namespace
}  // namespace engine::ui
