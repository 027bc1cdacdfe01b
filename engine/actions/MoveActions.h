// Movement over time: straight moves, jumps, cubic Bezier curves and cardinal splines. "To"
// forms go to absolute positions, "By" forms move relative to where the target starts.
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Moves by `delta`: position = start + delta × t.
class MoveBy : public ActionInterval {
 public:
  /// Null (log line) for a negative duration.
  static MoveBy* create(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  [[nodiscard]] MoveBy* clone() const override;
  [[nodiscard]] MoveBy* reverse() const override;

 protected:
  MoveBy() = default;
  bool initWithDuration(float duration, const Vec2& delta);

  Vec2 delta_;
  Vec2 start_;
};

/// Moves to `position`; at t = 1 the target is exactly there.
class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  [[nodiscard]] MoveTo* clone() const override;
  /// Null with a log line: a MoveTo has no reverse.
  [[nodiscard]] MoveTo* reverse() const override;

 protected:
  MoveTo() = default;
  bool initWithPosition(float duration, const Vec2& position);

 private:
  Vec2 end_;
};

/// Moves by `delta` in `jumps` parabolic hops of `height` (jumps may be 0: a straight move).
class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  [[nodiscard]] JumpBy* clone() const override;
  [[nodiscard]] JumpBy* reverse() const override;

 protected:
  JumpBy() = default;
  bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

  Vec2 delta_;
  Vec2 start_;
  float height_ = 0.f;
  int jumps_ = 0;
};

class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
  void startWithTarget(Node* target) override;
  [[nodiscard]] JumpTo* clone() const override;
  [[nodiscard]] JumpTo* reverse() const override;  // null

 protected:
  JumpTo() = default;

 private:
  Vec2 end_;
};

/// Cubic Bezier: from the start through two control points to the end.
struct BezierConfig {
  Vec2 endPosition;
  Vec2 controlPoint_1;
  Vec2 controlPoint_2;
};

/// Points of `config` relative to the start position.
class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  [[nodiscard]] BezierBy* clone() const override;
  [[nodiscard]] BezierBy* reverse() const override;

 protected:
  BezierBy() = default;
  bool initWithDuration(float duration, const BezierConfig& config);

  BezierConfig config_;  // relative to start_ while running
  Vec2 start_;
};

/// Points of `config` absolute.
class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  [[nodiscard]] BezierTo* clone() const override;
  [[nodiscard]] BezierTo* reverse() const override;  // null

 protected:
  BezierTo() = default;

 private:
  BezierConfig absolute_;
};

/// Cardinal spline through absolute `points` with `tension` (0: Catmull-Rom, 1: straight lines).
/// Segment k covers t in [k/(n-1), (k+1)/(n-1)]; the first and last points are repeated as outer
/// control points. Refused (null, log line) for fewer than two points.
class CardinalSplineTo : public ActionInterval {
 public:
  static CardinalSplineTo* create(float duration, const std::vector<Vec2>& points, float tension);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  [[nodiscard]] CardinalSplineTo* clone() const override;
  [[nodiscard]] CardinalSplineTo* reverse() const override;  // the points in reverse order
  [[nodiscard]] const std::vector<Vec2>& getPoints() const { return points_; }
  [[nodiscard]] float getTension() const { return tension_; }

 protected:
  CardinalSplineTo() = default;
  bool initWithDuration(float duration, const std::vector<Vec2>& points, float tension);
  /// Where the spline puts the target at `t`, before any offset.
  [[nodiscard]] Vec2 pointAt(float t) const;
  /// Added to every spline point (CardinalSplineBy: the start position).
  Vec2 offset_;

 private:
  std::vector<Vec2> points_;
  float tension_ = 0.f;
};

/// Points relative to the start position.
class CardinalSplineBy : public CardinalSplineTo {
 public:
  static CardinalSplineBy* create(float duration, const std::vector<Vec2>& points, float tension);
  void startWithTarget(Node* target) override;
  [[nodiscard]] CardinalSplineBy* clone() const override;
  [[nodiscard]] CardinalSplineBy* reverse() const override;

 protected:
  CardinalSplineBy() = default;
};

}  // namespace engine
