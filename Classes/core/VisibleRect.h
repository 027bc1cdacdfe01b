// The visible area of the screen with its edge and centre points, cached at first use: the
// design resolution is fixed at launch, so the area never changes afterwards. Engine thread.
#pragma once

#include "engine/base/Geometry.h"

class VisibleRect {
 public:
  VisibleRect() = delete;

  /// The visible rectangle (origin and size) and its size.
  [[nodiscard]] static engine::Rect getVisibleRect();
  [[nodiscard]] static engine::Size getVisibleSize();

  /// Edge midpoints, centre and corners of the visible rectangle.
  [[nodiscard]] static engine::Vec2 left();
  [[nodiscard]] static engine::Vec2 right();
  [[nodiscard]] static engine::Vec2 top();
  [[nodiscard]] static engine::Vec2 bottom();
  [[nodiscard]] static engine::Vec2 center();
  [[nodiscard]] static engine::Vec2 leftTop();
  [[nodiscard]] static engine::Vec2 rightTop();
  [[nodiscard]] static engine::Vec2 leftBottom();
  [[nodiscard]] static engine::Vec2 rightBottom();

  /// Empties the cache, so the next use reads the Director again (tests that change the
  /// design resolution).
  static void resetCache();
};
