// The action timing rules: done on the step that reaches the duration, zero durations, restart
// on re-run, stopping from inside a callback, tags, pausing.
#include "engine/actions/ActionManager.h"

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/actions/ActionFixture.h"
#include "tests/engine/support/SceneProbes.h"

namespace engine::testing {
namespace {

using ActionManagerTest = ActionFixture;

TEST_F(ActionManagerTest, AnIntervalActionIsDoneOnTheStepThatReachesItsDuration) {
  node_->runAction(MoveTo::create(0.5f, Vec2(300, 150)));  // 30 frames of 1/60 s
  // One frame short of the end: the move is at 29/30 of its way and must still be listed as
  // running.
  advance(29.f / 60.f);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
  EXPECT_NE(node_->getPosition(), Vec2(300, 150));
  step();
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(node_->getPosition(), Vec2(300, 150));  // exactly the end, not start + delta
}

TEST_F(ActionManagerTest, ProgressIsElapsedOverDurationFromTheFirstStep) {
  std::vector<float> progress;
  node_->runAction(ProbeAction::create(4.f / 60.f, &progress));
  advance(5.f / 60.f);
  // Steps of 1/60 over 4/60 s: 1/4, 2/4, 3/4, 1; nothing after the end.
  ASSERT_EQ(progress.size(), 4u);
  EXPECT_NEAR(progress[0], 0.25f, 1e-5);
  EXPECT_NEAR(progress[1], 0.5f, 1e-5);
  EXPECT_NEAR(progress[2], 0.75f, 1e-5);
  // The last value is compared exactly, unlike the three before it: progress must end at 1 itself,
  // not at a rounded sum of frame times.
  EXPECT_EQ(progress[3], 1.f);
}

// With no duration, elapsed over duration would be 0/0, so the action has to report progress 1 at
// once, a single time, and be gone after that step.
TEST_F(ActionManagerTest, AZeroDurationDoesTheWholeUpdateOnTheFirstStep) {
  std::vector<float> progress;
  node_->runAction(ProbeAction::create(0.f, &progress));
  node_->runAction(MoveTo::create(0.f, Vec2(7, 8)));
  step();
  EXPECT_EQ(progress, std::vector<float>{1.f});
  EXPECT_EQ(node_->getPosition(), Vec2(7, 8));
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RunningARunningActionAgainRestartsItFromTheCurrentState) {
  MoveBy* move = MoveBy::create(1.f, Vec2(60, 0));  // 1 point per frame
  move->retain();  // kept past its end, to run it again
  node_->runAction(move);
  advance(30.f / 60.f);
  EXPECT_NEAR(node_->getPositionX(), 30.f, 1e-3);
  node_->runAction(move);  // stops the first run; starts again from x = 30
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
  // A whole second is needed again. Had the second run kept the first one's progress, it would
  // have ended after 30 frames at x = 60 instead of 90.
  advance(60.f / 60.f);
  EXPECT_NEAR(node_->getPositionX(), 90.f, 1e-3);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  // A finished action object runs again from the start.
  node_->runAction(move);
  advance(60.f / 60.f);
  EXPECT_NEAR(node_->getPositionX(), 150.f, 1e-3);
  // Balances the retain above; until here the test's own reference keeps the action alive between
  // runs, when the manager no longer lists it.
  move->release();
}

TEST_F(ActionManagerTest, AnActionStoppedInsideItsOwnCallbackFinishesThatStep) {
  int later = 0;
  // The stop comes while the sequence is in the middle of its step. Place takes no time and so
  // belongs to that same step, while the delay puts the counting call a second later, where it
  // must not be reached.
  node_->runAction(Sequence::create(CallFuncN::create([](Node* n) { n->stopAllActions(); }),
                                    Place::create(Vec2(5, 5)), DelayTime::create(1.f),
                                    CallFunc::create([&later] { ++later; }), nullptr));
  step();
  EXPECT_EQ(node_->getPosition(), Vec2(5, 5));  // the rest of that step still ran
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  // Two seconds go well past the 1 s delay, so a sequence that was still running would have
  // counted by now.
  advance(2.f);
  EXPECT_EQ(later, 0);
}

// RemoveSelf gives up the scene's reference to the node while the node's own action is being
// stepped, and Place then still writes a position to it. The target therefore has to stay alive
// until the step is over, and its entry must be gone from the manager afterwards.
TEST_F(ActionManagerTest, AnActionThatRemovesItsTargetFinishesItsStepSafely) {
  node_->runAction(Sequence::create(RemoveSelf::create(true), Place::create(Vec2(9, 9)), nullptr));
  node_ = nullptr;  // the scene held the only reference
  step();
  EXPECT_EQ(Director::getInstance()->getRunningScene()->getChildrenCount(), 0u);
  EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

// Two actions may share a tag. Lookup and the single stop take the one that was run first, and
// stopAllActionsByTag clears the rest, so the count goes 3, 2, 1, 0.
TEST_F(ActionManagerTest, ActionsAreFoundAndStoppedByTag) {
  Action* first = node_->runAction(DelayTime::create(1.f));
  first->setTag(3);
  Action* second = node_->runAction(DelayTime::create(1.f));
  second->setTag(3);
  node_->runAction(DelayTime::create(1.f))->setTag(4);
  EXPECT_EQ(node_->getActionByTag(3), first);
  node_->stopActionByTag(3);
  EXPECT_EQ(node_->getActionByTag(3), second);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
  node_->stopAllActionsByTag(3);
  EXPECT_EQ(node_->getActionByTag(3), nullptr);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
  node_->stopAction(node_->getActionByTag(4));
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, TargetsStepInTheOrderTheirFirstActionWasRun) {
  std::vector<std::string> order;
  // This node joins the scene after node_ but gets its first action before it, so the result shows
  // that child order does not decide. Its second action, run last of the three, still steps before
  // node_'s, because actions are grouped by target.
  Node* other = Node::create();
  Director::getInstance()->getRunningScene()->addChild(other);
  other->runAction(CallFunc::create([&order] { order.push_back("other"); }));
  node_->runAction(CallFunc::create([&order] { order.push_back("node"); }));
  other->runAction(CallFunc::create([&order] { order.push_back("other again"); }));
  step();
  EXPECT_EQ(order, (std::vector<std::string>{"other", "other again", "node"}));
}

// The probe is added during frame 1 but gets no time from it. Frame 2 is its first step, so its
// progress is 1/60 over 2/60 = 0.5.
TEST_F(ActionManagerTest, ActionsRunFromACallbackStartOnTheNextFrame) {
  std::vector<float> progress;
  node_->runAction(CallFuncN::create(
      [&progress](Node* n) { n->runAction(ProbeAction::create(2.f / 60.f, &progress)); }));
  step();
  EXPECT_TRUE(progress.empty());
  step();
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_NEAR(progress[0], 0.5f, 1e-5);
}

TEST_F(ActionManagerTest, PausedTargetsKeepTheirProgress) {
  ActionManager* manager = Director::getInstance()->getActionManager();
  node_->runAction(MoveBy::create(1.f, Vec2(60, 0)));
  advance(10.f / 60.f);
  manager->pauseTarget(node_);
  EXPECT_TRUE(manager->isTargetPaused(node_));
  advance(10.f / 60.f);
  // The move covers 1 point a frame: 10 frames before the pause give x = 10, and the 10 paused
  // frames add nothing.
  EXPECT_NEAR(node_->getPositionX(), 10.f, 1e-3);
  std::vector<Node*> paused = manager->pauseAllRunningActions();
  EXPECT_TRUE(paused.empty());  // already paused: not returned again
  manager->resumeTarget(node_);
  advance(10.f / 60.f);
  // 10 + 10 = 20; a pause that merely hid the elapsed time would jump to 30 here.
  EXPECT_NEAR(node_->getPositionX(), 20.f, 1e-3);
}

TEST_F(ActionManagerTest, NullActionsAreRefusedWithALogLine) {
  EXPECT_EQ(node_->runAction(nullptr), nullptr);
  EXPECT_EQ(logCount("Node::runAction"), 1u);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
  // The refused null leaves the node usable: a real action is still accepted.
  EXPECT_NE(node_->runAction(DelayTime::create(1.f)), nullptr);
}

}  // namespace
}  // namespace engine::testing
