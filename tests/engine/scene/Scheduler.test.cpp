// The scheduler: intervals, delays, repeats, one entry per key, frame order, pausing, removal
// from inside a callback, refusals.
#include "engine/scene/Scheduler.h"

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/support/SceneProbes.h"

namespace engine::testing {
namespace {

class SchedulerTest : public EngineTest {
 protected:
  Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
  /// Steps `frames` frames; `frame_` is the number of the frame being run (from 1).
  void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++frame_;
      step();
    }
  }
  SchedulerFunc recordFrames(std::vector<int>* frames, std::vector<float>* args = nullptr) {
    return [this, frames, args](float dt) {
      frames->push_back(frame_);
      if (args != nullptr) args->push_back(dt);
    };
  }

  int target_ = 0;  // any object can be a target
  int frame_ = 0;
  std::vector<std::string> journal_;  // outlives the scene, which records until TearDown
};

TEST_F(SchedulerTest, TimingOfIntervalsDelaysAndRepeats) {
  struct Case {
    const char* what;
    float interval;
    unsigned int repeat;
    float delay;
    std::vector<int> frames;  // within 40 frames of 1/60 s
  };
  const Case cases[] = {
      {"every frame, 3 repeats", 0.f, 3, 0.f, {1, 2, 3, 4}},
      // First call after one interval (0.1 s = 6 frames), then every interval.
      {"0.1 s forever", 0.1f, Scheduler::REPEAT_FOREVER, 0.f, {6, 12, 18, 24, 30, 36}},
      // First call after the delay (3 frames), then every interval; repeat 2 = 3 calls.
      {"delay 0.05, 0.1 s, repeat 2", 0.1f, 2, 0.05f, {3, 9, 15}},
      {"once after 0.5 s", 0.f, 0, 0.5f, {30}},
  };
  for (const Case& c : cases) {
    frame_ = 0;
    std::vector<int> frames;
    scheduler().schedule(recordFrames(&frames), &target_, c.interval, c.repeat, c.delay, false, "k");
    stepFrames(40);
    EXPECT_EQ(frames, c.frames) << c.what;
    scheduler().unschedule("k", &target_);
  }
}

TEST_F(SchedulerTest, TheCallbackGetsTheTimeSinceItsPreviousCall) {
  std::vector<int> frames;
  std::vector<float> args;
  scheduler().schedule(recordFrames(&frames, &args), &target_, 0.1f, 2, 0.05f, false, "k");
  stepFrames(20);
  ASSERT_EQ(args.size(), 3u);
  EXPECT_NEAR(args[0], 0.05f, 1e-5);  // since scheduling
  EXPECT_NEAR(args[1], 0.1f, 1e-5);
  EXPECT_NEAR(args[2], 0.1f, 1e-5);
}

TEST_F(SchedulerTest, AKeyHoldsOneEntryAndRescheduleReplacesItsTiming) {
  std::vector<int> first;
  std::vector<int> second;
  scheduler().schedule(recordFrames(&first), &target_, 0.1f, false, "k");
  stepFrames(3);
  // Same target and key: no second entry; new interval from now, the callback kept.
  scheduler().schedule(recordFrames(&second), &target_, 0.05f, false, "k");
  stepFrames(9);
  EXPECT_EQ(first, (std::vector<int>{6, 9, 12}));
  EXPECT_TRUE(second.empty());
  // The same key on another target is its own entry.
  int otherTarget = 0;
  scheduler().schedule(recordFrames(&second), &otherTarget, 0.f, false, "k");
  stepFrames(1);
  EXPECT_EQ(second, std::vector<int>{13});
}

TEST_F(SchedulerTest, EachFrameRunsActionsThenUpdatesThenKeyedCallbacks) {
  Scene* scene = Scene::create();
  runScene(scene);
  RecordingNode* late = RecordingNode::create("late", &journal_);
  RecordingNode* early = RecordingNode::create("early", &journal_);
  scene->addChild(late);
  scene->addChild(early);
  early->schedule([this](float) { journal_.push_back("keyed"); }, "k");
  early->scheduleUpdate();  // scheduled first: updates run in scheduling order
  late->scheduleUpdate();
  early->runAction(RepeatForever::create(Sequence::create(
      CallFunc::create([this] { journal_.push_back("action"); }), DelayTime::create(0.f), nullptr)));
  journal_.clear();
  step();
  EXPECT_EQ(journal_, (std::vector<std::string>{"action", "update. early", "update. late", "keyed"}));
}

TEST_F(SchedulerTest, PausedEntriesKeepTheirElapsedTime) {
  std::vector<int> frames;
  scheduler().schedule(recordFrames(&frames), &target_, 0.1f, false, "k");
  stepFrames(4);
  scheduler().pauseTarget(&target_);
  EXPECT_TRUE(scheduler().isTargetPaused(&target_));
  stepFrames(10);
  scheduler().resumeTarget(&target_);
  stepFrames(4);  // 4 + 2 frames of running time reach the 6-frame interval on frame 16
  EXPECT_EQ(frames, std::vector<int>{16});
}

TEST_F(SchedulerTest, PauseAllTargetsStopsActionsToo) {
  Scene* scene = Scene::create();
  runScene(scene);
  Node* node = Node::create();
  scene->addChild(node);
  node->runAction(MoveBy::create(1.f, Vec2(60, 0)));
  std::vector<int> frames;
  scheduler().schedule(recordFrames(&frames), &target_, 0.f, false, "k");
  std::set<void*> paused = scheduler().pauseAllTargets();
  EXPECT_TRUE(paused.count(&target_) == 1);
  stepFrames(5);
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(node->getPositionX(), 0.f);
  scheduler().resumeTargets(paused);
  stepFrames(1);
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_NEAR(node->getPositionX(), 1.f, 1e-4);
}

TEST_F(SchedulerTest, UnschedulingInsideACallbackStopsOnlyThatEntry) {
  std::vector<int> other;
  int calls = 0;
  scheduler().schedule([this, &calls](float) {
    ++calls;
    scheduler().unschedule("self", &target_);
  }, &target_, 0.f, false, "self");
  scheduler().schedule(recordFrames(&other), &target_, 0.f, false, "other");
  stepFrames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(other, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(scheduler().isScheduled("self", &target_));
}

TEST_F(SchedulerTest, ALastCallMayScheduleItsKeyAgain) {
  std::vector<int> frames;
  std::function<void(float)> again;
  again = [&](float) {
    frames.push_back(frame_);
    if (frames.size() < 3) scheduler().schedule(again, &target_, 0.f, 0, 0.f, false, "once");
  };
  scheduler().schedule(again, &target_, 0.f, 0, 0.f, false, "once");
  stepFrames(5);
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));  // each new entry runs from the next frame
}

TEST_F(SchedulerTest, EntriesAddedDuringAFrameStartNextFrame) {
  std::vector<int> frames;
  scheduler().schedule([&](float) {
    scheduler().schedule(recordFrames(&frames), &target_, 0.f, false, "later");
  }, &target_, 0.f, 0, 0.f, false, "first");
  stepFrames(2);
  EXPECT_EQ(frames, std::vector<int>{2});
}

TEST_F(SchedulerTest, RefusedSchedulesLogOnceAndAddNothing) {
  scheduler().schedule([](float) {}, &target_, 0.f, false, "");
  scheduler().schedule([](float) {}, nullptr, 0.f, false, "k");
  scheduler().schedule(nullptr, &target_, 0.f, false, "k");
  EXPECT_EQ(logCount("Scheduler::schedule"), 3u);
  EXPECT_FALSE(scheduler().isScheduled("k", &target_));
  std::vector<int> frames;
  scheduler().schedule(recordFrames(&frames), &target_, 0.f, false, "k");
  stepFrames(1);
  EXPECT_EQ(frames, std::vector<int>{1});
}

TEST_F(SchedulerTest, TimeScaleMultipliesFrameTime) {
  std::vector<int> frames;
  scheduler().setTimeScale(2.f);
  scheduler().schedule(recordFrames(&frames), &target_, 0.1f, false, "k");
  stepFrames(6);
  EXPECT_EQ(frames, (std::vector<int>{3, 6}));
}

TEST_F(SchedulerTest, NodeScheduleOnceAndUnscheduleAll) {
  Scene* scene = Scene::create();
  runScene(scene);
  Node* node = Node::create();
  scene->addChild(node);
  std::vector<int> frames;
  node->scheduleOnce(recordFrames(&frames), 0.1f, "once");
  node->schedule(recordFrames(&frames), 0.05f, "every");
  stepFrames(6);  // every: 3, 6; once: 6
  node->unscheduleAllCallbacks();
  stepFrames(6);
  EXPECT_EQ(frames, (std::vector<int>{3, 6, 6}));
}

TEST_F(SchedulerTest, ANodeReschedulingItsKeyKeepsTheFirstCallbackAtTheNewPace) {
  // A table clock ticks every 0.1 s (6 frames), then speeds up by scheduling its key again with
  // another callback and 0.05 s (3 frames), then asks for one last tick 0.1 s on.
  Scene* scene = Scene::create();
  runScene(scene);
  Node* clock = Node::create();
  scene->addChild(clock);
  std::vector<int> first;
  std::vector<int> second;
  clock->schedule(recordFrames(&first), 0.1f, "tick");
  stepFrames(7);  // tick at 6
  clock->schedule(recordFrames(&second), 0.05f, "tick");
  stepFrames(6);  // from frame 7: ticks at 10 and 13
  clock->scheduleOnce(recordFrames(&second), 0.1f, "tick");
  stepFrames(12);  // once, 6 frames on: 19
  EXPECT_EQ(first, (std::vector<int>{6, 10, 13, 19}));
  EXPECT_TRUE(second.empty());
  EXPECT_FALSE(clock->isScheduled("tick"));
  // Unscheduled first, the key takes the new callback.
  clock->unschedule("tick");
  clock->schedule(recordFrames(&second), 0.f, "tick");
  stepFrames(1);
  EXPECT_EQ(second, std::vector<int>{26});
}

}  // namespace
}  // namespace engine::testing
