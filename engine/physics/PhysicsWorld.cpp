// The world: chipmunk space set-up, the step with its node syncs, and body and joint membership.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/detail/Chipmunk.h"

namespace engine {

using physics::detail::checkNonNegative;
using physics::detail::checkPoint;
using physics::detail::toCp;

namespace {

constexpr const char* kOwner = "PhysicsWorld";

/// A moving dynamic body that touches a resting one wakes it.
void wakeIfHit(PhysicsBody* body, const PhysicsBody* other) {
  if (body->isResting() && other->isDynamic() && !other->isResting()) body->setResting(false);
}

/// Chipmunk asks before two shapes first touch; our collision filter answers. Only our own state
/// changes here: the space is locked during the step.
cpBool shouldCollide(cpArbiter* arbiter, cpSpace* /*space*/, cpDataPointer /*data*/) {
  cpShape* a = nullptr;
  cpShape* b = nullptr;
  cpArbiterGetShapes(arbiter, &a, &b);
  const auto* shapeA = static_cast<const PhysicsShape*>(cpShapeGetUserData(a));
  const auto* shapeB = static_cast<const PhysicsShape*>(cpShapeGetUserData(b));
  if (shapeA == nullptr || shapeB == nullptr) return cpTrue;
  if (!shapeA->collidesWith(*shapeB)) return cpFalse;
  wakeIfHit(shapeA->getBody(), shapeB->getBody());
  wakeIfHit(shapeB->getBody(), shapeA->getBody());
  return cpTrue;
}

}  // namespace

PhysicsWorld* PhysicsWorld::create(Node* owner) {
  auto* world = new PhysicsWorld();
  return autoreleaseIfInitialised(world, world->init(owner));
}

bool PhysicsWorld::init(Node* owner) {
  owner_ = owner;
  space_ = cpSpaceNew();
  cpSpaceSetUserData(space_, this);
  cpSpaceSetGravity(space_, toCp(gravity_));
  cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space_);
  handler->beginFunc = shouldCollide;
  return true;
}

PhysicsWorld::~PhysicsWorld() {
  removeAllJoints();
  removeAllBodies();
  cpSpaceFree(space_);
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
  if (!checkPoint(kOwner, "gravity", gravity)) return;
  gravity_ = gravity;
  cpSpaceSetGravity(space_, toCp(gravity));
}

void PhysicsWorld::setSpeed(float speed) {
  if (checkNonNegative(kOwner, "speed", speed)) speed_ = speed;
}

void PhysicsWorld::update(float seconds) {
  if (autoStep_) step(seconds);
}

void PhysicsWorld::step(float seconds) {
  const double total = static_cast<double>(seconds) * speed_;
  if (!(total > 0.0) || !std::isfinite(total)) return;
  // A node setter called from the sync below must not start a step inside this one.
  if (stepping_) return;
  stepping_ = true;
  // The tolerance keeps a frame of exactly kMaxSubstepSeconds (after float rounding) in one step.
  const double wanted = std::ceil(total / kMaxSubstepSeconds - 1e-4);
  const int substeps = std::clamp(static_cast<int>(wanted), 1, kMaxSubsteps);
  const double dt = total / substeps;

  // Node setters run below and may add or remove bodies: walk a retained snapshot.
  stepBodies_ = bodies_;
  for (PhysicsBody* body : stepBodies_) {
    if (body->getWorld() == this) body->syncFromNode();
  }
  for (int i = 0; i < substeps; ++i) {
    cpSpaceStep(space_, dt);
    for (PhysicsBody* body : bodies_) body->checkMotion();
  }
  for (PhysicsBody* body : stepBodies_) {
    if (body->getWorld() == this) body->syncToNode();
  }
  stepBodies_.clear();
  stepping_ = false;
}

// --- bodies -------------------------------------------------------------------------------------

bool PhysicsWorld::addBody(PhysicsBody* body) {
  if (body == nullptr) {
    log("%s: addBody refused: no body given", kOwner);
    return false;
  }
  if (body->getWorld() == this) return true;
  {
    const RefPtr<PhysicsBody> keepAlive(body);  // leaving the other world must not destroy it
    if (body->getWorld() != nullptr) body->getWorld()->removeBody(body);
    bodies_.pushBack(body);
  }
  body->attachToWorld(this);
  return true;
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
  if (body == nullptr || body->getWorld() != this) return;
  const std::vector<PhysicsJoint*> joints = body->getJoints();
  for (PhysicsJoint* joint : joints) removeJoint(joint);
  body->detachFromWorld();
  bodies_.eraseObject(body);
}

void PhysicsWorld::removeBody(int tag) { removeBody(getBody(tag)); }

void PhysicsWorld::removeAllBodies() {
  while (!bodies_.empty()) removeBody(bodies_.back());
}

PhysicsBody* PhysicsWorld::getBody(int tag) const {
  for (PhysicsBody* body : bodies_) {
    if (body->getTag() == tag) return body;
  }
  return nullptr;
}

// --- joints -------------------------------------------------------------------------------------

bool PhysicsWorld::addJoint(PhysicsJoint* joint) {
  if (joint == nullptr) {
    log("%s: addJoint refused: no joint given", kOwner);
    return false;
  }
  if (joint->getWorld() == this) return true;
  if (joint->getWorld() != nullptr) {
    log("%s: addJoint refused: the joint is in another world", kOwner);
    return false;
  }
  if (joint->getBodyA()->getWorld() != this || joint->getBodyB()->getWorld() != this) {
    log("%s: addJoint refused: both bodies must be in this world first", kOwner);
    return false;
  }
  joints_.pushBack(joint);
  joint->world_ = this;
  joint->updateSpace();
  return true;
}

void PhysicsWorld::removeJoint(PhysicsJoint* joint) {
  if (joint == nullptr || joint->getWorld() != this) return;
  joint->removeFromSpace(space_);
  joint->world_ = nullptr;
  joints_.eraseObject(joint);
}

void PhysicsWorld::removeAllJoints() {
  while (!joints_.empty()) removeJoint(joints_.back());
}

}  // namespace engine
