/*
 * Turns printf patterns and numbers into frame names, and frame names into child sprites and
 * animations. Lookups go through findSpriteFrame, so a missing picture ends in a null or a shorter
 * animation that the caller has to expect. runFrames builds on frameAnimation, while suitPicture
 * and rankPicture only form names and look nothing up.
 */
#include "table/TableArt.h"

#include <cstdio>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/base/Vector.h"
#include "engine/sprites/Animate.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "rules/CardTypes.h"

namespace table_art {

std::string frameName(const char* format, int number) {
  char name[64];
  // snprintf cuts the name after 63 characters, so patterns have to stay short.
  std::snprintf(name, sizeof name, format, number);
  return name;
}

bool hasFrame(const std::string& name) {
  return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name) != nullptr;
}

bool requireFrame(const char* owner, const char* name) {
  if (hasFrame(name)) return true;
  engine::log("%s: missing frame %s", owner, name);
  return false;
}

engine::Sprite* addFramePicture(engine::Node* parent, const std::string& name,
                                const engine::Vec2& position, int z, int tag) {
  engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
  if (frame == nullptr) {
    engine::log("missing frame %s", name.c_str());
    return nullptr;
  }
  engine::Sprite* picture = engine::Sprite::createWithSpriteFrame(frame);
  picture->setPosition(position);
  parent->addChild(picture, z, tag);
  return picture;
}

engine::Animation* frameAnimation(const char* format, int first, int last, float secondsPerFrame) {
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  engine::Vector<engine::SpriteFrame*> frames;
  for (int number = first; number <= last; ++number) {
    const std::string name = frameName(format, number);
    engine::SpriteFrame* frame = cache->findSpriteFrame(name);
    if (frame == nullptr) {
      engine::log("missing frame %s", name.c_str());
      // Skipping a frame shortens the animation: 14 frames with one missing play for 13 frame
      // times.
      continue;
    }
    frames.pushBack(frame);
  }
  engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, secondsPerFrame);
  animation->setRestoreOriginalFrame(false);
  return animation;
}

void runFrames(engine::Sprite* sprite, const char* format, int first, int last,
               float secondsPerFrame, bool forever) {
  engine::Animate* frames =
      engine::Animate::create(frameAnimation(format, first, last, secondsPerFrame));
  if (forever) {
    sprite->runAction(engine::RepeatForever::create(frames));
  } else {
    // RemoveSelf runs after the last frame; the null pointer ends the variable argument list.
    sprite->runAction(engine::Sequence::create(frames, engine::RemoveSelf::create(true), nullptr));
  }
}

bool isSuitedCard(int card) {
  return card >= kCardIdMin && card <= kCardIdSuitedMax;
}

bool isJoker(int card) {
  return card == kCardIdSmallJoker || card == kCardIdBigJoker;
}

namespace {

// Ids start at 1, so 1 comes off before the division: card 13 gives 12 / 13 + 1 = 1, card 14 gives
// 13 / 13 + 1 = 2.
int suitOf(int card) {
  return (card - 1) / kRanksPerSuit + 1;
}
// Card 13 gives 12 % 13 + 1 = 13, and card 14 starts the next suit at 1.
int rankOf(int card) {
  return (card - 1) % kRanksPerSuit + 1;
}

}  // namespace

std::string suitPicture(int card) {
  return frameName("card_pic_%01d.png", suitOf(card));
}

std::string rankPicture(int card, bool laiziLook) {
  // The wildcard look wins over the colour: card 27 (suit 3, rank 1) is "card_red_01.png" normally
  // and "card_laizi_01.png" here.
  if (laiziLook) return frameName("card_laizi_%02d.png", rankOf(card));
  const int suit = suitOf(card);
  return frameName(suit == 1 || suit == 3 ? "card_red_%02d.png" : "card_black_%02d.png",
                   rankOf(card));
}

}  // namespace table_art
