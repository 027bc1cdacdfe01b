// Joints as chipmunk constraints, with our units (degrees, clockwise) at the boundary.
#include "engine/physics/PhysicsJoint.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Chipmunk.h"

namespace engine {

using physics::detail::checkAnchor;
using physics::detail::checkNonNegative;
using physics::detail::checkPoint;
using physics::detail::checkReal;
using physics::detail::fromCp;
using physics::detail::fromCpAngle;
using physics::detail::kPi;
using physics::detail::toCp;
using physics::detail::toCpAngle;

namespace {

// Prefix of the refusals logged here, also handed to the shared argument checks, so the text names
// the joint base class whichever kind was being made.
constexpr const char* kOwner = "PhysicsJoint";

// Chipmunk measures a relative angle either way round depending on the constraint. For one that
// uses a.angle - b.angle (the rotary spring) or a.w - b.w (the motor), our clockwise B-minus-A
// angle is the same number of radians.
double relativeToCp(float degrees) { return degrees * kPi / 180.0; }
// Inverse of relativeToCp, used when reading values back. No sign flips: with A at 10 and B at 30
// degrees clockwise, ours is 30 - 10 = 20, and chipmunk's counter-clockwise a - b is -10 - (-30) =
// 20 too.
float relativeFromCp(double radians) { return static_cast<float>(radians * 180.0 / kPi); }

// Guards values the solver divides by, namely the gear ratio and the ratchet step. Negative values
// pass, since their sign carries a direction; -0.0 compares equal to 0 and is refused.
bool checkNonZero(const char* what, double value) {
  if (!checkReal(kOwner, what, value)) return false;
  if (value != 0.0) return true;
  log("%s: %s refused (0): must not be 0", kOwner, what);
  return false;
}

/// The world distance between two local anchors.
double anchorDistance(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA, const Vec2& anchorB) {
  // Uses the bodies' positions and angles at the moment of the call. Both pointers are
  // dereferenced, so a caller must have ruled out null first.
  return cpvdist(cpBodyLocalToWorld(a->getCpBody(), toCp(anchorA)),
                 cpBodyLocalToWorld(b->getCpBody(), toCp(anchorB)));
}

/// A pivot made from a world point has the point's distance from each body as its anchors.
bool pivotWithinReach(cpConstraint* pivot) {
  // Chipmunk turns the world point into a local anchor on each body, so the reach can only be
  // tested once the constraint exists. A body 2e6 points from the pivot gets an anchor of length
  // 2e6 and the joint is refused; exactly at the limit still passes.
  const double reach = physics::detail::kMaxAnchorDistance;
  if (cpvlength(cpPivotJointGetAnchorA(pivot)) <= reach &&
      cpvlength(cpPivotJointGetAnchorB(pivot)) <= reach) {
    return true;
  }
  log("%s: refused: the pivot lies more than 1e6 points from a body's centre", kOwner);
  return false;
}

/// Two-step construction for the joint kinds: `init` is the kind's init call on the new joint.
template <typename T, typename Init>
T* constructJoint(T* joint, Init init) {
  // init(joint) runs while the arguments are evaluated, so the helper receives the joint together
  // with the finished result of its init.
  return autoreleaseIfInitialised(joint, init(joint));
}

}  // namespace

// --- PhysicsJoint -------------------------------------------------------------------------------

PhysicsJoint::~PhysicsJoint() {
  // The world retains its joints, so a joint being destroyed is in no space.
  for (const Constraint& c : constraints_) cpConstraintFree(c.constraint);
  // A joint refused before initBodies stored its bodies has none to unregister from. Otherwise
  // each body must forget this joint now, or it would keep a pointer to freed memory.
  if (bodyA_ != nullptr) {
    bodyA_->removeJoint(this);
    bodyA_ = nullptr;
  }
  if (bodyB_ != nullptr) {
    bodyB_->removeJoint(this);
    bodyB_ = nullptr;
  }
}

// Each init calls this as the last of its checks, after the argument tests in a short-circuit
// chain, so a bad argument never registers the joint with a body. It must succeed before a
// constraint is made, because that needs both chipmunk bodies.
bool PhysicsJoint::initBodies(PhysicsBody* a, PhysicsBody* b) {
  if (a == nullptr || b == nullptr) {
    log("%s: refused: a joint needs two bodies", kOwner);
    return false;
  }
  if (a == b) {
    log("%s: refused: a joint needs two different bodies", kOwner);
    return false;
  }
  // Chipmunk also starts a constraint with unlimited force, so the stored value agrees with new
  // constraints without being applied to them.
  maxForce_ = std::numeric_limits<float>::infinity();
  bodyA_ = a;
  bodyB_ = b;
  // From here on the destructor undoes the registration, even when init goes on to fail, as it
  // does for a pivot out of reach.
  a->addJoint(this);
  b->addJoint(this);
  return true;
}

// Takes ownership of the constraint, which the destructor frees. It is not put in a space here;
// updateSpace does that. Order matters: the first constraint added is the one getConstraint(0)
// returns, and the pivot checks rely on it.
void PhysicsJoint::addConstraint(Kind kind, cpConstraint* constraint) {
  // Leads from a chipmunk constraint back to the joint that owns it.
  cpConstraintSetUserData(constraint, this);
  cpConstraintSetCollideBodies(constraint, collisionEnabled_ ? cpTrue : cpFalse);
  constraints_.push_back({constraint, kind});
}

// Disabling takes the constraints out of the space but keeps them with their settings, so enabling
// again restores the same joint. Without a world only the flag changes, and a later updateSpace
// reads it.
void PhysicsJoint::setEnable(bool enable) {
  if (enable == enabled_) return;
  enabled_ = enable;
  updateSpace();
}

// The flag is stored for constraints added later and pushed to those that exist. Chipmunk drops
// the collision of a pair if even one constraint between them forbids it, so the two constraints
// of a fixed joint have to agree.
void PhysicsJoint::setCollisionEnable(bool enable) {
  collisionEnabled_ = enable;
  for (const Constraint& c : constraints_) {
    cpConstraintSetCollideBodies(c.constraint, enable ? cpTrue : cpFalse);
  }
}

// A refused value leaves the old limit in place. The limit applies to each constraint by itself,
// so the pivot and the gear of a fixed joint may each use the full amount.
void PhysicsJoint::setMaxForce(float force) {
  // Unlimited is the default, so infinity is a valid value here.
  if (force != std::numeric_limits<float>::infinity() &&
      !checkNonNegative(kOwner, "max force", force)) {
    return;
  }
  maxForce_ = force;
  for (const Constraint& c : constraints_) cpConstraintSetMaxForce(c.constraint, force);
}

// The world holds a reference to its joints, so this call may release the last one; do not touch
// the joint after it.
void PhysicsJoint::removeFromWorld() {
  if (world_ != nullptr) world_->removeJoint(this);
}

// One responsive body is enough. With a static A and a dynamic B whose rotation is off, a Linear
// constraint can be solved but an Angular one cannot. Both bodies must be set, which holds once a
// constraint exists, as initBodies runs first.
bool PhysicsJoint::isSolvable(Kind kind) const {
  // Chipmunk divides by the bodies' summed inverse mass (or inverse moment, for angles); with
  // neither body able to move (or turn) that sum is 0 and the solver aborts or makes NaN.
  auto canRespond = [kind](const PhysicsBody* body) {
    return body->isDynamic() && (kind == Kind::Linear || body->isRotationEnabled());
  };
  return canRespond(bodyA_) || canRespond(bodyB_);
}

// Brings the space into line with the enabled flag and the bodies' present state. It has to run
// again whenever a body's dynamic or rotation setting changes, since the answer of isSolvable may
// change with it. Chipmunk does not allow adding or removing constraints in the middle of a step.
void PhysicsJoint::updateSpace() {
  if (world_ == nullptr) return;
  cpSpace* space = world_->getCpSpace();
  for (const Constraint& c : constraints_) {
    // Decided per constraint: a fixed joint can have its pivot in the space while its gear stays
    // out.
    const bool wanted = enabled_ && isSolvable(c.kind);
    // Asking chipmunk rather than keeping a flag makes repeated calls harmless to the space, which
    // asserts if a constraint is added twice or removed when absent.
    const bool present = cpConstraintGetSpace(c.constraint) == space;
    if (wanted && !present) cpSpaceAddConstraint(space, c.constraint);
    if (!wanted && present) cpSpaceRemoveConstraint(space, c.constraint);
  }
}

// Takes the space as an argument and ignores both world_ and the enabled flag, so it can clear the
// joint out of a given space whatever its state. Constraints updateSpace left out are skipped, as
// chipmunk asserts on removing them.
void PhysicsJoint::removeFromSpace(cpSpace* space) {
  for (const Constraint& c : constraints_) {
    if (cpConstraintGetSpace(c.constraint) == space) cpSpaceRemoveConstraint(space, c.constraint);
  }
}

// --- distance -----------------------------------------------------------------------------------

PhysicsJointDistance* PhysicsJointDistance::construct(PhysicsBody* a, PhysicsBody* b,
                                                      const Vec2& anchorA, const Vec2& anchorB) {
  return constructJoint(new PhysicsJointDistance(),
                        [&](PhysicsJointDistance* j) { return j->init(a, b, anchorA, anchorB); });
}

bool PhysicsJointDistance::init(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA,
                                const Vec2& anchorB) {
  if (!checkAnchor(kOwner, "anchor A", anchorA) || !checkAnchor(kOwner, "anchor B", anchorB) ||
      !initBodies(a, b)) {
    return false;
  }
  // The pin joint measures the distance between the two anchors as it is created and holds that,
  // so the bodies should be in place beforehand. Anchors 50 points apart now stay 50 apart until
  // setDistance.
  addConstraint(Kind::Linear,
                cpPinJointNew(a->getCpBody(), b->getCpBody(), toCp(anchorA), toCp(anchorB)));
  return true;
}

Vec2 PhysicsJointDistance::getAnchorA() const {
  return fromCp(cpPinJointGetAnchorA(getConstraint()));
}
Vec2 PhysicsJointDistance::getAnchorB() const {
  return fromCp(cpPinJointGetAnchorB(getConstraint()));
}
float PhysicsJointDistance::getDistance() const {
  return static_cast<float>(cpPinJointGetDist(getConstraint()));
}
// The bodies are not moved here; the solver pulls or pushes them to the new distance over the
// following steps.
void PhysicsJointDistance::setDistance(float distance) {
  if (checkNonNegative(kOwner, "distance", distance)) cpPinJointSetDist(getConstraint(), distance);
}

// --- fixed --------------------------------------------------------------------------------------

PhysicsJointFixed* PhysicsJointFixed::construct(PhysicsBody* a, PhysicsBody* b,
                                                const Vec2& anchor) {
  return constructJoint(new PhysicsJointFixed(),
                        [&](PhysicsJointFixed* j) { return j->init(a, b, anchor); });
}

// The anchor is a world position, so it gets the point check; its distance from each body is
// tested at the end, through the pivot.
bool PhysicsJointFixed::init(PhysicsBody* a, PhysicsBody* b, const Vec2& anchor) {
  if (!checkPoint(kOwner, "anchor", anchor) || !initBodies(a, b)) return false;
  // The pivot constraint keeps only local anchors, so the world point is stored separately.
  anchor_ = anchor;
  cpBody* ca = a->getCpBody();
  cpBody* cb = b->getCpBody();
  // A pin that also keeps the present relative angle: a gear of ratio 1 whose phase is it.
  addConstraint(Kind::Linear, cpPivotJointNew(ca, cb, toCp(anchor)));
  // Both angles are chipmunk's own, so nothing is converted. With A at 0.2 and B at 0.7 radians
  // the phase is 0.5, and b x 1 - a = 0.5 already holds, so the joint starts without a twist.
  addConstraint(Kind::Angular,
                cpGearJointNew(ca, cb, cpBodyGetAngle(cb) - cpBodyGetAngle(ca), 1.0));
  return pivotWithinReach(getConstraint(0));  // a refused joint frees what it made
}

// --- gear ---------------------------------------------------------------------------------------

PhysicsJointGear* PhysicsJointGear::construct(PhysicsBody* a, PhysicsBody* b, float phase,
                                              float ratio) {
  return constructJoint(new PhysicsJointGear(),
                        [&](PhysicsJointGear* j) { return j->init(a, b, phase, ratio); });
}

// The phase is in clockwise degrees and the ratio is a plain factor that needs no conversion. With
// phase 30 and ratio 2, A at 10 degrees puts B at 20, since 20 x 2 - 10 = 30.
bool PhysicsJointGear::init(PhysicsBody* a, PhysicsBody* b, float phase, float ratio) {
  // A ratio of 0 divides by zero inside the solver.
  if (!checkReal(kOwner, "phase", phase) || !checkNonZero("ratio", ratio) || !initBodies(a, b)) {
    return false;
  }
  // Chipmunk keeps b.angle x ratio - a.angle = phase counter-clockwise; both sides flip sign.
  addConstraint(Kind::Angular,
                cpGearJointNew(a->getCpBody(), b->getCpBody(), toCpAngle(phase), ratio));
  return true;
}

// Undoes both the sign flip and the radians, so it returns the value that was set, up to float
// rounding.
float PhysicsJointGear::getPhase() const {
  return fromCpAngle(cpGearJointGetPhase(getConstraint()));
}
void PhysicsJointGear::setPhase(float degrees) {
  if (checkReal(kOwner, "phase", degrees)) cpGearJointSetPhase(getConstraint(), toCpAngle(degrees));
}
float PhysicsJointGear::getRatio() const {
  return static_cast<float>(cpGearJointGetRatio(getConstraint()));
}
// Chipmunk stores the reciprocal along with the ratio, so a 0 must be stopped before it gets
// there.
void PhysicsJointGear::setRatio(float ratio) {
  if (checkNonZero("ratio", ratio)) cpGearJointSetRatio(getConstraint(), ratio);
}

// --- groove -------------------------------------------------------------------------------------

PhysicsJointGroove* PhysicsJointGroove::construct(PhysicsBody* a, PhysicsBody* b,
                                                  const Vec2& grooveA, const Vec2& grooveB,
                                                  const Vec2& anchorB) {
  return constructJoint(new PhysicsJointGroove(), [&](PhysicsJointGroove* j) {
    return j->init(a, b, grooveA, grooveB, anchorB);
  });
}

// Both groove ends are local to body A and the anchor is local to body B; the anchor slides along
// the segment between the ends, which moves and turns with A.
bool PhysicsJointGroove::init(PhysicsBody* a, PhysicsBody* b, const Vec2& grooveA,
                              const Vec2& grooveB, const Vec2& anchorB) {
  if (!checkAnchor(kOwner, "groove A", grooveA) || !checkAnchor(kOwner, "groove B", grooveB) ||
      !checkAnchor(kOwner, "anchor B", anchorB) || !initBodies(a, b)) {
    return false;
  }
  addConstraint(Kind::Linear, cpGrooveJointNew(a->getCpBody(), b->getCpBody(), toCp(grooveA),
                                               toCp(grooveB), toCp(anchorB)));
  return true;
}

Vec2 PhysicsJointGroove::getGrooveA() const {
  return fromCp(cpGrooveJointGetGrooveA(getConstraint()));
}
// Groove A and groove B are the two ends on body A, not one for each body. Moving the whole groove
// takes two calls, and a step run between them would use the new A end with the old B end.
void PhysicsJointGroove::setGrooveA(const Vec2& groove) {
  if (checkAnchor(kOwner, "groove A", groove))
    cpGrooveJointSetGrooveA(getConstraint(), toCp(groove));
}
Vec2 PhysicsJointGroove::getGrooveB() const {
  return fromCp(cpGrooveJointGetGrooveB(getConstraint()));
}
void PhysicsJointGroove::setGrooveB(const Vec2& groove) {
  if (checkAnchor(kOwner, "groove B", groove))
    cpGrooveJointSetGrooveB(getConstraint(), toCp(groove));
}
Vec2 PhysicsJointGroove::getAnchorB() const {
  return fromCp(cpGrooveJointGetAnchorB(getConstraint()));
}
void PhysicsJointGroove::setAnchorB(const Vec2& anchor) {
  if (checkAnchor(kOwner, "anchor B", anchor))
    cpGrooveJointSetAnchorB(getConstraint(), toCp(anchor));
}

// --- limit --------------------------------------------------------------------------------------

PhysicsJointLimit* PhysicsJointLimit::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA,
                                                const Vec2& anchorB, float min, float max) {
  return constructJoint(new PhysicsJointLimit(), [&](PhysicsJointLimit* j) {
    return j->init(a, b, anchorA, anchorB, min, max);
  });
}

// Takes the present anchor distance as the maximum and 0 as the minimum, so the joint acts like a
// taut rope: anchors 80 points apart may come closer but not part beyond 80.
PhysicsJointLimit* PhysicsJointLimit::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA,
                                                const Vec2& anchorB) {
  // Bad arguments are refused (and logged) by the full form.
  float distance = 0.f;
  // anchorDistance dereferences the bodies, so it is skipped for null ones. The 0 left in distance
  // is then never used, because the full form refuses the same arguments.
  if (a != nullptr && b != nullptr && physics::detail::isSane(anchorA) &&
      physics::detail::isSane(anchorB)) {
    distance = static_cast<float>(anchorDistance(a, b, anchorA, anchorB));
  }
  return construct(a, b, anchorA, anchorB, 0.f, distance);
}

bool PhysicsJointLimit::init(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA,
                             const Vec2& anchorB, float min, float max) {
  if (!checkAnchor(kOwner, "anchor A", anchorA) || !checkAnchor(kOwner, "anchor B", anchorB) ||
      !checkReal(kOwner, "min", min) || !checkReal(kOwner, "max", max) || !initBodies(a, b)) {
    return false;
  }
  // A slide joint applies no force while the anchor distance lies between min and max; it acts
  // only at the two ends.
  addConstraint(Kind::Linear, cpSlideJointNew(a->getCpBody(), b->getCpBody(), toCp(anchorA),
                                              toCp(anchorB), min, max));
  return true;
}

Vec2 PhysicsJointLimit::getAnchorA() const {
  return fromCp(cpSlideJointGetAnchorA(getConstraint()));
}
Vec2 PhysicsJointLimit::getAnchorB() const {
  return fromCp(cpSlideJointGetAnchorB(getConstraint()));
}
float PhysicsJointLimit::getMin() const {
  return static_cast<float>(cpSlideJointGetMin(getConstraint()));
}
void PhysicsJointLimit::setMin(float min) {
  if (checkReal(kOwner, "min", min)) cpSlideJointSetMin(getConstraint(), min);
}
float PhysicsJointLimit::getMax() const {
  return static_cast<float>(cpSlideJointGetMax(getConstraint()));
}
// Lowering the maximum below the present distance makes the solver draw the anchors together over
// the next steps.
void PhysicsJointLimit::setMax(float max) {
  if (checkReal(kOwner, "max", max)) cpSlideJointSetMax(getConstraint(), max);
}

// --- motor --------------------------------------------------------------------------------------

PhysicsJointMotor* PhysicsJointMotor::construct(PhysicsBody* a, PhysicsBody* b, float rate) {
  return constructJoint(new PhysicsJointMotor(),
                        [&](PhysicsJointMotor* j) { return j->init(a, b, rate); });
}

// The rate is in degrees per second. A rate of 90 becomes about 1.571 radians per second with its
// sign kept, and B turns clockwise relative to A. The motor steers speed only and holds no
// particular angle; setMaxForce limits how hard it may push.
bool PhysicsJointMotor::init(PhysicsBody* a, PhysicsBody* b, float rate) {
  if (!checkReal(kOwner, "rate", rate) || !initBodies(a, b)) return false;
  // Chipmunk's motor drives a.w - b.w (counter-clockwise) to its rate: B minus A clockwise.
  addConstraint(Kind::Angular,
                cpSimpleMotorNew(a->getCpBody(), b->getCpBody(), relativeToCp(rate)));
  return true;
}

float PhysicsJointMotor::getRate() const {
  return relativeFromCp(cpSimpleMotorGetRate(getConstraint()));
}
void PhysicsJointMotor::setRate(float degreesPerSecond) {
  if (checkReal(kOwner, "rate", degreesPerSecond)) {
    cpSimpleMotorSetRate(getConstraint(), relativeToCp(degreesPerSecond));
  }
}

// --- pin ----------------------------------------------------------------------------------------

PhysicsJointPin* PhysicsJointPin::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& pivot) {
  // One world point for both bodies; the other form takes a local anchor on each.
  return constructJoint(new PhysicsJointPin(),
                        [&](PhysicsJointPin* j) { return j->initWithPivot(a, b, pivot); });
}

PhysicsJointPin* PhysicsJointPin::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA,
                                            const Vec2& anchorB) {
  return constructJoint(new PhysicsJointPin(), [&](PhysicsJointPin* j) {
    return j->initWithAnchors(a, b, anchorA, anchorB);
  });
}

// The two bodies are joined where they stand, as chipmunk derives both anchors from the same world
// point and they coincide from the start.
bool PhysicsJointPin::initWithPivot(PhysicsBody* a, PhysicsBody* b, const Vec2& pivot) {
  if (!checkPoint(kOwner, "pivot", pivot) || !initBodies(a, b)) return false;
  addConstraint(Kind::Linear, cpPivotJointNew(a->getCpBody(), b->getCpBody(), toCp(pivot)));
  // By now the joint is registered with its bodies and owns the pivot; on false, its destructor
  // undoes both.
  return pivotWithinReach(getConstraint(0));
}

// The anchors are local and checked up front, so no reach test is needed afterwards. If they do
// not meet in the world yet, the solver pulls the bodies until they do.
bool PhysicsJointPin::initWithAnchors(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA,
                                      const Vec2& anchorB) {
  if (!checkAnchor(kOwner, "anchor A", anchorA) || !checkAnchor(kOwner, "anchor B", anchorB) ||
      !initBodies(a, b)) {
    return false;
  }
  addConstraint(Kind::Linear,
                cpPivotJointNew2(a->getCpBody(), b->getCpBody(), toCp(anchorA), toCp(anchorB)));
  return true;
}

// For a joint made from a world pivot these are derived values: with A unrotated at (100, 50) and
// a pivot at (120, 50), anchor A reads (20, 0).
Vec2 PhysicsJointPin::getAnchorA() const { return fromCp(cpPivotJointGetAnchorA(getConstraint())); }
Vec2 PhysicsJointPin::getAnchorB() const { return fromCp(cpPivotJointGetAnchorB(getConstraint())); }

// --- ratchet ------------------------------------------------------------------------------------

PhysicsJointRatchet* PhysicsJointRatchet::construct(PhysicsBody* a, PhysicsBody* b, float phase,
                                                    float ratchet) {
  return constructJoint(new PhysicsJointRatchet(),
                        [&](PhysicsJointRatchet* j) { return j->init(a, b, phase, ratchet); });
}

// The sign of the ratchet picks the direction B may turn relative to A. With phase 0 and ratchet
// 45, B turns clockwise freely; after 100 degrees chipmunk computes floor(-100 / -45) x -45 = -90,
// so B is held from falling back below 90.
bool PhysicsJointRatchet::init(PhysicsBody* a, PhysicsBody* b, float phase, float ratchet) {
  // The solver divides by the ratchet step.
  if (!checkReal(kOwner, "phase", phase) || !checkNonZero("ratchet", ratchet) ||
      !initBodies(a, b)) {
    return false;
  }
  // Chipmunk's ratchet works on b.angle - a.angle: every angle flips sign.
  addConstraint(Kind::Angular, cpRatchetJointNew(a->getCpBody(), b->getCpBody(), toCpAngle(phase),
                                                 toCpAngle(ratchet)));
  return true;
}

float PhysicsJointRatchet::getPhase() const {
  return fromCpAngle(cpRatchetJointGetPhase(getConstraint()));
}
// Shifts the stops: with phase 10 and ratchet 45 they lie at 10, 55, 100 and so on.
void PhysicsJointRatchet::setPhase(float degrees) {
  if (checkReal(kOwner, "phase", degrees))
    cpRatchetJointSetPhase(getConstraint(), toCpAngle(degrees));
}
float PhysicsJointRatchet::getRatchet() const {
  return fromCpAngle(cpRatchetJointGetRatchet(getConstraint()));
}
// Changing the sign reverses the direction in which B may turn.
void PhysicsJointRatchet::setRatchet(float degrees) {
  if (checkNonZero("ratchet", degrees))
    cpRatchetJointSetRatchet(getConstraint(), toCpAngle(degrees));
}
// The stop now holding the bodies, not their actual relative angle. Until the first step it is the
// relative angle at the time the joint was made.
float PhysicsJointRatchet::getAngle() const {
  return fromCpAngle(cpRatchetJointGetAngle(getConstraint()));
}
// Zero is a valid stop, so only checkReal applies. The value lasts only while the bodies are
// behind it; once they are past it, the next step replaces it with the last stop they passed.
void PhysicsJointRatchet::setAngle(float degrees) {
  if (checkReal(kOwner, "angle", degrees))
    cpRatchetJointSetAngle(getConstraint(), toCpAngle(degrees));
}

// --- rotary limit -------------------------------------------------------------------------------

PhysicsJointRotaryLimit* PhysicsJointRotaryLimit::construct(PhysicsBody* a, PhysicsBody* b,
                                                            float min, float max) {
  return constructJoint(new PhysicsJointRotaryLimit(),
                        [&](PhysicsJointRotaryLimit* j) { return j->init(a, b, min, max); });
}

// A range of 0 to 0 brings both bodies to the same angle, whereas a fixed joint keeps the
// difference they had when joined.
PhysicsJointRotaryLimit* PhysicsJointRotaryLimit::construct(PhysicsBody* a, PhysicsBody* b) {
  return construct(a, b, 0.f, 0.f);
}

bool PhysicsJointRotaryLimit::init(PhysicsBody* a, PhysicsBody* b, float min, float max) {
  if (!checkReal(kOwner, "min", min) || !checkReal(kOwner, "max", max) || !initBodies(a, b)) {
    return false;
  }
  // Kept in our units because each of our limits feeds the opposite limit in chipmunk.
  min_ = min;
  max_ = max;
  // The zeros only fill the arguments; applyLimits sets the real range and needs the constraint to
  // exist already.
  addConstraint(Kind::Angular, cpRotaryLimitJointNew(a->getCpBody(), b->getCpBody(), 0.0, 0.0));
  applyLimits();
  return true;
}

// A refused value changes neither the stored limit nor the constraint. Our minimum ends up as
// chipmunk's maximum, so the change goes through applyLimits.
void PhysicsJointRotaryLimit::setMin(float degrees) {
  if (!checkReal(kOwner, "min", degrees)) return;
  min_ = degrees;
  applyLimits();
}

void PhysicsJointRotaryLimit::setMax(float degrees) {
  if (!checkReal(kOwner, "max", degrees)) return;
  max_ = degrees;
  applyLimits();
}

void PhysicsJointRotaryLimit::applyLimits() {
  // Chipmunk limits b.angle - a.angle counter-clockwise: our range [min, max] flips to
  // [-max, -min] there.
  cpRotaryLimitJointSetMin(getConstraint(), toCpAngle(max_));
  // For min -30 and max 90 chipmunk gets -90 as its minimum and 30 as its maximum, both turned
  // into radians.
  cpRotaryLimitJointSetMax(getConstraint(), toCpAngle(min_));
}

// --- rotary spring ------------------------------------------------------------------------------

PhysicsJointRotarySpring* PhysicsJointRotarySpring::construct(PhysicsBody* a, PhysicsBody* b,
                                                              float stiffness, float damping) {
  return constructJoint(new PhysicsJointRotarySpring(), [&](PhysicsJointRotarySpring* j) {
    return j->init(a, b, stiffness, damping);
  });
}

// Zero is accepted for both: no stiffness leaves only the damping, and no damping lets the bodies
// swing.
bool PhysicsJointRotarySpring::init(PhysicsBody* a, PhysicsBody* b, float stiffness,
                                    float damping) {
  if (!checkNonNegative(kOwner, "stiffness", stiffness) ||
      !checkNonNegative(kOwner, "damping", damping) || !initBodies(a, b)) {
    return false;
  }
  // The rest angle below comes from these bodies' present angles: A at 0.5 and B at 0.2 radians
  // give 0.3, so the spring exerts no torque until one of them turns.
  cpBody* ca = a->getCpBody();
  cpBody* cb = b->getCpBody();
  // Chipmunk's spring measures a.angle - b.angle; starting at the present value leaves it relaxed.
  addConstraint(
      Kind::Angular,
      cpDampedRotarySpringNew(ca, cb, cpBodyGetAngle(ca) - cpBodyGetAngle(cb), stiffness, damping));
  return true;
}

// Right after creation this is the clockwise angle from A to B at that moment, such as 20 for
// bodies at 10 and 30 degrees.
float PhysicsJointRotarySpring::getRestAngle() const {
  return relativeFromCp(cpDampedRotarySpringGetRestAngle(getConstraint()));
}
// Uses relativeToCp rather than toCpAngle, since this spring measures A minus B and a sign flip
// would turn the bodies the wrong way.
void PhysicsJointRotarySpring::setRestAngle(float degrees) {
  if (checkReal(kOwner, "rest angle", degrees)) {
    cpDampedRotarySpringSetRestAngle(getConstraint(), relativeToCp(degrees));
  }
}
float PhysicsJointRotarySpring::getStiffness() const {
  return static_cast<float>(cpDampedRotarySpringGetStiffness(getConstraint()));
}
void PhysicsJointRotarySpring::setStiffness(float stiffness) {
  if (checkNonNegative(kOwner, "stiffness", stiffness)) {
    cpDampedRotarySpringSetStiffness(getConstraint(), stiffness);
  }
}
float PhysicsJointRotarySpring::getDamping() const {
  return static_cast<float>(cpDampedRotarySpringGetDamping(getConstraint()));
}
void PhysicsJointRotarySpring::setDamping(float damping) {
  if (checkNonNegative(kOwner, "damping", damping)) {
    cpDampedRotarySpringSetDamping(getConstraint(), damping);
  }
}

// --- spring -------------------------------------------------------------------------------------

PhysicsJointSpring* PhysicsJointSpring::construct(PhysicsBody* a, PhysicsBody* b,
                                                  const Vec2& anchorA, const Vec2& anchorB,
                                                  float stiffness, float damping) {
  return constructJoint(new PhysicsJointSpring(), [&](PhysicsJointSpring* j) {
    return j->init(a, b, anchorA, anchorB, stiffness, damping);
  });
}

bool PhysicsJointSpring::init(PhysicsBody* a, PhysicsBody* b, const Vec2& anchorA,
                              const Vec2& anchorB, float stiffness, float damping) {
  if (!checkAnchor(kOwner, "anchor A", anchorA) || !checkAnchor(kOwner, "anchor B", anchorB) ||
      !checkNonNegative(kOwner, "stiffness", stiffness) ||
      !checkNonNegative(kOwner, "damping", damping) || !initBodies(a, b)) {
    return false;
  }
  // Must come after initBodies, which has ruled out null bodies. The present distance becomes the
  // rest length, so the spring starts relaxed.
  const double restLength = anchorDistance(a, b, anchorA, anchorB);
  addConstraint(Kind::Linear, cpDampedSpringNew(a->getCpBody(), b->getCpBody(), toCp(anchorA),
                                                toCp(anchorB), restLength, stiffness, damping));
  return true;
}

Vec2 PhysicsJointSpring::getAnchorA() const {
  return fromCp(cpDampedSpringGetAnchorA(getConstraint()));
}
// The rest length is not measured again. With a rest length of 100, an anchor moved so that the
// two are 120 apart leaves the spring stretched by 20 and pulling.
void PhysicsJointSpring::setAnchorA(const Vec2& anchor) {
  if (checkAnchor(kOwner, "anchor A", anchor))
    cpDampedSpringSetAnchorA(getConstraint(), toCp(anchor));
}
Vec2 PhysicsJointSpring::getAnchorB() const {
  return fromCp(cpDampedSpringGetAnchorB(getConstraint()));
}
void PhysicsJointSpring::setAnchorB(const Vec2& anchor) {
  if (checkAnchor(kOwner, "anchor B", anchor))
    cpDampedSpringSetAnchorB(getConstraint(), toCp(anchor));
}
float PhysicsJointSpring::getRestLength() const {
  return static_cast<float>(cpDampedSpringGetRestLength(getConstraint()));
}
// Zero is allowed and makes the spring pull the anchors together at any distance.
void PhysicsJointSpring::setRestLength(float length) {
  if (checkNonNegative(kOwner, "rest length", length)) {
    cpDampedSpringSetRestLength(getConstraint(), length);
  }
}
float PhysicsJointSpring::getStiffness() const {
  return static_cast<float>(cpDampedSpringGetStiffness(getConstraint()));
}
void PhysicsJointSpring::setStiffness(float stiffness) {
  if (checkNonNegative(kOwner, "stiffness", stiffness)) {
    cpDampedSpringSetStiffness(getConstraint(), stiffness);
  }
}
float PhysicsJointSpring::getDamping() const {
  return static_cast<float>(cpDampedSpringGetDamping(getConstraint()));
}
// Damping resists the speed at which the anchors approach or part, not their distance, so it does
// not change where the spring comes to rest.
void PhysicsJointSpring::setDamping(float damping) {
  if (checkNonNegative(kOwner, "damping", damping)) {
    cpDampedSpringSetDamping(getConstraint(), damping);
  }
}

}  // namespace engine
