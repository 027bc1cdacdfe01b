// Progress timers.
#include "engine/nodes/ProgressTimer.h"

#include <algorithm>

#include "engine/sprites/Sprite.h"

namespace engine {
namespace {

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  auto* timer = new ProgressTimer();
  return autoreleaseIfInitialised(timer, timer->initWithSprite(sprite));
}

ProgressTimer::~ProgressTimer() = default;

bool ProgressTimer::initWithSprite(Sprite* sprite) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setSprite(sprite);
  return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
  // Setting the same sprite again changes nothing, so the content size is not read afresh if that
  // sprite has since been resized.
  if (sprite == sprite_) return;
  sprite_ = sprite;
  setContentSize(sprite_ ? sprite_->getContentSize() : Size::ZERO);
}

// 150 becomes 100 and -5 becomes 0. The test is written as "greater than" because a comparison
// with NaN is false, which sends NaN to 0 where std::clamp would let it through.
void ProgressTimer::setPercentage(float percentage) {
  // NaN counts as empty.
  percentage_ = percentage > 0.f ? std::min(percentage, 100.f) : 0.f;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
  midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
  barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y));
}

void ProgressTimer::setColor(const Color3B& color) {
  Node::setColor(color);
  // The sprite is not a child of the timer, so it has to be given the value explicitly. The same
  // holds for opacity.
  if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
  Node::setOpacity(opacity);
  if (sprite_) sprite_->setOpacity(opacity);
}

}  // namespace engine
