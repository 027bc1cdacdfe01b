// ControlSlider: value range, layout of the pictures and the touch that drags the thumb.
#include "engine/extension/ControlSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/sprites/Sprite.h"

namespace engine::extension {

// Maps a value range onto a horizontal track and back. layout turns the value into a fraction that
// places the thumb and cuts the progress picture, while valueForLocation turns a touch's x into a
// value. Drags and changes of either limit go through setValue, which clamps, lays out and then
// sends VALUE_CHANGED. layout uses all three sprites, so a missing one fails initialisation.
ControlSlider* ControlSlider::create(const std::string& backgroundFile,
                                     const std::string& progressFile, const std::string& thumbFile) {
  return create(Sprite::create(backgroundFile), Sprite::create(progressFile),
                Sprite::create(thumbFile));
}

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
  auto* slider = new ControlSlider();
  return autoreleaseIfInitialised(slider, slider->initWithSprites(background, progress, thumb));
}

bool ControlSlider::initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb) {
  if (background == nullptr || progress == nullptr || thumb == nullptr) {
    log("ControlSlider: a background, a progress and a thumb sprite are all needed");
    return false;
  }
  if (!Control::init()) return false;
  background_ = background;
  progress_ = progress;
  thumb_ = thumb;
  // Kept whole because layout overwrites the sprite's own rectangle; cutting from that one would
  // compound the fraction on each call.
  progressRect_ = progress->getTextureRect();
  setContentSize(background->getContentSize());
  background_->setAnchorPoint(Vec2(0.5f, 0.5f));
  progress_->setAnchorPoint(Vec2(0.f, 0.5f));
  addChild(background_);
  addChild(progress_);
  addChild(thumb_);
  layout();
  return true;
}

void ControlSlider::setValue(float value) {
  // std::clamp returns NaN unchanged, and layout would carry it into the positions.
  if (std::isnan(value)) value = minimumValue_;
  value_ = std::clamp(value, minimumValue_, maximumValue_);
  layout();
  // Sent last, so handlers see the new value and layout, and sent even when the value did not
  // change.
  sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlSlider::setMinimumValue(float value) {
  minimumValue_ = value;
  minimumAllowedValue_ = value;
  // layout divides by the difference of the limits, so a range of 0 to 1 given a minimum of 5
  // becomes 5 to 6.
  if (minimumValue_ >= maximumValue_) {
    maximumValue_ = minimumValue_ + 1.f;
    maximumAllowedValue_ = maximumValue_;
  }
  setValue(value_);
}

void ControlSlider::setMaximumValue(float value) {
  maximumValue_ = value;
  maximumAllowedValue_ = value;
  if (maximumValue_ <= minimumValue_) {
    minimumValue_ = maximumValue_ - 1.f;
    minimumAllowedValue_ = minimumValue_;
  }
  setValue(value_);
}

void ControlSlider::setEnabled(bool enabled) {
  Control::setEnabled(enabled);
  thumb_->setOpacity(enabled ? 255 : 128);
}

void ControlSlider::layout() {
  const Size& size = getContentSize();
  const float fraction = (value_ - minimumValue_) / (maximumValue_ - minimumValue_);
  background_->setPosition(size.width / 2.f, size.height / 2.f);
  progress_->setPosition(0.f, size.height / 2.f);
  // With limits 0 and 10, a value of 2.5 gives a fraction of 0.25, so a 200-wide picture shows its
  // left 50.
  progress_->setTextureRect(Rect(progressRect_.origin,
                                 Size(progressRect_.size.width * fraction, progressRect_.size.height)));
  thumb_->setPosition(size.width * fraction, size.height / 2.f);
}

float ControlSlider::valueForLocation(const Vec2& location) const {
  const float width = getContentSize().width;
  const float fraction = width > 0.f ? std::clamp(location.x / width, 0.f, 1.f) : 0.f;
  const float value = minimumValue_ + fraction * (maximumValue_ - minimumValue_);
  // A drag also respects the allowed limits, which setValue does not apply.
  return std::clamp(value, std::max(minimumAllowedValue_, minimumValue_),
                    std::min(maximumAllowedValue_, maximumValue_));
}

bool ControlSlider::isTouchInside(const Touch* touch) const {
  const Vec2 local = getTouchLocation(touch);
  const float thumbWidth = thumb_->getContentSize().width;
  const Size& size = getContentSize();
  // Extends half a thumb past each end: a width of 200 and a thumb of 20 accept x from -10 to 210,
  // and valueForLocation clamps the excess.
  return Rect(-thumbWidth / 2.f, 0.f, size.width + thumbWidth, size.height).containsPoint(local);
}

bool ControlSlider::onTouchBegan(Touch* touch, Event* event) {
  // Handlers of TOUCH_DOWN may release the slider, which is still used after Control::onTouchBegan
  // returns.
  const RefPtr<Ref> guard(this);
  if (!Control::onTouchBegan(touch, event)) return false;
  setSelected(true);
  setValue(valueForLocation(getTouchLocation(touch)));
  return true;
}

// Replaces the base handling, so a drag sends VALUE_CHANGED but none of the drag events, and
// leaves the highlight on even when the touch strays outside.
void ControlSlider::onTouchMoved(Touch* touch, Event*) {
  setValue(valueForLocation(getTouchLocation(touch)));
}

void ControlSlider::onTouchEnded(Touch* touch, Event* event) {
  const RefPtr<Ref> guard(this);
  setSelected(false);
  Control::onTouchEnded(touch, event);
}

void ControlSlider::onTouchCancelled(Touch* touch, Event* event) {
  const RefPtr<Ref> guard(this);
  setSelected(false);
  Control::onTouchCancelled(touch, event);
}

}  // namespace engine::extension
