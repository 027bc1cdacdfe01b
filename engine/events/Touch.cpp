// Touch locations and their view-space forms.
#include "engine/events/Touch.h"

#include "engine/scene/Director.h"

namespace engine {

// Stores a touch's locations in GL design points and converts them to view points on request
// through the Director; all three start equal, so the first delta is zero.
Touch* Touch::create(int id, const Vec2& location) {
  auto* touch = new Touch();
  touch->id_ = id;
  touch->location_ = touch->previousLocation_ = touch->startLocation_ = location;
  return autoreleaseIfInitialised(touch, true);
}

Vec2 Touch::getLocationInView() const {
  return Director::getInstance()->convertToUI(location_);
}

Vec2 Touch::getPreviousLocationInView() const {
  return Director::getInstance()->convertToUI(previousLocation_);
}

Vec2 Touch::getStartLocationInView() const {
  return Director::getInstance()->convertToUI(startLocation_);
}

void Touch::moveTo(const Vec2& location) {
  // Saved before the overwrite: from (10, 10), moving to (14, 10) gives a delta of (4, 0).
  previousLocation_ = location_;
  location_ = location;
}

}  // namespace engine
