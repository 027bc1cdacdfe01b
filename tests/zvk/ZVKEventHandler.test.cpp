// Event handlers: each event kind with injected touches and keys, the key-name table, and
// listeners that outlive their handler.
#include "zvk/ZVKEventHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventTestSupport.h"
#include "engine/ui/Widget.h"

namespace {

using engine::KeyCode;
using zvk::ZVKEventAction;
using zvk::ZVKEventHandler;
using zvk::testing::EventAnimationTest;
using zvk::testing::EventHandlerTest;

// --- key names -----------------------------------------------------------------------------------

TEST(KeyCodeTest, NamesGiveTheCodesOfTheEnginesKeyEvents) {
  // Worked from the numbering: PAUSE 1 .. ESCAPE 6, BACK shares 6, BACKSPACE 7 .. SHIFT 12,
  // CTRL 14, ALT 16, MENU 18, then HYPER 19 and one more per name: INSERT 20 .. KP_DELETE 46,
  // F1 47 .. F12 58, SPACE 59, ... KEY_0 76, KEY_A 124, KEY_Z 149, PLAY 165.
  const struct {
    const char* name;
    int32_t code;
  } cases[] = {
      {"KEY_PAUSE", 1},  {"KEY_ESCAPE", 6}, {"KEY_BACK", 6},  {"KEY_BACKSPACE", 7},
      {"KEY_SHIFT", 12}, {"KEY_CTRL", 14},  {"KEY_ALT", 16},  {"KEY_MENU", 18},
      {"KEY_HYPER", 19}, {"KEY_F1", 47},    {"KEY_F12", 58},  {"KEY_SPACE", 59},
      {"KEY_0", 76},     {"KEY_A", 124},    {"KEY_Z", 149},   {"KEY_PLAY", 165},
      {"KEY_F13", 0},    {"", 0},           {"key_pause", 0}, {"KEY_RIGHT_SHIFT", 0},
  };
  // Names outside the table give 0 and matching is exact, so the lower-case "key_pause" misses
  // just as "KEY_F13" does. The name is streamed so that a failure says which row it came from.
  for (const auto& c : cases) EXPECT_EQ(zvk::getKeyCode(c.name), c.code) << c.name;
}

// --- touches -----------------------------------------------------------------------------------

TEST_F(EventHandlerTest, ATapInsideRunsTheActions) {
  engine::Node* box = addBox("box");
  // A hidden box is the sign that the actions ran; registered_ tells whether the handler accepted
  // the event for this target.
  handlerWith(box, "onTouch", action("hide"));
  ASSERT_TRUE(registered_);
  listenBehind();
  tap({150.f, 150.f});
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(touchesBehind_, 0);  // claimed and swallowed
}

// The claim is decided when the touch begins. x = 50 misses the box, so moving to (150, 150) and
// ending there comes too late. touchesBehind_ rises by one for the whole touch, not for each of
// its three events.
TEST_F(EventHandlerTest, ATouchBeganOutsideIsNeitherTakenNorSwallowed) {
  engine::Node* box = addBox("box");
  handlerWith(box, "onTouch", action("hide"));
  listenBehind();
  touchBegan({50.f, 150.f});
  touchMoved({150.f, 150.f});
  touchEnded({150.f, 150.f});
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(touchesBehind_, 1);
}

// The two decisions use different points: the start at x = 150 claims the touch and keeps it from
// the listener behind, while the end at x = 250 decides that the actions do not run.
TEST_F(EventHandlerTest, ATouchEndingOutsideIsSwallowedButRunsNothing) {
  engine::Node* box = addBox("box");
  handlerWith(box, "onTouch", action("hide"));
  listenBehind();
  touchBegan({150.f, 150.f});
  touchEnded({250.f, 150.f});
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(touchesBehind_, 0);
}

TEST_F(EventHandlerTest, MovingOutAndBackBeforeTheEndStillCounts) {
  engine::Node* box = addBox("box");
  handlerWith(box, "onTouch", action("hide"));
  touchBegan({150.f, 150.f});
  touchMoved({250.f, 250.f});
  // Just within the box's corner. Only the start and the end are tested against the box, so the
  // excursion to (250, 250) does not cancel the tap.
  touchEnded({199.f, 101.f});
  EXPECT_FALSE(box->isVisible());
}

TEST_F(EventHandlerTest, ATapOnAHiddenBranchIsNotClaimed) {
  engine::Node* holder = engine::Node::create();
  scene_->addChild(holder);
  engine::Node* box = addBox("box", holder);
  handlerWith(box, "onTouch", action("removeSelf"));
  listenBehind();
  // The hit test has to look at the ancestors too: going by the box's own flag alone would claim
  // this tap and remove the box.
  holder->setVisible(false);  // the box itself stays flagged visible
  tap({150.f, 150.f});
  EXPECT_EQ(box->getParent(), holder);
  EXPECT_EQ(touchesBehind_, 1);
  holder->setVisible(true);
  // The same listener answers now, so visibility is checked at each touch and not fixed at
  // registration.
  tap({150.f, 150.f});
  // Asked of the holder because the box may be destroyed once it has removed itself.
  EXPECT_EQ(holder->getChildrenCount(), 0u);
}

TEST_F(EventHandlerTest, TouchNeedsANode) {
  // An action serves as a target that is not a node and so has no area for a touch to hit.
  ZVKEventAction* a = action("hide");
  handlerWith(a, "onTouch", action("hide"));
  EXPECT_FALSE(registered_);
}

// --- keys ----------------------------------------------------------------------------------------

TEST_F(EventHandlerTest, AReleasedBackKeyRunsTheActionsAndEscapeIsTheSameKey) {
  engine::Node* box = addBox("box");
  // Toggling makes each run show: the release of BACK hides the box, and the later release of
  // ESCAPE shows it again. A second run for either key would undo the change and fail the check.
  handlerWith(box, "onKeyReleased", action("toggleVisible"), "KEY_BACK");
  ASSERT_TRUE(registered_);
  listenBehind();
  keyDown(KeyCode::KEY_BACK);  // a press is not a release
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(keysBehind_, 1);
  keyUp(KeyCode::KEY_BACK);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(keysBehind_, 1);  // the matched key stops there
  press(KeyCode::KEY_ESCAPE);
  EXPECT_TRUE(box->isVisible());
}

TEST_F(EventHandlerTest, AnUnmatchedKeyRunsNothingAndPassesOn) {
  engine::Node* box = addBox("box");
  handlerWith(box, "onKeyPressed", action("hide"), "KEY_A");
  listenBehind();
  press(KeyCode::KEY_B);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(keysBehind_, 2);  // its press and its release
  press(KeyCode::KEY_A);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(keysBehind_, 3);  // only the release of A
}

TEST_F(EventHandlerTest, AnUnknownKeyNameNeverFiresNorStopsKeys) {
  engine::Node* box = addBox("box");
  handlerWith(box, "onKeyPressed", action("hide"), "KEY_F13");
  listenBehind();
  press(KeyCode::KEY_F12);
  // An unknown name resolves to code 0. Sending KEY_NONE checks that a failed lookup is not taken
  // for a match; with the press and release of F12 that makes three keys passed on.
  keyDown(KeyCode::KEY_NONE);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(keysBehind_, 3);
}

TEST_F(EventHandlerTest, EachKeyListenerKeepsTheKeyItWasRegisteredFor) {
  engine::Node* box = addBox("box");
  ZVKEventHandler* handler = handlerWith(box, "onKeyPressed", action("toggleVisible"), "KEY_A");
  // Changes the name after the first listener exists, then registers a second one. If listeners
  // read the handler's current name, KEY_A would no longer match and the box would stay visible at
  // the first check.
  handler->setKeyName("KEY_B");
  ASSERT_TRUE(handler->handleNodeEvent(box, "onKeyPressed"));
  keyDown(KeyCode::KEY_A);
  EXPECT_FALSE(box->isVisible());
  keyDown(KeyCode::KEY_B);
  EXPECT_TRUE(box->isVisible());
}

TEST_F(EventHandlerTest, DoKeyEventMatchesTheHandlersKeyName) {
  engine::Node* box = addBox("box");
  // The empty event name registers no listener, so doKeyEvent is the only way in here. KEY_MENU is
  // 18, which makes 17 a near miss.
  ZVKEventHandler* handler = handlerWith(box, "", action("toggleVisible"), "KEY_MENU");
  EXPECT_FALSE(handler->doKeyEvent(17));
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(handler->doKeyEvent(18));
  EXPECT_FALSE(box->isVisible());
  handler->setKeyName("KEY_F13");  // not a key name: code 0, which answers nothing
  EXPECT_FALSE(handler->doKeyEvent(0));
  EXPECT_FALSE(box->isVisible());
}

// --- widget clicks and other events ---------------------------------------------------------------

TEST_F(EventHandlerTest, AWidgetClickRunsTheActions) {
  auto* widget = engine::ui::Widget::create();
  // With the anchor at (0, 0) and the position at (100, 100), the widget covers 100 to 200 on both
  // axes, so the tap at (150, 150) lands on it.
  widget->setContentSize({100.f, 100.f});
  widget->setAnchorPoint({0.f, 0.f});
  widget->setPosition({100.f, 100.f});
  widget->setTouchEnabled(true);
  scene_->addChild(widget);
  engine::Node* box = addBox("box");
  // The second argument names the node to hide, so the action changes the box and not the clicked
  // widget.
  handlerWith(widget, "onWidgetClick", action("hide", "box"));
  ASSERT_TRUE(registered_);
  tap({150.f, 150.f});
  EXPECT_FALSE(box->isVisible());
}

TEST_F(EventHandlerTest, EventsThatDoNotFitRegisterNothing) {
  engine::Node* box = addBox("box");
  // A plain node is neither a widget nor an animation, and the remaining names are not events a
  // handler registers for on a node.
  for (const char* event : {"onWidgetClick", "onAnimationStart", "onAnimationEnd",
                            "onAnimationStop", "onEnter", "onExit", "onTap", ""}) {
    handlerWith(box, event, action("hide"));
    EXPECT_FALSE(registered_) << event;
  }
  // A refusal must also leave no listener behind: had one of the eight calls added any, this input
  // could hide the box.
  tap({150.f, 150.f});
  press(KeyCode::KEY_A);
  EXPECT_TRUE(box->isVisible());
}

TEST_F(EventHandlerTest, ListenersOutlivingTheirHandlerDoNothing) {
  engine::Node* box = addBox("box");
  ZVKEventHandler* handler = ZVKEventHandler::create("");
  // The count goes from the pool's one reference to two here, back to one at release(), and to
  // zero when step() empties the pool. The listeners must not add to it, or the handler would
  // survive and hide the box.
  handler->retain();
  handler->addAction(action("hide"));
  handler->setKeyName("KEY_A");
  ASSERT_TRUE(handler->handleNodeEvent(box, "onTouch"));
  ASSERT_TRUE(handler->handleNodeEvent(box, "onKeyPressed"));
  handler->release();
  step();  // empties the autorelease pool: the handler is gone
  tap({150.f, 150.f});
  press(KeyCode::KEY_A);
  EXPECT_TRUE(box->isVisible());
}

// --- animation events ----------------------------------------------------------------------------

TEST_F(EventAnimationTest, AnimationEventsRunTheirHandlers) {
  engine::Node* spun = addBox("spun");
  engine::Node* started = addBox("started");
  engine::Node* ended = addBox("ended");
  engine::Node* stopped = addBox("stopped");
  zvk::ZVKAnimation* spin = addSpin("spin", spun);
  // Handlers go on before playAction(), since the start event fires inside that call and a later
  // handler would miss it. Each one hides a different box, which shows which event fired.
  handlerWith(spin, "onAnimationStart", action("hide", "started"));
  ASSERT_TRUE(registered_);
  handlerWith(spin, "onAnimationEnd", action("hide", "ended"));
  handlerWith(spin, "onAnimationStop", action("hide", "stopped"));
  spin->playAction();
  EXPECT_FALSE(started->isVisible());
  EXPECT_TRUE(ended->isVisible());
  // Long enough for the spin to finish by itself. That raises the end event but not the stop
  // event.
  advance(1.2f);
  EXPECT_FALSE(ended->isVisible());
  EXPECT_TRUE(stopped->isVisible());
  // Played again by name and stopped before any time passes, so this run is cut short, which is
  // what raises the stop event.
  run("startAnimation", spun, "spin");
  run("stopAnimation", spun, "spin");
  EXPECT_FALSE(stopped->isVisible());
}

}  // namespace
