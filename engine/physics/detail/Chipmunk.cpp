// Value checks shared by the physics sources.
#include "engine/physics/detail/Chipmunk.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine::physics::detail {

namespace {

// Always returns false, so a check can end in `condition || refuse(...)`: the log line is written
// only when the condition fails, and the expression is the check's verdict either way.
bool refuse(const char* owner, const char* what, double value, const char* rule) {
  log("%s: %s refused (%g): %s", owner, what, value, rule);
  return false;
}

}  // namespace

bool checkReal(const char* owner, const char* what, double value) {
  return isSane(value) || refuse(owner, what, value, "must be a finite number within 1e12");
}

// x is tested first and ends the check, so a point that is bad on both axes logs one line, naming
// x.
bool checkPoint(const char* owner, const char* what, const Vec2& value) {
  if (!isSane(value.x))
    return refuse(owner, what, value.x, "x must be a finite number within 1e12");
  if (!isSane(value.y))
    return refuse(owner, what, value.y, "y must be a finite number within 1e12");
  return true;
}

bool checkNonNegative(const char* owner, const char* what, double value) {
  // Tested before the sign so that NaN is reported as not finite rather than as negative.
  if (!isSane(value)) return refuse(owner, what, value, "must be a finite number within 1e12");
  return value >= 0.0 || refuse(owner, what, value, "must not be negative");
}

bool checkPositive(const char* owner, const char* what, double value) {
  if (!isSane(value)) return refuse(owner, what, value, "must be a finite number within 1e12");
  return value > 0.0 || refuse(owner, what, value, "must be greater than 0");
}

bool checkAnchor(const char* owner, const char* what, const Vec2& value) {
  if (!checkPoint(owner, what, value)) return false;
  // Two coordinates can each pass and still lie too far out: (800000, 700000) is about 1063015
  // points away and is refused, with that distance in the log line.
  const double distance = std::hypot(static_cast<double>(value.x), static_cast<double>(value.y));
  return distance <= kMaxAnchorDistance ||
         refuse(owner, what, distance, "must lie within 1e6 points of its body");
}

}  // namespace engine::physics::detail
