// One fitted picture of a widget.
#include "engine/ui/detail/PictureRenderer.h"

#include "engine/sprites/Scale9Sprite.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

namespace engine::ui::detail {

// Shows one picture of a widget through a child sprite, stretched whole or in nine parts. attach
// has to succeed first, since loading and fitting use the sprite without a null check. load then
// fills it, fit sizes and places it, and pictureForState picks the picture that matches a widget's
// state.
bool PictureRenderer::attach(Node* owner, int z) {
  sprite_ = Scale9Sprite::create();
  if (sprite_ == nullptr) return false;
  owner->addChild(sprite_, z);
  return true;
}

bool PictureRenderer::load(const std::string& name, TextureResType type) {
  if (name.empty()) return false;
  if (type == TextureResType::PLIST) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // Returns before the sprite or the stored name changes, so a failed load keeps the earlier
    // picture.
    if (frame == nullptr) return false;
    sprite_->setSpriteFrame(frame);
  } else {
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    if (texture == nullptr) return false;
    sprite_->setTexture(texture);
  }
  name_ = name;
  type_ = type;
  loaded_ = true;
  return true;
}

Size PictureRenderer::getPictureSize() const {
  return loaded_ ? sprite_->getOriginalSize() : Size::ZERO;
}

void PictureRenderer::setCapInsets(const Rect& insets) {
  sprite_->setCapInsets(insets);
}

void PictureRenderer::fit(const Size& size, float scale) {
  fit(size, Vec2(0.5f, 0.5f), Vec2(size.width / 2.f, size.height / 2.f), scale);
}

void PictureRenderer::fit(const Size& size, const Vec2& anchor, const Vec2& position, float scale) {
  const Size picture = getPictureSize();
  sprite_->setAnchorPoint(anchor);
  sprite_->setPosition(position);
  // In nine-part mode the preferred size does the stretching and the scale carries just the extra
  // factor.
  if (scale9_) {
    sprite_->setPreferredSize(size);
    sprite_->setScale(scale, scale);
    return;
  }
  sprite_->setPreferredSize(picture);
  // A 50 x 20 picture fitted to 100 x 60 gets factors 2 and 3; an empty side gets 1 instead of a
  // division by zero.
  const float sx = picture.width > 0.f ? size.width / picture.width : 1.f;
  const float sy = picture.height > 0.f ? size.height / picture.height : 1.f;
  sprite_->setScale(sx * scale, sy * scale);
}

void PictureRenderer::setVisible(bool visible) {
  sprite_->setVisible(visible);
}

PictureRenderer* pictureForState(const Widget& widget, PictureRenderer* normal,
                                 PictureRenderer* pressed, PictureRenderer* disabled) {
  const bool isDisabled = !widget.isEnabled() || !widget.isBright();
  // Disabled wins over highlighted, and without a loaded disabled picture the normal one is used,
  // never the pressed one.
  if (isDisabled) return disabled != nullptr && disabled->isLoaded() ? disabled : normal;
  if (widget.isHighlighted() && pressed != nullptr && pressed->isLoaded()) return pressed;
  return normal;
}

}  // namespace engine::ui::detail
