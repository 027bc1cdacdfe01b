// A draw node: records the primitives drawn on it (lines, rectangles, points, dots, circles,
// segments, polygons) for a drawing back end; headless, tests read them back. Engine thread only.
#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

/// One recorded drawing, in the draw node's space.
struct DrawPrimitive {
  enum class Kind { Line, Rect, SolidRect, Point, Dot, Circle, Segment, Polygon, Poly };
  Kind kind = Kind::Line;
  std::vector<Vec2> points;   // line/segment ends, rect corners, a centre or polygon vertices
  Color4F color;              // line colour, or the fill of dots, solid shapes and polygons
  float size = 0.f;           // point size, dot/circle radius, segment half-width, polygon border
  float angle = 0.f;          // circle start angle, degrees
  int segments = 0;           // circle segments
  bool lineToCenter = false;  // circle: a line from the rim to the centre
  Vec2 scale{1.f, 1.f};       // circle: horizontal and vertical scale
  bool closed = true;         // poly: the last vertex joins the first
  Color4F borderColor;        // polygon border
  float lineWidth = 1.f;      // the node's line width when it was drawn
};

/// Anchor (0, 0). Every draw call appends one primitive; clear() forgets them all.
class DrawNode : public Node {
 public:
  /// Default line width of new draw nodes, points.
  static constexpr float kDefaultLineWidth = 1.f;

  static DrawNode* create();
  bool init() override;

  void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
  /// The outline of the rectangle with corners `origin` and `destination`.
  void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  void drawPoint(const Vec2& position, float pointSize, const Color4F& color);
  /// A filled disc.
  void drawDot(const Vec2& position, float radius, const Color4F& color);
  /// A circle outline of `segments` segments starting at `angle` degrees. Fewer than 1 segment
  /// is refused with a log line.
  void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                  bool drawLineToCenter, float scaleX, float scaleY, const Color4F& color);
  void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                  bool drawLineToCenter, const Color4F& color);
  /// A segment with round ends of half-width `radius`.
  void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
  /// A filled polygon with a border; fewer than 3 vertices (or null) is refused with a log line.
  void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                   const Color4F& borderColor);
  /// An open or closed line through the vertices; fewer than 2 (or null) is refused.
  void drawPoly(const Vec2* vertices, unsigned int count, bool closePolygon, const Color4F& color);
  void clear();

  [[nodiscard]] const std::vector<DrawPrimitive>& getPrimitives() const { return primitives_; }
  /// Width of lines drawn from now on (values below 0 are taken as 0).
  void setLineWidth(float width);
  [[nodiscard]] float getLineWidth() const { return lineWidth_; }

 protected:
  DrawNode() = default;

 private:
  DrawPrimitive& add(DrawPrimitive::Kind kind, std::vector<Vec2> points, const Color4F& color);

  std::vector<DrawPrimitive> primitives_;
  float lineWidth_ = kDefaultLineWidth;
};

}  // namespace engine
