// The director's layout loading, scenes from layout files with named transitions, the stored
// volume settings with effect and music playback, and the modal dialog mode.
#include "zvk/ZVKDirector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transitions.h"
#include "engine/storage/UserDefault.h"
#include "ZvkDirectorTestSupport.h"

namespace {

using engine::AudioEngine;
using engine::Rect;
using engine::Vec2;
using zvk::ZVKDirector;

// Two directors are in play: director() is the ZVKDirector under test, with its volumes and music,
// while engineDirector() is the engine's, asked which scene is running and how deep the stack is.
class ZVKDirectorTest : public zvk::testing::DirectorTest {
 protected:
  static engine::Director& engineDirector() { return *engine::Director::getInstance(); }
};

// --- loading ----------------------------------------------------------------------------------

TEST_F(ZVKDirectorTest, AddNodeAttachesTheRootUnderTheParent) {
  writeResource("part.zvk", R"(<Node name="part"><Node name="inner"/></Node>)");
  engine::Node* parent = engine::Node::create();
  int marker = 0;
  // addNode loads the file, sets the user data on the root and attaches the root to the parent. It
  // returns the loaded root, not the parent.
  engine::Node* root = ZVKDirector::addNode(parent, "part.zvk", &marker);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getName(), "part");
  EXPECT_EQ(root->getParent(), parent);
  EXPECT_EQ(root->getUserData(), &marker);
  EXPECT_EQ(logCount("load file part.zvk "), 1u);

  // Without a parent the root is only loaded.
  engine::Node* loose = ZVKDirector::addNode(nullptr, "part.zvk", nullptr);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->getParent(), nullptr);
}

// A failed load must leave the parent as it was, with no empty child put in.
TEST_F(ZVKDirectorTest, AddNodeOfAMissingFileAddsNothing) {
  engine::Node* parent = engine::Node::create();
  EXPECT_EQ(ZVKDirector::addNode(parent, "absent.zvk", nullptr), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(logCount("can't find zvk file absent.zvk "), 1u);
}

// --- scenes -----------------------------------------------------------------------------------

TEST_F(ZVKDirectorTest, RunSceneRunsASceneRootAsTheFirstScene) {
  writeResource("hall.zvk", R"(<Scene name="hall"><Node name="content"/></Scene>)");
  // The root of this file is itself a scene, so it is returned and run as it is, under its own
  // name.
  engine::Scene* scene = ZVKDirector::runScene("hall.zvk");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getName(), "hall");
  // A frame passes before the running scene is checked, so that the change has taken effect.
  step();
  EXPECT_EQ(engineDirector().getRunningScene(), scene);
  EXPECT_NE(scene->getChildByName("content"), nullptr);
}

TEST_F(ZVKDirectorTest, ARootThatIsNoSceneIsWrappedInANewScene) {
  writeResource("panel.zvk", R"(<Node name="panel"/>)");
  // The returned scene is the wrapper, and the loaded root becomes its child. Callers that want
  // the root have to look it up by name.
  engine::Scene* scene = ZVKDirector::runScene("panel.zvk");
  ASSERT_NE(scene, nullptr);
  engine::Node* panel = scene->getChildByName("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getParent(), scene);
  step();
  EXPECT_EQ(engineDirector().getRunningScene(), scene);
}

TEST_F(ZVKDirectorTest, RunSceneWithASceneRunningReplacesIt) {
  writeResource("first.zvk", R"(<Scene name="first"/>)");
  writeResource("second.zvk", R"(<Scene name="second"/>)");
  ASSERT_NE(ZVKDirector::runScene("first.zvk"), nullptr);
  step();
  engine::Scene* second = ZVKDirector::runScene("second.zvk");
  ASSERT_NE(second, nullptr);
  step();
  EXPECT_EQ(engineDirector().getRunningScene(), second);
  // A stack size of 1 shows that the first scene was replaced and not kept below the second.
  EXPECT_EQ(engineDirector().getSceneStackSize(), 1);
  // The engine was not asked to run a scene while another was running, so it had nothing to
  // complain about.
  EXPECT_EQ(logCount("a scene is already running"), 0u);
}

TEST_F(ZVKDirectorTest, SceneCallsOfAMissingFileLogAndChangeNothing) {
  writeResource("first.zvk", R"(<Scene name="first"/>)");
  engine::Scene* first = ZVKDirector::runScene("first.zvk");
  step();
  // Drops the lines of the successful first call, so the counts below cover just the three failing
  // ones.
  clearLog();

  EXPECT_EQ(ZVKDirector::runScene("absent.zvk"), nullptr);
  EXPECT_EQ(ZVKDirector::replaceScene("absent.zvk", "TransitionFade", 0.5f), nullptr);
  EXPECT_EQ(ZVKDirector::pushScene("absent.zvk", "TransitionFade", 0.5f), nullptr);
  step();
  EXPECT_EQ(engineDirector().getRunningScene(), first);
  EXPECT_EQ(engineDirector().getSceneStackSize(), 1);
  // Each of the three calls goes through the same loading, which logs the miss once. Each then
  // adds one line under its own name.
  EXPECT_EQ(logCount("can't find zvk file absent.zvk "), 3u);
  EXPECT_EQ(logCount("runScene absent.zvk: the file yields no scene"), 1u);
  EXPECT_EQ(logCount("replaceScene absent.zvk: the file yields no scene"), 1u);
  EXPECT_EQ(logCount("pushScene absent.zvk: the file yields no scene"), 1u);
  EXPECT_EQ(logCount("Director::"), 0u);  // the engine was handed nothing

  // A good call still works.
  writeResource("second.zvk", R"(<Scene name="second"/>)");
  // An empty transition name brings the scene in directly, so one step is enough to see it
  // running.
  engine::Scene* second = ZVKDirector::replaceScene("second.zvk", "", 0.f);
  step();
  EXPECT_EQ(engineDirector().getRunningScene(), second);
}

TEST_F(ZVKDirectorTest, ReplaceSceneRunsTheNamedTransitionThenTheScene) {
  writeResource("first.zvk", R"(<Scene name="first"/>)");
  writeResource("second.zvk", R"(<Scene name="second"/>)");
  ZVKDirector::runScene("first.zvk");
  step();
  // The return value is the loaded scene, not the transition around it, though the transition runs
  // first.
  engine::Scene* second = ZVKDirector::replaceScene("second.zvk", "TransitionFade", 0.5f);
  ASSERT_NE(second, nullptr);
  // The duration is logged with six decimals, so 0.5 appears as 0.500000.
  EXPECT_EQ(logCount("replaceScene second.zvk TransitionFade 0.500000"), 1u);
  step();
  // While the fade lasts, the running scene is the transition object and the loaded scene is its
  // incoming scene.
  auto* fade = dynamic_cast<engine::TransitionFade*>(engineDirector().getRunningScene());
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->getInScene(), second);
  EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
  // 0.6 s is longer than the 0.5 s fade, so the transition has finished and handed over to the
  // loaded scene.
  advance(0.6f);
  EXPECT_EQ(engineDirector().getRunningScene(), second);
}

TEST_F(ZVKDirectorTest, PushSceneKeepsTheSceneBelow) {
  writeResource("first.zvk", R"(<Scene name="first"/>)");
  writeResource("popup.zvk", R"(<Scene name="popup"/>)");
  ZVKDirector::runScene("first.zvk");
  step();
  engine::Scene* popup = ZVKDirector::pushScene("popup.zvk", "", 0.f);
  ASSERT_NE(popup, nullptr);
  step();
  EXPECT_EQ(engineDirector().getRunningScene(), popup);
  // The first scene stays on the stack under the popup, which makes two. runScene or replaceScene
  // would leave one.
  EXPECT_EQ(engineDirector().getSceneStackSize(), 2);
  // Pushing has its own path and does not pass through replaceScene.
  EXPECT_EQ(logCount("replaceScene"), 0u);
}

TEST_F(ZVKDirectorTest, EveryTransitionNameBuildsItsKind) {
  using Check = std::function<bool(engine::Scene*)>;
  // Builds a check for one transition class. The argument is a typed null pointer that serves only
  // to deduce the class and is not dereferenced. The check uses dynamic_cast, so an object of a
  // derived class would pass as well.
  auto is = [](auto* kind) -> Check {
    using Kind = std::remove_pointer_t<decltype(kind)>;
    return [](engine::Scene* s) { return dynamic_cast<Kind*>(s) != nullptr; };
  };
  using namespace engine;
  // Pairs each accepted name with the class it has to build. A name added to getTransitionScene
  // belongs here too, or no test covers its class.
  const std::vector<std::pair<std::string, Check>> cases = {
      {"TransitionSlideInR", is((TransitionSlideInR*)nullptr)},
      {"TransitionRotoZoom", is((TransitionRotoZoom*)nullptr)},
      {"TransitionJumpZoom", is((TransitionJumpZoom*)nullptr)},
      {"TransitionMoveInL", is((TransitionMoveInL*)nullptr)},
      {"TransitionMoveInR", is((TransitionMoveInR*)nullptr)},
      {"TransitionMoveInT", is((TransitionMoveInT*)nullptr)},
      {"TransitionMoveInB", is((TransitionMoveInB*)nullptr)},
      {"TransitionSlideInL", is((TransitionSlideInL*)nullptr)},
      {"TransitionSlideInB", is((TransitionSlideInB*)nullptr)},
      {"TransitionSlideInT", is((TransitionSlideInT*)nullptr)},
      {"TransitionShrinkGrow", is((TransitionShrinkGrow*)nullptr)},
      {"TransitionFlipX", is((TransitionFlipX*)nullptr)},
      {"TransitionFlipY", is((TransitionFlipY*)nullptr)},
      {"TransitionFlipAngular", is((TransitionFlipAngular*)nullptr)},
      {"TransitionZoomFlipX", is((TransitionZoomFlipX*)nullptr)},
      {"TransitionZoomFlipY", is((TransitionZoomFlipY*)nullptr)},
      {"TransitionFade", is((TransitionFade*)nullptr)},
      {"TransitionCrossFade", is((TransitionCrossFade*)nullptr)},
      {"TransitionTurnOffTiles", is((TransitionTurnOffTiles*)nullptr)},
      {"TransitionSplitCols", is((TransitionSplitCols*)nullptr)},
      {"TransitionSplitRows", is((TransitionSplitRows*)nullptr)},
      {"TransitionFadeTR", is((TransitionFadeTR*)nullptr)},
      {"TransitionFadeBL", is((TransitionFadeBL*)nullptr)},
      {"TransitionFadeUp", is((TransitionFadeUp*)nullptr)},
      {"TransitionFadeDown", is((TransitionFadeDown*)nullptr)},
      {"TransitionPageTurn",
       [](Scene* s) {
         // A page turn can go either way, so the class alone is not enough: the check also demands
         // the forward direction. The null test comes first because the cast may fail.
         auto* turn = dynamic_cast<TransitionPageTurn*>(s);
         return turn != nullptr && !turn->isBackwards();  // forward
       }},
      {"TransitionProgress", is((TransitionProgress*)nullptr)},
      {"TransitionProgressRadialCCW", is((TransitionProgressRadialCCW*)nullptr)},
      {"TransitionProgressRadialCW", is((TransitionProgressRadialCW*)nullptr)},
      {"TransitionProgressHorizontal", is((TransitionProgressHorizontal*)nullptr)},
      {"TransitionProgressVertical", is((TransitionProgressVertical*)nullptr)},
      {"TransitionProgressInOut", is((TransitionProgressInOut*)nullptr)},
      {"TransitionProgressOutIn", is((TransitionProgressOutIn*)nullptr)},
  };
  for (const auto& [name, check] : cases) {
    SCOPED_TRACE(name);
    // Each case gets a fresh scene, so no transition is built around a scene that an earlier one
    // already holds.
    Scene* scene = Scene::create();
    Scene* shown = ZVKDirector::getTransitionScene(name, 0.75f, scene);
    // Getting the scene itself back is how getTransitionScene answers an unknown name, so this
    // tells a missing name from a wrong class. A failed ASSERT ends the whole test and skips the
    // remaining names.
    ASSERT_NE(shown, scene);
    EXPECT_TRUE(check(shown));
    auto* transition = dynamic_cast<TransitionScene*>(shown);
    ASSERT_NE(transition, nullptr);
    // The transition has to lead to the scene passed in and last the time given, whatever its
    // class.
    EXPECT_EQ(transition->getInScene(), scene);
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.75f);
  }
}

TEST_F(ZVKDirectorTest, OtherNamesAndRefusedTransitionsGiveTheSceneItself) {
  engine::Scene* scene = engine::Scene::create();
  // An empty name, an unknown one, a known one in the wrong case, and one that is not in the table
  // above although TransitionFlipAngular and TransitionZoomFlipX are.
  for (const char* name : {"", "Bogus", "transitionfade", "TransitionZoomFlipAngular"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ZVKDirector::getTransitionScene(name, 0.5f, scene), scene);
  }
  // A name that matches nothing is an accepted way to ask for no transition, so it leaves no log
  // line. Only the refusal below does.
  EXPECT_EQ(logCount("getTransitionScene"), 0u);
  // A negative duration is refused by the engine: the scene shows without a transition.
  EXPECT_EQ(ZVKDirector::getTransitionScene("TransitionFade", -1.f, scene), scene);
  EXPECT_EQ(logCount("getTransitionScene TransitionFade -1.000000: the transition was refused"),
            1u);
  // With no scene to show there is nothing to wrap, so null comes back even for a valid name and
  // duration.
  EXPECT_EQ(ZVKDirector::getTransitionScene("TransitionFade", 0.5f, nullptr), nullptr);
}

// --- audio ------------------------------------------------------------------------------------

TEST_F(ZVKDirectorTest, VolumesDefaultTo50AndAreStoredWithinZeroTo100) {
  // Read before anything is set: with no stored value both volumes are 50.
  EXPECT_EQ(director().getEffectsVolume(), 50);
  EXPECT_EQ(director().getMusicVolume(), 50);
  struct Case {
    int set, stored;
  };
  // Values inside 0 to 100, both bounds included, are kept. 150 is cut to 100 and -5 is raised to
  // 0.
  const std::vector<Case> cases = {{30, 30}, {0, 0}, {100, 100}, {150, 100}, {-5, 0}};
  engine::UserDefault* store = engine::UserDefault::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    director().setEffectsVolume(c.set);
    director().setMusicVolume(c.set);
    EXPECT_EQ(director().getEffectsVolume(), c.stored);
    EXPECT_EQ(director().getMusicVolume(), c.stored);
    // Reads the store directly to see that the limited value was written, not the raw one. The
    // default of -1 lies outside the range, so a missing key cannot pass for a stored 0.
    EXPECT_EQ(store->getIntegerForKey("EffectsVolume", -1), c.stored);
    EXPECT_EQ(store->getIntegerForKey("MusicVolume", -1), c.stored);
  }
}

TEST_F(ZVKDirectorTest, StoredVolumesOutOfRangeReadAsTheNearestBound) {
  engine::UserDefault* store = engine::UserDefault::getInstance();
  // Writes past the setters, which would limit the value first. The getters therefore have to
  // apply the range as well: 250 reads as 100 and -40 as 0.
  store->setIntegerForKey("EffectsVolume", 250);
  store->setIntegerForKey("MusicVolume", -40);
  EXPECT_EQ(director().getEffectsVolume(), 100);
  EXPECT_EQ(director().getMusicVolume(), 0);
}

TEST_F(ZVKDirectorTest, PlayMusicLoopsAtTheMusicVolumeAndFollowsItsChanges) {
  writeResource("bgm.mp3", "x");
  // Before the first track the id is kNoMusic. Code that asks whether music is playing has to
  // compare with that constant, since 0 is a real id.
  EXPECT_EQ(director().getMusicId(), ZVKDirector::kNoMusic);
  director().setMusicVolume(30);
  const int id = director().playMusic("bgm.mp3");
  ASSERT_EQ(id, 0);  // the first track of a reset player: 0 is a valid id
  EXPECT_EQ(director().getMusicId(), 0);
  EXPECT_TRUE(AudioEngine::isLoop(0));
  // The stored volume is in percent and the audio engine takes a fraction: 30 / 100 = 0.3.
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(0), 0.3f);
  EXPECT_EQ(logCount("playMusic bgm.mp3 0.300000"), 1u);

  // Changing the volume reaches the track already playing, not just the next one: 80 becomes 0.8
  // on the same id.
  director().setMusicVolume(80);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(0), 0.8f);
}

TEST_F(ZVKDirectorTest, PlayMusicStopsThePreviousTrack) {
  writeResource("a.mp3", "x");
  writeResource("b.mp3", "x");
  // Both ids are kept so that the state of each track can be asked for after the second call.
  const int first = director().playMusic("a.mp3");
  const int second = director().playMusic("b.mp3");
  ASSERT_NE(first, AudioEngine::INVALID_AUDIO_ID);
  ASSERT_NE(second, AudioEngine::INVALID_AUDIO_ID);
  EXPECT_EQ(AudioEngine::getState(first), AudioEngine::AudioState::ERROR);  // stopped and forgotten
  EXPECT_EQ(AudioEngine::getState(second), AudioEngine::AudioState::PLAYING);
  // One playing track in total shows that the old one was stopped rather than left running under
  // the new one.
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
  EXPECT_EQ(director().getMusicId(), second);
}

TEST_F(ZVKDirectorTest, PlayEffectUsesTheEffectsVolumeAndTheLoopFlag) {
  writeResource("click.mp3", "x");
  // The two volumes differ on purpose: an effect played at the music volume would show 0.9 instead
  // of 0.2.
  director().setEffectsVolume(20);
  director().setMusicVolume(90);
  const int looped = director().playEffect("click.mp3", true);
  const int once = director().playEffect("click.mp3", false);
  // The recorded plays are in call order, so entry 0 is the looped call and entry 1 the single
  // one.
  ASSERT_EQ(audioPlays().size(), 2u);
  EXPECT_EQ(audioPlays()[0].id, looped);
  EXPECT_TRUE(audioPlays()[0].loop);
  EXPECT_FLOAT_EQ(audioPlays()[0].volume, 0.2f);
  EXPECT_EQ(audioPlays()[1].id, once);
  EXPECT_FALSE(audioPlays()[1].loop);
  EXPECT_EQ(logCount("playEffect click.mp3 0.200000"), 2u);
  EXPECT_EQ(director().getMusicId(), ZVKDirector::kNoMusic);  // effects are not music
}

TEST_F(ZVKDirectorTest, AMusicFileThatDoesNotResolveLeavesNoTrack) {
  writeResource("a.mp3", "x");
  // A track is started first, so the test also covers what happens to it when the next file cannot
  // be found.
  director().playMusic("a.mp3");
  EXPECT_EQ(director().playMusic("absent.mp3"), AudioEngine::INVALID_AUDIO_ID);
  EXPECT_EQ(director().getMusicId(), ZVKDirector::kNoMusic);
  // The previous track is stopped even though the new one fails, and the id goes back to kNoMusic
  // instead of naming a stopped track.
  EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
  director().setMusicVolume(40);  // no track to apply it to: only stored
  EXPECT_EQ(director().getMusicVolume(), 40);
}

// --- dialog mode ------------------------------------------------------------------------------

// A scene with a touch-taking node behind a 200 x 100 popup placed at (100, 100), unscaled.
class DialogModeTest : public ZVKDirectorTest {
 protected:
  // Builds the scene before any dialog mode is set. Each test calls endableDialogMode itself, with
  // its own rectangle and flag.
  void SetUp() override {
    ZVKDirectorTest::SetUp();
    engine::Scene* scene = engine::Scene::create();
    engine::Node* below = engine::Node::create();
    below->setContentSize({1024, 768});
    scene->addChild(below);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Counts each touch that gets as far as the node below, without looking at its position. The
    // count stays at 0 as long as the popup swallows the touches.
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
      ++m_iBelowTouches;
      return true;
    };
    // Ties the listener's priority to the node's place in the scene, so a listener on the popup in
    // front is asked before this one.
    engineDirector().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    m_pPopup = engine::Node::create();
    m_pPopup->retain();  // to look at it after its removal
    m_pPopup->setContentSize({200, 100});
    m_pPopup->setPosition(Vec2(100, 100));
    // Added after the node below, and so in front of it.
    scene->addChild(m_pPopup);
    runScene(scene);
  }
  // Gives back the reference taken in SetUp before the base fixture tears down. In tests that
  // closed the popup, the scene has already let go of it.
  void TearDown() override {
    m_pPopup->release();
    ZVKDirectorTest::TearDown();
  }
  // A closed popup is one without a parent. Asking this after the removal works only because the
  // fixture still holds its reference.
  bool popupShown() const { return m_pPopup->getParent() != nullptr; }

  engine::Node* m_pPopup = nullptr;  // one reference held by the fixture
  int m_iBelowTouches = 0;
};

TEST_F(DialogModeTest, ATapOutsideClosesThePopupAfterATenthOfASecond) {
  ZVKDirector::endableDialogMode(m_pPopup, Rect::ZERO, true);
  // (600, 500) lies well outside the popup, which covers 100 to 300 across and 100 to 200 up.
  tap(Vec2(600, 500));
  EXPECT_EQ(m_iBelowTouches, 0);
  // The tap only starts the closing. The popup is still there right after it, and the tap itself
  // is swallowed.
  EXPECT_TRUE(popupShown());
  advance(0.05f);  // 3 frames, 0.05 s: still there
  EXPECT_TRUE(popupShown());
  advance(0.067f);  // 4 more frames: 7/60 s = 0.117 s since the tap

  // 0.117 s is past the delay of 0.1 s, so the popup has been removed by now.
  EXPECT_FALSE(popupShown());
  EXPECT_EQ(m_iBelowTouches, 0);

  // Its listener went with it: the next tap reaches the node below.
  tap(Vec2(600, 500));
  EXPECT_EQ(m_iBelowTouches, 1);
}

TEST_F(DialogModeTest, ATapInsideTheContentRectangleKeepsThePopupAndIsSwallowed) {
  ZVKDirector::endableDialogMode(m_pPopup, Rect::ZERO, true);
  // The zero rectangle is (0, 0, 200, 100) in the popup's space: (100..300, 100..200) on screen.
  tap(Vec2(150, 150));
  // A point just inside the far corner: (299, 199) is (199, 99) in the popup's space, within its
  // 200 by 100.
  tap(Vec2(299, 199));
  // Five times the closing delay, so a closing started by either tap would have shown.
  advance(0.5f);
  EXPECT_TRUE(popupShown());
  EXPECT_EQ(m_iBelowTouches, 0);
}

TEST_F(DialogModeTest, AGivenRectangleIsInThePopupsOwnSpace) {
  // A rectangle that is not zero takes the place of the content size, so part of the popup itself
  // can count as outside.
  ZVKDirector::endableDialogMode(m_pPopup, Rect(0, 0, 50, 50), true);
  tap(Vec2(140, 140));  // (40, 40) in the popup: inside
  // Twice the closing delay: had the first tap counted as outside, the popup would be gone before
  // the second.
  advance(0.2f);
  EXPECT_TRUE(popupShown());
  tap(Vec2(170, 170));  // (70, 70): outside the rectangle though inside the popup
  advance(0.2f);
  EXPECT_FALSE(popupShown());
  EXPECT_EQ(m_iBelowTouches, 0);
}

TEST_F(DialogModeTest, WithoutTheFlagEveryTapIsSwallowedAndNothingCloses) {
  // The rectangle no longer matters with the flag off. One tap outside and one inside are tried,
  // and both are swallowed without closing anything.
  ZVKDirector::endableDialogMode(m_pPopup, Rect::ZERO, false);
  tap(Vec2(600, 500));
  tap(Vec2(150, 150));
  advance(0.5f);
  EXPECT_TRUE(popupShown());
  EXPECT_EQ(m_iBelowTouches, 0);
}

TEST_F(DialogModeTest, SeveralOutsideTapsCloseThePopupOnce) {
  ZVKDirector::endableDialogMode(m_pPopup, Rect::ZERO, true);
  tap(Vec2(600, 500));
  // One frame, about 0.017 s, so the second tap falls within the 0.1 s delay while the popup is
  // still up and listening.
  step();
  tap(Vec2(610, 510));
  // The second tap must not start another closing: one action is still waiting, not two, so the
  // popup is removed once.
  EXPECT_EQ(m_pPopup->getNumberOfRunningActions(), 1u);
  advance(0.2f);
  EXPECT_FALSE(popupShown());
}

TEST_F(DialogModeTest, ANullNodeIsRefused) {
  ZVKDirector::endableDialogMode(nullptr, Rect::ZERO, true);
  EXPECT_EQ(logCount("endableDialogMode: the node is null"), 1u);
  tap(Vec2(600, 500));
  // The refused call set up no listener, so the tap passes through to the node below.
  EXPECT_EQ(m_iBelowTouches, 1);
  // The same tap is repeated after a valid call. The count staying at 1 shows that the earlier
  // refusal does not get in the way of later calls.
  ZVKDirector::endableDialogMode(m_pPopup, Rect::ZERO, false);
  tap(Vec2(600, 500));
  EXPECT_EQ(m_iBelowTouches, 1);
}

}  // namespace
