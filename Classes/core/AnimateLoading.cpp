/*
 * Provides one sprite class in two kinds. Both factories go through createOfKind, which stores the
 * kind and sets the first frame. The animation or the label comes later, when the sprite enters
 * the stage and onEnter reads the stored kind.
 */
#include "core/AnimateLoading.h"

#include <cstdio>

#include "core/GameConfig.h"
#include "engine/actions/CompositeActions.h"
#include "engine/base/Color.h"
#include "engine/base/Vector.h"
#include "engine/label/Label.h"
#include "engine/sprites/Animate.h"
#include "engine/sprites/Animation.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"

namespace {

constexpr float kSmallTextFontSize = 28.f;
const engine::Color3B kSmallTextColour{233, 233, 172};

}  // namespace

AnimateLoading* AnimateLoading::create() {
  return createOfKind(kKindSpinner, "loading1.png");
}

AnimateLoading* AnimateLoading::createSmall() {
  AnimateLoading* indicator = createOfKind(kKindSmall, "loading_point.png");
  // This hides the carrier's own frame; the text is a separate child with its own colour and
  // position.
  indicator->setOpacity(0);
  return indicator;
}

AnimateLoading* AnimateLoading::createOfKind(int kind, const char* frameName) {
  auto* sprite = new AnimateLoading();
  sprite->m_iKind = kind;
  // The caller gets no reference of its own, so the sprite must be added to a parent or retained
  // before the pool is next drained.
  sprite->autorelease();
  sprite->init();                              // an empty sprite, as the engine's own sprites start
  sprite->initWithSpriteFrameName(frameName);  // on failure the sprite stays empty (logged)
  return sprite;
}

void AnimateLoading::onEnter() {
  engine::Sprite::onEnter();
  if (m_iKind == kKindSmall) {
    engine::Label* text =
        engine::Label::createWithTTF("正在处理...", GameConfig::g_sFontChinese, kSmallTextFontSize);
    text->setColor(kSmallTextColour);
    text->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    text->setPosition(engine::Vec2(50.f, 15.f));
    addChild(text, 11);
    return;
  }
  engine::Vector<engine::SpriteFrame*> frames;
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  // The names run from loading1.png to loading6.png; six frames at 0.2 s make one turn last 1.2 s.
  for (int number = 1; number <= kSpinnerFrameCount; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "loading%01d.png", number);
    frames.pushBack(cache->getSpriteFrameByName(name));
  }
  engine::Animation* animation =
      engine::Animation::createWithSpriteFrames(frames, kSpinnerSecondsPerFrame);
  animation->setRestoreOriginalFrame(true);
  runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}
