// ProgressTo and ProgressFromTo: percentages over time, reversal, and other targets.
#include "engine/nodes/ProgressActions.h"

#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/support/RunningScene.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Runs progress actions on nodes in a live scene and reads the percentage back after a known
// number of frames. ProgressTo takes its start from the timer when it begins, while ProgressFromTo
// carries both ends itself, which is why only the latter can be reversed. The timers have no
// sprite, as the percentage alone is under test.
class ProgressActionsTest : public RunningSceneTest {};

TEST_F(ProgressActionsTest, ProgressToMovesFromTheCurrentPercentage) {
  ProgressTimer* timer = ProgressTimer::create(nullptr);
  timer->setPercentage(20);
  scene->addChild(timer);
  timer->runAction(ProgressTo::create(1.f, 80));
  advance(0.5f);  // 30 frames of 1/60 s: halfway, 20 + 60 x 0.5
  EXPECT_NEAR(timer->getPercentage(), 50.f, 1e-3);
  advance(0.5f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 80.f);
  EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);
}

TEST_F(ProgressActionsTest, ProgressFromToIgnoresTheStartingValueAndReverses) {
  ProgressTimer* timer = ProgressTimer::create(nullptr);
  timer->setPercentage(90);
  scene->addChild(timer);
  ProgressFromTo* action = ProgressFromTo::create(1.f, 100, 0);
  action->retain();  // kept past its run to make its reverse
  timer->runAction(action);
  step();  // 1/60 s: 100 - 100/60
  EXPECT_NEAR(timer->getPercentage(), 100.f - 100.f / 60.f, 1e-3);
  // Together with the first step this runs past the end of the action; the value must stop at 0
  // and not overshoot below it.
  advance(1.f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 0.f);
  timer->runAction(action->reverse());
  action->release();
  advance(1.f);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 100.f);
  // It knows only its target of 5, not where it will start, so there is nothing to reverse to.
  EXPECT_EQ(ProgressTo::create(1, 5)->reverse(), nullptr);
}

TEST_F(ProgressActionsTest, OnAnotherNodeTheActionsChangeNothingAndLogOnce) {
  Node* node = Node::create();
  scene->addChild(node);
  node->runAction(ProgressTo::create(0.1f, 50));
  // Spans about a dozen frames, so a message written per frame would be counted many times.
  advance(0.2f);
  EXPECT_EQ(logCount("not a progress timer"), 1u);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine::testing
