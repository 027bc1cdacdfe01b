// Animation, AnimationCache and Animate: frame timing by delay units, loops, restoring the
// original frame, reversal and refusals.
#include "engine/sprites/Animate.h"

#include "tests/engine/support/TestData.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/EngineTest.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture2D.h"

namespace engine::testing {
namespace {

// Plays animations on a sprite one step at a time and checks which picture it shows at chosen
// moments, then covers building, cloning, caching and refused input. SetUp cuts three frames and a
// separate original from one atlas and puts a sprite showing the original in a running scene. The
// timing tests run an action over those frames, advance it with stepTo() and turn the current
// picture back into an index with shown(). The step counter lives in the fixture, so a test that
// times a second action must set it back to zero first.
class AnimateTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    writeResource("atlas.png", readTestData("atlas.png"));
    for (int i = 0; i < 3; ++i) {
      frames[i] = SpriteFrame::create("atlas.png", Rect(10.f * i, 0, 10, 10));
      // The fixture holds its own reference because the frames must outlive a clearing of the
      // autorelease pool, which the cache test does halfway through.
      frames[i]->retain();
    }
    // The original is 5 by 5 while the animated frames are 10 by 10, so the content size also
    // tells which of them is in use.
    original = SpriteFrame::create("atlas.png", Rect(0, 20, 5, 5));
    original->retain();
    scene = Scene::create();
    runScene(scene);
    sprite = Sprite::createWithSpriteFrame(original);
    scene->addChild(sprite);
  }
  void TearDown() override {
    // Gives back the references taken in SetUp before the base fixture is torn down.
    for (SpriteFrame* f : frames) f->release();
    original->release();
    EngineTest::TearDown();
  }
  // Frames of 1, 1 and 2 units at 0.1 s a unit: they start at 0, 0.1 and 0.2 s of a 0.4 s loop.
  Animation* animation(unsigned int loops, bool restore) {
    Vector<AnimationFrame*> list{AnimationFrame::create(frames[0], 1), AnimationFrame::create(frames[1], 1),
                                 AnimationFrame::create(frames[2], 2)};
    // One loop lasts (1 + 1 + 2) units x 0.1 s = 0.4 s, so two loops take 0.8 s.
    Animation* a = Animation::create(list, 0.1f, loops);
    a->setRestoreOriginalFrame(restore);
    return a;
  }
  // Which of frames[] the sprite shows (-1 for the original, -2 for anything else).
  int shown() const {
    // Compares pointers, not rectangles: another SpriteFrame object with the same rectangle would
    // give -2.
    for (int i = 0; i < 3; ++i) {
      if (sprite->getSpriteFrame() == frames[i]) return i;
    }
    return sprite->getSpriteFrame() == original ? -1 : -2;
  }
  // Steps to `frame` frames of 1/60 s since the action started.
  void stepTo(int frame) {
    // The count only goes up, so a target at or below it does nothing and the timelines must list
    // their steps in rising order.
    while (stepped < frame) {
      step();
      ++stepped;
    }
  }

  SpriteFrame* frames[3] = {};
  SpriteFrame* original = nullptr;
  Scene* scene = nullptr;
  Sprite* sprite = nullptr;
  int stepped = 0;
};

TEST_F(AnimateTest, EachFrameShowsFromTheStartOfItsUnits) {
  Animation* a = animation(1, false);
  EXPECT_FLOAT_EQ(a->getTotalDelayUnits(), 4.f);
  EXPECT_FLOAT_EQ(a->getDuration(), 0.4f);
  Animate* animate = Animate::create(a);
  EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
  sprite->runAction(animate);
  // Checked between the frame starts (0, 0.1, 0.2 s), never on them: 3 frames = 0.05 s,
  // 9 = 0.15 s, 15 = 0.25 s, 24 = 0.4 s (the end).
  const std::pair<int, int> timeline[] = {{1, 0}, {3, 0}, {9, 1}, {15, 2}, {24, 2}};
  for (auto [frame, expected] : timeline) {
    stepTo(frame);
    EXPECT_EQ(shown(), expected) << "after " << frame << " frames";
  }
  // The finished action has left the sprite, and the size is that of the last frame, not the
  // original's 5 by 5, because this animation does not restore.
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
}

TEST_F(AnimateTest, LoopsStartAgainFromTheFirstFrame) {
  sprite->runAction(Animate::create(animation(2, false)));  // 0.8 s
  // 21 frames = 0.35 s: third frame of loop 1; 27 = 0.45 s: first frame of loop 2.
  const std::pair<int, int> timeline[] = {{21, 2}, {27, 0}, {33, 1}, {48, 2}};
  for (auto [frame, expected] : timeline) {
    stepTo(frame);
    EXPECT_EQ(shown(), expected) << "after " << frame << " frames";
  }
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoringPutsTheOriginalFrameBackAtTheEndOrOnAnEarlyStop) {
  sprite->runAction(Animate::create(animation(1, true)));
  stepTo(24);
  EXPECT_EQ(shown(), -1);
  // Without this, stepTo(9) would see 24 steps already counted and return without stepping the
  // second action.
  stepped = 0;
  sprite->runAction(Animate::create(animation(1, true)));
  stepTo(9);
  EXPECT_EQ(shown(), 1);
  // The action is at 0.15 s of 0.4 s here, so the restore has to come from the stop and not from
  // reaching the end.
  sprite->stopAllActions();
  EXPECT_EQ(shown(), -1);
}

TEST_F(AnimateTest, RestoringPutsBackNoFrameWhenTheSpriteShowedNone) {
  // An empty sprite that only hosts the animation goes back to empty; a sprite showing a bare
  // texture gets that texture and rectangle back.
  Sprite* empty = Sprite::create();
  Sprite* bare = Sprite::create("atlas.png", Rect(4, 4, 8, 6));
  scene->addChild(empty);
  scene->addChild(bare);
  for (Sprite* target : {empty, bare}) {
    // The picture state is read before the action runs, as the animation replaces it.
    const Rect rect = target->getTextureRect();
    Texture2D* texture = target->getTexture();
    target->runAction(Animate::create(animation(1, true)));
    step();
    // Proves that the animation did take over the sprite; otherwise the checks after the stop
    // would pass with nothing restored.
    ASSERT_EQ(target->getSpriteFrame(), frames[0]);
    target->stopAllActions();
    EXPECT_EQ(target->getSpriteFrame(), nullptr);
    EXPECT_EQ(target->getTexture(), texture);
    EXPECT_EQ(target->getTextureRect(), rect);
    EXPECT_EQ(target->getContentSize(), rect.size);
    // Played to its end, the same.
    target->runAction(Animate::create(animation(1, true)));
    // 30 steps are 0.5 s, past the 0.4 s loop, so this time the action ends by itself.
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(target->getSpriteFrame(), nullptr);
    EXPECT_EQ(target->getTexture(), texture);
  }
  EXPECT_EQ(empty->getContentSize(), Size::ZERO);
}

TEST_F(AnimateTest, TheReverseShowsTheFramesBackwards) {
  Animate* forward = Animate::create(animation(1, false));
  // The forward action is never run; it serves only as the source of the reversed one.
  sprite->runAction(forward->reverse());
  // Reversed units 2, 1, 1: starts at 0, 0.2 and 0.3 s.
  const std::pair<int, int> timeline[] = {{3, 2}, {15, 1}, {21, 0}};
  for (auto [frame, expected] : timeline) {
    stepTo(frame);
    EXPECT_EQ(shown(), expected) << "after " << frame << " frames";
  }
}

TEST_F(AnimateTest, AnimationsBuiltFromFramesAndFiles) {
  Vector<SpriteFrame*> list{frames[0], frames[1]};
  Animation* a = Animation::createWithSpriteFrames(list, 0.05f, 3);
  EXPECT_EQ(a->getFrames().size(), 2u);
  // Two frames of one unit at 0.05 s give 0.1 s: the duration is that of a single loop, although
  // three loops are set.
  EXPECT_FLOAT_EQ(a->getDuration(), 0.1f);
  EXPECT_EQ(a->getLoops(), 3u);
  a->addSpriteFrameWithFile("atlas.png");
  ASSERT_EQ(a->getFrames().size(), 3u);
  // A frame added from a file covers the whole 64 by 32 image.
  EXPECT_EQ(a->getFrames().at(2)->getSpriteFrame()->getRect(), Rect(0, 0, 64, 32));
  a->addSpriteFrameWithFile("missing.png");
  EXPECT_EQ(a->getFrames().size(), 3u);
  EXPECT_EQ(logLines().size(), 1u);
  Animation* copy = a->clone();
  EXPECT_EQ(copy->getFrames().size(), 3u);
  // The clone has AnimationFrame objects of its own but shares the SpriteFrame inside them.
  EXPECT_NE(copy->getFrames().at(0), a->getFrames().at(0));
  EXPECT_EQ(copy->getFrames().at(0)->getSpriteFrame(), frames[0]);
}

TEST_F(AnimateTest, RefusalsAndOtherTargets) {
  EXPECT_EQ(Animate::create(nullptr), nullptr);
  EXPECT_EQ(AnimationFrame::create(nullptr), nullptr);
  EXPECT_EQ(AnimationFrame::create(frames[0], -1), nullptr);
  EXPECT_EQ(logLines().size(), 3u);
  clearLog();
  Node* plain = Node::create();
  scene->addChild(plain);
  plain->runAction(Animate::create(animation(1, true)));
  // Half a second outlasts the 0.4 s animation, so the action must finish on a plain node too,
  // with one log line for the whole run.
  advance(0.5f);
  EXPECT_EQ(logCount("not a sprite"), 1u);
  EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, TheCacheHoldsAnimationsByName) {
  AnimationCache* cache = AnimationCache::getInstance();
  Animation* a = animation(1, false);
  cache->addAnimation(a, "deal");
  // Drops the pool's reference, so that the count of 1 below can only be the one held by the
  // cache.
  AutoreleasePool::getInstance().clear();
  EXPECT_EQ(cache->getAnimation("deal"), a);
  EXPECT_EQ(a->getReferenceCount(), 1u);
  Animation* b = animation(2, false);
  // A second animation under a used name takes the place of the first; the test does not touch the
  // first one again, as the cache may have held its last reference.
  cache->addAnimation(b, "deal");
  EXPECT_EQ(cache->getAnimation("deal"), b);
  cache->removeAnimation("deal");
  EXPECT_EQ(cache->getAnimation("deal"), nullptr);
  EXPECT_EQ(logCount("deal"), 1u);
}

}  // namespace
}  // namespace engine::testing
