/*
 * Decides whether a finished touch closes the layer. The began call stores the start point, and
 * the ended call measures the move from it, then tests the end point against the kept rectangles,
 * so began must come first.
 */
#include "core/BaseTouchLayer.h"

#include <cstdlib>

#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

BaseTouchLayer* BaseTouchLayer::create() {
  auto* layer = new BaseTouchLayer();
  return engine::autoreleaseIfInitialised(layer, layer->init());
}

bool BaseTouchLayer::ccTouchBegan0(engine::Touch* touch, engine::Event*) {
  m_oTouchDown = engine::Director::getInstance()->convertToGL(touch->getLocationInView());
  return true;
}

void BaseTouchLayer::ccTouchEnded0(engine::Touch* touch, engine::Event*) {
  const engine::Vec2 end = engine::Director::getInstance()->convertToGL(touch->getLocationInView());
  // Truncation toward zero: a move of 9.9 points still counts as 9.
  const int dx = static_cast<int>(end.x - m_oTouchDown.x);
  const int dy = static_cast<int>(end.y - m_oTouchDown.y);
  // A move of (9.9, -9.9) becomes (9, -9) and is still a tap; (10, 0) is a drag.
  if (std::abs(dx) > kMaxTapMovePoints || std::abs(dy) > kMaxTapMovePoints) return;
  for (const engine::Rect& rect : keptRects) {
    if (checkInRect(rect, end)) return;
  }
  // This stays the last statement because the layer may be gone afterwards.
  removeFromParentAndCleanup(true);
}

bool BaseTouchLayer::checkInRect(const engine::Rect& rect, const engine::Vec2& point) {
  return rect.getMinX() <= point.x && point.x <= rect.getMaxX() && rect.getMinY() <= point.y &&
         point.y <= rect.getMaxY();
}
