// The plane with its trail of smoke: the smoke frames "plane_smoke01.png".."plane_smoke03.png" at 0.12 s each, over and over, with "plane.png" ahead of them; it goes with its layer.
// Engine thread only.
#pragma once

#include "engine/sprites/Sprite.h"

class PlaneSmokeAnimate : public engine::Sprite {
 public:
  static constexpr const char* kFirstFrame = "plane_smoke01.png";
  static constexpr const char* kPlaneFrame = "plane.png";
  /// Tag of the plane under the smoke.
  static constexpr int kTagPlane = 1;

  /// The sprite showing "plane_smoke01.png"; autoreleased. Null (a log line) when the atlases lack it.
  static PlaneSmokeAnimate* create();

  /// Adds the plane (once) and starts the smoke.
  void onEnter() override;

 protected:
  PlaneSmokeAnimate() = default;
  ~PlaneSmokeAnimate() override = default;
};
