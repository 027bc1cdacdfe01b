// Physics joints: every kind keeps its settings, refuses bad ones, holds its bodies, and does what
// it says once the world steps (angles clockwise, B relative to A).
#include "engine/physics/PhysicsJoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// NaN compares false with everything, so a range check written as "value < 0" would let it pass;
// the refusal tests use this constant to prove that anchors, limits and rest lengths are checked
// for it as well.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Gives each test a fresh world without gravity, so a body moves only through a velocity or a
// joint the test itself sets up. Tests that need a load switch gravity on themselves.
class PhysicsJointTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    world_ = PhysicsWorld::create();
    // This reference is paired with the release in TearDown and keeps the world valid when a test
    // drains the autorelease pool.
    world_->retain();
    world_->setGravity(Vec2::ZERO);
  }
  void TearDown() override {
    // The world goes first, while the engine that the base fixture set up is still there.
    world_->release();
    EngineTest::TearDown();
  }

  /// A box body at `position` in the world; `dynamic` false pins it in place.
  PhysicsBody* body(const Vec2& position, bool dynamic = true) {
    PhysicsBody* b = PhysicsBody::createBox({10, 10}, {0.01f, 0, 0});  // mass 1, moment 200/12
    // A pinned body A stays at its place and angle, so B's position and rotation in the world can
    // be read directly as relative to A.
    b->setDynamic(dynamic);
    b->setPosition(position);
    world_->addBody(b);
    return b;
  }
  // Steps the world directly at a fixed 1/60 s, without running Director frames, so results don't
  // depend on real time. The count is rounded: 1 gives 60 steps, 6 gives 360.
  void seconds(float s) {
    const int frames = static_cast<int>(std::lround(s * 60));
    for (int i = 0; i < frames; ++i) world_->step(1.f / 60);
  }

  // Holds one reference from SetUp to TearDown; tests use it without retaining or releasing it.
  PhysicsWorld* world_ = nullptr;
};

// Measures between body positions, not anchors, so it equals a joint's length only where the joint
// holds the bodies at their own origins or, for a pin, where the pivot lies on one of them.
float distance(const PhysicsBody* a, const PhysicsBody* b) {
  return a->getPosition().distance(b->getPosition());
}

// --- settings -----------------------------------------------------------------------------------

TEST_F(PhysicsJointTest, EveryKindKeepsItsSettings) {
  // None of the joints in this test is added to the world and nothing steps, so the bodies stay
  // put and the values expected below follow from these two positions.
  PhysicsBody* a = body({0, 0});
  PhysicsBody* b = body({30, 40});  // 50 away (3-4-5)

  auto* distanceJoint = PhysicsJointDistance::construct(a, b, {0, 0}, {0, 5});
  ASSERT_NE(distanceJoint, nullptr);
  EXPECT_EQ(distanceJoint->getAnchorA(), Vec2(0, 0));
  EXPECT_EQ(distanceJoint->getAnchorB(), Vec2(0, 5));
  // Anchors are local to their body: B's (0, 5) lies at (30, 45) in the world, so the starting
  // length is the root of 900 + 2025, about 54.08, and not the 50 between the bodies.
  EXPECT_NEAR(distanceJoint->getDistance(), std::sqrt(30.f * 30 + 45 * 45), 1e-3);
  distanceJoint->setDistance(20);
  EXPECT_EQ(distanceJoint->getDistance(), 20.f);

  auto* fixed = PhysicsJointFixed::construct(a, b, {15, 20});
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->getAnchor(), Vec2(15, 20));

  auto* gear = PhysicsJointGear::construct(a, b, 30, 2);
  ASSERT_NE(gear, nullptr);
  EXPECT_NEAR(gear->getPhase(), 30.f, 1e-4);
  EXPECT_EQ(gear->getRatio(), 2.f);
  // A negative phase is valid, as is a ratio below 1; only the ratio 0 is refused, in the tests
  // further down.
  gear->setPhase(-10);
  gear->setRatio(0.5f);
  EXPECT_NEAR(gear->getPhase(), -10.f, 1e-4);
  EXPECT_EQ(gear->getRatio(), 0.5f);

  // Both groove ends are in A's local space and the last point is in B's. With A at the origin,
  // the local and world ends happen to coincide here.
  auto* groove = PhysicsJointGroove::construct(a, b, {-10, 0}, {10, 0}, {0, 5});
  ASSERT_NE(groove, nullptr);
  EXPECT_EQ(groove->getGrooveA(), Vec2(-10, 0));
  EXPECT_EQ(groove->getGrooveB(), Vec2(10, 0));
  EXPECT_EQ(groove->getAnchorB(), Vec2(0, 5));
  groove->setGrooveB({20, 0});
  groove->setAnchorB({1, 1});
  EXPECT_EQ(groove->getGrooveB(), Vec2(20, 0));
  EXPECT_EQ(groove->getAnchorB(), Vec2(1, 1));

  auto* limit = PhysicsJointLimit::construct(a, b, {1, 0}, {0, 1}, 10, 60);
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(limit->getAnchorA(), Vec2(1, 0));
  EXPECT_EQ(limit->getAnchorB(), Vec2(0, 1));
  EXPECT_EQ(limit->getMin(), 10.f);
  EXPECT_EQ(limit->getMax(), 60.f);
  // Without a range the joint takes 0 as its minimum and measures its maximum from the anchors at
  // construction.
  auto* reach = PhysicsJointLimit::construct(a, b, {0, 0}, {0, 0});
  EXPECT_EQ(reach->getMin(), 0.f);
  EXPECT_NEAR(reach->getMax(), 50.f, 1e-4);  // the present distance

  auto* motor = PhysicsJointMotor::construct(a, b, 90);
  ASSERT_NE(motor, nullptr);
  EXPECT_NEAR(motor->getRate(), 90.f, 1e-4);
  // The sign carries the direction: a negative rate turns B counter-clockwise relative to A.
  motor->setRate(-45);
  EXPECT_NEAR(motor->getRate(), -45.f, 1e-4);

  // Pinned at a world point: each body's local anchor is that point seen from it.
  auto* pin = PhysicsJointPin::construct(a, b, {15, 20});
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->getAnchorA(), Vec2(15, 20));
  // Neither body is rotated, so the conversion is a plain subtraction: (15, 20) - (30, 40) = (-15,
  // -20).
  EXPECT_EQ(pin->getAnchorB(), Vec2(-15, -20));
  // The form with two points takes them as local anchors unchanged. They need not meet in the
  // world: here they are (1, 2) and (33, 44).
  auto* pinAnchors = PhysicsJointPin::construct(a, b, {1, 2}, {3, 4});
  EXPECT_EQ(pinAnchors->getAnchorA(), Vec2(1, 2));
  EXPECT_EQ(pinAnchors->getAnchorB(), Vec2(3, 4));

  auto* ratchet = PhysicsJointRatchet::construct(a, b, 10, 45);
  ASSERT_NE(ratchet, nullptr);
  EXPECT_NEAR(ratchet->getPhase(), 10.f, 1e-4);
  EXPECT_NEAR(ratchet->getRatchet(), 45.f, 1e-4);
  EXPECT_NEAR(ratchet->getAngle(), 0.f, 1e-4);  // both bodies unrotated
  ratchet->setAngle(90);
  EXPECT_NEAR(ratchet->getAngle(), 90.f, 1e-4);

  auto* rotaryLimit = PhysicsJointRotaryLimit::construct(a, b, -30, 30);
  ASSERT_NE(rotaryLimit, nullptr);
  EXPECT_EQ(rotaryLimit->getMin(), -30.f);
  EXPECT_EQ(rotaryLimit->getMax(), 30.f);
  rotaryLimit->setMin(-10);
  rotaryLimit->setMax(20);
  EXPECT_EQ(rotaryLimit->getMin(), -10.f);
  EXPECT_EQ(rotaryLimit->getMax(), 20.f);
  // Leaving the range out gives 0 to 0, which allows no relative rotation.
  auto* locked = PhysicsJointRotaryLimit::construct(a, b);
  EXPECT_EQ(locked->getMin(), 0.f);
  EXPECT_EQ(locked->getMax(), 0.f);

  // Turned only now, because the pin anchors and the ratchet angle above are worked out for
  // unrotated bodies. The turn gives the spring below a rest angle that can be told apart from a
  // default of 0.
  b->setRotation(30);
  auto* rotarySpring = PhysicsJointRotarySpring::construct(a, b, 100, 5);
  ASSERT_NE(rotarySpring, nullptr);
  EXPECT_NEAR(rotarySpring->getRestAngle(), 30.f, 1e-4);  // B's rotation less A's
  EXPECT_EQ(rotarySpring->getStiffness(), 100.f);
  EXPECT_EQ(rotarySpring->getDamping(), 5.f);
  rotarySpring->setRestAngle(-15);
  EXPECT_NEAR(rotarySpring->getRestAngle(), -15.f, 1e-4);

  auto* spring = PhysicsJointSpring::construct(a, b, {0, 0}, {0, 0}, 20, 1);
  ASSERT_NE(spring, nullptr);
  // The rest length is not passed in; it comes from the distance between the anchors at
  // construction.
  EXPECT_NEAR(spring->getRestLength(), 50.f, 1e-4);
  EXPECT_EQ(spring->getStiffness(), 20.f);
  EXPECT_EQ(spring->getDamping(), 1.f);
  spring->setRestLength(25);
  spring->setAnchorA({2, 0});
  // Moving an anchor does not measure the rest length again: the 25 set before it stays.
  EXPECT_EQ(spring->getRestLength(), 25.f);
  EXPECT_EQ(spring->getAnchorA(), Vec2(2, 0));
  // A refused setting would leave a log line, so this also proves that the negative phase, rate,
  // limit and rest angle were accepted.
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PhysicsJointTest, CommonSettingsAndDefaults) {
  PhysicsBody* a = body({0, 0});
  PhysicsBody* b = body({10, 0});
  auto* joint = PhysicsJointPin::construct(a, b, {5, 0});
  EXPECT_EQ(joint->getBodyA(), a);
  EXPECT_EQ(joint->getBodyB(), b);
  // Constructing a joint ties it to its bodies but not to a world, even though both bodies are
  // already in one; addJoint does that.
  EXPECT_EQ(joint->getWorld(), nullptr);
  EXPECT_EQ(joint->getTag(), 0);
  EXPECT_TRUE(joint->isEnabled());
  EXPECT_TRUE(joint->isCollisionEnabled());
  EXPECT_EQ(joint->getMaxForce(), std::numeric_limits<float>::infinity());
  joint->setTag(8);
  joint->setCollisionEnable(false);
  joint->setMaxForce(500);
  EXPECT_EQ(joint->getTag(), 8);
  EXPECT_FALSE(joint->isCollisionEnabled());
  EXPECT_EQ(joint->getMaxForce(), 500.f);
  joint->setMaxForce(-1);
  // A refused value leaves the last good one in place and does not fall back to the infinite
  // default.
  EXPECT_EQ(joint->getMaxForce(), 500.f);
  EXPECT_EQ(logCount("PhysicsJoint: max force refused"), 1u);
  // Both bodies list the joint.
  ASSERT_EQ(a->getJoints().size(), 1u);
  // The listing happens at construction, before the joint is in a world. The size check comes
  // first because indexing an empty list would be undefined.
  EXPECT_EQ(a->getJoints()[0], joint);
  EXPECT_EQ(b->getJoints()[0], joint);
}

// --- refusals -----------------------------------------------------------------------------------

TEST_F(PhysicsJointTest, BadJointsAreRefusedWithOneLogLineAndTouchNoBody) {
  PhysicsBody* a = body({0, 0});
  PhysicsBody* b = body({10, 0});
  // Compared at the end: a construct that retained A and then failed on a later check would leave
  // this count too high.
  const unsigned countA = a->getReferenceCount();
  // Each case is a callable, so the joint is built inside the loop, right after the log is
  // cleared. The last case uses the limit form that measures its own maximum, so a null body has
  // to be refused before any distance is taken.
  const std::vector<std::pair<const char*, std::function<PhysicsJoint*()>>> cases = {
      {"no body A", [&] { return PhysicsJointPin::construct(nullptr, b, Vec2::ZERO); }},
      {"no body B", [&] { return PhysicsJointMotor::construct(a, nullptr, 10); }},
      {"the same body twice", [&] { return PhysicsJointDistance::construct(a, a, {}, {}); }},
      {"gear ratio 0", [&] { return PhysicsJointGear::construct(a, b, 0, 0); }},
      {"ratchet step 0", [&] { return PhysicsJointRatchet::construct(a, b, 0, 0); }},
      {"NaN anchor", [&] { return PhysicsJointSpring::construct(a, b, {kNaN, 0}, {}, 1, 1); }},
      {"negative stiffness", [&] { return PhysicsJointSpring::construct(a, b, {}, {}, -1, 1); }},
      {"negative damping", [&] { return PhysicsJointRotarySpring::construct(a, b, 1, -1); }},
      {"NaN limit", [&] { return PhysicsJointRotaryLimit::construct(a, b, kNaN, 1); }},
      {"infinite rate",
       [&] { return PhysicsJointMotor::construct(a, b, std::numeric_limits<float>::infinity()); }},
      {"no body for a reach limit",
       [&] { return PhysicsJointLimit::construct(nullptr, b, {}, {}); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    clearLog();
    EXPECT_EQ(make(), nullptr);
    // Exactly one line: a second one would mean that a refusal is reported twice, for instance by
    // a construct and by a setter it calls.
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("PhysicsJoint: "), std::string::npos) << logLines()[0];
  }
  EXPECT_TRUE(a->getJoints().empty());
  EXPECT_TRUE(b->getJoints().empty());
  EXPECT_EQ(a->getReferenceCount(), countA);
}

TEST_F(PhysicsJointTest, SettersRefuseBadValuesAndKeepTheOldOnes) {
  PhysicsBody* a = body({0, 0});
  PhysicsBody* b = body({10, 0});
  auto* gear = PhysicsJointGear::construct(a, b, 0, 3);
  auto* ratchet = PhysicsJointRatchet::construct(a, b, 0, 20);
  auto* spring = PhysicsJointSpring::construct(a, b, {}, {}, 5, 1);
  auto* distanceJoint = PhysicsJointDistance::construct(a, b, {}, {});
  gear->setRatio(0);
  ratchet->setRatchet(0);
  spring->setStiffness(-2);
  spring->setRestLength(kNaN);
  distanceJoint->setDistance(-5);
  // One line for each of the five refused calls above.
  EXPECT_EQ(logCount("PhysicsJoint: "), 5u);
  EXPECT_EQ(gear->getRatio(), 3.f);
  EXPECT_NEAR(ratchet->getRatchet(), 20.f, 1e-4);
  EXPECT_EQ(spring->getStiffness(), 5.f);
  // Still the 10 between the bodies, measured when the spring was built.
  EXPECT_NEAR(spring->getRestLength(), 10.f, 1e-4);
  EXPECT_NEAR(distanceJoint->getDistance(), 10.f, 1e-4);
}

TEST_F(PhysicsJointTest, AJointHoldsItsBodiesUntilItGoes) {
  // These bodies are created outside the world, so that no reference of its own enters the counts
  // below.
  PhysicsBody* a = PhysicsBody::create();
  PhysicsBody* b = PhysicsBody::create();
  a->retain();
  b->retain();
  const unsigned before = a->getReferenceCount();
  auto* joint = PhysicsJointMotor::construct(a, b, 10);
  EXPECT_EQ(a->getReferenceCount(), before + 1);
  EXPECT_EQ(b->getReferenceCount(), before + 1);
  AutoreleasePool::getInstance().clear();  // the joint goes; the bodies had extra references
  // Traced from before: the joint adds one, then the drained pool drops A's own pooled reference
  // and the joint's end drops the other, which gives before - 1. The test's retain is what keeps A
  // readable here.
  EXPECT_EQ(a->getReferenceCount(), before - 1);
  EXPECT_TRUE(a->getJoints().empty());
  EXPECT_TRUE(b->getJoints().empty());
  (void)joint;
  a->release();
  b->release();
}

// --- behaviour in a stepping world --------------------------------------------------------------

TEST_F(PhysicsJointTest, RotaryLimitKeepsTheRelativeRotationInItsRange) {
  // Spinning B at 200 degrees per second either way: it stops at the limit it reaches.
  for (const float spin : {200.f, -200.f}) {
    SCOPED_TRACE(spin);
    PhysicsBody* a = body({0, 0}, false);
    PhysicsBody* b = body({100, 0});
    ASSERT_TRUE(world_->addJoint(PhysicsJointRotaryLimit::construct(a, b, -30, 30)));
    // At 200 degrees per second B reaches 30 after 0.15 s; the rest of the second shows that it
    // stays there.
    b->setAngularVelocity(spin);
    seconds(1);
    EXPECT_NEAR(b->getRotation(), spin > 0 ? 30.f : -30.f, 1.5f);
    // Clears the world for the next round, which puts its boxes at the same places; leftovers
    // would overlap them.
    world_->removeAllBodies();
  }
}

TEST_F(PhysicsJointTest, MotorDrivesBClockwiseAtItsRate) {
  PhysicsBody* a = body({0, 0}, false);
  PhysicsBody* b = body({100, 0});
  world_->addJoint(PhysicsJointMotor::construct(a, b, 90));
  seconds(1);
  // 90 degrees per second from the first step's solve on; a step moves by the velocity it
  // starts with, so the first of the 60 steps adds nothing: 59/60 x 90 = 88.5.
  EXPECT_NEAR(b->getRotation(), 88.5f, 0.1f);
  EXPECT_NEAR(b->getAngularVelocity(), 90.f, 0.5f);
}

TEST_F(PhysicsJointTest, GearKeepsBTimesRatioMinusAAtThePhase) {
  PhysicsBody* a = body({0, 0});
  PhysicsBody* b = body({50, 0});
  b->setRotation(15);  // 2 x 15 - 0 = 30: the phase holds from the start
  world_->addJoint(PhysicsJointGear::construct(a, b, 30, 2));
  a->setAngularVelocity(120);
  seconds(1);
  // The relation checked next already holds at the start, so without this check the test would
  // also pass if nothing moved.
  EXPECT_GT(std::fabs(a->getRotation()), 10.f);  // they did turn
  // If A has turned to 40, for example, B must be at 35: 2 x 35 - 40 = 30.
  EXPECT_NEAR(2 * b->getRotation() - a->getRotation(), 30.f, 1.f);
}

TEST_F(PhysicsJointTest, RatchetTurnsFreelyClockwiseOnlyForAPositiveStep) {
  PhysicsBody* a = body({0, 0}, false);
  PhysicsBody* free = body({100, 0});
  world_->addJoint(PhysicsJointRatchet::construct(a, free, 0, 10));
  free->setAngularVelocity(90);
  seconds(1);
  // B has its speed before the first step, so it moves 1.5 degrees in each of 60 steps; the joint
  // takes nothing from it.
  EXPECT_NEAR(free->getRotation(), 90.f, 1.f);

  PhysicsBody* blocked = body({200, 0});
  world_->addJoint(PhysicsJointRatchet::construct(a, blocked, 0, 10));
  blocked->setAngularVelocity(-90);
  seconds(1);
  // Spun counter-clockwise it is stopped at the click it started on (free, it would be at -88.5);
  // the push back may leave it drifting a little the free way.
  EXPECT_GT(blocked->getRotation(), -2.f);
  // The upper bound is one ratchet step, so the rebound must not carry it as far as the next
  // click.
  EXPECT_LT(blocked->getRotation(), 10.f);
}

TEST_F(PhysicsJointTest, DistanceAndPinKeepTheirLengths) {
  world_->setGravity({0, -100});
  PhysicsBody* anchor = body({0, 0}, false);
  PhysicsBody* swinging = body({50, 0});
  PhysicsBody* pinned = body({-20, 0});
  world_->addJoint(PhysicsJointDistance::construct(anchor, swinging, {0, 0}, {0, 0}));
  // The pivot is the anchor body's own position, so the pinned body, 20 to the left, has to stay
  // 20 away from it.
  world_->addJoint(PhysicsJointPin::construct(anchor, pinned, {0, 0}));
  seconds(1);
  EXPECT_LT(swinging->getPosition().y, -5.f);           // it swung down...
  EXPECT_NEAR(distance(anchor, swinging), 50.f, 0.5f);  // ...on its 50-point rod
  EXPECT_LT(pinned->getPosition().y, -5.f);
  EXPECT_NEAR(distance(anchor, pinned), 20.f, 0.5f);
}

TEST_F(PhysicsJointTest, LimitStopsAtItsGreatestDistance) {
  PhysicsBody* a = body({0, 0}, false);
  PhysicsBody* b = body({30, 0});
  world_->addJoint(PhysicsJointLimit::construct(a, b, {0, 0}, {0, 0}, 10, 40));
  // B starts inside the range, 10 short of the maximum, and gets there in 0.1 s. Unchecked it
  // would be at 130 after the second.
  b->setVelocity({100, 0});
  seconds(1);
  EXPECT_NEAR(b->getPosition().x, 40.f, 0.5f);
}

TEST_F(PhysicsJointTest, GrooveKeepsBOnItsTrack) {
  world_->setGravity({0, -100});
  // A sits 100 above the track it carries, so the two boxes never touch.
  PhysicsBody* a = body({0, 100}, false);
  PhysicsBody* b = body({0, 0});
  // Seen from A at (0, 100), these ends lie at (-50, 0) and (50, 0) in the world, with B starting
  // midway.
  world_->addJoint(PhysicsJointGroove::construct(a, b, {-50, -100}, {50, -100}, {0, 0}));
  b->setVelocity({30, 0});
  seconds(1);
  EXPECT_NEAR(b->getPosition().x, 30.f, 1.f);
  EXPECT_NEAR(b->getPosition().y, 0.f, 0.5f);  // gravity cannot pull it off the groove
  // Two more seconds at 30 would take B to 90, well past the end at 50.
  seconds(2);
  EXPECT_NEAR(b->getPosition().x, 50.f, 0.5f);  // the groove's end
}

TEST_F(PhysicsJointTest, FixedJointHoldsPositionAndAngle) {
  world_->setGravity({0, -100});
  PhysicsBody* a = body({0, 0}, false);
  PhysicsBody* b = body({20, 0});
  world_->addJoint(PhysicsJointFixed::construct(a, b, {10, 0}));
  // The spin and gravity test both halves of the joint: without it B would turn about 90 degrees
  // and fall about 50 points in the second.
  b->setAngularVelocity(90);
  seconds(1);
  EXPECT_NEAR(b->getPosition().x, 20.f, 0.5f);
  EXPECT_NEAR(b->getPosition().y, 0.f, 0.5f);
  EXPECT_NEAR(b->getRotation(), 0.f, 1.f);
}

TEST_F(PhysicsJointTest, SpringsPullTowardsTheirRest) {
  PhysicsBody* a = body({0, 0}, false);
  PhysicsBody* b = body({100, 0});
  auto* spring = PhysicsJointSpring::construct(a, b, {0, 0}, {0, 0}, 50, 5);
  world_->addJoint(spring);
  // Built 100 apart, the spring starts at rest. Changing the rest length after addJoint shows that
  // the setting reaches a joint already in the world; the rotary spring below does the same with
  // its angle.
  spring->setRestLength(50);
  PhysicsBody* turning = body({0, 200});
  auto* rotary = PhysicsJointRotarySpring::construct(a, turning, 2000, 200);
  world_->addJoint(rotary);
  rotary->setRestAngle(45);
  // Long enough for the swing to die out: with mass 1 and damping 5 it shrinks by a factor of
  // e^-2.5 each second.
  seconds(6);
  EXPECT_NEAR(b->getPosition().x, 50.f, 1.f);
  EXPECT_NEAR(turning->getRotation(), 45.f, 1.f);
}

TEST_F(PhysicsJointTest, ADisabledJointDoesNotAct) {
  PhysicsBody* a = body({0, 0}, false);
  PhysicsBody* b = body({100, 0});
  auto* motor = PhysicsJointMotor::construct(a, b, 90);
  world_->addJoint(motor);
  motor->setEnable(false);
  seconds(1);
  // Compared exactly: without gravity or spin, even a single solve by the motor would show.
  EXPECT_EQ(b->getRotation(), 0.f);
  motor->setEnable(true);
  seconds(1);
  // The tolerance of 2 covers the step lost while the motor brings B up to speed, which leaves it
  // near 88.5.
  EXPECT_NEAR(b->getRotation(), 90.f, 2.f);
  motor->removeFromWorld();
  EXPECT_EQ(motor->getWorld(), nullptr);
  EXPECT_TRUE(world_->getAllJoints().empty());
}

}  // namespace
}  // namespace engine::testing
