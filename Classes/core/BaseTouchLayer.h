// The base of the popups (player, settings, goods, sell coins): the rectangles inside which a
// tap keeps the popup, and the rule that closes it on a short tap elsewhere. No listener is
// bound here; a subclass that wants the rule binds its own touches to the two operations.
// Engine thread only.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class BaseTouchLayer : public engine::Layer {
 public:
  /// A move of more than this many whole points on either axis is a drag, not a tap.
  static constexpr int kMaxTapMovePoints = 9;

  static BaseTouchLayer* create();

  /// Records where the touch went down (GL points) and claims it.
  virtual bool ccTouchBegan0(engine::Touch* touch, engine::Event* event);
  /// A tap that moved at most 9 whole points on each axis and ended outside every kept
  /// rectangle removes the popup from its parent with cleanup; anything else keeps it. May free
  /// this layer.
  virtual void ccTouchEnded0(engine::Touch* touch, engine::Event* event);

  /// Whether `point` lies in `rect`, edges included.
  [[nodiscard]] static bool checkInRect(const engine::Rect& rect, const engine::Vec2& point);

  /// Rectangles (screen GL points) inside which a tap does not close the popup; filled by the
  /// subclass.
  std::vector<engine::Rect> keptRects;

 protected:
  BaseTouchLayer() = default;

 private:
  engine::Vec2 m_oTouchDown;  // GL points of the last ccTouchBegan0
};
