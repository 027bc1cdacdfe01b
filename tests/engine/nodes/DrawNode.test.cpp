// DrawNode: every primitive is recorded with its values; refusals record nothing.
#include "engine/nodes/DrawNode.h"

#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Checks that each draw call on a DrawNode appends one primitive with the values it was given, and
// that a shape with too few parts is logged and adds nothing. The results are read from the node's
// list, not from rendered output.
class DrawNodeTest : public EngineTest {};

const Color4F kRed{1, 0, 0, 1};

TEST_F(DrawNodeTest, EachCallRecordsOnePrimitiveInOrder) {
  DrawNode* node = DrawNode::create();
  EXPECT_EQ(node->getAnchorPoint(), Vec2::ZERO);
  // Records nothing itself; the width is stored in the line drawn next, whose lineWidth is 2.
  node->setLineWidth(2);
  node->drawLine(Vec2(0, 0), Vec2(10, 5), kRed);
  node->drawRect(Vec2(1, 1), Vec2(4, 3), kRed);
  node->drawPoint(Vec2(2, 2), 6, kRed);
  node->drawDot(Vec2(3, 3), 9, kRed);
  node->drawCircle(Vec2(5, 5), 20, 45, 12, true, 2, 0.5f, kRed);
  node->drawSegment(Vec2(0, 1), Vec2(2, 3), 4, kRed);
  const Vec2 triangle[] = {{0, 0}, {10, 0}, {5, 8}};
  node->drawPolygon(triangle, 3, kRed, 1.5f, Color4F{0, 0, 1, 1});
  // A reference to the node's own list, so its elements are gone after the clear() below.
  const auto& p = node->getPrimitives();
  // Stops the test here if an entry is missing, since the checks below index up to p[6].
  ASSERT_EQ(p.size(), 7u);
  using K = DrawPrimitive::Kind;
  EXPECT_EQ(p[0].kind, K::Line);
  EXPECT_EQ(p[0].points, (std::vector<Vec2>{{0, 0}, {10, 5}}));
  EXPECT_EQ(p[0].lineWidth, 2.f);
  EXPECT_EQ(p[1].kind, K::Rect);
  EXPECT_EQ(p[2].kind, K::Point);
  // The size field depends on the kind: it holds the 6 and 9 given to the point and dot, the
  // circle's radius of 20, the segment's 4 and the polygon's border width of 1.5.
  EXPECT_EQ(p[2].size, 6.f);
  EXPECT_EQ(p[3].kind, K::Dot);
  EXPECT_EQ(p[3].size, 9.f);
  EXPECT_EQ(p[4].kind, K::Circle);
  EXPECT_EQ(p[4].points, std::vector<Vec2>{Vec2(5, 5)});
  EXPECT_EQ(p[4].size, 20.f);
  EXPECT_EQ(p[4].angle, 45.f);
  EXPECT_EQ(p[4].segments, 12);
  EXPECT_TRUE(p[4].lineToCenter);
  EXPECT_EQ(p[4].scale, Vec2(2, 0.5f));
  EXPECT_EQ(p[5].kind, K::Segment);
  EXPECT_EQ(p[5].size, 4.f);
  EXPECT_EQ(p[6].kind, K::Polygon);
  EXPECT_EQ(p[6].points.size(), 3u);
  EXPECT_EQ(p[6].size, 1.5f);
  EXPECT_EQ(p[6].borderColor, (Color4F{0, 0, 1, 1}));
  node->clear();
  EXPECT_TRUE(node->getPrimitives().empty());
}

TEST_F(DrawNodeTest, ShapesWithTooFewPartsAreRefused) {
  DrawNode* node = DrawNode::create();
  const Vec2 two[] = {{0, 0}, {1, 1}};
  // Four different refusals: a circle with no segments, a polygon of two points, a null array
  // despite a count of 3, and a polyline of one point.
  node->drawCircle(Vec2(0, 0), 5, 0, 0, false, kRed);
  node->drawPolygon(two, 2, kRed, 0, kRed);
  node->drawPolygon(nullptr, 3, kRed, 0, kRed);
  node->drawPoly(two, 1, true, kRed);
  EXPECT_TRUE(node->getPrimitives().empty());
  EXPECT_EQ(logCount("refused"), 4u);
  // Two points are enough for an open polyline, though the same array was refused as a polygon
  // above.
  node->drawPoly(two, 2, false, kRed);
  ASSERT_EQ(node->getPrimitives().size(), 1u);
  EXPECT_FALSE(node->getPrimitives()[0].closed);
}

}  // namespace
}  // namespace engine::testing
