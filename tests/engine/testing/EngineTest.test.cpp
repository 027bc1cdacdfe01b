// The test fixture itself: time stepping, input injection helpers, log capture, resets.
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine::testing {
namespace {

// Tests the fixture that the other engine tests build on: its starting view, its clock, its touch
// and key helpers, its log capture and its reset. Input tests register a listener with the
// dispatcher, call a helper and compare the recorded events with a full expected list, so extra or
// missing events fail as well. The reset test leaves traces in several singletons, then calls
// TearDown and SetUp by hand and looks for them again.
class EngineFixtureTest : public EngineTest {
 protected:
  // Looked up at each call and not stored, so code that runs after a reset asks the dispatcher the
  // Director has at that moment.
  EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }
};

TEST_F(EngineFixtureTest, StartsWithAFixedHeightDesignOnA1024By768Frame) {
  GLView* view = Director::getInstance()->getOpenGLView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getFrameSize(), Size(1024, 768));
  EXPECT_EQ(view->getDesignResolutionSize(), Size(1024, 768));
  EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::FIXED_HEIGHT);
  EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
}

TEST_F(EngineFixtureTest, AdvanceStepsWholeSixtiethsOfASecond) {
  struct Case {
    float seconds;
    unsigned long frames;
  };
  // 0.5 s = 30 frames; 0.01 s rounds to 1 frame; 0.005 s rounds to none.
  const Case cases[] = {{0.5f, 30}, {1.f, 60}, {0.01f, 1}, {0.005f, 0}};
  for (const Case& c : cases) {
    // The frame counter runs on from case to case, so only the difference is compared. At 60
    // frames a second, 0.01 s is 0.6 of a frame and rounds to 1, while 0.005 s is 0.3 and rounds
    // to 0.
    const unsigned long before = Director::getInstance()->getTotalFrames();
    advance(c.seconds);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - before, c.frames) << c.seconds;
  }
  EXPECT_EQ(Director::getInstance()->getDeltaTime(), 1.f / 60.f);
}

TEST_F(EngineFixtureTest, SlideBeginsMovesEvenlyAndEnds) {
  runScene(Scene::create());
  std::vector<Vec2> path;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&path](Touch* t, Event*) {
    path.push_back(t->getLocation());
    // True claims the touch, so that its moves and its end come to this listener as well.
    return true;
  };
  listener->onTouchMoved = [&path](Touch* t, Event*) { path.push_back(t->getLocation()); };
  listener->onTouchEnded = [&path](Touch* t, Event*) { path.push_back(t->getLocation()); };
  dispatcher().addEventListenerWithFixedPriority(listener, 1);
  slide(Vec2(0, 0), Vec2(40, 80), 4);
  // Four steps over (40, 80) are (10, 20) each. With the begin, four moves and the end that makes
  // six entries, and the last point appears twice because the end repeats the final move.
  EXPECT_EQ(path, (std::vector<Vec2>{{0, 0}, {10, 20}, {20, 40}, {30, 60}, {40, 80}, {40, 80}}));
}

TEST_F(EngineFixtureTest, KeysGoDownAndUp) {
  std::vector<std::string> keys;
  auto* listener = EventListenerKeyboard::create();
  // Keys are recorded as numbers, so the expected list also pins the enum values: 18 for KEY_MENU
  // and 6 for KEY_BACK.
  listener->onKeyPressed = [&keys](KeyCode k, Event*) { keys.push_back("down " + std::to_string(static_cast<int>(k))); };
  listener->onKeyReleased = [&keys](KeyCode k, Event*) { keys.push_back("up " + std::to_string(static_cast<int>(k))); };
  dispatcher().addEventListenerWithFixedPriority(listener, 1);
  // press sends both the down and the up event; keyDown and keyUp below send one each.
  press(KeyCode::KEY_MENU);
  keyDown(KeyCode::KEY_BACK);
  keyUp(KeyCode::KEY_BACK);
  EXPECT_EQ(keys, (std::vector<std::string>{"down 18", "up 18", "down 6", "up 6"}));
}

TEST_F(EngineFixtureTest, TheLogIsCapturedLineByLine) {
  engine::log("first %d", 1);
  engine::log("second line");
  EXPECT_EQ(logLines(), (std::vector<std::string>{"first 1", "second line"}));
  EXPECT_TRUE(logContains("second"));
  EXPECT_FALSE(logContains("third"));
  // Only "second line" contains the word, so the count is 1 although two lines were logged.
  EXPECT_EQ(logCount("line"), 1u);
  clearLog();
  EXPECT_TRUE(logLines().empty());
}

// What one test leaves behind, the reset between tests (this test's TearDown, then the next
// test's SetUp) clears. Both run inside this one test, so the check holds when it runs alone,
// first or shuffled.
TEST_F(EngineFixtureTest, TheResetBetweenTestsClearsWhatATestLeft) {
  runScene(Scene::create());
  dispatcher().addCustomEventListener("leftover", [](EventCustom*) {});
  engine::log("leftover line");
  SimpleAudioEngine::getInstance()->playBackgroundMusic("leftover.mp3");
  Device::vibrate(0.5f);
  setFrameSize(800, 600);
  // Kept now because SetUp changes the path, and the last check compares the two.
  const std::string oldWritablePath = writablePath();
  // These checks prove that every trace is really there; without them the ones after the reset
  // could pass on a test that left nothing.
  ASSERT_NE(Director::getInstance()->getRunningScene(), nullptr);
  ASSERT_TRUE(dispatcher().hasEventListener("leftover"));
  ASSERT_TRUE(logContains("leftover"));
  ASSERT_EQ(SimpleAudioEngine::getInstance()->getMusicHistory().size(), 1u);
  ASSERT_EQ(Device::getRecord().vibrations.size(), 1u);

  // The order matters: GoogleTest has already run SetUp for this test and will run TearDown after
  // it, so this pair keeps the calls balanced.
  TearDown();
  SetUp();

  EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
  EXPECT_FALSE(dispatcher().hasEventListener("leftover"));
  EXPECT_TRUE(logLines().empty());
  EXPECT_TRUE(SimpleAudioEngine::getInstance()->getMusicHistory().empty());
  EXPECT_TRUE(Device::getRecord().vibrations.empty());
  EXPECT_EQ(Director::getInstance()->getOpenGLView()->getFrameSize(), Size(1024, 768));
  EXPECT_NE(writablePath(), oldWritablePath);  // a fresh folder
}

}  // namespace
}  // namespace engine::testing
