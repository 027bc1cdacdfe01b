// Button: state pictures, title and pressed zoom.
#include "engine/ui/Button.h"

#include "engine/label/Label.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/ui/detail/TextUtil.h"

namespace engine::ui {
namespace {

// Pictures below the title; the title above every picture.
constexpr int kPictureZ = -2;
// Both orders are negative, so children added to the button at order 0 or above draw over its own
// pictures and title.
constexpr int kTitleZ = -1;

}  // namespace

Button* Button::create() {
  auto* button = new Button();
  return autoreleaseIfInitialised(button, button->init());
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureResType type) {
  Button* button = create();
  if (button != nullptr) button->loadTextures(normal, pressed, disabled, type);
  return button;
}

bool Button::init() {
  if (!Widget::init()) return false;
  if (!normal_.attach(this, kPictureZ) || !pressed_.attach(this, kPictureZ) ||
      !disabled_.attach(this, kPictureZ)) {
    return false;
  }
  // The label must exist before refresh() runs below, since refresh() moves and scales it without
  // a null check.
  title_ = Label::createWithSystemFont("", titleFontName_, titleFontSize_);
  if (title_ == nullptr) return false;
  addChild(title_, kTitleZ);
  setTouchEnabled(true);
  refresh();
  return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
  loadTextureNormal(normal, type);
  loadTexturePressed(pressed, type);
  loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
  // Of the three pictures, only the normal one feeds getVirtualRendererSize(), so loading it can
  // change the button's size; the other two are just fitted to that size.
  if (normal_.load(name, type)) updateContentSizeFromRenderer();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
  if (pressed_.load(name, type)) refresh();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
  if (disabled_.load(name, type)) refresh();
}

void Button::setScale9Enabled(bool enabled) {
  // All three pictures get the same flag, which lets isScale9Enabled() ask just the normal one.
  normal_.setScale9Enabled(enabled);
  pressed_.setScale9Enabled(enabled);
  disabled_.setScale9Enabled(enabled);
  refresh();
}

void Button::setCapInsets(const Rect& insets) {
  normal_.setCapInsets(insets);
  pressed_.setCapInsets(insets);
  disabled_.setCapInsets(insets);
  refresh();
}

void Button::setPressedActionEnabled(bool enabled) {
  pressedActionEnabled_ = enabled;
  refresh();
}

void Button::setZoomScale(float scale) {
  // Kept as the amount added to 1: 0.1 draws at 1.1 times the size while pressed, and -0.2 shrinks
  // to 0.8.
  zoomScale_ = scale;
  refresh();
}

void Button::setTitleText(const std::string& text) {
  title_->setString(text);
  // New text can change the label's size, which is the button's natural size as long as no normal
  // picture is loaded.
  if (!normal_.isLoaded()) updateContentSizeFromRenderer();
}

const std::string& Button::getTitleText() const {
  return title_->getString();
}

void Button::setTitleColor(const Color3B& color) {
  // Alpha is set to 255 with each colour, so any translucency the label's text colour had is lost.
  title_->setTextColor(Color4B{color.r, color.g, color.b, 255});
}

Color3B Button::getTitleColor() const {
  const Color4B& color = title_->getTextColor();
  return Color3B{color.r, color.g, color.b};
}

void Button::setTitleFontSize(float size) {
  titleFontSize_ = size;
  applyTitleFont();
}

void Button::setTitleFontName(const std::string& fontName) {
  titleFontName_ = fontName;
  applyTitleFont();
}

void Button::applyTitleFont() {
  detail::applyFont(title_, titleFontName_, titleFontSize_);
  if (!normal_.isLoaded()) updateContentSizeFromRenderer();
}

Size Button::getVirtualRendererSize() const {
  if (normal_.isLoaded()) return normal_.getPictureSize();
  return title_ != nullptr ? title_->getContentSize() : Size::ZERO;
}

void Button::onSizeChanged() {
  refresh();
}

void Button::onPressStateChanged() {
  refresh();
}

// Brings pictures and title in line with the current size and press state. The zoom goes to the
// children and not into the content size, so the button keeps its layout size while it grows. A
// 100 x 40 button pressed with the action on and the default scale gets zoom 1.1 and its title at
// (50, 20).
void Button::refresh() {
  // A button that is disabled or not bright doesn't count as pressed even while highlighted, so it
  // doesn't grow.
  const bool pressed = isEnabled() && isBright() && isHighlighted();
  detail::PictureRenderer* shown = detail::pictureForState(*this, &normal_, &pressed_, &disabled_);
  const float zoom = pressed && pressedActionEnabled_ ? 1.f + zoomScale_ : 1.f;
  const Size& size = getContentSize();
  for (detail::PictureRenderer* renderer : {&normal_, &pressed_, &disabled_}) {
    renderer->fit(size, zoom);
    renderer->setVisible(renderer == shown && renderer->isLoaded());
  }
  title_->setPosition(size.width / 2.f, size.height / 2.f);
  title_->setScale(zoom);
}

}  // namespace engine::ui
