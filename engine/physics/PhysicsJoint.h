// Joints between two physics bodies: distance, fixed, gear, groove, limit, motor, pin, ratchet,
// rotary limit, rotary spring and spring. Engine thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

struct cpConstraint;
struct cpSpace;

namespace engine {

class PhysicsBody;
class PhysicsWorld;

/// A joint retains its two bodies and is held by the world it is added to
/// (PhysicsWorld::addJoint), which it leaves with either body. While neither body can respond
/// (both non-dynamic, or for the angular kinds neither a dynamic body free to rotate) the joint
/// stays in its world but does not act.
///
/// Each kind's construct() returns an autoreleased joint, or null with one log line for a missing
/// body, the same body twice, or a refused value. Setters refuse non-finite values (and the ones
/// noted) with one log line and change nothing.
///
/// Units: points, seconds, degrees. Anchors named "local" are in the body's own space (its centre
/// at the origin); "world" anchors are in the world's space at the time of construction. Every
/// anchor must lie within 1e6 points of its body's centre (farther ones are refused). Relative
/// angles are B's rotation minus A's, clockwise positive like a node's rotation.
class PhysicsJoint : public Ref {
 public:
  PhysicsJoint(const PhysicsJoint&) = delete;
  PhysicsJoint& operator=(const PhysicsJoint&) = delete;

  [[nodiscard]] PhysicsBody* getBodyA() const { return bodyA_; }
  [[nodiscard]] PhysicsBody* getBodyB() const { return bodyB_; }
  /// The world the joint is in, or null.
  [[nodiscard]] PhysicsWorld* getWorld() const { return world_; }
  /// Tag for lookup; default 0.
  [[nodiscard]] int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  /// A disabled joint stays in its world but does not act. Default enabled.
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  void setEnable(bool enable);
  /// Whether the two bodies still collide with each other. Default true.
  [[nodiscard]] bool isCollisionEnabled() const { return collisionEnabled_; }
  void setCollisionEnable(bool enable);
  /// The largest force the joint applies (default unlimited); refused when negative.
  [[nodiscard]] float getMaxForce() const { return maxForce_; }
  void setMaxForce(float force);
  /// Leaves the world. Warning: this may destroy the joint when only the world held it.
  void removeFromWorld();

 protected:
  PhysicsJoint() = default;
  ~PhysicsJoint() override;

  /// Checks the bodies (both given, not the same); false with a log line otherwise.
  bool initBodies(PhysicsBody* a, PhysicsBody* b);
  /// What a constraint acts on: positions (it needs a body that can move) or angles (a body
  /// that can turn).
  enum class Kind { Linear, Angular };
  /// Takes ownership of a chipmunk constraint between the joint's bodies.
  void addConstraint(Kind kind, cpConstraint* constraint);
  [[nodiscard]] cpConstraint* getConstraint(std::size_t index = 0) const {
    return constraints_[index].constraint;
  }

 private:
  friend class PhysicsWorld;
  friend class PhysicsBody;
  struct Constraint {
    cpConstraint* constraint = nullptr;  // owned
    Kind kind = Kind::Linear;
  };
  [[nodiscard]] bool isSolvable(Kind kind) const;
  /// Puts each constraint in the world's space while the joint is enabled and the constraint is
  /// solvable, and takes it out otherwise. Called when any of that changes.
  void updateSpace();
  void removeFromSpace(cpSpace* space);

  RefPtr<PhysicsBody> bodyA_;
  RefPtr<PhysicsBody> bodyB_;
  PhysicsWorld* world_ = nullptr;  // not retained: the world retains its joints
  int tag_ = 0;
  bool enabled_ = true;
  bool collisionEnabled_ = true;
  float maxForce_;  // unlimited; set in the source
  std::vector<Constraint> constraints_;
};

/// Keeps two local anchors at a fixed distance (at first, their distance at construction).
class PhysicsJointDistance : public PhysicsJoint {
 public:
  static PhysicsJointDistance* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA,
                                         const Vec2& anchorB);
  [[nodiscard]] Vec2 getAnchorA() const;
  [[nodiscard]] Vec2 getAnchorB() const;
  [[nodiscard]] float getDistance() const;
  /// Refused when negative.
  void setDistance(float distance);

 private:
  PhysicsJointDistance() = default;
  bool init(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB);
};

/// Holds the bodies together at a world anchor, at their present relative angle.
class PhysicsJointFixed : public PhysicsJoint {
 public:
  static PhysicsJointFixed* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchor);
  [[nodiscard]] const Vec2& getAnchor() const { return anchor_; }

 private:
  PhysicsJointFixed() = default;
  bool init(PhysicsBody* a, PhysicsBody* b, const Vec2& anchor);
  Vec2 anchor_;
};

/// Couples the rotations: B's rotation x ratio - A's rotation stays `phase` (degrees).
class PhysicsJointGear : public PhysicsJoint {
 public:
  /// `ratio` must not be 0.
  static PhysicsJointGear* construct(PhysicsBody* a, PhysicsBody* b, float phase, float ratio);
  [[nodiscard]] float getPhase() const;
  void setPhase(float degrees);
  [[nodiscard]] float getRatio() const;
  /// Refused when 0.
  void setRatio(float ratio);

 private:
  PhysicsJointGear() = default;
  bool init(PhysicsBody* a, PhysicsBody* b, float phase, float ratio);
};

/// B's local anchor slides along a groove from grooveA to grooveB, local to A.
class PhysicsJointGroove : public PhysicsJoint {
 public:
  static PhysicsJointGroove* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& grooveA,
                                       const Vec2& grooveB, const Vec2& anchorB);
  [[nodiscard]] Vec2 getGrooveA() const;
  void setGrooveA(const Vec2& groove);
  [[nodiscard]] Vec2 getGrooveB() const;
  void setGrooveB(const Vec2& groove);
  [[nodiscard]] Vec2 getAnchorB() const;
  void setAnchorB(const Vec2& anchor);

 private:
  PhysicsJointGroove() = default;
  bool init(PhysicsBody* a, PhysicsBody* b, const Vec2& grooveA, const Vec2& grooveB,
            const Vec2& anchorB);
};

/// Keeps two local anchors between a least and a greatest distance.
class PhysicsJointLimit : public PhysicsJoint {
 public:
  static PhysicsJointLimit* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA,
                                      const Vec2& anchorB, float min, float max);
  /// From 0 to the anchors' distance at construction.
  static PhysicsJointLimit* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA,
                                      const Vec2& anchorB);
  [[nodiscard]] Vec2 getAnchorA() const;
  [[nodiscard]] Vec2 getAnchorB() const;
  [[nodiscard]] float getMin() const;
  void setMin(float min);
  [[nodiscard]] float getMax() const;
  void setMax(float max);

 private:
  PhysicsJointLimit() = default;
  bool init(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB, float min,
            float max);
};

/// Drives the relative rotation at `rate` degrees per second.
class PhysicsJointMotor : public PhysicsJoint {
 public:
  static PhysicsJointMotor* construct(PhysicsBody* a, PhysicsBody* b, float rate);
  [[nodiscard]] float getRate() const;
  void setRate(float degreesPerSecond);

 private:
  PhysicsJointMotor() = default;
  bool init(PhysicsBody* a, PhysicsBody* b, float rate);
};

/// Pins the bodies together at a point, around which they may turn.
class PhysicsJointPin : public PhysicsJoint {
 public:
  /// At a world point.
  static PhysicsJointPin* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& pivot);
  /// At a local anchor of each body (the anchors are brought together).
  static PhysicsJointPin* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA,
                                    const Vec2& anchorB);
  [[nodiscard]] Vec2 getAnchorA() const;
  [[nodiscard]] Vec2 getAnchorB() const;

 private:
  PhysicsJointPin() = default;
  bool initWithPivot(PhysicsBody* a, PhysicsBody* b, const Vec2& pivot);
  bool initWithAnchors(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB);
};

/// A ratchet on the relative rotation: it clicks every `ratchet` degrees from `phase` and turns
/// freely clockwise for a positive step, counter-clockwise for a negative one.
class PhysicsJointRatchet : public PhysicsJoint {
 public:
  /// `ratchet` must not be 0.
  static PhysicsJointRatchet* construct(PhysicsBody* a, PhysicsBody* b, float phase, float ratchet);
  [[nodiscard]] float getPhase() const;
  void setPhase(float degrees);
  [[nodiscard]] float getRatchet() const;
  /// Refused when 0.
  void setRatchet(float degrees);
  /// The relative angle of the last click, degrees.
  [[nodiscard]] float getAngle() const;
  void setAngle(float degrees);

 private:
  PhysicsJointRatchet() = default;
  bool init(PhysicsBody* a, PhysicsBody* b, float phase, float ratchet);
};

/// Keeps the relative rotation between `min` and `max` degrees.
class PhysicsJointRotaryLimit : public PhysicsJoint {
 public:
  static PhysicsJointRotaryLimit* construct(PhysicsBody* a, PhysicsBody* b, float min, float max);
  /// Both limits 0: the relative rotation is held at 0.
  static PhysicsJointRotaryLimit* construct(PhysicsBody* a, PhysicsBody* b);
  [[nodiscard]] float getMin() const { return min_; }
  void setMin(float degrees);
  [[nodiscard]] float getMax() const { return max_; }
  void setMax(float degrees);

 private:
  PhysicsJointRotaryLimit() = default;
  bool init(PhysicsBody* a, PhysicsBody* b, float min, float max);
  void applyLimits();
  float min_ = 0.f;
  float max_ = 0.f;
};

/// An angular spring that pulls the relative rotation back to its rest angle (at first, the
/// relative angle at construction). Stiffness is torque per radian; stiffness and damping are
/// refused when negative.
class PhysicsJointRotarySpring : public PhysicsJoint {
 public:
  static PhysicsJointRotarySpring* construct(PhysicsBody* a, PhysicsBody* b, float stiffness,
                                             float damping);
  [[nodiscard]] float getRestAngle() const;
  void setRestAngle(float degrees);
  [[nodiscard]] float getStiffness() const;
  void setStiffness(float stiffness);
  [[nodiscard]] float getDamping() const;
  void setDamping(float damping);

 private:
  PhysicsJointRotarySpring() = default;
  bool init(PhysicsBody* a, PhysicsBody* b, float stiffness, float damping);
};

/// A spring between two local anchors with a rest length (at first, their distance at
/// construction). Stiffness and damping are refused when negative.
class PhysicsJointSpring : public PhysicsJoint {
 public:
  static PhysicsJointSpring* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA,
                                       const Vec2& anchorB, float stiffness, float damping);
  [[nodiscard]] Vec2 getAnchorA() const;
  void setAnchorA(const Vec2& anchor);
  [[nodiscard]] Vec2 getAnchorB() const;
  void setAnchorB(const Vec2& anchor);
  [[nodiscard]] float getRestLength() const;
  /// Refused when negative.
  void setRestLength(float length);
  [[nodiscard]] float getStiffness() const;
  void setStiffness(float stiffness);
  [[nodiscard]] float getDamping() const;
  void setDamping(float damping);

 private:
  PhysicsJointSpring() = default;
  bool init(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB,
            float stiffness, float damping);
};

}  // namespace engine
