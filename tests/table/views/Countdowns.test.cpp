// The turn clock, its shake and the matching runner. The clock ticks once a second after it has
// entered, so the tests look at half seconds, away from the ticks (one frame is 1/60 s).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "engine/label/Label.h"
#include "table/AnimateRunner.h"
#include "table/ClockSprite.h"
#include "table/ShakeMove.h"

namespace table_views_test {
namespace {

using engine::Vec2;

// Runs the clock, the runner and the shake on simulated time and checks what each shows at chosen
// moments. A test puts a node on scene_, steps the frames, then reads its label, its position, its
// running actions and the recorded vibrations or room quits. advanceTo() takes times counted from
// the start of the test and keeps the last one in elapsed_, so the times within a test must rise.
// A direct advance() leaves elapsed_ behind, so a test uses one or the other.
class CountdownTest : public ViewTest {
 protected:
  /// Steps to `seconds` after the start of the test's clock.
  void advanceTo(float seconds) {
    // advance() takes a span: going from 0.5 to 1.5 steps one second.
    advance(seconds - elapsed_);
    elapsed_ = seconds;
  }
  // The cast gives null both for an absent child and for a child that is not a label, so either
  // case ends in a readable mismatch instead of a crash.
  static std::string textOf(const engine::Node* node) {
    const auto* label = dynamic_cast<const engine::Label*>(node->getChildByTag(5));
    return label == nullptr ? "<no label>" : label->getString();
  }
  // Compares addresses and never follows the pointer, so it may be asked about a node that could
  // already be gone.
  [[nodiscard]] bool onStage(const engine::Node* node) const {
    for (engine::Node* child : scene_->getChildren()) {
      if (child == node) return true;
    }
    return false;
  }
  // The total for the whole test; a test that loops over cases must compare against the count
  // before each case.
  [[nodiscard]] std::size_t vibrations() const { return deviceRecord().vibrations.size(); }

  float elapsed_ = 0.f;
};

// --- the clock --------------------------------------------------------------------------------

TEST_F(CountdownTest, TheClockShowsItsSecondsInRedInTheMiddleOfTheDial) {
  ClockSprite* clock = ClockSprite::create(30, true);
  ASSERT_NE(clock, nullptr);
  EXPECT_TRUE(shows(clock, "clock.png"));
  scene_->addChild(clock);
  const auto* label = dynamic_cast<const engine::Label*>(clock->getChildByTag(5));
  ASSERT_NE(label, nullptr);
  // No frame has run yet, so the full time is shown before the first tick.
  EXPECT_EQ(label->getString(), "30");
  EXPECT_EQ(label->getTTFConfig().fontFilePath, "Microsoft Yahei");
  EXPECT_EQ(label->getTTFConfig().fontSize, 28.f);
  EXPECT_EQ(label->getDimensions(), engine::Size(80.f, 90.f));  // the clock's own size
  EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
  EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
  EXPECT_EQ(label->getColor(), (engine::Color3B{255, 0, 0}));
  EXPECT_EQ(label->getPosition(), Vec2(40.f, 38.f));  // (w / 2, h / 2 - 7)
  EXPECT_EQ(label->getLocalZOrder(), 1);
}

TEST_F(CountdownTest, AThirtySecondClockShakesAtTwentyShowsZeroAndGoesASecondLater) {
  ClockSprite* clock = ClockSprite::create(30, true);
  clock->setPosition(300.f, 200.f);
  // The tag lets the last check look for the clock once the pointer may no longer be valid.
  scene_->addChild(clock, 5, 433);
  struct Sample {
    float at;
    const char* shown;
    bool shaking;
    std::size_t vibrations;
  };
  // At n + 0.5 seconds the clock has ticked n times and shows 30 - n, so 10.5 gives 20.
  const Sample samples[] = {
      {0.5f, "30", false, 0}, {1.5f, "29", false, 0},  {9.5f, "21", false, 0},
      {10.5f, "20", true, 1}, {11.5f, "19", false, 1}, {29.5f, "1", false, 1},
      {30.5f, "0", false, 1},
  };
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.at);
    advanceTo(sample.at);
    // Ends the test here if the clock has left, before the next checks read through its pointer.
    ASSERT_TRUE(onStage(clock));
    EXPECT_EQ(textOf(clock), sample.shown);
    // The shake is the one action expected: it runs at 10.5 and is over by 11.5.
    EXPECT_EQ(clock->getNumberOfRunningActions(), sample.shaking ? 1u : 0u);
    EXPECT_EQ(vibrations(), sample.vibrations);
    // The jitter moves the clock, so its place is checked only at rest; from 11.5 on this also
    // shows that the shake put it back.
    if (!sample.shaking) {
      EXPECT_EQ(clock->getPosition(), Vec2(300.f, 200.f));
    }
  }
  EXPECT_FLOAT_EQ(deviceRecord().vibrations.at(0), 0.5f);
  // The tick at 30 shows zero and the tick at 31 takes the clock away.
  advanceTo(31.5f);
  EXPECT_EQ(scene_->getChildByTag(433), nullptr);
}

TEST_F(CountdownTest, OnlyAShakingClockOfMoreThanTenSecondsShakesAfterTenSeconds) {
  struct Case {
    int seconds;
    bool shake;
    float shakesAt;  // negative: never
  };
  // The shake comes when the clock has run ten seconds, so an 11-second clock shakes showing 1.
  const Case cases[] = {
      {10, true, -1.f}, {11, true, 10.f}, {12, true, 10.f}, {30, false, -1.f}, {3, false, -1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << (c.shake ? " shaking" : ""));
    // Vibrations add up over the cases, so each case is measured from here.
    const std::size_t vibrationsBefore = vibrations();
    ClockSprite* clock = ClockSprite::create(c.seconds, c.shake);
    scene_->addChild(clock);
    int shakes = 0;
    // Half a second first, so that each whole second added below lands midway between two ticks.
    advance(0.5f);
    for (int second = 1; second < c.seconds; ++second) {  // the clock stays up to its last second
      advance(1.f);
      if (clock->getNumberOfRunningActions() > 0) {
        ++shakes;
        // The look is at second + 0.5, so a shake seen at 10.5 is compared as 10.
        EXPECT_FLOAT_EQ(static_cast<float>(second), c.shakesAt);
      }
    }
    // The check in the loop runs only if a shake is seen; this one catches a shake that never
    // came, or one still running a second later, as a 12-second clock is looked at again at 11.5.
    EXPECT_EQ(shakes, c.shakesAt < 0.f ? 0 : 1);
    EXPECT_EQ(vibrations() - vibrationsBefore, c.shakesAt < 0.f ? 0u : 1u);
    clock->removeFromParent();
  }
}

TEST_F(CountdownTest, WithVibrationOffTheClockStillShakesButTheDeviceDoesNot) {
  // The setting holds back the vibration alone; the shake action still starts at ten seconds.
  DataManager::sharedDataManager()->setShake(false);
  ClockSprite* clock = ClockSprite::create(11, true);
  scene_->addChild(clock);
  advanceTo(10.5f);
  EXPECT_EQ(clock->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(vibrations(), 0u);
}

TEST_F(CountdownTest, AClockOfZeroSecondsShowsZeroAndGoesAtTheFirstTick) {
  ClockSprite* clock = ClockSprite::create(0, true);
  scene_->addChild(clock, 840, 433);
  advanceTo(0.5f);
  EXPECT_EQ(textOf(clock), "0");
  // As with a longer clock, the tick that comes while zero is shown removes it.
  advanceTo(1.5f);
  EXPECT_EQ(scene_->getChildByTag(433), nullptr);
}

TEST_F(CountdownTest, AClockOffTheStageStopsAndGoesOnWhenBack) {
  ClockSprite* clock = ClockSprite::create(30, false);
  // Keeps the clock alive while it has no parent; released once the scene holds it again.
  clock->retain();
  scene_->addChild(clock);
  advanceTo(2.5f);
  EXPECT_EQ(textOf(clock), "28");
  clock->removeFromParentAndCleanup(false);
  advanceTo(7.5f);
  scene_->addChild(clock);
  clock->release();
  // The five seconds spent off the stage, from 2.5 to 7.5, are not counted.
  EXPECT_EQ(textOf(clock), "28");
  EXPECT_EQ(clock->getChildrenCount(), 1u);  // still one label
  advanceTo(8.5f);
  EXPECT_EQ(textOf(clock), "27");
}

TEST_F(CountdownTest, WithoutItsPictureNoClockOrRunnerIsMade) {
  // The frames must be dropped before create() is called, since that is where a missing one makes
  // the result null.
  dropFrame("clock.png");
  dropFrame("run1.png");
  EXPECT_EQ(ClockSprite::create(30, true), nullptr);
  EXPECT_EQ(AnimateRunner::create(1), nullptr);
  EXPECT_EQ(logCount("ClockSprite: missing frame clock.png"), 1u);
  EXPECT_EQ(logCount("AnimateRunner: missing frame run1.png"), 1u);
}

// --- the shake --------------------------------------------------------------------------------

TEST_F(CountdownTest, AShakeJittersWithinAGrowingStrengthAndPutsTheTargetBack) {
  engine::Node* target = engine::Node::create();
  target->setPosition(100.f, 100.f);
  scene_->addChild(target);
  // One second long, with strength 10 across and 4 up and down.
  target->runAction(ShakeMove::createWithStrength(1.f, 10.f, 4.f));
  bool moved = false;
  // Stops at frame 59, while the shake still runs. The limit grows with time: at frame 30 the
  // offset may reach 5 across and 2 up or down.
  for (int frame = 1; frame < 60; ++frame) {
    step();
    const float t = static_cast<float>(frame) / 60.f;
    const Vec2 offset = target->getPosition() - Vec2(100.f, 100.f);
    EXPECT_LE(std::fabs(offset.x), 10.f * t + 1e-3f);
    EXPECT_LE(std::fabs(offset.y), 4.f * t + 1e-3f);
    // A target that never moved would meet both limits, so some movement is required as well.
    moved = moved || offset.x != 0.f || offset.y != 0.f;
  }
  EXPECT_TRUE(moved);
  // Six more frames carry the shake past its end at frame 60.
  advance(0.1f);
  EXPECT_EQ(target->getPosition(), Vec2(100.f, 100.f));
  EXPECT_EQ(target->getNumberOfRunningActions(), 0u);

  target->runAction(ShakeMove::create(1.f, 10.f));  // stopped half-way: back in place too
  advance(0.5f);
  target->stopAllActions();
  EXPECT_EQ(target->getPosition(), Vec2(100.f, 100.f));
}

TEST_F(CountdownTest, AShakeCopiesAndReversesToTheSameShake) {
  ShakeMove* shake = ShakeMove::create(1.5f, 3.f);
  EXPECT_FLOAT_EQ(shake->clone()->getDuration(), 1.5f);
  EXPECT_FLOAT_EQ(shake->reverse()->getDuration(), 1.5f);
  EXPECT_EQ(ShakeMove::create(-1.f, 3.f), nullptr);
}

// --- the matching runner ----------------------------------------------------------------------

TEST_F(CountdownTest, TheRunnerRunsItsFiveFramesOverAndOver) {
  AnimateRunner* runner = AnimateRunner::create(1);
  ASSERT_NE(runner, nullptr);
  EXPECT_TRUE(shows(runner, "run1.png"));
  scene_->addChild(runner);
  // Each frame lasts 0.2 s and a round one second, so 5.9 is 0.9 into the sixth round and shows
  // the fifth frame.
  const std::pair<float, const char*> samples[] = {
      {0.1f, "run1.png"}, {0.3f, "run2.png"}, {0.5f, "run3.png"}, {0.7f, "run4.png"},
      {0.9f, "run5.png"}, {1.1f, "run1.png"}, {1.3f, "run2.png"}, {5.9f, "run5.png"}};
  for (const auto& [at, frame] : samples) {
    SCOPED_TRACE(at);
    advanceTo(at);
    EXPECT_TRUE(shows(runner, frame));
  }
}

TEST_F(CountdownTest, TheRunnerCountsThirtySecondsAndThenLeavesTheTable) {
  AnimateRunner* runner = AnimateRunner::create(1);
  scene_->addChild(runner, 5, 412);
  const auto* label = dynamic_cast<const engine::Label*>(runner->getChildByTag(5));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "正在速配玩伴... 30秒");
  EXPECT_EQ(label->getTTFConfig().fontFilePath, "Microsoft Yahei");
  EXPECT_EQ(label->getTTFConfig().fontSize, 32.f);
  EXPECT_EQ(label->getDimensions(), engine::Size(0.f, 0.f));  // sized to its text
  EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
  EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::TOP);
  EXPECT_EQ(label->getColor(), (engine::Color3B{252, 236, 207}));
  EXPECT_EQ(label->getPosition(), Vec2(30.f, -50.f));
  EXPECT_EQ(label->getLocalZOrder(), 1);

  const std::pair<float, const char*> samples[] = {{1.5f, "正在速配玩伴... 29秒"},
                                                   {29.5f, "正在速配玩伴... 1秒"},
                                                   {30.5f, "正在速配玩伴... 0秒"}};
  for (const auto& [at, text] : samples) {
    SCOPED_TRACE(at);
    advanceTo(at);
    EXPECT_EQ(textOf(runner), text);
    // The quit comes with the tick that shows zero, so there is none at 29.5 and one at 30.5.
    EXPECT_EQ(roomQuits(), at > 30.f ? 1 : 0);
  }
  // Fifteen seconds later the text has not gone below zero and no second quit was sent.
  advanceTo(45.5f);
  EXPECT_EQ(textOf(runner), "正在速配玩伴... 0秒");
  EXPECT_EQ(roomQuits(), 1);
  EXPECT_EQ(scene_->getChildByTag(412), runner);  // it stays until the table removes it
}

TEST_F(CountdownTest, ARunnerOfAnotherModeOnlyCounts) {
  AnimateRunner* runner = AnimateRunner::create(0);
  scene_->addChild(runner);
  // Past the moment at which a runner made with 1 sends its quit.
  advanceTo(31.5f);
  EXPECT_EQ(textOf(runner), "正在速配玩伴... 0秒");
  EXPECT_EQ(roomQuits(), 0);
}

TEST_F(CountdownTest, ARunnerWithAMissingFrameRunsTheOthers) {
  dropFrame("run3.png");
  AnimateRunner* runner = AnimateRunner::create(1);
  scene_->addChild(runner);
  EXPECT_EQ(logCount("missing frame run3.png"), 1u);
  advanceTo(0.5f);  // four frames of 0.2 s: run1, run2, run4, run5
  // With all five frames run3 would show here; the missing one is left out of the round and leaves
  // no gap.
  EXPECT_TRUE(shows(runner, "run4.png"));
}

}  // namespace
}  // namespace table_views_test
