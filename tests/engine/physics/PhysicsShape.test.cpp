// Physics shapes: mass data and outlines of every kind, materials, refusals, the collision filter.
#include "engine/physics/PhysicsShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Checks physics shapes through their factories: each test calls a static create, then reads back
// geometry, mass data, material or filter bits from the returned pointer. Expected numbers are
// worked out by hand and sit in case tables that one loop walks, with the case name traced so a
// failure points to its row. Invalid input must give a null shape or a false setter plus a log
// line, so several tests also read the captured log, and those that reuse it clear it first. No
// shape here is attached to a body; everything is checked on the shape alone.
constexpr float kPi = 3.14159265f;
// NaN compares false with every number, so a plain "value < 0" check lets it through. The cases
// built on it prove that it is refused as well.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using PhysicsShapeTest = EngineTest;

// --- solid shapes -------------------------------------------------------------------------------

struct SolidCase {
  const char* name;
  // A callable rather than a finished pointer, so the shape is made inside the loop, under its own
  // trace, and not while the table is being built.
  std::function<PhysicsShape*()> make;
  PhysicsShape::Type type;
  float area;
  float mass;
  // The reference point is the shape's local origin, not its centroid. For the triangle that gives
  // 25 about (0, 0); about the centroid it would be 25 - 6 x (16/9 + 1) = 8.33.
  float moment;  // about the body's centre
  Vec2 center;
  int points;
};

TEST_F(PhysicsShapeTest, SolidShapesComputeAreaMassAndMomentAboutTheBodyCentre) {
  // The triangle case captures this vector by reference, so it must outlive the loop that calls
  // the factories.
  const std::vector<Vec2> triangle = {{0, 0}, {4, 0}, {0, 3}};
  const std::vector<SolidCase> cases = {
      // pi r^2 = 100 pi; mass x2; moment m r^2 / 2 = 200 pi x 50.
      {"circle r10 d2", [] { return PhysicsShapeCircle::create(10, {2, 0, 0}); },
       PhysicsShape::Type::CIRCLE, 100 * kPi, 200 * kPi, 200 * kPi * 50, {0, 0}, 1},
      // 4 pi; moment m (r^2 / 2 + |offset|^2) = 4 pi x (2 + 25).
      {"circle r2 offset (3,4)", [] { return PhysicsShapeCircle::create(2, {1, 0, 0}, {3, 4}); },
       PhysicsShape::Type::CIRCLE, 4 * kPi, 4 * kPi, 4 * kPi * 27, {3, 4}, 1},
      // 4 x 2 = 8; mass 4; moment m (w^2 + h^2) / 12 = 4 x 20 / 12.
      {"box 4x2 d0.5", [] { return PhysicsShapeBox::create({4, 2}, {0.5f, 0, 0}); },
       PhysicsShape::Type::BOX, 8, 4, 4 * 20.f / 12, {0, 0}, 4},
      // Parallel axes: m ((w^2 + h^2) / 12 + d^2) = 4 x (8 / 12 + 1).
      {"box 2x2 offset (1,0)", [] { return PhysicsShapeBox::create({2, 2}, {1, 0, 0}, {1, 0}); },
       PhysicsShape::Type::BOX, 4, 4, 4 * (8.f / 12 + 1), {1, 0}, 4},
      // Right triangle, legs 4 and 3: area 6; about the right-angle corner m (a^2 + b^2) / 6 =
      // 6 x 25 / 6; centroid (4/3, 1).
      {"triangle", [&] { return PhysicsShapePolygon::create(triangle, {1, 0, 0}); },
       PhysicsShape::Type::POLYGON, 6, 6, 25, {4.f / 3, 1}, 3},
  };
  for (const SolidCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsShape* shape = c.make();
    // Fatal on purpose: the lines below dereference the pointer, so a null must end the test here.
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getType(), c.type);
    // The tolerance scales with the expected value, since moments run from under 7 to over 31000.
    // It needs a non-zero expectation: a zero would leave no room for rounding.
    EXPECT_NEAR(shape->getArea(), c.area, c.area * 1e-5);
    EXPECT_NEAR(shape->getMass(), c.mass, c.mass * 1e-5);
    EXPECT_NEAR(shape->getMoment(), c.moment, c.moment * 1e-5);
    // Centres use an absolute tolerance because several expected coordinates are 0.
    EXPECT_NEAR(shape->getCenter().x, c.center.x, 1e-4);
    EXPECT_NEAR(shape->getCenter().y, c.center.y, 1e-4);
    EXPECT_EQ(shape->getPointsCount(), c.points);
    EXPECT_EQ(shape->getBody(), nullptr);
  }
  // Valid input must be silent; this covers all the cases above at once.
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PhysicsShapeTest, KindsKeepTheirOwnParameters) {
  auto* circle = PhysicsShapeCircle::create(7, {}, {1, 2});
  EXPECT_EQ(circle->getRadius(), 7.f);
  EXPECT_EQ(circle->getOffset(), Vec2(1, 2));
  auto* box = PhysicsShapeBox::create({6, 4}, {}, {1, 1});
  EXPECT_EQ(box->getSize(), Size(6, 4));
  EXPECT_EQ(box->getOffset(), Vec2(1, 1));
  // Corners counter-clockwise from bottom left, moved by the offset: (+-3, +-2) + (1, 1).
  const std::vector<Vec2> corners = {{-2, -1}, {4, -1}, {4, 3}, {-2, 3}};
  // Fatal, because the search below reads indices 0 to 3.
  ASSERT_EQ(box->getPointsCount(), 4);
  // The corners are looked up in any order. Four distinct corners found among exactly four points
  // means that none is missing, doubled or extra.
  for (const Vec2& corner : corners) {
    bool found = false;
    for (int i = 0; i < 4; ++i) found = found || box->getPoint(i) == corner;
    EXPECT_TRUE(found) << corner.x << "," << corner.y;
  }
  EXPECT_EQ(box->getPoint(4), Vec2::ZERO);  // out of range
}

TEST_F(PhysicsShapeTest, PolygonTakesTheConvexHullOfItsVertices) {
  // A 2 x 2 square with one vertex dented inwards at (1, 1): the hull drops it.
  const std::vector<Vec2> dented = {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}};
  auto* polygon = PhysicsShapePolygon::create(dented, {1, 0, 0});
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->getPointsCount(), 4);
  // The area tells the hull from the raw outline: the dent cuts off a triangle of area 1, so the
  // vertices as given would enclose 3, not 4. The centre's x would likewise shift from 1 to about
  // 0.78.
  EXPECT_NEAR(polygon->getArea(), 4.f, 1e-5);
  EXPECT_NEAR(polygon->getCenter().x, 1.f, 1e-5);
  EXPECT_NEAR(polygon->getCenter().y, 1.f, 1e-5);
}

// --- edge shapes --------------------------------------------------------------------------------

TEST_F(PhysicsShapeTest, EdgeShapesHaveOutlinesButNoMass) {
  const Vec2 zigzag[] = {{0, 0}, {10, 10}, {20, 0}};
  // The material's braces hold density, restitution and friction in that order; the last argument
  // is the border.
  auto* segment = PhysicsShapeEdgeSegment::create({0, 0}, {10, 0}, {3, 0.5f, 0.2f}, 2);
  auto* box = PhysicsShapeEdgeBox::create({10, 4}, {}, 1, {1, 1});
  auto* loop = PhysicsShapeEdgePolygon::create(zigzag, 3);
  auto* chain = PhysicsShapeEdgeChain::create(zigzag, 3, {}, 0.5f);
  ASSERT_NE(segment, nullptr);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(loop, nullptr);
  ASSERT_NE(chain, nullptr);

  EXPECT_EQ(segment->getType(), PhysicsShape::Type::EDGESEGMENT);
  EXPECT_EQ(segment->getPointA(), Vec2(0, 0));
  EXPECT_EQ(segment->getPointB(), Vec2(10, 0));
  EXPECT_EQ(segment->getBorder(), 2.f);
  // The midpoint of the two ends: (0 + 10) / 2 = 5.
  EXPECT_EQ(segment->getCenter(), Vec2(5, 0));
  // Density is kept, but an edge has no area, so no mass.
  EXPECT_EQ(segment->getDensity(), 3.f);
  EXPECT_EQ(segment->getMass(), 0.f);
  EXPECT_EQ(segment->getMoment(), 0.f);

  EXPECT_EQ(box->getType(), PhysicsShape::Type::EDGEBOX);
  EXPECT_EQ(box->getSize(), Size(10, 4));
  // (+-5, +-2) moved by (1, 1).
  EXPECT_EQ(box->getPoints(), (std::vector<Vec2>{{-4, -1}, {6, -1}, {6, 3}, {-4, 3}}));
  EXPECT_EQ(box->getCenter(), Vec2(1, 1));
  EXPECT_EQ(box->getBorder(), 1.f);

  EXPECT_EQ(loop->getType(), PhysicsShape::Type::EDGEPOLYGON);
  EXPECT_EQ(loop->getPointsCount(), 3);
  EXPECT_EQ(loop->getBorder(), 1.f);  // the default border
  EXPECT_EQ(chain->getType(), PhysicsShape::Type::EDGECHAIN);
  EXPECT_EQ(chain->getPoints()[1], Vec2(10, 10));
  EXPECT_EQ(chain->getBorder(), 0.5f);
  // The casts give the braced list a single element type; three different pointer types could not
  // be deduced.
  for (PhysicsShape* shape : {static_cast<PhysicsShape*>(box), static_cast<PhysicsShape*>(loop),
                              static_cast<PhysicsShape*>(chain)}) {
    EXPECT_EQ(shape->getArea(), 0.f);
  }
}

TEST_F(PhysicsShapeTest, AShapeHoldsAtMostAThousandVertices) {
  std::vector<Vec2> points;
  // y alternates between 0 and 1, so the chain zigzags and has no repeated points. That leaves the
  // count as the only thing that could be refused.
  for (int i = 0; i < PhysicsShape::kMaxVertices; ++i) points.push_back({float(i), float(i % 2)});
  EXPECT_NE(PhysicsShapeEdgeChain::create(points.data(), 1000), nullptr);
  EXPECT_TRUE(logLines().empty());
  // One vertex past the limit, which is itself allowed.
  points.push_back({1000, 0});
  EXPECT_EQ(PhysicsShapeEdgeChain::create(points.data(), 1001), nullptr);
  EXPECT_EQ(logCount("1001 vertices refused"), 1u);
}

// --- refusals -----------------------------------------------------------------------------------

TEST_F(PhysicsShapeTest, BadValuesAreRefusedWithOneLogLine) {
  // The count argument decides how much is read, so this array also serves the one-point cases
  // with a count of 1.
  const Vec2 two[] = {{0, 0}, {1, 0}};
  // Three vertices are enough by count, but they lie on one line and enclose no area.
  const Vec2 flat[] = {{0, 0}, {1, 1}, {2, 2}};
  const Vec2 withNaN[] = {{0, 0}, {kNaN, 1}, {2, 0}};
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<std::pair<const char*, std::function<PhysicsShape*()>>> cases = {
      {"negative radius", [] { return PhysicsShapeCircle::create(-1); }},
      {"NaN radius", [] { return PhysicsShapeCircle::create(kNaN); }},
      {"infinite offset", [&] { return PhysicsShapeCircle::create(1, {}, {inf, 0}); }},
      {"zero-width box", [] { return PhysicsShapeBox::create({0, 5}); }},
      {"negative density", [] { return PhysicsShapeBox::create({1, 1}, {-1, 0, 0}); }},
      {"NaN restitution", [] { return PhysicsShapeCircle::create(1, {1, kNaN, 0}); }},
      {"negative friction", [] { return PhysicsShapeCircle::create(1, {1, 0, -0.5f}); }},
      {"two-vertex polygon", [&] { return PhysicsShapePolygon::create(two, 2); }},
      {"flat polygon", [&] { return PhysicsShapePolygon::create(flat, 3); }},
      {"NaN vertex", [&] { return PhysicsShapePolygon::create(withNaN, 3); }},
      {"null vertices", [] { return PhysicsShapeEdgeChain::create(nullptr, 3); }},
      {"one-point chain", [&] { return PhysicsShapeEdgeChain::create(two, 1); }},
      {"negative border", [] { return PhysicsShapeEdgeSegment::create({0, 0}, {1, 0}, {}, -1); }},
      {"negative edge box", [] { return PhysicsShapeEdgeBox::create({-1, 1}); }},
      {"one-point loop", [&] { return PhysicsShapeEdgePolygon::create(two, 1); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    // Clearing before each call lets the size check below mean one line for this case alone.
    clearLog();
    EXPECT_EQ(make(), nullptr);
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("PhysicsShape: "), std::string::npos) << logLines()[0];
  }
  // After all that, a good shape is still made.
  clearLog();
  // The same call with three sound vertices succeeds, so the earlier refusals leave nothing behind
  // that blocks later shapes.
  const Vec2 triangle[] = {{0, 0}, {1, 0}, {0, 1}};
  EXPECT_NE(PhysicsShapePolygon::create(triangle, 3), nullptr);
  EXPECT_NE(PhysicsShapeCircle::create(1), nullptr);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PhysicsShapeTest, MaterialSettersRefuseBadValuesAndKeepTheOldOnes) {
  auto* box = PhysicsShapeBox::create({2, 3}, {1, 0.5f, 0.25f});
  EXPECT_EQ(box->getMass(), 6.f);  // 2 x 3 x 1
  EXPECT_TRUE(box->setDensity(2));
  EXPECT_EQ(box->getMass(), 12.f);
  // 12 x 13 / 12 = 13: the moment must follow the new density just as the mass does.
  EXPECT_NEAR(box->getMoment(), 12.f * 13 / 12, 1e-4);  // m (4 + 9) / 12

  EXPECT_FALSE(box->setFriction(-1));
  EXPECT_FALSE(box->setRestitution(kNaN));
  // Only the density is bad here. The comparison below still expects friction 0.25 and restitution
  // 0.5, so a material is taken whole or not at all.
  EXPECT_FALSE(box->setMaterial({-3, 0, 0}));
  EXPECT_EQ(logCount("PhysicsShape: "), 3u);
  EXPECT_EQ(box->getMaterial(), PhysicsMaterial(2, 0.5f, 0.25f));

  EXPECT_TRUE(box->setMaterial({1, 0.9f, 0.1f}));
  EXPECT_EQ(box->getRestitution(), 0.9f);
  EXPECT_EQ(box->getFriction(), 0.1f);
}

TEST_F(PhysicsShapeTest, MaterialDefaultsToZero) {
  const PhysicsMaterial material;
  EXPECT_EQ(material, PhysicsMaterial(0, 0, 0));
  auto* circle = PhysicsShapeCircle::create(5);
  EXPECT_EQ(circle->getMaterial(), material);
  // The circle has an area, but at density 0 its mass is 0 too.
  EXPECT_EQ(circle->getMass(), 0.f);
}

// --- collision filter ---------------------------------------------------------------------------

struct FilterCase {
  const char* name;
  // Group 0 means ungrouped. An equal, non-zero group settles the outcome by its sign; otherwise
  // each shape's category must share a bit with the other's collision mask.
  int categoryA, collisionA, groupA;
  int categoryB, collisionB, groupB;
  bool collide;
};

TEST_F(PhysicsShapeTest, CollisionFilterFollowsGroupsThenMasks) {
  // All bits set, so it overlaps any non-zero mask. By contrast, category 1 against mask 2 gives 1
  // & 2 = 0, and one such miss in either direction is enough to stop the collision.
  const int all = -1;
  const std::vector<FilterCase> cases = {
      {"defaults", all, all, 0, all, all, 0, true},
      {"A's category outside B's mask", 1, all, 0, all, 2, 0, false},
      {"B's category outside A's mask", all, 2, 0, 1, all, 0, false},
      {"each in the other's mask", 1, 2, 0, 2, 1, 0, true},
      {"same positive group beats the masks", 1, 0, 3, 1, 0, 3, true},
      {"same negative group beats the masks", all, all, -3, all, all, -3, false},
      {"different groups leave it to the masks", 1, 0, 1, 1, 0, 2, false},
      {"one grouped, one not: masks decide", all, all, -3, all, all, 0, true},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh shapes for each case, so no filter value carries over from the row before.
    auto* a = PhysicsShapeCircle::create(1);
    auto* b = PhysicsShapeCircle::create(1);
    a->setCategoryBitmask(c.categoryA);
    a->setCollisionBitmask(c.collisionA);
    a->setGroup(c.groupA);
    b->setCategoryBitmask(c.categoryB);
    b->setCollisionBitmask(c.collisionB);
    b->setGroup(c.groupB);
    EXPECT_EQ(a->collidesWith(*b), c.collide);
    EXPECT_EQ(b->collidesWith(*a), c.collide);  // the rule is symmetric
  }
}

TEST_F(PhysicsShapeTest, FilterDefaults) {
  auto* shape = PhysicsShapeBox::create({1, 1});
  // -1 has every bit set; with group 0 below, two untouched shapes collide, as the "defaults" case
  // above shows.
  EXPECT_EQ(shape->getCategoryBitmask(), -1);
  EXPECT_EQ(shape->getCollisionBitmask(), -1);
  EXPECT_EQ(shape->getContactTestBitmask(), 0);
  EXPECT_EQ(shape->getGroup(), 0);
  EXPECT_EQ(shape->getTag(), 0);
  shape->setTag(9);
  EXPECT_EQ(shape->getTag(), 9);
}

}  // namespace
}  // namespace engine::testing
