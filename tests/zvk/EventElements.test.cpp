// The event-handler elements of layouts: handlers built from files, their actions and
// parameters, key events, and the scene, layout and animation actions run from a layout.
#include "zvk/detail/EventElements.h"

#include <gtest/gtest.h>

#include <string>

#include "EventTestSupport.h"
#include "engine/scene/Transitions.h"
#include "engine/storage/UserDefault.h"
#include "zvk/ZVKDirector.h"

namespace {

using engine::KeyCode;
using zvk::ZVKEventAction;
using zvk::ZVKEventHandler;

// Runs event handlers declared in layout XML from load to effect. A layout is loaded under the
// running scene, then touches, keys and time are simulated, and the result is read from node
// visibility, the scene stack, the log or the built handler objects. Most layouts use a box
// covering 100..200 on both axes, so a tap at (150, 150) hits its centre. Scene changes show only
// once the director has stepped, so the tests call step or advance before asking for the running
// scene. Delayed actions and animations likewise move on only through advance.
class EventElementsTest : public zvk::testing::EventHandlerTest {
 protected:
  /// Loads `xml` under the running scene.
  engine::Node* loadOnStage(const std::string& xml) {
    // Gives null when nothing was built or when the root object is not a node.
    return dynamic_cast<engine::Node*>(load(xml, scene_));
  }
  [[nodiscard]] ZVKEventHandler* handler(std::size_t index) const {
    const auto& handlers = m_pReader->getEventHandlers();
    // An index past the end gives null, so a handler that was not built fails at the caller's
    // ASSERT_NE instead of reading outside the list.
    return index < handlers.size() ? handlers.at(index) : nullptr;
  }
  // Asked anew on each call, since transitions and replacements change the running scene during a
  // test.
  static engine::Scene* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
  }
};

// A 100 x 100 node at (100, 100): it covers 100..200 on both axes.
constexpr const char* kBoxOpen =
    R"(<Node name="box" width="100" height="100" positionX="100" positionY="100">)";

TEST_F(EventElementsTest, AHandlerWithAnActionAttributeAndActionChildrenKeepsTheirOrder) {
  loadOnStage(std::string(kBoxOpen) +
              R"(<EventHandler event="onTouch" action="hide" target="a" params="b" delay="1.5">
                   <Action name="show" target="c" params="d" delay="2"/>
                   <Action name="removeSelf"/>
                 </EventHandler></Node>)");
  ZVKEventHandler* h = handler(0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->getEventName(), "onTouch");
  EXPECT_EQ(h->getTarget(), m_pReader->getRef("box"));
  // The handler's own action attribute comes first, then the Action children in document order:
  // hide, show, removeSelf.
  ASSERT_EQ(h->getActions().size(), 3u);
  // The last row covers omitted attributes: a missing target or params reads as an empty text and
  // a missing delay as 0.
  const struct {
    const char* name;
    const char* target;
    const char* params;
    float delay;
  } expected[] = {{"hide", "a", "b", 1.5f}, {"show", "c", "d", 2.f}, {"removeSelf", "", "", 0.f}};
  for (std::size_t i = 0; i < 3; ++i) {
    ZVKEventAction* a = h->getActions().at(i);
    EXPECT_EQ(a->getActionName(), expected[i].name);
    EXPECT_EQ(a->getActionTarget(), expected[i].target);
    EXPECT_EQ(a->getParams(), expected[i].params);
    EXPECT_FLOAT_EQ(a->getDelay(), expected[i].delay);
    // The action made from the handler's attribute holds the reader just as the child actions do.
    EXPECT_EQ(a->getReader(), m_pReader);
  }
}

TEST_F(EventElementsTest, ATapOnALoadedNodeRunsItsHandler) {
  engine::Node* box = loadOnStage(std::string(kBoxOpen) +
                                  R"(<EventHandler event="onTouch" action="hide"/></Node>)");
  ASSERT_NE(box, nullptr);
  tap({150.f, 150.f});
  // The action names no target, so it applies to the node that holds the handler.
  EXPECT_FALSE(box->isVisible());
}

TEST_F(EventElementsTest, AHandlerInsideAnAnimationAnswersThatAnimationsEnd) {
  // Tapping the box plays "spin" (0.2 s); its own end handler then hides the badge.
  loadOnStage(std::string(kBoxOpen) +
              R"(<Animation name="spin" unitTime="0.1">
                   <Channel type="Rotation">
                     <KeyFrame index="0" rotation="0"/><KeyFrame index="2" rotation="90"/>
                   </Channel>
                   <EventHandler event="onAnimationEnd" action="hide" target="badge"/>
                 </Animation>
                 <EventHandler event="onTouch" action="startAnimation" target="spin"/>
                 <Node name="badge"/></Node>)");
  auto* badge = dynamic_cast<engine::Node*>(m_pReader->getRef("badge"));
  ASSERT_NE(badge, nullptr);
  // Half a second is longer than the 0.2 s spin, so an animation started by the load itself would
  // already have ended and hidden the badge.
  advance(0.5f);
  EXPECT_TRUE(badge->isVisible());  // nothing played yet
  tap({150.f, 150.f});
  // 0.1 s of the 0.2 s have passed: index 2 x unit time 0.1 s gives the length.
  advance(0.1f);
  EXPECT_TRUE(badge->isVisible());  // still spinning
  // Brings the time since the tap to 0.4 s, past the end at 0.2 s, so the end handler has run.
  advance(0.3f);
  EXPECT_FALSE(badge->isVisible());
  // The reader has a message for handlers it ignores inside an Animation; this one must be
  // accepted without it.
  EXPECT_FALSE(logContains("inside an Animation is ignored"));
}

TEST_F(EventElementsTest, AKeyboardEventRegistersTheHandlerForItsKey) {
  engine::Node* box = loadOnStage(std::string(kBoxOpen) +
                                  R"(<EventHandler action="toggleVisible">
                                       <KeyboardEvent name="onKeyReleased" keyCode="KEY_BACK"/>
                                     </EventHandler></Node>)");
  ZVKEventHandler* h = handler(0);
  ASSERT_NE(h, nullptr);
  // The EventHandler element has no event attribute, so both the event name and the key come from
  // its KeyboardEvent child.
  EXPECT_EQ(h->getEventName(), "onKeyReleased");
  EXPECT_EQ(h->getKeyName(), "KEY_BACK");
  keyUp(KeyCode::KEY_BACK);  // the device's back key, code 6
  EXPECT_FALSE(box->isVisible());
}

// Four incomplete children stand before one complete Action, which shows that a bad element is
// dropped alone and does not spoil the handler or its later children.
TEST_F(EventElementsTest, IncompleteActionElementsAddNothing) {
  engine::Node* box = loadOnStage(std::string(kBoxOpen) +
                                  R"(<EventHandler event="onTouch">
                                       <Action target="x"/>
                                       <ActionScene transition="TransitionFade"/>
                                       <KeyboardEvent name="onKeyPressed"/>
                                       <KeyboardEvent keyCode="KEY_A"/>
                                       <Action name="hide"/>
                                     </EventHandler></Node>)");
  ZVKEventHandler* h = handler(0);
  ASSERT_NE(h, nullptr);
  // The Action without a name and the ActionScene without a name are both left out.
  ASSERT_EQ(h->getActions().size(), 1u);  // only the named one
  // The incomplete KeyboardEvent elements must not overwrite the event given by the attribute.
  EXPECT_EQ(h->getEventName(), "onTouch");
  // One of the two lacks the keyCode and the other lacks the name; each is logged.
  EXPECT_EQ(logCount("KeyboardEvent needs a name and a keyCode"), 2u);
  // The key of the element without a name must not have been registered, so pressing it leaves the
  // box visible.
  press(KeyCode::KEY_A);
  EXPECT_TRUE(box->isVisible());
  tap({150.f, 150.f});  // the good part still works
  EXPECT_FALSE(box->isVisible());
}

// The two attributes are joined into one params text, separated by a space. The duration is copied
// as text, so "0.50" keeps its trailing zero.
TEST_F(EventElementsTest, ActionSceneParamsAreTheTransitionAndTheDurationAsWritten) {
  loadOnStage(R"(<Node><EventHandler event="onTouch">
                   <ActionScene name="replaceScene" target="a.zvk" transition="TransitionFade" duration="0.50"/>
                   <ActionScene name="pushScene" target="b.zvk" transition="TransitionFade"/>
                   <ActionScene name="pushScene" target="c.zvk" transition="TransitionFade" duration="0"/>
                   <ActionScene name="replaceScene" target="d.zvk" duration="1"/>
                 </EventHandler></Node>)");
  ZVKEventHandler* h = handler(0);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->getActions().size(), 4u);
  EXPECT_EQ(h->getActions().at(0)->getParams(), "TransitionFade 0.50");
  EXPECT_EQ(h->getActions().at(0)->getActionTarget(), "a.zvk");
  // A missing duration leaves the transition alone, and so does a duration of 0 in the next
  // action.
  EXPECT_EQ(h->getActions().at(1)->getParams(), "TransitionFade");
  EXPECT_EQ(h->getActions().at(2)->getParams(), "TransitionFade");
  // A duration without a transition has nothing to apply to, so params stay empty.
  EXPECT_EQ(h->getActions().at(3)->getParams(), "");
}

TEST_F(EventElementsTest, ReplaceSceneFromALayoutFadesForTheGivenTime) {
  writeResource("events_next.zvk", R"(<Scene name="next"/>)");
  loadOnStage(std::string(kBoxOpen) +
              R"(<EventHandler event="onTouch">
                   <ActionScene name="replaceScene" target="events_next.zvk" transition="TransitionFade" duration="0.50"/>
                 </EventHandler></Node>)");
  tap({150.f, 150.f});
  // Here the duration has been parsed from "0.50" into a number, which is why the log shows six
  // decimals.
  EXPECT_EQ(logCount("replaceScene events_next.zvk TransitionFade 0.500000"), 1u);
  // The new scene takes over on the director's step, not within the tap.
  step();
  // During the fade the running scene is the transition itself; the target scene replaces it only
  // when the fade ends.
  auto* fade = dynamic_cast<engine::TransitionFade*>(runningScene());
  ASSERT_NE(fade, nullptr);
  EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
  // 0.6 s is longer than the 0.5 s fade, so the transition has handed over to the target scene.
  advance(0.6f);
  ASSERT_NE(runningScene(), nullptr);
  EXPECT_EQ(runningScene()->getName(), "next");
}

TEST_F(EventElementsTest, ReplaceSceneWithoutParamsReplacesAtOnce) {
  writeResource("events_next.zvk", R"(<Scene name="next"/>)");
  loadOnStage(
      std::string(kBoxOpen) +
      R"(<EventHandler event="onTouch" action="replaceScene" target="events_next.zvk"/></Node>)");
  tap({150.f, 150.f});
  // The two spaces surround an empty transition name. The duration of 0.5 is logged even though
  // params give none, but without a transition it delays nothing.
  EXPECT_EQ(logCount("replaceScene events_next.zvk  0.500000"), 1u);
  step();
  ASSERT_NE(runningScene(), nullptr);
  EXPECT_EQ(runningScene()->getName(), "next");  // no transition scene in between
}

// The handler's first action names a file that does not exist and its second, delayed by 1 s,
// names a real one, so the test also shows that a failed action does not stop the following ones.
TEST_F(EventElementsTest, RunSceneReplacesTheRunningSceneAndAMissingFileChangesNothing) {
  writeResource("events_next.zvk", R"(<Scene name="next"/>)");
  loadOnStage(std::string(kBoxOpen) +
              R"(<EventHandler event="onTouch" action="runScene" target="events_absent.zvk">
                   <Action name="runScene" target="events_next.zvk" delay="1"/>
                 </EventHandler></Node>)");
  tap({150.f, 150.f});
  step();
  // Checked after a step, so a replacement that was merely waiting for the director would be seen
  // here.
  EXPECT_EQ(runningScene(), scene_);
  EXPECT_EQ(logCount("can't find zvk file events_absent.zvk "), 1u);
  // Passes the 1 s delay of the second action with a margin of 0.1 s.
  advance(1.1f);
  ASSERT_NE(runningScene(), nullptr);
  EXPECT_EQ(runningScene()->getName(), "next");
  // A size of 1 shows that runScene replaced the scene; a push would have left 2.
  EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1);
}

TEST_F(EventElementsTest, PushSceneKeepsTheSceneBelow) {
  writeResource("events_next.zvk", R"(<Scene name="next"/>)");
  loadOnStage(
      std::string(kBoxOpen) +
      R"(<EventHandler event="onTouch" action="pushScene" target="events_next.zvk"/></Node>)");
  tap({150.f, 150.f});
  step();
  // The fixture's scene stays on the stack beneath the pushed one, which makes 2.
  EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 2);
  EXPECT_EQ(runningScene()->getName(), "next");
}

// One tap runs both actions. Without params the layout goes under the node the handler sits on;
// with params it goes under the node entered by that name.
TEST_F(EventElementsTest, AddChildLoadsALayoutUnderTheObjectOrTheParamsNode) {
  writeResource("events_part.zvk", R"(<Node name="part"/>)");
  engine::Node* box = loadOnStage(std::string(kBoxOpen) +
                                  R"(<Node name="holder"/>
                                     <EventHandler event="onTouch" action="addChild" target="events_part.zvk">
                                       <Action name="addChild" target="events_part.zvk" params="holder"/>
                                     </EventHandler></Node>)");
  ASSERT_NE(box, nullptr);
  auto* holder = dynamic_cast<engine::Node*>(m_pReader->getRef("holder"));
  ASSERT_NE(holder, nullptr);
  tap({150.f, 150.f});
  EXPECT_NE(box->getChildByName("part"), nullptr);
  // Each action loads the file for itself, so box and holder get separate nodes of the same name.
  EXPECT_NE(holder->getChildByName("part"), nullptr);
}

TEST_F(EventElementsTest, EnterAndExitHandlersRunWithTheLayout) {
  writeResource("events_enter.zvk", R"(<Node name="root">
      <Node name="flag"/>
      <EventHandler event="onEnter" action="hide" target="flag"/>
      <EventHandler event="onExit" action="show" target="flag"/>
    </Node>)");
  // Read with no parent by a reader of its own, so the tree is complete but not yet on the stage,
  // and the flag can be checked before onEnter.
  auto* reader = zvk::ZVKReader::create();
  auto* root = dynamic_cast<engine::Node*>(reader->read(nullptr, "events_enter.zvk"));
  ASSERT_NE(root, nullptr);
  auto* flag = dynamic_cast<engine::Node*>(reader->getRef("flag"));
  ASSERT_NE(flag, nullptr);
  EXPECT_TRUE(flag->isVisible());
  // The scene is already running, so adding root enters it at once and the onEnter handler hides
  // the flag within this call.
  scene_->addChild(root);
  EXPECT_FALSE(flag->isVisible());
  // Keeps root, and flag with it, alive once the scene lets go of it, so that the flag can be read
  // after the exit. The release at the end balances it.
  root->retain();
  root->removeFromParentAndCleanup(false);
  EXPECT_TRUE(flag->isVisible());
  root->release();
}

TEST_F(EventElementsTest, ALayoutDeclaresItsWholeBehaviour) {
  // data/events_panel.zvk: a tap starts "spin" (a 90 degree turn over 1 s), hides the badge,
  // stores events_spins = 1, plays done.mp3 and shows the badge 1 s later; the back key removes
  // the panel 0.5 s after its release.
  engine::Node* panel = zvk::ZVKDirector::addNode(scene_, "events_panel.zvk", nullptr);
  ASSERT_NE(panel, nullptr);
  engine::Node* spinner = panel->getChildByName("spinner");
  engine::Node* badge = panel->getChildByName("badge");
  ASSERT_NE(spinner, nullptr);
  ASSERT_NE(badge, nullptr);
  tap({150.f, 150.f});
  // hide has no delay and acts within the tap; the same holds for the stored value and the sound
  // checked next.
  EXPECT_FALSE(badge->isVisible());
  EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("events_spins", 0), 1);
  ASSERT_EQ(playedEffects().size(), 1u);
  EXPECT_EQ(playedEffects()[0].file, "done.mp3");
  advance(0.5f);
  // Half of the 1 s turn of 90 degrees is 45. The tolerance of 3 degrees equals about 0.03 s of
  // turning.
  EXPECT_NEAR(spinner->getRotation(), 45.f, 3.f);
  EXPECT_FALSE(badge->isVisible());
  // Brings the time since the tap to 1.1 s, past both the 1 s turn and the 1 s delay of the show
  // action.
  advance(0.6f);
  EXPECT_NEAR(spinner->getRotation(), 90.f, 0.5f);
  EXPECT_TRUE(badge->isVisible());

  // The panel goes with its reader, handlers and pending runs: later input reaches nothing.
  keyUp(KeyCode::KEY_BACK);
  keyUp(KeyCode::KEY_BACK);  // still pending: one removal
  // The removal waits 0.5 s after the key release, so the panel is still a child of the scene.
  EXPECT_EQ(scene_->getChildrenCount(), 1u);
  // 0.6 s covers the delay of 0.5 s.
  advance(0.6f);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  EXPECT_EQ(logCount("doAction removeSelf"), 1u);
  // Tap, key and a further second repeat what worked before the removal; the log count below shows
  // that no handler or delayed run is left to answer.
  tap({150.f, 150.f});
  keyUp(KeyCode::KEY_BACK);
  advance(1.f);
  // startAnimation, hide, setUserDefaultInteger, playEffect, show, removeSelf: nothing since.
  EXPECT_EQ(logCount("doAction"), 6u);
}

// Each element carries a name and a keyCode, so the missing EventHandler is what gets it ignored.
TEST_F(EventElementsTest, ActionElementsOutsideAHandlerBuildNothingAndSkipTheirChildren) {
  for (const char* name : {"Action", "ActionScene", "KeyboardEvent"}) {
    SCOPED_TRACE(name);
    // Emptied for each element, so that the count of 1 below belongs to this load alone.
    clearLog();
    load(std::string("<Node><") + name +
         R"( name="onKeyPressed" keyCode="KEY_A"><Node name="inside"/></)" + name + "></Node>");
    EXPECT_EQ(m_pReader->getRef("inside"), nullptr);
    EXPECT_EQ(logCount(std::string(name) + " outside an EventHandler: ignored"), 1u);
  }
  // Checked once after all three loads, since the handlers of the reader are not cleared in
  // between.
  EXPECT_TRUE(m_pReader->getEventHandlers().empty());
}

}  // namespace
