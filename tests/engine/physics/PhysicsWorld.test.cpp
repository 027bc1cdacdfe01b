// The physics world stepped by the frame loop of its scene: bodies that move their nodes under
// velocity and gravity, nodes that carry their bodies, collisions and filters, damping, limits,
// membership and its reference counts.
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Node.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Each test gets a running scene whose world has no gravity, so a body moves only by what the test
// gives it. Time is driven in two ways: advance() and the inherited step() go through the frame
// loop, while world_->step(dt) steps the physics directly and so leaves out the frame loop's
// scheduling.
class PhysicsWorldTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = PhysicsScene::createWithPhysics();
    world_ = scene_->getPhysicsWorld();
    // A new world has gravity (0, -98), so without this line every velocity and position worked
    // out below would also need a falling term.
    world_->setGravity(Vec2::ZERO);
    runScene(scene_);
  }

  /// A node at `position` in the scene with `body`, the body added to the world.
  Node* place(PhysicsBody* body, const Vec2& position, Node* parent = nullptr) {
    Node* node = Node::create();
    node->setPosition(position);
    (parent != nullptr ? parent : scene_)->addChild(node);
    // The node already has its position and parent here, so the body can take its place in world
    // coordinates: a node at (10, 10) in a parent at (50, 40) gives a body at (60, 50).
    node->setPhysicsBody(body);
    world_->addBody(body);
    return node;
  }

  // Neither pointer is retained by the fixture; SetUp sets both again for each test.
  PhysicsScene* scene_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

// --- motion through the frame loop --------------------------------------------------------------

TEST_F(PhysicsWorldTest, ABodyGivenAVelocityMovesItsNode) {
  PhysicsBody* body = PhysicsBody::createCircle(5, {1, 0, 0});
  Node* node = place(body, {100, 100});
  body->setVelocity({10, 0});
  advance(1.f);
  // 10 points per second for 60 frames of 1/60 s, give or take the frame in which the step was
  // first scheduled.
  EXPECT_NEAR(node->getPositionX(), 110.f, 10.f / 60 + 1e-3);
  EXPECT_NEAR(node->getPositionY(), 100.f, 1e-4);
  // The body has no position offset and the node sits directly in the scene, so the two positions
  // must agree after the sync.
  EXPECT_NEAR(body->getPosition().x, node->getPositionX(), 1e-4);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PhysicsWorldTest, ANonDynamicBodyStaysWhereItsNodeIs) {
  world_->setGravity({0, -100});
  PhysicsBody* body = PhysicsBody::createBox({10, 10}, {1, 0, 0});
  body->setDynamic(false);
  Node* node = place(body, {200, 300});
  advance(1.f);
  // Exact comparison is right here: no motion is integrated for a non-dynamic body, so there is no
  // rounding to allow for even though gravity is on.
  EXPECT_EQ(node->getPosition(), Vec2(200, 300));
  EXPECT_EQ(body->getPosition(), Vec2(200, 300));
}

TEST_F(PhysicsWorldTest, GravityPullsADynamicBodyDown) {
  world_->setGravity({0, -100});
  PhysicsBody* falling = PhysicsBody::createCircle(5, {1, 0, 0});
  PhysicsBody* floating = PhysicsBody::createCircle(5, {1, 0, 0});
  floating->setGravityEnable(false);
  Node* fallingNode = place(falling, {100, 500});
  Node* floatingNode = place(floating, {200, 500});
  // Direct steps give exactly 60 of them, without the uncertain first frame of the frame loop, so
  // the tolerance below can be 0.01 and not a whole frame's travel.
  for (int frame = 0; frame < 60; ++frame) world_->step(1.f / 60);
  // Each step moves by the velocity before that step's gravity, so after n steps of dt the drop
  // is g dt^2 (0 + 1 + ... + (n - 1)) = 100 x (1/3600) x (60 x 59 / 2) = 49.167 (exactly: 50).
  EXPECT_NEAR(fallingNode->getPositionY(), 500.f - 49.167f, 0.01f);
  EXPECT_NEAR(falling->getVelocity().y, -100.f, 0.01f);  // g t
  EXPECT_EQ(floatingNode->getPositionY(), 500.f);
}

TEST_F(PhysicsWorldTest, ABodyTurnsItsNodeClockwise) {
  PhysicsBody* body = PhysicsBody::createBox({10, 10}, {1, 0, 0});
  Node* node = place(body, {100, 100});
  body->setAngularVelocity(90);
  // 90 degrees per second over 60 steps of 1/60 s is 1.5 degrees a step, 90 in all. A positive
  // angular velocity raises the node's rotation, with no change of sign between body and node.
  for (int frame = 0; frame < 60; ++frame) world_->step(1.f / 60);
  EXPECT_NEAR(node->getRotation(), 90.f, 1e-2);
  EXPECT_NEAR(body->getRotation(), 90.f, 1e-2);
}

TEST_F(PhysicsWorldTest, ANodeMovedByCodeCarriesItsBody) {
  PhysicsBody* body = PhysicsBody::createCircle(5, {1, 0, 0});
  body->setPositionOffset({0, 8});
  Node* node = place(body, {100, 100});
  // The offset counts as soon as the body is placed, before any step: 100 + 8 = 108.
  EXPECT_EQ(body->getPosition(), Vec2(100, 108));
  node->setPosition(300, 250);
  node->setRotation(45);
  step();
  // The offset is added in the scene's axes and does not turn with the node: 250 + 8 = 258. Turned
  // by 45 degrees it would have put the body near (305.7, 255.7).
  EXPECT_EQ(body->getPosition(), Vec2(300, 258));
  EXPECT_NEAR(body->getRotation(), 45.f, 1e-4);
  // The sync back to the node has to take the offset out again; otherwise the node would climb by
  // 8 points with each step.
  EXPECT_EQ(node->getPosition(), Vec2(300, 250));
}

TEST_F(PhysicsWorldTest, NodesInsideMovedParentsGetParentSpacePositions) {
  Node* parent = Node::create();
  parent->setPosition(50, 40);
  scene_->addChild(parent);
  PhysicsBody* body = PhysicsBody::createCircle(5, {1, 0, 0});
  Node* node = place(body, {10, 10}, parent);
  EXPECT_EQ(body->getPosition(), Vec2(60, 50));  // world = parent + node
  body->setVelocity({60, 0});
  world_->step(0.5f);  // 30 points
  // Body positions stay in world space whatever the node's parent is, so this is 60 + 30.
  EXPECT_NEAR(body->getPosition().x, 90.f, 1e-3);
  EXPECT_NEAR(node->getPositionX(), 40.f, 1e-3);  // 90 - 50, in the parent's space
  EXPECT_NEAR(node->getPositionY(), 10.f, 1e-4);
}

TEST_F(PhysicsWorldTest, ALongStepIsSplitButCoversTheWholeTime) {
  PhysicsBody* body = PhysicsBody::createCircle(5, {1, 0, 0});
  Node* node = place(body, {0, 0});
  body->setVelocity({10, 0});
  world_->step(2.f);  // more than kMaxSubsteps sub-steps' worth: larger sub-steps, same time
  EXPECT_NEAR(node->getPositionX(), 20.f, 1e-3);
}

TEST_F(PhysicsWorldTest, SpeedScalesTimeAndAutoStepCanBeTurnedOff) {
  PhysicsBody* body = PhysicsBody::createCircle(5, {1, 0, 0});
  Node* node = place(body, {0, 0});
  body->setVelocity({60, 0});
  world_->setSpeed(0.5f);
  // The step's time is multiplied by the speed: 60 points per second x 1 s x 0.5 = 30.
  world_->step(1.f);
  EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
  // Zero is an accepted speed that pauses the world; only the negative one further down is
  // refused.
  world_->setSpeed(0);
  world_->step(1.f);
  EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
  world_->setSpeed(1);
  // Speed is back at 1, so these 60 frames would carry the node about 60 points further if the
  // frame loop still stepped the world.
  world_->setAutoStep(false);
  advance(1.f);
  EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
  // Bad times step nothing.
  world_->step(-1.f);
  world_->step(std::numeric_limits<float>::quiet_NaN());
  EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3);
  world_->setSpeed(-1);
  EXPECT_EQ(world_->getSpeed(), 1.f);
  // A count of one also shows that the earlier speeds 0.5, 0 and 1 were accepted without a
  // message.
  EXPECT_EQ(logCount("PhysicsWorld: speed refused"), 1u);
}

// The bodies start 100 points apart with radii of 5 and there is no gravity, so they never touch
// and only damping and the limits change their velocities.
TEST_F(PhysicsWorldTest, DampingAndLimitsSlowBodies) {
  PhysicsBody* damped = PhysicsBody::createCircle(5, {1, 0, 0});
  PhysicsBody* limited = PhysicsBody::createCircle(5, {1, 0, 0});
  place(damped, {0, 0});
  place(limited, {0, 100});
  damped->setLinearDamping(1);
  damped->setVelocity({10, 0});
  limited->setVelocityLimit(5);
  limited->setAngularVelocityLimit(30);
  limited->setVelocity({6, 8});  // speed 10
  limited->setAngularVelocity(90);
  for (int frame = 0; frame < 60; ++frame) world_->step(1.f / 60);
  // e^(-1 x dt) per step for one second: 10 / e.
  EXPECT_NEAR(damped->getVelocity().x, 10.f / std::exp(1.f), 1e-3);
  // Capped at 5 along the same direction (3, 4).
  EXPECT_NEAR(limited->getVelocity().x, 3.f, 1e-4);
  EXPECT_NEAR(limited->getVelocity().y, 4.f, 1e-4);
  EXPECT_NEAR(limited->getAngularVelocity(), 30.f, 1e-3);
}

TEST_F(PhysicsWorldTest, AConstantForceAccelerates) {
  PhysicsBody* body = PhysicsBody::create(2);
  place(body, {0, 0});
  body->applyForce({10, 0});  // a = F / m = 5
  // The force stays on the body from step to step until it is reset, so one call is enough for 60
  // steps: 60 x 5 / 60 = 5.
  for (int frame = 0; frame < 60; ++frame) world_->step(1.f / 60);
  EXPECT_NEAR(body->getVelocity().x, 5.f, 1e-3);  // a t
  body->resetForces();
  // Were the force still acting, this one step would add 5 / 60 = 0.083, far more than the
  // tolerance below.
  world_->step(1.f / 60);
  EXPECT_NEAR(body->getVelocity().x, 5.f, 1e-3);
}

// --- collisions ---------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, ABallLandsOnTheGroundUnlessTheFilterLetsItThrough) {
  world_->setGravity({0, -200});
  PhysicsBody* ground = PhysicsBody::createEdgeSegment({-200, 0}, {200, 0}, {0, 0, 1}, 1);
  place(ground, {0, 0});
  PhysicsBody* lands = PhysicsBody::createCircle(10, {1, 0, 1});
  PhysicsBody* passes = PhysicsBody::createCircle(10, {1, 0, 1});
  passes->setCategoryBitmask(2);
  // The ground's mask has every bit but 2, and the passing ball's category is only 2, so 2 & ~2 =
  // 0 and the pair does not collide. The other ball keeps its default category and lands.
  ground->setCollisionBitmask(~2);
  Node* landing = place(lands, {-50, 100});
  Node* passing = place(passes, {50, 100});
  advance(3.f);
  // Resting on the edge: the ball's radius plus the edge's border above it.
  EXPECT_NEAR(landing->getPositionY(), 11.f, 0.5f);
  // Nothing stops this ball: 3 s at 200 points per second squared is a fall of roughly 900 points
  // from y 100.
  EXPECT_LT(passing->getPositionY(), -100.f);
}

TEST_F(PhysicsWorldTest, ARestingBodyStaysUntilWoken) {
  world_->setGravity({0, -100});
  PhysicsBody* body = PhysicsBody::createCircle(5, {1, 0, 0});
  // Rest is set before the body joins the world, so it has to survive being given to a node and
  // being added.
  body->setResting(true);
  Node* node = place(body, {0, 300});
  EXPECT_TRUE(body->isResting());
  advance(0.5f);
  EXPECT_EQ(node->getPositionY(), 300.f);
  body->setVelocity({0, 0});  // any velocity wakes it
  advance(0.5f);
  // Half a second under gravity 100 drops the body about 12 points, to near 288, so 290 tells a
  // real fall from a body that only just stirred.
  EXPECT_LT(node->getPositionY(), 290.f);
}

TEST_F(PhysicsWorldTest, AMovingBodyThatHitsARestingOneWakesIt) {
  world_->setGravity({0, -200});
  PhysicsBody* ground = PhysicsBody::createEdgeSegment({-300, 0}, {300, 0});
  place(ground, {0, 0});
  PhysicsBody* hit = PhysicsBody::createBox({20, 20}, {0.01f, 0, 0.5f});
  PhysicsBody* onGround = PhysicsBody::createBox({20, 20}, {0.01f, 0, 0.5f});
  hit->setResting(true);
  onGround->setResting(true);
  Node* hitNode = place(hit, {-100, 100});
  // The box's half height of 10 plus 1 point for the edge's border gives 11.
  Node* groundNode = place(onGround, {100, 11});  // touching the ground's edge
  PhysicsBody* ball = PhysicsBody::createCircle(5, {0.1f, 0, 0.5f});
  place(ball, {-100, 200});
  // The ball's underside starts at 195 and the box's top is at 110, so they meet after about 0.9 s
  // (85 points at 200 points per second squared). The rest of the 2 s is enough for the box to
  // fall its own 90 points or so.
  advance(2.f);
  // The falling ball woke the box it landed on, which then fell to the ground; the static
  // ground under the other box leaves it resting.
  EXPECT_FALSE(hit->isResting());
  // The box's centre is about 11 when it lies on the ground, so a value under 20 means it fell all
  // the way and was not merely nudged.
  EXPECT_LT(hitNode->getPositionY(), 20.f);
  EXPECT_TRUE(onGround->isResting());
  EXPECT_EQ(groundNode->getPositionY(), 11.f);
}

TEST_F(PhysicsWorldTest, ABodyKeepsRestingWhenItGetsItsShapesInTheWorld) {
  // A layout's order: the body's attributes (rest), the world, then the shape elements.
  world_->setGravity({0, -100});
  PhysicsBody* body = PhysicsBody::create();
  body->setResting(true);
  Node* node = place(body, {0, 300});
  // Adding a shape changes a body that is already in the world and asleep; this must not wake it,
  // or gravity would lower it by about 12 points in the half second below.
  body->addShape(PhysicsShapeCircle::create(5, {1, 0, 0}));
  EXPECT_TRUE(body->isResting());
  advance(0.5f);
  EXPECT_EQ(node->getPositionY(), 300.f);
}

TEST_F(PhysicsWorldTest, AStepAskedForFromInsideAStepIsIgnored) {
  // A node whose position setter steps the world again, as careless game code might.
  struct SteppingNode : Node {
    // Null until the test sets it, so the position changes made while the node is being set up do
    // not step the world.
    PhysicsWorld* world = nullptr;
    int calls = 0;
    void setPosition(const Vec2& position) override {
      ++calls;
      Node::setPosition(position);
      // Runs while the outer step is writing positions back to nodes. If the nested step were
      // carried out, it would write the position again and so call this setter again, without end.
      if (world != nullptr) world->step(1.f / 60);
    }
  };
  auto* node = new SteppingNode();
  node->init();
  node->autorelease();
  scene_->addChild(node);
  PhysicsBody* body = PhysicsBody::createCircle(5, {1, 0, 0});
  node->setPhysicsBody(body);
  world_->addBody(body);
  body->setVelocity({60, 0});
  // Set last, after the body has joined the world, so that the count taken on the next line leaves
  // out the set-up.
  node->world = world_;
  const int before = node->calls;
  world_->step(1.f / 60);
  EXPECT_EQ(node->calls, before + 1);  // one sync, no nested step
  // One step of 1/60 s at 60 points per second is 1 point; a nested step would have added another.
  EXPECT_NEAR(node->getPositionX(), 1.f, 1e-4);
}

// --- membership ---------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, TheWorldRetainsItsBodiesAndJoints) {
  PhysicsBody* a = PhysicsBody::create();
  PhysicsBody* b = PhysicsBody::create();
  // Taken before the world or the joint holds the body, so both later checks for one more than
  // this count a single holder: first the world, then the joint alone.
  const unsigned before = a->getReferenceCount();
  EXPECT_TRUE(world_->addBody(a));
  EXPECT_TRUE(world_->addBody(a));  // again: nothing more
  EXPECT_EQ(a->getReferenceCount(), before + 1);
  EXPECT_EQ(a->getWorld(), world_);
  world_->addBody(b);
  a->setTag(4);
  EXPECT_EQ(world_->getBody(4), a);
  EXPECT_EQ(world_->getBody(5), nullptr);
  EXPECT_EQ(world_->getAllBodies().size(), 2u);

  auto* joint = PhysicsJointPin::construct(a, b, Vec2::ZERO);
  const unsigned jointBefore = joint->getReferenceCount();
  EXPECT_TRUE(world_->addJoint(joint));
  EXPECT_EQ(joint->getReferenceCount(), jointBefore + 1);
  EXPECT_EQ(joint->getWorld(), world_);

  // Removing a body takes its joints out with it.
  world_->removeBody(4);
  EXPECT_EQ(a->getWorld(), nullptr);
  EXPECT_EQ(a->getReferenceCount(), before + 1);  // the world let go; the joint still holds it
  EXPECT_EQ(joint->getWorld(), nullptr);
  EXPECT_TRUE(world_->getAllJoints().empty());
  EXPECT_EQ(world_->getAllBodies().size(), 1u);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PhysicsWorldTest, JointsNeedBothBodiesInTheWorld) {
  PhysicsBody* inWorld = PhysicsBody::create();
  PhysicsBody* outside = PhysicsBody::create();
  world_->addBody(inWorld);
  auto* joint = PhysicsJointPin::construct(inWorld, outside, Vec2::ZERO);
  EXPECT_FALSE(world_->addJoint(joint));
  EXPECT_FALSE(world_->addJoint(nullptr));
  // Both kinds of refusal count here: the body outside the world and the null joint.
  EXPECT_EQ(logCount("PhysicsWorld: addJoint refused"), 2u);
  EXPECT_TRUE(world_->getAllJoints().empty());
  EXPECT_EQ(joint->getWorld(), nullptr);
  // Once both bodies are in, the same joint goes in.
  world_->addBody(outside);
  EXPECT_TRUE(world_->addJoint(joint));

  PhysicsWorld* other = PhysicsWorld::create();
  // A joint does not change worlds the way a body does: it stays in its present one and the other
  // world refuses it.
  EXPECT_FALSE(other->addJoint(joint));
  EXPECT_EQ(logCount("the joint is in another world"), 1u);
}

TEST_F(PhysicsWorldTest, ABodyAddedToAnotherWorldMovesThere) {
  PhysicsBody* body = PhysicsBody::create();
  world_->addBody(body);
  PhysicsWorld* other = PhysicsWorld::create();
  EXPECT_TRUE(other->addBody(body));
  EXPECT_EQ(body->getWorld(), other);
  // A body belongs to one world at a time, so joining the second must also take it out of the
  // first one's list.
  EXPECT_TRUE(world_->getAllBodies().empty());
  EXPECT_EQ(other->getAllBodies().size(), 1u);
  EXPECT_FALSE(other->addBody(nullptr));
  EXPECT_EQ(logCount("PhysicsWorld: addBody refused"), 1u);
  body->removeFromWorld();
  EXPECT_EQ(body->getWorld(), nullptr);
  EXPECT_TRUE(other->getAllBodies().empty());
}

TEST_F(PhysicsWorldTest, AWorldReleasesWhatItHeldWhenDestroyed) {
  PhysicsWorld* world = PhysicsWorld::create();
  // Without this reference, clearing the pool below would destroy the world before the counts are
  // read.
  world->retain();
  PhysicsBody* body = PhysicsBody::create();
  PhysicsBody* other = PhysicsBody::create();
  // Keeps the body alive after the world is gone, so that its state can still be checked; the
  // release at the end of the test balances it.
  body->retain();
  world->addBody(body);
  world->addBody(other);
  world->addJoint(PhysicsJointDistance::construct(body, other, Vec2::ZERO, {10, 0}));
  AutoreleasePool::getInstance().clear();  // only the world holds `other` and the joint now
  const unsigned held = body->getReferenceCount();  // ours, the world's and the joint's
  // Drops the last reference, so the world is destroyed here and must let go of its bodies and
  // joints.
  world->release();
  EXPECT_EQ(body->getWorld(), nullptr);
  EXPECT_EQ(body->getReferenceCount(), held - 2);
  EXPECT_TRUE(body->getJoints().empty());  // the joint went with the world
  body->release();
}

TEST_F(PhysicsWorldTest, SettingsAreReadBack) {
  // Read from a fresh world, because the fixture has already set its own world's gravity to zero.
  EXPECT_EQ(PhysicsWorld::create()->getGravity(), Vec2(0, -98));
  EXPECT_EQ(world_->getScene(), scene_);
  EXPECT_TRUE(world_->isAutoStep());
  EXPECT_EQ(world_->getSpeed(), 1.f);
  EXPECT_EQ(world_->getDebugDrawMask(), PhysicsWorld::DEBUGDRAW_NONE);
  world_->setDebugDrawMask(PhysicsWorld::DEBUGDRAW_SHAPE | PhysicsWorld::DEBUGDRAW_JOINT);
  EXPECT_EQ(world_->getDebugDrawMask(), 3);
  EXPECT_EQ(PhysicsWorld::DEBUGDRAW_ALL, 7);
  world_->setGravity({1, 2});
  EXPECT_EQ(world_->getGravity(), Vec2(1, 2));
  world_->setGravity({std::numeric_limits<float>::infinity(), 0});
  // A refused value leaves the previous gravity whole; the finite y of 0 is not taken over either.
  EXPECT_EQ(world_->getGravity(), Vec2(1, 2));
  EXPECT_EQ(logCount("PhysicsWorld: gravity refused"), 1u);
}

TEST_F(PhysicsWorldTest, TheSameScriptGivesTheSamePositions) {
  auto run = [this] {
    // Clears what the run before left in the world, the ground included: its node stays in the
    // scene, but its body must not be there twice.
    world_->removeAllBodies();
    world_->setGravity({0, -150});
    PhysicsBody* ground = PhysicsBody::createEdgeBox({400, 400}, {0, 0.5f, 0.5f});
    place(ground, {0, 0});
    std::vector<Node*> balls;
    for (int i = 0; i < 5; ++i) {
      PhysicsBody* ball = PhysicsBody::createCircle(8, {1, 0.6f, 0.3f});
      // Neighbouring balls are 20 across and 15 up from each other, 25 points between centres
      // against a diameter of 16, so none overlap at the start.
      balls.push_back(place(ball, {-40.f + 20 * i, 50.f + 15 * i}));
      // Speeds run from -60 to 60 across the five balls, which sends them into the walls.
      ball->setVelocity({30.f * (i - 2), 0});
    }
    for (int frame = 0; frame < 120; ++frame) world_->step(1.f / 60);
    std::vector<Vec2> positions;
    for (Node* ball : balls) {
      positions.push_back(ball->getPosition());
      // The position has been copied by now, so the result does not depend on the node living on.
      ball->removeFromParent();
    }
    return positions;
  };
  const std::vector<Vec2> first = run();
  const std::vector<Vec2> second = run();
  // Compared exactly, with no tolerance: any state carried over from the first run or any change
  // in the order of solving would show up as a difference.
  EXPECT_EQ(first, second);
}

// --- robustness ---------------------------------------------------------------------------------

/// Checks what must hold whatever was done: finite bodies, and membership that agrees both ways.
void expectConsistent(const PhysicsWorld* world, const std::vector<PhysicsBody*>& bodies) {
  for (const PhysicsBody* body : bodies) {
    // A failed ASSERT leaves only this helper; the script that called it goes on to its clean-up
    // and the next seed.
    ASSERT_TRUE(std::isfinite(body->getPosition().x) && std::isfinite(body->getPosition().y));
    ASSERT_TRUE(std::isfinite(body->getRotation()));
    // Comparing the two answers catches a mismatch both ways: a body that names a world which does
    // not list it, and a listed body that names none.
    EXPECT_EQ(body->getWorld() == world, world->getAllBodies().contains(body));
  }
  for (const PhysicsJoint* joint : world->getAllJoints()) {
    EXPECT_EQ(joint->getBodyA()->getWorld(), world);
    EXPECT_EQ(joint->getBodyB()->getWorld(), world);
  }
}

TEST_F(PhysicsWorldTest, RandomScriptsNeverBreakTheSolver) {
  // Chipmunk aborts the process on a singular constraint, a non-finite body or an inconsistent
  // sleep graph. Seeded scripts of every call a layout or game can make, with extreme values,
  // must never get there.
  world_->setGravity({0, -100});
  for (unsigned seed = 1; seed <= 150; ++seed) {
    // Puts the seed into any failure message, so that the one failing script can be run again by
    // itself.
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    // Gives 0 to n - 1, so n must not be zero.
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // Takes one of 10000 evenly spaced values from low up to just below high: real(0, 20) moves in
    // steps of 0.002 and can give exactly 0, so a radius or density of zero is possible too.
    auto real = [&](float low, float high) {
      return low + (high - low) * static_cast<float>(random() % 10000) / 10000.f;
    };
    std::vector<Node*> nodes;
    std::vector<PhysicsBody*> bodies;
    auto any = [&] { return bodies[pick(bodies.size())]; };
    for (int op = 0; op < 150; ++op) {
      // The first two operations always make bodies, so any() never picks from an empty list;
      // after that about one in eight adds another.
      if (bodies.size() < 2 || pick(8) == 0) {
        PhysicsBody* body = pick(2) != 0
                                ? PhysicsBody::createCircle(real(0, 20), {real(0, 2), 0.5f, 0.5f})
                                : PhysicsBody::createBox({real(1, 30), real(1, 30)}, {1, 0, 0.5f});
        Node* node = Node::create();
        node->setPosition(real(-100, 100), real(-100, 100));
        scene_->addChild(node);
        node->setPhysicsBody(body);
        // About a third of the bodies start outside the world, so the calls below also meet bodies
        // that are in no world.
        if (pick(3) != 0) world_->addBody(body);
        nodes.push_back(node);
        bodies.push_back(body);
        continue;
      }
      PhysicsBody* a = any();
      // May be the same body as the first, so joints are also asked for between a body and itself.
      PhysicsBody* b = any();
      PhysicsJoint* joint = nullptr;
      // Numbers run from 0 to 14 and 11 has no case of its own, so it falls to the default and
      // makes a fixed joint or a rotary limit.
      switch (pick(15)) {
        case 0:
          a->setDynamic(pick(2) != 0);
          break;
        case 1:
          a->setRotationEnable(pick(2) != 0);
          break;
        case 2:
          a->setResting(pick(2) != 0);
          break;
        case 3:
          // Half the picks are tiny and half large, so bodies with extreme mass ratios come to be
          // joined or to collide.
          a->setMass(pick(2) != 0 ? real(1e-9f, 1e-3f) : real(1, 1e6f));
          break;
        case 4:
          a->setMoment(pick(2) != 0 ? real(1e-9f, 1e-3f) : real(1, 1e9f));
          break;
        case 5:
          if (a->isDynamic()) a->setVelocity({real(-1e9f, 1e9f), real(-1e9f, 1e9f)});
          break;
        case 6:
          a->applyForce({real(-1e6f, 1e6f), real(-1e6f, 1e6f)}, {real(-5, 5), 0});
          break;
        case 7:
          if (pick(2) != 0) {
            a->removeFromWorld();
          } else {
            world_->addBody(a);
          }
          break;
        case 8:
          if (a->getNode() != nullptr) a->getNode()->setPosition(real(-200, 200), 0);
          break;
        case 9:
          // The two branches make different joint types, and the conditional operator needs one
          // common type, hence the cast to the base class.
          joint = pick(2) != 0 ? static_cast<PhysicsJoint*>(PhysicsJointRotarySpring::construct(
                                     a, b, real(0, 1e9f), real(0, 1e6f)))
                               : PhysicsJointSpring::construct(a, b, {}, {}, real(0, 1e9f), 10);
          break;
        case 10:
          joint = pick(2) != 0 ? static_cast<PhysicsJoint*>(PhysicsJointPin::construct(a, b, {}))
                               : PhysicsJointGear::construct(a, b, real(-90, 90), real(0.001f, 3));
          break;
        case 12:
          joint = PhysicsJointGroove::construct(a, b, {real(-1e6f, 1e6f), 0},
                                                {real(-1e6f, 1e6f), 5}, {real(-1e6f, 1e6f), 0});
          break;
        case 13:
          joint = PhysicsJointLimit::construct(a, b, {real(-1e6f, 1e6f), 0}, {}, 0, real(0, 100));
          break;
        case 14:
          joint = pick(2) != 0
                      ? static_cast<PhysicsJoint*>(
                            PhysicsJointMotor::construct(a, b, real(-1e6f, 1e6f)))
                      : PhysicsJointRatchet::construct(a, b, real(-90, 90), real(1e-4f, 90));
          break;
        default:
          joint = pick(2) != 0 ? static_cast<PhysicsJoint*>(PhysicsJointFixed::construct(a, b, {}))
                               : PhysicsJointRotaryLimit::construct(a, b, -30, 30);
          break;
      }
      // Covers a construct call that gave no joint, and keeps the script from asking for joints
      // that addJoint would refuse because a body is outside the world.
      if (joint != nullptr && a->getWorld() == world_ && b->getWorld() == world_) {
        world_->addJoint(joint);
      }
      // Steps after only about one in three of these operations, so several changes pile up and
      // meet the solver together.
      if (pick(3) == 0) step();
    }
    // Has to come before the clean-up, while the bodies and joints are still in the world.
    expectConsistent(world_, bodies);
    world_->removeAllBodies();
    for (Node* node : nodes) node->removeFromParent();
    step();  // let the autorelease pool free the script's objects
  }
}

}  // namespace
}  // namespace engine::testing
