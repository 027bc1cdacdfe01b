// What the physics sources share about chipmunk (internal to engine/physics): conversions between
// our units and chipmunk's, and the checks that keep values chipmunk would abort on out of it.
#pragma once

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "engine/base/Geometry.h"

namespace engine::physics::detail {

/// The largest magnitude accepted for any length, speed, force, mass or spring constant. Far
/// beyond any screen, and small enough that no product the solver forms overflows to infinity
/// (chipmunk aborts the process on a non-finite body state).
inline constexpr double kMaxMagnitude = 1e12;
/// Masses and moments handed to chipmunk never go below this, so that force / mass stays finite.
inline constexpr double kMinInertia = 1e-9;
/// A joint's anchors lie at most this far from their bodies' centres, and a body's moment is at
/// least its mass x kMinGyrationSquared (a radius of gyration of 0.1 point). Together they keep
/// mass x distance^2 / moment below 1e14, under the 1e15 where chipmunk's 2 x 2 constraint
/// solve loses its determinant to rounding and aborts the process.
inline constexpr double kMaxAnchorDistance = 1e6;
inline constexpr double kMinGyrationSquared = 1e-2;
inline constexpr double kPi = 3.14159265358979323846;

inline cpVect toCp(const Vec2& v) {
  return cpv(v.x, v.y);
}
inline Vec2 fromCp(cpVect v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

/// Our angles are degrees, clockwise positive like a node's rotation; chipmunk's are radians,
/// counter-clockwise positive.
inline double toCpAngle(float clockwiseDegrees) {
  return -clockwiseDegrees * kPi / 180.0;
}
inline float fromCpAngle(double radians) {
  return static_cast<float>(-radians * 180.0 / kPi);
}

[[nodiscard]] inline bool isSane(double value) {
  return std::isfinite(value) && std::fabs(value) <= kMaxMagnitude;
}
[[nodiscard]] inline bool isSane(const Vec2& v) {
  return isSane(v.x) && isSane(v.y);
}

/// Each check logs one line "<owner>: <what> refused (<value>): <rule>" and returns false when
/// the value breaks its rule; nothing is logged for a good value.
bool checkReal(const char* owner, const char* what, double value);
bool checkPoint(const char* owner, const char* what, const Vec2& value);
bool checkNonNegative(const char* owner, const char* what, double value);
bool checkPositive(const char* owner, const char* what, double value);
/// A joint anchor in its body's space: finite and within kMaxAnchorDistance of the centre.
bool checkAnchor(const char* owner, const char* what, const Vec2& value);

}  // namespace engine::physics::detail
