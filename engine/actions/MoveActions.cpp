// Moves, jumps, Bezier curves and cardinal splines.
#include "engine/actions/MoveActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Drives a node's position from a progress value t, mostly as a start point plus an offset.
// startWithTarget has to run before update, since it captures the node's position or sets the
// spline offset. MoveTo, JumpTo and BezierTo turn their absolute goal into a relative one at that
// moment, so the arithmetic of the By forms serves both. Clones are rebuilt from the parameters
// given at creation, not from values worked out at the start. This helper logs for the absolute
// forms that cannot be reversed.
MoveTo* refuseReverse(const char* action) {
  log("%s::reverse: an absolute action has no reverse; use the relative form", action);
  return nullptr;
}

/// Cubic Bezier coordinate: (1-t)^3 a + 3t(1-t)^2 b + 3t^2(1-t) c + t^3 d.
float bezierAt(float a, float b, float c, float d, float t) {
  // The four weights add up to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125; at t = 0 the
  // result is a, and at t = 1 it is d.
  const float u = 1.f - t;
  return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}

}  // namespace

// --- MoveBy / MoveTo ----------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  auto* action = new MoveBy();
  return autoreleaseIfInitialised(action, action->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
  delta_ = delta;
  // The base class judges the duration, and its result decides whether create hands out an action.
  return ActionInterval::initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The target is dereferenced unchecked, so it must not be null. Each start captures the position
  // afresh, so running the action again moves a further delta_.
  start_ = target->getPosition();
}

void MoveBy::update(float t) {
  // Worked out from the fixed start rather than added to the current position, so uneven steps
  // build up no error, but position changes made by others meanwhile are overwritten.
  if (getTarget() != nullptr) getTarget()->setPosition(start_ + delta_ * t);
}

MoveBy* MoveBy::clone() const {
  return MoveBy::create(getDuration(), delta_);
}
MoveBy* MoveBy::reverse() const {
  return MoveBy::create(getDuration(), -delta_);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  auto* action = new MoveTo();
  return autoreleaseIfInitialised(action, action->initWithPosition(duration, position));
}

bool MoveTo::initWithPosition(float duration, const Vec2& position) {
  end_ = position;
  return ActionInterval::initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // Has to follow the base call, which sets start_. From (10, 0) to (40, 0) the delta is (30, 0),
  // so t = 0.5 gives (25, 0).
  delta_ = end_ - start_;
}

void MoveTo::update(float t) {
  if (getTarget() == nullptr) return;
  // The end is exact, not start + (end - start), which can differ in the last bit.
  getTarget()->setPosition(t == 1.f ? end_ : start_ + delta_ * t);
}

// Passes end_ rather than delta_, so the clone reaches the same place from wherever its own target
// starts.
MoveTo* MoveTo::clone() const {
  return MoveTo::create(getDuration(), end_);
}
MoveTo* MoveTo::reverse() const {
  return refuseReverse("MoveTo");
}

// --- JumpBy / JumpTo ----------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
  auto* action = new JumpBy();
  return autoreleaseIfInitialised(action, action->initWithDuration(duration, delta, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
  if (jumps < 0) {
    log("JumpBy::create: %d jumps refused; give 0 or more", jumps);
    return false;
  }
  delta_ = delta;
  height_ = height;
  jumps_ = jumps;
  return ActionInterval::initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void JumpBy::update(float t) {
  if (getTarget() == nullptr) return;
  // Each hop is the parabola 4h·f·(1-f) over its fraction f; none with zero jumps.
  const float hop = std::fmod(t * static_cast<float>(jumps_), 1.f);
  // With height 50 and 2 jumps, t = 0.25 gives hop 0.5 and a full 50 of lift, and t = 0.5 gives
  // hop 0, a landing. At t = 1 hop is 0 again, so the move ends on the delta with no lift left.
  const float y = height_ * 4.f * hop * (1.f - hop) + delta_.y * t;
  getTarget()->setPosition(start_ + Vec2(delta_.x * t, y));
}

JumpBy* JumpBy::clone() const {
  return JumpBy::create(getDuration(), delta_, height_, jumps_);
}
// The height keeps its sign, so the way back hops to the same side as the way out.
JumpBy* JumpBy::reverse() const {
  return JumpBy::create(getDuration(), -delta_, height_, jumps_);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
  auto* action = new JumpTo();
  action->end_ = position;
  // The absolute position passed as the delta is only a placeholder; startWithTarget replaces it
  // before the first update.
  return autoreleaseIfInitialised(action,
                                  action->initWithDuration(duration, position, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  delta_ = end_ - start_;
}

JumpTo* JumpTo::clone() const {
  return JumpTo::create(getDuration(), end_, height_, jumps_);
}
JumpTo* JumpTo::reverse() const {
  // The helper's MoveTo* does not convert to JumpTo*, so it is called for its log line and null is
  // returned separately.
  refuseReverse("JumpTo");
  return nullptr;
}

// --- BezierBy / BezierTo ------------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  auto* action = new BezierBy();
  return autoreleaseIfInitialised(action, action->initWithDuration(duration, config));
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
  config_ = config;
  return ActionInterval::initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void BezierBy::update(float t) {
  if (getTarget() == nullptr) return;
  // The first coordinate is 0 because the curve is relative; start_ is added once at the end.
  const float x =
      bezierAt(0.f, config_.controlPoint_1.x, config_.controlPoint_2.x, config_.endPosition.x, t);
  const float y =
      bezierAt(0.f, config_.controlPoint_1.y, config_.controlPoint_2.y, config_.endPosition.y, t);
  getTarget()->setPosition(start_ + Vec2(x, y));
}

BezierBy* BezierBy::clone() const {
  return BezierBy::create(getDuration(), config_);
}

BezierBy* BezierBy::reverse() const {
  // Back along the same curve: the end becomes the start.
  BezierConfig r;
  // The control points swap roles and are measured from the old end. With controls (10, 0) and
  // (20, 30) and end (30, 30), the reverse has controls (-10, 0) and (-20, -30) and end (-30,
  // -30).
  r.controlPoint_1 = config_.controlPoint_2 - config_.endPosition;
  r.controlPoint_2 = config_.controlPoint_1 - config_.endPosition;
  r.endPosition = -config_.endPosition;
  return BezierBy::create(getDuration(), r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  auto* action = new BezierTo();
  // Kept apart from config_, which each start overwrites with relative points. Without this copy,
  // a second start would subtract a start position twice.
  action->absolute_ = config;
  return autoreleaseIfInitialised(action, action->initWithDuration(duration, config));
}

void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  config_.controlPoint_1 = absolute_.controlPoint_1 - start_;
  config_.controlPoint_2 = absolute_.controlPoint_2 - start_;
  config_.endPosition = absolute_.endPosition - start_;
}

BezierTo* BezierTo::clone() const {
  return BezierTo::create(getDuration(), absolute_);
}
BezierTo* BezierTo::reverse() const {
  refuseReverse("BezierTo");
  return nullptr;
}

// --- CardinalSplineTo / CardinalSplineBy --------------------------------------------------------

CardinalSplineTo* CardinalSplineTo::create(float duration, const std::vector<Vec2>& points,
                                           float tension) {
  auto* action = new CardinalSplineTo();
  return autoreleaseIfInitialised(action, action->initWithDuration(duration, points, tension));
}

bool CardinalSplineTo::initWithDuration(float duration, const std::vector<Vec2>& points,
                                        float tension) {
  // pointAt needs at least one segment: with no points size() - 1 would wrap around, and with one
  // point last - 1 would.
  if (points.size() < 2) {
    log("CardinalSplineTo::create: %zu points refused; give at least two", points.size());
    return false;
  }
  points_ = points;
  tension_ = tension;
  return ActionInterval::initWithDuration(duration);
}

void CardinalSplineTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The points are absolute, so the node's own position plays no part: the first update at t = 0
  // puts it on the first point, wherever it was.
  offset_ = Vec2::ZERO;
}

Vec2 CardinalSplineTo::pointAt(float t) const {
  const std::size_t last = points_.size() - 1;
  // Both ends return the stored point exactly, and values of t outside [0, 1] stay there instead
  // of indexing past the points.
  if (t >= 1.f) return points_[last];
  if (t <= 0.f) return points_[0];
  // Segment k runs from point k to point k+1; local progress u within it.
  const float scaled = t * static_cast<float>(last);
  // The cap keeps k + 1 a valid index even if rounding lifts scaled to last. With 4 points and t =
  // 0.5, scaled is 1.5, so k = 1 and u = 0.5: halfway from point 1 to point 2.
  const std::size_t k = std::min(static_cast<std::size_t>(scaled), last - 1);
  const float u = scaled - static_cast<float>(k);
  const Vec2& p0 = points_[k == 0 ? 0 : k - 1];
  const Vec2& p1 = points_[k];
  const Vec2& p2 = points_[k + 1];
  const Vec2& p3 = points_[std::min(k + 2, last)];
  // Hermite form with tangents s·(p2 - p0) and s·(p3 - p1), s = (1 - tension) / 2.
  const float s = (1.f - tension_) / 2.f;
  const float u2 = u * u, u3 = u2 * u;
  // h00 and h01 blend the two end points and add up to 1; h10 and h11 weigh the tangents. At u =
  // 0.5 they are 0.5, 0.5, 0.125 and -0.125.
  const float h00 = 2.f * u3 - 3.f * u2 + 1.f;
  const float h10 = u3 - 2.f * u2 + u;
  const float h01 = -2.f * u3 + 3.f * u2;
  const float h11 = u3 - u2;
  return p1 * h00 + (p2 - p0) * (s * h10) + p2 * h01 + (p3 - p1) * (s * h11);
}

void CardinalSplineTo::update(float t) {
  if (getTarget() != nullptr) getTarget()->setPosition(pointAt(t) + offset_);
}

CardinalSplineTo* CardinalSplineTo::clone() const {
  return CardinalSplineTo::create(getDuration(), points_, tension_);
}

CardinalSplineTo* CardinalSplineTo::reverse() const {
  std::vector<Vec2> reversed(points_.rbegin(), points_.rend());
  return CardinalSplineTo::create(getDuration(), reversed, tension_);
}

CardinalSplineBy* CardinalSplineBy::create(float duration, const std::vector<Vec2>& points,
                                           float tension) {
  auto* action = new CardinalSplineBy();
  return autoreleaseIfInitialised(action, action->initWithDuration(duration, points, tension));
}

void CardinalSplineBy::startWithTarget(Node* target) {
  // The base call must come first, because it resets offset_ to zero.
  CardinalSplineTo::startWithTarget(target);
  // Relative points: (0, 0) is the start position.
  offset_ = target->getPosition();
}

CardinalSplineBy* CardinalSplineBy::clone() const {
  return CardinalSplineBy::create(getDuration(), getPoints(), getTension());
}

CardinalSplineBy* CardinalSplineBy::reverse() const {
  // The same path walked backward, relative to where the reversed walk starts.
  const std::vector<Vec2>& points = getPoints();
  // Subtracting the old last point makes the new list begin at (0, 0). Points (0, 0), (10, 0),
  // (10, 20) become (0, 0), (0, -20), (-10, -20).
  std::vector<Vec2> reversed;
  reversed.reserve(points.size());
  for (auto it = points.rbegin(); it != points.rend(); ++it)
    reversed.push_back(*it - points.back());
  return CardinalSplineBy::create(getDuration(), reversed, getTension());
}

}  // namespace engine
