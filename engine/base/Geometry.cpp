// Non-trivial geometry helpers.
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

// A zero-size rect still counts as a point: (0, 0, 0, 0) joined with (10, 10, 5, 5) gives (0, 0,
// 15, 15).
Rect Rect::unionWithRect(const Rect& r) const {
  float minX = std::min(getMinX(), r.getMinX());
  float minY = std::min(getMinY(), r.getMinY());
  float maxX = std::max(getMaxX(), r.getMaxX());
  float maxY = std::max(getMaxY(), r.getMaxY());
  return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::invert() const {
  float det = a * d - b * c;
  // A zero determinant has no inverse; the identity returned then looks like any other result to
  // the caller.
  if (det == 0.f) return IDENTITY;
  float inv = 1.f / det;
  // The translation is carried back through the inverted linear part: scale 2 with tx 10 becomes
  // scale 0.5 with tx -5.
  return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
  // Rotation can make any corner the extreme one, so all four are mapped: a 2 by 1 rect at the
  // origin turned 90 degrees becomes (0, -2, 1, 2).
  Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
               apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::rotation(float degrees) {
  // Clockwise on screen with y up: (x, y) -> (x cos + y sin, -x sin + y cos).
  float r = degrees * 3.14159265358979323846f / 180.f;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs, -sn, sn, cs, 0.f, 0.f};
}

}  // namespace engine
