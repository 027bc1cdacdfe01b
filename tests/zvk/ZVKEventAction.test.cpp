// Event actions: delayed runs, and each action's effect on the tree, the store, the caches, the
// audio recorder, the director and the animations.
#include "zvk/ZVKEventAction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/scene/Scheduler.h"
#include "engine/storage/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

namespace {

using zvk::ZVKEventAction;
using zvk::ZVKEventHandler;
using zvk::testing::EventAnimationTest;
using zvk::testing::EventHandlerTest;

// --- delayed runs --------------------------------------------------------------------------------

TEST_F(EventHandlerTest, ADelayedActionTriggeredTwiceRunsOnce) {
  engine::Node* box = addBox("box");
  // A toggle shows a double run, since a second one would make the box visible again. The last
  // argument is the delay in seconds.
  ZVKEventHandler* handler = handlerWith(box, "", action("toggleVisible", "", "", 2.f));
  handler->handleActions();
  advance(0.5f);
  handler->handleActions();  // still pending: no second run is queued
  advance(1.f);
  EXPECT_TRUE(box->isVisible());  // 1.5 s after the first trigger
  // Had the second trigger restarted the delay, the run would come at 2.5 s and the box would
  // still be visible at 2.1 s.
  advance(0.6f);
  EXPECT_FALSE(box->isVisible());  // 2.1 s: ran once
  // Moves on to 5.1 s, well past the 2.5 s at which a run queued by the second trigger would fire.
  advance(3.f);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(logCount("doAction toggleVisible"), 1u);
}

TEST_F(EventHandlerTest, ADelayedRunNeverReachesAGoneInvoker) {
  engine::Node* box = addBox("box");
  ZVKEventHandler* handler = handlerWith(box, "", action("hide", "", "", 1.f));
  handler->handleActions();
  // The node goes while the 1 s delay is pending. From here on the test reads only the log,
  // because the removal may have freed the box.
  box->removeFromParentAndCleanup(true);
  step();
  advance(1.5f);
  EXPECT_FALSE(logContains("doAction hide"));
}

TEST_F(EventHandlerTest, ADelayedRunNeverFiresAfterItsLayoutIsGone) {
  engine::Node* box = addBox("box");
  // A reader of its own, not the fixture's, so that the test can end the layout while the box
  // stays in the scene. The test owns the reference from new and gives it up with release() below.
  auto* reader = new zvk::ZVKReader();
  ZVKEventHandler* handler = ZVKEventHandler::create("");
  handler->setReader(reader);
  handler->addAction(action("hide", "", "", 1.f));
  handler->handleNodeEvent(box, "");
  reader->addEventHandler(handler);
  handler->handleActions();
  // Proves that the delay is pending, with the action itself as scheduler target; without this
  // check, a run that was never scheduled would pass the test too.
  ASSERT_TRUE(engine::Director::getInstance()->getScheduler()->isScheduled(
      ZVKEventAction::kDelayKey, handler->getActions().at(0)));
  reader->release();  // the reader drops its handlers and their actions
  step();
  advance(1.5f);
  // The box outlives the layout here, so its visibility can be checked along with the log.
  EXPECT_TRUE(box->isVisible());
  EXPECT_FALSE(logContains("doAction hide"));
}

TEST_F(EventHandlerTest, WithoutAnObjectNothingRuns) {
  ZVKEventAction* a = action("end");
  // A null object ends the call before the action is logged, and no invoker is kept.
  a->doDelayAction(nullptr);
  EXPECT_EQ(a->getInvoker(), nullptr);
  EXPECT_FALSE(logContains("doAction"));
}

// --- node actions --------------------------------------------------------------------------------

TEST_F(EventHandlerTest, NodeActionsChangeTheTree) {
  engine::Node* box = addBox("box");
  run("hide", box);
  EXPECT_FALSE(box->isVisible());
  run("show", box);
  EXPECT_TRUE(box->isVisible());
  run("toggleVisible", box);
  EXPECT_FALSE(box->isVisible());
  run("toggleVisible", box);
  EXPECT_TRUE(box->isVisible());

  // Two children, so that removing just one of them would fail the count.
  box->addChild(engine::Node::create());
  box->addChild(engine::Node::create());
  run("removeChildren", box);
  EXPECT_EQ(box->getChildrenCount(), 0u);

  // The delay lasts 5 s and no time is advanced, so the action can only have ended because it was
  // stopped.
  box->runAction(engine::DelayTime::create(5.f));
  ASSERT_EQ(box->getNumberOfRunningActions(), 1u);
  run("stopAllActions", box);
  EXPECT_EQ(box->getNumberOfRunningActions(), 0u);

  // Comes last, since the steps above need the box in the tree.
  run("removeNode", box);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  // The reader must no longer find the node by its name, or later lookups would return a removed
  // node.
  EXPECT_EQ(m_pReader->getRef("box"), nullptr);  // removed with cleanup
}

TEST_F(EventHandlerTest, TheNodeIsTheNamedTargetOrTheParamsNode) {
  engine::Node* object = addBox("object");
  engine::Node* named = addBox("named");
  engine::Node* other = addBox("other");
  // The arguments are action, object, target and params. The node is looked up in params first,
  // then by target, and the object itself is the last resort.
  run("hide", object, "named");
  EXPECT_FALSE(named->isVisible());
  EXPECT_TRUE(object->isVisible());
  run("hide", object, "named", "other");  // params wins over the target
  EXPECT_FALSE(other->isVisible());
  run("hide", object, "nobody");  // an unknown target falls back to the object
  EXPECT_FALSE(object->isVisible());
  // The object was hidden by the step before, so a wrong fallback to it would show up as a visible
  // node. Unlike an unknown target, an unknown params node does not fall back.
  run("show", object, "", "nobody");  // an unknown params node: nothing
  EXPECT_FALSE(object->isVisible());
}

TEST_F(EventHandlerTest, AnUnknownActionLogsOnlyWhenItFoundANode) {
  engine::Node* box = addBox("box");
  run("jump", box);
  EXPECT_EQ(logCount("Invalid action jump "), 1u);
  // With neither object nor target there is no node. The action is still logged, so "doAction" is
  // written whether or not a node is found, while "Invalid action" needs one.
  run("leap", nullptr);
  run("skip", box, "", "nobody");
  EXPECT_FALSE(logContains("Invalid action leap"));
  EXPECT_FALSE(logContains("Invalid action skip"));
  EXPECT_TRUE(logContains("doAction leap"));
  run("", box);  // an empty name does nothing, not even the log
  // One line each for jump, leap and skip; the empty name adds none.
  EXPECT_EQ(logCount("doAction"), 3u);
}

TEST_F(EventHandlerTest, ARemovingActionKeepsTheRestOfTheListSafe) {
  // The first action removes the node the handler answers for; the second still runs on it
  // without touching freed memory.
  engine::Node* box = addBox("box");
  // Both actions sit in one handler, so the list is still being walked when the first one takes
  // the handler's node out of the scene.
  ZVKEventHandler* handler = handlerWith(box, "onTouch", action("removeSelf"));
  handler->addAction(action("hide"));
  tap({150.f, 150.f});
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  // The log is the only proof that the second action ran; the box itself is not read after its
  // removal.
  EXPECT_TRUE(logContains("doAction hide"));
}

// --- store ---------------------------------------------------------------------------------------

TEST_F(EventHandlerTest, StoreActionsWriteTheSettings) {
  engine::Node* box = addBox("box");
  engine::UserDefault* store = engine::UserDefault::getInstance();
  // The target is the key and the params are the value, as text that each action converts to its
  // own type.
  run("setUserDefaultBool", box, "on", "true");
  run("setUserDefaultBool", box, "shouted", "TRUE");  // only the lower-case word is true
  // Only the leading number counts: "42 coins" is stored as 42.
  run("setUserDefaultInteger", box, "count", "42 coins");
  run("setUserDefaultString", box, "who", "a b");
  run("setUserDefaultFloat", box, "rate", "2.5");
  EXPECT_TRUE(store->getBoolForKey("on", false));
  // The default is the opposite of the expected value, so a key that was never written would fail
  // here. The other reads choose their defaults in the same way.
  EXPECT_FALSE(store->getBoolForKey("shouted", true));
  EXPECT_EQ(store->getIntegerForKey("count", 0), 42);
  EXPECT_EQ(store->getStringForKey("who", ""), "a b");
  EXPECT_FLOAT_EQ(store->getFloatForKey("rate", 0.f), 2.5f);
}

// --- audio ---------------------------------------------------------------------------------------

TEST_F(EventHandlerTest, AudioActionsReachThePlayer) {
  engine::Node* box = addBox("box");
  // Both action names play an effect, and both take the file from the target.
  run("audioEffect", box, "click.mp3");
  run("playEffect", box, "coin.mp3");
  ASSERT_EQ(playedEffects().size(), 2u);
  EXPECT_EQ(playedEffects()[0].file, "click.mp3");
  EXPECT_EQ(playedEffects()[1].file, "coin.mp3");
  EXPECT_FALSE(playedEffects()[1].loop);
  EXPECT_FLOAT_EQ(playedEffects()[1].pitch, 1.f);
  EXPECT_FLOAT_EQ(playedEffects()[1].pan, 0.f);
  EXPECT_FLOAT_EQ(playedEffects()[1].gain, 1.f);
  engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
  // The id of the recorded effect lets the test ask the engine for the state of that very sound
  // after the stop.
  const unsigned int id = playedEffects()[1].id;
  run("stopAllEffects", box);
  EXPECT_EQ(audio->getEffectState(id), engine::SimpleAudioEngine::EffectState::Stopped);

  run("playMusic", box, "bgm.mp3");
  ASSERT_EQ(playedMusic(), std::vector<std::string>{"bgm.mp3"});
  EXPECT_TRUE(audio->isBackgroundMusicPlaying());
  run("stopMusic", box);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
  // The first stop ended the music, so it has to play again for the second stop action to have an
  // effect.
  run("playMusic", box, "bgm.mp3");
  run("stopBackgroundMusic", box);
  EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

// --- caches --------------------------------------------------------------------------------------

TEST_F(EventHandlerTest, CacheActionsLoadAndDropFrames) {
  engine::Node* box = addBox("box");
  // Two frames side by side in one atlas: removing one by name must leave the other, while
  // removing by file must take what is left.
  writeAtlas("events_cards.plist", "events_cards.png",
             {{"ace.png", {0, 0, 32, 32}}, {"king.png", {32, 0, 32, 32}}});
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  run("addSpriteFramesWithFile", box, "events_cards.plist");
  ASSERT_NE(frames->getSpriteFrameByName("ace.png"), nullptr);
  run("removeSpriteFrameByName", box, "ace.png");
  EXPECT_EQ(frames->getSpriteFrameByName("ace.png"), nullptr);
  EXPECT_NE(frames->getSpriteFrameByName("king.png"), nullptr);
  run("removeSpriteFramesFromFile", box, "events_cards.plist");
  EXPECT_EQ(frames->getSpriteFrameByName("king.png"), nullptr);
  // Loads the atlas again, because the steps above have dropped both of its frames.
  run("addSpriteFramesWithFile", box, "events_cards.plist");
  run("removeSpriteFrames", box);
  EXPECT_EQ(frames->getSpriteFrameByName("king.png"), nullptr);
  run("removeUnusedTextures", box);
  run("dumpCachedTextureInfo", box);
  EXPECT_EQ(logCount("CachedTextureInfo: "), 2u);
}

// --- director and scenes -------------------------------------------------------------------------

TEST_F(EventHandlerTest, DirectorActionsPauseAndResume) {
  engine::Node* box = addBox("box");
  engine::Director* director = engine::Director::getInstance();
  run("pause", box);
  EXPECT_TRUE(director->isPaused());
  run("resume", box);
  EXPECT_FALSE(director->isPaused());
  int ticks = 0;
  // The callback belongs to the box and starts unpaused. The pause comes before any time is
  // advanced, so a single tick would mean that the box's callbacks were not held.
  director->getScheduler()->schedule([&ticks](float) { ++ticks; }, box, 0.f, false, "tick");
  run("pauseAllTargets", box);
  EXPECT_TRUE(director->getScheduler()->isTargetPaused(box));
  advance(0.2f);
  EXPECT_EQ(ticks, 0);
}

TEST_F(EventHandlerTest, TextureActionsDropTexturesByKeyOrAll) {
  engine::Node* box = addBox("box");
  writePng("events_a.png", 4, 4);
  writePng("events_b.png", 4, 4);
  engine::TextureCache* textures = engine::TextureCache::getInstance();
  ASSERT_NE(textures->addImage("events_a.png"), nullptr);
  ASSERT_NE(textures->addImage("events_b.png"), nullptr);
  const std::string a = "events_a.png";  // a name resolves to its cached path
  const std::string b = "events_b.png";
  // Makes sure that the plain name finds the texture, so a null after the removal means it was
  // dropped and not that the key failed to match.
  ASSERT_NE(textures->getTextureForKey(a), nullptr);
  run("removeTextureForKey", box, a);
  EXPECT_EQ(textures->getTextureForKey(a), nullptr);
  // Removal by key must leave the other texture, which also gives removeAllTextures something to
  // drop.
  EXPECT_NE(textures->getTextureForKey(b), nullptr);
  run("removeAllTextures", box);
  EXPECT_EQ(textures->getTextureForKey(b), nullptr);
}

TEST_F(EventHandlerTest, SceneChangeParamsAreCutAtEveryBlank) {
  engine::Node* box = addBox("box");
  // What the director is asked for, as its log line shows it: transition, then duration.
  const struct {
    // Cut at each blank, the first piece is the transition and the second the duration; further
    // pieces are ignored. "TransitionFade  0.25" gives "TransitionFade", "" and "0.25", so the
    // duration is read from the empty piece and becomes 0.
    const char* params;
    // The duration is printed with six decimals. 0.500000 is the default for a missing second
    // piece, while a second piece that is present but empty gives 0.000000.
    const char* asked;
  } cases[] = {
      {"TransitionFade 0.25", "TransitionFade 0.250000"},
      {"TransitionFade  0.25", "TransitionFade 0.000000"},  // the second piece is empty
      {" 0.25", " 0.250000"},                               // the first piece is empty
      {"TransitionFade 0.25 9", "TransitionFade 0.250000"},
      {"TransitionFade ", "TransitionFade 0.500000"},  // a trailing blank ends the list
      {"TransitionFade", "TransitionFade 0.500000"},
      {"", " 0.500000"},
  };
  for (const auto& c : cases) {
    // Two cases expect the same "TransitionFade 0.500000" line, so without clearing the log the
    // later one would count 2.
    clearLog();
    // The test writes no such file, so it checks only the request in the log and not a change of
    // scene.
    run("replaceScene", box, "events_absent.zvk", c.params);
    EXPECT_EQ(logCount(std::string("replaceScene events_absent.zvk ") + c.asked), 1u)
        << "params '" << c.params << "'";
  }
}

TEST_F(EventHandlerTest, SceneStackActionsPopScenes) {
  engine::Node* box = addBox("box");
  engine::Director* director = engine::Director::getInstance();
  director->pushScene(engine::Scene::create());
  // A frame is run after each push and pop so that the scene change takes effect before the next
  // one is asked for.
  step();
  director->pushScene(engine::Scene::create());
  step();
  // The fixture's scene plus the two pushed here.
  ASSERT_EQ(director->getSceneStackSize(), 3);
  run("popScene", box);
  step();
  EXPECT_EQ(director->getSceneStackSize(), 2);
  run("popToRootScene", box);
  step();
  EXPECT_EQ(director->getSceneStackSize(), 1);
  // Popping to the root must leave the fixture's own scene running, not just any single scene.
  EXPECT_EQ(director->getRunningScene(), scene_);
}

// --- animations ----------------------------------------------------------------------------------

TEST_F(EventAnimationTest, StartAnimationPlaysEveryAnimationOfThatName) {
  engine::Node* a = addBox("a");
  engine::Node* b = addBox("b");
  engine::Node* c = addBox("c");
  zvk::ZVKAnimation* first = addSpin("spin", a);
  zvk::ZVKAnimation* second = addSpin("spin", b);
  zvk::ZVKAnimation* other = addSpin("wave", c);
  // The target names the animation, and the object does not narrow the search: "spin" on b starts
  // too, although only a is passed.
  run("startAnimation", a, "spin");
  EXPECT_TRUE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());
  EXPECT_FALSE(other->isPlaying());
  advance(0.5f);  // halfway through the 90 degree turn
  // The turn takes 1 s, so 0.5 s gives 45 degrees. The tolerance of 3 degrees is about 0.03 s of
  // turning, which leaves room for frame steps.
  EXPECT_NEAR(a->getRotation(), 45.f, 3.f);
  EXPECT_NEAR(b->getRotation(), 45.f, 3.f);
  EXPECT_FLOAT_EQ(c->getRotation(), 0.f);
}

TEST_F(EventAnimationTest, StopActionsStopByNameOrAll) {
  engine::Node* a = addBox("a");
  engine::Node* b = addBox("b");
  zvk::ZVKAnimation* spin = addSpin("spin", a);
  zvk::ZVKAnimation* wave = addSpin("wave", b);
  run("startAnimation", a, "spin");
  // The wave turns b but is started through a, again by name alone.
  run("startAnimation", a, "wave");
  run("stopAnimation", a, "spin");
  EXPECT_FALSE(spin->isPlaying());
  EXPECT_TRUE(wave->isPlaying());
  // Spin is started again so that stopAllAnimation has two running animations to stop; wave has
  // been playing since its start above.
  run("startAnimation", a, "spin");
  run("stopAllAnimation", a);
  EXPECT_FALSE(spin->isPlaying());
  EXPECT_FALSE(wave->isPlaying());
}

TEST_F(EventAnimationTest, CallbackCallsTheFunctionOrPerformsTheAction) {
  engine::Node* box = addBox("box");
  std::vector<std::string> calls;
  // The function gets the invoking object and the callback's name. It holds the local vector by
  // reference, so it must not be called after this test's body ends.
  manager()->setCallback("cb", [&calls, box](engine::Ref* object, const std::string& name) {
    calls.push_back((object == box ? "box " : "other ") + name);
  });
  manager()->setCallFunc("cb", engine::Show::create());  // the function wins
  // This name has an action but no function, so the callback falls through to performing the
  // action on the object.
  manager()->setCallFunc("hideIt", engine::Hide::create());
  run("callback", box, "cb");
  EXPECT_EQ(calls, std::vector<std::string>{"box cb"});
  EXPECT_TRUE(box->isVisible());
  run("callback", box, "hideIt");
  EXPECT_FALSE(box->isVisible());   // at once, without a frame
  run("callback", box, "nothing");  // neither: nothing happens
  // Still the single call from "cb": neither the action nor the unknown name reached the function.
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
