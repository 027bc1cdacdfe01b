// Sequence, Spawn, Repeat, RepeatForever, Speed and DelayTime: timing within and across steps.
#include "engine/actions/CompositeActions.h"

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/actions/ActionFixture.h"
#include "tests/engine/support/SceneProbes.h"

namespace engine::testing {
namespace {

class CompositeActionsTest : public ActionFixture {
 protected:
  /// Steps `frames` frames, recording on which (1-based) frame each call of `record` came.
  void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++frame_;
      step();
    }
  }
  CallFunc* recordFrame() {
    return CallFunc::create([this] { calls_.push_back(frame_); });
  }

  int frame_ = 0;
  std::vector<int> calls_;
};

TEST_F(CompositeActionsTest, AnInstantAfterAnIntervalRunsInTheStepThatFinishesIt) {
  node_->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)), recordFrame(), nullptr));
  stepFrames(31);
  EXPECT_EQ(calls_, std::vector<int>{30});  // frame 30 reaches 0.5 s
}

TEST_F(CompositeActionsTest, SequenceCarriesTheRemainingTimeIntoTheNextAction) {
  std::vector<float> second;
  // 3/60 s then 4/60 s; frame 4 is the first frame of the second action.
  node_->runAction(Sequence::create(DelayTime::create(3.f / 60.f),
                                    ProbeAction::create(4.f / 60.f, &second), nullptr));
  stepFrames(3);  // the delay ends; the second action has at most just started
  if (!second.empty()) {
    EXPECT_NEAR(second.back(), 0.f, 1e-5);
  }
  stepFrames(1);
  ASSERT_FALSE(second.empty());
  EXPECT_NEAR(second.back(), 0.25f, 1e-4);
  stepFrames(3);
  EXPECT_EQ(second.back(), 1.f);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, SequencesOfInstantsAllRunInOneStep) {
  node_->runAction(Sequence::create({recordFrame(), recordFrame(), recordFrame()}));
  stepFrames(2);
  EXPECT_EQ(calls_, (std::vector<int>{1, 1, 1}));
}

TEST_F(CompositeActionsTest, SequenceCreateStopsAtTheFirstNull) {
  Sequence* seq = Sequence::create(DelayTime::create(1.f), nullptr, DelayTime::create(5.f));
  ASSERT_NE(seq, nullptr);
  EXPECT_EQ(seq->getActions().size(), 1u);
  EXPECT_EQ(seq->getDuration(), 1.f);
  EXPECT_EQ(Sequence::create(static_cast<FiniteTimeAction*>(nullptr), nullptr), nullptr);
  EXPECT_EQ(logCount("Sequence::create"), 1u);
}

TEST_F(CompositeActionsTest, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
  node_->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(30, 0)), FadeTo::create(1.f, 0),
                                 nullptr));
  stepFrames(30);
  EXPECT_NEAR(node_->getPositionX(), 30.f, 1e-3);
  EXPECT_EQ(node_->getOpacity(), 128);  // 255 + (0 - 255) · 0.5 = 127.5, rounded
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
  stepFrames(30);
  EXPECT_EQ(node_->getOpacity(), 0);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, SpawnRunsAnInstantOnce) {
  node_->runAction(Spawn::create({recordFrame(), DelayTime::create(0.1f)}));
  stepFrames(10);
  EXPECT_EQ(calls_, std::vector<int>{1});
}

TEST_F(CompositeActionsTest, RepeatRestartsItsActionEachTime) {
  // A 0.1 s wait (6 frames) then a call, three times: frames 6, 12 and 18.
  node_->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), recordFrame(), nullptr), 3));
  stepFrames(24);
  EXPECT_EQ(calls_, (std::vector<int>{6, 12, 18}));
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, RepeatOfAnInstantRunsEveryTimeInTheFirstStep) {
  node_->runAction(Repeat::create(recordFrame(), 3));
  stepFrames(2);
  EXPECT_EQ(calls_, (std::vector<int>{1, 1, 1}));
}

TEST_F(CompositeActionsTest, RepeatForeverNeverEnds) {
  node_->runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(0.1f), recordFrame(), nullptr)));
  stepFrames(36);
  EXPECT_EQ(calls_, (std::vector<int>{6, 12, 18, 24, 30, 36}));
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

TEST_F(CompositeActionsTest, RepeatForeverCarriesOvershootIntoTheNextLoop) {
  // Each loop moves 10 points in 1/60 s; a 2/60 s frame finishes one loop and all of the next.
  node_->runAction(RepeatForever::create(MoveBy::create(1.f / 60.f, Vec2(10, 0))));
  Director::getInstance()->mainLoop(2.f / 60.f);
  EXPECT_NEAR(node_->getPositionX(), 20.f, 1e-3);
}

TEST_F(CompositeActionsTest, SpeedScalesTime) {
  node_->runAction(Speed::create(MoveBy::create(1.f, Vec2(60, 0)), 2.f));
  stepFrames(30);
  EXPECT_NEAR(node_->getPositionX(), 60.f, 1e-3);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, CompositesHoldTheirActionsRatherThanCopies) {
  DelayTime* inner = DelayTime::create(1.f);
  Sequence* seq = Sequence::create(inner, nullptr);
  EXPECT_EQ(seq->getActions().at(0), inner);
  EXPECT_EQ(inner->getReferenceCount(), 2u);  // its creator's pool reference and the sequence's
  Sequence* copy = seq->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->getActions().at(0), inner);
  EXPECT_EQ(copy->getDuration(), 1.f);
}

TEST_F(CompositeActionsTest, ReversingASequenceReversesItsOrder) {
  // By 30 then by 10, reversed: by -10 then by -30.
  node_->setPosition(100, 0);
  Sequence* seq = Sequence::create(MoveBy::create(0.1f, Vec2(30, 0)), MoveBy::create(0.1f, Vec2(10, 0)), nullptr);
  Sequence* back = seq->reverse();
  ASSERT_NE(back, nullptr);
  node_->runAction(back);
  stepFrames(6);
  EXPECT_NEAR(node_->getPositionX(), 90.f, 1e-3);
  stepFrames(6);
  EXPECT_NEAR(node_->getPositionX(), 60.f, 1e-3);
  // A sequence with an absolute part has no reverse.
  EXPECT_EQ(Sequence::create(MoveTo::create(1.f, Vec2(0, 0)), nullptr)->reverse(), nullptr);
}

}  // namespace
}  // namespace engine::testing
