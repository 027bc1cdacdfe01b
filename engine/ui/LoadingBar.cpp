// LoadingBar.
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Shows a picture over a percentage of the widget's width. The setters for percent, direction and
// scale-9 state store their value and then call onSizeChanged, which works out the picture's size,
// anchor and position afresh from the content size.
LoadingBar* LoadingBar::create() {
  auto* bar = new LoadingBar();
  return autoreleaseIfInitialised(bar, bar->init());
}

LoadingBar* LoadingBar::create(const std::string& name, float percent) {
  return create(name, TextureResType::LOCAL, percent);
}

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent) {
  LoadingBar* bar = create();
  if (bar == nullptr) return nullptr;
  bar->loadTexture(name, type);
  bar->setPercent(percent);
  return bar;
}

bool LoadingBar::init() {
  return Widget::init() && bar_.attach(this, -1);
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
  if (bar_.load(name, type)) updateContentSizeFromRenderer();
}

void LoadingBar::setPercent(float percent) {
  // NaN is tested first because std::clamp would pass it through into the width.
  percent_ = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);
  onSizeChanged();
}

void LoadingBar::setDirection(Direction direction) {
  direction_ = direction;
  onSizeChanged();
}

void LoadingBar::setScale9Enabled(bool enabled) {
  bar_.setScale9Enabled(enabled);
  onSizeChanged();
}

void LoadingBar::setCapInsets(const Rect& insets) {
  bar_.setCapInsets(insets);
  onSizeChanged();
}

void LoadingBar::onSizeChanged() {
  const Size& size = getContentSize();
  const bool fromLeft = direction_ == Direction::LEFT;
  // At width 200 and 25 percent the picture is 50 wide; RIGHT pins its right edge at x = 200, so
  // it covers 150 to 200.
  bar_.fit(Size(size.width * percent_ / 100.f, size.height), Vec2(fromLeft ? 0.f : 1.f, 0.5f),
           Vec2(fromLeft ? 0.f : size.width, size.height / 2.f), 1.f);
}

}  // namespace engine::ui
