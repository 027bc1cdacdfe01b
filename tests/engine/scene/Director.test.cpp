// The Director: recorded settings, when scene changes take effect, the scene stack, the frame
// loop's order, pause and end, the autorelease drain, the after-draw event.
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/testing/EngineTest.h"
#include "tests/engine/support/SceneProbes.h"

namespace engine::testing {
namespace {

// Drives the Director frame by frame and checks what each frame does and in which order. Calls
// that run, replace, push or pop a scene only record a request; the next step carries it out,
// after queued functions and scheduled updates. Recording scenes and callbacks write to one shared
// journal, which tests usually clear just before the step they examine, so the comparison covers
// that step alone. Destruction flags show when a scene or object is really released.
class DirectorTest : public EngineTest {
 protected:
  // Looks the instance up on each call, so no reference is held across Director::reset.
  Director& director() { return *Director::getInstance(); }
  std::vector<std::string> journal_;  // scenes record into it until TearDown
};

TEST_F(DirectorTest, SettingsAreRecorded) {
  Director& d = director();
  EXPECT_EQ(d.getAnimationInterval(), 1.f / 60.f);
  EXPECT_EQ(d.getContentScaleFactor(), 1.f);
  d.setProjection(Projection::_2D);
  d.setDepthTest(false);
  d.setContentScaleFactor(768.f / 768.f);
  d.setDisplayStats(false);
  d.setAnimationInterval(1.f / 30.f);
  d.setDefaultPixelFormat(PixelFormat::RGBA8888);
  EXPECT_EQ(d.getProjection(), Projection::_2D);
  EXPECT_FALSE(d.isDepthTest());
  EXPECT_FALSE(d.isDisplayStats());
  EXPECT_EQ(d.getAnimationInterval(), 1.f / 30.f);
  EXPECT_EQ(d.getDefaultPixelFormat(), PixelFormat::RGBA8888);
  // An interval of zero and a negative scale are each refused with a log entry, and the earlier
  // values stand.
  d.setAnimationInterval(0.f);
  d.setContentScaleFactor(-2.f);
  EXPECT_EQ(logCount("refused"), 2u);
  EXPECT_EQ(d.getAnimationInterval(), 1.f / 30.f);
  EXPECT_EQ(d.getContentScaleFactor(), 1.f);
}

TEST_F(DirectorTest, TheFirstSceneEntersAtTheNextFrame) {
  RecordingScene* a = RecordingScene::create("A", &journal_);
  director().runWithScene(a);
  EXPECT_EQ(director().getRunningScene(), nullptr);
  step();
  EXPECT_EQ(director().getRunningScene(), a);
  EXPECT_EQ(journal_, (std::vector<std::string>{"enter A", "entered A"}));
  // Once a scene is running, this call is refused and logged: B never enters and the stack stays
  // at one.
  director().runWithScene(RecordingScene::create("B", &journal_));
  EXPECT_EQ(logCount("already running"), 1u);
  EXPECT_EQ(director().getSceneStackSize(), 1);
}

TEST_F(DirectorTest, AReplaceDuringAFrameTakesEffectAfterThatFramesUpdates) {
  bool aDestroyed = false;
  RecordingScene* a = RecordingScene::create("A", &journal_, &aDestroyed);
  runScene(a);
  RecordingScene* b = RecordingScene::create("B", &journal_);
  // The callback captures a bare pointer, so the test holds its own reference until its last use
  // of b.
  b->retain();
  a->scheduleOnce([this, b](float) {
    director().replaceScene(b);
    journal_.push_back("replace requested");
  }, 0.f, "swap");
  // Runs in the same frame after the swap was requested, which shows that A is not torn down in
  // the middle of its updates.
  a->scheduleOnce([this](float) { journal_.push_back("later callback"); }, 0.f, "later");
  journal_.clear();
  step();
  EXPECT_EQ(journal_, (std::vector<std::string>{"replace requested", "later callback", "leaving A",
                                                "exit A", "cleanup A", "enter B", "entered B"}));
  EXPECT_EQ(director().getRunningScene(), b);
  EXPECT_TRUE(aDestroyed);  // cleaned up and released
  b->release();
}

TEST_F(DirectorTest, PushAndPopKeepTheSceneBelow) {
  bool bDestroyed = false;
  RecordingScene* a = RecordingScene::create("A", &journal_);
  runScene(a);
  Node* mover = Node::create();
  a->addChild(mover);
  mover->runAction(MoveBy::create(1.f, Vec2(60, 0)));
  director().pushScene(RecordingScene::create("B", &journal_, &bDestroyed));
  journal_.clear();
  step();
  // No cleanup of A here, unlike a replace: a pushed-over scene keeps its actions and schedules
  // for its return.
  EXPECT_EQ(journal_, (std::vector<std::string>{"leaving A", "exit A", "enter B", "entered B"}));
  EXPECT_EQ(director().getSceneStackSize(), 2);
  // Read after the push has taken effect. At 60 points a second, an action still running would
  // move the node 30 points in the next half second.
  const float x = mover->getPositionX();
  advance(0.5f);
  EXPECT_EQ(mover->getPositionX(), x);  // A is off the stage, not cleaned: paused

  director().popScene();
  journal_.clear();
  step();
  EXPECT_EQ(journal_, (std::vector<std::string>{"leaving B", "exit B", "cleanup B", "enter A",
                                                "entered A"}));
  EXPECT_TRUE(bDestroyed);
  EXPECT_EQ(director().getRunningScene(), a);
  // The scene change comes after the updates within a frame, so the frame that brought A back did
  // not move the node. One more is needed to see it resume.
  step();
  EXPECT_GT(mover->getPositionX(), x);  // resumed
}

TEST_F(DirectorTest, PopToRootCleansEverySceneAbove) {
  bool bDestroyed = false, cDestroyed = false;
  RecordingScene* a = RecordingScene::create("A", &journal_);
  runScene(a);
  director().pushScene(RecordingScene::create("B", &journal_, &bDestroyed));
  // Lets B enter before C is pushed, so that the stack really holds three scenes that have each
  // been on the stage.
  step();
  director().pushScene(RecordingScene::create("C", &journal_, &cDestroyed));
  step();
  journal_.clear();
  director().popToRootScene();
  step();
  // B is already off the stage, so it gets only its cleanup, before C leaves. A was never cleaned
  // up and simply enters again.
  EXPECT_EQ(journal_, (std::vector<std::string>{"cleanup B", "leaving C", "exit C", "cleanup C",
                                                "enter A", "entered A"}));
  EXPECT_TRUE(bDestroyed && cDestroyed);
  EXPECT_EQ(director().getSceneStackSize(), 1);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector) {
  runScene(RecordingScene::create("A", &journal_));
  director().popScene();
  // Popping is a request too: the Director has not ended until the next frame takes the last scene
  // off the stage.
  EXPECT_FALSE(director().isEnded());
  journal_.clear();
  step();
  EXPECT_TRUE(director().isEnded());
  EXPECT_EQ(director().getRunningScene(), nullptr);
  EXPECT_EQ(journal_, (std::vector<std::string>{"leaving A", "exit A", "cleanup A"}));
}

TEST_F(DirectorTest, NullScenesAreRefused) {
  director().runWithScene(nullptr);
  director().replaceScene(nullptr);
  director().pushScene(nullptr);
  EXPECT_EQ(logCount("the scene is null"), 3u);
  EXPECT_EQ(director().getSceneStackSize(), 0);
}

TEST_F(DirectorTest, TheFrameRunsQueuedFunctionsThenUpdatesThenTheSceneChange) {
  RecordingScene* a = RecordingScene::create("A", &journal_);
  runScene(a);
  a->schedule([this](float) { journal_.push_back("update"); }, "u");
  director().performFunctionInEngineThread([this] { journal_.push_back("queued"); });
  // Requested before the frame begins, yet A still gets its update in that frame, because the
  // change is applied last.
  director().replaceScene(RecordingScene::create("B", &journal_));
  journal_.clear();
  step();
  EXPECT_EQ(journal_, (std::vector<std::string>{"queued", "update", "leaving A", "exit A",
                                                "cleanup A", "enter B", "entered B"}));
}

TEST_F(DirectorTest, FunctionsQueuedWhileRunningWaitForTheNextFrame) {
  int calls = 0;
  director().performFunctionInEngineThread([this, &calls] {
    ++calls;
    // Queued from inside a running function, so it waits a frame: calls is 1 after the first step
    // and 1 + 10 = 11 after the second. A function that queues itself again therefore cannot keep
    // one frame from finishing.
    director().performFunctionInEngineThread([&calls] { calls += 10; });
  });
  step();
  EXPECT_EQ(calls, 1);
  step();
  EXPECT_EQ(calls, 11);
}

TEST_F(DirectorTest, UnretainedObjectsAreFreedAtTheEndOfTheFrame) {
  bool kept = false, dropped = false;
  DestructionFlag* keep = DestructionFlag::create(&kept);
  keep->retain();
  // The returned pointer is dropped on purpose; with no retain, the object lives only until the
  // frame's drain.
  DestructionFlag::create(&dropped);
  EXPECT_FALSE(dropped);
  step();
  EXPECT_TRUE(dropped);
  EXPECT_FALSE(kept);
  // Gives up the last reference, which destroys the object at once without waiting for another
  // frame.
  keep->release();
  EXPECT_TRUE(kept);
}

TEST_F(DirectorTest, PauseStopsUpdatesButNotTheFrame) {
  Scene* scene = Scene::create();
  runScene(scene);
  int updates = 0, queued = 0;
  scene->schedule([&updates](float) { ++updates; }, "u");
  director().pause();
  director().performFunctionInEngineThread([&queued] { ++queued; });
  // Covers several frames: the queued function runs once in spite of the pause, while the
  // scheduled callback does not run.
  advance(0.1f);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(queued, 1);
  EXPECT_TRUE(director().isPaused());
  director().resume();
  step();
  // Exactly one update after resuming, so the frames missed while paused are not made up.
  EXPECT_EQ(updates, 1);
}

TEST_F(DirectorTest, AnimationFlagAndFrameCount) {
  EXPECT_TRUE(director().isAnimationRunning());
  director().stopAnimation();
  EXPECT_FALSE(director().isAnimationRunning());
  director().startAnimation();
  const unsigned long before = director().getTotalFrames();
  advance(0.05f);
  // 0.05 seconds at 60 frames a second is three frames, and each reports the fixed frame time as
  // its delta.
  EXPECT_EQ(director().getTotalFrames(), before + 3);
  EXPECT_EQ(director().getDeltaTime(), kFrameSeconds);
}

TEST_F(DirectorTest, TheRendererSeesTheRunningSceneEachFrameThenTheAfterDrawEvent) {
  class CountingRenderer : public Renderer {
   public:
    explicit CountingRenderer(std::vector<std::string>* journal) : journal_(journal) {}
    void beginFrame() override { journal_->push_back("begin"); }
    // The scene has no children, so a frame produces a single draw entry, for the scene itself.
    void drawNode(Node& node, const AffineTransform&) override { journal_->push_back("draw " + node.getName()); }
    void endFrame() override { journal_->push_back("end"); }

   private:
    std::vector<std::string>* journal_;
  };
  Scene* scene = Scene::create();
  scene->setName("S");
  runScene(scene);
  director().setRenderer(std::make_unique<CountingRenderer>(&journal_));
  director().getEventDispatcher()->addCustomEventListener(
      Director::EVENT_AFTER_DRAW, [this](EventCustom*) { journal_.push_back("after draw"); });
  journal_.clear();
  step();
  EXPECT_EQ(journal_, (std::vector<std::string>{"begin", "draw S", "end", "after draw"}));
  // The renderer points into this fixture's journal, so it is taken out before the test ends.
  director().setRenderer(nullptr);
}

TEST_F(DirectorTest, ResetPurgesScenesAndEmptiesTheSubsystems) {
  bool destroyed = false;
  Scene* scene = RecordingScene::create("A", &journal_, &destroyed);
  runScene(scene);
  scene->schedule([](float) {}, "k");
  // The five-second delay and the scheduled callback are still pending at the reset, so there is
  // something to empty.
  scene->runAction(DelayTime::create(5.f));
  Director::reset();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(director().getRunningScene(), nullptr);
  EXPECT_EQ(director().getActionManager()->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(director().getOpenGLView(), nullptr);
  // The view is gone after a reset, and the window size reads as zero rather than keeping the old
  // design size.
  EXPECT_EQ(director().getWinSize(), Size(0, 0));
}

}  // namespace
}  // namespace engine::testing
