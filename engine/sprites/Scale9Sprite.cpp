// Nine-slice sprites: a sprite whose content size is a preferred size.
#include "engine/sprites/Scale9Sprite.h"

#include <algorithm>

namespace engine {

// Adds nine-slice measurements and a fixed preferred size to Sprite. The factories start from an
// initialised empty sprite, store the cap insets and then load through the inherited init forms.
// Each picture change reaches onPictureShown, which records the picture's size and decides the
// content size; the inset getters compute from that record on demand, so they follow the current
// picture.
Scale9Sprite* Scale9Sprite::make() {
  auto* sprite = new Scale9Sprite();
  return autoreleaseIfInitialised(sprite, sprite->init());
}

Scale9Sprite* Scale9Sprite::create() {
  return make();
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
  Scale9Sprite* sprite = make();
  sprite->setCapInsets(capInsets);
  sprite->initWithFile(filename);  // on failure the sprite stays empty
  return sprite;
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect,
                                   const Rect& capInsets) {
  Scale9Sprite* sprite = make();
  sprite->setCapInsets(capInsets);
  sprite->initWithFile(filename, rect);
  return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  Scale9Sprite* sprite = make();
  sprite->setCapInsets(capInsets);
  sprite->initWithSpriteFrame(frame);
  return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                      const Rect& capInsets) {
  Scale9Sprite* sprite = make();
  sprite->setCapInsets(capInsets);
  sprite->initWithSpriteFrameName(frameName);
  return sprite;
}

void Scale9Sprite::setPreferredSize(const Size& size) {
  preferredSize_ = Size(std::max(0.f, size.width), std::max(0.f, size.height));
  // A separate flag lets a preferred size of 0 x 0 count as set. Negative components become 0
  // first: (-5, 20) gives (0, 20).
  preferredSizeSet_ = true;
  setContentSize(preferredSize_);
}

// Sprite::show() passes the returned size to setContentSize, so a preferred size survives a change
// of picture.
Size Scale9Sprite::onPictureShown(const Size& pictureSize) {
  originalSize_ = pictureSize;
  return preferredSizeSet_ ? preferredSize_ : pictureSize;
}

// For a 90 x 60 picture without insets this gives origin (30, 20) and size 30 x 20, leaving 30 at
// left and right and 20 at top and bottom.
Rect Scale9Sprite::getEffectiveCapInsets() const {
  if (capInsets_ != Rect::ZERO) return capInsets_;
  const float w = originalSize_.width / 3.f;
  const float h = originalSize_.height / 3.f;
  return Rect(w, h, w, h);
}

float Scale9Sprite::getInsetLeft() const {
  return getEffectiveCapInsets().getMinX();
}

float Scale9Sprite::getInsetRight() const {
  return originalSize_.width - getEffectiveCapInsets().getMaxX();
}

float Scale9Sprite::getInsetBottom() const {
  return getEffectiveCapInsets().getMinY();
}

float Scale9Sprite::getInsetTop() const {
  return originalSize_.height - getEffectiveCapInsets().getMaxY();
}

}  // namespace engine
