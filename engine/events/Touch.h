// One finger on the screen: its id and its current, previous and start locations.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

/// Locations are GL design points (origin bottom left, y up); the ...InView forms are view
/// points (y down from the top), as the platform reports them.
class Touch : public Ref {
 public:
  /// A touch that starts at `location`. Never null.
  static Touch* create(int id, const Vec2& location);

  [[nodiscard]] int getID() const { return id_; }
  [[nodiscard]] const Vec2& getLocation() const { return location_; }
  [[nodiscard]] const Vec2& getPreviousLocation() const { return previousLocation_; }
  [[nodiscard]] const Vec2& getStartLocation() const { return startLocation_; }
  /// location − previous location.
  [[nodiscard]] Vec2 getDelta() const { return location_ - previousLocation_; }
  [[nodiscard]] Vec2 getLocationInView() const;
  [[nodiscard]] Vec2 getPreviousLocationInView() const;
  [[nodiscard]] Vec2 getStartLocationInView() const;
  /// Moves the touch: the current location becomes the previous one.
  void moveTo(const Vec2& location);

 protected:
  Touch() = default;

 private:
  int id_ = 0;
  Vec2 location_;
  Vec2 previousLocation_;
  Vec2 startLocation_;
};

}  // namespace engine
