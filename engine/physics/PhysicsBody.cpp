// Bodies: our mass model and motion settings over a chipmunk body, and the sync with the node.
#include "engine/physics/PhysicsBody.h"

// Direct access to a body's velocity from its integration callbacks, which run inside the step
// where chipmunk's setters must not be called.
#include <chipmunk/chipmunk_structs.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Chipmunk.h"
#include "engine/scene/Node.h"

namespace engine {

using physics::detail::checkNonNegative;
using physics::detail::checkPoint;
using physics::detail::checkPositive;
using physics::detail::checkReal;
using physics::detail::fromCp;
using physics::detail::fromCpAngle;
using physics::detail::kMaxMagnitude;
using physics::detail::kMinInertia;
using physics::detail::toCp;
using physics::detail::toCpAngle;

namespace {

// Owner name passed to the check helpers and put at the start of this file's own log lines, so
// that a refusal can be traced to this class.
constexpr const char* kOwner = "PhysicsBody";

// The bounds apply to what chipmunk is given, not to what the body stores: a stored mass or moment
// below kMinInertia or grown to infinity is brought back into range on its way to the solver.
double clampInertia(double value) {
  return std::clamp(value, kMinInertia, kMaxMagnitude);
}

/// Keeps a running sum of forces inside the range the solver handles.
double clampMagnitude(double value) {
  return std::clamp(value, -kMaxMagnitude, kMaxMagnitude);
}

/// Mass and moment follow one rule: the first addition replaces the default, and a total of 0
/// or less brings the default back.
void addToInertia(float& value, bool& isDefault, float added, float defaultValue) {
  // With the default mass of 1, a first addition of 5 gives 5 and not 6. Adding -5 then gives 0,
  // which restores 1 and the flag, so a next addition of 3 gives 3.
  if (isDefault) {
    value = 0.f;
    isDefault = false;
  }
  value += added;
  // Written as a negation so that a NaN total, which compares false with everything, also falls
  // back to the default.
  if (!(value > 0.f)) {
    value = defaultValue;
    isDefault = true;
  }
}

// Keeps the direction and shortens the length: (3, 4) has length 5, so a limit of 2.5 gives (1.5,
// 2). An infinite limit is never exceeded, and a zero vector returns before the division by its
// length.
cpVect limitLength(cpVect v, double limit) {
  const double length = cpvlength(v);
  return length > limit ? cpvmult(v, limit / length) : v;
}

/// The value, or 0 when it is not finite or beyond what the solver can carry.
double saneOrZero(double value) {
  return std::isfinite(value) && std::fabs(value) <= kMaxMagnitude ? value : 0.0;
}

/// Chipmunk aborts the process on a non-finite body state. A solver pushed past its range (a
/// spring stiffer than a light body can follow, say) can leave one in the velocities; it is
/// dropped, before positions are integrated and after each step: a stopped body is the lesser
/// harm.
void dropBrokenVelocity(cpBody* cp) {
  // Each component is judged by itself: a velocity of (infinity, 5) becomes (0, 5), so the part
  // that is still usable keeps the body moving.
  cp->v = cpv(saneOrZero(cp->v.x), saneOrZero(cp->v.y));
  cp->v_bias = cpv(saneOrZero(cp->v_bias.x), saneOrZero(cp->v_bias.y));
  cp->w = saneOrZero(cp->w);
  cp->w_bias = saneOrZero(cp->w_bias);
}

// Chipmunk's position callback, set in init. The cast relies on init having stored the PhysicsBody
// as the user data.
void integratePosition(cpBody* cp, cpFloat dt) {
  if (static_cast<const PhysicsBody*>(cpBodyGetUserData(cp))->isResting()) {
    // Whatever the solver gave a resting body this step is dropped: it stays where it is.
    cp->v = cp->v_bias = cpvzero;
    // Returning here skips cpBodyUpdatePosition, so neither position nor angle changes while the
    // body rests.
    cp->w = cp->w_bias = 0.0;
    return;
  }
  // This has to come before cpBodyUpdatePosition, which adds the velocities times dt to position
  // and angle: a non-finite velocity would spread into the position, where dropping it later no
  // longer helps.
  dropBrokenVelocity(cp);
  cpBodyUpdatePosition(cp, dt);
}

/// Chipmunk's velocity integration with our additions: the body's own constant force, gravity
/// only when enabled, per-body damping and speed limits.
void integrateVelocity(cpBody* cp, cpVect gravity, cpFloat damping, cpFloat dt) {
  const auto* body = static_cast<const PhysicsBody*>(cpBodyGetUserData(cp));
  // A resting body leaves before gravity and force are added, so it gathers no speed while it is
  // held and does not leap off when woken.
  if (cpBodyGetType(cp) != CP_BODY_TYPE_DYNAMIC || body->isResting()) return;
  const cpVect g = body->isGravityEnabled() ? gravity : cpvzero;
  const cpVect force = toCp(body->getForce());
  const double torque = -static_cast<double>(body->getTorque());  // ours is clockwise positive
  // Chipmunk passes its space damping already scaled to this step, so it is used as a plain
  // factor. The exponential makes the loss independent of the step length: a damping of 2 over
  // 1/60 s keeps about 0.967 of the speed, and two half steps keep the same.
  const double linearKeep = damping * std::exp(-body->getLinearDamping() * dt);
  const double angularKeep = damping * std::exp(-body->getAngularDamping() * dt);
  // Gravity is an acceleration and is not divided by the mass; the force is. With mass 2, force
  // (10, 0), gravity (0, -98) and dt 0.1, the velocity gains (0.5, -9.8).
  cpVect v = cpvadd(cpvmult(cp->v, linearKeep), cpvmult(cpvadd(g, cpvmult(force, cp->m_inv)), dt));
  // With rotation disabled the moment is infinite and i_inv is 0, so the torque adds nothing.
  double w = cp->w * angularKeep + torque * cp->i_inv * dt;
  v = limitLength(v, body->getVelocityLimit());
  // The limit is kept in degrees per second and chipmunk's w is in radians: 180 becomes pi. An
  // unlimited body has an infinite limit, and the clamp then changes nothing.
  const double wLimit =
      static_cast<double>(body->getAngularVelocityLimit()) * physics::detail::kPi / 180.0;
  w = std::clamp(w, -wLimit, wLimit);
  cp->v = cpv(saneOrZero(v.x), saneOrZero(v.y));
  cp->w = saneOrZero(w);
  // Chipmunk's own force and torque sums are cleared without having been used. The constant force
  // lives in the PhysicsBody and is read again each step, so clearing them does not end it.
  cp->f = cpvzero;
  cp->t = 0.0;
}

}  // namespace

// --- creation -----------------------------------------------------------------------------------

PhysicsBody* PhysicsBody::create() {
  auto* body = new PhysicsBody();
  return autoreleaseIfInitialised(body, body->init());
}

PhysicsBody* PhysicsBody::create(float mass) {
  return create(mass, kDefaultMoment);
}

PhysicsBody* PhysicsBody::create(float mass, float moment) {
  // Both values are checked before a body is made, so a refusal leaves nothing behind. A bad mass
  // ends the test at once, and the moment is then not checked.
  if (!checkPositive(kOwner, "mass", mass) || !checkPositive(kOwner, "moment", moment)) {
    return nullptr;
  }
  PhysicsBody* body = create();
  body->setMass(mass);
  body->setMoment(moment);
  return body;
}

// The kind is set before the shape is added. An edge body passes false for both steps, so its
// shape's mass and moment are not counted and the body keeps the defaults.
PhysicsBody* PhysicsBody::createWithShape(PhysicsShape* shape, bool dynamic) {
  if (shape == nullptr) return nullptr;  // the shape's create has logged why
  PhysicsBody* body = create();
  body->setDynamic(dynamic);
  body->addShape(shape, dynamic);
  return body;
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material,
                                       const Vec2& offset) {
  return createWithShape(PhysicsShapeCircle::create(radius, material, offset), true);
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material,
                                    const Vec2& offset) {
  return createWithShape(PhysicsShapeBox::create(size, material, offset), true);
}

PhysicsBody* PhysicsBody::createPolygon(const Vec2* points, int count,
                                        const PhysicsMaterial& material, const Vec2& offset) {
  return createWithShape(PhysicsShapePolygon::create(points, count, material, offset), true);
}

PhysicsBody* PhysicsBody::createEdgeSegment(const Vec2& a, const Vec2& b,
                                            const PhysicsMaterial& material, float border) {
  return createWithShape(PhysicsShapeEdgeSegment::create(a, b, material, border), false);
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material,
                                        float border, const Vec2& offset) {
  return createWithShape(PhysicsShapeEdgeBox::create(size, material, border, offset), false);
}

PhysicsBody* PhysicsBody::createEdgePolygon(const Vec2* points, int count,
                                            const PhysicsMaterial& material, float border) {
  return createWithShape(PhysicsShapeEdgePolygon::create(points, count, material, border), false);
}

PhysicsBody* PhysicsBody::createEdgeChain(const Vec2* points, int count,
                                          const PhysicsMaterial& material, float border) {
  return createWithShape(PhysicsShapeEdgeChain::create(points, count, material, border), false);
}

bool PhysicsBody::init() {
  // The new chipmunk body is dynamic with the default mass and moment, the same state the members
  // start in, so nothing has to be applied here.
  cpBody_ = cpBodyNew(kDefaultMass, kDefaultMoment);
  cpBodySetUserData(cpBody_, this);
  cpBodySetVelocityUpdateFunc(cpBody_, integrateVelocity);
  cpBodySetPositionUpdateFunc(cpBody_, integratePosition);
  return true;
}

PhysicsBody::~PhysicsBody() {
  // A world, a node and every joint hold a reference, so none of them can still point here.
  for (PhysicsShape* shape : shapes_) shape->detach();
  shapes_.clear();
  // Freed only after the shapes were detached, because attach gave each of them this chipmunk
  // body. The pointer is null when init never ran.
  if (cpBody_ != nullptr) cpBodyFree(cpBody_);
}

// --- shapes -------------------------------------------------------------------------------------

PhysicsShape* PhysicsBody::addShape(PhysicsShape* shape, bool addMassAndMoment) {
  if (shape == nullptr) {
    log("%s: addShape refused: no shape given", kOwner);
    return nullptr;
  }
  if (shape->getBody() != nullptr) {
    log("%s: addShape refused: the shape already belongs to a body", kOwner);
    return nullptr;
  }
  shapes_.pushBack(shape);
  shape->attach(this, cpBody_);
  // A filter set on the body covers its shapes; a shape keeps its own where the body has none.
  if (categoryBitmask_ != -1) shape->setCategoryBitmask(categoryBitmask_);
  // -1, like 0 for the contact mask and the group, counts as not set, even when a setter stored
  // it: a shape added later then keeps its own value.
  if (collisionBitmask_ != -1) shape->setCollisionBitmask(collisionBitmask_);
  if (contactTestBitmask_ != 0) shape->setContactTestBitmask(contactTestBitmask_);
  if (group_ != 0) shape->setGroup(group_);
  if (addMassAndMoment) {
    // The amounts are kept on the shape so that removeShape can take back what was added here,
    // whatever getMass would return by then.
    shape->addedMass_ = shape->getMass();
    shape->addedMoment_ = shape->getMoment();
    addMass(shape->addedMass_);
    addMoment(shape->addedMoment_);
  }
  // Outside a world the shape only waits in shapes_; attachToWorld puts it into the space later.
  if (world_ != nullptr) shape->addToSpace(world_->getCpSpace());
  return shape;
}

void PhysicsBody::removeShape(PhysicsShape* shape) {
  if (shape == nullptr || shape->getBody() != this) return;
  if (world_ != nullptr) shape->removeFromSpace(world_->getCpSpace());
  // Read before the shape is let go. The amounts are subtracted from the body's present values: if
  // a shape added 3 and setMass(10) came later, removing the shape leaves 7.
  const float mass = shape->addedMass_;
  const float moment = shape->addedMoment_;
  shape->detach();
  if (mass != 0.f) addMass(-mass);
  if (moment != 0.f) addMoment(-moment);
  // This comes last because it gives up the body's reference, which may destroy the shape.
  shapes_.eraseObject(shape);
}

void PhysicsBody::removeShape(int tag) {
  // An unknown tag gives null, which the pointer overload ignores.
  removeShape(getShape(tag));
}

// Takes the last shape until none is left, since erasing inside a range loop over shapes_ would
// invalidate its iterators. Each removal also takes back the mass and moment that shape added.
void PhysicsBody::removeAllShapes() {
  while (!shapes_.empty()) removeShape(shapes_.back());
}

PhysicsShape* PhysicsBody::getShape(int tag) const {
  for (PhysicsShape* shape : shapes_) {
    if (shape->getTag() == tag) return shape;
  }
  return nullptr;
}

// --- kind ---------------------------------------------------------------------------------------

void PhysicsBody::setDynamic(bool dynamic) {
  if (dynamic == dynamic_) return;
  // Stored before the mass is applied, because applyMassToChipmunk does nothing while dynamic_ is
  // false.
  dynamic_ = dynamic;
  cpBodySetType(cpBody_, dynamic ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_KINEMATIC);
  if (dynamic) {
    // Chipmunk recomputes the mass from its shapes here; ours is kept by this class.
    applyMassToChipmunk();
  }
  updateJoints();
}

void PhysicsBody::setRotationEnable(bool enable) {
  if (enable == rotationEnabled_) return;
  rotationEnabled_ = enable;
  // For a non-dynamic body only the flag is kept; it reaches chipmunk when setDynamic(true)
  // applies the mass and moment again.
  applyMomentToChipmunk();
  updateJoints();
}

void PhysicsBody::updateJoints() {
  for (PhysicsJoint* joint : joints_) joint->updateSpace();
}

void PhysicsBody::setGravityEnable(bool enable) {
  gravityEnabled_ = enable;
}

void PhysicsBody::setResting(bool rest) {
  // Only the flag changes. The velocity is dropped in the next position integration, so until then
  // getVelocity still returns the old one.
  resting_ = rest;
}

// --- mass ---------------------------------------------------------------------------------------

void PhysicsBody::setMass(float mass) {
  if (!checkPositive(kOwner, "mass", mass)) return;
  mass_ = mass;
  // The value now counts as chosen, so addMass adds to it: setMass(3) followed by addMass(2) gives
  // 5.
  massDefault_ = false;
  applyMassToChipmunk();
}

void PhysicsBody::addMass(float mass) {
  if (!checkReal(kOwner, "added mass", mass) || mass == 0.f) return;
  addToInertia(mass_, massDefault_, mass, kDefaultMass);
  applyMassToChipmunk();
}

void PhysicsBody::setMoment(float moment) {
  if (!checkPositive(kOwner, "moment", moment)) return;
  // Kept as given, also where the solver gets a larger moment from the floor, so getMoment returns
  // what was set.
  moment_ = moment;
  momentDefault_ = false;
  applyMomentToChipmunk();
}

void PhysicsBody::addMoment(float moment) {
  if (!checkReal(kOwner, "added moment", moment) || moment == 0.f) return;
  addToInertia(moment_, momentDefault_, moment, kDefaultMoment);
  applyMomentToChipmunk();
}

void PhysicsBody::applyMassToChipmunk() {
  // Chipmunk takes a mass for dynamic bodies only (it aborts otherwise).
  if (!dynamic_) return;
  cpBodySetMass(cpBody_, clampInertia(mass_));
  applyMomentToChipmunk();  // the moment's floor follows the mass
}

void PhysicsBody::applyMomentToChipmunk() {
  if (!dynamic_) return;
  // A mass of 50 gives a floor of 0.5: a moment of 0.2 reaches the solver as 0.5, while moment_
  // stays 0.2.
  const double floor = clampInertia(mass_) * physics::detail::kMinGyrationSquared;
  // An infinite moment has an inverse of 0, so no torque or off-centre hit can turn the body.
  cpBodySetMoment(cpBody_,
                  rotationEnabled_ ? clampInertia(std::max<double>(moment_, floor)) : INFINITY);
}

// --- motion -------------------------------------------------------------------------------------

bool PhysicsBody::acceptsMotion(const char* call) const {
  if (dynamic_) return true;
  log("%s: %s refused: the body is not dynamic", kOwner, call);
  return false;
}

Vec2 PhysicsBody::getPosition() const {
  return fromCp(cpBodyGetPosition(cpBody_));
}

void PhysicsBody::setPosition(const Vec2& position) {
  if (!checkPoint(kOwner, "position", position)) return;
  // The node is not touched here. A dynamic body carries the new position over in syncToNode;
  // syncFromNode overrides it only when the node was moved or a new sync was forced.
  cpBodySetPosition(cpBody_, toCp(position));
}

float PhysicsBody::getRotation() const {
  return fromCpAngle(cpBodyGetAngle(cpBody_));
}

void PhysicsBody::setRotation(float degrees) {
  if (!checkReal(kOwner, "rotation", degrees)) return;
  cpBodySetAngle(cpBody_, toCpAngle(degrees));
}

Vec2 PhysicsBody::getVelocity() const {
  return fromCp(cpBodyGetVelocity(cpBody_));
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
  if (!acceptsMotion("setVelocity")) return;
  if (!checkPoint(kOwner, "velocity", velocity)) return;
  cpBodySetVelocity(cpBody_, toCp(velocity));
  // Woken only after the checks, so a refused call leaves a resting body at rest. Were the flag to
  // stay set, integratePosition would drop the new velocity before it moved anything.
  resting_ = false;
}

float PhysicsBody::getAngularVelocity() const {
  return fromCpAngle(cpBodyGetAngularVelocity(cpBody_));
}

void PhysicsBody::setAngularVelocity(float degreesPerSecond) {
  if (!acceptsMotion("setAngularVelocity")) return;
  if (!checkReal(kOwner, "angular velocity", degreesPerSecond)) return;
  cpBodySetAngularVelocity(cpBody_, toCpAngle(degreesPerSecond));
  resting_ = false;
}

void PhysicsBody::setVelocityLimit(float limit) {
  // Takes effect at the next velocity integration; the present velocity is not cut here. A limit
  // of 0 shortens every velocity to zero there.
  if (checkNonNegative(kOwner, "velocity limit", limit)) velocityLimit_ = limit;
}

void PhysicsBody::setAngularVelocityLimit(float limit) {
  if (checkNonNegative(kOwner, "angular velocity limit", limit)) angularVelocityLimit_ = limit;
}

void PhysicsBody::setLinearDamping(float damping) {
  if (checkNonNegative(kOwner, "linear damping", damping)) linearDamping_ = damping;
}

void PhysicsBody::setAngularDamping(float damping) {
  if (checkNonNegative(kOwner, "angular damping", damping)) angularDamping_ = damping;
}

// There is no check for a dynamic body here, unlike in applyImpulse: on a non-dynamic body the
// sums are kept and begin to act once it becomes dynamic.
void PhysicsBody::applyForce(const Vec2& force, const Vec2& offset) {
  if (!checkPoint(kOwner, "force", force) || !checkPoint(kOwner, "force offset", offset)) return;
  // Summed in double and clamped before the cast, so repeated calls cannot push the float past the
  // solver's range.
  force_ = Vec2(static_cast<float>(clampMagnitude(double(force_.x) + force.x)),
                static_cast<float>(clampMagnitude(double(force_.y) + force.y)));
  // cross(arm, force) turns counter-clockwise when positive; our torque is clockwise positive.
  const cpVect arm = cpvrotate(toCp(offset), cpBodyGetRotation(cpBody_));
  // At angle 0, an offset of (2, 0) and a force of (0, 3) have a cross product of 6, so the torque
  // drops by 6, a counter-clockwise turn. The arm is taken at the present angle, and the torque
  // stays the same when the body turns later.
  torque_ = static_cast<float>(clampMagnitude(torque_ - cpvcross(arm, toCp(force))));
  resting_ = false;
}

void PhysicsBody::resetForces() {
  // The speed already gained remains; only the push in later steps ends. A resting body is not
  // woken.
  force_ = Vec2::ZERO;
  torque_ = 0.f;
}

void PhysicsBody::applyTorque(float torque) {
  if (!checkReal(kOwner, "torque", torque)) return;
  torque_ = static_cast<float>(clampMagnitude(double(torque_) + torque));
  resting_ = false;
}

void PhysicsBody::applyImpulse(const Vec2& impulse, const Vec2& offset) {
  if (!acceptsMotion("applyImpulse")) return;
  if (!checkPoint(kOwner, "impulse", impulse) || !checkPoint(kOwner, "impulse offset", offset)) {
    return;
  }
  const cpVect arm = cpvrotate(toCp(offset), cpBodyGetRotation(cpBody_));
  // The offset turns with the body while the impulse keeps world axes, so chipmunk gets the point
  // in world space. On a mass of 2 an impulse of (10, 0) changes the velocity by (5, 0) at once,
  // and adds spin when its line misses the centre.
  const cpVect worldPoint = cpvadd(cpBodyGetPosition(cpBody_), arm);
  cpBodyApplyImpulseAtWorldPoint(cpBody_, toCp(impulse), worldPoint);
  resting_ = false;
}

// --- node and world -----------------------------------------------------------------------------

void PhysicsBody::setPositionOffset(const Vec2& offset) {
  if (!checkPoint(kOwner, "position offset", offset)) return;
  positionOffset_ = offset;
  // The node has not moved, so syncFromNode would return early and ignore the new offset; clearing
  // the flag forces it to place the body. Without a node the offset is only stored.
  nodeSynced_ = false;
  syncFromNode();
}

void PhysicsBody::setRotationOffset(float degrees) {
  if (!checkReal(kOwner, "rotation offset", degrees)) return;
  rotationOffset_ = degrees;
  nodeSynced_ = false;
  syncFromNode();
}

void PhysicsBody::setNode(Node* node) {
  if (node == node_) return;
  Node* previous = node_;
  // Cleared before the old node is told to let go: if that call comes back with setNode(nullptr),
  // it finds nothing to change and returns instead of recursing.
  node_ = nullptr;
  // A body moves one node: the node it leaves must not keep pointing at it.
  if (previous != nullptr && previous->getPhysicsBody() == this) previous->setPhysicsBody(nullptr);
  node_ = node;
  // The remembered values belong to the old node. A new node that happens to stand at the same
  // position must still place the body.
  nodeSynced_ = false;
  syncFromNode();
}

// Needs a node; syncFromNode checks for one first. With an unrotated, unscaled parent at (100, 0),
// a node at (10, 5) and an offset of (0, 2), the body's centre goes to (110, 7).
Vec2 PhysicsBody::positionForNode() const {
  const Node* parent = node_->getParent();
  const Vec2 world =
      parent != nullptr ? parent->convertToWorldSpace(node_->getPosition()) : node_->getPosition();
  return world + positionOffset_;
}

void PhysicsBody::syncFromNode() {
  if (node_ == nullptr) return;
  const Vec2& position = node_->getPosition();
  const float rotation = node_->getRotation();
  // The comparison uses the node's position within its parent, so moving only the parent does not
  // carry the body along. Exact equality works because syncToNode stores the values it read back
  // from the node.
  if (nodeSynced_ && position == syncedNodePosition_ && rotation == syncedNodeRotation_) return;
  const Vec2 target = positionForNode();
  if (physics::detail::isSane(target) && physics::detail::isSane(rotation + rotationOffset_)) {
    cpBodySetPosition(cpBody_, toCp(target));
    cpBodySetAngle(cpBody_, toCpAngle(rotation + rotationOffset_));
  }
  // Stored also when the target was refused, so a bad position is not tried again at each step but
  // only after the node changes.
  syncedNodePosition_ = position;
  syncedNodeRotation_ = rotation;
  nodeSynced_ = true;
}

void PhysicsBody::syncToNode() {
  if (node_ == nullptr || !dynamic_) return;
  // The reverse of positionForNode: a centre at (110, 7) with an offset of (0, 2) gives the world
  // point (110, 5), which is then converted into the parent's space.
  const Vec2 world = getPosition() - positionOffset_;
  const Node* parent = node_->getParent();
  // The setters below may run code that changes node_, so the pointer is kept to notice this and
  // to stop before writing to a node the body has left.
  Node* node = node_;
  node->setPosition(parent != nullptr ? parent->convertToNodeSpace(world) : world);
  if (node_ != node) return;  // a node subclass's setter detached the body
  node->setRotation(getRotation() - rotationOffset_);
  if (node_ != node) return;
  // Read back from the node, not taken from the values passed in, since a setter may store
  // something else. Otherwise the next syncFromNode would take the difference for a move by code
  // and reset the body.
  syncedNodePosition_ = node->getPosition();
  syncedNodeRotation_ = node->getRotation();
  nodeSynced_ = true;
}

void PhysicsBody::checkMotion() {
  dropBrokenVelocity(cpBody_);
}

void PhysicsBody::removeFromWorld() {
  // Nothing may use a member after this call, as the body may be gone.
  if (world_ != nullptr) world_->removeBody(this);
}

// Once world_ is set, addShape and removeShape change the space directly; the shapes gathered
// until now are added here.
void PhysicsBody::attachToWorld(PhysicsWorld* world) {
  world_ = world;
  cpSpace* space = world->getCpSpace();
  cpSpaceAddBody(space, cpBody_);
  for (PhysicsShape* shape : shapes_) shape->addToSpace(space);
}

// Needs a world. It undoes attachToWorld in reverse, shapes before body, and clears world_ last
// because the space comes from it.
void PhysicsBody::detachFromWorld() {
  cpSpace* space = world_->getCpSpace();
  for (PhysicsShape* shape : shapes_) shape->removeFromSpace(space);
  cpSpaceRemoveBody(space, cpBody_);
  world_ = nullptr;
}

void PhysicsBody::addJoint(PhysicsJoint* joint) {
  joints_.push_back(joint);
}

void PhysicsBody::removeJoint(PhysicsJoint* joint) {
  // Takes out every entry for the joint; one that is not in the list changes nothing.
  joints_.erase(std::remove(joints_.begin(), joints_.end(), joint), joints_.end());
}

// --- collision filter ---------------------------------------------------------------------------

void PhysicsBody::setCategoryBitmask(int bitmask) {
  categoryBitmask_ = bitmask;
  // Overwrites a mask that a shape was given by itself; to differ from the body, a shape has to be
  // set after this call.
  for (PhysicsShape* shape : shapes_) shape->setCategoryBitmask(bitmask);
}

void PhysicsBody::setCollisionBitmask(int bitmask) {
  collisionBitmask_ = bitmask;
  for (PhysicsShape* shape : shapes_) shape->setCollisionBitmask(bitmask);
}

void PhysicsBody::setContactTestBitmask(int bitmask) {
  contactTestBitmask_ = bitmask;
  for (PhysicsShape* shape : shapes_) shape->setContactTestBitmask(bitmask);
}

void PhysicsBody::setGroup(int group) {
  group_ = group;
  for (PhysicsShape* shape : shapes_) shape->setGroup(group);
}

}  // namespace engine
