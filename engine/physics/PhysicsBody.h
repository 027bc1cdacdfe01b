// A rigid body of the physics world: mass, motion, shapes, and the node it moves. Engine thread.
#pragma once

#include <limits>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsShape.h"

struct cpBody;

namespace engine {

class Node;
class PhysicsJoint;
class PhysicsWorld;

/// A body holds its shapes (retained) and moves the node it is attached to
/// (Node::setPhysicsBody): while its world steps, a node moved by code carries the body with it,
/// and a dynamic body then writes its position and rotation back to the node.
///
/// Units: points, seconds, degrees. Positions are in the world's space (the physics scene's);
/// rotation is clockwise like a node's; angular velocity is degrees per second in the same sense.
///
/// Kinds: a dynamic body is moved by velocity, forces, gravity and collisions; a non-dynamic one
/// stays where its node puts it; gravity, damping and speed limits act on dynamic bodies only.
/// Mass and moment start at kDefaultMass and kDefaultMoment until set or added by shapes.
///
/// Refusals: every setter refuses a non-finite value (and the ones noted, out of their range)
/// with one log line and leaves the body unchanged, because the solver cannot recover from them.
class PhysicsBody : public Ref {
 public:
  static constexpr float kDefaultMass = 1.f;
  static constexpr float kDefaultMoment = 200.f;

  // --- creation (each returns an autoreleased body, or null with one log line) ----------------
  /// A dynamic body without shapes.
  static PhysicsBody* create();
  static PhysicsBody* create(float mass);
  static PhysicsBody* create(float mass, float moment);
  /// A dynamic body with one solid shape, its mass and moment taken from the shape.
  static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = {},
                                   const Vec2& offset = Vec2::ZERO);
  static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = {},
                                const Vec2& offset = Vec2::ZERO);
  static PhysicsBody* createPolygon(const Vec2* points, int count,
                                    const PhysicsMaterial& material = {},
                                    const Vec2& offset = Vec2::ZERO);
  /// A non-dynamic body with one edge shape.
  static PhysicsBody* createEdgeSegment(const Vec2& a, const Vec2& b,
                                        const PhysicsMaterial& material = {}, float border = 1.f);
  static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = {},
                                    float border = 1.f, const Vec2& offset = Vec2::ZERO);
  static PhysicsBody* createEdgePolygon(const Vec2* points, int count,
                                        const PhysicsMaterial& material = {}, float border = 1.f);
  static PhysicsBody* createEdgeChain(const Vec2* points, int count,
                                      const PhysicsMaterial& material = {}, float border = 1.f);

  bool init();

  // --- shapes ---------------------------------------------------------------------------------
  /// Adds and retains `shape`; with `addMassAndMoment` the shape's mass and moment are added to
  /// the body's. Returns the shape, or null with a log line for null or a shape that already has
  /// a body.
  PhysicsShape* addShape(PhysicsShape* shape, bool addMassAndMoment = true);
  /// Removes the shape (taking back the mass and moment it added) and releases it; a shape of
  /// another body is ignored. The shape may be destroyed by the call.
  void removeShape(PhysicsShape* shape);
  /// Removes the first shape with `tag`; nothing when there is none.
  void removeShape(int tag);
  void removeAllShapes();
  [[nodiscard]] const Vector<PhysicsShape*>& getShapes() const { return shapes_; }
  [[nodiscard]] PhysicsShape* getFirstShape() const { return shapes_.front(); }
  /// The first shape with `tag`, or null.
  [[nodiscard]] PhysicsShape* getShape(int tag) const;

  // --- kind -----------------------------------------------------------------------------------
  [[nodiscard]] bool isDynamic() const { return dynamic_; }
  void setDynamic(bool dynamic);
  [[nodiscard]] bool isRotationEnabled() const { return rotationEnabled_; }
  /// A body that may not rotate keeps its angle whatever hits it.
  void setRotationEnable(bool enable);
  [[nodiscard]] bool isGravityEnabled() const { return gravityEnabled_; }
  void setGravityEnable(bool enable);
  /// A resting body is held still: gravity, joints and its own velocity do not move it. Setting
  /// a velocity, force, torque or impulse wakes it, and so does a moving dynamic body that
  /// touches it. Moving its node still places it.
  [[nodiscard]] bool isResting() const { return resting_; }
  void setResting(bool rest);
  /// Read and kept; it does not take the body out of the simulation.
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  /// Tag for lookup (PhysicsWorld::getBody); default 0.
  [[nodiscard]] int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  // --- mass -----------------------------------------------------------------------------------
  [[nodiscard]] float getMass() const { return mass_; }
  /// Refused unless greater than 0.
  void setMass(float mass);
  /// Adds to the mass (the first addition replaces the default); a result of 0 or less brings
  /// the default back.
  void addMass(float mass);
  [[nodiscard]] float getMoment() const { return moment_; }
  /// Refused unless greater than 0. The solver uses at least mass x 0.01 (a radius of gyration
  /// of 0.1 point), below which its constraint solve breaks down.
  void setMoment(float moment);
  void addMoment(float moment);

  // --- motion ---------------------------------------------------------------------------------
  /// The body's centre in world space.
  [[nodiscard]] Vec2 getPosition() const;
  void setPosition(const Vec2& position);
  /// Clockwise degrees.
  [[nodiscard]] float getRotation() const;
  void setRotation(float degrees);
  /// Points per second. Refused (log line) for a non-dynamic body, which stays where its node is.
  [[nodiscard]] Vec2 getVelocity() const;
  void setVelocity(const Vec2& velocity);
  /// Degrees per second, clockwise. Refused for a non-dynamic body.
  [[nodiscard]] float getAngularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  /// Highest speed (points per second, default unlimited); refused when negative.
  [[nodiscard]] float getVelocityLimit() const { return velocityLimit_; }
  void setVelocityLimit(float limit);
  /// Highest angular speed (degrees per second, default unlimited); refused when negative.
  [[nodiscard]] float getAngularVelocityLimit() const { return angularVelocityLimit_; }
  void setAngularVelocityLimit(float limit);
  /// Fraction of the speed lost per second as e^(-damping x seconds); 0 (default) keeps it.
  /// Refused when negative.
  [[nodiscard]] float getLinearDamping() const { return linearDamping_; }
  void setLinearDamping(float damping);
  [[nodiscard]] float getAngularDamping() const { return angularDamping_; }
  void setAngularDamping(float damping);
  /// Whether either damping is in effect.
  [[nodiscard]] bool isDamping() const { return linearDamping_ != 0.f || angularDamping_ != 0.f; }

  /// A constant force (world axes) at `offset` from the centre (body axes), kept until
  /// resetForces; an offset also adds the torque it causes.
  void applyForce(const Vec2& force, const Vec2& offset = Vec2::ZERO);
  void resetForces();
  /// The sum of the forces applied.
  [[nodiscard]] const Vec2& getForce() const { return force_; }
  /// The sum of the torques applied, clockwise positive like the rotation.
  [[nodiscard]] float getTorque() const { return torque_; }
  void applyTorque(float torque);
  /// A change of momentum (world axes) at `offset` from the centre (body axes), at once.
  void applyImpulse(const Vec2& impulse, const Vec2& offset = Vec2::ZERO);

  // --- node and world -------------------------------------------------------------------------
  /// Offset of the body's centre from its node's position (world space).
  [[nodiscard]] const Vec2& getPositionOffset() const { return positionOffset_; }
  void setPositionOffset(const Vec2& offset);
  /// Body rotation minus node rotation, degrees.
  [[nodiscard]] float getRotationOffset() const { return rotationOffset_; }
  void setRotationOffset(float degrees);

  /// The node this body moves, or null.
  [[nodiscard]] Node* getNode() const { return node_; }
  /// The world the body is in, or null.
  [[nodiscard]] PhysicsWorld* getWorld() const { return world_; }
  /// Joints attached to this body (held by their world).
  [[nodiscard]] const std::vector<PhysicsJoint*>& getJoints() const { return joints_; }
  /// Leaves the world, with the joints attached to it. Warning: this may destroy the body when
  /// only the world held it.
  void removeFromWorld();

  // --- collision filter (applied to every shape, current and later) ---------------------------
  [[nodiscard]] int getCategoryBitmask() const { return categoryBitmask_; }
  void setCategoryBitmask(int bitmask);
  [[nodiscard]] int getCollisionBitmask() const { return collisionBitmask_; }
  void setCollisionBitmask(int bitmask);
  [[nodiscard]] int getContactTestBitmask() const { return contactTestBitmask_; }
  void setContactTestBitmask(int bitmask);
  [[nodiscard]] int getGroup() const { return group_; }
  void setGroup(int group);

  // --- for the engine -------------------------------------------------------------------------
  /// Called by Node::setPhysicsBody and ~Node: the body follows `node` from now on (null:
  /// none). A previous node that still holds the body lets go of it.
  void setNode(Node* node);
  /// Moves the body to its node when code moved the node since the last sync (world step).
  void syncFromNode();
  /// Writes a dynamic body's position and rotation to its node (world step).
  void syncToNode();
  /// Drops a velocity the solver has made non-finite or too large (world step).
  void checkMotion();
  /// The chipmunk body (physics sources only).
  [[nodiscard]] cpBody* getCpBody() const { return cpBody_; }

 protected:
  PhysicsBody() = default;
  ~PhysicsBody() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsJoint;
  /// Creates a body holding `shape` (null refused), dynamic or not, taking the shape's mass.
  static PhysicsBody* createWithShape(PhysicsShape* shape, bool dynamic);
  void applyMassToChipmunk();
  void applyMomentToChipmunk();
  void attachToWorld(PhysicsWorld* world);  // called by PhysicsWorld::addBody
  void detachFromWorld();                   // called by PhysicsWorld on removal
  void addJoint(PhysicsJoint* joint);
  void removeJoint(PhysicsJoint* joint);
  /// The body's kind changed: its joints re-check whether they can act.
  void updateJoints();
  /// False with a log line naming `call` for a non-dynamic body, which velocity cannot move.
  [[nodiscard]] bool acceptsMotion(const char* call) const;
  /// Where the body's centre goes for its node's current position.
  [[nodiscard]] Vec2 positionForNode() const;

  cpBody* cpBody_ = nullptr;  // owned
  Vector<PhysicsShape*> shapes_;
  std::vector<PhysicsJoint*> joints_;  // not retained: each joint retains this body
  Node* node_ = nullptr;               // not retained: the node retains its body
  PhysicsWorld* world_ = nullptr;      // not retained: the world retains its bodies
  int tag_ = 0;
  bool dynamic_ = true;
  bool rotationEnabled_ = true;
  bool gravityEnabled_ = true;
  bool enabled_ = true;
  bool resting_ = false;
  float mass_ = kDefaultMass;
  bool massDefault_ = true;  // mass_ is still the default: the first addMass replaces it
  float moment_ = kDefaultMoment;
  bool momentDefault_ = true;
  float velocityLimit_ = std::numeric_limits<float>::infinity();
  float angularVelocityLimit_ = std::numeric_limits<float>::infinity();
  float linearDamping_ = 0.f;
  float angularDamping_ = 0.f;
  Vec2 force_;
  float torque_ = 0.f;
  Vec2 positionOffset_;
  float rotationOffset_ = 0.f;
  int categoryBitmask_ = -1;
  int collisionBitmask_ = -1;
  int contactTestBitmask_ = 0;
  int group_ = 0;
  // The node's position and rotation at the last sync: a difference means code moved the node.
  Vec2 syncedNodePosition_;
  float syncedNodeRotation_ = 0.f;
  bool nodeSynced_ = false;
};

}  // namespace engine
