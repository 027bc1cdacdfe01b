// Clipping nodes and stencils, draw nodes and their drawings, and progress timers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZvkTestSupport.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/sprites/Sprite.h"

namespace {

using engine::DrawPrimitive;
using zvk::testing::ZvkTest;

// Feeds small XML layouts to the reader and checks the clipping, drawing and progress nodes that
// come out. Each test hands the element text to loadChild and downcasts the result to the expected
// engine type; a failed load or a wrong type gives null and stops the test at ASSERT_NE. Named
// elements are then looked up with getRef on m_pReader, which tells whether a subtree was built or
// skipped. Drawings are checked through the primitive list of the DrawNode around them.
class DrawElements : public ZvkTest {};

TEST_F(DrawElements, ClippingNodeTakesThresholdAndInversion) {
  auto* clip = dynamic_cast<engine::ClippingNode*>(
      loadChild(R"(<ClippingNode alphaThreshold="0.5" inverted="true" positionX="3"/>)"));
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.5f);
  EXPECT_TRUE(clip->isInverted());
  EXPECT_EQ(clip->getPositionX(), 3.f);
}

TEST_F(DrawElements, StencilIsANewNodeBuiltFromItsChildren) {
  auto* clip = dynamic_cast<engine::ClippingNode*>(loadChild(
      R"(<ClippingNode><ClippingStencil name="ignored" positionX="9"><Sprite name="shape"/></ClippingStencil></ClippingNode>)"));
  ASSERT_NE(clip, nullptr);
  engine::Node* stencil = clip->getStencil();
  ASSERT_NE(stencil, nullptr);
  EXPECT_EQ(stencil->getPositionX(), 0.f);  // the element's attributes are ignored
  // The stencil's name is not entered in the reader either, so the stencil is reached through
  // getStencil.
  EXPECT_EQ(m_pReader->getRef("ignored"), nullptr);
  auto* shape = dynamic_cast<engine::Node*>(m_pReader->getRef("shape"));
  ASSERT_NE(shape, nullptr);
  // The sprite hangs under the newly built stencil node, not directly under the clipping node.
  EXPECT_EQ(shape->getParent(), stencil);
  // Not under a clipping node: nothing, and its children are skipped.
  engine::Node* node =
      loadChild(R"(<Node><ClippingStencil><Sprite name="lost"/></ClippingStencil></Node>)");
  ASSERT_NE(node, nullptr);
  // A built sprite would be found by its name, as "shape" was above, so null shows that the whole
  // subtree was skipped while the outer node still loaded.
  EXPECT_EQ(m_pReader->getRef("lost"), nullptr);
}

TEST_F(DrawElements, DrawNodeHasLineWidthTwoAndIsLogged) {
  auto* draw = dynamic_cast<engine::DrawNode*>(loadChild(R"(<DrawNode positionX="4"/>)"));
  ASSERT_NE(draw, nullptr);
  // The layout gives no width, so 2 is what a DrawNode built from a layout starts with.
  EXPECT_FLOAT_EQ(draw->getLineWidth(), 2.f);
  EXPECT_EQ(draw->getPositionX(), 4.f);
  EXPECT_EQ(logCount("parseDrawNode"), 1u);
}

TEST_F(DrawElements, EachDrawingIsRecordedOnTheEnclosingDrawNode) {
  auto* draw = dynamic_cast<engine::DrawNode*>(loadChild(
      R"(<DrawNode>
           <DrawLine fromX="1" fromY="2" toX="3" toY="4" color="#FF00FF00"/>
           <DrawRect fromX="0" fromY="0" toX="10" toY="5"/>
           <DrawPoint positionX="7" positionY="8" pointSize="3" positionType="Center"/>
           <DrawDot positionX="1" positionY="1" radius="6"/>
           <DrawCircle positionX="5" positionY="5" radius="4" angle="30" segments="12" linceToCenter="true" scaleX="1" scaleY="2"/>
           <DrawSegment fromX="0" fromY="0" toX="9" toY="9" radius="1.5">
             <DrawLine toX="1" toY="1"/>
           </DrawSegment>
         </DrawNode>)"));
  ASSERT_NE(draw, nullptr);
  const std::vector<DrawPrimitive>& p = draw->getPrimitives();
  // Primitives come in document order: p[0] to p[5] are the six direct children, and p[6] is the
  // line nested in DrawSegment, recorded after the segment that holds it.
  ASSERT_EQ(p.size(), 7u);  // the nested line draws on the same node
  EXPECT_EQ(p[0].kind, DrawPrimitive::Kind::Line);
  EXPECT_EQ(p[0].points, (std::vector<engine::Vec2>{{1, 2}, {3, 4}}));
  // Eight digits put alpha first: FF alpha, 00 red, FF green, 00 blue, which gives opaque green.
  EXPECT_EQ(p[0].color, (engine::Color4F{0.f, 1.f, 0.f, 1.f}));
  EXPECT_EQ(p[1].kind, DrawPrimitive::Kind::Rect);
  EXPECT_EQ(p[1].color, (engine::Color4F{0.f, 0.f, 0.f, 1.f}));  // default opaque black
  EXPECT_EQ(p[2].kind, DrawPrimitive::Kind::Point);
  EXPECT_EQ(p[2].points.at(0), engine::Vec2(7, 8));  // plain coordinates, no position type
  EXPECT_FLOAT_EQ(p[2].size, 3.f);
  EXPECT_EQ(p[3].kind, DrawPrimitive::Kind::Dot);
  EXPECT_FLOAT_EQ(p[3].size, 6.f);
  EXPECT_EQ(p[4].kind, DrawPrimitive::Kind::Circle);
  EXPECT_FLOAT_EQ(p[4].angle, 30.f);
  EXPECT_EQ(p[4].segments, 12);
  // Set by the attribute linceToCenter, the spelling this layout uses.
  EXPECT_TRUE(p[4].lineToCenter);
  EXPECT_EQ(p[4].scale, engine::Vec2(1, 2));
  EXPECT_EQ(p[5].kind, DrawPrimitive::Kind::Segment);
  EXPECT_FLOAT_EQ(p[5].size, 1.5f);
  EXPECT_EQ(p[6].kind, DrawPrimitive::Kind::Line);
  // DrawLine names no width, and the recorded value equals the line width of the enclosing draw
  // node.
  EXPECT_FLOAT_EQ(p[0].lineWidth, 2.f);
}

TEST_F(DrawElements, ADrawingOutsideADrawNodeDrawsAndYieldsNothing) {
  engine::Node* node =
      loadChild(R"(<Node><DrawLine toX="5"><Sprite name="under"/></DrawLine></Node>)");
  ASSERT_NE(node, nullptr);
  // The drawing's children are skipped together with it, although a Sprite would be valid under
  // the outer Node.
  EXPECT_EQ(m_pReader->getRef("under"), nullptr);
}

TEST_F(DrawElements, ProgressTimerTakesTypePercentageAndItsSprite) {
  // The image has to exist before the load, because the sprite takes its size of 40 x 10 from it.
  writePng("bar.png", 40, 10);
  auto* timer = dynamic_cast<engine::ProgressTimer*>(loadChild(
      R"(<ProgressTimer type="Bar" percentage="75" reverseDirection="true" midpointX="0" midpointY="1"
                        barChangeRateX="1" positionX="6"><Sprite src="bar.png"/></ProgressTimer>)"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->getType(), engine::ProgressTimer::Type::BAR);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 75.f);
  EXPECT_TRUE(timer->isReverseDirection());
  EXPECT_EQ(timer->getMidpoint(), engine::Vec2(0, 1));
  EXPECT_EQ(timer->getBarChangeRate(), engine::Vec2(1, 0));  // the missing y reads 0
  EXPECT_EQ(timer->getPositionX(), 6.f);
  // The child Sprite becomes the timer's own sprite, so it is reached through getSprite.
  ASSERT_NE(timer->getSprite(), nullptr);
  EXPECT_EQ(timer->getSprite()->getContentSize(), engine::Size(40, 10));

  auto* plain = dynamic_cast<engine::ProgressTimer*>(loadChild(R"(<ProgressTimer type="Pie"/>)"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getType(), engine::ProgressTimer::Type::RADIAL);  // other values ignored
  EXPECT_EQ(plain->getSprite(), nullptr);
  // Without midpoint attributes both coordinates read 0, so the midpoint is the corner and not the
  // centre.
  EXPECT_EQ(plain->getMidpoint(), engine::Vec2(0, 0));
}

}  // namespace
