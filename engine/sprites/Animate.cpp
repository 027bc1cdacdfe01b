// Frame animation on sprites.
#include "engine/sprites/Animate.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture2D.h"

namespace engine {

// Plays an Animation on a sprite by turning the action's progress from 0 to 1 into a frame index.
// Initialising turns the delay units into a table of start fractions and sets the duration. Each
// run then begins in startWithTarget, which clears the playback counters and may save the current
// picture; update walks the table forward, and stop puts the saved picture back. Both rely on the
// sprite check made at start before they cast the target.
Animate* Animate::create(Animation* animation) {
  if (animation == nullptr) {
    log("Animate: refused: no animation");
    return nullptr;
  }
  auto* action = new Animate();
  return autoreleaseIfInitialised(action, action->initWithAnimation(animation));
}

Animate::~Animate() = default;

// The table is a snapshot: delays changed or frames added to the animation later do not reach this
// action. Units 1, 2, 1 give starts 0, 0.25 and 0.75.
bool Animate::initWithAnimation(Animation* animation) {
  animation_ = animation;
  const float loopSeconds = animation->getDuration();
  splitTimes_.clear();
  // Each frame starts where the units before it end; with no time at all every frame starts at 0
  // and the last one is what stays.
  const float totalUnits = animation->getTotalDelayUnits();
  float units = 0.f;
  for (const AnimationFrame* frame : animation->getFrames()) {
    splitTimes_.push_back(totalUnits > 0.f ? units / totalUnits : 0.f);
    units += frame->getDelayUnits();
  }
  // 4 units of 0.1 s over 3 loops last 1.2 s.
  return initWithDuration(loopSeconds * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  nextFrame_ = 0;
  currentFrame_ = -1;
  executedLoops_ = 0;
  original_ = OriginalPicture();
  auto* sprite = dynamic_cast<Sprite*>(target);
  onSprite_ = sprite != nullptr;
  if (!onSprite_) {
    log("Animate: the target is not a sprite; nothing is animated");
    return;
  }
  // The flag is read only here, so switching it during a run does not affect that run.
  if (animation_->getRestoreOriginalFrame()) original_.keep(*sprite);
}

// Restoring comes before the base class stop because it needs the target. Clearing the saved
// picture releases it and keeps a second stop from restoring again.
void Animate::stop() {
  if (onSprite_ && original_.kept && getTarget() != nullptr) {
    original_.putBack(*static_cast<Sprite*>(getTarget()));
  }
  original_ = OriginalPicture();
  ActionInterval::stop();
}

void Animate::OriginalPicture::keep(const Sprite& sprite) {
  kept = true;
  frame = sprite.getSpriteFrame();
  texture = sprite.getTexture();
  rect = sprite.getTextureRect();
  rotated = sprite.isTextureRectRotated();
  size = sprite.getContentSize();
}

void Animate::OriginalPicture::putBack(Sprite& sprite) const {
  if (frame != nullptr) {
    sprite.setSpriteFrame(frame);
    return;
  }
  // No frame at the start: the bare texture it showed, or nothing (an empty sprite that only
  // hosted the animation goes back to empty).
  sprite.setTexture(texture);
  // setTexture selects the whole texture, so the saved rectangle must be applied after it.
  if (texture != nullptr) sprite.setTextureRect(rect, rotated, size);
}

void Animate::update(float t) {
  if (!onSprite_ || getTarget() == nullptr || splitTimes_.empty()) return;
  const unsigned int loops = animation_->getLoops();
  // At t = 1 folding is skipped, as the remainder would be 0 and point back at the first frame.
  // With 2 loops, t = 0.6 gives 1.2: loop 1, position 0.2.
  if (t < 1.f) {
    // Position inside the current loop; a new loop starts again from the first frame.
    float loopsDone = t * static_cast<float>(loops);
    auto loopNumber = static_cast<unsigned int>(loopsDone);
    if (loopNumber > executedLoops_) {
      nextFrame_ = 0;
      executedLoops_ = loopNumber;
    }
    t = std::fmod(loopsDone, 1.f);
  }
  auto* sprite = static_cast<Sprite*>(getTarget());
  const auto& frames = animation_->getFrames();
  const int count = static_cast<int>(splitTimes_.size());
  // A long tick may pass several frames; each one due is set in turn and the latest stays. A start
  // equal to t counts as due.
  for (int i = nextFrame_; i < count; ++i) {
    if (splitTimes_[static_cast<std::size_t>(i)] > t) break;
    sprite->setSpriteFrame(frames.at(static_cast<std::size_t>(i))->getSpriteFrame());
    currentFrame_ = i;
    nextFrame_ = i + 1;
  }
}

Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
  Vector<AnimationFrame*> frames;
  const auto& forward = animation_->getFrames();
  // Each clone keeps its own delay, so units 1, 3 become 3, 1 and the original's frames stay
  // untouched.
  for (auto it = forward.rbegin(); it != forward.rend(); ++it) frames.pushBack((*it)->clone());
  Animation* backward = Animation::create(frames, animation_->getDelayPerUnit(), animation_->getLoops());
  backward->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
  return create(backward);
}

}  // namespace engine
