// Colour layers, gradients and draw nodes' primitives.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/nodes/DrawNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/LayerGradient.h"
#include "engine/render/detail/NodeDrawing.h"
#include "engine/sprites/Sprite.h"

namespace engine::render::detail {
namespace {

// Draws flat shapes: colour layers as one rectangle, gradients as a four-vertex fan, and draw
// nodes by walking their primitives in stored order, later ones on top. A primitive's float colour
// is multiplied by the node's displayed tint and turned into bytes before the canvas gets it.
// Curves become polygons whose point count comes from their size in pixels or from the primitive.
// stencilRectangle draws nothing; it tells whether clipping by a node comes down to a plain
// rectangle.
constexpr float kPi = 3.14159265358979f;

uint8_t toByte(float channel) {
  // The half added before the cast rounds to nearest: 0.5 becomes 128. Values out of range are
  // held to 0 and 255.
  return static_cast<uint8_t>(std::clamp(channel, 0.f, 1.f) * 255.f + 0.5f);
}

// A primitive's colour, tinted by the node: colours multiply, alpha times the opacity.
Rgba tinted(const Color4F& colour, Rgba node) {
  return Rgba{toByte(colour.r * node.r / 255.f), toByte(colour.g * node.g / 255.f),
              toByte(colour.b * node.b / 255.f), toByte(colour.a * node.a / 255.f)};
}

// A circle of `radius` as a polygon fine enough that its edges stay under a pixel or two.
std::vector<Vec2> circlePoints(const Vec2& centre, float radius, float scaleX, float scaleY,
                               float startDegrees, int segments) {
  std::vector<Vec2> points;
  points.reserve(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    // The last point stops one step short of the first, so the outline is closed by whoever draws
    // it: 4 segments from 0 degrees at radius 10 give (10,0), (0,10), (-10,0) and (0,-10).
    const float a = startDegrees * kPi / 180.f +
                    2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    points.emplace_back(centre.x + radius * scaleX * std::cos(a),
                        centre.y + radius * scaleY * std::sin(a));
  }
  return points;
}

// One segment per pixel of radius, within limits: 5 gives 12, 40 gives 40, 300 gives 96. At 40 the
// flat edges miss the true circle by about 0.12 pixels.
int discSegments(float radiusPixels) {
  return std::clamp(static_cast<int>(radiusPixels), 12, 96);
}

// The points may come in any order: (5,1) and (2,7) give origin (2,1) and size 3 by 6.
Rect spanned(const Vec2& a, const Vec2& b) {
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

void drawPrimitive(Canvas& canvas, const DrawPrimitive& p, Rgba node,
                   const AffineTransform& toWorld) {
  const Rgba colour = tinted(p.color, node);
  const float scale = canvas.getPixelScale();
  switch (p.kind) {
    case DrawPrimitive::Kind::Line:
    case DrawPrimitive::Kind::Segment:
      if (p.points.size() < 2) return;
      if (p.kind == DrawPrimitive::Kind::Line) {
        canvas.strokePolyline(p.points.data(), 2, false, p.lineWidth, toWorld, colour);
      } else {
        // Here size is the radius of the round ends, so the band between them is twice as wide.
        canvas.strokePolyline(p.points.data(), 2, false, 2.f * p.size, toWorld, colour);
        for (const Vec2& end : p.points) {
          const std::vector<Vec2> cap =
              circlePoints(end, p.size, 1.f, 1.f, 0.f, discSegments(p.size * scale));
          canvas.fillPolygon(cap.data(), static_cast<int>(cap.size()), toWorld, colour);
        }
      }
      return;
    case DrawPrimitive::Kind::Rect:
    case DrawPrimitive::Kind::SolidRect: {
      if (p.points.size() < 2) return;
      const Rect r = spanned(p.points[0], p.points[1]);
      if (p.kind == DrawPrimitive::Kind::SolidRect) {
        canvas.fillRect(r, toWorld, colour);
      } else {
        const Vec2 corners[4] = {{r.getMinX(), r.getMinY()},
                                 {r.getMaxX(), r.getMinY()},
                                 {r.getMaxX(), r.getMaxY()},
                                 {r.getMinX(), r.getMaxY()}};
        canvas.strokePolyline(corners, 4, true, p.lineWidth, toWorld, colour);
      }
      return;
    }
    case DrawPrimitive::Kind::Point:
      if (p.points.empty()) return;
      canvas.fillRect(
          Rect(p.points[0].x - p.size / 2.f, p.points[0].y - p.size / 2.f, p.size, p.size), toWorld,
          colour);
      return;
    case DrawPrimitive::Kind::Dot: {
      if (p.points.empty()) return;
      const std::vector<Vec2> disc =
          circlePoints(p.points[0], p.size, 1.f, 1.f, 0.f, discSegments(p.size * scale));
      canvas.fillPolygon(disc.data(), static_cast<int>(disc.size()), toWorld, colour);
      return;
    }
    case DrawPrimitive::Kind::Circle: {
      // Without a segment the rim would be empty and rim.front() below would have nothing to refer
      // to.
      if (p.points.empty() || p.segments < 1) return;
      std::vector<Vec2> rim =
          circlePoints(p.points[0], p.size, p.scale.x, p.scale.y, p.angle, p.segments);
      canvas.strokePolyline(rim.data(), static_cast<int>(rim.size()), true, p.lineWidth, toWorld,
                            colour);
      if (p.lineToCenter) {
        const Vec2 spoke[2] = {rim.front(), p.points[0]};
        canvas.strokePolyline(spoke, 2, false, p.lineWidth, toWorld, colour);
      }
      return;
    }
    case DrawPrimitive::Kind::Polygon:
      canvas.fillPolygon(p.points.data(), static_cast<int>(p.points.size()), toWorld, colour);
      // For polygons size is the border's width; drawn after the fill, the border lies over its
      // edge.
      if (p.size > 0.f) {
        canvas.strokePolyline(p.points.data(), static_cast<int>(p.points.size()), true, p.size,
                              toWorld, tinted(p.borderColor, node));
      }
      return;
    case DrawPrimitive::Kind::Poly:
      canvas.strokePolyline(p.points.data(), static_cast<int>(p.points.size()), p.closed,
                            p.lineWidth, toWorld, colour);
      return;
  }
}

}  // namespace

Rgba displayedTint(const Node& node) {
  const Color3B& c = node.getDisplayedColor();
  return Rgba{c.r, c.g, c.b, node.getDisplayedOpacity()};
}

void drawLayerColor(DrawContext& context, const LayerColor& layer, const AffineTransform& toWorld) {
  context.canvas.fillRect(Rect(Vec2::ZERO, layer.getContentSize()), toWorld, displayedTint(layer));
}

void drawLayerGradient(DrawContext& context, const LayerGradient& layer,
                       const AffineTransform& toWorld) {
  const Size& size = layer.getContentSize();
  const Vec2 corners[4] = {
      {0.f, 0.f}, {size.width, 0.f}, {size.width, size.height}, {0.f, size.height}};
  Vec2 direction = layer.getVector();
  const float length = direction.length();
  // A zero vector has no length to divide by, so the gradient then runs straight down.
  direction = length > 0.f ? direction / length : Vec2(0.f, -1.f);
  // Where each corner lies along the direction: 0 at the start colour, 1 at the end colour.
  // Compressed, the two colours sit at the farthest corners; otherwise the direction's unit
  // length spans half the box's diagonal from its centre.
  const Vec2 centre(size.width / 2.f, size.height / 2.f);
  float along[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 d = corners[i] - centre;
    along[i] = d.x * direction.x + d.y * direction.y;
  }
  // The box is symmetric about its centre, so the largest projection has an equal opposite. For
  // 200 by 100 running down, the projections are 50 and -50: compressed, reach is 50 and t runs
  // from 0 to 1; otherwise reach is about 111.8 and t runs from about 0.28 to 0.72.
  const float reach = layer.isCompressedInterpolation()
                          ? *std::max_element(along, along + 4)
                          : std::sqrt(centre.x * centre.x + centre.y * centre.y);
  // The layer's own colour is its start colour, so only what its parents cascade onto it tints
  // the two colours.
  const Color3B& own = layer.getColor();
  const Color3B& shown = layer.getDisplayedColor();
  auto cascaded = [](uint8_t ownChannel, uint8_t shownChannel) {
    // Own 200 shown as 100 gives 0.5; an own channel of 0 can't be divided by and counts as
    // untinted.
    return ownChannel > 0 ? static_cast<float>(shownChannel) / static_cast<float>(ownChannel) : 1.f;
  };
  const float tint[3] = {cascaded(own.r, shown.r), cascaded(own.g, shown.g),
                         cascaded(own.b, shown.b)};
  const float opacity = static_cast<float>(layer.getDisplayedOpacity()) / 255.f;
  const Color3B& start = layer.getStartColor();
  const Color3B& end = layer.getEndColor();
  Rgba colours[4];
  for (int i = 0; i < 4; ++i) {
    const float t = reach > 0.f ? std::clamp(0.5f + along[i] / (2.f * reach), 0.f, 1.f) : 0.5f;
    auto mix = [t](float a, float b) { return (a + (b - a) * t) / 255.f; };
    colours[i] = Rgba{toByte(mix(start.r, end.r) * tint[0]), toByte(mix(start.g, end.g) * tint[1]),
                      toByte(mix(start.b, end.b) * tint[2]),
                      toByte(mix(layer.getStartOpacity(), layer.getEndOpacity()) * opacity)};
  }
  // t changes linearly with position, so colours given at the corners are enough for the whole
  // box.
  context.canvas.fillPolygon(corners, colours, 4, toWorld);
}

void drawDrawNode(DrawContext& context, const DrawNode& node, const AffineTransform& toWorld) {
  const Rgba tint = displayedTint(node);
  for (const DrawPrimitive& primitive : node.getPrimitives())
    drawPrimitive(context.canvas, primitive, tint, toWorld);
}

// Read local only when true is returned; the polygon case writes it before turning down an empty
// rectangle. With everyPixelCounts off, layers and sprites are refused and a draw node's shape
// needs a primitive colour of full alpha.
bool stencilRectangle(const Node& stencil, bool everyPixelCounts, Rect& local) {
  if (!stencil.getChildren().empty()) return false;
  // Tested ahead of LayerColor, so that a gradient is refused even if it is a kind of colour
  // layer.
  if (dynamic_cast<const LayerGradient*>(&stencil) != nullptr) return false;
  if (const auto* layer = dynamic_cast<const LayerColor*>(&stencil)) {
    if (!everyPixelCounts) return false;
    local = Rect(Vec2::ZERO, layer->getContentSize());
    return true;
  }
  if (const auto* draw = dynamic_cast<const DrawNode*>(&stencil)) {
    const std::vector<DrawPrimitive>& primitives = draw->getPrimitives();
    if (primitives.size() != 1 || primitives[0].points.size() < 2) return false;
    const DrawPrimitive& p = primitives[0];
    if (!everyPixelCounts && p.color.a < 1.f) return false;
    if (p.kind == DrawPrimitive::Kind::SolidRect) {
      local = spanned(p.points[0], p.points[1]);
      return true;
    }
    if (p.kind == DrawPrimitive::Kind::Polygon && p.points.size() == 4) {
      // Four corners of an upright rectangle, in either turning order.
      const Rect r = spanned(p.points[0], p.points[2]);
      // Points 0 and 2 are opposite corners if this is a rectangle. For (0,0), (10,1), (10,5),
      // (0,5) the second point fails, as y = 1 is neither 0 nor 5.
      for (const Vec2& v : p.points) {
        const bool onX = v.x == r.getMinX() || v.x == r.getMaxX();
        const bool onY = v.y == r.getMinY() || v.y == r.getMaxY();
        if (!onX || !onY) return false;
      }
      local = r;
      return r.size.width > 0.f && r.size.height > 0.f;
    }
    return false;
  }
  if (const auto* sprite = dynamic_cast<const Sprite*>(&stencil)) {
    // A sprite is taken as its whole content box, transparent pixels included, so everyPixelCounts
    // must be set.
    if (!everyPixelCounts || sprite->getTexture() == nullptr) return false;
    local = Rect(Vec2::ZERO, sprite->getContentSize());
    return true;
  }
  return false;
}

}  // namespace engine::render::detail
