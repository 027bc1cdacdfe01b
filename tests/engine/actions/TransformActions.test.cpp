// Scale and rotation actions.
#include "engine/actions/TransformActions.h"

#include <gtest/gtest.h>

#include "tests/engine/actions/ActionFixture.h"

namespace engine::testing {
namespace {

using TransformActionsTest = ActionFixture;

TEST_F(TransformActionsTest, ScaleToAndScaleBy) {
  node_->setScale(2.f, 4.f);
  runFor(ScaleTo::create(1.f, 1.f, 3.f), 0.5f);  // halfway: (1.5, 3.5)
  EXPECT_NEAR(node_->getScaleX(), 1.5f, 1e-4);
  EXPECT_NEAR(node_->getScaleY(), 3.5f, 1e-4);
  advance(0.5f);
  // The end values are compared exactly, unlike the halfway ones: a finished ScaleTo must land on
  // its target with no rounding left over.
  EXPECT_EQ(node_->getScaleX(), 1.f);
  EXPECT_EQ(node_->getScaleY(), 3.f);
  runFor(ScaleBy::create(0.5f, 2.f), 0.5f);  // multiplies the start: (2, 6)
  EXPECT_NEAR(node_->getScaleX(), 2.f, 1e-4);
  EXPECT_NEAR(node_->getScaleY(), 6.f, 1e-4);
  runFor(ScaleBy::create(0.5f, 2.f)->reverse(), 0.5f);  // by 1/2
  EXPECT_NEAR(node_->getScaleX(), 1.f, 1e-4);
}

TEST_F(TransformActionsTest, RotateToTakesTheShortWayRound) {
  struct Case {
    float from, to, atHalf, atEnd;
  };
  // Rotations are not wrapped into 0 to 360, so the expected values run past those bounds. From
  // 350 to 10 the difference of -340 becomes +20, giving 350 + 10 = 360 at half and 370 at the
  // end. From 720 the start drops to 0, so half of 90 is 45.
  const Case cases[] = {
      {0.f, 90.f, 45.f, 90.f},
      {350.f, 10.f, 360.f, 370.f},    // +20 through 360, not -340
      {10.f, 350.f, 0.f, -10.f},      // -20 through 0
      {720.f, 90.f, 45.f, 90.f},      // whole turns dropped first
      {-90.f, 180.f, -135.f, -180.f}, // a half turn either way: kept as -90 - 90
  };
  for (const Case& c : cases) {
    node_->setRotation(c.from);
    runFor(RotateTo::create(1.f, c.to), 0.5f);
    EXPECT_NEAR(node_->getRotation(), c.atHalf, 1e-3) << c.from << " -> " << c.to;
    // Completes the 1 s action, so that nothing is still turning node_ when the next case sets its
    // own start.
    advance(0.5f);
    EXPECT_NEAR(node_->getRotation(), c.atEnd, 1e-3) << c.from << " -> " << c.to;
  }
}

TEST_F(TransformActionsTest, RotateByAddsAndReverses) {
  node_->setRotation(30.f);
  // Unlike RotateTo, whole turns count here: 30 + 720 = 750, and the reverse brings it back with
  // 750 - 720 = 30.
  runFor(RotateBy::create(0.5f, 720.f), 0.5f);
  EXPECT_NEAR(node_->getRotation(), 750.f, 1e-3);
  runFor(RotateBy::create(0.5f, 720.f)->reverse(), 0.5f);
  EXPECT_NEAR(node_->getRotation(), 30.f, 1e-3);
}

}  // namespace
}  // namespace engine::testing
