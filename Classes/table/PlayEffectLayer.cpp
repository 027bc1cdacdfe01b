/*
 * Runs one timed effect on a layer that ends itself. startEffect starts the sound, takes in the
 * caller's sprite and schedules onEnd, which detaches the layer together with that sprite. Moving
 * the sprite is left to the caller.
 */
#include "table/PlayEffectLayer.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/sprites/Sprite.h"

bool PlayEffectLayer::init() {
  if (!engine::Layer::init()) return false;
  setLocalZOrder(kZOrder);
  return true;
}

void PlayEffectLayer::onEnd() {
  removeFromParentAndCleanup(true);
}

void PlayEffectLayer::startEffect(const char* sound, engine::Sprite* sprite,
                                  const engine::Vec2& start, float seconds) {
  engine::SimpleAudioEngine::getInstance()->playEffect(sound);
  sprite->setPosition(start);
  // The sprite must have no parent yet, as it becomes this layer's child here.
  addChild(sprite, 1);
  // The layer keeps its own time: the sprite may remove itself before the effect is over.
  runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                     engine::CallFunc::create([this] { onEnd(); }), nullptr));
}
