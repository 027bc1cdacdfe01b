// The input mixin: touch modes and priority, keys and acceleration, and clean-up on destruction.
#include "zvk/ZVKInputDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventTestSupport.h"

namespace {

using engine::KeyCode;
using zvk::testing::EventHandlerTest;

/// Records what reaches its handlers; claims single touches only when told to.
class RecordingInput : public zvk::ZVKInputDelegate {
 public:
  // The answer onTouchBegan gives: true takes the touch, false declines the rest of it.
  bool claim = true;
  // Calls in the order they arrive, so one comparison checks which handlers ran, how often and in
  // what sequence. Tests clear it between phases.
  std::vector<std::string> seen;

  void onAcceleration(engine::Acceleration* a, engine::Event*) override {
    // The cast drops the fraction, so an x of 2.0 is recorded as "acceleration 2".
    seen.push_back("acceleration " + std::to_string(static_cast<int>(a->x)));
  }
  void onKeyPressed(KeyCode key, engine::Event*) override {
    seen.push_back("pressed " + std::to_string(static_cast<int>(key)));
  }
  void onKeyReleased(KeyCode key, engine::Event*) override {
    seen.push_back("released " + std::to_string(static_cast<int>(key)));
  }
  bool onTouchBegan(engine::Touch*, engine::Event*) override {
    seen.emplace_back("began");
    return claim;
  }
  void onTouchMoved(engine::Touch*, engine::Event*) override { seen.emplace_back("moved"); }
  void onTouchEnded(engine::Touch*, engine::Event*) override { seen.emplace_back("ended"); }
  void onTouchesBegan(const std::vector<engine::Touch*>& t, engine::Event*) override {
    // The number of touches is part of the entry, which tells these calls apart from the
    // single-touch ones.
    seen.push_back("all began " + std::to_string(t.size()));
  }
  void onTouchesEnded(const std::vector<engine::Touch*>& t, engine::Event*) override {
    seen.push_back("all ended " + std::to_string(t.size()));
  }
};

TEST_F(EventHandlerTest, TheInputMixinStartsWithEverythingOff) {
  RecordingInput input;
  EXPECT_FALSE(input.isTouchEnabled());
  EXPECT_FALSE(input.isKeypadEnabled());
  EXPECT_FALSE(input.isAccelerometerEnabled());
  // Mode 0 delivers all touches at once and mode 1 one touch at a time.
  EXPECT_EQ(input.getTouchMode(), 0);
  EXPECT_EQ(input.getTouchPriority(), -1);
  tap({10.f, 10.f});
  press(KeyCode::KEY_A);
  EXPECT_TRUE(input.seen.empty());
  zvk::ZVKInputDelegate plain;  // the default single-touch handler claims
  EXPECT_TRUE(plain.onTouchBegan(nullptr, nullptr));
}

TEST_F(EventHandlerTest, OneTouchAtATimeClaimsAndSwallows) {
  RecordingInput input;
  // Set before touch is enabled, so the listener is created in single-touch mode from the start.
  input.setTouchMode(1);
  input.setTouchEnabled(true);
  listenBehind();
  // The last argument asks for one move between the two points, hence exactly one "moved" in the
  // record.
  slide({10.f, 10.f}, {20.f, 20.f}, 1);
  EXPECT_EQ(input.seen, (std::vector<std::string>{"began", "moved", "ended"}));
  EXPECT_EQ(touchesBehind_, 0);
  input.seen.clear();
  input.claim = false;  // an unclaimed touch gets no more calls and passes on
  tap({10.f, 10.f});
  EXPECT_EQ(input.seen, std::vector<std::string>{"began"});
  EXPECT_EQ(touchesBehind_, 1);
}

TEST_F(EventHandlerTest, AllTouchesAtOnceReachTheTouchesHandlers) {
  RecordingInput input;
  // The mode is left at 0, so the tap goes to onTouchesBegan and onTouchesEnded, each with one
  // touch.
  input.setTouchEnabled(true);
  tap({10.f, 10.f});
  EXPECT_EQ(input.seen, (std::vector<std::string>{"all began 1", "all ended 1"}));
  input.seen.clear();
  input.setTouchMode(1);  // re-registered in the new mode
  tap({10.f, 10.f});
  EXPECT_EQ(input.seen, (std::vector<std::string>{"began", "ended"}));
  // Changing the priority while touch is on must replace the listener, not add one; a leftover
  // would record "began" and "ended" twice.
  input.setTouchPriority(5);
  EXPECT_EQ(input.getTouchPriority(), 5);
  input.seen.clear();
  tap({10.f, 10.f});
  EXPECT_EQ(input.seen, (std::vector<std::string>{"began", "ended"}));  // still one listener
  input.setTouchEnabled(false);
  input.seen.clear();
  tap({10.f, 10.f});
  EXPECT_TRUE(input.seen.empty());
}

TEST_F(EventHandlerTest, KeypadAndAccelerometerForwardToTheirHandlers) {
  {
    RecordingInput input;
    input.setKeypadEnabled(true);
    input.setKeypadEnabled(true);  // no change: still one listener
    press(KeyCode::KEY_A);
    input.setAccelerometerEnabled(true);
    // Sent straight through the dispatcher, so no real sensor is needed.
    engine::Director::getInstance()->getEventDispatcher()->dispatchAcceleration(
        {2.0, 0.0, 0.0, 0.0});
    // KEY_A is 124.
    EXPECT_EQ(input.seen,
              (std::vector<std::string>{"pressed 124", "released 124", "acceleration 2"}));
    input.setKeypadEnabled(false);
    press(KeyCode::KEY_A);
    // Still the three entries from before: with the keypad off, neither the press nor the release
    // is recorded.
    EXPECT_EQ(input.seen.size(), 3u);
    // Left on, as the accelerometer is, so that destruction has listeners to remove without being
    // told to switch them off.
    input.setTouchEnabled(true);
  }  // destruction removes the listeners and switches the accelerometer off
  // True comes from enabling the accelerometer above and false from the destructor alone, as the
  // block never turns it off.
  EXPECT_EQ(deviceRecord().accelerometerSwitches, (std::vector<bool>{true, false}));
  // The input is destroyed, so nothing is left to compare. These events check that no listener
  // remains, since one would call into the dead object.
  tap({10.f, 10.f});
  press(KeyCode::KEY_A);
  engine::Director::getInstance()->getEventDispatcher()->dispatchAcceleration({1.0, 0.0, 0.0, 0.0});
}

}  // namespace
