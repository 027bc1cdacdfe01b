// Fade, tint and blink actions.
#include "engine/actions/ColorActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

/// from + (to - from) × t, rounded and kept within 0..255.
uint8_t lerpByte(int from, int to, float t) {
  // An eased t may pass 1, so the result can leave the byte range: 0 to 255 at t = 1.2 gives 306,
  // which the bare cast would wrap to 50 and the clamp holds at 255. Halves round away from zero,
  // so 127.5 becomes 128.
  const float value = static_cast<float>(from) + static_cast<float>(to - from) * t;
  return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

// --- FadeTo / FadeIn / FadeOut ------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  auto* action = new FadeTo();
  return autoreleaseIfInitialised(action, action->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
  to_ = opacity;
  return ActionInterval::initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Read at each start, so a rerun fades from the node's present opacity. The duration does not
  // shrink with the distance: 250 to 255 takes as long as 0 to 255.
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (getTarget() != nullptr) getTarget()->setOpacity(lerpByte(from_, to_, t));
}

FadeTo* FadeTo::clone() const {
  return FadeTo::create(getDuration(), to_);
}

FadeTo* FadeTo::reverse() const {
  log("FadeTo::reverse: an absolute action has no reverse");
  return nullptr;
}

FadeIn* FadeIn::create(float duration) {
  auto* action = new FadeIn();
  return autoreleaseIfInitialised(action, action->initWithDuration(duration, 255));
}

FadeIn* FadeIn::clone() const {
  return FadeIn::create(getDuration());
}
// Fades to 0, not back to the opacity the node had before the fade in: a node that began at 100
// ends at 0.
FadeTo* FadeIn::reverse() const {
  return FadeOut::create(getDuration());
}

FadeOut* FadeOut::create(float duration) {
  auto* action = new FadeOut();
  return autoreleaseIfInitialised(action, action->initWithDuration(duration, 0));
}

FadeOut* FadeOut::clone() const {
  return FadeOut::create(getDuration());
}
FadeTo* FadeOut::reverse() const {
  return FadeIn::create(getDuration());
}

// --- TintTo / TintBy ----------------------------------------------------------------------------

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
  return create(duration, Color3B{red, green, blue});
}

TintTo* TintTo::create(float duration, const Color3B& color) {
  auto* action = new TintTo();
  action->to_ = color;
  return autoreleaseIfInitialised(action, action->initWithDuration(duration));
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}

void TintTo::update(float t) {
  if (getTarget() == nullptr) return;
  getTarget()->setColor(
      {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

TintTo* TintTo::clone() const {
  return TintTo::create(getDuration(), to_);
}

TintTo* TintTo::reverse() const {
  log("TintTo::reverse: an absolute action has no reverse; use TintBy");
  return nullptr;
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  auto* action = new TintBy();
  action->deltaR_ = deltaRed;
  action->deltaG_ = deltaGreen;
  action->deltaB_ = deltaBlue;
  return autoreleaseIfInitialised(action, action->initWithDuration(duration));
}

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}

void TintBy::update(float t) {
  if (getTarget() == nullptr) return;
  // The sum is an int and may lie outside 0..255; the clamp acts on each step, not on the end
  // value. From 200 with a delta of 100, the channel reaches 255 at t = 0.55 and stays there.
  getTarget()->setColor({lerpByte(from_.r, from_.r + deltaR_, t),
                         lerpByte(from_.g, from_.g + deltaG_, t),
                         lerpByte(from_.b, from_.b + deltaB_, t)});
}

TintBy* TintBy::clone() const {
  return TintBy::create(getDuration(), deltaR_, deltaG_, deltaB_);
}

TintBy* TintBy::reverse() const {
  // Negation promotes to int, hence the casts. A clamped run is not undone exactly: 200 plus 100
  // stops at 255, and the reverse then ends at 155.
  return TintBy::create(getDuration(), static_cast<int16_t>(-deltaR_),
                        static_cast<int16_t>(-deltaG_), static_cast<int16_t>(-deltaB_));
}

// --- Blink --------------------------------------------------------------------------------------

Blink* Blink::create(float duration, int times) {
  if (times < 0) {
    log("Blink::create: %d blinks refused; give 0 or more", times);
    return nullptr;
  }
  auto* action = new Blink();
  action->times_ = times;
  return autoreleaseIfInitialised(action, action->initWithDuration(duration));
}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // A node hidden at the start is still shown in the second half of each slice, and ends hidden
  // again.
  originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
  // Zero blinks leaves the node alone for the whole duration and keeps the division below from
  // dividing by zero.
  if (getTarget() == nullptr || times_ == 0) return;
  // At the end fmod would land on or near a slice boundary, so the final state is set outright.
  if (t >= 1.f) {
    getTarget()->setVisible(originalVisible_);
    return;
  }
  const float slice = 1.f / static_cast<float>(times_);
  // With 2 blinks a slice is 0.5: t = 0.6 is 0.1 into its slice, below 0.25, so hidden; t = 0.8 is
  // 0.3 in, so shown.
  const float within = std::fmod(t, slice);
  getTarget()->setVisible(within > slice / 2.f);
}

void Blink::stop() {
  // Must precede the base stop, which clears the target. It matters when the action is stopped
  // midway, possibly in a hidden half.
  if (getTarget() != nullptr) getTarget()->setVisible(originalVisible_);
  ActionInterval::stop();
}

Blink* Blink::clone() const {
  return Blink::create(getDuration(), times_);
}
Blink* Blink::reverse() const {
  // The copy plays the same hide-then-show order, not a mirrored one.
  return clone();
}

}  // namespace engine
