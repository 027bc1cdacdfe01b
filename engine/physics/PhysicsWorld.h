// The physics world of a scene: a chipmunk space with its bodies and joints, stepped by the frame
// loop of the scene that owns it. Engine thread only.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

struct cpSpace;

namespace engine {

class Node;
class PhysicsBody;
class PhysicsJoint;

/// Holds (retains) the bodies and joints added to it. Each step first moves bodies to the nodes
/// that code has moved, then simulates, then writes dynamic bodies back to their nodes.
class PhysicsWorld : public Ref {
 public:
  /// What a drawing back end would draw for debugging (recorded; nothing draws headless).
  static constexpr int DEBUGDRAW_NONE = 0;
  static constexpr int DEBUGDRAW_SHAPE = 1;
  static constexpr int DEBUGDRAW_JOINT = 2;
  static constexpr int DEBUGDRAW_CONTACT = 4;
  static constexpr int DEBUGDRAW_ALL = DEBUGDRAW_SHAPE | DEBUGDRAW_JOINT | DEBUGDRAW_CONTACT;
  /// Points per second squared, downward.
  static constexpr Vec2 kDefaultGravity{0.f, -98.f};
  /// A step is split into sub-steps of at most this many seconds, for a stable solver...
  static constexpr float kMaxSubstepSeconds = 1.f / 60.f;
  /// ...but into no more than this many, so one long frame cannot stall the next ones.
  static constexpr int kMaxSubsteps = 8;

  /// An empty world belonging to `owner` (the scene that steps it; may be null). Never null.
  static PhysicsWorld* create(Node* owner = nullptr);

  /// The scene that owns and steps the world, or null.
  [[nodiscard]] Node* getScene() const { return owner_; }

  [[nodiscard]] const Vec2& getGravity() const { return gravity_; }
  /// Refused (log line) when not finite.
  void setGravity(const Vec2& gravity);
  /// Time scale of the simulation (default 1); refused when negative.
  [[nodiscard]] float getSpeed() const { return speed_; }
  void setSpeed(float speed);
  /// Whether the owner's frame loop steps the world (default true).
  [[nodiscard]] bool isAutoStep() const { return autoStep_; }
  void setAutoStep(bool autoStep) { autoStep_ = autoStep; }
  [[nodiscard]] int getDebugDrawMask() const { return debugDrawMask_; }
  void setDebugDrawMask(int mask) { debugDrawMask_ = mask; }

  /// Advances the simulation by `seconds` x speed. Nothing for 0, negative or non-finite time,
  /// nor when called from inside a step (by a node setter the step calls).
  void step(float seconds);
  /// The frame loop's step: step(seconds) when auto-stepping is on.
  void update(float seconds);

  // --- bodies ---------------------------------------------------------------------------------
  /// Adds and retains `body`; a body in another world moves here (without its joints). False with
  /// a log line for null.
  bool addBody(PhysicsBody* body);
  /// Removes the body and the joints attached to it; a body of another world is ignored.
  /// Warning: the body may be destroyed by this call.
  void removeBody(PhysicsBody* body);
  /// Removes the first body with `tag`; nothing when there is none.
  void removeBody(int tag);
  void removeAllBodies();
  [[nodiscard]] const Vector<PhysicsBody*>& getAllBodies() const { return bodies_; }
  /// The first body with `tag`, or null.
  [[nodiscard]] PhysicsBody* getBody(int tag) const;

  // --- joints ---------------------------------------------------------------------------------
  /// Adds and retains `joint`. False with a log line for null, a joint in another world, or a
  /// joint whose bodies are not both in this world.
  bool addJoint(PhysicsJoint* joint);
  /// Warning: the joint may be destroyed by this call.
  void removeJoint(PhysicsJoint* joint);
  void removeAllJoints();
  [[nodiscard]] const Vector<PhysicsJoint*>& getAllJoints() const { return joints_; }

  // --- for the engine -------------------------------------------------------------------------
  /// The owner is going away; the world no longer names it.
  void detachOwner() { owner_ = nullptr; }
  /// The chipmunk space (physics sources only).
  [[nodiscard]] cpSpace* getCpSpace() const { return space_; }

 protected:
  PhysicsWorld() = default;
  ~PhysicsWorld() override;

 private:
  bool init(Node* owner);

  cpSpace* space_ = nullptr;  // owned
  Node* owner_ = nullptr;     // not retained: the owner holds the world
  Vec2 gravity_ = kDefaultGravity;
  float speed_ = 1.f;
  bool autoStep_ = true;
  int debugDrawMask_ = DEBUGDRAW_NONE;
  Vector<PhysicsBody*> bodies_;
  Vector<PhysicsJoint*> joints_;
  Vector<PhysicsBody*> stepBodies_;  // per-step snapshot, reused so steps do not allocate
  bool stepping_ = false;
};

}  // namespace engine
