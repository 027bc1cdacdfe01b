// Physics elements of layouts: bodies and their attributes, the world they join, shapes, joints
// found by tag, and a body that moves under its velocity.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ZvkTestSupport.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using engine::PhysicsBody;
using engine::PhysicsShape;
using engine::Vec2;
using zvk::testing::ZvkTest;

// Reads physics layouts and follows each element to the engine object it becomes: a body on its
// node, a shape on its body, a joint between two bodies in a world. Most tests read a layout under
// a scene without gravity, then find the results by node name or by tag and inspect them. Two
// tests go further and run the scene to see bodies move. Throughout, a body's world depends on the
// scenes above its node, and a joint depends on the world of its two bodies.
constexpr float kPi = 3.14159265f;

class PhysicsElements : public ZvkTest {
 protected:
  /// A physics scene without gravity, so that only what the layouts give moves the bodies.
  engine::PhysicsScene* makeScene() {
    // Each call makes a new scene with a world of its own, which the tests with two worlds depend
    // on.
    engine::PhysicsScene* scene = engine::PhysicsScene::createWithPhysics();
    scene->getPhysicsWorld()->setGravity(Vec2::ZERO);
    return scene;
  }
  /// Reads a fixture layout under a fresh physics scene and returns that scene.
  engine::PhysicsScene* readInScene(const std::string& file) {
    // EXPECT is used because GoogleTest's ASSERT macros can only return from a void function. The
    // scene is therefore returned even if the read fails, and callers assert on the objects they
    // look up.
    engine::PhysicsScene* scene = makeScene();
    EXPECT_NE(m_pReader->read(scene, file), nullptr) << file;
    return scene;
  }
  // Null means either that nothing is entered under the tag or that the object there is of another
  // type. Tests that need a tag to be vacant therefore ask getRefByTag directly.
  template <typename T>
  T* tagged(int tag) const {
    return dynamic_cast<T*>(m_pReader->getRefByTag(tag));
  }
  engine::Node* named(const std::string& name) const {
    return dynamic_cast<engine::Node*>(m_pReader->getRef(name));
  }
  // Gives null both for an unknown node and for a node without a body, so a test of a missing body
  // has to look up the node itself.
  PhysicsBody* bodyOf(const std::string& nodeName) const {
    engine::Node* node = named(nodeName);
    return node != nullptr ? node->getPhysicsBody() : nullptr;
  }
  /// Parses one element of `xml` with `parent` and returns what it yields.
  engine::Ref* parseOne(const std::string& xml, engine::Ref* parent) {
    // The XML must hold a root element, as it is dereferenced straight away. The document lives
    // only until the return, so what the tests inspect afterwards are the engine objects alone.
    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
    return m_pReader->parse(parent, *document.FirstChildElement());
  }
  // Ignores the order of the points and allows a difference of 0.001 per coordinate, so a polygon
  // may start at any corner or run either way round.
  static bool hasPoint(const std::vector<Vec2>& points, const Vec2& point) {
    return std::any_of(points.begin(), points.end(), [&](const Vec2& p) {
      return std::fabs(p.x - point.x) < 1e-3f && std::fabs(p.y - point.y) < 1e-3f;
    });
  }
};

// --- scenes -------------------------------------------------------------------------------------

TEST_F(PhysicsElements, SceneWithPhysicsWorldHoldsItsBodies) {
  auto* scene = dynamic_cast<engine::PhysicsScene*>(load(
      R"(<Scene physicsWorld="true" physicsDebug="Joint"><Node name="n"><PhysicsBody/></Node></Scene>)"));
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->getPhysicsWorld(), nullptr);
  EXPECT_EQ(scene->getPhysicsWorld()->getDebugDrawMask(), engine::PhysicsWorld::DEBUGDRAW_JOINT);
  ASSERT_NE(bodyOf("n"), nullptr);
  // Finding the body on the node is not enough: it must also have been put into the world of the
  // scene being loaded.
  EXPECT_EQ(bodyOf("n")->getWorld(), scene->getPhysicsWorld());
}

TEST_F(PhysicsElements, PhysicsDebugNames) {
  using engine::PhysicsWorld;
  // Pairs an attribute value with the mask the world should report. "All" is the three single
  // masks joined by bitwise or; the values that aren't recognised leave DEBUGDRAW_NONE.
  struct Case {
    const char* value;
    int mask;
  };
  const Case cases[] = {
      {"None", PhysicsWorld::DEBUGDRAW_NONE},
      {"Shape", PhysicsWorld::DEBUGDRAW_SHAPE},
      {"Joint", PhysicsWorld::DEBUGDRAW_JOINT},
      {"Contact", PhysicsWorld::DEBUGDRAW_CONTACT},
      {"All", PhysicsWorld::DEBUGDRAW_SHAPE | PhysicsWorld::DEBUGDRAW_JOINT |
                  PhysicsWorld::DEBUGDRAW_CONTACT},
      {"all", PhysicsWorld::DEBUGDRAW_NONE},  // names are case-sensitive: ignored
      {"", PhysicsWorld::DEBUGDRAW_NONE},
  };
  for (const Case& c : cases) {
    auto* scene = dynamic_cast<engine::PhysicsScene*>(
        load(std::string(R"(<Scene physicsWorld="true" physicsDebug=")") + c.value + "\"/>"));
    ASSERT_NE(scene, nullptr) << c.value;
    EXPECT_EQ(scene->getPhysicsWorld()->getDebugDrawMask(), c.mask) << c.value;
  }
}

TEST_F(PhysicsElements, SceneWithoutPhysicsWorldIgnoresPhysicsDebug) {
  engine::Ref* root =
      load(R"(<Scene physicsDebug="All"><Node name="n"><PhysicsBody/></Node></Scene>)");
  ASSERT_NE(dynamic_cast<engine::Scene*>(root), nullptr);
  // Two casts are needed because the first also succeeds for a physics scene; the second shows
  // that a plain one was made. Its body is built all the same, only without a world.
  EXPECT_EQ(dynamic_cast<engine::PhysicsScene*>(root), nullptr);
  ASSERT_NE(bodyOf("n"), nullptr);
  EXPECT_EQ(bodyOf("n")->getWorld(), nullptr);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PhysicsElements, BodyOfTheSceneNodeItselfJoinsNoWorld) {
  auto* scene = dynamic_cast<engine::PhysicsScene*>(
      load(R"(<Scene physicsWorld="true"><PhysicsBody tag="4"/></Scene>)"));
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->getPhysicsBody(), nullptr);
  // The body is attached to the scene node, yet the world's list stays empty: the world is meant
  // for bodies on nodes below the scene.
  EXPECT_EQ(scene->getPhysicsBody()->getWorld(), nullptr);
  EXPECT_TRUE(scene->getPhysicsWorld()->getAllBodies().empty());
}

// --- bodies -------------------------------------------------------------------------------------

TEST_F(PhysicsElements, BodyTakesEveryAttribute) {
  // One body carries the whole set of attributes, so the test also shows that they don't disturb
  // one another. Mass and moment at the end depend on its circle as well.
  engine::PhysicsScene* scene = readInScene("physics_bodies.zvk");
  PhysicsBody* ball = bodyOf("ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->getNode(), named("ball"));
  EXPECT_EQ(ball->getWorld(), scene->getPhysicsWorld());
  EXPECT_TRUE(ball->isDynamic());
  EXPECT_FALSE(ball->isEnabled());
  EXPECT_TRUE(ball->isRotationEnabled());
  EXPECT_EQ(ball->getTag(), 1);
  EXPECT_EQ(tagged<PhysicsBody>(1), ball);
  EXPECT_FLOAT_EQ(ball->getAngularDamping(), 0.5f);
  EXPECT_FLOAT_EQ(ball->getLinearDamping(), 0.25f);
  EXPECT_TRUE(ball->isDamping());
  EXPECT_EQ(ball->getGroup(), 3);
  EXPECT_EQ(ball->getCollisionBitmask(), 6);
  EXPECT_EQ(ball->getContactTestBitmask(), 7);
  EXPECT_EQ(ball->getCategoryBitmask(), 12);
  EXPECT_FLOAT_EQ(ball->getVelocityLimit(), 300.f);
  EXPECT_FLOAT_EQ(ball->getAngularVelocityLimit(), 90.f);
  EXPECT_NEAR(ball->getAngularVelocity(), 45.f, 1e-3f);
  EXPECT_FLOAT_EQ(ball->getRotationOffset(), 15.f);
  EXPECT_EQ(ball->getPositionOffset(), Vec2(4, -2));
  // The node at (100, 200) under a holder at the origin, moved by the offset.
  EXPECT_NEAR(ball->getPosition().x, 104.f, 1e-3f);
  EXPECT_NEAR(ball->getPosition().y, 198.f, 1e-3f);
  EXPECT_NEAR(ball->getVelocity().x, 10.f, 1e-3f);
  EXPECT_NEAR(ball->getVelocity().y, 5.f, 1e-3f);
  EXPECT_EQ(ball->getForce(), Vec2(3, -1));
  // The circle came after "moment" and added its own: 50 + (pi 10^2 x 2) x 10^2 / 2.
  EXPECT_NEAR(ball->getMass(), 2.f * kPi * 100.f, 0.01f);
  // In numbers: the mass is 2 x pi x 100 = 628.32, the circle's moment 628.32 x 50 = 31415.9, and
  // with the 50 given by the attribute the sum is 31465.9. Were the attribute to replace the sum,
  // only 50 would be left.
  EXPECT_NEAR(ball->getMoment(), 50.f + 2.f * kPi * 100.f * 50.f, 0.5f);
}

TEST_F(PhysicsElements, StaticBodyTakesNoVelocityNorForce) {
  readInScene("physics_bodies.zvk");
  PhysicsBody* wall = bodyOf("wall");
  ASSERT_NE(wall, nullptr);
  EXPECT_FALSE(wall->isDynamic());
  EXPECT_FALSE(wall->isRotationEnabled());
  EXPECT_EQ(wall->getVelocity(), Vec2::ZERO);
  EXPECT_EQ(wall->getForce(), Vec2::ZERO);
  EXPECT_EQ(tagged<PhysicsBody>(2), wall);
  EXPECT_FALSE(logContains("setVelocity"));  // not even tried
}

TEST_F(PhysicsElements, RestingBodyStaysAsleep) {
  readInScene("physics_bodies.zvk");
  PhysicsBody* sleeper = bodyOf("sleeper");
  ASSERT_NE(sleeper, nullptr);
  EXPECT_TRUE(sleeper->isDynamic());
  EXPECT_TRUE(sleeper->isResting());
  // The ball from the same layout is the counterexample: bodies are not at rest merely because no
  // time has passed.
  EXPECT_FALSE(bodyOf("ball")->isResting());
}

TEST_F(PhysicsElements, BodiesTaggedZeroOrLessAreNotEntered) {
  readInScene("physics_bodies.zvk");
  ASSERT_NE(bodyOf("untagged"), nullptr);
  ASSERT_NE(bodyOf("negative"), nullptr);
  // The body keeps the negative tag it was given; the limit applies only to entering it in the
  // reader's table.
  EXPECT_EQ(bodyOf("negative")->getTag(), -4);
  // Tag 0 still names the node entered under it; the body did not replace it.
  EXPECT_EQ(m_pReader->getRefByTag(0), named("untagged"));
  EXPECT_EQ(m_pReader->getRefByTag(-4), nullptr);
}

TEST_F(PhysicsElements, BodyWithoutParentIsBuiltButNotEntered) {
  auto* body = dynamic_cast<PhysicsBody*>(load(
      R"(<PhysicsBody tag="7" dynamic="true"><BoxShape width="4" height="4"/></PhysicsBody>)"));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->getShapes().size(), 1u);
  EXPECT_EQ(body->getNode(), nullptr);
  EXPECT_EQ(body->getWorld(), nullptr);
  // The tag is set on the body even though the table doesn't know it: being entered depends on
  // having a node, not on having a tag.
  EXPECT_EQ(body->getTag(), 7);
  EXPECT_EQ(m_pReader->getRefByTag(7), nullptr);
}

TEST_F(PhysicsElements, BodyDirectlyInAPhysicsSceneJoinsNoWorld) {
  engine::PhysicsScene* scene = makeScene();
  // Here the scene is passed in as the parent, while the earlier test has the scene element in the
  // layout. Both ways must give the same result: attached to the scene node, but outside its
  // world.
  auto* body = dynamic_cast<PhysicsBody*>(load(R"(<PhysicsBody tag="5"/>)", scene));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(scene->getPhysicsBody(), body);
  EXPECT_EQ(body->getWorld(), nullptr);
  EXPECT_TRUE(scene->getPhysicsWorld()->getAllBodies().empty());
  EXPECT_EQ(tagged<PhysicsBody>(5), body);  // attached to a node, so entered
}

TEST_F(PhysicsElements, BodyOutsideAnyPhysicsSceneJoinsNoWorld) {
  engine::Node* node = loadChild(R"(<Node><PhysicsBody tag="6"/></Node>)");
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->getPhysicsBody(), nullptr);
  EXPECT_EQ(node->getPhysicsBody()->getWorld(), nullptr);
  EXPECT_EQ(tagged<PhysicsBody>(6), node->getPhysicsBody());
}

TEST_F(PhysicsElements, BodyJoinsTheNearestWorldAbove) {
  // The outer scene holds an inner physics scene that holds the node: the inner world wins.
  engine::PhysicsScene* outer = makeScene();
  engine::PhysicsScene* inner = makeScene();
  // The scenes are nested before the load, so that both worlds stand above the node while its body
  // is looking for one. The extra node "n" makes the search climb more than one level.
  outer->addChild(inner);
  load(R"(<Node name="n"><Node name="deep"><PhysicsBody/></Node></Node>)", inner);
  ASSERT_NE(bodyOf("deep"), nullptr);
  EXPECT_EQ(bodyOf("deep")->getWorld(), inner->getPhysicsWorld());
  EXPECT_TRUE(outer->getPhysicsWorld()->getAllBodies().empty());
}

TEST_F(PhysicsElements, DynamicBodyMovesUnderItsVelocityAndStaticStays) {
  engine::PhysicsScene* scene = readInScene("physics_motion.zvk");
  // The scene has to be running before time is advanced, and the start position is taken in
  // between, so that only the simulated second is measured.
  runScene(scene);
  engine::Node* mover = named("mover");
  engine::Node* still = named("still");
  ASSERT_NE(mover, nullptr);
  ASSERT_NE(still, nullptr);
  const Vec2 start = mover->getPosition();
  advance(1.f);
  // 10 points per second for one second, nothing else acting (no gravity, no damping).
  EXPECT_NEAR(mover->getPositionX() - start.x, 10.f, 0.05f);
  EXPECT_NEAR(mover->getPositionY(), 300.f, 1e-3f);
  EXPECT_EQ(still->getPosition(), Vec2(100, 100));
}

// --- shapes -------------------------------------------------------------------------------------

TEST_F(PhysicsElements, EveryShapeKindWithItsMaterialAndGeometry) {
  // The shapes carry tags 11 to 17 in the order checked below. Each lookup casts to the exact
  // shape class, so a null pointer also reveals a shape of the wrong kind.
  readInScene("physics_shapes.zvk");
  PhysicsBody* body = bodyOf("shaped");
  ASSERT_NE(body, nullptr);
  // circle, box, polygon, edge box, edge polygon, edge chain, one segment, three segments
  EXPECT_EQ(body->getShapes().size(), 10u);

  auto* circle = tagged<engine::PhysicsShapeCircle>(11);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->getBody(), body);
  EXPECT_EQ(circle->getTag(), 11);
  EXPECT_FLOAT_EQ(circle->getRadius(), 10.f);
  EXPECT_EQ(circle->getOffset(), Vec2(1, 2));
  EXPECT_EQ(circle->getMaterial(), engine::PhysicsMaterial(2.f, 0.5f, 0.25f));

  auto* box = tagged<engine::PhysicsShapeBox>(12);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getSize(), engine::Size(20, 10));
  EXPECT_EQ(box->getOffset(), Vec2(-5, 0));
  EXPECT_EQ(box->getMaterial(), engine::PhysicsMaterial(3.f, 0.f, 0.f));

  auto* polygon = tagged<engine::PhysicsShapePolygon>(13);
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->getType(), PhysicsShape::Type::POLYGON);
  EXPECT_EQ(polygon->getMaterial(), engine::PhysicsMaterial(0.f, 0.f, 0.75f));
  // The triangle (0,0) (10,0) (0,10) moved by (5,5).
  ASSERT_EQ(polygon->getPointsCount(), 3);
  for (const Vec2& p : {Vec2(5, 5), Vec2(15, 5), Vec2(5, 15)}) {
    EXPECT_TRUE(hasPoint(polygon->getPoints(), p)) << p.x << "," << p.y;
  }

  auto* edgeBox = tagged<engine::PhysicsShapeEdgeBox>(14);
  ASSERT_NE(edgeBox, nullptr);
  EXPECT_EQ(edgeBox->getSize(), engine::Size(40, 30));
  EXPECT_FLOAT_EQ(edgeBox->getBorder(), 1.f);  // the default
  EXPECT_FLOAT_EQ(edgeBox->getRestitution(), 1.f);
  // With no offset the box lies around the body's centre: half of 40 by 30 gives corners at 20 and
  // 15 on either side.
  for (const Vec2& p : {Vec2(-20, -15), Vec2(20, -15), Vec2(20, 15), Vec2(-20, 15)}) {
    EXPECT_TRUE(hasPoint(edgeBox->getPoints(), p)) << p.x << "," << p.y;
  }

  auto* edgePolygon = tagged<engine::PhysicsShapeEdgePolygon>(15);
  ASSERT_NE(edgePolygon, nullptr);
  EXPECT_FLOAT_EQ(edgePolygon->getBorder(), 2.f);
  // Edge shapes are compared as whole lists, so order counts here, unlike for the solid polygon
  // above.
  EXPECT_EQ(edgePolygon->getPoints(), (std::vector<Vec2>{{0, 0}, {30, 0}, {30, 30}}));

  auto* chain = tagged<engine::PhysicsShapeEdgeChain>(16);
  ASSERT_NE(chain, nullptr);
  EXPECT_FLOAT_EQ(chain->getBorder(), 3.f);
  EXPECT_EQ(chain->getPoints(), (std::vector<Vec2>{{-10, 0}, {0, 5}, {10, 0}}));

  auto* segment = tagged<engine::PhysicsShapeEdgeSegment>(17);
  ASSERT_NE(segment, nullptr);
  EXPECT_EQ(segment->getPointA(), Vec2(1, 2));
  EXPECT_EQ(segment->getPointB(), Vec2(7, 9));
  EXPECT_FLOAT_EQ(segment->getBorder(), 1.f);
}

TEST_F(PhysicsElements, OnlyTheCircleAddsMassAndMoment) {
  readInScene("physics_shapes.zvk");
  PhysicsBody* body = bodyOf("shaped");
  ASSERT_NE(body, nullptr);
  // The circle alone: mass 2 x pi x 10^2 = 628.32; moment about the body's centre with the
  // offset (1, 2): m x (r^2 / 2 + |offset|^2) = 628.32 x (50 + 5) = 34557.5. The box (density 3)
  // and the polygon add nothing.
  EXPECT_NEAR(body->getMass(), 628.32f, 0.01f);
  EXPECT_NEAR(body->getMoment(), 34557.5f, 1.f);
}

TEST_F(PhysicsElements, EdgeSegmentWithVerticesMakesOneSegmentPerPair) {
  readInScene("physics_shapes.zvk");
  // Four vertices (0,0) (10,0) (10,10) (0,10), tag 20: three segments under 20, 21 and 22, each
  // carrying tag 20; the from/to attributes are not used.
  const std::vector<std::pair<Vec2, Vec2>> expected = {
      {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}};
  // Segment i joins vertices i and i + 1, so four vertices give three segments. The table's tag
  // counts upwards to keep each one reachable, while the tag on the shape itself stays 20.
  for (int i = 0; i < 3; ++i) {
    auto* segment = tagged<engine::PhysicsShapeEdgeSegment>(20 + i);
    ASSERT_NE(segment, nullptr) << i;
    EXPECT_EQ(segment->getTag(), 20) << i;
    EXPECT_EQ(segment->getPointA(), expected[i].first) << i;
    EXPECT_EQ(segment->getPointB(), expected[i].second) << i;
  }
  // A fourth segment would be the one closing the path from (0,10) back to (0,0); the vacant tag
  // shows that the path stays open.
  EXPECT_EQ(m_pReader->getRefByTag(23), nullptr);
}

TEST_F(PhysicsElements, ShapeOutsideABodyMakesNothing) {
  readInScene("physics_shapes.zvk");
  // The shape is dropped without a message, and the node is not given a body to hold it.
  EXPECT_EQ(m_pReader->getRefByTag(40), nullptr);
  EXPECT_EQ(named("bare")->getPhysicsBody(), nullptr);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PhysicsElements, WhatEachShapeElementYields) {
  PhysicsBody* body = PhysicsBody::create();
  const std::string vertices = R"(<Vertex x="0" y="0"/><Vertex x="9" y="0"/><Vertex x="0" y="9"/>)";
  struct Case {
    const char* xml;
    // Tells whether parse hands the new shape back. False doesn't mean that no shape is made:
    // circle and box return null but are still added to the body.
    bool yieldsShape;
  };
  const Case cases[] = {
      {R"(<CircleShape radius="2"/>)", false},
      {R"(<BoxShape width="2" height="2"/>)", false},
      {R"(<EdgeBoxShape width="2" height="2"/>)", true},
      {R"(<EdgeSegmentShape toX="5"/>)", true},
  };
  for (const Case& c : cases) {
    engine::Ref* result = parseOne(c.xml, body);
    if (c.yieldsShape) {
      ASSERT_NE(dynamic_cast<PhysicsShape*>(result), nullptr) << c.xml;
      // The newest shape is the last in the body's list, which ties the returned object to the
      // element just parsed.
      EXPECT_EQ(body->getShapes().back(), result) << c.xml;
    } else {
      EXPECT_EQ(result, nullptr) << c.xml;
    }
  }
  for (const char* kind : {"PolygonShape", "EdgePolygonShape", "EdgeChainShape"}) {
    const std::string xml = std::string("<") + kind + ">" + vertices + "</" + kind + ">";
    engine::Ref* result = parseOne(xml, body);
    EXPECT_EQ(result, body->getShapes().back()) << kind;
  }
  // Four shapes from the table and three built from vertices: the count of 7 is reached only if
  // the circle and the box, which returned null, were added too.
  EXPECT_EQ(body->getShapes().size(), 7u);
}

TEST_F(PhysicsElements, VerticesPastTheLimitAreIgnoredWithOneLogLine) {
  engine::Node* node = loadChild(R"(<Node name="n"><PhysicsBody/></Node>)");
  ASSERT_NE(node, nullptr);
  PhysicsBody* body = node->getPhysicsBody();
  std::string xml = R"(<EdgeChainShape tag="9">)";
  // The y values alternate between 0 and 1 so that neighbouring points differ in both coordinates.
  // The last point kept has index 999, and 999 % 2 gives the expected (999, 1).
  for (int i = 0; i < 1003; ++i) {
    xml += "<Vertex x=\"" + std::to_string(i) + "\" y=\"" + std::to_string(i % 2) + "\"/>";
  }
  xml += "</EdgeChainShape>";
  auto* chain = dynamic_cast<engine::PhysicsShapeEdgeChain*>(parseOne(xml, body));
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(chain->getPointsCount(), 1000);
  EXPECT_EQ(chain->getPoints().back(), Vec2(999, 1));  // the first 1000, in order
  EXPECT_EQ(logCount("EdgeChainShape holds at most 1000 vertices; 3 ignored"), 1u);
  // The surplus is reported once with its count, not once for each of the three vertices dropped.
  EXPECT_EQ(logLines().size(), 1u);

  // Within the limit: built, nothing logged.
  clearLog();
  EXPECT_NE(parseOne(R"(<EdgeChainShape><Vertex x="1"/><Vertex x="2"/></EdgeChainShape>)", body),
            nullptr);
  EXPECT_TRUE(logLines().empty());
  // The chain cut to 1000 points and the short one: going over the limit shortens a shape but
  // doesn't discard it.
  EXPECT_EQ(body->getShapes().size(), 2u);
}

TEST_F(PhysicsElements, RefusedShapeIsNotAddedNorEntered) {
  engine::Node* node = loadChild(
      R"(<Node><PhysicsBody><CircleShape tag="8" radius="-1"/><PolygonShape tag="9"><Vertex x="1"/></PolygonShape><BoxShape tag="10" width="3" height="3"/></PhysicsBody></Node>)");
  ASSERT_NE(node, nullptr);
  PhysicsBody* body = node->getPhysicsBody();
  ASSERT_NE(body, nullptr);
  // A negative radius and a one-vertex polygon are refused by the physics (which logs each);
  // the box after them is still built.
  ASSERT_EQ(body->getShapes().size(), 1u);
  EXPECT_EQ(m_pReader->getRefByTag(8), nullptr);
  EXPECT_EQ(m_pReader->getRefByTag(9), nullptr);
  // The refused shapes stand before the box in the layout, so the box being the first shape shows
  // both that they left nothing behind and that reading went on after them.
  EXPECT_EQ(tagged<PhysicsShape>(10), body->getFirstShape());
  EXPECT_EQ(logLines().size(), 2u);
}

// --- joints -------------------------------------------------------------------------------------

TEST_F(PhysicsElements, EveryJointKindWithItsAttributes) {
  engine::PhysicsScene* scene = readInScene("physics_joints.zvk");
  PhysicsBody* a = bodyOf("a");
  PhysicsBody* b = bodyOf("b");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Tag 31 is missing from the list because it belongs to a shape, A's circle. The loop checks
  // what all kinds share: the tag, the two ends in order, and the world; the blocks after it check
  // what is special to each kind.
  for (int tag : {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32}) {
    auto* joint = tagged<engine::PhysicsJoint>(tag);
    ASSERT_NE(joint, nullptr) << tag;
    EXPECT_EQ(joint->getTag(), tag);
    EXPECT_EQ(joint->getBodyA(), a) << tag;
    EXPECT_EQ(joint->getBodyB(), b) << tag;
    EXPECT_EQ(joint->getWorld(), scene->getPhysicsWorld()) << tag;
  }
  auto* distance = tagged<engine::PhysicsJointDistance>(21);
  ASSERT_NE(distance, nullptr);
  // Both anchors are distinct and unsymmetrical, so exchanging A with B, or x with y, would be
  // caught.
  EXPECT_EQ(distance->getAnchorA(), Vec2(1, 2));
  EXPECT_EQ(distance->getAnchorB(), Vec2(-3, 4));
  EXPECT_FLOAT_EQ(distance->getDistance(), 80.f);

  auto* fixed = tagged<engine::PhysicsJointFixed>(22);
  ASSERT_NE(fixed, nullptr);
  // This anchor is a single point for both bodies, at the same place as the pin's below, which in
  // contrast is read back relative to each body.
  EXPECT_EQ(fixed->getAnchor(), Vec2(150, 100));

  auto* gear = tagged<engine::PhysicsJointGear>(23);
  ASSERT_NE(gear, nullptr);
  EXPECT_NEAR(gear->getPhase(), 10.f, 1e-3f);
  EXPECT_FLOAT_EQ(gear->getRatio(), 2.f);

  auto* groove = tagged<engine::PhysicsJointGroove>(24);
  ASSERT_NE(groove, nullptr);
  EXPECT_EQ(groove->getGrooveA(), Vec2(-10, 0));
  EXPECT_EQ(groove->getGrooveB(), Vec2(10, 0));
  EXPECT_EQ(groove->getAnchorB(), Vec2(0, 5));

  auto* limit = tagged<engine::PhysicsJointLimit>(25);
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(limit->getAnchorA(), Vec2(1, 0));
  EXPECT_EQ(limit->getAnchorB(), Vec2(0, 1));
  EXPECT_FLOAT_EQ(limit->getMin(), 20.f);
  EXPECT_FLOAT_EQ(limit->getMax(), 120.f);

  auto* motor = tagged<engine::PhysicsJointMotor>(26);
  ASSERT_NE(motor, nullptr);
  EXPECT_NEAR(motor->getRate(), 45.f, 1e-3f);

  // Pinned at the world point (150, 100): 50 right of A's centre, 50 left of B's.
  auto* pin = tagged<engine::PhysicsJointPin>(27);
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->getAnchorA(), Vec2(50, 0));
  EXPECT_EQ(pin->getAnchorB(), Vec2(-50, 0));

  auto* ratchet = tagged<engine::PhysicsJointRatchet>(28);
  ASSERT_NE(ratchet, nullptr);
  EXPECT_NEAR(ratchet->getPhase(), 5.f, 1e-3f);
  EXPECT_NEAR(ratchet->getRatchet(), 15.f, 1e-3f);

  auto* rotaryLimit = tagged<engine::PhysicsJointRotaryLimit>(29);
  ASSERT_NE(rotaryLimit, nullptr);
  EXPECT_FLOAT_EQ(rotaryLimit->getMin(), -30.f);
  EXPECT_FLOAT_EQ(rotaryLimit->getMax(), 30.f);

  auto* rotarySpring = tagged<engine::PhysicsJointRotarySpring>(30);
  ASSERT_NE(rotarySpring, nullptr);
  EXPECT_FLOAT_EQ(rotarySpring->getStiffness(), 100.f);
  EXPECT_FLOAT_EQ(rotarySpring->getDamping(), 2.f);

  auto* spring = tagged<engine::PhysicsJointSpring>(32);
  ASSERT_NE(spring, nullptr);
  EXPECT_EQ(spring->getAnchorA(), Vec2(2, 0));
  EXPECT_EQ(spring->getAnchorB(), Vec2(-2, 0));
  EXPECT_FLOAT_EQ(spring->getStiffness(), 40.f);
  EXPECT_FLOAT_EQ(spring->getDamping(), 1.5f);
}

TEST_F(PhysicsElements, JointEndsNamedThroughAShapeOrANode) {
  readInScene("physics_joints.zvk");
  // tagA 31 names A's circle, tagB 50 names node "c" whose body is tag 3.
  auto* motor = tagged<engine::PhysicsJointMotor>(33);
  ASSERT_NE(motor, nullptr);
  // The ends are compared as bodies: a tag that names a shape leads to the shape's body, and one
  // that names a node leads to the body on that node.
  EXPECT_EQ(motor->getBodyA(), bodyOf("a"));
  EXPECT_EQ(motor->getBodyB(), bodyOf("c"));
}

TEST_F(PhysicsElements, JointWhoseEndsNameNoBodyIsNotMade) {
  engine::PhysicsScene* scene = readInScene("physics_joints.zvk");
  // 34: tagB names nothing; 35: tagA names a joint; 36: tagA names nothing.
  for (int tag : {34, 35, 36}) EXPECT_EQ(m_pReader->getRefByTag(tag), nullptr) << tag;
  // The eleven kinds and the one through a shape and a node.
  EXPECT_EQ(scene->getPhysicsWorld()->getAllJoints().size(), 12u);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PhysicsElements, JointOfBodiesInNoWorldIsNotMade) {
  // Under a plain node: the bodies have no world, so neither has the joint.
  engine::Node* parent = makeParent(300, 200);
  load(R"(<Node>
            <Node name="p"><PhysicsBody tag="1"/></Node>
            <Node name="q"><PhysicsBody tag="2"/></Node>
            <JointPin tag="3" tagA="1" tagB="2"/>
          </Node>)",
       parent);
  ASSERT_NE(bodyOf("p"), nullptr);
  EXPECT_EQ(m_pReader->getRefByTag(3), nullptr);
  // The bodies exist and are entered under the tags the joint names, so the lack of a world is the
  // only thing that stops it. Body p must not keep a trace of the attempt.
  EXPECT_TRUE(bodyOf("p")->getJoints().empty());
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PhysicsElements, JointAcrossTwoWorldsIsNotMade) {
  engine::PhysicsScene* first = makeScene();
  engine::PhysicsScene* second = makeScene();
  load(R"(<Node><Node><PhysicsBody tag="1"/></Node></Node>)", first);
  // Both loads go through the same reader, so tag 1 from the first scene is still known here. The
  // joint finds both its ends and fails only because their worlds differ.
  load(R"(<Node><Node><PhysicsBody tag="2"/></Node><JointPin tag="3" tagA="1" tagB="2"/></Node>)",
       second);
  EXPECT_EQ(m_pReader->getRefByTag(3), nullptr);
  EXPECT_TRUE(first->getPhysicsWorld()->getAllJoints().empty());
  EXPECT_TRUE(second->getPhysicsWorld()->getAllJoints().empty());
}

TEST_F(PhysicsElements, RotaryLimitHoldsTheRelativeRotationWithinItsRange) {
  engine::PhysicsScene* scene = makeScene();
  // The base is static, so the arm does the turning. Its circle gives it a mass and a moment, and
  // both nodes share one position, which leaves rotation as the only difference between them.
  load(R"(<Node>
            <Node name="base" positionX="100" positionY="100"><PhysicsBody dynamic="false" tag="1"/></Node>
            <Node name="arm" positionX="100" positionY="100">
              <PhysicsBody tag="2" angularVelocity="120"><CircleShape radius="10" density="1"/></PhysicsBody>
            </Node>
            <JointRotaryLimit tag="3" tagA="1" tagB="2" min="-30" max="30"/>
          </Node>)",
       scene);
  ASSERT_NE(tagged<engine::PhysicsJointRotaryLimit>(3), nullptr);
  runScene(scene);
  // Turning clockwise at 120 degrees per second, free it would pass 240 degrees in two seconds;
  // the limit stops it at 30 (within the solver's slop).
  advance(2.f);
  const float rotation = bodyOf("arm")->getRotation() - bodyOf("base")->getRotation();
  // The lower bound matters as much as the upper one: an arm that hadn't turned at all would
  // satisfy the limit too. Between 25 and 32 it must have turned as far as the stop and been held
  // there.
  EXPECT_GT(rotation, 25.f);
  EXPECT_LT(rotation, 32.f);
}

}  // namespace
