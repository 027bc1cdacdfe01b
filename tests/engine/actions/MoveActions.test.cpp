// Moves, jumps, Bezier curves and cardinal splines: positions at known progress, To versus By,
// reverses.
#include "engine/actions/MoveActions.h"

#include <gtest/gtest.h>

#include "engine/actions/CompositeActions.h"
#include "tests/engine/actions/ActionFixture.h"

namespace engine::testing {
namespace {

using MoveActionsTest = ActionFixture;

TEST_F(MoveActionsTest, MoveToAndMoveByFromAStartPosition) {
  struct Case {
    const char* what;
    bool relative;
    Vec2 value;
    Vec2 atHalf, atEnd;
  };
  // The node starts at (100, 100); half of 1 s is 30 frames.
  const Case cases[] = {
      {"MoveTo", false, {200, 50}, {150, 75}, {200, 50}},
      {"MoveBy", true, {200, 50}, {200, 125}, {300, 150}},
  };
  for (const Case& c : cases) {
    node_->setPosition(100, 100);
    Action* action = c.relative ? static_cast<Action*>(MoveBy::create(1.f, c.value))
                                : static_cast<Action*>(MoveTo::create(1.f, c.value));
    runFor(action, 0.5f);
    EXPECT_TRUE(node_->getPosition().fuzzyEquals(c.atHalf, 1e-3f)) << c.what;
    advance(0.5f);
    EXPECT_TRUE(node_->getPosition().fuzzyEquals(c.atEnd, 1e-3f)) << c.what;
  }
}

TEST_F(MoveActionsTest, JumpByHopsAndLands) {
  node_->setPosition(0, 0);
  // Two hops of height 40 over 1 s moving 120 to the right. At t = 0.25 the first hop is half
  // done: x = 30, y = 4 · 40 · 0.5 · 0.5 = 40. At t = 0.5 the node touches down at x = 60.
  runFor(JumpBy::create(1.f, Vec2(120, 0), 40.f, 2), 0.25f);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals(Vec2(30, 40), 1e-3f));
  advance(0.25f);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals(Vec2(60, 0), 1e-3f));
  advance(0.5f);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals(Vec2(120, 0), 1e-3f));
}

TEST_F(MoveActionsTest, JumpsMayBeZero) {
  node_->setPosition(10, 10);
  runFor(JumpTo::create(0.5f, Vec2(70, 10), 50.f, 0), 0.25f);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals(Vec2(40, 10), 1e-3f));  // straight, no bump
  advance(0.25f);
  EXPECT_EQ(node_->getPosition(), Vec2(70, 10));
}

TEST_F(MoveActionsTest, BezierPassesTheCurvePoints) {
  // Control points (0, 100) and (100, 100), end (100, 0): at t = 0.5 the cubic gives
  // x = 3·0.5·0.25·0 + 3·0.25·0.5·100 + 0.125·100 = 37.5 + 12.5 = 50,
  // y = 3·0.125·100 + 3·0.125·100 + 0 = 75.
  BezierConfig config{{100, 0}, {0, 100}, {100, 100}};
  node_->setPosition(20, 20);
  runFor(BezierBy::create(1.f, config), 0.5f);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals(Vec2(70, 95), 1e-3f));
  advance(0.5f);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals(Vec2(120, 20), 1e-3f));
  // The absolute form reaches the absolute end from anywhere.
  node_->setPosition(500, 500);
  runFor(BezierTo::create(0.5f, config), 0.5f);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals(Vec2(100, 0), 1e-3f));
}

TEST_F(MoveActionsTest, CardinalSplinePassesThroughItsPoints) {
  // Three points, so each point is reached at t = 0, 0.5 and 1 whatever the tension.
  std::vector<Vec2> points{{0, 0}, {100, 50}, {200, 0}};
  runFor(CardinalSplineTo::create(1.f, points, 0.5f), 0.5f);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals(Vec2(100, 50), 1e-3f));
  advance(0.5f);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals(Vec2(200, 0), 1e-3f));
  // Tension 1 makes straight segments: a quarter of the way is the middle of the first one.
  node_->setPosition(0, 0);
  runFor(CardinalSplineTo::create(1.f, points, 1.f), 0.25f);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals(Vec2(50, 25), 1e-3f));
}

TEST_F(MoveActionsTest, CardinalSplineByIsRelativeToTheStart) {
  node_->setPosition(10, 20);
  runFor(CardinalSplineBy::create(1.f, {{0, 0}, {100, 0}}, 0.f), 1.f);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals(Vec2(110, 20), 1e-3f));
}

TEST_F(MoveActionsTest, CardinalSplineNeedsTwoPoints) {
  EXPECT_EQ(CardinalSplineTo::create(1.f, {{1, 1}}, 0.f), nullptr);
  EXPECT_EQ(logCount("CardinalSplineTo::create"), 1u);
}

TEST_F(MoveActionsTest, RelativeMovesReverseAndAbsoluteOnesDoNot) {
  node_->setPosition(50, 50);
  runFor(MoveBy::create(0.5f, Vec2(30, -10))->reverse(), 0.5f);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals(Vec2(20, 60), 1e-3f));
  clearLog();
  EXPECT_EQ(MoveTo::create(1.f, Vec2(1, 1))->reverse(), nullptr);
  EXPECT_EQ(JumpTo::create(1.f, Vec2(1, 1), 1.f, 1)->reverse(), nullptr);
  EXPECT_EQ(logLines().size(), 2u);
  // A Bezier walked backward ends where it started.
  node_->setPosition(0, 0);
  BezierBy* curve = BezierBy::create(0.5f, BezierConfig{{100, 0}, {0, 100}, {100, 100}});
  runFor(Sequence::create(curve, curve->reverse(), nullptr), 1.f);
  EXPECT_TRUE(node_->getPosition().fuzzyEquals(Vec2(0, 0), 1e-3f));
}

TEST_F(MoveActionsTest, NegativeDurationsAreRefused) {
  EXPECT_EQ(MoveBy::create(-1.f, Vec2(1, 1)), nullptr);
  EXPECT_EQ(MoveTo::create(-0.5f, Vec2(1, 1)), nullptr);
  EXPECT_EQ(logCount("negative duration"), 2u);
}

}  // namespace
}  // namespace engine::testing
