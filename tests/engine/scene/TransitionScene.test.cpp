// Scene transitions: both scenes held for the duration, the swap at the end, pushed versus
// replaced outgoing scenes, every named kind, touches held back.
#include "engine/scene/TransitionScene.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transitions.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/support/SceneProbes.h"

namespace engine::testing {
namespace {

// Drives scene changes through the Director, with a transition wrapped around the incoming scene.
// A test hands the transition to replaceScene(), pushScene() or runWithScene() and then runs
// frames: the transition is itself the running scene until its duration is over, and then the
// wrapped scene takes its place. Recording scenes write their hooks into the shared journal_,
// which is cleared between phases so that each comparison covers one stretch of frames. Hook
// order, stack size and the destroyed flag together tell a replaced scene from one that was only
// pushed over.
class TransitionSceneTest : public EngineTest {
 protected:
  Director& director() { return *Director::getInstance(); }
  // A member and not a local, because scenes keep its address and may still write to it after the
  // test body has returned.
  std::vector<std::string> journal_;
  bool aDestroyed_ = false;  // scenes may live until TearDown
};

TEST_F(TransitionSceneTest, AReplaceWithATransitionHoldsBothScenesThenSwaps) {
  RecordingScene* a = RecordingScene::create("A", &journal_, &aDestroyed_);
  runScene(a);
  RecordingScene* b = RecordingScene::create("B", &journal_);
  director().replaceScene(TransitionFade::create(0.5f, b));
  // Cleared after replaceScene() and not before: the hooks expected below must come from the
  // step() that follows, so the change happens in the frame and not in the call.
  journal_.clear();
  step();
  // While it lasts, the director reports the transition, neither A nor B, although both of them
  // are running.
  EXPECT_NE(dynamic_cast<TransitionFade*>(director().getRunningScene()), nullptr);
  EXPECT_EQ(journal_, (std::vector<std::string>{"leaving A", "enter B"}));
  EXPECT_TRUE(a->isRunning());
  EXPECT_TRUE(b->isRunning());

  journal_.clear();
  advance(29.f / 60.f);  // 0.5 s is reached on the 30th frame after the transition entered
  // 29 of the 30 frames have passed, and no hook may fire early; the whole exchange belongs to the
  // next frame.
  EXPECT_TRUE(journal_.empty());
  step();
  EXPECT_EQ(director().getRunningScene(), b);
  // A leaves the stage before B hears that it has fully entered, and A is cleaned up last.
  EXPECT_EQ(journal_, (std::vector<std::string>{"exit A", "entered B", "cleanup A"}));
  EXPECT_TRUE(aDestroyed_);
  // The transition took A's place on the stack and B took the transition's, so the depth stays at
  // 1.
  EXPECT_EQ(director().getSceneStackSize(), 1);
}

TEST_F(TransitionSceneTest, APushWithATransitionKeepsTheOutgoingScene) {
  RecordingScene* a = RecordingScene::create("A", &journal_, &aDestroyed_);
  runScene(a);
  director().pushScene(TransitionSlideInR::create(0.2f, RecordingScene::create("B", &journal_)));
  // Well past the 0.2 s of the slide, so the swap is complete when the checks run.
  advance(0.5f);
  // A stays below B on the stack. It has exited but is neither cleaned up nor destroyed, because
  // popScene() has to bring it back.
  EXPECT_EQ(director().getSceneStackSize(), 2);
  EXPECT_FALSE(aDestroyed_);
  EXPECT_FALSE(a->isRunning());
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "cleanup A"), 0);
  director().popScene();
  step();
  EXPECT_EQ(director().getRunningScene(), a);
  EXPECT_TRUE(a->isRunning());
}

TEST_F(TransitionSceneTest, EveryNamedKindFinishesTheSwap) {
  using Make = std::function<TransitionScene*(float, Scene*)>;
  // The lambdas fix the call to the form with duration and scene; TransitionFade and
  // TransitionFlipX, for instance, also accept a third argument. A new kind is covered only once
  // it has a line here.
  const std::vector<std::pair<const char*, Make>> kinds = {
      {"Fade", [](float t, Scene* s) { return TransitionFade::create(t, s); }},
      {"CrossFade", [](float t, Scene* s) { return TransitionCrossFade::create(t, s); }},
      {"RotoZoom", [](float t, Scene* s) { return TransitionRotoZoom::create(t, s); }},
      {"JumpZoom", [](float t, Scene* s) { return TransitionJumpZoom::create(t, s); }},
      {"MoveInL", [](float t, Scene* s) { return TransitionMoveInL::create(t, s); }},
      {"MoveInR", [](float t, Scene* s) { return TransitionMoveInR::create(t, s); }},
      {"MoveInT", [](float t, Scene* s) { return TransitionMoveInT::create(t, s); }},
      {"MoveInB", [](float t, Scene* s) { return TransitionMoveInB::create(t, s); }},
      {"SlideInL", [](float t, Scene* s) { return TransitionSlideInL::create(t, s); }},
      {"SlideInR", [](float t, Scene* s) { return TransitionSlideInR::create(t, s); }},
      {"SlideInT", [](float t, Scene* s) { return TransitionSlideInT::create(t, s); }},
      {"SlideInB", [](float t, Scene* s) { return TransitionSlideInB::create(t, s); }},
      {"ShrinkGrow", [](float t, Scene* s) { return TransitionShrinkGrow::create(t, s); }},
      {"FlipX", [](float t, Scene* s) { return TransitionFlipX::create(t, s); }},
      {"FlipY", [](float t, Scene* s) { return TransitionFlipY::create(t, s); }},
      {"FlipAngular", [](float t, Scene* s) { return TransitionFlipAngular::create(t, s); }},
      {"ZoomFlipX", [](float t, Scene* s) { return TransitionZoomFlipX::create(t, s); }},
      {"ZoomFlipY", [](float t, Scene* s) { return TransitionZoomFlipY::create(t, s); }},
      {"ZoomFlipAngular", [](float t, Scene* s) { return TransitionZoomFlipAngular::create(t, s); }},
      {"TurnOffTiles", [](float t, Scene* s) { return TransitionTurnOffTiles::create(t, s); }},
      {"SplitCols", [](float t, Scene* s) { return TransitionSplitCols::create(t, s); }},
      {"SplitRows", [](float t, Scene* s) { return TransitionSplitRows::create(t, s); }},
      {"FadeTR", [](float t, Scene* s) { return TransitionFadeTR::create(t, s); }},
      {"FadeBL", [](float t, Scene* s) { return TransitionFadeBL::create(t, s); }},
      {"FadeUp", [](float t, Scene* s) { return TransitionFadeUp::create(t, s); }},
      {"FadeDown", [](float t, Scene* s) { return TransitionFadeDown::create(t, s); }},
      {"PageTurn", [](float t, Scene* s) { return TransitionPageTurn::create(t, s); }},
      {"Progress", [](float t, Scene* s) { return TransitionProgress::create(t, s); }},
      {"ProgressRadialCCW", [](float t, Scene* s) { return TransitionProgressRadialCCW::create(t, s); }},
      {"ProgressRadialCW", [](float t, Scene* s) { return TransitionProgressRadialCW::create(t, s); }},
      {"ProgressHorizontal", [](float t, Scene* s) { return TransitionProgressHorizontal::create(t, s); }},
      {"ProgressVertical", [](float t, Scene* s) { return TransitionProgressVertical::create(t, s); }},
      {"ProgressInOut", [](float t, Scene* s) { return TransitionProgressInOut::create(t, s); }},
      {"ProgressOutIn", [](float t, Scene* s) { return TransitionProgressOutIn::create(t, s); }},
  };
  // Gives the first kind something to leave. After that, the scene one kind brings in is the scene
  // the next kind takes out.
  runScene(Scene::create());
  for (const auto& [name, make] : kinds) {
    Scene* next = Scene::create();
    TransitionScene* transition = make(0.1f, next);
    // Stops the test here, so that a null transition is not handed to the director.
    ASSERT_NE(transition, nullptr) << name;
    director().replaceScene(transition);
    // Twice the duration of 0.1 s, which leaves room for the frame that starts the transition.
    advance(0.2f);
    EXPECT_EQ(director().getRunningScene(), next) << name;
  }
}

TEST_F(TransitionSceneTest, KindsKeepTheirParameters) {
  runScene(Scene::create());
  EXPECT_EQ(TransitionFade::create(1.f, Scene::create(), Color3B::WHITE)->getColor(), Color3B::WHITE);
  // Without a colour argument the fade goes through black.
  EXPECT_EQ(TransitionFade::create(1.f, Scene::create())->getColor(), Color3B::BLACK);
  EXPECT_EQ(TransitionFlipX::create(1.f, Scene::create(), TransitionOrientation::LEFT_OVER)
                ->getOrientation(), TransitionOrientation::LEFT_OVER);
  EXPECT_TRUE(TransitionPageTurn::create(1.f, Scene::create(), true)->isBackwards());
  // 2.5 is exact in binary, so the duration can be compared without a tolerance.
  EXPECT_EQ(TransitionFade::create(2.5f, Scene::create())->getDuration(), 2.5f);
}

TEST_F(TransitionSceneTest, BadTransitionsAreRefused) {
  Scene* a = Scene::create();
  runScene(a);
  // Bad input makes create() return null, so callers must check the result before passing it on.
  // The three cases are no scene, a negative duration and a scene already on stage.
  EXPECT_EQ(TransitionFade::create(0.5f, nullptr), nullptr);
  EXPECT_EQ(TransitionFade::create(-1.f, Scene::create()), nullptr);
  EXPECT_EQ(TransitionFade::create(0.5f, a), nullptr);  // already running
  // One line per refusal. The running scene must be unaffected by all three.
  EXPECT_EQ(logCount("TransitionScene"), 3u);
  EXPECT_EQ(director().getRunningScene(), a);
}

TEST_F(TransitionSceneTest, TouchesAreHeldBackDuringATransition) {
  runScene(Scene::create());
  Scene* b = Scene::create();
  int began = 0;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&began](Touch*, Event*) {
    ++began;
    return true;
  };
  // The listener hangs on B, which is already running during the transition, so it is not B's
  // absence that keeps the first tap away.
  director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, b);
  director().replaceScene(TransitionCrossFade::create(0.5f, b));
  step();
  tap(Vec2(10, 10));
  EXPECT_EQ(began, 0);
  // Together with the step() above this covers the full 0.5 s.
  advance(0.5f);
  tap(Vec2(10, 10));
  // The same tap now arrives, which shows that the listener worked all along and that the earlier
  // 0 came from the transition.
  EXPECT_EQ(began, 1);
}

TEST_F(TransitionSceneTest, TheFirstSceneMayArriveWithATransition) {
  RecordingScene* a = RecordingScene::create("A", &journal_);
  // There is no outgoing scene here, so the transition has to cope with nothing to leave.
  director().runWithScene(TransitionFade::create(0.1f, a));
  advance(0.2f);
  EXPECT_EQ(director().getRunningScene(), a);
  // Both hooks of A appear exactly once, with no leaving or exit lines.
  EXPECT_EQ(journal_, (std::vector<std::string>{"enter A", "entered A"}));
}

TEST_F(TransitionSceneTest, AReplaceDuringAPushTransitionKeepsThePushedScene) {
  RecordingScene* a = RecordingScene::create("A", &journal_, &aDestroyed_);
  runScene(a);
  director().pushScene(TransitionFade::create(1.f, RecordingScene::create("B", &journal_)));
  // One frame into a fade of 1 s: the push has begun but is far from finished when the replace
  // arrives.
  step();
  RecordingScene* c = RecordingScene::create("C", &journal_);
  director().replaceScene(c);  // interrupts the transition
  journal_.clear();
  step();
  EXPECT_EQ(director().getRunningScene(), c);
  // The replace takes over only the top place: A below the transition becomes A below C.
  EXPECT_EQ(director().getSceneStackSize(), 2);
  // A was pushed over, so it is off the stage but not cleaned up; B leaves with the transition.
  EXPECT_EQ(journal_, (std::vector<std::string>{"exit A", "leaving B", "exit B", "cleanup B",
                                                "enter C", "entered C"}));
  // Popping C must give A back, which would fail if the interrupted transition had treated A as
  // replaced.
  director().popScene();
  step();
  EXPECT_EQ(director().getRunningScene(), a);
  EXPECT_TRUE(a->isRunning());
}

}  // namespace
}  // namespace engine::testing
