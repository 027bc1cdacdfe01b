// ParallaxNode: children placed by ratio and offset from the node's position.
#include "engine/nodes/ParallaxNode.h"

#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

class ParallaxNodeTest : public EngineTest {};

TEST_F(ParallaxNodeTest, ChildrenMoveByTheirRatioOfTheNodesPosition) {
  ParallaxNode* parallax = ParallaxNode::create();
  EXPECT_EQ(parallax->getAnchorPoint(), Vec2::ZERO);
  Node* far = Node::create();
  Node* near = Node::create();
  parallax->addChild(far, -1, Vec2(0.5f, 0), Vec2(10, 20));
  parallax->addChild(near, 1, Vec2(2, 1), Vec2::ZERO);
  // At (0, 0) each child sits at its offset.
  EXPECT_EQ(far->getPosition(), Vec2(10, 20));
  EXPECT_EQ(near->getPosition(), Vec2(0, 0));
  parallax->setPosition(100, 40);
  // far: -100 + 100 x 0.5 + 10 = -40, -40 + 40 x 0 + 20 = -20
  EXPECT_EQ(far->getPosition(), Vec2(-40, -20));
  // near: -100 + 200 = 100, -40 + 40 = 0
  EXPECT_EQ(near->getPosition(), Vec2(100, 0));
  // On screen: far moves by 50 per 100, near by 200 per 100.
  EXPECT_EQ(far->convertToWorldSpace(Vec2::ZERO), Vec2(60, 20));
  EXPECT_EQ(near->convertToWorldSpace(Vec2::ZERO), Vec2(200, 40));
  Vec2 ratio, offset;
  ASSERT_TRUE(parallax->getChildRatio(far, ratio, offset));
  EXPECT_EQ(ratio, Vec2(0.5f, 0));
  EXPECT_EQ(offset, Vec2(10, 20));
}

TEST_F(ParallaxNodeTest, PlainAddChildIsRefusedAndRemovedChildrenAreForgotten) {
  ParallaxNode* parallax = ParallaxNode::create();
  parallax->addChild(Node::create());
  parallax->addChild(Node::create(), 3);
  EXPECT_EQ(parallax->getChildrenCount(), 0u);
  EXPECT_EQ(logCount("refused"), 2u);
  Node* child = Node::create();
  child->retain();
  parallax->addChild(child, 0, Vec2(1, 1), Vec2(5, 5));
  child->removeFromParent();
  Vec2 ratio, offset;
  EXPECT_FALSE(parallax->getChildRatio(child, ratio, offset));
  parallax->setPosition(9, 9);
  EXPECT_EQ(child->getPosition(), Vec2(5, 5));  // no longer moved
  child->release();
}

}  // namespace
}  // namespace engine::testing
