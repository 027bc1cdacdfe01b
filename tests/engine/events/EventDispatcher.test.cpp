// Event dispatch: priority order, claiming and swallowing, all-at-once after one-by-one, keys,
// acceleration, custom events, stopPropagation, pausing with the node, changes during dispatch,
// touch locations, refusals.
#include "engine/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/EngineTest.h"

namespace engine::testing {
namespace {

// Checks who hears an event, in what order, and who is left out. Listeners made by recorder()
// write their name and the phase into a shared journal, the test helpers send touches or keys, and
// the journal is then compared with the full expected sequence. Scene-graph listeners hang on
// nodes made by onStage(), whose drawing order decides their turn; fixed listeners go by number.
// Tests that send several rounds either clear the journal between them or expect the entries of
// all rounds together.
class EventDispatcherTest : public EngineTest {
 protected:
  // A running scene is needed before any test body, because a scene-graph listener hears touches
  // only while its node is on the stage.
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = Scene::create();
    runScene(scene_);
  }
  EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

  /// A one-by-one listener that records "<name> <phase>" and claims (and swallows) as told.
  EventListenerTouchOneByOne* recorder(const std::string& name, bool claim, bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // The name is captured by value: callers pass temporaries, which are gone by the time a touch
    // arrives. The entry is written before the claim is returned, so a listener that declines
    // still shows up as "began", but never as moved or ended.
    listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
      journal_.push_back(name + " began");
      return claim;
    };
    listener->onTouchMoved = [this, name](Touch*, Event*) { journal_.push_back(name + " moved"); };
    listener->onTouchEnded = [this, name](Touch*, Event*) { journal_.push_back(name + " ended"); };
    listener->onTouchCancelled = [this, name](Touch*, Event*) {
      journal_.push_back(name + " cancelled");
    };
    return listener;
  }
  // Without a parent the node goes directly under the scene. A higher z is drawn later and so
  // hears touches earlier; among equal z the node added last is in front.
  Node* onStage(int z, Node* parent = nullptr) {
    Node* node = Node::create();
    (parent != nullptr ? parent : scene_)->addChild(node, z);
    return node;
  }

  Scene* scene_ = nullptr;
  // Holds the calls in delivery order. Tests compare it as a whole, so an extra or misplaced call
  // fails just as a missing one does.
  std::vector<std::string> journal_;
};

// Registration order is mixed, so the expected order can come only from the priorities: -5 and -1
// ascending, then the scene graph, then +1 and +2. Each listener claims without swallowing, which
// lets the touch travel through all seven.
TEST_F(EventDispatcherTest, FixedNegativeThenSceneGraphFrontFirstThenFixedPositive) {
  Node* back = onStage(0);
  Node* front = onStage(1);
  // A child is drawn over its parent, so "front child" is heard before "front" even though its own
  // z is 0.
  Node* frontChild = onStage(0, front);
  dispatcher().addEventListenerWithFixedPriority(recorder("+2", true, false), 2);
  dispatcher().addEventListenerWithSceneGraphPriority(recorder("back", true, false), back);
  dispatcher().addEventListenerWithFixedPriority(recorder("-1", true, false), -1);
  dispatcher().addEventListenerWithSceneGraphPriority(recorder("front", true, false), front);
  dispatcher().addEventListenerWithFixedPriority(recorder("+1", true, false), 1);
  dispatcher().addEventListenerWithSceneGraphPriority(recorder("front child", true, false), frontChild);
  dispatcher().addEventListenerWithFixedPriority(recorder("-5", true, false), -5);
  touchBegan(Vec2(1, 1));
  EXPECT_EQ(journal_, (std::vector<std::string>{"-5 began", "-1 began", "front child began",
                                                "front began", "back began", "+1 began",
                                                "+2 began"}));
}

// With equal z, second was added later and is in front, so it hears the first tap first. Nobody
// claims, so each tap leaves only "began" entries, two per tap.
TEST_F(EventDispatcherTest, DrawingOrderFollowsZOrderChanges) {
  Node* first = onStage(0);
  Node* second = onStage(0);
  dispatcher().addEventListenerWithSceneGraphPriority(recorder("first", false, false), first);
  dispatcher().addEventListenerWithSceneGraphPriority(recorder("second", false, false), second);
  tap(Vec2(1, 1));
  first->setLocalZOrder(5);  // now drawn last: front-most
  tap(Vec2(1, 1));
  EXPECT_EQ(journal_, (std::vector<std::string>{"second began", "first began", "first began",
                                                "second began"}));
}

TEST_F(EventDispatcherTest, ASwallowedClaimReachesNoLaterListener) {
  struct Case {
    const char* what;
    bool frontClaims, frontSwallows;
    std::vector<std::string> expected;
  };
  // In the last case the swallow flag is set but has no effect, because only a claimed touch can
  // be swallowed: back still gets the touch, and front hears nothing after its refusal.
  const Case cases[] = {
      {"claimed and swallowed", true, true, {"front began", "front moved", "front ended"}},
      {"claimed, not swallowed", true, false,
       {"front began", "back began", "front moved", "back moved", "front ended", "back ended"}},
      {"not claimed", false, true, {"front began", "back began", "back moved", "back ended"}},
  };
  for (const Case& c : cases) {
    // Drops the listeners of the previous case. Their nodes stay in the scene, but without
    // listeners they take no part in the next one.
    dispatcher().removeAllEventListeners();
    journal_.clear();
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("back", true, false), onStage(0));
    dispatcher().addEventListenerWithSceneGraphPriority(
        recorder("front", c.frontClaims, c.frontSwallows), onStage(1));
    // The slide makes a single move, which is why each claimant has exactly one "moved" entry.
    slide(Vec2(5, 5), Vec2(6, 6), 1);
    EXPECT_EQ(journal_, c.expected) << c.what;
  }
}

// One-by-one listeners are served first in each phase, and the all-at-once listener gets the
// touches that are left. In the first tap nothing is left, so it hears neither the beginning nor
// the end.
TEST_F(EventDispatcherTest, AllAtOnceListenersGetWhatNobodySwallowed) {
  auto* all = EventListenerTouchAllAtOnce::create();
  all->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) {
    journal_.push_back("all began " + std::to_string(touches.size()));
  };
  all->onTouchesEnded = [this](const std::vector<Touch*>&, Event*) { journal_.push_back("all ended"); };
  dispatcher().addEventListenerWithFixedPriority(all, -10);  // priority does not put it first
  auto* swallower = recorder("one", true, true);
  dispatcher().addEventListenerWithSceneGraphPriority(swallower, onStage(0));
  tap(Vec2(1, 1));
  // The flag is changed on a listener that is already registered, and the next tap follows it
  // without a new registration.
  swallower->setSwallowTouches(false);
  tap(Vec2(1, 1));
  EXPECT_EQ(journal_, (std::vector<std::string>{"one began", "one ended", "one began",
                                                "all began 1", "one ended", "all ended"}));
}

TEST_F(EventDispatcherTest, SceneGraphListenersPauseAndResumeWithTheirNode) {
  Node* node = Node::create();
  // Keeps the node alive while it has no parent; the release at the end of the test balances it.
  node->retain();
  dispatcher().addEventListenerWithSceneGraphPriority(recorder("n", false, false), node);
  tap(Vec2(1, 1));  // not on the stage
  scene_->addChild(node);
  tap(Vec2(1, 1));
  // Passing false skips the cleanup, so the listener stays registered and works again once the
  // node is back on the stage.
  node->removeFromParentAndCleanup(false);  // off stage, kept: paused
  tap(Vec2(1, 1));
  scene_->addChild(node);
  tap(Vec2(1, 1));
  // Four taps give two entries: the first came before the node was on the stage and the third
  // while it was off.
  EXPECT_EQ(journal_, (std::vector<std::string>{"n began", "n began"}));
  node->removeFromParentAndCleanup(true);  // cleaned up: the listener is removed
  EXPECT_FALSE(dispatcher().hasEventListener(EventListenerTouchOneByOne::LISTENER_ID));
  node->release();
}

TEST_F(EventDispatcherTest, ADestroyedNodeTakesItsListenersWithIt) {
  Node* node = onStage(0);
  dispatcher().addEventListenerWithSceneGraphPriority(recorder("n", true, true), node);
  step();                            // the pool lets go: the scene holds the only reference
  scene_->removeChild(node, false);  // released: destroyed without cleanup
  tap(Vec2(1, 1));
  EXPECT_TRUE(journal_.empty());
  // An empty journal alone would not prove removal, since a paused listener is silent too; this
  // checks that the registration itself is gone.
  EXPECT_FALSE(dispatcher().hasEventListener(EventListenerTouchOneByOne::LISTENER_ID));
}

// Removal and addition behave differently in mid-dispatch. The removed listener is skipped at
// once, although its turn was still to come, while the added one waits for the next event.
TEST_F(EventDispatcherTest, ChangesDuringADispatchApplyToTheNextOne) {
  auto* second = recorder("second", false, false);
  auto* first = EventListenerTouchOneByOne::create();
  first->onTouchBegan = [this, second](Touch*, Event*) {
    journal_.push_back("first began");
    dispatcher().removeEventListener(second);
    dispatcher().addEventListenerWithFixedPriority(recorder("added", false, false), 5);
    return false;
  };
  dispatcher().addEventListenerWithFixedPriority(first, 1);
  dispatcher().addEventListenerWithFixedPriority(second, 2);
  touchBegan(Vec2(1, 1));
  EXPECT_EQ(journal_, std::vector<std::string>{"first began"});
  // Without this, the callback would run again on the next touch and register another "added"
  // listener.
  dispatcher().removeEventListener(first);
  journal_.clear();
  // Ends the first touch. Nobody claimed it, so no listener hears the end and the journal stays
  // empty until the new touch with id 1.
  touchEnded(Vec2(1, 1));
  touchBegan(Vec2(1, 1), 1);
  EXPECT_EQ(journal_, std::vector<std::string>{"added began"});
}

// One press sends two events, pressed and then released. Only the release is stopped, so back
// hears the press but not the release, and stopping one event does not carry over to another.
TEST_F(EventDispatcherTest, KeysArePressedThenReleasedAndStopPropagationStops) {
  auto* front = EventListenerKeyboard::create();
  front->onKeyPressed = [this](KeyCode key, Event*) {
    journal_.push_back("front pressed " + std::to_string(static_cast<int>(key)));
  };
  front->onKeyReleased = [this](KeyCode key, Event* event) {
    journal_.push_back("front released " + std::to_string(static_cast<int>(key)));
    event->stopPropagation();
  };
  auto* back = EventListenerKeyboard::create();
  back->onKeyPressed = [this](KeyCode, Event*) { journal_.push_back("back pressed"); };
  back->onKeyReleased = [this](KeyCode, Event*) { journal_.push_back("back released"); };
  dispatcher().addEventListenerWithSceneGraphPriority(back, onStage(0));
  dispatcher().addEventListenerWithSceneGraphPriority(front, onStage(1));
  press(KeyCode::KEY_BACK);  // the device's back key: code 6, shared with escape
  EXPECT_EQ(journal_, (std::vector<std::string>{"front pressed 6", "back pressed",
                                                "front released 6"}));
  // Both names have the same value, so a listener cannot tell the back key from escape.
  EXPECT_EQ(KeyCode::KEY_BACK, KeyCode::KEY_ESCAPE);
  EXPECT_EQ(static_cast<int>(KeyCode::KEY_MENU), 18);
  EXPECT_EQ(static_cast<int>(KeyCode::KEY_PLAY), 165);
}

TEST_F(EventDispatcherTest, AccelerationAndCustomEvents) {
  double seenX = 0;
  dispatcher().addEventListenerWithFixedPriority(
      EventListenerAcceleration::create([&seenX](Acceleration* acc, Event*) { seenX = acc->x; }), -1);
  dispatcher().dispatchAcceleration(Acceleration{0.5, 0, -1, 2});
  EXPECT_EQ(seenX, 0.5);

  int payload = 42;
  std::vector<int> seen;
  dispatcher().addCustomEventListener("score", [&seen](EventCustom* e) {
    // The payload travels as an untyped pointer, so sender and listener must agree on the type.
    // The listener reads it during the dispatch call, while the sender's local variable is still
    // alive.
    seen.push_back(*static_cast<int*>(e->getUserData()));
  });
  // Would add -1 to the list if an event reached listeners of another name.
  dispatcher().addCustomEventListener("other", [&seen](EventCustom*) { seen.push_back(-1); });
  dispatcher().dispatchCustomEvent("score", &payload);
  dispatcher().dispatchCustomEvent("nobody");
  EXPECT_EQ(seen, std::vector<int>{42});
  dispatcher().removeCustomEventListeners("score");
  // The payload is still 42, so a listener that had survived the removal would make the list {42,
  // 42}.
  dispatcher().dispatchCustomEvent("score", &payload);
  EXPECT_EQ(seen, std::vector<int>{42});
}

TEST_F(EventDispatcherTest, TouchesCarryGLAndViewLocations) {
  Vec2 start, previous, location, inView;
  auto* listener = EventListenerTouchOneByOne::create();
  // The claim is needed: moves go only to listeners that claimed the touch, and without it the
  // four locations would stay unset.
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  listener->onTouchMoved = [&](Touch* t, Event*) {
    start = t->getStartLocation();
    previous = t->getPreviousLocation();
    location = t->getLocation();
    inView = t->getLocationInView();
  };
  dispatcher().addEventListenerWithFixedPriority(listener, 1);
  touchBegan(Vec2(100, 700));
  touchMoved(Vec2(110, 690));
  touchMoved(Vec2(120, 680));
  EXPECT_EQ(start, Vec2(100, 700));
  // The previous location is that of the move just before, not the start: with points 700, 690 and
  // 680 in y, it reads 690.
  EXPECT_EQ(previous, Vec2(110, 690));
  EXPECT_EQ(location, Vec2(120, 680));
  // Only y is flipped: 768 - 680 = 88, while x stays 120.
  EXPECT_EQ(inView, Vec2(120, 88));  // y down from the top of the 768-point window
  touchEnded(Vec2(120, 680));
  EXPECT_EQ(dispatcher().getActiveTouchCount(), 0u);
}

// A touch id must begin before it moves or ends, and cannot begin twice. The stray move and end
// give two log lines and the second beginning gives one; none of them reaches the listener, which
// hears one clean pair.
TEST_F(EventDispatcherTest, TouchesOutOfSequenceAreRefused) {
  dispatcher().addEventListenerWithFixedPriority(recorder("l", true, false), 1);
  touchMoved(Vec2(1, 1), 7);
  touchEnded(Vec2(1, 1), 7);
  EXPECT_EQ(logCount("has not begun"), 2u);
  touchBegan(Vec2(1, 1), 7);
  touchBegan(Vec2(1, 1), 7);
  EXPECT_EQ(logCount("has already begun"), 1u);
  touchEnded(Vec2(1, 1), 7);
  EXPECT_EQ(journal_, (std::vector<std::string>{"l began", "l ended"}));
}

// Four registrations fail, one log line each: no began callback, fixed priority 0, a listener that
// is already registered, and a null node. The first registration of "twice" stays in force, so it
// hears the tap once.
TEST_F(EventDispatcherTest, BadRegistrationsAreRefused) {
  auto* noBegan = EventListenerTouchOneByOne::create();
  dispatcher().addEventListenerWithFixedPriority(noBegan, 1);
  // Zero lies between the negative and positive fixed groups, where the scene-graph listeners have
  // their turn, so it cannot be used as a fixed priority.
  dispatcher().addEventListenerWithFixedPriority(recorder("zero", true, false), 0);
  auto* twice = recorder("twice", true, false);
  dispatcher().addEventListenerWithFixedPriority(twice, 1);
  dispatcher().addEventListenerWithSceneGraphPriority(twice, onStage(0));
  dispatcher().addEventListenerWithSceneGraphPriority(recorder("no node", true, false), nullptr);
  EXPECT_EQ(logLines().size(), 4u);
  tap(Vec2(1, 1));
  EXPECT_EQ(journal_, (std::vector<std::string>{"twice began", "twice ended"}));
}

// Three taps, of which only the last is heard: the first finds the listener disabled, the second
// the dispatcher. Disabling keeps the registration, so nothing has to be added again.
TEST_F(EventDispatcherTest, DisabledListenersAndDispatcherDeliverNothing) {
  auto* listener = recorder("l", true, false);
  dispatcher().addEventListenerWithFixedPriority(listener, 1);
  listener->setEnabled(false);
  tap(Vec2(1, 1));
  listener->setEnabled(true);
  dispatcher().setEnabled(false);
  tap(Vec2(1, 1));
  dispatcher().setEnabled(true);
  tap(Vec2(1, 1));
  EXPECT_EQ(journal_, (std::vector<std::string>{"l began", "l ended"}));
}

TEST_F(EventDispatcherTest, APriorityChangeReordersFixedListeners) {
  auto* a = recorder("a", false, false);
  dispatcher().addEventListenerWithFixedPriority(a, 1);
  dispatcher().addEventListenerWithFixedPriority(recorder("b", false, false), 2);
  // Moves a from 1 to 3, behind b at 2. Without a new sort a would still be heard first.
  dispatcher().setPriority(a, 3);
  touchBegan(Vec2(1, 1));
  EXPECT_EQ(journal_, (std::vector<std::string>{"b began", "a began"}));
}

TEST_F(EventDispatcherTest, RemovingManyListenersKeepsTheOrderOfTheRest) {
  // Fixed listeners of one priority go in registration order, scene-graph ones front-most
  // first; removing most of them (in and out of order, before and after the dispatcher closes
  // the gaps they leave) must not reorder the others.
  std::vector<EventListenerTouchOneByOne*> fixed;
  std::vector<EventListenerTouchOneByOne*> sceneGraph;
  for (int i = 0; i < 60; ++i) {
    fixed.push_back(recorder("f" + std::to_string(i), false, false));
    dispatcher().addEventListenerWithFixedPriority(fixed.back(), 1);
    sceneGraph.push_back(recorder("s" + std::to_string(i), false, false));
    // All these nodes have z 0, so each new one is in front of the earlier ones and the
    // scene-graph order runs backwards, from s59 down to s0.
    dispatcher().addEventListenerWithSceneGraphPriority(sceneGraph.back(), onStage(0));
  }
  // Fixed listeners are removed from the last to the first and scene-graph ones from the first to
  // the last, so both directions are covered. Multiples of 3 stay, 20 of each kind.
  for (int i = 59; i >= 0; --i) {
    if (i % 3 != 0) dispatcher().removeEventListener(fixed[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < 60; ++i) {
    if (i % 3 != 0) dispatcher().removeEventListener(sceneGraph[static_cast<std::size_t>(i)]);
  }
  auto* late = recorder("late", false, false);
  // Registered after the removals with the same priority, so it must come after f57 and not fill a
  // place that was freed.
  dispatcher().addEventListenerWithFixedPriority(late, 1);
  tap(Vec2(1, 1));
  std::vector<std::string> expected;
  // 57 is the highest multiple of 3 below 60, hence the front-most node left. With 20 scene-graph
  // entries, 20 fixed ones and "late", 41 are expected.
  for (int i = 57; i >= 0; i -= 3) expected.push_back("s" + std::to_string(i) + " began");
  for (int i = 0; i < 60; i += 3) expected.push_back("f" + std::to_string(i) + " began");
  expected.push_back("late began");
  EXPECT_EQ(journal_, expected);

  // Listeners that moved when the gaps closed are still found and removed.
  dispatcher().removeEventListener(fixed[57]);
  dispatcher().removeEventListener(late);
  dispatcher().removeEventListener(sceneGraph[30]);
  journal_.clear();
  tap(Vec2(1, 1));
  // The name must be in the list, because erasing at end() is undefined. f57, "late" and s30 all
  // are, and 38 entries remain.
  expected.erase(std::find(expected.begin(), expected.end(), "f57 began"));
  expected.erase(std::find(expected.begin(), expected.end(), "late began"));
  expected.erase(std::find(expected.begin(), expected.end(), "s30 began"));
  EXPECT_EQ(journal_, expected);
  dispatcher().removeAllEventListeners();
  EXPECT_FALSE(dispatcher().hasEventListener(EventListenerTouchOneByOne::LISTENER_ID));
}

}  // namespace
}  // namespace engine::testing
