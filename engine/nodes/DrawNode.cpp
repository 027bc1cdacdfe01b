// Draw nodes: a record of primitives.
#include "engine/nodes/DrawNode.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

// Stores drawing calls as DrawPrimitive records instead of rendering them. Each draw method hands
// its points and main colour to add, which stamps the current line width and appends the record;
// fields that only some kinds use are then filled in through the returned reference. Records stay
// in call order until clear.
DrawNode* DrawNode::create() {
  auto* node = new DrawNode();
  return autoreleaseIfInitialised(node, node->init());
}

bool DrawNode::init() {
  return Node::init();
}

// The returned reference points into primitives_, so it holds only until the next add or clear,
// which may move or destroy the element. Callers therefore finish setting fields before adding
// again. Fields not set here keep the struct defaults, for example size 0 and scale (1, 1).
DrawPrimitive& DrawNode::add(DrawPrimitive::Kind kind, std::vector<Vec2> points,
                             const Color4F& color) {
  DrawPrimitive primitive;
  primitive.kind = kind;
  primitive.points = std::move(points);
  primitive.color = color;
  primitive.lineWidth = lineWidth_;
  primitives_.push_back(std::move(primitive));
  return primitives_.back();
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
  add(DrawPrimitive::Kind::Line, {from, to}, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  add(DrawPrimitive::Kind::Rect, {origin, destination}, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  add(DrawPrimitive::Kind::SolidRect, {origin, destination}, color);
}

void DrawNode::drawPoint(const Vec2& position, float pointSize, const Color4F& color) {
  add(DrawPrimitive::Kind::Point, {position}, color).size = pointSize;
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
  add(DrawPrimitive::Kind::Dot, {position}, color).size = radius;
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, float scaleX, float scaleY, const Color4F& color) {
  // Checked before add, so a refused call leaves no half-filled record.
  if (segments < 1) {
    log("DrawNode: drawCircle refused: it needs at least 1 segment");
    return;
  }
  DrawPrimitive& circle = add(DrawPrimitive::Kind::Circle, {center}, color);
  circle.size = radius;
  circle.angle = angle;
  circle.segments = static_cast<int>(segments);
  circle.lineToCenter = drawLineToCenter;
  circle.scale = Vec2(scaleX, scaleY);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, const Color4F& color) {
  drawCircle(center, radius, angle, segments, drawLineToCenter, 1.f, 1.f, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
  add(DrawPrimitive::Kind::Segment, {from, to}, color).size = radius;
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor,
                           float borderWidth, const Color4F& borderColor) {
  // count is signed here, so this test also keeps a negative count from forming an invalid range
  // in the vector constructor below.
  if (vertices == nullptr || count < 3) {
    log("DrawNode: drawPolygon refused: it needs 3 or more vertices");
    return;
  }
  // The vertices are copied, so the caller's array need not outlive the call.
  DrawPrimitive& polygon =
      add(DrawPrimitive::Kind::Polygon, std::vector<Vec2>(vertices, vertices + count), fillColor);
  polygon.size = borderWidth;
  polygon.borderColor = borderColor;
}

void DrawNode::drawPoly(const Vec2* vertices, unsigned int count, bool closePolygon,
                        const Color4F& color) {
  if (vertices == nullptr || count < 2) {
    log("DrawNode: drawPoly refused: it needs 2 or more vertices");
    return;
  }
  add(DrawPrimitive::Kind::Poly, std::vector<Vec2>(vertices, vertices + count), color).closed =
      closePolygon;
}

// Only the records go; lineWidth_ keeps its value for later calls.
void DrawNode::clear() {
  primitives_.clear();
}

void DrawNode::setLineWidth(float width) {
  // Records already made keep the width they were stamped with.
  lineWidth_ = std::max(0.f, width);
}

}  // namespace engine
