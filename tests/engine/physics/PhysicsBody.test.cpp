// Physics bodies: defaults, shaped creation, the mass model, refusals, filters on shapes, and the
// body's tie to its node (retained by the node, placed at the node's world position).
#include "engine/physics/PhysicsBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Covers PhysicsBody from creation to its tie with a node, almost wholly without a world, so
// values can be checked straight after each call with no simulation step between. Shapes feed
// their mass and moment into the body, and filters set on the body flow back to its shapes. Bad
// arguments leave the state as it was and write one log line. The last tests follow ownership: the
// node retains the body, the body retains its shapes, and the pointers back are cleared when the
// tie ends.
constexpr float kPi = 3.14159265f;
// NaN makes every ordered comparison false, so a check such as value < 0 alone would let it
// through. That is why it gets cases of its own beside the negative values.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

using PhysicsBodyTest = EngineTest;

TEST_F(PhysicsBodyTest, PlainBodyDefaults) {
  PhysicsBody* body = PhysicsBody::create();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isDynamic());
  EXPECT_EQ(body->getMass(), PhysicsBody::kDefaultMass);
  EXPECT_EQ(body->getMoment(), PhysicsBody::kDefaultMoment);
  EXPECT_TRUE(body->isRotationEnabled());
  EXPECT_TRUE(body->isGravityEnabled());
  EXPECT_TRUE(body->isEnabled());
  EXPECT_FALSE(body->isResting());
  EXPECT_EQ(body->getTag(), 0);
  EXPECT_EQ(body->getVelocity(), Vec2::ZERO);
  EXPECT_EQ(body->getAngularVelocity(), 0.f);
  // An infinite limit means that no speed is cut off.
  EXPECT_EQ(body->getVelocityLimit(), kInfinity);
  EXPECT_EQ(body->getAngularVelocityLimit(), kInfinity);
  EXPECT_EQ(body->getLinearDamping(), 0.f);
  EXPECT_EQ(body->getAngularDamping(), 0.f);
  EXPECT_FALSE(body->isDamping());
  // As a bitmask, -1 has every bit set, so a new body belongs to all categories and collides with
  // all of them. The contact mask is 0, so no contact is tested for until asked.
  EXPECT_EQ(body->getCategoryBitmask(), -1);
  EXPECT_EQ(body->getCollisionBitmask(), -1);
  EXPECT_EQ(body->getContactTestBitmask(), 0);
  EXPECT_EQ(body->getGroup(), 0);
  EXPECT_EQ(body->getPositionOffset(), Vec2::ZERO);
  EXPECT_EQ(body->getRotationOffset(), 0.f);
  EXPECT_EQ(body->getNode(), nullptr);
  EXPECT_EQ(body->getWorld(), nullptr);
  EXPECT_TRUE(body->getShapes().empty());
  EXPECT_EQ(body->getFirstShape(), nullptr);
  EXPECT_TRUE(body->getJoints().empty());
}

TEST_F(PhysicsBodyTest, ShapedBodiesTakeTheShapesMassAndKind) {
  // Corners in counter-clockwise order, centred on the origin, with sides of 2.
  const Vec2 square[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  struct Case {
    const char* name;
    // Creation is held back in a function so that it runs inside the loop, where SCOPED_TRACE can
    // name the failing case.
    std::function<PhysicsBody*()> make;
    bool dynamic;
    float mass;
    float moment;
    PhysicsShape::Type type;
  };
  // The first material number is the density, and mass is area times density. The rectangles use m
  // (w^2 + h^2) / 12 for the moment, so the square gives 4 x (4 + 4) / 12 = 2.67.
  const std::vector<Case> cases = {
      // 100 pi x 1; moment m r^2 / 2.
      {"circle", [] { return PhysicsBody::createCircle(10, {1, 0, 0}); },
       true, 100 * kPi, 100 * kPi * 50, PhysicsShape::Type::CIRCLE},
      // 4 x 3 x 2 = 24; moment 24 x (16 + 9) / 12 = 50.
      {"box", [] { return PhysicsBody::createBox({4, 3}, {2, 0, 0}); },
       true, 24, 50, PhysicsShape::Type::BOX},
      // 2 x 2 square, area 4; moment 4 x 8 / 12.
      {"polygon", [&] { return PhysicsBody::createPolygon(square, 4, {1, 0, 0}); },
       true, 4, 4 * 8.f / 12, PhysicsShape::Type::POLYGON},
      // Edge bodies stay put and keep the default mass (edges have none).
      {"edge segment", [] { return PhysicsBody::createEdgeSegment({0, 0}, {5, 0}); },
       false, PhysicsBody::kDefaultMass, PhysicsBody::kDefaultMoment,
       PhysicsShape::Type::EDGESEGMENT},
      {"edge box", [] { return PhysicsBody::createEdgeBox({5, 5}, {1, 0, 0}); },
       false, PhysicsBody::kDefaultMass, PhysicsBody::kDefaultMoment, PhysicsShape::Type::EDGEBOX},
      {"edge polygon", [&] { return PhysicsBody::createEdgePolygon(square, 4); }, false,
       PhysicsBody::kDefaultMass, PhysicsBody::kDefaultMoment, PhysicsShape::Type::EDGEPOLYGON},
      {"edge chain", [&] { return PhysicsBody::createEdgeChain(square, 4); }, false,
       PhysicsBody::kDefaultMass, PhysicsBody::kDefaultMoment, PhysicsShape::Type::EDGECHAIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsBody* body = c.make();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->isDynamic(), c.dynamic);
    // The tolerance grows with the value. The circle's moment is about 15708, where a float cannot
    // hold the exact product, so about 0.16 is allowed there.
    EXPECT_NEAR(body->getMass(), c.mass, c.mass * 1e-5);
    EXPECT_NEAR(body->getMoment(), c.moment, c.moment * 1e-5);
    ASSERT_EQ(body->getShapes().size(), 1u);
    EXPECT_EQ(body->getFirstShape()->getType(), c.type);
    EXPECT_EQ(body->getFirstShape()->getBody(), body);
  }
  // A refused shape gives no body; the shape's own line says why.
  EXPECT_EQ(PhysicsBody::createCircle(-5), nullptr);
  EXPECT_EQ(logCount("PhysicsShape: radius refused"), 1u);
  // The body adds no line of its own to the shape's.
  EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(PhysicsBodyTest, ShapesAddTheirMassOnlyWhenAskedAndTakeItBackOnRemoval) {
  PhysicsBody* body = PhysicsBody::create();
  auto* circle = PhysicsShapeCircle::create(1, {1, 0, 0});   // mass pi, moment pi / 2
  auto* light = PhysicsShapeBox::create({2, 2}, {1, 0, 0});  // mass 4, not added
  auto* heavy = PhysicsShapeBox::create({2, 2}, {2, 0, 0});  // mass 8, moment 8 x 8 / 12
  // The tag serves twice below: to look the shape up and to remove it without a pointer.
  heavy->setTag(7);

  ASSERT_EQ(body->addShape(circle), circle);
  // The first addition replaces the default mass and moment.
  EXPECT_NEAR(body->getMass(), kPi, 1e-5);
  EXPECT_NEAR(body->getMoment(), kPi / 2, 1e-5);
  ASSERT_EQ(body->addShape(light, false), light);
  EXPECT_NEAR(body->getMass(), kPi, 1e-5);
  ASSERT_EQ(body->addShape(heavy, true), heavy);
  // From here on masses add up: 3.14 + 8 = 11.14. The light box is among the shapes but has no
  // share in it.
  EXPECT_NEAR(body->getMass(), kPi + 8, 1e-4);
  EXPECT_NEAR(body->getMoment(), kPi / 2 + 8 * 8.f / 12, 1e-4);
  EXPECT_EQ(body->getShape(7), heavy);
  EXPECT_EQ(body->getShape(99), nullptr);

  body->removeShape(circle);
  // Taking pi away from a float sum leaves a small rounding error, hence the tolerance.
  EXPECT_NEAR(body->getMass(), 8, 1e-4);
  EXPECT_EQ(circle->getBody(), nullptr);
  body->removeShape(7);
  // Nothing is left of what was added: the default comes back.
  EXPECT_EQ(body->getMass(), PhysicsBody::kDefaultMass);
  EXPECT_EQ(body->getMoment(), PhysicsBody::kDefaultMoment);
  // The light box is still attached. The default mass returns because no shape that contributed is
  // left, not because the body is empty.
  EXPECT_EQ(body->getShapes().size(), 1u);
  body->removeAllShapes();
  EXPECT_TRUE(body->getShapes().empty());
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PhysicsBodyTest, ACircleAddsToAMomentSetBeforehand) {
  // As a layout does: the moment attribute first, then a circle of radius 2 and density 1:
  // m = 4 pi, I = m r^2 / 2 = 8 pi; 50 + 8 pi.
  PhysicsBody* body = PhysicsBody::create();
  // A moment set by hand is a base that shapes add to, unlike the default moment, which the first
  // shape replaces.
  body->setMoment(50);
  body->addShape(PhysicsShapeCircle::create(2, {1, 0, 0}));
  EXPECT_NEAR(body->getMoment(), 50 + 8 * kPi, 1e-4);
  // The mass was never set, so here the circle's mass replaces the default instead of adding to
  // it. Mass and moment are tracked separately.
  EXPECT_NEAR(body->getMass(), 4 * kPi, 1e-4);
}

TEST_F(PhysicsBodyTest, AddShapeRefusesNullAndShapesOfOtherBodies) {
  PhysicsBody* first = PhysicsBody::create();
  PhysicsBody* second = PhysicsBody::create();
  auto* shape = PhysicsShapeCircle::create(1);
  first->addShape(shape);
  EXPECT_EQ(second->addShape(shape), nullptr);
  EXPECT_EQ(second->addShape(nullptr), nullptr);
  EXPECT_EQ(logCount("PhysicsBody: addShape refused"), 2u);
  EXPECT_TRUE(second->getShapes().empty());
  // The refused attempt must not have moved the shape's owner pointer.
  EXPECT_EQ(shape->getBody(), first);
  // Removing a shape through a body it does not belong to does nothing.
  second->removeShape(shape);
  EXPECT_EQ(shape->getBody(), first);
}

TEST_F(PhysicsBodyTest, ABodyRetainsItsShapes) {
  PhysicsBody* body = PhysicsBody::create();
  auto* shape = PhysicsShapeCircle::create(1);
  // Counts are compared with this starting value, so the test does not rely on how many references
  // a new shape has.
  const unsigned before = shape->getReferenceCount();
  body->addShape(shape);
  EXPECT_EQ(shape->getReferenceCount(), before + 1);
  body->removeShape(shape);  // the autorelease pool still holds the shape
  EXPECT_EQ(shape->getReferenceCount(), before);
}

TEST_F(PhysicsBodyTest, SettersRefuseBadValuesOnceAndChangeNothing) {
  // Explicit values give the refused setters something known to preserve.
  PhysicsBody* body = PhysicsBody::create(5, 60);
  ASSERT_NE(body, nullptr);
  PhysicsBody* fixed = PhysicsBody::create();
  // Used by the last two cases, whose arguments are valid in themselves: they are refused because
  // the body is not dynamic.
  fixed->setDynamic(false);
  // Besides zero, negative, NaN and infinite values there is a finite one: a velocity of 1e13 is
  // refused for its size alone.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"zero mass", [&] { body->setMass(0); }},
      {"negative mass", [&] { body->setMass(-2); }},
      {"NaN mass", [&] { body->setMass(kNaN); }},
      {"infinite mass", [&] { body->setMass(kInfinity); }},
      {"zero moment", [&] { body->setMoment(0); }},
      {"NaN velocity", [&] { body->setVelocity({kNaN, 0}); }},
      {"huge velocity", [&] { body->setVelocity({1e13f, 0}); }},
      {"infinite angular velocity", [&] { body->setAngularVelocity(kInfinity); }},
      {"negative velocity limit", [&] { body->setVelocityLimit(-1); }},
      {"negative angular limit", [&] { body->setAngularVelocityLimit(-1); }},
      {"negative damping", [&] { body->setLinearDamping(-0.5f); }},
      {"NaN angular damping", [&] { body->setAngularDamping(kNaN); }},
      {"NaN force", [&] { body->applyForce({0, kNaN}); }},
      {"NaN position offset", [&] { body->setPositionOffset({kNaN, 0}); }},
      {"velocity of a fixed body", [&] { fixed->setVelocity({10, 0}); }},
      {"impulse on a fixed body", [&] { fixed->applyImpulse({10, 0}); }},
  };
  for (const auto& [name, call] : cases) {
    SCOPED_TRACE(name);
    // Each case is held to exactly one line, so lines from the case before must be gone.
    clearLog();
    call();
    // Must be an ASSERT: the next line reads the first entry, which does not exist when nothing
    // was logged.
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("PhysicsBody: "), std::string::npos) << logLines()[0];
  }
  // Read once after all cases, so a change made by any of them to these values would show here.
  EXPECT_EQ(body->getMass(), 5.f);
  EXPECT_EQ(body->getMoment(), 60.f);
  EXPECT_EQ(body->getVelocity(), Vec2::ZERO);
  EXPECT_EQ(body->getAngularVelocity(), 0.f);
  EXPECT_EQ(body->getVelocityLimit(), kInfinity);
  EXPECT_EQ(body->getLinearDamping(), 0.f);
  EXPECT_EQ(body->getForce(), Vec2::ZERO);
  EXPECT_EQ(body->getPositionOffset(), Vec2::ZERO);
  EXPECT_EQ(fixed->getVelocity(), Vec2::ZERO);

  // Good values still go through.
  clearLog();
  // The same body is used again to show that the refusals did not leave it unusable.
  body->setMass(2);
  body->setVelocity({3, 4});
  body->setLinearDamping(0.5f);
  EXPECT_EQ(body->getMass(), 2.f);
  EXPECT_EQ(body->getVelocity(), Vec2(3, 4));
  EXPECT_TRUE(body->isDamping());
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PhysicsBodyTest, CreateWithABadMassGivesNull) {
  EXPECT_EQ(PhysicsBody::create(0), nullptr);
  // Here the mass is good and only the moment is bad; either one is enough to refuse the body.
  EXPECT_EQ(PhysicsBody::create(1, -1), nullptr);
  EXPECT_EQ(logCount("PhysicsBody: "), 2u);
}

TEST_F(PhysicsBodyTest, SettingsAreReadBack) {
  PhysicsBody* body = PhysicsBody::create();
  body->setTag(12);
  body->setRotationEnable(false);
  body->setGravityEnable(false);
  body->setEnabled(false);
  body->setVelocityLimit(300);
  body->setAngularVelocityLimit(720);
  body->setAngularDamping(0.25f);
  // Set while the body is still dynamic, since a fixed body refuses a velocity. It also gives
  // setDynamic(false) some motion to stop.
  body->setAngularVelocity(45);
  body->setRotationOffset(15);
  EXPECT_EQ(body->getTag(), 12);
  EXPECT_FALSE(body->isRotationEnabled());
  EXPECT_FALSE(body->isGravityEnabled());
  EXPECT_FALSE(body->isEnabled());
  EXPECT_EQ(body->getVelocityLimit(), 300.f);
  EXPECT_EQ(body->getAngularVelocityLimit(), 720.f);
  EXPECT_EQ(body->getAngularDamping(), 0.25f);
  EXPECT_TRUE(body->isDamping());  // either damping counts
  EXPECT_NEAR(body->getAngularVelocity(), 45.f, 1e-4);
  EXPECT_EQ(body->getRotationOffset(), 15.f);
  body->setDynamic(false);
  EXPECT_FALSE(body->isDynamic());
  // Leaving the dynamic kind stops the body.
  EXPECT_EQ(body->getAngularVelocity(), 0.f);
  body->setDynamic(true);
  // Going to the fixed kind and back does not lose the mass.
  EXPECT_EQ(body->getMass(), PhysicsBody::kDefaultMass);
}

TEST_F(PhysicsBodyTest, ForcesAddUpUntilReset) {
  PhysicsBody* body = PhysicsBody::create();
  // The body is in no world, so no step runs that could use up the forces between the calls.
  body->applyForce({10, 0});
  body->applyForce({0, 5});
  EXPECT_EQ(body->getForce(), Vec2(10, 5));
  EXPECT_EQ(body->getTorque(), 0.f);
  // Pushing up at 2 points right of the centre turns the body counter-clockwise: torque
  // 2 x 3 = 6 against our clockwise sense.
  body->applyForce({0, 3}, {2, 0});
  // The cross product of offset and force is 2 x 3 - 0 x 0 = 6 counter-clockwise; with clockwise
  // counted as positive it is stored as -6.
  EXPECT_NEAR(body->getTorque(), -6.f, 1e-5);
  body->applyTorque(10);
  // The direct torque joins the one from the off-centre force: -6 + 10 = 4.
  EXPECT_NEAR(body->getTorque(), 4.f, 1e-5);
  body->resetForces();
  EXPECT_EQ(body->getForce(), Vec2::ZERO);
  EXPECT_EQ(body->getTorque(), 0.f);
}

TEST_F(PhysicsBodyTest, AnImpulseChangesTheVelocityAtOnce) {
  PhysicsBody* body = PhysicsBody::create(2);
  // Works without a world or a step: 10 / 2 = 5 and -4 / 2 = -2 are in the velocity when the call
  // returns.
  body->applyImpulse({10, -4});  // dv = J / m
  EXPECT_NEAR(body->getVelocity().x, 5.f, 1e-5);
  EXPECT_NEAR(body->getVelocity().y, -2.f, 1e-5);
}

TEST_F(PhysicsBodyTest, FiltersSetOnTheBodyCoverItsShapes) {
  PhysicsBody* body = PhysicsBody::create();
  auto* before = PhysicsShapeCircle::create(1);
  auto* own = PhysicsShapeCircle::create(1);
  own->setCategoryBitmask(4);
  body->addShape(before);
  body->addShape(own);
  // The body has no filter of its own yet: the shape keeps its category.
  EXPECT_EQ(own->getCategoryBitmask(), 4);
  // Each setter writes through to the shapes already attached, so the category 4 that the second
  // shape chose for itself is overwritten.
  body->setCategoryBitmask(2);
  body->setCollisionBitmask(6);
  body->setContactTestBitmask(1);
  body->setGroup(-5);
  // Created after the body's filters were set, so it must pick them up in addShape.
  auto* after = PhysicsShapeBox::create({1, 1});
  body->addShape(after);
  // The casts give the braced list a single element type; circle and box pointers together would
  // not compile.
  for (PhysicsShape* shape : {static_cast<PhysicsShape*>(before), static_cast<PhysicsShape*>(own),
                              static_cast<PhysicsShape*>(after)}) {
    EXPECT_EQ(shape->getCategoryBitmask(), 2);
    EXPECT_EQ(shape->getCollisionBitmask(), 6);
    EXPECT_EQ(shape->getContactTestBitmask(), 1);
    EXPECT_EQ(shape->getGroup(), -5);
  }
  EXPECT_EQ(body->getCategoryBitmask(), 2);
  EXPECT_EQ(body->getGroup(), -5);
}

TEST_F(PhysicsBodyTest, RestingAskedBeforeAWorldTakesEffectInIt) {
  // Has a shape with mass, so the body is a dynamic one that the world could move.
  PhysicsBody* body = PhysicsBody::createCircle(5, {1, 0, 0});
  // There is no world yet that could put the body to rest, so the body has to remember the request
  // and carry it into addBody.
  body->setResting(true);
  EXPECT_TRUE(body->isResting());
  PhysicsWorld* world = PhysicsWorld::create();
  world->addBody(body);
  EXPECT_TRUE(body->isResting());
  // A velocity wakes it.
  body->setVelocity({1, 0});
  EXPECT_FALSE(body->isResting());
  // This time the body is in a world, so both directions are checked there too.
  body->setResting(true);
  EXPECT_TRUE(body->isResting());
  body->setResting(false);
  EXPECT_FALSE(body->isResting());
}

// --- the node -----------------------------------------------------------------------------------

TEST_F(PhysicsBodyTest, ANodeRetainsItsBodyAndReleasesItWhenReplacedOrDestroyed) {
  PhysicsBody* body = PhysicsBody::create();
  PhysicsBody* other = PhysicsBody::create();
  // The test's own references keep both bodies alive when the pool is cleared below, so their
  // counts and node pointers can still be read.
  body->retain();
  other->retain();
  // Includes the pool's reference and the test's own; a node's hold shows as one more.
  const unsigned base = body->getReferenceCount();
  Node* node = Node::create();
  node->retain();

  node->setPhysicsBody(body);
  EXPECT_EQ(node->getPhysicsBody(), body);
  EXPECT_EQ(body->getNode(), node);
  EXPECT_EQ(body->getReferenceCount(), base + 1);
  // Releasing the old body before retaining the new one could destroy it when both are the same,
  // and retaining alone would leak a reference.
  node->setPhysicsBody(body);  // the same body again changes nothing
  EXPECT_EQ(body->getReferenceCount(), base + 1);

  // Replacing undoes both halves of the tie with the old body: the reference and the pointer back
  // to the node.
  node->setPhysicsBody(other);
  EXPECT_EQ(body->getReferenceCount(), base);
  EXPECT_EQ(body->getNode(), nullptr);
  EXPECT_EQ(other->getNode(), node);

  node->release();  // destroys the node (the autorelease pool still holds one reference)
  // Clearing the pool drops the node's last reference, and its destruction releases the body. The
  // pool's own hold on the body goes too, so just the test's reference is left.
  AutoreleasePool::getInstance().clear();
  EXPECT_EQ(other->getNode(), nullptr);
  EXPECT_EQ(other->getReferenceCount(), 1u);
  body->release();
  other->release();
}

TEST_F(PhysicsBodyTest, ABodyMovesOneNode) {
  PhysicsBody* body = PhysicsBody::create();
  Node* first = Node::create();
  Node* second = Node::create();
  first->setPhysicsBody(body);
  // Taking the body over also empties the first node. Otherwise two nodes would hold one body,
  // which has room for a single node pointer.
  second->setPhysicsBody(body);
  EXPECT_EQ(first->getPhysicsBody(), nullptr);
  EXPECT_EQ(second->getPhysicsBody(), body);
  EXPECT_EQ(body->getNode(), second);
  // Null detaches the body, and its pointer back is cleared with it.
  second->setPhysicsBody(nullptr);
  EXPECT_EQ(body->getNode(), nullptr);
}

TEST_F(PhysicsBodyTest, AnAttachedBodyStandsAtItsNodesWorldPositionPlusItsOffset) {
  Node* parent = Node::create();
  // The parent is moved so that local and world positions differ; a body placed at the node's
  // local position would be at (100, 50).
  parent->setPosition(10, 10);
  Node* node = Node::create();
  node->setPosition(100, 50);
  node->setRotation(30);
  parent->addChild(node);
  PhysicsBody* body = PhysicsBody::create();
  node->setPhysicsBody(body);
  // World = parent (10, 10) + node (100, 50).
  EXPECT_EQ(body->getPosition(), Vec2(110, 60));
  // The parent is not turned, so the world rotation equals the node's own 30 degrees.
  EXPECT_NEAR(body->getRotation(), 30.f, 1e-4);
  body->setPositionOffset({5, 0});
  // The offset is added along the world axes and not turned with the node. Turned by 30 degrees,
  // its x part would be 5 x 0.87 = 4.3 and y would change as well.
  EXPECT_EQ(body->getPosition(), Vec2(115, 60));
  body->setRotationOffset(10);
  // The rotation offset adds to the node's angle, 30 + 10, and shows at once without a step.
  EXPECT_NEAR(body->getRotation(), 40.f, 1e-4);
}

}  // namespace
}  // namespace engine::testing
