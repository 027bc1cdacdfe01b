/*
 * Builds a short-lived tip from a card picture, an animated face and a text picture, then takes it
 * off the stage again. Creation fixes only the type and the card; the children are added when the
 * tip enters the stage, and each face starts its own frame animation when it enters in turn. All
 * three classes guard that step with a flag, so coming back on stage adds no second face,
 * animation or countdown.
 */
#include "lobby/ScoreTipSprite.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Vector.h"
#include "engine/sprites/Animate.h"
#include "engine/sprites/Animation.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"

namespace {

// The frames of `names` the cache holds, in order (a missing one is skipped, so a face with
// missing art still shows the rest).
engine::Vector<engine::SpriteFrame*> framesNamed(const std::vector<std::string>& names) {
  engine::Vector<engine::SpriteFrame*> frames;
  for (const std::string& name : names) {
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
      frames.pushBack(frame);
  }
  return frames;
}

void animate(engine::Sprite& sprite, const std::vector<std::string>& names, float secondsPerFrame,
             unsigned int loops, bool restore) {
  engine::Vector<engine::SpriteFrame*> frames = framesNamed(names);
  // With none of the named frames in the cache the sprite is left as it is and no empty animation
  // is run.
  if (frames.empty()) return;
  engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, secondsPerFrame);
  animation->setLoops(loops);
  animation->setRestoreOriginalFrame(restore);
  sprite.runAction(engine::Animate::create(animation));
}

}  // namespace

ScoreTipSprite* ScoreTipSprite::create(EScoreTipType type) {
  auto* tip = new ScoreTipSprite();
  return engine::autoreleaseIfInitialised(tip, tip->init(type));
}

bool ScoreTipSprite::init(EScoreTipType type) {
  if (!engine::Sprite::init()) return false;
  // A missing card picture leaves the tip empty (the cache logs it); the faces still show.
  (void)initWithSpriteFrameName("btn_room_bk.png");
  m_eType = type;
  return true;
}

void ScoreTipSprite::onEnter() {
  engine::Sprite::onEnter();
  if (m_bBuilt) return;
  m_bBuilt = true;
  const engine::Size size = getContentSize();
  const bool tooFew = m_eType == kScoreTipMin;
  // The two faces are sibling classes with no conversion between them, so both arms need the cast
  // to their common base.
  engine::Sprite* face = tooFew ? static_cast<engine::Sprite*>(AnimateCry::create())
                                : static_cast<engine::Sprite*>(AnimateSmile::create());
  face->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f + 20.f));
  engine::Sprite* text =
      engine::Sprite::createWithSpriteFrameName(tooFew ? "minscore.png" : "maxscore.png");
  text->setPosition(engine::Vec2(size.width / 2.f, 80.f));
  addChild(face);
  addChild(text);
  // The countdown runs as an action on the tip itself: wait 2 s, then remove the tip, and the face
  // and text go with it.
  runAction(engine::Sequence::create(engine::DelayTime::create(kShowSeconds),
                                     engine::RemoveSelf::create(true)));
}

AnimateCry* AnimateCry::create() {
  auto* face = new AnimateCry();
  return engine::autoreleaseIfInitialised(face, face->init());
}

void AnimateCry::onEnter() {
  engine::Sprite::onEnter();
  if (m_bStarted) return;
  m_bStarted = true;
  // As good as endless: the tip removes the face long before.
  animate(*this, {"cry1.png", "cry2.png", "cry3.png", "cry4.png"}, kSecondsPerFrame,
          std::numeric_limits<uint32_t>::max(), true);
}

AnimateSmile* AnimateSmile::create() {
  auto* face = new AnimateSmile();
  return engine::autoreleaseIfInitialised(face, face->init());
}

void AnimateSmile::onEnter() {
  engine::Sprite::onEnter();
  if (m_bStarted) return;
  m_bStarted = true;
  // One loop of two frames lasts 2 x 0.15 = 0.3 s; with restore off, "smile1.png" stays on show
  // afterwards.
  animate(*this, {"smile2.png", "smile1.png"}, kSecondsPerFrame, 1, false);
}
