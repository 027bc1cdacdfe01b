// A jitter in place: the target jumps to random offsets around where it stood, growing from
// nothing to the full strength over the duration, and goes back there when the action stops.
// Engine thread only.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

class ShakeMove : public engine::ActionInterval {
 public:
  /// Shakes for `duration` seconds by up to `strengthX` and `strengthY` points each way;
  /// autoreleased. Null (a log line) for a negative duration.
  static ShakeMove* createWithStrength(float duration, float strengthX, float strengthY);
  /// The same strength on both axes.
  static ShakeMove* create(float duration, float strength);

  void startWithTarget(engine::Node* target) override;
  /// Offsets (r 2 s - s) t on each axis with a fresh r in [0, 1) from lrand48.
  void update(float t) override;
  /// Puts the target back where it stood.
  void stop() override;
  [[nodiscard]] ShakeMove* clone() const override;
  /// A shake is its own reverse: a fresh one of the same duration and strength.
  [[nodiscard]] ShakeMove* reverse() const override;

 protected:
  ShakeMove() = default;

 private:
  engine::Vec2 m_oStart;
  float m_fStrengthX = 0.f;
  float m_fStrengthY = 0.f;
};
